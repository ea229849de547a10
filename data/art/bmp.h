#pragma once
// Uncompressed 8-bit BMP pictures (the menus and the newspaper). Every pixel
// is opaque: these pictures have no transparent index.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/art/colour.h"
#include "data/art/image.h"

namespace vyr::assets {

inline constexpr std::int32_t kBmpMaxSide = 4096;

struct BmpImage {
  Image image;  // anchor 0, 0
  // The colour table as R, G, B, 255; opaque black beyond the table.
  PaletteColours palette{};
};

// Absent, silently, for anything but a well-formed uncompressed 8-bit
// picture of 1..4096 x 1..4096 pixels (bottom-up or top-down).
std::optional<BmpImage> decode_bmp(std::span<const std::uint8_t> bytes);
std::optional<BmpImage> load_bmp(const std::string& path);
std::optional<BmpImage> load_bmp(const std::filesystem::path& game_root, std::string_view relative);

}  // namespace vyr::assets
