// Owning ground: businesses set up in shops, buildings put on lots, closed
// shells bought back to vacant ground, and the small questions the rest of
// the game asks about a premises cell.

#include <algorithm>
#include <array>

#include "core/economy/premises_builder.h"
#include "core/world/cell_ops.h"
#include "core/world/location_table.h"
#include "core/world/name_pool.h"
#include "core/world/person_names.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Changes who owns ground and what stands on it, and answers who holds a cell. A shop is turned
// into a business in its own cell, while buildings on lots go through PremisesBuilder and are then
// owned, charged and flagged here at the cell index the builder works with. Opening and closing a
// business also move two figures shared through the economic model, the saturation of the business
// type and the number each gang runs, so these must change together with the premises record. The
// methods that change ground return false when their early checks fail. The questions about owners
// and labels leave the world unchanged.
constexpr std::uint16_t kOpen = 0x100;
constexpr std::uint16_t kCleared = 0x400;

// Guards each shift and array index by gang in this code. Only 0 to 3 pass, so an owner of -1 is
// simply turned away.
bool gang_index(std::int32_t g) { return g >= 0 && g <= 3; }

// Bit g of the mask stands for gang g, so gang 2 sets 0x04. A gang outside 0 to 3 leaves the mask
// alone, which lets callers pass an owner without testing it first.
void know(Cell& cell, std::int32_t g) {
  if (gang_index(g)) cell.known_mask = static_cast<std::uint8_t>(cell.known_mask | (1u << g));
}

void forget(Cell& cell, std::int32_t g) {
  if (gang_index(g)) cell.known_mask = static_cast<std::uint8_t>(cell.known_mask & ~(1u << g));
}

// A new building's flags: open or not open, no longer cleared.
void settle_open_flags(Cell& cell) {
  // The open bit decides and the closed bit is made its opposite, so callers must have kOpen right
  // before they come here.
  if ((cell.flags & kOpen) != 0) {
    cell.flags = static_cast<std::uint16_t>(cell.flags & ~kClosedFlag);
  } else {
    cell.flags = static_cast<std::uint16_t>(cell.flags | kClosedFlag);
  }
  cell.flags = static_cast<std::uint16_t>(cell.flags & ~kCleared);
}

// Overwrites the whole premises record, so nothing of an earlier business shows through.
// Saturation and the gang's count are not touched here; each caller raises them itself.
void fill_premises(Cell& cell, std::int32_t type, std::uint32_t d, const EconomyModel::BusinessRow& row,
                   std::uint8_t claim, std::int32_t cost, int link_x, int link_y, std::int32_t gang) {
  cell.has_premises = 1;
  Premises& p = cell.premises;
  p.type = static_cast<std::uint8_t>(type);
  // Both callers draw d with uniform(41), and the draw is added to a base of 80: a draw of 25
  // stores 105.
  p.pct = static_cast<std::uint8_t>(80 + d);
  p.grade = 8;
  p.setup_state = 4;
  // At least one instalment is kept, even for a row whose setup time is zero.
  p.instalments_left = static_cast<std::uint8_t>(std::max(row.setup_weeks, 1));
  p.spare = 0;
  p.claim_code = claim;
  p.net = 0;
  p.net_shown = 0;
  p.revenue = 0;
  p.cost = 0;
  p.stock_main = 0;
  p.stock_extra = 0;
  p.stock_press = 0;
  // The field is unsigned, so a negative cost is held at zero instead of turning into a huge debt.
  p.instalment_due = static_cast<std::uint32_t>(std::max(cost, 0));
  p.link_x = static_cast<std::uint16_t>(link_x);
  p.link_y = static_cast<std::uint16_t>(link_y);
  p.owner_gang = static_cast<std::int8_t>(gang);
}

}  // namespace

// The rows do not follow the type numbers: type 8 sits at 49 between types 3 and 4, and type 14 at
// 55 between 9 and 11. Types 10 and 13, like any unknown type, share row 44, so simple arithmetic
// cannot replace the switch.
std::int32_t claim_tuning_row(std::int32_t type) {
  switch (type) {
    case 0: return 45;
    case 1: return 46;
    case 2: return 47;
    case 3: return 48;
    case 4: return 50;
    case 5: return 51;
    case 6: return 52;
    case 7: return 53;
    case 8: return 49;
    case 9: return 54;
    case 11: return 56;
    case 12: return 57;
    case 14: return 55;
    default: return 44;
  }
}

// The result is a factor that business_claim_code multiplies, except 0, which tells it to use the
// caller's fallback. A missing cell, a cell with works on it or an unsuited kind gives 4.
std::int32_t business_claim_state(const Cell* cell, std::int32_t type, const IntRows* suitability) {
  if (cell == nullptr || cell->works_kind != 0) return 4;
  if (cell->kind == 3) {
    // Table values 1 and 2 come out swapped, as 2 and 1, and any other non-zero value gives 0. A
    // missing table reads as 0 and so ends at 4.
    const std::int32_t v = suitability != nullptr ? EconomyModel::table_at(*suitability, cell->business_row, type) : 0;
    if (v == 1) return 2;
    if (v == 2) return 1;
    if (v != 0) return 0;
    return 4;
  }
  if (cell->kind == 9) {
    switch (type) {
      case 0: case 3: case 4: case 5: case 7: case 9: return 2;
      default: return 4;
    }
  }
  return 4;
}

// Manager ids count from one, so id 5 marks mask[4]. Id 0 means no manager, and ids above n are
// passed over to keep the write inside the mask.
std::vector<std::uint8_t> premises_manager_mask(const CellMap* map, std::size_t n) {
  std::vector<std::uint8_t> mask(n, 0);
  if (map == nullptr) return mask;
  for (const Cell& c : map->cells) {
    if (c.manager_id >= 1 && c.manager_id <= n) mask[c.manager_id - 1] = 1;
  }
  return mask;
}

// Multiplies the claim state by the first value of the type's tuning row, or by 10 when that row
// is missing or empty. State 4 with the default gives 40. The code is kept in one byte, so with
// state 4 a multiplier of 63 is the largest that fits.
std::uint8_t World::business_claim_code(const Cell* cell, std::int32_t type, std::int32_t fallback) const {
  if (type < 0 || type > 14) return 0;
  const std::int32_t s = business_claim_state(cell, type, site_suitability);
  if (s == 0) return static_cast<std::uint8_t>(fallback);
  const auto row = static_cast<std::size_t>(claim_tuning_row(type));
  const std::int32_t multiplier =
      row < tuning_rows.size() && !tuning_rows[row].empty() ? tuning_rows[row][0] : 10;
  return static_cast<std::uint8_t>(s * multiplier);
}

// Here the type is itself the row number, unlike the rows claim_tuning_row picks. The minimum is
// at least 1, a missing or zero maximum becomes 4, and the maximum is then lifted to the minimum:
// a row holding just 6 gives 4 first and ends as 6 to 6.
StaffRange World::staff_range(std::int32_t type) const {
  StaffRange r;
  if (type < 0 || static_cast<std::size_t>(type) >= tuning_rows.size()) return r;
  const std::vector<std::int32_t>& row = tuning_rows[static_cast<std::size_t>(type)];
  r.minimum = std::max(row.empty() ? 0 : row[0], 1);
  r.maximum = row.size() > 1 ? row[1] : 0;
  if (r.maximum < 1) r.maximum = 4;
  r.maximum = std::max(r.maximum, r.minimum);
  return r;
}

// The pointer leads into patrol_areas, which keeps ownership; null means the lieutenant has no
// area.
const PatrolArea* World::find_patrol_area(std::uint32_t lieutenant_id) const {
  const auto it = patrol_areas.find(lieutenant_id);
  return it != patrol_areas.end() ? &it->second : nullptr;
}

// The namespace must be spelled out, since a bare name would find this member first and call
// itself without end.
void World::reset_business_cell(CellMap& m, Cell& cell) { core::reset_business_cell(m, cell); }

// Clears protection, vacancy and what gangs know, but leaves owner_gang, the manager and any
// premises record to the caller.
void World::clear_cell_holder(Cell& cell) {
  cell.vacant = cell.kind == 1 ? 1 : 0;
  cell.gang_nibbles = 0;
  cell.owner_aux = 0;
  cell.known_mask = 0;
  // The block's presence count has to be lowered while protector_gang still names the gang, before
  // it becomes 255 below. The test for a count above zero keeps it from wrapping.
  if (CellMap* m = city_map(); m != nullptr && cell.protector_gang <= 3) {
    std::uint8_t* p = m->presence_at(cell.x / kBlockCells, cell.y / kBlockCells);
    if (p != nullptr && p[cell.protector_gang] > 0) --p[cell.protector_gang];
  }
  cell.protector_gang = 255;
  cell.protection_level = 0;
  cell.closed_weeks = 0;
}

int World::premises_owner(const Cell& cell) const {
  // Parts of a larger building answer -1, so a caller must ask with the anchor cell to learn the
  // owner.
  if (cell.has_anchor()) return -1;
  int owner = -1;
  // Once premises exist, their own owner counts and the ground's owner is ignored, and only for
  // kinds 2, 3 and 9. Without premises the ground's owner answers, for kinds 3, 6, 7 and 9.
  if (cell.has_premises != 0) {
    if (cell.kind == 2 || cell.kind == 3 || cell.kind == 9) owner = cell.premises.owner_gang;
  } else if (cell.kind == 3 || cell.kind == 6 || cell.kind == 7 || cell.kind == 9) {
    owner = cell.owner_gang;
  }
  return gang_index(owner) ? owner : -1;
}

// A living manager's gang comes before the cell's owner. A manager who is dead, missing or in no
// gang falls through to the owner.
int World::business_owner_gang(const Cell& cell) const {
  if (const Entity* e = entities.find(cell.manager_id);
      e != nullptr && e->category == kCategoryPerson && e->alive != 0 && gang_index(e->gang)) {
    return e->gang;
  }
  return gang_index(cell.owner_gang) ? cell.owner_gang : -1;
}

// Tries the owners in order: the City, then a gang, then a made-up private name. A cell that fits
// none of them returns the label as it was first built.
OwnerLabel World::premises_owner_label(int x, int y, int viewer) const {
  OwnerLabel label;
  const CellMap* m = city_map();
  if (m == nullptr || x < 0 || y < 0) return label;
  const Cell* cell = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  // Ownership is read from the anchor, so each part of a building gives the same gang.
  if (cell != nullptr) cell = m->anchor_of(*cell);
  if (cell == nullptr) return label;
  if (cell->kind == 8) {
    label.kind = 3;
    label.name = "the City";
    return label;
  }
  // The ground's owner wins over the owner of the business on it, which is asked only when no gang
  // holds the ground.
  std::int32_t gang = gang_index(cell->owner_gang) ? cell->owner_gang : -1;
  if (gang < 0 && cell->has_premises != 0 && cell->premises.type <= 14 && gang_index(cell->premises.owner_gang)) {
    gang = cell->premises.owner_gang;
  }
  if (gang >= 0) {
    label.kind = 2;
    label.gang = gang;
    if (static_cast<std::size_t>(gang) < gangs.size()) label.name = gangs[static_cast<std::size_t>(gang)].name;
    return label;
  }
  const std::uint8_t sc = cell->site_class;
  const std::uint8_t k = cell->kind;
  if (!(sc == 4 || sc == 5 || sc == 8 || sc == 12 || k == 2 || k == 4 || k == 6 || k == 7)) return label;
  label.kind = 1;
  // The label names the cell it was asked about, part or not.
  const std::uint32_t key = static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x);
  // Only bits 7 to 9 of the product are tested, and y enters the key at bit 16, so x alone
  // decides. For x = 1 the product's low part is 433, which masks to 0x180 and gives false; x = 0
  // gives true.
  const bool flag = ((key * 433u) & 0x380u) == 0;
  if (names_data != nullptr) label.name = names_data->full_name(key, flag);
  if (label.name.empty()) {
    std::string first, last;
    random_person_name(key, first, last);
    label.name = first + " " + last;
  }
  if (gang_index(viewer)) {
    const auto v = static_cast<std::size_t>(viewer);
    // Shifts the difference to be positive and halves it, so equal influence and resentment give
    // 128. Influence 100 against resentment 40 gives 316, halved to 158.
    label.disposition = (cell->influence[v] - cell->resentment[v] + 256) >> 1;
  }
  return label;
}

// A kind 3 cell is its own anchor when it points to no other. Kind 8 cells have no such pointer to
// go by here, so one cell is chosen for all those in the block that share a sub_kind, and only
// that cell answers true.
bool World::is_site_anchor(const Cell& cell) const {
  if (cell.kind == 3) return !cell.has_anchor();
  const CellMap* m = city_map();
  if (cell.kind != 8 || m == nullptr) return false;
  const std::uint32_t bx = cell.x / kBlockCells * kBlockCells;
  const std::uint32_t by = cell.y / kBlockCells * kBlockCells;
  // The first pass looks at the inner three by three cells, column by column. The first match with
  // an entry settles the answer for the whole site, so changing the scan order would move the
  // anchor.
  for (std::uint32_t x = bx + 1; x <= bx + 3; ++x) {
    for (std::uint32_t y = by + 1; y <= by + 3; ++y) {
      const Cell* c = m->cell_at(x, y);
      if (c == nullptr || c->kind != 8 || c->sub_kind != cell.sub_kind) continue;
      bool placed = x != bx + 2 || y != by + 2;
      // The middle cell counts only when its western neighbour has a kind from 1 to 10; the other
      // eight need no such neighbour.
      if (!placed) {
        const Cell* west = m->cell_at(x - 1, y);
        placed = west != nullptr && west->kind >= 1 && west->kind <= 10;
      }
      if (placed && pavement.site_has_entry(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), movement)) {
        return c == &cell;
      }
    }
  }
  // Reached when no inner cell qualifies: the first matching cell at offsets 0 to 4 stands in,
  // with or without an entry.
  for (std::uint32_t x = bx; x <= bx + 4; ++x) {
    for (std::uint32_t y = by; y <= by + 4; ++y) {
      const Cell* c = m->cell_at(x, y);
      if (c != nullptr && c->kind == 8 && c->sub_kind == cell.sub_kind) return c == &cell;
    }
  }
  return false;
}

bool World::set_up_business(int x, int y, int type, int gang, std::int32_t cost, int link_x, int link_y,
                            std::uint64_t manager) {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model || !rng || type < 0 || type > 14) return false;
  EconomyModel::BusinessRow* row = economic_model->business_row(type);
  if (row == nullptr || x < 0 || y < 0) return false;
  Cell* found = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  // The last refusals come before the first random draw and the first change, so a false return
  // leaves the cell and the random sequence as they were.
  if (found == nullptr || found->kind != 1 || found->has_premises != 0) return false;
  Cell& cell = *found;
  if (cell.level < row->lowest_level || cell.level > row->highest_level) return false;

  // The old owner must be dropped from the mask before set_cell_gang below replaces owner_gang.
  if (gang_index(cell.owner_gang) && cell.owner_gang != gang) forget(cell, cell.owner_gang);
  const std::uint32_t d = rng->uniform(41);
  if (locations != nullptr) {
    // The business keeps the shop's look; the pick's draws still count.
    const std::vector<std::uint16_t> layers = cell.layers;
    const std::vector<std::uint8_t> levels = cell.layer_levels;
    const std::uint16_t location = cell.location, upper = cell.cut_upper, ground = cell.cut_ground;
    const std::uint8_t mask = cell.layer_mask;
    locations->pick_variant(cell, 13, 0, 2, 2, nullptr, *rng);
    cell.layers = layers;
    cell.layer_levels = levels;
    cell.location = location;
    cell.cut_upper = upper;
    cell.cut_ground = ground;
    cell.layer_mask = mask;
  }
  m->set_kind(cell, 2);
  cell.part_kind = 2;
  cell.site_class = 3;

  const Cell* link = link_x >= 0 && link_y >= 0
                         ? m->cell_at(static_cast<std::uint32_t>(link_x), static_cast<std::uint32_t>(link_y))
                         : nullptr;
  // A link that falls on part of a larger building is judged by its anchor, though the premises
  // record keeps the coordinates as they were passed.
  if (link != nullptr && (link->kind == 3 || link->kind == 9) && link->has_anchor()) link = m->anchor_of(*link);
  const Cell empty;
  const std::uint8_t claim = business_claim_code(link != nullptr ? link : &empty, type, 0);
  fill_premises(cell, type, d, *row, claim, cost, link_x, link_y, gang);
  // close_business takes the same 64 back, so the two amounts must be changed together.
  row->saturation += 64;
  cell.flags = static_cast<std::uint16_t>(cell.flags | kOpen);
  set_cell_gang(*m, cell, gang);

  // The argument is an index into the entities, while the cell keeps an id. An index at or past
  // the end means no manager, stored as 0.
  Entity* person = manager < entities.size() ? &entities.entities[manager] : nullptr;
  cell.manager_id = person != nullptr ? entity_id(manager) : 0;
  if (person != nullptr) {
    person->workplace_x = cell.x;
    person->workplace_y = cell.y;
    person->works_here = 1;
  }
  cell.independent = 1;
  if (gang_index(gang)) {
    ++row->counts[static_cast<std::size_t>(gang)];
    know(cell, gang);
  }
  m->mark_cell_changed(static_cast<std::int32_t>(&cell - m->cells.data()));
  if (value_tables) run_premises_week(cell, false);
  return true;
}

// Puts a business into a building that already stands. Unlike set_up_business it works on the
// anchor, keeps the cell's kind, owner and manager, and links the premises to the coordinates
// asked for.
bool World::open_business(int x, int y, int type, int gang, std::int32_t cost) {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model || !rng || type < 0 || type > 14 || x < 0 || y < 0) return false;
  EconomyModel::BusinessRow* row = economic_model->business_row(type);
  if (row == nullptr) return false;
  Cell* found = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (found != nullptr) found = m->anchor_of(*found);
  if (found == nullptr || found->has_premises != 0) return false;
  Cell& cell = *found;
  if (cell.level < row->lowest_level || cell.level > row->highest_level) return false;
  const std::uint32_t d = rng->uniform(41);
  const std::uint8_t claim = business_claim_code(&cell, type, 0);
  if (gang >= 0 && static_cast<std::size_t>(gang) < gangs.size()) {
    GangRecord& g = gangs[static_cast<std::size_t>(gang)];
    // Goods in the cell pass to the gang's takings and are zeroed in the same step, so they cannot
    // be counted twice.
    for (std::size_t k = 0; k < 3; ++k) {
      g.takings_totals[k] += cell.goods[k];
      cell.goods[k] = 0;
    }
  }
  fill_premises(cell, type, d, *row, claim, cost, x, y, gang);
  row->saturation += 64;
  cell.flags = static_cast<std::uint16_t>(cell.flags | kOpen);
  if (gang_index(gang)) {
    ++row->counts[static_cast<std::size_t>(gang)];
    know(cell, gang);
  }
  return true;
}

// Does not look up the anchor, so the coordinates must name the very cell that holds the premises
// record.
bool World::close_business(int x, int y) {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model || x < 0 || y < 0) return false;
  Cell* cell = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr || cell->has_premises == 0) return false;
  const std::int32_t owner = cell->premises.owner_gang;
  if (cell->premises.type <= 14) {
    if (EconomyModel::BusinessRow* row = economic_model->business_row(cell->premises.type)) {
      // Takes back the 64 added at opening but never ends below 32: 200 becomes 136, 96 becomes
      // 32, and so does 50.
      row->saturation = row->saturation >= 96 ? row->saturation - 64 : 32;
      if (gang_index(owner) && row->counts[static_cast<std::size_t>(owner)] != 0) {
        --row->counts[static_cast<std::size_t>(owner)];
      }
    }
  }
  // The gang that ran the business forgets the cell unless it also owns the ground.
  if (gang_index(owner) && owner != cell->owner_gang) forget(*cell, owner);
  // Only the marker is cleared. The old record stays in place until fill_premises writes over it.
  cell->has_premises = 0;
  return true;
}

bool World::place_business(int x, int y, int row, int gang, std::int32_t money) {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model || !rng || x < 0 || y < 0) return false;
  Cell* cell = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr) return false;
  PremisesBuilder builder(*m, *economic_model, *rng, locations);
  std::int32_t at = -1;
  if (!builder.build(builder.index_of(*cell), row, &at)) return false;
  // The builder can succeed without naming a cell; there is then nothing to own or charge, and the
  // call still counts as done.
  if (at < 0) return true;
  Cell& anchor = m->cells[static_cast<std::size_t>(at)];
  set_cell_gang(*m, anchor, gang);
  know(anchor, gang);
  anchor.works_due = static_cast<std::uint32_t>(std::max(money, 0));
  settle_premises_week(anchor, gangs, nullptr);
  settle_open_flags(anchor);
  if (value_tables) run_business_week(anchor, false);
  return true;
}

bool World::construct_building(int kind, int x, int y, int variant, int gang, std::int32_t money) {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model || !rng || x < 0 || y < 0 || (kind != 6 && kind != 7)) return false;
  Cell* cell = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr) return false;
  PremisesBuilder builder(*m, *economic_model, *rng, locations);
  std::int32_t at = builder.index_of(*cell);
  // The warehouse builder is given the address of at and can name another cell as the anchor, so
  // the cell is looked up again from at afterwards. The variant matters only for the soup kitchen.
  const bool built = kind == 6 ? builder.construct_warehouse(at, &at) : builder.construct_soup_kitchen(at, variant);
  if (!built || at < 0) return false;
  Cell& anchor = m->cells[static_cast<std::size_t>(at)];
  set_cell_gang(*m, anchor, gang);
  know(anchor, gang);
  anchor.works_due = static_cast<std::uint32_t>(std::max(money, 0));
  if (kind == 6) {
    settle_warehouse(anchor, gangs, entities, value_tables.get(), nullptr);
  } else {
    settle_premises_week(anchor, gangs, nullptr);
  }
  settle_open_flags(anchor);
  return true;
}

bool World::buy_vacant_lot(int x, int y, int gang) {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model || !rng || x < 0 || y < 0) return false;
  Cell* cell = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell != nullptr) cell = m->anchor_of(*cell);
  if (cell == nullptr) return false;
  // The business must close before the builder clears the ground, while its record still says
  // which type and gang to take off the counts.
  if (cell->has_premises != 0 && cell->premises.type <= 14) close_business(cell->x, cell->y);
  PremisesBuilder builder(*m, *economic_model, *rng, locations);
  const std::int32_t at = builder.index_of(*cell);
  // The result only changes the log line; the gang receives the ground as vacant either way.
  const bool released = cell->kind == 2 ? builder.claim_lot(at, -1) : builder.raze_to_lot(at, -1);
  cell->vacant = 1;
  set_cell_gang(*m, *cell, gang);
  know(*cell, gang);
  cell->manager_id = 0;
  sim_log("buy: g%d vacant (%u,%u)%s", gang, static_cast<unsigned>(cell->x), static_cast<unsigned>(cell->y),
          released ? " razed to lots" : "");
  return true;
}

}  // namespace vyr::core
