// A lieutenant's own orders laid out over the seats of his team for the
// half week: the planner places them, each seat gets a man chosen by skill,
// and the rows come back as lead rows followed by seat rows (men 0).
#include <algorithm>

#include "core/orders/order_time.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Skill bytes: Stealth, Intimidation, Firearms, Business, Organization,
// Arson, Fists, Driving, Explosives, Knives.
constexpr std::size_t kIntimidation = 1, kBusiness = 3, kOrganization = 4;

// The class numbers also rank: where one man or seat covers several orders, the callers keep the
// highest class, so renumbering changes who gets picked.
int skill_class(int kind) {
  switch (kind) {
    case 7: case 17: case 18: case 19: case 22: case 30:
      return 1;
    case 14: case 20: case 21: case 23: case 24: case 25: case 26: case 27: case 28: case 31:
      return 2;
    default:
      return 0;
  }
}

// Indices into the skill bytes listed above. Class 2 takes all but Business, Organization and
// Driving. The clamp keeps a stray class number inside the array.
const std::vector<std::size_t>& class_skills(int c) {
  static const std::vector<std::size_t> kClasses[3] = {
      {kBusiness, kOrganization}, {kIntimidation}, {5, 6, 0, 8, 1, 2, 9}};
  return kClasses[std::clamp(c, 0, 2)];
}

bool living_person(const Entity* e) { return e != nullptr && e->category == kCategoryPerson && e->alive != 0; }
// An order with men 0 still needs somebody to carry it out, so it counts as one man.
std::int32_t row_men(const Order& o) { return std::max<std::int32_t>(o.men, 1); }

// What one input row has been given so far. A row whose man is still 0 at the end is dropped from
// the output; slot serves only to sort the rows.
struct SeatState {
  std::uint32_t man = 0;
  std::vector<std::uint32_t> seats;
  std::int32_t slot = 24;
};

}  // namespace

// Returns an index into men, not an entity id, or -1 when nobody qualifies. The score is the
// average of alertness and the class's skills: alertness 60, Business 30 and Organization 45 with
// no noise give 135 / 3 = 45.
std::int32_t Entity::pick_seat_man(const Entity& head, int skill_class_index, const std::vector<std::uint32_t>& men,
                                   const EntityStore& store, IRng* rng) {
  const int c = std::clamp(skill_class_index, 0, 2);
  const int g = head.gang >= 0 && head.gang <= 3 ? head.gang : 0;
  // The spread of the lieutenant's misjudgement. With like 80, fear 16, alertness 64 and
  // Organization 20 it is 4 + 4 + 3 = 11, so the noise runs from -5 to 5. The floor of 1 keeps the
  // modulo below from dividing by zero.
  std::int32_t f = (static_cast<std::int32_t>(head.like[g]) - head.fear[g]) / 16 + (128 - head.alertness) / 16 +
                   (32 - static_cast<std::int32_t>(head.stats[kOrganization])) / 4;
  f = std::max(f, 1);
  // Each call draws once from the generator, even when men is empty, so adding, removing or
  // reordering calls changes later draws.
  const std::uint32_t r = rng != nullptr ? rng->next() : 0;
  const std::int32_t noise = static_cast<std::int32_t>(r % static_cast<std::uint32_t>(f)) - f / 2;
  const auto& skills = class_skills(c);
  std::int32_t best = -1;
  std::int32_t best_score = -1;
  for (std::size_t i = 0; i < men.size(); ++i) {
    const Entity* m = store.find(men[i]);
    if (men[i] == 0 || m == nullptr) continue;
    std::int32_t sum = m->alertness;
    for (std::size_t s : skills) sum += m->stats[s] + noise;
    const std::int32_t score = sum / static_cast<std::int32_t>(1 + skills.size());
    // Only a strictly better score replaces the best, so on a tie the man earlier in the list
    // wins.
    if (best < 0 || score > best_score) {
      best = static_cast<std::int32_t>(i);
      best_score = score;
    }
  }
  // The first man found becomes best even with a negative score; this test then turns such a
  // result into "nobody".
  return best >= 0 && best_score > -1 ? best : -1;
}

std::uint32_t World::row_lieutenant(std::size_t gang, const PlannedRow& row) const {
  const Entity* p = entities.find(row.row);
  std::uint32_t id = 0;
  // A living subtype 31 stands for himself here and then fails the subtype 28 test below, so his
  // rows get 0 and are left out of the dispatch.
  if (living_person(p) && (p->subtype == 28 || p->subtype == 31)) {
    id = row.row;
  } else if (p != nullptr) {
    id = team_head_of(row.row);
  }
  const Entity* l = entities.find(id);
  if (!living_person(l) || l->subtype != 28 || l->gang != static_cast<std::int32_t>(gang)) return 0;
  return id;
}

void World::dispatch_team(std::size_t gang, std::vector<PlannedRow>& rows) {
  if (gang >= gangs.size() || gangs[gang].human == 0 || rows.empty()) return;
  std::vector<std::uint32_t> lieutenants(rows.size());
  std::vector<std::uint32_t> heads;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lieutenants[i] = row_lieutenant(gang, rows[i]);
    // Heads are gathered in order of first appearance, which also fixes the order in which teams
    // draw from the generator.
    if (lieutenants[i] != 0 && std::find(heads.begin(), heads.end(), lieutenants[i]) == heads.end()) {
      heads.push_back(lieutenants[i]);
    }
  }
  const std::vector<std::uint8_t> managers = premises_manager_mask(map.has_value() ? &*map : nullptr, entities.size());
  std::vector<std::pair<std::uint32_t, std::vector<PlannedRow>>> outputs;  // dispatched heads
  for (const std::uint32_t s : heads) {
    std::vector<std::size_t> mine;
    std::vector<std::size_t> own;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (lieutenants[i] != s) continue;
      mine.push_back(i);
      if (rows[i].row == s) own.push_back(i);
    }
    // A team is laid out only when its lieutenant has rows of his own. Both early exits leave no
    // entry in outputs, so the team's rows pass through unchanged.
    if (own.empty()) continue;
    OrderTimeGroup group;
    std::vector<Order> booked;
    if (!fill_time_group(gang, s - 1, group, booked, -1)) continue;

    // One entry for each other person with rows, holding the largest crew those rows ask for,
    // since the same crew serves them all: rows of 2 and 4 men give 4, not 6.
    std::vector<std::pair<std::uint32_t, std::int32_t>> crews;
    for (std::size_t i : mine) {
      if (rows[i].row == s) continue;
      auto it = std::find_if(crews.begin(), crews.end(), [&](const auto& c) { return c.first == rows[i].row; });
      if (it == crews.end()) {
        crews.emplace_back(rows[i].row, row_men(rows[i].order));
      } else {
        it->second = std::max(it->second, row_men(rows[i].order));
      }
    }
    std::int32_t crew_sum = 0;
    for (const auto& c : crews) crew_sum += c.second;

    std::vector<Order> own_orders;
    own_orders.reserve(own.size());
    for (std::size_t i : own) own_orders.push_back(rows[i].order);
    group.orders.clear();
    // The group holds pointers into own_orders, so that vector must not grow or go away before the
    // plan has run.
    for (Order& o : own_orders) group.orders.push_back(&o);
    group.order_persons.assign(own_orders.size(), 0);
    // Men already tied to the other persons' rows are taken off before the planner sees the team.
    group.member_count = std::max(group.member_count - crew_sum, 0);
    group.cash = std::int64_t{1} << 60;
    group.committed_money = 0;
    group.bombs_held = 0x100000;
    group.computer = true;
    OrderTimeEnv env;
    group_time_env(env, true);
    std::vector<Placement> placement;
    order_time_plan(group, env, &placement);
    // placement[k] belongs to own[k]: first is the starting seat in the line, second the time
    // slot. Entries the planner did not fill read as -1, not placed.
    placement.resize(own.size(), Placement{-1, -1});

    // The pool for all picks below. Premises managers and persons with rows of their own stay out,
    // as they are already busy.
    std::vector<std::uint32_t> free_men;
    for (std::size_t i = 0; i < entities.size(); ++i) {
      const Entity& p = entities.entities[i];
      const std::uint32_t id = entity_id(i);
      if (!living_person(&p) || p.commander != s || id == s || p.subtype == 26 || p.subtype == 27) continue;
      if (managers[i] != 0) continue;
      if (std::any_of(crews.begin(), crews.end(), [&](const auto& c) { return c.first == id; })) continue;
      free_men.push_back(id);
    }
    const Entity& head = *entities.find(s);
    // A picked man leaves the pool at once, so he cannot be seated twice; 0 means nobody was
    // suitable.
    auto pick = [&](int c) -> std::uint32_t {
      const std::int32_t at = Entity::pick_seat_man(head, c, free_men, entities, rng.get());
      if (at < 0) return 0;
      const std::uint32_t id = free_men[static_cast<std::size_t>(at)];
      free_men.erase(free_men.begin() + at);
      return id;
    };
    std::vector<SeatState> state(rows.size());
    bool failed = false;
    bool head_used = false;
    std::int32_t used_seats = 0;
    auto add_seat = [](SeatState& st, std::uint32_t id) {
      if (id != 0 && std::find(st.seats.begin(), st.seats.end(), id) == st.seats.end()) st.seats.push_back(id);
    };
    auto rank = [&](std::uint32_t id) {
      if (id == s) return 2;
      const Entity* e = entities.find(id);
      return e != nullptr && e->subtype == 28 ? 1 : 0;
    };
    // The highest rank leads, and the first candidate wins a tie. The lieutenant therefore leads
    // whatever crew he joins, wherever he stands in the list.
    auto seat_crew = [&](SeatState& st, const std::vector<std::uint32_t>& candidates) {
      std::uint32_t leader = 0;
      for (std::uint32_t id : candidates) {
        if (id != 0 && (leader == 0 || rank(id) > rank(leader))) leader = id;
      }
      st.man = leader;
      for (std::uint32_t id : candidates) {
        if (id != leader) add_seat(st, id);
      }
    };

    // Persons with rows of their own lead them all, but extra men are seated only on the first row
    // with the largest crew. After a failed pick the remaining persons are skipped and their rows
    // are dropped.
    for (const auto& [person, m] : crews) {
      if (failed) break;
      int c = 0;
      std::size_t chosen = rows.size();
      for (std::size_t i : mine) {
        if (rows[i].row != person) continue;
        state[i].man = person;
        state[i].slot = -1;
        c = std::max(c, skill_class(rows[i].order.kind));
        if (chosen == rows.size() && row_men(rows[i].order) == m) chosen = i;
      }
      if (chosen == rows.size()) continue;
      for (std::int32_t k = 0; k < m - 2; ++k) {
        const std::uint32_t id = pick(c);
        if (id == 0) {
          failed = true;
          break;
        }
        add_seat(state[chosen], id);
      }
    }

    // Orders the planner could not place but which take exactly the whole half week get a crew of
    // their own, outside the shared line.
    for (std::size_t k = 0; k < own.size() && !failed; ++k) {
      const PlannedRow& row = rows[own[k]];
      if (placement[k].first >= 0 || row.order.kind == order_kind::kAdjustProtection) continue;
      if (order_time_cost(row.order, group.head_x, group.head_y, group.has_car, env) != kHalfWeekTicks) continue;
      const std::int32_t men = row_men(row.order);
      const int c = skill_class(row.order.kind);
      std::vector<std::uint32_t> crew;
      // The lieutenant steps in himself, once at most, when the order wants more men than the team
      // has: with 3 members and an order for 4, he goes with three picked men.
      if (men > group.member_count && !head_used) {
        head_used = true;
        crew.push_back(s);
      } else {
        const std::uint32_t id = pick(c);
        if (id == 0) {
          failed = true;
          break;
        }
        crew.push_back(id);
      }
      for (std::int32_t j = 1; j < men && !failed; ++j) {
        const std::uint32_t id = pick(c);
        if (id == 0) {
          failed = true;
        } else {
          crew.push_back(id);
        }
      }
      if (failed) break;
      used_seats += men;
      seat_crew(state[own[k]], crew);
      state[own[k]].slot = -1;
    }

    // The seats left for placed orders, plus one the lieutenant can fill himself: 5 members with 2
    // used leave 4. If he already went with a crew of 4 from 3 members, none are left.
    const std::int32_t d = failed ? 0 : std::max(0, group.member_count - used_seats + 1);
    std::vector<std::uint32_t> line;
    if (d > 0 && !failed) {
      for (std::int32_t j = 0; j < d; ++j) {
        int c = 0;
        // A seat is shared by every order whose span covers it, so its man is chosen for the
        // highest class among them. Orders of class 1 on seats 0-1 and class 2 on seats 1-2 give
        // seat 1 class 2.
        for (std::size_t k = 0; k < own.size(); ++k) {
          const std::int32_t f = placement[k].first;
          if (f >= 0 && f <= j && j < f + row_men(rows[own[k]].order)) c = std::max(c, skill_class(rows[own[k]].order.kind));
        }
        std::uint32_t id = pick(c);
        if (id == 0) {
          if (!head_used) {
            head_used = true;
            id = s;
          } else {
            failed = true;
            line.clear();
            break;
          }
        }
        line.push_back(id);
      }
    }
    // Each placed order takes its stretch of the line, cut off at d. After a failure this is
    // skipped, so those orders keep man 0 and are dropped.
    for (std::size_t k = 0; k < own.size() && !failed; ++k) {
      const std::int32_t f = placement[k].first;
      if (f < 0 || f >= d) continue;
      std::vector<std::uint32_t> crew;
      for (std::int32_t j = f; j < f + row_men(rows[own[k]].order) && j < d; ++j) {
        if (static_cast<std::size_t>(j) < line.size()) crew.push_back(line[static_cast<std::size_t>(j)]);
      }
      seat_crew(state[own[k]], crew);
      state[own[k]].slot = placement[k].second;
    }

    std::vector<std::size_t> order_of = mine;
    // Rows with seats come before rows without, whatever their slot; within each half the slot
    // decides, and equal slots keep their input order.
    std::stable_sort(order_of.begin(), order_of.end(), [&](std::size_t a, std::size_t b) {
      const bool sa = !state[a].seats.empty();
      const bool sb = !state[b].seats.empty();
      if (sa != sb) return sa;
      return state[a].slot < state[b].slot;
    });
    std::vector<PlannedRow> out;
    for (std::size_t i : order_of) {
      const Order& o = rows[i].order;
      if (state[i].man != 0) {
        out.push_back(PlannedRow{state[i].man, o});
        for (std::uint32_t id : state[i].seats) {
          PlannedRow seat{id, o};
          seat.order.men = 0;
          out.push_back(std::move(seat));
        }
        sim_log("team dispatch: g%zu team #%u '%s' crew %d slot %d -> #%u (%zu seats)", gang, s - 1,
                order_kind_name(o.kind), static_cast<int>(o.men), state[i].slot, state[i].man - 1,
                state[i].seats.size());
      } else {
        sim_log("team dispatch: g%zu team #%u '%s' crew %d dropped (no man for its row, or not placed)", gang, s - 1,
                order_kind_name(o.kind), static_cast<int>(o.men));
      }
    }
    outputs.emplace_back(s, std::move(out));
  }
  std::vector<PlannedRow> rebuilt;
  std::vector<std::uint32_t> written;
  // A dispatched team's whole block goes where its first row stood, and its later rows are
  // skipped. Rows A, L, B, L become A, the block for L, B.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::uint32_t l = lieutenants[i];
    auto it = std::find_if(outputs.begin(), outputs.end(), [&](const auto& o) { return o.first == l; });
    if (l == 0 || it == outputs.end()) {
      rebuilt.push_back(std::move(rows[i]));
      continue;
    }
    if (std::find(written.begin(), written.end(), l) != written.end()) continue;
    written.push_back(l);
    for (PlannedRow& r : it->second) rebuilt.push_back(std::move(r));
  }
  rows = std::move(rebuilt);
}

}  // namespace vyr::core
