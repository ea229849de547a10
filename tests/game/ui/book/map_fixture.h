#pragma once
// A map page over a 4 x 4-block city: the small economy, four gangs (gang 0
// the human one, its headquarters at cell 7, 12), the commands with their
// journal, and helpers that turn a map cell into the frame point of its
// centre on the plan.
#include <memory>
#include <vector>

#include "app/app_refs.h"
#include "core/world/world.h"
#include "game/commands/command_journal.h"
#include "game/commands/commands.h"
#include "game/ui/book/map_page.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/plan_points.h"
#include "game/ui/book/staging.h"
#include "game/ui/page_draw.h"
#include "game/ui/world_facts.h"
#include "tests/core/economy/economy_fixture.h"

namespace vyr::game::test {

class CueLog : public ui::UiCues {
 public:
  void play_cue(int cue) override { played.push_back(cue); }
  std::vector<int> played;
};

struct MapRig {
  core::World world;
  std::unique_ptr<ui::WorldFacts> facts;
  CommandJournal journal;
  std::unique_ptr<Commands> commands;
  AppRefs refs;
  ui::UiState ui;
  CueLog cues;
  bool booking_allowed = true;
  std::unique_ptr<ui::book::MapPage> page;
  ui::PageSpace space = ui::book_scale(640, 480);

  MapRig() {
    vyr::test::install_map(world, vyr::test::blank_map(4, 4, std::vector<std::int32_t>(16, 15)));
    world.economic_model = std::make_unique<core::EconomyModel>(vyr::test::small_economy());
    world.gangs.resize(4);
    for (std::size_t g = 0; g < 4; ++g) world.gangs[g] = vyr::test::gang_at(-1, -1);
    world.gangs[0] = vyr::test::gang_at(7, 12, 1);
    facts = std::make_unique<ui::WorldFacts>(world, nullptr, nullptr);
    commands = std::make_unique<Commands>(world, nullptr);
    commands->journal = &journal;
    refs.world = &world;
    refs.commands = commands.get();
    page = std::make_unique<ui::book::MapPage>(book_context(refs, facts.get(), &cues, ui, nullptr), &booking_allowed);
    ui.left_page = 3;
    ui.right_page = 2;
    ui.plan_level = 2;
    centre_on(10, 10);
  }
  core::CellMap& map() { return *world.city_map(); }
  core::Cell& cell(int x, int y) { return *map().cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)); }

  // Centres the plan on the cell and draws it once, so the plan has its
  // scale.
  void centre_on(int x, int y) {
    ui.plan_centre_x = static_cast<float>(x * 96 + 48);
    ui.plan_centre_y = static_cast<float>(y * 96 + 48);
    ui.plan_dirty = true;
    page->draw(space, -1.0f, -1.0f);
  }
  // The frame point of the cell's centre on the plan as it stands.
  float fx(int x) const { return cell_frame_point(ui, space, world.city_map(), x, 0).first; }
  float fy(int y) const { return cell_frame_point(ui, space, world.city_map(), 0, y).second; }

  void click(int x, int y) { page->stage_target(space, fx(x), fy(y)); }

  // A vacant lot, unknown to everyone.
  core::Cell& lot(int x, int y) {
    return vyr::test::make_lot(map(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  }
  std::size_t add_person(std::uint8_t subtype, int x, int y, std::int32_t gang = -1) {
    world.entities.append(vyr::test::person(gang, subtype, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)));
    return world.entities.size() - 1;
  }
  // A lieutenant of the player's gang listed on the gang page, his gang
  // present in every block so that he may patrol them.
  std::size_t lieutenant() {
    const std::size_t i = add_person(28, 1, 1, 0);
    ui.roster = {i};
    for (std::uint32_t by = 0; by < 4; ++by)
      for (std::uint32_t bx = 0; bx < 4; ++bx) map().presence_at(bx, by)[0] = 1;
    return i;
  }
  void book(int kind) {
    ui.begin_order_for(kind);
    ui.roster.resize(std::max<std::size_t>(ui.roster.size(), 1));
    world.week += 1;  // the masks are rebuilt for what the test set up
  }
};

}  // namespace vyr::game::test
