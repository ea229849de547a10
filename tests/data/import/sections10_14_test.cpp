#include "data/import/sections10_14.h"

#include <gtest/gtest.h>

#include "synth/import/unit_writer.h"

namespace vyr::data {
namespace {

using test::ByteWriter;

TEST(Section10, BlocksRoundTripInTheirOwnDialect) {
  for (std::uint8_t dialect : {0, 1}) {
    SCOPED_TRACE(int(dialect));
    OriginalSection10 want = test::sample_section10(4);
    const auto s = test::write_section10(want, dialect);
    want.ok = true;
    EXPECT_EQ(decode_original_section10(s.payload, dialect), want);
  }
  // The kind-33 block alone, flag 0 before it: only it is present.
  OriginalSection10 only33 = test::sample_section10(5);
  only33.has_block34 = false;
  only33.kind20s.clear();
  only33.kind19s.clear();
  only33.block34_entries = 0;
  only33.unit34 = PersonImage{};
  only33.flagged_entries = 1;
  const auto s = test::write_section10(only33, 1);
  only33.ok = true;
  EXPECT_EQ(decode_original_section10(s.payload, 1), only33);
  // Written in the save dialect, the kind-33 block has a fifth group that
  // the scenario dialect does not read.
  EXPECT_EQ(decode_original_section10(s.payload, 0), OriginalSection10{});
}

TEST(Section10, NoBlocks) {
  for (std::size_t zeros : {4, 8}) {
    const auto got = decode_original_section10(std::vector<std::uint8_t>(zeros, 0), 0);
    EXPECT_TRUE(got.ok) << zeros;
    EXPECT_FALSE(got.has_block34);
    EXPECT_FALSE(got.has_block33);
  }
  EXPECT_EQ(decode_original_section10(std::vector<std::uint8_t>(3, 0), 0), OriginalSection10{});
  // A block-33 flag cut short is not an absent one.
  EXPECT_EQ(decode_original_section10(std::vector<std::uint8_t>(6, 0), 0), OriginalSection10{});
}

TEST(Section14, RoundTripsAndKeepsOnlyItsFields) {
  OriginalSection14 want = test::sample_section14(6);
  const auto s = test::write_section14(want);
  want.ok = true;
  for (std::uint8_t dialect : {0, 1}) EXPECT_EQ(decode_original_section14(s.payload, dialect), want);
  const auto got = decode_original_section14(s.payload, 0);
  ASSERT_EQ(got.kind13s.size(), 2u);
  EXPECT_EQ(got.kind13s[0].kind, 13);
  EXPECT_EQ(got.kind13s[0].subkind, 4);
  EXPECT_EQ(got.kind9_followers.size(), 4u);
  // Exactly the 77-byte block: the kind-9 lead does not fit.
  const std::vector<std::uint8_t> head(s.payload.begin(), s.payload.begin() + 77);
  EXPECT_EQ(decode_original_section14(head, 0), OriginalSection14{});
}

}  // namespace
}  // namespace vyr::data
