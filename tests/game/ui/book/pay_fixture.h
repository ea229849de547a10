#pragma once
// The book's context over the facts city with real commands: every command
// the editors and verbs send is recorded by its id, in order.
#include <vector>

#include "game/commands/commands.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::test {

struct CommandRig : PageContextRig {
  Commands commands{city.world, nullptr};
  std::vector<CmdId> sent;

  CommandRig() {
    refs.commands = &commands;
    commands.on_result = [this](CmdId id, const CmdResult&) { sent.push_back(id); };
    ui.book_open = true;
  }
  std::size_t man(std::int32_t gang, std::uint8_t subtype, std::uint32_t commander = 0) {
    const std::size_t i = city.add_person(gang, subtype);
    city.world.entities.entities[i].commander = commander;
    return i;
  }
  // A free man on the player's hire list.
  std::size_t candidate(std::uint8_t subtype) {
    const std::size_t i = man(-1, subtype);
    city.world.hire_registers[0].push_back(core::entity_id(i));
    return i;
  }
};

}  // namespace vyr::game::test
