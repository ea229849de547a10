// Trams on the avenue tracks and the train on the rail column.

#include "core/movement/rail_system.h"

#include <algorithm>
#include <string>

#include "core/world/cell_map.h"
#include "core/world/entity.h"

namespace vyr::core {
namespace {

// Moves trams along avenue lines and one train along the rail column, writing places, directions
// and frames into the shared entity store. rebuild scans the store for rail cars and derives the
// tram and train state from their records and the map. tick then finds lines for trams that lack
// one, refreshes stale direction codes and runs the steps, trams before the train. Positions along
// a line are counted in units of 96 to a cell, and a place may lie past the map's ends.
// spawn_train only appends records, so a rebuild has to follow before those cars move.
constexpr std::uint8_t kSubtypeTram = 8;
constexpr std::uint8_t kSubtypeEngine = 9;
constexpr std::uint8_t kSubtypeWagon = 10;
constexpr std::uint8_t kClassRail = 251;
constexpr std::uint16_t kEngineModel = 15;
constexpr std::uint16_t kWagonModel = 6;
constexpr std::uint16_t kTramModel = 7;

// Floor division: positions above the map's top edge are negative.
std::int32_t floor_div(std::int32_t a, std::int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A stored cell coordinate read back signed (0xFFFF is -1).
std::int32_t signed_cell(std::uint16_t v) { return static_cast<std::int16_t>(v); }

// Whether the store's row of places is sized to it: only then is a rail car's
// word of the row written, as the place setter writes it.
bool place_row_sized(const EntityStore& entities) { return entities.places.size() == entities.entities.size(); }

// A rail car's new place, by the index its record lies at: the record's four
// fields and, when `row` (place_row_sized), its word of the store's row of
// places, with its mark in the change set, as the place setter writes them.
// Every tram and wagon moves every step, so they are written by the index
// the caller holds rather than by the setter, which finds the index from the
// record's address and reads the fields back.
[[gnu::always_inline]] inline void put_rail_place(EntityStore& entities, Entity& e, std::size_t index, bool row,
                                                  std::uint16_t x, std::uint16_t y, std::uint8_t sub_x,
                                                  std::uint8_t sub_y) {
  e.x = x;
  e.y = y;
  e.sub_x = sub_x;
  e.sub_y = sub_y;
  if (row) entities.put_place(index, EntityStore::place_word(x, y, sub_x, sub_y));
}

// A tram's place on its line: the cell along it and the sub-position there,
// and with `turned` its direction code.
[[gnu::always_inline]] inline void put_tram_place(const RailSystem::Tram& t, EntityStore& entities, Entity& e,
                                                  bool row, std::int32_t cell, std::int32_t sub, bool turned) {
  // On a vertical line the fixed line_coord is the x cell and the lane is sub_x, while the cell
  // and sub-position along the line go to y. A horizontal line swaps the two pairs.
  if (t.vertical != 0) {
    put_rail_place(entities, e, t.entity, row, static_cast<std::uint16_t>(t.line_coord),
                   static_cast<std::uint16_t>(cell), static_cast<std::uint8_t>(t.lane),
                   static_cast<std::uint8_t>(sub));
  } else {
    put_rail_place(entities, e, t.entity, row, static_cast<std::uint16_t>(cell),
                   static_cast<std::uint16_t>(t.line_coord), static_cast<std::uint8_t>(sub),
                   static_cast<std::uint8_t>(t.lane));
  }
  e.facing = t.vertical;
  if (turned) e.rail_direction = t.code;
}

// A tram on a cell of its line is at least half a cell from its turning
// point, so a step of three that stays on the cell is all there is to it: no
// wait at the line's end, no turn, no division. Takes that step and is true,
// or leaves everything as it is and is false.
[[gnu::always_inline]] inline bool step_on_cell(const RailSystem::Tram& t, EntityStore& entities, Entity& e,
                                                bool row) {
  const std::int32_t f = t.vertical != 0 ? signed_cell(e.y) : signed_cell(e.x);
  const std::int32_t along_sub = t.vertical != 0 ? e.sub_y : e.sub_x;
  const std::int32_t stepped = along_sub + (t.direction < 0 ? -3 : 3);
  // Both tests go through unsigned, so a negative value becomes huge and fails the same comparison
  // as one past the end. A sub-position of 94 going up gives 97 and fails, 2 going down gives -1
  // and fails, and 50 gives 53 or 47 and is taken.
  if (static_cast<std::uint32_t>(f) >= static_cast<std::uint32_t>(t.line_length) ||
      static_cast<std::uint32_t>(stepped) >= 96u) {
    return false;
  }
  put_tram_place(t, entities, e, row, f, stepped, false);
  return true;
}

// The column with most rail cells (the first on ties) and its span.
struct RailColumn {
  // Stays -1 when the map has no rail cell inside its width.
  std::int32_t x = -1;
  std::int32_t least = 0;
  std::int32_t greatest = 0;
  // A column counts as a track only when its rail cells lie in at least two different rows.
  bool spans() const { return x >= 0 && least < greatest; }
};

RailColumn rail_column_of(const CellMap& map) {
  const auto w = static_cast<std::int32_t>(map.width_cells());
  const auto h = static_cast<std::int32_t>(map.height_cells());
  std::vector<std::int32_t> counts(static_cast<std::size_t>(w), 0);
  for (const Cell& c : map.cells) {
    // A marker of 0xFF means no rail here. The test on x keeps the index inside counts, which has
    // one entry a column.
    if (c.rail_marker != 0xFF && c.x < w) ++counts[c.x];
  }
  RailColumn out;
  std::int32_t best = 0;
  for (std::int32_t x = 0; x < w; ++x) {
    // The strict comparison keeps the leftmost column when several have the same count.
    if (counts[static_cast<std::size_t>(x)] > best) {
      best = counts[static_cast<std::size_t>(x)];
      out.x = x;
    }
  }
  if (out.x < 0) return out;
  // Start values outside the map's rows, so the first matching cell replaces both.
  out.least = h;
  out.greatest = -1;
  for (const Cell& c : map.cells) {
    if (c.rail_marker == 0xFF || c.x != out.x) continue;
    out.least = std::min<std::int32_t>(out.least, c.y);
    out.greatest = std::max<std::int32_t>(out.greatest, c.y);
  }
  return out;
}

// Bit 0 is what the record shows; bit 7 of the flicker byte is the hold mark used by flicker and
// stays out of the record.
void put_flicker(Entity& e, std::uint8_t f) { e.next_door = f & 1; }

}  // namespace

void CellMap::avenue_lines(std::vector<std::int32_t>& rows, std::vector<std::int32_t>& columns) const {
  rows.clear();
  columns.clear();
  const auto w = static_cast<std::int32_t>(width_cells());
  const auto h = static_cast<std::int32_t>(height_cells());
  std::vector<std::int32_t> per_row(static_cast<std::size_t>(h), 0), per_column(static_cast<std::size_t>(w), 0);
  for (const Cell& c : cells) {
    // Cells outside the map's size are skipped because they would index past the two count arrays.
    if (c.kind != 0 || c.x >= w || c.y >= h) continue;
    if (c.shape == 37) ++per_row[c.y];
    if (c.shape == 38) ++per_column[c.x];
  }
  for (std::int32_t y = 0; y < h; ++y) {
    // A row is an avenue when at least a quarter of its width is track: on a map 160 cells wide,
    // 40 cells qualify and 39 do not. Lists come out in ascending order, and rebuild uses the
    // position in them as the tram's line number.
    if (per_row[static_cast<std::size_t>(y)] * 4 >= w) rows.push_back(y);
  }
  for (std::int32_t x = 0; x < w; ++x) {
    if (per_column[static_cast<std::size_t>(x)] * 4 >= h) columns.push_back(x);
  }
}

void RailSystem::direction_from_lane(Tram& t) const {
  if (t.vertical != 0) {
    // Direction is +1 toward greater coordinates and -1 toward smaller ones. The same lane number
    // means opposite directions on the two kinds of line: lane 24 runs down a column but toward x
    // = 0 along a row.
    t.direction = t.lane == 24 ? 1 : -1;
    t.code = t.lane == 24 ? 2 : 0;
  } else {
    t.direction = t.lane == 24 ? -1 : 1;
    t.code = t.lane == 24 ? 3 : 1;
  }
}

Entity* RailSystem::engine_entity(EntityStore& entities) const {
  // The engine is kept as an entity id with 0 for none, unlike trams and wagons, which are kept as
  // indices into the records.
  return engine > 0 ? entities.find(static_cast<std::uint32_t>(engine)) : nullptr;
}

void RailSystem::locate_tram(Tram& t, const Entity& e, const CellMap& map) const {
  // Stays 0 on the early returns below, which leaves the tram out of the steps until tick manages
  // to locate it.
  t.on_line = 0;
  const auto w = static_cast<std::int32_t>(map.width_cells());
  const auto h = static_cast<std::int32_t>(map.height_cells());
  if (w == 0 || h == 0) return;
  const std::int32_t ex = signed_cell(e.x), ey = signed_cell(e.y);
  // A tram waiting or turning past the end of its line has a cell of -1 or the line's length;
  // clamping gives it the nearest row and column of the map.
  const std::int32_t cx = std::clamp(ex, 0, w - 1), cy = std::clamp(ey, 0, h - 1);
  const Cell* here = ex == cx && ey == cy ? map.cell_at(cx, cy) : nullptr;
  bool vertical = false;
  if (here != nullptr && here->kind == 0 && (here->shape == 37 || here->shape == 38)) {
    vertical = here->shape == 38;
  } else {
    // Without a track cell under the tram, the line is guessed from how much track its row and its
    // column hold. Equal counts give the row, and no track in either leaves the tram off any line.
    std::int32_t row = 0, column = 0;
    for (std::int32_t x = 0; x < w; ++x) {
      const Cell* c = map.cell_at(x, cy);
      if (c != nullptr && c->kind == 0 && c->shape == 37) ++row;
    }
    for (std::int32_t y = 0; y < h; ++y) {
      const Cell* c = map.cell_at(cx, y);
      if (c != nullptr && c->kind == 0 && c->shape == 38) ++column;
    }
    if (row == 0 && column == 0) return;
    vertical = row < column;
  }
  t.on_line = 1;
  t.vertical = vertical ? 1 : 0;
  t.line_coord = vertical ? cx : cy;
  t.line_length = vertical ? h : w;
  // Snaps the sub-position across the line to one of two lanes: 0 to 48 becomes 24, anything
  // greater becomes 72.
  t.lane = (vertical ? e.sub_x : e.sub_y) < 49 ? 24 : 72;
}

void RailSystem::rebuild(EntityStore& entities, const CellMap& map, const std::vector<std::uint8_t>& lines) {
  W = static_cast<std::int32_t>(map.width_cells());
  H = static_cast<std::int32_t>(map.height_cells());
  const std::vector<Tram> old_trams = std::move(trams);
  const std::int32_t old_engine = engine;
  // Copied before the resets below, so that a train whose engine is still the same one can take
  // its running state back.
  const RailSystem saved = *this;

  trams.clear();
  wagons.clear();
  engine = 0;
  state = 2;
  speed = 8;
  direction = 1;
  dwell = 0;
  speed_timer = 60;
  stopped = 0;
  visible_wagons = 4;
  brake_point = stop_point = 0;
  engine_flicker = 0;
  wagon_flicker.fill(0);
  rail_found = 0;
  rail_column = -1;
  station_row = -1;
  rail_length = H;
  // With older trams present the counter goes on, so a new tram's serial lies above those they
  // carry over.
  if (old_trams.empty()) tram_serial = 0;
  directions_stale = 1;

  std::vector<std::int32_t> rows, columns;
  if (lines.empty()) map.avenue_lines(rows, columns);
  std::size_t ordinal = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryVehicle) continue;
    if (e.subtype == kSubtypeTram) {
      Tram t;
      t.entity = static_cast<std::uint32_t>(i);
      // The given line numbers and the imported codes are matched to trams by their order in the
      // store, not by entity index.
      t.line = ordinal < lines.size() ? lines[ordinal] : 0;
      t.lane = 48;
      locate_tram(t, e, map);
      if (t.on_line != 0) {
        if (lines.empty()) {
          const std::vector<std::int32_t>& list = t.vertical != 0 ? columns : rows;
          const auto at = std::find(list.begin(), list.end(), t.line_coord);
          t.line = at != list.end() ? static_cast<std::uint8_t>(at - list.begin()) : 0;
        }
        direction_from_lane(t);
      } else {
        t.direction = 0;
      }
      if (ordinal < imported_codes.size()) t.code = imported_codes[ordinal];
      const auto old = std::find_if(old_trams.begin(), old_trams.end(), [&](const Tram& o) { return o.entity == t.entity; });
      // A tram already known by its entity index keeps its direction, code and queue serial, which
      // also overrides an imported code. Direction 0 marks one that never had a line, so it is
      // treated as new.
      if (old != old_trams.end() && old->direction != 0) {
        t.direction = old->direction;
        t.code = old->code;
        t.serial = old->serial;
      } else {
        t.serial = ++tram_serial;
      }
      trams.push_back(t);
      ++ordinal;
    } else if (e.subtype == kSubtypeEngine) {
      // The first engine in store order is the train; later ones are ignored.
      if (engine == 0) engine = static_cast<std::int32_t>(entity_id(i));
    } else if (e.subtype == kSubtypeWagon) {
      wagons.push_back(static_cast<std::uint32_t>(i));
    }
  }

  const std::uint32_t seed = map.map_seed ^ kSeedMix;
  if (engine != 0) {
    find_rail_column(map);
    // The same engine goes on with its run. The rail column and station row are not restored,
    // since they were just read afresh from the map.
    if (engine == old_engine) {
      state = saved.state;
      speed = saved.speed;
      direction = saved.direction;
      dwell = saved.dwell;
      speed_timer = saved.speed_timer;
      stopped = saved.stopped;
      visible_wagons = saved.visible_wagons;
      brake_point = saved.brake_point;
      stop_point = saved.stop_point;
      engine_flicker = saved.engine_flicker;
      wagon_flicker = saved.wagon_flicker;
    } else {
      // Keeps only the shown bit and the hold bit of the imported byte.
      engine_flicker = imported_engine_flicker & 0x81;
      for (std::size_t k = 0; k < 4; ++k) wagon_flicker[k] = imported_wagon_flicker[k] & 0x81;
      // A new train starts its generator from the map seed, so the same map gives the same first
      // draws.
      train_generator = step(seed);
      seeded = 1;
      runs = 0;
      state = 2;
      speed = 8;
      speed_timer = 60;
      stopped = 0;
      direction = 1;
      // Gives 2, 3 or 4 wagons. It has to be set before the stop targets, which depend on the
      // train's length.
      visible_wagons = static_cast<std::uint8_t>(draw_of(train_generator) % 3 + 2);
      if (rail_found != 0) set_stop_targets(true);
    }
  }
  // Reached unseeded only when there is no engine and no earlier call seeded the generator.
  if (seeded == 0) {
    train_generator = seed;
    seeded = 1;
  }

  for (const Tram& t : trams) {
    if (t.entity < entities.size()) entities.entities[t.entity].rail_direction = t.code;
  }
  if (Entity* en = engine_entity(entities)) put_flicker(*en, engine_flicker);
  for (std::size_t k = 0; k < wagons.size() && k < 4; ++k) {
    if (wagons[k] < entities.size()) put_flicker(entities.entities[wagons[k]], wagon_flicker[k]);
  }
}

void RailSystem::renumber_trams() {
  directions_stale = 1;
  tram_serial = 0;
  for (Tram& t : trams) {
    if (t.on_line != 0) direction_from_lane(t);
    // Serials restart at 1 in list order, and that order then decides who waits for whom at a
    // line's end in move_tram.
    t.serial = ++tram_serial;
  }
}

void RailSystem::find_rail_column(const CellMap& map) {
  rail_found = 0;
  const RailColumn col = rail_column_of(map);
  // rail_found stays 0 here, so tick searches again on its next call.
  if (!col.spans()) return;
  rail_column = col.x;
  station_row = -1;
  for (const Cell& c : map.cells) {
    if (c.kind == 8 && c.sub_kind == 10 && c.y >= col.least && c.y <= col.greatest) {
      // Kept as a row of five-cell blocks: a station cell at y = 37 gives 7. The first matching
      // cell in the map's order is used, whatever its x.
      station_row = c.y / 5;
      break;
    }
  }
  rail_found = 1;
}

void RailSystem::set_stop_targets(bool forward) {
  if (station_row < 0) {
    // Without a station the run counts as having stopped already. That keeps move_train from
    // braking, and still lets it restart the train once it has left the map.
    stopped = 1;
    brake_point = stop_point = 0;
    return;
  }
  train_generator = step(train_generator);
  // A random 0 to 31 that shifts the braking point a little from run to run.
  const auto r = static_cast<std::int32_t>((train_generator >> 16) & 0x1F);
  // A block is 5 cells of 96 units, hence 480. With station row 10 and 4 wagons going forward, b
  // is 4800 and e is 264, so the stop point is 4800 and the brake point 4184 - r. In either
  // direction braking begins 616 + r units ahead of the stop point.
  const std::int32_t b = station_row * 480;
  const std::int32_t e = visible_wagons * 66;
  if (forward) {
    stop_point = b + e - 264;
    brake_point = b + e - r - 880;
  } else {
    stop_point = b - e + 744;
    brake_point = b - e + r + 1360;
  }
}

void RailSystem::restart_train(EntityStore& entities, bool forward) {
  state = 2;
  speed = 8;
  dwell = 0;
  speed_timer = 60;
  stopped = 0;
  train_generator = step(train_generator);
  direction = forward ? 1 : -1;
  visible_wagons = static_cast<std::uint8_t>(draw_of(train_generator) % 3 + 2);
  // Comes after the wagon count, which it reads. It also steps the generator when there is a
  // station, so moving it changes later draws.
  set_stop_targets(forward);
  ++runs;
  Entity* en = engine_entity(entities);
  if (en == nullptr) return;
  en->frame = 0;
  for (const std::uint32_t w : wagons) {
    if (w >= entities.size()) continue;
    entities.entities[w].frame = 0;
    entities.entities[w].facing = 0;
  }
  if (forward) {
    // The forward train enters at the top of the map and the other at the bottom row. Wagons are
    // not placed here; the next move_train derives their places from the engine's.
    entities.set_place(*en, static_cast<std::uint16_t>(rail_column), 0, 48, 0);
    en->facing = 0;
  } else {
    entities.set_place(*en, static_cast<std::uint16_t>(rail_column), static_cast<std::uint16_t>(H - 1), 48, 94);
    en->facing = 5;
  }
}

std::uint8_t RailSystem::flicker(std::uint8_t& f) {
  // The hold bit makes the shown bit last one more call: 0x81 becomes 0x01 and still shows 1.
  // Otherwise two draws are made, one for a new hold bit (one chance in two) and one for the shown
  // bit (set one time in eight).
  if ((f & 0x80) != 0) {
    f &= 0x7F;
  } else {
    flicker_generator = step(flicker_generator);
    f = static_cast<std::uint8_t>((((flicker_generator >> 16) & 1) << 7) | (f & 0x7E));
    flicker_generator = step(flicker_generator);
    f = static_cast<std::uint8_t>((f & 0xFE) | (((flicker_generator >> 16) & 7) == 0 ? 1 : 0));
  }
  return f & 1;
}

void RailSystem::move_train(EntityStore& entities) {
  Entity* en = engine_entity(entities);
  if (en == nullptr) return;
  const std::int32_t old_cell = signed_cell(en->y);
  // The engine's position as a single number, rows times 96 plus the sub-position, negative above
  // the map.
  std::int32_t b = old_cell * 96 + en->sub_y;
  const bool north = direction < 1;

  // States: 0 standing, 1 speeding up, 2 at full speed, 3 braking, 4 creeping toward the stop
  // point. The stopped flag keeps a run from braking a second time after it has left the station.
  if (stopped == 0 && state == 2 && (north ? b < brake_point : b > brake_point)) {
    state = 3;
    speed_timer = 60;
  }
  if (state == 1) {
    // Speed changes by 2 once in 60 steps. Starting from 0 it reaches 8 at the fourth change, and
    // the fifth, cut back from 10, switches to full speed.
    if (speed_timer < 2) {
      speed = static_cast<std::int16_t>(speed + 2);
      speed_timer = 60;
      if (speed > 8) {
        speed = 8;
        state = 2;
      }
    } else {
      --speed_timer;
    }
  } else if (state == 3) {
    if (speed_timer < 2) {
      speed = static_cast<std::int16_t>(speed - 2);
      speed_timer = 60;
      if (speed < 1) {
        state = 0;
        speed = 0;
        stopped = 1;
        dwell = 100;
      }
    } else {
      --speed_timer;
    }
  }
  if (north) {
    // A train standing short of its stop point creeps on at speed 2 and stands again on reaching
    // it. The dwell count does not run while it creeps.
    if (state == 4 && stop_point >= b) {
      state = 0;
      speed = 0;
    } else if (state == 0 && stop_point < b) {
      state = 4;
      speed = 2;
    }
  } else {
    if (state == 4 && b >= stop_point) {
      state = 0;
      speed = 0;
    } else if (state == 0 && b < stop_point) {
      state = 4;
      speed = 2;
    }
  }

  b += north ? -speed : speed;
  // Has to round down, not toward zero: b = -5 is cell -1 with sub-position 91.
  const std::int32_t cell = floor_div(b, 96);
  const std::int32_t sub = b - cell * 96;

  const bool moving = state != 0 && speed != 0;
  const bool row = place_row_sized(entities);
  bool wagon_on_map = false;
  for (std::size_t i = 0; i < wagons.size(); ++i) {
    if (wagons[i] >= entities.size()) continue;
    Entity& w = entities.entities[wagons[i]];
    const auto column = static_cast<std::uint16_t>(rail_column);
    w.facing = 0;
    const auto k = static_cast<std::int32_t>(i);
    // Wagons beyond the drawn count are parked in row 0xFFFF, which reads back as -1 and so is off
    // the map.
    if (i >= visible_wagons) {
      put_rail_place(entities, w, wagons[i], row, column, 0xFFFF, 48, 48);
      continue;
    }
    // Wagons trail the engine, so they lie at smaller positions going down and at greater ones
    // going north.
    const std::int32_t o = north ? b + kWagonSpacing * k + 116 : b - kWagonSpacing * k - kWagonSpacing;
    // This covers only the end where the train enters. A wagon past the other end keeps its true
    // row, which may be negative or beyond H.
    if ((!north && o < 0) || (north && o >= H * 96)) {
      put_rail_place(entities, w, wagons[i], row, column, 0xFFFF, 48, 48);
    } else {
      const std::int32_t wy = floor_div(o, 96);
      put_rail_place(entities, w, wagons[i], row, column, static_cast<std::uint16_t>(wy), 48,
                     static_cast<std::uint8_t>(o - wy * 96));
      // Holds back the restart below until the whole train has left the map.
      if (wy >= 0 && wy < H) wagon_on_map = true;
    }
    if (i < 4) {
      if (moving) {
        // Only a moving wagon of the engine's model cycles through 8 frames; with a cycle of 1 the
        // remainder is 0 and the frame stays still.
        const std::uint8_t t = w.rail_still != 0 ? 1 : (w.motion == kEngineModel ? 8 : 1);
        w.frame = static_cast<std::uint8_t>((w.frame + 1) % t);
        flicker(wagon_flicker[i]);
      }
      put_flicker(w, wagon_flicker[i]);
    }
  }

  if (state == 0) {
    if (dwell > 0) --dwell;
    // Once the dwell has run out, the train speeds up from the next step on.
    if (dwell <= 0) {
      state = 1;
      speed_timer = 60;
    }
  }

  entities.set_place(*en, static_cast<std::uint16_t>(rail_column), static_cast<std::uint16_t>(cell), 48,
                     static_cast<std::uint8_t>(sub));

  // Tested only on the step in which the engine changes cell. The stopped flag must be set, so a
  // train still short of its station stop is not restarted. The new direction is an even draw.
  if (cell != old_cell && (cell < 0 || cell >= H) && stopped != 0 && !wagon_on_map) {
    train_generator = step(train_generator);
    restart_train(entities, ((train_generator >> 16) & 1) != 0);
  }

  const std::int32_t t = (en->rail_still != 0 || en->facing > 7) ? 1 : (en->motion == kEngineModel ? 8 : 1);
  // Read back from the record, because restart_train may just have moved the engine to another end
  // of the map.
  const std::int32_t pos = signed_cell(en->y) * 96 + en->sub_y;
  // One frame for every 6 units travelled. The extra + t keeps the index from going negative above
  // the map: position -5 gives -1, then 7 of 8. Going north the sequence plays backwards.
  const std::int32_t u = ((floor_div(pos, 6) % t) + t) % t;
  en->frame = static_cast<std::uint8_t>(direction < 1 ? t - u - 1 : u);
}

// The whole step of a tram: the step along its cell, or the wait at the
// line's end, the turn and the step onto another cell.
void RailSystem::move_tram(Tram& t, EntityStore& entities) {
  Entity& e = entities.entities[t.entity];
  const bool row = place_row_sized(entities);
  if (step_on_cell(t, entities, e, row)) return;
  const std::int32_t f = t.vertical != 0 ? signed_cell(e.y) : signed_cell(e.x);
  const std::int32_t along_sub = t.vertical != 0 ? e.sub_y : e.sub_x;
  // True for a tram that has turned and stands just outside the line, about to enter. It waits
  // there to keep its distance from the tram in front.
  if ((f == -1 && t.direction == 1) || (f == t.line_length && t.direction == -1)) {
    const Tram* ahead = nullptr;
    for (const Tram& o : trams) {
      // The line first: most trams run on another.
      if (o.line != t.line || o.vertical != t.vertical || o.direction != t.direction || o.on_line == 0 || &o == &t) continue;
      // Turning hands out a rising serial, so the greatest serial below this one belongs to the
      // tram that entered the queue just before it.
      if (o.serial >= t.serial || o.entity >= entities.size()) continue;
      if (ahead == nullptr || o.serial > ahead->serial) ahead = &o;
    }
    if (ahead != nullptr) {
      const Entity& a = entities.entities[ahead->entity];
      const std::int32_t af = t.vertical != 0 ? signed_cell(a.y) : signed_cell(a.x);
      // How many cells the tram ahead has covered from this end. On a line of 160 cells run
      // downward, a tram at cell 120 is 39 in, so on a row the follower still waits. One that is
      // itself waiting gives -1.
      const std::int32_t into = t.direction == 1 ? af : t.line_length - 1 - af;
      if (into < (t.vertical != 0 ? 32 : 40)) return;
    }
  }
  // Turning points lie half a cell outside the line: -48 at the low end, and 15408 for 160 cells.
  const std::int32_t target = t.direction < 0 ? -48 : t.line_length * 96 + 48;
  std::int32_t h = along_sub + f * 96;
  const std::int32_t l = t.direction < 0 ? h - target : target - h;
  bool turned = true;
  if (l > 0) {
    // The last step is shortened so that the tram lands exactly on the turning point. If it is
    // already there or past it, the turn happens without a step.
    h += (t.direction < 0 ? -1 : 1) * std::min(l, 3);
    turned = h == target;
  }
  if (turned) {
    // The lane is switched first because direction_from_lane reads direction and code from it.
    t.lane = t.lane == 24 ? 72 : 24;
    t.direction = static_cast<std::int8_t>(-t.direction);
    // The new serial puts the tram last among those leaving this end.
    t.serial = ++tram_serial;
    direction_from_lane(t);
    h = target;
  }
  // A step of three at most mostly stays on the cell it started from; only
  // one that leaves it (or a turn) divides.
  std::int32_t cell = f;
  std::int32_t sub = h - f * 96;
  if (sub < 0 || sub >= 96) {
    cell = floor_div(h, 96);
    sub = h - cell * 96;
  }
  put_tram_place(t, entities, e, row, cell, sub, turned);
}

void RailSystem::tick(EntityStore& entities, const CellMap& map, std::int32_t m) {
  W = static_cast<std::int32_t>(map.width_cells());
  H = static_cast<std::int32_t>(map.height_cells());
  for (Tram& t : trams) {
    // Retries trams without a line, for instance when their row and column held no track at the
    // last rebuild. A tram that already has a direction keeps it.
    if (t.on_line != 0 || t.entity >= entities.size()) continue;
    locate_tram(t, entities.entities[t.entity], map);
    if (t.on_line != 0 && t.direction == 0) direction_from_lane(t);
    if (t.on_line != 0) directions_stale = 1;
  }
  if (directions_stale != 0) {
    // Codes are written to the records in bulk only when marked stale; between those times a turn
    // writes its own tram's code.
    for (const Tram& t : trams) {
      if (t.on_line != 0 && t.entity < entities.size()) entities.entities[t.entity].rail_direction = t.code;
    }
    directions_stale = 0;
  }
  if (engine != 0 && rail_found == 0) find_rail_column(map);
  // At least one step is taken, even for a multiplier of 0 or less.
  const std::int32_t n = std::max(m, 1);
  for (std::int32_t k = 0; k < n; ++k) {
    // No step adds a record: the store's size, its records and whether its
    // row of places is sized to it are read once a step, not again after
    // every tram's writes to its record. Most trams only step along their
    // cell; the others take the whole step.
    const std::size_t count = entities.size();
    Entity* const records = entities.entities.data();
    const bool row = place_row_sized(entities);
    for (Tram& t : trams) {
      if (t.on_line == 0 || t.entity >= count) continue;
      if (!step_on_cell(t, entities, records[t.entity], row)) move_tram(t, entities);
    }
    if (engine != 0 && rail_found != 0) {
      move_train(entities);
      Entity* en = engine_entity(entities);
      // Skips only the engine's flicker; trams still take the remaining steps.
      if (en == nullptr) continue;
      if (state != 0 && speed != 0) flicker(engine_flicker);
      put_flicker(*en, engine_flicker);
    }
  }
}

std::string RailSystem::direction_drift(const EntityStore& entities) const {
  // Shown whole before the next steps.
  if (directions_stale != 0) return "";
  // Reports the first tram that differs; an empty string means that none does.
  for (std::size_t k = 0; k < trams.size(); ++k) {
    const Tram& t = trams[k];
    if (t.on_line == 0 || t.entity >= entities.size()) continue;
    const std::uint8_t shown = entities.entities[t.entity].rail_direction;
    if (shown != t.code) {
      return "tram " + std::to_string(k) + " (entity " + std::to_string(t.entity) + ") shows direction " +
             std::to_string(shown) + ", its code is " + std::to_string(t.code) +
             " (the code or the record's byte was written past the rail's steps)";
    }
  }
  return "";
}

std::size_t RailSystem::spawn_train(EntityStore& entities, const CellMap& map, bool new_city,
                                    const std::vector<WagonSpec>* specs) {
  W = static_cast<std::int32_t>(map.width_cells());
  H = static_cast<std::int32_t>(map.height_cells());
  std::size_t made = 0;
  const Entity* found = nullptr;
  for (const Entity& e : entities.entities) {
    if (e.category == kCategoryVehicle && e.subtype == kSubtypeEngine) {
      found = &e;
      break;
    }
  }
  const RailColumn col = rail_column_of(map);
  auto rail_car = [](std::uint8_t subtype, std::uint16_t model) {
    Entity e;
    e.category = kCategoryVehicle;
    e.subtype = subtype;
    e.entity_class = kClassRail;
    e.gang = -1;
    e.motion = model;
    return e;
  };
  if (found != nullptr) {
    // Column and position are copied out before the loop because found points into the record
    // list, and appending may move the records.
    const std::int32_t column = col.spans() ? col.x : found->x;
    const std::int32_t h = signed_cell(found->y) * 96 + found->sub_y;
    for (std::int32_t j = 1; j <= 4; ++j) {
      // Wagons without a spec of their own take the defaults of WagonSpec and the standard wagon
      // model.
      const WagonSpec spec =
          specs != nullptr && static_cast<std::size_t>(j - 1) < specs->size() ? (*specs)[j - 1] : WagonSpec{};
      Entity w = rail_car(kSubtypeWagon, specs != nullptr && static_cast<std::size_t>(j - 1) < specs->size()
                                             ? spec.model : kWagonModel);
      w.frame = spec.frame;
      w.rail_still = spec.still;
      w.x = static_cast<std::uint16_t>(column);
      const std::int32_t o = h - kWagonSpacing * j;
      // A wagon that would lie above the top edge is parked off the map instead of being given a
      // negative place.
      if (o < 0) {
        w.y = 0xFFFF;
        w.sub_x = w.sub_y = 48;
      } else {
        w.y = static_cast<std::uint16_t>(o / 96);
        w.sub_x = 48;
        w.sub_y = static_cast<std::uint8_t>(o % 96);
      }
      entities.append(w);
      ++made;
    }
  } else if (new_city && col.spans()) {
    Entity en = rail_car(kSubtypeEngine, kEngineModel);
    en.x = static_cast<std::uint16_t>(col.x);
    en.y = 0;
    en.sub_x = 48;
    en.sub_y = 0;
    en.facing = 0;
    entities.append(en);
    ++made;
    for (int j = 0; j < 4; ++j) {
      Entity w = rail_car(kSubtypeWagon, kWagonModel);
      w.x = static_cast<std::uint16_t>(col.x);
      // The wagons begin off the map, since the engine stands at the very top; move_train brings
      // them on as it advances.
      w.y = 0xFFFF;
      w.sub_x = w.sub_y = 48;
      entities.append(w);
      ++made;
    }
  }
  if (!new_city) return made;
  std::vector<std::int32_t> rows, columns;
  map.avenue_lines(rows, columns);
  const auto wb = static_cast<std::int32_t>(map.blocks_w), hb = static_cast<std::int32_t>(map.blocks_h);
  // At most four rows are served, with four trams in each of the two lanes, so a row gets eight.
  for (std::size_t r = 0; r < rows.size() && r < 4; ++r) {
    for (int half = 0; half < 2; ++half) {
      for (std::int32_t k = 0; k < 4; ++k) {
        Entity t = rail_car(kSubtypeTram, kTramModel);
        // Spreads the four trams evenly: with 32 blocks across they stand at x = 16, 48, 80 and
        // 112.
        t.x = static_cast<std::uint16_t>(wb / 2 + k * wb);
        t.y = static_cast<std::uint16_t>(rows[r]);
        t.sub_x = 48;
        // The sub-position across the line decides the lane, and through it the direction: 72 on a
        // row runs toward greater x, 24 toward smaller.
        t.sub_y = half == 0 ? 72 : 24;
        t.facing = 0;
        entities.append(t);
        ++made;
      }
    }
  }
  for (std::size_t c = 0; c < columns.size() && c < 4; ++c) {
    for (int half = 0; half < 2; ++half) {
      for (std::int32_t k = 0; k < 4; ++k) {
        Entity t = rail_car(kSubtypeTram, kTramModel);
        t.x = static_cast<std::uint16_t>(columns[c]);
        t.y = static_cast<std::uint16_t>(hb / 2 + k * hb);
        t.sub_x = half == 0 ? 24 : 72;
        t.sub_y = 48;
        t.facing = 1;
        entities.append(t);
        ++made;
      }
    }
  }
  return made;
}

}  // namespace vyr::core
