/*
 * Checks the readers of single unit records against bytes from the matching synthetic writers. A
 * local helper runs a reader over the bytes and reports whether the stream finished and how many
 * nested units were counted, and the tests compare that and the returned images with the samples
 * that were written. Other tests overwrite bytes at computed offsets to reach kinds and counts
 * that should be refused. The last test reads two large records one after the other into a single
 * shared section image.
 */
#include "data/import/unit_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "synth/import/unit_writer.h"

namespace vyr::data {
namespace {

using test::ByteWriter;
using test::Bytes;

// What a reader leaves behind besides its images: the stream's state once the callback has
// returned, and the nested units counted from zero.
struct Decoded {
  bool finished = false;
  std::uint64_t counter = 0;
};

// Runs the callback over a new reader and then asks that reader whether it finished. The callback
// has to take the counter by reference, or the count would stay at 0. One callback may read
// several records in a row, as the section 10 test does.
template <typename Fn>
Decoded decode(const Bytes& bytes, std::uint8_t dialect, Fn fn) {
  OriginalSaveReader r(bytes, dialect);
  Decoded d;
  fn(r, d.counter);
  d.finished = r.finished();
  return d;
}

TEST(UnitRecords, EachRecordRoundTripsInBothDialects) {
  for (std::uint8_t dialect : {0, 1}) {
    SCOPED_TRACE(int(dialect));
    {
      const PersonImage man = test::sample_member_image(1, 29, 3);
      ByteWriter w;
      test::write_kind29(w, man, dialect);
      std::vector<PersonImage> got;
      const auto d = decode(w.data(), dialect, [&](auto& r, auto& c) { read_kind29_record(r, c, &got); });
      EXPECT_TRUE(d.finished);
      // A kind-29 record counts itself, unlike a kind-28 record, which counts what it holds.
      EXPECT_EQ(d.counter, 1u);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], man);
    }
    {
      const PersonImage boss = test::sample_member_image(2, 28, 0);
      const std::vector<PersonImage> men = {test::sample_member_image(3, 29, 0), test::sample_member_image(4, 29, 8)};
      ByteWriter w;
      test::write_kind28(w, boss, dialect, men);
      std::vector<PersonImage> got_men;
      UnitRecord u;
      const auto d = decode(w.data(), dialect, [&](auto& r, auto& c) { u = read_kind28_record(r, c, &got_men); });
      EXPECT_TRUE(d.finished);
      EXPECT_EQ(d.counter, 4u);  // two prelude bodies and two men; not itself
      // The reader returns the boss as a raw record and puts just his men in the vector, so the
      // image is built here with the kind passed in.
      EXPECT_EQ(make_member_image(u, 28), boss);
      EXPECT_EQ(got_men, men);
    }
    {
      const PersonImage lt = test::sample_member_image(5, 31, 1);
      const std::vector<PersonImage> men = {test::sample_member_image(6, 29, 1)};
      ByteWriter w;
      // The extras hold two rows, one with no flag set and one with its first two flags set.
      test::write_kind31(w, lt, dialect, men, test::Kind31Extras{{{}, std::array<bool, 25>{true, true}}, 12});
      std::vector<PersonImage> got_men;
      Kind31Unit k;
      const auto d = decode(w.data(), dialect, [&](auto& r, auto& c) { k = read_kind31_record(r, c, &got_men); });
      EXPECT_TRUE(d.finished);
      // Own kind-28 part: 2 prelude + 1 man; nested kind 28: 2 prelude + 1;
      // one compact entry.
      EXPECT_EQ(d.counter, 7u);
      EXPECT_EQ(make_kind31_image(k), lt);
      // The man inside the nested kind-28 record is part of the count of 7 but does not reach the
      // vector, which holds the lieutenant's own man alone.
      EXPECT_EQ(got_men, men);
    }
    for (std::uint8_t kind : {26, 27}) {
      const PersonImage staff = test::sample_member_image(7, kind, 2);
      // The optional tail adds one nested unit, taking the count from 1 to 2, and must leave the
      // staff image unchanged.
      for (bool tail : {false, true}) {
        ByteWriter w;
        if (kind == 26) test::write_kind26(w, staff, dialect, tail);
        else test::write_kind27(w, staff, dialect, tail);
        PersonImage got;
        const auto d = decode(w.data(), dialect, [&](auto& r, auto& c) {
          if (kind == 26) read_kind26_record(r, c, &got);
          else read_kind27_record(r, c, &got);
        });
        EXPECT_TRUE(d.finished);
        EXPECT_EQ(d.counter, tail ? 2u : 1u);
        EXPECT_EQ(got, staff);
      }
    }
    {
      // Kind 18 uses the kind-17 record layout, so the kind is handed to the reader as an
      // argument. The area of 5 by 3 makes 15 cells, which at one bit each take two bytes.
      PersonImage k18 = test::sample_body_image(8, 18);
      k18.area_width = 5;
      k18.area_height = 3;
      k18.area_bits = {0xAA, 0x55};
      ByteWriter w;
      test::write_kind17(w, k18, dialect);
      std::vector<PersonImage> kept, unmasked;
      EXPECT_TRUE(decode(w.data(), dialect, [&](auto& r, auto& c) { read_kind17_record(r, c, &kept, 18, true); }).finished);
      // With the last argument false the area is still read past, so the stream finishes, but the
      // image keeps neither its bits nor its width.
      EXPECT_TRUE(decode(w.data(), dialect, [&](auto& r, auto& c) { read_kind17_record(r, c, &unmasked, 18, false); }).finished);
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(kept[0], k18);
      ASSERT_EQ(unmasked.size(), 1u);
      EXPECT_TRUE(unmasked[0].area_bits.empty());
      EXPECT_EQ(unmasked[0].area_width, 0);
    }
    {
      // Kind 20 shares the kind-19 record in the same way, with 20 passed in as the kind.
      const PersonImage k20 = test::sample_body_image(9, 20);
      ByteWriter w;
      test::write_kind19(w, k20, dialect);
      std::vector<PersonImage> got;
      EXPECT_TRUE(decode(w.data(), dialect, [&](auto& r, auto& c) { read_kind19_record(r, c, &got, 20); }).finished);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], k20);
    }
  }
}

TEST(UnitRecords, ReadingOverWithoutATargetConsumesTheSameBytes) {
  ByteWriter w;
  test::write_kind31(w, test::sample_member_image(1, 31, 0), 1, {test::sample_member_image(2, 29, 0)});
  std::vector<PersonImage> men;
  const auto kept = decode(w.data(), 1, [&](auto& r, auto& c) { read_kind31_record(r, c, &men); });
  // Null means that no men are kept. The counter must still advance by the same amount, because
  // callers report nested units whether or not they keep them.
  const auto over = decode(w.data(), 1, [&](auto& r, auto& c) { read_kind31_record(r, c, nullptr); });
  EXPECT_TRUE(kept.finished);
  EXPECT_TRUE(over.finished);
  EXPECT_EQ(kept.counter, over.counter);
}

TEST(UnitRecords, CompactEntryKinds) {
  // Kind 13 is tried with a subkind that differs from its kind, so a reader that copied one into
  // the other would be caught.
  for (const auto& [kind, subkind] : {std::pair{12, 12}, std::pair{13, 4}}) {
    const PersonImage e = test::sample_compact_image(3, static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(subkind));
    ByteWriter w;
    test::write_compact_entry(w, e);
    PersonImage got;
    EXPECT_TRUE(decode(w.data(), 0, [&](auto& r, auto& c) { read_compact_entry(r, c, &got); }).finished);
    EXPECT_EQ(got, e);
  }
  // Kind 14 fails even though a kind-12 body follows in full.
  ByteWriter w;
  test::write_compact_entry(w, test::sample_compact_image(3, 12, 12));
  // The first byte of a compact entry is its kind.
  w.data()[0] = 14;
  PersonImage got;
  const auto d = decode(w.data(), 0, [&](auto& r, auto& c) { read_compact_entry(r, c, &got); });
  EXPECT_FALSE(d.finished);
  // A refused entry leaves the target image at its defaults, with nothing half filled.
  EXPECT_EQ(got, PersonImage{});
}

TEST(UnitRecords, Kind31NameFieldAndRowLengths) {
  PersonImage lt = test::sample_member_image(1, 31, 0);
  lt.name = "Bob";
  ByteWriter plain;
  test::write_kind31(plain, lt, 0, {}, test::Kind31Extras{{}, 10});
  // Put bytes after the zero of the name field: they are skipped, not read.
  Bytes bytes = plain.data();
  const std::string pattern = "Bob";
  auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  ASSERT_NE(at, bytes.end());
  // With the name at offsets 0 to 2 and its zero at 3, this overwrites offsets 4 to 9 and keeps
  // the terminator.
  std::fill(at + 4, at + 10, 'z');
  Kind31Unit k;
  EXPECT_TRUE(decode(bytes, 0, [&](auto& r, auto& c) { k = read_kind31_record(r, c, nullptr); }).finished);
  EXPECT_EQ(k.name, "Bob");

  // Sizes are compared as differences from a record without rows, so the fixed part of the record
  // cancels out.
  const auto size_with = [&](std::vector<std::array<bool, 25>> rows) {
    ByteWriter w;
    test::write_kind31(w, lt, 0, {}, test::Kind31Extras{rows, 0});
    return w.size();
  };
  const std::size_t none = size_with({});
  EXPECT_EQ(size_with({std::array<bool, 25>{}}) - none, 107u);
  // Two set flags make the row 16 bytes longer than the empty one, 123 against 107.
  EXPECT_EQ(size_with({std::array<bool, 25>{true, false, true}}) - none, 123u);
  // A row count over the cap fails.
  ByteWriter w;
  test::write_kind31(w, lt, 0);
  Bytes capped = w.data();
  ByteWriter prefix;
  // A kind-31 record starts with a full kind-28 part, so the size of that part alone is the offset
  // of the row count that follows it.
  test::write_kind28(prefix, lt, 0);
  const std::uint32_t over = kListCap + 1;
  std::memcpy(&capped[prefix.size()], &over, 4);
  EXPECT_FALSE(decode(capped, 0, [&](auto& r, auto& c) { read_kind31_record(r, c, nullptr); }).finished);
}

TEST(UnitRecords, Kind28MenCountIsCappedEvenWithoutATarget) {
  ByteWriter w;
  test::write_kind28(w, test::sample_member_image(1, 28, 0), 0);
  ByteWriter prefix;
  test::write_compact_prelude(prefix, 1, 1);
  test::write_member_body(prefix, test::sample_member_image(1, 28, 0), 0);
  // The men count lies 28 bytes past the prelude and the member body, so both are written
  // separately to measure where it is.
  const std::size_t count_at = prefix.size() + 16 + 12;
  Bytes bytes = w.data();
  // The count of 0 shows that the patched offset still gives a readable record; one above the cap
  // must be refused.
  for (std::uint32_t n : {std::uint32_t{0}, kListCap + 1}) {
    std::memcpy(&bytes[count_at], &n, 4);
    EXPECT_EQ(decode(bytes, 0, [&](auto& r, auto& c) { read_kind28_record(r, c, nullptr); }).finished, n == 0) << n;
  }
}

// Builds the expected content of both section 10 blocks. The entry counts are set by hand and have
// to agree with the lists and images above them, so a change to one of the samples may need a
// change here. body_a is 0 in units 34 and 33, which is how the readers return them.
OriginalSection10 sample_section10() {
  OriginalSection10 s;
  s.unit34 = test::sample_body_image(1, 34);
  s.unit34.body_a = 0;
  s.unit33 = test::sample_body_image(2, 33);
  s.unit33.body_a = 0;
  s.kind20s = {test::sample_body_image(3, 20), test::sample_body_image(4, 20)};
  s.kind19s = {test::sample_body_image(5, 19), test::sample_body_image(6, 19), test::sample_body_image(7, 19)};
  PersonImage k18 = test::sample_body_image(8, 18);
  k18.area_width = 2;
  k18.area_height = 2;
  k18.area_bits = {0x0F};
  s.kind18s = {k18, test::sample_body_image(9, 18)};
  s.grouped_kind17s = {test::sample_body_image(10, 17)};
  s.loose_kind17s = {test::sample_body_image(11, 17), test::sample_body_image(12, 17)};
  s.block34_entries = 2;
  s.block33_entries = 1;
  s.flagged_entries = 3;  // both kind-20 units and the first kind-18 unit
  // The values run 0, 1, 2 and repeat, so a shift by one place shows in the comparison.
  for (std::size_t i = 0; i < 24; ++i) s.counts24[i] = static_cast<std::uint32_t>(i % 3);
  return s;
}

TEST(UnitRecords, SectionTenBlocksRoundTripAndCountTheirGroupsByDialect) {
  const OriginalSection10 want = sample_section10();
  for (std::uint8_t dialect : {0, 1}) {
    ByteWriter w;
    test::write_kind34(w, want, dialect);
    test::write_kind33(w, want, dialect);
    OriginalSection10 got;
    // Both calls share one reader and one target. They must follow the order of writing, kind 34
    // first, because the second record starts where the first one ends.
    const auto d = decode(w.data(), dialect, [&](auto& r, auto& c) {
      read_kind34_record(r, c, &got);
      read_kind33_record(r, c, &got);
    });
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(got.unit34, want.unit34);
    EXPECT_EQ(got.unit33, want.unit33);
    EXPECT_EQ(got.kind20s, want.kind20s);
    EXPECT_EQ(got.kind19s, want.kind19s);
    EXPECT_EQ(got.kind18s, want.kind18s);
    EXPECT_EQ(got.grouped_kind17s, want.grouped_kind17s);
    EXPECT_EQ(got.loose_kind17s, want.loose_kind17s);
    EXPECT_EQ(got.block34_entries, 2u);
    EXPECT_EQ(got.block33_entries, 1u);
    EXPECT_EQ(got.flagged_entries, 3u);
    EXPECT_EQ(got.counts24, want.counts24);
  }
  // The save dialect's fifth group is not there to be read in the scenario
  // dialect.
  ByteWriter w;
  test::write_kind33(w, want, 1);
  OriginalSection10 got;
  EXPECT_FALSE(decode(w.data(), 0, [&](auto& r, auto& c) { read_kind33_record(r, c, &got); }).finished);
}

}  // namespace
}  // namespace vyr::data
