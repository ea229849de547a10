#pragma once
// Pavement anchors, ambient pedestrians and spawn points.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/movement/city_divide.h"
#include "core/world/map_row_source.h"

namespace vyr::core {

class CellMap;
struct EntityStore;
class IRng;
class MovementSystem;
class OrderSystem;
struct AppearanceTables;
struct Cell;
struct Entity;

// A walk goal beside a building: the street cell and the sub-position.
struct PavementAnchor {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t sub_x = 48;
  std::int32_t sub_y = 48;
};

// The door offsets along sides 0..3 (west, south, north, east) of a
// building graphic, PavementSystem::kNoDoor where a side has none; ids past
// the table have no doors. The city's one door table: the walkers, the
// traffic and the new-game build all read it.
std::array<std::uint8_t, 4> graphic_door_sides(std::uint32_t graphic_id);

class PavementSystem {
 public:
  static constexpr std::size_t kDoorSideEntries = 308;
  static constexpr std::uint8_t kNoDoor = 255;

  PavementSystem();

  // The four door offsets of a graphic id; none for ids beyond the table.
  // Inline: the side tests of every anchor query read it.
  std::array<std::uint8_t, 4> door_sides_of(std::uint32_t graphic_id) const {
    if (graphic_id >= door_sides.size()) return {kNoDoor, kNoDoor, kNoDoor, kNoDoor};
    return door_sides[graphic_id];
  }

  static constexpr std::uint8_t kSpawnThresholds[10] = {10, 160, 160, 130, 110, 90, 70, 50, 30, 20};
  static constexpr std::uint8_t kDestinationThresholds[10] = {10, 30, 140, 140, 110, 90, 70, 50, 30, 20};

  // One ambient pedestrian: resting, or walking to a building.
  struct AmbientWalker {
    std::uint32_t entity = 0;  // index
    std::uint8_t state = 0;    // 0 resting, 1 walking to a destination
    std::uint8_t released = 0; // under orders: left alone
    std::int32_t timer = 0;    // rest ticks left
    std::uint16_t x = 0;       // destination while walking, own cell while resting
    std::uint16_t y = 0;
  };
  // Draws a level-weighted cell may take once the fallback scan has shown
  // that some cell qualifies.
  static constexpr std::uint32_t kDrawsAfterScan = 65536;

  // Sets the map, rebuilds the divide, collects the destination cells and
  // registers the pedestrians.
  void bind(EntityStore& entities, const CellMap& city, MovementSystem& movement);

  // The main cell of the building a cell belongs to; the cell itself when
  // it is no part of one; none when that main cell is missing.
  const Cell* site_cell(const Cell& cell) const;
  bool side_open(std::int32_t x, std::int32_t y, int side, const Cell& building, const MovementSystem& movement) const;
  bool has_anchor(std::int32_t x, std::int32_t y, const MovementSystem& movement) const;
  // The nearest cell with an anchor by square rings inside a w x h area.
  bool spiral_search(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const MovementSystem& movement,
                     std::int32_t& out_x, std::int32_t& out_y) const;
  bool kerb_point(std::int32_t x, std::int32_t y, const Cell& cell, const MovementSystem& movement, IRng& rng,
                  PavementAnchor& out) const;
  bool nearest_anchor(std::int32_t x, std::int32_t y, const MovementSystem& movement, IRng& rng,
                      PavementAnchor& out) const;
  // gang 0..3, 15 for a person without a gang.
  bool pavement_anchor(std::int32_t x, std::int32_t y, int gang, const MovementSystem& movement, IRng& rng,
                       PavementAnchor& out) const;
  bool site_has_entry(std::int32_t x, std::int32_t y, const MovementSystem& movement) const;
  bool site_reachable(std::int32_t x, std::int32_t y, const MovementSystem& movement, IRng* rng) const;
  bool site_accepts(std::int32_t x, std::int32_t y, int gang, const MovementSystem& movement, IRng& rng) const;
  bool spawn_point(const MovementSystem& movement, IRng& rng, int kind, int& x, int& y) const;
  bool spawn_point_any(const MovementSystem& movement, IRng& rng, int& x, int& y) const;
  // The building cell a walk to (x, y) ends at: the site, a lot's nearest
  // anchored cell, a block centre's door.
  bool resolve_destination(std::int32_t& x, std::int32_t& y, const MovementSystem& movement) const;
  // A building for a stroll from (x, y); with follow, each accepted draw
  // becomes the origin of the divide test of the next.
  bool pick_destination(std::int32_t x, std::int32_t y, const MovementSystem& movement, IRng& rng, int& out_x,
                        int& out_y, bool follow) const;
  // One bit a place of the map (row * width + column), set where the cell
  // there may take walkers for a destination draw: clear where there is no
  // cell, or the cell is no part of a building and of a kind no stroll goes
  // to. A draw that finds its bit clear is turned down without its cell
  // being read. What the bit reads (kind, role code, anchor) is noted in the
  // map's walk log by every writer; the row takes the log when it is asked.
  // Null while the map's index does not hold every cell at its own place.
  const std::uint64_t* draw_row() const;
  // "" while the row's bits are what the map's cells give (the cells logged
  // since it last took the log excepted); else where they differ.
  std::string draw_row_drift() const;

  void tick_walkers(EntityStore& entities, MovementSystem& movement, OrderSystem* orders, IRng* rng,
                    std::int32_t multiplier);
  // Sends an idle civilian on a stroll; true when the walk started.
  bool idle_check(Entity& person, std::uint64_t index, MovementSystem& movement, IRng& rng);
  // Adds pedestrians up to the target; the number made.
  std::int32_t top_up_pedestrians(EntityStore& entities, MovementSystem& movement, IRng* rng, std::int32_t target);
  std::int32_t return_walkers_home(EntityStore& entities, MovementSystem& movement, IRng& rng);
  bool return_home(Entity& person, std::uint64_t index, MovementSystem& movement, IRng& rng);

  const CellMap* map = nullptr;
  const AppearanceTables* appearance = nullptr;
  std::vector<std::uint32_t> destination_cells;
  std::vector<std::array<std::uint8_t, 4>> door_sides;
  CityDivide divide;
  std::vector<AmbientWalker> walkers;

 private:
  // The destination draw's row of places (see draw_row), kept for the
  // const draws, which take the log as they are asked.
  mutable MapBitRow draw_row_;

  // Sends a person out to a new destination; record is null for an idle
  // civilian, who gets a held walker and whose failed walk start fails.
  bool send_out(Entity& person, std::uint64_t index, AmbientWalker* record, MovementSystem& movement, IRng& rng);
  bool place_at_home(Entity& person, std::uint64_t index, MovementSystem& movement, IRng& rng);
  const Cell* cell(std::int32_t x, std::int32_t y) const;
  bool resolve_site(std::int32_t& x, std::int32_t& y, const MovementSystem& movement, const Cell*& c,
                    const Cell*& s) const;
  bool enter_cell(std::int32_t& x, std::int32_t& y, const Cell*& c) const;
  bool centre_redirect(std::int32_t& x, std::int32_t& y, const Cell*& c) const;
  bool inner_ring(std::int32_t bx, std::int32_t by, int gang, bool anchor_mode, const MovementSystem& movement,
                  std::int32_t& x, std::int32_t& y) const;
  bool any_side_open(std::int32_t x, std::int32_t y, const Cell& c, int start, const MovementSystem& movement) const;
  template <class KindTest>
  bool spawn_draw(const MovementSystem& movement, IRng& rng, KindTest&& of_kind, int& x, int& y) const;
  // The level-weighted draw; `drawn` receives the threshold index before
  // the first candidate is tested.
  template <class Accept, class Fallback>
  bool weighted_draw(IRng& rng, const std::uint8_t (&thresholds)[10], Accept&& accept, Fallback&& fallback, int& x,
                     int& y, std::uint32_t* drawn = nullptr) const;
};

}  // namespace vyr::core
