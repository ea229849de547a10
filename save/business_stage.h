#pragma once
// What the readers of the business, economy and premises blocks and of the
// diplomacy-to-plan blocks stage in the load context. Each list is checked
// while it is read and reaches the world only once the whole stream was
// accepted, so a refused load leaves the world as it was.
#include <array>
#include <cstdint>
#include <vector>

#include "core/law/justice_system.h"
#include "core/orders/fire_list.h"
#include "core/world/gang.h"
#include "core/world/cell_map.h"
#include "core/world/order.h"
#include "core/world/week_history.h"

namespace vyr::core {

class World;

// The hire-pool register holds at most this many entries in a stream.
inline constexpr std::uint32_t kMaxSavedRegister = 1000;
// The register entries a save writes (one placeholder each, and one kind
// byte each in a later block): the register, at most the cap.
std::uint32_t saved_register_count(const World& world);
// The cells that carry premises (0 without a map): "premises" and "v31" list them alike.
std::uint32_t premises_count(const CellMap* map);
// The business cells the blocks save, in cell order: each business's
// representative cell.
std::vector<std::uint32_t> business_cell_list(const CellMap* map);
// The cells of the map's changed-cell list that the blocks save: those
// inside the map, once each, in list order.
std::vector<std::uint32_t> listed_changed_cells(const CellMap& map);

// Blocks "biz", "econ", "pool_hist", "premises" and "churn".
struct BusinessStage {
  // One business cell of "biz"; fields an older stream lacks keep the
  // cell's live values.
  struct Business {
    std::uint32_t cell = 0;
    std::int32_t reserve = 0;
    std::int16_t business_net = 0;
    std::uint8_t standing = 0;
    std::uint8_t closed_weeks = 0;
    std::uint8_t protector_gang = 255;
    std::uint8_t protection_level = 0;
    std::uint32_t site_base = 0;
    std::int8_t owner_gang = -1;
    std::uint32_t manager_id = 0;
    std::uint16_t weeks_held = 0;
    std::array<std::uint16_t, 3> goods{};
    std::uint8_t works_weeks = 0;
    std::uint8_t works_kind = 0;
    std::uint8_t works_instalments = 0;
    std::uint8_t works_counted = 0;
    std::uint32_t works_due = 0;
  };
  std::vector<Business> businesses;

  // "econ": the market rows of the business types and the second list.
  struct MarketRow {
    std::int32_t demand = 0;
    std::int32_t saturation = 0;
    std::uint8_t trend = 0;
    std::int8_t last_move = 0;
  };
  std::vector<MarketRow> market_rows;
  std::vector<std::int32_t> type_saturation;

  // "pool_hist" (version 2 on). The register count is what later blocks
  // compare their per-entry lists with; it is 0 whenever no load runs.
  bool pool_read = false;
  std::uint32_t register_count = 0;
  std::vector<WeekRecord> history;
  std::vector<std::int8_t> stance_matrix;
  std::vector<std::array<std::int32_t, 6>> gang_figures;

  // "premises" (version 3 on), in stream order: later blocks read the
  // cells of these records in this order.
  bool premises_read = false;
  struct PremisesRecord {
    std::uint32_t cell = 0;
    Premises premises;
  };
  std::vector<PremisesRecord> premises;

  // "churn" (version 3 on): the changed cells in list order.
  bool churn_read = false;
  struct ChangedCell {
    std::uint32_t cell = 0;
    std::uint8_t kind = 0;
    std::uint8_t site_class = 0;
    std::uint8_t part_kind = 0;
    std::uint8_t sub_kind = 255;
    std::uint8_t business_row = 128;
    std::uint8_t closed_weeks = 0;
    std::uint16_t anchor_x = 0xFFFF;
    std::uint16_t anchor_y = 0xFFFF;
    std::uint8_t layers = 0;
  };
  std::vector<ChangedCell> changed;
};

// Blocks "diplo", "crimes", "camera", "ledgers", "fire", "justice9" and
// "plans".
struct LedgerStage {
  // "diplo" and "crimes" (version 4 on).
  bool relations_read = false;
  struct Relations {
    std::array<std::uint8_t, 4> hostility{};
    std::array<std::uint8_t, 4> hostility_start{};
    std::array<std::uint8_t, 4> stance{};
    AiProfile ai_profile{};
  };
  std::vector<Relations> relations;
  std::vector<CrimeCase> cases;
  std::uint8_t weekly_justice_flag = 0;

  // "camera" (version 5 on).
  bool has_view = false;
  float view_x = 0.0f;
  float view_y = 0.0f;
  float view_zoom = 1.0f;

  // "ledgers" (version 7 on).
  bool ledgers_read = false;
  struct Ledger {
    std::array<std::int64_t, 7> week_totals{};
    std::int64_t hidden = 0;
    std::int64_t budget = 0;
    std::uint8_t pay_level = 2;
    std::int16_t hq_cell_x = -1;
    std::int16_t hq_cell_y = -1;
    std::array<std::array<std::int32_t, 3>, 5> goods{};
    std::int64_t delivered = 0;
  };
  std::vector<Ledger> ledgers;

  // "fire" (version 8 on): the fire state of cells, then the fire list.
  bool fire_read = false;
  struct FireCell {
    std::uint32_t cell = 0;
    std::uint8_t burnt_bits = 0;
    std::uint8_t layer_mask = 0;
    std::uint16_t location = 0xFFFF;
    std::uint16_t cut_upper = 0xFFFF;
    std::uint16_t cut_ground = 0xFFFF;
    std::vector<std::uint16_t> layers;
    std::vector<std::uint8_t> layer_levels;
  };
  std::vector<FireCell> fire_cells;
  std::vector<EffectRecord> fires;

  // "justice9" (version 9 on); the case updates went into `cases`.
  bool justice_read = false;
  std::vector<CustodyNote> custody;
  std::array<PendingCharge, 4> pending_charges{};
  std::array<std::int32_t, 4> tax_suspicion{};
  std::int32_t next_case_serial = 1;
  struct PersonJustice {
    std::uint8_t wanted = 0;
    std::uint8_t captive_flag = 0;
    std::uint8_t held = 0;
    std::uint8_t muster_state = 0;
    std::uint32_t commander = 0;
  };
  std::vector<PersonJustice> persons;
  struct GangStaff {
    std::uint32_t accountant_id = 0;
    std::uint32_t lawyer_id = 0;
    std::int32_t car_target = 0;
    std::uint8_t specialist_search = 0;
    std::int32_t vehicle_count = 0;
    std::int32_t pool_vehicles = 0;
    std::array<std::uint8_t, 4> stance_weight{};
  };
  std::vector<GangStaff> staff;

  // "plans" (version 12 on; older streams load with empty plans).
  std::uint8_t halted = 0;
  std::uint8_t resume_planning = 0;
  std::vector<std::vector<PlannedRow>> plan_lists;
};

}  // namespace vyr::core
