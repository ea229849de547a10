#pragma once
// Portrait banks: "Heads.dat" describes how heads, faces and costume pieces,
// stored as frames of sprite banks in a Faces folder, combine into square
// portraits. A bank loads its picture files on first use and keeps them for
// its whole life; cached banks live in node-based maps, so a pointer handed
// out stays valid while the bank lives.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/art/colour.h"
#include "data/art/sprite.h"

namespace vyr::assets {

inline constexpr std::uint32_t kHeadsMaxNames = 4096;
inline constexpr std::uint32_t kHeadsMaxNameBytes = 260;
inline constexpr std::uint32_t kHeadsMaxList = 4096;
inline constexpr std::uint32_t kHeadsMaxRows = 64;
inline constexpr std::uint32_t kHeadsMaxAlternatives = 64;
inline constexpr std::uint32_t kHeadsMaxCategories = 64;
inline constexpr std::uint32_t kHeadsMaxParts = 16;
inline constexpr int kHeadsMaxFramePixels = 6400;

// What one portrait is made of.
struct PortraitRecipe {
  std::uint32_t head = 0;
  std::uint32_t variant4 = 0;  // column-4 variant
  std::uint32_t variant3 = 0;  // column-3 variant
  std::uint32_t flag = 0;      // 0 or 1, the column-2 variant
  std::uint32_t variant5 = 0;  // column-5 variant
  std::uint32_t kind = 6;      // selects one alternative of the head's group
  std::uint32_t seed = 1;      // drives the layer choices
};

struct HeadBank {
  struct LayerSet {
    std::vector<std::vector<std::uint32_t>> lower_frames;
    std::vector<std::vector<std::int32_t>> lower_files;
    std::vector<std::vector<std::uint32_t>> upper_frames;
    std::vector<std::vector<std::int32_t>> upper_files;
  };
  struct Category {
    std::vector<std::uint32_t> first_heads;
    std::vector<std::uint32_t> second_heads;
  };
  struct Head {
    std::string file;
    std::uint32_t group = 0;
    std::vector<std::uint32_t> part_frames;
    std::vector<std::uint32_t> variant_counts;
    std::int16_t mark = 0;
  };
  using Alternative = std::vector<std::uint32_t>;
  using Group = std::vector<Alternative>;

  std::vector<std::string> names;
  std::vector<LayerSet> layer_sets;
  std::vector<Group> groups;
  std::vector<Category> categories;
  std::vector<Head> heads;
  std::string faces_folder;
  std::string alt_faces_folder;
  PaletteColours face_palette = opaque_black();
  PaletteColours game_palette = opaque_black();
  // Picture files by name, loaded or not, filled on first use.
  mutable std::map<std::string, std::optional<SpriteBank>> face_banks;
  mutable std::map<std::string, std::optional<SpriteBank>> index_banks;

  static PaletteColours opaque_black() {
    PaletteColours p;
    p.fill(kAlphaMask);
    return p;
  }

  // size x size, or an empty sprite when the recipe does not fit the bank.
  // Fills the caches.
  Sprite compose_portrait(const PortraitRecipe& recipe, int size, bool index_mode) const;
  // The head's variant count of a part column; 1 when the head or column
  // does not exist or the count is 0.
  std::uint32_t variant_count(std::uint32_t head, std::uint32_t column) const;
  // Cached colour bank of a picture file: palette choice 0 is the face
  // palette, 1 the game palette; the first request fixes the palette.
  const SpriteBank* face_bank(const std::string& name, int palette_choice) const;
  // Cached bank whose pixels carry the palette index in their red byte.
  const SpriteBank* index_bank(const std::string& name) const;
  void draw_face_part(Sprite& target, const std::string& name, std::uint32_t frame, int palette_choice) const;
  void draw_index_part(std::vector<std::uint8_t>& canvas, int size, const std::string& name,
                       std::uint32_t frame) const;
};

// The bank described by the bytes of a Heads.dat file, without folders or
// palettes; absent when a count is over its cap or the data ends early.
std::optional<HeadBank> parse_heads(std::span<const std::uint8_t> bytes);

// Absent when the file cannot be opened or does not parse.
std::optional<HeadBank> load_heads(const std::string& heads_path, const std::string& faces_folder,
                                   const PaletteColours& face_palette, const PaletteColours& game_palette,
                                   const std::string& alt_faces_folder);

// folder + name when that exists (or the folder is empty), else the first
// entry of the folder whose name matches without regard to ASCII case, else
// folder + name.
std::string find_in_folder(const std::string& folder, const std::string& name);
// "/" appended unless the path is empty or already ends with "/" or "\".
std::string with_trailing_slash(const std::string& folder);

}  // namespace vyr::assets
