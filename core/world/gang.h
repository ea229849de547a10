#pragma once
// One of at most four gangs. Field order follows the stored gang record;
// defaults are those of GangRecord::init, which both the city generator and
// the 1998 import start from. Each field is named by what it holds; where
// another system knows a field under a second name, that name is given
// beside it. The ids it holds (accountant_id, lawyer_id) are shifted by
// World::remap_entity_ids.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

class CellMap;
struct EconomyModel;

inline constexpr std::size_t kMaxGangs = 4;

// The AI personalities a computer gang draws: eight rows for each of the
// opponents settings 0, 1 and 2.
inline constexpr int kAiProfileRows = 24;
inline constexpr std::array<std::array<std::uint8_t, 7>, kAiProfileRows> kAiProfiles{{
    {10, 2, 0, 191, 63, 63, 0},   {10, 4, 2, 191, 126, 127, 0}, {10, 0, 1, 127, 80, 63, 0},
    {10, 12, 3, 191, 50, 127, 0}, {5, 2, 1, 63, 80, 191, 0},    {5, 4, 3, 63, 126, 127, 0},
    {5, 0, 0, 63, 126, 63, 0},    {0, 12, 1, 63, 100, 255, 0},  {10, 0, 2, 191, 63, 127, 1},
    {10, 12, 1, 191, 192, 63, 1}, {5, 4, 0, 191, 126, 191, 1},  {5, 8, 2, 63, 191, 63, 1},
    {5, 0, 3, 127, 126, 63, 1},   {5, 4, 2, 63, 63, 191, 1},    {0, 0, 0, 127, 192, 127, 1},
    {0, 8, 3, 63, 191, 127, 1},   {5, 2, 1, 127, 126, 127, 2},  {5, 0, 1, 63, 192, 127, 2},
    {0, 4, 1, 63, 192, 191, 2},   {0, 8, 1, 0, 255, 0, 2},      {0, 12, 1, 127, 192, 127, 2},
    {0, 8, 1, 63, 192, 63, 2},    {0, 4, 1, 0, 255, 191, 2},    {0, 0, 1, 63, 192, 127, 2},
}};

// The row of kAiProfiles a draw picks: its low three bits within the
// setting's eight rows, any row for a setting above 2.
inline std::size_t ai_profile_row(std::uint32_t draw, std::int32_t opponents) {
  if (opponents >= 0 && opponents <= 2) return static_cast<std::size_t>(opponents) * 8 + (draw & 7u);
  return draw % static_cast<std::uint32_t>(kAiProfileRows);
}

// A computer gang's personality, seven stored bytes in this order. A
// profile row of kAiProfiles copies in byte for byte.
struct AiProfile {
  std::uint8_t power_step = 5;   // 0, 5 or 10: rounds the power figures and tempers the drift
  std::uint8_t byte_1 = 0;       // stored and kept, read by nothing
  std::uint8_t ai_style = 0;     // 0..3: its low two bits pick the executor's style rows
  std::uint8_t byte_3 = 63;      // stored and kept, read by nothing
  std::uint8_t mood = 126;       // the temper, centred on 128
  std::uint8_t noise = 63;       // how much chance the weekly answers carry
  std::uint8_t aggression = 0;   // band 0..2 (above 2 counts as 2)

  static AiProfile from_bytes(const std::array<std::uint8_t, 7>& b) { return {b[0], b[1], b[2], b[3], b[4], b[5], b[6]}; }
  std::array<std::uint8_t, 7> bytes() const { return {power_step, byte_1, ai_style, byte_3, mood, noise, aggression}; }
  // The aggression band the rules read.
  int aggression_band() const { return aggression > 2 ? 2 : aggression; }
  bool operator==(const AiProfile&) const = default;
};

// A shipment the goods dispatch appends to a gang's list.
struct Shipment {
  std::uint8_t goods_kind = 0;   // category 0..2 (above 2 counts as 0)
  std::uint8_t tag = 0;          // non-zero: goods to be sold
  std::uint8_t load = 0;         // units carried (100 hundredths each)
  std::uint8_t reserved = 0;
  std::uint16_t dest_x = 0xFFFF;
  std::uint16_t dest_y = 0xFFFF;
};

// The gang's weekly money, lane by lane.
struct GangLanes {
  std::int64_t legal = 0;
  std::int64_t illegal = 0;
  std::int64_t sales = 0;
  std::int64_t wages = 0;
  std::int64_t buys = 0;
  std::int64_t prot = 0;
  std::int64_t setup = 0;
  std::int64_t levy_due = 0;
  std::int64_t levy = 0;
  std::int64_t budget = 0;        // spendable cash set by the weekly finances
  std::uint8_t pay_level = 2;     // last payroll: 2 full, 1 half, 0 none ("wage_status")
  std::int64_t hidden = 0;        // money the accountant keeps out of the books

  // The week's result: the three income sums less the four spending sums.
  std::int64_t week_net() const { return legal + illegal + sales - wages - buys - prot - setup; }
};

// The gang's goods in three categories, counted in hundredths of a unit.
struct GangGoods {
  std::array<std::int32_t, 3> returned{};
  std::array<std::int32_t, 3> on_hand{};
  std::array<std::int32_t, 3> received{};
  std::array<std::int32_t, 3> unsold{};
  std::array<std::int32_t, 3> surplus{};
  std::int64_t delivered = 0;
  std::vector<Shipment> shipments;
};

// The stance table's weight of each stance 0 (alliance) .. 4 (war).
inline constexpr std::array<std::uint8_t, 5> kStanceWeights{2, 7, 12, 17, 22};

struct GangRecord {
  std::string name;
  std::int64_t cash = 0;
  std::int32_t hq_x = -1;          // headquarters cell, -1 none
  std::int32_t hq_y = -1;
  std::int32_t home_x = -1;        // the second headquarters pair (the headquarters are stored twice)
  std::int32_t home_y = -1;
  std::int32_t colour = 0;         // flags word: the colour slot in the low two bits
  std::uint8_t human = 0;
  std::uint8_t active = 0;         // still in play ("in_play")
  std::array<std::uint8_t, 4> hostility{0x80, 0x80, 0x80, 0x80};
  std::array<std::uint8_t, 4> hostility_start{0x80, 0x80, 0x80, 0x80};
  std::array<std::uint8_t, 4> stance{2, 2, 2, 2};        // 0 alliance .. 4 war
  std::array<std::uint8_t, 4> stance_start{2, 2, 2, 2};
  // Hostility changes toward each gang recorded over the last four weeks,
  // newest row first; signed, since a week can record a fall.
  std::array<std::array<std::int8_t, 4>, 4> hostility_history{};
  std::uint16_t elimination_week = 0;
  AiProfile ai_profile;
  std::array<std::int64_t, 4> threat{};
  std::array<std::uint8_t, 4> stance_weight{2, 2, 2, 2};
  std::int32_t car_target = 0;
  std::uint32_t accountant_id = 0;  // 1-based, 0 none
  std::uint32_t lawyer_id = 0;
  std::uint8_t restraint = 0;       // lowers marked business types for this gang; tempers hiring
  std::int16_t heat = 0;            // tax suspicion ("tax_suspicion")
  std::array<std::int32_t, 2> weekly_income{};
  std::uint8_t specialist_search = 0;  // searched this week: bit 0 a lawyer, bit 1 an accountant
  // The weekly values.
  std::int32_t vehicle_count = 0;
  std::int32_t pool_vehicles = 0;   // ("spare_cars")
  std::array<std::uint32_t, 3> takings_totals{};
  std::int64_t reserve = 0;
  std::int64_t running_total = 0;
  GangLanes lanes;
  std::int16_t hq_cell_x = -1;      // the marker cell of the 1998 section 5, -1 none
  std::int16_t hq_cell_y = -1;
  GangGoods goods;
  // Counters kept by the police, the intruder watch and the computer gangs.
  std::uint32_t refused_kinds = 0;  // bit k: an order of kind k was cancelled for lack of men
  std::uint8_t wants_car = 0;
  std::int32_t intruders_noticed = 0;
  std::int32_t intruders_in_territory = 0;
  std::int64_t bribes_total = 0;
  std::uint16_t wage_budget = 0;
  std::int32_t protection_takings = 0;
  std::int32_t raid_takings = 0;
  std::uint16_t depot_x = 0xFFFF;
  std::uint16_t depot_y = 0xFFFF;
  std::array<std::int32_t, 3> depot_stocks{};
  std::array<std::int32_t, 3> export_stocks{};
  std::int64_t deliveries_total = 0;
  std::int64_t purchases_total = 0;

  // Resets every field to its default.
  void init() { *this = GangRecord{}; }
  // Each stance toward gangs 0..3 taken from the stance setting (at most
  // war) with that stance's weight.
  void restore_stances() {
    for (std::size_t j = 0; j < stance.size(); ++j) {
      stance[j] = stance_start[j] < 4 ? stance_start[j] : std::uint8_t{4};
      stance_weight[j] = kStanceWeights[stance[j]];
    }
  }
  // Hands the listed shipments over at their destinations (gang: this
  // record's number); what no destination takes comes back as returned.
  void deliver_shipments(std::int32_t gang, CellMap* map, const EconomyModel* model);
};

}  // namespace vyr::core
