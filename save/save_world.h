#pragma once
// Writing a whole game into one "VYRS" stream and reading it back into a
// World rebuilt for the same city.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "save/save_stream.h"

namespace vyr::core {

class World;

// Serialises the world and, unless the thread captures into memory, writes
// it to path atomically (saves/ and the like are created when missing).
bool save_world_state(const World& world, const std::string& name, const std::string& path,
                      const SaveView* view = nullptr);
// Reads the file into the live world; false on any refusal (the world must
// then be rebuilt before further use).
bool load_world_state(World& world, const std::string& name, const std::string& path, SaveView* view = nullptr);

// The stream of a given format version, built in memory. The checksum is
// patched in for versions that carry one unless patch_checksum is false.
std::vector<std::uint8_t> build_save_stream(const World& world, std::string_view name, const SaveView* view,
                                            std::uint32_t version, bool patch_checksum = true);

struct LoadOptions {
  // Only the fuzz harness turns this off, to reach the checks behind it.
  bool verify_checksum = true;
};
// The parsing half of load_world_state, on a stream already in memory.
bool load_world_bytes(World& world, std::string_view name, const std::vector<std::uint8_t>& bytes,
                      SaveView* view = nullptr, const LoadOptions& options = {});

}  // namespace vyr::core
