#pragma once
// Opening a file:// address with the system's viewer.
#include <string>

namespace vyr::platform {

// Refuses anything but a plain file:// address (no blank, quote, angle
// bracket, backslash or control byte) with "not a plain file:// URL";
// otherwise asks the system and leaves its reason in error on failure.
bool open_file_url(const std::string& url, std::string& error);

}  // namespace vyr::platform
