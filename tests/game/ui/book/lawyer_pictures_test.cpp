// The lawyer's court-cases tab and the most-wanted page over the default
// city, drawn from the synthetic install's art, for a person to look at.
#include <gtest/gtest.h>

#include "core/law/most_wanted.h"
#include "game/ui/book/lawyer_reports.h"
#include "game/ui/book/most_wanted_page.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/gang_page_rig.h"

namespace vyr::game::ui::book {
namespace {

// The lawyer's left page as far as the reports go: its plate, then the open
// report's panel.
class ReportsStandIn : public BookPage {
 public:
  explicit ReportsStandIn(const BookContext* ctx) : ctx_(ctx) {}
  void layout(const PageSpace& space, WidgetList& out) const override { layout_report_widgets(*ctx_, space, out); }
  void draw(const PageDraw& draw, DrawPart part, float /*px*/, float /*py*/) const override {
    if (part != DrawPart::kPage) return;
    draw_frame_at_xy(draw, interface_bank(draw.assets.ui_640, "LawyerLeftScreen.spr"), 0, PagePoint{0, 0, 0, 0});
    draw_report_panel(*ctx_, draw);
  }

 private:
  const BookContext* ctx_;
};

// Both pages are installed before set_mode turns the book to 8 on each side, so the saved picture
// has the reports on the left and the most-wanted page on the right.
struct LawyerBook : test::GangPageBook {
  LawyerBook(int w, int h) : GangPageBook(w, h) {
    const BookContext* c = &book->context();
    book->install(PageSlot::kLawyer, std::make_unique<ReportsStandIn>(c));
    book->install(PageSlot::kLawyerRight, std::make_unique<MostWantedPage>(c));
    ui.set_mode(dialog, 8, 8, false);
  }
  // Gives the entity indices of at most n living members, in the city's member order. A gang with
  // too few living men yields a shorter list, so callers must check the size before they index
  // into it.
  std::vector<std::size_t> men(int gang, std::size_t n) {
    std::vector<std::size_t> out;
    for (std::size_t i : city.members[static_cast<std::size_t>(gang)])
      if (out.size() < n && world().entities.entities[i].alive != 0) out.push_back(i);
    return out;
  }
};

// Saves the spread at both sizes; the given design point must be drawn on.
void save_both(const char* stem, PagePoint drawn, const std::function<void(LawyerBook&)>& set_up) {
  // Each size gets a rig of its own, so set_up runs twice. An ASSERT that fails inside set_up
  // leaves only that lambda; the drawing and saving below still run.
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{640, 480}}) {
    LawyerBook rig(w, h);
    ASSERT_TRUE(rig.loaded);
    set_up(rig);
    rig.draw(-1.0f, -1.0f);
    const PageSpace space = rig.space();
    // The sample lies four pixels inside the scaled corner of the design point. Finding the
    // fallback fill there means that no art covered it.
    EXPECT_NE(vyr::test::ui::at(rig.fb, point_x(space, drawn) + 4, point_y(space, drawn) + 4), BookScreen::kFallbackFill);
    EXPECT_TRUE(test::save_picture(rig.fb, std::string(stem) + std::to_string(w) + "x" + std::to_string(h) + ".png"));
  }
}

TEST(LawyerPictures, CourtCasesTab) {
  save_both("lawyer_cases_", PagePoint{36, 255, 43, 322}, [](LawyerBook& rig) {
    core::World& world = rig.world();
    const std::vector<std::size_t> men = rig.men(0, 3);
    ASSERT_EQ(men.size(), 3u);
    const std::uint32_t serial =
        world.justice.file_crime(26, world.entities, men[0], 0, 0, 0, nullptr, world.rng.get());
    ASSERT_NE(serial, 0u);
    core::CrimeCase& c = *world.justice.find_case(serial);
    // With the culprit this makes three suspects, so the accused_index of 1 set below shows the
    // middle one.
    for (std::size_t k = 1; k < men.size(); ++k) world.justice.add_suspect(serial, core::entity_id(men[k]), 0);
    c.stage = core::case_status::kInCourt;
    c.judge = core::entity_id(rig.men(1, 1)[0]);
    world.justice.docket.push_back({core::DocketEntry::kOnTrial, 2, 1, 0, serial, 0});
    rig.ui.lawyer_action = kCourtTab;
    rig.ui.accused_index = 1;
  });
}

TEST(LawyerPictures, MostWantedPage) {
  save_both("lawyer_wanted_", PagePoint{387, 49, 484, 61}, [](LawyerBook& rig) {
    core::World& world = rig.world();
    int notoriety = 60;
    for (int g = 0; g < 3; ++g)
      for (std::size_t i : rig.men(g, 2)) {
        // Notoriety counts down, so no two men tie: gang 0 gets 60 and 59, gang 1 gets 58 and 57,
        // gang 2 gets 56 and 55. It is set before the insert, which is handed the entities.
        world.entities.entities[i].notoriety = static_cast<std::uint16_t>(notoriety--);
        world.most_wanted.insert(core::entity_id(i), world.entities.entities);
      }
    ASSERT_EQ(world.most_wanted.count, 6u);
    rig.ui.lawyer_action = 0;
  });
}

}  // namespace
}  // namespace vyr::game::ui::book
