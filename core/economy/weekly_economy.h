#pragma once
// The economy's weekly passes that the rollover calls between its own steps.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyr::core {

class CellMap;
struct CityHall;
struct Cell;
struct EconomyModel;
struct EconomyValues;
struct EntityStore;
struct GangLanes;
struct GangRecord;

// What the snapshot phase hands on to the income trends.
struct IncomeSnapshot {
  std::array<std::int64_t, 4> legal{};
  std::array<std::int64_t, 4> illegal{};
};

// The rollover walks' visitor: appends the person once when he is a living
// man of the gang who works on no crew (a gang subtype 26..31 or class 255).
bool collect_gang_member(const EntityStore& store, std::int32_t gang, std::size_t index,
                         std::vector<std::uint64_t>& out, std::vector<std::uint8_t>& taken);

void remit_payroll(std::vector<GangRecord>& gangs, EntityStore& entities, CellMap* map, CityHall& city_hall,
                   std::vector<std::int32_t>& week_cash_changes, std::vector<GangLanes>& last_week_ledgers,
                   std::int32_t difficulty, std::int32_t pay_level);
// The works, goods and instalments of one cell; of one warehouse.
void settle_premises_week(Cell& cell, std::vector<GangRecord>& gangs, std::vector<std::int32_t>* week_cash_changes);
void settle_warehouse(Cell& cell, std::vector<GangRecord>& gangs, EntityStore& entities, EconomyValues* model,
                      std::vector<std::int32_t>* week_cash_changes);
void collect_weekly_takings(CellMap& map, std::vector<GangRecord>& gangs, std::vector<std::int32_t>& week_cash_changes);
void settle_warehouses(CellMap& map, std::vector<GangRecord>& gangs, EntityStore& entities, EconomyValues* model,
                       std::vector<std::int32_t>& week_cash_changes);
void weekly_gang_accounts(std::vector<GangRecord>& gangs, CellMap* map, EconomyModel* model,
                          std::vector<std::int32_t>& week_cash_changes);

}  // namespace vyr::core
