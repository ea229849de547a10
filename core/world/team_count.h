#pragma once
// The size of a lieutenant's team, as the roster and its pages count it.
#include <cstdint>

namespace vyr::core {

struct EntityStore;

// The living persons whose commander is the lieutenant (store index); an
// index outside the store heads no team.
std::uint32_t count_members_of_gang(const EntityStore& store, std::uint64_t lieutenant_index);

}  // namespace vyr::core
