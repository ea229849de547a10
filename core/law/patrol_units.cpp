// The informants' circuit of the gangs' headquarters, their weekly reset
// and their return week by week after a loss.

#include <algorithm>
#include <array>

#include "core/law/police.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kInformant = 36;
constexpr std::uint8_t kUnitClass = 254;
// The top byte 0x24 is 36, the same number as kInformant; spawn_unit adds the entity's index to
// this base.
constexpr std::uint32_t kUnitTagBase = 0x24000000u;

// The 24 orders of (0, 1, 2, 3) in lexicographic order, then the first 8
// again: a draw's low five bits pick one.
constexpr std::array<std::array<std::uint8_t, 4>, 32> kPermutations = [] {
  // Built at compile time. next_permutation returns false after the last order, so the loop fills
  // entries 0 to 23 and n ends at 24.
  std::array<std::array<std::uint8_t, 4>, 32> out{};
  std::array<std::uint8_t, 4> p{0, 1, 2, 3};
  std::size_t n = 0;
  do {
    out[n++] = p;
  } while (std::next_permutation(p.begin(), p.end()));
  // Filling the table to 32 lets a draw masked with 31 index it without a range check; these eight
  // orders come up in 2 of 32 draws, the others in 1.
  for (std::size_t k = 0; k < 8; ++k) out[24 + k] = out[k];
  return out;
}();

// Fear of each unit slot toward the four gangs (slot 3: when all were taken).
constexpr std::array<std::array<std::uint8_t, 4>, 4> kSlotFear{{
    {96, 160, 128, 160},
    {128, 96, 160, 128},
    {160, 128, 96, 96},
    {128, 128, 128, 128},
}};

// An index past the end of the store counts as a lost unit.
bool live_unit_person(const EntityStore& entities, const PatrolSystem::Unit& u) {
  return u.entity < entities.size() && entities.entities[u.entity].alive != 0;
}

}  // namespace

int PatrolSystem::live_units(const EntityStore& entities) const {
  int live = 0;
  for (const Unit& u : units) live += live_unit_person(entities, u) ? 1 : 0;
  return live;
}

// Each gang's headquarters gives one candidate, the cell its premises link to. A gang without a
// usable one leaves an empty waypoint with x = -1, which tick skips. The random order is drawn
// even when there are no candidates, so the call takes one draw from rng in each case.
void PatrolSystem::fill_waypoints(Unit& unit, const std::vector<GangRecord>& gangs, const CellMap* map,
                                  IRng& rng) const {
  std::array<Waypoint, 4> candidate{};
  for (std::size_t g = 0; g < 4; ++g) {
    if (g >= gangs.size() || gangs[g].active == 0 || gangs[g].hq_x < 0 || gangs[g].hq_y < 0 || map == nullptr) {
      continue;
    }
    const Cell* hq = map->cell_at(static_cast<std::uint32_t>(gangs[g].hq_x), static_cast<std::uint32_t>(gangs[g].hq_y));
    if (hq == nullptr || hq->has_premises == 0 || hq->premises.link_x == 0xFFFF || hq->premises.link_y == 0xFFFF) {
      continue;
    }
    candidate[g] = {static_cast<std::int16_t>(hq->premises.link_x), static_cast<std::int16_t>(hq->premises.link_y), 48,
                    48};
  }
  const std::array<std::uint8_t, 4>& order = kPermutations[rng.next() & 31];
  // order[g] is the place that gang g's waypoint goes to: with {2, 0, 3, 1}, gang 0 lands in point
  // 2, gang 1 in point 0, gang 2 in point 3 and gang 3 in point 1.
  for (std::size_t g = 0; g < 4; ++g) unit.points[order[g]] = candidate[g];
}

void PatrolSystem::spawn_unit(EntityStore& entities, const std::vector<GangRecord>& gangs, const CellMap* map,
                              IRng& rng) {
  // Records of lost units stay in the list, so a slot is taken only while its person lives. The
  // lowest free slot is used; with none free, slot stays 3 and picks the last row of kSlotFear.
  std::array<bool, kUnits> taken{};
  for (const Unit& u : units) {
    if (u.slot < kUnits && live_unit_person(entities, u)) taken[u.slot] = true;
  }
  std::uint32_t slot = kUnits;
  for (std::uint32_t s = 0; s < kUnits; ++s) {
    if (!taken[s]) {
      slot = s;
      break;
    }
  }
  Unit unit;
  // The index is read before the entity exists, so nothing may be appended between here and
  // entities.append below.
  unit.entity = static_cast<std::uint32_t>(entities.size());
  unit.slot = slot;
  unit.spare_a = static_cast<std::uint8_t>(rng.next() % 3 + 1);
  fill_waypoints(unit, gangs, map, rng);

  Entity e;
  e.tag = kUnitTagBase + unit.entity;
  e.category = kCategoryPerson;
  e.subtype = kInformant;
  e.entity_class = kUnitClass;
  e.gang = -1;
  e.like = {64, 64, 64, 64};
  e.fear = kSlotFear[slot];
  // He starts at the first set waypoint. That cell also becomes his home, which tick uses as the
  // target when no waypoint is set.
  for (const Waypoint& w : unit.points) {
    if (w.x < 0) continue;
    e.x = static_cast<std::uint16_t>(w.x);
    e.y = static_cast<std::uint16_t>(w.y);
    break;
  }
  e.sub_x = 48;
  e.sub_y = 48;
  e.home_x = e.x;
  e.home_y = e.y;
  e.has_home = 1;
  entities.append(e);
  units.push_back(unit);
}

int PatrolSystem::keep_units(EntityStore& entities, std::vector<GangRecord>& gangs, const CellMap* map, IRng* rng,
                             std::uint32_t week) {
  if (rng == nullptr) return 0;
  // missing holds the losses already noticed, absent those there are now. A larger absent means a
  // new loss, which restarts the wait even while earlier units are still due.
  const int live = live_units(entities);
  if (live >= kUnits) return 0;
  const int absent = kUnits - live;
  if (week == 0) {
    for (int k = 0; k < absent; ++k) spawn_unit(entities, gangs, map, *rng);
    return absent;
  }
  // A loss first counted waits; then one unit returns after two weeks, the
  // next two weeks later, the third four weeks after that.
  if (missing < absent) {
    missing = absent;
    respawn_counter = 0;
    return 0;
  }
  // With three lost in one go, call 1 notes the loss, calls 2 to 9 read c = 0 to 7, and units
  // return on calls 3, 5 and 9.
  const std::int32_t c = respawn_counter++;
  if (c != 1 && c != 3 && c != 7) return 0;
  // Lowering missing keeps it equal to the absent count of the next call; otherwise a later loss
  // would not be seen as new.
  --missing;
  spawn_unit(entities, gangs, map, *rng);
  return 1;
}

void PatrolSystem::weekly_reset(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement,
                                const std::vector<GangRecord>& gangs, const CellMap* map, IRng& rng) {
  for (Unit& u : units) {
    if (u.entity >= entities.size()) continue;
    Entity& p = entities.entities[u.entity];
    // A unit in custody or in a vehicle is passed over whole and keeps its old circuit and state.
    if (p.alive == 0 || in_custody(p) || p.in_vehicle != 0) continue;
    u.spare_a = 0;
    u.spare_b = 0;
    u.spare_c = 0;
    fill_waypoints(u, gangs, map, rng);
    // State 0 makes the next tick choose a waypoint; the cursor is kept, so the choice goes on
    // from the old place in the new circuit.
    u.state = 0;
    u.pause = 0;
    pavement.return_home(p, u.entity, movement, rng);
  }
}

void PatrolSystem::tick(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement,
                        OrderSystem& orders, IRng* rng, std::int32_t multiplier) {
  if (rng == nullptr) return;
  for (Unit& u : units) {
    if (u.entity >= entities.size()) continue;
    Entity& p = entities.entities[u.entity];
    if (p.category != kCategoryPerson || p.alive == 0 || in_custody(p) || p.in_vehicle != 0) continue;
    // An order from elsewhere takes precedence; the circuit's state stays frozen until it is gone.
    if (orders.current_order(u.entity) != nullptr) continue;
    movement.hold_walker(u.entity);
    if (u.state == 1) {
      if (!movement.walk_finished(u.entity)) continue;
      movement.cancel_walk(u.entity);
      u.state = 2;
      u.pause = kPauseTicks;
      continue;
    }
    if (u.state == 2) {
      // With a multiplier of 4 the 32 ticks last 8 calls, and the eighth goes straight on to the
      // next choice.
      u.pause -= multiplier;
      if (u.pause > 0) continue;
      u.state = 0;
    }
    // Choose the next set waypoint, at most four looked at.
    int looked = 0;
    bool found = false;
    while (looked < 4) {
      // The cursor moves before the test, so the waypoint he stands at is looked at last. With
      // just point 2 set and the cursor at 2, the order is 3, 0, 1, 2.
      u.cursor = static_cast<std::uint16_t>((u.cursor + 1) & 3);
      ++looked;
      if (u.points[u.cursor].x >= 0) {
        found = true;
        break;
      }
    }
    std::int32_t dx = found ? u.points[u.cursor].x : p.home_x;
    std::int32_t dy = found ? u.points[u.cursor].y : p.home_y;
    // Four looks mean that there was no waypoint or that the search came back to the one he was
    // at. A destination picked from that cell then replaces it, if one is found.
    if (looked == 4) {
      int px = 0, py = 0;
      if (pavement.pick_destination(dx, dy, movement, *rng, px, py, false)) {
        dx = px;
        dy = py;
      }
    }
    PavementAnchor goal;
    // On failure the state stays 0, so the choice is made again on the next tick with the cursor
    // already moved on.
    if (!pavement.nearest_anchor(dx, dy, movement, *rng, goal)) continue;
    // Someone standing on a cell that cannot be walked is first set on the nearest anchor, so that
    // the walk starts from the pavement.
    if (!movement.cell_walkable(p.x, p.y)) {
      PavementAnchor own;
      if (!pavement.nearest_anchor(p.x, p.y, movement, *rng, own)) continue;
      entities.set_place(p, static_cast<std::uint16_t>(own.x), static_cast<std::uint16_t>(own.y), static_cast<std::uint8_t>(own.sub_x), static_cast<std::uint8_t>(own.sub_y));
    }
    movement.walk_to(u.entity, static_cast<std::uint16_t>(goal.x), static_cast<std::uint16_t>(goal.y));
    u.state = 1;
  }
}

}  // namespace vyr::core
