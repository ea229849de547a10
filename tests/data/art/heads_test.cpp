/*
 * Checks the heads data from raw bytes to finished portraits. The parse tests read a sample back
 * and probe the limits of parse_heads, and the bank test covers variant counts and file lookup.
 * The compose tests use the Faces fixture, which puts picture files and a heads file in a
 * temporary folder and loads a bank from them; the bank then reads picture files by name and
 * caches the result. Portraits are checked in colour mode and in index mode, pixel by pixel where
 * the drawing order matters.
 */
#include "data/art/heads.h"

#include <gtest/gtest.h>

#include "synth/art/heads_writer.h"
#include "synth/art/palette_fixture.h"
#include "synth/art/spr_writer.h"
#include "synth/temp_dir.h"

namespace vyr::assets {
namespace {

using test::art::HeadsFile;

TEST(HeadsParse, ReadsEverySection) {
  HeadsFile f = HeadsFile::sample();
  // The explicit length of 6 keeps the zero bytes in the string; built from the literal alone it
  // would end at the first zero. The parser must drop this padding and return abc.
  f.names.push_back(std::string("abc\0\0\0", 6));
  const auto bank = parse_heads(f.bytes());
  ASSERT_TRUE(bank.has_value());
  EXPECT_EQ(bank->names, (std::vector<std::string>{"Layers.spr", "abc"}));
  ASSERT_EQ(bank->layer_sets.size(), 1u);
  EXPECT_EQ(bank->layer_sets[0].lower_frames, (std::vector<std::vector<std::uint32_t>>{{0, 1}}));
  EXPECT_EQ(bank->layer_sets[0].lower_files, (std::vector<std::vector<std::int32_t>>{{0, 0}}));
  EXPECT_EQ(bank->layer_sets[0].upper_frames, (std::vector<std::vector<std::uint32_t>>{{2}}));
  ASSERT_EQ(bank->groups.size(), 1u);
  EXPECT_EQ(bank->groups[0], (HeadBank::Group{{0}}));
  ASSERT_EQ(bank->categories.size(), 2u);
  EXPECT_EQ(bank->categories[1].second_heads, (std::vector<std::uint32_t>{0}));
  ASSERT_EQ(bank->heads.size(), 1u);
  EXPECT_EQ(bank->heads[0].file, "Head.spr");
  EXPECT_EQ(bank->heads[0].variant_counts, (std::vector<std::uint32_t>{1, 1, 2, 2, 3, 1}));
  EXPECT_EQ(bank->heads[0].mark, 7);

  // Bytes after the last head are ignored.
  auto longer = f.bytes();
  longer.insert(longer.end(), {1, 2, 3});
  EXPECT_TRUE(parse_heads(longer).has_value());
}

TEST(HeadsParse, LimitsAndShortFiles) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(HeadsFile&);
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"name of 260 bytes", [](HeadsFile& f) { f.names.push_back(std::string(260, 'n')); }, true},
      {"name of 261 bytes", [](HeadsFile& f) { f.names.push_back(std::string(261, 'n')); }, false},
      {"head file of 260 bytes", [](HeadsFile& f) { f.heads[0].file = std::string(260, 'h'); }, true},
      {"head file of 261 bytes", [](HeadsFile& f) { f.heads[0].file = std::string(261, 'h'); }, false},
      {"64 lower rows", [](HeadsFile& f) { f.layer_sets[0].lower.resize(64); }, true},
      {"65 upper rows", [](HeadsFile& f) { f.layer_sets[0].upper.resize(65); }, false},
      {"row of 4097 frames",
       [](HeadsFile& f) {
         // Frames and files are parallel lists, so both grow to 4097 and the row is refused for
         // its length, not for a mismatch.
         f.layer_sets[0].lower[0] = {std::vector<std::uint32_t>(4097), std::vector<std::int32_t>(4097)};
       },
       false},
      {"65 alternatives", [](HeadsFile& f) { f.groups[0].resize(65); }, false},
      {"alternative of 4097", [](HeadsFile& f) { f.groups[0][0].resize(4097); }, false},
      {"64 categories", [](HeadsFile& f) { f.categories.resize(64); }, true},
      {"65 categories", [](HeadsFile& f) { f.categories.resize(65); }, false},
      {"16 parts",
       [](HeadsFile& f) {
         // Part frames and variant counts are resized together, which leaves the number of parts
         // as the only thing that differs from the sample.
         f.heads[0].part_frames.resize(16);
         f.heads[0].variant_counts.resize(16);
       },
       true},
      {"17 parts",
       [](HeadsFile& f) {
         f.heads[0].part_frames.resize(17);
         f.heads[0].variant_counts.resize(17);
       },
       false},
  };
  for (const Case& c : cases) {
    // Each case changes a fresh sample, so no change carries over into the next one.
    HeadsFile f = HeadsFile::sample();
    c.change(f);
    EXPECT_EQ(parse_heads(f.bytes()).has_value(), c.accepted) << c.name;
  }

  const auto good = HeadsFile::sample().bytes();
  // The loop stops one short of the full size, because the whole file is valid. It includes n = 0,
  // the empty file.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(parse_heads(test::art::truncated(good, n)).has_value()) << "cut at " << n;
  // A count near 2^32 is refused before anything is reserved.
  EXPECT_FALSE(parse_heads(test::art::patch_u32(good, 0, 0xFFFFFFF0u)).has_value());
}

TEST(HeadsBank, VariantCountsAndPaths) {
  HeadBank bank;
  // Four part frames but only three variant counts, so part 3 has no count of its own.
  bank.heads.push_back({"H.spr", 0, {0, 0, 0, 0}, {4, 0, 2}, 0});
  EXPECT_EQ(bank.variant_count(0, 0), 4u);
  EXPECT_EQ(bank.variant_count(0, 1), 1u);  // a count of 0
  EXPECT_EQ(bank.variant_count(0, 3), 1u);  // beyond the list
  // A zero count, a part beyond the list and an unknown head all give 1, so the result can serve
  // as a divisor when a variant is reduced to its range.
  EXPECT_EQ(bank.variant_count(1, 0), 1u);  // no such head

  // An empty folder must stay empty: a slash added to it would turn a relative name into a path
  // from the root.
  EXPECT_EQ(with_trailing_slash(""), "");
  EXPECT_EQ(with_trailing_slash("a"), "a/");
  EXPECT_EQ(with_trailing_slash("a/"), "a/");
  // A backslash already counts as a closing separator, so no slash is added after it.
  EXPECT_EQ(with_trailing_slash("a\\"), "a\\");

  test::TempDir dir;
  dir.write("Faces/Head.spr", std::string_view("x"));
  const std::string folder = (dir.path() / "Faces").string() + "/";
  EXPECT_EQ(find_in_folder(folder, "Head.spr"), folder + "Head.spr");
  // The lookup ignores case but returns the spelling on disk, which a case-sensitive file system
  // needs to open the file.
  EXPECT_EQ(std::filesystem::path(find_in_folder(folder, "HEAD.SPR")).filename(), "Head.spr");
  // A file that is not found still gives the joined path, so a result from here does not prove
  // that the file exists.
  EXPECT_EQ(find_in_folder(folder, "Other.spr"), folder + "Other.spr");
  EXPECT_EQ(find_in_folder("", "Head.spr"), "Head.spr");
}

PaletteColours grey_palette() {
  PaletteColours p;
  // Each entry carries its own index in the first two channels and a fixed 9 in the third, so a
  // wrong index shows up as a wrong colour. Entry 0 has alpha 0, the others 255.
  for (int i = 0; i < 256; ++i) p[i] = rgba(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 9, i ? 255 : 0);
  return p;
}

// Owns the folder on disk, so it has to outlive the banks loaded from it: they open picture files
// when a name is first asked for, not only during load.
struct Faces {
  test::TempDir dir;
  std::string folder;
  PaletteColours face = test::art::test_palette();
  PaletteColours game = grey_palette();

  Faces() {
    test::art::write_sample_faces(dir.path() / "Faces");
    // Left without a trailing slash on purpose of the check that load_heads adds one to
    // faces_folder.
    folder = (dir.path() / "Faces").string();
  }
  HeadBank load(const HeadsFile& f) {
    const auto path = dir.write("Heads.dat", f.bytes());
    auto bank = load_heads(path.string(), folder, face, game, "");
    // ASSERT_TRUE returns nothing and cannot be used in a function with a result. After a failed
    // load the test therefore goes on with an empty bank instead of dereferencing an empty
    // optional.
    EXPECT_TRUE(bank.has_value());
    return bank ? std::move(*bank) : HeadBank{};
  }
  // Pixels are stored row by row: at width 10, (4, 5) is element 5 * 10 + 4 = 54. There is no
  // range check, so the callers pass coordinates inside the portrait.
  std::uint32_t at(const Sprite& s, int x, int y) const { return s.pixels[static_cast<std::size_t>(y) * s.w + x]; }
};

TEST(HeadsCompose, ColourModeDrawsPartsAndLayersInOrder) {
  Faces faces;
  const HeadBank bank = faces.load(HeadsFile::sample());
  EXPECT_EQ(bank.faces_folder, faces.folder + "/");

  // Seed 0: the layer-set draw is 38, the lower row's choice 7719 % 2 = 1.
  PortraitRecipe recipe;
  recipe.seed = 0;
  // The sample gives each frame its own palette index: part n draws index n + 1, the two lower
  // frames 20 and 21, the upper frame 22. The colour found at a pixel thus names the frame drawn
  // last there.
  const Sprite s = bank.compose_portrait(recipe, 10, false);
  ASSERT_EQ(s.w, 10);
  ASSERT_EQ(s.h, 10);
  EXPECT_EQ(faces.at(s, 0, 0), faces.face[1]);   // part 0; the lower frame 1 starts at x 1
  EXPECT_EQ(faces.at(s, 1, 0), faces.game[21]);  // lower row over part 0, game palette
  EXPECT_EQ(faces.at(s, 1, 1), faces.face[2]);   // part 1 drawn over the lower row
  EXPECT_EQ(faces.at(s, 4, 4), faces.face[4]);   // part 3 over part 4
  EXPECT_EQ(faces.at(s, 4, 5), faces.face[5]);   // part 4
  EXPECT_EQ(faces.at(s, 6, 6), faces.face[6]);   // part 5
  EXPECT_EQ(faces.at(s, 4, 2), faces.game[22]);  // upper row last
  EXPECT_EQ(faces.at(s, 9, 9), 0u);              // nothing drawn

  // Variants move the part frames: column 4 by 1 of 3, the flag by 1 of 2.
  recipe.variant4 = 4;  // 4 % 3 = 1: frame 5 at (5, 5)
  recipe.flag = 1;      // frame 3 at (3, 3) for part 2
  const Sprite v = bank.compose_portrait(recipe, 10, false);
  // Frame 5 starts at (5, 5), so this pixel, which part 4 covered before, is now left transparent.
  EXPECT_EQ(faces.at(v, 4, 5), 0u);
  EXPECT_EQ(faces.at(v, 2, 2), faces.game[22]);  // no part 2 at (2, 2) any more; the upper row shows

  // Seed 2: the lower row's choice is 0, so its frame starts at x 0.
  recipe = PortraitRecipe{};
  // The recipe was reset first, so the variant and flag set above do not affect this portrait.
  recipe.seed = 2;
  EXPECT_EQ(faces.at(bank.compose_portrait(recipe, 10, false), 0, 0), faces.game[20]);
}

TEST(HeadsCompose, RecipesThatDoNotFitGiveAnEmptySprite) {
  Faces faces;
  HeadsFile f = HeadsFile::sample();
  f.heads.push_back(f.heads[0]);
  f.heads[1].part_frames.resize(5);
  f.heads[1].variant_counts.resize(5);
  f.heads.push_back(f.heads[0]);
  // Loading does not check this reference. The bad group, like the layer set 9 below, only matters
  // when a portrait is composed.
  f.heads[2].group = 5;
  f.heads.push_back(f.heads[0]);
  f.heads[3].group = 1;
  // The sample has one layer set, so 0 is valid and 9 is not. The first alternative has its only
  // valid entry at position 3; the second holds a single 9, so whatever the seed draws, it fails.
  f.groups.push_back({{9, 9, 9, 0, 9}, {9}});
  const HeadBank bank = faces.load(f);

  struct Case {
    const char* name;
    PortraitRecipe recipe;
    bool composed;
  };
  const std::vector<Case> cases = {
      {"head beyond the list", {4, 0, 0, 0, 0, 6, 1}, false},
      {"five part frames", {1, 0, 0, 0, 0, 6, 1}, false},
      {"group beyond the list", {2, 0, 0, 0, 0, 6, 1}, false},
      // Kind 6 picks alternative 0; seed 0 draws 38, 38 % 5 = 3: layer set 0.
      {"seed 0 picks entry 3", {3, 0, 0, 0, 0, 6, 0}, true},
      {"seed 1 picks entry 1, out of range", {3, 0, 0, 0, 0, 6, 1}, false},
      {"kind 7 picks alternative 1", {3, 0, 0, 0, 0, 7, 0}, false},
  };
  for (const Case& c : cases) {
    const Sprite s = bank.compose_portrait(c.recipe, 8, false);
    // A recipe that does not fit gives width 0 and no pixels, never a partly drawn portrait; one
    // that fits gives 8 * 8 = 64 pixels.
    EXPECT_EQ(s.w, c.composed ? 8 : 0) << c.name;
    EXPECT_EQ(s.pixels.size(), c.composed ? 64u : 0u) << c.name;
  }
}

TEST(HeadsCompose, IndexModeRemapsThroughTheGamePalette) {
  Faces faces;
  const HeadBank bank = faces.load(HeadsFile::sample());
  PortraitRecipe recipe;
  recipe.seed = 0;
  const Sprite s = bank.compose_portrait(recipe, 10, true);
  ASSERT_EQ(s.w, 10);
  // No single offset explains the remap: index 100 goes down by 16 to 84, while index 21 goes up
  // by 44 to 65. The alpha is forced on, whatever the palette entry holds.
  EXPECT_EQ(faces.at(s, 0, 0), faces.game[84] | kAlphaMask);   // part 0 is not drawn: background 100
  EXPECT_EQ(faces.at(s, 6, 6), faces.game[254] | kAlphaMask);  // part 5, index 6
  EXPECT_EQ(faces.at(s, 1, 0), faces.game[65] | kAlphaMask);   // lower row, index 21
  for (std::uint32_t px : s.pixels) EXPECT_EQ(alpha_of(px), 255);

  // Without any picture file the portrait is the opaque background.
  HeadBank bare = *parse_heads(HeadsFile::sample().bytes());
  // parse_heads is given bytes only, so the palette has to be set by hand here; load_heads
  // receives it as an argument.
  bare.game_palette = faces.game;
  const Sprite b = bare.compose_portrait(recipe, 4, true);
  ASSERT_EQ(b.pixels.size(), 16u);
  for (std::uint32_t px : b.pixels) EXPECT_EQ(px, faces.game[84] | kAlphaMask);
}

TEST(HeadsCompose, FrameSizeCapAndNamesOutsideTheFolder) {
  Faces faces;
  test::art::SprFile big;
  big.frames = {test::art::SprFrame::patterned(80, 80), test::art::SprFrame::patterned(81, 80)};
  faces.dir.write("Faces/Big.spr", big.bytes());
  faces.dir.write("Outside.spr", test::art::SprFile{{test::art::SprFrame::patterned(4, 4)}, std::nullopt}.bytes());

  HeadBank bank = faces.load(HeadsFile::sample());
  // The target is larger than both frames, so a frame that is not drawn was refused for its size
  // and not for lack of room.
  Sprite target{90, 90, 0, 0, std::vector<std::uint32_t>(90 * 90, 0)};
  // The 81-wide frame goes first, while the target is still blank. After the 80 x 80 frame, pixel
  // 0 would be set and the check would prove nothing.
  bank.draw_face_part(target, "Big.spr", 1, 0);
  EXPECT_EQ(target.pixels[0], 0u);
  bank.draw_face_part(target, "Big.spr", 0, 0);
  EXPECT_NE(target.pixels[0], 0u);

  // A file missing from the faces folder comes from the second folder.
  faces.dir.write("Extra/Alt.spr", test::art::SprFile{{test::art::SprFrame::patterned(2, 2)}, std::nullopt}.bytes());
  EXPECT_EQ(bank.face_bank("Alt.spr", 0), nullptr);  // cached as missing, never retried
  bank.alt_faces_folder = with_trailing_slash((faces.dir.path() / "Extra").string());
  // The different spelling matters: Alt.spr is cached as missing, but ALT.spr is a new cache key,
  // so the folders are searched again and the file is found without regard to case.
  EXPECT_NE(bank.face_bank("ALT.spr", 0), nullptr);

  // A name that climbs out of the faces folder loads nothing, even though
  // the file exists there.
  EXPECT_EQ(bank.face_bank("../Outside.spr", 0), nullptr);
  // The index-mode lookup has to refuse such a name as well, not just the colour one.
  EXPECT_EQ(bank.index_bank("../Outside.spr"), nullptr);
  EXPECT_NE(bank.face_bank("Head.spr", 0), nullptr);

  // Cached banks stay where they are while more are loaded.
  const SpriteBank* first = bank.face_bank("Head.spr", 0);
  // Both found and missing files add cache entries. Callers hold plain pointers to banks, so
  // storage that moves its elements as it grows would leave them dangling.
  for (const char* name : {"Layers.spr", "Big.spr", "Missing.spr"}) bank.face_bank(name, 1);
  EXPECT_EQ(bank.face_bank("Head.spr", 0), first);
}

}  // namespace
}  // namespace vyr::assets
