#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "data/import/section15.h"
#include "data/import/section5.h"
#include "synth/import/unit_writer.h"

namespace vyr::data {
namespace {

using test::ByteWriter;
using test::Bytes;

OriginalUnitList want_list(std::vector<PersonImage> units, std::uint32_t trailer) {
  OriginalUnitList l;
  l.units = std::move(units);
  l.trailer_count = trailer;
  l.ok = true;
  return l;
}

TEST(Section15, EveryKindRoundTripsInItsOwnDialect) {
  const auto units = test::sample_section15_units(3);
  for (std::uint8_t dialect : {0, 1}) {
    SCOPED_TRACE(int(dialect));
    const auto s = test::write_section15(units, dialect, 3);
    OriginalUnitList got = decode_original_section15(s.payload, dialect);
    ASSERT_TRUE(got.ok);
    EXPECT_GT(got.nested_count, 0u);
    got.nested_count = 0;
    ASSERT_EQ(got.units.size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) EXPECT_EQ(got.units[i], units[i]) << "kind " << int(units[i].kind);
    EXPECT_EQ(got, want_list(units, 3));
    // The other dialect reads every unit body one byte off.
    EXPECT_EQ(decode_original_section15(s.payload, dialect ^ 1), OriginalUnitList{});
  }
}

TEST(Section15, RecordRules) {
  // Gang bits 9 of a kind-29 member word stay 9 here.
  PersonImage man = test::sample_section15_image(1, 29);
  ASSERT_EQ(man.member_word & 0x1F, 9u);
  const auto got = decode_original_section15(test::write_section15({man}, 0).payload, 0);
  ASSERT_EQ(got.units.size(), 1u);
  EXPECT_EQ(got.units[0].gang, 9);
  // Read-over kinds keep only their kind, with no cell.
  for (std::uint8_t kind : {30, 33, 34}) {
    const auto r = decode_original_section15(test::write_section15({test::sample_section15_image(2, kind)}, 1).payload, 1);
    ASSERT_EQ(r.units.size(), 1u) << int(kind);
    EXPECT_EQ(r.units[0].kind, kind);
    EXPECT_EQ(r.units[0].subkind, kind);
    EXPECT_EQ(r.units[0].cell_x, -1);
    EXPECT_EQ(r.units[0].cell_y, -1);
    EXPECT_EQ(r.units[0].tag, 0);
  }
  // A kind-36 record holds one more byte of its own in the save dialect,
  // besides its UnitCore's.
  const PersonImage k36 = test::sample_section15_image(3, 36);
  EXPECT_EQ(test::write_section15({k36}, 1).payload.size(), test::write_section15({k36}, 0).payload.size() + 2);
}

TEST(Section15, NestedUnitsAreCountedButNotListed) {
  const struct {
    std::uint8_t kind;
    std::uint64_t nested;
  } cases[] = {
      {16, 0}, {9, 4},   // four followers
      {35, 2},           // two members
      {20, 1},           // one kind-19 unit
      {18, 3},           // two kind-17 units and a flagged entry
      {28, 3},           // two prelude bodies and one man
  };
  for (const auto& c : cases) {
    const auto got = decode_original_section15(test::write_section15({test::sample_section15_image(5, c.kind)}, 0).payload, 0);
    ASSERT_TRUE(got.ok) << int(c.kind);
    EXPECT_EQ(got.units.size(), 1u);
    EXPECT_EQ(got.nested_count, c.nested) << int(c.kind);
  }
}

TEST(Section15, AnUnknownKindDropsTheImagesAlreadyBuilt) {
  auto units = test::sample_section15_units(1);
  PersonImage unknown;
  unknown.kind = 10;
  units.insert(units.begin() + 5, unknown);
  EXPECT_EQ(decode_original_section15(test::write_section15(units, 0).payload, 0), OriginalUnitList{});
}

TEST(Section5, RoundTripsInItsOwnDialect) {
  for (std::uint8_t dialect : {0, 1}) {
    SCOPED_TRACE(int(dialect));
    OriginalSection5 want = test::sample_section5(7, dialect);
    const auto s = test::write_section5(want, dialect);
    want.ok = true;
    const OriginalSection5 got = decode_original_section5(s.payload, dialect);
    EXPECT_EQ(got.units, want.units);
    EXPECT_EQ(got.routed, want.routed);
    EXPECT_EQ(got.groups, want.groups);
    EXPECT_EQ(got.group_members, want.group_members);
    EXPECT_EQ(got.men, want.men);
    EXPECT_EQ(got.gang_people, want.gang_people);
    EXPECT_EQ(got.kind15s, want.kind15s);
    EXPECT_EQ(got, want);
    EXPECT_EQ(decode_original_section5(s.payload, dialect ^ 1), OriginalSection5{});
  }
}

TEST(Section5, TheGangGroupsAloneTellTheDialectsApart) {
  // Every list empty: nine zero counts and flags, and in the save dialect
  // one more for the second gang group.
  const Bytes scenario(36, 0), save(40, 0);
  EXPECT_TRUE(decode_original_section5(scenario, 0).ok);
  EXPECT_TRUE(decode_original_section5(save, 1).ok);
  EXPECT_EQ(decode_original_section5(scenario, 1), OriginalSection5{});
  EXPECT_EQ(decode_original_section5(save, 0), OriginalSection5{});
}

TEST(Section5, RouteLevelAndKind32) {
  OriginalSection5 s = test::sample_section5(1, 1);
  s.routed.resize(1);
  s.routed[0].route_word = 7;
  s.routed[0].route_level = 3;
  s.kind32.reset();
  OriginalSection5 got = decode_original_section5(test::write_section5(s, 1).payload, 1);
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.routed[0].route_word, 7);
  EXPECT_EQ(got.routed[0].route_level, 3);
  EXPECT_FALSE(got.kind32.has_value());
  EXPECT_EQ(got.kind32_value, 4);
  // Bits 16-23 at 0 mean level 1.
  s.routed[0].route_level = 0;
  got = decode_original_section5(test::write_section5(s, 1).payload, 1);
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.routed[0].route_level, 1);
}

TEST(Section5, UnknownKindsAndAShortAreaFailTheWholeSection) {
  OriginalSection5 s = test::sample_section5(2, 0);
  const auto refused = [](const OriginalSection5& x) {
    return decode_original_section5(test::write_section5(x, 0).payload, 0) == OriginalSection5{};
  };
  ASSERT_FALSE(refused(s));
  OriginalSection5 bad = s;
  bad.units[1].kind = 17;  // written as a kind-16 body; only the kind is wrong
  EXPECT_TRUE(refused(bad));
  bad = s;
  bad.gang_people[0].kind = 28;  // written as a kind-29 record
  EXPECT_TRUE(refused(bad));
  // The last kind-35 group's area length points past the end.
  bad = s;
  bad.groups.resize(1);
  bad.group_members.resize(1);
  bad.men.clear();
  bad.gang_people.clear();
  bad.head_count = 0;
  bad.kind15s.clear();
  bad.kind32.reset();
  Bytes bytes = test::write_section5(bad, 0).payload;
  ASSERT_FALSE(decode_original_section5(bytes, 0) == OriginalSection5{});
  // Find the area length (the group's u32 after width and height) by the
  // area bytes that follow it.
  const auto& g = bad.groups[0];
  ByteWriter needle;
  needle.i32(g.area_width).i32(g.area_height).u32(static_cast<std::uint32_t>(g.area_bits.size())).bytes(g.area_bits);
  const auto at = std::search(bytes.begin(), bytes.end(), needle.data().begin(), needle.data().end());
  ASSERT_NE(at, bytes.end());
  const std::uint32_t past = static_cast<std::uint32_t>(bytes.size());
  std::memcpy(&*(at + 8), &past, 4);
  EXPECT_EQ(decode_original_section5(bytes, 0), OriginalSection5{});
}

}  // namespace
}  // namespace vyr::data
