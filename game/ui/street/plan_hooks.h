#pragma once
// How the running game opens and leaves the street's two map overlays: the
// plan key opens the City Plan and the view key the Rooftop view on the
// cell under the street camera's focus; a pick on either view sends the
// camera there, or opens the Rooftop view at the picked spot. The layer
// flags the player set on a view are remembered when he goes back to the
// street and come back with the next view he opens over the same street.
#include <cstdint>

#include "app/frame_context.h"

namespace vyr::game {
class StreetRenderer;
}

namespace vyr::game::ui {

class StreetScreen;

// The flag word of the last view left for the street, and the street it
// was left for.
struct RememberedPlanFlags {
  const StreetRenderer* renderer = nullptr;
  std::uint32_t flags = 0;

  // The word a view opening over `current` takes; one kept for another
  // street (a game loaded meanwhile) starts over at 0.
  std::uint32_t for_opening(const StreetRenderer* current);
  void keep(const StreetRenderer* current, std::uint32_t word);
};

// The four plan hooks over the street screen's world, renderer and views.
// The pass context gives the camera and the frame the views are sized to;
// the owner sets it every pass before the street's input runs.
struct PlanHooks {
  explicit PlanHooks(StreetScreen& street) : street(street) {}

  // The plan key: the City Plan, from the open Rooftop view on its centre
  // (which then closes), else on the camera's cell.
  void city_plan_hook();
  // A pick on the City Plan: it closes and the camera goes to the picked
  // world position, where the Rooftop view opens when `rooftop` is set.
  void plan_view_pick_hook(bool rooftop, int x, int y);
  // The view key: the Rooftop view on the camera's cell.
  void rooftop_view_hook();
  // A pick on the Rooftop view: it closes and the camera goes there.
  void plan_pick_hook(int x, int y);

  StreetScreen& street;
  RememberedPlanFlags remembered;
  FrameContext pass;

 private:
  // The world position of the centre of the cell under the camera's focus.
  void focus_cell(int& wx, int& wy) const;
  void move_focus(int x, int y) const;
  float scale() const;
};

}  // namespace vyr::game::ui
