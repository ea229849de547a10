/*
 * Plain data that carries a city from generation to the world: CityParams goes in, GeneratedCity
 * is filled step by step, and install_generated_city finally moves its larger parts out. Many
 * positions start at -1, meaning that nothing has been placed there yet.
 */
#pragma once
// The generator's parameters and the city it produces: the map, the business
// digest, the gangs and persons, the set-up values and the layout facts the
// builder records.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "citygen/business_digest.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"

namespace vyr::core {

struct CityParams {
  std::int32_t width = 40;
  std::int32_t height = 32;
  std::uint32_t seed = 1;
  std::int32_t economy_band = 1;
  // Values 1 to 3 give headquarters a random start, and 2 begins with the wider square. It also
  // takes part in choosing each rival's profile row.
  std::int32_t opponents_ai = 1;
  std::int32_t rival_count = 3;
  std::int32_t starting_cash = 30000;
  std::int32_t crew_size = 6;
  std::string leader_name;
  const AppearanceTables* appearance_tables = nullptr;  // borrowed, or null
  bool before_v80 = false;
  std::string boss_first_name;
  std::string boss_nickname;
  std::string boss_last_name;
  std::int32_t boss_female = 0;
  std::int32_t boss_name_group = -1;
  std::int32_t boss_look = 0;
  // When set, the headquarters value is stored in the site's business_row instead of
  // business_param.
  bool before_v88 = false;
  bool before_v91 = false;
  bool before_v93 = false;
  bool before_v105 = false;
  bool before_v139 = false;
  bool before_v108 = false;
};

struct NewGameSetup {
  std::int32_t zero_a = 0;
  std::int32_t zero_b = 0;
  std::int64_t zero_c = 0;
  std::int32_t zero_d = 0;
  std::int32_t economy_band = 0;
  std::int32_t opponents_ai = 0;
  std::int32_t starting_cash = 0;
  std::int32_t crew_size = 0;
  std::int32_t zero_e = 0;
  std::int32_t neutral_gang = 0;
  std::uint8_t strict_rules = 0;
  std::int32_t last_crew_index = 0;
  std::int32_t succession_floor = 0;
  std::string name;
  std::uint8_t zero_f = 0;
};

struct PointOfInterest {
  // -1 marks the block where the site walk of seed_districts ended.
  std::int32_t kind = 0;  // block kind
  std::int32_t x = 0;     // block column
  std::int32_t y = 0;     // block row
  bool operator==(const PointOfInterest&) const = default;
};

struct SitePosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// After installation the map, gangs, street names and economic part of the digest are moved from;
// persons is passed without a move.
struct GeneratedCity {
  CellMap map;
  BusinessDigest digest;
  std::vector<GangRecord> gangs;
  std::vector<Entity> persons;
  NewGameSetup setup;
  std::vector<std::string> avenue_names;
  std::vector<std::string> street_names;
  std::int32_t layout = 0;
  std::uint8_t has_river = 0;
  std::uint8_t has_rail = 0;
  // Used as a column only when has_rail is set and the value lies within the width.
  std::int32_t rail_column = -1;
  std::int32_t station_row = -1;
  std::array<std::int32_t, 4> avenue_columns{-1, -1, -1, -1};
  std::array<std::int32_t, 4> avenue_rows{-1, -1, -1, -1};
  std::int32_t centre_x = -1;
  std::int32_t centre_y = -1;
  std::vector<PointOfInterest> pois;
  // The first four become the world's landmark cells, so their order matters.
  std::array<SitePosition, 6> central_sites{};
  std::uint8_t police_diligence = 156;
  std::int32_t river_top = 0;
  std::int32_t river_bottom = 0;
  std::vector<std::int32_t> river_rows;
  std::vector<std::uint8_t> river_turns;
  std::vector<std::int32_t> river_offsets;
  std::vector<std::uint32_t> road_vertices;
  // Blocks the final building pass really built; district_quota is the sum the districts asked
  // for, so the two can differ.
  std::int32_t district_blocks = 0;
  std::int32_t district_quota = 0;
  std::int32_t business_masters = 0;
  std::int32_t civilian_count = 0;
  std::int32_t site_count = 0;

  // Destroys the city a holder keeps, once the world has taken what it
  // needs.
  static void reset(std::optional<GeneratedCity>& holder);
};

}  // namespace vyr::core
