/*
 * Passes layout, drawing, hover and clicks on to the windows, skipping empty slots. A taken click
 * may reorder the stack, which later drawing and pointer queries then follow.
 */
#include "game/ui/layer_stack.h"

#include <algorithm>

namespace vyr::game::ui {

void LayerStack::layout(const FrameContext& ctx) {
  for (Screen* layer : layers)
    if (layer != nullptr) layer->layout(ctx);
}

void LayerStack::draw(const FrameContext& ctx) {
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Screen* layer = layers[*it]) layer->draw(ctx);
}

int LayerStack::hover(const FrameContext& ctx, float x, float y) {
  for (const std::uint8_t slot : order) {
    Screen* layer = layers[slot];
    if (layer == nullptr) continue;
    const int cursor = layer->hover(ctx, x, y);
    // A window that answers the default lets the ones below choose.
    if (cursor >= 0 && cursor != kDefaultCursor) return cursor;
  }
  return kDefaultCursor;
}

LayerStack::ClickResult LayerStack::click(const FrameContext& ctx, float x, float y) {
  for (std::size_t q = 0; q < order.size(); ++q) {
    const std::uint8_t slot = order[q];
    Screen* layer = layers[slot];
    if (layer == nullptr || !layer->click(ctx, x, y)) continue;
    if (is_raisable(slot)) {
      // Rotating moves the clicked slot to the first unpinned place and keeps the others in
      // sequence: in the initial order, a click on slot 2 turns 3, 1, 4, 2 into 2, 3, 1, 4.
      const auto first_unpinned = std::find_if(order.begin(), order.end(), [](std::uint8_t s) { return !is_pinned(s); });
      const auto taken = order.begin() + static_cast<std::ptrdiff_t>(q);
      if (first_unpinned < taken) std::rotate(first_unpinned, taken, taken + 1);
    }
    return {slot, true};
  }
  return {};
}

}  // namespace vyr::game::ui
