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
};

KeyState& key_state() {
  static KeyState state;
  return state;
}

constexpr bool is_plain_byte(std::uint8_t b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ' ' ||
         b == '\t' || b == '\r' || b == '\n';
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
  for (int p = 0; p < 4; ++p) {
    std::uint64_t best_text = 0, best_plain = 0, second_text = 0, second_plain = 0;
    bool have_best = false;
    for (int k = 0; k < 256; ++k) {
      std::uint64_t text = 0, plain = 0;
      for (int v = 0; v < 256; ++v) {
        const auto n = hist[p][v];
        if (n == 0) continue;
        const auto d = static_cast<std::uint8_t>(v ^ k);
        if (is_table_text_byte(d)) text += n;
        if (is_plain_byte(d)) plain += n;
      }
      const bool better = !have_best || text > best_text || (text == best_text && plain > best_plain);
      if (better) {
        if (have_best) {
          second_text = best_text;
          second_plain = best_plain;
        }
        best_text = text;
        best_plain = plain;
        key[p] = static_cast<std::uint8_t>(k);
        have_best = true;
      } else if (text > second_text || (text == second_text && plain > second_plain)) {
        second_text = text;
        second_plain = plain;
      }
    }
    if (best_text == second_text && best_plain == second_plain) return std::nullopt;  // undecided
    text_total += best_text;
  }
  for (std::size_t j = whole; j < bytes.size(); ++j) {
    if (is_table_text_byte(static_cast<std::uint8_t>(bytes[j] ^ 0xFF))) ++text_total;
  }
  if (text_total * 100 < static_cast<std::uint64_t>(bytes.size()) * 98) return std::nullopt;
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
  return descramble_xtx(bytes, *state.key);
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
}

}  // namespace vyr::data
