#include "game/assets/app_assets.h"

#include <cstdio>

#include "data/art/spr_bank.h"
#include "data/art/text_cursor.h"
#include "data/art/tiles.h"
#include "data/tables/data_ids.h"
#include "data/tables/line_grammar.h"
#include "data/tables/load_report.h"
#include "data/tables/text_index.h"
#include "data/tables/text_table.h"
#include "platform/data_path.h"

namespace vyr::game {

const std::array<const char*, kInterfaceBankCount> kInterfaceNames640 = {
    "LieutenantsLeftScreen.spr", "LieutenantsLeftScreen1.spr", "LieutenantsRightScreen.spr",
    "LieutenantsRightScreen1.spr", "LawyerRightScreen1.spr", "ClipboardScreen1.spr",
    "LawyerLeftScreen.spr", "LawyerLeftScreen1.spr", "LawyerRightScreen.spr",
    "MapScreen.spr", "sp_resources.spr", "SP_RESOURCES1.spr",
    "OrderScreen.spr", "OrderScreen1.spr", "ClipboardB.spr",
    "ClipboardC.spr", "GraphScreen.spr", "GraphScreen1.spr",
    "AccountantLeftScreen.spr", "AccountantRightScreen.spr", "DiplomacyScreen.spr",
    "DiplomacyScreen1.spr", "AccountantLeftScreen1.spr",
};
const std::array<const char*, kInterfaceBankCount> kInterfaceNames800 = {
    "LieutenantsLeftScreen.spr", "LieutenantsLeftScreen1.spr", "LieutenantsRightScreen.spr",
    "LieutenantsRightScreen1.spr", "LawyerRightScreen1.spr", "ClipboardScreen1.spr",
    "LawyerLeftScreen.spr", "LawyerLeftScreen1.spr", "LawyerRightScreen.spr",
    "MapScreen.spr", "sp_resources.spr", "SP_RESOURCES1.spr",
    "ClipboardB.spr", "OrderScreen.spr", "OrderScreen1.spr",
    "ClipboardC.spr", "GraphScreen.spr", "GraphScreen1.spr",
    "AccountantLeftScreen.spr", "AccountantRightScreen.spr", "DiplomacyScreen.spr",
    "DiplomacyScreen1.spr", "AccountantLeftScreen1.spr",
};
const std::array<const char*, 5> kCoreInterfaceNames = {
    "LieutenantsLeftScreen.spr", "LieutenantsLeftScreen1.spr", "LieutenantsRightScreen.spr",
    "LieutenantsRightScreen1.spr", "LawyerRightScreen1.spr",
};
const std::array<const char*, 4> kNewsInterfaceNames = {"NewsScreen.spr", "NewsScreen1.spr", "SaveAndLoad.spr",
                                                        "SaveAndLoad1.spr"};
const std::array<const char*, kMenuPictureCount> kMenuPictureFiles = {
    "Graphics/Menu/Main Menu.bmp",      "Graphics/Menu/Scenarios.bmp",        "Graphics/Menu/Load Game.bmp",
    "Graphics/Menu/Hall Of Fame1.bmp",  "Graphics/Menu/Hall Of Fame2.bmp",    "Graphics/Menu/New Game Menu.bmp",
    "Graphics/Menu/Change Details.bmp", "Graphics/Menu/Game Options.bmp",     "Graphics/Menu/Short Game.bmp",
    "Graphics/Menu/Advanced Options.bmp", "Graphics/Menu/Tutorial.bmp",
};

namespace {

// Files a reader opens itself get the resolved path as a narrow string.
std::optional<std::string> resolved(const std::filesystem::path& root, std::string_view relative) {
  const auto path = resolve_data_path(root, relative);
  if (!path) return std::nullopt;
  return path->string();
}

// A tile file whose first four bytes are a header: only a file of more than
// four bytes is used.
std::optional<assets::TileSet> load_border_tiles(const std::filesystem::path& root, std::string_view relative,
                                                 int side, const assets::PaletteColours& palette) {
  const auto bytes = read_data_file(root, relative);
  if (!bytes || bytes->size() <= 4) return std::nullopt;
  return assets::load_tiles(std::span<const std::uint8_t>(*bytes).subspan(4), side, side, palette);
}

std::optional<present::Font> font_of(std::optional<assets::SpriteBank> bank) {
  if (!bank) return std::nullopt;
  present::Font font = present::Font::from_bank(std::move(*bank));
  if (!font.valid) return std::nullopt;
  return font;
}

void load_interface_set(InterfaceBanks& out, const std::filesystem::path& root, assets::InterfaceSet set,
                        std::span<const char* const> names, const assets::PaletteColours& palette) {
  for (const char* name : names) {
    auto bank = assets::load_interface_bank(root, set, name, palette);
    if (bank) out.insert_or_assign(name, std::move(*bank));
  }
}

bool has_all(const InterfaceBanks& banks, std::span<const char* const> names) {
  for (const char* name : names)
    if (interface_bank(banks, name) == nullptr) return false;
  return true;
}

}  // namespace

const assets::SpriteBank* interface_bank(const InterfaceBanks& banks, std::string_view file_name) {
  const auto it = banks.find(file_name);
  return it == banks.end() ? nullptr : &it->second;
}

std::optional<std::vector<std::uint8_t>> AppAssets::read_logged(const std::filesystem::path& game_root,
                                                                std::uint32_t id, const char* relative) {
  auto text = read_text_logged(game_root, id, relative);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> AppAssets::read_text_logged(const std::filesystem::path& game_root, std::uint32_t id,
                                                       const char* relative) {
  data::DataPathEntry& entry = data::data_path(id, relative);
  data::TextFile file = data::open_text_table(game_root, entry, "");
  if (file.status != data::kRead) {
    std::fprintf(stderr, "[app] %s\n", file.error_text().c_str());
    return std::nullopt;
  }
  return std::move(file.text);
}

std::optional<assets::SpriteBank> AppAssets::load_interface_640(std::string_view file_name) const {
  return assets::load_interface_bank(root_, assets::InterfaceSet::k640, file_name, palette.colours);
}

std::optional<assets::SpriteBank> AppAssets::load_interface_800(std::string_view file_name) const {
  return assets::load_interface_bank(root_, assets::InterfaceSet::k800, file_name, palette.colours);
}

bool AppAssets::load(const std::filesystem::path& game_root) {
  root_ = game_root;
  const std::filesystem::path& root = game_root;

  // Core files: all three are read (and their failures told) before the check.
  const auto pal_bytes = read_logged(root, data::kPaletteId, "graphics\\game.pal");
  const auto tyl_bytes = read_logged(root, data::kLocationTilesId, "graphics\\Map Graphics\\locations.tyl");
  const auto dat_bytes = read_logged(root, data::kLocationsDatId, "graphics\\Map Graphics\\locations.dat");
  if (!pal_bytes || !tyl_bytes || !dat_bytes) {
    std::fprintf(stderr, "[app] missing art\n");
    return false;
  }
  palette = assets::load_palette(*pal_bytes);
  const assets::PaletteColours& colours = palette.colours;
  if (!palette.valid) {
    std::fprintf(stderr, "[app] graphics\\game.pal refused: not 256 readable colour entries\n");
  } else {
    location_tiles = assets::load_location_tiles(*tyl_bytes, colours);
    if (location_tiles->empty()) {
      std::fprintf(stderr, "[app] graphics\\Map Graphics\\locations.tyl refused: no whole %zu-byte tile\n",
                   assets::kLocationTileRecord);
      location_tiles.reset();
    }
  }
  locations = assets::load_locations(*dat_bytes);
  location_table = core::LocationTable::parse(*dat_bytes);
  if (!location_tiles || !locations || !location_table) {
    std::fprintf(stderr, "[app] art decode failed\n");
    return false;
  }

  // Street banks.
  if (const auto b = read_logged(root, data::kFurnitureBankId, "graphics\\VehicleAndStreetFurnitureSprites.dat"))
    furniture = assets::load_furniture_bank(*b, colours);
  if (!furniture) std::fprintf(stderr, "[app] furniture bank missing/unparsed - props skipped\n");
  if (const auto b = read_logged(root, data::kPeopleBankId, "graphics\\PeopleSprites.dat"))
    people = assets::load_people_bank(*b, colours);
  if (!people) std::fprintf(stderr, "[app] people bank missing/unparsed - marker fallback\n");
  if (const auto b = read_logged(root, data::kShadowBankId, "graphics\\shadow.spr"))
    shadows = assets::decode_spr_bank(*b, colours);
  if (const auto b = read_logged(root, data::kDamageBankId, "graphics\\Damage.dat"))
    damage = assets::load_damage_bank(*b, colours);
  if (!damage) std::fprintf(stderr, "[app] Damage.dat missing/unparsed - fire decals off\n");

  // Data folder tables.
  if (const auto data_folder = resolved(root, "Data")) {
    data::LoadReport report;
    hit_damage = data::load_hit_damage_tables(*data_folder, &report);
    crime = data::load_crime_table(*data_folder, &report);
    if (auto c = data::load_constants(*data_folder, &report); c.ok) constants = std::move(c);
    report.print();
  }
  if (constants) {
    std::printf("[app] Constants.txt: %zu values\n", constants->values.size());
  } else {
    std::fprintf(stderr, "[app] Constants.txt missing - stock values\n");
  }

  if (const auto text = read_text_logged(root, data::kLastWeekReportId, "Data\\LastWeekReport.txt")) {
    assets::TextCursor cursor(*text);
    for (int i = 0; i < 13; ++i) {
      std::string field;
      if (!cursor.read_field(field)) field.clear();
      last_week_report.push_back(std::move(field));
    }
  }

  if (const auto text = read_text_logged(root, data::kBusinessSuspicionId, "Data\\Business Suspicion.txt")) {
    auto parsed = data::parse_number_rows(*text, data::kBusinessSuspicionColumns);
    if (parsed.ok) business_suspicion = std::move(parsed.grid);
  }
  if (business_suspicion) {
    std::printf("[app] Business Suspicion: %zux%zu\n", business_suspicion->rows.size(),
                business_suspicion->column_count());
  } else {
    std::fprintf(stderr, "[app] Business Suspicion.txt missing - x4 default\n");
  }

  if (const auto text = read_text_logged(root, data::kCartId, "Data\\CART.txt"))
    if (auto t = data::load_cart(*text); t.ok) cart = std::move(t);
  if (const auto text = read_text_logged(root, data::kCharGenerationId, "data\\Character Generation.txt"))
    if (auto t = data::load_char_generation(*text); t.ok) char_generation = std::move(t);
  if (const auto text = read_text_logged(root, data::kHoodsId, "data\\Hoods.txt"))
    if (auto t = data::load_hoods(*text); t.ok) hoods = std::move(t);
  if (cart && char_generation && hoods) {
    std::printf("[app] gen tables: Cart %zu types, CharGen %zu archetypes (w=%d), Hoods %zu\n", cart->types.size(),
                char_generation->rows.size(), static_cast<int>(char_generation->total_weight), hoods->rows.size());
  } else {
    std::fprintf(stderr, "[app] Cart/CharGen/Hoods.xtx missing - generation fallbacks active\n");
  }

  if (const auto b = read_logged(root, data::kNamesDatId, "Data\\Names\\Names.dat"))
    if (auto pool = data::load_names(*b); pool.ok) names = std::move(pool);
  if (names) {
    std::printf("[app] Names.dat: %zu groups, %zu nicknames\n", names->groups.size(), names->nicknames.size());
  } else {
    std::fprintf(stderr, "[app] Names.dat missing - fallback name pool\n");
  }

  if (const auto text = read_text_logged(root, data::kActionsId, "graphics\\actions.txt"); text && !text->empty())
    if (auto t = data::load_action_table(*text); t.ok) actions = std::move(t);
  if (!actions) std::fprintf(stderr, "[app] Actions.xtx missing - anim transitions default\n");

  // Fonts. The companion attached to the text font is a fresh copy of the
  // 800 font, without the glyph repairs.
  text_font = font_of(assets::load_spr_bank(root, "Graphics/TextFont.spr", colours));
  text_font_800 = font_of(assets::load_spr_bank(root, "Graphics/Interface/800/Font.spr", colours));
  if (text_font_800) text_font_800->patch_glyphs();
  if (text_font && text_font_800)
    if (auto companion = font_of(assets::load_spr_bank(root, "Graphics/Interface/800/Font.spr", colours)))
      text_font->attach_hires(std::move(*companion));
  tooltip_font = font_of(assets::load_spr_bank(root, "Graphics/TooltipFont.spr", colours));

  // Help texts.
  if (const auto idx = resolved(root, "Help/Tooltips.idx"))
    if (const auto dat = resolved(root, "Help/Tooltips.dat"))
      if (auto list = assets::load_tooltips(*idx, *dat); list.ok) tooltips = std::move(list.texts);
  if (!tooltips.empty()) std::printf("[app] Tooltips.dat: %zu captions\n", tooltips.size());
  if (const auto idx = resolved(root, "Help/Help.idx"))
    if (const auto dat = resolved(root, "Help/Help.dat"))
      if (auto list = assets::load_help(*idx, *dat); list.ok) help_topics = std::move(list.texts);
  if (!help_topics.empty()) std::printf("[app] Help.dat: %zu topics\n", help_topics.size());

  // Menu pictures and the banks drawn with the main menu's colours.
  for (std::size_t i = 0; i < kMenuPictureCount; ++i) menu_pictures[i] = assets::load_bmp(root, kMenuPictureFiles[i]);
  const auto& main_menu = menu_pictures[kMainMenuPicture];
  if (main_menu) {
    const assets::PaletteColours menu_palette = assets::palette_from_bmp(*main_menu, true);
    menu_buttons = assets::load_spr_bank(root, "Graphics/Menu/Menu Buttons.spr", menu_palette);
    menu_flags = assets::load_spr_bank(root, "Graphics/Menu/Flags.spr", menu_palette);
  }
  if (!text_font) std::fprintf(stderr, "[app] TextFont.spr missing - pixel font fallback\n");

  sprites = assets::load_spr_bank(root, "Graphics/Sprites.spr", colours);

  // Portrait banks.
  assets::PaletteColours portrait_palette = colours;
  if (const auto& details = menu_pictures[kChangeDetailsPicture]) {
    portrait_palette = assets::palette_from_bmp(*details, true);
  } else if (main_menu) {
    portrait_palette = assets::palette_from_bmp(*main_menu, true);
  }
  const std::string faces_640_extra = resolved(root, "Graphics/Interface/640/Faces").value_or("");
  const auto heads_from = [&](const char* heads_file, const char* faces_folder, const assets::PaletteColours& face,
                              const std::string& extra) -> std::optional<assets::HeadBank> {
    const auto heads_path = resolved(root, heads_file);
    const auto folder = resolved(root, faces_folder);
    if (!heads_path || !folder) return std::nullopt;
    return assets::load_heads(*heads_path, *folder, face, colours, extra);
  };
  heads_640 = heads_from("Graphics/Menu/Heads.dat", "Graphics/Menu/Faces", portrait_palette, faces_640_extra);
  heads_800 = heads_from("Graphics/Interface/800/Heads.dat", "Graphics/Interface/800/Faces", colours, "");
  hatless_heads_640 = heads_from("Graphics/Interface/640/Hatless Heads.dat", "Graphics/Menu/Faces",
                                 portrait_palette, faces_640_extra);
  hatless_heads_800 =
      heads_from("Graphics/Interface/800/Hatless Heads.dat", "Graphics/Interface/800/Faces", colours, "");
  if (heads_640) {
    std::printf("[app] Heads.dat: %zu heads, %zu categories\n", heads_640->heads.size(),
                heads_640->categories.size());
  } else {
    std::fprintf(stderr, "[app] Heads.dat missing/unparsed - no portraits\n");
  }

  clock = assets::load_spr_bank(root, "Graphics/CLOCK.spr", colours);
  clock_buttons = assets::load_spr_bank(root, "Graphics/ClockButtons.spr", colours);
  buttons = assets::load_spr_bank(root, "Graphics/Buttons.spr", colours);
  arrows = assets::load_spr_bank(root, "Graphics/Arrows.spr", colours);
  dots = assets::load_spr_bank(root, "Graphics/Dots.spr", colours);
  headquarters = assets::load_spr_bank(root, "Graphics/Headquarters.spr", colours);
  medmap_vehicles = assets::load_spr_bank(root, "Graphics/MEDMAP_VEHICLES.spr", colours);

  // Map-view tile sets.
  if (const auto b = read_logged(root, data::kMediumRoofsId, "graphics\\Map Graphics\\mediumroofs.tyl"))
    medium_roofs = assets::load_tiles(*b, 20, 20, colours);
  medium_borders = load_border_tiles(root, "Graphics/Map Graphics/medborders.tyl", 20, colours);
  map_tiles = assets::load_tile_file(root, "Graphics/Map Graphics/maptiles.tyl", 32, 32, colours);
  eco_overlay = assets::load_tile_file(root, "Graphics/Map Graphics/EcoOverlay.tyl", 32, 32, colours);
  low_borders = load_border_tiles(root, "Graphics/Map Graphics/lowborders.tyl", 32, colours);
  if (!dots || !headquarters)
    std::fprintf(stderr, "[app] Dots.spr/Headquarters.spr missing - book-map POI art falls back to flat dots\n");

  building_window = assets::load_spr_bank(root, "Graphics/BuildingWindow.spr", colours);
  window_icons = assets::load_spr_bank(root, "Graphics/WindowIcons.spr", colours);
  tag_buttons = assets::load_spr_bank(root, "Graphics/TagButtons.spr", colours);
  message_buttons = assets::load_spr_bank(root, "Graphics/MessageButtons.spr", colours);

  // Interface banks of the two screen sets.
  load_interface_set(ui_640, root, assets::InterfaceSet::k640, kInterfaceNames640, colours);
  interface_640_complete = has_all(ui_640, kCoreInterfaceNames);
  if (!interface_640_complete) std::fprintf(stderr, "[app] Interface/640 banks missing - clipboard off\n");
  load_interface_set(ui_800, root, assets::InterfaceSet::k800, kInterfaceNames800, colours);
  newspaper_1024 = assets::load_bmp(root, "Graphics/Interface/800/newspaper1024.bmp");
  page_bottom_800 = load_interface_800("PAGEBOTTOM.spr");
  if (!has_all(ui_800, kCoreInterfaceNames))
    std::fprintf(stderr, "[app] Interface/800 banks missing - 640 art at every size\n");

  newspaper_640 = assets::load_bmp(root, "Graphics/Interface/640/NEWSPAPER.bmp");
  load_interface_set(news_640, root, assets::InterfaceSet::k640, kNewsInterfaceNames, colours);
  newspaper_800 = assets::load_bmp(root, "Graphics/Interface/800/newspaper.bmp");
  load_interface_set(news_800, root, assets::InterfaceSet::k800, kNewsInterfaceNames, colours);

  headline_font = font_of(load_interface_640("SP_HEADLINE_FONT.spr"));
  title_font = font_of(load_interface_640("SP_TITLE_FONT.spr"));
  leader_font = font_of(load_interface_640("SP_LEADER_FONT.spr"));
  for (auto* font : {&headline_font, &title_font, &leader_font})
    if (*font) (*font)->spacing = 0;

  if (const auto p = resolved(root, "Sound/Click.raw")) click = load_raw_pcm(*p);
  if (const auto p = resolved(root, "Sound/NotValid.raw")) not_valid = load_raw_pcm(*p);
  if (const auto p = resolved(root, "Sound/IncommingMessage.raw")) incoming_message = load_raw_pcm(*p);

  if (const auto p = resolved(root, "Sound/Sound.dat"))
    if (auto bank = assets::load_sound_bank(*p); bank.ok) sound_bank = std::move(bank);
  if (sound_bank)
    std::printf("[app] Sound.dat: %zu clips @ %d Hz\n", sound_bank->clips.size(),
                static_cast<int>(sound_bank->sample_rate));

  if (people) {
    anim_sets.reserve(people->animations.size());
    for (const auto& animation : people->animations) {
      std::vector<AnimEntry> entries;
      entries.reserve(animation.size());
      for (const auto& direction : animation)
        entries.push_back(AnimEntry{static_cast<std::uint8_t>(direction.frames.size() % 256), direction.codes});
      anim_sets.push_back(std::move(entries));
    }
  }

  if (const auto text = read_text_logged(root, data::kEconomicsAssetsId, "Data\\economics.txt"))
    if (auto table = data::load_business_table(*text); table.ok) economics = std::move(table.rows);

  std::fflush(stdout);
  return true;
}

}  // namespace vyr::game
