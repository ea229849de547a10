#pragma once
// Everything the program takes from the installed 1998 game's folder, loaded
// once at start-up and read-only afterwards. Three files are core (the
// palette and the two location files); every other member is optional and
// stays absent, with its logged fallback, when its file is missing or
// refused.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/pcm_clip.h"
#include "core/law/crime_type.h"
#include "core/world/location_table.h"
#include "data/art/bmp.h"
#include "data/art/damage_bank.h"
#include "data/art/furniture_bank.h"
#include "data/art/heads.h"
#include "data/art/image.h"
#include "data/art/location_graphics.h"
#include "data/art/palette.h"
#include "data/art/people_bank.h"
#include "data/art/sprite.h"
#include "data/tables/action_table.h"
#include "data/tables/business_types.h"
#include "data/tables/constants.h"
#include "data/tables/name_pool.h"
#include "data/tables/small_tables.h"
#include "data/tables/sound_bank.h"
#include "present/font.h"

namespace vyr::game {

// One direction of one animation of the people bank, as the movement code
// needs it.
struct AnimEntry {
  std::uint8_t frame_count = 0;  // frames of the direction, modulo 256
  std::vector<std::uint8_t> codes;
};

// Interface banks of one folder by file name; a name is absent from the map
// when its bank was not loaded.
using InterfaceBanks = std::map<std::string, assets::SpriteBank, std::less<>>;

inline constexpr std::size_t kInterfaceBankCount = 23;
extern const std::array<const char*, kInterfaceBankCount> kInterfaceNames640;
extern const std::array<const char*, kInterfaceBankCount> kInterfaceNames800;
// The banks without which the book's clipboard and its 800 art are off.
extern const std::array<const char*, 5> kCoreInterfaceNames;
extern const std::array<const char*, 4> kNewsInterfaceNames;
inline constexpr std::size_t kMenuPictureCount = 11;
extern const std::array<const char*, kMenuPictureCount> kMenuPictureFiles;
// Positions in menu_pictures.
inline constexpr std::size_t kMainMenuPicture = 0;
inline constexpr std::size_t kChangeDetailsPicture = 6;

struct AppAssets {
  assets::Palette palette;
  std::optional<assets::TileSet> location_tiles;
  std::optional<assets::LocationGraphics> locations;
  std::optional<core::LocationTable> location_table;
  std::optional<assets::FurnitureBank> furniture;
  std::optional<assets::PeopleBank> people;
  std::optional<assets::SpriteBank> shadows;
  std::optional<assets::DamageBank> damage;
  std::optional<data::HitDamageTables> hit_damage;
  std::optional<std::vector<core::CrimeType>> crime;
  std::optional<data::GameConstants> constants;
  std::optional<data::IntGrid> business_suspicion;
  std::optional<data::CartTable> cart;
  std::optional<data::WeightedTable> char_generation;
  std::optional<data::HoodTable> hoods;
  std::optional<data::NamePool> names;
  std::optional<data::ActionTable> actions;
  std::optional<std::vector<data::BusinessType>> economics;
  std::vector<std::vector<AnimEntry>> anim_sets;
  std::optional<present::Font> text_font;
  std::optional<present::Font> text_font_800;
  std::optional<present::Font> tooltip_font;
  std::optional<present::Font> headline_font;
  std::optional<present::Font> title_font;
  std::optional<present::Font> leader_font;
  std::vector<std::string> tooltips;
  std::vector<std::string> help_topics;
  std::vector<std::string> last_week_report;
  std::array<std::optional<assets::BmpImage>, kMenuPictureCount> menu_pictures;
  std::optional<assets::SpriteBank> menu_buttons;
  std::optional<assets::SpriteBank> menu_flags;
  std::optional<assets::SpriteBank> sprites;
  std::optional<assets::HeadBank> heads_640;
  std::optional<assets::HeadBank> heads_800;
  std::optional<assets::HeadBank> hatless_heads_640;
  std::optional<assets::HeadBank> hatless_heads_800;
  std::optional<assets::SpriteBank> clock;
  std::optional<assets::SpriteBank> clock_buttons;
  std::optional<assets::SpriteBank> dots;
  std::optional<assets::SpriteBank> headquarters;
  std::optional<assets::SpriteBank> medmap_vehicles;
  std::optional<assets::SpriteBank> arrows;
  std::optional<assets::TileSet> medium_roofs;
  std::optional<assets::TileSet> medium_borders;
  std::optional<assets::TileSet> map_tiles;
  std::optional<assets::TileSet> eco_overlay;
  std::optional<assets::TileSet> low_borders;
  std::optional<assets::SpriteBank> buttons;
  std::optional<assets::SpriteBank> building_window;
  std::optional<assets::SpriteBank> window_icons;
  std::optional<assets::SpriteBank> tag_buttons;
  std::optional<assets::SpriteBank> message_buttons;
  InterfaceBanks ui_640;
  InterfaceBanks ui_800;
  std::optional<assets::BmpImage> newspaper_1024;
  std::optional<assets::SpriteBank> page_bottom_800;
  bool interface_640_complete = false;
  std::optional<assets::BmpImage> newspaper_640;
  std::optional<assets::BmpImage> newspaper_800;
  InterfaceBanks news_640;
  InterfaceBanks news_800;
  PcmClip click;
  PcmClip not_valid;
  PcmClip incoming_message;
  std::optional<assets::SoundBank> sound_bank;

  AppAssets() = default;
  AppAssets(const AppAssets&) = delete;
  AppAssets& operator=(const AppAssets&) = delete;

  // Fills every member from the game folder in a fixed order, logging each
  // fallback. False when a core file could not be read or decoded (what was
  // filled so far stays). Called once.
  bool load(const std::filesystem::path& game_root);

  // The registry entry's file under the game root, read with the twin
  // ".txt"/".xtx" fallback; on failure "[app] <error text>" on standard
  // error and nothing.
  static std::optional<std::vector<std::uint8_t>> read_logged(const std::filesystem::path& game_root,
                                                              std::uint32_t id, const char* relative);
  static std::optional<std::string> read_text_logged(const std::filesystem::path& game_root, std::uint32_t id,
                                                     const char* relative);

  // A bank of "Graphics/Interface/640/" or ".../800/" decoded with the game
  // palette; absent when the file does not resolve or is refused.
  std::optional<assets::SpriteBank> load_interface_640(std::string_view file_name) const;
  std::optional<assets::SpriteBank> load_interface_800(std::string_view file_name) const;

 private:
  std::filesystem::path root_;
};

// The bank of a file name in an interface folder's banks, or null.
const assets::SpriteBank* interface_bank(const InterfaceBanks& banks, std::string_view file_name);

}  // namespace vyr::game
