#pragma once
#include <string>

namespace vyr::platform {

// A modal error box with no parent window; returns whether it could be shown.
bool show_message_box(const std::string& title, const std::string& text);

}  // namespace vyr::platform
