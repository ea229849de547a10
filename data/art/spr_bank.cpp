/*
 * Turns sprite bank bytes into sprites with the palette already applied, in two passes over the
 * same header table. The first pass only checks frame sides, the running pixel total and the pixel
 * ranges; the second relies on those checks and converts without bounds tests. The loaders differ
 * in how they find the file, but all end in decode_spr_bank, so the same caps hold for each. An
 * unreadable file and a refused bank both come back as an absent result.
 */
#include "data/art/spr_bank.h"

#include <cstdio>
#include <cstring>

#include "data/art/file_bytes.h"
#include "platform/data_path.h"

namespace vyr::assets {
namespace {

std::uint16_t u16_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened to u32 before its shift: a promoted int shifted by 24 could reach the sign
// bit.
std::uint32_t u32_at(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct FrameHeader {
  std::uint16_t w, h;
  std::int16_t x, y;
  std::uint32_t offset;
};

// The anchor is read unsigned and then cast, so a stored 0xFFFE becomes -2.
FrameHeader header_at(const std::uint8_t* table, std::uint32_t i) {
  const std::uint8_t* p = table + static_cast<std::size_t>(i) * 16;
  return {u16_at(p), u16_at(p + 2), static_cast<std::int16_t>(u16_at(p + 4)),
          static_cast<std::int16_t>(u16_at(p + 6)), u32_at(p + 12)};
}

}  // namespace

std::optional<SpriteBank> decode_spr_bank(std::span<const std::uint8_t> bytes, const PaletteColours& palette) {
  const std::uint64_t size = bytes.size();
  if (size < 4) return std::nullopt;
  const std::uint32_t n = u32_at(bytes.data());
  if (n == 0 || n > kSprMaxFrames) return std::nullopt;
  // n is already capped and is multiplied in 64 bits; 2 frames need 4 + 32 = 36 bytes.
  if (size < 4 + 16 * static_cast<std::uint64_t>(n)) return std::nullopt;
  const std::uint8_t* table = bytes.data() + 4;

  // Every frame is checked, in order, before any pixel is converted: a
  // refused bank then costs no memory, and the first broken rule is still
  // the one reported.
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const FrameHeader f = header_at(table, i);
    if (f.w > kSprMaxSide || f.h > kSprMaxSide) {
      std::fprintf(stderr, "[spr] corrupt bank: frame %u claims %ux%u px (cap %u) - refused\n", i,
                   static_cast<unsigned>(f.w), static_cast<unsigned>(f.h), kSprMaxSide);
      return std::nullopt;
    }
    const std::uint64_t px = static_cast<std::uint64_t>(f.w) * f.h;
    total += px;
    // One frame may hold 4096 x 4096 = 16777216 pixels, so four of the largest (67108864) already
    // pass the cap of 64000000.
    if (total > kSprMaxBankPixels) {
      std::fprintf(stderr, "[spr] corrupt bank: %u frames claim %llu px total (cap %llu) - refused\n", n,
                   static_cast<unsigned long long>(total), static_cast<unsigned long long>(kSprMaxBankPixels));
      return std::nullopt;
    }
    // The offset counts from the start of the file. px is 64 bits wide, so the sum cannot wrap
    // even for an offset near 4 GiB. An empty frame may carry any offset, as its run is never
    // read.
    if (px != 0 && f.offset + px > size) {
      std::fprintf(stderr, "[spr] corrupt bank: frame %u pixel run %u+%zu outside %zu-byte file - refused\n", i,
                   f.offset, static_cast<std::size_t>(px), static_cast<std::size_t>(size));
      return std::nullopt;
    }
  }

  SpriteBank bank;
  bank.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const FrameHeader f = header_at(table, i);
    Sprite& s = bank[i];
    s.w = f.w;
    s.h = f.h;
    s.x = f.x;
    s.y = f.y;
    const std::size_t px = static_cast<std::size_t>(f.w) * f.h;
    // An empty frame keeps its slot, sides and anchor, so later frames keep their numbers.
    if (px == 0) continue;
    s.pixels.resize(px);
    const std::uint8_t* src = bytes.data() + f.offset;
    std::uint32_t* dst = s.pixels.data();
    for (std::size_t k = 0; k < px; ++k) dst[k] = palette[src[k]];
  }
  return bank;
}

std::optional<SpriteBank> load_spr_bank(const std::string& path, const PaletteColours& palette) {
  const auto bytes = read_whole_file(path);
  if (!bytes) return std::nullopt;
  return decode_spr_bank(*bytes, palette);
}

std::optional<SpriteBank> load_spr_bank(const std::filesystem::path& game_root, std::string_view relative,
                                        const PaletteColours& palette) {
  const auto bytes = game::read_data_file(game_root, relative);
  if (!bytes) return std::nullopt;
  return decode_spr_bank(*bytes, palette);
}

std::optional<SpriteBank> load_interface_bank(const std::filesystem::path& game_root, InterfaceSet set,
                                              std::string_view file_name, const PaletteColours& palette) {
  // Any set other than k640 takes the 800 folder.
  std::string relative = set == InterfaceSet::k640 ? "Graphics/Interface/640/" : "Graphics/Interface/800/";
  relative += file_name;
  const auto path = game::resolve_data_path(game_root, relative);
  if (!path) return std::nullopt;
  return load_spr_bank(path->string(), palette);
}

}  // namespace vyr::assets
