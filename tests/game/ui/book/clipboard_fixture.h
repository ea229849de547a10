#pragma once
// A small city for the clipboard's tests and benchmark: the world's names
// for the standing officials, and people the tests name one by one.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/book/book_screen.h"
#include "game/ui/book/clipboard_rows.h"
#include "game/ui/ui_state.h"
#include "core/world/world.h"
#include "game/ui/world_facts.h"
#include "tests/core/economy/economy_fixture.h"

namespace vyr::game::test {

// Four gangs of colours 0..3 over two blocks, gang 0 the player's; no
// business-type table, so every place is "Unknown".
struct ClipWorld {
  core::World world;
  std::unique_ptr<ui::WorldFacts> facts;
  ui::UiState ui;
  ui::book::BookContext ctx;
  data::NamePool pool;

  ClipWorld() {
    vyr::test::install_small_economy(world, 2);
    world.gangs[0].human = 1;
    for (std::size_t g = 0; g < 4; ++g) world.gangs[g].colour = static_cast<std::int32_t>(g);
    facts = std::make_unique<ui::WorldFacts>(world, nullptr, nullptr);
    ctx.facts = facts.get();
    ctx.ui = &ui;
    pool.groups = {{{"Otto"}, {"Vera"}, {"Quill"}}, {{"Ira"}, {"Nell"}, {"Stark"}}};
    world.names_data = &pool;
    world.name_cursors[0] = core::NameCursor{0, 0, 0, 0, 0};  // the mayor: Otto Quill
    world.name_cursors[1] = core::NameCursor{1, 0, 0, 0, 0};  // the F.B.I. director: Ira Stark
    world.city_hall.mayor_sits = 1;
  }
  // A live, named person; an empty first name leaves him unnamed.
  std::size_t named(std::int32_t gang, std::uint8_t subtype, const std::string& first, const std::string& last) {
    core::Entity e = vyr::test::person(gang, subtype);
    e.tag = static_cast<std::uint32_t>(500 + world.entities.size());
    e.alive = 1;
    e.first_name = first;
    e.last_name = last;
    world.entities.append(e);
    return world.entities.size() - 1;
  }
  core::CellMap& map() { return *world.city_map(); }
  core::Cell& cell(std::uint32_t x, std::uint32_t y) { return *map().cell_at(x, y); }
  core::Entity& at(std::size_t i) { return world.entities.entities[i]; }
  std::vector<std::string> labels(int source) {
    std::vector<std::string> out;
    for (const ui::book::ClipboardRow& r : ui::book::clipboard_rows(ctx, source)) out.push_back(r.label);
    return out;
  }
  core::CrimeCase& add_case(std::uint8_t stage, std::int32_t gang) {
    core::CrimeCase k;
    k.id = static_cast<std::uint32_t>(world.justice.cases.size() + 1);
    k.stage = stage;
    k.suspect_gang = gang;
    world.justice.cases.push_back(k);
    return world.justice.cases.back();
  }
};

}  // namespace vyr::game::test
