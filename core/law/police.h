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
  std::uint32_t mayor_id = 0;
  std::int32_t hall_gang = -1;  // gang holding City Hall, -1 none
  std::uint8_t mayor_sits = 1;
  // The mayor's attitude toward each gang.
  std::array<std::uint8_t, 4> mayor_like{128, 128, 128, 128};
  std::array<std::uint8_t, 4> mayor_fear{128, 128, 128, 128};
  std::array<std::uint8_t, 4> mayor_loyalty{128, 128, 128, 128};
  std::array<std::int8_t, 4> race_slots{-1, -1, -1, -1};
  std::uint32_t term_weeks = 4;
  std::int64_t tax_due[4] = {};
  std::int64_t tax_paid[4] = {};
  std::uint32_t tax_week[4] = {};  // week of the last payment + 1
  std::uint8_t going_straight[4] = {};
  std::uint8_t running[4] = {};   // race flags: the gang runs for office
  std::uint8_t race_flag = 0;
  std::uint8_t race_stage = 0;    // 0 no race, 1..4 running
  // The candidate places: gang indices, negative (255 written) for free.
  std::int8_t candidates[4] = {-1, -1, -1, -1};
  std::int32_t police_on_payroll[4] = {};  // per gang
  std::int64_t race_reserve[4] = {};       // per gang: campaign spending
  // The gang gives up its candidate place; the others close up.
  void leave_race(std::int32_t gang);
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

// The candidate place (3..6) that the gang holds, 0 when none.
int race_slot_of_gang(const CityHall& hall, int gang);

// The politics, officials and police values kept behind the city hall.
struct CityValues {
  std::int32_t value_a = -1;
  std::uint32_t value_b = 0xFF000000u;
  std::uint16_t value_c = 0xFFFF;
  std::uint8_t value_d = 255;
  std::uint8_t chief_bytes[12] = {};
  std::uint8_t fbi_bytes[12] = {};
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

}  // namespace vyr::core
