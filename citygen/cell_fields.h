/*
 * Gives the builder's names to fields of the shared Cell record, through inline functions that
 * keep no state of their own. Apart from the two cut values, each name has a pair: the overload
 * for a changeable cell returns a reference, so assigning to it writes the record itself, and the
 * const overload only reads. The cut values have a setter and a getter instead, because their
 * signed numbers are stored in unsigned fields.
 */
#pragma once
// The city builder's names for the cell fields it writes. The cell record is
// shared with the save format and the simulation, which know several of its
// bytes under other names; these accessors keep the builder readable.
#include <cstdint>
#include <vector>

#include "core/world/cell_map.h"

namespace vyr::core::cellf {

inline std::uint8_t& part_kind(Cell& c) { return c.part_flag; }
inline std::uint8_t part_kind(const Cell& c) { return c.part_flag; }
// Not the field called sub_kind: that one is reached through level(), and this name stands for
// anchor_state.
inline std::uint8_t& sub_kind(Cell& c) { return c.anchor_state; }
inline std::uint8_t sub_kind(const Cell& c) { return c.anchor_state; }
// The cell's role code: 0/1 streets, 2 block centre, 4 business anchor, ...
inline std::uint8_t& level(Cell& c) { return c.sub_kind; }
inline std::uint8_t level(const Cell& c) { return c.sub_kind; }
inline std::uint8_t& land_value(Cell& c) { return c.value; }
inline std::uint8_t land_value(const Cell& c) { return c.value; }
inline std::vector<std::uint8_t>& layer_levels(Cell& c) { return c.layer_bytes; }
inline const std::vector<std::uint8_t>& layer_levels(const Cell& c) { return c.layer_bytes; }
// Shares its storage with graphic_a, so writing either one changes the other.
inline std::uint16_t& location(Cell& c) { return c.graphic_a; }
inline std::uint16_t location(const Cell& c) { return c.graphic_a; }
// The cast keeps the bit pattern: -1 is stored as 65535 and cut_upper() reads it back as -1.
inline void set_cut_upper(Cell& c, std::int16_t v) { c.graphic_b = static_cast<std::uint16_t>(v); }
inline std::int16_t cut_upper(const Cell& c) { return static_cast<std::int16_t>(c.graphic_b); }
inline void set_cut_ground(Cell& c, std::int16_t v) { c.graphic_c = static_cast<std::uint16_t>(v); }
inline std::int16_t cut_ground(const Cell& c) { return static_cast<std::int16_t>(c.graphic_c); }
// This name and the next three take entries 2 to 5 of the variants array, one byte each.
inline std::uint8_t& rail_marker(Cell& c) { return c.variants[2]; }
inline std::uint8_t rail_marker(const Cell& c) { return c.variants[2]; }
inline std::uint8_t& shape(Cell& c) { return c.variants[3]; }
inline std::uint8_t shape(const Cell& c) { return c.variants[3]; }
inline std::uint8_t& road_flags(Cell& c) { return c.variants[4]; }
inline std::uint8_t road_flags(const Cell& c) { return c.variants[4]; }
inline std::uint8_t& corner_mark(Cell& c) { return c.variants[5]; }
inline std::uint8_t corner_mark(const Cell& c) { return c.variants[5]; }
inline std::vector<CellProp>& props(Cell& c) { return c.extras; }
inline const std::vector<CellProp>& props(const Cell& c) { return c.extras; }
inline std::int32_t& ft_share(Cell& c) { return c.reserve; }
inline std::int32_t ft_share(const Cell& c) { return c.reserve; }
inline std::uint8_t& grade(Cell& c) { return c.standing; }
inline std::uint8_t grade(const Cell& c) { return c.standing; }
inline std::uint8_t& rating(Cell& c) { return c.business_param; }
inline std::uint8_t rating(const Cell& c) { return c.business_param; }
inline std::uint32_t& pr_value(Cell& c) { return c.site_base; }
inline std::uint32_t pr_value(const Cell& c) { return c.site_base; }

}  // namespace vyr::core::cellf
