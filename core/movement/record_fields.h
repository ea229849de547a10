/*
 * Maps role names onto the generic storage of entities, cells and cell props, so code that reads a
 * role and code that writes it meet at the same member. Where a role comes as a pair, the overload
 * for a mutable record returns a reference into it, so assigning through the call changes the
 * record itself, while the const overload returns a copy. Nothing is checked or cached, and a
 * reference must not outlive its record.
 */
#pragma once
// Until the shared records carry these fields under their own names, the
// walkers reach them through this one set of accessors.
#include <cstdint>

#include "core/world/cell_map.h"
#include "core/world/entity.h"

namespace vyr::core::walkf {

inline std::uint8_t& facing(Entity& e) { return e.pose_bytes[0]; }
inline std::uint8_t facing(const Entity& e) { return e.pose_bytes[0]; }
inline std::uint8_t& frame(Entity& e) { return e.pose_bytes[1]; }
inline std::uint8_t frame(const Entity& e) { return e.pose_bytes[1]; }
// Index 2 of pose_bytes has no accessor here, so the indices run 0, 1, 3, 4 and must not be closed
// up.
inline std::uint8_t& sprite_action(Entity& e) { return e.pose_bytes[3]; }
inline std::uint8_t sprite_action(const Entity& e) { return e.pose_bytes[3]; }
inline std::uint8_t& character_kind(Entity& e) { return e.pose_bytes[4]; }
inline std::uint8_t character_kind(const Entity& e) { return e.pose_bytes[4]; }
inline std::uint8_t& anim_state(Entity& e) { return e.body_state; }
inline std::uint8_t anim_state(const Entity& e) { return e.body_state; }
inline std::uint32_t flee_threat(const Entity& e) { return e.misc_value_s; }
inline std::uint32_t& flee_threat(Entity& e) { return e.misc_value_s; }
inline bool in_custody(const Entity& e) { return e.held != 0; }
inline std::uint8_t& stationary(Entity& e) { return e.misc_byte_k; }
inline std::uint8_t stationary(const Entity& e) { return e.misc_byte_k; }

inline std::uint8_t site_class(const Cell& c) { return c.sub_kind; }
// Shape and access are neighbours in one array, so filling variants as a whole overwrites both.
inline std::uint8_t& shape(Cell& c) { return c.variants[3]; }
inline std::uint8_t shape(const Cell& c) { return c.variants[3]; }
inline std::uint8_t& access(Cell& c) { return c.variants[4]; }
inline std::uint8_t access(const Cell& c) { return c.variants[4]; }
inline std::uint16_t& graphic_id(Cell& c) { return c.graphic_a; }
inline std::uint16_t graphic_id(const Cell& c) { return c.graphic_a; }
inline std::uint8_t& level(Cell& c) { return c.value; }
inline std::uint8_t level(const Cell& c) { return c.value; }
inline std::uint8_t& state_byte(Cell& c) { return c.state_code; }
inline std::uint8_t state_byte(const Cell& c) { return c.state_code; }
inline std::uint16_t& flags(Cell& c) { return c.word_a; }
inline std::uint16_t flags(const Cell& c) { return c.word_a; }
inline std::uint8_t vacant(const Cell& c) { return c.kind_one_flag; }
// The cast makes the value signed: a stored byte of 255 reads as -1.
inline std::int8_t holder_gang(const Cell& c) { return static_cast<std::int8_t>(c.holder_gang); }
inline bool premises_set(const Cell& c) { return c.has_premises != 0; }
inline std::uint16_t prop_id(const CellProp& p) { return p.sprite; }
// Offsets are signed too: a stored 200 reads as 200 - 256 = -56.
inline std::int8_t prop_sub_x(const CellProp& p) { return static_cast<std::int8_t>(p.sub_x); }
inline std::int8_t prop_sub_y(const CellProp& p) { return static_cast<std::int8_t>(p.sub_y); }

}  // namespace vyr::core::walkf
