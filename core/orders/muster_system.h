#pragma once
// Gathering crews for their orders: each crew meets near its head, and when
// the men have come (or the time is up) the crew's orders are handed out,
// each lead row's order to its carrier with the men of its seat rows as his
// followers. An order for which too few men came is cancelled.

#include <array>
#include <cstdint>
#include <vector>

#include "core/world/order.h"

namespace vyr::core {

class CellMap;
struct CrimeType;
class EntityRemap;
struct EntityStore;
class IRng;
class MovementSystem;
class OrderSystem;
struct GangRecord;
struct WeekStats;

struct MusterRecord {
  std::int32_t serial = 0;
  std::int32_t gang = 0;
  std::uint16_t point_x = 0;
  std::uint16_t point_y = 0;
  std::uint32_t crew_head = 0;            // id, 0 none
  std::vector<std::uint32_t> walking;     // ids still on their way
  std::vector<std::uint32_t> arrived;     // ids in order of arrival
  std::vector<PlannedRow> rows;           // lead rows, each followed by its seat rows (men 0)
  std::uint8_t most_men = 0;
  std::uint8_t finished = 0;
  std::int32_t age = 0;                   // game ticks since the muster began
};

class MusterSystem {
 public:
  // Forms a muster and returns its serial, 0 when none was formed; the rows
  // are taken either way.
  std::int32_t gather(std::int32_t gang, std::uint32_t crew_head, const std::vector<std::uint32_t>& men,
                      std::vector<PlannedRow> rows, EntityStore& entities, OrderSystem& orders,
                      MovementSystem& movement, IRng* rng);
  void tick(EntityStore& entities, OrderSystem& orders, MovementSystem& movement,
            std::vector<GangRecord>& gangs, const CellMap* map, std::uint32_t week_length,
            std::int32_t multiplier);
  void enlist(MusterRecord& muster, std::uint32_t id, EntityStore& entities, OrderSystem& orders,
              MovementSystem& movement, IRng* rng);
  void arrive(MusterRecord& muster, std::uint32_t id, EntityStore& entities, OrderSystem& orders,
              MovementSystem& movement);
  void prune(MusterRecord& muster, EntityStore& entities, OrderSystem& orders);
  // Walks every id the musters hold through the remap.
  void remap_ids(const EntityRemap& remap);
  // Drops every crew and restarts the counters; the bindings stay.
  void reset();

  std::int32_t promotions = 0;
  std::int32_t demotions = 0;
  std::int32_t relinks = 0;
  std::int32_t dispatched = 0;
  std::vector<MusterRecord> musters;
  std::int32_t next_serial = 1;
  std::vector<GangRecord>* gangs = nullptr;
  const CellMap* map = nullptr;
  WeekStats* week_tally = nullptr;
  std::uint32_t boss_ids[4] = {};
  std::uint8_t last_byte = 0;  // cleared with the transient state
  const std::vector<CrimeType>* crime_types = nullptr;

 private:
  bool is_boss(std::int32_t gang, std::uint32_t id) const;
};

}  // namespace vyr::core
