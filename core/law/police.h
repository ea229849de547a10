#pragma once
// The city's police, its hall and the watches that the tick drives.

#include <array>
#include <cstdint>
#include <vector>

#include "core/law/intruders.h"

namespace vyr::core {

struct EntityStore;
class IRng;
class MovementSystem;
class OrderSystem;
class PavementSystem;
class CellMap;
struct GangRecord;

struct CityHall {
  // The politics group's four records: a kind 1..3 and two 16-bit values.
  struct PoliticsRecord {
    std::uint8_t kind = 1;
    std::uint16_t value_a = 0;
    std::uint16_t value_b = 0;
  };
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
  // Per gang: its accountant kept it out of the tax when the game was saved
  // (restored by loading, read by the fix-ups of older saves).
  std::array<std::uint8_t, 4> accountant_evading{};
  std::array<std::uint8_t, 4> carried_flag_a{};
  std::array<std::uint8_t, 4> carried_flag_b{};
  std::int32_t carried_value = 0;
  // The race's two groups of four per-gang bytes, its second flag and three
  // groups of four per-gang poll values, as the save keeps them.
  std::array<std::array<std::uint8_t, 4>, 2> race_bytes{};
  std::uint8_t race_second_flag = 0;
  std::array<std::array<std::int32_t, 4>, 3> gang_polls{};
  std::array<PoliticsRecord, 4> politics_records{};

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

// A police guard post: its cell, a byte and two values.
struct GuardPost {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t mark = 0;
  std::uint32_t value_1 = 0;
  std::uint32_t value_2 = 0;
  bool operator==(const GuardPost&) const = default;
};

// A station's attitude record: its cell and two per-gang bytes, lowered by
// the money gangs deliver and the stations they buy.
struct PoliceStation {
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::array<std::uint8_t, 4> attitude{};
  std::array<std::uint8_t, 4> wariness{};
};

// Three informants who walk a circuit of the gangs' headquarters, pausing
// at each; lost ones come back week by week.
class PatrolSystem {
 public:
  static constexpr int kUnits = 3;
  static constexpr std::int32_t kPauseTicks = 32;

  struct Waypoint {
    std::int16_t x = -1;  // -1: an empty waypoint
    std::int16_t y = -1;
    std::uint8_t sub_x = 0;
    std::uint8_t sub_y = 0;
  };
  struct Unit {
    std::uint32_t entity = 0;  // 0-based index
    std::uint8_t state = 0;    // 0 choose the next waypoint, 1 walking, 2 pausing
    std::int32_t pause = 0;    // ticks left pausing
    std::uint16_t cursor = 0;  // current waypoint 0..3
    std::uint32_t slot = 0;    // which of the three units, 3 when all were taken
    std::uint8_t spare_a = 0;  // a random 1..3 when the unit is made; cleared weekly
    std::uint8_t spare_b = 0;
    std::uint16_t spare_c = 0;
    std::array<Waypoint, 4> points{};
  };

  void tick(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement, OrderSystem& orders,
            IRng* rng, std::int32_t multiplier);
  // Keeps up to three patrol units; flag 0 makes the missing ones at once,
  // else they return over the weeks. Returns the number made.
  int keep_units(EntityStore& entities, std::vector<GangRecord>& gangs, const CellMap* map, IRng* rng,
                 std::uint32_t week);
  void weekly_reset(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement,
                    const std::vector<GangRecord>& gangs, const CellMap* map, IRng& rng);
  void spawn_unit(EntityStore& entities, const std::vector<GangRecord>& gangs, const CellMap* map, IRng& rng);
  void fill_waypoints(Unit& unit, const std::vector<GangRecord>& gangs, const CellMap* map, IRng& rng) const;
  int live_units(const EntityStore& entities) const;

  std::vector<Unit> units;
  std::int32_t respawn_counter = 0;
  std::int32_t missing = 0;
};

// A reporter's new spot on one axis of the scene cell: 8, 24, ..., 88,
// drawn until it differs from the old target and his position; after 64
// draws the first such spot that differs.
std::uint8_t draw_station_spot(IRng& rng, std::uint8_t old_target, std::uint8_t current);

// Stations whose reporters go out to the scenes of violent crimes.
class IncidentStations {
 public:
  static constexpr std::size_t kMaxQueue = 64;
  static constexpr std::uint32_t kDispatchPeriod = 128;
  static constexpr std::uint8_t kReporterClass = 249;

  struct Scene {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
  };
  struct Station {
    std::int32_t x = -1;       // the stand cell where its reporters wait, -1 none
    std::int32_t y = -1;
    std::int32_t home_x = -1;  // the station's building cell, -1 none
    std::int32_t home_y = -1;
    std::uint8_t closed = 0;   // 1 once the site is gone
    // The blocks the station covers: width x height bits, row-major, bit
    // 128 >> (i & 7) of byte i >> 3; 0 x 0 for a station without one.
    std::uint32_t coverage_width = 0;
    std::uint32_t coverage_height = 0;
    std::vector<std::uint8_t> coverage;
    std::vector<Scene> queue;  // at most kMaxQueue
    // The station's attitude row: one byte per gang, gang g in bits
    // 8g..8g+7.
    std::uint32_t attitude_row = 0x80808080u;

    bool has_coverage() const { return coverage_width != 0 && coverage_height != 0; }
    // Whether the block's bit is set; a bit past the stated size or the
    // bytes held is clear.
    bool covers_block(std::uint32_t bx, std::uint32_t by) const;
    std::uint8_t attitude(int g) const { return static_cast<std::uint8_t>(attitude_row >> (8 * g)); }
    void set_attitude(int g, std::uint8_t v) {
      const std::uint32_t shift = 8u * static_cast<std::uint32_t>(g);
      attitude_row = (attitude_row & ~(0xFFu << shift)) | (std::uint32_t{v} << shift);
    }
  };
  struct Unit {
    std::uint32_t entity = 0;  // 0-based index
    std::uint8_t station = 0;
    std::uint8_t state = 0;    // 0 at the station, 1 to a scene, 2 at the scene, 3 home
    std::uint16_t acts = 0;    // acts left in the current series
    std::uint8_t done = 0;     // the series ended: go home at the next turn
    std::uint8_t moving = 0;   // stepping to a new spot of the cell
    std::uint8_t sub_x = 48;   // the spot he steps to
    std::uint8_t sub_y = 48;
    std::uint16_t scene_x = 0;
    std::uint16_t scene_y = 0;
  };

  // Queues the scene of a crime of kind 23..28 at the station covering it;
  // false when none takes it.
  bool enqueue(std::uint8_t kind, std::uint16_t x, std::uint16_t y);
  void prune_units(EntityStore& entities);
  void dispatch(EntityStore& entities, MovementSystem& movement, PavementSystem& pavement);
  // True on the frame of the act that the world reports.
  bool step_unit(Unit& unit, EntityStore& entities, MovementSystem& movement, PavementSystem& pavement,
                 std::int32_t multiplier);
  bool station_site_intact(const Station& station, const CellMap* map) const;
  void weekly_reset(EntityStore& entities, MovementSystem& movement, const CellMap* map);
  void clear();

  std::vector<Station> stations;
  std::vector<Unit> units;
  std::uint32_t next_case_id = 0;  // the next case serial to look at
  std::uint32_t tick_counter = 0;

 private:
  void rebind_units(const EntityStore& entities);
};

// One officer of a raid squad.
struct RaidOfficer {
  std::uint32_t officer_id = 0;  // id
  std::uint8_t arrived = 0;      // stands at the site
};

// Up to eight policemen sent from a precinct to raid one premises.
struct RaidSquad {
  static constexpr std::size_t kMaxOfficers = 8;
  static constexpr std::uint8_t kOnTheWay = 0;
  static constexpr std::uint8_t kAtSite = 1;
  static constexpr std::uint8_t kGoingHome = 2;

  std::uint32_t id = 0;       // serial, from 1
  std::uint8_t stagger = 0;   // id & 15: which ticks examine the squad
  std::uint8_t state = kOnTheWay;
  std::uint16_t target_x = 0;  // the premises cell
  std::uint16_t target_y = 0;
  std::uint16_t station_x = 0;  // the precinct it came from
  std::uint16_t station_y = 0;
  std::int32_t gang = -1;     // gang of the premises, -1 none
  std::vector<RaidOfficer> officers;  // the first is the lead and driver
  std::int32_t age = 0;       // ticks since formation or the last state change
  std::int32_t car = 0;       // id of the squad car, 0 none
  std::uint8_t riding = 0;    // the squad is in the car
  std::int32_t case_serial = 0;  // the case that caused the raid

  std::uint32_t lead_id() const { return officers.empty() ? 0 : officers.front().officer_id; }
};

class RaidSquads {
 public:
  // The squad's id, or 0 when no candidate joined or a squad already
  // targets the cell.
  std::uint32_t form(std::uint16_t tx, std::uint16_t ty, std::uint16_t sx, std::uint16_t sy, std::int32_t gang,
                     const std::vector<std::uint64_t>& candidates, EntityStore& entities, OrderSystem& orders);
  bool contains(std::uint64_t index) const;
  RaidSquad* targeting(std::uint16_t x, std::uint16_t y);
  // The per-tick examination of the squads on the way and going home;
  // removes those that end.
  void update(EntityStore& entities, OrderSystem& orders, std::uint32_t week_length, std::int32_t ticks);
  // Takes the squads of a loaded game with the serial and tick counter
  // saved beside them.
  void restore(std::vector<RaidSquad> list, std::uint32_t serial, std::uint64_t ticks);
  static std::int32_t watchdog_limit(std::uint32_t week_length);

  std::vector<RaidSquad> squads;
  std::uint32_t next_serial = 1;
  std::uint64_t tick_counter = 0;
  std::uint8_t qa_latch = 0;  // the test knob's plant has run this game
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
