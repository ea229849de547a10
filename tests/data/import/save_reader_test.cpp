/*
 * Checks the byte reader that the import rests on, then the unit record decoders built on it.
 * Writers produce a payload, the decoder runs over it, and finished() tells whether it used up
 * exactly the bytes written without a failure. Many forms are run in dialects 0 and 1, whose
 * lengths differ. The remaining tests go to the limits, such as counts, nesting depth and mask
 * sizes, with one value that just fits and one just past it.
 */
#include "data/import/save_reader.h"

#include <gtest/gtest.h>

#include "data/import/unit_forms.h"
#include "synth/import/unit_writer.h"

namespace vyr::data {
namespace {

using test::ByteWriter;
using test::Bytes;

TEST(OriginalSaveReader, AFailedReadLeavesThePositionAndLaterFittingReadsStillWork) {
  // Values are stored low byte first: 1, 0 is 1, then 0x34, 0x12 is 0x1234, and 0xFF, 0xFF is -1
  // as a signed value. That uses six bytes and leaves three.
  const Bytes payload = {1, 0, 0x34, 0x12, 0xFF, 0xFF, 9, 8, 7};
  OriginalSaveReader r(payload, 0);
  EXPECT_EQ(r.read_u16(), 1);
  EXPECT_EQ(r.read_i16(), 0x1234);
  EXPECT_EQ(r.read_i16(), -1);
  // A read that does not fit returns 0, clears ok and takes nothing, so the one-byte read after it
  // still gets the 9. Once cleared, ok stays false, which is why reaching the end does not count
  // as finished.
  EXPECT_EQ(r.read_u32(), 0u);  // three bytes left
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.position, 6u);
  EXPECT_EQ(r.read_u8(), 9);  // still fits
  r.skip(2);
  EXPECT_EQ(r.position, r.size);
  EXPECT_FALSE(r.finished());  // but the section has failed

  OriginalSaveReader good(payload, 1);
  good.skip(9);
  EXPECT_TRUE(good.finished());
  // A skip past the end fails like a read: the position stays at 9.
  good.skip(1);
  EXPECT_FALSE(good.ok);
  EXPECT_EQ(good.position, 9u);
}

TEST(OriginalSaveReader, FixedTextFields) {
  ByteWriter w;
  // Two 14-byte fields, one short and one filled to the last byte. The full one has no room for an
  // end mark, so the reader must stop at the field's width.
  w.text("Al", 14).fill(14, 'x').u8('q');
  OriginalSaveReader r(w.data(), 0);
  EXPECT_EQ(r.read_text(14), "Al");
  EXPECT_EQ(r.read_text(14), std::string(14, 'x'));
  EXPECT_EQ(r.read_text(2), "");  // only one byte left
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.position, 28u);
}

TEST(OriginalSaveReader, CountOverItsCapFails) {
  ByteWriter w;
  // The cap itself is allowed. One more fails the reader and yields 0, so a loop over the count
  // does nothing.
  w.u32(kListCap).u32(kListCap + 1);
  OriginalSaveReader r(w.data(), 0);
  EXPECT_EQ(r.read_count(kListCap), kListCap);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.read_count(kListCap), 0u);
  EXPECT_FALSE(r.ok);
}

TEST(UnitForms, UnitCoreIsOneByteLongerInTheSaveDialectAndCarriesEveryField) {
  const PersonImage want = test::sample_body_image(3, 0);
  for (std::uint8_t dialect : {0, 1}) {
    ByteWriter w;
    test::write_unit_core(w, want, dialect);
    ASSERT_EQ(w.size(), dialect == 1 ? 49u : 48u);
    OriginalSaveReader r(w.data(), dialect);
    UnitRecord u;
    read_unit_core(r, u);
    EXPECT_TRUE(r.finished());
    PersonImage got = make_person_image(u, 0, u.tag, -1);
    // The core does not hold body_a and body_b. They are copied from want so that the comparison
    // covers all the other fields.
    got.body_a = want.body_a;
    got.body_b = want.body_b;
    EXPECT_EQ(got, want);
    // The other dialect misreads it.
    OriginalSaveReader other(w.data(), static_cast<std::uint8_t>(1 - dialect));
    UnitRecord v;
    read_unit_core(other, v);
    // It goes wrong both ways: reading 48 bytes as 49 runs out, and reading 49 as 48 leaves one
    // over.
    EXPECT_FALSE(other.finished());
  }
}

TEST(UnitForms, CoreBitsPackSixBytesIntoSixteenBits) {
  ByteWriter w;
  PersonImage p;
  test::write_unit_core(w, p, 0);
  Bytes& d = w.data();
  // The six bytes give 6, 2, 3, 1, 3 and 1 bits, lowest first. Some have more bits set than are
  // used: 0xFE gives only 2, 0x03 gives 1 and 0xFA gives 2. Put together, the result is 0xADBF.
  d[34] = 0xFF; d[35] = 0xFE; d[36] = 0x05; d[37] = 0x03; d[38] = 0xFA; d[39] = 0x01;
  OriginalSaveReader r(d, 0);
  UnitRecord u;
  read_unit_core(r, u);
  EXPECT_EQ(u.core_bits, 0x3Fu | (0x2u << 6) | (0x5u << 8) | (1u << 11) | (0x2u << 12) | (1u << 15));
}

TEST(UnitForms, UnitBodyGangAndSkippedArea) {
  const PersonImage p = test::sample_body_image(4, 0);
  for (std::uint8_t dialect : {0, 1}) {
    for (int gang : {-1, 0, 3}) {
      const test::AreaGroupShape area{test::MaskShape{8, 8, Bytes(8, 0xF0), 5},
                                     {test::TaggedItemShape{6, {test::TaggedItemShape{3, {}}}}, test::TaggedItemShape{0, {}}}};
      ByteWriter w;
      // Only gang 0 is written with an area group. The reader has to step over its mask and nested
      // items to reach the end, and still find the same gang and body values.
      test::write_unit_body(w, p, dialect, gang, gang == 0 ? &area : nullptr);
      OriginalSaveReader r(w.data(), dialect);
      UnitRecord u;
      read_unit_body(r, u);
      EXPECT_TRUE(r.finished());
      EXPECT_EQ(u.body_gang, gang);
      EXPECT_EQ(u.body_a, p.body_a);
      EXPECT_EQ(u.body_b, p.body_b);
      EXPECT_EQ(u.tag, p.tag);
    }
  }
  // Flag-byte values 5 to 7 (gang 4 to 6) and 0 mean no gang.
  for (std::uint8_t raw : {0, 5, 6, 7}) {
    ByteWriter w;
    test::write_unit_body(w, p, 0, -1);
    // Overwrites the flag byte at offset 66. The sum starts with 48, the length of the core in
    // dialect 0, so it would be off by one in the other dialect.
    w.data()[48 + 2 + 4 + 6 + 6] = raw;
    OriginalSaveReader r(w.data(), 0);
    UnitRecord u;
    read_unit_body(r, u);
    EXPECT_EQ(u.body_gang, -1) << int(raw);
  }
}

TEST(UnitForms, MemberAndCompactBodiesRoundTrip) {
  const PersonImage m = test::sample_member_image(5, 29, 2);
  for (std::uint8_t dialect : {0, 1}) {
    ByteWriter w;
    test::write_member_body(w, m, dialect, {test::AreaGroupShape{}, test::AreaGroupShape{test::MaskShape{1, 1, {1}, 0}, {test::TaggedItemShape{15, {}}}}});
    OriginalSaveReader r(w.data(), dialect);
    UnitRecord u;
    read_member_body(r, u);
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(u.member_gang(), 2);
    PersonImage got = make_person_image(u, 29, u.tag, u.member_gang());
    PersonImage want = m;
    // A member body carries neither body_b nor the stats. The expected image is set to what
    // make_person_image gives without them: 0 and 0x80.
    want.body_b = 0;
    want.stat0 = want.stat1 = want.stat2 = want.stat3 = want.stat4 = 0x80;
    want.stat5 = want.stat6 = want.stat7 = want.stat8 = want.stat9 = 0x80;
    want.stat_flag = want.stat_extra = want.has_stats = 0;
    EXPECT_EQ(got, want);
  }

  PersonImage c = test::sample_compact_image(6, 9, 9);
  c.compact_b15 = 0x15;
  c.compact_bit5 = 1;
  c.compact_flags = 0x80;
  c.compact_bit0 = 1;
  // The extras change the length of the body but none of the fields checked below, so each variant
  // must give the same unit.
  for (const auto& extras : {test::CompactExtras{}, test::CompactExtras{3, 1, 2, {0, 1, 2, 3, 200}},
                             test::CompactExtras{0, 4, 1, {}}}) {
    ByteWriter w;
    test::write_compact_body(w, c, extras);
    OriginalSaveReader r(w.data(), 0);
    UnitRecord u;
    read_compact_body(r, u);
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(u.compact_tag, c.tag);
    EXPECT_EQ(u.compact_b15, 0x15);
    EXPECT_EQ(u.compact_bit5, 1);
    EXPECT_EQ(u.compact_flags, 0x80);
    EXPECT_EQ(u.compact_bit0, 1);
    // body_b sits in the high byte of the word. The cast to unsigned keeps sign bits out of the
    // shift.
    EXPECT_EQ((static_cast<std::uint16_t>(u.compact_word) >> 8), c.body_b);
    EXPECT_EQ(u.cell_x, c.cell_x);
  }
  // The CompactBody's entry count has a cap of 1,000,000.
  ByteWriter w;
  test::write_compact_body(w, c);
  Bytes d = w.take();
  // Cuts off the last five bytes and puts in a count one over the cap, followed by a zero byte.
  d.resize(d.size() - 5);
  test::ByteWriter tail;
  tail.u32(1000001).u8(0);
  d.insert(d.end(), tail.data().begin(), tail.data().end());
  OriginalSaveReader r(d, 0);
  UnitRecord u;
  read_compact_body(r, u);
  EXPECT_FALSE(r.ok);
}

TEST(UnitForms, AreaMaskIsKeptOnlyWhenSound) {
  struct Case {
    std::uint32_t w, h;
    std::size_t n;
    bool kept;
  };
  // A mask needs w x h bits in n bytes: 8 x 9 = 72 does not fit in 64. No more than 4096 bytes are
  // kept, and an empty mask is dropped. 0x10000 x 0x10000 is 2^32, which would wrap to 0 in 32
  // bits and seem to fit.
  const Case cases[] = {
      {8, 8, 8, true},      {8, 9, 8, false},  // w x h over 8 n
      {0, 0, 0, false},     {1, 1, 4096, true},
      {1, 1, 4097, false},  {0x10000, 0x10000, 4096, false},  // 64-bit product
  };
  for (const auto& c : cases) {
    for (std::uint8_t dialect : {0, 1}) {
      ByteWriter w;
      test::write_area_mask(w, dialect, test::MaskShape{c.w, c.h, Bytes(c.n, 0x5A), 3});
      // A marker byte behind the mask. Reading it back shows that a dropped mask is still consumed
      // in full and does not fail the section.
      w.u8(0x77);
      OriginalSaveReader r(w.data(), dialect);
      std::optional<AreaMaskData> keep;
      read_area_mask(r, &keep);
      EXPECT_TRUE(r.ok);
      EXPECT_EQ(r.read_u8(), 0x77);  // the decode goes on after the mask
      EXPECT_EQ(keep.has_value(), c.kept) << c.w << "x" << c.h << " n " << c.n;
      if (keep) {
        EXPECT_EQ(keep->width, static_cast<std::int32_t>(c.w));
        EXPECT_EQ(keep->bits, Bytes(c.n, 0x5A));
      }
    }
  }
}

// A tag-6 item whose lists nest `levels` deep below it.
test::TaggedItemShape nested_item(int levels) {
  // One level is an item with an empty list; each further level wraps another item around it.
  test::TaggedItemShape item{6, {}};
  if (levels > 1) item.children.push_back(nested_item(levels - 1));
  return item;
}

TEST(UnitForms, NestingLimits) {
  {
    // The list under a top-level item is at depth 1; depth 64 decodes and
    // depth 65 fails.
    for (int levels : {64, 65}) {
      ByteWriter w;
      test::write_tagged_item(w, nested_item(levels));
      OriginalSaveReader r(w.data(), 0);
      skip_tagged_item(r, 0);
      EXPECT_EQ(r.finished(), levels == 64) << levels;
    }
  }
  {
    // The walk starts at depth 0, so 65 levels reach depth 64 and one more goes past it.
    for (int levels : {65, 66}) {
      ByteWriter w;
      test::write_node_tree(w, levels);
      OriginalSaveReader r(w.data(), 0);
      std::uint64_t nodes = 0;
      skip_node_tree(r, 0, nodes);
      EXPECT_EQ(r.finished(), levels == 65) << levels;
    }
    ByteWriter w;
    test::write_node_tree(w, 3, 2);
    OriginalSaveReader r(w.data(), 0);
    std::uint64_t nodes = 0;
    skip_node_tree(r, 0, nodes);
    EXPECT_TRUE(r.finished());
    // Three levels with two children per node make 1 + 2 + 4 = 7 nodes.
    EXPECT_EQ(nodes, 7u);
  }
  {
    struct Case {
      int links;
      std::int32_t last;
      bool good;
    };
    // A chain of 65 links reads when its last value is 0. The same chain ending in 1 fails, and so
    // does a 66th link.
    for (const Case c : {Case{1, 0, true}, Case{65, 0, true}, Case{65, 1, false}, Case{66, 0, false}}) {
      ByteWriter w;
      test::write_head_chain(w, c.links, c.last);
      OriginalSaveReader r(w.data(), 0);
      skip_head_chain(r);
      EXPECT_EQ(r.finished(), c.good) << c.links << " links, last " << c.last;
    }
  }
}

TEST(UnitForms, TaggedItemLengthsAndBlobs) {
  // Every tag, with the length its body has (plus the closing byte).
  const int body[16] = {0, 2, 10, 8, 2, 3, -1, 2, 8, 2, 10, 4, 2, 8, 2, 2};
  for (int tag = 0; tag < 20; ++tag) {
    ByteWriter w;
    w.u8(static_cast<unsigned>(tag));
    // Tag 6 has no fixed length: eight bytes, then a 16-bit child count, here 0. Tags 16 to 19 are
    // written with no body, only the closing byte.
    if (tag == 6) w.zeros(8).u16(0);
    else if (tag < 16) w.zeros(static_cast<std::size_t>(body[tag]));
    w.u8(0);
    OriginalSaveReader r(w.data(), 0);
    skip_tagged_item(r, 0);
    EXPECT_TRUE(r.finished()) << tag;
  }
  ByteWriter w;
  test::write_blob(w, BlobRecord{-7, 8, {1, 2, 3}});
  {
    OriginalSaveReader r(w.data(), 0);
    BlobRecord blob;
    read_blob_record(r, &blob);
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(blob, (BlobRecord{-7, 8, {1, 2, 3}}));
  }
  {
    Bytes cut = w.data();
    cut.pop_back();
    OriginalSaveReader r(cut, 0);
    BlobRecord blob;
    read_blob_record(r, &blob);
    EXPECT_FALSE(r.ok);
    // The blob stays at its defaults although its first two numbers were readable, so a caller
    // does not get half a record.
    EXPECT_EQ(blob, BlobRecord{});
  }
  {
    // A length that claims far more than is there reserves nothing.
    ByteWriter huge;
    huge.i32(1).i32(2).u32(0xFFFFFFFFu);
    OriginalSaveReader r(huge.data(), 0);
    BlobRecord blob;
    read_blob_record(r, &blob);
    EXPECT_FALSE(r.ok);
  }
}

TEST(UnitForms, CompactPreludeCountsItsUnitsAndCapsItsLists) {
  ByteWriter w;
  test::write_compact_prelude(w, 2, 3);
  OriginalSaveReader r(w.data(), 0);
  std::uint64_t units = 0;
  // The counter is raised by both lists, 2 + 3 = 5.
  skip_compact_prelude(r, units);
  EXPECT_TRUE(r.finished());
  EXPECT_EQ(units, 5u);
  for (int which = 0; which < 2; ++which) {
    ByteWriter bad;
    bad.u8(0);
    // For the second round an empty first list is written, so the count over the cap falls on the
    // second one.
    if (which == 1) bad.u32(0);
    bad.u32(kListCap + 1);
    OriginalSaveReader rb(bad.data(), 0);
    skip_compact_prelude(rb, units);
    EXPECT_FALSE(rb.ok);
  }
}

}  // namespace
}  // namespace vyr::data
