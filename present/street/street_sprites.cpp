// Single things on the street: persons from their body parts, vehicles and
// trains with their attached parts, shadows, props, fires, burning
// buildings and the markers over units.
#include <algorithm>
#include <array>

#include "present/street/street_renderer.h"

namespace vyr::game {
namespace {

// Each layer of this furniture group is one marker, and draw_marker reads only its first variant.
// The rows used below are 0 to 3 and 6 to 9 for persons by colour slot, 4, 10 and 11 for special
// cases, and 12 to 19 for vehicles by colour slot.
constexpr std::size_t kMarkerGroup = 33;
// A pulse word keeps its frame, 1 to 6, in bits 12 to 16 and its direction in bit 17. A frame of 0
// means the unit has not pulsed yet, so a stored frame must never be 0.
constexpr std::uint32_t kPulseFrameShift = 12;
constexpr std::uint32_t kPulseFrameMask = 0x1F;
constexpr std::uint32_t kPulseRising = 1u << 17;

struct ViewPos {
  int vc = 0;
  int vr = 0;
  int sx = 0;
  int sy = 0;
};

// A turned view mirrors both the cell and the place inside it: on a map 100 cells wide, column 10
// at sub_x 30 becomes column 89 at 66. The map supplies the size to mirror in, so without one the
// position comes back unturned.
ViewPos view_pos(const core::CellMap* map, int c, int r, int sub_x, int sub_y, bool turned) {
  if (!turned || map == nullptr) return {c, r, sub_x, sub_y};
  const int C = static_cast<int>(map->width_cells());
  const int R = static_cast<int>(map->height_cells());
  return {C - 1 - c, R - 1 - r, 96 - sub_x, 96 - sub_y};
}

// A figure's facing for the view: turned, 8 and 16 directions face the
// other way.
int view_direction(int facing, int count, bool turned) {
  // The result indexes a list of count entries, so a facing past its end falls back to 0 before
  // the turn is applied. Turned, facing 6 of 8 gives (6 + 4) % 8 = 2. Other counts keep their
  // facing in both views.
  int d = facing < count ? facing : 0;
  if (turned && (count == 8 || count == 16)) d = (d + count / 2) % count;
  return d;
}

}  // namespace

namespace {

// Places a picture by its anchor: (x, y) is the world point, and the picture's own offsets move it
// from there. All of this is in whole world units; only the final corner goes through the camera,
// so parts sharing one (x, y) keep their relative places at every zoom.
void blit_bank_picture(ScaledBlitter& blitter, present::Framebuffer& fb, const Camera& camera,
                       const assets::BankPicture& pic, int x, int y) {
  if (pic.image.w < 1 || pic.image.h < 1) return;
  // An anchor width of 0 means the picture's own width is used, which centres it: width 40,
  // x_offset 3 and x = 100 put the left edge at 100 + 3 - 20 = 83.
  const int a = pic.anchor_width != 0 ? pic.anchor_width : pic.width;
  const int left = x + pic.x_offset - (a >> 1);
  const int top = y + pic.y_offset - pic.anchor_height;
  const ScreenPoint p = camera.to_screen(static_cast<float>(left), static_cast<float>(top),
                                         static_cast<float>(fb.width), static_cast<float>(fb.height));
  blitter.blit(fb, pic.image, p.x, p.y, camera.zoom);
}

}  // namespace

void StreetRenderer::draw_furniture_frame(present::Framebuffer& fb, const Camera& camera, int picture, int x, int y) {
  if (furniture == nullptr || picture < 0 || static_cast<std::size_t>(picture) >= furniture->pictures.size()) return;
  blit_bank_picture(band().blitter, fb, camera, furniture->pictures[static_cast<std::size_t>(picture)], x, y);
}

void StreetRenderer::draw_marker(present::Framebuffer& fb, const Camera& camera, int marker, int frame, int x,
                                 int y) {
  if (furniture == nullptr || furniture->groups.size() <= kMarkerGroup || marker < 0 || frame < 0) return;
  const auto& layers = furniture->groups[kMarkerGroup].layers;
  // The empty test has to come before the [0] below, since a marker row may hold no variant at
  // all.
  if (static_cast<std::size_t>(marker) >= layers.size() || layers[static_cast<std::size_t>(marker)].empty()) return;
  const auto& frames = layers[static_cast<std::size_t>(marker)][0].frames;
  if (static_cast<std::size_t>(frame) >= frames.size()) return;
  for (const std::uint16_t id : frames[static_cast<std::size_t>(frame)]) draw_furniture_frame(fb, camera, id, x, y);
}

// Tells how far a figure is moved down the screen, 0 or 3 world units. draw_person and draw_shadow
// both add it, which keeps a shadow level with its figure. It reads the unturned position, so the
// answer is the same in both views.
int StreetRenderer::kerb_drop(const core::Entity& e) const {
  if (pavement_masks == nullptr) return 0;
  const core::Cell* cell = map != nullptr ? map->cell_at(e.x, e.y) : nullptr;
  // Off the map, on a cell of another kind, or with a shape past the 94 masks, the figure gets the
  // full drop; this test also keeps the mask lookup in range.
  if (cell == nullptr || cell->kind != 0 || cell->shape >= 94) return 3;
  // The cell is split into four quadrants of 48 by 48, one mask bit each: sub_x 60 and sub_y 10
  // give bit 1 * 2 + 0 = 2. A set bit means no drop.
  const int bit = (e.sub_x / 48) * 2 + (e.sub_y / 48);
  return (pavement_masks[cell->shape] >> bit & 1) != 0 ? 0 : 3;
}

// Replaces the selection and sorts it, because is_selected searches by halves and would miss ids
// in an unsorted list.
void StreetRenderer::set_selection(const std::vector<std::uint32_t>& ids) {
  selected = ids;
  std::sort(selected.begin(), selected.end());
  // Units that left the selection lose their pulse, so they start from the first frame when
  // selected again, while units that stay carry on without a jump. erase hands back the next
  // entry, hence no ++it on that path.
  for (auto it = pulse.begin(); it != pulse.end();) {
    if (!std::binary_search(selected.begin(), selected.end(), it->first)) {
      it = pulse.erase(it);
    } else {
      ++it;
    }
  }
}

bool StreetRenderer::is_selected(std::uint32_t id) const {
  return std::binary_search(selected.begin(), selected.end(), id);
}

// Returns the marker frame to show and advances the stored one, so each call is a step. The
// results run 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0 and then rise again, a cycle of ten calls.
// draw_person and draw_vehicle go through frame_pulse instead, so that several bands drawing one
// unit do not each advance it.
int StreetRenderer::selection_pulse(std::uint32_t id) {
  std::uint32_t& w = pulse[id];
  const int f = static_cast<int>(w >> kPulseFrameShift & kPulseFrameMask);
  if (f == 0) {
    // Frame 2 with the rising bit set: this call shows 0, and the next finds frame 2 and returns
    // 1.
    w = 0x22000;
    return 0;
  }
  const bool rising = (w & kPulseRising) != 0;
  int next = f;
  bool next_rising = rising;
  if (rising) {
    if (f < 6) {
      next = f + 1;
    } else {
      // The turning points step straight to the neighbouring frame, so neither end of the swing is
      // shown twice in a row.
      next = 5;
      next_rising = false;
    }
  } else {
    if (f > 1) {
      next = f - 1;
    } else {
      next = 2;
      next_rising = true;
    }
  }
  // Only the frame and direction bits are replaced; the other bits of the word stay as they were.
  w = (w & ~(kPulseFrameMask << kPulseFrameShift) & ~kPulseRising) |
      static_cast<std::uint32_t>(next) << kPulseFrameShift | (next_rising ? kPulseRising : 0u);
  return f - 1;
}

// Returns true once at least one body part with pixels has been handed to the blitter. The lookups
// up to the frame's part list return false before anything is drawn, but after them the markers
// are drawn even if every part is then skipped.
bool StreetRenderer::draw_person(present::Framebuffer& fb, const Camera& camera, const core::Entity& e, bool turned) {
  if (people == nullptr) return false;
  const std::uint16_t set_index = e.motion;
  const std::uint8_t anim_index = e.sprite_action;
  if (set_index >= people->sprite_sets.size() || anim_index >= people->animations.size()) return false;
  const assets::PeopleBank::Animation& anim = people->animations[anim_index];
  if (anim.empty()) return false;
  const int count = static_cast<int>(anim.size());
  const int dir = view_direction(e.facing, count, turned);
  const assets::PeopleBank::Direction& direction = anim[static_cast<std::size_t>(dir)];
  if (direction.frames.empty()) return false;
  // A frame number past this direction's list shows frame 0, unlike draw_vehicle, which then draws
  // nothing.
  const std::size_t frame_index = e.frame < direction.frames.size() ? e.frame : 0;
  const assets::PeopleBank::Frame& frame = direction.frames[frame_index];
  if (frame.part_kinds.empty()) return false;

  const ViewPos v = view_pos(map, e.x, e.y, e.sub_x, e.sub_y, turned);
  // One step in column or row moves x by 96 and y by 48, and a sub-position of 96 moves them just
  // as far, so a figure crosses a cell border without a jump. For vc 2, vr 3, sx 10, sy 30, x is
  // 480 + 40 = 520, and y unturned with no drop is 10 + 48 - 3 - 8 = 47.
  const int x = 96 * (v.vc + v.vr) + v.sx + v.sy;
  const int y = kerb_drop(e) + ((v.sy - v.sx) >> 1) + 48 * (v.vr - v.vc) + (turned ? 0 : -3) - 8;

  // Markers are drawn before the body parts, so the figure covers them where they overlap.
  if (furniture != nullptr) {
    // The id comes from the entity's place in the store's array, so the caller must pass a
    // reference into that array; an entity held elsewhere gets 0.
    const std::uint32_t id =
        entities != nullptr && !entities->entities.empty() && &e >= entities->entities.data() &&
                &e < entities->entities.data() + entities->entities.size()
            ? core::entity_id(static_cast<std::size_t>(&e - entities->entities.data()))
            : 0;
    // Subtypes 17 to 20 carry no gang marker, nor does anyone dead or outside gangs 0 to 3.
    if ((e.subtype < 17 || e.subtype > 20) && e.gang >= 0 && e.gang <= 3 && e.alive != 0) {
      // The mask keeps the slot within 0 to 3, so 6 + slot cannot run into markers 10 and 11.
      const int slot = gang_colour[e.gang & 3] & 3;
      if (e.gang == player_gang) {
        // Prison takes precedence over the highlight. Either marker goes down first and the gang
        // marker is drawn over it at the same point.
        if (e.in_prison != 0) {
          draw_marker(fb, camera, 10, 0, x, y);
        } else if (std::binary_search(highlighted.begin(), highlighted.end(), id)) {
          draw_marker(fb, camera, 11, 0, x, y);
        }
        if (is_selected(id)) {
          draw_marker(fb, camera, 6 + slot, frame_pulse(id), x, y);
        } else {
          draw_marker(fb, camera, slot, 0, x, y);
        }
      } else if (player_gang >= 0 && player_gang <= 3 && entity_known_by(e, player_gang)) {
        draw_marker(fb, camera, slot, 0, x, y);
      }
    }
    // This marker depends on the subtype alone, not on gang or alive.
    if (e.subtype == 19 || e.subtype == 20) draw_marker(fb, camera, 4, 0, x, y);
  }

  const assets::PeopleBank::SpriteSet& set = people->sprite_sets[set_index];
  bool drawn = false;
  const std::size_t parts = std::min(frame.part_kinds.size(), frame.part_offsets.size());
  // Parts are drawn in list order, later ones over earlier ones, all at the same (x, y); each
  // picture's offsets put it in place. A part that cannot be resolved is skipped without losing
  // the rest.
  for (std::size_t i = 0; i < parts; ++i) {
    const std::size_t kind = frame.part_kinds[i];
    if (kind >= assets::kPeoplePartKinds || kind >= people->part_bases.size()) continue;
    const int variant = set[kind];
    // A negative variant means this sprite set has nothing for that kind of part.
    if (variant < 0) continue;
    const std::vector<std::int32_t>& bases = people->part_bases[kind];
    if (static_cast<std::size_t>(variant) >= bases.size()) continue;
    const std::int32_t base = bases[static_cast<std::size_t>(variant)];
    if (base < 0) continue;
    // The sum is made in 64 bits so that a large base plus an offset cannot overflow before the
    // range test.
    const std::int64_t picture = std::int64_t{base} + frame.part_offsets[i];
    if (picture >= static_cast<std::int64_t>(people->pictures.size())) continue;
    const assets::BankPicture& pic = people->pictures[static_cast<std::size_t>(picture)];
    // blit_bank_picture makes the same test, but without it here an empty picture would count as
    // drawn.
    if (pic.image.w < 1 || pic.image.h < 1) continue;
    blit_bank_picture(band().blitter, fb, camera, pic, x, y);
    drawn = true;
  }
  return drawn;
}

// Draws the marker, then the body and its attachments, all at one anchor. Every lookup for the
// body comes first, so a vehicle without a body frame gets no marker either and returns false.
bool StreetRenderer::draw_vehicle(present::Framebuffer& fb, const Camera& camera, const core::Entity& e,
                                  bool turned) {
  if (furniture == nullptr) return false;
  const std::uint16_t group_index = e.motion;
  if (group_index >= furniture->groups.size()) return false;
  const assets::FurnitureBank::Group& group = furniture->groups[group_index];
  const std::uint8_t layer_index = e.vehicle_layer();
  if (layer_index >= group.layers.size()) return false;
  const assets::FurnitureBank::Layer& layer = group.layers[layer_index];
  if (layer.empty()) return false;
  const int count = static_cast<int>(layer.size());
  const int dir = view_direction(e.facing, count, turned);
  const assets::FurnitureBank::Variant& variant = layer[static_cast<std::size_t>(dir)];
  const std::uint8_t frame_index = e.frame;
  if (frame_index >= variant.frames.size()) return false;
  const assets::FurnitureBank::Frame& body = variant.frames[frame_index];
  if (body.empty()) return false;

  const ViewPos v = view_pos(map, e.x, e.y, e.sub_x, e.sub_y, turned);
  // The phase nudges subtypes 9 and 10 vertically, in opposite directions in the two views: going
  // from phase 0 to 1 takes subtype 9 from -73 to -72, but turned from -70 to -71.
  const int b = e.animation_phase();
  int base = 0;
  switch (e.subtype) {
    case 8:
      base = turned ? 54 : 52;
      break;
    case 9:
      base = (turned ? (53 - b) : (50 | b)) - 123;
      break;
    case 10:
      base = (turned ? (56 - b) : (56 | b)) - 123;
      break;
    default:
      base = turned ? 49 : 47;
      break;
  }
  const int x = 96 * (v.vc + v.vr) + v.sx + v.sy;
  const int y = 48 * (v.vr - v.vc) - 64 + ((v.sy - v.sx) >> 1) + base;

  // The marker shows the gang of the occupant, not of the vehicle, so an empty vehicle has none.
  // Subtypes 8 to 10 are left out altogether.
  if (entities != nullptr && (e.subtype < 8 || e.subtype > 10)) {
    if (const core::Entity* driver = entities->find(e.occupant)) {
      const int g = driver->gang;
      if (g >= 0 && g <= 3) {
        const int slot = gang_colour[g & 3] & 3;
        const std::uint32_t vid =
            !entities->entities.empty() && &e >= entities->entities.data() &&
                    &e < entities->entities.data() + entities->entities.size()
                ? core::entity_id(static_cast<std::size_t>(&e - entities->entities.data()))
                : 0;
        if (g == player_gang) {
          // Selecting either the vehicle or its occupant lights the marker, but the pulse is kept
          // under the vehicle's id.
          if (is_selected(vid) || is_selected(e.occupant)) {
            draw_marker(fb, camera, 16 + slot, frame_pulse(vid), x, y);
          } else {
            draw_marker(fb, camera, 12 + slot, 0, x, y);
          }
        } else if (player_gang >= 0 && player_gang <= 3 && entity_known_by(*driver, player_gang)) {
          draw_marker(fb, camera, 12 + slot, 0, x, y);
        }
      }
    }
  }

  auto draw_frame = [&](const assets::FurnitureBank::Frame& f) {
    for (const std::uint16_t id : f) draw_furniture_frame(fb, camera, id, x, y);
  };
  const std::uint8_t part_count = e.channel_count;
  // Nothing sorts by depth within one vehicle, so this subtype gathers its attachments into those
  // drawn before the body and those drawn after it.
  if (e.subtype == 12) {
    std::array<const assets::FurnitureBank::Frame*, 256> behind{};
    std::array<const assets::FurnitureBank::Frame*, 256> front{};
    std::size_t n_behind = 0, n_front = 0;
    // dir is already the direction seen in the view, so the choice holds when turned as well.
    // Direction 5 draws attachment 0, the body, then attachment 1; direction 12 swaps the two.
    // Attachments from 2 on always go in front.
    const bool side = dir >= 2 && dir <= 9;
    for (std::size_t i = 0; i < group.attachments.size() && i < 256; ++i) {
      const auto& directions = group.attachments[i].directions;
      if (static_cast<std::size_t>(dir) >= directions.size()) continue;
      // A channel count of 255 stands for no attachments, and the test has to come before the
      // part's frame is asked for.
      if (part_count == 255 || i >= part_count) continue;
      const int k = entity_part_frame(e, i);
      const auto& frames = directions[static_cast<std::size_t>(dir)].frames;
      // Part frame 0 means the attachment is not shown.
      if (k <= 0 || static_cast<std::size_t>(k) >= frames.size()) continue;
      bool in_front = true;
      if (i == 0) in_front = !side;
      if (i == 1) in_front = side;
      if (in_front) {
        front[n_front++] = &frames[static_cast<std::size_t>(k)];
      } else {
        behind[n_behind++] = &frames[static_cast<std::size_t>(k)];
      }
    }
    for (std::size_t i = 0; i < n_behind; ++i) draw_frame(*behind[i]);
    draw_frame(body);
    for (std::size_t i = 0; i < n_front; ++i) draw_frame(*front[i]);
    return true;
  }
  draw_frame(body);
  // Vehicles with channels give each attachment a frame of its own; the others let the attachments
  // follow the body's frame.
  const bool channels = e.category == core::kCategoryVehicle && e.subtype >= 12 && e.subtype <= 14;
  for (std::size_t i = 0; i < group.attachments.size(); ++i) {
    const auto& directions = group.attachments[i].directions;
    if (static_cast<std::size_t>(dir) >= directions.size()) continue;
    const auto& frames = directions[static_cast<std::size_t>(dir)].frames;
    const std::size_t n = frames.size();
    // Guards the remainder below against a division by zero.
    if (n < 1) continue;
    // Attachments may have fewer frames than the body and then repeat: body frame 5 with 4
    // attachment frames shows frame 1.
    std::size_t k = frame_index % n;
    if (channels) {
      if (part_count == 255 || i >= part_count) continue;
      const int pf = entity_part_frame(e, i);
      if (pf < 1 || static_cast<std::size_t>(pf) > n - 1) continue;
      k = static_cast<std::size_t>(pf);
    }
    draw_frame(frames[k]);
  }
  return true;
}

// Every figure shares sprite 0 of the bank. The position uses the same kerb drop and turn
// correction as draw_person, so a change to one must be made in the other or shadows drift from
// their figures.
void StreetRenderer::draw_shadow(present::Framebuffer& fb, const Camera& camera, const core::Entity& e, bool turned) {
  if (shadows == nullptr || shadows->empty()) return;
  const assets::Sprite& s = (*shadows)[0];
  if (s.w < 1 || s.h < 1) return;
  const ViewPos v = view_pos(map, e.x, e.y, e.sub_x, e.sub_y, turned);
  const int x = 96 * (v.vc + v.vr) + v.sx + v.sy + s.x - 64;
  const int y = s.y + kerb_drop(e) + ((v.sy - v.sx) >> 1) + 48 * (v.vr - v.vc) + (turned ? 0 : -3) - 104;
  const ScreenPoint p = camera.to_screen(static_cast<float>(x), static_cast<float>(y), static_cast<float>(fb.width),
                                         static_cast<float>(fb.height));
  band().blitter.blit(fb, s, p.x, p.y, camera.zoom);
}

namespace {

struct PropPlace {
  int x = 0;
  int y = 0;
};

// Turns a tile place and a sub-position into the anchor for draw_furniture_frame. Only the
// sub-position is mirrored here, so px and py must already be those of the view.
PropPlace prop_place(const core::CellProp& prop, int px, int py, bool turned) {
  const int sx = turned ? 96 - prop.sub_x : prop.sub_x;
  const int sy = turned ? 96 - prop.sub_y : prop.sub_y;
  int b = turned ? 56 : 53;
  // Kind 1 uses one base height for both views and sits 22 further right. Kinds 2 and 3 share a
  // base of 25, except sprite 31, which has one per view.
  if (prop.kind == 1) {
    b = 32;
  } else if (prop.kind == 2 || prop.kind == 3) {
    b = prop.sprite == 31 ? (turned ? 41 : 45) : 25;
  }
  // Columns are 32 apart and rows 32, with odd columns half a row higher. With px 5, py 3,
  // sub-position (20, 40) and base 53, x is 160 + 60 = 220 and y is 10 + 16 + 53 = 79.
  return {32 * px + (prop.kind == 1 ? 22 : 0) + sx + sy, ((sy - sx) >> 1) + 16 * (2 * py - (px & 1) - 4) + b};
}

// Frame `frame` of variant `variant` of layer `layer` of a group, or null.
const assets::FurnitureBank::Frame* furniture_frame(const assets::FurnitureBank& bank, std::size_t group,
                                                     std::size_t layer, std::size_t variant, std::size_t frame) {
  if (group >= bank.groups.size()) return nullptr;
  const auto& layers = bank.groups[group].layers;
  if (layer >= layers.size() || variant >= layers[layer].size()) return nullptr;
  const auto& frames = layers[layer][variant].frames;
  return frame < frames.size() ? &frames[frame] : nullptr;
}

}  // namespace

void StreetRenderer::draw_prop(present::Framebuffer& fb, const Camera& camera, const core::CellProp& prop, int px,
                               int py, bool turned) {
  if (furniture == nullptr) return;
  // With prop_detail off every prop shows layer 0, whatever its own layer is.
  const std::size_t layer = prop_detail ? prop.layer : 0;
  // The turned view has a variant stored in the prop, instead of one worked out from a direction
  // as for vehicles.
  const std::size_t variant = turned ? prop.view_mirrored : prop.view;
  const auto* frame = furniture_frame(*furniture, prop.sprite, layer, variant, prop.frame);
  if (frame == nullptr) return;
  const PropPlace at = prop_place(prop, px, py, turned);
  for (const std::uint16_t id : *frame) draw_furniture_frame(fb, camera, id, at.x, at.y);
}

void StreetRenderer::draw_prop_shadow(present::Framebuffer& fb, const Camera& camera, const core::CellProp& prop,
                                      int px, int py, bool turned) {
  if (furniture == nullptr) return;
  const std::size_t variant = turned ? prop.view_mirrored : prop.view;
  // The shadow is the first picture of frame 0 in layer 1, whatever layer and frame the prop
  // itself shows. It shares the prop's anchor, so the two stay together.
  const auto* frame = furniture_frame(*furniture, prop.sprite, 1, variant, 0);
  if (frame == nullptr || frame->empty()) return;
  const PropPlace at = prop_place(prop, px, py, turned);
  draw_furniture_frame(fb, camera, (*frame)[0], at.x, at.y);
}

void StreetRenderer::draw_fire(present::Framebuffer& fb, const Camera& camera, const StreetFire& fire, int px, int py,
                               bool turned) {
  if (furniture == nullptr) return;
  const std::size_t variant = turned ? fire.mirrored_view : fire.view;
  const auto* frame = furniture_frame(*furniture, fire.sprite, fire.layer, variant, fire.frame);
  if (frame == nullptr) return;
  const int sx = turned ? 96 - fire.sub_x : fire.sub_x;
  const int sy = turned ? 96 - fire.sub_y : fire.sub_y;
  const int x = sy + 32 * px + sx;
  // The same tile arithmetic as prop_place with base heights of its own; lift raises the fire.
  // With px 5, py 3, sub-position (20, 40) and lift 24, y unturned is 16 + 10 + 5 - 24 = 7.
  const int y = 16 * (2 * py - (px & 1) - 4) + ((sy - sx) >> 1) + (turned ? 23 : 5) - fire.lift;
  for (const std::uint16_t id : *frame) draw_furniture_frame(fb, camera, id, x, y);
}

void StreetRenderer::draw_burning(present::Framebuffer& fb, const Camera& camera, const core::Cell& cell, int px,
                                  int py, bool turned) {
  (void)py;
  if (damage == nullptr || damage->groups.empty()) return;
  const auto& pictures = damage->groups[0];
  const int count = static_cast<int>(pictures.size());
  // The damage stage picks a range of pictures in the first damage group: 0 to 3 for stage 1, 8 to
  // 13 for stage 3, and 4 to 9 for any other value.
  int lo = 4, hi = 9;
  switch (cell.fire_damage_stage & 7) {
    case 1:
      lo = 0;
      hi = 3;
      break;
    case 3:
      lo = 8;
      hi = 13;
      break;
    default:
      break;
  }
  // A short bank narrows the range: with 10 pictures stage 3 uses 8 and 9, and with 8 it has none
  // and draws nothing. The return also keeps the divisor below at 1 or more.
  hi = std::min(hi, count - 1);
  if (hi < lo) return;
  // The picture changes every 6 ticks, and the cell's position shifts the cycle so that neighbours
  // do not flicker in step. Cell x 2, y 1 at tick 60 gives 13 + 14 + 10 = 37, which in the range 4
  // to 9 is picture 4 + 37 % 6 = 5.
  const std::uint64_t step = static_cast<std::uint64_t>(cell.y) * 13 + static_cast<std::uint64_t>(cell.x) * 7 + ticks / 6;
  const int picture = lo + static_cast<int>(step % static_cast<std::uint64_t>(hi - lo + 1));
  const assets::Image& img = pictures[static_cast<std::size_t>(picture)].image;
  if (img.w < 1 || img.h < 1) return;
  const ViewPos v = view_pos(map, cell.x, cell.y, 0, 0, turned);
  const int layers = static_cast<int>(cell.layers.size());
  // Half the width is taken off so that pictures of different widths stay centred on the same
  // point.
  const int x = 32 * px - img.w / 2 + 96;
  // Taking off the image height fixes the bottom edge, so the flames grow upwards from one line.
  // Each layer above the first raises that line by 24: three layers give 48. The row comes from
  // the cell itself, not from py.
  const int y = 48 * (v.vr - v.vc) + (turned ? 56 : 53) - (layers > 1 ? 24 * (layers - 1) : 0) - img.h - 80;
  const ScreenPoint p = camera.to_screen(static_cast<float>(x), static_cast<float>(y), static_cast<float>(fb.width),
                                         static_cast<float>(fb.height));
  band().blitter.blit(fb, img, p.x, p.y, camera.zoom);
}

}  // namespace vyr::game
