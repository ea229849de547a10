/*
 * Feeds writer-built and hand-built payloads to the section readers and compares what they decode
 * with what was put in. The block and counted sections follow strict length rules, so payloads
 * that fit are set against ones a byte too long, cut short or over a count cap. A refused block
 * must come back zeroed, with nothing left from its bytes or from an earlier read.
 */
#include <gtest/gtest.h>

#include "data/import/import_sections.h"
#include "synth/import/scenario_header_writer.h"

namespace vyr {
namespace {

using test::Bytes;

TEST(ScenarioHeader, ValuesInOrderAndTheOptionalText) {
  data::ScenarioHeader want;
  want.byte_0 = 200;
  want.value_4 = 0xDEADBEEF;
  want.value_8 = -7;
  want.value_12 = 12;
  want.byte_20 = 255;
  want.byte_21 = 3;
  want.value_24 = 24;
  want.value_28 = 28;
  want.value_32 = 32;
  want.text = "Harbour War\r\n\r";
  const data::ScenarioHeader h = data::read_scenario_header(test::write_section25(want, true));
  EXPECT_TRUE(h.read);
  EXPECT_EQ(h.byte_0, 200);
  EXPECT_EQ(h.value_4, 0xDEADBEEFu);
  EXPECT_EQ(h.value_8, -7);
  EXPECT_EQ(h.value_12, 12u);
  EXPECT_EQ(h.byte_20, 255);
  EXPECT_EQ(h.byte_21, 3);
  EXPECT_EQ(h.value_24, 24u);
  EXPECT_EQ(h.value_28, 28u);
  EXPECT_EQ(h.value_32, 32u);
  EXPECT_EQ(h.value_a, -1);
  EXPECT_EQ(h.byte_b, 0);
  EXPECT_EQ(h.value_c, -1);
  EXPECT_TRUE(h.has_text);
  EXPECT_EQ(h.text, "Harbour War\r\n");  // trailing returns and zeros go, inner ones stay

  // With its last byte gone the text is given up whole, not returned in part, while has_text stays
  // true. Written without text, the header still reads.
  Bytes cut = test::write_section25(want, true);
  cut.pop_back();
  const data::ScenarioHeader short_text = data::read_scenario_header(cut);
  EXPECT_TRUE(short_text.has_text);
  EXPECT_TRUE(short_text.text.empty());
  const data::ScenarioHeader no_text = data::read_scenario_header(test::write_section25(want, false));
  EXPECT_TRUE(no_text.read);
  EXPECT_FALSE(no_text.has_text);
  EXPECT_FALSE(data::read_scenario_header(Bytes(39, 1)).read);
  EXPECT_EQ(data::read_scenario_header(Bytes(39, 1)).byte_0, 0);
}

TEST(ImportSections, ExactLengthsAndRecordRules) {
  Bytes s0(326, 1);
  // After 320 block bytes come two single bytes and a four-byte value, low byte first: 0x10, 0x20,
  // 0, 0 gives 0x2010.
  s0[320] = 9;
  s0[321] = 8;
  s0[322] = 0x10;
  s0[323] = 0x20;
  s0[324] = 0;
  s0[325] = 0;
  data::OriginalImage image;
  data::read_block0(s0, image);
  EXPECT_TRUE(image.block0_ok);
  EXPECT_EQ(image.block0_byte_a, 9);
  EXPECT_EQ(image.block0_byte_b, 8);
  EXPECT_EQ(image.block0_value, 0x2010u);
  EXPECT_EQ(image.block0[319], 1);
  // The image still holds the good read, so a payload one byte too long must also wipe what is
  // there.
  data::read_block0(Bytes(327, 1), image);
  EXPECT_FALSE(image.block0_ok);
  EXPECT_EQ(image.block0[0], 0);
  EXPECT_EQ(image.block0_byte_a, 0);

  data::read_block11(Bytes(376, 4), image);
  EXPECT_TRUE(image.block11_ok);
  EXPECT_EQ(image.block11[375], 4);
  data::read_block11(Bytes(375, 4), image);
  EXPECT_FALSE(image.block11_ok);
  EXPECT_EQ(image.block11[0], 0);

  auto section20 = [](std::uint32_t n, std::uint8_t first, std::size_t extra) {
    test::ByteWriter w;
    // A four-byte count, then 35-byte records. For 100001 the full 3,500,039 bytes are written, so
    // the length fits and the cap alone can refuse it.
    w.u32(n);
    for (std::uint32_t r = 0; r < n; ++r) w.u8(first).zeros(34);
    w.zeros(extra);
    return w.take();
  };
  const struct {
    const char* name;
    Bytes bytes;
    bool ok;
    std::uint32_t count;
  } cases20[] = {
      {"two records", section20(2, 3, 0), true, 2},
      {"none", section20(0, 0, 0), true, 0},
      {"first byte 4", section20(2, 4, 0), false, 0},
      {"one byte over", section20(2, 0, 1), false, 0},
      {"count past the cap", section20(100001, 0, 0), false, 0},
  };
  for (const auto& c : cases20) {
    SCOPED_TRACE(c.name);
    const data::CountedSection s = data::read_section20_count(c.bytes);
    EXPECT_EQ(s.ok, c.ok);
    EXPECT_EQ(s.count, c.count);
  }

  // A one-byte count, then records whose second byte is k, followed by 8k bytes. The first case is
  // 1 + (2 + 8) + (2 + 0) = 13 bytes; the one cut short has k = 2 but only 8 of its 16 bytes.
  const struct {
    const char* name;
    Bytes bytes;
    bool ok;
  } cases21[] = {
      {"records of 2 + 8k", {2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 0}, true},
      {"empty list", {0}, true},
      {"a record cut short", {1, 0, 2, 1, 1, 1, 1, 1, 1, 1, 1}, false},
      {"a stray byte", {1, 0, 0, 7}, false},
      {"no count", {}, false},
  };
  for (const auto& c : cases21) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(data::read_section21_count(c.bytes).ok, c.ok);
  }
  EXPECT_EQ(data::read_section21_count(cases21[0].bytes).count, 2u);

  Bytes s23(27, 6);
  s23[0] = 1;
  s23[1] = 2;
  // 0x85 splits into bit 7 = 1 and the low seven bits = 5.
  s23[2] = 0x85;
  const data::OriginalBlock23 b23 = data::read_block23(s23);
  EXPECT_TRUE(b23.ok);
  EXPECT_EQ(b23.byte_a, 1);
  EXPECT_EQ(b23.byte_b, 2);
  EXPECT_EQ(b23.low7, 5);
  EXPECT_EQ(b23.bit7, 1);
  EXPECT_EQ(b23.bytes[23], 6);
  EXPECT_EQ(data::read_block23(Bytes(28, 6)), data::OriginalBlock23{});
}

}  // namespace
}  // namespace vyr
