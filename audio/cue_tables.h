#pragma once
// The fixed tables of the street's sounds: the voice names of the bark
// codes and refusals, the lines of each order kind, the construction loops,
// the combat samples, and where entities and cells sit in world pixels.
#include <array>
#include <cstdint>
#include <string>

namespace vyr::core {
struct Entity;
class Msvc1998Rng;
}

namespace vyr::game {

inline constexpr int kFirstBarkCode = 2;
inline constexpr int kLastBarkCode = 75;
extern const std::array<const char*, 74> kBarkNames;
inline bool valid_bark_code(std::int32_t code) { return code >= kFirstBarkCode && code <= kLastBarkCode; }
// The voice name of a bark code, "?" for an invalid one.
inline const char* bark_name(std::int32_t code) {
  return valid_bark_code(code) ? kBarkNames[static_cast<std::size_t>(code - kFirstBarkCode)] : "?";
}

// The voice name of a refusal code, null for a code without a voice.
const char* refusal_sample_name(std::int32_t code);
// "Samples/Female/<name>.wav" or "Samples/Male/<name>.wav"; empty for a code
// without a name.
std::string voice_path(std::int32_t code, bool female);
std::string refusal_path(std::int32_t code, bool female);

// A range of bark codes: first and count (0 none).
struct BarkRange {
  std::uint8_t first = 0;
  std::uint8_t count = 0;
  bool any() const { return count != 0; }
};
struct OrderBarks {
  BarkRange start;
  BarkRange complete;
  BarkRange fail;
};
// The lines of an order kind; all empty for a kind without a row.
const OrderBarks& order_barks(int kind);
// first + (draw mod count), one draw.
std::int32_t draw_bark(const BarkRange& range, core::Msvc1998Rng& rng);

inline constexpr int kConstructionLoopFirst = 256;
inline constexpr int kConstructionLoopCount = 5;
extern const std::array<const char*, kConstructionLoopCount> kConstructionLoops;
inline bool is_construction_loop(std::int32_t id) {
  return id >= kConstructionLoopFirst && id < kConstructionLoopFirst + kConstructionLoopCount;
}
// "Sound/<name>.raw" for 0..4, else empty.
std::string raw_clip_path(int i);

// The sample of a combat event kind without a rule of its own, -1 none;
// draws as the kind needs.
std::int32_t combat_sample(int kind, core::Msvc1998Rng& rng);

// Half of n rounded toward positive infinity.
constexpr std::int64_t half_up(std::int64_t n) { return n >= 0 ? (n + 1) / 2 : n / 2; }

struct PixelPos {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
PixelPos entity_screen_pos(const core::Entity& e);
// The same for a cell and a sub-position given apart from an entity.
PixelPos sub_position_pos(int x, int y, int sub_x, int sub_y);
PixelPos cell_centre(int x, int y);

}  // namespace vyr::game
