/*
 * Turns a generated city into text, one fact, block or building to a line, and puts it in a file.
 * citygen_dump_text goes from the whole to the parts: seed and layout, avenues, points of
 * interest, blocks row by row, then the civic buildings. It reads the city without changing it,
 * and dump_citygen adds the file and the message around it.
 */
#include "game/citygen/citygen_dump.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "platform/atomic_file.h"

namespace vyr::game {

namespace {

void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // vsnprintf returns the length the whole text needed, not what it stored, so the count is capped
  // before copying: a 300-character text adds its first 255. A negative return, a format error,
  // adds nothing.
  if (n > 0) out.append(line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1)));
}

// A cell that names no other cell as its anchor; both halves must be 0xFFFF.
bool master(const core::Cell& c) { return c.anchor_x == 0xFFFF && c.anchor_y == 0xFFFF; }

// The state of a charity building: its own variant, else whether a
// neighbour belongs to it.
int civic_state(const core::CellMap& map, const core::Cell& c) {
  if (c.sub_kind != 255) return c.sub_kind;
  static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& s : kSides) {
    // Widened before the step, so that x = 0 moved by -1 gives -1 and is skipped instead of
    // wrapping to a huge unsigned column.
    const std::int64_t x = static_cast<std::int64_t>(c.x) + s[0];
    const std::int64_t y = static_cast<std::int64_t>(c.y) + s[1];
    if (x < 0 || y < 0) continue;
    const core::Cell* n = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    if (n != nullptr && n->anchor_x == c.x && n->anchor_y == c.y) return 1;
  }
  return 0;
}

}  // namespace

std::string citygen_dump_text(const core::CityParams& p, const core::GeneratedCity& city) {
  std::string out;
  append(out, "seed %u w %d h %d layout %d\n", p.seed, p.width, p.height, city.layout);
  append(out, "centre %d %d\n", city.centre_x, city.centre_y);
  append(out, "rail %d station %d\n", city.rail_column, city.station_row);
  const auto& c = city.avenue_columns;
  const auto& r = city.avenue_rows;
  append(out, "avenues %d %d %d %d / %d %d %d %d\n", c[0], c[1], c[2], c[3], r[0], r[1], r[2], r[3]);
  for (const core::PointOfInterest& poi : city.pois) append(out, "poi %d %d %d\n", poi.kind, poi.x, poi.y);
  append(out, "vertices %zu\n", city.road_vertices.size());
  const core::CellMap& map = city.map;
  for (std::uint32_t by = 0; by < map.blocks_h; ++by)
    for (std::uint32_t bx = 0; bx < map.blocks_w; ++bx) {
      const std::size_t block = static_cast<std::size_t>(by) * map.blocks_w + bx;
      // A block is 5 by 5 cells and its middle cell supplies the level: block (2, 1) reads cell
      // (12, 7).
      const core::Cell* centre = map.cell_at(bx * 5 + 2, by * 5 + 2);
      append(out, "b %u %u %u %u\n", bx, by, static_cast<unsigned>(map.block_kind_at(block)),
             centre != nullptr ? static_cast<unsigned>(centre->level) : 0u);
    }
  for (const core::Cell& cell : map.cells) {
    // Cells anchored to another cell are passed over, so a building of several cells gives one
    // line.
    if (!master(cell)) continue;
    if (cell.kind == 6) {
      append(out, "civic 6 %u %u -\n", static_cast<unsigned>(cell.x), static_cast<unsigned>(cell.y));
    } else if (cell.kind == 7) {
      append(out, "civic 7 %u %u %d\n", static_cast<unsigned>(cell.x), static_cast<unsigned>(cell.y),
             civic_state(map, cell));
    }
  }
  return out;
}

bool dump_citygen(const std::string& path, const core::CityParams& params, const core::GeneratedCity& city) {
  std::string error = "no file named";
  // An empty path stops the test before the write, which leaves the initial text as the printed
  // reason.
  if (path.empty() || !platform::write_file_atomic(path, citygen_dump_text(params, city), &error)) {
    std::fprintf(stderr, "[citygen] block map write failed -> %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("[citygen] block map -> %s\n", path.c_str());
  return true;
}

}  // namespace vyr::game
