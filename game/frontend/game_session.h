#pragma once
// The one object through which the application puts a game into its World:
// the boot game before any menu shows, PLAY of a catalogue key, CONTINUE of
// an own save, the load of an own save into the running game, the import of
// a scenario, tutorial or 1998 save, and the generation of a new city. Every
// flow replaces the World's content in place; the World itself lives as
// long as the application. Main thread only, between frames.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "citygen/generated_city.h"
#include "core/world/world.h"
#include "save/save_peek.h"
#include "save/save_stream.h"

namespace vyr::game {

class StreetRenderer;
class Commands;
struct AppAssets;
struct AppConfig;
class Settings;
class GameCatalogue;

// One gang leader's identity. An empty first name marks a blank identity.
struct LeaderIdentity {
  std::string first_name;
  std::string nickname;
  std::string last_name;
  std::uint8_t female = 0;
  std::int32_t ethnic_group = -1;  // 0..15, -1 none
  std::int32_t face = 0;           // 15-bit face code of the portrait

  bool blank() const { return first_name.empty(); }
  static LeaderIdentity none() { return {}; }
};

// The outcome of one start.
struct StartResult {
  bool ok = false;
  core::SaveView view;     // the camera stored with an own save
  bool from_save = false;  // restored from an own save
  bool loaded = false;     // a scenario, tutorial or 1998 save was imported
  std::string message;     // refusal text for the player (the city-size message only)
  std::string key;         // the catalogue key the started game now runs under
  bool replaced = false;   // failed after the running world had been replaced
  std::string error;       // last_error after a failed new city
};

// The labels of the opponents settings 0..3 (clamped).
const char* opponents_label(std::int32_t opponents);
// 80, 100 or 120 for the economy bands 0..2 (clamped).
std::int32_t economy_band_percent(std::int32_t band);
// Whether a game name read from an own save is one the catalogue makes:
// "New City #" and a 32-bit decimal seed, a plain scenario stem,
// "tutorial:" and a plain stem, or "save:" and a plain file name.
bool valid_stored_game_name(std::string_view name);

class GameSession {
 public:
  GameSession(core::World& world, Commands& commands, const std::filesystem::path& game_root,
              const AppAssets& assets, Settings& settings, const AppConfig& config);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // --- fields
  std::unique_ptr<StreetRenderer> renderer_index;  // the installed world's street renderer
  std::string game_name;                           // the catalogue key or "New City #<seed>"
  std::array<std::int32_t, 4> scroll_bounds{};     // left, top, right, bottom in pixels
  core::World& world;
  Commands& commands;
  const std::filesystem::path& game_root;
  const AppAssets& assets;
  Settings& settings;
  const AppConfig& config;
  std::int32_t world_serial = 0;  // raised each time a world replaces the running one
  std::string last_error;         // "Data", or the first economics table that failed
  bool citygen_dump_failed = false;  // a --dump-citygen file could not be written; the run ends with 1
  std::array<LeaderIdentity, 4> leaders{};
  const GameCatalogue* catalogue = nullptr;

  // The host-language probe (the system's by default) and the clock seed
  // source (the steady clock's low 32 bits with bit 31 cleared by default);
  // tests replace them.
  std::function<bool()> language_probe;
  std::function<std::uint32_t()> clock_seed;

  // --- start flows
  // The game before any menu shows; false is fatal for the application.
  bool boot();
  // PLAY of any catalogue key.
  StartResult start_key(const std::string& key, std::int32_t economy_band, std::int32_t opponents,
                        const std::string& leader_name);
  // CONTINUE, and the own saves of the load list.
  StartResult start_own_save(const std::string& path, std::int32_t economy_band, std::int32_t opponents,
                             const std::string& leader_name);
  // An own save of the running game loaded into it (the book's load page).
  // touched is set once the running world has begun to change; may be null.
  bool load_save_in_game(const std::string& path, core::SaveView* view, bool* touched);
  // Imports the scenario, tutorial or 1998 save of a catalogue key and
  // installs it.
  bool load_game_file(const std::string& key);
  // Installs the World that an import or a new city has just filled.
  void install_world(const std::string& name);
  // The configuration line on the simulation log.
  void log_scene_config(const char* tag) const;
  // leaders := the identities of the World's four gang bosses.
  void capture_leaders();
  // A file of the 1998 install read whole, or nothing.
  std::optional<std::vector<std::uint8_t>> read_game_file(const std::string& relative) const;

  // --- new-game setup
  // Generates a city and installs it as "New City #<seed>"; summary is the
  // save's when a saved city is regenerated.
  bool start_new_game(std::uint32_t seed, std::int32_t economy_band, std::int32_t opponents,
                      const std::string& leader_name, const core::SaveSummary* summary);
  // The World's references to the assets' static tables, its own copies of
  // the tables derived from the banks, and the German-host flag.
  void install_world_tables();

  // The generator's parameters of a new city, and its start options (the
  // short-game goals and the starting businesses) from the settings.
  core::CityParams new_game_params(std::uint32_t seed, std::int32_t economy_band, std::int32_t opponents,
                                   const std::string& leader_name, const core::SaveSummary* summary) const;
  core::GameSetup short_game_options(std::int32_t opponents) const;

  // The economy percentage of the World's imported economy record, or 100.
  std::int32_t imported_economy_percent() const;

 private:
  std::uint32_t clock_seed_now() const;
};

}  // namespace vyr::game
