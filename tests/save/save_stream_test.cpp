/*
 * Checks the byte layer under the save format: the writer's layout, the reader's behaviour when
 * data runs out, the FNV-1a hash and the block marks. Most tests write with SaveWriter and read
 * the same bytes back in the same order, since the stream carries no type information. The mark
 * list is shared state, which the last test installs and removes again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/world/order.h"
#include "save/save_stream.h"

namespace vyr::core {
namespace {

TEST(SaveStream, WriterAndReaderRoundTripLittleEndian) {
  SaveWriter w;
  w.put_u8(0xA1);
  w.put_u16(0xB2C3);
  w.put_u32(0xD4E5F607u);
  w.put_u64(0x0102030405060708ull);
  w.put_f32(-2.5f);
  w.put_i32(-7);
  w.put_str8("");
  w.put_str8("abc");
  // The empty text takes one byte, its length, and "abc" takes four, for 28 in total. The u16
  // starts at offset 1, the u32 at 3 and the u64 at 7, and each check finds the lowest byte first.
  ASSERT_EQ(w.bytes.size(), 1u + 2 + 4 + 8 + 4 + 4 + 1 + 4);
  EXPECT_EQ(w.bytes[1], 0xC3);
  EXPECT_EQ(w.bytes[3], 0x07);
  EXPECT_EQ(w.bytes[7], 0x08);

  SaveReader r(w.bytes);
  EXPECT_EQ(r.u8(), 0xA1);
  EXPECT_EQ(r.u16(), 0xB2C3);
  EXPECT_EQ(r.u32(), 0xD4E5F607u);
  EXPECT_EQ(r.u64(), 0x0102030405060708ull);
  EXPECT_EQ(r.f32(), -2.5f);
  EXPECT_EQ(r.i32(), -7);
  EXPECT_EQ(r.str8(), "");
  EXPECT_EQ(r.str8(), "abc");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.position(), w.bytes.size());
}

TEST(SaveStream, LongTextIsCutTo255Bytes) {
  const std::string text(300, 'x');
  SaveWriter w;
  w.put_str8(text);
  // The length prefix is one byte, so 255 is the most it can state; with the prefix that makes
  // 256.
  ASSERT_EQ(w.bytes.size(), 256u);
  EXPECT_EQ(w.bytes[0], 255);
  SaveReader r(w.bytes);
  EXPECT_EQ(r.str8(), text.substr(0, 255));
  EXPECT_TRUE(r.ok());
}

TEST(SaveStream, UnderrunClearsOkReturnsZerosAndStaysPut) {
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  SaveReader r(bytes);
  EXPECT_EQ(r.u16(), 0x0201);
  EXPECT_EQ(r.u32(), 0u);  // only one byte left
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.position(), 2u);
  EXPECT_EQ(r.u8(), 0);  // even a read that would fit yields 0 now
  // The buffer starts with nines to show that a failed reader still overwrites it with zeros.
  std::uint8_t out[4] = {9, 9, 9, 9};
  r.bytes(out, 4);
  EXPECT_EQ(std::memcmp(out, "\0\0\0\0", 4), 0);

  // A text whose length byte promises more than exists reads as zeros.
  const std::vector<std::uint8_t> text{5, 'a', 'b'};
  SaveReader t(text);
  // The result has the promised length, not an empty text, so a caller has to test ok() to notice
  // the failure.
  EXPECT_EQ(t.str8(), std::string(5, '\0'));
  EXPECT_FALSE(t.ok());
}

TEST(SaveStream, Fnv1a32KnownValues) {
  EXPECT_EQ(fnv1a32(nullptr, 0), 0x811c9dc5u);
  const std::uint8_t a = 'a';
  EXPECT_EQ(fnv1a32(&a, 1), 0xe40c292cu);
  const char* foobar = "foobar";
  EXPECT_EQ(fnv1a32(reinterpret_cast<const std::uint8_t*>(foobar), 6), 0xbf9cf968u);
}

TEST(SaveStream, MarksAreRecordedOnlyWithAMarkList) {
  SaveWriter w;
  w.put_u32(1);
  mark_block(w, "ignored");
  std::vector<SaveMark> marks;
  save_marks().marks = &marks;
  // A mark holds the stream position at the time of the call: 4 after the u32, then 5 after one
  // more byte.
  mark_block(w, "a");
  w.put_u8(0);
  mark_block(w, "b");
  // The list is a local vector, so the shared pointer must be cleared before the test ends.
  save_marks().marks = nullptr;
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0], SaveMark("a", 4));
  EXPECT_EQ(marks[1], SaveMark("b", 5));
}

}  // namespace
}  // namespace vyr::core
