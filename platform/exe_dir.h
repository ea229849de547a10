#pragma once
// The full path of the running executable.
#include <filesystem>

namespace vyr::platform {

// Read from /proc/self/exe into a buffer that starts at 260 bytes and doubles
// while the answer fills it, up to 32768; empty when the call fails or the
// path does not fit.
std::filesystem::path executable_path();

}  // namespace vyr::platform
