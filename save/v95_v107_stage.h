#pragma once
// What blocks "v95" to "v107" stage in the load context until the install:
// deferred orders, crew heads, pool and dismissed flags, raid holds, squad
// cases, gang cells and colours, state words and source tags.
#include <array>
#include <cstdint>
#include <vector>

#include "core/orders/order_system.h"

namespace vyr::core {

struct Stage95To107 {
  // "v95": the orders deferred to the rollover.
  std::vector<RolloverBooking> deferred;

  // "v97": entity index and crew head id.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> crew_heads;

  // "v98" and "v106": one 0/1 byte per saved entity.
  std::vector<std::uint8_t> pool_flags;
  std::vector<std::uint8_t> dismissed_flags;

  // "v100": the raid holds and the squad-held list.
  struct Hold {
    std::uint32_t index = 0;
    std::uint8_t held = 0;
    std::uint32_t officer = 0;
  };
  std::vector<Hold> holds;
  std::vector<std::uint32_t> squad_held;

  // "v102": each squad's case, in squad order.
  std::vector<std::int32_t> squad_cases;

  // "v103": headquarters x, y and hideaway x, y of each gang; "v104" the
  // colours.
  std::vector<std::array<std::int32_t, 4>> gang_cells;
  std::vector<std::uint8_t> colours;

  // "v105": entity index and state word.
  std::vector<std::pair<std::uint32_t, std::uint16_t>> state_words;

  // "v107": the orders' source tags of the plan, slot and muster entries,
  // each owner, position and tag.
  struct SourceTag {
    std::uint32_t owner = 0;
    std::uint32_t position = 0;
    std::uint8_t tag = 0;
  };
  std::array<std::vector<SourceTag>, 3> source_tags;
};

}  // namespace vyr::core
