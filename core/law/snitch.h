#pragma once
// The snitch: for a price, once a week, he names some of a rival gang's men.
#include <cstdint>
#include <vector>

namespace vyr::core {

class World;

// The gang's men the snitch can draw from, in the order he names them
// (0-based indices; a man may appear more than once): the free men, the
// parked men, each head with his crew and men, then the lieutenants
// promoted this week or marked by an imported save.
std::vector<std::uint64_t> snitch_roster(const World& world, std::int32_t gang);

}  // namespace vyr::core
