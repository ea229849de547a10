// Names.dat, Sound.dat and the help and tooltip index/text pairs.
#include <gtest/gtest.h>

#include <set>

#include "data/tables/name_pool.h"
#include "data/tables/sound_bank.h"
#include "data/tables/text_index.h"
#include "synth/tables/binary_writer.h"
#include "synth/temp_dir.h"

namespace vyr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- name lists ----

TEST(NamePool, LoadsTheCompressedFile) {
  // Names are written as list letter, group, underscore and index, so F1_2 is entry 2 of group 1's
  // female first names. The strings pinned below hold only for this sample with its three groups.
  const test::NamesSpec spec = test::sample_names(3);
  const data::NamePool pool = data::load_names(spec.file());
  ASSERT_TRUE(pool.ok);
  ASSERT_EQ(pool.groups.size(), 3u);
  EXPECT_EQ(pool.groups[1].female_first[2], "F1_2");
  EXPECT_EQ(pool.nicknames, (std::vector<std::string>{"Knuckles", "Lefty", "Ace"}));
  // Pinned: the naming code's seed for person 1 is 12345 - 1640531535.
  const std::uint32_t seed = 12345u - 1640531535u;
  // The unsigned subtraction wraps modulo 2^32, so the seed is 12345 + 2654435761 = 2654448106.
  // For this seed both sexes share group 2 and surname S2_0, and only the first-name list differs.
  // Changing how the pool turns a seed into indexes breaks these strings.
  EXPECT_EQ(pool.full_name(seed, false), "M2_2 S2_0");
  EXPECT_EQ(pool.full_name(seed, true), "F2_2 S2_0");
  EXPECT_EQ(pool.nickname(seed), "Ace");
  // A pick depends on the seed alone, with no state carried between calls, so the same seed gives
  // the same name again.
  EXPECT_EQ(pool.full_name(seed, false), pool.full_name(seed, false));

  EXPECT_FALSE(data::load_names({}).ok);
  EXPECT_FALSE(data::load_names(Bytes(64, 0xA5)).ok);  // the decoder refuses it
  EXPECT_FALSE(data::load_names(spec.body()).ok);      // not compressed
}

// The body must be consumed exactly: one byte left over or one byte missing refuses the whole
// file.
TEST(NamePool, RefusesMalformedBodies) {
  const Bytes good = test::sample_names(2).body();
  ASSERT_TRUE(data::parse_names(good).ok);
  Bytes extra = good;
  extra.push_back(0);
  Bytes cut(good.begin(), good.end() - 1);
  Bytes no_groups = good;
  // Offset 0 holds the group count, which must lie in 1 to 64. Zero and 65 fail here, while the
  // 64-group body at the end of this test shows that the upper limit is inclusive.
  test::put_u32(no_groups, 0, 0);
  Bytes many_groups = good;
  test::put_u32(many_groups, 0, 65);
  Bytes huge_list = good;
  // Offset 4 holds the length of the first list in the first group, directly after the group
  // count.
  test::put_u32(huge_list, 4, 100001);
  Bytes short_list = good;
  test::put_u32(short_list, 4, 4);  // claims one name more than follows in its place
  // Refusal is all or nothing. Even a body that goes wrong only at its last byte must return no
  // groups, so no partly read pool gets out.
  for (const Bytes* b : {&extra, &cut, &no_groups, &many_groups, &huge_list, &short_list}) {
    const data::NamePool p = data::parse_names(*b);
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(p.groups.empty());
  }
  // Three bytes cannot hold the four-byte group count, so this has to fail before any field is
  // read.
  EXPECT_FALSE(data::parse_names(Bytes{1, 0, 0}).ok);

  test::NamesSpec sixty_four = test::sample_names(64, 1);
  EXPECT_TRUE(data::parse_names(sixty_four.body()).ok);
}

TEST(NamePool, ChoicesStayInTheFirstEightGroups) {
  const data::NamePool pool = data::parse_names(test::sample_names(12).body());
  ASSERT_TRUE(pool.ok);
  std::set<char> groups;
  std::string first, last;
  for (std::uint32_t seed = 0; seed < 4000; ++seed) {
    // The multiplication wraps in 32 bits and spreads consecutive counters over the whole seed
    // range, and the parity of the counter alternates between female and male picks.
    ASSERT_TRUE(pool.pick(seed * 2654435761u, seed % 2 == 0, first, last));
    // In a surname such as S2_0 the character at index 1 is the group digit, so the set collects
    // the groups that were drawn. Comparing whole sets checks both that each of the eight turns up
    // and that no other digit does.
    groups.insert(last[1]);
  }
  EXPECT_EQ(groups, (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '7'}));
}

TEST(NamePool, MissingListsAndFullFields) {
  test::NamesSpec spec;
  spec.groups.resize(1);
  // This name has 35 characters for a 32-byte field, so the three of "cut" are lost and no
  // terminating zero is left. A reader that needs a zero would run on into the next field.
  spec.groups[0].male_first = {std::string(32, 'Q') + "cut"};
  spec.groups[0].surnames = {"Moran"};
  const data::NamePool pool = data::parse_names(spec.body());
  ASSERT_TRUE(pool.ok);
  // No female list: the male one is used; a 32-byte field without a zero is all name.
  EXPECT_EQ(pool.full_name(7, true), std::string(32, 'Q') + " Moran");
  EXPECT_EQ(pool.nickname(7), "");

  spec.groups[0].surnames.clear();
  const data::NamePool no_surnames = data::parse_names(spec.body());
  // The strings start non-empty to show that a failed pick clears both outputs instead of leaving
  // the caller's old values.
  std::string first = "x", last = "y";
  EXPECT_FALSE(no_surnames.pick(7, false, first, last));
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(last.empty());
  EXPECT_EQ(no_surnames.full_name(7, false), "");
  // A default pool has no groups at all, so pick must give up before it chooses one.
  EXPECT_FALSE(data::NamePool{}.pick(1, false, first, last));
}

// ---- sound bank ----

test::SoundSpec two_clips() {
  test::SoundSpec s;
  s.clips.resize(2);
  s.clips[0].params = {1, -2, 3, 4, 5, 6, 7};
  s.clips[0].samples = {100, -100, 32767, -32768};
  // Clip 1 gets one whole sample and one stray byte, so its data is 3 bytes long. The bounds test
  // further down relies on that size.
  s.clips[1].samples = {5};
  s.clips[1].odd_bytes = 1;
  std::array<std::int32_t, 15> bed{};
  // Word 3 of the bed is where the bank's sample rate comes from.
  bed[3] = 11025;
  bed[14] = -9;
  s.beds = {bed};
  return s;
}

TEST(SoundBank, ParsesClipsAndBeds) {
  const assets::SoundBank bank = assets::parse_sound_bank(two_clips().bytes());
  ASSERT_TRUE(bank.ok);
  ASSERT_EQ(bank.clips.size(), 2u);
  const assets::SoundClip& c0 = bank.clips[0];
  // The seven parameters are signed and are checked in file order; the distinct values would
  // expose two swapped fields.
  EXPECT_EQ((std::array<std::int64_t, 7>{c0.volume, c0.far, c0.near, c0.doppler, c0.rarity_period, c0.instance_limit,
                                         c0.looping}),
            (std::array<std::int64_t, 7>{1, -2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(bank.clips[0].samples, (std::vector<std::int16_t>{100, -100, 32767, -32768}));
  EXPECT_EQ(bank.clips[1].samples, (std::vector<std::int16_t>{5}));  // the odd byte is dropped
  ASSERT_EQ(bank.beds.size(), 1u);
  EXPECT_EQ(bank.beds[0].words[14], -9);
  EXPECT_EQ(bank.sample_rate, 11025);

  test::TempDir dir;
  const auto path = dir.write("Sound/Sound.dat", two_clips().bytes());
  EXPECT_EQ(assets::load_sound_bank(path.string()).clips.size(), 2u);
  // A file that is absent and one that is empty both come back as a bank that is not ok.
  EXPECT_FALSE(assets::load_sound_bank((dir.path() / "none.dat").string()).ok);
  EXPECT_FALSE(assets::load_sound_bank(dir.write("empty.dat", Bytes{}).string()).ok);
}

TEST(SoundBank, SampleRateWord) {
  const struct {
    std::int32_t word;
    bool with_bed;
    std::int32_t rate;
  } cases[] = {{8000, true, 8000}, {48000, true, 48000}, {7999, true, 22050},
               {48001, true, 22050}, {-1, true, 22050}, {11025, false, 22050}};
  for (const auto& c : cases) {
    test::SoundSpec s = two_clips();
    // Without a bed the rate falls back to 22050, although 11025 is in range and stands at the
    // very offset where a bed's word would be.
    if (!c.with_bed) s.beds.clear();
    Bytes b = s.bytes();
    if (!c.with_bed) b.resize(b.size() + 64, 0);  // room for a word where the bed would be
    // The offset is the 52-byte header, two 36-byte clip entries and 12 bytes to reach word 3 of
    // the first bed: 52 + 72 + 12 = 136. Rates from 8000 to 48000 are kept, both ends included,
    // and others become 22050.
    test::put_u32(b, 64 + 36 * 2, static_cast<std::uint32_t>(c.word));
    const assets::SoundBank bank = assets::parse_sound_bank(b);
    ASSERT_TRUE(bank.ok) << c.word;
    EXPECT_EQ(bank.sample_rate, c.rate) << c.word;
  }
}

TEST(SoundBank, ClipBoundsAndCounts) {
  test::SoundSpec zero;
  zero.clips.resize(1);  // a clip of size 0 is still a numbered clip
  const assets::SoundBank z = assets::parse_sound_bank(zero.bytes());
  ASSERT_TRUE(z.ok);
  EXPECT_EQ(z.clips.size(), 1u);
  EXPECT_TRUE(z.clips[0].samples.empty());
  EXPECT_EQ(z.sample_rate, 22050);

  const Bytes good = two_clips().bytes();
  // A clip entry starts with its data offset, followed by its size at +4.
  const std::size_t e1 = test::sound_entry_at(1);
  Bytes at_end = good;  // clip 1 ends exactly at the end of the file
  Bytes past_end = good;
  // Clip 1 is 3 bytes long and ends with the file, so a size of 4 reaches exactly one byte too
  // far.
  test::put_u32(past_end, e1 + 4, 4);
  Bytes overlapping = good;  // each clip fits alone, together they claim more than the file
  test::put_u32(overlapping, test::sound_entry_at(0), 0);
  test::put_u32(overlapping, test::sound_entry_at(0) + 4, static_cast<std::uint32_t>(good.size()));
  Bytes wrap = good;
  // In 32-bit arithmetic 0xFFFFFFFF + 3 wraps to 2, which would look in range. The end of a clip
  // has to be checked in a way that does not wrap.
  test::put_u32(wrap, e1, 0xFFFFFFFFu);
  Bytes no_clips = good;
  test::put_u32(no_clips, 32, 0);
  Bytes many_clips = good;
  test::put_u32(many_clips, 32, 4097);
  Bytes many_beds = good;
  test::put_u32(many_beds, 48, 4097);
  Bytes short_table = good;
  // 4096 beds of 60 bytes need 245760 bytes, far more than this file holds, so the count has to be
  // checked against the file size as well.
  test::put_u32(short_table, 48, 4096);
  EXPECT_TRUE(assets::parse_sound_bank(at_end).ok);
  for (const Bytes* b : {&past_end, &overlapping, &wrap, &no_clips, &many_clips, &many_beds, &short_table}) {
    const assets::SoundBank bank = assets::parse_sound_bank(*b);
    EXPECT_FALSE(bank.ok);
    EXPECT_TRUE(bank.clips.empty());
  }
  // The header takes 52 bytes, so 51 is the longest input that is too short for it.
  EXPECT_FALSE(assets::parse_sound_bank(Bytes(good.begin(), good.begin() + 51)).ok);
  Bytes header_only(52, 0);
  test::put_u32(header_only, 32, 1);
  EXPECT_FALSE(assets::parse_sound_bank(header_only).ok);  // its directory is missing
}

// ---- help and tooltip texts ----

TEST(TextIndex, ParsesRecordsIntoTheTextFile) {
  const test::TextIndexSpec spec{{"Hire a man", "Fire~Him", ""}};
  // Stderr is captured to show that a well-formed index is parsed without any message.
  testing::internal::CaptureStderr();
  const assets::TextList list = assets::parse_text_index(spec.index(), spec.text());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(list.ok);
  EXPECT_EQ(list.texts, (std::vector<std::string>{"Hire a man", "Fire~Him", ""}));

  Bytes past = spec.index();
  // The index is a 6-byte header and 4-byte records with the text length at +2. "Hire a man" takes
  // 10 bytes and "Fire~Him" 8, so a length of 9 ends at 19 in an 18-byte file. That text becomes
  // empty, but the list stays ok.
  test::put_u16(past, 6 + 4 * 1 + 2, 9);  // text 1 would end one byte past the file
  const assets::TextList cut = assets::parse_text_index(past, spec.text());
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(cut.texts, (std::vector<std::string>{"Hire a man", "", ""}));

  // Zero records with an empty text file is a valid, empty list, whereas 5 bytes cannot hold the
  // 6-byte header.
  const assets::TextList none = assets::parse_text_index(test::TextIndexSpec{}.index(), {});
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.texts.empty());
  EXPECT_FALSE(assets::parse_text_index(Bytes(5, 0), {}).ok);
}

TEST(TextIndex, RefusesCorruptIndexes) {
  // Three records need 6 + 3 * 4 = 18 bytes, so 17 is one short.
  Bytes three(17, 0);
  test::put_u16(three, 0, 3);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(assets::parse_text_index(three, {}).ok);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[tooltips] corrupt index: 3 records claimed, 17-byte table - refused\n");

  // 64 records of 65535 bytes and one of 64: 4194304 bytes in all is accepted, one more is not.
  Bytes big(6 + 4 * 65, 0);
  test::put_u16(big, 0, 65);
  // 64 * 65535 = 4194240, and the last record's 64 bytes bring the sum to 4194304. The text file
  // is empty, yet the first parse is ok because texts outside the file do not fail the list.
  for (int i = 0; i < 64; ++i) test::put_u16(big, 8 + 4 * i, 0xFFFF);
  test::put_u16(big, 8 + 4 * 64, 64);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(assets::parse_text_index(big, {}).ok);
  test::put_u16(big, 8 + 4 * 64, 65);
  EXPECT_FALSE(assets::parse_text_index(big, {}).ok);
  // One capture spans both parses, so this exact match also shows that the accepted one printed
  // nothing.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[tooltips] corrupt index: rows claim >4194304 text bytes - refused\n");
}

TEST(TextIndex, HelpTurnsTildesIntoLineBreaks) {
  test::TempDir dir;
  const test::TextIndexSpec spec{{"First.~Second.", "Plain"}};
  const auto idx = dir.write("Help/Help.idx", spec.index());
  const auto dat = dir.write("Help/Help.dat", spec.text());
  // The same pair of files goes through both loaders: only the help loader replaces tildes, and
  // the tooltip loader keeps them as they are.
  EXPECT_EQ(assets::load_help(idx.string(), dat.string()).texts,
            (std::vector<std::string>{"First.\nSecond.", "Plain"}));
  EXPECT_EQ(assets::load_tooltips(idx.string(), dat.string()).texts[0], "First.~Second.");
  EXPECT_FALSE(assets::load_tooltips(idx.string(), (dir.path() / "none.dat").string()).ok);
  EXPECT_FALSE(assets::load_help((dir.path() / "none.idx").string(), dat.string()).ok);
}

}  // namespace
}  // namespace vyr
