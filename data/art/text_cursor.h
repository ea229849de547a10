#pragma once
// Forward reader over text bytes: numbers and tab- or line-ended fields,
// with blanks (tab, LF, CR, space) and "#" comment lines skipped between
// tokens. The text must outlive the cursor.
#include <cstdint>
#include <string>
#include <string_view>

namespace vyr::assets {

struct TextCursor {
  const char* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;

  explicit TextCursor(std::string_view text) : data(text.data()), size(text.size()) {}

  // Skips blanks and comment lines; true when a token character follows
  // (the cursor is left on it), false at the end of the text.
  bool skip_blank();
  // A field: the characters up to a tab, LF or CR (not included) or the end.
  bool read_field(std::string& out);
  // A decimal number with an optional "-"; 32-bit wrap-around. A non-digit
  // where the first digit should be is consumed and reads as false with 0.
  bool read_int(int& out);
  // Skips to the start of the next line (LF, or CR and whatever follows it).
  void skip_line();
};

}  // namespace vyr::assets
