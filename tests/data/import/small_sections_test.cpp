/*
 * Checks the decoders of sections 3, 4, 13, 16, 18 and 19 by writing known values, decoding them
 * and comparing the whole result. Each section is then damaged in one way at a time, by a stray or
 * missing byte, a wrong count or an unknown type. What remains after a failure depends on the
 * decoder: those that return a result give its defaults, while sections 16 and 19 write to the
 * caller's object and follow rules of their own.
 */
#include "data/import/small_sections.h"

#include <gtest/gtest.h>

#include "synth/import/unit_writer.h"

namespace vyr::data {
namespace {

using test::ByteWriter;
using test::Bytes;

TEST(Section3, PlanesPerGangSlot) {
  OriginalBlockPlanes want;
  want.width = 3;
  want.height = 2;
  // Each value tells its plane and position: plane 1 starts at 16, so a mix-up between gang slots
  // is visible.
  for (std::size_t g = 0; g < 4; ++g)
    for (std::uint8_t i = 0; i < 6; ++i) want.planes[g].push_back(static_cast<std::uint8_t>(g * 16 + i));
  want.ok = true;
  Bytes bytes = test::write_section3(want).payload;
  EXPECT_EQ(decode_original_section3(bytes, 3, 2), want);
  EXPECT_EQ(decode_original_section3(bytes, 2, 3).planes[1][0], 16);  // only W x H counts
  bytes.push_back(0);
  EXPECT_EQ(decode_original_section3(bytes, 3, 2), OriginalBlockPlanes{});
  // A map of no blocks refuses any payload, the empty one too.
  EXPECT_EQ(decode_original_section3({}, 0, 5), OriginalBlockPlanes{});
  EXPECT_EQ(decode_original_section3({}, 4, 0), OriginalBlockPlanes{});
  // Sizes that would wrap in 32 bits.
  EXPECT_EQ(decode_original_section3(Bytes(16, 1), 0x80000000u, 2), OriginalBlockPlanes{});
}

OriginalMaskPairs sample_masks() {
  OriginalMaskPairs m;
  // A mask takes (width x height + 7) / 8 bytes: 5 x 3 = 15 cells need 2, and 1 x 1 needs 1.
  m.pairs.push_back(MaskPair{5, 3, {0xFF, 0x7F}, 1, 1, {0x01}});
  // 512 is the widest first mask accepted and takes 64 bytes, while a second mask of width 0 takes
  // none.
  m.pairs.push_back(MaskPair{512, 1, Bytes(64, 0xA5), 0, 9, {}});
  // Five bytes are too few to begin another pair, so the decoder stops here and keeps them as
  // tail.
  m.tail = {1, 0, 0, 1, 1};
  m.ok = true;
  return m;
}

TEST(Section4, PairsAndTail) {
  const OriginalMaskPairs want = sample_masks();
  EXPECT_EQ(decode_original_section4(test::write_section4(want).payload), want);
  // Fewer than 24 bytes, or a first width of 513: all of it is tail.
  for (const Bytes& tail : {Bytes(23, 9), Bytes{}}) {
    const auto got = decode_original_section4(tail);
    EXPECT_TRUE(got.ok);
    EXPECT_TRUE(got.pairs.empty());
    EXPECT_EQ(got.tail, tail);
  }
  OriginalMaskPairs wide;
  // The 65 bytes are right for 513 cells, so only the width keeps this from being a pair. That is
  // not a failure: ok stays true and the payload is kept whole.
  wide.pairs.push_back(MaskPair{513, 1, Bytes(65, 0), 1, 1, {0}});
  const Bytes wide_bytes = test::write_section4(wide).payload;
  const auto got = decode_original_section4(wide_bytes);
  EXPECT_TRUE(got.ok);
  EXPECT_TRUE(got.pairs.empty());
  EXPECT_EQ(got.tail, wide_bytes);
}

TEST(Section4, AWrongSecondCountFailsEverything) {
  const struct {
    std::uint32_t width, height, count;
  } cases[] = {
      {2, 2, 0},          // (4 + 7) / 8 is 1
      {3, 3, 1},          // 9 cells need 2 bytes
      {65536, 65536, 0},  // 2^32 cells wrap to a count of 0 in 32 bits
  };
  for (const auto& c : cases) {
    OriginalMaskPairs m = sample_masks();
    m.pairs[0].second_width = c.width;
    m.pairs[0].second_height = c.height;
    // Only the first pair is damaged. The second pair and the tail stay valid, yet nothing of them
    // may survive in the result.
    m.pairs[0].second_bits = Bytes(c.count, 0);
    EXPECT_EQ(decode_original_section4(test::write_section4(m).payload), OriginalMaskPairs{}) << c.width;
  }
  // A second mask cut short.
  Bytes bytes = test::write_section4(OriginalMaskPairs{{MaskPair{8, 8, Bytes(8, 1), 8, 8, Bytes(8, 2)}}, {}, true}).payload;
  bytes.pop_back();
  EXPECT_EQ(decode_original_section4(bytes), OriginalMaskPairs{});
}

TEST(Section13, TakesWPlusOneThenHPlusOneNames) {
  const OriginalNameLists want{{"Ash", "", "Birch", "Cedar"}, {"North", "Mid", "South"}, true};
  Bytes bytes = test::write_section13(want).payload;
  // 3 x 2 blocks take 4 + 3 = 7 names. The size 2 x 2 would take 6 and 3 x 3 would take 8, so both
  // of those fail on the same bytes. An empty name still counts as one.
  EXPECT_EQ(decode_original_section13(bytes, 3, 2), want);
  EXPECT_EQ(decode_original_section13(bytes, 2, 2), OriginalNameLists{});  // one name left over
  EXPECT_EQ(decode_original_section13(bytes, 3, 3), OriginalNameLists{});  // one name missing
  // A name whose bytes run past the end.
  bytes.pop_back();
  EXPECT_EQ(decode_original_section13(bytes, 3, 2), OriginalNameLists{});
}

TEST(Section16, EntriesAndTheCallersList) {
  const std::vector<Section16Entry> want = {{1, 2, 3, 4, 5, -6}, {255, 0, 7, 0, 9, 0x12345678}};
  // The old entry must be gone after a successful decode, which shows that the list is replaced
  // and not appended to.
  std::vector<Section16Entry> got = {Section16Entry{9, 9, 9, 9, 9, 9}};
  Bytes bytes = test::write_section16(want).payload;
  EXPECT_TRUE(decode_original_section16(bytes, got));
  EXPECT_EQ(got, want);
  EXPECT_TRUE(decode_original_section16(Bytes(4, 0), got));
  EXPECT_TRUE(got.empty());
  // Refused at once: the list stays as it was.
  const std::vector<Section16Entry> before = want;
  got = before;
  EXPECT_FALSE(decode_original_section16(Bytes(3, 0), got));
  EXPECT_EQ(got, before);
  ByteWriter over;
  // All the 9-byte entries are present, so the count alone causes the refusal.
  over.u32(100001).fill(9 * 100001, 0);
  EXPECT_FALSE(decode_original_section16(over.data(), got));
  EXPECT_EQ(got, before);
  // Refused after reading: the list is emptied.
  bytes.push_back(0);
  // The stray byte is noticed only after the entries are read, so a caller cannot count on its old
  // list surviving a false return.
  EXPECT_FALSE(decode_original_section16(bytes, got));
  EXPECT_TRUE(got.empty());
}

TEST(Section18, RoundTripInEachDialect) {
  std::vector<std::int32_t> all_types;
  for (std::int32_t t = 0; t <= 21; ++t)
    if (t != 5) all_types.push_back(t);
  for (std::uint8_t dialect : {0, 1}) {
    SCOPED_TRACE(int(dialect));
    OriginalSection18 want = test::sample_section18(dialect);
    // The writer takes the event types separately, so this count must be kept equal to their
    // number.
    want.event_count = static_cast<std::uint32_t>(all_types.size());
    want.ok = true;
    const Bytes bytes = test::write_section18(want, dialect, {all_types, {}}).payload;
    EXPECT_EQ(decode_original_section18(bytes, dialect), want);
    EXPECT_EQ(decode_original_section18(bytes, dialect ^ 1), OriginalSection18{});
  }
}

TEST(Section18, TheValueLDecidesFourMoreBytes) {
  const struct {
    std::uint8_t dialect;
    std::uint32_t l;
    bool extra;
  } cases[] = {{0, 5, false}, {0, 6, true}, {0, 4, true}, {1, 6, false}, {1, 5, false}, {1, 4, true}};
  const std::vector<std::int32_t> five = {1, 3, 9, 10, 15};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.dialect) << " l=" << c.l);
    OriginalSection18 want = test::sample_section18(c.dialect);
    want.event_count = 5;
    want.ok = true;
    // A value of 5 adds no bytes in either dialect, which makes this the baseline for the size.
    const Bytes plain = test::write_section18(want, c.dialect, {five, 5}).payload;
    const Bytes bytes = test::write_section18(want, c.dialect, {five, c.l}).payload;
    EXPECT_EQ(bytes.size(), plain.size() + (c.extra ? 4 : 0));
    // The result is the same with or without the extra bytes, so they are stepped over and not
    // reported.
    EXPECT_EQ(decode_original_section18(bytes, c.dialect), want);
  }
}

TEST(Section18, UnknownEventTypesFail) {
  // These are the gap inside the known range and the values just above and below it. A valid event
  // of type 1 comes first, so the failure happens part way through the list.
  for (std::int32_t type : {5, 22, -1}) {
    OriginalSection18 s = test::sample_section18(0);
    s.event_count = 2;
    EXPECT_EQ(decode_original_section18(test::write_section18(s, 0, {{1, type}, {}}).payload, 0), OriginalSection18{})
        << type;
  }
}

TEST(Section19, MeasuredLists) {
  const Bytes three_flags = test::write_section19({{true, true, true}}, 0, 0).payload;
  // One entry with all three flags takes 43 bytes, between its list's count and the counts of the
  // two empty lists.
  EXPECT_EQ(three_flags.size(), 4u + 43u + 4u + 4u);
  OriginalSection19Counts counts;
  EXPECT_TRUE(decode_original_section19(three_flags, counts));
  EXPECT_EQ(counts, (OriginalSection19Counts{1, 0, 0}));
  EXPECT_TRUE(decode_original_section19(test::write_section19({{false, true, false}, {}}, 3, 2).payload, counts));
  EXPECT_EQ(counts, (OriginalSection19Counts{2, 3, 2}));
  // A failed section leaves the counts as they were.
  Bytes bytes = test::write_section19({{true, false, false}}, 1, 1).payload;
  // Only the last byte is missing, so the counts may be handed over only once the whole section
  // has been read.
  bytes.pop_back();
  EXPECT_FALSE(decode_original_section19(bytes, counts));
  EXPECT_EQ(counts, (OriginalSection19Counts{2, 3, 2}));
}

}  // namespace
}  // namespace vyr::data
