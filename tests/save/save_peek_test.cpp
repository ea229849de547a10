/*
 * Writes save streams of chosen versions to a temporary folder and reads them back through the
 * light readers: the header peek, the summary and the file check. Streams come from
 * build_save_stream on a filled world, and some are cut or altered first to show which reader
 * notices. The last two tests need no files and cover the version predicates on a bare summary and
 * the cleaning of save names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_peek.h"
#include "save/save_world.h"
#include "tests/support/save/save_fixtures.h"
#include "synth/temp_dir.h"

namespace vyr::core {
namespace {

// Googletest constructs the fixture anew for each test, so changes to the world and files in the
// folder don't carry over.
class SavePeek : public ::testing::Test {
 protected:
  SavePeek() { test::fill_save_world(world); }

  // Returns the path of the written file. The default file name is the same on each call, so a
  // test that needs two saves side by side must name the second one itself.
  std::string write(std::uint32_t version, const char* file = "s.vyrsave") {
    return dir.write(file, build_save_stream(world, "New City #12", nullptr, version)).string();
  }

  World world;
  test::TempDir dir;
};

TEST_F(SavePeek, HeaderPeekAcrossVersions) {
  for (const std::uint32_t version : {3u, 10u, 161u}) {
    const std::string path = write(version);
    std::string name;
    std::uint32_t week = 0;
    // The sizes start at 9 so that the 0 expected for version 3 proves the peek wrote them. Map
    // sizes are in the header from version 5 on.
    std::uint32_t bw = 9;
    std::uint32_t bh = 9;
    ASSERT_TRUE(peek_save_header(path, &name, &week, &bw, &bh)) << version;
    EXPECT_EQ(name, "New City #12");
    EXPECT_EQ(week, 3u);
    EXPECT_EQ(bw, version >= 5 ? 2u : 0u);
    EXPECT_EQ(bh, version >= 5 ? 2u : 0u);
    EXPECT_TRUE(peek_save_header(path));
  }
  const std::string path = write(3);
  std::uint32_t week = 0;
  // The outputs are optional: null is accepted for the name, and the trailing sizes can be left
  // out.
  EXPECT_TRUE(peek_save_header(path, nullptr, &week));
  EXPECT_EQ(week, 3u);

  EXPECT_FALSE(peek_save_header((dir.path() / "none").string()));
  // Four bytes of correct magic with no version behind them are too short to be a header. The next
  // case has a full version but a wrong magic; its length is passed because the text contains zero
  // bytes.
  EXPECT_FALSE(peek_save_header(dir.write("vyrs", std::string("VYRS")).string()));
  EXPECT_FALSE(peek_save_header(dir.write("bad", std::string("VYRX\x01\0\0\0", 8)).string()));
}

TEST_F(SavePeek, SummaryFillsWhatTheVersionCarries) {
  // These values differ from what a summary reports when the stream lacks them, so version 30 can
  // be told from 161: it gives percent 100 and band 1, not 80 and 0.
  world.set_economy_percent(80);
  world.setup.opponents() = 3;
  world.economy_band = 0;
  world.starting_cash = 7000;
  world.starting_crew = 8;
  world.entities.entities[0].nickname = "Knuckles";
  world.entities.entities[0].sex = 2;
  world.entities.entities[0].look_class = 0x23;
  // One car of gang 2 makes the expected garage counts 0, 0, 1, 0.
  Entity car;
  car.category = kCategoryVehicle;
  car.subtype = 13;
  car.entity_class = 253;
  car.gang = 2;
  world.entities.append(car);

  SaveSummary s;
  ASSERT_TRUE(read_save_summary(write(10), s));
  EXPECT_EQ(s.version, 10);
  EXPECT_FALSE(s.has_identity);
  EXPECT_TRUE(s.player_gang_name.empty());

  ASSERT_TRUE(read_save_summary(write(30), s));
  EXPECT_TRUE(s.has_identity);
  EXPECT_FALSE(s.has_setup);
  EXPECT_EQ(s.player_gang_name, "Reds");
  EXPECT_EQ(s.garage_cars, (std::array<std::uint8_t, 4>{0, 0, 1, 0}));
  EXPECT_EQ(s.economy_percent, 100);
  EXPECT_EQ(s.economy_band, 1);
  EXPECT_TRUE(s.leader_first_name.empty());

  ASSERT_TRUE(read_save_summary(write(161), s));
  EXPECT_TRUE(s.has_setup);
  EXPECT_EQ(s.economy_percent, 80);
  EXPECT_EQ(s.opponents_level, 3);
  EXPECT_EQ(s.economy_band, 0);
  EXPECT_EQ(s.starting_cash, 7000);
  EXPECT_EQ(s.starting_crew, 8);
  EXPECT_EQ(s.leader_first_name, "Vince");
  EXPECT_EQ(s.leader_nickname, "Knuckles");
  EXPECT_EQ(s.leader_last_name, "Marrel");
  EXPECT_TRUE(s.leader_sex_flag);
  EXPECT_EQ(s.leader_appearance, 0x23);

  // A header cut inside the setup fields fails; the summary got as far as it could.
  std::vector<std::uint8_t> cut = build_save_stream(world, "x", nullptr, 62);
  // Three bytes are taken off the end of the header, so identity can still be read but the setup
  // fields can't be completed. The summary still holds has_setup = true from the version 161 read,
  // so the false below also shows that a read resets it.
  cut.resize(test::save_header_end(cut) - 3);
  EXPECT_FALSE(read_save_summary(dir.write("cut", cut).string(), s));
  EXPECT_TRUE(s.has_identity);
  EXPECT_FALSE(s.has_setup);
  EXPECT_EQ(s.version, 62);
}

TEST_F(SavePeek, VerifyCatchesBodyDamageThatPeekIgnores) {
  const std::string good = write(161);
  EXPECT_TRUE(verify_save_file(good));
  std::vector<std::uint8_t> bytes = test::read_file_bytes(good);
  // Flipping one bit of the last byte leaves the header intact, so the peek and the summary still
  // succeed and only the full check fails.
  bytes[bytes.size() - 1] ^= 1;
  const std::string damaged = dir.write("damaged", bytes).string();
  EXPECT_FALSE(verify_save_file(damaged));
  EXPECT_TRUE(peek_save_header(damaged));
  SaveSummary s;
  EXPECT_TRUE(read_save_summary(damaged, s));

  std::vector<std::uint8_t> old = build_save_stream(world, "x", nullptr, 10);
  old.back() ^= 0xFF;  // nothing guards an old stream's body
  EXPECT_TRUE(verify_save_file(dir.write("old", old).string()));

  EXPECT_FALSE(verify_save_file(dir.write("magic", std::string("VYRS")).string()));
  // 0x0e is version 14 with a single byte after it, and 0xa2 on the next line is version 162, one
  // past the newest version accepted.
  EXPECT_FALSE(verify_save_file(dir.write("short", std::string("VYRS\x0e\0\0\0\0", 9)).string()));
  EXPECT_FALSE(verify_save_file(dir.write("v162", std::string("VYRS\xa2\0\0\0", 8)).string()));
  EXPECT_FALSE(verify_save_file((dir.path() / "missing").string()));
}

TEST(SaveVersionPredicates, TrueOnlyForKnownOlderVersions) {
  SaveSummary s;
  // Captures the summary by reference, so each call evaluates the seven predicates for the version
  // set just before it.
  const auto all = [&] {
    return std::vector<bool>{save_older_than_v80(s),  save_older_than_v88(s),  save_older_than_v91(s),
                             save_older_than_v93(s),  save_older_than_v105(s), save_older_than_v108(s),
                             save_older_than_v139(s)};
  };
  EXPECT_EQ(all(), std::vector<bool>(7, false));  // version 0: no summary
  s.version = 1;
  EXPECT_EQ(all(), std::vector<bool>(7, true));
  // 92 and 93 pin the edge: a predicate is true below its number and false at it. 139 is the
  // highest number of the seven, so there they are all false.
  s.version = 92;
  EXPECT_TRUE(save_older_than_v93(s));
  s.version = 93;
  EXPECT_FALSE(save_older_than_v93(s));
  EXPECT_TRUE(save_older_than_v105(s));
  s.version = 139;
  EXPECT_EQ(all(), std::vector<bool>(7, false));
}

TEST(SanitizeSaveName, ReplacesUnsafeCharacters) {
  // Each replaced character becomes one underscore, so seven in a row give seven. Bytes from 0x80
  // up pass through, even the lone 0xF6 that is not valid UTF-8, and neither dots nor an empty
  // name are changed.
  const std::pair<std::string, std::string> cases[] = {
      {"a/b:c", "a_b_c"},
      {"tab\there", "tab_here"},
      {"\"*<>?\\|", "_______"},
      {"Caf\xc3\xa9 K\xf6nig", "Caf\xc3\xa9 K\xf6nig"},
      {"..", ".."},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(sanitize_save_name(in), out) << in;
}

}  // namespace
}  // namespace vyr::core
