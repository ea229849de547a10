/*
 * Checks load_people_bank, which turns a byte file and a palette into sprite sets, paired lists,
 * animations, pictures and part bases. PeopleFile builds the files in memory, and small helpers
 * fill one section up to its cap while the others stay at their defaults. A file that ends too
 * soon is refused, but one with bytes left after the part bases is accepted.
 */
#include "data/art/people_bank.h"

#include <gtest/gtest.h>

#include <functional>

#include "synth/art/bank_writers.h"
#include "synth/art/palette_fixture.h"
#include "tests/support/art/reader_cases.h"

namespace vyr::assets {
namespace {

using test::art::Bytes;
using test::art::PeopleFile;
using test::art::PictureRecord;

TEST(PeopleBank, ReadsEverySection) {
  const PeopleFile f = PeopleFile::sample();
  // Entry 0 is asked to be opaque here, so the alpha check on pixel 0 below passes only if the
  // loader itself makes index 0 transparent.
  const auto pal = test::art::test_palette(/*opaque_zero=*/true);
  const auto bank = load_people_bank(f.bytes(), pal);
  ASSERT_TRUE(bank);
  ASSERT_EQ(bank->sprite_sets.size(), 2u);
  for (int k = 0; k < 25; ++k) ASSERT_EQ(bank->sprite_sets[0][k], f.sprite_sets[0][k]) << k;
  EXPECT_EQ(bank->sprite_sets[0][0], -1) << "variants are signed";

  ASSERT_EQ(bank->list_pairs.size(), 2u);
  EXPECT_EQ(bank->list_pairs[0].first, (std::vector<std::uint16_t>{1, 2, 3}));
  // 65535 would come back as -1 if the entries were read as signed 16-bit numbers.
  EXPECT_EQ(bank->list_pairs[0].second, (std::vector<std::uint16_t>{65535}));
  EXPECT_TRUE(bank->list_pairs[1].first.empty());

  ASSERT_EQ(bank->animations.size(), 2u);
  ASSERT_EQ(bank->animations[0].size(), 2u);
  const PeopleBank::Direction& d = bank->animations[0][0];
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_EQ(d.frames[0].part_offsets, (std::vector<std::uint16_t>{0, 7}));
  EXPECT_EQ(d.frames[0].part_kinds, (std::vector<std::uint8_t>{2, 24}));
  // A frame without parts still counts as a frame, so the direction keeps both.
  EXPECT_TRUE(d.frames[1].part_offsets.empty());
  EXPECT_TRUE(d.frames[1].part_kinds.empty());
  EXPECT_EQ(d.codes, (std::vector<std::uint8_t>{1, 2}));
  EXPECT_TRUE(bank->animations[0][1].frames.empty());
  EXPECT_TRUE(bank->animations[0][1].codes.empty());
  EXPECT_TRUE(bank->animations[1].empty());

  ASSERT_EQ(bank->pictures.size(), 2u);
  const BankPicture& p = bank->pictures[0];
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(p.height, 3);
  EXPECT_EQ(p.y_offset, -3);
  ASSERT_EQ(p.image.pixels.size(), 6u);
  EXPECT_EQ(alpha_of(p.image.pixels[0]), 0) << "index 0 transparent under an opaque palette";
  EXPECT_EQ(p.image.pixels[4], pal[4]);

  EXPECT_EQ(bank->part_bases[0], (std::vector<std::int32_t>{0, -1}));
  // There are 25 lists, 0 to 24. The sample fills the first and the last, so reading one list too
  // few or shifting them would show here.
  EXPECT_EQ(bank->part_bases[24], (std::vector<std::int32_t>{1}));
  for (int k = 1; k < 24; ++k) EXPECT_TRUE(bank->part_bases[k].empty()) << k;
}

PeopleFile with_sets(std::size_t n) {
  PeopleFile f;
  f.sprite_sets.resize(n);
  return f;
}
PeopleFile with_list(std::size_t n) {
  PeopleFile f;
  f.pairs.push_back({std::vector<std::uint16_t>(n, 3), {}});
  return f;
}
PeopleFile with_pictures(std::size_t n) {
  PeopleFile f;
  f.pictures.resize(n);
  return f;
}

TEST(PeopleBank, CapsAndRefusals) {
  const test::art::ReaderCase cases[] = {
      {"valid", [] { return PeopleFile::sample().bytes(); }, true},
      {"empty sections", [] { return PeopleFile{}.bytes(); }, true},
      {"sprite sets at cap", [] { return with_sets(20000).bytes(); }, true},
      {"sprite sets over cap", [] { return with_sets(20001).bytes(); }, false},
      {"sprite sets short of their bytes", [] {
         PeopleFile f = PeopleFile::sample();
         // The sample holds two sets; claiming a third asks for 25 more values than this section
         // has.
         f.sprite_set_count = 3;
         return f.bytes();
       }, false},
      {"paired list at cap", [] { return with_list(100000).bytes(); }, true},
      {"paired list over cap", [] { return with_list(100001).bytes(); }, false},
      {"paired list claims more than the file", [] {
         PeopleFile f = PeopleFile::sample();
         // 90000 is under the cap of 100000, so the cap cannot be what refuses this file.
         f.first_list_length = 90000;
         return f.bytes();
       }, false},
      {"pictures at cap", [] { return with_pictures(1000000).bytes(); }, true},
      {"pictures over cap", [] { return with_pictures(1000001).bytes(); }, false},
      {"picture width 4097", [] {
         PeopleFile f;
         f.pictures.push_back(PictureRecord::patterned(4097, 1));
         return f.bytes();
       }, false},
      {"negative width", [] {
         PeopleFile f;
         f.pictures.push_back(PictureRecord::patterned(1, 1));
         // Overwritten after the record is made, so its one pixel stays in the file and the width
         // alone is wrong.
         f.pictures[0].width = -1;
         return f.bytes();
       }, false},
      {"ends inside the last part-base list", [] {
         return test::art::one_byte_short(PeopleFile::sample().bytes());
       }, false},
      {"bytes after the part bases", [] {
         PeopleFile f = PeopleFile::sample();
         f.trailing = {1, 2, 3, 4, 5};
         return f.bytes();
       }, true},
  };
  const auto pal = test::art::test_palette();
  test::art::expect_silent_cases(cases, [&](const Bytes& b) { return load_people_bank(b, pal); });
  // The table checks acceptance alone, so the file at the cap is loaded again to prove that no
  // picture was dropped.
  const auto at_cap = load_people_bank(with_pictures(1000000).bytes(), pal);
  ASSERT_TRUE(at_cap);
  EXPECT_EQ(at_cap->pictures.size(), 1000000u);
}

// The sample has to end right at its part bases: a cut inside trailing bytes would leave a file
// that is accepted.
TEST(PeopleBank, EveryTruncationIsRefused) {
  const auto pal = test::art::test_palette();
  test::art::expect_every_truncation_refused(PeopleFile::sample().bytes(),
                                             [&](const Bytes& b) { return load_people_bank(b, pal); });
}

}  // namespace
}  // namespace vyr::assets
