#pragma once
// The scrambled ".xtx" form of the 1998 game's text tables: every whole group
// of four bytes is XORed with a fixed four-byte key, the last n mod 4 bytes
// are bit-inverted.
//
// The key is a constant of the 1998 game's files. A build may carry it
// (-DVYR_XTX_KEY=0xK0K1K2K3, K0 applying to the file's first byte); without
// it the key is recovered from the first scrambled table that decides it:
// the tables are plain text, so at each of the four positions the key byte
// is the one that turns the most bytes there into text. The key found is
// kept for the rest of the run; a later table that the kept key does not
// turn into text, but that decides a key of its own, replaces it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vyr::data {

using XtxKey = std::array<std::uint8_t, 4>;

// A byte of the tables' text: printable ASCII, tab, carriage return, line
// feed, and the printable points of code page 1252 above 0x7F (the tables
// hold names such as "Café" or prices in "£"); 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D are unassigned there.
constexpr bool is_table_text_byte(std::uint8_t b) {
  if (b >= 0x20 && b <= 0x7E) return true;
  if (b == '\t' || b == '\r' || b == '\n') return true;
  if (b >= 0xA0) return true;
  return b >= 0x80 && b <= 0x9F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

// Unscrambles (or scrambles: the operation is its own inverse) with a key.
std::vector<std::uint8_t> descramble_xtx(const std::vector<std::uint8_t>& bytes, const XtxKey& key);

// Unscrambles with the run's key, recovering it from these bytes when the run
// has none yet, or when the kept key (unless the build's) does not make them
// text and they decide another. Nothing when no key is known and these bytes
// do not decide one (too short, not text under any key, or two keys equally
// good).
std::optional<std::vector<std::uint8_t>> descramble_xtx(const std::vector<std::uint8_t>& bytes);

// The key that makes these scrambled bytes text, when they decide one: at
// least 16 bytes at each key position, one best byte per position (most text
// bytes, then most letters, digits and white space), and at least 98 % of all
// bytes text after unscrambling.
std::optional<XtxKey> recover_xtx_key(const std::vector<std::uint8_t>& bytes);

// The run's key: the build's, or the one recovered or set so far.
std::optional<XtxKey> xtx_key();
// Replaces the run's key; nothing makes the next scrambled table recover it.
void set_xtx_key(std::optional<XtxKey> key);

}  // namespace vyr::data
