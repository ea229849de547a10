// Succession: the weekly gate that measures a computer gang that lost its
// boss, its money or its men against its rivals; the survive path that
// crowns successors from the gang's own men and may split it in two; and
// elimination.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/ai/gang_task.h"
#include "core/economy/armoury.h"
#include "core/economy/premises_builder.h"
#include "core/world/cell_ops.h"
#include "core/world/det_sort.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kSubtypeLieutenant = 28;
constexpr std::uint8_t kSubtypeHood = 29;
constexpr std::uint8_t kSubtypeBoss = 31;
// Role and subtype are separate fields that reuse numbers: 31 means a boss as a subtype but a
// hired man as a role, so compare each constant only with its own field.
constexpr std::uint16_t kRoleHired = 31;
constexpr std::uint16_t kRoleHood = 29;
constexpr std::uint8_t kUncountedClass = 15;
constexpr std::uint8_t kOfficePremises = 10;
constexpr std::uint16_t kShutdownFlag = 0x080;
constexpr std::uint8_t kWorksRunning = 3;
constexpr std::uint8_t kOwnStanding = 106;
// The gate's log text spells out this floor as "floor 2000", so change the two together.
constexpr std::int64_t kCashFloor = 2000;
constexpr int kPoolFloor = 3;
constexpr int kUnclaimedFloor = 100;
// The armoury slots a split divides, in the order it divides them.
constexpr std::array<std::size_t, 6> kSplitSlots{7, 0, 1, 6, 2, 5};
// Must stay one of the slots in kSplitSlots, because run_succession grants the successor's stock
// inside the loop over that list.
constexpr std::size_t kSuccessorStockSlot = 5;

// Dead men still count here; use living_member where only the living matter. The cleanup passes
// rely on the wider test to reach every person of the gang.
bool member_of(const Entity& e, int g) { return e.category == kCategoryPerson && e.gang == g; }
bool living_member(const Entity& e, int g) { return member_of(e, g) && e.alive != 0; }
bool counted_lieutenant(const Entity& e) {
  return e.subtype == kSubtypeLieutenant && e.entity_class != kUncountedClass;
}
bool hired_lieutenant(const Entity& e) { return counted_lieutenant(e) && e.role == kRoleHired; }

// A demoted lieutenant: a hood without a commander, a crew or a team name.
void demote_to_hood(EntityStore& entities, Entity& e) {
  entities.set_subtype(e, kSubtypeHood);
  e.role = kRoleHood;
  e.commander = 0;
  e.crew_slot = 0;
  e.crew_leader_id = 0;
  e.crew_list.clear();
  e.team_name.clear();
  e.reserve_lieutenant = 0;
}

// Clears one bit of the mask: with mask 1011 in binary and gang 1, 1001 is left. The shift needs g
// at zero or above, so callers check the range first.
void forget_gang(Cell& c, int g) { c.known_mask = static_cast<std::uint8_t>(c.known_mask & ~(1u << g)); }

// A tuning table too short to hold entry n gives the fallback instead of a read past the end.
std::int32_t tuning(const std::vector<std::int32_t>& values, std::size_t n, std::int32_t fallback) {
  return n < values.size() ? values[n] : fallback;
}

// A man's worth as a successor.
int successor_rank(const Entity& e) { return e.intelligence() + 4 * e.stats[kSkillOrganization]; }

// The first of the crew with the best rank; the crew's size when empty.
std::size_t pick_successor(const World& w, const std::vector<std::uint64_t>& crew) {
  std::size_t best = crew.size();
  for (std::size_t k = 0; k < crew.size(); ++k) {
    // The first test stops crew[best] from being read while best still points past the end. The
    // strict comparison leaves a tie with the earlier man.
    if (best == crew.size() ||
        successor_rank(w.entities.entities[crew[k]]) > successor_rank(w.entities.entities[crew[best]])) {
      best = k;
    }
  }
  return best;
}

// The headquarters premises of a successor: the first running Office, else
// the first running premises; the list's size when there is none.
std::size_t pick_headquarters(const std::vector<Cell*>& premises) {
  // The order of the list decides between equal candidates, so the gate sorts the premises by
  // distance before they get here. The returned index holds only until the list is next changed.
  for (std::size_t k = 0; k < premises.size(); ++k) {
    if (premises[k]->premises.type == kOfficePremises && premises[k]->premises.setup_state == 0) return k;
  }
  for (std::size_t k = 0; k < premises.size(); ++k) {
    if (premises[k]->premises.setup_state == 0) return k;
  }
  return premises.size();
}

template <class T>
void erase_value(std::vector<T>& list, const T& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The business building a headquarters premises is linked to, when it is
// one of kind 3.
Cell* linked_building(CellMap& map, const Cell& hq) {
  Cell* link = map.cell_at(hq.premises.link_x, hq.premises.link_y);
  return link != nullptr && link->kind == 3 ? link : nullptr;
}

// The first `keep` items stay; the rest are returned.
template <class T>
std::vector<T> cut(std::vector<T>& list, std::int64_t share) {
  // The share is a percentage, rounded down: 7 items at 60 keep 4 and return 3. A share above 100
  // keeps the whole list, and zero or less returns all of it.
  const std::size_t keep = std::min(list.size(), static_cast<std::size_t>(std::max<std::int64_t>(
                                                     static_cast<std::int64_t>(list.size()) * share / 100, 0)));
  std::vector<T> rest(list.begin() + static_cast<std::ptrdiff_t>(keep), list.end());
  list.resize(keep);
  return rest;
}

}  // namespace

void World::hand_over_premises(Cell& cell, int new_gang) {
  CellMap* m = city_map();
  if (m == nullptr) return;
  // The old owner's bit has to go before set_cell_gang replaces owner_gang, since afterwards
  // nothing here tells whose bit it was. The range test also keeps an unowned cell's -1 out of the
  // shift.
  if (cell.owner_gang >= 0 && cell.owner_gang <= 3) forget_gang(cell, cell.owner_gang);
  set_cell_gang(*m, cell, new_gang);
  cell.manager_id = 0;
  if (new_gang >= 0 && new_gang <= 3) mark_site_known(*m, cell.x, cell.y, static_cast<std::uint32_t>(new_gang));
}

// Sorts the gang's usable cells into five lists, each cell landing in one list at most. The lists
// hold pointers into the map's cells, so they are good only while that container is not resized.
GangAssets World::collect_gang_assets(int g) {
  GangAssets out;
  CellMap* m = city_map();
  if (m == nullptr || g < 0 || g > 3) return out;
  for (Cell& c : m->cells) {
    if (c.has_anchor() || c.works_kind == kWorksRunning || (c.flags & kShutdownFlag) != 0 || c.closed_weeks != 0) {
      continue;
    }
    // A cell with premises is judged by the premises' owner alone and never falls through to the
    // building lists, even when the gang owns the building around it.
    if (c.has_premises != 0) {
      if (c.premises.owner_gang == g && (c.kind == 2 || c.kind == 3 || c.kind == 9)) out.premises.push_back(&c);
      continue;
    }
    if (c.kind == 3 || c.kind == 9) {
      if (c.owner_gang == g) {
        out.buildings.push_back(&c);
      } else if (c.protector_gang == g && c.works_kind == 0) {
        out.protected_businesses.push_back(&c);
      }
    } else if (c.kind == 6 && c.owner_gang == g) {
      out.warehouses.push_back(&c);
    } else if (c.kind == 7 && c.owner_gang == g) {
      out.charities.push_back(&c);
    }
  }
  return out;
}

// Turns the hired lieutenants and those under them into hoods and returns the number of hoods fit
// to carry on. It changes men, orders and hire registers as it goes, so the gate calls it only
// once the gang has passed the comparison with its rivals.
int World::prepare_succession_pool(int g) {
  if (g < 0 || g > 3) return 0;
  // Indexed like the entities: 1 marks a demoted hired lieutenant, 2 a lieutenant demoted because
  // his commander was marked, and 0 everyone else.
  std::vector<std::uint8_t> mark(entities.size(), 0);
  const std::vector<std::uint8_t> managers = premises_manager_mask(city_map(), entities.size());
  const auto demote = [&](std::uint64_t i, std::uint8_t m) {
    return_member_items(g, i);
    demote_to_hood(entities, entities.entities[i]);
    stand_down_member(i, kRoleHood);
    mark[i] = m;
  };
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (living_member(e, g) && hired_lieutenant(e) && e.parked == 0) demote(i, 1);
  }
  // Commander ids start at 1 and 0 means none, so id n is looked up at mark[n - 1].
  const auto marked = [&](std::uint32_t id) { return id != 0 && id <= mark.size() ? mark[id - 1] : 0; };
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    // A lieutenant who manages premises keeps his rank here even when his commander was demoted;
    // run_succession demotes him later if the gang gets that far.
    if (!living_member(e, g) || !counted_lieutenant(e) || mark[i] != 0 || managers[i] != 0) continue;
    if (marked(e.commander) != 0) demote(i, 2);
  }
  for (Entity& e : entities.entities) {
    if (!member_of(e, g) || marked(e.commander) == 0) continue;
    // Living crew men of a hired lieutenant are parked, which leaves them out of the pool and gets
    // them released at the end of run_succession. Men under a lieutenant with mark 2 only lose
    // their commander and still count.
    if (e.alive != 0 && marked(e.commander) == 1 && e.in_crew != 0) e.parked = 1;
    e.in_crew = 0;
    e.commander = 0;
  }
  int pool = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (!living_member(e, g) || e.subtype != kSubtypeHood || e.parked != 0) continue;
    orders.clear_orders(i);
    ++pool;
  }
  for (const std::uint32_t id : hire_registers[static_cast<std::size_t>(g)]) {
    const Entity* e = entities.find(id);
    // Only living people without a gang go back to the common pool, and the search below keeps an
    // id from being listed there twice.
    if (e == nullptr || e->alive == 0 || e->gang >= 0) continue;
    if (std::find(hood_pool.begin(), hood_pool.end(), id) == hood_pool.end()) hood_pool.push_back(id);
  }
  hire_registers[static_cast<std::size_t>(g)].clear();
  return pool;
}

// Makes the entity at index person the boss of slot s with hq as headquarters. With take_over the
// slot also inherits the stance of gang from and has its business state reset; without it the
// gang's own cash, lanes and staff stay as they are. Handing over the building linked to hq is
// left to the caller.
void World::install_successor(int s, std::uint64_t person, Cell& hq, bool take_over, int from) {
  if (s < 0 || s > 3 || static_cast<std::size_t>(s) >= gangs.size() || person >= entities.size()) return;
  const auto si = static_cast<std::size_t>(s);
  orders.clear_orders(person);
  Entity& e = entities.entities[person];
  e.gang = s;
  entities.set_subtype(e, kSubtypeBoss);
  e.commander = 0;
  e.crew_slot = 0;
  e.wage = 0;
  e.expected_wage = 0;
  e.last_wage = 0;
  boss_ids[si] = entity_id(person);
  // The justice and muster parts keep their own copies of the boss ids, so every change to
  // boss_ids in these functions is followed by both copies.
  std::copy(std::begin(boss_ids), std::end(boss_ids), justice.boss_ids);
  std::copy(std::begin(boss_ids), std::end(boss_ids), muster.boss_ids);

  GangRecord& t = gangs[si];
  if (take_over && from >= 0 && static_cast<std::size_t>(from) < gangs.size()) {
    const GangRecord& o = gangs[static_cast<std::size_t>(from)];
    t.hostility_start = o.hostility_start;
    t.stance = o.stance;
    t.stance_start = o.stance_start;
    t.stance_weight = o.stance_weight;
    // A new slot starts with no cash and an empty armoury because run_succession adds the
    // split-off's part to it. In the gang's own slot both must survive this call, as
    // run_succession reads them afterwards to work out the division.
    if (s != from) {
      t.cash = 0;
      armoury[si] = {};
    }
    t.lanes = GangLanes{};
    t.goods = GangGoods{};
    t.goods.returned[0] = -1;
    t.vehicle_count = 0;
    t.pool_vehicles = 0;
    t.weekly_income = {};
    t.accountant_id = 0;
    t.lawyer_id = 0;
    hire_registers[si].clear();
  }
  city_hall.in_race[si] = 0;
  t.human = 0;
  t.active = 1;
  t.elimination_week = 0;
  // The new gang's standing towards each of the four gangs comes from the man's own likes; the
  // entry for his own slot is then overwritten with a fixed value.
  for (std::size_t k = 0; k < 4; ++k) t.hostility[k] = e.like[k];
  t.hostility[si] = kOwnStanding;
  t.hostility_history = {};

  t.ai_profile = AiProfile::from_bytes(kAiProfiles[ai_profile_row(rng ? rng->next() : 0, setup.opponents())]);

  t.heat = 0;
  t.intruders_noticed = 0;
  t.intruders_in_territory = 0;
  e.notoriety = 0;
  restart_gang_tasks(task_roots[si]);
  hq.premises.owner_gang = static_cast<std::int8_t>(s);
  t.hq_x = t.home_x = hq.x;
  t.hq_y = t.home_y = hq.y;
}

// Divides the gang's men between two possible successors, then splits its property in proportion
// to the men who follow each. pool must be the count from prepare_succession_pool. With given, the
// caller's lists are used and cut down in place. A false return means that nobody leads slot g any
// more and the caller has to eliminate the gang.
bool World::run_succession(int g, std::uint32_t old_boss, const std::string& old_name, int pool, GangAssets* given) {
  CellMap* m = city_map();
  if (m == nullptr || g < 0 || g > 3 || static_cast<std::size_t>(g) >= gangs.size()) return false;
  const auto gi = static_cast<std::size_t>(g);
  const std::int32_t release_above = tuning(tuning_values, 126, 192);
  const std::int32_t split_margin = tuning(tuning_values, 127, 64);
  const std::int32_t successor_stock = tuning(tuning_values, 4, 3);

  std::array<bool, 4> free{};
  for (std::size_t s = 0; s < 4; ++s) free[s] = s >= gangs.size() || gangs[s].active == 0;
  // The gang's own slot counts as free until the first successor is installed, so a free count
  // above 1 means that some other slot is open too.
  free[gi] = true;
  const auto free_count = [&] { return std::count(free.begin(), free.end(), true); };

  // The candidates: the hoods, then the lieutenants, demoted on the spot.
  const GangRecord& record = gangs[gi];
  std::vector<std::uint64_t> candidates;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (living_member(e, g) && e.subtype == kSubtypeHood && e.parked == 0) candidates.push_back(i);
  }
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& e = entities.entities[i];
    // Hired lieutenants still left here are the parked ones, since prepare_succession_pool has
    // demoted the others. They are no candidates and are released near the end.
    if (!living_member(e, g) || !counted_lieutenant(e) || e.role == kRoleHired) continue;
    const std::uint32_t id = entity_id(i);
    // Before he becomes a candidate, every reference to his id as manager, commander or patrol
    // leader is dropped, so that none still points to a man who is now a hood.
    for (Cell& c : m->cells) {
      if (c.manager_id == id && c.kind >= 1 && c.kind <= 10) c.manager_id = 0;
    }
    for (Entity& other : entities.entities) {
      if (other.commander == id) other.commander = 0;
    }
    patrol_areas.erase(id);
    demote_to_hood(entities, e);
    e.carried_counts = {};
    stand_down_member(i, kRoleHood);
    end_member_journey(i);
    // A man under arrest or held stays where he is. The others are put at the headquarters, unless
    // its coordinates are negative, which the casts would turn into large positions.
    if (!arrested_or_held(e) && record.hq_x >= 0 && record.hq_y >= 0) {
      orders.clear_orders(i);
      entities.set_place(e, static_cast<std::uint16_t>(record.hq_x), static_cast<std::uint16_t>(record.hq_y), 48, 48);
      movement.cancel_walk(i);
      if (rng) movement.wander(e, i, *rng);
    }
    candidates.push_back(i);
  }

  // Both lists hold entity indexes, not ids, and are used after the old boss is removed, so
  // remove_entity must not shift the other entities.
  std::vector<std::uint64_t> kept, split;
  for (const std::uint64_t i : candidates) {
    Entity& e = entities.entities[i];
    e.commander = 0;
    orders.clear_orders(i);
    // The release test comes first. With the default margin of 64, a like of 120 and a fear of 40
    // give 80 and put the man in the split group, while 110 and 50 give 60 and keep him. If no
    // other slot is free, nobody goes to the split group.
    if (e.loyalty_level > release_above) {
      release_member(i, false);
    } else if (e.like[gi] - e.fear[gi] > split_margin && free_count() > 1) {
      split.push_back(i);
    } else {
      kept.push_back(i);
    }
  }

  GangAssets fresh;
  if (given == nullptr) fresh = collect_gang_assets(g);
  GangAssets& assets = given != nullptr ? *given : fresh;

  if (Entity* boss = entities.find(old_boss); boss != nullptr && boss->category == kCategoryPerson) {
    remove_entity(entity_index(old_boss));
  }
  boss_ids[gi] = 0;
  std::copy(std::begin(boss_ids), std::end(boss_ids), justice.boss_ids);
  std::copy(std::begin(boss_ids), std::end(boss_ids), muster.boss_ids);
  // Saved now because record refers to the live slot, and a take-over into that same slot clears
  // both ids; the cleanup needs them to release these two people.
  const std::uint32_t old_accountant = record.accountant_id;
  const std::uint32_t old_lawyer = record.lawyer_id;

  // The first successor takes over the gang in its own slot.
  bool first = false;
  std::uint64_t first_person = 0;
  const std::size_t pick = pick_successor(*this, kept);
  const std::size_t hq_at = pick_headquarters(assets.premises);
  if (pick < kept.size() && hq_at < assets.premises.size()) {
    Cell& hq = *assets.premises[hq_at];
    hq.premises.type = kOfficePremises;
    // The headquarters and its linked building leave the lists before the shares are cut, so
    // neither can be passed to the split-off or closed.
    assets.premises.erase(assets.premises.begin() + static_cast<std::ptrdiff_t>(hq_at));
    if (Cell* link = linked_building(*m, hq)) erase_value(assets.buildings, link);
    first_person = kept[pick];
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(pick));
    // Installed without take_over, so the cash and stock in this slot stay in place until they are
    // divided further down.
    install_successor(g, first_person, hq, false, g);
    free[gi] = false;
    first = true;
  } else {
    // With no candidate or no running premises there is no first successor, and the men who would
    // have followed him are released. The emptied list also keeps the first share at zero.
    for (const std::uint64_t i : kept) release_member(i, false);
    kept.clear();
  }

  // The second successor splits off into a free slot.
  bool built = false;
  int target = -1;
  const std::size_t pick2 = pick_successor(*this, split);
  const std::size_t hq2_at = pick_headquarters(assets.premises);
  const auto first_free = static_cast<std::size_t>(std::find(free.begin(), free.end(), true) - free.begin());
  if (pick2 < split.size() && hq2_at < assets.premises.size() && free_count() > 0) {
    const std::size_t slot = first_free + 1;
    // The gang's own slot may be used only if no first successor holds it; any other slot must be
    // inactive.
    const bool fits = slot < 4 && slot < gangs.size() &&
                      ((slot == gi && !first) || gangs[slot].active == 0);
    sim_log("succession: g%zu second successor, free byte %zu -> slot %zu%s", gi, first_free, slot,
            fits ? "" : " (would orphan a command: CHOICE, not built)");
    if (fits) {
      target = static_cast<int>(slot);
      Cell& hq = *assets.premises[hq2_at];
      hq.premises.type = kOfficePremises;
      assets.premises.erase(assets.premises.begin() + static_cast<std::ptrdiff_t>(hq2_at));
      Cell* link = linked_building(*m, hq);
      if (link != nullptr) erase_value(assets.buildings, link);
      // The index is copied out before the erase, and the successor himself then no longer counts
      // among his followers.
      const std::uint64_t second = split[pick2];
      split.erase(split.begin() + static_cast<std::ptrdiff_t>(pick2));
      install_successor(target, second, hq, true, g);
      if (link != nullptr) hand_over_premises(*link, target);
      for (const std::uint64_t i : split) {
        Entity& e = entities.entities[i];
        e.gang = target;
        e.commander = 0;
        e.crew_slot = 0;
      }
      built = true;
    }
  }
  // Without a second successor the whole split group leaves the gang, and its empty list gives a
  // second share of zero.
  if (!built) {
    for (const std::uint64_t i : split) release_member(i, false);
    split.clear();
  }

  const bool ends_in_own = !first && built && target == g;
  std::int64_t share1 = 0, share2 = 0;
  if (pool >= 1) {
    // The crowned men are already out of both lists. With a pool of 10, seven kept men leave 6
    // followers and a share of 60, and three split men leave 2 and a share of 20. An empty pool
    // skips the division by zero.
    if (first && !ends_in_own) share1 = static_cast<std::int64_t>(kept.size()) * 100 / pool;
    if (built) share2 = static_cast<std::int64_t>(split.size()) * 100 / pool;
  }

  // The split-off's part of every list, of the driverless cars, the stock
  // and the cash.
  GangAssets part;
  // What stays in assets belongs to the first successor and part takes the rest. A first share of
  // zero therefore moves every entry into part.
  part.premises = cut(assets.premises, share1);
  part.buildings = cut(assets.buildings, share1);
  part.protected_businesses = cut(assets.protected_businesses, share1);
  part.warehouses = cut(assets.warehouses, share1);
  part.charities = cut(assets.charities, share1);
  std::vector<std::uint64_t> cars = gang_vehicles(g, 0);
  std::vector<std::uint64_t> kept_cars;
  // Cars are drawn at random, rounded down: 5 cars at a share of 60 keep 3. Without a random
  // generator none are kept, and all stay in cars for the split-off or for removal.
  std::int64_t keep_cars = static_cast<std::int64_t>(cars.size()) * share1 / 100;
  for (; keep_cars > 0 && !cars.empty() && rng; --keep_cars) {
    const std::size_t k = rng->next() % cars.size();
    kept_cars.push_back(cars[k]);
    cars.erase(cars.begin() + static_cast<std::ptrdiff_t>(k));
  }
  ArmouryRow& stock = armoury[gi];
  // Both arrays are indexed by position in kSplitSlots, not by armoury slot.
  std::array<std::int32_t, kSplitSlots.size()> kept_stock{}, split_stock{};
  for (std::size_t k = 0; k < kSplitSlots.size(); ++k) {
    const std::int32_t have = stock[kSplitSlots[k]];
    // At a share of 60, a slot holding 25 keeps 15 and leaves 10 for the split-off.
    kept_stock[k] = share1 >= 1 ? static_cast<std::int32_t>(have * share1 / 100) : 0;
    // A first successor without a share still gets a small fixed stock in this one slot. It comes
    // on top: the split-off's figure is still the full amount.
    if (share1 < 1 && first && kSplitSlots[k] == kSuccessorStockSlot) kept_stock[k] = successor_stock;
    split_stock[k] = have - (share1 >= 1 ? kept_stock[k] : 0);
  }
  const std::int64_t cash = gangs[gi].cash;
  const std::int64_t kept_cash = share1 >= 1 ? cash * share1 / 100 : 0;
  // Taken as the remainder, so rounding loses nothing: $3333 at a share of 60 keeps $1999 and
  // leaves $1334.
  const std::int64_t split_cash = cash - kept_cash;

  // A second share of 1 or more implies that a split-off was built, so target is a valid slot
  // here.
  if (share2 >= 1) {
    const auto ti = static_cast<std::size_t>(target);
    for (auto* list : {&part.buildings, &part.warehouses, &part.charities}) {
      for (Cell* c : *list) hand_over_premises(*c, target);
    }
    for (Cell* c : part.protected_businesses) {
      forget_gang(*c, g);
      set_building_gang(*m, *c, target);
    }
    for (Cell* c : part.premises) c->premises.owner_gang = static_cast<std::int8_t>(target);
    for (std::size_t k = 0; k < kSplitSlots.size(); ++k) armoury[ti][kSplitSlots[k]] += split_stock[k];
    for (const std::uint64_t i : cars) {
      Entity& car = entities.entities[i];
      car.gang = target;
      car.holder = 0;
      car.assigned_member = 0;
      car.hold_stamp = next_vehicle_number(entities);
      ++gangs[ti].pool_vehicles;
    }
    gangs[ti].cash += split_cash;
  } else if (built) {
    armoury[static_cast<std::size_t>(target)][kSuccessorStockSlot] = successor_stock;
  }
  if (ends_in_own && share2 < 1) {
    gangs[gi].cash = 0;
    stock = {};
  }

  if (split_cash < 0) {
    succession_notes.push_back({SuccessionNote::kBroke, old_boss, old_name});
  } else if (first) {
    std::string given_name, second_name, surname;
    member_name_parts(g, entity_id(first_person), given_name, second_name, surname);
    succession_notes.push_back(
        {SuccessionNote::kSuccessor, old_boss, surname.empty() ? given_name : given_name + " " + surname});
  }
  sim_log("succession: g%zu survive path: pool %d, kept %zu, split-off %zu, first %d (share %d), second slot %d "
          "(share %d)",
          gi, pool, kept.size() + (first ? 1 : 0), split.size() + (built ? 1 : 0), first ? 1 : 0,
          static_cast<int>(share1), target, static_cast<int>(share2));

  // Property may already have gone to a split-off in another slot by now; the elimination that
  // follows deals with what still belongs to g.
  if (!first && !ends_in_own) return false;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (!member_of(e, g)) continue;
    const std::uint32_t id = entity_id(i);
    const bool other_boss = e.subtype == kSubtypeBoss && id != boss_ids[gi];
    // Releases the old staff, the hired lieutenants, the parked men and any boss other than the
    // one now in boss_ids. The new boss is spared only because install_successor has already
    // stored his id there.
    if (id == old_accountant || id == old_lawyer || hired_lieutenant(e) || other_boss || e.parked != 0) {
      release_member(i, false);
    }
  }
  // Nobody took over the part cut off, so its buildings lose their owner and its premises close.
  // Its protected businesses are dealt with by the sweep below.
  if (share2 < 1) {
    for (auto* list : {&part.buildings, &part.warehouses, &part.charities}) {
      for (Cell* c : *list) {
        forget_gang(*c, g);
        c->owner_gang = -1;
        c->manager_id = 0;
        c->control = {};
      }
    }
    for (Cell* c : part.premises) close_business(c->x, c->y);
  }
  for (Cell& c : m->cells) {
    if (c.kind < 1 || c.kind > 10) continue;
    if (c.protector_gang == g) {
      forget_gang(c, g);
      // One protected cell takes one off its block's presence. The test above zero matters because
      // the count is an unsigned byte and would wrap to 255.
      if (std::uint8_t* p = m->presence_at(c.x / kBlockCells, c.y / kBlockCells); p != nullptr && p[gi] > 0) --p[gi];
      c.known_mask = 0;
      c.protector_gang = 255;
      c.protection_fee = 0;
    }
    forget_gang(c, g);
  }
  if (!ends_in_own) {
    gangs[gi].cash = kept_cash;
    for (const std::uint64_t i : cars) {
      // Cars handed to a split-off already carry its gang number and are skipped; only the
      // unclaimed ones are removed.
      if (entities.entities[i].gang == g) remove_vehicle(i);
    }
    // Only the slots a split divides are rewritten; the rest of the armoury row is left as it was.
    for (std::size_t k = 0; k < kSplitSlots.size(); ++k) stock[kSplitSlots[k]] = kept_stock[k];
    gangs[gi].pool_vehicles = static_cast<std::int32_t>(kept_cars.size());
  }
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (member_of(entities.entities[i], g)) orders.clear_orders(i);
  }
  return true;
}

// Ends the gang and clears what it holds: boss, men, vehicles, territory, stock and its place in
// the race. The reason flags and the strength only feed the log line. Without a map the territory
// steps are skipped, but the gang still ends.
void World::eliminate_gang(int g, bool boss_gone, bool broke, bool empty, int strength) {
  CellMap* m = city_map();
  if (g < 0 || g > 3 || static_cast<std::size_t>(g) >= gangs.size()) return;
  const auto gi = static_cast<std::size_t>(g);
  GangRecord& record = gangs[gi];
  sim_log("elimination: gang %zu '%s' collapses (boss_gone %d, broke %d, empty %d; cash $%lld, strength %d)", gi,
          record.name.c_str(), boss_gone ? 1 : 0, broke ? 1 : 0, empty ? 1 : 0, static_cast<long long>(record.cash),
          strength);
  record.active = 0;
  hire_registers[gi].clear();
  // The field has 16 bits, so week 70000 is stored as 65535 instead of wrapping round to 4464.
  record.elimination_week = static_cast<std::uint16_t>(std::min<std::uint32_t>(week, 65535));
  boss_ids[gi] = 0;
  std::copy(std::begin(boss_ids), std::end(boss_ids), justice.boss_ids);
  std::copy(std::begin(boss_ids), std::end(boss_ids), muster.boss_ids);
  if (m != nullptr) {
    for (Cell& c : m->cells) {
      if (c.owner_gang == g) forget_gang(c, g);
    }
  }
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& e = entities.entities[i];
    if (!member_of(e, g)) continue;
    release_member(i, false);
    // The gang number is cleared here for the dead as well as the living, so no person is left
    // that member_of would match.
    e.gang = -1;
    e.wage = 0;
    e.commander = 0;
  }
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category == kCategoryVehicle && e.gang == g) remove_vehicle(i);
  }
  if (m != nullptr) {
    // Positions are gathered first and the businesses closed after the sweep, so close_business
    // does not run while the cells are being walked.
    std::vector<CellPos> closing;
    for (Cell& c : m->cells) {
      if (c.protector_gang == g) {
        forget_gang(c, g);
        c.protector_gang = 255;
        c.protection_level = 0;
      }
      if (c.owner_gang == g) {
        forget_gang(c, g);
        c.owner_gang = -1;
        c.manager_id = 0;
        c.control = {};
      }
      if (c.has_premises != 0 && c.premises.owner_gang == g) closing.push_back({c.x, c.y});
    }
    for (const CellPos& at : closing) close_business(at.x, at.y);
    for (std::uint32_t by = 0; by < m->blocks_h; ++by) {
      for (std::uint32_t bx = 0; bx < m->blocks_w; ++bx) {
        // Presence is zeroed for the gang on every block at once, so the sweep above needs no
        // count per cell.
        if (std::uint8_t* p = m->presence_at(bx, by)) p[gi] = 0;
      }
    }
  }
  armoury[gi] = {};
  record.vehicle_count = 0;
  record.pool_vehicles = 0;
  record.specialist_search = 0;
  record.lanes = GangLanes{};
  record.goods = GangGoods{};
  city_hall.in_race[gi] = 0;
}

void World::run_succession_gate() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  const std::size_t n = std::min<std::size_t>(gangs.size(), 4);
  // Members and unclaimed blocks are counted once, before any gang is judged, and are not
  // refreshed when one falls during this run. The strengths further down are counted anew for each
  // gang.
  std::array<int, 4> members{};
  for (const Entity& e : entities.entities) {
    if (e.category == kCategoryPerson && e.alive != 0 && !in_custody(e) && e.gang >= 0 && e.gang <= 3) {
      ++members[static_cast<std::size_t>(e.gang)];
    }
  }
  int unclaimed = 0;
  for (std::uint32_t by = 0; by < m->blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < m->blocks_w; ++bx) {
      const std::uint8_t* p = m->presence_at(bx, by);
      if (p != nullptr && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0) ++unclaimed;
    }
  }
  // The gangs in play when the counts were taken: a split-off the gate
  // makes this week has no count yet and is measured from next week on.
  std::array<bool, 4> gated{};
  for (std::size_t g = 0; g < n; ++g) gated[g] = gangs[g].human == 0 && gangs[g].active != 0;
  for (std::size_t g = 0; g < n; ++g) {
    if (!gated[g] || gangs[g].human != 0 || gangs[g].active == 0) continue;
    const std::uint32_t boss = boss_ids[g];
    const Entity* b = entities.find(boss);
    // A boss id that finds no entity does not count as a lost boss; he has to exist and be dead or
    // convicted.
    const bool boss_gone = b != nullptr && (b->alive == 0 || b->convicted());
    const bool broke = gangs[g].cash < 0;
    const bool empty = members[g] == 0;
    if (!boss_gone && !broke && !empty) continue;
    std::string first, second, surname;
    member_name_parts(static_cast<std::int32_t>(g), boss, first, second, surname);
    const std::string name = surname.empty() ? first : first + " " + surname;
    if (broke) succession_notes.push_back({SuccessionNote::kBroke, boss, name});

    std::array<int, 4> strength{};
    for (const Entity& e : entities.entities) {
      if (e.category != kCategoryPerson || e.alive == 0 || e.convicted() || e.gang < 0 ||
          static_cast<std::size_t>(e.gang) >= n) {
        continue;
      }
      if (e.subtype == kSubtypeLieutenant && e.entity_class == kUncountedClass) continue;
      ++strength[static_cast<std::size_t>(e.gang)];
    }
    // The loop above skips a dead or convicted boss, so he is added back here and his loss alone
    // does not lower the gang's strength.
    if (boss_gone) ++strength[g];
    // These starting values stand if no rival is active: the gang would then need 10000 men, 10000
    // blocks and $100000000 to pass.
    int lo_str = 10000, hi_str = 0, lo_terr = 10000, hi_terr = 0;
    std::int64_t lo_cash = 100000000, hi_cash = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (k == g || gangs[k].active == 0) continue;
      const int terr = static_cast<int>(count_gang_blocks(*m, static_cast<std::uint32_t>(k)));
      lo_str = std::min(lo_str, strength[k]);
      hi_str = std::max(hi_str, strength[k]);
      lo_terr = std::min(lo_terr, terr);
      hi_terr = std::max(hi_terr, terr);
      lo_cash = std::min(lo_cash, gangs[k].cash);
      hi_cash = std::max(hi_cash, gangs[k].cash);
    }
    const int str = strength[g];
    const int terr = static_cast<int>(count_gang_blocks(*m, static_cast<std::uint32_t>(g)));
    const std::int64_t cash = gangs[g].cash;
    // The gang must match its weakest rival and a fifth of the strongest in each measure. Against
    // rivals with $3000 and $50000 it needs $10000. A broke gang is below zero and so below the
    // cash floor, which means that it always fails here.
    const bool meets = str >= lo_str && str >= hi_str / 5 && terr >= lo_terr && terr >= hi_terr / 5 &&
                       cash >= kCashFloor && cash >= lo_cash && cash >= hi_cash / 5;
    int pool = 0;
    GangAssets assets;
    if (meets) {
      pool = prepare_succession_pool(static_cast<int>(g));
      assets = collect_gang_assets(static_cast<int>(g));
      const GangRecord& r = gangs[g];
      for (auto* list : {&assets.premises, &assets.buildings, &assets.protected_businesses, &assets.warehouses,
                         &assets.charities}) {
        std::vector<std::pair<std::int64_t, Cell*>> keyed;
        keyed.reserve(list->size());
        for (Cell* c : *list) {
          const double dx = static_cast<double>(c->x) - r.hq_x;
          const double dy = static_cast<double>(c->y) - r.hq_y;
          // The key is the distance from the headquarters times 96 with the fraction dropped: 3
          // cells across and 4 down give 480. The order matters later, because pick_headquarters
          // takes the first match and cut keeps the front of each list.
          keyed.emplace_back(static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy) * 96.0), c);
        }
        det_sort(keyed,
                 [](const std::pair<std::int64_t, Cell*>& pivot, const std::pair<std::int64_t, Cell*>& e) {
                   return pivot.first > e.first ? 1 : (pivot.first < e.first ? -1 : 0);
                 },
                 rng.get());
        for (std::size_t k = 0; k < keyed.size(); ++k) (*list)[k] = keyed[k].second;
      }
    }
    // Passing the comparison is not enough: at least 3 hoods must be in the pool and at least 100
    // blocks free of all four gangs.
    const bool survive = meets && pool >= kPoolFloor && unclaimed >= kUnclaimedFloor;
    sim_log("succession-gate: g%zu trigger(boss %d broke %d empty %d) str %d [min %d max/5 %d] terr %d [min %d "
            "max/5 %d] cash $%lld [floor 2000 min $%lld max/5 $%lld] members %d pool %d unclaimed %d -> %s",
            g, boss_gone ? 1 : 0, broke ? 1 : 0, empty ? 1 : 0, str, lo_str, hi_str / 5, terr, lo_terr, hi_terr / 5,
            static_cast<long long>(cash), static_cast<long long>(lo_cash), static_cast<long long>(hi_cash / 5),
            members[g], pool, unclaimed, survive ? "SURVIVE" : "ELIMINATE");
    // The succession is tried only if the gate lets the gang survive, and a false result from it
    // still leads to elimination below.
    if (survive && run_succession(static_cast<int>(g), boss, name, pool, &assets)) continue;
    eliminate_gang(static_cast<int>(g), boss_gone, broke, empty, str);
  }
}

}  // namespace vyr::core
