// The weekly plan's rows and the questions the book pages, the commands and
// the computer gangs' planner ask of them: does one more order fit into the
// half week of a team head's men, how full is it, and may a gang take up a
// political order.
#include <algorithm>

#include "core/orders/order_time.h"
#include "core/world/cell_ops.h"
#include "core/world/person_names.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Answers plan questions by rebuilding a team's state afresh each time and running the time
// planner over it. `fill_time_group` resolves the team head, then gathers cash, arms, car, members
// and booked orders; the callers add pointers to those orders and an environment, and call
// `order_time_plan`. Negative results are refusals, and which sign a caller passes on depends on
// the question. The checking paths also store the bombs used in the head's `bombs_booked`, which
// the two armoury methods later compare with what he carries. Persons are passed as entity indices
// in most places, while plan rows hold ids, which are one higher.
constexpr std::int32_t kBombSlot = 5;       // the armoury's and the carried counts' bombs
constexpr std::int32_t kStockCap = 200;

bool is_living_person(const Entity* e) { return e != nullptr && e->category == kCategoryPerson && e->alive != 0; }
bool is_head_subtype(const Entity& e) { return e.subtype == 28 || e.subtype == 31; }
// Order kinds whose `amount` counts as committed cash when another team of the gang has them
// booked.
bool is_money_kind(int kind) { return kind == 6 || kind == 8 || kind == 9 || kind == 17; }

}  // namespace

// Climbs the commander chain and keeps the last head met, so a head who serves under another head
// yields the upper one. A dead or missing link ends the climb with whatever was found, and 0 means
// no head. The eight-step limit also ends a loop in the chain that does not lead back to the
// starting person.
std::uint32_t World::team_head_of(std::uint32_t person_id) const {
  std::uint32_t id = person_id;
  std::uint32_t head = 0;
  for (int step = 0; step < 8; ++step) {
    const Entity* e = entities.find(id);
    if (!is_living_person(e)) break;
    if (is_head_subtype(*e)) head = id;
    if (e->commander == 0 || e->commander == person_id) break;
    id = e->commander;
  }
  return head;
}

std::string World::team_name(const Entity& person) const {
  return team_name_of(person_first_name(names_data, person));
}

// The environment borrows pointers to the map, the entities and the movement system, and the
// `walkable` closure holds two of them, so it must not outlive this world or a replaced map.
void World::group_time_env(OrderTimeEnv& env, bool with_generator) const {
  env.map = map.has_value() ? &*map : nullptr;
  env.entities = &entities;
  env.crime_types = orders.crime_types;
  env.rng = with_generator ? rng.get() : nullptr;
  const CellMap* m = env.map;
  const MovementSystem* mv = &movement;
  env.walkable = [m, mv](int x, int y) {
    if (m == nullptr || x < 0 || y < 0) return false;
    const Cell* c = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    // The test of `shape` against 94 has to come before `shape` is used as an index into the
    // quadrant table.
    return c != nullptr && c->kind == 0 && (c->road_flags & 1) != 0 && c->shape != 54 && c->shape < 94 &&
           mv->pavement_quadrants[c->shape] != 0;
  };
}

// Unlike `team_head_of`, a living head is his own answer here, even when he has a commander who is
// a head too.
std::uint32_t World::plan_team_head(std::uint64_t person) const {
  if (person >= entities.size()) return 0;
  const Entity& e = entities.entities[person];
  if (is_living_person(&e) && is_head_subtype(e)) return entity_id(person);
  return team_head_of(entity_id(person));
}

std::uint64_t World::unit_head(std::uint64_t person) const {
  if (person >= entities.size()) return person;
  const Entity& e = entities.entities[person];
  const bool answers_to_head = e.category == kCategoryPerson && e.subtype == 29 && e.crew_slot != 0;
  if (answers_to_head && e.crew_slot <= entities.size()) return entity_index(e.crew_slot);
  return person;
}

// Expects a fresh `group`, since weapons, committed money and the lists are added to what is
// there. On false the group is untouched. `group.orders` is left to the caller, because its
// pointers must aim into `orders_out` once that has stopped growing. A negative `skipped_row`
// skips nothing.
bool World::fill_time_group(std::size_t gang, std::uint64_t person, OrderTimeGroup& group,
                            std::vector<Order>& orders_out, std::int64_t skipped_row) {
  if (gang >= gangs.size() || person >= entities.size()) return false;
  const std::uint32_t h = plan_team_head(person);
  const Entity* head = entities.find(h);
  if (head == nullptr) return false;
  group.cash = gangs[gang].cash;
  group.computer = gangs[gang].human == 0;
  // Slots 0 to 4 are summed as weapons; the bombs in slot 5 are kept apart.
  for (int k = 0; k < 5; ++k) group.weapons += head->carried_counts[static_cast<std::size_t>(k)];
  group.bombs_held = head->carried_counts[kBombSlot];
  for (const Entity& v : entities.entities) {
    if (v.category != kCategoryVehicle || v.alive == 0 || v.gang < 0 || (v.subtype != 12 && v.subtype != 13)) continue;
    if (v.assigned_member != 0 && team_head_of(v.assigned_member) == h) {
      group.has_car = true;
      break;
    }
  }
  group.head_x = head->x;
  group.head_y = head->y;
  group.head_sub_x = static_cast<std::int8_t>(head->sub_x);
  group.head_sub_y = static_cast<std::int8_t>(head->sub_y);
  const std::vector<std::uint8_t> managers =
      premises_manager_mask(map.has_value() ? &*map : nullptr, entities.size());
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& m = entities.entities[i];
    if (!is_living_person(&m) || entity_id(i) == h || m.commander != h) continue;
    // Men marked as premises managers do not count towards the team's strength.
    if (managers[i] != 0) continue;
    group.members.push_back(entity_id(i));
    ++group.member_count;
  }
  orders_out.clear();
  if (halted != 0 && gang < plan_lists.size()) {
    const auto& rows = plan_lists[gang];
    orders_out.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (static_cast<std::int64_t>(r) == skipped_row) continue;
      const PlannedRow& row = rows[r];
      const Entity* p = entities.find(row.row);
      if (p == nullptr) continue;
      const std::uint32_t row_head = is_living_person(p) && is_head_subtype(*p) ? row.row : team_head_of(row.row);
      if (row_head == h) {
        orders_out.push_back(row.order);
        // Pushed together with the order, so both lists share their indices; 0 stands for the head
        // himself.
        group.order_persons.push_back(row.row == h ? 0 : row.row);
      } else if (is_money_kind(row.order.kind)) {
        group.committed_money += row.order.amount;
      }
    }
  }
  return true;
}

// Tries `order` as the last one after the team's booked rows. The order may be changed, as the
// area kinds go through `trim_order_area` on -1 or -2. Positive times are folded to 0, so 0 means
// it fits, and also that no group could be built.
std::int32_t World::order_time_for_row(std::size_t gang, std::uint64_t person, Order& order) {
  OrderTimeGroup group;
  std::vector<Order> booked;
  if (!fill_time_group(gang, person, group, booked, -1)) return 0;
  for (Order& o : booked) group.orders.push_back(&o);
  group.orders.push_back(&order);
  group.order_persons.resize(booked.size(), 0);
  const std::uint32_t head = plan_team_head(person);
  const std::uint32_t id = entity_id(person);
  group.order_persons.push_back(id == head ? 0 : id);
  OrderTimeEnv env;
  group_time_env(env, true);
  std::int32_t r = order_time_plan(group, env, nullptr);
  const int k = order.kind;
  if ((r == -1 || r == -2) && (k == 7 || k == 12 || k == 15 || k == 18 || k == 19)) {
    r = trim_order_area(group, order, env);
  }
  // Stored on refusal too, and it includes the order just tried.
  if (Entity* h = entities.find(head)) h->bombs_booked = static_cast<std::uint32_t>(std::max(group.bombs_used, 0));
  return r < 0 ? r : 0;
}

// The trial runs on a copy, so a row that fits is queued exactly as given. The armoury check comes
// first because the time plan reads the bombs the head carries. `order_out` is written only on
// -10.
std::int32_t World::set_row_order(std::size_t gang, std::uint64_t person, const Order& order, Order* order_out) {
  if (gang >= gangs.size()) return 0;
  check_row_armoury(gang, person, order);
  Order copy = order;
  const std::int32_t r = order_time_for_row(gang, person, copy);
  if (r == 0) {
    queue_row_order(gang, person, order);
    return 0;
  }
  if (r == -10 && order_out != nullptr) *order_out = copy;
  return r;
}

std::int32_t World::add_plan_row(std::size_t gang, std::uint64_t person, const Order& order) {
  if (gang >= gangs.size() || gang >= plan_lists.size()) return -1;
  queue_row_order(gang, person, order);
  return static_cast<std::int32_t>(plan_lists[gang].size()) - 1;
}

// The row is taken out before the trial, or it would be counted twice. It returns to its old
// place, untrimmed, only when the result is 0; on any other result it stays removed.
std::int32_t World::validate_plan_row(std::size_t gang, std::size_t row, Order* order_out) {
  if (gang >= gangs.size() || gang >= plan_lists.size() || row >= plan_lists[gang].size()) return 0;
  const PlannedRow kept = plan_lists[gang][row];
  if (kept.row == 0) return 0;
  const std::uint64_t person = kept.row - 1;
  check_row_armoury(gang, person, kept.order);
  auto& rows = plan_lists[gang];
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
  Order copy = kept.order;
  const std::int32_t r = order_time_for_row(gang, person, copy);
  if (r == 0) {
    auto& again = plan_lists[gang];
    again.insert(again.begin() + static_cast<std::ptrdiff_t>(std::min(row, again.size())), kept);
    return 0;
  }
  if (r == -10 && order_out != nullptr) *order_out = copy;
  return r;
}

// Returns only a refusal code or 0, never the time itself; `team_order_time` gives that. It also
// refreshes `bombs_booked`, even for an empty plan.
std::int32_t World::plan_time_total(std::size_t gang, std::uint64_t person) {
  OrderTimeGroup group;
  std::vector<Order> booked;
  if (!fill_time_group(gang, person, group, booked, -1)) return 0;
  for (Order& o : booked) group.orders.push_back(&o);
  std::int32_t r = 0;
  if (!booked.empty()) {
    OrderTimeEnv env;
    group_time_env(env, true);
    r = order_time_plan(group, env, nullptr);
  }
  if (Entity* h = entities.find(plan_team_head(person))) {
    h->bombs_booked = static_cast<std::uint32_t>(std::max(group.bombs_used, 0));
  }
  return r < 0 ? r : 0;
}

// A pure question: it runs without the generator and leaves `bombs_booked` alone. Refusals come
// back as 0.
std::int32_t World::team_order_time(std::size_t gang, std::uint64_t person, std::int64_t skipped_row) {
  OrderTimeGroup group;
  std::vector<Order> booked;
  if (!fill_time_group(gang, person, group, booked, skipped_row) || booked.empty()) return 0;
  for (Order& o : booked) group.orders.push_back(&o);
  OrderTimeEnv env;
  group_time_env(env, false);
  const std::int32_t r = order_time_plan(group, env, nullptr);
  return r > 0 ? r : 0;
}

// Moves one bomb from the armoury of the head's own gang when he has none to spare. With 2 held
// and 2 booked he gets a third; with 3 held and 2 booked nothing moves.
void World::check_row_armoury(std::size_t, std::uint64_t person, const Order& order) {
  if (order.kind != order_kind::kBombBusiness) return;
  Entity* h = entities.find(plan_team_head(person));
  if (h == nullptr || h->gang < 0 || static_cast<std::size_t>(h->gang) >= armoury.size()) return;
  std::int32_t& held = h->carried_counts[kBombSlot];
  if (static_cast<std::int64_t>(held) > static_cast<std::int64_t>(h->bombs_booked)) return;
  std::int32_t& stock = armoury[static_cast<std::size_t>(h->gang)][kBombSlot];
  if (stock != 0 && held < kStockCap) {
    --stock;
    ++held;
  }
}

// The reverse move, taking a person id instead of an index. The surplus is measured against
// `bombs_booked` as last stored, so a removed row still counts until a time plan has run again.
void World::release_row_armoury(std::size_t, std::uint32_t person_id) {
  if (person_id == 0) return;
  Entity* h = entities.find(plan_team_head(person_id - 1));
  if (h == nullptr || h->gang < 0 || static_cast<std::size_t>(h->gang) >= armoury.size()) return;
  std::int32_t& held = h->carried_counts[kBombSlot];
  std::int32_t& stock = armoury[static_cast<std::size_t>(h->gang)][kBombSlot];
  if (static_cast<std::int64_t>(held) - static_cast<std::int64_t>(h->bombs_booked) >= 1 && stock < kStockCap) {
    --held;
    ++stock;
  }
}

// 0 means nothing blocks the order, and is also the answer for a gang out of range; -1 marks a
// kind outside 38 to 43.
std::int32_t World::order_blocker(std::int64_t gang, int kind, std::int64_t amount) {
  if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= gangs.size()) return 0;
  if (kind < 38 || kind > 43) return -1;
  const GangRecord& g = gangs[static_cast<std::size_t>(gang)];
  switch (kind) {
    case order_kind::kGoStraight: {
      if (city_hall.go_straight[gang] != 0) return 0;
      const int b = go_straight_blocker(static_cast<int>(gang));
      if (b == 2 || b == 3) return -7;
      if (b == 4 || b == 5) return -11;
      return 0;
    }
    case order_kind::kRunForOffice: {
      const std::int32_t r = race_entry_code(static_cast<int>(gang));
      return r < 0 ? r : 0;
    }
    case order_kind::kBribeOfficial:
      return g.cash < amount ? -7 : 0;
    default:
      return 0;
  }
}

// The order of the tests matters: a gang already in a slot gets 1 even after week 4, when new
// entries get -1. The cash needed is the presence value over the divisor: for 1000 and 4, a gang
// with 249 gets -7 and one with 250 gets 1.
std::int32_t CityHall::race_entry_check(const CellMap* map, std::int32_t gang, std::int64_t cash,
                                        std::int32_t block_threshold, std::int32_t cash_divisor) const {
  if (race_week == 0) return -9;
  for (const std::int8_t c : race_slots) {
    if (c >= 0 && c == gang) return 1;
  }
  if (race_week > 4) return -1;
  if (map == nullptr || gang < 0 || gang > 3 ||
      count_gang_blocks(*map, static_cast<std::uint32_t>(gang)) < static_cast<std::uint32_t>(std::max(block_threshold, 0))) {
    return -8;
  }
  return cash < gang_presence_value(*map, static_cast<std::uint64_t>(gang)) / std::max(cash_divisor, 1) ? -7 : 1;
}

}  // namespace vyr::core
