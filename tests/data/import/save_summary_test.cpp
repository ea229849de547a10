/*
 * Builds save files in memory, reads them back through the section 22 decoder, the dialect sniff
 * and the save summary, and compares the results with the values that went in. sample_list
 * supplies units for section 22, while summary_gangs feeds save_file, which joins map header,
 * version and gang sections into a container and encodes it. A payload must be read in the dialect
 * it was written in, so each test ties the dialect of the writer to the one it expects back.
 * Damaged files are expected to give defaults or a summary with ok false.
 */
#include "data/import/save_summary.h"

#include <gtest/gtest.h>

#include "data/import/save_reader.h"
#include "data/import/section22.h"
#include "synth/import/unit_writer.h"

namespace vyr::data {
namespace {

using test::Bytes;

// The list holds count units of one kind, each different, so a swapped or repeated entry breaks
// the comparison. A count of 5 gives gangs 0, 1, 2, 3 and -1, which covers the negative value too.
// Fields that are zeroed here must also come back as zero, since whole lists are compared.
std::vector<ExtendedImage> sample_list(std::uint8_t kind, int count) {
  std::vector<ExtendedImage> out;
  for (int i = 0; i < count; ++i) {
    ExtendedImage e;
    e.image = test::sample_body_image(static_cast<std::uint32_t>(i + kind), kind);
    e.image.body_a = 0;
    e.image.body_b = 0;
    e.image.extra4 = {};
    e.image.gang = i % 5 == 4 ? -1 : i % 4;
    // Every position differs from its neighbour: unit 1 holds 1 to 16, so a read that is off by
    // one byte shows.
    for (std::size_t j = 0; j < 16; ++j) e.extra16[j] = static_cast<std::uint8_t>(j + i);
    e.extra_byte = static_cast<std::uint8_t>(0xC0 + i);
    out.push_back(e);
  }
  return out;
}

TEST(Section22, DecodesExactlyInItsOwnDialect) {
  const auto first = sample_list(21, 5);
  const auto second = sample_list(22, 2);
  for (std::uint8_t dialect : {0, 1}) {
    const auto section = test::write_section22(first, second, dialect);
    const OriginalSection22 got = decode_original_section22(section.payload, dialect);
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.first_list, first);
    EXPECT_EQ(got.second_list, second);
    // The same bytes read in the other dialect must be refused, not misread. The sniff relies on
    // this when it tries to decode section 22.
    const OriginalSection22 wrong = decode_original_section22(section.payload, static_cast<std::uint8_t>(1 - dialect));
    EXPECT_FALSE(wrong.ok);
    EXPECT_TRUE(wrong.first_list.empty());
    Bytes longer = section.payload;
    longer.push_back(0);
    EXPECT_FALSE(decode_original_section22(longer, dialect).ok);
  }
  // Two empty lists need two counts of four bytes: three bytes cannot hold the first count, while
  // eight zero bytes are a valid empty section.
  EXPECT_FALSE(decode_original_section22({0, 0, 0}, 0).ok);
  EXPECT_TRUE(decode_original_section22({0, 0, 0, 0, 0, 0, 0, 0}, 0).ok);
  // Either count over 100,000 fails before anything is read behind it.
  for (int list = 0; list < 2; ++list) {
    test::ByteWriter w;
    // On the second pass a count of 0 goes first, so the oversized number lands in the second
    // list's count.
    if (list == 1) w.u32(0);
    w.u32(kListCap + 1).u32(0);
    EXPECT_FALSE(decode_original_section22(w.data(), 0).ok) << list;
  }
}

TEST(DialectSniff, TrialDecodeThenReleaseTagThenDefault) {
  const auto s22_d1 = test::write_section22(sample_list(21, 1), {}, 1);
  const auto s22_d0 = test::write_section22({}, sample_list(22, 1), 0);
  const auto scenario_tag = test::write_version_section("v1.0 b1r161098");
  const auto save_tag = test::write_version_section("v1.0 b2r291098");
  struct Case {
    const char* name;
    std::vector<DatSection> sections;
    std::uint8_t default_dialect;
    std::uint8_t want;
  };
  // Wherever a section should decide, the default is the opposite of the wanted answer, so falling
  // through to the default cannot pass. The first two cases also carry a tag that contradicts
  // section 22, which proves the order of the two sources.
  const std::vector<Case> cases = {
      {"section 22 beats the version tag", {scenario_tag, s22_d1}, 0, 1},
      {"section 22 of dialect 0", {save_tag, s22_d0}, 1, 0},
      {"undecodable 22 falls back to the tag", {test::make_section(22, {1, 2, 3, 4, 5}), save_tag}, 0, 1},
      {"scenario tag", {scenario_tag}, 1, 0},
      {"save tag", {save_tag}, 0, 1},
      {"no sections", {}, 1, 1},
      {"no 22 or 24", {test::make_section(2, Bytes(90, 0))}, 0, 0},
      {"untagged version", {test::write_version_section("v1.0")}, 1, 1},
      // The tag is searched across the whole payload, past a length of 0.
      {"tag behind a zero length", {test::make_section(24, Bytes{0, 0, 0, 0, 'b', '2', 'r', '2', '9', '1', '0', '9', '8'})}, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(core::sniff_original_dialect(c.sections, c.default_dialect), c.want) << c.name;
}

OriginalGangs summary_gangs(std::uint8_t dialect) {
  OriginalGangs g;
  g.human_gang = 1;
  for (int i = 0; i < 4; ++i)
    g.gangs[static_cast<std::size_t>(i)] = test::sample_gang_image(static_cast<std::uint32_t>(i), i, dialect);
  // With the full name empty, the summary has to join first and last name with a space.
  g.gangs[1].leader_full.clear();
  g.gangs[1].leader_first = "Vic";
  g.gangs[1].leader_last = "Marlow";
  g.gangs[1].cash = 123456;
  g.gangs[1].men = 14;
  // Of the flags 3 and 1, the tests expect gang 2, with the 3, to be reported as mayor.
  g.gangs[2].flag_byte = 3;
  g.gangs[3].flag_byte = 1;
  return g;
}

// The version text must fit the dialect argument, because nothing else in the file tells the
// reader how the gangs were written. The default map length of 86 is accepted, and 85 is already
// too short.
Bytes save_file(const OriginalGangs& gangs, std::uint8_t dialect, const std::string& version,
                std::size_t map_length = 86) {
  std::vector<DatSection> sections = {test::write_map_header(0xABCD, 40, 32, 6, {1, 1, 1, 1}, map_length),
                                      test::write_version_section(version, 3)};
  for (auto& s : test::write_gang_sections(gangs, dialect)) sections.push_back(std::move(s));
  return test::dat_encode(test::write_container(sections));
}

TEST(SaveSummary, SyntheticSaveShowsLeaderCashWeekAndMayor) {
  const OriginalGangs gangs = summary_gangs(1);
  const OriginalSaveSummary s = read_original_save_summary(save_file(gangs, 1, "Release b2r291098"));
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.dialect, 1);
  EXPECT_TRUE(s.release_tag);
  // The tag is found behind other text, and the version keeps the whole string.
  EXPECT_EQ(s.version, "Release b2r291098");
  EXPECT_EQ(s.first_map_value, 0xABCDu);
  EXPECT_EQ(s.blocks_across, 40u);
  EXPECT_EQ(s.blocks_down, 32u);
  EXPECT_EQ(s.week_index, 6u);
  EXPECT_EQ(s.human_gang, 1);
  EXPECT_EQ(s.leader_name, "Vic Marlow");
  EXPECT_EQ(s.cash, 123456);
  EXPECT_EQ(s.members, 14);
  EXPECT_EQ(s.mayor_gang, 2);

  // A scenario-dialect file with no tag reads in dialect 0.
  const OriginalSaveSummary d0 = read_original_save_summary(save_file(summary_gangs(0), 0, "plain"));
  EXPECT_TRUE(d0.ok);
  // Without a section 22 or a tag the summary falls back to 0, which is also how these gangs were
  // written, so they decode.
  EXPECT_EQ(d0.dialect, 0);
  EXPECT_FALSE(d0.release_tag);
}

TEST(SaveSummary, HumanSlotOutOfRangeSummarisesGangZero) {
  OriginalGangs gangs = summary_gangs(1);
  // Only slots 0 to 3 exist, so 7 is replaced by 0, and name and cash then come from gang 0.
  gangs.human_gang = 7;
  // Clearing the flags set by summary_gangs leaves no mayor, which is reported as -1 because 0 is
  // a real gang.
  gangs.gangs[2].flag_byte = 0;
  gangs.gangs[3].flag_byte = 0;
  const OriginalSaveSummary s = read_original_save_summary(save_file(gangs, 1, "b2r291098"));
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.human_gang, 0);
  EXPECT_EQ(s.leader_name, gangs.gangs[0].leader_full);
  EXPECT_EQ(s.cash, gangs.gangs[0].cash);
  EXPECT_EQ(s.mayor_gang, -1);
}

TEST(SaveSummary, DamagedInputsGiveDefaultsOrAPartialSummary) {
  const OriginalGangs gangs = summary_gangs(1);
  {
    // Not a compressed file at all, and a codec fault part way.
    EXPECT_FALSE(read_original_save_summary({}).ok);
    Bytes file = save_file(gangs, 1, "b2r291098");
    file[0] = 0;  // lone-leaf tree
    const OriginalSaveSummary s = read_original_save_summary(file);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.week_index, 0u);
    EXPECT_EQ(s.mayor_gang, -1);
    EXPECT_TRUE(s.version.empty());
  }
  {
    // A map section of 85 bytes: defaults, version string and all.
    const OriginalSaveSummary s = read_original_save_summary(save_file(gangs, 1, "b2r291098", 85));
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.version.empty());
    EXPECT_EQ(s.blocks_across, 0u);
  }
  {
    // Gangs in the wrong dialect: the map fields stay filled, ok stays false.
    const OriginalSaveSummary s = read_original_save_summary(save_file(gangs, 1, "no tag"));
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.dialect, 0);
    EXPECT_EQ(s.week_index, 6u);
    // The version text holds no tag, so dialect 0 is tried on gangs written in dialect 1, and no
    // leader is taken from the failed decode.
    EXPECT_EQ(s.leader_name, "");
  }
  {
    // A version length of 0 or past the payload leaves the version empty,
    // while the sniff still finds the tag in the payload.
    for (std::uint32_t length : {0u, 1000u}) {
      test::ByteWriter v;
      // The payload is 13 bytes, a length and nine characters, so a length of 1000 reaches far
      // past its end.
      v.u32(length).text("b2r291098", 9);
      std::vector<DatSection> sections = {test::write_map_header(1, 2, 3, 4), test::make_section(24, v.take())};
      for (auto& s : test::write_gang_sections(gangs, 1)) sections.push_back(std::move(s));
      const OriginalSaveSummary s = summarize_original_save(sections);
      EXPECT_TRUE(s.version.empty());
      // The flag follows the version string, not the sniff, so it can be false while the tag has
      // still settled the dialect.
      EXPECT_FALSE(s.release_tag);
      EXPECT_EQ(s.dialect, 1);
      EXPECT_TRUE(s.ok);
    }
  }
}

}  // namespace
}  // namespace vyr::data
