// The morale phase of the weekly rollover: crews hand their takings to
// their heads, every gang's men are brought home and their pay reviewed,
// the underpaid defect, held lieutenants are parked and dead ones released.
// Also the operations that take a person out of a gang or out of a team,
// the headquarters check and move, and the pool phase's most-wanted update.

#include <algorithm>

#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Values kept in rollover_marks by entity index. 0 means no review took place, kReviewed is set
// when the pay review starts, and kDefected overwrites it if the man then leaves.
constexpr std::uint8_t kReviewed = 1;
constexpr std::uint8_t kDefected = 2;

bool living_person(const Entity& e) { return e.category == kCategoryPerson && e.alive != 0; }
// Role 31 splits subtype 28 in two groups that never overlap: hired lieutenants, who lead a crew
// and bank its takings, and plain ones, treated below as heads serving under a hired one.
bool hired_lieutenant(const Entity& e) { return e.subtype == 28 && e.role == 31; }
bool plain_lieutenant(const Entity& e) { return e.subtype == 28 && e.role != 31; }
// Arrested (being led away) or in custody: out of the rollover's reach.
bool member_kind(const Entity& e) { return (e.subtype >= 26 && e.subtype <= 31) || e.entity_class == 255; }

// A tuning table shorter than k gives the fallback instead of a read past its end.
std::int32_t tuning_or(const std::vector<std::int32_t>& values, std::size_t k, std::int32_t fallback) {
  return values.size() > k ? values[k] : fallback;
}

// Drops collected_cash without paying it to anyone and clears the commander. A caller that wants
// the money banked must do so first, and one that wants him kept under a commander must write the
// link again afterwards.
void make_hood(EntityStore& entities, Entity& e) {
  entities.set_subtype(e, 29);
  e.role = 29;
  e.commander = 0;
  e.collected_cash = 0;
  e.team_name.clear();
}

}  // namespace

// Appends the member at most once: taken is the shared memory between passes and must cover the
// whole store. A man with in_crew set is refused, so he can be added later by
// release_lieutenant_crew without appearing twice.
bool collect_gang_member(const EntityStore& store, std::int32_t gang, std::size_t index,
                         std::vector<std::uint64_t>& out, std::vector<std::uint8_t>& taken) {
  if (index >= store.size() || taken[index] != 0) return false;
  const Entity& e = store.entities[index];
  if (e.alive == 0 || e.gang != gang || e.in_crew != 0 || !member_kind(e)) return false;
  taken[index] = 1;
  out.push_back(index);
  return true;
}

// Copies the income figures first and then moves cash, so the snapshot holds the totals from
// before this week's carried money is added to weekly_income[0]. Calling it changes entities and
// gangs as well as filling out.
void World::snapshot_gang_income(IncomeSnapshot& out) {
  out = IncomeSnapshot{};
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    out.legal[g] = gangs[g].weekly_income[0];
    out.illegal[g] = gangs[g].weekly_income[1];
  }
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& e = entities.entities[i];
    if (!living_person(e) || e.gang < 0 || static_cast<std::size_t>(e.gang) >= gangs.size() || e.gang > 3) continue;
    OrderSlot* slot = orders.slot_of(i);
    if (slot == nullptr || !slot->current.has_value()) continue;
    // The crew head: the first hired lieutenant up the chain of command.
    std::size_t head = entities.size();
    if (hired_lieutenant(e)) {
      head = i;
    } else {
      const Entity* cur = &e;
      // Climbs at most seven links, which also ends a loop in the commander links. A man under a
      // plain lieutenant who serves a hired one finds his head on the second link. A missing
      // commander, a non-person or subtype 31 stops the climb without a head, and the man then
      // keeps his cash.
      for (int link = 0; link < 7; ++link) {
        const Entity* up = entities.find(cur->commander);
        if (up == nullptr || up->category != kCategoryPerson || up->subtype == 31) break;
        if (hired_lieutenant(*up)) {
          head = entity_index(cur->commander);
          break;
        }
        cur = up;
      }
    }
    if (head >= entities.size()) continue;
    const auto racket = [](const Order& o) {
      return o.kind == order_kind::kCollectProtection || o.kind == order_kind::kExtortBusiness;
    };
    // A crew member is judged by his current order alone, while the head also qualifies through a
    // racket order still waiting in his queue.
    const bool settles = racket(*slot->current) ||
                         (head == i && std::any_of(slot->queue.begin(), slot->queue.end(), racket));
    if (!settles) continue;
    // Extortion is settled before carried_cash is read below, so any change the settling makes to
    // it is part of what the head receives.
    if (slot->current->kind == order_kind::kExtortBusiness) orders.settle_extortion_week(i, *slot->current);
    if (head == i) {
      for (const Order& q : slot->queue) {
        if (q.kind == order_kind::kExtortBusiness) orders.settle_extortion_week(i, q);
      }
    }
    Entity& h = entities.entities[head];
    // The head may be the man himself, in which case the cash just moves from carried to
    // collected. Zeroing carried_cash afterwards keeps the same money from being counted again.
    h.collected_cash += e.carried_cash;
    gangs[static_cast<std::size_t>(e.gang)].weekly_income[0] += static_cast<std::int32_t>(e.carried_cash);
    e.carried_cash = 0;
  }
}

// Builds the review order in passes, and the taken mask lets the earliest matching pass win:
// unattached men, parked men, command trees, premises managers, the two specialists, then whoever
// is left. The order matters, because a defection during the review costs the remaining members
// morale before their own turn.
std::vector<std::uint64_t> World::rollover_member_order(std::int32_t d) const {
  std::vector<std::uint64_t> out;
  if (d < 0 || d > 3 || static_cast<std::size_t>(d) >= gangs.size()) return out;
  const std::size_t n = entities.size();
  std::vector<std::uint8_t> taken(n, 0);
  const std::vector<std::uint8_t> managers = premises_manager_mask(city_map(), n);
  const GangRecord& record = gangs[static_cast<std::size_t>(d)];
  const auto specialist = [&](std::size_t i) {
    const std::uint32_t id = entity_id(i);
    return id == record.accountant_id || id == record.lawyer_id;
  };
  const auto member = [&](std::size_t i) {
    const Entity& e = entities.entities[i];
    return e.alive != 0 && e.gang == d && e.in_crew == 0 && member_kind(e);
  };
  const auto add = [&](std::size_t i) { collect_gang_member(entities, d, i, out, taken); };
  for (std::size_t i = 0; i < n; ++i) {
    const Entity& e = entities.entities[i];
    if (member(i) && e.subtype != 28 && e.subtype != 31 && managers[i] == 0 && !specialist(i) && e.parked == 0 &&
        e.commander == 0) {
      add(i);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (member(i) && entities.entities[i].parked != 0) add(i);
  }
  CommandWalk walk;
  walk.entities = &entities.entities;
  walk.gang = d;
  walk.accountant_id = record.accountant_id;
  walk.lawyer_id = record.lawyer_id;
  for (std::size_t i = 0; i < n; ++i) {
    const Entity& e = entities.entities[i];
    if (!member(i) || (e.subtype != 28 && e.subtype != 31) || managers[i] != 0 || specialist(i)) continue;
    // Lieutenants of class 15 do not start a tree; if no other pass picks them up, the last one
    // does.
    if (e.subtype == 28 && e.entity_class == 15) continue;
    // A tree starts at a man with no commander or one who names himself. Others are left for the
    // walk to reach from their superior.
    if (e.commander != 0 && e.commander != entity_id(i)) continue;
    walk_command_tree(walk, i, 0, add);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (member(i) && managers[i] != 0 && !specialist(i)) add(i);
  }
  for (const std::uint32_t id : {record.accountant_id, record.lawyer_id}) {
    // Ids are the entity index plus one and 0 marks an empty post, so the zero test must come
    // before id - 1 is formed.
    if (id != 0 && id <= n && member(id - 1)) add(id - 1);
  }
  // Catches members the earlier passes missed, such as a man whose commander is not the root of
  // any walked tree.
  for (std::size_t i = 0; i < n; ++i) {
    if (member(i)) add(i);
  }
  return out;
}

// For each active gang the steps depend on their order: the headquarters is settled before men are
// sent to it, crews are released before their lieutenant is reviewed, and held or dead lieutenants
// are dealt with after the review. The marks, the manager mask and the handled flags are all sized
// by the entity count read here.
void World::rollover_reset() {
  reanchor_systems();
  const std::size_t n = entities.size();
  rollover_marks.assign(n, 0);
  // Clears the leave flag just for people without a gang and for captives. A free gang member
  // keeps his, because the pay review below reads it to decide whether he goes.
  const auto clear_leave = [this](std::uint32_t id) {
    Entity* e = entities.find(id);
    if (e != nullptr && living_person(*e) && (e->gang < 0 || e->captive != 0)) e->leave_flag = 0;
  };
  for (const std::vector<std::uint32_t>& reg : hire_registers) {
    for (const std::uint32_t id : reg) clear_leave(id);
  }
  for (const std::uint32_t id : hood_pool) clear_leave(id);
  const std::vector<std::uint8_t> managers = premises_manager_mask(city_map(), n);

  for (std::size_t gi = 0; gi < gangs.size() && gi < 4; ++gi) {
    const auto d = static_cast<std::int32_t>(gi);
    if (gangs[gi].active == 0) continue;
    std::vector<std::uint32_t>& reg = hire_registers[gi];
    // The register loses missing, dead and jailed people first. Those who remain are then taken
    // out of the common pool, so nobody is on offer in both places.
    reg.erase(std::remove_if(reg.begin(), reg.end(),
                             [this](std::uint32_t id) {
                               const Entity* e = entities.find(id);
                               return e == nullptr || !living_person(*e) || in_custody(*e);
                             }),
              reg.end());
    for (const std::uint32_t id : reg) hood_pool.erase(std::remove(hood_pool.begin(), hood_pool.end(), id), hood_pool.end());

    const Entity* boss = entities.find(boss_ids[gi]);
    // The headquarters is checked only while a living boss is out of prison. A false result means
    // no replacement was found, and the rest of the gang's rollover is skipped.
    if (boss != nullptr && boss->alive != 0 && boss->in_prison == 0 && !check_hq(d)) continue;

    for (Entity& e : entities.entities) {
      // Cleared before any hand-over, so a lieutenant who skims nothing this week does not keep
      // last week's figure.
      if (e.gang == d && hired_lieutenant(e) && e.captive == 0) e.skimmed = 0;
    }

    std::vector<std::uint64_t> order = rollover_member_order(d);
    std::vector<std::uint8_t> handled(n, 0);
    std::vector<std::uint32_t> released_heads;
    std::int32_t defectors = 0;
    const GangRecord& record = gangs[gi];
    // Banks a lieutenant's takings. He skims only if he is underpaid and his liking exceeds his
    // fear by 65 or more, and then takes disposition/256 of the sum: with 1000 collected and a
    // disposition of 64 he keeps 250 and the gang gets 750. The early return on zero lets a second
    // call pass without overwriting the recorded skim.
    const auto hand_over = [&](Entity& e) {
      if (e.collected_cash == 0) return;
      const std::int64_t collected = e.collected_cash;
      const std::int32_t like = e.like[gi];
      const std::int32_t fear = e.fear[gi];
      std::int64_t skim = 0;
      if (e.wage < e.expected_wage && like - fear >= 65) skim = collected * e.disposition(d) / 256;
      e.skimmed = static_cast<std::uint32_t>(skim);
      const std::int64_t rest = collected - skim;
      gangs[gi].cash += rest;
      gangs[gi].lanes.illegal += rest;
      if (gi < economy_week.gang_cash_flow.size()) economy_week.gang_cash_flow[gi] += static_cast<std::int32_t>(rest);
      e.collected_cash = 0;
    };
    // An index is used because order grows inside the loop, which would invalidate iterators.
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::uint64_t t = order[k];
      {
        const Entity& e = entities.entities[t];
        // Tested again because an earlier turn may have taken this man out of the gang after the
        // order was built.
        if (e.alive == 0 || e.gang != d || !member_kind(e)) continue;
        // handled makes the crew release happen once per lieutenant, although his entry comes up a
        // second time after his crew has been put in front of him.
        if (hired_lieutenant(e) && e.entity_class != 15 && managers[t] == 0 && e.parked == 0 && handled[t] == 0) {
          handled[t] = 1;
          released_heads.push_back(entity_id(t));
          const std::vector<std::uint64_t> crew = release_lieutenant_crew(t);
          if (!crew.empty()) {
            // His crew is reviewed next, he after them.
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(k), crew.begin(), crew.end());
            // Steps back so that the loop's increment lands on the first crew member. With order
            // {L, m} and crew {a, b} the list becomes {a, b, L, m} and a is next. At k = 0 the
            // unsigned value wraps and the increment brings it back to 0.
            --k;
            continue;
          }
        }
      }
      Entity& e = entities.entities[t];
      const std::uint32_t id = entity_id(t);
      const bool is_boss = id == boss_ids[gi];
      // A parked man is one set aside earlier, usually while held. If he is still held he stays
      // parked and gets no review; otherwise his old commander and crew slot are cleared and he
      // goes through the review as a free man.
      if (e.parked != 0) {
        orders.end_bout(t, movement);
        orders.clear_orders(t);
        movement.cancel_walk(t);
        end_member_journey(t);
        if (arrested_or_held(e)) continue;
        e.parked = 0;
        e.commander = 0;
        e.crew_slot = 0;
      }
      // Managers are stood down here too, since they are skipped only further on. An arrested man
      // loses his bout but keeps his journey, orders and walk.
      if (!is_boss && !(e.subtype == 28 && e.entity_class == 15) && e.captive == 0) {
        orders.end_bout(t, movement);
        if (!arrested_or_held(e)) {
          end_member_journey(t);
          orders.clear_orders(t);
          movement.cancel_walk(t);
        }
      }
      if (is_boss || managers[t] != 0) continue;
      rollover_marks[t] = kReviewed;
      // Stops at 255 instead of wrapping back to 0 in the byte.
      e.pool_age = static_cast<std::uint8_t>(std::min(255, e.pool_age + 1));
      // A captive cannot walk out: his wish to leave is dropped and his pay is not reviewed.
      if (e.captive != 0) {
        e.leave_flag = 0;
        movement.set_standing_pose(e, false, false);
        continue;
      }
      movement.set_standing_pose(e, false, false);
      // release_member reads this flag: a defector who was sent home costs his fellows morale.
      e.sent_home = 1;
      // Negative coordinates mean the gang has no headquarters, and the man then stays where he
      // is.
      if (!arrested_or_held(e) && record.hq_x >= 0 && record.hq_y >= 0) {
        entities.set_place(e, static_cast<std::uint16_t>(record.hq_x), static_cast<std::uint16_t>(record.hq_y), 48, 48);
        if (rng) movement.wander(e, t, *rng);
      }
      if (hired_lieutenant(e) && !arrested_or_held(e)) hand_over(e);

      // Pay review.
      const std::int32_t demand = std::max(e.role_wage(), 0);
      // The expectation never falls below the old one or the current wage, and rises to the role's
      // demand only if that is more than 20 higher. With wage and expectation at 100, a demand of
      // 115 changes nothing, while 130 raises the expectation to 130.
      std::int32_t expected = std::max<std::int32_t>(e.expected_wage, e.wage);
      if (demand > expected + 20) expected = demand;
      e.expected_wage = static_cast<std::uint16_t>(std::min(expected, 0xFFFF));
      const std::int32_t gap = e.expected_wage - e.wage;
      // A gap of 1 to 20 leaves loyalty alone. Beyond that the drop grows as the wage covers less
      // of the expectation: 100 paid against 130 expected is 76 percent and costs 8, while an
      // unpaid man loses 64.
      if (gap < 1) {
        e.loyalty_level = static_cast<std::uint8_t>(std::min(255, e.loyalty_level + 4));
      } else if (gap > 20) {
        const std::int32_t pct = e.wage * 100 / e.expected_wage;
        const std::int32_t drop = pct < 2 ? 64 : pct < 27 ? 32 : pct < 52 ? 16 : pct < 77 ? 8 : 4;
        e.loyalty_level = static_cast<std::uint8_t>(std::max(0, e.loyalty_level - drop));
        e.add_like(d, 4);
      }
      // A held man stays whatever his loyalty. Anyone else needs more than 15 and no leave flag:
      // from 20, a drop of 4 leaves 16 and he stays, a drop of 8 leaves 12 and he goes. The flag
      // has to be read before the next line clears it.
      const bool stays = arrested_or_held(e) || (e.loyalty_level > 15 && e.leave_flag == 0);
      e.leave_flag = 0;
      if (stays) continue;

      if (hired_lieutenant(e)) {
        hand_over(e);
        // Cash still in a departing lieutenant's pocket goes to the gang before he is released.
        // Unlike his collected takings, it is not added to the illegal lane.
        gangs[gi].cash += e.carried_cash;
        if (gi < economy_week.gang_cash_flow.size()) economy_week.gang_cash_flow[gi] += static_cast<std::int32_t>(e.carried_cash);
        e.carried_cash = 0;
      }
      release_member(t, true);
      rollover_marks[t] = kDefected;
      // Written from d because release_member has already set his gang to -1.
      entities.entities[t].former_gang = static_cast<std::uint8_t>(d);
      if (entities.entities[t].alive != 0) orders.queue_sighting(entities.entities[t], id, false);
      ++defections_total;
      ++week_stats.defections;
      ++defectors;
    }

    // Removes crew flags that do not lead to a lieutenant released in this rollover. The arrested
    // heads that release_lieutenant_crew tied to him again keep theirs.
    for (Entity& e : entities.entities) {
      if (e.gang != d || e.in_crew == 0) continue;
      if (std::find(released_heads.begin(), released_heads.end(), e.commander) == released_heads.end()) e.in_crew = 0;
    }

    // Handles hired lieutenants who are still in the gang but held; defectors drop out because
    // their gang is now -1.
    for (const std::uint64_t t : order) {
      Entity& e = entities.entities[t];
      if (e.gang != d || !hired_lieutenant(e) || e.entity_class == 15 || managers[t] != 0 || !arrested_or_held(e)) {
        continue;
      }
      // Must run while he is still the commander his men name, and before he is turned into a
      // hood.
      release_lieutenant_team(d, t, false, false);
      patrol_areas.erase(entity_id(t));
      Entity& l = entities.entities[t];
      make_hood(entities, l);
      l.crew_slot = 0;
      l.crew_leader_id = 0;
      l.crew_list.clear();
      stand_down_member(t, 29);
      orders.end_bout(t, movement);
      orders.clear_orders(t);
      movement.cancel_walk(t);
      end_member_journey(t);
      // Set last, so that the parked branch of a later rollover can take him back into the review
      // once he is no longer held.
      l.parked = 1;
      sim_log("reset: g%zu lieutenant #%zu held at the rollover, parked on +0x15C", gi, static_cast<std::size_t>(t));
    }

    // Runs after the review, so its passes see the gang without this week's defectors.
    purge_dead_lieutenants(d);
    if (defectors > 0) {
      sim_log("defection: g%zu sheds %d unpaid member(s) (pay level %d)", gi, defectors,
              static_cast<int>(gangs[gi].lanes.pay_level));
    }
  }
}

// Frees the lieutenant's crew and returns the members who can be reviewed at once; they still name
// him as commander. Arrested men are not returned: the first pass leaves their crew flag set, and
// the second uses it to find and park them.
std::vector<std::uint64_t> World::release_lieutenant_crew(std::uint64_t lieutenant) {
  std::vector<std::uint64_t> out;
  if (lieutenant >= entities.size()) return out;
  const std::int32_t b = entities.entities[lieutenant].gang;
  const std::uint32_t tid = entity_id(lieutenant);
  const std::size_t n = entities.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity& e = entities.entities[i];
    if (e.gang != b || e.in_crew == 0 || e.commander != tid || e.category != kCategoryPerson) continue;
    // The dead lose the flag but are not returned, so they never enter the review order.
    if (e.alive == 0) {
      e.in_crew = 0;
      continue;
    }
    orders.end_bout(i, movement);
    orders.clear_orders(i);
    movement.cancel_walk(i);
    end_member_journey(i);
    if (!arrested_or_held(e)) {
      e.in_crew = 0;
      e.crew_slot = 0;
      out.push_back(i);
    }
  }
  for (Entity& e : entities.entities) {
    if (e.gang == b && e.in_crew != 0 && e.commander == tid) {
      e.parked = 1;
      e.commander = 0;
    }
  }
  // Frees men tied to a head by crew_slot alone, with no commander of their own. Those under
  // arrest get the crew flag instead of being let go outright.
  const auto free_followers = [&](std::uint32_t head_id) {
    for (Entity& e : entities.entities) {
      if (!living_person(e) || e.gang != b || e.crew_slot != head_id || e.commander != 0) continue;
      e.crew_slot = 0;
      if (arrested_or_held(e)) e.in_crew = 1;
    }
  };
  free_followers(tid);
  // Plain lieutenants under him have their own followers freed as well. One who is at liberty
  // stays a head; one under arrest is reduced to a hood.
  for (std::size_t h = 0; h < n; ++h) {
    Entity& head = entities.entities[h];
    if (head.gang != b || !plain_lieutenant(head) || head.commander != tid || h == lieutenant) continue;
    free_followers(entity_id(h));
    if (arrested_or_held(head)) {
      make_hood(entities, head);
      // make_hood has just cleared this link. Without it the rollover's last sweep would not match
      // him to the released lieutenant and would strip his crew flag.
      head.commander = tid;
      head.crew_slot = 0;
      head.in_crew = 1;
      stand_down_member(h, 29);
    }
  }
  return out;
}

// Goes through the hired lieutenants, living or dead, and releases the dead heads under each
// before the lieutenant himself. The gone flag marks whoever has been dealt with, so later
// rollovers pass them over.
void World::purge_dead_lieutenants(std::int32_t a) {
  const std::size_t n = entities.size();
  for (std::size_t t = 0; t < n; ++t) {
    const Entity& lt = entities.entities[t];
    if (lt.category != kCategoryPerson || lt.gang != a || !hired_lieutenant(lt) || lt.entity_class == 15 ||
        lt.gone != 0) {
      continue;
    }
    const std::uint32_t tid = entity_id(t);
    for (std::size_t h = 0; h < n; ++h) {
      const Entity& head = entities.entities[h];
      if (head.category != kCategoryPerson || head.alive != 0 || head.gone != 0 || !plain_lieutenant(head) ||
          head.commander != tid) {
        continue;
      }
      // Comes before the team release below, which turns heads into hoods; after that they would
      // no longer be recognised as heads here.
      release_head_ties(h, true);
      return_member_items(a, h);
      entities.entities[h].gone = 1;
      sim_log("purge: g%zu dead head #%zu of lieutenant #%zu released (0x6DF710 -> 0x4D9720)",
              static_cast<std::size_t>(a), h, t);
    }
    // A living lieutenant loses his dead heads and keeps the rest of his team.
    if (entities.entities[t].alive != 0) continue;
    const TeamRelease counts = release_lieutenant_team(a, t, true, true);
    return_member_items(a, t);
    patrol_areas.erase(tid);
    // Purged: he no longer counts among the gang's lieutenants.
    entities.entities[t].gone = 1;
    sim_log("purge: g%zu dead lieutenant #%zu released at the rollover: %d man/men and %d head(s) to the pool "
            "(0x48E140 L1247 / 0x6DF710 -> 0x48D8F0)",
            static_cast<std::size_t>(a), t, counts.men, counts.heads);
  }
}

// Breaks up a lieutenant's team but leaves his own rank as it is; the caller changes that. The
// counts cover living men who still name him as commander once his ties are cut, and living heads.
World::TeamRelease World::release_lieutenant_team(std::int32_t gang, std::uint64_t lieutenant, bool clear_own_orders,
                                                  bool clear_heads_orders) {
  TeamRelease counts;
  if (lieutenant >= entities.size()) return counts;
  const std::uint32_t tid = entity_id(lieutenant);
  // Listed before any tie is cut, because release_head_ties can clear a head's commander and he
  // could then no longer be found.
  std::vector<std::size_t> heads;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category == kCategoryPerson && e.gang == gang && plain_lieutenant(e) && e.commander == tid) heads.push_back(i);
  }
  return_member_items(gang, lieutenant);
  release_head_ties(lieutenant, clear_own_orders);
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& e = entities.entities[i];
    if (e.gang != gang || e.commander != tid || std::find(heads.begin(), heads.end(), i) != heads.end()) continue;
    e.commander = 0;
    // Living men who were in a crew are parked, so the next rollover picks them up through its
    // parked branch.
    if (e.alive != 0 && e.in_crew != 0) e.parked = 1;
    e.in_crew = 0;
    if (e.alive != 0) ++counts.men;
  }
  for (const std::size_t h : heads) {
    release_head_ties(h, clear_heads_orders);
    Entity& head = entities.entities[h];
    // Dead heads are reduced too, which also cuts their commander link, but they are neither stood
    // down nor counted.
    make_hood(entities, head);
    if (head.alive != 0) {
      stand_down_member(h, 29);
      ++counts.heads;
    }
  }
  return counts;
}

// A follower can be tied in three ways: by crew_slot, by crew_leader_id or by the head's own
// crew_list. Any of them clears his commander, while the two id fields are cleared only where they
// name this head. The gang comparison means the head must still belong to his gang when this is
// called.
void World::release_head_ties(std::uint64_t person, bool clear_orders) {
  if (person >= entities.size()) return;
  if (clear_orders) orders.clear_orders(person);
  Entity& p = entities.entities[person];
  const std::uint32_t pid = entity_id(person);
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (i == person) continue;
    Entity& e = entities.entities[i];
    if (e.gang != p.gang) continue;
    const bool listed = std::find(p.crew_list.begin(), p.crew_list.end(), entity_id(i)) != p.crew_list.end();
    if (e.crew_slot == pid || e.crew_leader_id == pid || listed) {
      e.commander = 0;
      if (e.crew_slot == pid) e.crew_slot = 0;
      if (e.crew_leader_id == pid) e.crew_leader_id = 0;
    }
  }
  // Emptied after the loop, which still searches the list for each entity.
  p.crew_list.clear();
  p.followers_gathered = 0;
}

void World::release_crew_of(std::uint32_t commander_id) {
  // 0 stands for no commander; without this test everyone who has none would match.
  if (commander_id == 0) return;
  for (Entity& e : entities.entities) {
    if (e.commander != commander_id) continue;
    e.commander = 0;
    if (e.in_crew != 0) {
      e.in_crew = 0;
      if (e.alive != 0) e.parked = 1;
    }
  }
}

// Takes a person out of his gang along with his orders, items, crew, cells, post and wage.
// keep_ties decides just one thing here: whether his fellows' morale may drop. The gang is read at
// the start because it is set to -1 further down, and everything that depends on it uses the copy.
void World::release_member(std::uint64_t index, bool keep_ties) {
  if (index >= entities.size()) return;
  const std::int32_t g = entities.entities[index].gang;
  if (g < 0) return;
  const std::uint32_t id = entity_id(index);
  const bool is_gang = static_cast<std::size_t>(g) < gangs.size() && g <= 3;
  if (keep_ties && entities.entities[index].sent_home != 0) {
    // His fellows lose heart; he himself is leaving.
    const std::uint8_t own = entities.entities[index].loyalty_level;
    shift_member_morale(g, -2);
    entities.entities[index].loyalty_level = own;
  }
  orders.clear_orders(index);
  entities.entities[index].parked = 0;
  if (is_gang) return_member_items(g, index);
  release_crew_of(id);
  for (Entity& e : entities.entities) {
    if (e.crew_slot == id) e.crew_slot = 0;
  }
  Entity& p = entities.entities[index];
  p.in_crew = 0;
  if (CellMap* m = city_map()) {
    // When the manager leaves, a cell of kind 1 to 10 owned by the gang stays with it if he was a
    // hood or plain lieutenant. In the other cases an owned cell is set to no gang.
    const bool keeps_cells = p.subtype == 29 || plain_lieutenant(p);
    for (Cell& c : m->cells) {
      if (c.manager_id != id) continue;
      c.manager_id = 0;
      if (keeps_cells && c.kind >= 1 && c.kind <= 10 && c.owner_gang == g) {
        set_cell_gang(*m, c, g);
      } else if (c.owner_gang >= 0) {
        set_cell_gang(*m, c, -1);
      }
    }
  }
  bool specialist = false;
  if (is_gang) {
    GangRecord& record = gangs[static_cast<std::size_t>(g)];
    if (record.accountant_id == id) {
      record.accountant_id = 0;
      specialist = true;
    }
    if (record.lawyer_id == id) {
      record.lawyer_id = 0;
      specialist = true;
    }
  }
  patrol_areas.erase(id);
  p.gang = -1;
  // An unpaid man keeps the last wage recorded earlier instead of having it replaced by 0.
  if (p.wage != 0) p.last_wage = p.wage;
  p.wage = 0;
  p.commander = 0;
  if (!is_held(p)) return;
  // Releasing a held person can return others, who then leave their gangs as well. The recursion
  // ends because each gang is set to -1 before this point, and a person without a gang is turned
  // away at the top.
  for (const std::uint32_t other : justice.release_held(id, specialist ? g : 15, entities)) {
    Entity* o = entities.find(other);
    if (o == nullptr || o->gang < 0) continue;
    o->captive_flag = 0;
    release_member(entity_index(other), true);
    hood_pool.erase(std::remove(hood_pool.begin(), hood_pool.end(), other), hood_pool.end());
  }
}

// Resets a person's duty state and works out his four loyalty values for the given role, which
// need not match the role stored on him.
void World::stand_down_member(std::uint64_t person, std::int32_t role) {
  if (person >= entities.size()) return;
  Entity& e = entities.entities[person];
  entities.set_muster_state(e, 0);
  e.followers_gathered = 0;
  e.job_done = 1;
  movement.set_hurry(person, 0);
  const std::int32_t loyalty_base = tuning_or(tuning_values, 69, 180);
  const std::int32_t base = role == 31 ? 10 : role == 28 ? 50 : loyalty_base;
  for (int h = 0; h < 4; ++h) {
    // Stores the distance from loyalty_base modulo 256. For a role other than 28 or 31 that is the
    // home turf bonus alone. For role 28 with the fallback 180 and no bonus, 50 - 180 = -130 is
    // stored as 126.
    e.loyalty[static_cast<std::size_t>(h)] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(base + home_turf_bonus(e, h) - loyalty_base) & 0xFF);
  }
}

// A cell that is part of a larger building reports its anchor's damage. No map, negative
// coordinates or a place off the map give 0, the same as undamaged, so a caller that cares must
// check that the cell exists.
std::int32_t World::site_damage_level(std::int32_t x, std::int32_t y) const {
  const CellMap* m = city_map();
  const Cell* c = m != nullptr && x >= 0 && y >= 0 ? m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))
                                                   : nullptr;
  if (c == nullptr) return 0;
  const Cell* anchor = m->anchor_of(*c);
  return anchor != nullptr ? anchor->damage_level() : c->damage_level();
}

// True also covers having nothing to check: no map, an invalid gang or no headquarters set. False
// comes only after the search for a replacement failed and the boss, if there is one, was handed
// to kill_person.
bool World::check_hq(std::int32_t g) {
  CellMap* m = city_map();
  if (m == nullptr || g < 0 || g > 3 || static_cast<std::size_t>(g) >= gangs.size()) return true;
  const GangRecord& record = gangs[static_cast<std::size_t>(g)];
  if (record.hq_x < 0 || record.hq_y < 0) return true;
  if (const Cell* hq = m->cell_at(static_cast<std::uint32_t>(record.hq_x), static_cast<std::uint32_t>(record.hq_y))) {
    const Cell* main = m->anchor_of(*hq);
    if (main != nullptr && main->kind == 2 && site_damage_level(record.hq_x, record.hq_y) == 0) return true;
  }
  const Cell* best = nullptr;
  for (const Cell& c : m->cells) {
    // Part cells are passed over, so a building is considered once, through its anchor.
    if (c.has_anchor() || c.kind != 2 || c.has_premises == 0 || c.premises.owner_gang != g) continue;
    if ((c.premises.setup_state & 7) != 0) continue;
    // Lowest x wins, then lowest y: (3,9) beats (4,1). The choice therefore does not depend on how
    // the cells are stored.
    if (best == nullptr || c.x < best->x || (c.x == best->x && c.y < best->y)) best = &c;
  }
  if (best != nullptr) {
    sim_log("hq-check: g%zu HQ cell (%d,%d) is razed or damaged: moves to the first undamaged premises (%u,%u)",
            static_cast<std::size_t>(g), record.hq_x, record.hq_y, static_cast<unsigned>(best->x),
            static_cast<unsigned>(best->y));
    move_hq(g, best->x, best->y);
    return true;
  }
  sim_log("hq-check: g%zu has no undamaged premises: the command dies (0x6D9C20)", static_cast<std::size_t>(g));
  const std::uint32_t boss = boss_ids[g];
  if (boss != 0 && boss <= entities.size()) {
    orders.kill_person(entity_index(boss), entities, rng.get(), 0, 0, nullptr, nullptr, false);
  }
  return false;
}

// Moves the gang's headquarters and home together, then its boss and followers. Dead followers are
// not placed on the map but still get the new home fields.
void World::move_hq(std::int32_t g, std::int32_t x, std::int32_t y) {
  if (g < 0 || static_cast<std::size_t>(g) >= gangs.size()) return;
  GangRecord& record = gangs[static_cast<std::size_t>(g)];
  record.hq_x = x;
  record.hq_y = y;
  record.home_x = x;
  record.home_y = y;
  // A living man is placed at the new headquarters; one who is free to
  // walk drops his walk and takes up wandering from there.
  const auto place = [&](Entity& e, std::uint64_t i) {
    if (e.alive == 0) return;
    entities.set_place(e, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 48, 48);
    if (!arrested_or_held(e) && e.in_vehicle == 0) {
      movement.cancel_walk(i);
      if (rng) movement.wander(e, i, *rng);
    }
  };
  if (g <= 3) {
    if (Entity* boss = entities.find(boss_ids[g]); boss != nullptr && boss->category == kCategoryPerson) {
      place(*boss, entity_index(boss_ids[g]));
    }
  }
  for (const std::uint64_t i : hq_followers(g)) {
    Entity& e = entities.entities[i];
    place(e, i);
    e.home_x = static_cast<std::uint16_t>(x);
    e.home_y = static_cast<std::uint16_t>(y);
    e.has_home = 1;
  }
  sim_log("newhq: g%zu wk %u moves its HQ to (%d,%d)", static_cast<std::size_t>(g), week, x, y);
}

void World::update_most_wanted() {
  std::array<GangPosts, 4> posts{};
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    posts[g] = GangPosts{gangs[g].active != 0 ? 1u : 0u, gangs[g].accountant_id, gangs[g].lawyer_id, boss_ids[g]};
  }
  // Ranking works on a copy, so the boss can be rated by his gang's heat without losing his own
  // notoriety in the store. Only the finished lists are published to the real entities.
  std::vector<Entity> copy = entities.entities;
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    const std::uint32_t boss = boss_ids[g];
    // Negative heat is raised to 0 before the cast; otherwise -5 would become 65531 and put the
    // boss near the top.
    if (boss != 0 && boss <= copy.size()) copy[boss - 1].notoriety = static_cast<std::uint16_t>(std::max<std::int16_t>(gangs[g].heat, 0));
  }
  const std::vector<std::uint8_t> marks = premises_manager_mask(city_map(), copy.size());
  most_wanted = most_wanted_lists(copy, posts, &marks, &pool_ids);
  most_wanted.publish(entities);
}

// Ends a drive and takes the person out of the vehicle. The second part also runs when no journey
// exists, so someone merely sitting in a car is set down too.
void World::end_member_journey(std::uint64_t index) {
  if (index >= entities.size()) return;
  if (driving.has_journey(index)) {
    // Read before the journeys are dropped, so the car can still be found even if dropping them
    // changes the rider's vehicle field.
    const std::uint32_t car_id = entities.entities[index].vehicle;
    driving.drop_journeys_of(entities, index, movement);
    if (Entity* car = entities.find(car_id); car != nullptr && car->category == kCategoryVehicle) {
      entities.set_sub(*car, 48, 44);
    }
  }
  Entity& rider = entities.entities[index];
  if (rider.in_vehicle != 0) {
    entities.set_in_vehicle(rider, 0);
    rider.vehicle = 0;
  }
}

}  // namespace vyr::core
