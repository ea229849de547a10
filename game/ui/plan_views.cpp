/*
 * Runs the two full-view street maps: opening centres the scroll on a world point, updates move
 * that scroll and the timers, and drawing hands the result to MapView. Pointer positions and
 * output sizes are divided by the interface scale first, so the state stays in unscaled pixels and
 * draw_view alone magnifies. An update applies the drag, clamps the scroll and only then places a
 * label, which is stored in map pixels and so needs the settled scroll. Clicks and anchors run the
 * opening's arithmetic backwards to turn map pixels into world positions.
 */
#include "game/ui/plan_views.h"

#include <algorithm>
#include <cmath>

#include "game/ui/framed_text.h"
#include "present/street/camera.h"

namespace vyr::game::ui {

namespace {

constexpr int kTopBand = 45;
constexpr int kSideMargin = 4;
// The same 24 separates the client height (output less 25) from the height of the drawn map
// (output less 49).
constexpr int kClampExtra = 24;
constexpr double kBlinkSeconds = 0.4;
constexpr double kFootprintSeconds = 2.0;
constexpr double kLabelSeconds = 4.0;
constexpr double kPhaseSeconds = 0.5;
constexpr std::uint32_t kBlack = 0xff000000u;

int g_refresh_row = 0;

// A scale below 1, zero included, counts as 1, so dividing by it is defined and a view is never
// shrunk.
float interface_scale(float scale) { return std::max(scale, 1.0f); }
// Truncates to whole design pixels: 1000 output pixels at scale 1.5 give 666.
int design(int out, float s) { return static_cast<int>(static_cast<float>(out) / s); }

const present::Font* text_font(const AppAssets* assets) {
  return assets != nullptr && assets->text_font && assets->text_font->valid ? &*assets->text_font : nullptr;
}

// The pointer refers to the value inside the optional, so it lasts only as long as that optional
// keeps its value.
template <class T>
const T* optional_ptr(const std::optional<T>& v) {
  return v ? &*v : nullptr;
}

}  // namespace

int plan_refresh_row() { return g_refresh_row; }
// With 3 block rows the sequence is 0, 1, 2, 0; with none the row stays 0.
void advance_plan_refresh_row(std::uint32_t blocks_h) {
  ++g_refresh_row;
  if (g_refresh_row < 0 || static_cast<std::uint32_t>(g_refresh_row) >= blocks_h) g_refresh_row = 0;
}
void reset_plan_refresh_row() { g_refresh_row = 0; }

// ---- shared ----

void MapOverlay::blink_and_drag(double dt, float bx, float my, bool left_held) {
  // One call flips the blink at most once, however long dt is, and the timer restarts at the full
  // 0.4 seconds without carrying the overshoot. Opening a closed view sets the timer to -1, so its
  // first update flips at once.
  blink_timer -= dt;
  if (blink_timer < 0) {
    blink_timer = kBlinkSeconds;
    blink = !blink;
  }
  if (left_held) {
    // The first update with the button held only records the position; otherwise the map would
    // jump by the distance from where the last drag ended.
    if (dragging) {
      // Whole-pixel positions are subtracted instead of truncating the float difference, so slow
      // movement is not lost: 10.6 to 11.2 scrolls by 1, where truncating 0.6 would give 0.
      scroll_x += static_cast<int>(bx) - static_cast<int>(last_x);
      scroll_y += static_cast<int>(my) - static_cast<int>(last_y);
    }
    last_x = bx;
    last_y = my;
    dragging = true;
  } else {
    dragging = false;
  }
}

// The view point starts 4 pixels in and 21 down, so the map's first row, 45 pixels down the
// output, has my = 24. The callers clamp the scroll afterwards, since the drag in here can push it
// past the map's edge.
void MapOverlay::track_pointer(double seconds, float px, float py, bool left_held, int out_w, int out_h, float scale,
                               float& bx, float& my) {
  const float s = interface_scale(scale);
  client_w = design(out_w, s) - 8;
  client_h = design(out_h, s) - 25;
  bx = px / s - 4;
  my = py / s - 21;
  blink_and_drag(seconds, bx, my, left_held);
}

void MapOverlay::hover_and_footprint(double dt, float bx, float my) {
  // Rows above 24 belong to the band over the map, and a drag hides the preview so that the
  // rectangle does not compete with the moving map.
  if (preview && !dragging && my >= 24) {
    hover_x = static_cast<int>(bx);
    hover_y = static_cast<int>(my) - 24;
  } else {
    hover_x = -1;
  }
  if (footprint_shown) {
    footprint_timer += dt;
    if (footprint_timer >= kFootprintSeconds) footprint_shown = false;
  }
}

void MapOverlay::advance_phase(double dt, std::uint32_t flags) {
  // Without the outline flag both the phase and its timer stand still and resume from there when
  // the flag returns.
  if ((flags & plan_flags::kOutlines) == 0) return;
  phase_timer += dt;
  if (phase_timer >= kPhaseSeconds) {
    // Catches up on a long frame: a timer of 1.2 seconds makes 2 steps and keeps 0.2 for the next
    // call. Taking the steps modulo 4 first keeps the cast to an integer in range.
    const double steps = std::floor(phase_timer / kPhaseSeconds);
    phase = static_cast<std::uint8_t>((phase + static_cast<long long>(std::fmod(steps, 4.0))) % 4);
    phase_timer -= steps * kPhaseSeconds;
  }
}

void MapOverlay::present_scaled(present::Framebuffer& fb, const OffscreenImage& img, float s) {
  const float top = kTopBand * s;
  const float left = kSideMargin * s;
  for (int r = static_cast<int>(top); r < fb.height; ++r) {
    // Walks the frame's pixels and looks up the picture pixel behind each, so a fractional scale
    // leaves no gaps. At scale 1.5 the top is 67.5, and frame rows 69 and 70 both divide back to
    // picture row 1 and 1.67, which truncate to 1.
    const int iy = static_cast<int>((static_cast<float>(r) - top) / s);
    if (iy >= img.h) break;
    if (iy < 0) continue;
    std::uint32_t* row = fb.pixels.data() + static_cast<std::size_t>(r) * fb.width;
    const std::uint32_t* src = img.pixels.data() + static_cast<std::size_t>(iy) * img.w;
    for (int c = static_cast<int>(left); c < fb.width; ++c) {
      const int ix = static_cast<int>((static_cast<float>(c) - left) / s);
      // Columns beyond the picture turn black up to the frame's right edge, while rows below it
      // are left as they were, because the loop above stops there.
      row[c] = ix >= 0 && ix < img.w ? src[ix] : kBlack;
    }
  }
}

template <class Draw>
void MapOverlay::draw_view(present::Framebuffer& fb, float s, int w, int h, Draw&& draw) {
  // A view of no width or height draws nothing.
  if (w <= 0 || h <= 0) return;
  // The callback must place everything relative to the origin it is given: here that is the margin
  // and band, while the offscreen picture below starts at 0, 0.
  if (s <= 1) {
    draw(fb, kSideMargin, kTopBand, w, h);
    return;
  }
  present::Framebuffer target;
  target.pixels.swap(offscreen.pixels);  // keeps the last draw's storage
  target.resize(w, h);
  target.clear(kBlack);
  draw(target, 0, 0, w, h);
  offscreen.w = w;
  offscreen.h = h;
  // Hands the pixels back with the size set above, so that present_scaled can read them now and
  // the next draw can reuse them.
  offscreen.pixels.swap(target.pixels);
  present_scaled(fb, offscreen, s);
}

// ---- City Plan ----

void PlanView::open_city_plan(const core::CellMap& map, int wx, int wy, int out_w, int out_h, float scale,
                              int source) {
  const float s = interface_scale(scale);
  client_w = design(out_w, s) - 8;
  client_h = design(out_h, s) - 25;
  // Opening again while already open moves the scroll but leaves the blink running and skips a
  // full shade pass.
  if (!open) {
    shades_dirty = true;
    blink_timer = -1;
    blink = false;
  }
  open = true;
  preview = false;
  hover_x = -1;
  dragging = false;
  const bool street = source == kPlanFromStreet || source == kPlanFromStreetAlt;
  // The spans depend on the client size set above and in turn size the footprint below. The street
  // form applies to both street sources; the others take the second form.
  span_x = MapView::city_plan_span_x(client_w, street);
  span_y = MapView::city_plan_span_y(client_h, street);
  // Centres on the height of the visible map (output less 49), whereas the clamp works with the
  // client height (output less 25).
  MapView::world_to_city_plan(wx, wy, client_w, design(out_h, s) - 49, scroll_x, scroll_y);
  MapView::clamp_city_plan_scroll(static_cast<int>(map.blocks_w), static_cast<int>(map.blocks_h), client_w, client_h,
                                  kClampExtra, scroll_x, scroll_y);
  footprint_timer = 0;
  footprint_shown = source >= kPlanFromStreet && source <= kPlanFromRooftop;
  if (footprint_shown) {
    // One plan pixel covers 15 world units: wx = 4800 gives 320, and a span of 40 makes the
    // footprint 300 to 340. The far edge is added to the near one, so an odd span keeps its full
    // width.
    footprint_x0 = wx * 32 / 480 - span_x / 2;
    footprint_x1 = footprint_x0 + span_x;
    footprint_y0 = wy * 32 / 480 - span_y / 2;
    footprint_y1 = footprint_y0 + span_y;
  }
}

// Asking for the kind already showing ends the preview; asking for the other kind switches to it.
// The spans use the client size from the last opening or update, so the view must have had one.
void PlanView::toggle_city_plan(bool rooftop_jump) {
  if (preview && preview_rooftop == rooftop_jump) {
    preview = false;
    hover_x = -1;
    return;
  }
  preview = true;
  preview_rooftop = rooftop_jump;
  span_x = MapView::city_plan_span_x(client_w, !rooftop_jump);
  span_y = MapView::city_plan_span_y(client_h, !rooftop_jump);
}

void PlanView::update_city_plan(const core::CellMap& map, double seconds, float px, float py, bool left_held,
                                int out_w, int out_h, float scale, bool label_wanted) {
  if (!open) return;
  float bx = 0;
  float my = 0;
  track_pointer(seconds, px, py, left_held, out_w, out_h, scale, bx, my);
  MapView::clamp_city_plan_scroll(static_cast<int>(map.blocks_w), static_cast<int>(map.blocks_h), client_w, client_h,
                                  kClampExtra, scroll_x, scroll_y);
  hover_and_footprint(seconds, bx, my);
  if (label_wanted && !preview && !dragging && my >= 24)
    cell_label(map, static_cast<int>(bx), static_cast<int>(my - 24));
  // Each successful cell_label resets this timer, so the caption runs out 4 seconds after the last
  // one.
  if (!label.empty()) {
    label_timer += seconds;
    if (label_timer >= kLabelSeconds) label.clear();
  }
  advance_phase(seconds, flags);
}

bool PlanView::cell_label(const core::CellMap& map, int vx, int vy) {
  // The shift rounds down where division would round towards zero: -1 becomes block -1 and is
  // refused below, instead of passing as block 0. A refusal leaves the previous label untouched.
  const int bx = (vx + scroll_x) >> 5;
  const int by = (vy + scroll_y) >> 5;
  if (bx < 0 || by < 0 || static_cast<std::uint32_t>(bx) >= map.blocks_w || static_cast<std::uint32_t>(by) >= map.blocks_h)
    return false;
  const std::size_t block = static_cast<std::size_t>(by) * map.blocks_w + static_cast<std::size_t>(bx);
  label = std::string(location_kind_name(map.block_kind_at(block)));
  const present::Font* font = text_font(assets);
  label_w = chip_width(font, label);
  label_h = chip_height(font);
  // Stored with the scroll added, so the caption moves with the map during a drag. It starts
  // centred 5 pixels above the point.
  label_x = vx + scroll_x - label_w / 2;
  label_y = vy + scroll_y - label_h - 5;
  // Keeps the caption in view: with a client width of 632, a label 80 wide at vx = 610 would end
  // at 650, so it starts at 552 instead. The left and top checks come last, so an oversized
  // caption keeps its beginning visible.
  if (vx - label_w / 2 + label_w > client_w) label_x = scroll_x + client_w - label_w;
  if (vy - 5 > client_h - 24) label_y = scroll_y + client_h - 24 - label_h;
  if (label_x < scroll_x) label_x = scroll_x + 4;
  if (label_y < scroll_y) label_y = scroll_y;
  label_timer = 0;
  return true;
}

void PlanView::close_city_plan() {
  open = false;
  preview = false;
  hover_x = -1;
  dragging = false;
  // Updates do nothing while closed and opening does not clear the label, so a caption kept here
  // would reappear with the next opening.
  label.clear();
  renderer = nullptr;
}

void PlanView::pointer_cell(float sx, float sy, int& col, int& row) {
  const ScreenPoint w = iso_inverse(sx, sy);
  // Floors so that points just outside the map give cell -1: -10 / 96 would truncate to 0. A cell
  // is 96 world units wide.
  col = static_cast<int>(std::floor(w.x / 96.0f));
  row = static_cast<int>(std::floor(w.y / 96.0f));
}

int PlanView::city_plan_click(const core::CellMap& map, float px, float py, float scale, int& wx, int& wy) {
  const float s = interface_scale(scale);
  if (!open || py / s - kTopBand < 0) return kPlanClickNone;
  if (!preview)
    return cell_label(map, static_cast<int>(px / s - 4), static_cast<int>(py / s - kTopBand)) ? kPlanClickLabel
                                                                                             : kPlanClickNone;
  // The pointer holds the preview rectangle's top left corner, so half a span is added to reach
  // its centre. The 60 and 675 are the 4-pixel margin and 45-pixel band times 15: span 40, scroll
  // 100 and pointer 204 give 324 * 15 - 60 = 4800. For other results wx and wy stay unwritten.
  wx = (span_x / 2 + scroll_x + static_cast<int>(px / s)) * 15 - 60;
  wy = (span_y / 2 + scroll_y + static_cast<int>(py / s)) * 15 - 675;
  return preview_rooftop ? kPlanClickRooftopJump : kPlanClickStreetJump;
}

void PlanView::draw_city_plan_overlay(present::Framebuffer& fb, float scale, core::CellMap& map, int gang) {
  if (!open) return;
  const float s = interface_scale(scale);
  const int w = design(fb.width, s) - 8;
  const int h = design(fb.height, s);
  const int view_h = h - 49;

  // The parameters point to this local hook, so they must not be used after this call returns.
  WorldPlanHook hook(&map, gang, entities, gangs);
  CityPlanParams params;
  params.refresh_row = plan_refresh_row();
  params.hook = &hook;
  params.scroll_x = scroll_x;
  params.scroll_y = scroll_y;
  params.flags = flags;
  params.gang = gang;
  params.gang_colours = gang_colours;
  params.phase = phase;
  params.entities = entities;
  if (hover_x != -1) params.view = {hover_x, hover_y, hover_x + span_x, hover_y + span_y};
  params.footprint = {footprint_shown, footprint_x0, footprint_y0, footprint_x1, footprint_y1,
                      static_cast<std::uint8_t>(blink ? 182 : 177)};
  // All shades are computed before the first draw after an opening; later draws rely on the
  // row-by-row refresh.
  if (shades_dirty) {
    shades_dirty = false;
    MapView::block_shades(map, gang, entities, gangs);
  }
  const CityPlanArt art = city_plan_art(map, assets);
  const present::Font* font = text_font(assets);
  draw_view(fb, s, w, view_h, [&](present::Framebuffer& target, int ox, int oy, int vw, int vh) {
    MapView::draw_city_plan(art, target, ox, oy, vw, vh, params);
    // Moves on only after the draw has used the row, and not at all when draw_view skips an empty
    // view.
    advance_plan_refresh_row(map.blocks_h);
    // A non-null font implies non-null assets, which makes the dereference below valid. Drawing
    // into the same target magnifies the caption together with the map.
    if (!label.empty() && font != nullptr)
      draw_framed_text(target, font, label, ox + label_x - scroll_x, oy + label_y - scroll_y, label_w, label_h,
                       {ox, oy, vw, vh}, *assets);
  });
}

// ---- Rooftop ----

void RooftopView::open_view(const core::CellMap& map, int wx, int wy, int out_w, int out_h, float scale,
                            bool show_footprint) {
  const float s = interface_scale(scale);
  if (!open) {
    blink = false;
    blink_timer = -1;
  }
  open = true;
  preview = false;
  hover_x = -1;
  dragging = false;
  const int cw = design(out_w, s) - 8;
  const int h = design(out_h, s);
  client_w = cw;
  client_h = h - 25;
  MapView::world_to_rooftop(wx, wy, cw, h - 49, scroll_x, scroll_y);
  MapView::clamp_rooftop_scroll(static_cast<int>(map.width_cells()), static_cast<int>(map.height_cells()), cw, h - 25,
                                kClampExtra, scroll_x, scroll_y);
  footprint_shown = show_footprint;
  footprint_timer = 0;
  if (show_footprint) {
    const int fx = MapView::rooftop_span_x(cw);
    const int fy = MapView::rooftop_span_y(h - 25);
    // A 96-unit cell is 20 pixels wide here: wx = 4800 lands on pixel 1000. Multiplying first
    // keeps the precision that 20 / 96 in integers would lose.
    footprint_x0 = wx * 20 / 96 - fx / 2;
    footprint_x1 = footprint_x0 + fx;
    footprint_y0 = wy * 20 / 96 - fy / 2;
    footprint_y1 = footprint_y0 + fy;
  }
}

void RooftopView::update(const core::CellMap& map, double seconds, float px, float py, bool left_held, int out_w,
                         int out_h, float scale) {
  if (!open) return;
  float bx = 0;
  float my = 0;
  track_pointer(seconds, px, py, left_held, out_w, out_h, scale, bx, my);
  MapView::clamp_rooftop_scroll(static_cast<int>(map.width_cells()), static_cast<int>(map.height_cells()), client_w,
                                client_h, kClampExtra, scroll_x, scroll_y);
  hover_and_footprint(seconds, bx, my);
  advance_phase(seconds, flags);
}

void RooftopView::draw_overlay(present::Framebuffer& fb, float scale, const core::CellMap& map,
                               const EntityList* entities, int gang, bool people) {
  if (!open) return;
  const float s = interface_scale(scale);
  const int w = design(fb.width, s) - 8;
  const int h = design(fb.height, s);
  const int view_h = h - 49;
  RooftopParams params;
  params.scroll_x = scroll_x;
  params.scroll_y = scroll_y;
  params.flags = flags;
  params.gang = gang;
  params.gangs = gangs;
  params.gang_colours = gang_colours;
  params.phase = phase;
  params.wanted_type = pick.selected_index();
  params.owner_filter = pick.tab;
  params.block_mask = block_mask;
  if (assets != nullptr && assets->economics) params.business_types = &*assets->economics;
  if (hover_x != -1)
    params.view = {hover_x, hover_y, hover_x + MapView::rooftop_span_x(w), hover_y + MapView::rooftop_span_y(h - 25)};
  params.footprint = {footprint_shown, footprint_x0, footprint_y0, footprint_x1, footprint_y1,
                      static_cast<std::uint8_t>(blink ? 182 : 177), 0};
  params.borders = 1;
  params.people = people ? 1 : 0;
  params.selected = nullptr;
  params.selected_colour = 177;
  const RooftopArt art = rooftop_art(map, assets);
  draw_view(fb, s, w, view_h, [&](present::Framebuffer& target, int ox, int oy, int vw, int vh) {
    MapView::draw_rooftop(art, target, ox, oy, vw, vh, params, entities);
  });
}

void RooftopView::anchor(int out_w, int out_h, float scale, int& wx, int& wy) const {
  const float s = interface_scale(scale);
  // Reverses the opening for the middle of the view: an output 648 wide at scale 1 has its middle
  // at 320, and with a scroll of 680 that gives 1000 * 96 / 20 = 4800.
  wx = ((design(out_w, s) - 8) / 2 + scroll_x) * 96 / 20;
  wy = ((design(out_h, s) - 49) / 2 + scroll_y) * 96 / 20;
}

void RooftopView::close_view() {
  open = false;
  preview = false;
  hover_x = -1;
  dragging = false;
  renderer = nullptr;
}

bool RooftopView::point(float px, float py, float scale, int& wx, int& wy) const {
  const float s = interface_scale(scale);
  if (!open || !preview || static_cast<int>(py / s) - kTopBand < 0) return false;
  const int g = MapView::rooftop_span_x(std::max(client_w, 0));
  const int h = MapView::rooftop_span_y(std::max(client_h, 0));
  // Aims at the centre of the preview rectangle, as the City Plan click does. The 384 and 4320 are
  // the margin of 4 and the band of 45 times 96, taken off before the division by 20.
  wx = ((scroll_x + g / 2 + static_cast<int>(px / s)) * 96 - 384) / 20;
  wy = ((scroll_y + h / 2 + static_cast<int>(py / s)) * 96 - 4320) / 20;
  return true;
}

// The result borrows from the map and the assets, so both must outlive it. With null assets only
// the map is set.
CityPlanArt city_plan_art(const core::CellMap& map, const AppAssets* assets) {
  CityPlanArt art;
  art.map = &map;
  if (assets != nullptr) {
    art.map_tiles = optional_ptr(assets->map_tiles);
    art.overlay_tiles = optional_ptr(assets->eco_overlay);
    art.border_tiles = optional_ptr(assets->low_borders);
    art.icons = optional_ptr(assets->headquarters);
    art.palette = &assets->palette;
  }
  return art;
}

RooftopArt rooftop_art(const core::CellMap& map, const AppAssets* assets) {
  RooftopArt art;
  art.map = &map;
  if (assets != nullptr) {
    art.roof_tiles = optional_ptr(assets->medium_roofs);
    art.border_tiles = optional_ptr(assets->medium_borders);
    art.locations = optional_ptr(assets->locations);
    art.dots = optional_ptr(assets->dots);
    art.icons = optional_ptr(assets->headquarters);
    art.vehicles = optional_ptr(assets->medmap_vehicles);
    art.palette = &assets->palette;
  }
  return art;
}

void street_to_world(double sx, double sy, int& wx, int& wy) {
  // Solves sx = wx + wy and sy = (wy - wx) / 2 - 49: the point 200, 51 gives wx = 0 and wy = 200.
  wx = static_cast<int>(std::lround(sx / 2 - (sy + 49)));
  wy = static_cast<int>(std::lround(sx / 2 + (sy + 49)));
}

}  // namespace vyr::game::ui
