/*
 * Pins down the command log: the bytes a CommandJournal serialises to, the fingerprint of the
 * starting world, the path taken from the environment and the writing of the file. Some tests
 * compare raw bytes, while others pass the output of write() through the VYRL reader and check the
 * parsed records. A record stores the index of its CommandArgs alternative, so the layout depends
 * on the order of the variant's types as well as on their fields.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/world/world.h"
#include "game/commands/command_journal.h"
#include "save/world_hash_hook.h"
#include "tests/support/commands/vyrl_reader.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::game {
namespace {

using Bytes = std::vector<std::uint8_t>;

JournalRecord record(std::uint64_t time, CmdId cmd, CommandArgs args) { return {time, cmd, std::move(args)}; }

// Parses what the journal writes. A parse failure is recorded without stopping the test, and the
// empty file returned then fails the caller's check on the number of records.
test::VyrlFile read(const CommandJournal& journal) {
  const std::optional<test::VyrlFile> file = test::read_vyrl(journal.write());
  EXPECT_TRUE(file.has_value());
  return file.value_or(test::VyrlFile{});
}

// Expands the index sequence into an array whose element i holds alternative i, value-initialised.
// Each alternative therefore has to be constructible without arguments.
template <std::size_t... I>
std::array<CommandArgs, sizeof...(I)> every_alternative(std::index_sequence<I...>) {
  return {CommandArgs(std::in_place_index<I>)...};
}

TEST(CommandLog, AnEmptyJournalIsItsHeaderAlone) {
  CommandJournal journal;
  journal.start_fingerprint = 0x1122334455667788ull;
  const Bytes bytes = journal.write();
  // Four bytes of magic, version 1 in four bytes, the fingerprint low byte first, then eight bytes
  // that are zero when there are no records. The fingerprint's bytes all differ, so a wrong byte
  // order would show.
  const Bytes expected{'V',  'Y',  'R',  'L',  1, 0, 0, 0, 0x88, 0x77, 0x66, 0x55,
                       0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0,    0,    0,    0};
  EXPECT_EQ(bytes, expected);
}

TEST(CommandLog, RecordsCarryTimeCommandAlternativeAndPayload) {
  CommandJournal journal;
  journal.records.push_back(record(0x0102, CmdId::kPause, PauseArgs{true}));
  journal.records.push_back(record(7, CmdId::kSetPlayerName, NameArgs{}));
  journal.records.push_back(record(8, CmdId::kBribe, BribeArgs{1, 0xF7, 0x01020304}));
  journal.records.push_back(record(9, CmdId::kRenameTeam, TeamNameArgs{2, "Ox"}));
  const Bytes bytes = journal.write();
  // The pause: the tick, 0D 02, alternative 27, the flag.
  const Bytes pause(bytes.begin() + 24, bytes.begin() + 36);
  // Eight bytes of tick, two of command and one of alternative make a fixed part of 11 bytes; the
  // flag is the only payload byte.
  EXPECT_EQ(pause, (Bytes{0x02, 0x01, 0, 0, 0, 0, 0, 0, 0x0D, 0x02, 0x1B, 0x01}));

  const test::VyrlFile file = read(journal);
  EXPECT_EQ(file.version, 1u);
  ASSERT_EQ(file.records.size(), 4u);
  EXPECT_EQ(file.records[1].cmd, 0x1013);
  EXPECT_EQ(file.records[1].payload, (Bytes{0, 0, 0, 0}));  // an empty name: its length alone
  // Four, one and four bytes with no padding between them: fields are written one by one, not
  // copied as a struct.
  EXPECT_EQ(file.records[2].payload, (Bytes{1, 0, 0, 0, 0xF7, 4, 3, 2, 1}));
  // Text is a four-byte length followed by its characters, with no terminator.
  EXPECT_EQ(file.records[3].payload, (Bytes{2, 0, 0, 0, 2, 0, 0, 0, 'O', 'x'}));
}

TEST(CommandLog, AnOrderRecordIsThirtyThreeBytesAndItsPayload) {
  core::Order o;
  o.kind = 7;
  o.flags = 0x8001;
  o.target_x = 12;
  o.target_y = 0xFFFF;
  o.target_tag = 0xA0B0C0D0u;
  o.target_entity = 5;
  o.amount = -2;
  o.men = 3;
  o.radius = 6;
  o.block_x = 0xFFFE;  // -2 as the record's i16
  o.block_y = 4;
  o.payload.reset(10, 10);  // 100 bits: 13 bytes, not 100
  // Sets a single corner bit, to show which end of a payload byte is filled first.
  o.payload.set(0, 0);
  o.setup_class = 2;
  o.setup_type = 9;
  o.setup_byte = 0x1234;  // not written
  CommandJournal journal;
  journal.records.push_back(record(1, CmdId::kOrderEntity, OrderArgs{3, 4, o}));
  const test::VyrlFile file = read(journal);
  ASSERT_EQ(file.records.size(), 1u);
  const Bytes& p = file.records[0].payload;
  // Eight bytes for the two leading arguments, 33 for the order's fixed fields and 13 of payload
  // bits.
  ASSERT_EQ(p.size(), 8u + 33u + 13u);
  const Bytes head(p.begin(), p.begin() + 39);
  // Covers the first 8 + 31 bytes, ending with the payload's byte count, 13. The other two of the
  // 33 fixed bytes, setup class and type, follow the bits.
  EXPECT_EQ(head, (Bytes{3,    0,    0,    0,    4, 0, 0, 0, 7, 0x01, 0x80, 12, 0, 0xFF, 0xFF, 48, 48, 0xD0, 0xC0, 0xB0,
                         0xA0, 5,    0,    0,    0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 6, 0xFE, 0xFF, 4, 0, 13, 0, 0, 0}));
  // Bits fill a byte from the high end, so the first one is 0x80.
  EXPECT_EQ(p[39], 0x80);  // the first payload byte: bit (0, 0)
  EXPECT_EQ(p[p.size() - 2], 2);
  EXPECT_EQ(p[p.size() - 1], 9);
}

TEST(CommandLog, EachAlternativeWritesItsPayloadSize) {
  // Indexed by alternative. A default order has no payload bits, so it takes 8 + 33 = 41 bytes. A
  // new alternative needs an entry here and a higher 37 throughout this test, otherwise it goes
  // unchecked.
  const std::array<std::size_t, 37> sizes{0,  41, 41, 8,  8, 8, 8,  8, 8, 4, 4, 20, 8, 4, 4, 4, 9, 5, 8,
                                          12, 8,  12, 8,  12, 8, 16, 4, 1, 4, 4, 4, 4, 8, 4, 1, 12, 9};
  const auto all = every_alternative(std::make_index_sequence<37>{});
  CommandJournal journal;
  // The same command id is used throughout, since the alternative is written from the variant
  // itself and does not depend on the command.
  for (const CommandArgs& args : all) journal.records.push_back(record(0, CmdId::kNone, args));
  const Bytes bytes = journal.write();
  // Starts from the 24 bytes of header; a record then adds its 11 fixed bytes and its payload.
  std::size_t expected = 24;
  for (std::size_t s : sizes) expected += 11 + s;
  EXPECT_EQ(bytes.size(), expected);
  const test::VyrlFile file = read(journal);
  ASSERT_EQ(file.records.size(), 37u);
  for (std::size_t i = 0; i < 37; ++i) {
    EXPECT_EQ(file.records[i].alternative, i);
    EXPECT_EQ(file.records[i].payload.size(), sizes[i]) << "alternative " << i;
  }
}

TEST(CommandLog, TheFingerprintLeavesTheHeaderBlockOut) {
  core::World a;
  core::World b;
  // Both worlds get identical contents, so the only difference is the one made on purpose below.
  for (core::World* w : {&a, &b}) {
    test::install_map(*w, test::blank_map(2, 2));
    w->gangs.push_back(test::gang_at(1, 1, 1));
    w->entities.append(test::person(0, 29));
  }
  b.starting_cash = 12345;  // kept in the header only
  const core::SectionHashList ha = core::save_section_hashes(a, {});
  const core::SectionHashList hb = core::save_section_hashes(b, {});
  ASSERT_EQ(ha.size(), hb.size());
  // Confirms that the section compared next is the header block, whose hash must differ while the
  // fingerprint does not.
  ASSERT_EQ(ha[0].first, "hdr_meta");
  EXPECT_NE(ha[0].second, hb[0].second);
  EXPECT_EQ(save_fingerprint(a), save_fingerprint(b));
  // The same with the world's own hasher installed.
  core::install_section_hasher(a);
  // Only a has the hasher installed, so equality here means both ways of hashing give the same
  // fingerprint.
  EXPECT_EQ(save_fingerprint(a), save_fingerprint(b));
  // The counter-check: a single unit of gang cash, held outside the header, must change the
  // fingerprint.
  b.gangs[0].cash += 1;
  EXPECT_NE(save_fingerprint(a), save_fingerprint(b));
}

TEST(CommandLog, ThePathIsTheVariableUpTo511Characters) {
  const std::string longest(511, 'a');
  const std::string too_long(512, 'a');
  // The cases keep pointers into longest and too_long, so those strings must outlive the table. A
  // value of 512 characters gives an empty path, not a shortened one.
  const struct {
    const char* value;
    std::string path;
  } cases[] = {
      {nullptr, ""}, {"", ""}, {"/tmp/x.vyrl", "/tmp/x.vyrl"}, {longest.c_str(), longest}, {too_long.c_str(), ""},
  };
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so a case's value does not outlast it.
    const test::ScopedEnv env("VYR_CMD_LOG", c.value);
    EXPECT_EQ(cmd_log_path(), c.path) << (c.value ? std::strlen(c.value) : 0);
  }
}

// Opened in binary so that no newline translation alters the bytes; a file that cannot be opened
// reads as empty text.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CommandLog, TheFileIsWrittenWholeOrWarnedAbout) {
  test::TempDir dir;
  CommandJournal journal;
  journal.records.push_back(record(3, CmdId::kStopUnit, UnitArgs{0, 1}));
  const std::string path = (dir.path() / "out.vyrl").string();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(write_command_log(journal, path));
  // Pushes buffered output through before the captured text is collected.
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[cmdlog] 1 command(s) -> " + path + "\n");
  const Bytes bytes = journal.write();
  // Compared with a fresh write(), so serialising the same journal twice has to give the same
  // bytes.
  EXPECT_EQ(read_text(path), std::string(bytes.begin(), bytes.end()));

  // The directory "missing" is not created, so the file cannot be opened.
  const std::string unwritable = (dir.path() / "missing" / "out.vyrl").string();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_command_log(journal, unwritable));
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string err = testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 matches only at the start, which makes this a prefix test;
  // the reason after the bracket is left open.
  EXPECT_EQ(err.rfind("[app] WARNING: command log not written to " + unwritable + " (", 0), 0u) << err;
}

}  // namespace
}  // namespace vyr::game
