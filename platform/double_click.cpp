#include "platform/double_click.h"

#include <SDL.h>

#include <charconv>
#include <cstring>

namespace vyr::platform {

std::uint32_t double_click_ms(const HintLookup& lookup) {
  const char* text = lookup ? lookup("SDL_MOUSE_DOUBLE_CLICK_TIME") : nullptr;
  if (text == nullptr) return kDefaultDoubleClickMs;
  const char* end = text + std::strlen(text);
  std::uint32_t ms = 0;
  const auto [stop, error] = std::from_chars(text, end, ms);
  // Anything but one whole positive number (a sign, a fraction, trailing text,
  // a value beyond 32 bits) is not a time the system reported.
  if (error != std::errc{} || stop != end || ms == 0) return kDefaultDoubleClickMs;
  return ms;
}

std::uint32_t double_click_ms() {
  return double_click_ms([](const char* name) { return SDL_GetHint(name); });
}

}  // namespace vyr::platform
