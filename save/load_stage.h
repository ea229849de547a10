#pragma once
// What the reader of the generator-to-journey blocks stages in the load
// context: each list is checked while it is read and reaches the world only
// once the whole stream was accepted.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/movement/traffic_system.h"
#include "core/orders/muster_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/law/police.h"
#include "core/world/entity.h"

namespace vyr::core {

// Blocks "rng" to "planes".
struct SessionStage {
  bool read = false;

  std::optional<std::uint64_t> rng_state;
  std::uint8_t tick_parity = 0;

  std::array<std::uint64_t, 5> totals{};
  std::array<std::uint32_t, 7> week_counts{};  // kills, arrests, convictions, fires, rackets, drafts, crew drops

  struct GangPolitics {
    std::int64_t tax_due = 0;
    std::int64_t tax_paid = 0;
    std::uint8_t accountant_evading = 0;
    std::uint8_t in_race = 0;
    std::int64_t race_reserve = 0;
    std::uint8_t go_straight = 0;
  };
  std::array<GangPolitics, 4> politics{};
  std::uint32_t hall_gang = 0;
  std::uint32_t go_straight_count = 0;
  std::uint32_t politics_value = 0;
  std::uint8_t politics_flags = 0;
  std::uint32_t go_straight_next = 0;
  std::array<std::uint32_t, 4> leader_ids{};

  std::array<std::int32_t, 8> report_values{};
  std::vector<std::int32_t> report_series;
  std::vector<std::array<std::int64_t, 12>> report_rows;

  // Block "ent_v13", one entry per entity of the saved store.
  std::vector<std::uint8_t> subtypes;
  std::vector<std::uint32_t> weekly_values;
  std::vector<std::shared_ptr<Entity::PatrolArea>> areas;

  // The map planes (with a city map only).
  std::vector<std::uint8_t> levels;
  std::vector<GangBytes> block_presence;
  std::vector<GangBytes> block_standing;
  std::vector<std::int32_t> block_kinds;
  struct Plane {
    std::uint32_t cell = 0;
    GangBytes influence{};
    GangBytes resentment{};
    std::uint16_t protection_fee = 0;
    std::uint8_t independent = 0;
  };
  std::vector<Plane> planes;

  // Block "police".
  bool police_read = false;
  std::vector<Precinct> precincts;
  std::vector<std::pair<std::uint64_t, PolicePostRecord>> posts;
  std::vector<std::uint32_t> officers_away;
};

// Blocks "orders" to "journeys", and the per-entity vehicle links of
// "ent_v13", installed after the systems were rebuilt.
struct MotionStage {
  bool read = false;
  std::vector<std::uint8_t> riding;
  std::vector<std::uint32_t> vehicle;
  std::vector<std::uint32_t> driver;

  std::vector<OrderSlot> slots;
  std::vector<Captive> captives;
  std::uint32_t next_serial = 1;
  std::vector<MusterRecord> musters;
  std::vector<MovementSystem::Walker> walkers;
  std::vector<PavementSystem::AmbientWalker> pedestrians;
  std::vector<TrafficSystem::Car> cars;
  std::vector<DrivingSystem::Journey> journeys;
};

// The train as the rail blocks carry it, for the installation's rail
// steps: the engine's id, then the record's fields in the rail system's
// names.
struct RailStage {
  bool has_train = false;
  std::uint32_t engine = 0;
  std::uint8_t state = 0;
  std::int16_t speed = 0;
  std::int8_t direction = 1;
  std::uint16_t speed_timer = 0;  // streams before 30: the ticks gone of 60
  std::int16_t dwell = 0;
  std::uint8_t stopped = 0;
  std::uint8_t visible_wagons = 0;
  std::int32_t brake_point = 0;
  std::int32_t stop_point = 0;
  bool has_generator = false;
  std::uint32_t train_generator = 0;
};

// Site states of block "v25": (cell index, state).
struct SiteStateStage {
  std::uint32_t cell = 0;
  std::uint8_t state = 0;
};

}  // namespace vyr::core
