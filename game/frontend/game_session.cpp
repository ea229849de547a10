/*
 * Starts and replaces the running game: a generated city, a scenario, a tutorial, a 1998 save or
 * an own save. A key or path is checked, a base world is generated or imported into the shared
 * world, and install_world then rebuilds the street renderer, the scroll bounds and the game name.
 * An own save goes through the same steps, because its state is laid over a base world that must
 * be made first from the stored name. Economy and opponents are set through the commands object,
 * after the base is in place. world_serial counts replaced worlds, so a caller can tell a refused
 * start from one that already cost the old game.
 */
#include "game/frontend/game_session.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <utility>

#include "app/app_config.h"
#include "app/settings.h"
#include "citygen/city_builder.h"
#include "citygen/install_city.h"
#include "citygen/new_world.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "data/import/dat_codec.h"
#include "data/import/dat_sections.h"
#include "data/import/save_summary.h"
#include "data/import/world_import.h"
#include "data/tables/economic_model.h"
#include "data/tables/text_table.h"
#include "game/assets/app_assets.h"
#include "game/citygen/citygen_dump.h"
#include "game/frontend/game_catalogue.h"
#include "platform/data_path.h"
#include "platform/system_language.h"
#include "present/street/street_renderer.h"
#include "save/save_world.h"

namespace vyr::game {
namespace {

// Own saves from this format version on keep the player's colour slot.
constexpr std::int32_t kColourSavedFromVersion = 104;

bool starts_with(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// The decimal number at the start of the text, 0 when there is none; false
// when it does not fit in 32 bits.
bool leading_seed(std::string_view text, std::uint32_t& seed) {
  // The sum is kept in 64 bits, so one digit too many is seen before it wraps: 4294967295 passes,
  // 4294967296 returns false. The seed is then still the 0 set here, and the early return also
  // bounds the loop on long digit runs.
  std::uint64_t value = 0;
  seed = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > 0xFFFFFFFFull) return false;
  }
  seed = static_cast<std::uint32_t>(value);
  return true;
}

// A name that stays inside its folder: not empty, not "." or "..", no
// separator, drive letter or NUL.
bool plain_name(std::string_view name) {
  // The name is put into a path between a fixed folder and an ending, so one separator or ".."
  // would lead out of that folder. Refusing ':' also turns away any name that still carries a
  // catalogue prefix such as "save:".
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

// The seed of a stored "New City #" name, 0 for any other name.
std::uint32_t new_city_seed(std::string_view name) {
  // 0 doubles as the refusal: "New City #0" and a number past 32 bits both give 0, and the callers
  // that load saves do not generate a city from it.
  if (!starts_with(name, kNewCityPrefix)) return 0;
  std::uint32_t seed = 0;
  if (!leading_seed(name.substr(kNewCityPrefix.size()), seed)) return 0;
  return seed;
}

std::int32_t clamp_setting(const Settings& settings, std::string_view key, std::int32_t fallback, std::int32_t lo,
                           std::int32_t hi) {
  // A setting outside its range is pulled to the nearest end, so a DEFAULT_HOODS of 50 with the
  // range 6 to 10 gives 10. std::clamp needs lo to be no greater than hi.
  return std::clamp(settings.get_int(key, fallback), lo, hi);
}

std::int32_t human_gang_index(const core::World& world) {
  // The first gang flagged as human wins; -1 means that there is none, which callers must test
  // before they use the result as an index.
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    if (world.gangs[g].human != 0) return static_cast<std::int32_t>(g);
  }
  return -1;
}

void rebuild_outlines(core::World& world) {
  // The outlines depend on the map and on which gang is the player's, so they are made again after
  // either may have changed. Without a city map this does nothing; without a human gang, -1 is
  // passed on.
  if (core::CellMap* map = world.city_map()) core::CellMap::rebuild_territory_outlines(*map, human_gang_index(world));
}

template <typename T>
const T* optional_ptr(const std::optional<T>& value) {
  // The pointer borrows from the optional and is good only while that optional keeps its value; an
  // empty one gives null.
  return value ? &*value : nullptr;
}

// The part of the key after its prefix.
std::string rest_of(const std::string& key, std::string_view prefix) { return key.substr(prefix.size()); }

}  // namespace

const char* opponents_label(std::int32_t opponents) {
  static const char* const kLabels[4] = {"Passive", "Normal", "Aggressive", "Random"};
  // Out-of-range levels are clamped before the lookup, so -1 reads "Passive" and 7 reads "Random".
  return kLabels[std::clamp(opponents, 0, 3)];
}

std::int32_t economy_band_percent(std::int32_t band) {
  static const std::int32_t kPercents[3] = {80, 100, 120};
  // Band 0 is 80 percent, 1 is 100 and 2 is 120; anything outside takes the nearest band.
  return kPercents[std::clamp(band, 0, 2)];
}

// The stored name decides which base world an own save is laid over, so it is checked before it
// can reach a path or the generator. An own save may rest on a generated city, a tutorial, a 1998
// save or a bare scenario, but not on a "new:" key or on another own save.
bool valid_stored_game_name(std::string_view name) {
  if (starts_with(name, kNewCityPrefix)) {
    const std::string_view digits = name.substr(kNewCityPrefix.size());
    // Ten digits are the longest a 32-bit seed can have. The length alone is not enough:
    // 9999999999 has ten digits and is refused by leading_seed below.
    if (digits.empty() || digits.size() > 10) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    std::uint32_t seed = 0;
    return leading_seed(digits, seed);
  }
  if (starts_with(name, kTutorialPrefix)) return plain_name(name.substr(kTutorialPrefix.size()));
  if (starts_with(name, kSavePrefix)) return plain_name(name.substr(kSavePrefix.size()));
  if (starts_with(name, kNewPrefix) || starts_with(name, kOwnSavePrefix)) return false;
  return plain_name(name);
}

GameSession::GameSession(core::World& world_, Commands& commands_, const std::filesystem::path& game_root_,
                         const AppAssets& assets_, Settings& settings_, const AppConfig& config_)
    : world(world_),
      commands(commands_),
      game_root(game_root_),
      assets(assets_),
      settings(settings_),
      config(config_) {
  // The probe is a replaceable callable; install_world_tables asks it each time tables are
  // installed and takes an empty one as "not German".
  language_probe = [] { return platform::system_language_is_german(); };
}

GameSession::~GameSession() = default;

std::uint32_t GameSession::clock_seed_now() const {
  // Both sources are cut to 31 bits, so the seed also fits a signed 32-bit value. The result may
  // still be 0, which new_game_params turns into 1.
  if (clock_seed) return clock_seed() & 0x7FFFFFFFu;
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) & 0x7FFFFFFFu);
}

std::int32_t GameSession::imported_economy_percent() const {
  // A world without its own economy record counts as 100 percent. That covers generated cities
  // too, since start_new_game clears the record.
  return world.imported_economy ? world.imported_economy->economy_percent : 100;
}

void GameSession::log_scene_config(const char* tag) const {
  const std::int32_t opponents = world.setup.values[2];
  core::sim_log("config[%s]: scene '%s' opponents %d (%s) economy %d%%", tag, game_name.c_str(), opponents,
                opponents_label(opponents), world.economy_percent);
}

bool GameSession::boot() {
  // Command-line values outrank the settings here. A given seed is used as it stands, and 0 asks
  // the clock for one; economy band 1 stands for 100 percent.
  if (config.new_game != 0) {
    std::uint32_t seed = config.seed;
    if (seed == 0) seed = clock_seed_now();
    const std::int32_t opponents = config.ai >= 0 ? std::min(config.ai, 3)
                                                  : clamp_setting(settings, "DEFAULT_OPPONENTS", 1, 0, 3);
    if (!start_new_game(seed, 1, opponents, std::string(), nullptr)) return false;
  } else {
    if (!load_game_file(config.scene)) return false;
    // A loaded file starts with its own economy and passive opponents. The opponents level from
    // the configuration, if there is one, must come after this or it would be put back to 0.
    commands.set_economy({imported_economy_percent()});
    commands.set_opponents({0});
  }
  if (config.ai >= 0) commands.set_opponents({config.ai});
  log_scene_config("boot");
  return true;
}

std::optional<std::vector<std::uint8_t>> GameSession::read_game_file(const std::string& relative) const {
  data::TextFile file = data::load_text_file(game_root, relative);
  // Any status but kRead becomes an empty optional, which load_game_file reports as unreadable.
  // The text is handed on byte for byte, since the file is binary data.
  if (file.status != data::kRead) return std::nullopt;
  return std::vector<std::uint8_t>(file.text.begin(), file.text.end());
}

// Reads, decodes and imports one file as the new base world. The steps up to the import work on
// local data, so an unreadable or corrupt file returns false with the old world and game name
// still in place. Own saves and generated cities are not accepted here; they go through
// start_own_save and start_new_game.
bool GameSession::load_game_file(const std::string& key) {
  const bool original_save = starts_with(key, kSavePrefix);
  const bool tutorial = starts_with(key, kTutorialPrefix);
  std::optional<std::vector<std::uint8_t>> bytes;
  // A key names a file inside its folder only.
  const std::string name = original_save ? rest_of(key, kSavePrefix) : tutorial ? rest_of(key, kTutorialPrefix) : key;
  if (plain_name(name) && !starts_with(key, kNewPrefix) && !starts_with(key, kOwnSavePrefix)) {
    if (original_save) {
      bytes = read_data_file(game_root, "Saved Games/" + name);
    } else if (tutorial) {
      bytes = read_game_file("Tutorials\\" + name + ".dat");
    } else {
      bytes = read_game_file("Scenarios\\" + name + ".dat");
    }
  }
  if (!bytes) {
    std::fprintf(stderr, "[app] cannot read %s\n", key.c_str());
    return false;
  }

  std::vector<data::DatSection> sections;
  // The decoder and the section splitter report damaged data by throwing. Catching it here turns a
  // bad file into a plain failed load, before the world is touched.
  try {
    const std::vector<std::uint8_t> decoded = data::dat_decode(*bytes);
    data::split_sections(decoded, sections);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[app] corrupt scenario %s: %s\n", key.c_str(), e.what());
    return false;
  }

  // Saves and tutorials are expected in the save dialect (1), bare scenarios in the scenario
  // dialect (0). The content has the last word: a tutorial that sniffs as 0 is imported as a
  // scenario and may get an objective text below.
  const std::uint8_t expected = (original_save || tutorial) ? 1 : 0;
  const std::uint8_t dialect = core::sniff_original_dialect(sections, expected);
  if (dialect != expected) {
    std::printf("[app] %s: dialect sniff says %s-dialect, routing so\n", key.c_str(),
                dialect == 1 ? "save" : "scenario");
  }

  install_world_tables();
  // A refused map leaves the running game as it was: only a completed
  // import counts as a replaced world.
  if (!core::import_original(world, sections, dialect) || world.city_map() == nullptr) {
    std::fprintf(stderr, "[app] world load failed for %s\n", key.c_str());
    return false;
  }
  // Counted after the import has succeeded, so callers that compare world_serial see no
  // replacement for a file refused earlier. The tutorial mark is cleared for every file; start_key
  // sets it again once a tutorial has loaded.
  world_serial += 1;
  world.tutorial = 0;

  if (dialect == 1) {
    // Runs for tutorials in the save dialect as well; only the console line below is kept to real
    // 1998 saves.
    core::after_original_save_import(world);
    if (original_save) {
      const core::GangRecord* human = nullptr;
      for (const core::GangRecord& g : world.gangs) {
        if (g.human != 0) {
          human = &g;
          break;
        }
      }
      std::printf(
          "[import] %s: week %u, human gang '%s' $%lld, mayor %d (retail runtime overlay incl. "
          "ledger/history/RNG; saves forward as VYRS)\n",
          key.c_str(), world.week, human ? human->name.c_str() : "",
          static_cast<long long>(human ? human->cash : 0), static_cast<int>(world.city_hall.mayor));
    }
  }

  // The file's own economy section, when it had one, is the game's
  // imported economy record.
  if (world.economic_model) {
    // The record is either set from this file or cleared, so the percentage of the game before
    // cannot leak into imported_economy_percent.
    world.imported_economy = core::ImportedEconomy{world.economic_model->economy_percent};
  } else {
    world.imported_economy.reset();
  }

  std::optional<std::string> objective;
  // The description in the scenario list comes before the text in the file's own header, and with
  // neither the objective stays empty. For the save dialect it is emptied too, which drops the
  // objective of the game before.
  if (dialect == 0) {
    const data::ScenarioListEntry* entry = nullptr;
    if (catalogue != nullptr && catalogue->scenario_info) entry = data::find_dat_entry(*catalogue->scenario_info, key);
    if (entry != nullptr) {
      objective = entry->description;
    } else if (world.scenario_header.has_text) {
      objective = world.scenario_header.text;
    }
  }
  world.objective_text = std::move(objective);

  install_world(key);
  return true;
}

// The last step of every new base world, generated or imported. The renderer index holds pointers
// into the world and the assets, so it has to be built again once the map is replaced, and both
// must outlive it.
void GameSession::install_world(const std::string& name) {
  const core::CellMap* map = world.city_map();
  // The new index is in place before the old one goes.
  auto index = std::make_unique<StreetRenderer>(map, optional_ptr(assets.location_tiles),
                                                optional_ptr(assets.locations));
  index->furniture = optional_ptr(assets.furniture);
  index->people = optional_ptr(assets.people);
  index->shadows = optional_ptr(assets.shadows);
  index->damage = optional_ptr(assets.damage);
  // These are addresses inside the world, not copies: the index sees later changes to entities and
  // fires without being told. The mask pointer is raw, so its storage must not move while this
  // index is in use.
  index->entities = &world.entities;
  index->fire_list = &world.fire;
  index->pavement_masks = world.movement.pavement_quadrants.data();
  index->cut_away = true;
  renderer_index = std::move(index);

  world.reanchor_systems();

  // Taken from the new index, since the bounds belong to the new map; reading them before the swap
  // would give those of the old city.
  const ScrollBounds bounds = renderer_index->scroll_bounds();
  scroll_bounds = {bounds.left, bounds.top, bounds.right, bounds.bottom};

  rebuild_outlines(world);
  // load_save_in_game compares this name with the one stored in a save, so it must be the name the
  // base was made from.
  game_name = name;

  std::printf("[app] %s: %ux%u blocks, %zu cells, %zu gangs, %zu entities%s\n", name.c_str(),
              map ? map->blocks_w : 0u, map ? map->blocks_h : 0u, map ? map->cells.size() : std::size_t{0},
              world.gangs.size(), world.entities.entities.size(),
              world.imported_economy ? "" : " (no section-1 economy)");
  for (const core::GangRecord& g : world.gangs) {
    std::printf("[app]   gang '%s' HQ %d,%d%s\n", g.name.c_str(), g.hq_x, g.hq_y, g.human != 0 ? " (human)" : "");
  }
}

void GameSession::capture_leaders() {
  // Walks the leader slots, not the gangs: a slot without a gang, or whose gang has no boss names,
  // is reset to none, so no leader of an earlier game stays behind.
  for (std::size_t i = 0; i < leaders.size(); ++i) {
    core::BossIdentity boss;
    if (i < world.gangs.size() && world.boss_names(i, boss)) {
      leaders[i] = {boss.first_name, boss.nickname, boss.last_name, static_cast<std::uint8_t>(boss.female ? 1 : 0),
                    boss.name_group, static_cast<std::int32_t>(boss.face)};
    } else {
      leaders[i] = LeaderIdentity::none();
    }
  }
}

// Turns a catalogue key into a running game, with one branch each for "new:", "vyrsave:" and the
// files of the install. The band, opponents and leader name matter to the first two; an install
// file brings its own economy and starts with opponents at 0.
StartResult GameSession::start_key(const std::string& key, std::int32_t economy_band, std::int32_t opponents,
                                   const std::string& leader_name) {
  StartResult result;
  result.key = key;

  if (key.size() >= kNewPrefix.size() && starts_with(key, kNewPrefix)) {
    std::uint32_t seed = 0;
    // "new:random" has no leading digits and a number that is too large is refused, so both end as
    // 0, as does "new:0". Then the configured seed is tried, and last the clock.
    if (!leading_seed(std::string_view(key).substr(kNewPrefix.size()), seed)) seed = 0;
    if (seed == 0) seed = config.seed;
    if (seed == 0) seed = clock_seed_now();
    result.ok = start_new_game(seed, economy_band, opponents, leader_name, nullptr);
    if (!result.ok) result.error = last_error;
    // The key is given back with the seed really asked for, so "new:random" comes back as, say,
    // "new:12345" and the same city can be started again.
    result.key = std::string(kNewPrefix) + std::to_string(seed);
    return result;
  }

  if (starts_with(key, kOwnSavePrefix)) {
    const std::string path = "saves/" + rest_of(key, kOwnSavePrefix);
    // With an unfit file name the result stays as it was made, with ok false, and falls into the
    // failure report below. start_own_save fills the key on success only, so the caller's key is
    // put back there.
    if (plain_name(rest_of(key, kOwnSavePrefix))) result = start_own_save(path, economy_band, opponents, leader_name);
    if (!result.ok) {
      result.key = key;
      std::printf("[menu] LOAD FAILED <- %s%s%s\n", path.c_str(), result.message.empty() ? "" : " | ",
                  result.message.c_str());
    }
    return result;
  }

  result.ok = result.loaded = load_game_file(key);
  if (!result.ok) return result;
  const bool tutorial = starts_with(key, kTutorialPrefix);
  const bool original_save = starts_with(key, kSavePrefix);
  if (tutorial || original_save) {
    // A tutorial brings its own rival leaders, but the player keeps the identity chosen before:
    // capture_leaders overwrites all slots, so slot 0 is saved first and put back after.
    const LeaderIdentity player = leaders[0];
    capture_leaders();
    if (tutorial) leaders[0] = player;
  }
  // The leaders go back into the world for scenarios and tutorials. A 1998 save is left out, as
  // its bosses are the ones just captured from it.
  if (!original_save) {
    for (std::size_t i = 0; i < leaders.size(); ++i) {
      const LeaderIdentity& l = leaders[i];
      world.set_boss_names(i, l.first_name, l.nickname, l.last_name, l.female,
                           static_cast<std::uint8_t>(l.ethnic_group),
                           static_cast<std::uint32_t>(l.face));
    }
  }
  // Must follow load_game_file, which sets the mark to 0.
  if (tutorial) world.tutorial = 1;
  commands.set_economy({imported_economy_percent()});
  commands.set_opponents({0});
  return result;
}

// Loads an own save in two layers: first the base world its stored name calls for, then the saved
// state on top. If the state does not fit that base, the base is made once more in another format
// and the state tried again. A failed result still tells, through replaced, whether the old game
// is gone.
StartResult GameSession::start_own_save(const std::string& path, std::int32_t economy_band, std::int32_t opponents,
                                        const std::string& leader_name) {
  StartResult result;
  std::string stored;
  std::uint32_t week = 0, stored_w = 0, stored_h = 0;
  // The header, the name and the whole file are checked before anything is changed, so a save
  // refused here costs the running game nothing.
  if (!core::peek_save_header(path, &stored, &week, &stored_w, &stored_h)) return result;
  if (!valid_stored_game_name(stored)) return result;
  if (!core::verify_save_file(path)) return result;

  core::SaveSummary summary;
  core::read_save_summary(path, summary);
  // Remembered so that any failure below can tell whether a base was put in. A base that fails
  // early leaves the number alone; one that fails in the install step of start_new_game has
  // already raised it.
  const std::int32_t s0 = world_serial;
  const std::uint32_t seed = new_city_seed(stored);
  const bool new_city = starts_with(stored, kNewCityPrefix);

  if (new_city) {
    // The summary goes along so that the city is regenerated with the saved leader, setup and
    // format rules, not with the player's present choices. The caller's band and opponents serve
    // only where the save has no setup block.
    if (seed == 0 || !start_new_game(seed, economy_band, opponents, leader_name, &summary)) {
      result.replaced = world_serial != s0;
      result.error = last_error;
      return result;
    }
  } else {
    // Set before the import, so the base is loaded with the save's format version already in the
    // world.
    world.base_format = summary.version;
    if (!load_game_file(stored)) {
      result.replaced = world_serial != s0;
      return result;
    }
  }

  bool loaded = core::load_world_state(world, stored, path, &result.view);
  bool base_lost = false;
  if (!loaded) {
    // The second try for a city from before version 93. The copy of the summary claims the current
    // format version, so the before_v flags and the source of the leader's names are worked out
    // anew, while the saved setup and garages stay the same.
    if (new_city && core::save_older_than_v93(summary)) {
      core::SaveSummary current = summary;
      current.version = static_cast<std::int32_t>(core::save_format_version());
      if (start_new_game(seed, economy_band, opponents, leader_name, &current)) {
        loaded = core::load_world_state(world, stored, path, &result.view);
      } else {
        base_lost = true;
      }
    } else if (!new_city && summary.version != 0) {
      // The second try for a file base uses a fixed format: a version 100 save is tried again with
      // 0, a version 130 save with 118. A summary without a version gets no second try.
      world.base_format = summary.version < 119 ? 0 : 118;
      if (load_game_file(stored)) {
        loaded = core::load_world_state(world, stored, path, &result.view);
      } else {
        base_lost = true;
      }
    }
  }

  if (loaded) {
    rebuild_outlines(world);
    capture_leaders();
    result.ok = true;
    result.from_save = true;
    // A generated city goes back to its catalogue form, "New City #123" to "new:123"; the other
    // stored names already are keys.
    result.key = new_city ? std::string(kNewPrefix) + stored.substr(kNewCityPrefix.size()) : stored;
    std::int32_t economy;
    // With a setup block the loaded world holds the right percentage. Without one, the value must
    // come from whatever made the base: the caller's band for a generated city, the file's record
    // for the others.
    if (summary.has_setup) {
      economy = world.economy_percent;
    } else if (new_city) {
      // No setup block: the city was regenerated with the caller's band.
      economy = economy_band_percent(economy_band);
    } else {
      economy = imported_economy_percent();
    }
    commands.set_economy({economy});
    commands.set_opponents({summary.has_setup ? world.setup.values[2] : opponents});
    return result;
  }

  result.replaced = world_serial != s0;
  const core::CellMap* map = world.city_map();
  // The map here is that of the last base installed, so a differing stored size explains why the
  // state did not fit. A stored size with a width of 0 counts as unknown and gives no message.
  if (map != nullptr && stored_w != 0 && (stored_w != map->blocks_w || stored_h != map->blocks_h)) {
    // Only a generated city of a size the generator makes can be had by a
    // relaunch; any other size means the file is damaged.
    const auto generated = [](std::uint32_t n) {
      return n >= static_cast<std::uint32_t>(core::CityBuilder::kMinSize) &&
             n <= static_cast<std::uint32_t>(core::CityBuilder::kMaxSize);
    };
    const std::string size = std::to_string(stored_w) + "x" + std::to_string(stored_h);
    if (new_city && generated(stored_w) && generated(stored_h)) {
      result.message = "SAVE IS A " + size + " CITY - THIS SESSION GENERATES " + std::to_string(map->blocks_w) +
                       "x" + std::to_string(map->blocks_h) + " (RELAUNCH WITH --map-w/--map-h TO LOAD)";
    } else {
      result.message = "SAVE IS DAMAGED (CITY SIZE " + size + ")";
    }
  }
  // last_error belongs to start_new_game, so it is passed on only when the second generation was
  // what failed.
  if (new_city && base_lost) result.error = last_error;
  return result;
}

// Loads a save from within a running game, and only one made in the same game. It follows the same
// two layers as start_own_save, but the fallback economy, opponents and leader name come from the
// present game.
bool GameSession::load_save_in_game(const std::string& path, core::SaveView* view, bool* touched) {
  if (touched != nullptr) *touched = false;
  std::string stored;
  std::uint32_t week = 0;
  if (!core::peek_save_header(path, &stored, &week)) return false;
  if (stored != game_name || !valid_stored_game_name(stored)) return false;
  if (!core::verify_save_file(path)) return false;

  // Read before the base is rebuilt, because generating or importing overwrites all of them. The
  // gang's name is copied for the same reason: the gang records are replaced.
  const std::int32_t economy = world.economy_percent;
  const std::int32_t opponents = world.setup.values[2];
  const std::int32_t band = std::clamp(world.economy_band, 0, 2);
  const std::int32_t human = human_gang_index(world);
  const std::string human_name = human >= 0 ? world.gangs[static_cast<std::size_t>(human)].name : std::string();
  const std::int32_t colour_slot = human >= 0 ? world.gangs[static_cast<std::size_t>(human)].colour & 3 : -1;

  core::SaveSummary summary;
  core::read_save_summary(path, summary);

  const bool new_city = starts_with(stored, kNewCityPrefix);
  const std::uint32_t seed = new_city_seed(stored);
  if (new_city) {
    // Set before the attempt, so it says that a rebuild was begun, even when that rebuild then
    // fails. A false here means the running game was not touched.
    if (touched != nullptr) *touched = seed != 0;
    if (seed == 0 || !start_new_game(seed, band, opponents, human_name, &summary)) return false;
  } else {
    if (touched != nullptr) *touched = true;
    world.base_format = summary.version;
    if (!load_game_file(stored)) return false;
  }

  bool loaded = core::load_world_state(world, game_name, path, view);
  if (!loaded) {
    if (new_city && core::save_older_than_v93(summary)) {
      core::SaveSummary current = summary;
      current.version = static_cast<std::int32_t>(core::save_format_version());
      if (start_new_game(seed, band, opponents, human_name, &current)) {
        loaded = core::load_world_state(world, game_name, path, view);
        if (loaded) rebuild_outlines(world);
      }
    } else if (!new_city && summary.version != 0) {
      world.base_format = summary.version < 119 ? 0 : 118;
      if (load_game_file(stored)) loaded = core::load_world_state(world, game_name, path, view);
    }
  }

  // The base is in place whether or not the state loaded.
  const bool restored = loaded && summary.has_setup;
  // Making the base has set its own economy and opponents. They are replaced by the saved values
  // when the state brought a setup block, and otherwise by those the game had before the load.
  commands.set_economy({restored ? world.economy_percent : economy});
  commands.set_opponents({restored ? world.setup.values[2] : opponents});
  // A regenerated city also gives the player back the colour slot he had,
  // unless a state new enough to hold it restored it.
  if (colour_slot >= 0 && new_city && !(loaded && summary.version >= kColourSavedFromVersion)) {
    commands.set_player_colour({static_cast<std::uint32_t>(colour_slot)});
  }

  if (loaded) capture_leaders();
  return loaded;
}

core::CityParams GameSession::new_game_params(std::uint32_t seed, std::int32_t economy_band, std::int32_t opponents,
                                             const std::string& leader_name,
                                             const core::SaveSummary* summary) const {
  // The setup block counts only together with an identity, so a summary without one falls back to
  // the caller's band, opponents and leader name and to the settings for cash and crew.
  const bool valid = summary != nullptr && summary->has_identity;
  const bool setup_block = valid && summary->has_setup;
  core::CityParams params;
  params.width = config.map_w;
  params.height = config.map_h;
  // Seed 0 becomes 1. The game is later named after params.seed, so the stored name holds the seed
  // really used.
  params.seed = seed == 0 ? 1 : seed;
  params.economy_band = std::clamp(setup_block ? summary->economy_band : economy_band, 0, 2);
  params.opponents_ai = std::clamp(setup_block ? summary->opponents_level : opponents, 0, 3);
  params.leader_name = valid && !summary->player_gang_name.empty() ? summary->player_gang_name : leader_name;
  if (summary != nullptr) {
    // These flags make the generator follow the rules of the save's time, so that the city comes
    // out as the one the state was saved from. Without a summary they keep their defaults.
    params.before_v80 = core::save_older_than_v80(*summary);
    params.before_v88 = core::save_older_than_v88(*summary);
    params.before_v91 = core::save_older_than_v91(*summary);
    params.before_v93 = core::save_older_than_v93(*summary);
    params.before_v105 = core::save_older_than_v105(*summary);
    params.before_v139 = core::save_older_than_v139(*summary);
    params.before_v108 = core::save_older_than_v108(*summary);
  }
  // The boss comes from one of three places: the player's slot 0 for a new game or a summary
  // without a version, the summary itself from version 88 on, and for older saves just a name
  // group of -1 with the other boss fields left at their defaults.
  if (summary == nullptr || summary->version == 0) {
    const LeaderIdentity& l = leaders[0];
    params.boss_first_name = l.first_name;
    params.boss_nickname = l.nickname;
    params.boss_last_name = l.last_name;
    params.boss_female = l.female;
    params.boss_name_group = l.ethnic_group;
    params.boss_look = l.face;
  } else if (summary->version >= 88) {
    params.boss_first_name = summary->leader_first_name;
    params.boss_nickname = summary->leader_nickname;
    params.boss_last_name = summary->leader_last_name;
    params.boss_female = summary->leader_sex_flag ? 1 : 0;
    params.boss_name_group = summary->leader_appearance;
    params.boss_look = 0;
  } else {
    params.boss_name_group = -1;
  }
  // The saved city's own setup block wins over the player's settings.
  params.starting_cash = clamp_setting(settings, "DEFAULT_MONEY", 6000, 3000, 10000);
  params.crew_size = clamp_setting(settings, "DEFAULT_HOODS", 6, 6, 10);
  if (setup_block) {
    params.starting_cash = summary->starting_cash;
    params.crew_size = summary->starting_crew;
  }
  return params;
}

core::GameSetup GameSession::short_game_options(std::int32_t opponents) const {
  core::GameSetup options;
  options.opponents() = std::clamp(opponents, 0, 3);
  const std::int32_t game_type = clamp_setting(settings, "DEFAULT_GAMETYPE", 0, 0, 3);
  // With game type 0 the three short-game targets keep the defaults of GameSetup; the territory
  // setting below applies to every type.
  if (game_type != 0) {
    options.game_type = game_type;
    options.short_game_territory = clamp_setting(settings, "DEFAULT_SGTERRITORY", 100, 100, 500);
    options.wealth_target = clamp_setting(settings, "DEFAULT_SGWEALTH", 100000, 100000, 500000);
    options.final_value = clamp_setting(settings, "DEFAULT_SGPOWER", 20, 20, 100);
  }
  options.values[5] = clamp_setting(settings, "DEFAULT_TERRITORY", 1, 1, 10);
  return options;
}

// Generates a city and installs it as the new base world. The economic model and the city are made
// first, so a missing folder, bad tables or a failed generation leave the old city in place,
// though the world's lookup tables may already have been set. last_error names the missing folder
// or file, and stays empty for the other failures.
bool GameSession::start_new_game(std::uint32_t seed, std::int32_t economy_band, std::int32_t opponents,
                                 const std::string& leader_name, const core::SaveSummary* summary) {
  last_error.clear();
  const std::optional<std::filesystem::path> data_dir = resolve_data_path(game_root, "Data");
  if (!data_dir) {
    std::fprintf(stderr, "[app] new-game: no Data dir\n");
    last_error = "Data";
    return false;
  }
  const std::string data_folder = data_dir->string();

  data::LoadReport report;
  data::EconomicModel model = data::load_economic_model(data_folder, &report);
  if (!model.ok) {
    std::string message = report.summary;
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::fprintf(stderr, "[app] new-game: economics tables failed - %s\n", message.c_str());
    for (const std::string& line : report.messages) std::fprintf(stderr, "[app] new-game: %s\n", line.c_str());
    last_error = report.path;
    return false;
  }

  std::vector<std::string> avenues, streets;
  core::read_street_tables(data_folder, avenues, streets);

  const bool valid = summary != nullptr && summary->has_identity;
  core::CityParams params = new_game_params(seed, economy_band, opponents, leader_name, summary);

  // Must come before the next lines: it fills world.appearance, which the generator then borrows
  // by pointer. The pointer is passed only when all three lists have entries.
  install_world_tables();
  const core::AppearanceTables& heads = world.appearance;
  if (!heads.classes.empty() && !heads.looks.empty() && !heads.sprite_sets.empty()) params.appearance_tables = &heads;

  std::optional<core::GeneratedCity> city;
  // Without a location table no generation is tried and the empty city is reported as a failure.
  // The other tables may be missing and are then passed as null.
  if (assets.location_table) {
    core::populate_new_world(city, params, model, *assets.location_table, optional_ptr(assets.names), avenues,
                             streets, optional_ptr(assets.constants), optional_ptr(assets.char_generation),
                             optional_ptr(assets.crime), optional_ptr(assets.business_suspicion));
  }
  if (!city) {
    std::fprintf(stderr, "[app] new-game: generation failed\n");
    return false;
  }

  const core::GeneratedCity& c = *city;
  std::printf(
      "[citygen] seed %u: %dx%d, layout %d (river %d rail %d), aveC {%d,%d,%d,%d} aveR {%d,%d,%d,%d}, centre "
      "(%d,%d), %zu POIs, %d district blocks, %d masters, %zu road vertices\n",
      params.seed, params.width, params.height, c.layout, c.has_river, c.has_rail, c.avenue_columns[0],
      c.avenue_columns[1], c.avenue_columns[2], c.avenue_columns[3], c.avenue_rows[0], c.avenue_rows[1],
      c.avenue_rows[2], c.avenue_rows[3], c.centre_x, c.centre_y, c.pois.size(), c.district_blocks,
      c.business_masters, c.road_vertices.size());

  // A failed dump is only noted in a flag; the game starts all the same.
  if (!config.dump_citygen.empty() && !dump_citygen(config.dump_citygen, params, c)) citygen_dump_failed = true;

  const core::GameSetup options = short_game_options(params.opponents_ai);
  if (options.game_type != 0) {
    std::printf("[citygen] short game type %d (blocks %d / assets %lld / weeks %d)\n", options.game_type,
                options.short_game_territory, static_cast<long long>(options.wealth_target), options.final_value);
  }

  install_world_tables();

  // Stays empty for a new game; a saved identity hands its four garage counts to the install, so
  // the regenerated city gets them back.
  std::optional<std::array<std::int32_t, 4>> garages;
  if (valid) {
    garages = std::array<std::int32_t, 4>{summary->garage_cars[0], summary->garage_cars[1], summary->garage_cars[2],
                                          summary->garage_cars[3]};
    std::printf("[app] regen identity (v24): leader '%s', garages %d/%d/%d/%d\n", params.leader_name.c_str(),
                (*garages)[0], (*garages)[1], (*garages)[2], (*garages)[3]);
    if (summary->has_setup) {
      std::printf("[app] regen identity (v62): economy band %d, opponents AI %d, cash %d, crew %d\n",
                  params.economy_band, params.opponents_ai, params.starting_cash, params.crew_size);
    }
  }

  // Raised before the install, unlike in load_game_file: from here on the old world counts as
  // lost, even if the install fails.
  world_serial += 1;
  const bool built = core::install_generated_city(world, *city, options, garages);
  // c refers into this city, so nothing after this line may use it; the parameters are separate
  // and are still read below.
  core::GeneratedCity::reset(city);
  if (!built || world.city_map() == nullptr) {
    std::fprintf(stderr, "[app] new-game: world install failed\n");
    return false;
  }
  // Kept in the world because load_save_in_game later reads the band from here to regenerate the
  // city. The imported economy, objective and tutorial mark belong to the game before and are
  // cleared.
  world.economy_band = params.economy_band;
  world.starting_cash = params.starting_cash;
  world.starting_crew = params.crew_size;
  world.imported_economy.reset();
  world.objective_text.reset();
  world.tutorial = 0;

  commands.set_economy({economy_band_percent(params.economy_band)});
  commands.set_opponents({params.opponents_ai});
  install_world(std::string(kNewCityPrefix) + std::to_string(params.seed));
  return true;
}

// Connects the loaded asset tables to the world. Most are borrowed by pointer, so the assets must
// outlive the world's use of them. A missing table mostly leaves the world's entry as it was. It
// may run several times per start; the appearance and furniture tables are built only while empty.
void GameSession::install_world_tables() {
  const bool german = language_probe ? language_probe() : false;
  world.german_host = german ? 1 : 0;
  if (german) core::sim_log("host language: German (0x5DC080 set-on-fire dies at once)");

  if (assets.actions && assets.actions->ok) {
    world.action_table = &*assets.actions;
    world.movement.actions.cells = assets.actions->cells;
    // The table's rows are the character kinds; with them (and the hit
    // and damage tables) the orders fight by the tables.
    world.orders.character_types_loaded = 1;
  }
  if (assets.hit_damage) {
    world.hit_damage_tables = &*assets.hit_damage;
    world.orders.combat_tables.hit = assets.hit_damage->hit.rows;
    world.orders.combat_tables.damage = assets.hit_damage->damage.rows;
  }
  if (assets.crime) world.crime_tables = &*assets.crime;
  if (assets.constants) {
    world.constants = &*assets.constants;
    world.tuning_values = assets.constants->values;
  }
  if (assets.business_suspicion) world.business_suspicion = &assets.business_suspicion->rows;
  if (assets.cart) world.cart_table = &*assets.cart;
  if (assets.char_generation) world.char_generation = &*assets.char_generation;
  if (assets.hoods) world.hood_records = &assets.hoods->rows;
  if (assets.names) world.names_data = &*assets.names;
  if (assets.location_table) world.locations = &*assets.location_table;
  // Unlike the tables above, this one is set to null when the asset is missing.
  world.business_table = optional_ptr(assets.economics);

  if (!assets.anim_sets.empty()) {
    // The sets are converted into the world's own types in the same order, so set and entry
    // numbers stay valid, and they replace the old ones in one move.
    std::vector<core::AnimationSet> sets;
    sets.reserve(assets.anim_sets.size());
    for (const std::vector<AnimEntry>& set : assets.anim_sets) {
      core::AnimationSet copy;
      copy.reserve(set.size());
      for (const AnimEntry& entry : set) {
        core::AnimationEntry e;
        e.frames = entry.frame_count;
        e.strides.assign(entry.codes.begin(), entry.codes.end());
        copy.push_back(std::move(e));
      }
      sets.push_back(std::move(copy));
    }
    world.movement.animation_sets = std::move(sets);
  }

  core::AppearanceTables& heads = world.appearance;
  // All three lists are needed together, so if one is empty all are built again from the same
  // banks. They are collected in a local first and then moved in, so the world does not hold a
  // half-filled mix.
  if ((heads.classes.empty() || heads.looks.empty() || heads.sprite_sets.empty()) && assets.heads_640 &&
      assets.people) {
    core::AppearanceTables built;
    for (const assets::HeadBank::Category& c : assets.heads_640->categories) {
      built.classes.push_back({c.first_heads, c.second_heads});
    }
    for (const assets::HeadBank::Head& h : assets.heads_640->heads) {
      // Six values that start at 1; the look record keeps the variant
      // counts of its four drawn parts (columns 2 to 5) and the head's
      // sprite set.
      std::array<std::uint32_t, 6> values{1, 1, 1, 1, 1, 1};
      // Missing columns keep the value 1 and surplus ones are ignored. A head with the counts {5,
      // 2, 4} gives {5, 2, 4, 1, 1, 1}, so count_a is 4 and the other three are 1.
      for (std::size_t k = 0; k < values.size() && k < h.variant_counts.size(); ++k) values[k] = h.variant_counts[k];
      core::LookRecord look;
      look.count_a = values[2];
      look.count_b = values[3];
      look.count_c = values[4];
      look.count_d = values[5];
      look.sprite_set = h.mark;
      built.looks.push_back(look);
    }
    for (const assets::PeopleBank::ListPair& p : assets.people->list_pairs) built.sprite_sets.push_back({p.first, p.second});
    heads = std::move(built);
  }

  if (world.furniture_steps.empty() && assets.furniture) {
    std::vector<std::vector<core::FurnitureSequence>> steps;
    for (const assets::FurnitureBank::Group& group : assets.furniture->groups) {
      std::vector<core::FurnitureSequence> sequences;
      for (const assets::FurnitureBank::Layer& layer : group.layers) {
        core::FurnitureSequence seq;
        for (const assets::FurnitureBank::Variant& step : layer) {
          // The count is stored in one byte, so a step with 300 frames is kept as 255 instead of
          // wrapping to 44. A step without frames, or whose first frame is empty, gets first
          // picture 0, which keeps both lists the same length.
          seq.frame_counts.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(step.frames.size(), 255)));
          seq.first_pictures.push_back(!step.frames.empty() && !step.frames[0].empty() ? step.frames[0][0] : 0);
        }
        sequences.push_back(std::move(seq));
      }
      steps.push_back(std::move(sequences));
    }
    world.furniture_steps = std::move(steps);
  }
}

}  // namespace vyr::game
