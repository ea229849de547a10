#pragma once
// What blocks "v61" to "v67" stage in the load context until the install:
// stood-down flags, flee requests, the win rule, the digest baseline, the chief, hire registers and pools.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace vyr::core {

struct Stage61To67 {
  // "v61": one 0/1 byte per saved entity.
  bool stood_down_read = false;
  std::vector<std::uint8_t> stood_down;

  // "v62"
  bool v62_read = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> flee;  // victim, threat (indices)
  std::int32_t rule = 0;
  std::uint32_t block_target = 0;
  std::int64_t asset_target = 0;
  std::uint32_t week_limit = 0;
  std::uint32_t rule_word = 0;
  std::int32_t hall_gang = -1;
  std::uint8_t race_flag = 0;
  std::uint8_t race_bits = 0;
  std::uint32_t mayor = 0;
  std::vector<std::uint8_t> block_layer;

  // "v63"
  bool chief_read = false;
  std::array<std::uint8_t, 12> chief_bytes{};  // like, fear, loyalty
  std::uint8_t chief_bribed_by = 0;

  // "v64"
  bool registers_read = false;
  std::array<std::vector<std::uint32_t>, 4> registers;

  // "v66"
  bool pools_read = false;
  std::vector<std::uint32_t> pool;
  std::vector<std::uint32_t> removed;

  // "v67"
  bool hiring_read = false;
  std::vector<std::uint8_t> first_hiring;
  std::vector<std::uint8_t> second_hiring;
};

}  // namespace vyr::core
