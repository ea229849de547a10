#pragma once
// The street view's own fire record and the few tests it makes of an
// entity that more than one drawing step shares.
#include <cstdint>
#include <vector>

#include "core/orders/fire_list.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"

namespace vyr::game {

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

// The fire list's records as the street view draws them: the sprite set is
// the furniture group, the facings the two views, the landed value the
// layer and the height the lift. Refills `out`.
inline void fill_street_fires(const core::FireList& list, std::vector<StreetFire>& out) {
  out.clear();
  out.reserve(list.records.size());
  for (const core::EffectRecord& r : list.records) {
    StreetFire f;
    f.column = r.x;
    f.row = r.y;
    f.sub_x = static_cast<std::int8_t>(r.sub_x);
    f.sub_y = static_cast<std::int8_t>(r.sub_y);
    f.sprite = r.sprite_set;
    f.view = r.facing;
    f.frame = r.frame;
    f.mirrored_view = r.back_facing;
    f.layer = r.landed;
    f.lift = r.height;
    out.push_back(f);
  }
}

// A door (display part) frame of a vehicle, -1 past its doors.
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
