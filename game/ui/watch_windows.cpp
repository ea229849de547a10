/*
 * Places, moves, resizes, hit-tests and paints the watch windows, and works out which unit a
 * watched person's order buttons act on. The windows vector is the shared state and its order is
 * the stacking order, so input walks it from the back and painting from the front. A press passes
 * through top_hit, which names a window and a region, and click then starts a drag, sends an order
 * or closes the window. track_pointer carries a started drag on from frame to frame, and it also
 * needs tick to advance the clock for its double-click timing. Window positions are stored in
 * frame pixels while sizes and anchors are in design pixels, so most steps divide or multiply by
 * the scale s. Entity ids are 1-based and store indices 0-based, hence the many "entity - 1".
 */
#include "game/ui/watch_windows.h"

#include <algorithm>
#include <cmath>

#include "core/ai/person_roles.h"
#include "core/orders/order_system.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"

namespace vyr::game::ui {

namespace {

using core::ai_roles::kBoss;
using core::ai_roles::kHood;
using core::ai_roles::kLieutenant;
// The first spot tried for a new window, in design pixels: 124 wide (128 - 4) and 263 high (310 -
// 47).
constexpr int kFirstPlaceLeft = 4;
constexpr int kFirstPlaceTop = 47;
constexpr int kFirstPlaceRight = 128;
constexpr int kFirstPlaceBottom = 310;
// Added to the blocking window's right edge before left moves on by one, so later windows in a row
// come out 120 wide.
constexpr int kNextPlaceWidth = 121;
constexpr int kRowStep = 10;
constexpr int kDefaultStripWidth = 128;
constexpr double kBlinkSeconds = 0.4;
constexpr int kTitleGlyph = 141;
constexpr int kTitleEntry = 255;
// Cursor ids.
constexpr int kCursorButton = 8;
constexpr int kCursorInactive = 9;
constexpr int kCursorView = 10;
constexpr int kCursorTitle = 11;
constexpr int kCursorHorizontal = 12;
constexpr int kCursorVertical = 13;
constexpr int kCursorDiagonal = 14;
constexpr int kCursorAntiDiagonal = 15;

// Takes a 0-based index. Null covers both an index past the end and an entity of another category;
// a dead person is still returned, so callers test that themselves.
const core::Entity* person_at(const core::EntityStore& store, std::uint64_t index) {
  if (index >= store.size()) return nullptr;
  const core::Entity& e = store.entities[index];
  return e.category == core::kCategoryPerson ? &e : nullptr;
}

// Gives -1 for a region that is neither the title nor a frame edge, which hover relies on to fall
// back to the button cursor.
int cursor_of_region(int region) {
  switch (region) {
    case kHitTopLeft:
    case kHitBottomRight:
      return kCursorDiagonal;
    case kHitBottomLeft:
    case kHitTopRight:
      return kCursorAntiDiagonal;
    case kHitLeft:
    case kHitRight:
      return kCursorHorizontal;
    case kHitTop:
    case kHitBottom:
      return kCursorVertical;
    case kHitTitle:
      return kCursorTitle;
    default:
      return -1;
  }
}

}  // namespace

// The result is a signed 0-based index so that -1 can mean none. A crew leader's index is not
// checked against the store's size here, so callers must do it before indexing.
std::int64_t commanding_unit(const core::EntityStore& store, std::uint64_t person) {
  const core::Entity* e = person_at(store, person);
  if (e == nullptr) return -1;
  // crew_leader_id is a 1-based id with 0 for none: id 7 gives index 6.
  const auto leader = [&]() -> std::int64_t {
    return e->crew_leader_id != 0 ? static_cast<std::int64_t>(e->crew_leader_id) - 1 : -1;
  };
  switch (e->subtype) {
    case kLieutenant:
      return static_cast<std::int64_t>(person);
    case kHood:
      return leader();
    case kBoss:
      return core::command_chain_root(store, core::entity_id(person)) == core::entity_id(person)
                 ? static_cast<std::int64_t>(person)
                 : leader();
    default:
      return -1;
  }
}

// A unit index or vehicle id beyond the store falls back a step, to the person or to the unit on
// foot, so the views keep something to follow.
std::uint64_t watch_follow_index(const core::EntityStore& store, std::uint64_t person) {
  const std::int64_t unit = commanding_unit(store, person);
  if (unit < 0 || static_cast<std::uint64_t>(unit) >= store.size()) return person;
  const core::Entity& u = store.entities[static_cast<std::size_t>(unit)];
  if (u.alive != 0 && u.rides_vehicle() && u.vehicle <= store.size()) return u.vehicle - 1;
  return static_cast<std::uint64_t>(unit);
}

// Slots 0 to 2 match region - kSkipButton, which hit and click use as the index. Every early
// return leaves the whole strip disabled: no commanding unit, a unit of another gang, one arrested
// or held, or one without a current order.
std::array<int, 3> order_button_states(core::World& world, std::uint64_t person) {
  std::array<int, 3> out{kButtonDisabled, kButtonDisabled, kButtonDisabled};
  const std::int64_t unit = commanding_unit(world.entities, person);
  if (unit < 0) return out;
  const core::Entity* u = person_at(world.entities, static_cast<std::uint64_t>(unit));
  if (u == nullptr || u->gang != WorldFacts::human_gang(world) || core::arrested_or_held(*u)) return out;
  const core::Order* order = world.orders.current_order(static_cast<std::uint64_t>(unit));
  if (order == nullptr) return out;
  // Skip goes dead once the unit is already returning to base, hold shows as pressed while it
  // stands, and guard needs it to be riding a vehicle.
  out[0] = order->kind == core::order_kind::kReturnToBase ? kButtonDisabled : kButtonEnabled;
  out[1] = order->kind == core::order_kind::kStand ? kButtonOn : kButtonEnabled;
  out[2] = u->rides_vehicle() ? kButtonEnabled : kButtonDisabled;
  return out;
}

// Hit testing needs a width even when the icon bank is absent or too short, so a fixed one stands
// in then.
int WatchWindows::strip_width() const {
  const std::optional<assets::SpriteBank>& icons = assets_.window_icons;
  return icons && icons->size() > kStripFrame ? (*icons)[kStripFrame].w : kDefaultStripWidth;
}

// Takes the 1-based id. The subtype test is a range, so it depends on the numeric order of the
// role constants from kLawyer to kBoss.
bool WatchWindows::watched_as_own(std::uint32_t entity) const {
  const core::Entity* e = world_.entities.find(entity);
  return e != nullptr && e->category == core::kCategoryPerson && e->gang == WorldFacts::human_gang(world_) &&
         e->subtype >= core::ai_roles::kLawyer && e->subtype <= kBoss;
}

// frame_w and frame_h must be in design pixels, since they are compared with the unscaled
// rectangle. A person who already has a window gets no second one, and that window is neither
// raised nor marked again.
void WatchWindows::add_watch(std::uint32_t entity, int frame_w, int frame_h, int s) {
  s = std::max(s, 1);
  for (const WatchWindow& w : windows)
    if (w.entity == entity) return;
  int left = kFirstPlaceLeft, top = kFirstPlaceTop, right = kFirstPlaceRight, bottom = kFirstPlaceBottom;
  bool found = false;
  // With the list full the search is skipped and found stays false, which leads to reusing the
  // oldest window below.
  if (windows.size() < kMaxWindows) {
    for (int tries = 0; tries < kPlaceTries && !found; ++tries) {
      const WatchWindow* in_way = nullptr;
      int in_way_right = 0;
      for (const WatchWindow& w : windows) {
        const int x0 = static_cast<int>(w.x) / s;
        const int y0 = static_cast<int>(w.y) / s;
        // The outer frame is 8 wider and 25 higher than the client. The overlap test is inclusive,
        // so rectangles that merely touch count as blocked.
        const int x1 = x0 + w.w + 8;
        const int y1 = y0 + w.h + 25;
        if (left <= x1 && right >= x0 && top <= y1 && bottom >= y0) {
          in_way = &w;
          in_way_right = x1;
          break;
        }
      }
      if (in_way == nullptr) {
        found = true;
        break;
      }
      // Jump just past the blocking window. One at x 4 with width 124 ends at 136, so the next try
      // spans 137 to 257. If that passes the frame's right side, the search starts again at the
      // left edge, ten rows lower.
      left = in_way_right;
      right = left + kNextPlaceWidth;
      if (frame_w < right) {
        top += kRowStep;
        bottom += kRowStep;
        left = kFirstPlaceLeft;
        right = kFirstPlaceRight;
      } else {
        left += 1;
      }
    }
  }
  const bool own = watched_as_own(entity);
  // The search itself does not look at the bottom of the frame, so a spot found too low is turned
  // down here and the oldest window is reused instead.
  if (found && bottom <= frame_h) {
    WatchWindow w;
    w.entity = entity;
    w.x = static_cast<float>(floor4(left) * s);
    w.y = static_cast<float>(top * s);
    w.w = floor4(right - left);
    w.h = bottom - top;
    if (own) refresh_caption(w);
    windows.push_back(std::move(w));
  } else if (!windows.empty()) {
    // The oldest window follows the new person; the old one stays marked.
    WatchWindow w = std::move(windows.front());
    windows.erase(windows.begin());
    // Position, size and map mode carry over to the new person; drag state, skill box and caption
    // belonged to the old one and must be cleared. Appending it afterwards puts it on top.
    w.entity = entity;
    w.dragging = false;
    w.resize_region = 0;
    w.left = w.right = w.top = w.bottom = false;
    w.details_shown = false;
    w.details.clear();
    w.caption.reset();
    w.caption_line.clear();
    w.has_caption = false;
    w.caption_height = 0;
    if (own) refresh_caption(w);
    windows.push_back(std::move(w));
  } else {
    // No room and no window to reuse: nothing opens, so the person must not be marked either.
    return;
  }
  if (on_mark && entity != 0) on_mark(entity - 1, true);
}

void WatchWindows::remove_at(std::size_t index) {
  if (index >= windows.size()) return;
  const std::uint32_t entity = windows[index].entity;
  if (on_mark && entity != 0) on_mark(entity - 1, false);
  windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(index));
}

// Moves the window to the back of the vector, which is the top of the stack. Indices and
// references taken earlier no longer fit afterwards, so callers go on with the last element. The
// top window or a bad index is left as is.
void WatchWindows::raise(std::size_t index) {
  if (index + 1 >= windows.size()) return;
  WatchWindow w = std::move(windows[index]);
  windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(index));
  windows.push_back(std::move(w));
}

int WatchWindows::hit(const WatchWindow& window, int s, float px, float py) const {
  const int region = hit_test_window(s, static_cast<int>(window.x), static_cast<int>(window.y), window.w, window.h,
                                     kStripHeight, strip_width(), px, py);
  // A disabled order button is reported as plain strip, so one answer serves both sides: click
  // does nothing with it and hover shows the inactive cursor.
  if (region >= kSkipButton && region <= kGuardButton && window.entity != 0) {
    const std::array<int, 3> states = order_button_states(world_, window.entity - 1);
    if (states[static_cast<std::size_t>(region - kSkipButton)] == kButtonDisabled) return kHitStripRest;
  }
  return region;
}

// Searches from the last window down, so where windows overlap the topmost answers. region is
// written in both outcomes.
std::int64_t WatchWindows::top_hit(const FrameContext& ctx, float px, float py, int& region) const {
  const int s = std::max(ctx.ui_scale, 1);
  for (std::size_t k = windows.size(); k-- > 0;) {
    region = hit(windows[k], s, px, py);
    if (region != kHitOutside) return static_cast<std::int64_t>(k);
  }
  region = kHitOutside;
  return -1;
}

// The list is asked first because draw paints it over the windows. Any press that lands on a
// window counts as taken, even where it has no effect.
bool WatchWindows::click(const FrameContext& ctx, float px, float py) {
  if (list_click(ctx, px, py)) return true;
  int region = 0;
  const std::int64_t k = top_hit(ctx, px, py, region);
  if (k < 0) return false;
  raise(static_cast<std::size_t>(k));
  const std::size_t index = windows.size() - 1;
  WatchWindow& w = windows[index];
  const int s = std::max(ctx.ui_scale, 1);
  if (region == kHitClient) {
    // The flag is set by track_pointer for the frame of the second press, so that must have run on
    // this press before click does.
    if (double_click_ && on_centre) on_centre(w.entity);
  } else if (region == kHitTitle || (region >= kHitTopLeft && region <= kHitBottom)) {
    if (region == kHitTitle) {
      w.dragging = true;
    } else {
      w.resize_region = region;
      // The edges to move are read from the pointer position, not from the region, and two may be
      // set at a corner. Right and bottom begin four design pixels inside the client's far edges:
      // at x 4, width 124 and scale 1 the client ends at 132 and right is set beyond 128.
      w.left = px < w.x + 4.0f * s;
      w.right = px > w.x + static_cast<float>(w.w * s);
      w.top = py < w.y + 4.0f * s;
      w.bottom = py > w.y + static_cast<float>((w.h + 17) * s);
    }
    w.pressed_region = region;
    w.anchor_x = static_cast<int>(px) / s;
    w.anchor_y = static_cast<int>(py) / s;
  } else if (region == kCentreButton) {
    if (on_centre) on_centre(w.entity);
  } else if (region == kViewButton) {
    w.map_mode = !w.map_mode;
  } else if (region >= kSkipButton && region <= kGuardButton) {
    if (w.entity != 0) {
      // The order goes to the commanding unit, not to the watched person: pressing hold on a
      // hood's window addresses his crew leader.
      const std::array<int, 3> states = order_button_states(world_, w.entity - 1);
      const std::int64_t unit = commanding_unit(world_.entities, w.entity - 1);
      if (states[static_cast<std::size_t>(region - kSkipButton)] != kButtonDisabled && unit >= 0 &&
          static_cast<std::uint64_t>(unit) < world_.entities.size() && on_order)
        on_order(region, static_cast<std::uint64_t>(unit));
    }
  } else if (region == kHitClose) {
    // This erases the element w refers to, so w must not be used after it.
    remove_at(index);
  }
  return true;
}

bool WatchWindows::pointer(const FrameContext& ctx, platform::InputFrame& input) {
  bool taken = false;
  int region = 0;
  const std::int64_t k = top_hit(ctx, input.mouse_x, input.mouse_y, region);
  if (input.right_click && k >= 0) {
    raise(static_cast<std::size_t>(k));
    WatchWindow& w = windows.back();
    if (region == kHitClient) {
      if (w.details_shown) {
        w.details_shown = false;
      } else if (w.entity != 0) {
        // The skill lines are read once, when the box opens. An empty result keeps the box shut.
        w.details = skill_lines(world_, w.entity - 1);
        w.details_shown = !w.details.empty();
      }
    }
    taken = true;
  }
  // Worked out afresh on each call, so panning resumes when the held pointer leaves the windows.
  // The input is cleared in place, which works just for code that reads it after this call.
  right_held_ = input.right_held && k >= 0;
  if (right_held_) {
    input.right_held = false;
    input.pan_x = 0.0f;
    input.pan_y = 0.0f;
  }
  return taken;
}

// Must run once per frame with the clock kept going by tick. left_click counts as pressed too, so
// a press and release within one frame is still noticed.
void WatchWindows::track_pointer(const platform::InputFrame& input, const FrameContext& ctx) {
  const bool pressed = input.left_held || input.left_click;
  // A release opens the time in which a second press makes a double click. After a double click
  // the release is ignored until block_end_, so a quick third press does not count as another.
  // With 500 ms: release at 1.1, press at 1.4 is a double click, and presses up to 3.4 start
  // nothing new.
  if (button_down_ && !pressed && clock_ > block_end_) {
    button_down_ = false;
    release_window_end_ = clock_ + double_click_time_;
  }
  double_click_ = false;
  if (!button_down_ && pressed) {
    button_down_ = true;
    if (clock_ < release_window_end_) {
      double_click_ = true;
      block_end_ = clock_ + double_click_block_;
    }
  }
  const int s = std::max(ctx.ui_scale, 1);
  const int frame_w = ctx.frame != nullptr ? ctx.frame->width / s : 0;
  const int frame_h = ctx.frame != nullptr ? ctx.frame->height / s : 0;
  const int px = static_cast<int>(std::floor(input.mouse_x / static_cast<float>(s)));
  const int py = static_cast<int>(std::floor(input.mouse_y / static_cast<float>(s)));
  for (WatchWindow& w : windows) {
    if (w.dragging) {
      const int old_x = w.anchor_x;
      const int old_y = w.anchor_y;
      w.anchor_x = px;
      w.anchor_y = py;
      const int y = std::clamp(py + static_cast<int>(w.y) / s - old_y, 0, std::max(frame_h, 0));
      // x snaps down to a multiple of 4, so the old pointer is snapped as well to keep the
      // remainder of a slow drag. With the window at 100 and the pointer going from 103 to 104,
      // this gives 104 + 100 - 100 = 104 and the window moves; subtracting 103 would give 101,
      // snap back to 100, and one-pixel steps would never move it.
      const int x = std::clamp(px + static_cast<int>(w.x) / s - floor4(old_x), -w.w, std::max(frame_w, -w.w));
      w.y = static_cast<float>(y * s);
      w.x = static_cast<float>(floor4(x) * s);
      w.w = floor4(w.w);
      if (w.has_caption) refresh_caption(w);
    }
    if (w.resize_region != 0) resize_step(w, px, py, frame_w, frame_h, s);
  }
  if (!input.left_held) {
    for (WatchWindow& w : windows) {
      w.dragging = false;
      if (w.resize_region == 0) continue;
      // The anchor is the last point the dragged edge accepted, so the pointer ends up where the
      // edge stopped.
      if (on_warp) on_warp(w.anchor_x, w.anchor_y);
      w.resize_region = 0;
      w.left = w.right = w.top = w.bottom = false;
    }
  }
}

// Works in design pixels throughout and converts only the stored position back. One call either
// adds an edge to the drag or applies the movement since the anchor, not both.
void WatchWindows::resize_step(WatchWindow& w, int px, int py, int frame_w, int frame_h, int s) {
  s = std::max(s, 1);
  const int X = static_cast<int>(w.x) / s;
  const int Y = static_cast<int>(w.y) / s;
  const int R = X + w.w + 8;
  const int B = Y + w.h + 25;
  const int q = floor4(px);
  // A side drag carried past a perpendicular edge takes that edge too.
  const auto grab = [&](bool& edge, int cx, int cy, int region) {
    edge = true;
    if (on_warp) on_warp(cx, cy);
    w.anchor_x = cx;
    w.anchor_y = cy;
    w.pressed_region = region;
  };
  // Lets a top drag pick up a side once the pointer reaches it. True means an edge was taken and
  // the caller must stop for this frame.
  const auto top_rule = [&]() {
    if (X >= q) {
      grab(w.left, X, Y, kHitTopLeft);
      return true;
    }
    if (!w.right && R <= q) {
      grab(w.right, R, Y, kHitTopRight);
      return true;
    }
    return false;
  };
  // For example, with Y 50 and h 200 the outer bottom B is 275, and a left drag that reaches row
  // 275 goes on as a bottom-left corner drag.
  if (w.left) {
    if (!w.bottom && py >= B) return grab(w.bottom, X, B, kHitBottomLeft);
    if (!w.top && py <= Y) return grab(w.top, X, Y, kHitTopLeft);
  }
  if (w.bottom && !w.left && !w.right) {
    if (X >= q) return grab(w.left, X, B, kHitBottomLeft);
    if (q >= R) return grab(w.right, R, B, kHitBottomRight);
  }
  if (w.top && !w.left && top_rule()) return;
  if (w.right) {
    if (!w.bottom && py >= B) return grab(w.bottom, R, B, kHitBottomRight);
    if (w.top) {
      if (top_rule()) return;
    } else if (py <= Y) {
      return grab(w.top, R, Y, kHitTopRight);
    }
  }
  int nx = X, ny = Y;
  int nw = w.right ? q + w.w - w.anchor_x : w.w;
  int nh = w.bottom ? py + w.h - w.anchor_y : w.h;
  // Moving the left edge changes position and width by opposite amounts, so the right edge stays
  // put: from x 100, width 120, anchor 100, a pointer at 92 gives x 92 and width 128, both ending
  // at 220. The top edge works the same way.
  if (w.left) {
    nx += q - w.anchor_x;
    nw += w.anchor_x - q;
  }
  if (w.top) {
    ny += py - w.anchor_y;
    nh += w.anchor_y - py;
  }
  // The axes are refused separately. A refused one keeps its position, size and anchor, and the
  // pointer is sent back to that anchor; otherwise it would drift away from the edge. At width 96,
  // pulling the right edge in from 200 to 196 would give 92, so the width stays 96.
  const bool limit_x = nw < kMinSize || nw > frame_w - 6;
  const bool limit_y = nh < kMinSize || nh > frame_h - 24;
  if (limit_x) {
    nx = X;
    nw = w.w;
  }
  if (limit_y) {
    ny = Y;
    nh = w.h;
  }
  if ((limit_x || limit_y) && on_warp) on_warp(limit_x ? w.anchor_x : px, limit_y ? w.anchor_y : py);
  if (!limit_x) w.anchor_x = q;
  if (!limit_y) w.anchor_y = py;
  w.h = nh;
  w.w = floor4(nw);
  w.y = static_cast<float>(ny * s);
  w.x = static_cast<float>(floor4(nx) * s);
  if (w.has_caption) refresh_caption(w);
}

void WatchWindows::tick(double dt) {
  clock_ += dt;
  for (WatchWindow& w : windows) {
    w.blink_timer -= dt;
    // The timer restarts instead of carrying the rest over, so a long frame flips the blink once.
    if (w.blink_timer < 0.0) {
      w.blink_timer = kBlinkSeconds;
      w.blink = !w.blink;
    }
    if (!watched_as_own(w.entity)) continue;
    // Comparing with the stored status limits the refresh to a missing or changed caption. The
    // ownership check above has already found the entity, so entity - 1 is a valid person here.
    if (!w.caption || facts_.task_status(w.entity - 1) != *w.caption) refresh_caption(w);
  }
}

int WatchWindows::hover(const FrameContext& ctx, float px, float py) {
  if (windows.empty()) return -1;
  // A running drag fixes the cursor wherever the pointer is, since it can leave the window.
  // pressed_region is used because resize_step changes it when an edge drag becomes a corner drag.
  for (const WatchWindow& w : windows) {
    if (w.dragging) return kCursorTitle;
    if (w.resize_region != 0) return cursor_of_region(w.pressed_region);
  }
  int region = 0;
  if (top_hit(ctx, px, py, region) < 0) return -1;
  if (region == kHitClient) return kCursorView;
  if (region == kHitStripRest) return kCursorInactive;
  const int edge = cursor_of_region(region);
  return edge >= 0 ? edge : kCursorButton;
}

void WatchWindows::draw(const FrameContext& ctx) {
  if (ctx.frame == nullptr) return;
  present::Framebuffer& fb = *ctx.frame;
  const int s = std::max(ctx.ui_scale, 1);
  // A changed frame size pulls windows back within its limits. The last size starts at -1, so the
  // first draw does this as well.
  if (fb.width != last_w_ || fb.height != last_h_) {
    const int W = fb.width / s;
    const int H = fb.height / s;
    for (WatchWindow& w : windows) {
      w.x = static_cast<float>(std::clamp(static_cast<int>(w.x) / s, -w.w, std::max(W, -w.w)) * s);
      w.y = static_cast<float>(std::clamp(static_cast<int>(w.y) / s, 0, std::max(H, 0)) * s);
    }
    last_w_ = fb.width;
    last_h_ = fb.height;
  }
  for (std::size_t k = 0; k < windows.size();) {
    const core::Entity* e = world_.entities.find(windows[k].entity);
    if (e == nullptr || e->category != core::kCategoryPerson || e->alive == 0) {
      // Removal also unmarks the person. k stays where it is because the next window slides into
      // this slot.
      remove_at(k);
      continue;
    }
    draw_window(ctx, windows[k]);
    ++k;
  }
  draw_list(ctx);
}

// Relies on draw having checked that the entity exists; the store is indexed here without another
// test.
void WatchWindows::draw_window(const FrameContext& ctx, WatchWindow& w) {
  present::Framebuffer& fb = *ctx.frame;
  const int s = std::max(ctx.ui_scale, 1);
  const int x = static_cast<int>(w.x);
  const int y = static_cast<int>(w.y);
  const std::uint64_t person = w.entity - 1;
  draw_window_frame(fb, assets_, s, x, y, w.w, w.h, {});
  if (assets_.palette.valid) {
    const core::Entity& e = world_.entities.entities[person];
    const bool glyph = e.gang == WorldFacts::human_gang(world_) && e.subtype >= kLieutenant &&
                       e.subtype <= kBoss && e.image_flag_a != 0 && !core::in_custody(e);
    std::string title(1, glyph ? static_cast<char>(kTitleGlyph) : ' ');
    std::string first, last;
    title += facts_.person_name(person, first, last) && !first.empty() && !last.empty()
                 ? short_person_name(first, last)
                 : facts_.person_label_text(person);
    draw_window_title(fb, assets_, s, x, y, w.w, title, palette_entry(assets_, kTitleEntry));
  }
  // The strip: its first rows, at most the client's width, pixel by pixel.
  if (assets_.window_icons && assets_.window_icons->size() > kStripFrame) {
    const assets::Sprite& strip = (*assets_.window_icons)[kStripFrame];
    const int rows = std::min(strip.h, kStripHeight);
    const int cols = std::min(strip.w, w.w);
    // Guards the indexing below against a sprite with fewer pixels than its size claims. A
    // negative height is raised to 0 before the cast, which would otherwise make it huge.
    if (strip.pixels.size() >= static_cast<std::size_t>(strip.w) * static_cast<std::size_t>(std::max(strip.h, 0))) {
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const std::uint32_t p = strip.pixels[static_cast<std::size_t>(r * strip.w + c)];
          if ((p & present::kAlphaMask) != 0)
            fb.fill_rect(x + (4 + c) * s, y + (kTitleBarHeight + r) * s, s, s, p);
        }
    }
  }
  draw_caption(fb, s, w, x, y);
  // The client starts 21 rows below the window's top and the strip takes 24, which makes 45; the
  // caption pushes the view further down. At y 47, height 263, scale 1 and no caption the view
  // runs from row 92 to 331, cut at the frame's bottom.
  const int top = y + (45 + w.caption_height) * s;
  const int bottom = std::min(y + (w.h + 21) * s, fb.height);
  const std::uint64_t unit = watch_follow_index(world_.entities, person);
  if (w.map_mode) {
    draw_map_view(fb, s, w, unit, person, x, top, bottom);
  } else {
    draw_street_view(fb, s, w, unit, x, top, bottom);
    if (w.mirrored) draw_frame_ornament(fb, assets_, s, x + 4 * s, top, w.w * s);
  }
  if (w.details_shown) draw_skills(fb, s, w, x, top, bottom);
  // Has to follow the strip, since these looks are painted over its buttons.
  draw_state_looks(fb, s, w);
}

void WatchWindows::draw_state_looks(present::Framebuffer& fb, int s, const WatchWindow& w) const {
  if (!assets_.window_icons) return;
  const assets::SpriteBank& icons = *assets_.window_icons;
  const std::array<int, 3> states = order_button_states(world_, w.entity - 1);
  const int x = static_cast<int>(w.x);
  const int y = static_cast<int>(w.y);
  const int end = x + (4 + w.w) * s;
  // offset is the button's place in the strip, 24 design pixels apiece, so hold at 72 in a window
  // at x 8 and scale 2 starts at 8 + (4 + 72) * 2 = 160, plus the sprite's own scaled offset. end
  // is the client's right edge and is passed as the limit for narrow windows.
  const auto look = [&](std::size_t frame, int offset) {
    if (frame >= icons.size()) return;
    const assets::Sprite& f = icons[frame];
    if (f.w <= 0 || f.h <= 0) return;
    tile_sprite_strip(fb, f, x + (4 + offset + f.x) * s, y + (kTitleBarHeight + f.y) * s, s, end);
  };
  if (!w.map_mode) look(kStreetLookFrame, 24);
  // An enabled button gets no picture of its own; the strip's artwork underneath stays visible for
  // it.
  if (states[0] == kButtonDisabled) look(kSkipOffFrame, 48);
  if (states[1] == kButtonDisabled) look(kHoldOffFrame, 72);
  if (states[1] == kButtonOn) look(kHoldOnFrame, 72);
  if (states[2] == kButtonDisabled) look(kGuardOffFrame, 96);
}

}  // namespace vyr::game::ui
