#pragma once
// The exact small operations fights rest on: distances and sight on the
// cell grid, the fixed-point compass, the hit and gunfire rolls over the
// hit and damage tables, and the miss mark. A cell is 96 sub-units wide.

#include <array>
#include <cstdint>
#include <vector>

namespace vyr::core {

class CellMap;
class IRng;
struct Entity;

// Quarter sine wave in 16.16 fixed point: 65536 * sin(i * pi / 128).
extern const std::array<std::int32_t, 65> kSineTable;

// The hit and damage tables of the game data, copied in by the game layer.
// Rows are weapon rows; the hit table's columns are ranges in cells, the
// damage table holds eight values per range. Cells outside read as 0.
struct CombatTables {
  std::vector<std::vector<std::int32_t>> hit;
  std::vector<std::vector<std::int32_t>> damage;

  std::int32_t hit_at(int row, int column) const { return at(hit, row, column); }
  std::int32_t damage_at(int row, int range, std::uint32_t draw) const {
    return at(damage, row, range * 8 + static_cast<int>(draw & 7u));
  }

 private:
  static std::int32_t at(const std::vector<std::vector<std::int32_t>>& g, int row, int column) {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= g.size()) return 0;
    const auto& r = g[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < r.size() ? r[static_cast<std::size_t>(column)] : 0;
  }
};

// A spot where a shot went astray: the cell, the sub-position, one of three
// pictures and the ticks it stays.
struct MissMark {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t sub_x = 0;
  std::uint8_t sub_y = 0;
  std::uint8_t variant = 0;
  std::int16_t lifetime = 0;
};

// Distance in whole cells between two positions.
int cell_distance(int x1, int y1, int sx1, int sy1, int x2, int y2, int sx2, int sy2);

// Sight between two positions on the city map, stepped in eighths of a
// cell: every cell after the first must be a street cell.
bool line_of_sight(const CellMap& map, int x1, int y1, int sx1, int sy1, int x2, int y2, int sx2, int sy2);

// Components of a vector of length r at compass angle a (0 up, 64 toward +x).
int compass_dx(std::uint8_t a, int r);
int compass_dy(std::uint8_t a, int r);
// The compass angle of a vector.
std::uint8_t fixed_angle(int dx, int dy);

// The table row of a weapon kind; -1 for none.
int weapon_row(int weapon_kind);

// A blow or shot lands: two draws. A weapon kind 0 reads the blow row.
bool hit_roll(const CombatTables& tables, int factor, int divisor, int weapon_kind, int column, IRng& rng);
// A shot at a range kills: two draws on a miss, three for the kill test.
bool shot_roll(const CombatTables& tables, int skill_factor, int divisor, int weapon_kind, int range, IRng& rng);

// Where a shot at the target went astray: three draws.
MissMark miss_mark(const Entity& target, IRng& rng);

}  // namespace vyr::core
