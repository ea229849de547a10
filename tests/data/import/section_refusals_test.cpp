// One table of refusals over the section decoders: a stray byte at the end,
// one byte short, counts at their cap and one over, and the length tests of
// the two long unit lists. A refused section gives exactly its defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "data/import/section15.h"
#include "data/import/section22.h"
#include "data/import/section5.h"
#include "data/import/sections10_14.h"
#include "data/import/small_sections.h"
#include "synth/import/unit_writer.h"

namespace vyr::data {
namespace {

using test::ByteWriter;
using test::Bytes;

// Gives decoders with different signatures one common answer, so a single loop can check them all.
// A refusal needs both halves: ok false and nothing left over from the part that was read.
struct Outcome {
  bool ok = false;
  bool at_defaults = false;
};

template <typename Result>
Outcome outcome_of(const Result& r) {
  return {r.ok, r == Result{}};
}

using Decoder = std::function<Outcome(const Bytes&)>;

// Sections 3 and 13 are sized by the map, not by a count of their own, so their decoders are bound
// to 3 x 2 blocks; the samples in written_sections must keep to that size.
Decoder decoder_for(std::uint8_t type, std::uint8_t dialect) {
  switch (type) {
    case 3: return [](const Bytes& b) { return outcome_of(decode_original_section3(b, 3, 2)); };
    case 4: return [](const Bytes& b) { return outcome_of(decode_original_section4(b)); };
    case 5: return [dialect](const Bytes& b) { return outcome_of(decode_original_section5(b, dialect)); };
    case 10: return [dialect](const Bytes& b) { return outcome_of(decode_original_section10(b, dialect)); };
    case 13: return [](const Bytes& b) { return outcome_of(decode_original_section13(b, 3, 2)); };
    case 14: return [dialect](const Bytes& b) { return outcome_of(decode_original_section14(b, dialect)); };
    case 15: return [dialect](const Bytes& b) { return outcome_of(decode_original_section15(b, dialect)); };
    case 16:
      return [](const Bytes& b) {
        // This decoder fills a list owned by the caller. The list starts empty, so at_defaults
        // means that no entry is left in it.
        std::vector<Section16Entry> entries;
        const bool ok = decode_original_section16(b, entries);
        return Outcome{ok, entries.empty()};
      };
    case 18: return [dialect](const Bytes& b) { return outcome_of(decode_original_section18(b, dialect)); };
    case 19:
      return [](const Bytes& b) {
        // The counts start at 7 because this decoder is expected to leave them alone on failure.
        // With zeros, a failed call that wrote zeros would go unnoticed.
        OriginalSection19Counts counts{7, 7, 7};
        const bool ok = decode_original_section19(b, counts);
        return Outcome{ok, counts == OriginalSection19Counts{7, 7, 7}};
      };
    // Any type not named above is decoded as section 22, so a new section needs its own case
    // before it joins the tables.
    default: return [dialect](const Bytes& b) { return outcome_of(decode_original_section22(b, dialect)); };
  }
}

// Every section as its writer makes it, in one dialect.
std::vector<DatSection> written_sections(std::uint8_t dialect) {
  OriginalBlockPlanes planes;
  // Six bytes for each plane match the 3 x 2 blocks that decoder_for passes.
  for (auto& p : planes.planes) p = {1, 2, 3, 4, 5, 6};
  OriginalSection18 s18 = test::sample_section18(dialect);
  ExtendedImage e;
  e.image = test::sample_body_image(2, 21);
  return {
      test::write_section3(planes),
      test::write_section5(test::sample_section5(1, dialect), dialect),
      test::write_section10(test::sample_section10(2), dialect),
      test::write_section13(OriginalNameLists{{"a", "b", "c", "d"}, {"e", "f", "g"}, true}),
      test::write_section14(test::sample_section14(3)),
      test::write_section15(test::sample_section15_units(4), dialect),
      test::write_section16({Section16Entry{1, 2, 3, 4, 5, 6}}),
      test::write_section18(s18, dialect, {{0, 2, 6, 11}, {}}),
      test::write_section19({{true, false, true}}, 1, 2),
      test::write_section22({e}, {e}, dialect),
  };
}

TEST(SectionRefusals, OneByteMoreOrLess) {
  for (std::uint8_t dialect : {0, 1}) {
    for (const DatSection& s : written_sections(dialect)) {
      SCOPED_TRACE(testing::Message() << "section " << int(s.type) << " dialect " << int(dialect));
      const Decoder decode = decoder_for(s.type, dialect);
      const Outcome whole = decode(s.payload);
      EXPECT_TRUE(whole.ok);
      // Each sample must differ from the defaults, or the at_defaults check on the damaged copies
      // would prove nothing.
      EXPECT_FALSE(whole.at_defaults);
      Bytes longer = s.payload;
      longer.push_back(0);
      Bytes shorter = s.payload;
      shorter.pop_back();
      // Both copies differ from a valid payload by a single byte, so a decoder has to consume its
      // input exactly: it may neither ignore a leftover nor accept a missing byte.
      for (const Bytes* b : {&longer, &shorter}) {
        const Outcome o = decode(*b);
        EXPECT_FALSE(o.ok) << b->size();
        EXPECT_TRUE(o.at_defaults) << b->size();
      }
    }
  }
}

// A section of n minimal entries of a capped list, by the list's writer.
struct CapCase {
  const char* name;
  std::uint8_t type;
  std::uint32_t cap;
  // Returns the payload with n entries actually written, so one over the cap is refused for its
  // count and not for missing bytes.
  std::function<Bytes(std::uint32_t)> write;
};

TEST(SectionRefusals, CountsAtTheirCapAndOneOver) {
  const CapCase cases[] = {
      {"15 trailer", 15, 100000, [](std::uint32_t n) { return test::write_section15({}, 0, n).payload; }},
      {"5 heads", 5, 100000,
       [](std::uint32_t n) {
         OriginalSection5 s;
         s.head_count = n;
         return test::write_section5(s, 0).payload;
       }},
      {"14 kind 12", 14, 100000,
       [](std::uint32_t n) {
         OriginalSection14 s = test::sample_section14(1);
         // The kind-12 list of the sample is replaced as a whole, while the rest of the section
         // stays valid around it.
         s.kind12s.assign(n, test::sample_compact_image(2, 12, 12));
         return test::write_section14(s).payload;
       }},
      {"16", 16, 100000,
       [](std::uint32_t n) { return test::write_section16(std::vector<Section16Entry>(n)).payload; }},
      {"18 pairs", 18, 100000,
       [](std::uint32_t n) {
         OriginalSection18 s;
         s.pair_count = n;
         return test::write_section18(s, 0).payload;
       }},
      {"19 third list", 19, 100000, [](std::uint32_t n) { return test::write_section19({}, 0, n).payload; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Dialect 0 has to match the dialect that the writers in the table are given.
    const Decoder decode = decoder_for(c.type, 0);
    EXPECT_TRUE(decode(c.write(c.cap)).ok);
    const Outcome over = decode(c.write(c.cap + 1));
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(over.at_defaults);
  }
}

TEST(SectionRefusals, LengthTestsOfTheLongLists) {
  // Section 15: c records need at least 14 bytes each after the count.
  {
    std::vector<PersonImage> heads(3, test::sample_section15_image(1, 2));
    Bytes bytes = test::write_section15(heads, 0, 0).payload;
    // Pins the smallest layout, 4 + 42 + 4 = 50 bytes, on which the sizes below depend.
    ASSERT_EQ(bytes.size(), 4u + 14 * 3 + 4);
    EXPECT_TRUE(decode_original_section15(bytes, 0).ok);
    // Three records need 42 bytes after the count, and only 41 are there.
    Bytes short_count(4 + 14 * 3 - 1, 0);
    std::memcpy(short_count.data(), "\x03\x00\x00\x00", 4);
    EXPECT_EQ(decode_original_section15(short_count, 0), OriginalUnitList{});
    // 2,000,001 records are refused, even with the bytes for them.
    Bytes over(4 + 14ull * 2000001, 2);
    const std::uint32_t n = 2000001;
    std::memcpy(over.data(), &n, 4);
    EXPECT_EQ(decode_original_section15(over, 0), OriginalUnitList{});
  }
  // Section 5: at least 73 bytes a record.
  {
    // Two records need 146 bytes after the count, and this leaves 145.
    Bytes bytes(4 + 73 * 2 - 1, 0);
    bytes[0] = 2;
    EXPECT_EQ(decode_original_section5(bytes, 0), OriginalSection5{});
  }
  // Section 5, part 9: n units need 48 bytes each of what is left.
  {
    OriginalSection5 s;
    s.kind15s.resize(2);
    const Bytes good = test::write_section5(s, 0).payload;
    ASSERT_TRUE(decode_original_section5(good, 0).ok);
    // Count 3 with the bytes of two units and the flag (48 x 2 + 4 < 48 x 3).
    Bytes bad = good;
    // Counted from the end: a 4-byte flag, two units of 48 bytes, then the 4-byte count itself.
    const std::size_t count_at = bad.size() - 4 - 2 * 48 - 4;
    // If the layout of the section changes, this stops the test before it alters some other byte
    // and passes for the wrong reason.
    ASSERT_EQ(bad[count_at], 2);
    // Three units would need 144 bytes, but only 96 + 4 = 100 follow the count.
    bad[count_at] = 3;
    EXPECT_EQ(decode_original_section5(bad, 0), OriginalSection5{});
  }
}

}  // namespace
}  // namespace vyr::data
