#pragma once
// Checkpoint switches and the state fingerprint.

#include <cstdint>

namespace vyr::core {

class World;

// VYR_STATE_HASH exists with a value of at most seven characters (read once).
bool state_hash_enabled();
// Dump mode: enabled and the value begins with '2'.
bool state_hash_dump_enabled();
// One 64-bit fingerprint of the world's state over its saved blocks.
std::uint64_t state_fingerprint(const World& world);

}  // namespace vyr::core
