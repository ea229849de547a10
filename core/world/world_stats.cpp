// Per-gang figures read by the victory rules, the books and the weekly
// report: worth, risk, power shares and the week history; and the two weekly
// passes over the population.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/economy/armoury.h"
#include "core/economy/value_formulas.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Together with the next constant this caps the cash part of a score: from 20,000,000 on it stays
// at 20000, which is also what the division by 1000 gives at that point, so the score has no jump
// there.
constexpr std::int64_t kScoreCap = 20000000;
constexpr std::int64_t kCappedCashScore = 20000;
constexpr std::uint8_t kSubtypeLieutenant = 28;
constexpr std::uint8_t kSubtypeBoss = 31;
constexpr std::uint8_t kSubtypeJudge = 21;
constexpr std::uint8_t kSubtypeAttorney = 22;
constexpr std::uint8_t kClassMadeByProgram = 254;
constexpr std::uint8_t kClassGangMan = 255;
constexpr std::uint8_t kClassHireling = 15;
// Subtracted from a record count in unsigned arithmetic, so the tag wraps to the top of the 32-bit
// range: 100 counted records give 0xFFD00064.
constexpr std::uint32_t kCourtTagBase = 0x300000u;
constexpr std::size_t kRatedHistoryWeeks = 8;


bool living_person(const Entity& e) { return e.category == kCategoryPerson && e.alive != 0; }
bool free_of_prison(const Entity& e) { return e.in_prison == 0; }
// Hirelings brought in for a job are not counted among a gang's men.
bool counted_man(const Entity& e) { return !(e.subtype == kSubtypeLieutenant && e.entity_class == kClassHireling); }

// One point per full thousand: 5,400 scores 5 and 19,999,999 scores 19999. Debt scores below zero,
// rounded toward zero, so -1,500 gives -1.
std::int64_t cash_score(std::int64_t cash) { return cash < kScoreCap ? cash / 1000 : kCappedCashScore; }

// Counts the blocks where the gang has some presence, however small. The presence bytes are
// indexed by gang without a check in the loop, so a gang above 3 must be turned away first.
std::int32_t blocks_held(const CellMap* map, std::size_t g) {
  if (map == nullptr || g > 3) return 0;
  std::int32_t n = 0;
  for (const GangBytes& p : map->block_presence) n += p[g] > 0 ? 1 : 0;
  return n;
}

}  // namespace

// Turns the members, blocks and worth columns into percentages that add up to 100. Missing columns
// count as zero, and the cash column serves only for its length, which sets the length of the
// result. Scores 1, 1, 1, 0 give 33, 33, 33, 0 and, after the repair, 34, 33, 33, 0.
void compute_power_ratings(WeekRecord& r) {
  const std::size_t n = r.cash.size();
  std::int64_t score[4] = {};
  std::int64_t total = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int64_t members = k < r.members.size() ? r.members[k] : 0;
    const std::int64_t blocks = k < r.blocks.size() ? r.blocks[k] : 0;
    const std::int64_t worth = k < r.worth.size() ? r.worth[k] : 0;
    score[k] = members + blocks / 3 + cash_score(worth);
    total += score[k];
  }
  // Keeps the division below from dividing by zero. When all four scores are zero the repair
  // starts from a difference of 100 and ends at 25 points each.
  if (total <= 0) total = 1;
  std::int64_t p[4];
  for (std::size_t k = 0; k < 4; ++k) p[k] = score[k] * 100 / total;
  // Rounding repair: spread the missing (or surplus) points over the first
  // slots until the four add up to 100. Each pass shrinks the difference.
  for (int pass = 0; pass < 1000; ++pass) {
    const std::int64_t diff = 100 - (p[0] + p[1] + p[2] + p[3]);
    if (diff == 0) break;
    const std::int64_t sign = diff > 0 ? 1 : -1;
    // Never touches more slots than there are points to hand out, so the last pass lands on 100
    // exactly: a difference of 2 changes only the first two slots.
    const std::int64_t slots = std::min<std::int64_t>(std::llabs(diff), 4);
    for (std::int64_t k = 0; k < slots; ++k) p[k] += sign;
  }
  // Gangs past the fourth keep a share of 0. For a record with gangs the result is not empty, and
  // that is how record_week_history tells rated weeks from unrated ones.
  r.power.assign(n, 0);
  for (std::size_t k = 0; k < n && k < 4; ++k) r.power[k] = p[k];
}

// Sums cash, half the price of goods and cars, and the value of premises. An unknown gang is worth
// 0. The activity flag is not tested here; record_week_history skips inactive gangs before
// calling.
std::int64_t World::gang_worth(std::uint64_t g) const {
  if (g >= gangs.size()) return 0;
  const GangRecord& gang = gangs[g];
  const auto gi = static_cast<std::int32_t>(g);
  std::int64_t worth = gang.cash;

  // Half the shop price of every item in the armoury and on the lieutenants.
  const std::vector<std::uint64_t> lieutenants = gang_lieutenants(gi, -1);
  for (std::int32_t position = 0; position < kShopPositions; ++position) {
    std::int32_t slot = 0, carry = 0;
    // One shop position maps to two different indexes, one for the armoury row and one for the
    // counts a person carries. They must not be swapped.
    shop_item_slots(position, slot, carry);
    // Halved per piece before multiplying, so odd prices lose their half each time: ten items at
    // 75 add 370, not 375.
    const std::int64_t half = item_price(position) / 2;
    if (g < armoury.size()) worth += armoury[g][static_cast<std::size_t>(slot)] * half;
    for (const std::uint64_t i : lieutenants) {
      if (i < entities.entities.size()) worth += entities.entities[i].carried_counts[static_cast<std::size_t>(carry)] * half;
    }
  }

  // Cars. The accountant and the lawyer count only the newest car each holds.
  const std::size_t count = entities.entities.size();
  // Holder ids are one-based, so the highest valid id equals the record count. Zero means nobody
  // holds the car and is handled apart.
  auto holder_valid = [count](std::uint32_t id) { return id != 0 && id != kNoVehicleHolder && id <= count; };
  auto is_lieutenant = [&lieutenants](std::uint32_t id) {
    // The lieutenant list holds zero-based indexes, hence the minus one. An id of 0 would wrap, so
    // callers check the holder first.
    return std::find(lieutenants.begin(), lieutenants.end(), static_cast<std::uint64_t>(id) - 1) != lieutenants.end();
  };
  // Two passes are needed: this one finds the newest hold stamp for each of the two men, and the
  // next counts only cars whose stamp equals it. Stamps 5 and 9 for the accountant leave just the
  // car with 9; two cars sharing the newest stamp would both count.
  std::uint32_t accountant_stamp = 0;
  std::uint32_t lawyer_stamp = 0;
  for (const Entity& v : entities.entities) {
    if (v.category != kCategoryVehicle || v.alive == 0 || v.gang != gi || (v.subtype != 12 && v.subtype != 13)) continue;
    const std::uint32_t holder = v.holder;
    if (!holder_valid(holder)) continue;
    if (holder == gang.accountant_id) accountant_stamp = std::max(accountant_stamp, v.hold_stamp);
    if (holder == gang.lawyer_id) lawyer_stamp = std::max(lawyer_stamp, v.hold_stamp);
  }
  auto person_of_gang = [this, gi](std::uint32_t id) {
    const Entity* e = entities.find(id);
    return e != nullptr && e->category == kCategoryPerson && e->gang == gi;
  };
  for (const Entity& v : entities.entities) {
    if (v.category != kCategoryVehicle || v.alive == 0 || v.gang != gi) continue;
    const std::int32_t car_class = car_class_of(v);
    if (car_class < 0) continue;
    const std::uint32_t holder = v.holder;
    const std::uint32_t stamp = v.hold_stamp;
    bool counts = false;
    // A car nobody holds counts as the gang's own. A held one counts when its holder is a
    // lieutenant, however many he has, or when it is the newest of the accountant or lawyer. A
    // holder id out of range adds nothing.
    if (holder == 0) {
      counts = true;
    } else if (holder_valid(holder)) {
      counts = is_lieutenant(holder) ||
               (holder == gang.accountant_id && person_of_gang(holder) && stamp == accountant_stamp) ||
               (holder == gang.lawyer_id && person_of_gang(holder) && stamp == lawyer_stamp);
    }
    if (counts) worth += vehicle_price(car_class) / 2;
  }

  const CellMap* m = city_map();
  // Without a map or an economic model no premises can be priced, so the worth stays at cash,
  // goods and cars.
  if (m != nullptr && economic_model) {
    for (const Cell& c : m->cells) {
      if (premises_owner(c) != gi) continue;
      // A cell whose cached owner is the gang but whose displayed owner is
      // not (shut, booked for shutdown or destroyed) is not counted.
      if (c.owner_cache == g && c.owner_shown != g) continue;
      const std::int32_t level = c.level;
      // Premises take precedence over the kind of the cell; the continue keeps one cell from being
      // added twice.
      if (c.has_premises != 0) {
        worth += quality_row_value(economic_model.get(), level);
        continue;
      }
      switch (c.kind) {
        case 3:
        case 9:
          if (c.works_kind == 3) {
            worth += quality_row_value(economic_model.get(), level);
          } else if (economic_model->has_site_row(c.business_row)) {
            const std::int64_t v = property_value(c.x, c.y, 0);
            // A site in use is worth a fifth more than a vacant one: 1000 becomes 1200.
            // Multiplying before dividing keeps the precision.
            worth += c.vacant != 0 ? v : v * 6 / 5;
          }
          break;
        case 6:
          worth += warehouse_value(level, c.vacant != 0);
          break;
        case 7:
          worth += soup_kitchen_value(level, c.vacant != 0);
          break;
        default:
          break;
      }
    }
  }
  return worth;
}

// Joins two scales into a level from 0 to 4. Suspicion picks a band, then heat decides: below 50
// the level is 0 whatever the suspicion, from 200 it is 4, and between them heat sets a minimum.
// Suspicion 45 gives band 3, which stays 3 at heat 120 but becomes 0 at heat 40.
std::int32_t World::risk_level(std::uint64_t g) const {
  if (g >= gangs.size() || g > 3) return 0;
  const std::int32_t s = justice.tax_suspicion[g];
  std::int32_t b = 4;
  if (s == 0) {
    b = 0;
  } else if (s <= 20) {
    b = 1;
  } else if (s <= 40) {
    b = 2;
  } else if (s <= 60) {
    b = 3;
  }
  const std::int32_t h = gangs[g].heat;
  if (h <= 49) return 0;
  if (h >= 200) return 4;
  if (h >= 150) return std::max(b, 3);
  if (h >= 100) return std::max(b, 2);
  return std::max(b, 1);
}

// Works out how much illegal income lies above what the legal income can cover, and returns 0 when
// there is no suspicion or nothing in excess. The cover is a multiple of the scaled legal income,
// and the accountant's alertness raises that multiple.
std::int64_t World::risky_money(std::uint64_t g) const {
  if (g >= gangs.size() || g > 3) return 0;
  const GangRecord& gang = gangs[g];
  if (justice.tax_suspicion[g] <= 0 || gang.lanes.illegal < 0) return 0;
  // A factor in tenths: 16 scales legal income by 1.6 and 8 by 0.8, so a higher factor leaves less
  // money at risk.
  std::int64_t c = 10;
  if (gang.human != 0) {
    c = setup.opponents() == 0 ? 16 : setup.opponents() == 2 ? 8 : 10;
  } else {
    c = setup.opponents() == 2 ? 14 : 10;
  }
  // The minimum of 100 keeps the divisor below positive for a gang with little or no legal income.
  const std::int64_t d = std::max<std::int64_t>(c * gang.lanes.legal / 10, 100);
  std::int64_t f = 0;
  const Entity* accountant = entities.find(gang.accountant_id);
  if (accountant != nullptr && accountant->category == kCategoryPerson && accountant->alive != 0 &&
      accountant->gang == static_cast<std::int32_t>(g)) {
    // Only a living accountant still in this gang helps. Alertness 150 gives 100, which lifts the
    // covered multiple from about 10 to 21.88.
    f = 2 * accountant->alertness / 3;
  }
  // The least value is 1, which makes the multiple about 10. With factor 10, legal 500 and illegal
  // 10,000 the ratio is 20, so about ten times 500, or 5,000, is at risk.
  if (f == 0) f = 1;
  const double value =
      (static_cast<double>(gang.lanes.illegal / d) - (0.12 * static_cast<double>(f) + 9.88)) * static_cast<double>(d);
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(value));
}

// Refreshes the current power shares. It resembles compute_power_ratings but scores cash instead
// of worth and does not repair rounding, so the shares can add up to less than 100. Inactive gangs
// score 0.
void World::refresh_gang_totals() {
  const CellMap* m = city_map();
  std::int64_t score[4] = {};
  std::int64_t total = 0;
  for (std::size_t i = 0; i < 4 && i < gangs.size(); ++i) {
    if (gangs[i].active == 0) continue;
    std::int64_t men = 0;
    for (const Entity& e : entities.entities) {
      men += living_person(e) && e.gang == static_cast<std::int32_t>(i) && free_of_prison(e) && counted_man(e);
    }
    // Cash 5,400, 7 blocks and 10 men give 5 + 2 + 10 = 17.
    score[i] = cash_score(gangs[i].cash) + blocks_held(m, i) / 3 + men;
    total += score[i];
  }
  if (total < 1) total = 1;
  for (std::size_t i = 0; i < 4; ++i) power_shares[i] = static_cast<std::int32_t>(score[i] * 100 / total);
}

// Takes the week's snapshot, rates it, appends it and trims the history, then rates the latest
// weeks again so that the share of an eliminated gang passes to the rest. The columns must be
// filled before the rating, which reads them.
void World::record_week_history() {
  const std::size_t n = gangs.size();
  const CellMap* m = city_map();
  WeekRecord r;
  r.week = week;
  r.economy_a = economy_tally_a;
  r.economy_b = economy_tally_b;
  r.cash.resize(n);
  r.worth.assign(n, 0);
  r.blocks.assign(n, 0);
  r.members.assign(n, 0);
  r.loyalty.assign(n, 0);
  r.suspicion.assign(n, 0);
  r.heat.assign(n, 0);
  for (std::size_t g = 0; g < n; ++g) {
    const GangRecord& gang = gangs[g];
    // Stored before the activity test, so an inactive gang keeps its cash figure while its other
    // columns stay 0.
    r.cash[g] = gang.cash;
    if (gang.active == 0) continue;
    const auto gi = static_cast<std::int32_t>(g);
    r.worth[g] = gang_worth(g);
    r.blocks[g] = blocks_held(m, g);
    std::int32_t members = 0;
    std::int64_t loyalty_sum = 0;
    std::int64_t loyal_count = 0;
    for (std::size_t i = 0; i < entities.entities.size(); ++i) {
      const Entity& e = entities.entities[i];
      if (!living_person(e) || e.gang != gi || !free_of_prison(e)) continue;
      const std::uint32_t id = entity_id(i);
      // The accountant and the lawyer are left out of the member count here, while
      // refresh_gang_totals does count them. They can still enter the loyalty average below.
      if (counted_man(e) && id != gang.accountant_id && id != gang.lawyer_id) ++members;
      if (e.loyalty_exempt != 0) continue;
      const bool rank = e.subtype == 28 || e.subtype == 29 || e.subtype == 30;
      const bool gang_man = e.entity_class == kClassGangMan && e.subtype != 26 && e.subtype != 27 && e.subtype != 31;
      if (!rank && !gang_man) continue;
      // A man marked this way under a reserve lieutenant is left out of the average, though he has
      // already been counted as a member.
      if (e.walk_excluded != 0) {
        const Entity* commander = entities.find(e.commander);
        if (commander != nullptr && commander->reserve_lieutenant != 0) continue;
      }
      loyalty_sum += e.loyalty_level;
      ++loyal_count;
    }
    r.members[g] = members;
    // The average is cut to a whole number first, then scaled from 256 to a percentage: a sum of
    // 384 over 2 men gives 192, then 75. With nobody to average the figure is 0, which avoids a
    // division by zero.
    r.loyalty[g] = loyal_count > 0 ? static_cast<std::int32_t>((loyalty_sum / loyal_count) * 100 / 256) : 0;
    r.suspicion[g] = g < 4 ? justice.justice_counter[g] : 0;
    r.heat[g] = gang.heat;
  }
  compute_power_ratings(r);
  week_history.push_back(std::move(r));
  // The oldest weeks go first, several at a time. This must come before the reverse walk below,
  // since erasing invalidates iterators.
  if (week_history.size() > kWeekHistoryCap) {
    week_history.erase(week_history.begin(), week_history.begin() + static_cast<std::ptrdiff_t>(kWeekHistoryDrop));
  }

  // An eliminated gang drops to nothing in the last weeks of the graphs.
  std::size_t rated = 0;
  for (auto it = week_history.rbegin(); it != week_history.rend() && rated < kRatedHistoryWeeks; ++it) {
    // Weeks without ratings are passed over and do not use up one of the eight places.
    if (it->power.empty()) continue;
    ++rated;
    for (std::size_t g = 0; g < n; ++g) {
      if (gangs[g].active != 0) continue;
      auto zero = [g](auto& v) {
        if (g < v.size()) v[g] = 0;
      };
      zero(it->worth);
      zero(it->blocks);
      zero(it->members);
      zero(it->loyalty);
      zero(it->suspicion);
      zero(it->heat);
    }
    // Scores 50, 50, 100, 0 rate as 25, 25, 50, 0; once the third gang is out they become 50, 50,
    // 0, 0. Weeks with no eliminated gang come out as before.
    compute_power_ratings(*it);
  }
}

// Fades each free, living person's record, except a boss, by a number of passes. A nonzero entry
// in the decay list, which runs parallel to the entities, sets that number. Otherwise gang-kind
// persons outside gangs 0 to 3 get one pass and the rest none.
void World::weekly_person_decay() {
  for (std::size_t i = 0; i < entities.entities.size(); ++i) {
    Entity& e = entities.entities[i];
    if (!living_person(e) || !free_of_prison(e) || e.subtype == kSubtypeBoss) continue;
    int passes = 0;
    if (i < decay_list.size() && decay_list[i] != 0) {
      passes = decay_list[i];
    } else {
      const bool street = e.is_gang_kind();
      passes = street && (e.gang < 0 || e.gang > 3) ? 1 : 0;
    }
    for (int k = 0; k < passes; ++k) {
      e.weekly_value = 0;
      e.weekly_byte = 0;
      e.arrest_on_sight = 0;
      e.scatter = 0;
      std::uint8_t& state = e.police_assaults;
      // The top three bits count passes and the low five hold a number that falls by one at every
      // eighth pass. From 0x03, seven passes give 0xE3 and the eighth gives 0x02. At 0xE0 the low
      // part is already 0 and must not go below it.
      if ((state & 0xE0) == 0xE0) {
        const std::uint8_t low = state & 0x1F;
        state = low == 0 ? 0 : static_cast<std::uint8_t>(low - 1);
      } else {
        state = static_cast<std::uint8_t>(state + 32);
      }
      // Loses a tenth, rounded down: 95 becomes 86. Below 10 the tenth is 0, so the value no
      // longer falls.
      e.notoriety = static_cast<std::uint16_t>(e.notoriety - e.notoriety / 10);
    }
  }
  // The passes are meant for one week; a list left in place would be applied again next time.
  decay_list.clear();
}

// Refills the population in a fixed order: patrol units, pedestrians, judges and attorneys, then
// the general top-up. Nothing happens without a map.
void World::run_weekly_population() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  if (rng) {
    // The record count before an addition is the index of the first new record, which is what
    // attach_new_persons starts from.
    const std::uint64_t c0 = entities.entities.size();
    if (patrol.keep_units(entities, gangs, m, rng.get(), week) > 0) attach_new_persons(c0);
  }
  // Cached paths belong to the earlier map. The comparison has to come before the new pointer is
  // stored, or the change would go unnoticed.
  if (movement.map != m) movement.drop_path_cache();
  movement.map = m;
  pavement.map = m;

  auto tuning = [this](std::size_t k, std::int32_t fallback) {
    return k < tuning_values.size() ? tuning_values[k] : fallback;
  };
  const std::int32_t pedestrians = tuning(0, 2000);
  const std::int32_t judges_wanted = tuning(1, 12);
  const std::int32_t attorneys_wanted = tuning(2, 12);
  pavement.top_up_pedestrians(entities, movement, rng.get(), pedestrians);

  std::int32_t judges = 0;
  std::int32_t attorneys = 0;
  for (const Entity& e : entities.entities) {
    if (!living_person(e)) continue;
    judges += e.subtype == kSubtypeJudge;
    attorneys += e.subtype == kSubtypeAttorney;
  }
  // Taken after the pedestrian top-up, so the attach at the end covers the court staff and the
  // general top-up but not the pedestrians.
  const std::uint64_t c1 = entities.entities.size();

  // With a known courthouse position the staff are minted there. Otherwise they are spread over
  // cells of kind 8, and if the map has none, none are added.
  const CellPos& court = landmarks[2];
  if (court.x >= 0 && court.y >= 0) {
    // One civilian per missing seat: the count is known before minting.
    for (std::int32_t k = judges; k < judges_wanted; ++k) mint_civilian(kSubtypeJudge, court, true);
    for (std::int32_t k = attorneys; k < attorneys_wanted; ++k) mint_civilian(kSubtypeAttorney, court, true);
  } else {
    std::vector<const Cell*> sites;
    for (const Cell& c : m->cells) {
      if (c.kind == 8) sites.push_back(&c);
    }
    if (!sites.empty()) {
      auto add = [&](std::uint8_t subtype) {
        Entity p;
        const std::uint32_t pick = rng ? rng->uniform(static_cast<std::uint32_t>(sites.size())) : 0;
        // Without a generator the first site is used. The clamp keeps the index inside the list.
        const Cell& site = *sites[std::min<std::size_t>(pick, sites.size() - 1)];
        p.tag = static_cast<std::uint32_t>(entities.entities.size() - entities.synthetic_count) - kCourtTagBase;
        p.category = kCategoryPerson;
        p.subtype = subtype;
        p.entity_class = kClassMadeByProgram;
        p.gang = -1;
        p.x = site.x;
        p.y = site.y;
        p.sub_x = 48;
        p.sub_y = 48;
        p.motion = 4;
        if (subtype == kSubtypeAttorney) {
          // Attorneys start at 128 plus a roll, or at exactly 128 without a generator; judges keep
          // the default.
          p.stats[0] = static_cast<std::uint8_t>(128 + (rng ? rng->uniform(128) : 0));
        }
        if (rng) p.roll_look(appearance, *rng);
        entities.append(p);
      };
      for (std::int32_t k = judges; k < judges_wanted; ++k) add(kSubtypeJudge);
      for (std::int32_t k = attorneys; k < attorneys_wanted; ++k) add(kSubtypeAttorney);
    }
  }

  top_up_population(false);
  if (entities.entities.size() > c1) attach_new_persons(c1);
}

}  // namespace vyr::core
