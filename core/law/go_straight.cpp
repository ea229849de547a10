// Going straight, entering and leaving the mayoral race, the accountant's
// books and the stances between gangs.

#include "core/law/justice_system.h"
#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Holds the rules for a gang's move into legal politics and the state it changes.
// go_straight_blocker finds the first obstacle; go_straight_refusal words it for display and
// go_straight_now enforces it, sets the city hall flag and lets go_straight turn the computer
// gangs hostile. The election methods follow the same pattern around race_entry_code. Stances live
// twice, in each GangRecord and in stance_matrix, and the matrix is touched only when its size
// matches the number of gangs.
constexpr std::int64_t kStraightWorth = 250000;
constexpr std::uint8_t kOfficePremises = 10;

bool valid_gang(const std::vector<GangRecord>& gangs, int g) {
  return g >= 0 && g <= 3 && static_cast<std::size_t>(g) < gangs.size();
}

// Returns the first human gang, or -1, which no valid gang index equals.
int human_gang(const std::vector<GangRecord>& gangs) {
  for (std::size_t i = 0; i < gangs.size(); ++i) {
    if (gangs[i].human != 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Returns 0 when nothing stands in the way, else the code of the first failing test.
// go_straight_refusal switches on these numbers, so the two must change together.
int World::go_straight_blocker(int gang) {
  if (!valid_gang(gangs, gang)) return 1;
  const GangRecord& g = gangs[static_cast<std::size_t>(gang)];
  const Entity* lawyer = entities.find(g.lawyer_id);
  if (lawyer == nullptr || lawyer->category != kCategoryPerson || lawyer->alive == 0) return 1;
  if (is_held(*lawyer) || in_custody(*lawyer)) return 2;
  // A human gang that has gone straight keeps the worth test waived.
  const bool waived = gang == human_gang(gangs) && go_straight_count >= 1;
  // A worth of exactly 250000 passes.
  if (!waived && gang_worth(static_cast<std::uint64_t>(gang)) < kStraightWorth) return 3;
  for (const CrimeCase& c : justice.cases) {
    // Only police cases in stages 4 to 7 block, and only if a suspect belongs to the gang.
    if (!c.police() || c.stage < 4 || c.stage > 7) continue;
    for (const std::uint32_t id : c.suspects) {
      if (is_gang_member(gang, id)) return 4;
    }
  }
  if (const CellMap* m = city_map()) {
    for (const Cell& cell : m->cells) {
      if (cell.has_premises == 0 || cell.premises.owner_gang != gang) continue;
      // Premises of type 10 are allowed and types above 14 are not looked at, so any other type
      // from 0 to 14 blocks.
      if (cell.premises.type <= 14 && cell.premises.type != kOfficePremises) return 5;
    }
  }
  return 0;
}

const char* World::go_straight_refusal(int gang) {
  if (!valid_gang(gangs, gang)) return "No such gang.";
  // A gang already straight gets no refusal, even if it has since lost its lawyer or opened a
  // blocked business.
  if (city_hall.go_straight[gang] != 0) return nullptr;
  switch (go_straight_blocker(gang)) {
    case 1:
    case 2:
      return "Needs a lawyer.";
    case 3:
      return "Needs $250,000 assets.";
    case 4:
      return "Open court cases.";
    case 5:
      return "Illegal businesses open.";
    default:
      return nullptr;
  }
}

bool World::go_straight_now(int gang) {
  if (!valid_gang(gangs, gang)) return false;
  // The flag skips the tests, so a repeated call succeeds; for the human gang go_straight then
  // returns early on its counter.
  if (city_hall.go_straight[gang] == 0 && go_straight_blocker(gang) != 0) return false;
  city_hall.go_straight[gang] = 1;
  go_straight(gang);
  return true;
}

void World::go_straight(int gang) {
  if (!valid_gang(gangs, gang)) return;
  if (gang == human_gang(gangs)) {
    if (go_straight_count != 0) return;
    go_straight_count = 1;
  }
  const std::size_t n = gangs.size();
  const bool full = stance_matrix.size() == n * n;
  for (std::size_t i = 0; i < n && i < 4; ++i) {
    if (static_cast<int>(i) == gang || gangs[i].human != 0) continue;
    gangs[i].stance[static_cast<std::size_t>(gang)] = 3;
    // Stance 3 pairs with relation -1, the same 2 - stance rule set_gang_stance uses. Only the
    // computer gang's view of this gang is written.
    if (full) stance_matrix[i * n + static_cast<std::size_t>(gang)] = -1;
  }
  sim_log("politics: gang %zu goes STRAIGHT (counter 1, AI stances -> Aggression)", static_cast<std::size_t>(gang));
}

void World::cancel_go_straight(int gang) {
  if (gang < 0 || gang > 3) return;
  city_hall.go_straight[gang] = 0;
  // Resetting the counter brings the worth test back for the human gang and lets go_straight act
  // for it again.
  go_straight_count = 0;
}

std::int32_t World::race_entry_code(int gang) const {
  const std::int64_t cash = valid_gang(gangs, gang) ? gangs[static_cast<std::size_t>(gang)].cash : 0;
  return city_hall.race_entry_check(city_map(), gang, cash, constant_entry(120, 100), constant_entry(121, 4));
}

const char* World::election_refusal(int gang) {
  if (!valid_gang(gangs, gang)) return "No such gang.";
  // Codes not listed give null, while enter_election goes ahead on 1 alone.
  switch (race_entry_code(gang)) {
    case -9:
      return "No election is being held.";
    case -1:
      return "Too late to enter this race.";
    case -8:
      return "Needs 100 blocks.";
    case -7:
      return "Can't afford the campaign.";
    default:
      return nullptr;
  }
}

bool World::enter_election(int gang) {
  if (!valid_gang(gangs, gang) || city_hall.race_week == 0) return false;
  // A gang already in the race reports success without being added a second time.
  if (race_slot_of_gang(city_hall, gang) != 0) return true;
  if (race_entry_code(gang) != 1) return false;
  // The flag and the race slot are set as a pair here and undone as a pair in withdraw_campaign.
  city_hall.in_race[gang] = 1;
  add_race_gang(city_hall, gang);
  sim_log("politics: gang %zu enters the election race (player order)", static_cast<std::size_t>(gang));
  return true;
}

void World::withdraw_campaign(int gang) {
  if (gang < 0 || gang > 3 || race_slot_of_gang(city_hall, gang) == 0) return;
  city_hall.in_race[gang] = 0;
  remove_race_gang(city_hall, gang);
}

void World::set_tax_evasion(int gang, std::uint8_t value) {
  if (!valid_gang(gangs, gang)) return;
  const std::uint32_t accountant = gangs[static_cast<std::size_t>(gang)].accountant_id;
  // find's result is used without a null test below, so this check must stay ahead of it.
  if (!is_gang_member(gang, accountant)) return;
  entities.find(accountant)->evades_tax = value;
}

void World::set_gang_stance(int a, int b, int stance) {
  if (!valid_gang(gangs, a) || !valid_gang(gangs, b) || a == b || stance < 0 || stance > 4) return;
  const std::size_t n = gangs.size();
  const bool full = stance_matrix.size() == n * n;
  // Refused before anything is written, so the record and the matrix cannot end up half changed.
  if (stance == 4 && !full) return;
  GangRecord& g = gangs[static_cast<std::size_t>(a)];
  const auto to = static_cast<std::size_t>(b);
  g.stance[to] = static_cast<std::uint8_t>(stance);
  g.stance_weight[to] = kStanceWeights[static_cast<std::size_t>(stance)];
  g.stance_start[to] = static_cast<std::uint8_t>(stance);
  if (!full) return;
  // Maps stances 0 to 4 onto relations 2 to -2, with stance 2 neutral at 0. The relation is
  // written both ways, but only gang a's own record changes.
  const auto relation = static_cast<std::int8_t>(2 - stance);
  stance_matrix[static_cast<std::size_t>(a) * n + to] = relation;
  stance_matrix[to * n + static_cast<std::size_t>(a)] = relation;
}

}  // namespace vyr::core
