#pragma once
// The economy's weekly passes that the rollover calls between its own steps.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/world/gang.h"

namespace vyr::core {

class CellMap;
struct CityHall;
struct Cell;
struct EconomyModel;
struct EconomyValues;
struct EntityStore;
struct Premises;

// What the snapshot phase hands on to the income trends.
struct IncomeSnapshot {
  std::array<std::int64_t, 4> legal{};
  std::array<std::int64_t, 4> illegal{};
};

// The current week's economy: what the legal businesses and the premises
// traded, the cash each gang's treasury moved and, from the rollover's end,
// a copy of every gang's lanes. Replaced by every economy phase. No base
// block of the save holds it: the lanes and goods travel with the gangs.
struct EconomyWeek {
  std::int32_t week = 0;
  std::int32_t legal_count = 0;
  std::int32_t legal_income = 0;
  std::int32_t legal_cost = 0;
  std::int32_t legal_net = 0;
  std::int32_t premises_count = 0;
  std::int32_t premises_revenue = 0;
  std::int32_t premises_cost = 0;
  std::vector<std::int32_t> gang_cash_flow;  // one per gang
  std::vector<GangLanes> gang_lanes;         // one per gang
};

// The rollover walks' visitor: appends the person once when he is a living
// man of the gang who works on no crew (a gang subtype 26..31 or class 255).
bool collect_gang_member(const EntityStore& store, std::int32_t gang, std::size_t index,
                         std::vector<std::uint64_t>& out, std::vector<std::uint8_t>& taken);


// The week's payroll: takings handed in, wages, campaign, lawyer, levy and
// budget of every active gang. `opponents` is the game's opponents setting,
// `campaign_divisor` divides a campaign's block values.
void remit_payroll(std::vector<GangRecord>& gangs, EntityStore& entities, CellMap* map, CityHall* city_hall,
                   std::vector<std::int32_t>* cash_flow, std::vector<GangLanes>* lane_copies,
                   std::int32_t opponents, std::int32_t campaign_divisor);
// The works, goods and instalments of one cell; of one warehouse.
void settle_premises_week(Cell& cell, std::vector<GangRecord>& gangs, std::vector<std::int32_t>* cash_flow);
void settle_warehouse(Cell& cell, std::vector<GangRecord>& gangs, EntityStore& entities, EconomyValues* values,
                      std::vector<std::int32_t>* cash_flow);
void collect_weekly_takings(CellMap& map, std::vector<GangRecord>& gangs, std::vector<std::int32_t>* cash_flow);
void settle_warehouses(CellMap& map, std::vector<GangRecord>& gangs, EntityStore& entities, EconomyValues* values,
                       std::vector<std::int32_t>* cash_flow);
// The goods of every active gang: shipments delivered, demands filled,
// warehouses stocked, the surplus sold.
void run_goods_depot(std::vector<GangRecord>& gangs, CellMap* map, EconomyModel* model,
                     std::vector<std::int32_t>* cash_flow);

// One goods category handed out over the demands, each a stock to fill
// and the units it asks.
struct GoodsDemand {
  std::uint16_t* stock = nullptr;
  std::int32_t units = 0;
};
void distribute_goods(GangGoods& goods, std::size_t category, std::vector<GoodsDemand>& demands);

// Room for goods: the category-0 room of a Speakeasy's premises; the room of
// a warehouse for a category; a legal business's goods and room.
std::int32_t business_slot_margin(const Premises& premises, const EconomyModel& model);
std::int32_t premises_margin(const Cell& cell, std::int32_t category, const EconomyModel& model);
struct LaunderedAmounts {
  std::int32_t held = 0;         // hundredths held in the categories the row takes
  std::int32_t room = 0;         // room, in hundredths
  std::int32_t press_units = 0;  // units of stock 2
  std::int32_t extra_units = 0;  // units of stock 1
};
LaunderedAmounts laundered_amounts(const Cell& cell, const EconomyModel& model);

}  // namespace vyr::core
