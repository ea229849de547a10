// Raid squads: the weekly launch from solved cases on premises (with the
// test knob's plant), the squad's formation and its ride, and the per-tick
// state machine from the way out to the way home.

#include "core/law/raid_squads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/law/police_force.h"
#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

using namespace order_kind;

constexpr std::uint16_t kRaidGoTo = 0x0180;
// Used when the crime tables are missing or too short to hold the dwell entry.
constexpr std::int32_t kDefaultDwell = 500;
constexpr int kDwellCrimeKind = 21;
constexpr std::uint32_t kStafferTagBase = 0x11660000u;
constexpr std::uint8_t kSquadCarClass = 252;
constexpr std::uint8_t kRaidNotice = 5;
constexpr std::uint8_t kLookRaidAtSite = 12;
constexpr std::size_t kMaxLookEvents = 64;

// The F.B.I. raid telegram: the site's cell and no entity.
TelegramEvent raid_notice(std::int64_t x, std::int64_t y) {
  TelegramEvent ev;
  ev.kind = kRaidNotice;
  ev.x = static_cast<std::uint16_t>(x);
  ev.y = static_cast<std::uint16_t>(y);
  return ev;
}

// Distance in cells where a diagonal step counts as one: from (3,4) to (5,9) it is max(2, 5) = 5.
std::int64_t chebyshev(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return std::max(std::abs(x0 - x1), std::abs(y0 - y1));
}

bool has_current_order(OrderSystem& orders, std::uint64_t index) { return orders.current_order(index) != nullptr; }

// Both limits are needed: the per-gang arrays have four places, while the gang table itself may be
// shorter.
bool valid_gang(const std::vector<GangRecord>& gangs, int g) {
  return g >= 0 && g <= 3 && static_cast<std::size_t>(g) < gangs.size();
}

// A squad car: kind 13, class 252, not a patrol car, alive and free of any
// journey.
bool free_squad_car(const Entity& e, std::uint32_t id, const DrivingSystem& driving) {
  if (e.category != kCategoryVehicle || e.subtype != 13 || e.entity_class != kSquadCarClass) return false;
  if (is_police_car(e) || e.alive == 0) return false;
  // A car on any journey is refused, which keeps two squads from taking the same one.
  return std::none_of(driving.journeys.begin(), driving.journeys.end(),
                      [id](const DrivingSystem::Journey& j) { return j.car == id; });
}

// Registered at his precinct, neither on a duty nor a rover.
bool free_at_precinct(const PolicePostRecord& post) { return post.duty == PostDuty::at_precinct && post.rover == 0; }

}  // namespace

// Gives the first human gang among the first four, or -1. An unowned site also has owner -1, so
// callers must check that the owner is a real gang before comparing the two.
int human_gang_of(const std::vector<GangRecord>& gangs) {
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    if (gangs[g].human != 0) return static_cast<int>(g);
  }
  return -1;
}

bool is_live_person(const Entity* e) { return e != nullptr && e->category == kCategoryPerson && e->alive != 0; }

bool current_order_is(OrderSystem& orders, std::uint64_t index, std::uint8_t kind) {
  const Order* o = orders.current_order(index);
  return o != nullptr && o->kind == kind;
}

Order police_order_to(std::uint8_t kind, std::uint16_t flags, std::uint16_t x, std::uint16_t y) {
  Order o = police_order(kind, flags);
  o.target_x = x;
  o.target_y = y;
  // A cell is 96 sub-units wide, so 48 aims at its middle.
  o.target_sub_x = 48;
  o.target_sub_y = 48;
  return o;
}

// The limit of 14 matches the fifteen types that premises_crime_kind has entries for.
bool holds_raidable_premises(const Cell& cell) { return cell.has_premises != 0 && cell.premises.type <= 14; }

// Used to choose targets. A raid already under way asks only for holds_raidable_premises, so
// damage done since the launch does not call it off.
bool holds_undamaged_premises(const Cell& cell) {
  return holds_raidable_premises(cell) && cell.damage_level() == 0;
}

bool owned_business_site(const Cell& cell) {
  return business_use_code(cell) && !cell.is_building_part() && cell.owner_gang >= 0;
}

// Type 10 has the entry 0, meaning no crime, and a type outside the table gives the same. The
// other entries all lie in 45 to 58, the range launch_weekly_raids accepts.
int premises_crime_kind(int type) {
  static constexpr std::array<int, 15> kKinds{45, 46, 47, 48, 50, 51, 52, 53, 49, 54, 0, 56, 57, 58, 55};
  return type >= 0 && type < 15 ? kKinds[static_cast<std::size_t>(type)] : 0;
}

// Without a comma the value is a plain switch for the human gang: "1" selects that gang, not gang
// 1, and a leading 0 turns it off. With a comma each digit from 0 to 3 selects its gang, so "0,2"
// gives gangs 0 and 2, and "1," gives gang 1 alone. An empty value or one over 31 characters
// selects none.
std::array<bool, 4> force_raid_selection(const char* value, int human_gang) {
  std::array<bool, 4> out{};
  if (value == nullptr) return out;
  const std::size_t n = std::strlen(value);
  if (n == 0 || n > 31) return out;
  if (std::strchr(value, ',') == nullptr) {
    if (value[0] != '0' && human_gang >= 0 && human_gang <= 3) out[static_cast<std::size_t>(human_gang)] = true;
    return out;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (value[i] >= '0' && value[i] <= '3') out[static_cast<std::size_t>(value[i] - '0')] = true;
  }
  return out;
}

// ------------------------------------------------------------ RaidSquads

std::int32_t RaidSquads::watchdog_limit(std::uint32_t week_length) {
  // Half a week, but at least 1, so that a week length of 0 or 1 still gives a positive limit.
  return static_cast<std::int32_t>(std::max<std::uint32_t>(week_length / 2, 1));
}

// The serial and tick counter come back with the list. New squads go on numbering from that
// serial, and update picks its turns from the counter.
void RaidSquads::restore(std::vector<RaidSquad> list, std::uint32_t serial, std::uint64_t ticks) {
  squads = std::move(list);
  next_serial = serial;
  tick_counter = ticks;
}

// Keeps an officer out of a second squad while he still belongs to one, even if he has no order at
// the moment.
bool RaidSquads::contains(std::uint64_t index) const {
  const std::uint32_t id = entity_id(index);
  for (const RaidSquad& s : squads) {
    for (const RaidOfficer& o : s.officers) {
      if (o.officer_id == id) return true;
    }
  }
  return false;
}

// The pointer leads into the squads vector, so it must not be kept across a call that adds or
// removes squads.
RaidSquad* RaidSquads::targeting(std::uint16_t x, std::uint16_t y) {
  for (RaidSquad& s : squads) {
    if (s.target_x == x && s.target_y == y) return &s;
  }
  return nullptr;
}

// Builds a squad from the candidates in the order given, so the caller sets the priority and who
// comes first. It returns the new id, or 0 when nobody is offered or a squad already targets the
// cell, which keeps it to one squad per cell.
std::uint32_t RaidSquads::form(std::uint16_t tx, std::uint16_t ty, std::uint16_t sx, std::uint16_t sy,
                               std::int32_t gang, const std::vector<std::uint64_t>& candidates, EntityStore& entities,
                               OrderSystem& orders) {
  if (candidates.empty() || targeting(tx, ty) != nullptr) return 0;
  RaidSquad squad;
  squad.id = next_serial++;
  squad.stagger = static_cast<std::uint8_t>(squad.id & 15);
  squad.state = RaidSquad::kOnTheWay;
  squad.target_x = tx;
  squad.target_y = ty;
  squad.station_x = sx;
  squad.station_y = sy;
  squad.gang = gang;
  const std::size_t n = std::min(RaidSquad::kMaxOfficers, candidates.size());
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint64_t index = candidates[k];
    if (index >= entities.size()) continue;
    squad.officers.push_back({entity_id(index), 0});
    // Old orders go first, so that the walk to the site is the officer's only order.
    orders.clear_orders(index);
    orders.push_order(index, police_order_to(kGoTo, kRaidGoTo, tx, ty));
  }
  if (squad.officers.empty()) return 0;
  const Entity& lead = entities.entities[entity_index(squad.lead_id())];
  sim_log("police-raid: squad %u formed at station (%u,%u): %zu officers (lead tag-%u) -> premises (%u,%u) gang %d",
          squad.id, static_cast<unsigned>(sx), static_cast<unsigned>(sy), squad.officers.size(),
          static_cast<unsigned>(lead.subtype), static_cast<unsigned>(tx), static_cast<unsigned>(ty), gang);
  squads.push_back(std::move(squad));
  // The local squad has been moved from by now, so the id is read from the stored copy.
  return squads.back().id;
}

// Moves squads from the way out to the site, and removes those that are wiped out or home again.
// Squads at the site are only aged here; World::update_raid_squads carries out their raid.
void RaidSquads::update(EntityStore& entities, OrderSystem& orders, std::uint32_t week_length, std::int32_t ticks) {
  ++tick_counter;
  const std::int32_t limit = watchdog_limit(week_length);
  const auto examined = [this](const RaidSquad& s) {
    // Spreads the work over time. The halved counter moves once every two calls, so a squad is
    // examined on two calls in a row out of every 32. With stagger 3 that is when the halved
    // counter is 13, at counts 26 and 27, then 58 and 59. The wrap at 256 keeps the rhythm, since
    // 128 is a multiple of 16.
    return (s.stagger + ((tick_counter % 256) >> 1)) % 16 == 0;
  };
  std::erase_if(squads, [&](RaidSquad& s) {
    s.age += ticks;
    // Age grows on each call, examined or not, so the time limits do not depend on the stagger.
    // Riding squads are left to update_raid_squads, which watches their journey.
    if (s.riding != 0 || !examined(s)) return false;
    std::size_t alive = 0, settled = 0;
    if (s.state == RaidSquad::kOnTheWay) {
      for (RaidOfficer& o : s.officers) {
        Entity* e = entities.find(o.officer_id);
        if (!is_live_person(e)) continue;
        ++alive;
        const std::uint64_t index = entity_index(o.officer_id);
        // An officer left without an order also counts as arrived; otherwise one whose walk ended
        // early would hold up the squad until the time limit. Once set, the mark stays, so being
        // moved afterwards does not undo it.
        if (o.arrived == 0 && (!has_current_order(orders, index) || chebyshev(e->x, e->y, s.target_x, s.target_y) <= 2)) {
          o.arrived = 1;
          orders.clear_orders(index);
          orders.push_order(index, police_order(kStand, kPoliceOrderFlag));
        }
        if (o.arrived != 0) ++settled;
      }
      if (alive == 0) {
        sim_log("police-raid: squad %u wiped out en route, disbands", s.id);
        return true;
      }
      // Both counts cover living officers only, so a death on the way does not keep the others
      // waiting.
      if (settled == alive) {
        sim_log("police-raid: squad %u assembled at (%u,%u) (%zu officers)", s.id, static_cast<unsigned>(s.target_x),
                static_cast<unsigned>(s.target_y), alive);
        s.state = RaidSquad::kAtSite;
        // The age restarts here because the dwell at the site is measured from arrival.
        s.age = 0;
      } else if (s.age > limit) {
        // Late officers are not waited for beyond the limit; the raid goes ahead without them.
        sim_log("police-raid: squad %u travel watchdog fired (%zu/%zu arrived) — executing with who is there", s.id,
                settled, alive);
        s.state = RaidSquad::kAtSite;
        s.age = 0;
      }
      return false;
    }
    if (s.state != RaidSquad::kGoingHome) return false;
    for (const RaidOfficer& o : s.officers) {
      const Entity* e = entities.find(o.officer_id);
      if (!is_live_person(e)) continue;
      ++alive;
      const std::uint64_t index = entity_index(o.officer_id);
      // An officer escorting a prisoner is released from the squad at once. One still hunting a
      // refuser is not counted as settled while far from the station, and keeps the squad in the
      // list until the time limit.
      if (!has_current_order(orders, index) || current_order_is(orders, index, kArrestEscort) ||
          chebyshev(e->x, e->y, s.station_x, s.station_y) <= 2) {
        ++settled;
      }
    }
    // With nobody left alive both counts are 0, so the squad is removed here too.
    if (settled < alive && s.age <= limit) return false;
    sim_log("police-raid: squad %u disbands (%zu officers home or released)", s.id, settled);
    return true;
  });
}

// ------------------------------------------------------------ the world's side


std::int32_t World::raid_dwell() const {
  if (crime_tables == nullptr || crime_tables->size() <= static_cast<std::size_t>(kDwellCrimeKind)) {
    return kDefaultDwell;
  }
  return (*crime_tables)[kDwellCrimeKind].values[0];
}

// Sends a squad to each cell with a solved case on undamaged premises owned by a gang. Where no
// squad can be formed, the premises are marked raided straight away.
void World::launch_weekly_raids() {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model) return;
  // The variable is read once in the life of the process; changing it later has no effect.
  static const char* const knob = std::getenv("VYR_QA_FORCE_RAID");
  // This comes before the cases are scanned, so a case planted by the knob can be launched in the
  // same call.
  apply_force_raid_knob(knob);

  struct Target {
    std::uint16_t x, y;
    std::uint32_t serial;
  };
  std::vector<Target> targets;
  for (const CrimeCase& c : justice.cases) {
    if (c.jurisdiction != 1 || c.stage != case_status::kSolved || c.kind < 45 || c.kind > 58) continue;
    // Several cases on one cell make one raid, which carries the serial of the first case found.
    if (std::any_of(targets.begin(), targets.end(), [&](const Target& t) { return t.x == c.x && t.y == c.y; })) continue;
    targets.push_back({c.x, c.y, c.id});
  }
  const int human = human_gang_of(gangs);
  for (const Target& t : targets) {
    const Cell* cell = m->cell_at(t.x, t.y);
    if (cell == nullptr || !holds_undamaged_premises(*cell)) continue;
    const int g = cell->premises.owner_gang;
    if (!valid_gang(gangs, g)) continue;
    // This is also true when a squad is already on its way to the cell, so that site is not marked
    // raided a second time.
    if (form_raid_squad(t.x, t.y, g, t.serial)) continue;
    if (g == human) push_event(raid_notice(t.x, t.y));
    mark_premises_raided(t.x, t.y);
  }
}

void World::apply_force_raid_knob(const char* value) {
  const int human = human_gang_of(gangs);
  const std::array<bool, 4> selected = force_raid_selection(value, human);
  // A missing value selects no gang and returns here, so the search for a comma below never gets a
  // null pointer. The latch is set only once something is selected, and then stops any further
  // planting.
  if (std::none_of(selected.begin(), selected.end(), [](bool b) { return b; }) || raids.qa_latch != 0) return;
  raids.qa_latch = 1;
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    if (gangs[g].active == 0 || !selected[g]) continue;
    mark_raid_suspects(static_cast<int>(g));
    if (static_cast<int>(g) == human && std::strchr(value, ',') == nullptr) break;
  }
}

// Picks free officers for a raid: kind 18 from any precinct first, then kind 17 from the precinct
// nearest the site, then kind 17 from elsewhere. False means no precinct or no free officer.
bool World::form_raid_squad(std::uint16_t x, std::uint16_t y, std::int32_t gang, std::uint32_t case_serial) {
  if (raids.targeting(x, y) != nullptr) return true;
  const std::int32_t p = nearest_precinct(x, y);
  if (p < 0) return false;
  std::vector<std::uint64_t> first, near, other;
  for (std::uint64_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson || e.alive == 0 || in_custody(e) || (e.subtype != 17 && e.subtype != 18)) continue;
    const auto post = post_of.find(i);
    if (post == post_of.end() || !free_at_precinct(post->second)) continue;
    // Being at the precinct is not enough: an officer with an order, or still listed in another
    // squad, would be pulled away from it.
    if (has_current_order(orders, i) || raids.contains(i)) continue;
    if (e.subtype == 18) first.push_back(i);
    else if (post->second.precinct == p) near.push_back(i);
    else other.push_back(i);
  }
  first.insert(first.end(), near.begin(), near.end());
  first.insert(first.end(), other.begin(), other.end());
  const Precinct& station = precincts[static_cast<std::size_t>(p)];
  const std::uint32_t id = raids.form(x, y, station.x, station.y, gang, first, entities, orders);
  if (id == 0) return false;
  // The squad has just been added for this cell, so the lookup cannot come back null.
  RaidSquad& squad = *raids.targeting(x, y);
  squad.case_serial = static_cast<std::int32_t>(case_serial);
  // The result can be ignored. Without a car the officers still have the walking orders from form,
  // or get them again.
  board_police_car(squad);
  return true;
}

// Puts the squad in the free car nearest its station and sends it to a street cell by the target.
// False means the squad goes on foot.
bool World::board_police_car(RaidSquad& squad) {
  if (entities.find(squad.lead_id()) == nullptr) return false;
  // An index equal to the store's size stands for no car found yet. On equal distance the first
  // car found is kept.
  std::uint64_t car = entities.size();
  std::int64_t best = 0;
  for (std::uint64_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (!free_squad_car(e, entity_id(i), driving)) continue;
    const std::int64_t d = chebyshev(e.x, e.y, squad.station_x, squad.station_y);
    if (car == entities.size() || d < best) {
      car = i;
      best = d;
    }
  }
  // Leaving here, before any order is cleared, keeps the walk to the site intact.
  if (car == entities.size()) return false;

  // Drop point: the street cell nearest the target (by |dx| + |dy|) in the
  // first ring that has one, else the target itself.
  std::int32_t drop_x = squad.target_x, drop_y = squad.target_y;
  if (const CellMap* m = city_map()) {
    bool found = false;
    // The rings grow from 1 to 12 cells out. A ring is always searched to its end, so found stops
    // only the next one.
    for (std::int32_t r = 1; r <= 12 && !found; ++r) {
      std::int32_t best_sum = 0;
      for (std::int32_t dy = -r; dy <= r; ++dy) {
        for (std::int32_t dx = -r; dx <= r; ++dx) {
          // Skips the inside of the square, which smaller rings have covered; for r = 2 this
          // leaves 16 of 25 cells.
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          const std::int32_t cx = squad.target_x + dx, cy = squad.target_y + dy;
          if (cx < 0 || cy < 0) continue;
          const Cell* c = m->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
          if (c == nullptr || c->kind != 0) continue;
          const int code = c->shape & 0x7F;
          if (!((code >= 0 && code <= 3) || (code >= 8 && code <= 11))) continue;
          // Cells of one ring are equally far by chebyshev, so the sum prefers those straight out:
          // at r = 2, (2,0) scores 2 and beats (2,2) with 4.
          const std::int32_t sum = std::abs(dx) + std::abs(dy);
          if (!found || sum < best_sum) {
            found = true;
            best_sum = sum;
            drop_x = cx;
            drop_y = cy;
          }
        }
      }
    }
  }

  // The walking orders from form must go before the journey is asked for. If it is refused, the
  // last loop gives them back.
  for (const RaidOfficer& o : squad.officers) {
    if (entities.find(o.officer_id) != nullptr) orders.clear_orders(entity_index(o.officer_id));
  }
  const std::uint64_t lead = entity_index(squad.lead_id());
  if (driving.request_journey_with_car(entities, lead, car, static_cast<std::uint16_t>(drop_x),
                                       static_cast<std::uint16_t>(drop_y), movement)) {
    squad.car = static_cast<std::int32_t>(entity_id(car));
    squad.riding = 1;
    // The rest of the squad is seated at once, with no walk to the car.
    for (std::size_t k = 1; k < squad.officers.size(); ++k) {
      Entity* e = entities.find(squad.officers[k].officer_id);
      if (!is_live_person(e)) continue;
      entities.set_in_vehicle(*e, 1);
      e->vehicle = entity_id(car);
    }
    const Entity& c = entities.entities[car];
    sim_log("police-raid: squad %u boards police car at (%u,%u) -> rides to (%u,%u)", squad.id,
            static_cast<unsigned>(c.x), static_cast<unsigned>(c.y), static_cast<unsigned>(squad.target_x),
            static_cast<unsigned>(squad.target_y));
    return true;
  }
  for (const RaidOfficer& o : squad.officers) {
    if (entities.find(o.officer_id) == nullptr) continue;
    orders.push_order(entity_index(o.officer_id), police_order_to(kGoTo, kRaidGoTo, squad.target_x, squad.target_y));
  }
  return false;
}

// Runs the squads for one tick: finished rides are ended first, then the squads are updated, then
// those at the site dwell or raid. The multiplier is the number of ticks the call stands for in
// their ages.
void World::update_raid_squads(std::int32_t multiplier) {
  const std::int32_t limit = RaidSquads::watchdog_limit(week_length);
  for (RaidSquad& s : raids.squads) {
    if (s.riding == 0) continue;
    const Entity* lead = entities.find(s.lead_id());
    // A ride ends when the lead is gone, his journey is over or the time limit has passed; the
    // limit frees a squad whose car never gets there.
    if (lead == nullptr || !driving.has_journey(entity_index(s.lead_id())) || s.age > limit) disband_raid_squad(s);
  }
  // Taken before the update, so that squads reaching the site in this call can be told from those
  // already dwelling. Ids are used because the update may remove squads and shift the others.
  std::vector<std::uint32_t> on_the_way;
  for (const RaidSquad& s : raids.squads) {
    if (s.state == RaidSquad::kOnTheWay) on_the_way.push_back(s.id);
  }
  raids.update(entities, orders, week_length, multiplier);
  const std::int32_t dwell = raid_dwell();
  const CellMap* m = city_map();
  for (std::size_t k = 0; k < raids.squads.size(); ++k) {
    RaidSquad& s = raids.squads[k];
    if (s.state != RaidSquad::kAtSite) continue;
    if (std::find(on_the_way.begin(), on_the_way.end(), s.id) != on_the_way.end()) {
      const Cell* c = m != nullptr ? m->cell_at(s.target_x, s.target_y) : nullptr;
      // Only an unsealed cell of kind 1 to 10 is dwelt in. At any other cell the raid is carried
      // out on arrival.
      if (c != nullptr && c->kind >= 1 && c->kind <= 10 && !c->is_sealed()) {
        begin_raid_dwell(s);
        continue;
      }
      execute_raid(s);
    } else if (s.age >= dwell + multiplier) {
      execute_raid(s);
    }
  }
}

// Announces the raid and leaves the squad waiting at the site. The owner is looked up as in
// execute_raid, with premises before a plain owned business.
void World::begin_raid_dwell(RaidSquad& squad) {
  int g = -1;
  if (const CellMap* m = city_map()) {
    if (const Cell* c = m->cell_at(squad.target_x, squad.target_y)) {
      if (holds_raidable_premises(*c)) g = c->premises.owner_gang;
      else if (owned_business_site(*c)) g = c->owner_gang;
    }
  }
  // The validity check matters when there is no human gang: an unowned site would otherwise match,
  // as both values are -1.
  if (valid_gang(gangs, g) && g == human_gang_of(gangs)) {
    push_event(raid_notice(squad.target_x, squad.target_y));
  }
  if (entities.find(squad.lead_id()) != nullptr && look_events.size() < kMaxLookEvents) {
    LookEvent ev;
    // Look events carry the index of the person, not the id that is one higher.
    ev.entity = static_cast<std::uint32_t>(entity_index(squad.lead_id()));
    ev.kind = kLookRaidAtSite;
    look_events.push_back(ev);
  }
  sim_log("police-raid: squad %u raids (%u,%u): dwell %d", squad.id, static_cast<unsigned>(squad.target_x),
          static_cast<unsigned>(squad.target_y), raid_dwell());
}

// Plants what a raid on gang g needs: a site, a man working there, up to three filed crimes and a
// solved case on the premises. It prefers premises the gang already has, and opens a business only
// when there are none.
void World::mark_raid_suspects(int g) {
  CellMap* m = city_map();
  if (m == nullptr || !valid_gang(gangs, g)) return;
  Cell* site = nullptr;
  int best_claim = -1;
  for (Cell& c : m->cells) {
    if (!holds_undamaged_premises(c) || c.premises.owner_gang != g || !business_use_code(c)) continue;
    const int claim = c.premises.claim_code != 0 ? c.premises.claim_code
                                                 : business_claim_code(&c, c.premises.type, 0);
    // The highest claim wins, then the higher cost; on a full tie the first cell in map order
    // stays.
    if (site == nullptr || claim > best_claim || (claim == best_claim && c.premises.cost > site->premises.cost)) {
      site = &c;
      best_claim = claim;
    }
  }
  const bool found = site != nullptr;
  if (site == nullptr) {
    struct Vacant {
      Cell* cell;
      std::int64_t distance;
    };
    std::vector<Vacant> vacant;
    for (Cell& c : m->cells) {
      if (!business_use_code(c) || c.has_premises != 0 || c.is_building_part() || c.is_sealed()) continue;
      const std::int32_t p = nearest_precinct(c.x, c.y);
      if (p < 0) continue;
      const Precinct& pr = precincts[static_cast<std::size_t>(p)];
      const std::int64_t d = chebyshev(c.x, c.y, pr.x, pr.y);
      // Only cells at least 8 away from their nearest precinct qualify, and the sort then tries
      // the closest of those first.
      if (d > 7) vacant.push_back({&c, d});
    }
    std::stable_sort(vacant.begin(), vacant.end(), [](const Vacant& a, const Vacant& b) { return a.distance < b.distance; });
    for (const Vacant& v : vacant) {
      if (!open_business(v.cell->x, v.cell->y, 12, g, 500)) continue;
      // The business may be anchored on another cell than the one tried, and the later steps need
      // the anchor. If there is none, no staffer or solved case is planted.
      site = m->anchor_of(*v.cell);
      // launch_weekly_raids passes over damaged premises, so any damage level left on the cell
      // would stop the planted raid.
      if (site != nullptr) site->damage_level() = 0;
      break;
    }
  }

  std::vector<std::uint32_t> suspects;
  bool staffed = false;
  if (site != nullptr) {
    Entity staffer;
    staffer.tag = static_cast<std::uint32_t>(entities.size() - entities.synthetic_count - kStafferTagBase);
    staffer.category = kCategoryPerson;
    staffer.subtype = 29;
    staffer.entity_class = 255;
    staffer.gang = g;
    staffer.nerve = 200;
    staffer.works_here = 1;
    staffer.workplace_x = site->x;
    staffer.workplace_y = site->y;
    staffer.x = site->x;
    staffer.y = site->y;
    staffer.sub_x = 48;
    staffer.sub_y = 48;
    // Taken before the append, so it is the index of the new man, from which attach_new_persons
    // starts.
    const std::uint64_t first = entities.size();
    suspects.push_back(entities.append(staffer));
    attach_new_persons(first);
    staffed = true;
  }
  const std::uint32_t boss = boss_ids[g];
  for (std::uint64_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    // The staffer is already first in the list, and the solved case relies on finding him there.
    if (staffed && entity_id(i) == suspects.front()) continue;
    if (e.category != kCategoryPerson || e.alive == 0 || e.gang != g || e.subtype < 26 || e.subtype > 31) continue;
    if (is_held(e) || in_custody(e) || entity_id(i) == boss) continue;
    suspects.push_back(entity_id(i));
  }
  std::vector<CellPos> cells;
  const auto add_cell = [&](std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) == nullptr) return;
    // Repeated cells are dropped, for instance when the headquarters is the site itself.
    if (std::find(cells.begin(), cells.end(), CellPos{x, y}) == cells.end()) cells.push_back({x, y});
  };
  if (site != nullptr) {
    add_cell(site->x, site->y);
    add_cell(site->x + 1, site->y);
  }
  const GangRecord& gang = gangs[static_cast<std::size_t>(g)];
  if (gang.hq_x >= 0 && gang.hq_y >= 0) add_cell(gang.hq_x, gang.hq_y);
  // The loop below takes a remainder by the number of cells, so the list must not be empty.
  if (cells.empty()) cells.push_back({0, 0});

  const auto new_case = [&](int kind, std::uint8_t stage, std::uint8_t jurisdiction, std::int32_t value, CellPos at) {
    CrimeCase c;
    c.id = justice.take_serial();
    c.kind = static_cast<std::uint8_t>(kind);
    c.stage = stage;
    c.jurisdiction = jurisdiction;
    c.evidence = value;
    c.weeks_left = justice.court_window(kind);
    c.suspect_gang = g;
    c.x = static_cast<std::uint16_t>(at.x);
    c.y = static_cast<std::uint16_t>(at.y);
    justice.cases.push_back(std::move(c));
    // The pointer holds only until another case is added, so callers add their suspects to it at
    // once.
    return &justice.cases.back();
  };
  int filed = 0;
  // Each case filed counts among the gang's open crimes, so three at most.
  for (int n = 0; n < 3 && justice.open_crimes_of(g) < 3; ++n) {
    CrimeCase* c = new_case(crime_kind::kTaxCharge, case_status::kFiled, 0, 100,
                            cells[static_cast<std::size_t>(n) % cells.size()]);
    // Cells and suspects are used in turn: with two suspects, three crimes go to the first, the
    // second and the first again. With no suspects the crime is filed without one.
    if (!suspects.empty()) c->suspects.push_back(suspects[static_cast<std::size_t>(n) % suspects.size()]);
    ++filed;
  }
  if (site != nullptr && holds_raidable_premises(*site)) {
    const int kind = premises_crime_kind(site->premises.type);
    if (kind != 0) {
      // Solved, with jurisdiction 1 and a kind from 45 to 58, this case passes the filter in
      // launch_weekly_raids and so brings on the raid.
      CrimeCase* c = new_case(kind, case_status::kSolved, 1, site->premises.claim_code, {site->x, site->y});
      if (staffed) c->suspects.push_back(suspects.front());
    }
  }
  sim_log("police-raid: QA force knob planted premises %s(%u,%u) + %d crimes (%s%s) on gang %zu (VYR_QA_FORCE_RAID)",
          found ? "(already present) " : "", site != nullptr ? static_cast<unsigned>(site->x) : 0u,
          site != nullptr ? static_cast<unsigned>(site->y) : 0u, filed,
          suspects.empty() ? "suspect-less: no live members" : "suspect-bound", staffed ? ", staffed" : "",
          static_cast<std::size_t>(g));
}

}  // namespace vyr::core
