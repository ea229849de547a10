/*
 * Builds a synthetic game folder by making maps from relative path to file bytes and writing each
 * entry below a root folder. The core files come first. Unless the minimal option is set, art,
 * tables, generated scenarios, a manual and media follow. The tables have to be on disk before the
 * scenarios are made, because city generation reads its economics and names back from the same
 * root. A last pass walks the finished folder, deletes what is to be left out, halves what is to
 * be damaged and returns the remaining paths in sorted order.
 */
#include "synth/install/synth_install.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "synth/art/heads_writer.h"
#include "synth/art/writers.h"
#include "citygen/new_world.h"
#include "core/movement/movement_system.h"
#include "core/world/location_table.h"
#include "data/tables/economic_model.h"
#include "data/tables/name_pool.h"
#include "synth/frontend/hall_of_fame_writer.h"
#include "synth/import/scenario_writer.h"
#include "synth/import/unit_writer.h"
#include "synth/install/synth_art.h"
#include "synth/install/synth_media.h"
#include "synth/media/street_sound_writer.h"
#include "synth/tables/install_writer.h"
#include "synth/tables/text_writer.h"

namespace vyr::test {
namespace {

// count is the number of frames in the whole bank, so the last index is count - 1. Frames outside
// the runs take the default size passed to sized_panel_bank, 24 x 24 before scaling.
struct GangPageBank {
  int count = 0;
  std::vector<synth_art::PanelRun> runs;
};

// The frames of the gang and accountant pages' banks that are more than a
// small button.
std::vector<std::pair<const char*, GangPageBank>> gang_page_banks() {
  using R = synth_art::PanelRun;
  // Each run reads first, last, width, height and, where given, hollow, in pixels of the 640 art.
  // OrderScreen1.spr, for example, has four frames: 0 and 1 keep the default 24 x 24, 2 is a
  // hollow 244 x 150 and 3 is a filled 236 x 136. In the 800 folder the same table is used at
  // scale 1.25, so frame 2 becomes 305 wide.
  return {
      {"LieutenantsLeftScreen.spr",
       {124,
        {R{6, 27, 26, 25}, R{21, 21, 220, 150, true}, R{28, 29, 22, 22}, R{30, 30, 44, 440}, R{31, 34, 26, 25},
         R{35, 39, 46, 22}, R{53, 53, 34, 34}, R{63, 78, 34, 46}, R{83, 83, 40, 150, true}, R{97, 97, 136, 100}}}},
      {"LieutenantsLeftScreen1.spr",
       {85,
        {R{1, 1, 68, 76, true}, R{2, 2, 230, 190}, R{3, 4, 10, 10}, R{5, 15, 8, 12}, R{23, 23, 70, 70, true},
         R{29, 29, 240, 170}, R{30, 42, 36, 36}, R{43, 53, 6, 10}, R{54, 54, 230, 160}, R{65, 65, 84, 34},
         R{66, 79, 14, 14}, R{80, 84, 34, 20}}}},
      {"LieutenantsRightScreen.spr",
       {118,
        {R{10, 10, 300, 420}, R{11, 27, 36, 36}, R{19, 19, 300, 420}, R{28, 29, 180, 260, true}, R{30, 41, 160, 30},
         R{42, 42, 180, 260, true}, R{43, 52, 160, 30}, R{53, 53, 180, 260, true}, R{54, 65, 160, 30},
         R{93, 106, 160, 30}, R{114, 114, 120, 130}, R{115, 117, 34, 34, true}}}},
      {"OrderScreen.spr", {112, {R{0, 14, 28, 28}, R{47, 57, 28, 22}, R{93, 95, 20, 20}, R{103, 111, 30, 30}}}},
      {"OrderScreen1.spr", {4, {R{2, 2, 244, 150, true}, R{3, 3, 236, 136}}}},
      {"ClipboardB.spr",
       {255,
        {R{0, 228, 22, 20}, R{229, 229, 40, 150}, R{230, 239, 40, 24}, R{240, 243, 28, 22}, R{244, 244, 300, 250},
         R{245, 246, 20, 20}, R{247, 247, 30, 90}, R{248, 251, 26, 32}, R{252, 253, 12, 12}, R{254, 254, 200, 200}}}},
      {"ClipboardC.spr", {14, {R{0, 0, 30, 150}, R{1, 13, 22, 20}}}},
      {"LawyerLeftScreen.spr", {45, {R{24, 44, 27, 27}}}},
      {"LawyerLeftScreen1.spr", {24, {R{0, 0, 250, 170}, R{17, 17, 250, 110}, R{23, 23, 70, 70, true}}}},
      {"LawyerRightScreen1.spr", {6, {R{0, 0, 130, 70}, R{1, 11, 8, 12}}}},
      {"LawyerRightScreen.spr", {23, {R{0, 0, 70, 390}, R{1, 1, 30, 30}, R{12, 22, 30, 30}}}},
      // The accountant page: the slot column, the slots' states, the
      // tax-evasion button and the books' close; the books and the empty
      // portrait.
      {"AccountantLeftScreen.spr", {18, {R{0, 1, 60, 250, true}, R{2, 13, 34, 34}, R{14, 16, 26, 25}, R{17, 17, 21, 22}}}},
      {"AccountantLeftScreen1.spr", {4, {R{0, 0, 200, 200, true}, R{2, 2, 220, 40}, R{3, 3, 64, 64}}}},
  };
}

namespace fs = std::filesystem;
using art::Bytes;

art::PalFile install_palette() {
  art::PalFile p;
  p.entries = synth_art::palette();
  return p;
}

// Returns two bytes for each sample, signed 16 bit with the low byte first. The level flips every
// period / 2 samples, so period must be at least 2 or the division is by zero. With 441 samples
// and period 20 the wave holds each level for ten samples and the result is 882 bytes.
Bytes square_wave(int samples, int period) {
  Bytes out;
  for (int i = 0; i < samples; ++i) {
    const std::int16_t v = (i / (period / 2)) % 2 == 0 ? 6000 : -6000;
    out.push_back(static_cast<std::uint8_t>(v));
    // The value goes through uint16_t so that the shift works on the plain bit pattern: -6000 is
    // 0xE890, stored as 0x90 and then 0xE8.
    out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
  }
  return out;
}

// The lines are numbered 1 to 13 so that a reader can tell which line ended up where.
std::string last_week_report_text() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 13; ++i) lines.push_back("Report line " + std::to_string(i));
  return text_lines(lines);
}

// Creates missing parent folders and replaces an existing file in full, so writing twice into the
// same root leaves no old tail behind. A failure leaves as an exception, and the install is then
// left half written.
void put(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test matters: the stream may still hold buffered bytes, and an error while
  // flushing them shows in the stream state only after close.
  out.close();
  if (!out) throw std::runtime_error("write_synth_install: cannot write " + path.string());
}

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

constexpr const char* kPlaceholderManual =
    "%PDF-1.1\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";

// These are written in the minimal install too, and they are keyed by the public path constants so
// that callers can name them in omit or damage.
std::map<std::string, Bytes> core_files() {
  return {{kSynthPalette, install_palette().bytes()},
          {kSynthLocationTiles, synth_art::location_tiles()},
          {kSynthLocations, synth_art::locations_file().bytes()}};
}

// The result is keyed by path, so a later assignment to the same path replaces the earlier one.
// The interface banks rely on this: they first get a generic bank and some are then overwritten,
// so the order of the blocks must be kept.
std::map<std::string, Bytes> art_files() {
  std::map<std::string, Bytes> f;
  f["Graphics/VehicleAndStreetFurnitureSprites.dat"] = synth_art::furniture_file().bytes();
  f["Graphics/PeopleSprites.dat"] = synth_art::people_file().bytes();
  f["Graphics/shadow.spr"] = synth_art::shadow_bank();
  f["Graphics/Damage.dat"] = synth_art::damage_file().bytes();

  f["Graphics/TextFont.spr"] = synth_art::font_bank(1);
  f["Graphics/TooltipFont.spr"] = synth_art::font_bank(1);
  f["Graphics/Interface/800/Font.spr"] = synth_art::font_bank(2);
  for (const char* name : {"SP_HEADLINE_FONT.spr", "SP_TITLE_FONT.spr", "SP_LEADER_FONT.spr"})
    f[std::string("Graphics/Interface/640/") + name] = synth_art::font_bank(2);

  // The position in this list is passed on as the shade of the picture, 0 to 10, so reordering the
  // names changes the pictures.
  const std::array<const char*, 11> menus = {"Main Menu",     "Scenarios",      "Load Game",    "Hall Of Fame1",
                                             "Hall Of Fame2", "New Game Menu",  "Change Details", "Game Options",
                                             "Short Game",    "Advanced Options", "Tutorial"};
  for (std::size_t i = 0; i < menus.size(); ++i)
    f[std::string("Graphics/Menu/") + menus[i] + ".bmp"] = synth_art::panel_bmp(640, 480, static_cast<int>(i));
  f["Graphics/Menu/Menu Buttons.spr"] = synth_art::panel_bank(24, 96, 24);
  f["Graphics/Menu/Flags.spr"] = synth_art::flag_bank();
  f["Graphics/Sprites.spr"] = synth_art::panel_bank(40, 16, 16);

  // All four paths get the same sample head file.
  for (const char* name : {"Graphics/Menu/Heads.dat", "Graphics/Interface/800/Heads.dat",
                           "Graphics/Interface/640/Hatless Heads.dat", "Graphics/Interface/800/Hatless Heads.dat"})
    f[name] = art::HeadsFile::sample().bytes();

  f["Graphics/CLOCK.spr"] = synth_art::clock_bank();
  f["Graphics/ClockButtons.spr"] = synth_art::panel_bank(10, 16, 16);
  f["Graphics/Buttons.spr"] = synth_art::panel_bank(16, 48, 20);
  f["Graphics/Arrows.spr"] = synth_art::panel_bank(8, 12, 12);
  f["Graphics/Dots.spr"] = synth_art::panel_bank(8, 6, 6);
  f["Graphics/Headquarters.spr"] = synth_art::panel_bank(4, 12, 12);
  f["Graphics/MEDMAP_VEHICLES.spr"] = synth_art::panel_bank(8, 6, 6);
  f["Graphics/BuildingWindow.spr"] = synth_art::building_window_bank();
  f["Graphics/WindowIcons.spr"] = synth_art::panel_bank(102, 16, 16);
  f["Graphics/TagButtons.spr"] = synth_art::panel_bank(8, 24, 16);
  f["Graphics/MessageButtons.spr"] = synth_art::panel_bank(14, 24, 24);

  f["Graphics/Map Graphics/mediumroofs.tyl"] = synth_art::roof_tiles();
  f["Graphics/Map Graphics/medborders.tyl"] = synth_art::border_tiles(20, 16);
  f["Graphics/Map Graphics/maptiles.tyl"] = synth_art::map_tiles();
  f["Graphics/Map Graphics/EcoOverlay.tyl"] = synth_art::overlay_tiles(8);
  f["Graphics/Map Graphics/lowborders.tyl"] = synth_art::border_tiles(32, 16);

  // The array size must match the number of names. A larger size would leave null pointers at the
  // end, which cannot be joined to the folder string below.
  const std::array<const char*, 25> interface_names = {
      "LieutenantsLeftScreen.spr", "LieutenantsLeftScreen1.spr", "LieutenantsRightScreen.spr",
      "LieutenantsRightScreen1.spr", "LawyerRightScreen1.spr", "ClipboardScreen1.spr", "LawyerLeftScreen.spr",
      "LawyerLeftScreen1.spr", "LawyerRightScreen.spr", "MapScreen.spr", "sp_resources.spr", "SP_RESOURCES1.spr",
      "OrderScreen.spr", "OrderScreen1.spr", "ClipboardB.spr", "ClipboardC.spr", "GraphScreen.spr",
      "GraphScreen1.spr", "AccountantLeftScreen.spr", "AccountantRightScreen.spr", "DiplomacyScreen.spr",
      "DiplomacyScreen1.spr", "AccountantLeftScreen1.spr", "NewsScreen.spr", "NewsScreen1.spr"};
  for (const char* name : interface_names) {
    f[std::string("Graphics/Interface/640/") + name] = synth_art::panel_bank(6, 64, 32);
    f[std::string("Graphics/Interface/800/") + name] = synth_art::panel_bank(6, 80, 40);
  }
  // The map page's strip: the strip itself, three button highlights, three
  // spares, the overlay column and its nine lit buttons.
  f["Graphics/Interface/640/MapScreen.spr"] = synth_art::panel_bank(kMapScreenFrames, 40, 28);
  // The frame count adds up as 1 strip, 3 highlights, 3 spares, 1 column and 9 lit buttons, 17 in
  // all. The size is the 640 one times 1.25.
  f["Graphics/Interface/800/MapScreen.spr"] = synth_art::panel_bank(kMapScreenFrames, 50, 35);
  // The gang page's banks hold every frame it draws, sized like the plates,
  // buttons and digits they stand for.
  for (const auto& [name, bank] : gang_page_banks()) {
    // Overwrites the six-frame bank for the names in both lists. OrderScreen.spr, for example,
    // goes from 6 frames to 112.
    f[std::string("Graphics/Interface/640/") + name] = synth_art::sized_panel_bank(bank.count, 24, 24, bank.runs, 1.0f);
    f[std::string("Graphics/Interface/800/") + name] = synth_art::sized_panel_bank(bank.count, 24, 24, bank.runs, 1.25f);
  }
  for (const char* name : {"SaveAndLoad.spr", "SaveAndLoad1.spr"}) {
    f[std::string("Graphics/Interface/640/") + name] = synth_art::panel_bank(6, 64, 32);
    f[std::string("Graphics/Interface/800/") + name] = synth_art::panel_bank(6, 80, 40);
  }
  f["Graphics/Interface/800/PAGEBOTTOM.spr"] = synth_art::panel_bank(2, 200, 20);
  f["Graphics/Interface/640/NEWSPAPER.bmp"] = synth_art::panel_bmp(640, 480, 0);
  f["Graphics/Interface/800/newspaper.bmp"] = synth_art::panel_bmp(800, 600, 0);
  f["Graphics/Interface/800/newspaper1024.bmp"] = synth_art::panel_bmp(1024, 768, 0);

  f["Sound/Click.raw"] = square_wave(441, 20);
  f["Sound/NotValid.raw"] = square_wave(2205, 100);
  f["Sound/IncommingMessage.raw"] = square_wave(4410, 50);
  f["Data/LastWeekReport.txt"] = bytes_of(last_week_report_text());
  // The loop variable is a non-const reference so that the bytes can be moved into the map instead
  // of copied.
  for (auto& [path, bytes] : street_sound_files()) f[path] = std::move(bytes);
  // The street tables as an editor leaves them: CR LF line ends, blanks
  // after some names, an empty line, a name with leading blanks.
  f["Data/street.ver"] = bytes_of("Elm Avenue\r\nOak Avenue  \r\n\r\n  Birch Avenue\r\nCedar Avenue \r\n");
  // The last name has no line end after it, so a reader must also accept a line closed by the end
  // of the file.
  f["Data/street.hor"] = bytes_of("First Street\r\nSecond Street \r\n\r\nThird Street  \r\nMarket Street");
  return f;
}

// A city generated from the install's own tables (its location file and
// economics), with a fixed seed so every install holds the same files.
std::optional<core::GeneratedCity> install_city(const fs::path& root, std::uint32_t seed, std::int32_t w,
                                                std::int32_t h) {
  // The table is parsed from freshly built bytes, not read from the folder, while the economics
  // and the names below do come from root. Those files must therefore exist before this runs.
  const Bytes locations = synth_art::locations_file().bytes();
  const std::optional<core::LocationTable> table = core::LocationTable::parse(locations);
  if (!table) return std::nullopt;
  const data::EconomicModel economy = data::load_economic_model(root.string(), nullptr);
  // The install's own name lists, so the scenarios' leaders and gangs carry
  // names as a real scenario's do.
  std::vector<std::uint8_t> names_file;
  {
    std::ifstream in(root / "Data" / "Names" / "Names.dat", std::ios::binary);
    names_file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // If Names.dat cannot be opened, the buffer is simply empty. The ok flag then decides whether
  // the generator gets the list or a null pointer.
  const data::NamePool names = data::load_names(names_file);
  core::CityParams params;
  params.width = w;
  params.height = h;
  params.seed = seed;
  params.crew_size = 4;
  std::optional<core::GeneratedCity> city;
  core::populate_new_world(city, params, economy, *table, names.ok ? &names : nullptr, {}, {}, nullptr, nullptr, nullptr,
                          nullptr);
  // An empty result is passed on as it is; make_game_files turns it into an exception that names
  // the scenario.
  return city;
}

// Traffic on the city's streets as the 1998 unit lists carry it: cars
// (kind 13) on the driving half of the ring roads, heading along them, and
// pedestrians (kind 16) on their footway half, with the empty section 5 and
// the section 14 (its train lead off the map) that a scenario stores beside
// them.
std::vector<data::DatSection> street_traffic(const core::CellMap& map, std::uint32_t seed) {
  // Units are collected in the order of the map's cells, and the counters decide what each cell
  // gets. Nothing here is random apart from the seeded sample images, so the same map and seed
  // give the same traffic.
  std::vector<data::PersonImage> units;
  int cars = 0, walkers = 0, ring = 0;
  for (const core::Cell& cell : map.cells) {
    // Only cells of kind 0 with a single layer and shape 0 to 3 pass. The ring counter below
    // counts just these, so changing this test moves every unit.
    if (cell.kind != 0 || cell.layers.size() != 1 || cell.shape > 3) continue;
    // Bit q of the mask is set when quadrant q is footway. With mask 0b0011 the loops give walk_q
    // 0 and drive_q 2. Both searches stop at 3, so the result is a valid quadrant even when no bit
    // matches.
    const std::uint8_t mask = core::kPavementQuadrants[cell.shape];
    // The first quadrant of the footway and the first of the road.
    int walk_q = 0, drive_q = 0;
    while (walk_q < 3 && (mask & (1 << walk_q)) == 0) ++walk_q;
    while (drive_q < 3 && (mask & (1 << drive_q)) != 0) ++drive_q;
    // Splits the quadrant number into two offsets within the cell: the high bit picks 24 or 72 for
    // head_b11, the low bit does the same for head_b12. Quadrant 2 gives 72 and 24.
    auto place = [&](data::PersonImage& p, int q) {
      p.cell_x = static_cast<std::int16_t>(cell.x);
      p.cell_y = static_cast<std::int16_t>(cell.y);
      p.head_b11 = static_cast<std::uint8_t>(24 + 48 * (q >> 1));
      p.head_b12 = static_cast<std::uint8_t>(24 + 48 * (q & 1));
      p.head_b2 = 0;
      p.head_b5 = 0;
    };
    ++ring;
    // Every 29th matching cell gets a car and every 11th a pedestrian, up to 48 and 96. A cell
    // that is a multiple of both, such as the 319th, gets the car, unless the cars have run out,
    // when it falls through to the pedestrian.
    if (ring % 29 == 0 && cars < 48) {
      // units grows by one with each unit placed, so adding its size gives each unit a sample seed
      // of its own.
      data::PersonImage car = sample_section15_image(seed + static_cast<std::uint32_t>(units.size()), 13);
      place(car, drive_q);
      static constexpr std::uint16_t kModels[] = {9, 13, 14, 17};
      car.head_w3 = kModels[cars % 4];
      // Pieces 0 and 1 run along the rows (facing 0 or 8), 2 and 3 along
      // the columns (4 or 12).
      car.head_b0 = static_cast<std::uint8_t>((cell.shape <= 1 ? 0 : 4) + (cars % 2) * 8);
      car.compact_bit0 = 0;  // driving, not parked
      units.push_back(car);
      ++cars;
    } else if (ring % 11 == 0 && walkers < 96) {
      data::PersonImage man = sample_section15_image(seed + static_cast<std::uint32_t>(units.size()), 16);
      place(man, walk_q);
      // 37 shares no factor with 400, so the first 400 walkers would all get different values, and
      // at most 96 are placed. Walker 11 gives 407 % 400 = 7, times 4 is 28.
      man.head_w3 = static_cast<std::uint16_t>((walkers * 37 % 400) * 4);
      man.head_b0 = static_cast<std::uint8_t>(walkers % 8);
      man.body_b = 0;
      units.push_back(man);
      ++walkers;
    }
  }
  // Starts from a filled sample and strips it: the lead moves to cell -1, -1 and the lists of
  // followers and other units are emptied, so the section is present but puts none of these on the
  // map.
  data::OriginalSection14 s14 = sample_section14(seed);
  s14.kind9_lead.cell_x = -1;
  s14.kind9_lead.cell_y = -1;
  s14.kind9_followers.clear();
  s14.kind8s.clear();
  s14.kind12s.clear();
  s14.kind13s.clear();
  return {write_section5(data::OriginalSection5{}, 0), write_section14(s14), write_section15(units, 0, 0)};
}

// The scenarios, the tutorial and a save of the 1998 format. Their bytes
// depend on nothing but the install's fixed tables, so they are made once
// per process (the city generation dominates the install's time).
std::map<std::string, Bytes> make_game_files(const fs::path& root) {
  // Needs a root whose tables are already written, since install_city reads from it. The files are
  // only built in memory here.
  std::map<std::string, Bytes> out;
  struct File {
    const char* path;
    std::uint32_t seed;
    std::int32_t w, h;
    std::uint8_t dialect;
  };
  // A tutorial is stored in the save dialect, as its start expects.
  const File files[] = {{"Scenarios/Scene1.dat", 1998, 20, 16, 0},
                        {"Saved Games/GAME1.01", 1998, 20, 16, 1},
                        {"Scenarios/Scene2.dat", 2024, 14, 12, 0},
                        {"Tutorials/Tutorial1.dat", 7, 14, 12, 1}};
  // The save continues Scene1's city, so one generation serves both.
  std::optional<core::GeneratedCity> city;
  // Points at the entry whose city is held now. Only this one city is kept, so entries that share
  // one must stand next to each other. As listed, three generations serve the four files.
  const File* made = nullptr;
  for (const File& f : files) {
    if (made == nullptr || made->seed != f.seed || made->w != f.w || made->h != f.h) {
      city = install_city(root, f.seed, f.w, f.h);
      made = &f;
    }
    if (!city) throw std::runtime_error(std::string("synthetic city refused for ") + f.path);
    // The parts are made anew for each file, and the changes below touch only them. The city
    // itself stays as generated, which lets the next entry use it again.
    ScenarioParts parts = scenario_parts(*city, f.dialect, f.seed);
    // rfind with start position 0 can only match at the front, so this is a test for the folder
    // prefix.
    if (std::string(f.path).rfind("Saved Games/", 0) == 0) {
      // A game in its sixth week with four weeks of history.
      parts.map.map_value_b = 6;
      parts.with_section18 = true;
      parts.section18 = sample_section18(1);
      parts.section18.value_a = 4;
    }
    // Only Scene1 gets the street traffic; the save made from the same city does not.
    if (std::string(f.path) == "Scenarios/Scene1.dat") parts.extra = street_traffic(parts.map, f.seed);
    out[f.path] = write_scenario_file(parts);
  }
  return out;
}

void write_game_files(const fs::path& root) {
  // Filled on the first call, from that call's root; later calls write the same bytes whatever
  // their root holds. If the generation throws, the variable stays uninitialised and the next call
  // tries again.
  static const std::map<std::string, Bytes> files = make_game_files(root);
  for (const auto& [rel, bytes] : files) put(root / rel, bytes);
}

// Works on the path text alone and always yields "/" separators, so the result can be compared
// with the omit and damage entries on every platform.
std::string relative_of(const fs::path& root, const fs::path& file) {
  return file.lexically_relative(root).generic_string();
}

// True for an exact match or for a file below a listed folder. The character after the prefix must
// be "/", so "Data" covers "Data/crime.txt" but not "Database.txt". The comparison is
// case-sensitive, and an entry must not end in "/".
bool listed(const std::set<std::string>& set, const std::string& rel) {
  for (const std::string& entry : set)
    if (rel == entry || (rel.size() > entry.size() && rel.compare(0, entry.size(), entry) == 0 &&
                         rel[entry.size()] == '/'))
      return true;
  return false;
}

}  // namespace

std::vector<std::string> write_synth_install(const fs::path& root, const SynthInstallOptions& options) {
  fs::create_directories(root);
  for (const auto& [rel, bytes] : core_files()) put(root / rel, bytes);
  if (!options.minimal) {
    for (const auto& [rel, bytes] : art_files()) put(root / rel, bytes);
    for (const char* faces : {"Graphics/Menu/Faces", "Graphics/Interface/800/Faces", "Graphics/Interface/640/Faces"})
      for (const auto& [name, bytes] : synth_art::face_files()) put(root / faces / name, bytes);
    // Must come before write_game_files, which reads these tables when it generates the cities.
    write_tables_install(root);
    write_game_files(root);
    put(root / "Data" / "DefaultHST.txt", bytes_of(default_hof_text(sample_default_hof_rows())));
    // A placeholder manual for F9: one empty page.
    put(root / "Manual.pdf", bytes_of(kPlaceholderManual));
    for (const auto& [rel, bytes] : synth_media_files()) put(root / rel, bytes);
    // The tables writer keeps the action table in a lower-case folder; one
    // art folder is enough (names resolve without regard to case).
    const fs::path lower = root / "graphics";
    // Where the file system ignores case, both names lead to the same folder. The equivalent test
    // then skips the move, which would otherwise rename the file onto itself and go on to remove
    // the real art folder.
    if (fs::exists(lower / "actions.txt") && !fs::equivalent(lower, root / "Graphics")) {
      fs::rename(lower / "actions.txt", root / "Graphics" / "actions.txt");
      // Removes the folder only when it is empty; anything else left in it makes this throw.
      fs::remove(lower);
    }
  }

  std::vector<std::string> files;
  // The paths are gathered before anything is deleted, because changing a folder while iterating
  // over it leaves open what the iterator will still visit.
  std::vector<fs::path> all;
  // This walks the whole folder, not just what was written above. Files that were already in root
  // are therefore listed too, and omit and damage apply to them as well.
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) all.push_back(entry.path());
  for (const fs::path& path : all) {
    const std::string rel = relative_of(root, path);
    // Omit is tested first, so a file named in both sets is deleted and not listed.
    if (listed(options.omit, rel)) {
      fs::remove(path);
      continue;
    }
    // The size is halved in whole bytes: 5 becomes 2, and a one-byte file becomes empty. A folder
    // in the damage set cuts every file below it, and the cut files stay in the result.
    if (listed(options.damage, rel)) fs::resize_file(path, fs::file_size(path) / 2);
    files.push_back(rel);
  }
  // The loop above deletes only files, so an omitted folder would remain as an empty shell. Errors
  // go into ec and are ignored, which also covers entries that do not exist.
  for (const std::string& entry : options.omit) {
    std::error_code ec;
    if (fs::is_directory(root / entry, ec)) fs::remove_all(root / entry, ec);
  }
  // Directory iteration has no fixed order; sorting makes the result the same on every run and
  // platform.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace vyr::test
