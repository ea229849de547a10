#pragma once
// The checks every block reader makes before it trusts a value of the
// stream: that the bytes of a counted list exist before room is reserved for
// it, that an id names an entity of the saved store, how many crime cases
// an index may name, and that a gang byte names a gang or none.
#include <cstddef>
#include <cstdint>

#include "core/world/world.h"
#include "save/save_blocks.h"

namespace vyr::core {

// Whether count records of at least record_bytes each still lie in the
// stream (64-bit arithmetic, so no count can wrap).
inline bool stream_holds(const SaveReader& r, std::uint64_t count, std::uint64_t record_bytes) {
  return count <= r.remaining() && count * record_bytes <= r.remaining();
}

// 0 (none) or the 1-based id of an entity of the store the stream saved.
inline bool valid_entity_id(const SaveLoadContext& c, std::uint32_t id) { return id <= c.saved_entities; }

// The number of crime cases the load installs: those the "crimes" block
// staged, else the live ones.
inline std::size_t live_cases(const SaveLoadContext& c) {
  return c.ledgers.relations_read ? c.ledgers.cases.size() : c.world.justice.cases.size();
}

// A gang 0..3, or -1 for none.
inline bool valid_gang_index(std::int32_t gang) { return gang >= -1 && gang <= 3; }

}  // namespace vyr::core
