/*
 * Recases single-byte text, writes dollar amounts and lays out a person's label and name. Nothing
 * here keeps state between calls. Both case changes rely on Latin-1 placing a capital 32 below its
 * small letter, so UTF-8 input would be altered byte by byte.
 */
#include "core/news/news_text.h"

#include <algorithm>
#include <cstdio>

namespace vyr::core {

namespace {

bool is_capital(unsigned char c) {
  // The gap at 0xD7 is the multiplication sign, which has no small form.
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE);
}

bool ends_word(unsigned char c) { return c == ' ' || c == ',' || c == '-' || c == '.'; }

}  // namespace

std::string sentence_case(std::string_view text) {
  std::string out(text);
  bool lower = !(out.size() >= 2 && is_capital(static_cast<unsigned char>(out[0])) &&
                 is_capital(static_cast<unsigned char>(out[1])));
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if (ends_word(c)) {
      // Small letters leave the flag alone, so the capital kept is the word's first one even when
      // it isn't its first letter: " mAIN" gives " mAin".
      lower = false;
    } else if (is_capital(c)) {
      if (lower) ch = static_cast<char>(c + 32);
      lower = true;
    }
  }
  return out;
}

std::string to_upper_latin1(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    // 0xF7 is the division sign, and 0xFF is left out because its capital isn't in Latin-1.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) ch = static_cast<char>(c - 32);
  }
  return out;
}

std::string format_dollars(std::int64_t amount) {
  // The magnitude as unsigned, so the most negative amount has one too.
  const std::uint64_t magnitude =
      amount < 0 ? ~static_cast<std::uint64_t>(amount) + 1 : static_cast<std::uint64_t>(amount);
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude));
  std::string out = amount < 0 ? "-$" : "$";
  out.reserve(out.size() + static_cast<std::size_t>(length) + static_cast<std::size_t>(length) / 3);
  for (int p = 0; p < length; ++p) {
    // A comma goes in where a multiple of three digits remains: for 1234567 that is before
    // positions 1 and 4, giving 1,234,567.
    if (p > 0 && (length - p) % 3 == 0) out += ',';
    out += digits[p];
  }
  return out;
}

void labelled_person_name_to(std::string& out, std::string_view label, std::string_view first,
                             std::string_view surname) {
  // Sized once and filled in place: a telegram writes one per sender, and
  // five appends, each checking the room left, cost more than the copying.
  const std::size_t length =
      label.size() + (first.empty() ? 0 : first.size() + 3) + (surname.empty() ? 0 : surname.size() + 1);
  // The views must not point into out, since resizing and filling it would overwrite them.
  out.resize(length);
  char* at = std::copy(label.begin(), label.end(), out.data());
  if (!first.empty()) {
    *at++ = ' ';
    *at++ = '"';
    at = std::copy(first.begin(), first.end(), at);
    *at++ = '"';
  }
  if (!surname.empty()) {
    *at++ = ' ';
    std::copy(surname.begin(), surname.end(), at);
  }
}

std::string labelled_person_name(std::string_view label, std::string_view first, std::string_view surname) {
  std::string out;
  out.reserve(label.size() + first.size() + surname.size() + 4);
  labelled_person_name_to(out, label, first, surname);
  return out;
}

}  // namespace vyr::core
