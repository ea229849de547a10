#include "data/import/gang_sections.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/world/gang.h"
#include "synth/import/unit_writer.h"

namespace vyr::data {
namespace {

using test::ByteWriter;
using test::Bytes;

OriginalGangs sample_gangs(std::uint8_t dialect) {
  OriginalGangs g;
  g.human_gang = 2;
  g.colour_bytes = {3, 1, 0, 2};
  g.header_word = 0xCAFEF00D;
  for (int i = 0; i < 4; ++i)
    g.gangs[static_cast<std::size_t>(i)] = test::sample_gang_image(static_cast<std::uint32_t>(i * 40), i, dialect);
  g.gangs[1].flag_byte = 1;
  g.gangs[3].flag_byte = 1;
  g.ok = true;
  return g;
}

void expect_same(const OriginalGangs& got, const OriginalGangs& want) {
  EXPECT_EQ(got.ok, want.ok);
  EXPECT_EQ(got.human_gang, want.human_gang);
  EXPECT_EQ(got.colour_bytes, want.colour_bytes);
  EXPECT_EQ(got.header_word, want.header_word);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(got.gangs[i] == want.gangs[i]) << "gang " << i;
}

TEST(GangSections, FourGangsRoundTripInTheirDialectAndFailInTheOther) {
  for (std::uint8_t dialect : {0, 1}) {
    const OriginalGangs want = sample_gangs(dialect);
    const auto sections = test::write_gang_sections(want, dialect);
    const OriginalGangs got = decode_original_gangs(sections, dialect);
    expect_same(got, want);
    const OriginalGangs wrong = decode_original_gangs(sections, static_cast<std::uint8_t>(1 - dialect));
    expect_same(wrong, OriginalGangs{});
  }
}

// The list of 14-byte items near the end of a gang record, read either way
// it may have been written: one count of 6-byte entries after all items, or
// one after each item. Each tail is followed by an empty trailer (26 zero
// values and no items); the zero fill of the last two makes the wrong
// reading of an empty list end four bytes off, inside the trailer.
TEST(GangSections, ItemListReadEitherWay) {
  const Bytes item_a = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E};
  const Bytes item_b = {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E};
  const Bytes entry = {0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6};
  const Bytes one_node = {0x01, 0x00, 0x00, 0x00, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77,
                          0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77,
                          0x77, 0x77, 0x77, 0x00};  // flag 1, 23 bytes, no children
  const Bytes two = {0x02, 0x00, 0x00, 0x00}, one = {0x01, 0x00, 0x00, 0x00}, none = {0x00, 0x00, 0x00, 0x00};
  auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Bytes fill55(65, 0x55), fill00(65, 0x00);
  // alone: a record read over on its own ends where it should (an empty
  // list of the second form is told apart only by what follows).
  struct Case {
    const char* what;
    Bytes tail;
    std::uint64_t nodes;
    bool alone;
  };
  const Case cases[] = {
      {"one count after the items", cat({two, item_a, item_b, one, entry, one_node, fill55}), 1, true},
      {"a count after each item", cat({two, item_a, one, entry, item_b, none, one_node, fill55}), 1, true},
      {"empty, one count", cat({none, none, none, fill00}), 0, true},
      {"empty, no count", cat({none, none, fill00}), 0, false},
  };
  OriginalGangs want = sample_gangs(0);
  for (GangImage& g : want.gangs) {
    g.trailer_values = {};
    g.trailer_items = 0;
  }
  for (const Case& c : cases) {
    std::vector<DatSection> sections;
    for (int slot = 0; slot < 4; ++slot) {
      ByteWriter w;
      if (slot == 0) w.u8(want.human_gang).u8(3).u8(1).u8(0).u8(2).u32(want.header_word);
      want.gangs[static_cast<std::size_t>(slot)].node_count = c.nodes;
      test::write_gang_record_head(w, want.gangs[static_cast<std::size_t>(slot)], 0);
      w.bytes(c.tail).zeros(26 * 4 + 4);
      sections.push_back(test::make_section(static_cast<std::uint8_t>(6 + slot), w.take(), 0));
    }
    SCOPED_TRACE(c.what);
    expect_same(decode_original_gangs(sections, 0), want);
    if (c.alone) {
      ByteWriter w;
      test::write_gang_record_head(w, want.gangs[1], 0);
      w.bytes(c.tail);
      OriginalSaveReader r(w.data(), 0);
      std::uint64_t units = 0;
      decode_original_record(r, units, nullptr);
      EXPECT_TRUE(r.finished());
    }
  }
}

TEST(GangSections, SectionsMustEndExactly) {
  const OriginalGangs want = sample_gangs(1);
  for (int slot = 0; slot < 4; ++slot) {
    auto longer = test::write_gang_sections(want, 1);
    longer[static_cast<std::size_t>(slot)].payload.push_back(0);
    EXPECT_FALSE(decode_original_gangs(longer, 1).ok) << slot;
    auto shorter = test::write_gang_sections(want, 1);
    shorter[static_cast<std::size_t>(slot)].payload.pop_back();
    EXPECT_FALSE(decode_original_gangs(shorter, 1).ok) << slot;
  }
  // Section 9 of the save dialect fails without its 4 trailing bytes.
  auto sections = test::write_gang_sections(want, 1);
  sections[3].payload.resize(sections[3].payload.size() - 4);
  EXPECT_FALSE(decode_original_gangs(sections, 1).ok);
}

TEST(GangSections, MissingShortOrRepeatedSections) {
  const OriginalGangs want = sample_gangs(0);
  {
    auto sections = test::write_gang_sections(want, 0);
    sections.erase(sections.begin() + 2);
    expect_same(decode_original_gangs(sections, 0), OriginalGangs{});
  }
  {
    auto sections = test::write_gang_sections(want, 0);
    sections[0].payload.resize(9);  // the header alone
    expect_same(decode_original_gangs(sections, 0), OriginalGangs{});
    sections[0].payload.resize(8);
    expect_same(decode_original_gangs(sections, 0), OriginalGangs{});
  }
  {
    // The later of two sections of type 7 is the one read.
    OriginalGangs other = want;
    other.gangs[1] = test::sample_gang_image(99, 1, 0);
    auto sections = test::write_gang_sections(want, 0);
    const auto replacement = test::write_gang_sections(other, 0);
    sections.push_back(replacement[1]);
    const OriginalGangs got = decode_original_gangs(sections, 0);
    ASSERT_TRUE(got.ok);
    EXPECT_TRUE(got.gangs[1] == other.gangs[1]);
    // And a broken earlier copy does not matter.
    sections[1].payload.resize(3);
    EXPECT_TRUE(decode_original_gangs(sections, 0).ok);
  }
}

TEST(GangSections, VariantListKinds) {
  // Kinds 28 and 31 belong to the save dialect only; other kinds fail.
  for (std::uint8_t kind : {28, 31}) {
    OriginalGangs g = sample_gangs(0);
    g.gangs[2].mixed_list.push_back(test::sample_member_image(5, kind, 2));
    EXPECT_FALSE(decode_original_gangs(test::write_gang_sections(g, 0), 0).ok) << int(kind);
  }
  OriginalGangs g = sample_gangs(1);
  g.gangs[0].mixed_list.push_back(test::sample_member_image(5, 29, 0));
  g.gangs[0].mixed_list.back().kind = 30;
  EXPECT_FALSE(decode_original_gangs(test::write_gang_sections(g, 1), 1).ok);
}

TEST(GangSections, ListCapsAtTheCapAndOneOver) {
  for (std::uint32_t n : {kListCap, kListCap + 1}) {
    OriginalGangs g = sample_gangs(0);
    g.gangs[1].skipped4_count = n;
    const OriginalGangs got = decode_original_gangs(test::write_gang_sections(g, 0), 0);
    EXPECT_EQ(got.ok, n == kListCap);
    if (got.ok) {
      EXPECT_EQ(got.gangs[1].skipped4_count, kListCap);
    }
  }
}

TEST(GangSections, ImportMakesTheWorldsGangRecords) {
  OriginalGangs g = sample_gangs(0);
  g.gangs[0].cash = -5;
  g.gangs[1].leader_full.clear();                       // first + last
  g.gangs[2].leader_full.clear();
  g.gangs[2].leader_last.clear();                       // first alone
  auto sections = test::write_gang_sections(g, 0);
  sections.push_back(test::write_map_header(1, 40, 32, 3, {1, 0, 7, 0}, 38));
  std::vector<core::GangRecord> records;
  OriginalGangs kept;
  ASSERT_TRUE(import_original_gangs(sections, 0, records, kept));
  expect_same(kept, g);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].name, g.gangs[0].leader_full);
  EXPECT_EQ(records[1].name, g.gangs[1].leader_first + " " + g.gangs[1].leader_last);
  EXPECT_EQ(records[2].name, g.gangs[2].leader_first);
  EXPECT_EQ(records[0].cash, -5);
  EXPECT_EQ(records[3].cash, g.gangs[3].cash);
  EXPECT_EQ(records[3].hq_x, g.gangs[3].hq[0]);
  EXPECT_EQ(records[3].hq_y, g.gangs[3].hq[1]);
  EXPECT_EQ(records[3].home_x, g.gangs[3].hq[2]);
  EXPECT_EQ(records[3].home_y, g.gangs[3].hq[3]);
  EXPECT_EQ(records[1].ai_profile.bytes(), g.gangs[1].gang_bytes);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(records[i].colour, g.colour_bytes[i]);
    EXPECT_EQ(records[i].human, i == 2 ? 1 : 0);
    EXPECT_EQ(records[i].active, i % 2 == 0 ? 1 : 0);
    // Everything else keeps the record's defaults.
    EXPECT_EQ(records[i].hostility, core::GangRecord{}.hostility);
    EXPECT_EQ(records[i].accountant_id, 0u);
  }

  // A map section of 37 bytes leaves every gang active; a human slot of 7
  // makes no gang human.
  g.human_gang = 7;
  sections = test::write_gang_sections(g, 0);
  sections.push_back(test::write_map_header(1, 40, 32, 3, {0, 0, 0, 0}, 37));
  records.clear();
  ASSERT_TRUE(import_original_gangs(sections, 0, records, kept));
  for (const auto& r : records) {
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.human, 0);
  }

  // Gangs that do not decode make no records.
  sections[0].payload.pop_back();
  records.clear();
  EXPECT_FALSE(import_original_gangs(sections, 0, records, kept));
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(kept.ok);
}

TEST(GangSections, RecordReadOverWithoutAnImage) {
  const OriginalGangs g = sample_gangs(1);
  ByteWriter w;
  test::write_gang_record(w, g.gangs[1], 1);
  std::uint64_t with = 0, without = 0;
  OriginalSaveReader a(w.data(), 1), b(w.data(), 1);
  GangImage image;
  decode_original_record(a, with, &image);
  decode_original_record(b, without, nullptr);
  EXPECT_TRUE(a.finished());
  EXPECT_TRUE(b.finished());
  EXPECT_EQ(with, without);
  EXPECT_GT(with, 0u);
}

}  // namespace
}  // namespace vyr::data
