#pragma once
// The system's double-click time. SDL has no query for it, so the value comes
// from SDL's double-click hint "SDL_MOUSE_DOUBLE_CLICK_TIME" (which SDL also
// reads from the environment variable of that name) when it holds a positive
// whole number of milliseconds; otherwise, and when the system reports 0, the
// Windows default of 500 ms.
#include <cstdint>
#include <functional>

namespace vyr::platform {

inline constexpr std::uint32_t kDefaultDoubleClickMs = 500;

// Looks up one hint's text; null when it is not set.
using HintLookup = std::function<const char*(const char*)>;

// The double-click time that a hint table reports.
std::uint32_t double_click_ms(const HintLookup& lookup);
// The same over SDL's hints.
std::uint32_t double_click_ms();

}  // namespace vyr::platform
