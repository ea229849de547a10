#pragma once
// The clickable rectangles that pages and windows lay out every frame, and
// the list that answers which of them lies under a point.
#include <cstdint>
#include <functional>
#include <vector>

namespace vyr::game::ui {

// A rectangle in frame pixels; the right and bottom edges are outside.
struct WidgetRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
};

// Built afresh by every layout pass; nothing in it outlives the frame, so a
// callback only changes state that lives elsewhere.
struct Widget {
  WidgetRect rect;
  std::int32_t id = 0;
  bool hot = false;
  std::function<void()> on_click;
  std::int32_t value = -1;
  // An inactive widget still takes hit tests; it only does not count as live
  // for the cursor.
  bool active = true;
  // When set, a point inside the rectangle hits only where this accepts it;
  // it is given the point in the list's own coordinates.
  std::function<bool(int, int)> hit_mask;
  // Run by a page's own per-frame step when a press-and-release button
  // is let go over it.
  std::function<void()> on_release;
};

// True when (x, y) lies in the rectangle, compared in floating point.
bool rect_contains(float x, float y, std::int32_t rx, std::int32_t ry, std::int32_t w, std::int32_t h);

// Insertion order is hit order: the earlier widget wins where rectangles
// overlap.
class WidgetList {
 public:
  // Appends a widget (not hot, active, no mask, no second action); the
  // reference stays valid until the next add.
  Widget& add(std::int32_t id, const WidgetRect& rect, std::function<void()> on_click, std::int32_t value = -1);

  // The first widget whose rectangle, moved by (ox, oy), holds the point and
  // whose mask, if any, accepts it; null when none does.
  const Widget* hit(float x, float y, std::int32_t ox = 0, std::int32_t oy = 0) const;
  Widget* hit(float x, float y, std::int32_t ox = 0, std::int32_t oy = 0);

  void clear() { widgets_.clear(); }
  bool empty() const { return widgets_.empty(); }
  std::size_t size() const { return widgets_.size(); }
  const std::vector<Widget>& widgets() const { return widgets_; }
  std::vector<Widget>& widgets() { return widgets_; }

 private:
  std::vector<Widget> widgets_;
};

}  // namespace vyr::game::ui
