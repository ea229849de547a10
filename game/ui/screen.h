#pragma once
// The base of every screen and window: a widget list and the four
// operations the frame loop drives.
#include "app/frame_context.h"
#include "game/ui/widgets.h"

namespace vyr::game::ui {

class Screen {
 public:
  virtual ~Screen() = default;
  // Builds the frame's widgets; a screen without lasting widgets keeps none.
  virtual void layout(const FrameContext& /*ctx*/) {}
  virtual void draw(const FrameContext& ctx) = 0;
  // The cursor this screen asks for at the point; -1 when it has no opinion.
  virtual int hover(const FrameContext& /*ctx*/, float /*x*/, float /*y*/) { return -1; }
  // True when the screen took the click.
  virtual bool click(const FrameContext& /*ctx*/, float /*x*/, float /*y*/) { return false; }

  WidgetList& widgets() { return widgets_; }
  const WidgetList& widgets() const { return widgets_; }

 protected:
  WidgetList widgets_;
};

}  // namespace vyr::game::ui
