#pragma once
// Fires and blasts: the burning and flying things of the street, what a fire
// does to the persons and the building it hits, the ruins it leaves and the
// weekly repair of damaged buildings.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/world/location_table.h"

namespace vyr::core {

class CellMap;
struct Cell;
struct CellProp;
struct Entity;
struct EntityStore;
class IRng;
class JusticeSystem;
class IncidentStations;
class MovementSystem;
class PavementSystem;
struct CityHall;
struct OfficialDisposition;
struct CityValues;
struct EconomyModel;
struct EconomyValues;
struct GangRecord;
struct PoliceStation;
struct WeekStats;
struct TelegramEvent;

// What a fire asks of the world after its tick.
struct FireRequest {
  std::uint8_t kind = 0;  // 0 send home, 1 attack the target, 2 bodies
  std::uint32_t person_id = 0;
  std::uint32_t target_id = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t count = 0;
  std::uint8_t cause = 0;  // bodies: 1 died in a fire, 0 in a blast
};

// Everything a fire or an incident may reach of the world. Any member may be
// missing; what needs it is then skipped.
struct ImpactEnv {
  CellMap* map = nullptr;
  EntityStore* entities = nullptr;
  EconomyModel* economic_model = nullptr;
  EconomyValues* model_holder = nullptr;  // the value model
  JusticeSystem* justice = nullptr;
  std::vector<GangRecord>* gangs = nullptr;
  CityValues* officials = nullptr;
  OfficialDisposition* chief = nullptr;
  OfficialDisposition* fbi = nullptr;
  std::vector<PoliceStation>* stations = nullptr;
  IncidentStations* incident_stations = nullptr;
  CityHall* city_hall = nullptr;
  WeekStats* counters = nullptr;
  std::vector<TelegramEvent>* event_queue = nullptr;  // the telegram events
  std::vector<FireRequest>* requests = nullptr;
  std::vector<std::uint32_t>* dead = nullptr;  // ids of those who died in the step
  MovementSystem* movement = nullptr;
  PavementSystem* pavement = nullptr;
  // A death (entity index, direction x, y) and a blast death (entity index,
  // walking flag, direction x, y); true when the death was taken.
  std::function<bool(std::uint64_t, int, int)> death;
  std::function<bool(std::uint64_t, bool, int, int)> blast;
  bool parity = false;  // set on every second tick
};

// One burning, flying or standing thing (32 bytes, also stored in saves).
// A record made without values is a bomb on its fuse.
struct EffectRecord {
  std::uint8_t kind = 3;  // 0 fire bomb (flame), 1 smash, 2 debris, 3 bomb
  std::uint8_t spare = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t sub_x = 48;
  std::uint8_t sub_y = 48;
  std::int32_t lifetime = 166;  // ticks until it acts: its fuse or its flight
  std::int32_t age = 0;
  std::int32_t perpetrator = 0;  // id of the person who caused it, 0 none
  std::uint8_t sprite_set = 11;  // 10 flame, 11 bomb or thrown object, 12 debris, 0 smash
  std::uint8_t armed = 1;        // may set a building on fire or blow it up
  std::uint8_t facing = 0;
  std::uint8_t frame = 0;
  std::uint8_t back_facing = 0;
  std::uint8_t landed = 0;
  std::int16_t step_x = 0;  // sub-units a tick; 0, 0 stands still
  std::int16_t step_y = 0;
  std::uint8_t height = 0;  // above the ground while thrown
  std::uint8_t spare_2 = 0;

  bool moving() const { return step_x != 0 || step_y != 0; }
  int frame_count() const;
};
static_assert(sizeof(EffectRecord) == 32);

// A fire that started, for the sound cues (which empty the list each frame).
struct FireEvent {
  std::uint8_t kind = 0;
  std::uint8_t spare = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

// A block whose ruins are drawn after a delay of parity ticks.
struct BurnQueueRecord {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t waited = 0;
  std::uint8_t delay = 0;
  std::uint8_t passes = 0;
  std::uint8_t spare = 0;
};

// Rubble lying on a road cell at the side that faces a ruin (0 the road lies
// west of it, 1 north, 2 east, 3 south).
struct RubbleRecord {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t side = 0;
};

inline constexpr std::uint8_t kRubbleProp = 31;
inline constexpr std::size_t kMaxFireEvents = 256;

// Fills a rubble prop lying on the edge of its road cell that faces the ruin.
void init_rubble_prop(CellProp& prop, int side);

class FireList {
 public:
  FireList();

  std::vector<EffectRecord> records;
  std::vector<BurnQueueRecord> burn_queue;
  std::vector<RubbleRecord> rubble;
  std::vector<FireEvent> events;
  // The location table from the game files, when one is attached, and the
  // one derived from the map, built on first use when none is.
  const LocationTable* attached_locations = nullptr;
  LocationTable derived_locations;
  bool derived_built = false;  // derived once, even when the map gave no locations
  // The weekly lists of cell indices: destroyed buildings at damage level 1,
  // buildings at damage level 1, destroyed buildings without an owner, and
  // destroyed lots.
  std::vector<std::uint32_t> destroyed_level_one;
  std::vector<std::uint32_t> level_one;
  std::vector<std::uint32_t> destroyed_unowned;
  std::vector<std::uint32_t> destroyed_lots;

  std::uint32_t fires_started = 0;
  std::uint32_t deaths = 0;  // deaths and businesses destroyed
  std::uint32_t occupants_killed = 0;
  std::uint32_t businesses_destroyed = 0;
  std::uint32_t cells_wrecked = 0;
  std::uint32_t cells_razed = 0;
  std::uint32_t tiles_repicked = 0;
  // A person set on fire dies at once instead of burning first.
  std::uint8_t instant_death = 0;

  void tick(ImpactEnv& context, IRng* rng, std::int32_t multiplier);
  void start_fire(ImpactEnv& context, std::int32_t x, std::int32_t y, int kind, std::uint32_t perpetrator, IRng* rng);
  void burn_person(ImpactEnv& context, Entity& person, std::uint64_t index, bool instant, IRng* rng);

  std::int32_t damage_cell(ImpactEnv& context, Cell& building, int kind, int skill, IRng* rng);
  void spread_in_block(ImpactEnv& context, std::int32_t x, std::int32_t y, IRng* rng);
  void burn_look(ImpactEnv& context, Cell& cell, IRng* rng);

  void weekly_rebuild(ImpactEnv& context, IRng* rng);
  void weekly_transfers(ImpactEnv& context);
  void weekly_clear_marked(ImpactEnv& context);
  void weekly_ruins(ImpactEnv& context, IRng* rng);
  void raze_building(ImpactEnv& context, Cell& master);
  void raze_cell(CellMap& map, Cell& cell, std::int32_t owner, std::uint8_t level);

  // The attached table when it holds tiles, else the derived one, derived
  // from the map now when it holds none yet.
  const LocationTable& location_index(const CellMap& map);
  // Back to the constructed state; the attached table stays attached.
  void reset();

 private:
  void process_burn_queue(ImpactEnv& context, IRng* rng);
  void burn_block(ImpactEnv& context, std::int32_t x, std::int32_t y, IRng* rng);
  void flames_on_street(ImpactEnv& context, const EffectRecord& record, IRng* rng);
  void blast_on_street(ImpactEnv& context, const EffectRecord& record, IRng* rng);
};

// A record standing on a cell: 0 fire bomb, 1 smash, 2 debris, 3 bomb.
void spawn_cell_effect(FireList& list, int type, std::int32_t x, std::int32_t y, std::uint32_t perpetrator,
                       IRng* rng);
// A thrown object from one point to another (0 fire bomb, 1 smash, 3 bomb).
void spawn_tracer(FireList& list, int variant, std::int32_t from_x, std::int32_t from_y, std::int32_t from_sub_x,
                  std::int32_t from_sub_y, std::int32_t to_x, std::int32_t to_y, std::int32_t to_sub_x,
                  std::int32_t to_sub_y, std::uint32_t perpetrator, bool armed);

}  // namespace vyr::core
