// The weekly deployment of the police: officers back to their precincts,
// the precincts filled to their quotas, the force topped up, and the free
// policemen handed their duties (watch and door guards, patrols,
// investigations, car crews); the watch on premises and the parking of
// the police cars.

#include <algorithm>
#include <cstdlib>

#include "core/law/police_force.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "data/tables/business_types.h"

namespace vyr::core {

namespace {

// The force size never grows past what the generator would make.
constexpr std::int32_t kForceSizeCap = 4000;
// With four men each, the crews take at most 64 officers per deployment.
constexpr int kCarCrews = 16;
constexpr int kCrewSize = 4;
constexpr std::int32_t kParkingRings = 24;
constexpr std::uint32_t kPoliceCarTagByte = 0xFB;
constexpr std::uint8_t kMintedClass = 254;

// A patrol area of the map's blocks from (x0, y0) to (x1, y1) inclusive,
// clipped to the map.
BitGrid block_area(const CellMap& map, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  BitGrid grid;
  grid.reset(static_cast<std::uint16_t>(map.blocks_w), static_cast<std::uint16_t>(map.blocks_h));
  for (std::int64_t y = std::max<std::int64_t>(y0, 0); y <= y1 && y < map.blocks_h; ++y) {
    for (std::int64_t x = std::max<std::int64_t>(x0, 0); x <= x1 && x < map.blocks_w; ++x) {
      grid.set(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }
  }
  return grid;
}

// Gives -1, 0 or 1: for -7 it is 0 - 1.
int sign(std::int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

bool is_police_car(const Entity& e) { return e.category == kCategoryVehicle && (e.tag >> 24) == kPoliceCarTagByte; }

// Looks at up to 81 blocks, four to each side of the cell's own, cut off at the map's edges. Cells
// are stored block by block: on a map 10 blocks wide, block (2, 3) is number 32 and its cells
// start at 32 * kCellsPerBlock.
bool fire_near_block(const CellMap& map, const Cell& cell) {
  const std::int64_t bx = cell.x / kBlockCells;
  const std::int64_t by = cell.y / kBlockCells;
  for (std::int64_t y = std::max<std::int64_t>(by - 4, 0); y <= by + 4 && y < map.blocks_h; ++y) {
    for (std::int64_t x = std::max<std::int64_t>(bx - 4, 0); x <= bx + 4 && x < map.blocks_w; ++x) {
      const std::size_t first = (static_cast<std::size_t>(y) * map.blocks_w + static_cast<std::size_t>(x)) * kCellsPerBlock;
      for (std::size_t k = 0; k < kCellsPerBlock && first + k < map.cells.size(); ++k) {
        if (map.cells[first + k].has_fire_mark()) return true;
      }
    }
  }
  return false;
}

std::vector<Cell*> World::site_anchor_cells() {
  std::vector<Cell*> out;
  CellMap* m = city_map();
  if (m == nullptr) return out;
  // Goes column by column. This order decides which sites get officers first when
  // post_police_guards runs short.
  for (std::uint32_t x = 0; x < m->width_cells(); ++x) {
    for (std::uint32_t y = 0; y < m->height_cells(); ++y) {
      Cell* c = m->cell_at(x, y);
      if (c != nullptr && is_site_anchor(*c)) out.push_back(c);
    }
  }
  return out;
}

const data::BusinessType* World::site_type_record(const Cell& cell) const {
  if (business_table == nullptr) return nullptr;
  // Cells of kind 8 use the rows from 156 on, so sub_kind 3 reads row 159; other cells use
  // business_row directly. The values 255 and 128 mark a cell without a type, and a row past the
  // table also gives null.
  std::size_t index = 0;
  if (cell.kind == 8) {
    if (cell.sub_kind == 255) return nullptr;
    index = 156u + cell.sub_kind;
  } else {
    if (cell.business_row == 128) return nullptr;
    index = cell.business_row;
  }
  return index < business_table->size() ? &(*business_table)[index] : nullptr;
}

// The more the mayor likes the gangs and the less he fears them, the more patrols there are. With
// likes summing to 400, fears to 200, 100 officers and a divisor of 1320, it is 100 * (50 + 355) /
// 1320 = 30. Officers above 100 add nothing, and the result is at least 2 even when no officer is
// left, so callers must also check who is free.
std::int32_t World::patrol_budget(std::int32_t officers) const {
  std::int32_t like = 0, fear = 0;
  for (std::size_t g = 0; g < 4; ++g) {
    like += city_hall.mayor_like[g];
    fear += city_hall.mayor_fear[g];
  }
  const std::int64_t k = std::min(officers, 100);
  const std::int64_t v = k * (((like - fear) >> 2) + 355) / std::max(constant_entry(134, 1320), 1);
  return static_cast<std::int32_t>(std::max<std::int64_t>(2, v));
}

void World::update_police_watch() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  movement.bind_map(m);
  pavement.bind(entities, *m, movement);
  update_police_watch(site_anchor_cells());
}

// Each call counts as one deployment for the countdowns, so an extra call shortens the quiet
// spell. With base 1 and most 4, three calls near a fire give 3, 4 and 4 officers; the eighth
// quiet call in a row brings the count back to 1.
void World::update_police_watch(const std::vector<Cell*>& sites) {
  CellMap* m = city_map();
  if (m == nullptr) return;
  // The fire search is costly and both kinds of watch need its result, so it runs once per site.
  std::vector<std::uint8_t> near_fire(sites.size(), 0);
  for (std::size_t i = 0; i < sites.size(); ++i) near_fire[i] = fire_near_block(*m, *sites[i]) ? 1 : 0;
  for (const std::uint8_t kind : {PoliceWatch::kGuard, PoliceWatch::kPatrol}) {
    for (std::size_t i = 0; i < sites.size(); ++i) {
      const Cell& c = *sites[i];
      const data::BusinessType* type = site_type_record(c);
      if (type == nullptr) continue;
      const std::int32_t base = kind == PoliceWatch::kGuard ? type->mn_pl_g : type->mn_pl_p;
      const std::int32_t most = kind == PoliceWatch::kGuard ? type->mx_pl_g : type->mx_pl_p;
      auto it = std::find_if(police_watch.begin(), police_watch.end(), [&](const PoliceWatch& w) {
        return w.kind == kind && w.x == c.x && w.y == c.y;
      });
      if (it == police_watch.end()) {
        police_watch.push_back({c.x, c.y, kind, base, 8});
        // push_back can invalidate the iterator, so it is taken anew. The new entry then goes
        // through the step below in this same call.
        it = police_watch.end() - 1;
      }
      if (near_fire[i] != 0) {
        it->countdown = 8;
        it->officers = std::min(most, it->officers + 2);
      } else if (--it->countdown < 1) {
        it->officers = base;
      }
    }
  }
}

// The precinct must be a valid index. Appending can move the entities, so a caller must not keep a
// reference to one across this call; the returned index stays good.
std::uint64_t World::mint_officer(std::size_t precinct) {
  const Precinct& p = precincts[precinct];
  Entity e;
  e.category = kCategoryPerson;
  e.subtype = 17;
  e.entity_class = kMintedClass;
  e.gang = -1;
  e.x = p.x;
  e.y = p.y;
  e.sub_x = 48;
  e.sub_y = 48;
  e.body_state = 2;
  e.motion = 1620;
  e.sprite_action = 16;
  // The new man takes his motion and action from the first living officer of his kind, and the
  // fixed values above stand if there is none.
  for (const Entity& other : entities.entities) {
    if (other.category == kCategoryPerson && other.subtype == 17 && other.alive != 0) {
      e.motion = other.motion;
      e.sprite_action = other.sprite_action;
      break;
    }
  }
  // The subtraction wraps in 32 bits and gives tags near the top of the range: 1000 entities, none
  // of them synthetic, give 0xFFC003E8.
  e.tag = static_cast<std::uint32_t>(entities.size() - entities.synthetic_count - 0x400000u);
  if (rng) {
    e.roll_look(appearance, *rng);
    roll_officer_stats(e, setup.opponents(), &tuning_values, false, *this);
  }
  if (movement.actions.loaded()) e.sprite_action = movement.actions.lookup(e.character_kind, 2);
  const std::uint64_t index = entity_index(entities.append(e));
  PolicePostRecord post;
  post.precinct = static_cast<std::int16_t>(precinct);
  post_of[index] = post;
  return index;
}

// Runs in a fixed order: officers go back to their precincts, numbers are made up, and then duties
// are handed out, so that those just returned or made can be chosen too. Without precincts nothing
// happens.
void World::deploy_police() {
  if (precincts.empty()) return;
  return_officers_to_posts(true);
  // Crews are found by their car_patrol duty, so this must run before the loop below sets that
  // duty back to at_precinct.
  stand_down_car_crews();

  std::vector<Entity>& all = entities.entities;
  // Officers without a post join the nearest precinct. One who stands exactly on its cell becomes
  // a regular there; one who does not, or for whom no precinct is found, becomes a rover on
  // patrol.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Entity& e = all[i];
    if (!is_officer(e) || e.alive == 0 || post_of.count(i) != 0) continue;
    PolicePostRecord post;
    const std::int32_t p = nearest_precinct(e.x, e.y);
    post.precinct = static_cast<std::int16_t>(p);
    const bool on_it = p >= 0 && precincts[static_cast<std::size_t>(p)].x == e.x &&
                       precincts[static_cast<std::size_t>(p)].y == e.y;
    post.rover = on_it ? 0 : 1;
    post.duty = on_it ? PostDuty::at_precinct : PostDuty::patrol;
    post_of[i] = post;
  }

  for (auto& [index, post] : post_of) {
    if (index >= all.size()) continue;
    Entity& e = all[index];
    if (!is_officer(e) || e.alive == 0 || in_raid_squad(index)) continue;
    // Regulars lose last week's duty and orders, but one escorting an arrested person keeps both
    // until he is done.
    if (post.rover == 0 && post.duty != PostDuty::at_precinct) {
      const Order* o = orders.current_order(index);
      if (o == nullptr || o->kind != order_kind::kArrestEscort) {
        orders.clear_orders(index);
        post.duty = PostDuty::at_precinct;
        release_patrol_area(index);
      }
    }
    if (post.duty == PostDuty::at_precinct) {
      const Order* o = orders.current_order(index);
      // The patrol and stand orders given in this file carry flag 0x80. Those without it are left
      // in place, and the officer then counts as busy below.
      if (o != nullptr && (o->kind == order_kind::kPatrol || o->kind == order_kind::kStand) && (o->flags & 0x80) != 0) {
        orders.clear_orders(index);
      }
    }
    if (orders.current_order(index) != nullptr) continue;
    if (post.duty == PostDuty::patrol && post.rover != 0) {
      orders.push_order(index, police_order(order_kind::kPatrol, 0x0280));
    } else if (post.precinct >= 0 && static_cast<std::size_t>(post.precinct) < precincts.size()) {
      const Precinct& p = precincts[static_cast<std::size_t>(post.precinct)];
      if (e.x != p.x || e.y != p.y) {
        stand_at(index, p.x, p.y, 48, 48);
      } else if (post.duty == PostDuty::at_precinct) {
        movement.set_standing_pose(e, false, false);
      }
    }
  }

  // Counts each living officer of a precinct, including rovers and those busy elsewhere, so a man
  // out on duty is not replaced.
  std::vector<std::int32_t> counts(precincts.size(), 0);
  for (const auto& [index, post] : post_of) {
    if (index >= all.size() || post.precinct < 0 || static_cast<std::size_t>(post.precinct) >= counts.size()) continue;
    if (is_officer(all[index]) && all[index].alive != 0) ++counts[static_cast<std::size_t>(post.precinct)];
  }
  // Marks where the new men begin, so that they are attached in one go after both rounds of
  // minting.
  const std::uint64_t first_new = entities.size();
  for (std::size_t p = 0; p < precincts.size(); ++p) {
    // A surplus makes n negative and the loop does nothing; officers above the quota stay.
    for (std::int32_t n = precincts[p].officers - counts[p]; n > 0; --n) mint_officer(p);
  }
  // Counted after the quotas are filled, so the men just made are included.
  std::int32_t policemen = 0;
  for (const Entity& e : entities.entities) policemen += is_policeman(e) && e.alive != 0 ? 1 : 0;
  const std::int32_t force = std::min(constant_entry(8, 400), kForceSizeCap);
  // The target is one below the force size: with 400 and 380 living policemen, 399 - 380 = 19 are
  // made.
  if (std::int32_t n = force - 1 - policemen; n > 0) {
    std::size_t largest = 0;
    for (std::size_t p = 1; p < precincts.size(); ++p) {
      // On a tie the earlier precinct stays the largest.
      if (precincts[p].officers > precincts[largest].officers) largest = p;
    }
    for (; n > 0; --n) mint_officer(largest);
  }
  if (entities.size() > first_new && city_map() != nullptr) attach_new_persons(first_new);

  post_police_guards();
}

// Hands the free officers out from one list, and the order of the stages is their priority: watch
// guards, door guards, patrols of watched sites, investigations, car crews and last the patrols of
// random areas. When the list runs out, later stages get nobody. Without a business table, men at
// the precincts' doors and precinct patrols take the place of the stages that need it.
void World::post_police_guards() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  movement.bind_map(m);
  pavement.bind(entities, *m, movement);
  const std::vector<Cell*> sites = site_anchor_cells();
  // The watch must be brought up to date before watch_count reads it for guards and patrols.
  update_police_watch(sites);
  std::vector<Entity>& all = entities.entities;

  std::vector<std::uint64_t> free;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Entity& e = all[i];
    // Free means a living subtype 17 officer, not in custody, a regular at his precinct, with no
    // order and in no raid squad.
    if (e.category != kCategoryPerson || e.subtype != 17 || e.alive == 0 || in_custody(e)) continue;
    const auto it = post_of.find(i);
    if (it == post_of.end() || it->second.duty != PostDuty::at_precinct || it->second.rover != 0) continue;
    if (orders.current_order(i) != nullptr || in_raid_squad(i)) continue;
    free.push_back(i);
  }
  if (free.empty()) return;
  std::size_t cursor = 0;
  const auto left = [&] { return cursor < free.size(); };
  // Moves the cursor and records the duty together, so nobody is handed out twice. It does not
  // check the end of the list; callers must test left() first.
  const auto take = [&](PostDuty duty) {
    const std::uint64_t index = free[cursor++];
    post_of[index].duty = duty;
    return index;
  };

  const auto watch_count = [&](const Cell& c, std::uint8_t kind) {
    for (const PoliceWatch& w : police_watch) {
      if (w.kind == kind && w.x == c.x && w.y == c.y) return w.officers;
    }
    return 0;
  };

  for (const Cell* c : sites) {
    for (std::int32_t t = watch_count(*c, PoliceWatch::kGuard); t > 0 && left(); --t) {
      const std::uint64_t index = take(PostDuty::watch_guard);
      movement.ensure_walker(index);
      movement.reset_walker(index);
      stand_at(index, c->x, c->y, 48, 48);
      Order guard = police_order(order_kind::kGuardLocation, 0x0080);
      guard.target_x = c->x;
      guard.target_y = c->y;
      orders.push_order(index, guard);
    }
  }

  if (business_table != nullptr && rng) {
    for (const Cell* c : sites) {
      // No door guards are posted while the game is being set up.
      if (deploying_in_setup != 0) break;
      const data::BusinessType* type = site_type_record(*c);
      if (type == nullptr || type->fbi_grd <= 0 || !left()) continue;
      PavementAnchor door{c->x, c->y, 48, 48};
      // If no anchor is found, the site's own cell serves as the door, whatever the call left in
      // the variable.
      if (!pavement.nearest_anchor(c->x, c->y, movement, *rng, door)) door = {c->x, c->y, 48, 48};
      // Inside a building the guards share the door's spot; outside, find_guard_spot gives each
      // man his place, going on from the shared cursor.
      const bool inside = movement.building_cell(door.x, door.y);
      GuardCursor spots;
      if (!inside) {
        const auto side = static_cast<std::int32_t>(rng->next() & 3);
        init_guard_cursor(spots, door.x, door.y, static_cast<std::int8_t>(door.sub_x), static_cast<std::int8_t>(door.sub_y),
                          side, *rng);
      }
      std::uint32_t first_id = 0;
      for (std::int32_t n = 0; n < type->fbi_grd && left(); ++n) {
        const std::uint64_t index = take(PostDuty::door_guard);
        // The first man guards the door position itself; the others stand and name him as their
        // target entity. A first_id of 0 means that he has not been chosen yet.
        Order o = police_order(first_id == 0 ? order_kind::kGuardPosition : order_kind::kStand,
                               first_id == 0 ? 0x0081 : 0x0080);
        if (first_id == 0) {
          first_id = entity_id(index);
          o.target_x = static_cast<std::uint16_t>(door.x);
          o.target_y = static_cast<std::uint16_t>(door.y);
          o.target_sub_x = static_cast<std::uint8_t>(door.sub_x);
          o.target_sub_y = static_cast<std::uint8_t>(door.sub_y);
        }
        o.target_entity = first_id;
        int x = door.x, y = door.y, sub_x = door.sub_x, sub_y = door.sub_y;
        if (!inside) movement.find_guard_spot(spots, *rng, x, y, sub_x, sub_y);
        PolicePostRecord& post = post_of[index];
        post.spot_x = static_cast<std::int16_t>(x);
        post.spot_y = static_cast<std::int16_t>(y);
        post.spot_sub_x = static_cast<std::uint8_t>(sub_x);
        post.spot_sub_y = static_cast<std::uint8_t>(sub_y);
        stand_at(index, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(sub_x),
                 static_cast<std::uint8_t>(sub_y));
        Entity& guard = all[index];
        const std::size_t facings =
            guard.sprite_action < movement.animation_sets.size() && !movement.animation_sets[guard.sprite_action].empty()
                ? movement.animation_sets[guard.sprite_action].size()
                : 8;
        std::uint8_t opposite = 0;
        // The vector runs from the site to the guard, so he looks away from the premises. Eight
        // directions are assumed when his action has no animation set.
        facing_from_vector(sign(x - c->x), sign(y - c->y), static_cast<int>(facings), guard.facing, opposite);
        orders.push_order(index, o);
      }
    }
  } else if (business_table == nullptr) {
    for (const Precinct& p : precincts) {
      for (int n = 0; n < 2 && left(); ++n) {
        const std::uint64_t index = take(PostDuty::door_guard);
        stand_at(index, p.x, p.y, 48, 48);
        orders.push_order(index, police_order(order_kind::kStand, 0x0080));
      }
    }
  }

  std::int32_t budget = patrol_budget(static_cast<std::int32_t>(free.size() - cursor));
  last_patrol_budget = budget;
  if (business_table == nullptr && rng) {
    for (std::size_t p = 0; p < precincts.size(); ++p) {
      const auto c = static_cast<std::int32_t>(2 + rng->uniform(5));
      // The budget is shared by the precincts in list order, so later ones may get no patrol.
      for (std::int32_t n = 0; n < c && budget > 0 && left(); ++n, --budget) {
        orders.push_order(take(PostDuty::patrol), police_order(order_kind::kPatrol, 0x0080));
      }
    }
  }

  // Counted because the officers already sent out here are added back when the budget is worked
  // out again below.
  std::int32_t watch_patrols = 0;
  for (const Cell* c : sites) {
    if (!left()) break;
    for (std::int32_t t = watch_count(*c, PoliceWatch::kPatrol); t > 0 && left(); --t) {
      Order patrol = police_order(order_kind::kPatrol, 0x0080);
      const std::int64_t bx = c->x / kBlockCells, by = c->y / kBlockCells;
      // Both corners are the same block, so the patrol keeps to the block of the site.
      patrol.payload = block_area(*m, bx, by, bx, by);
      orders.push_order(take(PostDuty::patrol), patrol);
      ++watch_patrols;
    }
  }

  for (std::size_t k = 0; k < justice.cases.size() && left(); ++k) {
    CrimeCase& c = justice.cases[k];
    // A case needs a suspect or a witness before an officer is spent on it.
    if (!c.police() || c.stage != case_status::kFiled || (c.suspects.empty() && c.witnesses.empty())) continue;
    // Without a gang from 0 to 3, the officer is matched to 128, the value disposition gives when
    // like and fear are equal.
    const int g = c.suspect_gang >= 0 && c.suspect_gang <= 3 ? c.suspect_gang : -1;
    const int target = g >= 0 ? city_values.chief.disposition(g) : 128;
    const std::size_t pick = pick_matched_officer(free, cursor, g, target, entities);
    if (pick >= free.size()) break;
    // Brings the chosen man to the cursor and keeps the rest in order: a, b, c with c chosen
    // becomes c, a, b. He is not used up yet, so if the case falls through he stays free for the
    // next one.
    std::rotate(free.begin() + static_cast<std::ptrdiff_t>(cursor), free.begin() + static_cast<std::ptrdiff_t>(pick),
                free.begin() + static_cast<std::ptrdiff_t>(pick) + 1);
    const std::uint64_t index = free[cursor];
    const Entity& officer = all[index];
    if (!c.suspects.empty()) {
      const Entity* suspect = entities.find(c.suspects.front());
      if (suspect != nullptr && suspect->gang >= 0 && suspect->gang <= 3 &&
          (officer.payroll_bits & (1u << suspect->gang)) != 0) {
        c.stage = case_status::kDropped;
        continue;
      }
    }
    if (!justice.start_investigation(c.id, officer.rank_byte())) continue;
    c.investigator = entity_id(index);
    // Taken only once the investigation has started; the cursor still points at the same man, so
    // the index that take returns is not needed.
    take(PostDuty::investigate);
    Order go = police_order(order_kind::kGoTo, 0x0080);
    go.target_x = c.x;
    go.target_y = c.y;
    orders.push_order(index, go);
    orders.push_order(index, police_order(order_kind::kStand, 0x0080));
  }

  if (business_table != nullptr) {
    guard_post_cells();
    std::vector<std::uint32_t> cars;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (is_police_car(all[i]) && all[i].alive != 0) cars.push_back(entity_id(i));
    }
    // Tells tick_police_cars to build the rides from the orders pushed below, the next time it
    // runs.
    cars_parked = 1;
    std::size_t next_car = 0;
    for (int crew = 0; crew < kCarCrews && left(); ++crew) {
      std::uint32_t first_id = 0;
      for (int n = 0; n < kCrewSize && left(); ++n) {
        const std::uint64_t index = take(PostDuty::car_patrol);
        Order patrol = police_order(order_kind::kPatrol, 0x0080);
        // The end is inclusive and so one block too far on each axis; block_area cuts it off, and
        // the whole map is marked.
        patrol.payload = block_area(*m, 0, 0, m->blocks_w, m->blocks_h);
        if (first_id == 0) {
          first_id = entity_id(index);
          // Cars go to the crews' leaders in entity order. When there are more crews than cars,
          // the later leaders are given none.
          if (next_car < cars.size()) patrol.amount = static_cast<std::int32_t>(cars[next_car++]);
        } else {
          patrol.target_entity = first_id;
        }
        orders.push_order(index, patrol);
      }
    }

    // With fewer than 4 blocks on a side, the division below would give uniform a range of 0.
    if (m->blocks_w >= 4 && m->blocks_h >= 4 && rng) {
      budget = patrol_budget(static_cast<std::int32_t>(free.size() - cursor) + watch_patrols);
      last_patrol_budget = budget;
      for (; budget > 0 && left(); --budget) {
        // Areas are 4 by 4 blocks on a fixed grid: a draw of 1 covers blocks 4 to 7.
        const std::int64_t bx = 4 * static_cast<std::int64_t>(rng->uniform(m->blocks_w / 4));
        const std::int64_t by = 4 * static_cast<std::int64_t>(rng->uniform(m->blocks_h / 4));
        Order patrol = police_order(order_kind::kPatrol, 0x0080);
        patrol.payload = block_area(*m, bx, by, bx + 3, by + 3);
        orders.push_order(take(PostDuty::patrol), patrol);
      }
    }
  }
}

// Takes each crew member off his journey and out of his car. Clearing cars_parked as well keeps
// the tick from building rides again out of the old orders.
void World::stand_down_car_crews() {
  for (const auto& [index, post] : post_of) {
    if (post.duty != PostDuty::car_patrol || index >= entities.size()) continue;
    driving.drop_journeys_of(entities, index, movement);
    Entity& e = entities.entities[index];
    entities.set_in_vehicle(e, 0);
    e.vehicle = 0;
  }
  police_rides.clear();
  cars_parked = 0;
}

// Parks the police cars in growing square rings around the largest precinct, or around the cell
// with the highest officer count when there are no precincts. That second choice needs at least 4
// officers on the cell. Cars still left after the last ring stay where they are.
void World::guard_post_cells() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  std::int64_t cx = 0, cy = 0;
  if (!precincts.empty()) {
    std::size_t largest = 0;
    for (std::size_t p = 1; p < precincts.size(); ++p) {
      if (precincts[p].officers > precincts[largest].officers) largest = p;
    }
    cx = precincts[largest].x;
    cy = precincts[largest].y;
  } else {
    const std::vector<Precinct> cells = officer_cells(entities);
    const auto best = std::max_element(cells.begin(), cells.end(),
                                       [](const Precinct& a, const Precinct& b) { return a.officers < b.officers; });
    if (best == cells.end() || best->officers <= 3) return;
    cx = best->x;
    cy = best->y;
  }
  const std::int64_t w = m->width_cells(), h = m->height_cells();
  // One byte per cell, row by row: on a map 100 cells wide, (5, 2) is entry 205. Police cars are
  // left out, since they are the ones being moved.
  std::vector<std::uint8_t> occupied(static_cast<std::size_t>(w * h), 0);
  for (const Entity& e : entities.entities) {
    if (e.category == kCategoryVehicle && !is_police_car(e) && e.x < w && e.y < h) {
      occupied[static_cast<std::size_t>(e.y * w + e.x)] = 1;
    }
  }
  struct Parking {
    std::uint8_t sub_x, sub_y, facing;
  };
  static constexpr Parking kParking[4] = {{52, 48, 8}, {44, 48, 0}, {48, 52, 12}, {48, 44, 4}};
  std::size_t car = 0;
  // Steps past the car it returns, so each living police car comes up once, in entity order.
  const auto next_car = [&]() -> Entity* {
    for (; car < entities.size(); ++car) {
      Entity& e = entities.entities[car];
      if (is_police_car(e) && e.alive != 0) return &entities.entities[car++];
    }
    return nullptr;
  };
  Entity* parking = next_car();
  for (std::int64_t r = 1; r <= kParkingRings && parking != nullptr; ++r) {
    for (std::int64_t dy = -r; dy <= r && parking != nullptr; ++dy) {
      for (std::int64_t dx = -r; dx <= r && parking != nullptr; ++dx) {
        // Keeps just the ring's edge: for r = 2 that is 16 of the 25 cells. Each cell thus comes
        // up once, so two police cars cannot get the same one, although parked cars are not marked
        // as occupied.
        if (std::max(std::llabs(dx), std::llabs(dy)) != r) continue;
        const std::int64_t x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= w || y >= h || occupied[static_cast<std::size_t>(y * w + x)] != 0) continue;
        const Cell* c = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (c == nullptr || c->kind != 0) continue;
        // The top bit is dropped first. Shape 0x8A becomes 10, which is allowed, and 10 & 3 = 2
        // picks the third parking spot.
        const std::uint8_t code = c->shape & 0x7F;
        if (!(code <= 3 || (code >= 8 && code <= 11))) continue;
        const Parking& spot = kParking[code & 3];
        entities.set_place(*parking, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), spot.sub_x, spot.sub_y);
        parking->facing = spot.facing;
        parking = next_car();
      }
    }
  }
}

}  // namespace vyr::core
