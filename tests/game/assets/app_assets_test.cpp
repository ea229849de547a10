/*
 * Loads synthetic game folders through AppAssets::load and checks the return value, the filled
 * members and the printed lines. Each test writes an install into a temporary folder, whole or
 * with files left out, damaged or overwritten, then goes through load_into, which resets the
 * shared path registry and captures both output streams. Trouble in a core file makes the load
 * fail, while trouble in an optional one leaves its member empty and the load succeeding. Where
 * lines are compared as whole lists, their order counts too.
 */
#include "game/assets/app_assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "data/tables/data_ids.h"
#include "platform/data_path.h"
#include "tests/support/fifo.h"
#include "synth/install/synth_install.h"
#include "tests/support/lines.h"
#include "synth/tables/text_writer.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

struct Loaded {
  bool ok = false;
  std::string out;
  std::string err;
};

// Every registry entry the loader opens, put back to its registered path so
// that no test depends on the twin an earlier test's open found.
void reset_registry() {
  // The registry outlives a single load, so a file opened through it needs a row here. Spelling
  // counts: the expected error lines repeat these paths letter for letter, data\Hoods.txt with a
  // small d and Data\CART.txt with a capital.
  const std::pair<std::uint32_t, const char*> entries[] = {
      {data::kPaletteId, "graphics\\game.pal"},
      {data::kLocationTilesId, "graphics\\Map Graphics\\locations.tyl"},
      {data::kLocationsDatId, "graphics\\Map Graphics\\locations.dat"},
      {data::kFurnitureBankId, "graphics\\VehicleAndStreetFurnitureSprites.dat"},
      {data::kPeopleBankId, "graphics\\PeopleSprites.dat"},
      {data::kShadowBankId, "graphics\\shadow.spr"},
      {data::kDamageBankId, "graphics\\Damage.dat"},
      {data::kLastWeekReportId, "Data\\LastWeekReport.txt"},
      {data::kBusinessSuspicionId, "Data\\Business Suspicion.txt"},
      {data::kCartId, "Data\\CART.txt"},
      {data::kCharGenerationId, "data\\Character Generation.txt"},
      {data::kHoodsId, "data\\Hoods.txt"},
      {data::kNamesDatId, "Data\\Names\\Names.dat"},
      {data::kActionsId, "graphics\\actions.txt"},
      {data::kMediumRoofsId, "graphics\\Map Graphics\\mediumroofs.tyl"},
      {data::kEconomicsAssetsId, "Data\\economics.txt"},
      {data::kConstantsId, "Data\\Constants.txt"},
      {data::kHitTableId, "Data\\Hit Table.txt"},
      {data::kDamageTableId, "Data\\Damage Table.txt"},
      {data::kCrimeTableId, "Data\\crime.txt"},
  };
  for (const auto& [id, path] : entries) test::reset_data_path(id, path);
}

// The reset comes first, so the load starts from the registered paths. GoogleTest allows one
// capture per stream at a time; fetching the text ends each capture and lets the next call begin
// its own.
Loaded load_into(AppAssets& assets, const std::filesystem::path& root) {
  reset_registry();
  Loaded r;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.ok = assets.load(root);
  r.err = testing::internal::GetCapturedStderr();
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

using test::lines_of;

// Replaces the whole content of a file; an empty text leaves zero bytes. Binary mode keeps each
// byte as given, which the noise and half-file cases need. The folder must exist already.
void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

bool has_line(const std::string& text, const std::string& line) {
  for (const auto& l : lines_of(text))
    if (l == line) return true;
  return false;
}

TEST(AppAssetsLoad, FullSyntheticInstallFillsEveryMember) {
  test::TempDir dir;
  test::write_synth_install(dir.path());
  AppAssets a;
  const Loaded r = load_into(a, dir.path());
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(lines_of(r.out), (std::vector<std::string>{
                                 "[app] Constants.txt: 138 values",
                                 "[app] Business Suspicion: 3x15",
                                 "[app] gen tables: Cart 2 types, CharGen 3 archetypes (w=7), Hoods 3",
                                 "[app] Names.dat: 2 groups, 3 nicknames",
                                 "[app] Tooltips.dat: 3 captions",
                                 "[app] Help.dat: 2 topics",
                                 "[app] Heads.dat: 1 heads, 2 categories",
                                 "[app] Sound.dat: 80 clips @ 22050 Hz",
                             }));

  EXPECT_TRUE(a.palette.valid);
  EXPECT_EQ(a.location_tiles->size(), 16u);
  EXPECT_EQ(a.locations->locations.size(), 320u);
  EXPECT_EQ(a.location_table->locations.size(), 320u);
  EXPECT_EQ(a.location_table->default_cut_upper, 541);
  for (bool present : {a.furniture.has_value(), a.people.has_value(), a.shadows.has_value(), a.damage.has_value(),
                       a.hit_damage.has_value(), a.crime.has_value(), a.actions.has_value(), a.economics.has_value(),
                       a.text_font_800.has_value(), a.tooltip_font.has_value(), a.headline_font.has_value(),
                       a.title_font.has_value(), a.leader_font.has_value(), a.menu_buttons.has_value(),
                       a.menu_flags.has_value(), a.sprites.has_value(), a.heads_800.has_value(),
                       a.hatless_heads_640.has_value(), a.hatless_heads_800.has_value(), a.clock.has_value(),
                       a.clock_buttons.has_value(), a.buttons.has_value(), a.arrows.has_value(), a.dots.has_value(),
                       a.headquarters.has_value(), a.medmap_vehicles.has_value(), a.medium_roofs.has_value(),
                       a.map_tiles.has_value(), a.eco_overlay.has_value(), a.building_window.has_value(),
                       a.window_icons.has_value(), a.tag_buttons.has_value(), a.message_buttons.has_value(),
                       a.newspaper_1024.has_value(), a.page_bottom_800.has_value(), a.newspaper_640.has_value(),
                       a.newspaper_800.has_value()})
    EXPECT_TRUE(present);
  for (const auto& picture : a.menu_pictures) EXPECT_TRUE(picture.has_value());
  ASSERT_TRUE(a.text_font.has_value());
  EXPECT_NE(a.text_font->hires, nullptr);
  EXPECT_EQ(a.headline_font->spacing, 0);
  EXPECT_EQ(a.tooltip_font->spacing, 1);
  EXPECT_EQ(a.medium_borders->size(), 16u);
  EXPECT_EQ(a.low_borders->size(), 16u);
  EXPECT_EQ(a.message_buttons->size(), 14u);  // all the reader's looks
  EXPECT_EQ(a.ui_640.size(), kInterfaceBankCount);
  EXPECT_EQ(a.ui_800.size(), kInterfaceBankCount);
  EXPECT_EQ(a.news_640.size(), 4u);
  EXPECT_EQ(a.news_800.size(), 4u);
  EXPECT_TRUE(a.interface_640_complete);
  EXPECT_EQ(a.last_week_report.size(), 13u);
  EXPECT_EQ(a.last_week_report[12], "Report line 13");
  EXPECT_EQ(a.help_topics[0], "The gang page.\nDrag a man to give an order.");
  EXPECT_EQ(a.click.samples.size(), 441u);
  EXPECT_EQ(a.click.samples[0], 6000);
  EXPECT_EQ(a.not_valid.samples.size(), 2205u);
  EXPECT_EQ(a.incoming_message.rate, 22050);

  // One list per animation of the people bank, one entry per direction.
  ASSERT_EQ(a.anim_sets.size(), a.people->animations.size());
  // Two empty lists would also have equal sizes, and the loop below would then check nothing.
  ASSERT_FALSE(a.anim_sets.empty());
  for (std::size_t i = 0; i < a.anim_sets.size(); ++i) {
    ASSERT_EQ(a.anim_sets[i].size(), a.people->animations[i].size());
    for (std::size_t d = 0; d < a.anim_sets[i].size(); ++d) {
      // The expected count keeps only the low eight bits of the number of frames: 300 frames would
      // have to read 44, and 256 would read 0.
      EXPECT_EQ(a.anim_sets[i][d].frame_count, a.people->animations[i][d].frames.size() % 256);
      EXPECT_EQ(a.anim_sets[i][d].codes, a.people->animations[i][d].codes);
    }
  }

  // The portrait bank composes from its faces folder.
  assets::PortraitRecipe recipe;
  const assets::Sprite portrait = a.heads_640->compose_portrait(recipe, 64, false);
  // The width is asserted before pixels[0] is read, so an empty sprite ends the test instead of
  // being indexed.
  ASSERT_EQ(portrait.w, 64);
  EXPECT_NE(portrait.pixels[0], 0u);
}

// Without the optional files the load must still succeed. The location table is there all the
// same, and the click clip has no samples but keeps a rate and a channel count.
TEST(AppAssetsLoad, MinimalInstallPrintsTheFallbackOfEveryOptionalMember) {
  test::TempDir dir;
  test::SynthInstallOptions options;
  options.minimal = true;
  test::write_synth_install(dir.path(), options);
  AppAssets a;
  const Loaded r = load_into(a, dir.path());
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(r.out, "");
  // Builds the line for a registered file when neither it nor its twin is there. CART.txt gives
  // "[app] Data\CART.txt could not be read: Data\CART.txt not found; Data\CART.xtx not found".
  const auto missing = [](const std::string& path, const std::string& twin) {
    return "[app] " + path + " could not be read: " + path + " not found; " + twin + " not found";
  };
  // The lines must come in this order. Some files give only the not-found line, as shadow.spr
  // does, some only the fallback line, as Constants.txt does, and others both. The three
  // generation tables report one by one and then share a fallback line.
  EXPECT_EQ(lines_of(r.err),
            (std::vector<std::string>{
                missing("graphics\\VehicleAndStreetFurnitureSprites.dat", "graphics\\VehicleAndStreetFurnitureSprites.txt"),
                "[app] furniture bank missing/unparsed - props skipped",
                missing("graphics\\PeopleSprites.dat", "graphics\\PeopleSprites.txt"),
                "[app] people bank missing/unparsed - marker fallback",
                missing("graphics\\shadow.spr", "graphics\\shadow.txt"),
                missing("graphics\\Damage.dat", "graphics\\Damage.txt"),
                "[app] Damage.dat missing/unparsed - fire decals off",
                "[app] Constants.txt missing - stock values",
                missing("Data\\LastWeekReport.txt", "Data\\LastWeekReport.xtx"),
                missing("Data\\Business Suspicion.txt", "Data\\Business Suspicion.xtx"),
                "[app] Business Suspicion.txt missing - x4 default",
                missing("Data\\CART.txt", "Data\\CART.xtx"),
                missing("data\\Character Generation.txt", "data\\Character Generation.xtx"),
                missing("data\\Hoods.txt", "data\\Hoods.xtx"),
                "[app] Cart/CharGen/Hoods.xtx missing - generation fallbacks active",
                missing("Data\\Names\\Names.dat", "Data\\Names\\Names.txt"),
                "[app] Names.dat missing - fallback name pool",
                missing("graphics\\actions.txt", "graphics\\actions.xtx"),
                "[app] Actions.xtx missing - anim transitions default",
                "[app] TextFont.spr missing - pixel font fallback",
                "[app] Heads.dat missing/unparsed - no portraits",
                missing("graphics\\Map Graphics\\mediumroofs.tyl", "graphics\\Map Graphics\\mediumroofs.txt"),
                "[app] Dots.spr/Headquarters.spr missing - book-map POI art falls back to flat dots",
                "[app] Interface/640 banks missing - clipboard off",
                "[app] Interface/800 banks missing - 640 art at every size",
                missing("Data\\economics.txt", "Data\\economics.xtx"),
            }));
  EXPECT_TRUE(a.location_table.has_value());
  EXPECT_FALSE(a.furniture || a.people || a.shadows || a.damage || a.constants || a.names || a.text_font ||
               a.heads_640 || a.sound_bank || a.economics);
  EXPECT_TRUE(a.last_week_report.empty());
  EXPECT_TRUE(a.anim_sets.empty());
  EXPECT_TRUE(a.click.samples.empty());
  EXPECT_EQ(a.click.rate, 22050);
  EXPECT_EQ(a.click.channels, 1);
  EXPECT_FALSE(a.interface_640_complete);
}

// Removes or damages core files in an otherwise minimal install. The missing optional files would
// print lines of their own if loading went on, so the exact match on stderr also shows that it
// stopped at the core files.
TEST(AppAssetsLoad, CoreFileFailures) {
  struct Case {
    const char* name;
    test::SynthInstallOptions options;
    std::vector<std::string> err;
  };
  const std::string pal = "graphics\\game.pal", tyl = "graphics\\Map Graphics\\locations.tyl";
  const auto missing = [](const std::string& path, const std::string& twin) {
    return "[app] " + path + " could not be read: " + path + " not found; " + twin + " not found";
  };
  // In the options the first value asks for a minimal install, the second names the files left out
  // and the third the files written damaged. A missing core file ends in "missing art", a damaged
  // one in "art decode failed".
  const std::vector<Case> cases = {
      {"no palette", {true, {test::kSynthPalette}, {}}, {missing(pal, "graphics\\game.txt"), "[app] missing art"}},
      // Both missing files are told: the later core reads still run.
      {"no palette, no tiles",
       {true, {test::kSynthPalette, test::kSynthLocationTiles}, {}},
       {missing(pal, "graphics\\game.txt"), missing(tyl, "graphics\\Map Graphics\\locations.txt"), "[app] missing art"}},
      {"damaged locations.dat", {true, {}, {test::kSynthLocations}}, {"[app] art decode failed"}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::write_synth_install(dir.path(), c.options);
    AppAssets a;
    const Loaded r = load_into(a, dir.path());
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(lines_of(r.err), c.err) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_FALSE(a.furniture.has_value()) << c.name;  // nothing after the core files is loaded
  }
}

// Core files that are there but damaged: the loader refuses the file by
// name and the art load fails, rather than playing with black pictures or
// without tiles.
TEST(AppAssetsLoad, DamagedPaletteOrTileSetIsRefused) {
  const std::string pal_refused = "[app] graphics\\game.pal refused: not 256 readable colour entries";
  struct Case {
    const char* name;
    const char* file;
    std::optional<std::string> bytes;  // none: the first half of the written file
    std::string refusal;
  };
  std::string noise(3000, '\0');
  // The fixed start value gives the same noise on every run. Each byte is taken from the top of x,
  // because the low bits of a generator that wraps at 2^32 repeat after short cycles.
  std::uint32_t x = 12345;
  for (char& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  const Case cases[] = {
      {"empty palette", "graphics/game.pal", "", pal_refused},
      {"half a palette", "graphics/game.pal", std::nullopt, pal_refused},
      {"random bytes", "graphics/game.pal", noise, pal_refused},
      {"empty tile set", "graphics/Map Graphics/locations.tyl", "",
       "[app] graphics\\Map Graphics\\locations.tyl refused: no whole 1028-byte tile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_synth_install(dir.path(), {});
    const auto path = game::resolve_data_path(dir.path(), c.file);
    ASSERT_TRUE(path);
    std::string bytes = c.bytes.value_or("");
    // No bytes means the written file is cut in half, rounded down: 769 bytes would leave 384. An
    // empty string is a value of its own and gives an empty file, which is why the field is
    // optional.
    if (!c.bytes) {
      const auto whole = test::read_file_bytes(*path);
      bytes.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    }
    write_file(*path, bytes);
    AppAssets a;
    const Loaded r = load_into(a, dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(lines_of(r.err), (std::vector<std::string>{c.refusal, "[app] art decode failed"}));
    // Holds for the palette cases too: the tile set stays empty although its own file is whole.
    EXPECT_FALSE(a.location_tiles.has_value());
  }
}

// Opening a FIFO for reading normally waits until someone opens it for writing, which would hang
// the load. The loader has to return with an error instead, and the failure then counts as a
// missing core file, not as a damaged one.
TEST(AppAssetsLoad, AFifoInPlaceOfACoreFileIsRefusedWithoutWaiting) {
  test::TempDir dir;
  test::write_synth_install(dir.path(), {});
  const auto pal = game::resolve_data_path(dir.path(), "graphics/game.pal");
  ASSERT_TRUE(pal);
  // A FIFO cannot be made under a name that is taken, so the real file goes first.
  std::filesystem::remove(*pal);
  ASSERT_TRUE(test::make_fifo(*pal));
  AppAssets a;
  Loaded r;
  EXPECT_TRUE(test::returns_without_a_writer(*pal, [&] { r = load_into(a, dir.path()); }));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(lines_of(r.err), (std::vector<std::string>{"[app] graphics\\game.pal could not be read: graphics\\game.pal "
                                                       "could not be opened; graphics\\game.txt not found",
                                                       "[app] missing art"}));
}

// A full install with one change; the test checks the lines and members.
struct Variant {
  // Members are built in this order and destroyed in reverse, so the folder is there before the
  // load and still there when the assets go.
  test::TempDir dir;
  AppAssets assets;
  Loaded result;

  // The edit runs between writing and loading, so the load sees it. It is a plain function
  // pointer, so a lambda passed here cannot capture. GoogleTest's ASSERT macros do not work in a
  // constructor; a failed load is recorded and the test goes on.
  explicit Variant(test::SynthInstallOptions options, void (*edit)(const std::filesystem::path&) = nullptr) {
    test::write_synth_install(dir.path(), options);
    if (edit != nullptr) edit(dir.path());
    result = load_into(assets, dir.path());
    EXPECT_TRUE(result.ok) << result.err;
  }
};

// A full install without the named paths, given relative to its root; a folder such as "Data"
// works as well as a single file.
test::SynthInstallOptions omitting(std::set<std::string> omit) { return {false, std::move(omit), {}}; }

TEST(AppAssetsLoad, DataFolderAndTableFallbacks) {
  {
    // Dropping the whole folder differs from dropping one file in it: here the hit and crime
    // tables stay empty without a report, while the next block expects one line about the crime
    // table.
    Variant v(omitting({"Data"}));
    EXPECT_FALSE(v.assets.hit_damage || v.assets.crime || v.assets.constants || v.assets.business_suspicion);
    EXPECT_TRUE(has_line(v.result.err, "[app] Constants.txt missing - stock values"));
    EXPECT_EQ(lines_of(v.result.err)[0], "[app] Constants.txt missing - stock values");  // no report lines
    EXPECT_TRUE(v.assets.heads_640.has_value());  // the rest loads
  }
  {
    // A Data-folder table that is missing goes into the report, printed
    // right after the three readers.
    Variant v(omitting({"Data/crime.txt"}));
    EXPECT_FALSE(v.assets.crime.has_value());
    EXPECT_TRUE(v.assets.constants.has_value());
    const auto lines = lines_of(v.result.err);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[app] ", 0), 0u);
    EXPECT_NE(lines[0].find("crime"), std::string::npos);
  }
  {
    // The report text is shorter than the 13 lines the member holds, so three lines are followed
    // by ten empty ones. The empty actions.txt can be read but yields no table, so the fallback
    // line appears without a could-not-be-read line.
    Variant v({}, [](const std::filesystem::path& root) {
      write_file(root / "Data" / "LastWeekReport.txt", "one\ntwo\nthree\n");
      write_file(root / "Graphics" / "actions.txt", "");
    });
    EXPECT_EQ(v.assets.last_week_report,
              (std::vector<std::string>{"one", "two", "three", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_FALSE(v.assets.actions.has_value());
    EXPECT_EQ(lines_of(v.result.err), (std::vector<std::string>{"[app] Actions.xtx missing - anim transitions default"}));
  }
}

TEST(AppAssetsLoad, ArtFallbacks) {
  {
    // The menu buttons and flags depend on Main Menu.bmp: without the picture both are empty, and
    // nothing is printed. The portraits then take their colours from the Change Details picture,
    // the choice before the game palette.
    Variant v(omitting({"Graphics/Menu/Main Menu.bmp"}));
    EXPECT_FALSE(v.assets.menu_pictures[kMainMenuPicture].has_value());
    EXPECT_FALSE(v.assets.menu_buttons || v.assets.menu_flags);
    EXPECT_EQ(v.result.err, "");
    EXPECT_EQ(v.assets.heads_640->face_palette,
              assets::palette_from_bmp(*v.assets.menu_pictures[kChangeDetailsPicture], true));
  }
  {
    // Neither menu picture: the portraits take the game palette.
    Variant v(omitting({"Graphics/Menu/Main Menu.bmp", "Graphics/Menu/Change Details.bmp"}));
    EXPECT_EQ(v.assets.heads_640->face_palette, v.assets.palette.colours);
  }
  {
    // The text font survives the loss of the 800 font, but its hires pointer is then null, so code
    // that follows hires must check it first.
    Variant v(omitting({"Graphics/Interface/800/Font.spr"}));
    ASSERT_TRUE(v.assets.text_font.has_value());
    EXPECT_EQ(v.assets.text_font->hires, nullptr);
    EXPECT_FALSE(v.assets.text_font_800.has_value());
    EXPECT_EQ(v.result.err, "");
  }
  {
    // Four files go missing in one load. The animation sets vanish with the people bank, the
    // hatless heads stay although Heads.dat is gone, and one lost bank is enough to clear
    // interface_640_complete.
    Variant v(omitting({"Graphics/PeopleSprites.dat", "Graphics/Menu/Heads.dat",
                        "Graphics/Interface/640/LawyerRightScreen1.spr", "Graphics/Interface/800/ClipboardB.spr"}));
    EXPECT_TRUE(v.assets.anim_sets.empty());
    EXPECT_FALSE(v.assets.heads_640.has_value());
    EXPECT_TRUE(v.assets.hatless_heads_640.has_value());
    EXPECT_FALSE(v.assets.interface_640_complete);
    EXPECT_EQ(v.assets.ui_800.size(), kInterfaceBankCount - 1);
    EXPECT_EQ(lines_of(v.result.err),
              (std::vector<std::string>{
                  "[app] graphics\\PeopleSprites.dat could not be read: graphics\\PeopleSprites.dat not found; "
                  "graphics\\PeopleSprites.txt not found",
                  "[app] people bank missing/unparsed - marker fallback",
                  "[app] Heads.dat missing/unparsed - no portraits",
                  "[app] Interface/640 banks missing - clipboard off",
              }));  // ClipboardB is not one of the five core banks
    EXPECT_FALSE(has_line(v.result.out, "[app] Heads.dat: 1 heads, 2 categories"));
  }
  {
    // These files are present but damaged, and get the same fallback lines as missing ones.
    Variant v({false, {}, {"Graphics/Damage.dat", "Graphics/TextFont.spr"}});
    EXPECT_FALSE(v.assets.damage.has_value());
    EXPECT_FALSE(v.assets.text_font.has_value());
    EXPECT_TRUE(has_line(v.result.err, "[app] Damage.dat missing/unparsed - fire decals off"));
    EXPECT_TRUE(has_line(v.result.err, "[app] TextFont.spr missing - pixel font fallback"));
  }
}

TEST(AppAssetsLoad, BorderTileHeader) {
  // The first four bytes are a header: a file of four bytes or fewer is not
  // used; five bytes give a set without tiles.
  struct Case {
    std::size_t bytes;
    bool present;
  };
  // One install serves all four sizes: each round overwrites the same file and loads into a fresh
  // AppAssets, so no member carries over.
  Variant v({});
  const auto path = v.dir.path() / "Graphics" / "Map Graphics" / "medborders.tyl";
  for (const Case& c : {Case{4, false}, Case{0, false}, Case{5, true}, Case{804, true}}) {
    write_file(path, std::string(c.bytes, '\x05'));
    AppAssets again;
    const Loaded r = load_into(again, v.dir.path());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(again.medium_borders.has_value(), c.present) << c.bytes;
    if (c.present) {
      // Each tile takes 400 bytes after the header: 5 bytes give (5 - 4) / 400 = 0 tiles and 804
      // bytes give 2.
      EXPECT_EQ(again.medium_borders->size(), (c.bytes - 4) / 400) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace vyr::game
