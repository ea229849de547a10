/*
 * Shows the city as a street plan or a rooftop view and turns pointer positions on it into order
 * targets, patrol areas and place labels. layout() registers the buttons and one plan widget whose
 * press depends on the current order, roster and patrol overlay. A press for an area or patrol
 * only records a cell; track_drag() later commits it, alone or grown into a box, through
 * apply_box(). draw() renders into an image kept in UiState, and paint() copies that to the frame
 * and adds box, label and buttons. Zoom and scroll come from plan_params() for drawing and hit
 * testing alike, so both must keep using it. Changes to what the plan shows must set plan_dirty,
 * or the street plan keeps its old image.
 */
#include "game/ui/book/map_page.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/app_refs.h"
#include "core/world/cell_map.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/book/booking_draft.h"
#include "game/ui/book/order_composer.h"
#include "game/ui/book/staging.h"
#include "game/ui/framed_text.h"
#include "game/ui/plan_views.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "present/map/map_view.h"

namespace vyr::game::ui::book {

namespace {

// The strip of buttons beside the plan, in art pixels of each art set.
constexpr std::array<int, 10> kMapStripY640 = {11, 40, 69, 98, 127, 156, 185, 214, 243, 272};
// Offsets from the top of a button group, used by both the view buttons (rows 0 to 2) and the
// overlay buttons. Row 9 holds the clear button: in the small art its top is 137 + 272 = 409.
constexpr std::array<int, 10> kMapStripY800 = {10, 46, 82, 118, 154, 190, 226, 262, 298, 334};

struct ArtRect {
  int x, y, w, h;
};
// The plan's rectangles: [row][art], row 1 when the map fills the spread.
constexpr ArtRect kPanelRects[2][2] = {{{325, 40, 273, 419}, {410, 51, 335, 523}},
                                       {{44, 40, 553, 419}, {56, 51, 689, 523}}};

WidgetRect art_rect(const PageSpace& space, int x, int y, int w, int h) {
  const auto cut = [&](int v) { return static_cast<std::int32_t>(static_cast<float>(v) * space.scale); };
  return {space.ox + cut(x), space.oy + cut(y), cut(w), cut(h)};
}

// The map fills the spread when it is the left page; otherwise it takes the narrower right-hand
// rectangle. The second index picks the art set.
const ArtRect& panel_art(const UiState& ui, const PageSpace& space) {
  return kPanelRects[ui.left_page == 2 ? 1 : 0][space.hires != 0 ? 1 : 0];
}

bool map_shown(const UiState& ui) { return ui.left_page == 2 || ui.right_page == 2; }

int strip_x(const PageSpace& s) { return s.hires != 0 ? 746 : 598; }
int strip_y(const PageSpace& s, int row) {
  return (s.hires != 0 ? 52 + kMapStripY800[static_cast<std::size_t>(row)]
                       : 39 + kMapStripY640[static_cast<std::size_t>(row)]);
}
int overlay_x(const PageSpace& s) { return s.hires != 0 ? 747 : 598; }
int overlay_y(const PageSpace& s, int row) {
  return (s.hires != 0 ? 175 + kMapStripY800[static_cast<std::size_t>(row)]
                       : 137 + kMapStripY640[static_cast<std::size_t>(row)]);
}
int button_w(const PageSpace& s) { return s.hires != 0 ? 50 : 40; }
int button_h(const PageSpace& s) { return s.hires != 0 ? 35 : 28; }

// The first human gang's headquarters as a plan centre, or nothing.
bool headquarters_centre(const core::World& world, float& cx, float& cy) {
  // Human gangs with a negative hq_x are passed over. When none qualifies, cx and cy keep their
  // old values, so a caller may pass the live plan centre directly.
  for (const core::GangRecord& g : world.gangs) {
    if (g.human == 0 || g.hq_x < 0) continue;
    cx = static_cast<float>(g.hq_x * MapPage::kWorldPerCell + 48);
    cy = static_cast<float>(g.hq_y * MapPage::kWorldPerCell + 48);
    return true;
  }
  return false;
}

std::array<std::uint8_t, 4> gang_colours_of(const core::World& world) {
  std::array<std::uint8_t, 4> out{};
  for (std::uint32_t g = 0; g < 4; ++g) out[g] = static_cast<std::uint8_t>(WorldFacts::gang_slot(world, g));
  return out;
}

// Scratch of the plan rendered at its art size, reused between frames.
present::Framebuffer& view_scratch() {
  // One buffer serves all callers, so its contents do not last between draws. draw() resizes and
  // clears it each time, and the lasting copy is the plan image in UiState.
  static present::Framebuffer fb;
  return fb;
}

}  // namespace

WidgetRect MapPage::panel_rect(const UiState& ui, const PageSpace& space) {
  const ArtRect& r = panel_art(ui, space);
  return art_rect(space, r.x, r.y, r.w, r.h);
}

// Derives the view from the stored centre. The scroll is in art pixels, that is after zoom but
// before the frame scale, so conversions must apply the three in that order. With a null map the
// scroll is left unclamped.
PlanViewParams MapPage::plan_params(const UiState& ui, const PageSpace& space, const core::CellMap* map) {
  const ArtRect& r = panel_art(ui, space);
  PlanViewParams p;
  const bool rooftop = ui.plan_level >= 2;
  p.zoom = rooftop ? kRooftopZoom : kCityPlanZoom;
  p.scale = space.scale;
  p.view_w = r.w;
  p.view_h = r.h;
  const int wx = static_cast<int>(ui.plan_centre_x);
  const int wy = static_cast<int>(ui.plan_centre_y);
  if (rooftop) {
    MapView::world_to_rooftop(wx, wy, r.w, r.h, p.scroll_x, p.scroll_y);
    if (map != nullptr)
      MapView::clamp_rooftop_scroll(static_cast<int>(map->width_cells()), static_cast<int>(map->height_cells()), r.w,
                                    r.h, 0, p.scroll_x, p.scroll_y);
  } else {
    // The street plan is clamped by the map's size in blocks, whereas the rooftop view above is
    // clamped by its size in cells.
    MapView::world_to_city_plan(wx, wy, r.w, r.h, p.scroll_x, p.scroll_y);
    if (map != nullptr)
      MapView::clamp_city_plan_scroll(static_cast<int>(map->blocks_w), static_cast<int>(map->blocks_h), r.w, r.h, 0,
                                      p.scroll_x, p.scroll_y);
  }
  return p;
}

// Undoes the drawing transform step by step: frame scale, scroll, zoom, then cell size. With the
// panel at 100, scale 2, scroll 50 and zoom 0.5, a pointer at 300 gives (200 / 2 + 50) / 0.5 = 300
// world units, which is then divided by kWorldPerCell. Points outside the panel or the map give an
// invalid cell.
MapCell MapPage::view_to_cell(const PageSpace& space, float px, float py) const {
  const UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  const WidgetRect panel = panel_rect(ui, space);
  if (map == nullptr || !rect_contains(px, py, panel.x, panel.y, panel.w, panel.h)) return {};
  const PlanViewParams p = plan_params(ui, space, map);
  const auto axis = [&](float v, int origin, int scroll) {
    // floor, unlike a plain cast, sends small negative positions to -1, so the range check below
    // rejects them instead of taking them for cell 0.
    return static_cast<int>(std::floor(((v - static_cast<float>(origin)) / p.scale + static_cast<float>(scroll)) /
                                       p.zoom / static_cast<float>(kWorldPerCell)));
  };
  const int x = axis(px, panel.x, p.scroll_x);
  const int y = axis(py, panel.y, p.scroll_y);
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= map->width_cells() ||
      static_cast<std::uint32_t>(y) >= map->height_cells())
    return {};
  return {true, x, y};
}

void MapPage::cue(int c) const {
  if (context_.cues != nullptr) context_.cues->play_cue(c);
}

int MapPage::player() const {
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  return world != nullptr ? WorldFacts::human_gang(*world) : -1;
}

void MapPage::set_hooks(MapPageHooks&& hooks) {
  if (&hooks == &hooks_) return;
  hooks_.sprite_by_id_hook = std::move(hooks.sprite_by_id_hook);
  hooks_.week_prompt_hook = std::move(hooks.week_prompt_hook);
  MapPageHooks spent = std::move(hooks);
  (void)spent;
}

// Gives the entity index of the picked roster unit while the patrol overlay is on, or -1. The unit
// must be a living person of subtype 28. Callers treat any value of 0 or more as patrol mode, so
// index 0 is a valid result.
std::int64_t MapPage::patrol_lieutenant() const {
  const UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  if (ui.patrol_overlay == 0 || ui.roster.empty() || world == nullptr) return -1;
  const auto last = static_cast<std::int32_t>(ui.roster.size()) - 1;
  // The pick is clamped because it may lie outside the current roster; the empty roster was ruled
  // out above, so there is always a unit to take.
  const std::uint64_t unit = ui.roster[static_cast<std::size_t>(std::clamp(ui.roster_pick, 0, last))];
  if (unit >= world->entities.size()) return -1;
  const core::Entity& e = world->entities.entities[static_cast<std::size_t>(unit)];
  if (e.category != core::kCategoryPerson || e.alive == 0 || e.subtype != 28) return -1;
  return static_cast<std::int64_t>(unit);
}

void MapPage::layout(const PageSpace& space, WidgetList& out) const {
  UiState& ui = *context_.ui;
  // Kept for the hooks set in install_map_page(), which receive no page space of their own.
  space_ = space;
  const int bw = button_w(space);
  const int bh = button_h(space);
  // Wraps a button's action so that the plan is redrawn and the cue played after it, even when the
  // action changed nothing. The handler holds a reference to the UiState, which must therefore
  // outlive the widget list.
  const auto act = [this, &ui](auto&& body) {
    return [this, &ui, body] {
      body();
      ui.plan_dirty = true;
      cue(0);
    };
  };
  for (int level = 1; level <= 2; ++level)
    out.add(level == 1 ? kCityPlanButton : kRooftopButton, art_rect(space, strip_x(space), strip_y(space, level - 1), bw, bh),
            act([&ui, level] {
              if (ui.plan_level != level) ui.plan_level = level;
            }));
  out.add(kHeadquartersButton, art_rect(space, strip_x(space), strip_y(space, 2), bw, bh), act([this, &ui] {
            const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
            if (world != nullptr) headquarters_centre(*world, ui.plan_centre_x, ui.plan_centre_y);
          }));
  for (int j = 0; j < kOverlayCount; ++j) {
    out.add(kFirstOverlayButton + j, art_rect(space, overlay_x(space), overlay_y(space, j), bw, bh), act([&ui, j] {
              const std::uint32_t bit = kOverlayBits[static_cast<std::size_t>(j)];
              ui.overlay_flags ^= bit;
              // The patrol overlay lives in its flag bit and in patrol_overlay, and both must
              // change together. patrol_just_off is set only on a change from on to off; while it
              // is non-zero, an area order without a lieutenant gets neither presses nor drags.
              if (bit == kPatrolOverlayBit) {
                const bool on = (ui.overlay_flags & bit) != 0;
                if (!on && ui.patrol_overlay != 0) ui.patrol_just_off = 1;
                ui.patrol_overlay = on ? 1 : 0;
              }
            }));
  }
  out.add(kClearOverlaysButton, art_rect(space, overlay_x(space), overlay_y(space, 9), bw, bh), act([&ui] {
            // Only the bits in kOverlayMask are dropped. The patrol fields are then switched off
            // just as its own button does it.
            ui.overlay_flags &= ~kOverlayMask;
            if (ui.patrol_overlay != 0) {
              ui.patrol_just_off = 1;
              ui.patrol_overlay = 0;
            }
          }));

  // draw() sets this scale, so until the plan has been rendered once there is no plan widget and
  // clicks on it do nothing.
  if (ui.plan_pixel_scale <= 0.0f) return;
  // The gang page's order box lies over the map: its opaque art keeps the
  // plan's clicks.
  if (click_x >= 0.0f && context_.app != nullptr && context_.app->assets != nullptr &&
      order_box_covers(*context_.app->assets, space, ui, click_x, click_y))
    return;
  // These flags choose what a press does, with patrol first, then blocked, booking and the place
  // label. For example, an area order with a filled roster, no lieutenant and patrol_just_off at 1
  // is blocked, so the press does nothing. A non-area order with a lieutenant is not patrol but
  // press_first: it records the cell and also stages the target.
  const int kind = ui.order_kind;
  const bool area = kind >= 0 && area_mode(kind) != 0;
  const bool booking = kind >= 0 && !ui.roster.empty();
  const std::int64_t lieutenant = patrol_lieutenant();
  const bool patrol = lieutenant >= 0 && (kind < 0 || area);
  const bool blocked = booking && !patrol && area && (ui.patrol_overlay != 0 || ui.patrol_just_off != 0);
  const bool press_first = booking && !area && lieutenant >= 0;
  const float cx = click_x;
  const float cy = click_y;
  Widget& plan = out.add(kPlanWidget, panel_rect(ui, space), [this, space, cx, cy, patrol, blocked, booking,
                                                                press_first] {
    // layout() is const, but the press changes state through non-const methods. The page object
    // itself is created non-const in install_map_page(), which is what makes this cast well
    // defined.
    MapPage& self = const_cast<MapPage&>(*this);
    UiState& u = *context_.ui;
    const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
    if (patrol) {
      self.press_cell(space, cx, cy, true);
    } else if (blocked) {
    } else if (booking) {
      if (press_first) self.press_cell(space, cx, cy, false);
      self.stage_target(space, cx, cy);
    } else if (world != nullptr && world->city_map() != nullptr && u.plan_level >= 1) {
      // Lets track_hover() move the label along for as long as the button stays down.
      u.label_follow = true;
      self.show_place_label(space, cx, cy);
    }
  });
  // While an order is being booked, the plan is active only over a valid target. A negative
  // click_x skips the test and leaves the widget's own default.
  if (booking && !patrol && booking_allowed() && cx >= 0.0f) plan.active = hover_valid(space, cx, cy);
}

// Only remembers the cell, as a box of one; track_drag() applies it once the button is up, unless
// a drag has replaced it. A press outside the map leaves the earlier state untouched.
void MapPage::press_cell(const PageSpace& space, float px, float py, bool with_cue) {
  UiState& ui = *context_.ui;
  const MapCell c = view_to_cell(space, px, py);
  if (!c.valid) return;
  ui.pending_click = true;
  ui.box_x0 = ui.box_x1 = c.x;
  ui.box_y0 = ui.box_y1 = c.y;
  if (with_cue) cue(0);
}

// Expects the corners in ascending order and inclusive. A negative lieutenant means the box
// selects order targets; otherwise it becomes that unit's patrol area.
void MapPage::apply_box(int x0, int y0, int x1, int y1, std::int64_t lieutenant) {
  UiState& ui = *context_.ui;
  if (lieutenant < 0) {
    select_box(x0, y0, x1, y1);
  } else if (context_.app != nullptr && context_.app->commands != nullptr) {
    PatrolAreaArgs args;
    // The command takes the entity index plus one, the same id that draw() uses to look the area
    // up again.
    args.lieutenant_id = static_cast<std::uint32_t>(lieutenant + 1);
    // Patrol areas are kept in blocks of 5 by 5 cells, so a block touched by the box counts whole:
    // cells 7 to 12 become blocks 1 to 2.
    args.x0 = static_cast<std::uint32_t>(x0 / 5);
    args.y0 = static_cast<std::uint32_t>(y0 / 5);
    args.x1 = static_cast<std::uint32_t>(x1 / 5);
    args.y1 = static_cast<std::uint32_t>(y1 / 5);
    context_.app->commands->set_patrol_area(args);
  }
  ui.plan_dirty = true;
}

// Carries a press through to a click or a box. It returns true only when a box in progress had to
// be dropped because dragging is no longer allowed; a box that ends normally returns false.
bool MapPage::track_drag(const PageSpace& space, float press_x, float press_y, float x, float y, bool dragging,
                         bool released, bool held) {
  UiState& ui = *context_.ui;
  // The selected cells belong to one order kind. They are emptied before any other check when the
  // kind changes or no target is set, so one order's cells cannot carry over to the next.
  if (ui.target_cells_kind != ui.order_kind || !ui.target_set) {
    ui.target_cells.clear();
    ui.target_cells_kind = ui.order_kind;
  }
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const std::int64_t lieutenant = patrol_lieutenant();
  const bool area = ui.order_kind >= 0 && area_mode(ui.order_kind) != 0;
  // Without a lieutenant, dragging needs an area order with the patrol overlay off and not just
  // switched off. With one, the order kind does not matter. The remaining conditions apply to
  // both.
  if (((!area || ui.patrol_just_off != 0 || ui.patrol_overlay != 0) && lieutenant < 0) || !map_shown(ui) ||
      !booking_allowed() || world == nullptr || world->city_map() == nullptr || ui.plan_pixel_scale <= 0.0f) {
    const bool was = ui.box_drag;
    ui.box_drag = false;
    ui.pending_click = false;
    return was;
  }
  if (!dragging) {
    // A click is committed only after the button is up. Starting a box clears pending_click, so
    // one gesture cannot apply both.
    if (ui.pending_click && !held) {
      ui.pending_click = false;
      apply_box(ui.box_x0, ui.box_y0, ui.box_x0, ui.box_y0, lieutenant);
    }
    // The box may have been drawn in any direction, so its corners are sorted first: a drag from
    // (12, 8) to (7, 3) is applied as 7, 3, 12, 8.
    if (released && ui.box_drag) {
      ui.box_drag = false;
      apply_box(std::min(ui.box_x0, ui.box_x1), std::min(ui.box_y0, ui.box_y1), std::max(ui.box_x0, ui.box_x1),
                std::max(ui.box_y0, ui.box_y1), lieutenant);
      cue(0);
    }
    return false;
  }
  if (!ui.box_drag) {
    const MapCell a = view_to_cell(space, press_x, press_y);
    const MapCell b = view_to_cell(space, x, y);
    // A box starts only when the pointer reaches another cell than the one pressed, so small
    // movements inside a cell still count as a click.
    if (a.valid && b.valid && (a.x != b.x || a.y != b.y)) {
      ui.box_drag = true;
      ui.pending_click = false;
      ui.box_x0 = a.x;
      ui.box_y0 = a.y;
    }
  }
  if (ui.box_drag) {
    const MapCell b = view_to_cell(space, x, y);
    // When the pointer leaves the map, the box keeps its last valid corner.
    if (b.valid) {
      ui.box_x1 = b.x;
      ui.box_y1 = b.y;
    }
  }
  return false;
}

// Keeps a place label under a held pointer. Letting go ends the following and arms the dismissal
// again, so hiding a label by pressing on it takes a fresh press.
void MapPage::track_hover(const PageSpace& space, float x, float y, bool held, bool allowed) {
  UiState& ui = *context_.ui;
  if (!held) {
    ui.label_follow = false;
    ui.label_dismiss_armed = true;
    return;
  }
  if (!ui.label_follow) return;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const bool booking = ui.order_kind >= 0 && !ui.roster.empty();
  const WidgetRect panel = panel_rect(ui, space);
  if (!allowed || !map_shown(ui) || world == nullptr || world->city_map() == nullptr || !booking_allowed() || booking ||
      ui.plan_level < 1 || !rect_contains(x, y, panel.x, panel.y, panel.w, panel.h)) {
    ui.label_follow = false;
    return;
  }
  // Following the pointer relabels only a new cell; a press on the same cell
  // is what hides a label.
  const MapCell c = view_to_cell(space, x, y);
  if (c.valid && c.x == ui.label_last_x && c.y == ui.label_last_y && ui.place_label.shown) return;
  show_place_label(space, x, y);
}

// On the street plan the label names the kind of block; in the rooftop view it gives the address
// of the building under the pointer. There, a point without a named building returns early and
// leaves a label already showing as it is.
void MapPage::show_place_label(const PageSpace& space, float px, float py) {
  UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  if (map == nullptr) return;
  const WidgetRect panel = panel_rect(ui, space);
  const PlanViewParams p = plan_params(ui, space, map);
  const MapCell c = view_to_cell(space, px, py);
  // Blocks are 5 cells wide and stored row by row: cell (12, 7) lies in block (2, 1), at index
  // blocks_w + 2. A point off the map falls back to the unassigned kind.
  if (ui.plan_level < 2) {
    std::int32_t block_kind = core::kUnassignedBlockKind;
    if (c.valid)
      block_kind =
          map->block_kind_at(static_cast<std::size_t>(c.y / 5) * map->blocks_w + static_cast<std::size_t>(c.x / 5));
    place_hover_label(space, px, py, std::string(location_kind_name(block_kind)), c.x, c.y);
    return;
  }
  UiState::PlaceLabel& label = ui.place_label;
  // A press on the label itself hides it. Its corner is stored in world units and must be brought
  // back to frame pixels, while its width and height are already in frame pixels.
  if (label.shown && label.level == ui.plan_level && ui.label_dismiss_armed) {
    const float lx = (label.x * p.zoom - static_cast<float>(p.scroll_x)) * p.scale + static_cast<float>(panel.x);
    const float ly = (label.y * p.zoom - static_cast<float>(p.scroll_y)) * p.scale + static_cast<float>(panel.y);
    if (px >= lx && px < lx + static_cast<float>(label.w) && py >= ly && py < ly + static_cast<float>(label.h)) {
      label.shown = false;
      ui.label_hidden_x = label.cell_x;
      ui.label_hidden_y = label.cell_y;
      ui.label_dismiss_armed = false;
      return;
    }
  }
  const float plan_x = (px - static_cast<float>(panel.x)) / p.scale + static_cast<float>(p.scroll_x);
  const float plan_y = (py - static_cast<float>(panel.y)) / p.scale + static_cast<float>(p.scroll_y);
  if (plan_x < 0.0f || plan_y < 0.0f) return;
  const int cx = static_cast<int>(plan_x) / kRooftopTile;
  // Rows are shifted by two plan pixels against the columns: the last two pixels above a row's
  // edge already count as that row.
  const int cy = (static_cast<int>(plan_y) + 2) / kRooftopTile;
  const core::Cell* cell = map->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
  const core::Cell* anchor = cell != nullptr ? building_anchor(*map, cell) : nullptr;
  if (anchor == nullptr || anchor->kind == 0 || context_.facts == nullptr) return;
  const std::string name = context_.facts->place_address(*anchor);
  if (name.empty()) return;
  // A second press on the labelled cell hides the label instead of placing it again.
  if (label.shown && label.level == ui.plan_level && label.cell_x == cx && label.cell_y == cy) {
    label.shown = false;
    ui.label_hidden_x = cx;
    ui.label_hidden_y = cy;
    return;
  }
  place_hover_label(space, px, py, name, cx, cy);
}

// Centres the label above the pointer, 5 pixels clear of it, and moves it to fit the panel. In a
// panel 273 wide, a label of 80 by 20 for a pointer at (250, 15) starts at x 210, is pulled back
// to 193, and has its y of -10 raised to 0.
void MapPage::place_hover_label(const PageSpace& space, float px, float py, const std::string& text, int cx, int cy) {
  UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const WidgetRect panel = panel_rect(ui, space);
  const PlanViewParams p = plan_params(ui, space, world != nullptr ? world->city_map() : nullptr);
  const present::Font* font =
      context_.app != nullptr && context_.app->assets != nullptr ? loaded_text_font(*context_.app->assets) : nullptr;
  const int w = chip_width(font, text);
  const int h = chip_height(font);
  const float rx = px - static_cast<float>(panel.x);
  const float ry = py - static_cast<float>(panel.y);
  float x = rx - static_cast<float>(w / 2);
  if (x + static_cast<float>(w) > static_cast<float>(panel.w)) x = static_cast<float>(panel.w - w);
  // This follows the right-edge correction, so a label wider than the panel starts at 4 and runs
  // over on the right.
  if (x < 0.0f) x = 4.0f;
  float y = ry - static_cast<float>(h) - 5.0f;
  if (static_cast<float>(panel.h) < ry - 5.0f) y = static_cast<float>(panel.h - h);
  if (y < 0.0f) y = 0.0f;
  UiState::PlaceLabel& label = ui.place_label;
  label.shown = true;
  label.level = ui.plan_level;
  label.text = text;
  // Stored in world units, so the label stays on its place when the plan scrolls; paint() and
  // show_place_label() apply the reverse conversion.
  label.x = (x / p.scale + static_cast<float>(p.scroll_x)) / p.zoom;
  label.y = (y / p.scale + static_cast<float>(p.scroll_y)) / p.zoom;
  label.w = w;
  label.h = h;
  label.cell_x = cx;
  label.cell_y = cy;
  label.fixed = 4.0f;
  ui.label_last_x = cx;
  ui.label_last_y = cy;
}

void MapPage::draw(const PageSpace& space, float cx, float cy) const {
  UiState& ui = *context_.ui;
  core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  const AppAssets* assets = context_.app != nullptr ? context_.app->assets : nullptr;
  const WidgetRect panel = panel_rect(ui, space);
  UiState::PlanImage& img = ui.plan_image;
  const bool rooftop = ui.plan_level >= 2;
  // The street plan is reused until it is marked dirty or the panel changes size. The rooftop view
  // is rendered on every call, which its blinking highlight and the footprint under the pointer
  // rely on.
  if (!ui.plan_dirty && img.panel_w == panel.w && img.panel_h == panel.h && !rooftop) return;

  img.w = std::max(panel.w, 0);
  img.h = std::max(panel.h, 0);
  img.panel_w = panel.w;
  img.panel_h = panel.h;
  img.pixels.assign(static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h), 0u);
  // A centre of exactly (0, 0) stands for not yet set and moves to the headquarters. This must
  // come before plan_params(), which derives the scroll from the centre.
  if (ui.plan_centre_x == 0.0f && ui.plan_centre_y == 0.0f && world != nullptr)
    headquarters_centre(*world, ui.plan_centre_x, ui.plan_centre_y);

  const PlanViewParams p = plan_params(ui, space, map);
  // Writes back the centre of the clamped view, so a centre pushed past the map's edge does not
  // stay out there and have to be scrolled back first.
  ui.plan_centre_x = (static_cast<float>(p.scroll_x) + static_cast<float>(p.view_w / 2) + 0.5f) / p.zoom;
  ui.plan_centre_y = (static_cast<float>(p.scroll_y) + static_cast<float>(p.view_h / 2) + 0.5f) / p.zoom;
  ui.plan_pixel_scale = p.scale * p.zoom;
  // A change of level restarts the blink in its off phase, with a full interval ahead.
  if (ui.plan_level != ui.last_plan_level) {
    ui.blink_on = false;
    ui.blink_next_ms = ui.book_clock_ms + kBlinkMs;
    ui.last_plan_level = ui.plan_level;
  }
  // The image stays all zero here, which paint() treats as transparent, so the page beneath shows
  // through.
  if (map == nullptr || world == nullptr || assets == nullptr) {
    ui.plan_dirty = false;
    return;
  }

  const int gang = WorldFacts::human_gang(*world);
  const int cells_w = static_cast<int>(map->width_cells());
  const int cells_h = static_cast<int>(map->height_cells());
  const std::size_t cells = static_cast<std::size_t>(cells_w) * static_cast<std::size_t>(cells_h);
  const int kind = ui.order_kind;

  // The valid cells of the booked kind, narrowed by the restrict mask.
  std::vector<std::uint8_t> target;
  // Bits passed on to the renderer: 5 for a current order, 2 for a restriction, so 7 when both
  // apply.
  std::uint32_t mode_bits = 0;
  if (kind >= 0 || ui.restrict_on) {
    if (kind == 9) {
      target.assign(cells, 0);
      for (int y = 0; y < cells_h; ++y)
        for (int x = 0; x < cells_w; ++x)
          target[static_cast<std::size_t>(y) * cells_w + x] = is_valid_order_target(ui.booking, ui.target_masks, *world, x, y, gang) ? 1 : 0;
    } else {
      target = kind_cell_mask(ui, *world, *map, gang, kind);
    }
    if (kind >= 0) mode_bits = 5;
    // A restriction mask counts only when its size matches the current map; otherwise the
    // candidate cells stay as they are.
    if (ui.restrict_on && ui.restrict_cells.size() == cells && target.size() == cells) {
      for (std::size_t i = 0; i < cells; ++i) target[i] = target[i] != 0 && ui.restrict_cells[i] != 0 ? 1 : 0;
      mode_bits |= 2;
    }
  }
  // The staged target: the selection when it covers the map, else the
  // staged cell's building and, for some places, its block's kind.
  std::vector<std::uint8_t> staged;
  if (kind >= 0 && ui.target_set && !ui.selection_pending) {
    if (ui.target_cells.size() == cells) {
      staged = ui.target_cells;
    } else if (const core::Cell* s = map->cell_at(static_cast<std::uint32_t>(ui.target_x),
                                                  static_cast<std::uint32_t>(ui.target_y))) {
      staged = staged_highlight(*map, world->economic_model.get(), *s, order_target_class(kind) == 1);
    }
  }
  const std::vector<std::uint8_t>* restrict_mask =
      ui.restrict_on && ui.restrict_cells.size() == cells ? &ui.restrict_cells : nullptr;

  // The current unit's patrol area, shown under the patrol overlay.
  PlanMask patrol;
  if ((ui.overlay_flags & kPatrolOverlayBit) != 0 && !ui.roster.empty()) {
    const auto last = static_cast<std::int32_t>(ui.roster.size()) - 1;
    const std::uint64_t unit = ui.roster[static_cast<std::size_t>(std::clamp(ui.roster_pick, 0, last))];
    if (const core::PatrolArea* area = world->find_patrol_area(static_cast<std::uint32_t>(unit + 1)))
      patrol = PlanMask(area->blocks);
  }

  present::Framebuffer& view = view_scratch();
  view.resize(p.view_w, p.view_h);
  // The buffer is reused, so without this clear, areas that the renderer leaves alone would show
  // the previous frame.
  view.clear(0);
  const std::uint32_t flags = (ui.overlay_flags & kOverlayMask) | mode_bits;
  const int mode = kind >= 0 ? area_mode(kind) : 0;
  if (!rooftop) {
    // Block shades are computed on the first street plan drawn and then kept. Drawing the rooftop
    // view resets the flag, so they are worked out again on the way back.
    if (!shades_done_) {
      MapView::block_shades(*map, gang, &world->entities.entities, &world->gangs);
      shades_done_ = true;
    }
    WorldPlanHook hook(map, gang, &world->entities.entities, &world->gangs);
    CityPlanParams params;
    params.refresh_row = plan_refresh_row();
    // The hook is passed by address and must stay alive until draw_city_plan() has returned.
    params.hook = &hook;
    params.scroll_x = p.scroll_x;
    params.scroll_y = p.scroll_y;
    params.flags = flags;
    params.gang = gang;
    params.gang_colours = gang_colours_of(*world);
    params.block_mask = patrol;
    params.entities = &world->entities.entities;
    if (assets->economics) params.business_types = &*assets->economics;
    params.footprint.colour = 177;
    params.candidates = PlanMask(target);
    if (restrict_mask != nullptr) params.second = PlanMask(*restrict_mask);
    params.third = PlanMask(staged);
    params.mode = mode;
    const CityPlanArt art = city_plan_art(*map, assets);
    if (art.map_tiles != nullptr && assets->palette.valid)
      MapView::draw_city_plan(art, view, 0, 0, p.view_w, p.view_h, params);
    // Moves on only after the draw, because the parameters above took the current row.
    advance_plan_refresh_row(map->blocks_h);
  } else {
    shades_done_ = false;
    // The next change is timed from the current clock, so a long pause causes one switch rather
    // than a run of them.
    if (ui.book_clock_ms >= ui.blink_next_ms) {
      ui.blink_on = !ui.blink_on;
      ui.blink_next_ms = ui.book_clock_ms + kBlinkMs;
    }
    const std::uint8_t highlight = ui.blink_on ? 182 : 177;
    RooftopParams params;
    params.scroll_x = p.scroll_x;
    params.scroll_y = p.scroll_y;
    params.flags = flags;
    params.gang = gang;
    params.gangs = &world->gangs;
    params.gang_colours = gang_colours_of(*world);
    params.block_mask = patrol;
    if (assets->economics) params.business_types = &*assets->economics;
    params.people = world->halted == 0 ? 1 : 0;
    params.selected_colour = highlight;
    params.candidates = PlanMask(target);
    if (restrict_mask != nullptr) params.second = PlanMask(*restrict_mask);
    params.third = PlanMask(staged);
    params.mode = mode;
    // Order kind 9 outlines the target rectangle under the pointer. Dividing by the frame scale
    // and adding the scroll gives plan pixels, not cells; a negative cx means there is no pointer
    // to follow.
    if (kind == 9 && cx >= 0.0f) {
      const float plan_x = (cx - static_cast<float>(panel.x)) / p.scale + static_cast<float>(p.scroll_x);
      const float plan_y = (cy - static_cast<float>(panel.y)) / p.scale + static_cast<float>(p.scroll_y);
      const TargetRect r = target_rect_at(ui.booking, ui.target_masks, static_cast<int>(plan_x), static_cast<int>(plan_y));
      if (r.valid)
        params.footprint = {true, r.x, r.y, r.x + r.w, r.y + r.h, highlight, static_cast<std::uint8_t>(r.ring ? 1 : 0)};
    }
    const RooftopArt art = rooftop_art(*map, assets);
    if (art.roof_tiles != nullptr && art.locations != nullptr && assets->palette.valid)
      MapView::draw_rooftop(art, view, 0, 0, p.view_w, p.view_h, params, &world->entities.entities);
  }

  // Nearest sampling from the art-sized view into the frame-sized cache.
  if (p.view_w > 0 && p.view_h > 0) {
    // Source columns are worked out once and reused for each row. At scale 1.5 a view 273 wide
    // fills 409 pixels, and the last one, 408, reads column 272. The min keeps rounding from
    // reading past the view.
    std::vector<int> columns(static_cast<std::size_t>(img.w));
    for (int x = 0; x < img.w; ++x)
      columns[static_cast<std::size_t>(x)] =
          std::min(p.view_w - 1, static_cast<int>(static_cast<float>(x) / p.scale));
    for (int y = 0; y < img.h; ++y) {
      const int sy = std::min(p.view_h - 1, static_cast<int>(static_cast<float>(y) / p.scale));
      const std::uint32_t* src = &view.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(p.view_w)];
      std::uint32_t* dst = &img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.w)];
      for (int x = 0; x < img.w; ++x) dst[x] = src[columns[static_cast<std::size_t>(x)]];
    }
  }
  ui.plan_dirty = false;
}

void MapPage::draw(const PageDraw& draw, DrawPart part, float px, float py) const {
  if (part == DrawPart::kPage) paint(draw, px, py);
}

void MapPage::paint(const PageDraw& pd, float cx, float cy) const {
  const UiState& ui = *context_.ui;
  const PageSpace& space = pd.space;
  space_ = space;
  // Must run before the copy below: it sizes and fills the image, and it may also move the plan
  // centre that the later plan_params() call reads.
  MapPage::draw(space, cx, cy);
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  const WidgetRect panel = panel_rect(ui, space);
  present::Framebuffer& fb = pd.fb;
  const UiState::PlanImage& img = ui.plan_image;

  // The cached plan, its transparent pixels left out.
  const int x0 = std::max(panel.x, 0);
  const int y0 = std::max(panel.y, 0);
  const int x1 = std::min({panel.x + img.w, fb.width});
  const int y1 = std::min({panel.y + img.h, fb.height});
  for (int y = y0; y < y1; ++y) {
    // Source positions are taken relative to the panel, so a panel partly off the frame's top or
    // left still shows the right part of the plan.
    const std::uint32_t* src = &img.pixels[static_cast<std::size_t>(y - panel.y) * static_cast<std::size_t>(img.w)];
    std::uint32_t* dst = &fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width)];
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t v = src[x - panel.x];
      // A zero top byte marks a pixel the plan did not cover, and the page art stays visible
      // there.
      if ((v >> 24) != 0) dst[x] = v;
    }
  }

  const PlanViewParams p = plan_params(ui, space, map);
  const bool palette = pd.assets.palette.valid;
  const auto to_frame_x = [&](float world_x) {
    return static_cast<int>((world_x * p.zoom - static_cast<float>(p.scroll_x)) * p.scale) + panel.x;
  };
  const auto to_frame_y = [&](float world_y) {
    return static_cast<int>((world_y * p.zoom - static_cast<float>(p.scroll_y)) * p.scale) + panel.y;
  };
  // The dragged box, one pixel wide, clipped to the panel.
  if (ui.box_drag && palette) {
    const float cell = static_cast<float>(kWorldPerCell);
    const int bx0 = to_frame_x(static_cast<float>(std::min(ui.box_x0, ui.box_x1)) * cell);
    const int by0 = to_frame_y(static_cast<float>(std::min(ui.box_y0, ui.box_y1)) * cell);
    // The extra cell makes the box include its far corner: cells 4 to 6 span from 4 to 7 cell
    // widths, and a box of one cell still has an area.
    const int bx1 = to_frame_x(static_cast<float>(std::max(ui.box_x0, ui.box_x1) + 1) * cell);
    const int by1 = to_frame_y(static_cast<float>(std::max(ui.box_y0, ui.box_y1) + 1) * cell);
    const std::uint32_t colour = pd.assets.palette.colours[255] | 0xff000000u;
    const auto put = [&](int x, int y) {
      // Tests each pixel against the visible part of the panel, since the box may reach beyond the
      // view once converted.
      if (x >= x0 && x < x1 && y >= y0 && y < y1) fb.pixels[static_cast<std::size_t>(y) * fb.width + x] = colour;
    };
    for (int x = bx0; x < bx1; ++x) {
      put(x, by0);
      put(x, by1 - 1);
    }
    for (int y = by0; y < by1; ++y) {
      put(bx0, y);
      put(bx1 - 1, y);
    }
  }
  // The place label of this level.
  if (ui.place_label.shown && ui.place_label.level == ui.plan_level && palette) {
    const UiState::PlaceLabel& label = ui.place_label;
    draw_framed_text(fb, loaded_text_font(pd.assets), label.text, to_frame_x(label.x), to_frame_y(label.y), label.w,
                     label.h, {panel.x, panel.y, panel.w, panel.h}, pd.assets);
  }

  // The strip of buttons.
  const assets::SpriteBank* strip = interface_bank(pd.assets.ui_640, "MapScreen.spr");
  // Without this sheet only the buttons are left out; the plan, box and label are already painted.
  if (strip == nullptr) return;
  const assets::SpriteBank* left = interface_bank(pd.assets.ui_640, "LieutenantsLeftScreen.spr");
  const bool hi = space.hires != 0;
  const auto at = [&](const assets::SpriteBank* bank, int frame, int x, int y) {
    pd.sprite(bank, frame, static_cast<int>(static_cast<float>(x) * space.scale) + space.ox,
                static_cast<int>(static_cast<float>(y) * space.scale) + space.oy, false);
  };
  at(left, 62, hi ? 718 : 578, hi ? 48 : 40);
  at(strip, 0, strip_x(space), hi ? 52 : 39);
  const int bw = button_w(space);
  const int bh = button_h(space);
  for (int row = 0; row < 3; ++row) {
    // The same rectangle that layout() registers, so the highlight matches the area that can be
    // pressed. The first two rows also stay lit for the current level, while the headquarters
    // button lights only under the pointer.
    const WidgetRect r = art_rect(space, strip_x(space), strip_y(space, row), bw, bh);
    const bool hovered = rect_contains(cx, cy, r.x, r.y, r.w, r.h);
    if (hovered || (row < 2 && ui.plan_level == row + 1))
      at(strip, row + 1, strip_x(space) + (hi ? 4 : 3), strip_y(space, row));
  }
  at(strip, 7, overlay_x(space), hi ? 175 : 137);
  // Lit from the flags rather than the pointer, so several overlays can show as on at once; their
  // frames follow from 8 in button order.
  for (int j = 0; j < kOverlayCount; ++j)
    if ((ui.overlay_flags & kOverlayBits[static_cast<std::size_t>(j)]) != 0)
      at(strip, j + 8, overlay_x(space), overlay_y(space, j));
}

// Creates the page, hands it to the book and connects the pointer hooks. The reference stays valid
// after the move because only the owning pointer moves, but the hooks and the returned reference
// must not be used once the book has released the page. The press tracker is held by reference too
// and must outlive the hooks.
MapPage& install_map_page(BookScreen& book, const PressTracker& press) {
  auto owned = std::make_unique<MapPage>(book.context(), &book.booking_allowed);
  MapPage& page = *owned;
  book.install(PageSlot::kMap, std::move(owned));
  book.hooks.map_track_drag = [&page](const PressTracker& p, float x, float y, bool held) {
    // The hover hook takes no position and reads these two fields, so the drag hook has to run
    // first for it to see the current pointer.
    page.pointer_x_ = x;
    page.pointer_y_ = y;
    return page.track_drag(page.space_, p.press_x, p.press_y, x, y, p.dragging, p.released, held);
  };
  book.hooks.map_track_hover = [&page, &press](bool nothing_over) {
    page.track_hover(page.space_, page.pointer_x_, page.pointer_y_, press.held, nothing_over);
  };
  return page;
}

}  // namespace vyr::game::ui::book
