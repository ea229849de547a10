// What a fire leaves behind: the damage of the building, scorch marks and
// ruins with rubble on the roads around them, and the weekly sorting,
// razing and rebuilding of damaged buildings.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/economy/economy_model.h"
#include "core/economy/premises_builder.h"
#include "core/economy/value_formulas.h"
#include "core/orders/fire_list.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/gang.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// close_building swaps this bit for kClosedFlag, and raze_cell leaves a new lot with this bit
// alone (256 is 0x100).
constexpr std::uint16_t kOpenFlag = 0x100;
// Set by weekly_transfers and read by weekly_clear_marked. It ties the two steps together: a
// building on the list without this bit is not razed.
constexpr std::uint16_t kRazeFlag = 0x80;

// A missing generator counts as a draw of 0, so roll then gives 80 and the ruin pieces come from
// row 0 of their group.
std::uint32_t draw(IRng* rng) { return rng != nullptr ? rng->next() : 0u; }

// 80 to 100.
std::int64_t roll(IRng* rng) { return static_cast<std::int64_t>(draw(rng) % 21u) + 80; }

void close_building(Cell& c) {
  c.flags = static_cast<std::uint16_t>((c.flags & ~kOpenFlag) | kClosedFlag);
}

// The weight and the damage cap of a building by its size class.
struct SizeFactors {
  // The weight scales how fast the level grows with a fire, the cap is where it stops. Only the
  // last branch of damage_cell does without this pair and uses 10 and 5 directly.
  std::int64_t weight;
  int cap;
};
SizeFactors premises_size(std::int64_t h) {
  if (h <= 1) return {10, 5};
  if (h <= 3) return {15, 8};
  return {20, 10};
}
// Differs from premises_size at the low end: a class of 0 lands in the middle group here, but in
// the smallest group there.
SizeFactors business_size(std::int64_t m) {
  if (m == 1) return {10, 5};
  if (m < 4) return {15, 8};
  return {20, 10};
}

// A site row's size class: its shape (1 one cell, 3 two cells, 8 and 9 the
// ring complexes).
std::int64_t site_size_class(const EconomyModel& model, std::int64_t row) {
  const EconomyModel::SiteRow* s = model.site_row(row);
  // An unknown row counts as a one-cell site, the smallest class.
  return s != nullptr ? s->shape : 1;
}

// The repair cost is figured in 64 bits: a skill of 255 times a large value
// would not fit in 32. It is kept no larger than the stored field's signed
// range.
void raise_repair_cost(Cell& c, std::int64_t t) {
  // The cost only ever rises here: a cheaper second fire leaves the dearer estimate standing, and
  // the two are not added up. With 500 stored, a new 300 changes nothing and a new 700 replaces
  // it.
  if (t <= 0) return;
  const std::int64_t clamped = std::min<std::int64_t>(t, std::numeric_limits<std::int32_t>::max());
  if (clamped > static_cast<std::int64_t>(c.repair_cost())) c.repair_cost() = static_cast<std::uint32_t>(clamped);
}

std::uint8_t capped_level(std::int64_t level, std::int64_t cap) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(level, 0, cap));
}

const Cell* master_of(const CellMap& map, const Cell& c) {
  // A cell without an anchor is its own master. The lookup of an anchor can come back null, and
  // the callers test for it.
  if (!c.has_anchor()) return &c;
  return map.cell_at(c.anchor_x, c.anchor_y);
}

Cell* listed_cell(CellMap& map, std::uint32_t index) {
  // The weekly lists hold indices into map.cells, not pointers, so each is checked against the
  // current size before use.
  return index < map.cells.size() ? &map.cells[index] : nullptr;
}

}  // namespace

// The side is that of the road cell seen from the ruin, in the order burn_look walks: 0 west, 1
// north, 2 east, 3 south. The piece lies on the edge that touches the ruin, so a road cell to the
// west gets sub_x 95, its east edge.
void init_rubble_prop(CellProp& prop, int side) {
  static constexpr std::uint8_t kOpposite[4] = {2, 3, 0, 1};
  static constexpr std::uint8_t kSubX[4] = {95, 48, 0, 48};
  static constexpr std::uint8_t kSubY[4] = {48, 95, 48, 0};
  // The mask keeps the index inside the four-entry tables: a side of 5 reads as 1.
  const std::size_t s = static_cast<std::size_t>(side & 3);
  prop = CellProp{};
  prop.sprite = kRubbleProp;
  prop.view = static_cast<std::uint8_t>(s);
  prop.view_mirrored = kOpposite[s];
  prop.frame = 0;
  prop.layer = 0;
  prop.kind = 3;
  prop.sub_x = kSubX[s];
  prop.sub_y = kSubY[s];
}

// Applies one fire to one cell: k is the kind of fire (1 gives class 3, 2 gives class 2, the rest
// class 1) and a is the attacker's skill. The first branch that fits the cell decides and returns,
// so their order matters: a gang's premises are tested before the business under them. The result
// is the repair cost of this fire alone, or 0 where no cost is figured.
std::int32_t FireList::damage_cell(ImpactEnv& ctx, Cell& b, int k, int a, IRng* rng) {
  const int c = k == 1 ? 3 : k == 2 ? 2 : 1;
  const std::int64_t d = k == 1 ? 4 : k == 2 ? 2 : 1;
  const std::int64_t f = static_cast<std::int64_t>(a) + 63;
  // The cost factor follows the fire: 10 for k 1, 6 for k 2 and 3 otherwise.
  const std::int64_t g = d == 1 ? 3 : d == 2 ? 6 : 10;
  const std::int64_t bb = k == 1 ? 3 : k == 2 ? 2 : 1;
  const std::int64_t bp = bb == 3 ? 4 : bb;
  const EconomyModel* model = ctx.economic_model;
  const bool values = ctx.model_holder != nullptr && model != nullptr;
  std::int64_t t = 0;
  // Narrows the 64-bit cost for the return value, so a very large one stops at the 32-bit maximum
  // instead of wrapping.
  const auto hand_in = [&]() {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(t, 0, std::numeric_limits<std::int32_t>::max()));
  };

  if (b.kind == 8) {
    // City buildings do not build up damage: each fire sets level 1 and overwrites the class, with
    // no cost and no closing.
    b.damage_class() = static_cast<std::uint8_t>(c);
    b.damage_level() = 1;
    return 0;
  }

  // Premises of a gang. The record keeps no damage of its own: the cell's
  // damage fields stand for it.
  if (b.has_premises != 0 && b.premises.type <= 14 && model != nullptr &&
      model->business_row(b.premises.type) != nullptr) {
    const std::int64_t h = model->site_row(b.business_row) != nullptr ? site_size_class(*model, b.business_row) : 1;
    const SizeFactors s = premises_size(h);
    const std::int64_t value = std::max(type_value(*model, 2, b.premises.type, b.level, 0), 0);
    b.damage_class() = static_cast<std::uint8_t>(c);
    // Marks the damage as new: weekly_rebuild resets the layers of a destroyed building only while
    // this is 0.
    b.damage_processed() = 0;
    close_building(b);
    // The added 1 makes even a weak fire count until the cap is reached. For k 1, skill 32 and a
    // one-cell site, a roll of 100 gives 100 * 95 * 4 * 10 / 102400 = 3, so an undamaged building
    // goes to level 4 of at most 5.
    b.damage_level() = capped_level(std::min<std::int64_t>(s.cap, b.damage_level() + roll(rng) * f * d * s.weight / 102400 + 1), s.cap);
    // Everything is multiplied before the one division, so little is lost to rounding. Skill 32, g
    // 10, roll 100 and value 1000 give 32000000 / 63000 = 507. A skill of 0 gives no cost at all.
    // This roll is a second draw, taken after the one for the level.
    t = static_cast<std::int64_t>(a) * g * roll(rng) * value / 63000;
    raise_repair_cost(b, t);
    return hand_in();
  }

  if (business_use_code(b) && model != nullptr && model->site_row(b.business_row) != nullptr) {
    const SizeFactors s = business_size(site_size_class(*model, b.business_row));
    b.damage_class() = static_cast<std::uint8_t>(c);
    b.damage_processed() = 0;
    close_building(b);
    b.damage_level() = capped_level(std::min<std::int64_t>(s.cap, b.damage_level() + roll(rng) * f * d * s.weight / 102400 + 1), s.cap);
    // Without the holder and the model the building is still damaged and closed, but its repair
    // cost stays as it was and 0 is returned.
    if (values) {
      const std::int64_t worth =
          std::max(type_value(*model, b.kind == 9 ? 9 : 3, b.business_row, b.level, 0), 0);
      // The worth is raised by a fifth before the roll: 1000 becomes 1200. With roll 100, skill 32
      // and g 6 the cost is 32 * 120000 * 6 / 63000 = 365.
      const std::int64_t l = roll(rng) * (worth * 6 / 5);
      t = static_cast<std::int64_t>(a) * l * g / 63000;
      raise_repair_cost(b, t);
    }
    return hand_in();
  }

  const bool owned_unmanaged = b.owner_gang >= 0 && b.manager_id == 0;
  // Stays -1 for every other kind and when there is no map. A cell of kind 7 then fits neither
  // branch below and takes no damage.
  const std::int32_t anchor_state = b.kind == 7 && ctx.map != nullptr ? building_anchor_state(*ctx.map, b.x, b.y) : -1;
  if ((b.kind == 6 || (b.kind == 7 && anchor_state == 0)) && values) {
    const std::int64_t row = b.kind == 6 ? model->warehouse_row : model->first_soup_kitchen_row;
    const SizeFactors s = premises_size(site_size_class(*model, row));
    b.damage_class() = static_cast<std::uint8_t>(bb);
    b.damage_processed() = 0;
    close_building(b);
    // Only a building with an owner gang and no manager rolls for its damage. The others take a
    // fixed amount and make no draw, so the number of draws depends on this case. Weight 10, class
    // 3 and skill 32 give (1890 + 32) / 630 = 3, and one more is added below.
    const std::int64_t u = !owned_unmanaged ? (63 * s.weight * bb + a) / 630 : roll(rng) * bp * f * s.weight / 102400;
    b.damage_level() = capped_level(std::min<std::int64_t>(s.cap, b.damage_level() + u + 1), s.cap);
    const std::int64_t worth =
        std::max(b.kind == 6 ? type_value(*model, 6, 0, b.level, 0) : type_value(*model, 2, 0, b.level, 0), 0);
    const std::int64_t l = roll(rng) * worth;
    // This branch has its own cost factors, 10, 3 and 1 for classes 3, 2 and 1, where the branches
    // above use 10, 6 and 3.
    const std::int64_t gp = bb == 2 ? 3 : bb < 3 ? 1 : 10;
    t = static_cast<std::int64_t>(a) * l * gp / 63000;
    raise_repair_cost(b, t);
    return hand_in();
  }

  if (b.kind == 1 || b.kind == 10 || (b.kind == 7 && anchor_state >= 1)) {
    // The higher class is kept here, so a weak fire does not turn a destroyed lot back into a
    // scorched one. The other branches take the class of the latest fire.
    b.damage_class() = static_cast<std::uint8_t>(std::max<std::int64_t>(b.damage_class(), bb));
    close_building(b);
    // The same two ways as above, at a fixed weight of 10. The cap is 5 and no repair cost arises.
    const std::int64_t u = !owned_unmanaged ? (630 * bb + a) / 630 : roll(rng) * bp * f * 10 / 102400;
    b.damage_level() = capped_level(std::min<std::int64_t>(5, b.damage_level() + u + 1), 5);
    return 0;
  }
  // Reached by roads, by other kinds and by buildings whose model rows are missing: the cell stays
  // untouched.
  return 0;
}

// Redraws a whole block from the damage already stored. It changes no damage itself, so
// damage_cell has to run first. Only offsets 1 to 3 on each axis are walked, the nine cells inside
// the block.
void FireList::burn_block(ImpactEnv& ctx, std::int32_t x, std::int32_t y, IRng* rng) {
  if (ctx.map == nullptr || x < 0 || y < 0) return;
  CellMap& map = *ctx.map;
  const std::uint32_t bx = static_cast<std::uint32_t>(x) / kBlockCells * kBlockCells;
  const std::uint32_t by = static_cast<std::uint32_t>(y) / kBlockCells * kBlockCells;
  for (std::uint32_t dy = 1; dy <= 3; ++dy) {
    for (std::uint32_t dx = 1; dx <= 3; ++dx) {
      Cell* c = map.cell_at(bx + dx, by + dy);
      if (c == nullptr) continue;
      // The master's kind decides, so a part of a building is drawn together with its master.
      const Cell* m = master_of(map, *c);
      if (m == nullptr || m->kind < 1 || m->kind > 10) continue;
      burn_look(ctx, *c, rng);
    }
  }
}

void FireList::spread_in_block(ImpactEnv& ctx, std::int32_t x, std::int32_t y, IRng* rng) { burn_block(ctx, x, y, rng); }

// A record burns on the first call that finds waited equal to delay. With waited 0 and delay 1 it
// is put back once and burns on the second call.
void FireList::process_burn_queue(ImpactEnv& ctx, IRng* rng) {
  std::vector<BurnQueueRecord> due;
  std::vector<BurnQueueRecord> waiting;
  for (BurnQueueRecord& r : burn_queue) {
    if (r.waited != r.delay) {
      ++r.waited;
      waiting.push_back(r);
    } else {
      due.push_back(r);
    }
  }
  // The waiting records go back before anything burns, so the queue is complete again by the time
  // burn_block runs.
  burn_queue.swap(waiting);
  for (const BurnQueueRecord& r : due) {
    for (int pass = 0; pass < r.passes; ++pass) burn_block(ctx, r.x, r.y, rng);
  }
}

void FireList::burn_look(ImpactEnv& ctx, Cell& c, IRng* rng) {
  if (ctx.map == nullptr) return;
  CellMap& map = *ctx.map;
  const Cell* m = master_of(map, c);
  if (m == nullptr) return;
  // The damage of a building is read from its master, so all its parts get the same look. Class 0
  // changes nothing.
  const std::uint8_t state = m->damage_class();
  if (state == 1 || state == 2) {
    c.scorched() = 1;
    return;
  }
  if (state != 3) return;

  // Rubble on the roads around, one piece a road cell and side: a second
  // pass or a later fire on the same ruin adds none.
  static constexpr int kDx[4] = {-1, 0, 1, 0};
  // West, north, east, south: the index s is also the side handed to init_rubble_prop, so both
  // orders must stay alike.
  static constexpr int kDy[4] = {0, -1, 0, 1};
  for (int s = 0; s < 4; ++s) {
    // Signed 64-bit sums let x 0 minus 1 come out as -1 and be skipped, instead of wrapping round.
    const std::int64_t nx = static_cast<std::int64_t>(c.x) + kDx[s], ny = static_cast<std::int64_t>(c.y) + kDy[s];
    if (nx < 0 || ny < 0) continue;
    Cell* road = map.cell_at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
    if (road == nullptr || road->kind != 0) continue;
    // A piece is known by its sprite and its view, as init_rubble_prop stores the side in view.
    const bool lying = std::any_of(road->props.begin(), road->props.end(), [s](const CellProp& p) {
      return p.sprite == kRubbleProp && p.view == s;
    });
    if (lying) continue;
    CellProp prop;
    init_rubble_prop(prop, s);
    map.add_prop(*road, prop);
    rubble.push_back({road->x, road->y, static_cast<std::uint8_t>(s)});
  }

  // Which sides the ruin meets standing ground or buildings on, per layer.
  std::array<std::uint8_t, 10> mask{};
  static constexpr int kMx[4] = {0, 1, -1, 0};
  static constexpr int kMy[4] = {-1, 0, 0, 1};
  // North, east, west, south here, another order than for the rubble. Standing neighbours to the
  // north and south give 8 + 1 = 9, the column looked up in the ruin tables.
  static constexpr std::uint8_t kBit[4] = {8, 4, 2, 1};
  for (int s = 0; s < 4; ++s) {
    const std::int64_t nx = static_cast<std::int64_t>(c.x) + kMx[s], ny = static_cast<std::int64_t>(c.y) + kMy[s];
    if (nx < 0 || ny < 0) continue;
    const Cell* n = map.cell_at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
    if (n == nullptr || n->kind == 0) continue;
    if (n->kind >= 1 && n->kind <= 10) {
      const Cell* nm = master_of(map, *n);
      // A neighbour that is itself a ruin leaves its bit clear, just as a road or the edge of the
      // map does.
      if (nm != nullptr && nm->damage_class() == 3) continue;
    }
    // A neighbour counts only as high as it reaches: one with two layers sets its bit for layers 0
    // and 1.
    const std::size_t layers = std::min<std::size_t>(10, n->layers.size());
    for (std::size_t i = 0; i < layers; ++i) mask[i] = static_cast<std::uint8_t>(mask[i] | kBit[s]);
  }

  const LocationTable& index = location_index(map);
  // Without ruin pieces the cell keeps its layers, though the rubble is already on the roads.
  if (index.ruin_ground.empty() || index.ruin_upper.empty() || index.ruin_extra.empty() || c.layers.empty()) return;
  const std::size_t n = c.layers.size();
  const bool odd_top = n - 1 < c.layer_levels.size() && (c.layer_levels[n - 1] & 1) != 0;
  // The top layer takes the first piece of its group without a draw, and the loop below stops
  // short of it.
  c.layers[n - 1] = static_cast<std::uint16_t>(n == 1 ? index.ruin_ground[0][0] : index.ruin_upper[0][0]);
  c.cut_upper = static_cast<std::uint16_t>(index.default_cut_upper);
  c.cut_ground = 0xFFFF;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The bottom layer is tested first, so with two layers the extra group is not used even when
    // the top level is odd.
    const auto& group = i == 0 ? index.ruin_ground : (i == n - 2 && odd_top ? index.ruin_extra : index.ruin_upper);
    const std::size_t row = draw(rng) % group.size();
    // The mask covers ten layers. Higher ones borrow the bottom layer's sides instead of reading
    // past the array.
    c.layers[i] = static_cast<std::uint16_t>(group[row][mask[i < 10 ? i : 0]]);
  }
}

// An attached table with entries wins. Otherwise one is derived from the map on first use and
// kept, and derived_built stops a map that yields no locations from being searched again on each
// call.
const LocationTable& FireList::location_index(const CellMap& map) {
  if (attached_locations != nullptr && !attached_locations->locations.empty()) return *attached_locations;
  if (!derived_locations.locations.empty() || derived_built) return derived_locations;
  derived_locations = LocationTable::derive_from_map(map);
  derived_built = true;
  return derived_locations;
}

// The first of the weekly steps: it sorts the damaged buildings into the lists the others consume.
// weekly_transfers needs both destroyed_unowned and destroyed_lots, weekly_clear_marked then razes
// from the first, and weekly_ruins looks at the level-one lists once damage levels have fallen to
// 0.
void FireList::weekly_rebuild(ImpactEnv& ctx, IRng* rng) {
  destroyed_level_one.clear();
  level_one.clear();
  destroyed_unowned.clear();
  destroyed_lots.clear();
  cells_wrecked = 0;
  cells_razed = 0;
  tiles_repicked = 0;
  if (ctx.map == nullptr) return;
  CellMap& map = *ctx.map;
  // The week's fires have burnt out.
  for (Cell& c : map.cells) c.fire_damage_stage = 0;
  for (std::uint32_t i = 0; i < map.cells.size(); ++i) {
    Cell& c = map.cells[i];
    // Parts are skipped, so each building is sorted once, through its master.
    if (c.has_anchor() || c.damage_level() == 0) continue;
    // These city buildings are restored on the spot and enter no list. The tiles are picked before
    // the class is cleared, since the pick depends on it.
    if (c.kind == 8 && c.sub_kind == 4) {
      if (rng != nullptr && c.repick_building_tiles(c.damage_class(), location_index(map), *rng)) ++tiles_repicked;
      c.damage_level() = 0;
      c.damage_class() = 0;
      c.damage_mark() = 0;
      c.damage_processed() = 0;
      c.repair_cost() = 0;
      c.layer_mask = 0;
      c.burnt_bits = 0;
      map.mark_cell_changed(static_cast<std::int32_t>(i));
      continue;
    }
    const bool destroyed = c.damage_class() == 3;
    if (destroyed && c.damage_processed() == 0) {
      const std::uint8_t bits = c.burnt_bits;
      for_each_block_cell(map, c, [&](Cell& part) {
        if (!part.same_building(c)) return;
        part.reset_layer_mask(true);
        part.burnt_bits = bits;
        ++cells_wrecked;
      });
    }
    // A destroyed building nobody owns is to be razed, so it goes on this list alone and misses
    // the repair lists below.
    if (destroyed && c.kind != 1 && c.kind != 8 && c.kind != 10 && c.owner_gang < 0) {
      destroyed_unowned.push_back(i);
      continue;
    }
    if (destroyed && (c.kind == 1 || c.kind == 10)) destroyed_lots.push_back(i);
    // A destroyed building at level 1 goes on both lists, as weekly_ruins treats each for a
    // different purpose.
    if (destroyed && c.damage_level() == 1) destroyed_level_one.push_back(i);
    if (c.damage_level() == 1) level_one.push_back(i);
  }
}

void FireList::weekly_transfers(ImpactEnv& ctx) {
  if (ctx.map == nullptr) return;
  CellMap& map = *ctx.map;
  for (const auto* list : {&destroyed_unowned, &destroyed_lots}) {
    for (const std::uint32_t i : *list) {
      Cell* c = listed_cell(map, i);
      if (c == nullptr) continue;
      // Only a cell with an owner, a manager or an independent business is reset, but the raze
      // mark is set either way.
      if (c->owner_gang >= 0 || c->manager_id != 0 || c->independent != 0) reset_business_cell(map, *c);
      c->flags = static_cast<std::uint16_t>(c->flags | kRazeFlag);
    }
  }
  // destroyed_unowned is kept, because weekly_clear_marked still has to walk it.
  destroyed_lots.clear();
}

void FireList::weekly_clear_marked(ImpactEnv& ctx) {
  if (ctx.map != nullptr) {
    for (const std::uint32_t i : destroyed_unowned) {
      Cell* c = listed_cell(*ctx.map, i);
      // raze_cell overwrites the flags, so a building already razed has lost its mark and is not
      // razed again.
      if (c != nullptr && (c->flags & kRazeFlag) != 0 && !c->has_anchor()) raze_building(ctx, *c);
    }
  }
  destroyed_unowned.clear();
}

void FireList::raze_building(ImpactEnv& ctx, Cell& m) {
  if (ctx.map == nullptr) return;
  CellMap& map = *ctx.map;
  // The model is updated first, because raze_cell wipes the premises and the business row that are
  // read here.
  if (EconomyModel* model = ctx.economic_model) {
    EconomyModel::BusinessRow* row =
        m.has_premises != 0 && m.premises.type <= 14 ? model->business_row(m.premises.type) : nullptr;
    if (row != nullptr) {
      // The result is never below 32: 100 falls to 36, while 90 and 10 both end at 32.
      row->saturation = row->saturation > 95 ? row->saturation - 64 : 32;
      const int owner = m.premises.owner_gang;
      if (owner >= 0 && owner <= 3 && row->counts[static_cast<std::size_t>(owner)] > 0) --row->counts[static_cast<std::size_t>(owner)];
    } else if (business_use_code(m)) {
      EconomyModel::SiteRow* site = model->site_row(m.kind == 9 ? model->block9_row : m.business_row);
      // Values up to 63 stay as they are, so the subtraction cannot go below zero.
      if (site != nullptr && site->saturation > 63) site->saturation -= 64;
    }
  }
  // Owner and level are taken from the master once and given to every part, whatever the parts
  // held.
  const std::int32_t owner = m.owner_gang;
  const std::uint8_t level = m.damage_level();
  for_each_block_cell(map, m, [&](Cell& part) {
    if (&part != &m && part.anchor_x == m.x && part.anchor_y == m.y) raze_cell(map, part, owner, level);
  });
  raze_cell(map, m, owner, level);
}

void FireList::raze_cell(CellMap& map, Cell& c, std::int32_t owner, std::uint8_t level) {
  // Has to come before the fields below are wiped. With protector 2 the bit of value 4 goes, so a
  // mask of 7 becomes 3.
  if (c.protector_gang <= 3) c.known_mask = static_cast<std::uint8_t>(c.known_mask & ~(1u << c.protector_gang));
  if (c.has_premises != 0) {
    const int p = c.premises.owner_gang;
    if (p >= 0 && p <= 3 && p != owner) c.known_mask = static_cast<std::uint8_t>(c.known_mask & ~(1u << p));
  }
  map.set_kind(c, 1);
  c.part_kind = 1;
  c.site_class = 2;
  c.anchor_x = 0xFFFF;
  c.anchor_y = 0xFFFF;
  // A part already of a lot's kind loses its anchor without a new kind:
  // the copies of the cell's anchor are told here.
  map.note_walk_change(c);
  c.business_row = 128;
  c.business_net = 0;
  c.reserve = 0;
  c.standing = 8;
  c.business_param = 100;
  c.weeks_held = 0;
  c.goods = {0, 0, 0};
  c.site_base = 0;
  c.protection_fee = 0;
  // Called while the cell still has its old owner and manager, which the next lines overwrite.
  release_cell_holder(map, c);
  c.flags = 256;
  c.owner_gang = static_cast<std::int8_t>(owner);
  c.manager_id = 0;
  c.independent = 0;
  c.influence = {128, 128, 128, 128};
  c.resentment = {128, 128, 128, 128};
  c.control = {0, 0, 0, 0};
  c.has_premises = 0;
  c.premises = Premises{};
  c.closed_weeks = 4;
  c.vacant = 1;
  // The damage outlives the building: the level is carried over and damage_class is not touched,
  // so weekly_rebuild will meet the lot as a damaged one.
  c.damage_level() = level;
  c.damage_mark() = 0;
  c.repair_cost() = 0;
  if (c.layers.size() > 1) {
    // Only the ground layer stays. The levels are cut along with the layers, because burn_look
    // reads both by the same index.
    c.layers.resize(1);
    if (c.layer_levels.size() > 1) c.layer_levels.resize(1);
  }
  c.layer_mask = 0;
  map.mark_cell_changed(static_cast<std::int32_t>(map.index_of(c)));
  ++cells_razed;
}

// Finishes buildings that stood at level 1 when weekly_rebuild sorted them and have since come
// down to 0. Those still damaged are passed over, and the lists are emptied in any case.
void FireList::weekly_ruins(ImpactEnv& ctx, IRng* rng) {
  if (ctx.map == nullptr) return;
  CellMap& map = *ctx.map;
  for (const std::uint32_t i : destroyed_level_one) {
    Cell* c = listed_cell(map, i);
    if (c == nullptr || c->damage_level() != 0) continue;
    for_each_block_cell(map, *c, [&](Cell& part) {
      if (!part.same_building(*c)) return;
      if (rng != nullptr && part.repick_building_tiles(3, location_index(map), *rng)) ++tiles_repicked;
      part.layer_mask = 0;
      part.burnt_bits = 0;
      map.mark_cell_changed(static_cast<std::int32_t>(map.index_of(part)));
    });
    // A restored business that nobody holds becomes independent again, and the control of each of
    // the four gangs is worked out anew.
    if (business_use_code(*c) && c->independent == 0 && c->owner_gang < 0) {
      c->independent = 1;
      for (int g = 0; g < 4; ++g) c->control[static_cast<std::size_t>(g)] = map.gang_control(*c, g, 0, 0, true);
    }
  }
  destroyed_level_one.clear();
  for (Cell& c : map.cells) {
    if (c.burnt_bits == 0) continue;
    const Cell* m = master_of(map, c);
    // A part follows its master: its burnt bits go once the master's level is 0.
    if (m != nullptr && m->damage_level() == 0) c.burnt_bits = 0;
  }
  for (const std::uint32_t i : level_one) {
    Cell* c = listed_cell(map, i);
    if (c == nullptr || c->damage_level() != 0) continue;
    for_each_block_cell(map, *c, [&](Cell& part) {
      if (part.same_building(*c)) part.layer_mask = 0;
    });
  }
  level_one.clear();
}

}  // namespace vyr::core
