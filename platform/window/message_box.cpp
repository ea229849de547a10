/*
 * Passes the request straight to the SDL layer, which keeps SDL headers away from callers.
 */
#include "platform/window/message_box.h"

#include "platform/window/sdl_compat.h"

namespace vyr::platform {

bool show_message_box(const std::string& title, const std::string& text) {
  return sdl::show_error_box(title, text);
}

}  // namespace vyr::platform
