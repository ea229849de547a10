#include "data/tables/xtx.h"

#include <mutex>

namespace vyr::data {

namespace {

constexpr std::size_t kMinBytesPerPosition = 16;

std::optional<XtxKey> build_key() {
#ifdef VYR_XTX_KEY
  constexpr std::uint32_t k = static_cast<std::uint32_t>(VYR_XTX_KEY);
  return XtxKey{static_cast<std::uint8_t>(k >> 24), static_cast<std::uint8_t>(k >> 16),
                static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)};
#else
  return std::nullopt;
#endif
}

struct KeyState {
  std::mutex mutex;
  std::optional<XtxKey> key = build_key();
  bool from_build = key.has_value();
};

// Whether at least 98 % of the bytes are table text.
bool mostly_text(std::uint64_t text_bytes, std::uint64_t size) { return text_bytes * 100 >= size * 98; }

KeyState& key_state() {
  static KeyState state;
  return state;
}

// How much a decoded byte looks like the tables' text. Digits and white
// space carry their structure and weigh most, then lower-case and capital
// letters; other printable bytes, code-page letters and signs included, are
// neutral and anything else is heavily against the key. A wrong key byte
// that still yields text mostly turns digits and blanks into punctuation,
// letters into the other case, or ASCII into code-page points.
constexpr std::int64_t byte_weight(std::uint8_t b) {
  if ((b >= '0' && b <= '9') || b == ' ' || b == '\t' || b == '\r' || b == '\n') return 3;
  if (b >= 'a' && b <= 'z') return 2;
  if (b >= 'A' && b <= 'Z') return 1;
  if (is_table_text_byte(b)) return 0;
  return -50;
}

}  // namespace

std::vector<std::uint8_t> descramble_xtx(const std::vector<std::uint8_t>& bytes, const XtxKey& key) {
  std::vector<std::uint8_t> out(bytes);
  const std::size_t whole = bytes.size() / 4 * 4;
  for (std::size_t j = 0; j < whole; ++j) out[j] ^= key[j % 4];
  for (std::size_t j = whole; j < out.size(); ++j) out[j] ^= 0xFF;
  return out;
}

std::optional<XtxKey> recover_xtx_key(const std::vector<std::uint8_t>& bytes) {
  const std::size_t whole = bytes.size() / 4 * 4;
  if (whole / 4 < kMinBytesPerPosition) return std::nullopt;
  // Histogram of the stored bytes at each key position; a candidate key byte
  // is then scored over 256 values instead of over the whole file.
  std::array<std::array<std::uint32_t, 256>, 4> hist{};
  for (std::size_t j = 0; j < whole; ++j) ++hist[j % 4][bytes[j]];
  XtxKey key{};
  std::uint64_t text_total = 0;
  static constexpr auto kWeights = [] {
    std::array<std::int64_t, 256> w{};
    for (int b = 0; b < 256; ++b) w[b] = byte_weight(static_cast<std::uint8_t>(b));
    return w;
  }();
  for (int p = 0; p < 4; ++p) {
    // Only the byte values present at this position are scored.
    std::array<std::uint8_t, 256> present{};
    std::size_t distinct = 0;
    for (int v = 0; v < 256; ++v) {
      if (hist[p][v] != 0) present[distinct++] = static_cast<std::uint8_t>(v);
    }
    std::int64_t best = 0, second = 0;
    bool have_best = false;
    for (int k = 0; k < 256; ++k) {
      std::int64_t score = 0;
      for (std::size_t i = 0; i < distinct; ++i) {
        const std::uint8_t v = present[i];
        score += kWeights[v ^ k] * hist[p][v];
      }
      if (!have_best || score > best) {
        if (have_best) second = best;
        best = score;
        key[p] = static_cast<std::uint8_t>(k);
        have_best = true;
      } else if (score > second) {
        second = score;
      }
    }
    if (best == second) return std::nullopt;  // undecided
    std::uint64_t best_text = 0;
    for (int v = 0; v < 256; ++v) {
      if (is_table_text_byte(static_cast<std::uint8_t>(v ^ key[p]))) best_text += hist[p][v];
    }
    text_total += best_text;
  }
  for (std::size_t j = whole; j < bytes.size(); ++j) {
    if (is_table_text_byte(static_cast<std::uint8_t>(bytes[j] ^ 0xFF))) ++text_total;
  }
  if (!mostly_text(text_total, bytes.size())) return std::nullopt;
  return key;
}

std::optional<std::vector<std::uint8_t>> descramble_xtx(const std::vector<std::uint8_t>& bytes) {
  // Fewer than four bytes are only inverted: no key is needed.
  if (bytes.size() < 4) return descramble_xtx(bytes, XtxKey{});
  KeyState& state = key_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.key) {
    state.key = recover_xtx_key(bytes);
    if (!state.key) return std::nullopt;
  }
  std::vector<std::uint8_t> out = descramble_xtx(bytes, *state.key);
  if (!state.from_build) {
    std::uint64_t text_bytes = 0;
    for (const std::uint8_t b : out) text_bytes += is_table_text_byte(b) ? 1 : 0;
    if (!mostly_text(text_bytes, out.size())) {
      // The kept key came from another table and may be wrong; these bytes
      // may tell the right one. A damaged table that decides none reads as
      // the kept key gives it.
      const std::optional<XtxKey> fresh = recover_xtx_key(bytes);
      if (fresh && *fresh != *state.key) {
        state.key = fresh;
        out = descramble_xtx(bytes, *fresh);
      }
    }
  }
  return out;
}

std::optional<XtxKey> xtx_key() {
  KeyState& state = key_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.key;
}

void set_xtx_key(std::optional<XtxKey> key) {
  KeyState& state = key_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.key = key;
  state.from_build = false;
}

}  // namespace vyr::data
