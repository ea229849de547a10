#pragma once
// Fires and blasts.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vyr::core {

class CellMap;
struct EntityStore;
class IRng;
class JusticeSystem;
class IncidentStations;
class MovementSystem;
class PavementSystem;
struct CityHall;
struct CityValues;
struct EconomyModel;
struct EconomyValues;
struct GangRecord;
struct PoliceStation;
struct WeekStats;
struct WorldEvent;

// What a fire asks of the world after its tick.
struct FireRequest {
  std::uint8_t kind = 0;  // 0 send home, 1 attack the target, 2 bodies
  std::uint32_t person_id = 0;
  std::uint32_t target_id = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t count = 0;
  std::uint8_t cause = 0;
};

struct ImpactEnv {
  const CellMap* map = nullptr;
  EntityStore* entities = nullptr;
  EconomyModel* economic_model = nullptr;
  EconomyValues* model_holder = nullptr;
  JusticeSystem* justice = nullptr;
  std::vector<GangRecord>* gangs = nullptr;
  CityValues* officials = nullptr;
  std::uint8_t* chief_bytes = nullptr;
  std::uint8_t* fbi_bytes = nullptr;
  std::vector<PoliceStation>* stations = nullptr;
  IncidentStations* incident_stations = nullptr;
  CityHall* city_hall = nullptr;
  WeekStats* counters = nullptr;
  std::vector<WorldEvent>* event_queue = nullptr;
  std::vector<FireRequest>* requests = nullptr;
  std::vector<FireRequest>* second_output = nullptr;
  MovementSystem* movement = nullptr;
  PavementSystem* pavement = nullptr;
  std::function<bool(std::uint64_t, int, int)> kill;
  std::function<bool(std::uint64_t, bool, int, int)> kill_flagged;
  bool slow = false;
};

class FireList {
 public:
  static constexpr std::array<std::int32_t, 14> kFrameRanges = {0,   95,  95,  95,  245, 245, 245,
                                                                  246, 249, 263, 267, 270, 306, 307};

  FireList();

  void tick(ImpactEnv& context, IRng* rng, std::int32_t multiplier);
  void weekly_rebuild(ImpactEnv& context, IRng* rng);
  void weekly_transfers(ImpactEnv& context);
  void weekly_clear_marked(ImpactEnv& context);
  void weekly_ruins(ImpactEnv& context, IRng* rng);
  void location_index(const CellMap& map);
  // Back to the constructed state: no fires, the frame-range table, 541.
  void reset();

  std::array<std::int32_t, 14> frame_ranges{};
  std::int32_t location_value = 541;
};

}  // namespace vyr::core
