#pragma once
// What blocks "v81" to "v92" stage in the load context until the install:
// scatter flags, fine walker steps, extra cell points of orders, parked
// flags, the cells' high flag bytes, names, raised flags and takings.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

struct Stage81To92 {
  // "v81" and "v84": one 0/1 byte per live entity.
  bool scatter_read = false;
  std::vector<std::uint8_t> scatter;
  bool parked_read = false;
  std::vector<std::uint8_t> parked;

  // "v82": the walkers' fine step lists.
  struct WalkerSteps {
    std::uint32_t walker = 0;
    std::uint8_t index = 0;
    std::int8_t sub_x = -1;
    std::int8_t sub_y = -1;
    std::vector<std::uint64_t> steps;
  };
  bool steps_read = false;
  std::vector<WalkerSteps> walker_steps;

  // "v83": the extra cell point of slot orders.
  struct ExtraPoint {
    std::uint32_t entity = 0;
    std::uint32_t position = 0;
    std::uint16_t x = 0xFFFF;
    std::uint16_t y = 0xFFFF;
    std::uint8_t sub_x = 48;
    std::uint8_t sub_y = 48;
  };
  bool points_read = false;
  std::vector<ExtraPoint> extra_points;

  // "v86", "v92": a cell and its value; "v89": listed cells.
  struct CellValue {
    std::uint32_t cell = 0;
    std::uint16_t value = 0;
  };
  bool high_flags_read = false;
  std::vector<CellValue> high_flags;

  struct Names {
    std::uint32_t index = 0;
    std::string first_name;
    std::string nickname;
    std::string last_name;
  };
  bool names_read = false;
  std::vector<Names> names;

  bool raised_read = false;
  std::vector<std::uint32_t> raised_cells;

  bool takings_read = false;
  std::vector<CellValue> takings;
};

}  // namespace vyr::core
