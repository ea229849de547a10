#pragma once
// What the street view reads of the world's records, in one place. The cell
// and entity records keep their stored layout (shared with saves and the
// 1998 import), so several street-view fields live in general-purpose slots;
// these accessors name them for the renderer.
#include <cstdint>
#include <vector>

#include "core/world/cell_map.h"
#include "core/world/entity.h"

namespace vyr::game {

// --- cells
inline std::uint16_t cell_cut_upper(const core::Cell& c) { return c.graphic_b; }
inline std::uint16_t cell_cut_ground(const core::Cell& c) { return c.graphic_c; }
inline std::uint8_t cell_layer_mask(const core::Cell& c) { return c.variants[0]; }
inline std::uint8_t cell_no_cut(const core::Cell& c) { return c.variants[1]; }
inline std::uint8_t cell_rail_marker(const core::Cell& c) { return c.variants[2]; }
inline std::uint8_t cell_shape(const core::Cell& c) { return c.variants[3]; }

// A prop's four bytes after its sprite: view, turned view, frame and layer.
inline std::uint8_t prop_view(const core::CellProp& p) { return p.zero[0]; }
inline std::uint8_t prop_view_mirrored(const core::CellProp& p) { return p.zero[1]; }
inline std::uint8_t prop_frame(const core::CellProp& p) { return p.zero[2]; }
inline std::uint8_t prop_layer(const core::CellProp& p) { return p.zero[3]; }

// Fire damage of a cell as the street view shows it. The fire code keeps
// these per cell, in the map's storage order; a renderer without the table
// draws every building undamaged and nothing burning.
struct CellDamage {
  std::uint8_t damaged = 0;  // flag
  std::uint8_t state = 0;    // 1, 2: damaged layouts and ruin ground; low 3 bits: burning stage
  std::uint8_t burning = 0;  // flag
};

// One fire or blast record as the street view draws it.
struct StreetFire {
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  std::int8_t sub_x = 0;
  std::int8_t sub_y = 0;
  std::uint8_t sprite = 0;  // furniture group
  std::uint8_t view = 0;
  std::uint8_t frame = 0;
  std::uint8_t mirrored_view = 0;
  std::uint8_t layer = 0;
  std::uint8_t lift = 0;  // pixels the picture is raised by
};

// --- entities
inline std::int8_t entity_part_frame(const core::Entity& e, std::size_t i) {
  return i < e.channel_values.size() ? static_cast<std::int8_t>(e.channel_values[i]) : std::int8_t{-1};
}
// A dead person's body stays on the street while it lies there.
inline constexpr std::uint8_t kBodyLying = 13;
inline bool entity_body_cleared(const core::Entity& e) { return e.alive == 0 && e.body_state != kBodyLying; }
inline bool entity_known_by(const core::Entity& e, int gang) {
  return gang >= 0 && gang < 8 && (e.known_by >> gang & 1) != 0;
}

}  // namespace vyr::game
