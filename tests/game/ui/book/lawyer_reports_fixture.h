#pragma once
// A small city for the lawyer's reports: named men of the human gang (0) and
// a rival, acts recorded by the order system, cases filed by the justice
// system, and the reports' three banks with frames of distinct colours.
#include <string>
#include <vector>

#include "core/law/crime_type.h"
#include "game/ui/book/lawyer_reports.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::test {

// Frame k of the reports' banks is this colour.
inline std::uint32_t report_frame_colour(int bank, int k) {
  return assets::rgba(static_cast<std::uint8_t>(40 + bank), static_cast<std::uint8_t>(k), 200, 255);
}

struct ReportsRig : PageContextRig {
  std::vector<core::CrimeType> crimes = std::vector<core::CrimeType>(62);

  ReportsRig() {
    core::World& w = world();
    w.crime_tables = &crimes;
    w.justice.crime_tables = &crimes;
    w.justice.tuning = &w.tuning_values;
  }
  std::size_t man(std::int32_t gang, const std::string& first, const std::string& last) {
    const std::size_t i = city.add_person(gang, 29);
    core::Entity& e = world().entities.entities[i];
    e.first_name = first;
    e.last_name = last;
    return i;
  }
  core::Entity& at(std::size_t i) { return world().entities.entities[i]; }
  void act(std::size_t actor, std::uint8_t kind, int x = 1) {
    world().orders.record_gang_act(actor, at(actor), kind, x, 1, 0, {}, 0);
  }
  // A case as the police file it against the culprit, taken to the status.
  core::CrimeCase& filed(int kind, std::size_t culprit, std::uint8_t status) {
    core::World& w = world();
    const std::uint32_t serial = w.justice.file_crime(kind, w.entities, culprit, 0, 0, 0, nullptr, w.rng.get());
    EXPECT_NE(serial, 0u);
    core::CrimeCase& c = *w.justice.find_case(serial);
    c.stage = status;
    return c;
  }
  void add_suspect(core::CrimeCase& c, std::size_t person) {
    world().justice.add_suspect(c.id, core::entity_id(person), at(person).gang);
  }
  // The three banks, every frame a 20 x 10 plate of its own colour, with
  // the strip (frame 0 of the right bank) and its icon cell sized apart.
  void load_banks(int strip_h = 380) {
    const char* names[3] = {"LawyerLeftScreen.spr", "LawyerLeftScreen1.spr", "LawyerRightScreen.spr"};
    for (int b = 0; b < 3; ++b) {
      assets::SpriteBank bank;
      for (int k = 0; k < 45; ++k) bank.push_back(vyr::test::ui::solid_sprite(20, 10, report_frame_colour(b, k)));
      assets.ui_640[names[b]] = std::move(bank);
    }
    assets::SpriteBank& right = assets.ui_640["LawyerRightScreen.spr"];
    right[0] = vyr::test::ui::solid_sprite(70, strip_h, report_frame_colour(2, 0));
    right[1] = vyr::test::ui::solid_sprite(30, 30, report_frame_colour(2, 1));
    for (int k = 12; k <= 22; ++k) right[static_cast<std::size_t>(k)] = vyr::test::ui::solid_sprite(30, 30, report_frame_colour(2, k));
    assets.palette.colours[87] = 0xff112233u;
    assets.palette.colours[101] = 0xff445566u;
  }
  ui::WidgetList widgets(const ui::PageSpace& space = ui::book_scale(640, 480)) {
    ui::WidgetList out;
    ui::book::layout_report_widgets(ctx, space, out);
    return out;
  }
};

inline const ui::Widget* find_widget(const ui::WidgetList& list, std::int32_t id) {
  for (const ui::Widget& w : list.widgets())
    if (w.id == id) return &w;
  return nullptr;
}

}  // namespace vyr::game::test
