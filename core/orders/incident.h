#pragma once
// Harm done by orders, handed to the economy as incidents.

#include <cstdint>

#include "core/orders/combat_geometry.h"
#include "core/orders/fire_list.h"
#include "core/orders/order_system.h"

namespace vyr::core {

struct Cell;

// Who suffered an incident: a site code (15, 28, 30) or a person's subtype,
// the gang, the place, the public cell and the person.
struct IncidentParty {
  std::int32_t code = 0;
  std::int32_t gang = -1;
  std::int32_t x = -1;
  std::int32_t y = -1;
  const Cell* cell = nullptr;
  std::int32_t person_id = 0;
  std::int32_t station = -1;  // the incident station it happened at, -1 none
};

// The party of an incident at a cell with its site code.
IncidentParty incident_party(const Cell* cell, SiteCode code, const EntityStore& store, const OrderEnv& env);
// The impact environment the order system hands to the economy.
ImpactEnv impact_env_from(const OrderEnv& env);

// Changes the attitudes, influence and gang values an incident of kind
// 15..35 moves, scaled by its magnitude; block_flag narrows the area effect
// to two blocks around the incident.
struct IncidentImpact {
  static void apply(ImpactEnv& env, int gang, int weight, const IncidentParty& party, bool block_flag);
};

// Sorts entity indices by the stamp of their last move, latest first, ties
// by index, highest first; refreshes the stamps first.
void sort_by_recent_move(EntityStore& store, std::vector<std::uint64_t>& indices);

}  // namespace vyr::core
