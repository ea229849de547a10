#pragma once
// Colour values of every decoded picture: 32-bit words whose bytes are R, G,
// B, A in memory order (0xAABBGGRR read as a little-endian number). Alpha 0
// is transparent to every drawing operation; any other alpha draws.
#include <array>
#include <bit>
#include <cstdint>

namespace vyr::assets {

static_assert(std::endian::native == std::endian::little,
              "colour words are laid out for a little-endian host");

// The 256 colours a palette index is looked up in.
using PaletteColours = std::array<std::uint32_t, 256>;

inline constexpr std::uint32_t kAlphaMask = 0xFF000000u;

constexpr std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
}
constexpr std::uint8_t red_of(std::uint32_t c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t green_of(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t blue_of(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t alpha_of(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 24); }

// The bank pictures' rule: the palette's colour, transparent for index 0 and
// opaque for every other index whatever alpha the palette carries.
inline PaletteColours index_zero_transparent(const PaletteColours& palette) {
  PaletteColours out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = (palette[i] & ~kAlphaMask) | (i == 0 ? 0u : kAlphaMask);
  return out;
}

}  // namespace vyr::assets
