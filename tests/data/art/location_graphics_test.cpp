/*
 * Checks load_locations on files that LocationsFile builds in memory. One test compares a parsed
 * sample field by field, one runs a table of files at and just past the reader's limits, and the
 * last cuts the sample short. A refusal is an empty optional, and the table also demands that
 * nothing reaches stdout or stderr. A case breaks its file either with real data past a limit or
 * with a stored count that disagrees with the data.
 */
#include "data/art/location_graphics.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/art/reader_cases.h"
#include "synth/art/locations_writer.h"

namespace vyr::assets {
namespace {

using test::art::Bytes;
using test::art::LocationsFile;
using Layout = LocationsFile::Layout;

TEST(LocationGraphics, ReadsEverySection) {
  const LocationsFile f = LocationsFile::sample();
  const auto loc = load_locations(f.bytes());
  ASSERT_TRUE(loc);
  EXPECT_EQ(loc->group_starts, (std::vector<std::int32_t>{0, 2, -1}));

  ASSERT_EQ(loc->graphics.size(), 2u);
  const LocationGraphic& g0 = loc->graphics[0];
  EXPECT_EQ(g0.roof, 7);
  const TileLayout& l0 = g0.layouts[0];
  EXPECT_EQ(l0.strip_count, 3);
  EXPECT_EQ(l0.strip_length, 2);
  // Even strips are one tile shorter: 1, 2 and 1 numbers.
  EXPECT_EQ(l0.strips, (std::vector<std::vector<std::int32_t>>{{1}, {-5, 3}, {4}}));
  EXPECT_TRUE(g0.layouts[1].strips.empty());
  // Strip count 1, length 1: one strip of none.
  EXPECT_EQ(g0.layouts[2].strips, (std::vector<std::vector<std::int32_t>>{{}}));
  // Strip 0 is even, so it has 63 numbers to the 64 of strip 1. Together that is 127, which is
  // also the last value expected.
  const TileLayout& wide = loc->graphics[1].layouts[1];
  ASSERT_EQ(wide.strips.size(), 2u);
  EXPECT_EQ(wide.strips[0].size(), 63u);
  EXPECT_EQ(wide.strips[1].size(), 64u);
  EXPECT_EQ(wide.strips[1].back(), 127);
  EXPECT_EQ(loc->graphics[1].roof, 255);

  ASSERT_EQ(loc->locations.size(), 2u);
  EXPECT_EQ(loc->locations[0].style_ids, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(loc->locations[0].graphic, 1);
  EXPECT_EQ(loc->locations[0].extra, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(loc->locations[1].graphic, -1);
  EXPECT_TRUE(loc->locations[1].style_ids.empty());
  // A default record holds four 0xFF bytes, so the 1 to 4 seen above must have been written by the
  // reader.
  EXPECT_EQ(LocationRecord{}.extra, (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));

  ASSERT_EQ(loc->styles.size(), 1u);
  EXPECT_EQ(loc->styles[0].floors, (std::vector<std::int16_t>{0, 1}));
  EXPECT_TRUE(loc->styles[0].extras.empty());
  EXPECT_EQ(loc->styles[0].roofs, (std::vector<std::int16_t>{-3}));

  EXPECT_EQ(loc->special_graphics, (std::array<std::int16_t, 4>{1, -2, 3, 0}));
  EXPECT_EQ(loc->cut_upper, (std::vector<std::int16_t>{5, -6}));
  EXPECT_EQ(loc->cut_ground, (std::vector<std::int16_t>{7}));
}

// The layout goes into slot 3 of a lone graphic and the rest stays at its defaults, which leaves l
// as the one cause of a refusal.
LocationsFile with_layout(Layout l) {
  LocationsFile f;
  f.graphics.resize(1);
  f.graphics[0].layouts[3] = l;
  return f;
}

TEST(LocationGraphics, CapsAndRefusals) {
  struct Case {
    const char* name;
    std::function<Bytes()> file;
    bool accepted;
  };
  // The lambdas below hold this by reference, so it must outlive the loop that calls them.
  const Bytes minimal = LocationsFile::minimal().bytes();
  // Strip length 0 is accepted although an even strip would work out at 0 - 1 = -1 numbers, so
  // that must count as none. One strip of length 65 would need 64 numbers, no more than a valid
  // odd strip, so its refusal has to come from the length field itself.
  const Case cases[] = {
      {"smallest file", [&] { return minimal; }, true},
      {"smallest file one byte short", [&] { return test::art::one_byte_short(minimal); }, false},
      {"smallest file one byte more", [&] { return test::art::one_byte_more(minimal); }, false},
      {"four bytes of group count 0", [] { return Bytes{0, 0, 0, 0}; }, false},
      {"under four bytes", [] { return Bytes{0, 0, 0}; }, false},
      {"groups at cap", [] {
         LocationsFile f;
         f.group_starts.assign(4096, 1);
         return f.bytes();
       }, true},
      {"groups over cap", [] {
         LocationsFile f;
         f.group_starts.assign(4097, 1);
         return f.bytes();
       }, false},
      {"group count claims more than the file", [] {
         LocationsFile f;
         // 5 is far under the cap of 4096, so it is the missing data that refuses this file.
         f.group_count = 5;
         return f.bytes();
       }, false},
      {"layout at cap", [] { return with_layout(Layout::filled(64, 64)).bytes(); }, true},
      {"strip length 0", [] { return with_layout(Layout::filled(3, 0)).bytes(); }, true},
      {"strip length 65", [] { return with_layout(Layout::filled(1, 65)).bytes(); }, false},
      {"strip count 65", [] { return with_layout(Layout::filled(65, 1)).bytes(); }, false},
      {"strip length -1", [] { return with_layout(Layout{1, -1, {}}).bytes(); }, false},
      {"strip count -1", [] { return with_layout(Layout{-1, 1, {}}).bytes(); }, false},
      {"ruin table at cap", [] {
         LocationsFile f;
         f.ruin_rows[1] = 0x100000;
         return f.bytes();
       }, true},
      {"ruin table over cap", [] {
         LocationsFile f;
         f.ruin_rows[2] = 0x100001;  // the rows are there: only the cap refuses
         return f.bytes();
       }, false},
      {"ruin rows run past the end", [] {
         LocationsFile f;
         f.ruin_row_count[0] = 3;
         f.ruin_rows[0] = 2;
         return f.bytes();
       }, false},
      {"graphic list at cap", [] {
         LocationsFile f;
         f.lists[2].assign(0x100000, 4);
         return f.bytes();
       }, true},
      {"graphic list over cap", [] {
         LocationsFile f;
         f.lists[0].assign(0x100001, 1);
         return f.bytes();
       }, false},
      {"graphic list claims more than the file", [] {
         LocationsFile f = LocationsFile::sample();
         f.list_count[1] = 2;
         return f.bytes();
       }, false},
      {"extra byte after the third list", [] { return test::art::one_byte_more(LocationsFile::sample().bytes()); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest allows one capture per stream at a time, so both must end before the next round.
    // The checks are EXPECT, not ASSERT, so a mismatch cannot leave the loop with a capture open.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const auto loc = load_locations(c.file());
    EXPECT_EQ(loc.has_value(), c.accepted);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the reader logs nothing";
  }
  // With the one-byte-short case this fixes the lower limit: 40 bytes are too few.
  EXPECT_EQ(minimal.size(), 41u);
}

TEST(LocationGraphics, EveryTruncationIsRefused) {
  test::art::expect_every_truncation_refused(LocationsFile::sample().bytes(),
                                             [](const Bytes& b) { return load_locations(b); });
}

}  // namespace
}  // namespace vyr::assets
