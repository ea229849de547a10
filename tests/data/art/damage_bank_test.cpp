/*
 * Builds damage bank files in memory and checks what load_damage_bank makes of them. A sample with
 * known values is read back field by field, then a table of limit, damage and truncation cases
 * pins down which files load and which are refused. The with_ helpers build small files that reach
 * one limit at a time, so a wrong result points at that limit. Each table row holds a name, a
 * function that makes the bytes, and whether the load should succeed.
 */
#include "data/art/damage_bank.h"

#include <gtest/gtest.h>

#include <functional>

#include "synth/art/bank_writers.h"
#include "synth/art/palette_fixture.h"
#include "tests/support/art/reader_cases.h"

namespace vyr::assets {
namespace {

using test::art::Bytes;
using test::art::DamageFile;
using test::art::PictureRecord;

TEST(DamageBank, ReadsEntriesAndFlameFrames) {
  const DamageFile f = DamageFile::sample();
  const auto pal = test::art::test_palette(/*opaque_zero=*/true);
  const auto bank = load_damage_bank(f.bytes(), pal);
  // The ASSERT lines stop the test before a missing bank is dereferenced or a short list is
  // indexed; the EXPECT lines go on, so one run can report several wrong fields.
  ASSERT_TRUE(bank);
  ASSERT_EQ(bank->entries.size(), 2u);
  const DamageEntry& e = bank->entries[0];
  ASSERT_EQ(e.records.size(), 2u);
  EXPECT_EQ(e.records[0].numbers, (std::vector<std::int32_t>{100000, -2}));
  EXPECT_EQ(e.records[0].list_a, (std::vector<std::int16_t>{7, -7}));
  EXPECT_EQ(e.records[0].list_b, (std::vector<std::int16_t>{300, 301}));
  EXPECT_EQ(e.records[0].flag, 1);
  EXPECT_TRUE(e.records[1].numbers.empty());
  EXPECT_EQ(e.closing, -12);
  // An entry without records still carries its closing value, here 42.
  EXPECT_TRUE(bank->entries[1].records.empty());
  EXPECT_EQ(bank->entries[1].closing, 42);

  ASSERT_EQ(bank->groups.size(), 2u);
  ASSERT_EQ(bank->groups[0].size(), 2u);
  const BankPicture& p = bank->groups[0][0];
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(p.x_offset, -1);
  EXPECT_EQ(p.y_offset, -2);
  EXPECT_EQ(p.anchor_width, 96);
  EXPECT_EQ(p.anchor_height, 48);
  EXPECT_EQ(p.image.w, 3);
  EXPECT_EQ(p.image.h, 2);
  ASSERT_EQ(p.image.pixels.size(), 6u);
  // Index 0 is transparent even though this palette's entry 0 is opaque.
  EXPECT_EQ(p.image.pixels[0], pal[0] & 0x00FFFFFFu);
  // The 3 x 2 pattern puts index 5 in its last pixel, 1 * 3 + 2 = 5, so this also shows that rows
  // follow each other without padding.
  EXPECT_EQ(p.image.pixels[5], pal[5]);
  EXPECT_TRUE(bank->groups[0][1].image.pixels.empty());
  EXPECT_EQ(bank->groups[1][0].image.h, 4);
}

DamageFile with_entries(std::size_t n) {
  DamageFile f;
  f.entries.resize(n);
  return f;
}
DamageFile with_records(std::size_t n) {
  DamageFile f;
  f.entries.resize(1);
  f.entries[0].records.resize(n);
  return f;
}
DamageFile with_frame(std::int16_t w, std::int16_t h) {
  DamageFile f;
  f.groups.push_back({PictureRecord::patterned(w, h)});
  return f;
}

TEST(DamageBank, CapsAndRefusals) {
  const test::art::ReaderCase cases[] = {
      {"valid", [] { return DamageFile::sample().bytes(); }, true},
      {"under four bytes", [] { return Bytes{0, 0, 0}; }, false},
      {"four zero bytes: no group count", [] { return Bytes{0, 0, 0, 0}; }, false},
      {"five bytes: empty bank", [] { return Bytes{0, 0, 0, 0, 0}; }, true},
      {"entries at cap", [] { return with_entries(4096).bytes(); }, true},
      {"entries over cap", [] { return with_entries(4097).bytes(); }, false},
      {"records at cap", [] { return with_records(4096).bytes(); }, true},
      {"records over cap", [] { return with_records(4097).bytes(); }, false},
      {"entry count claims more than the file", [] {
         DamageFile f = DamageFile::sample();
         // Only the stored count changes: two entries still follow, and what comes after them is
         // group data, not a third entry.
         f.entry_count = 3;
         return f.bytes();
       }, false},
      {"record lists run past the end", [] {
         DamageFile f;
         f.entries.resize(1);
         // Each list holds three values. The cut below keeps 4 + 2 + 1 + 12 + 4 = 23 bytes, of
         // which the 12 are the three 32-bit numbers.
         f.entries[0].records.push_back({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, 0});
         Bytes b = f.bytes();
         // Cut inside the second list, leaving no closing value or groups.
         return test::art::truncated(b, 4 + 2 + 1 + 12 + 4);
       }, false},
      {"frame side at cap", [] { return with_frame(4096, 1).bytes(); }, true},
      {"frame width 4097", [] { return with_frame(4097, 1).bytes(); }, false},
      {"frame width -1", [] {
         DamageFile f = with_frame(1, 1);
         // The same two bytes read as unsigned give 65535, which is over the side cap of 4096 as
         // well.
         f.groups[0][0].width = -1;
         return f.bytes();
       }, false},
      {"frame height -1", [] {
         DamageFile f = with_frame(1, 1);
         f.groups[0][0].height = -1;
         return f.bytes();
       }, false},
      {"last pixel run ends the file", [] { return with_frame(5, 5).bytes(); }, true},
      {"last pixel run one byte short", [] { return test::art::one_byte_short(with_frame(5, 5).bytes()); }, false},
      {"frame header short of its unread bytes", [] {
         // A 0 x 0 picture has no pixels, so a cut at 21 bytes falls in the frame header.
         return test::art::truncated(with_frame(0, 0).bytes(), 4 + 1 + 1 + 12 + 3);
       }, false},
      {"bytes after the last group", [] {
         DamageFile f = DamageFile::sample();
         f.trailing = {1, 2, 3};
         return f.bytes();
       }, true},
  };
  const auto pal = test::art::test_palette();
  test::art::expect_silent_cases(cases, [&](const Bytes& b) { return load_damage_bank(b, pal); });
}

TEST(DamageBank, EveryTruncationIsRefused) {
  const auto pal = test::art::test_palette();
  // This needs a sample that ends with its last required byte: the loader ignores trailing bytes,
  // so cutting only those would still load.
  test::art::expect_every_truncation_refused(DamageFile::sample().bytes(),
                                             [&](const Bytes& b) { return load_damage_bank(b, pal); });
}

}  // namespace
}  // namespace vyr::assets
