/*
 * Parses the portrait description file and paints portraits from it. The parser fills a HeadBank
 * section by section and gives up at the first bad count or short read. Picture files are opened
 * later, when a draw call first asks for one by name, and the result is cached in the bank.
 * compose_portrait uses the recipe's seed to pick a layer set and its rows, then paints parts back
 * to front, either directly in colour or as palette indices that are remapped at the end.
 */
#include "data/art/heads.h"

#include <filesystem>
#include <system_error>

#include "data/art/byte_cursor.h"
#include "data/art/file_bytes.h"
#include "data/art/spr_bank.h"
#include "data/tables/safe_name.h"
#include "platform/data_path.h"

namespace vyr::assets {
namespace {

// Palette index of canvas index i in index mode.
constexpr std::array<std::uint8_t, 256> kIndexRemap = {
    0,   1,   1,   3,   248, 238, 254, 250, 174, 102, 102, 102, 34,  34,  34,  34,   //
    65,  65,  34,  34,  34,  65,  67,  34,  65,  65,  65,  65,  65,  65,  65,  65,   //
    34,  34,  34,  34,  34,  34,  34,  34,  34,  34,  34,  67,  65,  65,  65,  67,   //
    34,  34,  34,  34,  34,  34,  34,  65,  34,  34,  65,  65,  65,  65,  34,  67,   //
    65,  65,  34,  67,  70,  67,  67,  70,  70,  70,  67,  70,  70,  70,  70,  70,   //
    65,  67,  67,  67,  70,  70,  70,  84,  70,  70,  67,  102, 67,  84,  67,  84,   //
    84,  102, 84,  84,  84,  102, 102, 102, 84,  102, 102, 102, 102, 109, 109, 174,  //
    102, 70,  70,  84,  84,  84,  102, 109, 84,  109, 102, 109, 153, 174, 153, 174,  //
    67,  67,  67,  70,  102, 102, 102, 109, 102, 102, 109, 153, 145, 145, 145, 145,  //
    109, 109, 145, 145, 145, 145, 153, 153, 153, 153, 153, 153, 153, 157, 153, 157,  //
    84,  102, 109, 153, 157, 157, 153, 157, 157, 157, 157, 157, 174, 174, 174, 174,  //
    109, 153, 153, 145, 157, 174, 174, 225, 157, 174, 174, 174, 153, 174, 201, 225,  //
    174, 174, 201, 201, 174, 225, 201, 231, 174, 201, 201, 225, 225, 225, 225, 231,  //
    225, 231, 225, 238, 238, 238, 250, 254, 225, 225, 231, 231, 238, 248, 248, 254,  //
    174, 225, 174, 225, 231, 201, 225, 231, 231, 238, 238, 248, 238, 238, 238, 250,  //
    238, 238, 238, 248, 248, 250, 250, 254, 248, 248, 248, 254, 254, 254, 254, 255,  //
};
// Index mode fills the canvas with this before painting, so pixels that no part covers go through
// kIndexRemap like the rest.
constexpr std::uint8_t kIndexBackground = 100;

// A u32 count within its cap.
bool read_count(ByteCursor& c, std::uint32_t cap, std::uint32_t& n) {
  n = read_u32(c);
  return c.ok && n <= cap;
}

// A count (at most 4096) of 32-bit values and the values; nothing is
// reserved before the bytes behind it are known to exist.
template <typename T>
bool read_list_of(ByteCursor& c, std::uint32_t n, std::vector<T>& out) {
  // The product is taken in 64 bits so it cannot wrap. Clearing ok makes an oversized count fail
  // in the same way as a short read.
  if (n > kHeadsMaxList || !c.has(static_cast<std::uint64_t>(n) * 4)) {
    c.ok = false;
    return false;
  }
  out.resize(n);
  // The cast lets one reader serve signed lists too: FF FF FF FF becomes -1 in a list of file
  // indices.
  for (auto& v : out) v = static_cast<T>(read_u32(c));
  return c.ok;
}

template <typename T>
bool read_counted_list(ByteCursor& c, std::vector<T>& out) {
  const std::uint32_t n = read_u32(c);
  return c.ok && read_list_of(c, n, out);
}

bool read_string(ByteCursor& c, std::string& out) {
  const std::uint32_t n = read_u32(c);
  if (!c.ok || n > kHeadsMaxNameBytes) return false;
  const auto bytes = take_bytes(c, n);
  if (!c.ok) return false;
  // Zero padding at the end is dropped so that names compare and join cleanly: a stored length of
  // 4 holding "AB" and two zeros gives "AB".
  out.assign(bytes.begin(), bytes.end());
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return true;
}

// One half of a layer set: the rows' lengths, then every row's frame
// numbers, then every row's file indices.
bool read_rows(ByteCursor& c, std::vector<std::vector<std::uint32_t>>& frames,
               std::vector<std::vector<std::int32_t>>& files) {
  std::uint32_t rows = 0;
  if (!read_count(c, kHeadsMaxRows, rows)) return false;
  // Frames and files share these lengths, so a column valid in frames[r] is valid in files[r];
  // compose_portrait relies on this. With lengths 2 and 3 the data holds 2 then 3 frame numbers,
  // followed by 2 then 3 file indices.
  std::vector<std::uint32_t> lengths;
  if (!read_list_of(c, rows, lengths)) return false;
  frames.resize(rows);
  files.resize(rows);
  for (std::uint32_t r = 0; r < rows; ++r)
    if (!read_list_of(c, lengths[r], frames[r])) return false;
  for (std::uint32_t r = 0; r < rows; ++r)
    if (!read_list_of(c, lengths[r], files[r])) return false;
  return true;
}

// The sections follow one another without markers, so their order here is the file format: names,
// layer sets, groups, categories, heads. n is reused as each section's count.
bool parse_into(ByteCursor& c, HeadBank& bank) {
  std::uint32_t n = 0;
  if (!read_count(c, kHeadsMaxNames, n)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string name;
    if (!read_string(c, name)) return false;
    bank.names.push_back(std::move(name));
  }

  if (!read_count(c, kHeadsMaxList, n)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    HeadBank::LayerSet set;
    // Each half carries its own row count, so upper and lower may differ in rows and in row
    // lengths.
    if (!read_rows(c, set.lower_frames, set.lower_files) || !read_rows(c, set.upper_frames, set.upper_files))
      return false;
    bank.layer_sets.push_back(std::move(set));
  }

  if (!read_count(c, kHeadsMaxList, n)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t alternatives = 0;
    if (!read_count(c, kHeadsMaxAlternatives, alternatives)) return false;
    // Creates that many empty alternatives for the loop to fill. A count of 0 is accepted here,
    // and compose_portrait returns an empty sprite for such a group.
    HeadBank::Group group(alternatives);
    for (auto& alt : group)
      if (!read_counted_list(c, alt)) return false;
    bank.groups.push_back(std::move(group));
  }

  if (!read_count(c, kHeadsMaxCategories, n)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    HeadBank::Category cat;
    if (!read_counted_list(c, cat.first_heads) || !read_counted_list(c, cat.second_heads)) return false;
    bank.categories.push_back(std::move(cat));
  }

  if (!read_count(c, kHeadsMaxList, n)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    HeadBank::Head head;
    if (!read_string(c, head.file)) return false;
    // A stored -1 becomes 4294967295, which the group range test in compose_portrait rejects.
    head.group = static_cast<std::uint32_t>(read_i32(c));
    std::uint32_t parts = 0;
    if (!read_count(c, kHeadsMaxParts, parts)) return false;
    // One count sizes both lists, so a part column has a frame exactly when it has a variant
    // count.
    if (!read_list_of(c, parts, head.part_frames) || !read_list_of(c, parts, head.variant_counts)) return false;
    head.mark = read_i16(c);
    if (!c.ok) return false;
    bank.heads.push_back(std::move(head));
  }
  return true;
}

// A picture file named by the data: it must stay inside its folder.
std::optional<SpriteBank> load_named_bank(const std::string& folder, const std::string& name,
                                          const PaletteColours& palette) {
  if (!data::is_safe_plain_name(name)) return std::nullopt;
  return load_spr_bank(find_in_folder(folder, name), palette);
}

PaletteColours index_palette() {
  PaletteColours p;
  // Index 37 becomes red 37 with alpha 255, which red_of recovers later. Index 0 gets alpha 0, so
  // for_frame_pixels skips it.
  for (std::uint32_t i = 0; i < 256; ++i) p[i] = rgba(static_cast<std::uint8_t>(i), 0, 0, i == 0 ? 0 : 255);
  return p;
}

// Calls put(canvas x, canvas y, pixel) for every opaque pixel of a drawable
// frame that lands inside a size x size canvas.
template <typename Put>
void for_frame_pixels(const SpriteBank* bank, std::uint32_t frame, int w_canvas, int h_canvas, Put put) {
  if (bank == nullptr || frame >= bank->size()) return;
  const Sprite& s = (*bank)[frame];
  // The area is computed in 64 bits before the comparison with the cap of 6400 pixels, which an 80
  // x 80 frame just meets.
  if (s.w < 1 || s.h < 1 || static_cast<std::int64_t>(s.w) * s.h > kHeadsMaxFramePixels) return;
  if (s.pixels.size() < static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h)) return;
  for (int i = 0; i < s.h; ++i) {
    // The frame's own x and y place it on the canvas, and clipping is done per pixel. With x at -3
    // and a width of 10, columns 0 to 2 are skipped and columns 3 to 9 land on 0 to 6.
    const std::int64_t y = static_cast<std::int64_t>(s.y) + i;
    if (y < 0 || y >= h_canvas) continue;
    for (int j = 0; j < s.w; ++j) {
      const std::int64_t x = static_cast<std::int64_t>(s.x) + j;
      if (x < 0 || x >= w_canvas) continue;
      const std::uint32_t px = s.pixels[static_cast<std::size_t>(i) * s.w + j];
      if (alpha_of(px) == 0) continue;
      put(static_cast<int>(x), static_cast<int>(y), px);
    }
  }
}

// Local generator of the composition: the 1998 run-time library's formula.
struct LocalDraw {
  std::uint32_t s;
  std::uint32_t modulo(std::size_t n) {
    // Unsigned arithmetic wraps at 32 bits, which the formula depends on. From seed 1 the state
    // becomes 2745024, whose bits 16 to 30 give 41, so modulo(5) returns 1. n must not be 0; the
    // callers test for empty lists first.
    s = s * 214013u + 2531011u;
    return ((s >> 16) & 0x7FFFu) % static_cast<std::uint32_t>(n);
  }
};

}  // namespace

std::optional<HeadBank> parse_heads(std::span<const std::uint8_t> bytes) {
  ByteCursor c(bytes);
  HeadBank bank;
  // A failure part way leaves a half-filled bank, which is dropped here rather than returned.
  if (!parse_into(c, bank) || !c.ok) return std::nullopt;
  return bank;
}

std::optional<HeadBank> load_heads(const std::string& heads_path, const std::string& faces_folder,
                                   const PaletteColours& face_palette, const PaletteColours& game_palette,
                                   const std::string& alt_faces_folder) {
  const auto bytes = read_whole_file(heads_path);
  if (!bytes) return std::nullopt;
  auto bank = parse_heads(*bytes);
  if (!bank) return std::nullopt;
  // The slash matters because find_in_folder joins folder and name by plain concatenation. An
  // empty alternative folder stays empty, which the bank lookups take as having none.
  bank->faces_folder = with_trailing_slash(faces_folder);
  bank->alt_faces_folder = with_trailing_slash(alt_faces_folder);
  bank->face_palette = face_palette;
  bank->game_palette = game_palette;
  return bank;
}

std::string with_trailing_slash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  return folder + "/";
}

std::string find_in_folder(const std::string& folder, const std::string& name) {
  const std::string direct = folder + name;
  std::error_code ec;
  // The exact spelling is tried first, so the folder is listed only when that fails. The
  // error_code overload keeps exists from throwing.
  if (folder.empty() || std::filesystem::exists(direct, ec)) return direct;
  const std::string wanted = game::to_lower_ascii(name);
  std::filesystem::directory_iterator it(folder, ec);
  // A folder that cannot be listed also ends in the plain joined path, leaving the failure to
  // whoever opens it.
  if (ec) return direct;
  for (const auto& entry : it) {
    const std::string file = entry.path().filename().string();
    if (game::to_lower_ascii(file) == wanted) return entry.path().string();
  }
  return direct;
}

std::uint32_t HeadBank::variant_count(std::uint32_t head, std::uint32_t column) const {
  if (head >= heads.size() || column >= heads[head].variant_counts.size()) return 1;
  const std::uint32_t n = heads[head].variant_counts[column];
  // Never 0, because compose_portrait uses the result as a divisor.
  return n == 0 ? 1 : n;
}

const SpriteBank* HeadBank::face_bank(const std::string& name, int palette_choice) const {
  // The cache key is the name alone, without the palette choice. Const callers still write to this
  // map, so threads sharing a bank need their own locking.
  auto it = face_banks.find(name);
  if (it == face_banks.end()) {
    auto bank = load_named_bank(faces_folder, name, palette_choice == 0 ? face_palette : game_palette);
    // The alternative folder is a fallback here, and its pictures take the game palette whatever
    // palette_choice says.
    if (!bank && !alt_faces_folder.empty()) bank = load_named_bank(alt_faces_folder, name, game_palette);
    // A failed load is stored as well, so a missing file is searched for once and gives null from
    // then on.
    it = face_banks.emplace(name, std::move(bank)).first;
  }
  return it->second ? &*it->second : nullptr;
}

const SpriteBank* HeadBank::index_bank(const std::string& name) const {
  auto it = index_banks.find(name);
  if (it == index_banks.end()) {
    const PaletteColours palette = index_palette();
    std::optional<SpriteBank> bank;
    // Opposite order to face_bank: the alternative folder wins and the main folder is the
    // fallback.
    if (!alt_faces_folder.empty()) bank = load_named_bank(alt_faces_folder, name, palette);
    if (!bank) bank = load_named_bank(faces_folder, name, palette);
    it = index_banks.emplace(name, std::move(bank)).first;
  }
  return it->second ? &*it->second : nullptr;
}

void HeadBank::draw_face_part(Sprite& target, const std::string& name, std::uint32_t frame,
                              int palette_choice) const {
  if (target.pixels.size() < static_cast<std::size_t>(target.w) * static_cast<std::size_t>(target.h)) return;
  // Pixels are replaced, not blended, so a part painted later covers an earlier one wherever it is
  // not transparent.
  for_frame_pixels(face_bank(name, palette_choice), frame, target.w, target.h,
                   [&](int x, int y, std::uint32_t px) { target.pixels[static_cast<std::size_t>(y) * target.w + x] = px; });
}

void HeadBank::draw_index_part(std::vector<std::uint8_t>& canvas, int size, const std::string& name,
                               std::uint32_t frame) const {
  if (size < 1 || canvas.size() < static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) return;
  for_frame_pixels(index_bank(name), frame, size, size,
                   [&](int x, int y, std::uint32_t px) { canvas[static_cast<std::size_t>(y) * size + x] = red_of(px); });
}

Sprite HeadBank::compose_portrait(const PortraitRecipe& recipe, int size, bool index_mode) const {
  Sprite out;
  if (size < 1 || recipe.head >= heads.size()) return out;
  const Head& head = heads[recipe.head];
  // Six columns are required because base[0] to base[5] are read below without further tests.
  if (head.group >= groups.size() || head.part_frames.size() < 6) return out;
  const Group& group = groups[head.group];
  if (group.empty()) return out;
  // The remainder keeps any kind in range: kind 6 in a group of 4 alternatives picks number 2.
  const Alternative& alternative = group[recipe.kind % group.size()];
  if (alternative.empty()) return out;

  // The order of draws is part of the result: the first picks the layer set, then one is spent on
  // each non-empty lower row. An added, removed or moved draw would change the portrait a given
  // seed produces.
  LocalDraw draw{recipe.seed};
  const std::uint32_t set_index = alternative[draw.modulo(alternative.size())];
  if (set_index >= layer_sets.size()) return out;
  const LayerSet& set = layer_sets[set_index];

  std::vector<std::uint32_t> choices(set.lower_frames.size(), 0);
  for (std::size_t r = 0; r < set.lower_frames.size(); ++r)
    if (!set.lower_frames[r].empty()) choices[r] = draw.modulo(set.lower_frames[r].size());

  out.w = size;
  out.h = size;
  out.pixels.assign(static_cast<std::size_t>(size) * size, 0);

  const auto name_at = [&](std::int32_t index) -> std::string {
    // An index outside the name list, such as -1, gives an empty name instead of an out-of-range
    // read.
    return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[index] : std::string();
  };
  // Parts 1, 4, 3, 2, 5 of the head with their variants.
  const auto& base = head.part_frames;
  // The array order is the paint order. Variants are consecutive frames after the base frame: base
  // 20 with 3 variants and a recipe value of 7 gives 20 + 7 % 3 = 21. base[0] is left out because
  // colour mode paints it before the lower rows.
  const std::array<std::uint32_t, 5> part_frames = {
      base[1],
      base[4] + recipe.variant4 % variant_count(recipe.head, 4),
      base[3] + recipe.variant3 % variant_count(recipe.head, 3),
      base[2] + recipe.flag % variant_count(recipe.head, 2),
      base[5] + recipe.variant5 % variant_count(recipe.head, 5),
  };

  // Visits the layer rows in drawing order: frame and file of each drawn entry.
  const auto lower_rows = [&](auto visit) {
    for (std::size_t r = 0; r < set.lower_frames.size(); ++r) {
      if (set.lower_frames[r].empty()) continue;
      const std::uint32_t c = choices[r];
      visit(set.lower_frames[r][c], name_at(set.lower_files[r][c]));
    }
  };
  const auto upper_rows = [&](auto visit) {
    for (std::size_t r = 0; r < set.upper_frames.size(); ++r) {
      if (set.upper_frames[r].empty()) continue;
      // Upper rows make no draw of their own but follow the lower row with the same number, which
      // keeps the two halves matched. Lower choice 4 with 3 upper entries gives entry 1; a row
      // without a lower partner uses entry 0.
      const std::uint32_t lower = r < choices.size() ? choices[r] : 0;
      const std::size_t c = lower % set.upper_frames[r].size();
      visit(set.upper_frames[r][c], name_at(set.upper_files[r][c]));
    }
  };

  if (!index_mode) {
    // Back to front: the head's part 0, the lower rows, the other head parts, then the upper rows.
    // Head pictures ask for the face palette and layer pictures for the game palette. Pixels left
    // unpainted stay 0, which is transparent.
    draw_face_part(out, head.file, base[0], 0);
    lower_rows([&](std::uint32_t frame, const std::string& file) { draw_face_part(out, file, frame, 1); });
    for (std::uint32_t frame : part_frames) draw_face_part(out, head.file, frame, 0);
    upper_rows([&](std::uint32_t frame, const std::string& file) { draw_face_part(out, file, frame, 1); });
    return out;
  }

  // Index mode paints palette indices on a separate canvas, because the remap needs the index and
  // not a colour. Part 0 is not painted in this mode.
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(size) * size, kIndexBackground);
  lower_rows([&](std::uint32_t frame, const std::string& file) { draw_index_part(canvas, size, file, frame); });
  for (std::uint32_t frame : part_frames) draw_index_part(canvas, size, head.file, frame);
  upper_rows([&](std::uint32_t frame, const std::string& file) { draw_index_part(canvas, size, file, frame); });
  // Each canvas byte is remapped and then looked up in the game palette. Forcing the alpha bits
  // makes the whole square opaque, background included, unlike the colour mode.
  for (std::size_t k = 0; k < canvas.size(); ++k) out.pixels[k] = game_palette[kIndexRemap[canvas[k]]] | kAlphaMask;
  return out;
}

}  // namespace vyr::assets
