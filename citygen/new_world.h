#pragma once
// A new city on top of the builder's layout: the street names, the gangs and
// their headquarters, every person of the city, the set-up values and the
// digest's first prices. Everything follows from the parameters and the
// tables passed in; the draws of the four generators come in a fixed order,
// unused ones included, so a remembered seed and its choices rebuild the
// same city.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "citygen/city_builder.h"
#include "citygen/generated_city.h"
#include "core/law/crime_type.h"
#include "core/world/rng.h"

namespace vyr::data {
struct EconomicModel;
struct GameConstants;
struct IntGrid;
struct NamePool;
struct WeightedTable;
}  // namespace vyr::data

namespace vyr::core {

class LocationTable;

// Registry ids of the two street tables.
inline constexpr std::uint32_t kAvenueTableId = 0x7C06BC;  // "Data\\street.ver"
inline constexpr std::uint32_t kStreetTableId = 0x7C06AC;  // "Data\\street.hor"

// Generates the city into `out` (left disengaged when the builder refuses
// the size). The economic model and the location table are required; the
// other tables may be absent (null or empty), each switching its step to
// built-in values.
void populate_new_world(std::optional<GeneratedCity>& out, const CityParams& params,
                        const data::EconomicModel& economy, const LocationTable& locations,
                        const data::NamePool* names, const std::vector<std::string>& avenue_table,
                        const std::vector<std::string>& street_table, const data::GameConstants* constants,
                        const data::WeightedTable* char_generation, const std::vector<CrimeType>* crime,
                        const data::IntGrid* business_suspicion);

// --- street names ---------------------------------------------------------
// Empties both lists and fills them from "Data\\street.ver" and
// "Data\\street.hor" under the Data folder; true when both end non-empty.
bool read_street_tables(const std::string& data_folder, std::vector<std::string>& avenues,
                        std::vector<std::string>& streets);
// Appends the non-empty lines of one table (trailing line ends and blanks
// cut); true when the list is non-empty afterwards.
bool read_street_file(const std::string& data_folder, std::uint32_t id, const std::string& relative,
                      std::vector<std::string>& out);
// A random entry of the table (one layout draw), or "suffix index" without
// a table (no draw).
std::string pick_street_name(CityBuilder& builder, const std::vector<std::string>& table, const std::string& suffix,
                             int index);
// Names every street line of the city; both edges of an avenue alike.
void name_streets(CityBuilder& builder, const std::vector<std::string>& avenue_table,
                  const std::vector<std::string>& street_table);

// --- gangs and headquarters -----------------------------------------------
inline constexpr int kAiProfileRows = 24;
extern const std::array<std::array<std::uint8_t, 7>, kAiProfileRows> kAiProfiles;

// A hostility value and the stance and weight it gives.
struct Hostility {
  std::uint8_t value = 122;
  std::uint8_t stance = 1;
  std::uint8_t weight = 2;
};
// From the sum of two tempers (negative: no sum, the neutral 122).
Hostility hostility_from(std::int32_t temper_sum);

// A road cell with a pavement beside it.
bool has_pavement(const Cell& cell);

struct FreeCellSearch {
  const CellMap* map = nullptr;
  const std::vector<std::uint8_t>* visited = nullptr;  // 5W x 5H, row-major
  std::int64_t width = 0;                             // cells
  std::int64_t height = 0;
};
// The nearest unvisited master building (kind 3 or 9) from (x0, y0) in
// spiral order; false when the rings leave the map.
bool new_world_find_free_cell(const FreeCellSearch& search, std::int64_t x0, std::int64_t y0, std::int32_t& x,
                              std::int32_t& y);

// --- persons -----------------------------------------------------------------
// Per name group, one grid per sex of the first name and surname pairs given
// so far, so that no two generated persons share a pair until a grid fills.
class NameSlots {
 public:
  explicit NameSlots(const data::NamePool* pool);
  const data::NamePool* pool() const { return pool_; }
  // A free pair of the group for the sex (two draws); false, without a draw,
  // when the group has no names of that sex or no surnames.
  bool pick_free_slot(std::uint8_t group, bool female, IRng& rng, std::uint8_t& first, std::uint8_t& last);

 private:
  const data::NamePool* pool_;
  // The pairs given, as surname x first names + first name. Kept sparse: a
  // names file may list thousands of names of each kind, and only the few
  // pairs given take room.
  std::vector<std::set<std::uint64_t>> male_;
  std::vector<std::set<std::uint64_t>> female_;
};

// "First Last" from the first eight groups of the pool, or "Tony Moretti"
// without names (no draw then).
void pick_boss_name(std::string& out, const data::NamePool* pool, IRng& rng, bool female,
                    std::string* surname = nullptr);

// The constants the rolls read, by position with their defaults.
std::int32_t game_constant(const data::GameConstants* constants, std::size_t position, std::int32_t fallback);

struct PersonRolls {
  Msvc1998Rng person_rng{1};
  Msvc1998Rng* detail_rng = nullptr;
  NameSlots* slots = nullptr;
  bool appearance = false;  // appearance tables usable and the rolls enabled
  const CityParams* params = nullptr;
  const AppearanceTables* tables = nullptr;
  const data::GameConstants* constants = nullptr;
  const data::WeightedTable* char_generation = nullptr;
  std::int32_t constant(std::size_t position, std::int32_t fallback) const {
    return game_constant(constants, position, fallback);
  }
};

// Skill k (1..10) of the archetype numbering, as a position in the record.
std::size_t skill_slot(int k);
// Sets skills 1..10 in that numbering.
void set_skills(Entity& e, const std::array<std::uint8_t, 10>& skills);

void new_world_create_person(PersonRolls& rolls, Entity& e, bool force_male, bool roll_fear, int loyalty_base,
                             int appearance_passes);
void roll_like_fear(PersonRolls& rolls, Entity& e);
// Eleven attributes from an archetype; an index not below the row count
// picks one by weight first.
void roll_archetype_stats(PersonRolls& rolls, std::array<std::uint8_t, 11>& out, std::size_t index);
std::uint8_t roll_stat(PersonRolls& rolls, std::int32_t base, std::int32_t range);
bool roll_person_appearance(Entity& e, const AppearanceTables& tables, IRng& rng);

// Police bytes of an officer, in the ability word (roll, two abilities,
// rank, low byte first) with the rank's copy as his character kind.
std::uint8_t police_rank_roll(const Entity& e);
std::uint8_t police_a(const Entity& e);
std::uint8_t police_b(const Entity& e);
std::uint8_t police_rank(const Entity& e);

// Caps on the person counts the constants give.
inline constexpr std::int32_t kMaxCivilianConstant = 20000;
inline constexpr std::int32_t kMaxPoliceConstant = 4000;

}  // namespace vyr::core
