// The muster of the week's plan: the human gangs' rows become crews at work,
// every team is armed and mustered; the computer gangs' crews are armed from
// the gang armoury and mustered the same way.
#include "core/orders/crew_arming.h"

#include <algorithm>

#include "core/world/det_sort.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Turns a week's planned rows into armed crews with orders. For human gangs muster_crews filters
// the plan, applies protection changes, dispatches, arms through arm_teams and hands the remaining
// rows to muster_gang; ai_staff_crews does the matching work for crews given to it, arming through
// arm_crew. Both paths offer a crew to muster.gather first and push the orders straight to the
// persons when it returns 0. Rows name persons by id, which is the entity index plus one, and
// order slots are addressed by index, hence the repeated row.row - 1.
constexpr std::uint8_t kHandOutKinds[5] = {10, 3, 1, 2, 9};
// Runs parallel to kHandOutKinds: armoury count 7 is for kind 10, count 2 for kind 3, and so on.
// Reordering one of the three arrays means reordering the others.
constexpr std::size_t kArmourySlots[5] = {7, 2, 6, 1, 0};
// The team stock holds kinds 10, 9, 2, 1 and 3 in its first five counts.
constexpr std::size_t kStockSlots[5] = {0, 4, 3, 2, 1};
constexpr std::size_t kFirearms = 2;
constexpr std::uint16_t kStandingRow = 0x0200;

bool living_person(const Entity* e) { return e != nullptr && e->category == kCategoryPerson && e->alive != 0; }

// The first kind with a count left, which it uses up; 0 when none is left.
std::uint8_t next_kind(std::array<std::int32_t, 5>& counts) {
  // Position in kHandOutKinds is the preference: counts {0, 2, 1, 0, 0} give 3, 3, 1 and then 0.
  // The callers pass working copies, so the stock itself is not reduced here.
  for (std::size_t i = 0; i < 5; ++i) {
    if (counts[i] > 0) {
      --counts[i];
      return kHandOutKinds[i];
    }
  }
  return 0;
}

// Order kinds whose target cell order_arming_priority may read; kind 19 is handled there through
// its target entity instead.
bool kind_has_place(int k) {
  return k == 0 || k == 1 || k == 2 || k == 6 || k == 7 || k == 8 || k == 9 || (k >= 12 && k <= 18) || k == 21 ||
         k == 25 || k == 27 || k == 28 || k == 31;
}

}  // namespace

// Without a generator the kind is stored unchecked and motion is left alone. With one, kinds
// outside the accepted set become 0, and the low two bits of motion take a variant of 1 to 3 for
// kinds 1 to 3, or 0 for the rest. Motion 0x0D with variant 2 becomes 0x0E.
void Entity::hand_item(std::uint8_t kind, IRng* rng) {
  if (rng == nullptr) {
    carried_item = kind;
    return;
  }
  std::uint16_t variant = 0;
  if (kind >= 1 && kind <= 3) {
    carried_item = kind;
    // The generator is drawn from for these three kinds alone, so changing who gets what also
    // shifts the later random numbers.
    variant = static_cast<std::uint16_t>(rng->next() % 3 + 1);
  } else if (kind == 0 || kind == 4 || kind == 5 || kind == 9 || kind == 10 || kind == 11) {
    carried_item = kind;
  } else {
    carried_item = 0;
  }
  motion = static_cast<std::uint16_t>((motion & ~3u) | variant);
}

// Adds to the base of the order kind 5 when another gang is present in the target's block, 1 when
// just the own gang is, and 2 when nobody is or the place is unknown. Kind 14 thus scores 25, 21
// or 22.
std::int32_t order_arming_priority(const ArmingContext& context, const Order& order) {
  std::int32_t base = 1;
  switch (order.kind) {
    case 1: base = 5; break;
    case 14: base = 20; break;
    case 21: base = 10; break;
    case 23: base = 30; break;
    case 26: base = (order.flags & 0x4) != 0 ? 10 : 20; break;
    default: break;
  }
  std::int32_t px = -1, py = -1;
  if (kind_has_place(order.kind)) {
    if (order.target_x != 0xFFFF) {
      px = order.target_x;
      py = order.target_y;
    }
  } else if (order.kind == 19) {
    // The target's present cell is preferred; the cell stored in the order serves when the entity
    // is not found.
    const Entity* t = context.world != nullptr ? context.world->entities.find(order.target_entity) : nullptr;
    if (t != nullptr) {
      px = t->x;
      py = t->y;
    } else if (order.target_x != 0xFFFF) {
      px = order.target_x;
      py = order.target_y;
    }
  }
  const CellMap* map = context.world != nullptr && context.world->map.has_value() ? &*context.world->map : nullptr;
  if (px < 0 || map == nullptr) return base + 2;
  // Presence is kept per block of five by five cells, so cell 23, 7 falls in block 4, 1.
  const std::uint32_t bx = static_cast<std::uint32_t>(px) / 5;
  const std::uint32_t by = static_cast<std::uint32_t>(py) / 5;
  if (bx >= map->blocks_w || by >= map->blocks_h) return base + 2;
  const std::uint8_t* presence = map->presence_at(bx, by);
  if (presence == nullptr) return base + 2;
  bool own = false, other = false;
  for (std::int32_t g = 0; g < 4; ++g) {
    if (presence[g] == 0) continue;
    if (g == context.gang) {
      own = true;
    } else {
      other = true;
    }
  }
  return base + (other ? 5 : (own ? 1 : 2));
}

// Adds up all rows of one person, so two orders worth 25 and 3 make 28; a person without rows
// scores 0.
std::int32_t team_arming_priority(const ArmingContext& context, std::uint32_t person_id) {
  if (context.rows == nullptr) return 0;
  std::int32_t sum = 0;
  for (const PlannedRow& row : *context.rows) {
    if (row.row == person_id) sum += order_arming_priority(context, row.order);
  }
  return sum;
}

// Ranks the members of each team by order priority plus their stats[kFirearms] value and deals out
// the head's stock from the top, so the best kinds go to the highest scores.
void World::arm_teams(std::size_t gang, const std::vector<PlannedRow>& rows) {
  const ArmingContext context{static_cast<std::int32_t>(gang), &rows, this};
  const std::int32_t g = static_cast<std::int32_t>(gang);
  struct Entry {
    std::int32_t score = 0;
    std::uint32_t id = 0;
  };
  for (std::size_t hi = 0; hi < entities.size(); ++hi) {
    Entity& head = entities.entities[hi];
    const std::uint32_t h = entity_id(hi);
    if (!living_person(&head) || head.gang != g || (head.subtype != 28 && head.subtype != 31)) continue;
    // A head who stands under another head is armed with that team, as one of its sub_heads, and
    // gets no round of his own.
    if (team_head_of(h) != h) continue;
    std::vector<Entry> list;
    // A man reached twice keeps one entry, with the higher score.
    auto note = [&](std::uint32_t id, std::int32_t score) {
      for (Entry& e : list) {
        if (e.id == id) {
          e.score = std::max(e.score, score);
          return;
        }
      }
      list.push_back(Entry{score, id});
    };
    const std::int32_t e = team_arming_priority(context, h);
    // The extra 20 favours the head: with orders worth 25 and a stat of 6 he scores 51, while a
    // man of his with a stat of 9 scores 34.
    note(h, e + head.stats[kFirearms] + 20);
    std::vector<std::uint32_t> sub_heads;
    for (std::size_t i = 0; i < entities.size(); ++i) {
      const Entity& p = entities.entities[i];
      if (i == hi || !living_person(&p) || p.gang != g || p.commander != h) continue;
      if (p.subtype == 28 || p.subtype == 31) {
        sub_heads.push_back(entity_id(i));
      } else {
        note(entity_id(i), e + p.stats[kFirearms]);
      }
    }
    for (std::uint32_t s : sub_heads) {
      // Men under a sub-head are scored by the sub-head's orders, not by those of the team head.
      const std::int32_t v = team_arming_priority(context, s);
      note(s, v + entities.find(s)->stats[kFirearms]);
      for (std::size_t i = 0; i < entities.size(); ++i) {
        const Entity& p = entities.entities[i];
        if (entity_id(i) == s || !living_person(&p) || p.gang != g || p.commander != s) continue;
        note(entity_id(i), v + p.stats[kFirearms]);
      }
    }
    std::vector<std::uint32_t> met;
    for (const PlannedRow& row : rows) {
      if (row.row == 0 || row.row == h) continue;
      const Entity* p = entities.find(row.row);
      if (p == nullptr || team_head_of(row.row) != h) continue;
      // One visit per person is enough, since team_arming_priority already sums all of that
      // person's rows.
      if (std::find(met.begin(), met.end(), row.row) != met.end()) continue;
      met.push_back(row.row);
      note(row.row, team_arming_priority(context, row.row) + p->stats[kFirearms]);
    }
    det_sort(list, [](const Entry& p, const Entry& x) { return x.score > p.score ? 1 : (x.score < p.score ? -1 : 0); },
             rng.get());
    std::array<std::int32_t, 5> counts{};
    for (std::size_t i = 0; i < 5; ++i) counts[i] = head.carried_counts[kStockSlots[i]];
    for (const Entry& entry : list) {
      // Once the counts are used up next_kind yields 0, which replaces whatever the remaining men
      // carried before.
      if (Entity* p = entities.find(entry.id)) p->hand_item(next_kind(counts), rng.get());
    }
  }
}

// Arms the persons named in rows first, in row order, then the rest of the gang's crew in entity
// order, so planned work gets the preferred kinds.
void World::arm_crew(std::size_t gang, const std::vector<PlannedRow>& rows) {
  if (gang >= armoury.size()) return;
  std::array<std::int32_t, 5> counts{};
  for (std::size_t i = 0; i < 5; ++i) counts[i] = armoury[gang][kArmourySlots[i]];
  auto kind = [&]() {
    const std::uint8_t k = next_kind(counts);
    // Unlike arm_teams, this never leaves a man with 0: kind 9 is handed out without limit after
    // the counts run out.
    return k != 0 ? k : std::uint8_t{9};
  };
  std::vector<std::uint8_t> armed(entities.size(), 0);
  for (const PlannedRow& row : rows) {
    Entity* p = entities.find(row.row);
    // The null test has to come first, as armed is indexed by id minus one. A person with several
    // rows is armed once.
    if (p == nullptr || armed[row.row - 1] != 0) continue;
    armed[row.row - 1] = 1;
    p->hand_item(kind(), rng.get());
  }
  const std::int32_t g = static_cast<std::int32_t>(gang);
  const std::uint32_t boss = gang < 4 ? boss_ids[gang] : 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& p = entities.entities[i];
    // The boss is passed over here, but still gets a weapon above if a row names him.
    if (!living_person(&p) || p.gang != g || armed[i] != 0 || entity_id(i) == boss) continue;
    const bool crew = p.subtype == 28 || p.subtype == 29 || p.subtype == 31 || (p.entity_class == 255 && p.subtype != 30);
    if (!crew) continue;
    armed[i] = 1;
    p.hand_item(kind(), rng.get());
  }
}

void World::muster_crews() {
  plan_lists.resize(gangs.size());
  for (std::size_t g = 0; g < gangs.size(); ++g) {
    if (gangs[g].human == 0 || gangs[g].active == 0) continue;
    std::vector<PlannedRow>& plan = plan_lists[g];
    // A gang without a plan still has its teams armed, on stats alone.
    if (plan.empty()) {
      arm_teams(g, {});
      continue;
    }
    std::vector<PlannedRow> working;
    for (const PlannedRow& row : plan) {
      const Entity* p = entities.find(row.row);
      if (row.row != 0 && living_person(p) && p->gang == static_cast<std::int32_t>(g)) working.push_back(row);
    }
    // Old orders go before anything new is dispatched, so the week's rows do not pile up behind
    // them.
    for (const PlannedRow& row : working) orders.clear_orders(row.row - 1);
    plan.clear();
    // Rows with the standing flag stay in the plan for later. This must happen before the next
    // loop, which moves rows out of working.
    for (const PlannedRow& row : working) {
      if ((row.order.flags & kStandingRow) != 0) plan.push_back(row);
    }
    std::vector<PlannedRow> rest;
    rest.reserve(working.size());
    for (PlannedRow& row : working) {
      // Protection changes take effect at once and are not mustered, nor do they count towards
      // arming. The area is filled in on a copy, so a standing row kept in the plan is unchanged.
      if (row.order.kind != order_kind::kAdjustProtection) {
        rest.push_back(std::move(row));
        continue;
      }
      if (const Entity* p = entities.find(row.row)) {
        Order copy = row.order;
        orders.ensure_target_area(copy);
        orders.set_protection_level(*p, copy);
      }
    }
    dispatch_team(g, rest);
    arm_teams(g, rest);
    // Last of the three steps because it gives rest away; dispatch_team and arm_teams still need
    // the rows.
    if (!rest.empty()) muster_gang(g, std::move(rest));
  }
  for (std::size_t g = 0; g < std::min<std::size_t>(gangs.size(), 4); ++g) {
    if (gangs[g].human == 0) continue;
    for (std::uint32_t id : hire_registers[g]) {
      const Entity* p = entities.find(id);
      // Registered persons who are alive and still belong to no gang go to the pool; the others
      // just drop off the register.
      if (living_person(p) && p->gang < 0) hood_pool.push_back(id);
    }
    hire_registers[g].clear();
  }
}

// Groups rows by the crew head they fall under and musters each group as one; rows without a head
// go directly to their persons.
void World::muster_gang(std::size_t gang, std::vector<PlannedRow> rows) {
  const std::int32_t g = static_cast<std::int32_t>(gang);
  const std::vector<std::uint8_t> managers = premises_manager_mask(map.has_value() ? &*map : nullptr, entities.size());
  std::vector<std::uint32_t> candidates;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& p = entities.entities[i];
    if (!living_person(&p) || in_custody(p) || p.in_vehicle != 0 || p.gang != g) continue;
    // Persons set in the manager mask stay out of the muster unless they are of subtype 28 or 31.
    if (managers[i] != 0 && p.subtype != 28 && p.subtype != 31) continue;
    const bool crew = p.subtype == 28 || p.subtype == 29 || p.subtype == 31 ||
                      (p.entity_class == 255 && p.subtype != 26 && p.subtype != 27);
    if (!crew) continue;
    const OrderSlot* slot = orders.slot_of(i);
    // Someone still busy with a current order cannot be gathered, though his row may yet be pushed
    // to him.
    if (slot != nullptr && slot->current.has_value()) continue;
    if (p.subtype == 31) continue;  // set apart: a boss carries his rows himself
    candidates.push_back(entity_id(i));
  }
  // A 28 heads himself even when he has a commander, a 31 yields 0, and others follow a living
  // commander of the same gang and of those subtypes. 0 means the row is pushed directly.
  auto head_of = [&](std::uint32_t id) -> std::uint32_t {
    const Entity* p = entities.find(id);
    if (p == nullptr) return 0;
    if (p->subtype == 28) return id;
    if (p->subtype == 31) return 0;
    const Entity* c = entities.find(p->commander);
    if (living_person(c) && c->gang == g && (c->subtype == 28 || c->subtype == 31)) return p->commander;
    return 0;
  };
  auto push_direct = [&](const PlannedRow& row) {
    // Rows that ask for no men or name an unknown person are dropped here.
    if (entities.find(row.row) != nullptr && row.order.men != 0) orders.push_order(row.row - 1, row.order);
  };
  std::vector<std::uint32_t> heads;
  for (const PlannedRow& row : rows) {
    const std::uint32_t h = head_of(row.row);
    if (h != 0 && std::find(heads.begin(), heads.end(), h) == heads.end()) heads.push_back(h);
  }
  for (std::uint32_t h : heads) {
    std::vector<std::uint32_t> men;
    bool lieutenant_among = false;
    for (std::uint32_t id : candidates) {
      if (head_of(id) != h) continue;
      men.push_back(id);
      if (id == h) lieutenant_among = true;
    }
    std::vector<PlannedRow> own;
    for (const PlannedRow& row : rows) {
      if (head_of(row.row) == h) own.push_back(row);
    }
    std::int32_t serial = 0;
    if (!men.empty()) {
      // The head is passed as lieutenant when he is a candidate himself; a busy or jailed one, or
      // a 31, is replaced by 0 and the men gather without him.
      serial = muster.gather(g, lieutenant_among ? h : 0, men, own, entities, orders, movement, rng.get());
    }
    if (serial == 0) {
      for (const PlannedRow& row : own) push_direct(row);
    }
  }
  for (const PlannedRow& row : rows) {
    if (head_of(row.row) == 0) push_direct(row);
  }
}

void World::ai_staff_crews(std::size_t gang, std::vector<CrewPlan> crews) {
  std::vector<PlannedRow> all;
  for (const CrewPlan& c : crews) all.insert(all.end(), c.rows.begin(), c.rows.end());
  // All crews are armed in one call because arm_crew starts from a fresh copy of the armoury
  // counts; a call per crew would deal the same weapons again.
  arm_crew(gang, all);
  for (const CrewPlan& crew : crews) {
    // Members are entity indexes with the head in front. A crew with no usable head is skipped,
    // and its rows with it.
    if (crew.members.empty() || crew.members.front() >= entities.size()) continue;
    const std::uint64_t hi = crew.members.front();
    Entity& head = entities.entities[hi];
    const std::uint32_t h = entity_id(hi);
    // Promotion comes before the next test, so a new 28 also has his commander cleared and his
    // role set.
    if (head.subtype == 29) {
      entities.set_subtype(head, 28);
      head.team_name = team_name(head);
    }
    if (head.subtype == 28) {
      head.commander = 0;
      head.role = 31;
    }
    std::vector<std::uint32_t> men;
    for (std::size_t k = 1; k < crew.members.size(); ++k) {
      if (crew.members[k] >= entities.size()) continue;
      Entity& m = entities.entities[crew.members[k]];
      m.commander = h;
      m.reserve_lieutenant = 0;
      m.crew_leader_id = 0;
      men.push_back(entity_id(crew.members[k]));
    }
    const std::int32_t serial = muster.gather(static_cast<std::int32_t>(gang), h, men, crew.rows, entities, orders,
                                              movement, rng.get());
    // A nonzero serial means the muster took the crew, so the direct orders below would be
    // doubles.
    if (serial != 0) continue;
    for (const PlannedRow& row : crew.rows) {
      Entity* p = row.row != 0 ? entities.find(row.row) : nullptr;
      if (p == nullptr) continue;
      Order copy = row.order;
      copy.flags |= kOrderResumable;
      orders.push_order(row.row - 1, copy);
      // Reached just when the muster returned 0: a 29 who receives a row of his own is raised to
      // 28, while in a mustered crew he keeps his subtype here.
      if (row.row != h && p->subtype == 29) {
        entities.set_subtype(*p, 28);
        p->role = 28;
        p->crew_leader_id = 0;
      }
    }
  }
}

}  // namespace vyr::core
