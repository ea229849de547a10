/*
 * Moves the player between the street, the City Plan and the Rooftop view, carrying the camera
 * position and the layer flags along. Each hook checks the views, map and pass data it needs and
 * does nothing, or only part of its work, when they are absent. Flags pass directly from view to
 * view, and go through the remembered word when a view is opened from the street or left for it.
 */
#include "game/ui/street/plan_hooks.h"

#include <algorithm>

#include "core/world/world.h"
#include "game/ui/plan_views.h"
#include "game/ui/street/street_screen.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"

namespace vyr::game::ui {

std::uint32_t RememberedPlanFlags::for_opening(const StreetRenderer* current) {
  // Storing 0 together with the new renderer means a later opening over that street no longer sees
  // the old word.
  if (renderer != current) keep(current, 0);
  return flags;
}

void RememberedPlanFlags::keep(const StreetRenderer* current, std::uint32_t word) {
  renderer = current;
  flags = word;
}

float PlanHooks::scale() const { return static_cast<float>(std::max(1, street.ui_scale)); }

// Needs a camera; both hooks that call it check for one first. Column 3 gives 3 * 96 + 48 = 336,
// the middle of the cell.
void PlanHooks::focus_cell(int& wx, int& wy) const {
  constexpr int kCell = 96;
  int col = 0, row = 0;
  PlanView::pointer_cell(pass.camera->x, pass.camera->y, col, row);
  wx = col * kCell + kCell / 2;
  wy = row * kCell + kCell / 2;
}

void PlanHooks::move_focus(int x, int y) const {
  if (pass.camera == nullptr) return;
  const ScreenPoint p = iso_point(x, y);
  pass.camera->x = p.x;
  pass.camera->y = p.y;
}

void PlanHooks::city_plan_hook() {
  PlanView* plan = street.city_plan_view;
  RooftopView* roof = street.rooftop_view;
  const core::CellMap* map = street.world != nullptr ? street.world->city_map() : nullptr;
  if (plan == nullptr || map == nullptr || street.renderer == nullptr || plan->open || pass.frame == nullptr ||
      pass.camera == nullptr)
    return;
  const int w = pass.frame->width;
  const int h = pass.frame->height;
  if (roof != nullptr && roof->open) {
    int wx = 0, wy = 0;
    // The anchor and flags are read while the Rooftop view is still open, and it closes only once
    // the plan has taken them over.
    roof->anchor(w, h, scale(), wx, wy);
    plan->flags = roof->flags;
    plan->open_city_plan(*map, wx, wy, w, h, scale(), kPlanFromRooftop);
    roof->close_view();
  } else {
    int wx = 0, wy = 0;
    focus_cell(wx, wy);
    plan->flags = remembered.for_opening(street.renderer);
    plan->open_city_plan(*map, wx, wy, w, h, scale(), kPlanFromStreet);
  }
  plan->renderer = street.renderer;
}

void PlanHooks::plan_view_pick_hook(bool rooftop, int x, int y) {
  PlanView* plan = street.city_plan_view;
  RooftopView* roof = street.rooftop_view;
  if (plan == nullptr) return;
  // The word is taken before the plan closes. It is remembered for a return to the street, or
  // handed to the Rooftop view below.
  const std::uint32_t word = plan->flags;
  if (!rooftop) remembered.keep(street.renderer, word);
  plan->close_city_plan();
  move_focus(x, y);
  const core::CellMap* map = street.world != nullptr ? street.world->city_map() : nullptr;
  // By this point the plan is closed and the camera moved, so a missing map or view simply leaves
  // the player on the street.
  if (!rooftop || map == nullptr || roof == nullptr || pass.frame == nullptr) return;
  roof->flags = word;
  roof->open_view(*map, x, y, pass.frame->width, pass.frame->height, scale(), false);
  roof->renderer = street.renderer;
}

void PlanHooks::rooftop_view_hook() {
  RooftopView* roof = street.rooftop_view;
  const core::CellMap* map = street.world != nullptr ? street.world->city_map() : nullptr;
  if (roof == nullptr || map == nullptr || street.renderer == nullptr || pass.frame == nullptr ||
      pass.camera == nullptr)
    return;
  int wx = 0, wy = 0;
  focus_cell(wx, wy);
  roof->flags = remembered.for_opening(street.renderer);
  roof->open_view(*map, wx, wy, pass.frame->width, pass.frame->height, scale(), true);
  roof->renderer = street.renderer;
}

void PlanHooks::plan_pick_hook(int x, int y) {
  RooftopView* roof = street.rooftop_view;
  move_focus(x, y);
  if (roof == nullptr) return;
  // Kept before the view closes, so the next opening over this renderer starts with the same
  // layers.
  remembered.keep(street.renderer, roof->flags);
  roof->close_view();
}

}  // namespace vyr::game::ui
