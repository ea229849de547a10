#pragma once
// A world for the command tests: the order tests' grid city with two gangs
// (gang 0 the human one), a team head, a hood who answers to him and a
// lone man of the team, the crime table that times their orders, and one
// Commands over it with a journal and an observer that records what it
// sees.
#include <memory>
#include <utility>
#include <vector>

#include "core/law/crime_type.h"
#include "game/commands/commands.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::game::test {

struct CommandWorld : vyr::test::OrderWorld {
  std::vector<core::CrimeType> crime_table = std::vector<core::CrimeType>(44);
  std::size_t head = 0;
  std::size_t hood = 0;
  std::size_t man = 0;
  std::size_t rival = 0;  // a computer gang's hood
  CommandJournal journal;
  Commands commands{world, nullptr};
  std::vector<std::pair<CmdId, CmdResult>> seen;

  CommandWorld() {
    head = add(0, 28, 6, 6);
    hood = add(0, 29, 6, 7);
    man = add(0, 30, 7, 6);
    rival = add(1, 29, 12, 12);
    at(hood).commander = core::entity_id(head);
    at(hood).crew_slot = core::entity_id(head);
    at(man).commander = core::entity_id(head);
    bind();
    world.orders.crime_types = &crime_table;
    world.gangs[0].human = 1;
    world.gangs[0].cash = 1000000;
    world.rng = std::make_unique<core::SeededCountingRng>();
    commands.journal = &journal;
    commands.on_result = [this](CmdId cmd, const CmdResult& r) { seen.emplace_back(cmd, r); };
  }

  void plan() { world.halted = 1; }
  std::vector<core::PlannedRow>& rows(std::size_t gang = 0) { return world.plan_lists[gang]; }
  std::vector<std::uint32_t> row_ids(std::size_t gang = 0) {
    std::vector<std::uint32_t> ids;
    for (const core::PlannedRow& r : rows(gang)) ids.push_back(r.row);
    return ids;
  }
  static std::uint32_t id(std::size_t index) { return core::entity_id(index); }
};

}  // namespace vyr::game::test
