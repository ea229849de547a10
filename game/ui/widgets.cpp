#include "game/ui/widgets.h"

#include <cmath>
#include <utility>

namespace vyr::game::ui {

namespace {

// In double: a 32-bit corner plus its size and an origin stays exact there.
bool contains(double px, double py, double rx, double ry, double w, double h) {
  return px >= rx && px < rx + w && py >= ry && py < ry + h;
}

}  // namespace

bool rect_contains(float x, float y, std::int32_t rx, std::int32_t ry, std::int32_t w, std::int32_t h) {
  return contains(x, y, rx, ry, w, h);
}

Widget& WidgetList::add(std::int32_t id, const WidgetRect& rect, std::function<void()> on_click, std::int32_t value) {
  Widget& widget = widgets_.emplace_back();
  widget.rect = rect;
  widget.id = id;
  widget.on_click = std::move(on_click);
  widget.value = value;
  return widget;
}

Widget* WidgetList::hit(float x, float y, std::int32_t ox, std::int32_t oy) {
  return const_cast<Widget*>(std::as_const(*this).hit(x, y, ox, oy));
}

const Widget* WidgetList::hit(float x, float y, std::int32_t ox, std::int32_t oy) const {
  for (const Widget& widget : widgets_) {
    const WidgetRect& r = widget.rect;
    if (!contains(x, y, double(r.x) + ox, double(r.y) + oy, r.w, r.h)) continue;
    if (!widget.hit_mask) return &widget;
    // The mask reads the point in the list's own coordinates, not the
    // widget's corner.
    const int mx = int(std::trunc(x)) - ox;
    const int my = int(std::trunc(y)) - oy;
    if (widget.hit_mask(mx, my)) return &widget;
  }
  return nullptr;
}

}  // namespace vyr::game::ui
