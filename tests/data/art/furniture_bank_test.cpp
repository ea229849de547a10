/*
 * Builds furniture bank files in memory and checks what load_furniture_bank makes of them. One
 * test reads a sample back through its nested lists, from groups down to frames of ids, and then
 * its pictures. The others try size and count limits, false counts and cut files. The pictures
 * come last in the file, which is why several cases damage the end of it to hit picture data.
 */
#include "data/art/furniture_bank.h"

#include <gtest/gtest.h>

#include <functional>

#include "synth/art/bank_writers.h"
#include "synth/art/palette_fixture.h"
#include "tests/support/art/reader_cases.h"

namespace vyr::assets {
namespace {

using test::art::Bytes;
using test::art::FurnitureFile;
using test::art::PictureRecord;

TEST(FurnitureBank, ReadsGroupsAttachmentsAndPictures) {
  const FurnitureFile f = FurnitureFile::sample();
  // A palette whose alpha is 0 everywhere: pictures still draw every index
  // but 0.
  PaletteColours pal = test::art::test_palette();
  // With alpha cleared in the whole palette, an opaque pixel below can only get its alpha from the
  // loader, not from the palette.
  for (auto& c : pal) c &= 0x00FFFFFFu;
  const auto bank = load_furniture_bank(f.bytes(), pal);
  ASSERT_TRUE(bank);
  ASSERT_EQ(bank->groups.size(), 2u);
  const auto& g1 = bank->groups[0];
  ASSERT_EQ(g1.layers.size(), 2u);
  ASSERT_EQ(g1.layers[0].size(), 2u);
  // Frames and codes run in step: two frames here, two codes on the next line. A frame is itself a
  // list of ids, so {2} is one frame with one id.
  EXPECT_EQ(g1.layers[0][0].frames, (std::vector<FurnitureBank::Frame>{{0, 1}, {2}}));
  EXPECT_EQ(g1.layers[0][0].codes, (std::vector<std::uint8_t>{5, 6}));
  // The inner braces stand for one frame without ids, not for an empty list of frames, so one code
  // still goes with it.
  EXPECT_EQ(g1.layers[0][1].frames, (std::vector<FurnitureBank::Frame>{{}}));
  EXPECT_EQ(g1.layers[0][1].codes, (std::vector<std::uint8_t>{9}));
  EXPECT_TRUE(g1.layers[1].empty());
  EXPECT_EQ(g1.attachment_count, 1);
  ASSERT_EQ(g1.attachments.size(), 1u);
  EXPECT_EQ(g1.attachments[0].code, 3);
  ASSERT_EQ(g1.attachments[0].directions.size(), 2u);
  EXPECT_EQ(g1.attachments[0].directions[0].tag, (std::array<std::uint8_t, 2>{1, 2}));
  EXPECT_EQ(g1.attachments[0].directions[0].frames, (std::vector<FurnitureBank::Frame>{{1}, {0, 2}}));
  EXPECT_EQ(g1.attachments[0].directions[1].tag, (std::array<std::uint8_t, 2>{3, 4}));
  // A direction without frames is kept along with its tag.
  EXPECT_TRUE(g1.attachments[0].directions[1].frames.empty());
  // An id may repeat within a frame; the loader does not merge duplicates.
  EXPECT_EQ(bank->groups[1].layers[0][0].frames[0], (FurnitureBank::Frame{1, 1, 1}));
  EXPECT_EQ(bank->groups[1].attachment_count, 0);

  ASSERT_EQ(bank->pictures.size(), 3u);
  const BankPicture& p = bank->pictures[0];
  EXPECT_EQ(p.width, 4);
  EXPECT_EQ(p.height, 3);
  EXPECT_EQ(p.x_offset, -2);
  EXPECT_EQ(p.y_offset, -3);
  EXPECT_EQ(p.anchor_width, 96);
  EXPECT_EQ(p.anchor_height, 48);
  ASSERT_EQ(p.image.pixels.size(), 12u);
  EXPECT_EQ(alpha_of(p.image.pixels[0]), 0);
  EXPECT_EQ(p.image.pixels[1], pal[1] | kAlphaMask) << "index 1 is opaque";
  // The pattern of the 4 x 3 picture counts up row by row, so the last pixel, 2 * 4 + 3, has index
  // 11.
  EXPECT_EQ(p.image.pixels[11], pal[11] | kAlphaMask);
  EXPECT_EQ(bank->pictures[1].image.w, 0) << "a picture of width 0 stays, empty";
  EXPECT_EQ(bank->pictures[1].height, 5);
  EXPECT_TRUE(bank->pictures[1].image.pixels.empty());
}

FurnitureFile with_pictures(std::size_t n) {
  FurnitureFile f;
  f.pictures.resize(n);
  return f;
}
FurnitureFile with_picture(std::int16_t w, std::int16_t h) {
  FurnitureFile f;
  f.pictures.push_back(PictureRecord::patterned(w, h));
  return f;
}

TEST(FurnitureBank, CapsAndRefusals) {
  const test::art::ReaderCase cases[] = {
      {"valid", [] { return FurnitureFile::sample().bytes(); }, true},
      {"five bytes: empty bank", [] { return FurnitureFile{}.bytes(); }, true},
      {"four bytes", [] { return Bytes{0, 0, 0, 0}; }, false},
      {"pictures at cap", [] { return with_pictures(100000).bytes(); }, true},
      {"pictures over cap", [] { return with_pictures(100001).bytes(); }, false},
      {"picture count claims more than the file", [] {
         FurnitureFile f = FurnitureFile::sample();
         // Three pictures follow and the file ends there, so a fourth has no bytes to read.
         f.picture_count = 4;
         return f.bytes();
       }, false},
      {"picture side at cap", [] { return with_picture(1, 4096).bytes(); }, true},
      {"picture width 4097", [] { return with_picture(4097, 1).bytes(); }, false},
      {"negative height", [] {
         FurnitureFile f = with_picture(2, 2);
         // Only the height field is overwritten after a 2 x 2 picture is built. A signed product
         // of the sides would be -4, and the same bytes read as unsigned would be 65534, over the
         // cap.
         f.pictures[0].height = -2;
         return f.bytes();
       }, false},
      {"picture pixels one byte short", [] { return test::art::one_byte_short(with_picture(3, 3).bytes()); }, false},
      {"group frame list runs past the end", [] {
         FurnitureFile f;
         f.groups.resize(1);
         // One variant with a single frame of three ids and its one code. The cut below keeps 5 +
         // 1 + 1 + 1 + 1 + 3 = 12 bytes, so the code and whatever follows it are lost.
         f.groups[0].layers.push_back({FurnitureFile::Variant{{{1, 2, 3}}, {0}}});
         // Cut inside the id list: the rest of the group reads as zeros.
         return test::art::truncated(f.bytes(), 5 + 1 + 1 + 1 + 1 + 3);
       }, false},
      {"bytes after the last picture", [] {
         FurnitureFile f = FurnitureFile::sample();
         f.trailing = {7, 7};
         return f.bytes();
       }, true},
  };
  const auto pal = test::art::test_palette();
  test::art::expect_silent_cases(cases, [&](const Bytes& b) { return load_furniture_bank(b, pal); });
}

TEST(FurnitureBank, EveryTruncationIsRefused) {
  const auto pal = test::art::test_palette();
  // The sample must end with its last picture for this to hold, since bytes after that are ignored
  // and could be cut without a refusal.
  test::art::expect_every_truncation_refused(FurnitureFile::sample().bytes(),
                                             [&](const Bytes& b) { return load_furniture_bank(b, pal); });
}

}  // namespace
}  // namespace vyr::assets
