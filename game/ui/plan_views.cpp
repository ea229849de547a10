#include "game/ui/plan_views.h"

#include <algorithm>
#include <cmath>

#include "game/ui/framed_text.h"

namespace vyr::game::ui {

namespace {

constexpr int kTopBand = 45;
constexpr int kSideMargin = 4;
constexpr int kClampExtra = 24;
constexpr double kBlinkSeconds = 0.4;
constexpr double kFootprintSeconds = 2.0;
constexpr double kLabelSeconds = 4.0;
constexpr double kPhaseSeconds = 0.5;
constexpr std::uint32_t kBlack = 0xff000000u;

int g_refresh_row = 0;

float interface_scale(float scale) { return std::max(scale, 1.0f); }
int design(int out, float s) { return static_cast<int>(static_cast<float>(out) / s); }

const present::Font* text_font(const AppAssets* assets) {
  return assets != nullptr && assets->text_font && assets->text_font->valid ? &*assets->text_font : nullptr;
}

template <class T>
const T* optional_ptr(const std::optional<T>& v) {
  return v ? &*v : nullptr;
}

// The shared per-frame timers of both overlays.
template <class View>
void tick_common(View& v, double dt, float bx, float my, bool left_held) {
  v.blink_timer -= dt;
  if (v.blink_timer < 0) {
    v.blink_timer = kBlinkSeconds;
    v.blink = !v.blink;
  }
  if (left_held) {
    if (v.dragging) {
      v.scroll_x += static_cast<int>(bx) - static_cast<int>(v.last_x);
      v.scroll_y += static_cast<int>(my) - static_cast<int>(v.last_y);
    }
    v.last_x = bx;
    v.last_y = my;
    v.dragging = true;
  } else {
    v.dragging = false;
  }
}

template <class View>
void tick_after_clamp(View& v, double dt, float bx, float my) {
  if (v.preview && !v.dragging && my >= 24) {
    v.hover_x = static_cast<int>(bx);
    v.hover_y = static_cast<int>(my) - 24;
  } else {
    v.hover_x = -1;
  }
  if (v.footprint_shown) {
    v.footprint_timer += dt;
    if (v.footprint_timer >= kFootprintSeconds) v.footprint_shown = false;
  }
}

template <class View>
void tick_phase(View& v, double dt) {
  if ((v.flags & plan_flags::kOutlines) == 0) return;
  v.phase_timer += dt;
  if (v.phase_timer >= kPhaseSeconds) {
    const double steps = std::floor(v.phase_timer / kPhaseSeconds);
    v.phase = static_cast<std::uint8_t>((v.phase + static_cast<long long>(std::fmod(steps, 4.0))) % 4);
    v.phase_timer -= steps * kPhaseSeconds;
  }
}

// Copies the offscreen picture into the frame below the band, s times
// larger, black where the picture ends.
void present_scaled(present::Framebuffer& fb, const OffscreenImage& img, float s) {
  const float top = kTopBand * s;
  const float left = kSideMargin * s;
  for (int r = static_cast<int>(top); r < fb.height; ++r) {
    const int iy = static_cast<int>((static_cast<float>(r) - top) / s);
    if (iy >= img.h) break;
    if (iy < 0) continue;
    std::uint32_t* row = fb.pixels.data() + static_cast<std::size_t>(r) * fb.width;
    const std::uint32_t* src = img.pixels.data() + static_cast<std::size_t>(iy) * img.w;
    for (int c = static_cast<int>(left); c < fb.width; ++c) {
      const int ix = static_cast<int>((static_cast<float>(c) - left) / s);
      row[c] = ix >= 0 && ix < img.w ? src[ix] : kBlack;
    }
  }
}

}  // namespace

int plan_refresh_row() { return g_refresh_row; }
void advance_plan_refresh_row(std::uint32_t blocks_h) {
  ++g_refresh_row;
  if (g_refresh_row < 0 || static_cast<std::uint32_t>(g_refresh_row) >= blocks_h) g_refresh_row = 0;
}
void reset_plan_refresh_row() { g_refresh_row = 0; }

// ---- City Plan ----

void PlanView::open_city_plan(const core::CellMap& map, int wx, int wy, int out_w, int out_h, float scale,
                              int source) {
  const float s = interface_scale(scale);
  client_w = design(out_w, s) - 8;
  client_h = design(out_h, s) - 25;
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
  span_x = MapView::city_plan_span_x(client_w, street);
  span_y = MapView::city_plan_span_y(client_h, street);
  MapView::world_to_city_plan(wx, wy, client_w, design(out_h, s) - 49, scroll_x, scroll_y);
  MapView::clamp_city_plan_scroll(static_cast<int>(map.blocks_w), static_cast<int>(map.blocks_h), client_w, client_h,
                                  kClampExtra, scroll_x, scroll_y);
  footprint_timer = 0;
  footprint_shown = source >= kPlanFromStreet && source <= kPlanFromRooftop;
  if (footprint_shown) {
    footprint_x0 = wx * 32 / 480 - span_x / 2;
    footprint_x1 = footprint_x0 + span_x;
    footprint_y0 = wy * 32 / 480 - span_y / 2;
    footprint_y1 = footprint_y0 + span_y;
  }
}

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
  const float s = interface_scale(scale);
  client_w = design(out_w, s) - 8;
  client_h = design(out_h, s) - 25;
  const float bx = px / s - 4;
  const float my = py / s - 21;
  tick_common(*this, seconds, bx, my, left_held);
  MapView::clamp_city_plan_scroll(static_cast<int>(map.blocks_w), static_cast<int>(map.blocks_h), client_w, client_h,
                                  kClampExtra, scroll_x, scroll_y);
  tick_after_clamp(*this, seconds, bx, my);
  if (label_wanted && !preview && !dragging && my >= 24)
    cell_label(map, static_cast<int>(bx), static_cast<int>(my - 24));
  if (!label.empty()) {
    label_timer += seconds;
    if (label_timer >= kLabelSeconds) label.clear();
  }
  tick_phase(*this, seconds);
}

bool PlanView::cell_label(const core::CellMap& map, int vx, int vy) {
  const int bx = (vx + scroll_x) >> 5;
  const int by = (vy + scroll_y) >> 5;
  if (bx < 0 || by < 0 || static_cast<std::uint32_t>(bx) >= map.blocks_w || static_cast<std::uint32_t>(by) >= map.blocks_h)
    return false;
  const std::size_t block = static_cast<std::size_t>(by) * map.blocks_w + static_cast<std::size_t>(bx);
  label = std::string(location_kind_name(map.block_kind_at(block)));
  const present::Font* font = text_font(assets);
  label_w = chip_width(font, label);
  label_h = chip_height(font);
  label_x = vx + scroll_x - label_w / 2;
  label_y = vy + scroll_y - label_h - 5;
  if (vx - label_w / 2 + label_w > client_w) label_x = scroll_x + client_w - label_w;
  if (vy - 5 > client_h - 24) label_y = scroll_y + client_h - 24 - label_h;
  if (label_x < scroll_x) label_x = scroll_x + 4;
  if (label_y < scroll_y) label_y = scroll_y;
  label_timer = 0;
  return true;
}

int PlanView::city_plan_click(const core::CellMap& map, float px, float py, float scale, int& wx, int& wy) {
  const float s = interface_scale(scale);
  if (!open || py / s - kTopBand < 0) return kPlanClickNone;
  if (!preview)
    return cell_label(map, static_cast<int>(px / s - 4), static_cast<int>(py / s - kTopBand)) ? kPlanClickLabel
                                                                                             : kPlanClickNone;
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
  if (shades_dirty) {
    shades_dirty = false;
    MapView::block_shades(map, gang, entities, gangs);
  }
  CityPlanArt art;
  art.map = &map;
  if (assets != nullptr) {
    art.map_tiles = optional_ptr(assets->map_tiles);
    art.overlay_tiles = optional_ptr(assets->eco_overlay);
    art.border_tiles = optional_ptr(assets->low_borders);
    art.icons = optional_ptr(assets->headquarters);
    art.palette = &assets->palette;
  }
  if (w <= 0 || view_h <= 0) return;
  present::Framebuffer scaled_target;
  present::Framebuffer* target = &fb;
  int ox = kSideMargin;
  int oy = kTopBand;
  if (s > 1) {
    scaled_target.pixels.swap(offscreen.pixels);  // keeps the last draw's storage
    scaled_target.resize(w, view_h);
    scaled_target.clear(kBlack);
    target = &scaled_target;
    ox = 0;
    oy = 0;
  }
  MapView::draw_city_plan(art, *target, ox, oy, w, view_h, params);
  advance_plan_refresh_row(map.blocks_h);
  const present::Font* font = text_font(assets);
  if (!label.empty() && font != nullptr)
    draw_framed_text(*target, font, label, ox + label_x - scroll_x, oy + label_y - scroll_y, label_w, label_h,
                     {ox, oy, w, view_h}, *assets);
  if (s > 1) {
    offscreen.w = w;
    offscreen.h = view_h;
    offscreen.pixels = std::move(scaled_target.pixels);
    present_scaled(fb, offscreen, s);
  }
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
    footprint_x0 = wx * 20 / 96 - fx / 2;
    footprint_x1 = footprint_x0 + fx;
    footprint_y0 = wy * 20 / 96 - fy / 2;
    footprint_y1 = footprint_y0 + fy;
  }
}

void RooftopView::update(const core::CellMap& map, double seconds, float px, float py, bool left_held, int out_w,
                         int out_h, float scale) {
  if (!open) return;
  const float s = interface_scale(scale);
  client_w = design(out_w, s) - 8;
  client_h = design(out_h, s) - 25;
  const float bx = px / s - 4;
  const float my = py / s - 21;
  tick_common(*this, seconds, bx, my, left_held);
  MapView::clamp_rooftop_scroll(static_cast<int>(map.width_cells()), static_cast<int>(map.height_cells()), client_w,
                                client_h, kClampExtra, scroll_x, scroll_y);
  tick_after_clamp(*this, seconds, bx, my);
  tick_phase(*this, seconds);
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
  params.wanted_type = business_pick != nullptr ? business_pick->selected_index() : -1;
  params.owner_filter = owner_filter;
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
  if (w <= 0 || view_h <= 0) return;
  if (s > 1) {
    present::Framebuffer target;
    target.pixels.swap(offscreen.pixels);  // keeps the last draw's storage
    target.resize(w, view_h);
    target.clear(kBlack);
    MapView::draw_rooftop(art, target, 0, 0, w, view_h, params, entities);
    offscreen.w = w;
    offscreen.h = view_h;
    offscreen.pixels = std::move(target.pixels);
    present_scaled(fb, offscreen, s);
  } else {
    MapView::draw_rooftop(art, fb, kSideMargin, kTopBand, w, view_h, params, entities);
  }
}

void RooftopView::anchor(int out_w, int out_h, float scale, int& wx, int& wy) const {
  const float s = interface_scale(scale);
  wx = ((design(out_w, s) - 8) / 2 + scroll_x) * 96 / 20;
  wy = ((design(out_h, s) - 49) / 2 + scroll_y) * 96 / 20;
}

bool RooftopView::point(float px, float py, float scale, int& wx, int& wy) const {
  const float s = interface_scale(scale);
  if (!open || !preview || static_cast<int>(py / s) - kTopBand < 0) return false;
  const int g = MapView::rooftop_span_x(std::max(client_w, 0));
  const int h = MapView::rooftop_span_y(std::max(client_h, 0));
  wx = ((scroll_x + g / 2 + static_cast<int>(px / s)) * 96 - 384) / 20;
  wy = ((scroll_y + h / 2 + static_cast<int>(py / s)) * 96 - 4320) / 20;
  return true;
}

void street_to_world(double sx, double sy, int& wx, int& wy) {
  wx = static_cast<int>(std::lround(sx / 2 - (sy + 49)));
  wy = static_cast<int>(std::lround(sx / 2 + (sy + 49)));
}

}  // namespace vyr::game::ui
