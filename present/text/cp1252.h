#pragma once
// Interface text is single-byte Windows-1252; names that arrive as wide or
// UTF-8 strings are brought into that form here. Anything the code page
// cannot show becomes "?".
#include <string>
#include <string_view>

namespace vyr::game {

std::string utf8_to_cp1252(std::string_view utf8);

// Wide text (UTF-16, or UTF-32 where wchar_t is 32 bits) to UTF-8, then to
// Windows-1252.
std::string to_display_text(std::wstring_view wide);

}  // namespace vyr::game
