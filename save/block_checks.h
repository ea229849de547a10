#pragma once
// The checks every block reader makes before it trusts a value of the
// stream: that the bytes of a counted list exist before room is reserved for
// it, that an id names an entity of the saved store, and that a gang byte
// names a gang or none.
#include <cstdint>

#include "save/save_blocks.h"

namespace vyr::core {

// Whether count records of at least record_bytes each still lie in the
// stream (64-bit arithmetic, so no count can wrap).
inline bool stream_holds(const SaveReader& r, std::uint64_t count, std::uint64_t record_bytes) {
  return count <= r.remaining() && count * record_bytes <= r.remaining();
}

// 0 (none) or the 1-based id of an entity of the store the stream saved.
inline bool valid_entity_id(const SaveLoadContext& c, std::uint32_t id) { return id <= c.saved_entities; }

// A gang 0..3, or -1 for none.
inline bool valid_gang_index(std::int32_t gang) { return gang >= -1 && gang <= 3; }

}  // namespace vyr::core
