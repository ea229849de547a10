#include "game/ui/portraits.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "synth/art/heads_writer.h"
#include "synth/art/palette_fixture.h"
#include "synth/temp_dir.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::game::ui {
namespace {

using test::art::HeadsFile;

// n copies of the sample head; categories as given.
HeadsFile heads_file(int n, std::vector<HeadsFile::Category> categories = {}) {
  HeadsFile f = HeadsFile::sample();
  f.heads.assign(static_cast<std::size_t>(n), f.heads[0]);
  f.categories = std::move(categories);
  return f;
}

assets::HeadBank parsed(const HeadsFile& f) { return *assets::parse_heads(f.bytes()); }

// Banks that compose, from the writer's sample faces.
struct Faces {
  test::TempDir dir;
  Faces() { test::art::write_sample_faces(dir.path() / "Faces"); }
  assets::HeadBank load(const HeadsFile& f, const char* name = "Heads.dat") {
    const auto path = dir.write(name, f.bytes());
    const auto pal = test::art::test_palette();
    auto bank = assets::load_heads(path.string(), (dir.path() / "Faces").string(), pal, pal, "");
    EXPECT_TRUE(bank.has_value());
    return std::move(*bank);
  }
};

TEST(PortraitRecipe, KindsBySubtypeAndId) {
  struct Case {
    std::uint8_t subtype;
    std::uint32_t id;
    std::uint32_t kind;
  };
  for (const Case c : {Case{28, 10, 2}, Case{28, 11, 1}, Case{29, 4, 2}, Case{31, 3, 0}, Case{30, 1, 3},
                       Case{33, 1, 4}, Case{24, 1, 8}, Case{34, 1, 9}, Case{35, 1, 10}, Case{16, 1, 6}})
    EXPECT_EQ(portrait_kind(c.subtype, c.id), c.kind) << int(c.subtype);
}

TEST(PortraitRecipe, LookWordOrPartsDerivedFromTheId) {
  core::Entity person = test::person(0, 16);
  person.look = 0x1A5;  // head 37, variants 2 and 1
  const assets::HeadBank big = parsed(heads_file(38));
  assets::PortraitRecipe r = portrait_recipe(big, person, 20, 1000);
  EXPECT_EQ(r.head, 37u);
  EXPECT_EQ(r.variant4, 2u);
  EXPECT_EQ(r.variant3, 1u);
  EXPECT_EQ(r.flag, 0u);
  EXPECT_EQ(r.variant5, 0u);
  EXPECT_EQ(r.kind, 6u);
  EXPECT_EQ(r.seed, 1020u);
  // 37 heads: head 37 does not exist, so id 20 (f = 21) decides: head
  // 21 % 37, column 4 (21 / 7) % 3, column 3 (21 / 3) % 2.
  const assets::HeadBank small = parsed(heads_file(37));
  r = portrait_recipe(small, person, 20, 0xFFFFFFF0u);
  EXPECT_EQ(r.head, 21u);
  EXPECT_EQ(r.variant4, 0u);
  EXPECT_EQ(r.variant3, 1u);
  EXPECT_EQ(r.seed, 4u);  // wraps
  // A woman takes the category's second heads, or its first when those
  // are empty.
  core::Entity woman = test::person(0, 16);
  woman.sex = 2;
  const assets::HeadBank plain = parsed(heads_file(10, {{{3}, {}}}));
  EXPECT_EQ(portrait_recipe(plain, woman, 5, 0).head, 3u);
  const assets::HeadBank second = parsed(heads_file(10, {{{3}, {7}}}));
  EXPECT_EQ(portrait_recipe(second, woman, 5, 0).head, 7u);
  EXPECT_EQ(portrait_recipe(second, person, 5, 0).head, 3u);
  // By number: category (a mod 2), its first heads at (a mod length).
  const assets::HeadBank numbered = parsed(heads_file(10, {{{4, 5}, {}}, {{}, {}}}));
  EXPECT_EQ(portrait_recipe_by_id(numbered, 6).head, 4u);
  EXPECT_EQ(portrait_recipe_by_id(numbered, 7).head, 7u);  // empty first heads: 7 % 10
  EXPECT_EQ(portrait_recipe_by_id(numbered, 7).seed, 7u);
}

TEST(PortraitCache, KeysEvictionAndPointerStability) {
  Faces faces;
  AppAssets assets;
  assets.heads_640 = faces.load(heads_file(3), "Heads640.dat");
  assets.heads_800 = faces.load(heads_file(3), "Heads800.dat");
  std::vector<core::Entity> people(30, test::person(0, 16));
  PortraitCache cache;
  const assets::Sprite* first = cache.portrait(assets, people[0], 1, 9);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->w, 64);
  cache.hires = true;
  const assets::Sprite* large = cache.portrait(assets, people[0], 1, 9);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->w, 80);
  EXPECT_EQ(cache.size(), 2u);  // one person, two sizes
  EXPECT_EQ(cache.portrait(assets, people[0], 1, 9), large);  // a hit
  // A number equal to a person's key is another entry.
  cache.portrait_by_id(assets, 2);
  EXPECT_EQ(cache.size(), 3u);
  cache.hires = false;
  // 21 more insertions: the first portrait is still the oldest entry and
  // its pointer still valid.
  for (std::uint32_t id = 2; id <= 22; ++id) cache.portrait(assets, people[id], id, 9);
  ASSERT_EQ(cache.size(), 24u);
  EXPECT_EQ(&cache.entries().front().portrait, first);
  EXPECT_EQ(first->w, 64);
  // The 25th entry evicts it; asked again it is composed again.
  cache.portrait(assets, people[23], 23, 9);
  EXPECT_EQ(cache.size(), 24u);
  EXPECT_NE(cache.entries().front().key, 2u);
  ASSERT_NE(cache.portrait(assets, people[0], 1, 9), nullptr);
  EXPECT_EQ(cache.entries().back().key, 2u);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
}

TEST(PortraitCache, FailuresStayCachedAndMissingBanksGiveNothing) {
  Faces faces;
  AppAssets assets;
  PortraitCache cache;
  const core::Entity person = test::person(0, 16);
  EXPECT_EQ(cache.portrait(assets, person, 1, 0), nullptr);
  EXPECT_EQ(cache.size(), 0u);
  // A category naming a head past the bank: the composition fails once.
  assets.heads_640 = faces.load(heads_file(2, {{{9}, {}}}));
  EXPECT_EQ(cache.portrait_by_id(assets, 4), nullptr);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.portrait_by_id(assets, 4), nullptr);
  EXPECT_EQ(cache.size(), 1u);
  // Hi-res without the 80-pixel bank falls back to 64 pixels.
  cache.hires = true;
  assets.heads_640 = faces.load(heads_file(2), "Ok2.dat");
  const assets::Sprite* p = cache.portrait(assets, person, 1, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->w, 64);
}

TEST(Portraits, NameKeysAndSeed) {
  EXPECT_EQ(portrait_name_key(""), 0x811c9dc5u);
  EXPECT_EQ(portrait_name_key("a"), 0xe40c292du);
  core::World world;
  EXPECT_EQ(portrait_seed(world), 0u);
  core::CellMap map = test::blank_map(1, 1);
  map.map_seed = 4242;
  test::install_map(world, std::move(map));
  EXPECT_EQ(portrait_seed(world), 4242u);
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

TEST(PortraitSheet, SizeLineAndFailedWrite) {
  Faces faces;
  const assets::HeadBank bank = faces.load(heads_file(10, {{{0}, {9}}}));
  const auto path = (faces.dir.path() / "sheet.png").string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(dump_portraits(bank, path), 10);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[app] dumped 10 portraits to " + path + "\n");
  const auto png = test::read_file_bytes(path);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(be32(png, 16), 528u);
  EXPECT_EQ(be32(png, 20), 132u);
  const auto bad = (faces.dir.path() / "no such folder" / "sheet.png").string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(dump_portraits(bank, bad), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace vyr::game::ui
