#include "core/world/state_hash.h"

#include <cstdlib>
#include <cstring>

#include "core/world/fnv.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

struct HashSwitches {
  bool enabled = false;
  bool dump = false;
};

const HashSwitches& switches() {
  static const HashSwitches s = [] {
    HashSwitches out;
    const char* value = std::getenv("VYR_STATE_HASH");
    // The value is read into an 8-byte buffer: a longer one fails the read.
    if (value != nullptr && std::strlen(value) <= 7) {
      out.enabled = true;
      out.dump = value[0] == '2';
    }
    return out;
  }();
  return s;
}

}  // namespace

bool state_hash_enabled() { return switches().enabled; }
bool state_hash_dump_enabled() { return switches().dump; }

// The save writer's block hashes are folded in here once the save stream
// exists; until then the fingerprint covers no block.
std::uint64_t state_fingerprint(const World&) { return kFnvBasis; }

void World::hash_checkpoint(const char*) {}

}  // namespace vyr::core
