#pragma once
// What blocks "v56" to "v60" stage in the load context until the install:
// seats, task roots, sightings, captives, stations and bouts.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/ai/gang_task.h"
#include "core/law/police.h"
#include "core/orders/bout_table.h"
#include "core/orders/order_system.h"
#include "core/world/gang.h"

namespace vyr::core {

struct TaskSightingStage {
  // "v56".
  std::vector<std::uint8_t> journey_doors;  // one per staged journey
  struct Seats {
    std::uint32_t entity = 0;
    std::uint8_t count = 0;
    std::uint8_t flag = 0;
    std::array<std::uint8_t, 8> first{};
    std::array<std::uint8_t, 8> second{};
  };
  std::vector<Seats> seats;
  std::vector<std::vector<Shipment>> shipments;  // one list per saved gang
  struct TaskRoot {
    std::int32_t next_serial = 0;
    std::array<std::uint8_t, GangTaskState::kKinds> kind_present{};
    std::unique_ptr<GangTask> root;
  };
  std::array<TaskRoot, 4> task_roots;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> walker_shapes;  // walker, marker byte

  // "v57": walker, then its five stop and lane bytes.
  std::vector<std::pair<std::uint32_t, std::array<std::uint8_t, 5>>> walker_lanes;

  // "v58".
  struct Marks {
    std::uint32_t entity = 0;
    std::uint8_t mark = 0;
    std::uint8_t second = 0;
    std::int8_t owner = -1;
  };
  std::vector<Marks> marks;
  std::vector<Sighting> sightings;
  struct CaptiveDetails {
    std::uint8_t state = 0;
    bool talked = false;
    std::int32_t pressure = 0;
    bool questioned = false;
    std::int32_t intel_cursor = 0;
    std::vector<std::uint32_t> identities;
    std::vector<CaptiveAsset> assets;
  };
  std::vector<CaptiveDetails> captives;

  // "v59".
  struct NameSequence {
    std::uint16_t group = 0;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::uint8_t use_female = 0;
    std::uint8_t spare = 0;
  };
  std::array<NameSequence, 2> name_cursors{};
  std::vector<std::uint32_t> act_values;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> counters;  // entity, weekly counter
  std::int32_t next_case = 1;
  std::uint32_t station_ticks = 0;
  std::uint64_t movement_rng = 0;
  std::vector<std::pair<std::uint32_t, IncidentStations::Unit>> units;
  struct StationState {
    std::uint8_t closed = 0;
    std::vector<IncidentStations::Scene> queue;
  };
  std::vector<StationState> stations;

  // "v60".
  bool bout_flag = false;
  std::vector<BoutRecord> bouts;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> duties;  // entity, duty byte
};

}  // namespace vyr::core
