#pragma once
// Debug switches of the run read from the environment, each read once.
namespace vyr::game {

// VYR_CURSOR_DEBUG is set, to anything.
bool cursor_debug_enabled();
// VYR_PERF holds at most 7 characters, is not empty and does not begin
// with '0'.
bool perf_enabled();

}  // namespace vyr::game
