/*
 * Bundles raw pointers and callbacks in one struct, so that code given an OrderEnv reaches the
 * map, the entities and the subsystems without including their headers. It owns nothing it points
 * to and frees nothing. Pointers start null and callbacks start empty, so a default environment
 * can be held but not used until it is filled.
 */
#pragma once
// What the order system reaches of the world: pointers into it and four
// callbacks, handed over by World::bind_order_env on every reanchoring.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vyr::data {
struct HitDamageTables;
struct CartTable;
}  // namespace vyr::data

namespace vyr::core {

class CellMap;
struct EntityStore;
struct GangRecord;
struct EconomyModel;
struct EconomyValues;
struct Order;
class FireList;
class DrivingSystem;
class PavementSystem;
class JusticeSystem;
struct CityHall;
struct OfficialDisposition;
class IncidentStations;
class IntruderWatch;
class World;
struct PoliceStation;
struct WeekStats;
class IBusinessOps;
struct TelegramInbox;
struct CityValues;

using ArmouryRow = std::array<std::int32_t, 10>;

struct OrderEnv {
  CellMap* map = nullptr;
  EntityStore* entities = nullptr;
  // Points at the vector object, not at its elements, so the pointer survives growth of the
  // vector, while a pointer to one gang would not.
  std::vector<GangRecord>* gangs = nullptr;
  EconomyModel* economic_model = nullptr;
  const data::HitDamageTables* hit_damage_tables = nullptr;
  const data::CartTable* cart_table = nullptr;
  // Points at the first row, so the row count is not part of the type: the valid range is
  // armoury[0..3][0..9].
  ArmouryRow* armoury = nullptr;  // four rows
  std::vector<PoliceStation>* stations = nullptr;
  std::uint32_t* week = nullptr;
  JusticeSystem* justice = nullptr;
  CityHall* city_hall = nullptr;
  CityValues* politics = nullptr;
  OfficialDisposition* chief = nullptr;
  OfficialDisposition* fbi = nullptr;
  IncidentStations* incident_stations = nullptr;
  World* world = nullptr;
  IBusinessOps* business = nullptr;
  EconomyValues* value_tables = nullptr;
  const std::vector<std::int32_t>* tuning = nullptr;
  FireList* fire = nullptr;
  DrivingSystem* driving = nullptr;
  WeekStats* counters = nullptr;
  std::uint32_t* boss_ids = nullptr;  // four
  IntruderWatch* intruder_watch = nullptr;
  TelegramInbox* inbox = nullptr;
  std::vector<std::uint32_t>* gang_registers = nullptr;  // four
  std::vector<std::uint32_t>* street_pool = nullptr;
  std::vector<std::uint32_t>* hire_lists = nullptr;  // four: the ids each gang listed for hiring
  std::vector<std::uint32_t>* hood_pool = nullptr;
  PavementSystem* pavement = nullptr;

  // Calling an empty std::function throws std::bad_function_call, so each callback must be
  // assigned before its first use.
  std::function<bool(std::uint64_t, int, int, int, int)> look_check;
  std::function<int(std::uint64_t, const Order&)> resolve_bribe;
  std::function<void(std::uint64_t)> lose_carried_item;
  std::function<void(std::uint64_t)> queue_clone;
};

}  // namespace vyr::core
