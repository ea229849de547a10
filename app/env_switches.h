#pragma once
// Debug switches of the run read from the environment, each read once.
#include <string>

namespace vyr::game {

// VYR_CURSOR_DEBUG is set, to anything.
bool cursor_debug_enabled();
// VYR_PERF holds at most 7 characters, is not empty and does not begin
// with '0'.
bool perf_enabled();
// VYR_LAYOUT, the layout-override file: empty when unset, empty or 512
// bytes long or more.
std::string layout_override_path();

}  // namespace vyr::game
