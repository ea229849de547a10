#pragma once
// The city's police, its hall and the watches that the tick drives.

#include <array>
#include <cstdint>
#include <vector>

namespace vyr::core {

struct EntityStore;
class IRng;
class MovementSystem;
class OrderSystem;
class PavementSystem;
class CellMap;
struct GangRecord;

struct CityHall {
  std::int64_t tax_due[4] = {};
  std::int64_t tax_paid[4] = {};
  std::uint8_t in_race[4] = {};           // the gang has entered the current race
  std::int64_t race_reserve[4] = {};      // cleared at every race start, kept in saves
  std::uint8_t go_straight[4] = {};
  std::int32_t hall_gang = -1;            // gang holding City Hall, -1 none
  std::int32_t payroll_count[4] = {};     // persons on each gang's payroll as last counted
  std::uint8_t race_on = 0;               // 1 from race start until election day
  std::uint8_t race_reason = 0;           // 1 the mayor died, 0 end of term
  std::uint32_t principal1 = 0;           // the officials' candidates, 0 none
  std::uint32_t principal2 = 0;
  std::uint32_t mayor = 0;                // 0: the record's own bytes stand for him
  std::uint8_t race_week = 0;             // 0 no race, 1..6 while one runs
  std::uint8_t hold_count = 0;            // skip the next weekly count once
  std::uint8_t incumbent_runs = 0;        // the mayor in office is candidate 1
  std::array<std::int8_t, 4> race_slots{-1, -1, -1, -1};  // gangs in order of entry, -1 free
  std::array<std::int32_t, 6> polls{};    // candidates 1..6, percent
  std::vector<std::uint32_t> used_officials;
  std::uint8_t mayor_sits = 1;
  std::int32_t term_weeks = 4;
  std::array<std::uint8_t, 4> mayor_like{};
  std::array<std::uint8_t, 4> mayor_fear{};
  std::array<std::uint8_t, 4> mayor_loyalty{};
  std::uint8_t mayor_reported_by = 0;     // bit g: the mayor reported gang g's bribe
  std::uint32_t tax_week[4] = {};         // week of the last payment + 1
  // Carried over from an imported save for the politics code: a flag per
  // gang (set from the gang's 1998 image), a flag per gang and a value set
  // for the human gang.
  std::array<std::uint8_t, 4> carried_flag_a{};
  std::array<std::uint8_t, 4> carried_flag_b{};
  std::int32_t carried_value = 0;

  // Whether the gang may enter the race: 1 yes (or already a candidate),
  // -9 no race, -1 too late, -8 too few blocks, -7 too little cash.
  std::int32_t race_entry_check(const CellMap* map, std::int32_t gang, std::int64_t cash, std::int32_t block_threshold,
                                std::int32_t cash_divisor) const;
};

// Puts the gang into the first free race slot; false for a gang above 3,
// one already in the race or a full race.
bool add_race_gang(CityHall& hall, int gang);
// Takes the gang out of the slots; the others keep their order at the front.
void remove_race_gang(CityHall& hall, int gang);
// 1 for the first official candidate (or the incumbent), 1 for the second,
// plus the filled race slots.
int count_election_candidates(const CityHall& hall);

// The candidate place (3..6) that the gang holds, 0 when none.
int race_slot_of_gang(const CityHall& hall, int gang);

// An office's attitude toward each gang (the police chief's and the F.B.I.
// head's) and the gangs that bribed it or were reported by it.
struct OfficialDisposition {
  std::array<std::uint8_t, 4> like{};
  std::array<std::uint8_t, 4> fear{};
  std::array<std::uint8_t, 4> loyalty{};
  std::uint8_t bribed_by = 0;    // bit g: gang g bribed the office
  std::uint8_t reported_by = 0;  // bit g: the office reported gang g's bribe
  // The office holder's name in the world's name pool (the F.B.I. head's;
  // the chief has none): group, first name, surname, and a zero word.
  std::uint16_t name_group = 0;
  std::uint16_t first_name = 0;
  std::uint16_t surname = 0;
  std::uint16_t name_spare = 0;

  // The twelve attitude bytes as stored: like, fear, loyalty.
  void set_bytes(const std::array<std::uint8_t, 12>& bytes);
  std::array<std::uint8_t, 12> bytes() const;
  // (like - fear + 256) / 2 toward g; 128 for other g.
  int disposition(int g) const;
};

// The politics, officials and police values kept behind the city hall.
struct CityValues {
  std::int32_t value_a = -1;
  std::uint32_t value_b = 0xFF000000u;
  std::uint16_t value_c = 0xFFFF;
  std::uint8_t value_d = 255;
  OfficialDisposition chief;
  OfficialDisposition fbi;
  std::uint8_t flag = 1;
  std::int64_t count = 4;
};

// A station's attitude record: its cell and two per-gang bytes, lowered by
// the money gangs deliver and the stations they buy.
struct PoliceStation {
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::array<std::uint8_t, 4> attitude{};
  std::array<std::uint8_t, 4> wariness{};
};

class PatrolSystem {
 public:
  struct Waypoint {
    std::int16_t x = -1;
    std::int16_t y = -1;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
  };
  struct Unit {
    std::uint32_t entity = 0;  // 0-based index
    std::uint8_t flag = 0;
    std::uint32_t value = 0;
    std::uint16_t state = 0;
    std::uint32_t counter = 0;
    std::array<std::uint8_t, 3> bytes{};
    std::array<Waypoint, 4> points{};
  };

  void tick(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement, OrderSystem& orders,
            IRng* rng, std::int32_t multiplier);
  // The week's fresh start of the units' rounds.
  void weekly_reset(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement,
                    std::vector<GangRecord>& gangs, const CellMap* map, IRng& rng);
  // Keeps up to three patrol units; returns the number created.
  int keep_units(EntityStore& entities, std::vector<GangRecord>& gangs, const CellMap* map, IRng* rng,
                 std::uint32_t week);

  std::vector<Unit> units;
};

class IncidentStations {
 public:
  struct Station {
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t home_x = -1;  // the imported station's home cell, else the station cell
    std::int32_t home_y = -1;
    std::int32_t value_a = 0;
    // The station's attitude row: one byte per gang, gang g in bits
    // 8g..8g+7.
    std::int32_t value_b = 0;
    std::vector<std::uint8_t> list;

    std::uint8_t attitude(int g) const {
      return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value_b) >> (8 * g));
    }
    void set_attitude(int g, std::uint8_t v) {
      const std::uint32_t shift = 8u * static_cast<std::uint32_t>(g);
      const std::uint32_t word = (static_cast<std::uint32_t>(value_b) & ~(0xFFu << shift)) | (std::uint32_t{v} << shift);
      value_b = static_cast<std::int32_t>(word);
    }
  };
  struct Unit {
    std::uint32_t entity = 0;  // 0-based index
    std::uint32_t station = 0;
    std::uint8_t state = 0;
    std::uint8_t sub_x = 48;
    std::uint8_t sub_y = 48;
  };

  void enqueue(std::uint8_t kind, std::uint16_t x, std::uint16_t y);
  void prune_units(EntityStore& entities);
  void dispatch(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement);
  // True when the unit's visit is finished.
  bool step_unit(Unit& unit, EntityStore& entities, MovementSystem& movement, PavementSystem& pavement,
                 std::int32_t multiplier);
  void clear();
  // The week's fresh start of the stations' units.
  void weekly_reset(EntityStore& entities, MovementSystem& movement, const CellMap* map);

  std::vector<Station> stations;
  std::vector<Unit> units;
  std::uint32_t next_case_id = 0;
};

// The watch's record of a cell: who was last seen intruding there and why
// (11: an extortion visit). 28 bytes.
struct IntruderRecord {
  std::uint32_t visitor_id = 0;
  std::uint8_t code = 0;
  std::uint8_t spare[23] = {};
};
static_assert(sizeof(IntruderRecord) == 28);

class IntruderWatch {
 public:
  void reset_week();
  // The record of a cell index, the list grown with zeroed records as
  // needed.
  IntruderRecord& ensure_record(std::size_t index);

  std::vector<IntruderRecord> records;
};

// One officer of a raid squad.
struct RaidOfficer {
  std::uint32_t officer_id = 0;  // id
};

// A raid squad: where it raids, the precinct it came from, its officers.
struct RaidSquad {
  std::uint8_t state = 0;  // 2: the officers are put down at the precinct
  std::uint16_t target_x = 0;
  std::uint16_t target_y = 0;
  std::uint16_t precinct_x = 0;
  std::uint16_t precinct_y = 0;
  std::vector<RaidOfficer> officers;
  std::uint8_t active = 0;
};

class RaidSquads {
 public:
  std::int32_t value_a = 1;
  std::vector<RaidSquad> squads;
};

// --- The police force's records.

// A police station: its cell and how many officers it should hold.
struct Precinct {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::int32_t officers = 0;  // the quota
};

enum class PostDuty : std::uint8_t { at_precinct, patrol, watch_guard, door_guard, investigate, car_patrol };

// One officer's post, keyed by his entity index.
struct PolicePostRecord {
  PostDuty duty = PostDuty::at_precinct;
  std::int16_t precinct = -1;  // index into the precinct list, -1 none
  // First registered away from his precinct cell: he keeps patrolling and
  // is given no other duty.
  std::uint8_t rover = 0;
  // The door guard's spot, (-1, -1) none.
  std::int16_t spot_x = -1;
  std::int16_t spot_y = -1;
  std::uint8_t spot_sub_x = 0;
  std::uint8_t spot_sub_y = 0;
};

// Premises the police watch: how many officers guard (kind 1) or patrol
// (kind 14) them, and the deployments left before a quiet spell brings the
// count back to its base.
struct PoliceWatch {
  static constexpr std::uint8_t kGuard = 1;
  static constexpr std::uint8_t kPatrol = 14;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t kind = kGuard;
  std::int32_t officers = 0;
  std::int32_t countdown = 0;
};

// A police car crew's round: the leader (0-based index) picks a cell of his
// patrol area and drives there with his crew, or walks when it is near.
struct PoliceCarTrip {
  static constexpr std::uint8_t kChoose = 0;
  static constexpr std::uint8_t kDriving = 1;
  static constexpr std::uint8_t kWalking = 2;
  std::uint32_t leader = 0;
  std::uint32_t car = 0;            // id, 0 none
  std::vector<std::uint32_t> crew;  // 0-based indices
  std::uint8_t state = kChoose;
  std::uint8_t pause = 0;           // ticks before the next choice
  std::uint16_t dest_x = 0;
  std::uint16_t dest_y = 0;
};

}  // namespace vyr::core
