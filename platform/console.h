#pragma once
// Console attachment for a program started without one. A POSIX process
// always inherits its parent's standard streams, so there is nothing to
// attach to; the run log handles streams that were closed.
namespace vyr::platform {

// True when a parent console was attached and the standard streams reopened
// on it; here never.
bool attach_parent_console();

}  // namespace vyr::platform
