#pragma once
// Reader of sprite bank files (".spr"): a u32 frame count, a table of 16-byte
// frame headers (u16 width, u16 height, int16 anchor x, int16 anchor y, four
// unread bytes, u32 pixel offset) and raw 8-bit pixel runs anywhere in the
// file. A refused bank is absent as a whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/art/colour.h"
#include "data/art/sprite.h"

namespace vyr::assets {

inline constexpr std::uint32_t kSprMaxFrames = 100000;
inline constexpr std::uint32_t kSprMaxSide = 4096;
inline constexpr std::uint64_t kSprMaxBankPixels = 64000000;

// Decodes a whole bank; a frame's pixel k is the palette colour of byte
// pixel offset + k. Caps and refusals print their "[spr] corrupt bank: "
// line on standard error; a bad frame count or short header table is
// refused silently.
std::optional<SpriteBank> decode_spr_bank(std::span<const std::uint8_t> bytes, const PaletteColours& palette);

// Reads the file at path (already resolved) and decodes it; absent when the
// file cannot be opened.
std::optional<SpriteBank> load_spr_bank(const std::string& path, const PaletteColours& palette);

// The same for a relative path under the game folder, resolved without
// regard to letter case.
std::optional<SpriteBank> load_spr_bank(const std::filesystem::path& game_root, std::string_view relative,
                                        const PaletteColours& palette);

// A bank of one of the two interface folders: "Graphics/Interface/640/" or
// "Graphics/Interface/800/" followed by the file name, resolved under the
// game folder; absent, without a line, when it does not resolve. The asset
// store's 640 and 800 interface loaders are this with its game palette.
enum class InterfaceSet { k640, k800 };
std::optional<SpriteBank> load_interface_bank(const std::filesystem::path& game_root, InterfaceSet set,
                                              std::string_view file_name, const PaletteColours& palette);

}  // namespace vyr::assets
