/*
 * Splits text into numbers and fields by moving pos forward, never back. Both readers pass blanks
 * and comment lines first and swallow the blanks after their token, line ends included, so after
 * the last token of a line the cursor already stands on a later one. A "#" starts a comment only
 * where a token could begin; inside a field it is plain text.
 */
#include "data/art/text_cursor.h"

namespace vyr::assets {
namespace {

bool is_blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void TextCursor::skip_line() {
  while (pos < size) {
    const char c = data[pos++];
    if (c == '\n') return;
    if (c == '\r') {
      if (pos < size) ++pos;  // the character after a CR goes with it
      return;
    }
  }
}

bool TextCursor::skip_blank() {
  while (pos < size) {
    const char c = data[pos];
    if (is_blank(c)) {
      ++pos;
    } else if (c == '#') {
      skip_line();
    } else {
      return true;
    }
  }
  return false;
}

bool TextCursor::read_field(std::string& out) {
  out.clear();
  if (!skip_blank()) return false;
  const std::size_t start = pos;
  while (pos < size && data[pos] != '\t' && data[pos] != '\n' && data[pos] != '\r') ++pos;
  out.assign(data + start, pos - start);
  while (pos < size && is_blank(data[pos])) ++pos;
  return true;
}

bool TextCursor::read_int(int& out) {
  out = 0;
  if (!skip_blank()) return false;
  bool negative = false;
  if (data[pos] == '-') {
    negative = true;
    ++pos;
  }
  if (pos < size && !is_blank(data[pos]) && !is_digit(data[pos])) {
    ++pos;
    return false;
  }
  std::uint32_t value = 0;
  while (pos < size && is_digit(data[pos])) value = value * 10u + static_cast<std::uint32_t>(data[pos++] - '0');
  // The negation is done unsigned, where wrap-around is defined: 5 becomes 0xFFFFFFFB, which the
  // cast turns into -5.
  if (negative) value = 0u - value;
  out = static_cast<int>(value);
  while (pos < size && is_blank(data[pos])) ++pos;
  return true;
}

}  // namespace vyr::assets
