#pragma once
// Opening a file:// or https:// address with the system's viewer or browser.
#include <string>

namespace vyr::platform {

// Refuses anything but a plain file:// address (no blank, quote, angle
// bracket, backslash or control byte) with "not a plain file:// URL";
// otherwise asks the system and leaves its reason in error on failure.
bool open_file_url(const std::string& url, std::string& error);

// An address open_https_url hands on: longer than "https://", beginning with
// it in lower case, and free of blanks, quotes, angle brackets and backslashes.
bool plain_https_url(const std::string& url);
// Asks the system's browser to open a plain https:// address; false when
// refused or when the system did not accept it.
bool open_https_url(const std::string& url);

}  // namespace vyr::platform
