#pragma once
// Arming the crews that the week's plan sends out: who gets which weapon
// first, from a team head's stock or from the gang armoury.
#include <cstdint>
#include <vector>

#include "core/world/order.h"

namespace vyr::core {

class World;

// One crew of a computer gang: member indices (0-based, the head first)
// and its rows.
struct CrewPlan {
  std::vector<std::uint64_t> members;
  std::vector<PlannedRow> rows;
};

struct ArmingContext {
  std::int32_t gang = 0;
  const std::vector<PlannedRow>* rows = nullptr;
  const World* world = nullptr;
};

std::int32_t order_arming_priority(const ArmingContext& context, const Order& order);
std::int32_t team_arming_priority(const ArmingContext& context, std::uint32_t person_id);

}  // namespace vyr::core
