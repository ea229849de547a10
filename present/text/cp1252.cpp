/*
 * Narrows UTF-8 or wide text to one Windows-1252 byte per code point. Wide input is first turned
 * into UTF-8, so both public functions end in the same decoder and the same table lookup.
 */
#include "present/text/cp1252.h"

#include "core/text/utf8.h"

#include <cstdint>

namespace vyr::game {

namespace {

// The code points Windows-1252 maps into 0x80..0x9F, by byte; 0 where the
// code page leaves the byte undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// ASCII and Latin-1 printables keep their value; the rest is searched in kHigh, where the index
// gives the byte: 0x20AC sits at 0 and returns 0x80. Control characters, line feed and tab
// included, come out as "?".
char to_cp1252(char32_t cp) {
  if ((cp >= 32 && cp <= 126) || (cp >= 160 && cp <= 255)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

using core::append_utf8;

}  // namespace

std::string utf8_to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<std::uint8_t>(utf8[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      len = 1;
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    }
    bool ok = len > 0 && n - i >= len;
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto c = static_cast<std::uint8_t>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
      } else {
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = cp << 6 | (c & 0x3F);
      }
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += to_cp1252(cp);
    i += len;
  }
  return out;
}

std::string to_display_text(std::wstring_view wide) {
  std::string utf8;
  utf8.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = static_cast<char32_t>(wide[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size()) {
        const auto lo = static_cast<char32_t>(wide[i + 1]);
        if (lo >= 0xDC00 && lo <= 0xDFFF) {
          // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, later a single "?".
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          ++i;
        }
      }
    }
    // A lone surrogate or a value past Unicode has no UTF-8 form; it comes
    // out as the replacement character, as the system conversion gives it.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    append_utf8(utf8, cp);
  }
  return utf8_to_cp1252(utf8);
}

}  // namespace vyr::game
