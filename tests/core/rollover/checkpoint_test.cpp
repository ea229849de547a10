// Checkpoint switches, tag order, line format and dump names. The switches
// are read once per process, so each case runs in a forked child with its
// own environment.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/world/fnv.h"
#include "core/world/state_hash.h"
#include "core/world/world.h"
#include "synth/process.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// Two blocks whose hashes follow the world's cash, so a run that changes
// the world shows in the lines; every dump path handed over is recorded.
void install_fake_hasher(World& world, std::vector<std::string>* dumps) {
  // The lambda holds the caller's pointer, so the vector must outlive the world's use of the
  // hasher; a null pointer turns the recording off.
  world.section_hasher = [dumps](const World& w, const std::string& path) {
    if (dumps != nullptr) dumps->push_back(path);
    // A world without gangs hashes a cash of 0 instead of reading a missing first record.
    const std::uint64_t cash = w.gangs.empty() ? 0 : static_cast<std::uint64_t>(w.gangs[0].cash);
    // The two halves of the header value differ, 12345678 against 00000001, so a line that printed
    // the wrong half or all 64 bits would fail the tests.
    return SectionHashList{{"hdr_meta", 0x1234567800000001ull}, {"gangs", fnv1a_bytes(&cash, sizeof cash)}};
  };
}

// Pumps a fresh world at one tick a step through its first week.
void run_first_week(World& world) {
  while (world.week == 0 && world.halted == 0) world.pump(0.24, nullptr);
}

// Returns the tags in the order of the log, repeats included, so one comparison with expected_week
// catches missing, surplus and misplaced tags.
std::vector<std::string> logged_tags(const std::string& err) {
  std::vector<std::string> tags;
  // The three spaces after [sim] and the colon after the bracket belong to the match. If the log
  // format changes, the result is an empty list and not an error.
  const std::regex line(R"(\[sim\]   hash\[([^\]]+)\]: )");
  for (auto it = std::sregex_iterator(err.begin(), err.end(), line); it != std::sregex_iterator(); ++it) {
    tags.push_back((*it)[1].str());
  }
  return tags;
}

// The closing tag of a week is left out here because it depends on whether the run halts;
// expected_week adds it.
const std::vector<std::string> kWeekTags = {"wk:in",  "wk:eco",   "wk:succ",     "wk:elect", "wk:morale",
                                            "wk:fin", "wk:know",  "wk:firepre",  "wk:works", "wk:wh",
                                            "wk:firepost", "wk:depot", "wk:pol", "wk:jus", "wk:pop",
                                            "wk:pool", "wk"};

// The periodic tags run from p2500 to p22500, nine of them, since the next multiple, 25000, lies
// past the week's 24000 ticks. With the 17 week tags and the closing one, a full week gives 27.
std::vector<std::string> expected_week(const char* last) {
  std::vector<std::string> tags;
  for (int p = 2500; p < 24000; p += 2500) tags.push_back("p" + std::to_string(p));
  tags.insert(tags.end(), kWeekTags.begin(), kWeekTags.end());
  tags.emplace_back(last);
  return tags;
}

// Runs in the child, where its return value becomes the exit code the parent asserts on: 0 when
// the week ended as planned, 3 otherwise.
int run_first_week_body() {
  World world;
  world.gangs.resize(2);
  world.gangs[0].active = 1;
  world.gangs[1].active = 1;
  world.gangs[0].cash = 5000;  // not bankrupt and not mayor: the game goes on
  world.city_hall.hall_gang = -1;
  // Only the presence of the variable counts, not its value, so the parent has to unset it for the
  // run that goes on.
  world.halt_at_week_end = std::getenv("ROLLOVER_HALT") != nullptr ? 1 : 0;
  install_fake_hasher(world, nullptr);
  run_first_week(world);
  // Both runs must stop exactly on the week boundary: the week is counted and the clock stands at
  // 24000, whether or not the world halted there.
  return world.week == 1 && world.clock.ticks == 24000 ? 0 : 3;
}
// The name is the key that run_fresh is called with, so the two strings have to stay the same.
const test::FreshChild kFirstWeek("first_week", run_first_week_body);

TEST(FreshChildHost, Starts) {}

TEST(Checkpoints, AWeekRunLogsEveryTagInOrder) {
  test::TempDir dir;
  // Both runs share one directory, so the check that it is empty also covers what the first run
  // left behind.
  for (const bool halt : {false, true}) {
    SCOPED_TRACE(halt ? "halting" : "running on");
    const test::EnvChanges env = {{"VYR_SIM_DEBUG", "1"},
                                  {"VYR_STATE_HASH", "1"},
                                  {"VYR_SIM_LOG_FILE", std::nullopt},
                                  {"ROLLOVER_HALT", halt ? std::optional<std::string>("1") : std::nullopt}};
    const test::ProcessResult r = test::run_fresh("first_week", dir.path(), env);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The two runs differ in the last tag only: a halting week closes with halt:in, one that runs
    // on with wk:ai.
    EXPECT_EQ(logged_tags(r.err), expected_week(halt ? "halt:in" : "wk:ai"));
    // The header block's hash is shown by its low 32 bits only.
    EXPECT_NE(r.err.find("[sim]   hash[wk:in]: hdr_meta=00000001 gangs="), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[sim] week 1: kills 0 arrests 0"), std::string::npos);
    // Nothing is dumped outside dump mode.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// Rolls a single week directly, without stepping up to it, and leaves the judgement to the parent,
// which reads the hash lines from standard error and the paths from standard output.
int switches_body() {
  World world;
  std::vector<std::string> dumps;
  install_fake_hasher(world, &dumps);
  // The clock stands one full week past the week start: 48000 + 24000 = 72000. The dump names
  // expected below carry w3, so the week has gone from 2 to 3 before the first checkpoint.
  world.clock.ticks = 72000;
  world.week = 2;
  world.week_start = 48000;
  world.roll_week();
  // Report the dump paths that reached the hasher on standard output.
  for (const std::string& d : dumps) std::printf("dump:%s\n", d.c_str());
  return 0;
}
const test::FreshChild kSwitches("switches", switches_body);

// One setting of VYR_STATE_HASH, with nullopt for unset. The flag logged means that hash lines
// appear, dumped that the hasher was given real file names.
struct SwitchCase {
  const char* name;
  std::optional<std::string> value;
  bool debug;
  bool logged;
  bool dumped;
};

TEST(Checkpoints, SwitchesAndDumpNames) {
  // The cases pin the length limit: seven characters starting with 2 still act as 2, while eight
  // count as no setting at all. The last case shows that dumping depends on the debug log being
  // on.
  const SwitchCase cases[] = {
      {"unset", std::nullopt, true, false, false},
      {"one", "1", true, true, false},
      {"two", "2", true, true, true},
      {"seven characters", "2abcdef", true, true, true},
      {"eight characters", "2abcdefg", true, false, false},
      {"without the log", "2", false, false, false},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::EnvChanges env = {{"VYR_STATE_HASH", c.value}, {"VYR_SIM_LOG_FILE", std::nullopt}};
    env.emplace_back("VYR_SIM_DEBUG", c.debug ? std::optional<std::string>("1") : std::nullopt);
    const test::ProcessResult r = test::run_fresh("switches", dir.path(), env);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Comparing the search result with the flag tests both directions, so a line that appears when
    // it should not fails as well.
    EXPECT_EQ(r.err.find("hash[wk:in]: hdr_meta=00000001") != std::string::npos, c.logged) << r.err;
    // The first and the last checkpoint of the roll are both looked for, so dumping has to cover
    // the whole roll.
    EXPECT_EQ(r.out.find("dump:vyr_hash_w3_wk-in_72000.bin\n") != std::string::npos, c.dumped) << r.out;
    EXPECT_EQ(r.out.find("dump:vyr_hash_w3_wk-ai_72000.bin\n") != std::string::npos, c.dumped) << r.out;
    // With logging alone the hasher is still called, but with an empty path, which the child
    // prints as a bare "dump:" line.
    if (c.logged && !c.dumped) {
      EXPECT_NE(r.out.find("dump:\n"), std::string::npos) << r.out;
    }
  }
}

TEST(Checkpoints, LineShowsTheLowHalfOfEachBlockHash) {
  EXPECT_EQ(hash_line({{"a", 0xFFFFFFFF00000001ull}, {"b", 0x0000123400000ABCull}}), "a=00000001 b=00000abc");
  EXPECT_EQ(hash_line({}), "");
  // The colon of a tag becomes a dash in the file name, while other signs such as the @ below are
  // kept.
  EXPECT_EQ(hash_dump_name(3, "wk:in", 72000), "vyr_hash_w3_wk-in_72000.bin");
  EXPECT_EQ(hash_dump_name(0, "halt:base@pump1", 5), "vyr_hash_w0_halt-base@pump1_5.bin");
}

TEST(StateFingerprint, FoldsEveryBlockButTheHeader) {
  World world;
  EXPECT_EQ(state_fingerprint(world), 0x14650fb0739d0383ull);  // no hasher, no blocks: the basis
  SectionHashList blocks = {{"hdr_meta", 7}, {"gangs", 0x55}, {"cells", 0x66}};
  // The blocks are captured by reference, so the edits further down change what the next
  // fingerprint sees without installing a new hasher.
  world.section_hasher = [&blocks](const World&, const std::string& path) {
    EXPECT_TRUE(path.empty());
    return blocks;
  };
  const std::uint64_t expected = 0x9b834700c638990cull;  // 0x55, then 0x66, folded
  EXPECT_EQ(state_fingerprint(world), expected);
  blocks[0].second = 8;  // only the header changed
  EXPECT_EQ(state_fingerprint(world), expected);
  // A change of one in a block other than the header must show; without this check a constant
  // result would pass the two before it.
  blocks[2].second = 0x67;
  EXPECT_NE(state_fingerprint(world), expected);
}

TEST(TimelineHash, FoldsTicksWeekTicksIntoTheWeekAndEntityCount) {
  World world;
  // The ticks into the week are derived: 24010 - 24000 = 10.
  world.clock.ticks = 24010;
  world.week = 1;
  world.week_start = 24000;
  world.entities.append(test::person());
  const std::uint64_t h = 0x04e4cd62137826c7ull;  // 24010, 1, 10 and 1 folded
  EXPECT_EQ(world.timeline_hash(), h);
  ++world.clock.ticks;
  EXPECT_NE(world.timeline_hash(), h);
  // The clock is put back first, so that the next difference can come only from the entity count
  // going from 1 to 2.
  --world.clock.ticks;
  world.entities.append(test::person());
  EXPECT_NE(world.timeline_hash(), h);
}

TEST(NewsDigest, WeekStartSnapshotAndARestoredOneThatSurvivesUntilTheWorldMoves) {
  World world;
  // Two bodies with a living person between them: the snapshot has to pick the tags 70 and 90 and
  // skip the one who lives.
  world.entities.append(test::dead_body(1, 1));
  world.entities.entities.back().tag = 70;
  world.entities.append(test::person());
  world.entities.append(test::dead_body(2, 2));
  world.entities.entities.back().tag = 90;
  world.week_stats.kills = 1;
  world.city_hall.hall_gang = 2;
  world.city_hall.race_on = 1;
  world.city_hall.in_race[1] = 1;
  world.city_hall.in_race[3] = 1;
  world.city_hall.mayor = 2;
  // Leftovers of an earlier week, which the start of a new digest has to clear.
  world.news_digest.new_deaths = 5;
  world.news_digest.new_dead_tags = {1, 2};
  world.news_digest.election_called = 9;

  world.start_news_digest();
  // A reference and not a copy, so the checks below see the result of each later start.
  const NewsDigest& d = world.news_digest;
  EXPECT_EQ(d.new_deaths, 0);
  EXPECT_TRUE(d.new_dead_tags.empty());
  EXPECT_EQ(d.election_called, 0);
  EXPECT_EQ(d.previous_dead, 1);  // two dead, one of them this week's kill
  EXPECT_EQ(d.dead_tags, (std::vector<std::uint32_t>{70, 90}));
  EXPECT_EQ(d.hall_gang, 2);
  EXPECT_EQ(d.race_flag, 1);
  // One bit for each gang in the race: gangs 1 and 3 give 2 + 8 = 0x0A.
  EXPECT_EQ(d.race_bits, 0x0A);
  EXPECT_EQ(d.mayor, 2u);
  world.week_stats.kills = 5;  // more kills than dead: never below 0
  world.start_news_digest();
  EXPECT_EQ(d.previous_dead, 0);

  // The restored values all differ from the world's own, so each check can tell which source the
  // digest used.
  NewsDigest::restore(world.news_digest, world, -1, 0, 0x04, 3);
  EXPECT_EQ(d.restored, 1);
  // Started twice, because the restored snapshot must not be used up by the first start.
  for (int start = 0; start < 2; ++start) {
    world.start_news_digest();
    EXPECT_EQ(d.hall_gang, -1);
    EXPECT_EQ(d.race_flag, 0);
    EXPECT_EQ(d.race_bits, 0x04);
    EXPECT_EQ(d.mayor, 3u);
    EXPECT_EQ(d.restored, 1);
  }
  world.run_ticks(1);
  ++world.clock.ticks;  // the world has moved on
  // With the clock moved on, this start reads the city hall afresh and drops the restored mark.
  world.start_news_digest();
  EXPECT_EQ(d.hall_gang, 2);
  EXPECT_EQ(d.race_bits, 0x0A);
  EXPECT_EQ(d.mayor, 2u);
  EXPECT_EQ(d.restored, 0);
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

// Sets up one gang for each kind of report line: a human one, a computer one in the race and an
// eliminated one.
int weekly_report_body() {
  World w;
  test::install_map(w, test::blank_map(2, 1));
  w.city_hall.hall_gang = -1;
  w.gangs.resize(3);
  w.gangs[0] = GangRecord{};
  w.gangs[0].name = "Reds";
  w.gangs[0].active = 1;
  w.gangs[0].human = 1;
  w.gangs[0].cash = 100;
  w.gangs[0].stance = {0, 4, 3, 2};
  w.gangs[1].name = "Blues";
  w.gangs[1].active = 1;
  w.gangs[1].cash = 7000;
  w.city_hall.in_race[1] = 1;
  w.gangs[2].name = "Greys";
  w.gangs[2].elimination_week = 2;
  // A strength of 3 in a single block is still reported as "blocks 1": blocks are counted, not the
  // strength in them.
  w.map->block_presence[1][1] = 3;
  w.entities.append(test::person(1, 29));
  // The held man is the second member of gang 1, yet the report shows "members 1", so he is left
  // out of the count.
  Entity held = test::person(1, 29);
  held.held = 1;
  held.wanted = 1;  // named by a case: the justice week keeps him
  w.entities.append(held);
  w.entities.append(test::person(-1, 16));
  CrimeCase named;
  named.id = 1;
  named.stage = case_status::kFiled;
  // Entity ids start at 1, so 2 is the held man appended second.
  named.suspects = {2};
  w.justice.cases = {named};
  w.economy_week.gang_lanes.resize(2);
  GangLanes& lanes = w.gangs[1].lanes;
  // Income is 500 + 200 + 10 = 710. Costs are 100 + 20 + 19 + 15 = 154 once the campaign has
  // raised prot from 5 to 19, so the net is 556 and the levy 556 / 5 = 111, replacing the 7 set
  // here. Cash ends at 7000 - 14 - 111 = 6875.
  lanes.legal = 500;
  lanes.illegal = 200;
  lanes.sales = 10;
  lanes.wages = 100;
  lanes.buys = 20;
  lanes.prot = 5;
  lanes.setup = 15;
  lanes.levy = 7;
  lanes.pay_level = 1;
  w.week_stats.kills = 4;
  w.week_stats.crew_drops = 2;
  w.week_stats.take = 900;
  w.roll_week();
  // Only the float from the environment can lift the human gang from 100 to 50000, so the exit
  // code tells whether it was applied.
  return w.gangs[0].cash == 50000 ? 0 : 3;
      }
const test::FreshChild kWeeklyReport("weekly_report", weekly_report_body);

TEST(WeeklyReport, LinesOfTheWeekAndTheSoakFloat) {
  test::TempDir dir;
  const test::ProcessResult r = test::run_fresh(
      "weekly_report",
      dir.path(), {{"VYR_SIM_DEBUG", "1"}, {"VYR_STATE_HASH", std::nullopt}, {"VYR_SIM_LOG_FILE", std::nullopt},
                   {"VYR_SOAK_HUMAN_FLOAT", "50000"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const char* lines[] = {
      "[sim] soak-fuse: human treasury floated $100 -> $50000 (VYR_SOAK_HUMAN_FLOAT)\n",
      "[sim] week 1: kills 4 arrests 0 convictions 0 fires 0 rackets 0 defections 0 | drafts 0 crew-drops 2 | pop 1 "
      "| outcome 0\n",
      "[sim]   remit: collect serves 0 take $900 refusals 0 | shakedowns $0\n",
      // The payroll eases the hostility above 110 by 4, charges the campaign
      // (14 into prot) and the levy of a fifth of the net.
      "[sim]   g0 'Reds' (human) $50000 members 0 blocks 0 stance 0432 hostility 124/124/124/124\n",
      "[sim]   g1 'Blues' $6875 members 1 blocks 1 stance 2222 hostility 124/124/124/124 campaigning\n",
      "[sim]     lanes legal 500 illegal 200 sales 10 | wages 100 buys 20 prot 19 setup 15 | levy 111 net 556 pay 2\n",
      "[sim]   g2 'Greys' ELIMINATED week 2\n",
  };
  // Each search starts at the previous match, which checks the order of the lines too. After a
  // miss the position stays, so one missing line does not fail those that follow.
  std::size_t from = 0;
  for (const char* line : lines) {
    const std::size_t at = r.err.find(line, from);
    EXPECT_NE(at, std::string::npos) << line << "\n--- in ---\n" << r.err;
    if (at != std::string::npos) from = at;
  }
  // The debug log is on here but the hash switch is unset, so the report must come without hash
  // lines.
  EXPECT_EQ(r.err.find("hash["), std::string::npos);
}

}  // namespace
}  // namespace vyr::core
