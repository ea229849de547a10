// The incident stations: scenes of violent crimes queued at the station
// covering them, reporters sent out every 128 ticks to act at the scene
// and walk home, and the weekly closing of stations whose building fell.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/law/police.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// Takes violent scenes from report to finished visit. enqueue picks a station and queues the
// scene, dispatch hands queued scenes to free units, and step_unit drives each unit through state
// 0 idle, 1 walking out, 2 acting at the scene and 3 walking home. Units refer to stations and
// entities by index, so rebind_units or prune_units must run after entities shift and before the
// indexes are used. weekly_reset closes stations whose building is gone and puts the remaining
// units back on their stands.
constexpr std::uint8_t kFirstSceneKind = 23;
constexpr std::uint8_t kLastSceneKind = 28;
constexpr std::uint8_t kReporterKind = 6;
constexpr std::uint8_t kActMove = 0;
constexpr std::uint8_t kActStand = 2;
constexpr std::uint8_t kActLook = 5;
constexpr std::uint8_t kActNote = 7;
constexpr std::uint8_t kEventFrame = 7;
constexpr std::uint8_t kStationBusiness = 139;
constexpr int kRedrawLimit = 64;

// Restarts the animation at frame 0. The sprite depends on character_kind, so step_unit sets the
// kind before it gets here; without loaded action tables the old sprite stays.
void set_action(Entity& e, std::uint8_t action, const MovementSystem& movement) {
  e.body_state = action;
  if (movement.actions.loaded()) e.sprite_action = movement.actions.lookup(e.character_kind, action);
  e.frame = 0;
}

// Back at the station: on its stand cell when it has one, standing.
void stand_at_station(Entity& e, const IncidentStations::Station& station, const MovementSystem& movement) {
  if (station.x >= 0) {
    e.x = static_cast<std::uint16_t>(station.x);
    e.y = static_cast<std::uint16_t>(station.y);
    e.sub_x = 48;
    e.sub_y = 48;
    // x and y were written straight into the entity, so the store is told of the new place
    // afterwards.
    if (movement.entities != nullptr) movement.entities->refresh_place(e);
  }
  set_action(e, kActStand, movement);
}

// Never returns 0, so the modulo in step_unit cannot divide by zero.
int frame_count(const Entity& e, const MovementSystem& movement) {
  const AnimationEntry* a = movement.anim_for(e);
  return a != nullptr && a->frames != 0 ? a->frames : 8;
}

int facing_count(const Entity& e, const MovementSystem& movement) {
  if (e.sprite_action >= movement.animation_sets.size()) return 8;
  const std::size_t n = movement.animation_sets[e.sprite_action].size();
  return n == 16 ? 16 : 8;
}

}  // namespace

// Picks one of six spots, 8, 24, 40, 56, 72 or 88, that differs from both the last target and the
// present position, so each move covers some distance. After 64 failed draws it takes the first
// that fits: with 8 and 24 excluded, 40. Two exclusions cannot use up six spots.
std::uint8_t draw_station_spot(IRng& rng, std::uint8_t old_target, std::uint8_t current) {
  for (int k = 0; k < kRedrawLimit; ++k) {
    const auto v = static_cast<std::uint8_t>(rng.next() % 6 * 16 + 8);
    if (v != old_target && v != current) return v;
  }
  for (std::uint8_t v = 8; v <= 88; v = static_cast<std::uint8_t>(v + 16)) {
    if (v != old_target && v != current) return v;
  }
  return 8;
}

bool IncidentStations::Station::covers_block(std::uint32_t bx, std::uint32_t by) const {
  if (!has_coverage() || bx >= coverage_width || by >= coverage_height) return false;
  // The coverage map is a row-major bitmap with the highest bit first. At width 20, block (3, 1)
  // is bit 23, held in byte 2 under mask 0x01.
  const std::uint64_t i = static_cast<std::uint64_t>(by) * coverage_width + bx;
  if ((i >> 3) >= coverage.size()) return false;
  return (coverage[i >> 3] & (0x80u >> (i & 7))) != 0;
}

bool IncidentStations::enqueue(std::uint8_t kind, std::uint16_t x, std::uint16_t y) {
  if (kind < kFirstSceneKind || kind > kLastSceneKind) return false;
  Station* taker = nullptr;
  for (Station& s : stations) {
    // A block is 5 by 5 cells, so cell (12, 7) is looked up as block (2, 1). The first open
    // station that covers it wins, even if another is nearer.
    if (s.closed == 0 && s.covers_block(x / 5u, y / 5u)) {
      taker = &s;
      break;
    }
  }
  if (taker == nullptr) {
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (Station& s : stations) {
      // Only stations without a coverage map compete by distance; one that has a map never takes a
      // scene outside it. On a tie the earlier station stays.
      if (s.closed != 0 || s.has_coverage()) continue;
      const std::int64_t dx = static_cast<std::int64_t>(x) - s.x, dy = static_cast<std::int64_t>(y) - s.y;
      const std::int64_t d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        taker = &s;
      }
    }
  }
  // When the chosen station's queue is full the scene is lost; no other station is tried.
  if (taker == nullptr || taker->queue.size() >= kMaxQueue) return false;
  taker->queue.push_back({x, y});
  return true;
}

void IncidentStations::rebind_units(const EntityStore& entities) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < entities.size() && k < units.size(); ++i) {
    // The k-th unit gets the k-th entity of the reporter class, so the pairing holds only while
    // both keep the same order. If there are too few such entities, the last units keep their old
    // index.
    if (entities.entities[i].entity_class == kReporterClass) units[k++].entity = static_cast<std::uint32_t>(i);
  }
}

void IncidentStations::prune_units(EntityStore& entities) {
  for (const Unit& u : units) {
    // One stale index is enough to rebind all units, since a shift in the entity list is likely to
    // have moved the others too.
    if (u.entity >= entities.size() || entities.entities[u.entity].entity_class != kReporterClass) {
      rebind_units(entities);
      return;
    }
  }
}

void IncidentStations::dispatch(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement) {
  // The counter is tested before it is raised, so the first call after clear() dispatches at once.
  if (tick_counter++ % kDispatchPeriod != 0) return;
  for (std::size_t s = 0; s < stations.size(); ++s) {
    Station& station = stations[s];
    while (!station.queue.empty()) {
      Unit* free = nullptr;
      for (Unit& u : units) {
        if (u.station != s || u.entity >= entities.size()) continue;
        const Entity& p = entities.entities[u.entity];
        // A unit on its way home counts as free and can be sent to the next scene without reaching
        // the station.
        if (p.alive != 0 && !in_custody(p) && (u.state == 0 || u.state == 3)) {
          free = &u;
          break;
        }
      }
      if (free == nullptr) break;
      const Scene scene = station.queue.front();
      PavementAnchor goal{scene.x, scene.y, 48, 48};
      // goal starts as the middle of the scene's own cell and is replaced only when that cell is
      // not walkable. A scene with no anchor near it is dropped so that it cannot block the queue.
      if (!movement.cell_walkable(scene.x, scene.y) &&
          !pavement.nearest_anchor(scene.x, scene.y, movement, movement.rng, goal)) {
        station.queue.erase(station.queue.begin());
        continue;
      }
      Entity& p = entities.entities[free->entity];
      if (!movement.cell_walkable(p.x, p.y)) {
        PavementAnchor own;
        // If the unit itself cannot be put on walkable ground, the scene stays queued and this
        // station waits for the next dispatch.
        if (!pavement.nearest_anchor(p.x, p.y, movement, movement.rng, own)) break;
        entities.set_place(p, static_cast<std::uint16_t>(own.x), static_cast<std::uint16_t>(own.y), static_cast<std::uint8_t>(own.sub_x), static_cast<std::uint8_t>(own.sub_y));
      }
      station.queue.erase(station.queue.begin());
      free->acts = 0;
      free->done = 0;
      free->moving = 0;
      free->scene_x = scene.x;
      free->scene_y = scene.y;
      free->state = 1;
      movement.walk_to(free->entity, static_cast<std::uint16_t>(goal.x), static_cast<std::uint16_t>(goal.y));
    }
  }
}

// Returns true only on a tick where the unit is seen at frame 7 of the note action; all other
// paths return false.
bool IncidentStations::step_unit(Unit& unit, EntityStore& entities, MovementSystem& movement,
                                 PavementSystem& pavement, std::int32_t multiplier) {
  if (unit.entity >= entities.size() || unit.station >= stations.size()) return false;
  Entity& p = entities.entities[unit.entity];
  if (p.alive == 0 || in_custody(p) || p.in_vehicle != 0) return false;
  const Station& station = stations[unit.station];
  movement.hold_walker(unit.entity);
  movement.use_own_rng(unit.entity, true);
  p.character_kind = kReporterKind;
  IRng& own = movement.rng;
  const int t = multiplier;

  switch (unit.state) {
    case 0:
      return false;
    case 1:
      // States 1 and 3 just wait for the walker to finish; from state 2 on, this method moves the
      // unit itself.
      if (movement.walk_finished(unit.entity)) {
        movement.cancel_walk(unit.entity);
        unit.state = 2;
        set_action(p, kActStand, movement);
      }
      return false;
    case 3:
      if (movement.walk_finished(unit.entity)) {
        // The walk home ended at an anchor near the station, so the unit is then set exactly on
        // its stand cell.
        movement.cancel_walk(unit.entity);
        stand_at_station(p, station, movement);
        unit.state = 0;
      }
      return false;
    default:
      break;
  }
  if (unit.state != 2) return false;

  const int frames = frame_count(p, movement);
  if (unit.moving != 0) {
    const int step = 2 * t;
    // The clamp takes the unit at most 2 * t per axis and never past the target: with t 3 and a
    // gap of 10 it moves 6, then 4. The exact arrival test below depends on this.
    const int dx = std::clamp(static_cast<int>(unit.sub_x) - p.sub_x, -step, step);
    const int dy = std::clamp(static_cast<int>(unit.sub_y) - p.sub_y, -step, step);
    entities.set_sub_x(p, static_cast<std::uint8_t>(p.sub_x + dx));
    entities.set_sub_y(p, static_cast<std::uint8_t>(p.sub_y + dy));
    if (dx != 0 || dy != 0) p.facing = facing_from_delta(dx, dy);
    p.frame = static_cast<std::uint8_t>((p.frame + 1) % frames);
    if (p.sub_x == unit.sub_x && p.sub_y == unit.sub_y) {
      unit.moving = 0;
      set_action(p, kActStand, movement);
    }
    return false;
  }
  // 1 marks the end of a visit that has at least one finished note behind it; testing it before
  // the odd branch stops one last move. The unit then heads home.
  if (unit.acts == 1) {
    if (unit.done == 0) {
      unit.acts = 0;
    } else {
      unit.done = 0;
      set_action(p, kActStand, movement);
      unit.state = 3;
      PavementAnchor home;
      if (station.x >= 0 && pavement.nearest_anchor(station.x, station.y, movement, own, home)) {
        movement.walk_to(unit.entity, static_cast<std::uint16_t>(home.x), static_cast<std::uint16_t>(home.y));
      } else {
        movement.cancel_walk(unit.entity);
      }
      return false;
    }
  }
  // Gives 8, 10, 12 or 14. Even values look and take a note, odd values move to a new spot, and
  // each lowers the count by one. From 8 that makes four notes with three moves between them
  // before the count reaches 1.
  if (unit.acts == 0) unit.acts = static_cast<std::uint16_t>((own.next() & 6) | 8);
  if ((unit.acts & 1) != 0) {
    unit.sub_x = draw_station_spot(own, unit.sub_x, p.sub_x);
    unit.sub_y = draw_station_spot(own, unit.sub_y, p.sub_y);
    --unit.acts;
    unit.moving = 1;
    set_action(p, kActMove, movement);
    return false;
  }
  if (p.body_state == kActNote) {
    // Read before the frame advances: in an action of 8 frames, frame 7 is the last, and the step
    // below resets it to 0.
    const bool event = p.frame == kEventFrame;
    const int f = p.frame + t;
    if (f >= frames) {
      set_action(p, kActStand, movement);
      --unit.acts;
      unit.done = 1;
    } else {
      p.frame = static_cast<std::uint8_t>(f);
    }
    return event;
  }
  if (p.body_state == kActLook) {
    const int f = p.frame + t;
    if (f >= frames) set_action(p, kActNote, movement);
    else p.frame = static_cast<std::uint8_t>(f);
    return false;
  }
  // Measures from the person to the middle of the scene's cell at 96 units a cell. From cell 10,
  // offset 20, to cell 11 this is 96 - 20 + 48 = 124.
  const int vx = (static_cast<int>(unit.scene_x) - p.x) * 96 - p.sub_x + 48;
  const int vy = (static_cast<int>(unit.scene_y) - p.y) * 96 - p.sub_y + 48;
  std::uint8_t away = 0;
  facing_from_vector(vx, vy, facing_count(p, movement), p.facing, away);
  set_action(p, kActLook, movement);
  return false;
}

bool IncidentStations::station_site_intact(const Station& station, const CellMap* map) const {
  // A missing map also counts as not intact, so weekly_reset without one closes each open station.
  if (station.closed != 0 || station.home_x < 0 || station.home_y < 0 || map == nullptr) return false;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(station.home_x), static_cast<std::uint32_t>(station.home_y));
  if (c == nullptr) return false;
  if (c->is_building_part()) {
    // For a part of a larger building the anchor cell decides; if no anchor is found, the part
    // itself is tested.
    const Cell* a = map->anchor_of(*c);
    if (a != nullptr) c = a;
  }
  return c->kind == 3 && c->business_row == kStationBusiness;
}

void IncidentStations::weekly_reset(EntityStore& entities, MovementSystem& movement, const CellMap* map) {
  // Must come first, because the loops below cancel walks and retire people through these indexes.
  rebind_units(entities);
  for (std::size_t s = 0; s < stations.size(); ++s) {
    Station& station = stations[s];
    if (station.closed != 0 || station_site_intact(station, map)) continue;
    // Nothing in these methods but clear() undoes a closing, so the station's units are retired
    // with it.
    station.closed = 1;
    station.queue.clear();
    for (Unit& u : units) {
      if (u.station != s || u.entity >= entities.size()) continue;
      movement.cancel_walk(u.entity);
      u.state = 0;
      Entity& p = entities.entities[u.entity];
      entities.set_alive(p, 0);
      entities.set_held(p, 1);
    }
  }
  for (Unit& u : units) {
    if (u.entity >= entities.size() || u.station >= stations.size()) continue;
    Entity& p = entities.entities[u.entity];
    // Passes over the units just retired above as well as those who died earlier.
    if (p.alive == 0) continue;
    const Station& station = stations[u.station];
    // A visit under way is given up and its scene is not queued again, while scenes still waiting
    // at open stations stay in their queues.
    movement.cancel_walk(u.entity);
    u.state = 0;
    u.acts = 0;
    u.done = 0;
    u.moving = 0;
    stand_at_station(p, station, movement);
    p.facing = 0;
  }
}

void IncidentStations::clear() {
  stations.clear();
  units.clear();
  next_case_id = 0;
  tick_counter = 0;
}

}  // namespace vyr::core
