#pragma once
// What blocks "v68" to "v79" stage in the load context until the install:
// rank codes, team names, nicknames, influence centres, the orders'
// secondary cell pairs, the minted hoods and the reported masks.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vyr::core {

struct Stage68To79 {
  std::vector<std::pair<std::uint32_t, std::uint16_t>> ranks;  // entity index, rank code
  std::vector<std::pair<std::uint32_t, std::string>> team_names;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> nicknames;
  struct Centre {
    std::uint32_t index = 0;
    std::uint16_t x = 0xFFFF;
    std::uint16_t y = 0xFFFF;
  };
  std::vector<Centre> centres;
  // "v77": the secondary cell pairs of the orders, by the order field
  // lists' addressing (owner, position).
  struct CellPair {
    std::uint16_t first = 0xFFFF;
    std::uint16_t second = 0xFFFF;
  };
  struct PairEntry {
    std::uint32_t owner = 0;
    std::uint32_t position = 0;
    CellPair pair;
  };
  std::vector<PairEntry> plan_pairs;
  std::vector<PairEntry> slot_pairs;
  std::vector<PairEntry> muster_pairs;
  std::vector<std::uint32_t> minted_hoods;  // ids
  std::vector<std::pair<std::uint32_t, std::uint8_t>> person_masks;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> cell_masks;  // cell index, mask
};

}  // namespace vyr::core
