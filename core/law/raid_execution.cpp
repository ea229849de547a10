// A raid at the site: the premises marked raided, the hoods found there
// wanted, the gang's command held, a head asked to submit with his crew, a
// refuser hunted, and the squad sent home.

#include <algorithm>
#include <cstdlib>

#include "core/law/police_force.h"
#include "core/law/raid_squads.h"
#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

using namespace order_kind;

constexpr std::uint16_t kRaidArrestFlag = 0x00C0;
constexpr std::uint16_t kRaidedFlag = 0x80;
constexpr std::uint8_t kWeekEventRaid = 8;
constexpr std::uint8_t kHeldNotice = 6;
constexpr std::uint8_t kLegalFront = 10;
constexpr std::uint8_t kLookSubmits = 48;
constexpr std::uint8_t kLookResists = 64;
constexpr std::size_t kMaxLookEvents = 64;

// Shooting or killing: the orders that keep a man in a gunfight.
bool in_gunfight(OrderSystem& orders, std::uint64_t index) {
  // The man may have other orders queued; this looks only at what current_order returns for him.
  return current_order_is(orders, index, kShootTarget) || current_order_is(orders, index, kKillPerson);
}

}  // namespace

// The result tells whether the raided flag was set, not whether the raid was recorded. A legal
// front gets its week event and still returns false, while a cell off the map or outside kinds 1
// to 10 gets neither. The sign test must come before the casts, since a negative coordinate would
// turn into a huge unsigned one.
bool World::mark_premises_raided(std::int32_t x, std::int32_t y) {
  CellMap* m = city_map();
  if (m == nullptr || x < 0 || y < 0) return false;
  Cell* c = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (c == nullptr || c->kind < 1 || c->kind > 10) return false;
  BusinessEvent ev;
  ev.kind = kWeekEventRaid;
  ev.x = static_cast<std::uint16_t>(x);
  ev.y = static_cast<std::uint16_t>(y);
  orders.week_events.push_back(ev);
  if (c->has_premises != 0 && c->premises.type == kLegalFront) return false;
  c->flags = static_cast<std::uint16_t>(c->flags | kRaidedFlag);
  return true;
}

// Holds a boss or a kind 30 person without asking him to submit. Someone already held is left as
// he is, so a second raid neither changes his captor nor sends another notice.
void World::hold_command(std::uint64_t person, const RaidSquad& squad) {
  if (person >= entities.size()) return;
  Entity& x = entities.entities[person];
  if (is_held(x)) return;
  const std::uint32_t id = entity_id(person);
  // The captor is recorded only while the lead still exists in the store; otherwise the field is 0
  // and the hold stands without a captor.
  x.captor_id = entities.find(squad.lead_id()) != nullptr ? squad.lead_id() : 0;
  x.captive_flag = 1;
  x.raid_hold = 1;
  if (x.gang >= 0) {
    TelegramEvent ev;
    ev.kind = kHeldNotice;
    ev.entity = id;
    push_event(ev);
  }
  // The search keeps each id in the prisoner list once, even if he was put there before this hold.
  if (std::find(justice.fbi_prisoners.begin(), justice.fbi_prisoners.end(), id) == justice.fbi_prisoners.end()) {
    justice.fbi_prisoners.push_back(id);
  }
  // Only a person with a case against him is taken to the second justice post. Anyone else is held
  // where he stands, and his walk and slot target are left alone.
  const bool moved = justice.case_for_person(id) != 0;
  if (moved) {
    const JusticePost& hold = justice.posts[1];
    if (hold.x >= 0 && hold.y >= 0) {
      entities.set_place(x, static_cast<std::uint16_t>(hold.x), static_cast<std::uint16_t>(hold.y), hold.sub_x, hold.sub_y);
    }
    movement.cancel_walk(person);
    orders.clear_slot_target(person);
  }
  sim_log("police-raid: squad %u holds command %u of g%d%s (0x585CB0 case 0x1E)", squad.id, id, x.gang,
          moved ? ", moved to the station" : " standing");
}

// Puts the crew of a head who has submitted under hold and sends them after the arresting officer.
// Only kinds 28 and 31 lead a crew here, so for any other kind the call does nothing.
void World::submit_with_crew(std::uint64_t head, std::uint64_t officer) {
  if (head >= entities.size()) return;
  Entity& h = entities.entities[head];
  if (h.subtype != 28 && h.subtype != 31) return;
  lose_carried_item(head);
  int taken = 0;
  // The loop runs over a copy, so it does not depend on h.followers staying unchanged while items
  // are taken from the men.
  const std::vector<std::uint32_t> crew = h.followers;
  for (const std::uint32_t id : crew) {
    Entity* m = entities.find(id);
    if (!is_live_person(m) || in_custody(*m) || m->in_vehicle != 0 || is_held(*m)) continue;
    m->captive_flag = 1;
    lose_carried_item(entity_index(id));
    ++taken;
  }
  // The escort needs the generator. Without one the crew stay flagged as captives, but nobody is
  // set walking.
  if (!rng) return;
  const int walking = orders.escort_held_crew(officer, entity_id(head), movement, entities, *rng);
  if (taken > 0) {
    sim_log("police-raid: head %zu submits with %d of his crew held (%d walking to the detail, 0x4D9FB0 LABEL_102)",
            static_cast<std::size_t>(head), taken, walking);
  }
}

// Turns a leaderless hood into a head, so that he can answer for himself. With a live commander he
// becomes a head under him with role 28; without one he needs a gang, and gets role 31 and a team
// of his own. The subtype is 28 either way, which lets him past the kind test in submit_or_resist.
// False means nothing was changed.
bool World::remake_head(EntityStore& store, std::uint64_t person) {
  if (person >= store.size()) return false;
  Entity& x = store.entities[person];
  if (is_live_person(store.find(x.commander))) {
    store.set_subtype(x, 28);
    x.role = 28;
    store.set_leader_id(x, 0);
    stand_down_member(person, 28);
    sim_log("police-raid: hood %zu re-made a class-28 head under team %u (0x6F8F90)", static_cast<std::size_t>(person),
            x.commander);
    return true;
  }
  if (x.gang < 0) return false;
  store.set_subtype(x, 28);
  x.role = 31;
  x.collected_cash = 0;
  x.commander = 0;
  store.set_leader_id(x, 0);
  x.team_name = team_name(x);
  x.reserve_lieutenant = 1;
  stand_down_member(person, 31);
  sim_log("police-raid: hood %zu re-made a class-31 lieutenant on g%d's +0x11C (0x6F8F90)",
          static_cast<std::size_t>(person), x.gang);
  return true;
}

// True means the head gives himself up. A refusal can also change his orders: a score of 20 to 128
// sends him to his headquarters, and a lower one makes him attack the lead. The early returns for
// a man who is dead, held, in custody or of the wrong kind give no order and show no look.
bool World::submit_or_resist(std::uint64_t head, std::int32_t officers, std::uint32_t lead_id, bool any_kind) {
  if (head >= entities.size()) return false;
  Entity& h = entities.entities[head];
  if (h.alive == 0 || is_held(h) || in_custody(h)) return false;
  if (h.subtype == 26 || h.subtype == 27) return true;
  if (!any_kind && h.subtype != 28 && h.subtype != 31) return false;
  const auto look = [&](std::uint8_t kind) {
    // Looks are shown only for the human player's gang, and are dropped once the list holds 64.
    if (h.gang < 0 || h.gang != human_gang_of(gangs) || look_events.size() >= kMaxLookEvents) return;
    LookEvent ev;
    ev.entity = static_cast<std::uint32_t>(head);
    ev.kind = kind;
    look_events.push_back(ev);
  };

  std::int64_t s = 0;
  // A man in a gunfight skips the roll and keeps a score of 0, so he fights on unless one of the
  // two tests below raises it.
  if (!in_gunfight(orders, head)) {
    const std::int64_t c = static_cast<std::int64_t>(h.followers.size()) + 1;
    // The head counts himself with his followers. Six officers against a head with three men gives
    // 5 > 4 and adds 64; two officers against a head with five gives 5 < 6 and takes 64 off; four
    // against four changes nothing.
    const std::int64_t numbers = officers - 1 > c ? 64 : officers + 3 < c ? -64 : 0;
    // The roll adds 0 to 31. With alertness 100, a roll of 0 and the larger side, the score is 100
    // - 16 + 0 + 64 = 148, which submits; with alertness 80, a roll of 10 and even sides it is 74,
    // which sends him home.
    s = static_cast<std::int64_t>(h.alertness) - 16 + (rng ? (rng->next() & 31) : 0) + numbers;
  }
  if (const CellMap* m = city_map()) {
    const Cell* at = m->cell_at(h.x, h.y);
    // The bonus outweighs any other term, so a head standing in a legal front submits even in the
    // middle of a gunfight.
    if (at != nullptr && at->kind == 2 && at->has_premises != 0 && at->premises.type == kLegalFront) s += 100000;
  }
  if (!h.carries_weapon()) {
    int members = 0, weapons = 0;
    for (const std::uint32_t id : h.followers) {
      const Entity* m = entities.find(id);
      if (m == nullptr) continue;
      ++members;
      weapons += m->carries_weapon() ? 1 : 0;
    }
    // An unarmed head gives up when his crew is poorly armed, whatever the score so far. Four
    // followers with two weapons give 5 / 2 = 2 >= 2, so he submits; with three weapons the score
    // stands. A head with no followers compares 0 >= 0 and submits.
    if ((members + 1) / 2 >= weapons) s = 161;
  }
  if (s > 128) {
    look(kLookSubmits);
    return true;
  }
  if (s >= 20) {
    if (h.gang >= 0 && static_cast<std::size_t>(h.gang) < gangs.size()) {
      const GangRecord& g = gangs[static_cast<std::size_t>(h.gang)];
      // A gang without a headquarters gives him nowhere to go, so he refuses but keeps the orders
      // he had.
      if (g.hq_x >= 0 && g.hq_y >= 0) {
        orders.clear_orders(head);
        orders.push_order(head, police_order_to(kGoTo, kPoliceOrderFlag, static_cast<std::uint16_t>(g.hq_x),
                                             static_cast<std::uint16_t>(g.hq_y)));
      }
    }
  } else if (lead_id != 0) {
    assign_attack(head, lead_id);
  }
  look(kLookResists);
  return false;
}

// Carries out the raid in one call and always leaves the squad going home. The order matters:
// people are marked wanted and asked to submit before the officers get new orders, because those
// orders depend on who submitted or refused.
void World::execute_raid(RaidSquad& squad) {
  CellMap* m = city_map();
  const Cell* cell = m != nullptr ? m->cell_at(squad.target_x, squad.target_y) : nullptr;
  const bool premises_site = cell != nullptr && holds_raidable_premises(*cell);
  const bool owned_site = cell != nullptr && !premises_site && owned_business_site(*cell);
  const int owner = premises_site ? cell->premises.owner_gang : owned_site ? cell->owner_gang : -1;
  // This runs before the test for a vanished site, so a raid that fizzles can still leave a week
  // event and a raided flag behind.
  const bool raze_booked = cell != nullptr && mark_premises_raided(squad.target_x, squad.target_y);

  std::vector<std::uint64_t> live_officers;
  for (const RaidOfficer& o : squad.officers) {
    if (is_live_person(entities.find(o.officer_id))) live_officers.push_back(entity_index(o.officer_id));
  }
  const auto send_home = [&](std::uint64_t index) {
    orders.push_order(index, police_order_to(kGoTo, kPoliceOrderFlag, squad.station_x, squad.station_y));
  };
  if (!premises_site && !owned_site) {
    for (const std::uint64_t i : live_officers) {
      orders.clear_orders(i);
      send_home(i);
      note_officer_away(i);
    }
    sim_log("police-raid: squad %u fizzles at (%u,%u): premises already gone", squad.id,
            static_cast<unsigned>(squad.target_x), static_cast<unsigned>(squad.target_y));
    // Gone home like after any raid, so the squad does not fizzle again.
    squad.state = RaidSquad::kGoingHome;
    squad.age = 0;
    return;
  }

  const bool human_site = owner >= 0 && owner <= 3 && owner == human_gang_of(gangs);
  int newly_wanted = 0;
  std::vector<std::uint64_t> candidates;
  for (std::uint64_t i = 0; i < entities.size(); ++i) {
    Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson || e.alive == 0 || e.subtype < 26 || e.subtype > 31) continue;
    if (e.x != squad.target_x || e.y != squad.target_y || in_custody(e) || e.in_vehicle != 0) continue;
    if (e.wanted == 0) ++newly_wanted;
    e.wanted = 1;
    // Everyone of these kinds on the cell becomes wanted, but only gang members not yet held go on
    // to be asked.
    if (e.gang >= 0 && !is_held(e)) candidates.push_back(i);
  }
  // Tracking has to be brought up before the stamps are read. The lowest stamp is asked first and
  // a tie goes to the lower index: indices 4, 9 and 6 with stamps 7, 3 and 3 are asked as 6, 9, 4.
  entities.track_positions();
  const auto stamp = [&](std::uint64_t i) {
    return i < entities.position_stamps.size() ? entities.position_stamps[i] : 0;
  };
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](std::uint64_t a, std::uint64_t b) { return stamp(a) != stamp(b) ? stamp(a) < stamp(b) : a < b; });

  const std::uint32_t lead_id = squad.lead_id();
  std::int64_t submitter = -1, refuser = -1;
  for (const std::uint64_t xi : candidates) {
    Entity& x = entities.entities[xi];
    const bool boss = x.gang >= 0 && x.gang <= 3 && boss_ids[x.gang] == entity_id(xi);
    if (x.subtype == 30 || boss) {
      hold_command(xi, squad);
      continue;
    }
    // One submission is enough for a raid. The loop still runs on, so that a boss or kind 30
    // person later in the list is held too.
    if (submitter >= 0) continue;
    // A hood answers through his leader if that leader is alive, even when the leader is not on
    // the raided cell. Otherwise he is made a head first and answers himself.
    std::uint64_t head = xi;
    if (x.subtype == 29) {
      if (is_live_person(entities.find(x.leader_id))) head = entity_index(x.leader_id);
      else remake_head(entities, xi);
    }
    if (submit_or_resist(head, static_cast<std::int32_t>(live_officers.size()), lead_id, false)) {
      submitter = static_cast<std::int64_t>(head);
    } else if (x.alive != 0 && !is_held(x) && !in_custody(x)) {
      // This keeps the man found at the site, not the leader who answered for him. A later refuser
      // replaces an earlier one, so the last is the one hunted.
      refuser = static_cast<std::int64_t>(xi);
    }
  }

  // The hunt is given up as soon as anyone submits, and it needs the lead alive to carry it out.
  const bool hunt = submitter < 0 && refuser >= 0 && is_live_person(entities.find(lead_id));
  if (hunt) {
    const std::uint64_t lead = entity_index(lead_id);
    const Entity& r = entities.entities[static_cast<std::size_t>(refuser)];
    Order kill = police_order_to(kKillPerson, kPoliceOrderFlag, r.x, r.y);
    kill.target_tag = r.tag;
    kill.target_entity = entity_id(static_cast<std::size_t>(refuser));
    orders.clear_orders(lead);
    orders.push_order(lead, kill);
    note_officer_away(lead);
    sim_log("police-raid: squad %u hunts entity %zu (refused)", squad.id, static_cast<std::size_t>(refuser));
  }
  int arrests = 0;
  bool first = true;
  for (const std::uint64_t i : live_officers) {
    // The lead has just been given the kill order; clearing his orders here would cancel the hunt.
    if (hunt && entity_id(i) == lead_id) continue;
    orders.clear_orders(i);
    // The arrest goes to the first officer still alive, so it is carried out even if the lead has
    // died. Clearing orders just above also removes the stand order given on arrival.
    if (first && submitter >= 0) {
      const Entity& s = entities.entities[static_cast<std::size_t>(submitter)];
      Order arrest = police_order(kArrestEscort, kRaidArrestFlag);
      arrest.target_tag = s.tag;
      arrest.target_entity = entity_id(static_cast<std::size_t>(submitter));
      arrest.amount = squad.case_serial;
      orders.push_order(i, arrest);
      if (s.subtype == 28 || s.subtype == 31) submit_with_crew(static_cast<std::uint64_t>(submitter), i);
      arrests = 1;
    } else {
      send_home(i);
    }
    first = false;
    note_officer_away(i);
  }
  sim_log("police-raid: squad %u executes at (%u,%u): %s%s, %d flagged wanted, %d arrests dispatched%s", squad.id,
          static_cast<unsigned>(squad.target_x), static_cast<unsigned>(squad.target_y),
          premises_site ? "premises raided" : "legal front raided (LAW-3)", raze_booked ? ", raze booked" : "",
          newly_wanted, arrests, human_site ? ", human site" : "");

  // The state changes before the returns below, so a squad without a usable car still counts as
  // going home on foot. The age restarts to give the way home its own time limit.
  squad.state = RaidSquad::kGoingHome;
  squad.age = 0;
  Entity* car = entities.find(static_cast<std::uint32_t>(squad.car));
  if (car == nullptr || car->alive == 0 || entities.find(lead_id) == nullptr) return;
  if (std::any_of(driving.journeys.begin(), driving.journeys.end(),
                  [&](const DrivingSystem::Journey& j) { return j.car == static_cast<std::uint32_t>(squad.car); })) {
    return;
  }
  const std::uint64_t lead = entity_index(lead_id);
  // A lead busy with an arrest or a hunt cannot drive, so the whole squad keeps the walking orders
  // given above.
  if (current_order_is(orders, lead, kArrestEscort) || current_order_is(orders, lead, kKillPerson)) return;
  orders.clear_orders(lead);
  if (!driving.request_journey_with_car(entities, lead, entity_index(static_cast<std::uint32_t>(squad.car)),
                                        squad.station_x, squad.station_y, movement)) {
    // His walk home was cleared to make room for the journey, so it is given again when the
    // journey is refused.
    send_home(lead);
    return;
  }
  squad.riding = 1;
  for (std::size_t k = 1; k < squad.officers.size(); ++k) {
    Entity* o = entities.find(squad.officers[k].officer_id);
    if (!is_live_person(o)) continue;
    const std::uint64_t i = entity_index(squad.officers[k].officer_id);
    // The officer escorting the prisoner stays out of the car, since clearing his orders would
    // drop the arrest. The others board at once, wherever they stand.
    if (current_order_is(orders, i, kArrestEscort)) continue;
    orders.clear_orders(i);
    entities.set_in_vehicle(*o, 1);
    o->vehicle = static_cast<std::uint32_t>(squad.car);
  }
  sim_log("police-raid: squad %u rides home to precinct (%u,%u)", squad.id, static_cast<unsigned>(squad.station_x),
          static_cast<unsigned>(squad.station_y));
}

}  // namespace vyr::core
