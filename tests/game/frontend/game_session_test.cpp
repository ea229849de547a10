// The start flows over a synthetic install: the boot, PLAY of generated
// cities and of files that cannot be read, own saves continued and loaded in
// game, the new-game parameters from the settings and a save's summary, the
// tables the World takes over, and the failures of a new city.
#include "game/frontend/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_config.h"
#include "app/settings.h"
#include "core/world/sim_log.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "present/street/street_renderer.h"
#include "save/save_world.h"
#include "game/frontend/game_catalogue.h"
#include "synth/import/dat_writer.h"
#include "synth/import/economy_writer.h"
#include "synth/import/map_writer.h"
#include "synth/import/scenario_header_writer.h"
#include "synth/import/unit_writer.h"
#include "synth/install/synth_install.h"
#include "tests/support/save/save_fixtures.h"
#include "tests/support/scoped_cwd.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::game {
namespace {
namespace fs = std::filesystem;

// One synthetic install and its assets for every test of this file.
struct SharedInstall {
  test::TempDir dir;
  AppAssets assets;
  bool loaded = false;

  // Swallows what writing and loading the install print. GoogleTest allows one capture of a stream
  // at a time, so the first call of shared() must not happen inside capture().
  SharedInstall() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    test::write_synth_install(dir.path());
    // Kept as a flag instead of checked here, so that a test can fail on it with a proper message.
    loaded = assets.load(dir.path());
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
  }
};

SharedInstall& shared() {
  // Built at the first call and kept until the process ends. Files that tests add to this install
  // stay for the tests after them, so their names must not clash.
  static SharedInstall install;
  return install;
}

// What one flow printed.
struct Printed {
  std::string out;
  std::string err;
};

Printed capture(const std::function<void()>& body) {
  // Both streams are captured for the time of the call. A body must not call capture() again,
  // directly or through a helper.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  body();
  Printed p;
  p.err = testing::internal::GetCapturedStderr();
  p.out = testing::internal::GetCapturedStdout();
  return p;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A session over the shared install (or another game root), with its own
// settings file and working folder.
class Session {
 public:
  // A null root means the shared install. The assets are the shared ones in either case; a test
  // that needs others builds its own GameSession.
  explicit Session(const fs::path* root = nullptr, std::int32_t map_w = 40, std::int32_t map_h = 32)
      : settings((work.path() / "settings.ini")) {
    config.game_root = root != nullptr ? *root : shared().dir.path();
    config.map_w = map_w;
    config.map_h = map_h;
    // The session goes on reading this config after construction: tests set seed, scene or ai on
    // it afterwards and see the effect.
    session = std::make_unique<GameSession>(world, commands, config.game_root, shared().assets, settings, config);
    // Replaces the question to the host, so that results don't depend on the language of the
    // machine.
    session->language_probe = [] { return false; };
  }

  StartResult play(const std::string& key, Printed* printed = nullptr) {
    StartResult r;
    // Band 1 and opponents 1 are the fixed choices here. Tests that need others call the session
    // directly.
    const Printed p = capture([&] { r = session->start_key(key, 1, 1, "J. Doe"); });
    if (printed != nullptr) *printed = p;
    return r;
  }
  bool new_city(std::uint32_t seed, Printed* printed = nullptr) {
    bool ok = false;
    const Printed p = capture([&] { ok = session->start_new_game(seed, 1, 1, "", nullptr); });
    if (printed != nullptr) *printed = p;
    return ok;
  }
  // The running world saved under a stored name.
  std::string save(const std::string& file, const std::string& stored) {
    // The stored name is independent of the running game. Tests use that to make saves that claim
    // to be another game or carry a name that must be refused.
    const fs::path path = work.path() / "saves" / file;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(core::save_world_state(world, stored, path.string()));
    return path.string();
  }

  // The member order matters: settings takes its path from work, commands refer to world, and
  // session refers to the ones above it. It is declared last and so destroyed first.
  test::TempDir work;
  Settings settings;
  AppConfig config;
  core::World world;
  Commands commands{world, nullptr};
  std::unique_ptr<GameSession> session;
};

TEST(GameSessionStart, NewCityKeysAndTheCityTheyMake) {
  ASSERT_TRUE(shared().loaded);
  struct Case {
    const char* key;
    std::uint32_t command_seed;
    const char* result_key;
    const char* name;
  };
  // Leading zeros are dropped, so 0042 is seed 42. A key of random or 0 carries no seed of its
  // own, and the one from the command line, 7 or 9, is used.
  const Case cases[] = {
      {"new:0042", 0, "new:42", "New City #42"},
      {"new:random", 7, "new:7", "New City #7"},
      {"new:0", 9, "new:9", "New City #9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Session s;
    s.config.seed = c.command_seed;
    Printed p;
    const StartResult r = s.play(c.key, &p);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.from_save || r.loaded || r.replaced);
    EXPECT_EQ(r.key, c.result_key);
    EXPECT_EQ(s.session->game_name, c.name);
    EXPECT_EQ(s.session->world_serial, 1);
    EXPECT_EQ(s.world.economy_percent, 100);
    EXPECT_EQ(s.world.setup.values[2], 1);
    ASSERT_NE(s.world.city_map(), nullptr);
    // Streets run along both edges of the map, so there is one name more than there are blocks: 41
    // for 40 and 33 for 32.
    EXPECT_EQ(s.world.city_map()->column_street_names.size(), 41u);
    EXPECT_EQ(s.world.city_map()->row_street_names.size(), 33u);
    // 40 by 32 is 1280 blocks, and at 25 cells a block that makes 32000.
    EXPECT_TRUE(has(p.out, "[app] " + std::string(c.name) + ": 40x32 blocks, 32000 cells, ")) << p.out;
  }

  // Without any seed the clock gives one, bit 31 clear.
  Session s;
  s.session->clock_seed = [] { return 0xFFFF1234u; };
  const StartResult r = s.play("new:random");
  // 0xFFFF1234 with the top bit cleared is 2147422772, which also fits a signed 32-bit number.
  EXPECT_EQ(r.key, "new:" + std::to_string(0x7FFF1234u));
}

TEST(GameSessionStart, FilesThatCannotBeReadChangeNothing) {
  Session s;
  // Written into the shared install, where it stays. It is found, unlike the other names below,
  // but can't be decoded.
  shared().dir.write("Scenarios/Broken.dat", std::string("not a compressed file at all"));
  struct Case {
    const char* key;
    const char* line;
  };
  // A name with a path separator gets the same line as a file that isn't there. Broken alone gets
  // the other message, with the decoder's reason after it.
  const Case cases[] = {
      {"Scene9", "[app] cannot read Scene9\n"},
      {"tutorial:Missing", "[app] cannot read tutorial:Missing\n"},
      {"save:GAME9.01", "[app] cannot read save:GAME9.01\n"},
      {"tutorial:a/b", "[app] cannot read tutorial:a/b\n"},
      {"save:../Data/Constants.txt", "[app] cannot read save:../Data/Constants.txt\n"},
      {"Broken", "[app] corrupt scenario Broken: dat_codec: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Printed p;
    const StartResult r = s.play(c.key, &p);
    EXPECT_FALSE(r.ok || r.loaded || r.replaced);
    EXPECT_EQ(r.key, c.key);
    EXPECT_TRUE(has(p.err, c.line)) << p.err;
    // The serial counts installed worlds. At 0 with an empty name, no game was started and none
    // was half set up.
    EXPECT_EQ(s.session->world_serial, 0);
    EXPECT_TRUE(s.session->game_name.empty());
  }

  // A boot whose scene cannot be read fails, which is fatal for the run.
  s.config.scene = "Broken";
  // Starts as true, so that the false checked below must have come from boot.
  bool booted = true;
  const Printed p = capture([&] { booted = s.session->boot(); });
  EXPECT_FALSE(booted);
  EXPECT_TRUE(has(p.err, "[app] corrupt scenario Broken: ")) << p.err;
  EXPECT_EQ(s.session->world_serial, 0);
}

TEST(GameSessionStart, AFileWhoseMapIsRefusedKeepsTheRunningGame) {
  // A save's release tag in a bare scenario key: routed to the save dialect.
  test::ByteWriter version;
  version.text("build b2r291098", 24);
  const test::Bytes tag = version.take();
  // A readable container without section 2, the one that original_file below writes its map to.
  // The second file has that section, but its 7 bytes can't be a whole map.
  const test::Bytes mapless = test::dat_encode(test::write_container({test::make_section(24, tag)}));
  const test::Bytes bad_map = test::dat_encode(
      test::write_container({test::make_section(2, test::Bytes(7, 0xEE)), test::make_section(24, tag)}));
  shared().dir.write("Scenarios/Mapless.dat", mapless);
  shared().dir.write("Scenarios/BadMap.dat", bad_map);

  // The running game is a tutorial: its flag and serial survive the refusal.
  Session s;
  ASSERT_TRUE(s.play("tutorial:Tutorial1").ok);
  // Makes sure the flag is 1 beforehand; otherwise its survival below would prove nothing.
  ASSERT_EQ(s.world.tutorial, 1);
  for (const char* key : {"Mapless", "BadMap"}) {
    SCOPED_TRACE(key);
    Printed p;
    const StartResult r = s.play(key, &p);
    EXPECT_FALSE(r.ok || r.loaded || r.replaced);
    // Compared whole: a refused map prints this one line and nothing else on the error stream.
    EXPECT_EQ(p.err, std::string("[app] world load failed for ") + key + "\n");
    // Still the 1 of the tutorial. A refused file doesn't count as an installed world, so whoever
    // watches the serial sees no change.
    EXPECT_EQ(s.session->world_serial, 1);
    EXPECT_EQ(s.world.tutorial, 1);
    EXPECT_EQ(s.session->game_name, "tutorial:Tutorial1");
  }
}

// A 1998 file of our own writers: a small generated city's map, four gangs
// (gang 1 human), an economy section at the percentage, the file's own
// description and the version text of its dialect.
test::Bytes original_file(std::uint8_t dialect, std::uint8_t percent, const std::string& description) {
  // Generated once, a city of 14 by 12 blocks from seed 3, and reused by later calls, which vary
  // just the economy, dialect and description.
  static const core::CellMap map = [] {
    core::World w;
    AppConfig config;
    config.game_root = shared().dir.path();
    config.map_w = 14;
    config.map_h = 12;
    // No file is there, so the city is generated with the default settings.
    Settings settings(fs::path("/nonexistent/settings.ini"));
    Commands commands(w, nullptr);
    GameSession s(w, commands, config.game_root, shared().assets, settings, config);
    s.language_probe = [] { return false; };
    // This capture means that original_file must not itself be called from inside capture().
    capture([&] { s.start_new_game(3, 1, 1, "", nullptr); });
    // Returned by value, because the world that owns the map ends with this lambda.
    return *w.city_map();
  }();
  std::vector<data::DatSection> sections;
  data::OriginalEconomy economy = test::sample_economy();
  // Tests look for this percentage after the import, as a sign that the file's own economy was
  // used.
  economy.percentage = percent;
  sections.push_back(test::make_section(1, test::write_economy_section(economy, dialect)));
  sections.push_back(test::make_section(2, test::write_original_map(map)));
  data::OriginalGangs gangs;
  gangs.human_gang = 1;
  for (int i = 0; i < 4; ++i) {
    gangs.gangs[static_cast<std::size_t>(i)] = test::sample_gang_image(static_cast<std::uint32_t>(i), i, dialect);
  }
  for (auto& section : test::write_gang_sections(gangs, dialect)) sections.push_back(std::move(section));
  data::ScenarioHeader header;
  header.has_text = true;
  header.text = description;
  sections.push_back(test::make_section(25, test::write_section25(header, true)));
  // The economy and gang sections above were written in the layout of the dialect, so the version
  // text has to name the same one.
  sections.push_back(test::write_version_section(dialect == 0 ? "Release b1r161098" : "Release b2r291098"));
  return test::dat_encode(test::write_container(sections));
}

// A scenario the install's list does not name, at 80 per cent economy.
void write_unlisted_scenario() {
  // A static initialiser runs once, so the file is written a single time however many tests ask
  // for it.
  static const bool written = [] {
    shared().dir.write("Scenarios/Scene3.dat", original_file(0, 80, "Its own words."));
    return true;
  }();
  (void)written;
}

TEST(GameSessionImport, ScenariosTutorialsAndOriginalSaves) {
  write_unlisted_scenario();
  // Built after Scene3 is on disk. It must outlive the sessions that are given a pointer to it.
  const GameCatalogue catalogue = GameCatalogue::build(shared().dir.path(), "Scene1");
  const LeaderIdentity player{"Jane", "Ace", "Doe", 1, 3, 0x1234};

  // A scenario: its economy, opponents 0, gang slot 0 the player, the
  // list's description over the file's own.
  {
    Session s;
    // Without a catalogue the session has no list to take the description from.
    s.session->catalogue = &catalogue;
    s.session->leaders[0] = player;
    // Set to 3 here and passed as 1 by play, so the 0 expected below can come from neither.
    s.world.set_opponents(3);
    Printed p;
    const StartResult r = s.play("Scene1", &p);
    ASSERT_TRUE(r.ok) << p.err;
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.key, "Scene1");
    EXPECT_EQ(s.session->world_serial, 1);
    ASSERT_TRUE(s.world.imported_economy.has_value());
    // The percentage comes from the file's economy section and not from the band given to play.
    EXPECT_EQ(s.world.economy_percent, s.world.imported_economy->economy_percent);
    EXPECT_EQ(s.world.setup.values[2], 0);
    EXPECT_EQ(s.world.tutorial, 0);
    ASSERT_TRUE(s.world.objective_text.has_value());
    EXPECT_EQ(*s.world.objective_text, "The docks are\nyours to take.");
    // 20 by 16 is 320 blocks, at 25 cells each 8000.
    EXPECT_TRUE(has(p.out, "[app] Scene1: 20x16 blocks, 8000 cells, 4 gangs, ")) << p.out;
    EXPECT_FALSE(has(p.out, "no section-1 economy")) << p.out;
    core::BossIdentity boss;
    // Gang 0's boss in the world is now the player from the menu, with name group and face, while
    // the gang takes the name passed to play.
    ASSERT_TRUE(s.world.boss_names(0, boss));
    EXPECT_EQ(boss.first_name, "Jane");
    EXPECT_EQ(boss.name_group, 3);
    EXPECT_EQ(boss.face, 0x1234u);
    EXPECT_EQ(s.world.gangs[0].name, "J. Doe");
    EXPECT_EQ(s.session->leaders[0].first_name, "Jane");
    // A scenario leaves the rivals' entries blank. The tutorial below fills them from its file.
    EXPECT_TRUE(s.session->leaders[1].blank());

    // A scenario the list does not know keeps the file's own words.
    const StartResult own = s.play("Scene3");
    ASSERT_TRUE(own.ok);
    EXPECT_EQ(s.world.economy_percent, 80);
    ASSERT_TRUE(s.world.objective_text.has_value());
    EXPECT_EQ(*s.world.objective_text, "Its own words.");
    EXPECT_EQ(s.session->world_serial, 2);
  }

  // A tutorial: the flag, slot 0 kept, the rivals from the file.
  {
    Session s;
    s.session->leaders[0] = player;
    Printed p;
    const StartResult r = s.play("tutorial:Tutorial1", &p);
    ASSERT_TRUE(r.ok) << p.err;
    EXPECT_EQ(s.world.tutorial, 1);
    EXPECT_EQ(s.session->leaders[0].first_name, "Jane");
    EXPECT_FALSE(s.session->leaders[1].blank());
    core::BossIdentity rival;
    ASSERT_TRUE(s.world.boss_names(1, rival));
    // The session's entry for a rival is the boss that the file put into the world, so menu and
    // game show the same name.
    EXPECT_EQ(s.session->leaders[1].first_name, rival.first_name);
    // The import line belongs to original saves; a tutorial must not print it.
    EXPECT_FALSE(has(p.out, "[import]")) << p.out;
    EXPECT_FALSE(has(p.out, "dialect sniff")) << p.out;
  }

  // A 1998 save: its import line, and its bosses stay.
  {
    Session s;
    s.session->leaders[0] = player;
    Printed p;
    const StartResult r = s.play("save:GAME1.01", &p);
    ASSERT_TRUE(r.ok) << p.err;
    EXPECT_TRUE(has(p.out, "[import] save:GAME1.01: week ")) << p.out;
    EXPECT_TRUE(has(p.out, "(retail runtime overlay incl. ledger/history/RNG; saves forward as VYRS)\n")) << p.out;
    core::BossIdentity boss;
    ASSERT_TRUE(s.world.boss_names(0, boss));
    // The direction is reversed for a save: the boss in the file replaces the player's choice, and
    // the session's entry follows him.
    EXPECT_NE(boss.first_name, "Jane");
    EXPECT_EQ(s.session->leaders[0].first_name, boss.first_name);
    EXPECT_EQ(s.world.tutorial, 0);
  }
}

TEST(GameSessionImport, BootImportsTheSyntheticScene1) {
  Session s;
  s.config.ai = 2;
  bool booted = false;
  const Printed p = capture([&] { booted = s.session->boot(); });
  ASSERT_TRUE(booted) << p.err;
  EXPECT_EQ(s.session->game_name, "Scene1");
  EXPECT_TRUE(has(p.out, "[app] Scene1: 20x16 blocks, 8000 cells, 4 gangs, ")) << p.out;
  // Booting keeps the command line's level 2, whereas PLAY of the same scenario leaves 0.
  EXPECT_EQ(s.world.setup.values[2], 2);
  ASSERT_TRUE(s.world.imported_economy.has_value());
  EXPECT_EQ(s.world.economy_percent, s.world.imported_economy->economy_percent);
  ASSERT_NE(s.session->renderer_index, nullptr);
  // The renderer index holds a pointer to the map, so it must be rebuilt whenever a world is
  // installed. One that kept the old map would point at something replaced.
  EXPECT_EQ(s.session->renderer_index->map, s.world.city_map());
}

TEST(GameSessionImport, AnOwnSaveOfAScenarioImportsItsBaseFirst) {
  write_unlisted_scenario();
  Session s;
  ASSERT_TRUE(s.play("Scene3").ok);
  // Moves the game off its starting week, so that a load of the base scenario alone can be told
  // from a load of the save.
  s.world.week = 4;
  const std::string path = s.save("scene.vyrsave", "Scene3");

  Session fresh;
  // A value that neither the file nor the save holds. The 80 below shows that it was replaced.
  fresh.world.set_economy_percent(120);
  StartResult r;
  const Printed p = capture([&] { r = fresh.session->start_own_save(path, 1, 1, ""); });
  ASSERT_TRUE(r.ok) << p.err;
  EXPECT_TRUE(r.from_save);
  // from_save without loaded: the caller learns that the game came from an own save, although a
  // scenario file was read on the way.
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.key, "Scene3");
  EXPECT_EQ(fresh.world.week, 4u);
  EXPECT_EQ(fresh.world.economy_percent, 80);
  // Importing the base and laying the save over it count as one installed world, not two.
  EXPECT_EQ(fresh.session->world_serial, 1);
  EXPECT_TRUE(has(p.out, "[app] Scene3: 14x12 blocks")) << p.out;

  // In game, into the running Scene3.
  fresh.world.week = 8;
  bool touched = false;
  bool loaded = false;
  capture([&] { loaded = fresh.session->load_save_in_game(path, nullptr, &touched); });
  EXPECT_TRUE(loaded);
  // touched tells the caller that the world was written to, which matters when a load fails
  // halfway.
  EXPECT_TRUE(touched);
  EXPECT_EQ(fresh.world.week, 4u);

  // The install's own Scene1 the same way.
  ASSERT_TRUE(s.play("Scene1").ok);
  // The same path for a scenario that the install brings itself, with another map size and another
  // week to tell the two apart.
  s.world.week = 2;
  const std::string scene1 = s.save("scene1.vyrsave", "Scene1");
  Session other;
  const Printed q = capture([&] { r = other.session->start_own_save(scene1, 1, 1, ""); });
  ASSERT_TRUE(r.ok) << q.err;
  EXPECT_EQ(r.key, "Scene1");
  EXPECT_EQ(other.world.week, 2u);
  EXPECT_EQ(other.session->game_name, "Scene1");
  EXPECT_TRUE(has(q.out, "[app] Scene1: 20x16 blocks")) << q.out;
}

TEST(GameSessionStart, BootGeneratesTheCommandLineCity) {
  Session s;
  s.config.new_game = 1;
  s.config.seed = 42;
  s.config.ai = 2;
  bool booted = false;
  const Printed p = capture([&] { booted = s.session->boot(); });
  ASSERT_TRUE(booted) << p.err;
  const std::size_t citygen = p.out.find("[citygen] seed 42: 40x32, layout ");
  const std::size_t install = p.out.find("[app] New City #42: 40x32 blocks, 32000 cells, ");
  ASSERT_NE(citygen, std::string::npos) << p.out;
  ASSERT_NE(install, std::string::npos) << p.out;
  // The generator reports before the world is installed. The other order would mean that the
  // summary line described an earlier map.
  EXPECT_LT(citygen, install);
  // A generated city has no imported economy, and the summary line says so before the gangs are
  // listed.
  EXPECT_TRUE(has(p.out, " (no section-1 economy)\n[app]   gang '")) << p.out;
  EXPECT_TRUE(has(p.out, " (human)\n")) << p.out;
  EXPECT_FALSE(has(p.out, "short game")) << p.out;
  EXPECT_EQ(s.world.setup.values[2], 2);
  EXPECT_EQ(s.world.setup.game_type, 0);
  EXPECT_EQ(s.session->game_name, "New City #42");

  // The install's renderer index covers the new map and cuts buildings away.
  ASSERT_NE(s.session->renderer_index, nullptr);
  EXPECT_EQ(s.session->renderer_index->map, s.world.city_map());
  EXPECT_TRUE(s.session->renderer_index->cut_away);
  EXPECT_EQ(s.session->renderer_index->entities, &s.world.entities);
  EXPECT_EQ(s.session->renderer_index->fire_list, &s.world.fire);  // flames and bombs drawn every frame
  // Pointers into the world again: entities, fire list and masks are read in place, so the world
  // must not be replaced without the index being renewed.
  EXPECT_EQ(s.session->renderer_index->pavement_masks, s.world.movement.pavement_quadrants.data());
  // Fails if the bounds were left at zero, so they must have been worked out for this map.
  EXPECT_GT(s.session->scroll_bounds[2], s.session->scroll_bounds[0]);
  // Movement and orders each keep a map pointer of their own. After an install both must agree
  // with the world's, or units would move on one map and be ordered about on another.
  EXPECT_EQ(s.world.movement.map, s.world.city_map());
  EXPECT_EQ(s.world.orders.env.map, s.world.city_map());
}

// The session's config line and the German-host line go to the simulation
// log, which a process reads its switch for once.
int config_line_body() {
  test::TempDir work;
  Session s;
  s.config.new_game = 1;
  s.config.seed = 42;
  // Replaces the probe that Session set to false, so the line about the host language is printed.
  s.session->language_probe = [] { return true; };
  // The exit code tells the parent which step failed: 1 for the boot, 2 for the flag.
  if (!s.session->boot()) return 1;
  if (s.world.german_host != 1) return 2;
  s.session->log_scene_config("menu");
  return 0;
}
// Registered at start-up under this name, which the parent passes to run_fresh to have the body
// run in a process of its own.
const test::FreshChild kConfigLine("session_config_line", config_line_body);

TEST(FreshChildHost, Starts) {}

TEST(GameSessionStart, TheConfigAndHostLinesGoToTheSimulationLog) {
  test::TempDir dir;
  // The variable is set for the child alone. Setting it here could come too late, as this process
  // may already have read its switch.
  const test::ProcessResult r = test::run_fresh("session_config_line", dir.path(), {{"VYR_SIM_DEBUG", "1"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has(r.err, "[sim] host language: German (0x5DC080 set-on-fire dies at once)\n")) << r.err;
  // The boot line is written by boot itself and the menu line by the explicit call. They differ in
  // the tag and nothing else.
  EXPECT_TRUE(has(r.err, "[sim] config[boot]: scene 'New City #42' opponents 1 (Normal) economy 100%\n")) << r.err;
  EXPECT_TRUE(has(r.err, "[sim] config[menu]: scene 'New City #42' opponents 1 (Normal) economy 100%\n")) << r.err;
}

TEST(GameSessionTables, TheWorldTakesTheAssetsTables) {
  const AppAssets& assets = shared().assets;
  // The tables are optional and are dereferenced below, so a missing one has to end the test here.
  ASSERT_TRUE(assets.hit_damage && assets.heads_640 && assets.people && assets.furniture && assets.actions);
  Session s;
  s.session->language_probe = [] { return true; };
  s.session->install_world_tables();
  EXPECT_EQ(s.world.german_host, 1);
  // Run a second time with the other answer. The flag has to be cleared as well as set, unlike the
  // tables, which are kept once they are there.
  s.session->language_probe = [] { return false; };
  s.session->install_world_tables();
  EXPECT_EQ(s.world.german_host, 0);

  // Every shot would miss without the combat tables.
  EXPECT_FALSE(s.world.orders.combat_tables.hit.empty());
  EXPECT_EQ(s.world.orders.combat_tables.hit, assets.hit_damage->hit.rows);
  EXPECT_EQ(s.world.orders.combat_tables.damage, assets.hit_damage->damage.rows);
  // The address is compared, not the content: the world points at the table inside the assets,
  // which therefore have to outlive it. The same holds for the names below.
  EXPECT_EQ(s.world.hit_damage_tables, &*assets.hit_damage);
  EXPECT_EQ(s.world.movement.actions.cells, assets.actions->cells);
  ASSERT_EQ(s.world.movement.animation_sets.size(), assets.anim_sets.size());
  if (!assets.anim_sets.empty() && !assets.anim_sets[0].empty()) {
    EXPECT_EQ(s.world.movement.animation_sets[0][0].frames, assets.anim_sets[0][0].frame_count);
  }
  EXPECT_EQ(s.world.names_data, &*assets.names);
  EXPECT_EQ(s.world.tuning_values, assets.constants->values);

  // Head categories, looks and people parts from the two banks.
  const auto& heads = *assets.heads_640;
  const core::AppearanceTables& a = s.world.appearance;
  // Sizes are checked before any index is used, since the loops and lookups below run over both
  // sides together.
  ASSERT_EQ(a.classes.size(), heads.categories.size());
  ASSERT_EQ(a.looks.size(), heads.heads.size());
  ASSERT_EQ(a.sprite_sets.size(), assets.people->list_pairs.size());
  ASSERT_FALSE(a.looks.empty());
  EXPECT_EQ(a.classes[0].male, heads.categories[0].first_heads);
  EXPECT_EQ(a.classes[0].female, heads.categories[0].second_heads);
  for (std::size_t h = 0; h < heads.heads.size(); ++h) {
    const auto& counts = heads.heads[h].variant_counts;
    // A head with fewer counts than expected gets 1 for the missing ones. The counts at index 2 to
    // 5 become count_a to count_d.
    auto count = [&](std::size_t k) { return k < counts.size() ? counts[k] : 1u; };
    EXPECT_EQ(a.looks[h].count_a, count(2));
    EXPECT_EQ(a.looks[h].count_b, count(3));
    EXPECT_EQ(a.looks[h].count_c, count(4));
    EXPECT_EQ(a.looks[h].count_d, count(5));
    EXPECT_EQ(a.looks[h].sprite_set, heads.heads[h].mark);
  }

  // Furniture steps: per entry and sequence the steps' frame counts.
  ASSERT_EQ(s.world.furniture_steps.size(), assets.furniture->groups.size());
  const auto& group = assets.furniture->groups[0];
  ASSERT_EQ(s.world.furniture_steps[0].size(), group.layers.size());
  ASSERT_FALSE(group.layers.empty());
  ASSERT_EQ(s.world.furniture_steps[0][0].frame_counts.size(), group.layers[0].size());
  // The number kept for a step is how many frames it has, not the frames themselves.
  EXPECT_EQ(s.world.furniture_steps[0][0].frame_counts[0], group.layers[0][0].frames.size());

  // Tables the World already has are kept.
  s.world.appearance.looks[0].count_a = 99;
  s.world.furniture_steps[0][0].frame_counts[0] = 77;
  s.session->install_world_tables();
  EXPECT_EQ(s.world.appearance.looks[0].count_a, 99u);
  EXPECT_EQ(s.world.furniture_steps[0][0].frame_counts[0], 77);
}

// The combat tables and the character kinds of the action table outlive the
// World's reset at every install. The install loads no move transitions, and
// without them a bout could never knock anybody down: a started game fights
// its assaults by the plain hit rolls and starts no bout. Transitions given to
// the world outlive the reset too and switch the table-driven assault on.
TEST(GameSessionTables, AStartedGameKeepsTheCombatTables) {
  const AppAssets& assets = shared().assets;
  ASSERT_TRUE(assets.hit_damage && assets.actions && assets.actions->ok);
  {
    Session s;
    ASSERT_TRUE(s.new_city(6));
    core::World& w = s.world;
    EXPECT_EQ(w.orders.combat_tables.hit, assets.hit_damage->hit.rows);
    EXPECT_EQ(w.orders.combat_tables.damage, assets.hit_damage->damage.rows);
    EXPECT_EQ(w.orders.character_types_loaded, 1);
    EXPECT_TRUE(w.orders.bout_transitions.empty());
    // Needs hit tables, character kinds and transitions together. The first two are present, so
    // the empty transitions alone hold it back.
    EXPECT_FALSE(w.orders.table_assault_ready());

    // A hood of gang 0 assaults one of gang 1 on his cell.
    std::size_t a = w.entities.size(), t = w.entities.size();
    for (std::size_t i = 0; i < w.entities.size(); ++i) {
      const core::Entity& e = w.entities.entities[i];
      // Passes over everything but living people of subtype 29 who are on foot. The first match of
      // each gang is taken.
      if (e.category != core::kCategoryPerson || e.alive == 0 || e.subtype != 29 || e.in_vehicle != 0) continue;
      if (e.gang == 0 && a == w.entities.size()) a = i;
      if (e.gang == 1 && t == w.entities.size()) t = i;
    }
    ASSERT_LT(a, w.entities.size());
    ASSERT_LT(t, w.entities.size());
    core::Entity& attacker = w.entities.entities[a];
    // Put on the target's cell, so that no walking comes before the first blow.
    attacker.x = w.entities.entities[t].x;
    attacker.y = w.entities.entities[t].y;
    // An order already in the queue would be carried out before the assault, and the checks of the
    // current order below would fail.
    w.orders.clear_orders(a);
    core::Order assault;
    assault.kind = core::order_kind::kAssault;
    assault.target_entity = core::entity_id(t);
    // The order names its target by index and by tag, both taken from the same entity.
    assault.target_tag = w.entities.entities[t].tag;
    w.orders.push_order(a, assault);
    // The plain assault has no phases and strikes every tenth order tick;
    // the synthetic hit table has no row for bare fists, so his blows never
    // land here and he keeps at it.
    bool bout = false, struck = false;
    // At one blow in ten ticks, 600 ticks give about sixty chances to strike or to start a bout by
    // mistake.
    for (int tick = 0; tick < 600; ++tick) {
      w.run_sim_tick(1);
      bout = bout || !w.orders.bouts.empty();
      // Fetched again after each tick, since running the simulation may change the queue behind an
      // older pointer.
      const core::Order* o = w.orders.current_order(a);
      ASSERT_NE(o, nullptr);
      ASSERT_EQ(o->kind, core::order_kind::kAssault);
      EXPECT_EQ(o->phase(), 0);
      // Sticky, like bout above: the cooldown runs down between blows, so looking once at the end
      // could miss it.
      struck = struck || w.orders.slot_of(a)->cooldown != 0;
    }
    EXPECT_TRUE(struck);
    EXPECT_FALSE(bout);

    // 64 equal entries, given to the world before the next install. They must survive that
    // install's reset.
    w.orders.bout_transitions.assign(64, {core::BoutTransition{0, 4, 1, 3}});
    ASSERT_TRUE(s.play("Scene1").ok);
    EXPECT_FALSE(w.orders.bout_transitions.empty());
    EXPECT_TRUE(w.orders.table_assault_ready());
  }
  // Leaves out one file at a time, so each is shown to be needed by itself.
  for (const char* omitted : {"Data/Hit Table.txt", "Graphics/actions.txt"}) {
    SCOPED_TRACE(omitted);
    test::TempDir root;
    test::SynthInstallOptions options;
    options.omit = {omitted};
    AppAssets lacking;
    capture([&] {
      test::write_synth_install(root.path(), options);
      lacking.load(root.path());
    });
    ASSERT_FALSE(lacking.hit_damage && lacking.actions);
    Session s;
    const fs::path game_root = root.path();
    // A second session over the world of s, with the assets that lack a table. The city must still
    // start, without the table-driven assault.
    GameSession session(s.world, s.commands, game_root, lacking, s.settings, s.config);
    session.language_probe = [] { return false; };
    bool ok = false;
    capture([&] { ok = session.start_new_game(6, 1, 1, "", nullptr); });
    ASSERT_TRUE(ok);
    EXPECT_FALSE(s.world.orders.table_assault_ready());
  }
}

TEST(GameSessionNewGame, ParametersFromTheSettings) {
  struct Case {
    const char* key;
    const char* value;
    std::int32_t cash;
    std::int32_t crew;
  };
  // Cash is held between 3000 and 10000 and is 6000 when the text is no number. The crew is at
  // least 6: 3 becomes 6 and 9 stays, while 12x isn't read as 12.
  const Case cases[] = {
      {"DEFAULT_MONEY", "20000", 10000, 6}, {"DEFAULT_MONEY", "abc", 6000, 6},  {"DEFAULT_MONEY", "100", 3000, 6},
      {"DEFAULT_HOODS", "3", 6000, 6},      {"DEFAULT_HOODS", "9", 6000, 9},    {"DEFAULT_HOODS", "12x", 6000, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Session s;
    s.settings.set(c.key, c.value);
    // Seed 0 becomes 1, band 5 becomes 2 and opponents -2 becomes 0, so out-of-range choices never
    // reach the generator.
    const core::CityParams p = s.session->new_game_params(0, 5, -2, "J. Doe", nullptr);
    EXPECT_EQ(p.starting_cash, c.cash);
    EXPECT_EQ(p.crew_size, c.crew);
    EXPECT_EQ(p.seed, 1u);
    EXPECT_EQ(p.economy_band, 2);
    EXPECT_EQ(p.opponents_ai, 0);
    EXPECT_EQ(p.leader_name, "J. Doe");
    // Without a summary to continue from, the city is made by the current rules and no flag for an
    // older version may be set.
    EXPECT_FALSE(p.before_v80 || p.before_v88 || p.before_v91 || p.before_v93 || p.before_v105 || p.before_v108 ||
                 p.before_v139);
  }

  // Short games: nothing without a game type; goals clamped with one.
  Session s;
  EXPECT_EQ(s.session->short_game_options(1).game_type, 0);
  EXPECT_EQ(s.session->short_game_options(1).wealth_target, 0);
  EXPECT_EQ(s.session->short_game_options(1).values[5], 1);
  // The goals stored next count only because of this type. Without one they stay 0, as checked
  // above.
  s.settings.set("DEFAULT_GAMETYPE", "2");
  s.settings.set("DEFAULT_SGWEALTH", "50000");
  s.settings.set("DEFAULT_SGPOWER", "1000");
  s.settings.set("DEFAULT_TERRITORY", "40");
  const core::GameSetup o = s.session->short_game_options(1);
  EXPECT_EQ(o.game_type, 2);
  // The stored 50000 lies below the range and is raised to 100000; the other two goals come out as
  // 100.
  EXPECT_EQ(o.wealth_target, 100000);
  EXPECT_EQ(o.short_game_territory, 100);
  EXPECT_EQ(o.final_value, 100);
  EXPECT_EQ(o.values[5], 10);

  // The leader of a fresh city is the menu's.
  s.session->leaders[0] = {"Jane", "Ace", "Doe", 1, 3, 0x1234};
  const core::CityParams p = s.session->new_game_params(5, 1, 1, "J. Doe", nullptr);
  EXPECT_EQ(p.boss_first_name, "Jane");
  EXPECT_EQ(p.boss_female, 1);
  EXPECT_EQ(p.boss_name_group, 3);
  EXPECT_EQ(p.boss_look, 0x1234);

  // A short game's goals reach the generated city and the line is printed.
  Printed printed;
  ASSERT_TRUE(s.new_city(0, &printed)) << printed.err;
  // The goals are printed after clamping, so the line shows 100000 and not the stored 50000.
  EXPECT_TRUE(has(printed.out, "[citygen] short game type 2 (blocks 100 / assets 100000 / weeks 100)\n"))
      << printed.out;
  EXPECT_EQ(s.world.setup.game_type, 2);
  EXPECT_EQ(s.world.setup.wealth_target, 100000);
  // Seed 0 was passed on, and the name shows the 1 that it became.
  EXPECT_EQ(s.session->game_name, "New City #1");
}

TEST(GameSessionNewGame, ParametersFromASavedCitysSummary) {
  Session s;
  // The menu's leader and the stored cash are there to be passed over: the summary's values must
  // win where it has them.
  s.session->leaders[0] = {"Jane", "", "Doe", 1, 3, 0x1234};
  s.settings.set("DEFAULT_MONEY", "9000");

  core::SaveSummary v90;
  v90.has_identity = true;
  v90.has_setup = true;
  v90.version = 90;
  v90.player_gang_name = "T. Boss";
  v90.leader_first_name = "Tom";
  v90.leader_last_name = "Boss";
  v90.leader_appearance = 5;
  v90.economy_band = 0;
  v90.opponents_level = 3;
  v90.starting_cash = 4000;
  v90.starting_crew = 8;
  const core::CityParams p90 = s.session->new_game_params(7, 2, 1, "J. Doe", &v90);
  // Each flag means that the save is older than the version it names. 90 is past 80 and 88 but
  // short of 91, 93, 105, 108 and 139.
  EXPECT_FALSE(p90.before_v80);
  EXPECT_FALSE(p90.before_v88);
  EXPECT_TRUE(p90.before_v91 && p90.before_v93 && p90.before_v105 && p90.before_v108 && p90.before_v139);
  EXPECT_EQ(p90.leader_name, "T. Boss");
  EXPECT_EQ(p90.boss_first_name, "Tom");
  // The stored appearance 5 arrives as the name group, while the look is 0 instead of the 0x1234
  // from the menu.
  EXPECT_EQ(p90.boss_name_group, 5);
  EXPECT_EQ(p90.boss_look, 0);

  // The same summary at version 70 and without a leader's name, so the differences below come from
  // those changes.
  core::SaveSummary v70 = v90;
  v70.version = 70;
  v70.leader_first_name.clear();
  v70.leader_last_name.clear();
  const core::CityParams p70 = s.session->new_game_params(7, 2, 1, "J. Doe", &v70);
  // Band 0, opponents 3, cash 4000 and crew 8 come from the summary, against the 2 and 1 passed in
  // and the 9000 in the settings.
  EXPECT_EQ(p70.economy_band, 0);
  EXPECT_EQ(p70.opponents_ai, 3);
  EXPECT_EQ(p70.starting_cash, 4000);
  EXPECT_EQ(p70.crew_size, 8);
  EXPECT_TRUE(p70.boss_first_name.empty());
  // With no name stored there is no group either, and -1 says so. The menu's Jane isn't put in her
  // place.
  EXPECT_EQ(p70.boss_name_group, -1);
  EXPECT_TRUE(p70.before_v80 && p70.before_v88);

  // No setup block: the caller's band and the settings' cash.
  core::SaveSummary v30 = v70;
  v30.version = 30;
  // The copied fields still hold band 0 and 4000. The flag alone says that they don't count, so
  // the caller's 2 and the settings' 9000 are used.
  v30.has_setup = false;
  const core::CityParams p30 = s.session->new_game_params(7, 2, 1, "J. Doe", &v30);
  EXPECT_EQ(p30.economy_band, 2);
  EXPECT_EQ(p30.starting_cash, 9000);
  EXPECT_EQ(p30.crew_size, 6);
}

TEST(GameSessionNewGame, DataFailuresKeepTheRunningWorld) {
  Session s;
  ASSERT_TRUE(s.new_city(3));

  test::TempDir empty;
  const fs::path empty_root = empty.path();
  // Works on the same world as s, as do the two sessions further down. A failure that wrote to the
  // world would damage the running city.
  GameSession bare(s.world, s.commands, empty_root, shared().assets, s.settings, s.config);
  bool ok = true;
  Printed p = capture([&] { ok = bare.start_new_game(4, 1, 1, "", nullptr); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.err, "[app] new-game: no Data dir\n");
  // The session keeps the reason as well as printing it, and start_key passes it on as the
  // result's error.
  EXPECT_EQ(bare.last_error, "Data");
  EXPECT_EQ(bare.world_serial, 0);
  const StartResult r = [&] {
    StartResult result;
    capture([&] { result = bare.start_key("new:4", 1, 1, ""); });
    return result;
  }();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Data");
  EXPECT_EQ(r.key, "new:4");

  test::TempDir partial;
  test::SynthInstallOptions options;
  // The folder is there this time but lacks one table, so the failure comes at a later step than
  // before.
  options.omit = {"Data/economics.txt"};
  capture([&] { test::write_synth_install(partial.path(), options); });
  const fs::path partial_root = partial.path();
  GameSession lacking(s.world, s.commands, partial_root, shared().assets, s.settings, s.config);
  p = capture([&] { ok = lacking.start_new_game(4, 1, 1, "", nullptr); });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(has(p.err, "[app] new-game: economics tables failed - Sorry..  Unable to start game")) << p.err;
  EXPECT_TRUE(has(p.err, "[app] new-game: ")) << p.err;
  EXPECT_TRUE(has(lacking.last_error, "economics")) << lacking.last_error;

  // A city the generator refuses to lay out.
  AppConfig tiny = s.config;
  // 4 by 4 blocks are too few for the generator, although all data files are present.
  tiny.map_w = 4;
  tiny.map_h = 4;
  GameSession small(s.world, s.commands, s.config.game_root, shared().assets, s.settings, tiny);
  small.language_probe = [] { return false; };
  p = capture([&] { ok = small.start_new_game(4, 1, 1, "", nullptr); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.err, "[app] new-game: generation failed\n");
  // No file is to blame here, so there is no name to show, unlike in the two failures above.
  EXPECT_TRUE(small.last_error.empty());
  EXPECT_EQ(small.world_serial, 0);

  // The first session's city still runs.
  EXPECT_EQ(s.session->game_name, "New City #3");
  // Still 1 after three failed starts over the same world.
  EXPECT_EQ(s.session->world_serial, 1);
  ASSERT_NE(s.world.city_map(), nullptr);
}

TEST(GameSessionOwnSaves, ANewCitySaveRegeneratesItsCity) {
  Session s;
  ASSERT_TRUE(s.new_city(5));
  // Set after the city was made. Regenerating from the seed alone would give the starting week, so
  // 3 must come from the save.
  s.world.week = 3;
  const std::string path = s.save("city.vyrsave", "New City #5");

  Session fresh;
  StartResult r;
  Printed p = capture([&] { r = fresh.session->start_own_save(path, 1, 2, "J. Doe"); });
  ASSERT_TRUE(r.ok) << p.err;
  EXPECT_TRUE(r.from_save);
  EXPECT_FALSE(r.replaced);
  // The key is worked out from the stored name: New City #5 gives new:5.
  EXPECT_EQ(r.key, "new:5");
  EXPECT_EQ(fresh.world.week, 3u);
  EXPECT_EQ(fresh.session->game_name, "New City #5");
  EXPECT_TRUE(has(p.out, "[app] regen identity (v24): leader '")) << p.out;
  // The saved opponents level 1 is used and not the 2 passed above. The city must be regenerated
  // as it was made, or the saved state wouldn't fit it.
  EXPECT_TRUE(has(p.out, "[app] regen identity (v62): economy band 1, opponents AI 1, cash 6000, crew 6\n")) << p.out;
  EXPECT_FALSE(fresh.session->leaders[0].blank());

  // A save older than the setup block takes the economy of the band the
  // city is regenerated with, and the opponents given.
  {
    // The same world written in format 61, which has no setup block yet.
    const std::vector<std::uint8_t> old = core::build_save_stream(s.world, "New City #5", nullptr, 61);
    const fs::path old_path = s.work.write("saves/old61.vyrsave", old);
    for (const std::int32_t band : {0, 2}) {
      Session again;
      // Starts at 100, so neither 80 nor 120 can be left over from before the load.
      again.world.set_economy_percent(100);
      StartResult o;
      const Printed q = capture([&] { o = again.session->start_own_save(old_path.string(), band, 3, ""); });
      ASSERT_TRUE(o.ok) << q.err;
      // Band 0 stands for 80 per cent and band 2 for 120; the opponents follow the 3 passed in.
      EXPECT_EQ(again.world.economy_percent, band == 0 ? 80 : 120);
      EXPECT_EQ(again.world.setup.values[2], 3);
    }
  }

  // Loaded in game: the same game, touched and loaded.
  fresh.world.week = 9;
  bool touched = false;
  bool loaded = false;
  capture([&] { loaded = fresh.session->load_save_in_game(path, nullptr, &touched); });
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(touched);
  EXPECT_EQ(fresh.world.week, 3u);

  // PLAY of the same file as a catalogue key, from the working folder.
  {
    // The key names just the file, which is looked for in saves under the current folder. That
    // folder has to be the one the save was written to.
    test::ScopedCwd cwd(s.work.path());
    Session third;
    const StartResult k = third.play("vyrsave:city.vyrsave");
    EXPECT_TRUE(k.ok);
    EXPECT_EQ(k.key, "new:5");
    Printed failed;
    const StartResult missing = third.play("vyrsave:none.vyrsave", &failed);
    EXPECT_FALSE(missing.ok);
    // A failed load hands back the key it was asked for, whereas a good one gives the key of the
    // city.
    EXPECT_EQ(missing.key, "vyrsave:none.vyrsave");
    EXPECT_EQ(failed.out, "[menu] LOAD FAILED <- saves/none.vyrsave\n");
  }
}

TEST(GameSessionOwnSaves, ALoadInGameGivesBackTheColourOnlyWhereTheSaveCannot) {
  Session s;
  ASSERT_TRUE(s.new_city(5));
  // Index of the first human gang, or 0 when there is none.
  const auto human = [](const core::World& w) -> std::size_t {
    for (std::size_t g = 0; g < w.gangs.size(); ++g) {
      if (w.gangs[g].human != 0) return g;
    }
    return 0;
  };
  // The low two bits hold the colour, so there are four of them. The mask drops whatever else is
  // kept in the field.
  const std::int32_t saved = s.world.gangs[human(s.world)].colour & 3;
  const std::string path = s.save("city.vyrsave", "New City #5");
  const fs::path old_path = s.work.write("saves/old61.vyrsave", core::build_save_stream(s.world, "New City #5", nullptr, 61));

  Session fresh;
  ASSERT_TRUE(fresh.session->start_own_save(path, 1, 1, "").ok);
  std::vector<CmdId> seen;
  // Replaces the observer after the first start, so that just the commands given by the loads
  // below are listed.
  fresh.commands.on_result = [&seen](CmdId cmd, const CmdResult&) { seen.push_back(cmd); };
  // The next of the four colours, with 3 going round to 0. It can't equal the saved one.
  const std::int32_t mine = (saved + 1) & 3;
  // Set on the world itself and not by a command, so it doesn't show up in the list that is
  // counted below.
  fresh.world.set_player_colour(mine);

  // A save too old to hold the colour: the player keeps the one he had.
  capture([&] { fresh.session->load_save_in_game(old_path.string(), nullptr, nullptr); });
  EXPECT_EQ(fresh.world.gangs[human(fresh.world)].colour & 3, mine);
  // Exactly one command puts the colour back. It goes through the commands like the economy, so
  // whoever watches them sees both changes.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), CmdId::kSetPlayerColour), 1);
  EXPECT_NE(std::find(seen.begin(), seen.end(), CmdId::kSetEconomy), seen.end());

  // A current save restores its own colour, and no colour command is given.
  seen.clear();
  fresh.world.set_player_colour(mine);
  bool loaded = false;
  capture([&] { loaded = fresh.session->load_save_in_game(path, nullptr, nullptr); });
  ASSERT_TRUE(loaded);
  // The player's change is dropped here, since this save knows its own colour. Putting the old one
  // back as well would undo part of the load.
  EXPECT_EQ(fresh.world.gangs[human(fresh.world)].colour & 3, saved);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), CmdId::kSetPlayerColour), 0);
}

TEST(GameSessionOwnSaves, ASaveOfAnotherCitySizeIsRefusedWithTheSizeMessage) {
  // A session that makes cities of 50 by 40 blocks, against the 40 by 32 of the others.
  Session big(nullptr, 50, 40);
  ASSERT_TRUE(big.new_city(11));
  const std::string path = big.save("big.vyrsave", "New City #11");

  Session s;
  StartResult r;
  capture([&] { r = s.session->start_own_save(path, 1, 1, ""); });
  EXPECT_FALSE(r.ok);
  // Refused, yet the world has changed: the city for seed 11 was generated at this session's size
  // before the save turned out not to fit. The caller must not go on as if the old game still ran.
  EXPECT_TRUE(r.replaced);
  EXPECT_EQ(r.message,
            "SAVE IS A 50x40 CITY - THIS SESSION GENERATES 40x32 (RELAUNCH WITH --map-w/--map-h TO LOAD)");
  EXPECT_EQ(s.session->game_name, "New City #11");

  // As a catalogue key the refusal also names the file.
  test::ScopedCwd cwd(big.work.path());
  Session menu;
  Printed p;
  const StartResult k = menu.play("vyrsave:big.vyrsave", &p);
  EXPECT_FALSE(k.ok);
  EXPECT_TRUE(has(p.out, "[menu] LOAD FAILED <- saves/big.vyrsave | SAVE IS A 50x40 CITY")) << p.out;

  // A size no generator makes, behind a valid checksum: the file is damaged,
  // and no relaunch could load it.
  std::vector<std::uint8_t> damaged =
      core::build_save_stream(big.world, "New City #11", nullptr, core::save_format_version());
  // The field comes after the stored name, so its place depends on the name's length: 12 + 1 + 12
  // + 13 = 38. The message below shows that the width was hit, the height still being 40.
  test::patch_save_u32(damaged, 12 + 1 + std::string("New City #11").size() + 13, 4294967295u);
  const fs::path damaged_path = big.work.write("saves/damaged.vyrsave", damaged);
  StartResult d;
  capture([&] { d = s.session->start_own_save(damaged_path.string(), 1, 1, ""); });
  EXPECT_FALSE(d.ok);
  // Another text than for a size that merely differs, since relaunching with other options
  // wouldn't help.
  EXPECT_EQ(d.message, "SAVE IS DAMAGED (CITY SIZE 4294967295x40)");

  // A format-4 save stores no map size and never gets the message.
  const std::vector<std::uint8_t> old = core::build_save_stream(big.world, "New City #11", nullptr, 4);
  const fs::path old_path = big.work.write("saves/old.vyrsave", old);
  StartResult o;
  capture([&] { o = s.session->start_own_save(old_path.string(), 1, 1, ""); });
  EXPECT_TRUE(o.message.empty());
}

// Pumps at the clock speed until the week moves on or the tick bound runs
// out; the ticks it took.
std::uint64_t pump_to_week_end(core::World& world, std::int32_t speed, std::uint64_t bound) {
  // A paused clock or a world still at speed 0 would make no headway in the loop.
  world.clock.paused = 0;
  world.clock.set_speed(speed);
  // The loop ends when this number changes. If the bound runs out first, the result is larger than
  // the bound, which the caller can tell apart from a week end reached in time.
  const std::uint32_t week = world.week;
  const std::uint64_t start = world.clock.ticks;
  while (world.week == week && world.clock.ticks - start <= bound) world.pump(0.24, nullptr);
  return world.clock.ticks - start;
}

TEST(GameSessionOwnSaves, ASaveLoadedIntoAFreshWorldReachesItsNextWeekEnd) {
  struct Case {
    const char* name;
    std::int32_t first_ticks;  // at the slowest speed, before the fast ones
    bool past_week_end;        // then on at the fastest speed over a week end
    std::uint64_t fast_ticks;
  };
  const Case cases[] = {
      {"at tick 0", 0, false, 0},
      {"mid-week", 3, false, 12000},
      // A speed change makes the week end overshoot by a few ticks.
      {"just past a week end", 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(nullptr, 14, 12);
    ASSERT_TRUE(s.new_city(5));
    // A new city may start paused, and the loops below wait for ticks.
    s.world.clock.paused = 0;
    s.world.clock.set_speed(0);
    while (s.world.clock.ticks < static_cast<std::uint64_t>(c.first_ticks)) s.world.pump(0.03, nullptr);
    // Changing from the slowest to the fastest speed after 3 ticks shifts the steps against the
    // week's length, which is what makes the third case overshoot.
    s.world.clock.set_speed(4);
    while (s.world.clock.ticks < static_cast<std::uint64_t>(c.first_ticks) + c.fast_ticks) s.world.pump(0.03, nullptr);
    if (c.past_week_end) pump_to_week_end(s.world, 4, core::World::kWeekLength);
    // How far the week has gone at the moment of saving. For the third case it is the small
    // overshoot, already counted in the new week.
    const std::uint64_t into = s.world.clock.ticks - s.world.week_start;
    ASSERT_LT(into, core::World::kWeekLength);
    const std::uint32_t week = s.world.week;
    const std::string path = s.save("week.vyrsave", "New City #5");

    Session fresh(nullptr, 14, 12);
    StartResult r;
    const Printed p = capture([&] { r = fresh.session->start_own_save(path, 1, 1, ""); });
    ASSERT_TRUE(r.ok) << p.err;
    ASSERT_EQ(fresh.world.week, week);
    // What must be left after loading, if the save keeps the position within the week. A world
    // that began its week afresh would take longer, and one that lost its start would end it
    // early.
    const std::uint64_t left = core::World::kWeekLength - into;
    const std::uint64_t took = pump_to_week_end(fresh.world, 4, left + 10);
    EXPECT_EQ(fresh.world.week, week + 1);
    EXPECT_GE(took, left);
    // The ten ticks allow for the step size at the fastest speed, as the clock needn't land on the
    // week end exactly.
    EXPECT_LE(took, left + 10);
  }
}

TEST(GameSessionOwnSaves, StoredNamesOutsideTheCatalogueAreRefused) {
  Session s;
  ASSERT_TRUE(s.new_city(5));
  // A good name, but of another city than the running one. A load in game takes just saves of the
  // same game and must refuse this before it writes anything.
  const std::string other = s.save("other.vyrsave", "New City #6");
  // Both start as true, so the call has to write false itself.
  bool touched = true;
  bool loaded = true;
  capture([&] { loaded = s.session->load_save_in_game(other, nullptr, &touched); });
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(touched);
  EXPECT_EQ(s.session->world_serial, 1);

  EXPECT_FALSE(valid_stored_game_name(""));
  EXPECT_FALSE(valid_stored_game_name("New City #"));
  EXPECT_FALSE(valid_stored_game_name("tutorial:"));
  // Covered are path separators, a drive letter, a seed too large for 32 bits, and keys such as
  // new:5, which name a menu entry and are never stored in a save.
  for (const char* name : {"../x", "save:../../x", "tutorial:a/b", "C:x", "New City #99999999999", "vyrsave:x",
                           "new:5", "New City #5/.."}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(valid_stored_game_name(name));
    const std::string path = s.save("bad.vyrsave", name);
    // The running game gets the same bad name. Otherwise the load in game would be refused for
    // naming another game, and the check of the name itself wouldn't be reached.
    s.session->game_name = name;
    StartResult r;
    const Printed p = capture([&] { r = s.session->start_own_save(path, 1, 1, ""); });
    EXPECT_FALSE(r.ok || r.replaced);
    // No "cannot read" line: the name is turned down before a file is looked for under it.
    EXPECT_TRUE(p.err.empty()) << p.err;
    touched = true;
    capture([&] { loaded = s.session->load_save_in_game(path, nullptr, &touched); });
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(touched);
    EXPECT_EQ(s.session->world_serial, 1);
  }
  // One of each accepted form. 4294967295 is the largest seed that fits 32 bits.
  for (const char* name : {"Scene1", "tutorial:Tutorial1", "save:GAME1.01", "New City #4294967295"}) {
    EXPECT_TRUE(valid_stored_game_name(name)) << name;
  }
}

}  // namespace
}  // namespace vyr::game
