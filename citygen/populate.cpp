/*
 * Turns a finished street layout into a complete city, or leaves the result empty when the layout
 * cannot be built. The steps share the builder: its cells move into the map first and its digest
 * into the city last, and after each move only the city's copy may be used. Persons take their
 * place from the headquarters, so gangs and headquarters come before them. Several steps draw from
 * the builder's generators, so their order is part of what a seed reproduces.
 */
#include <algorithm>

#include "citygen/new_world_steps.h"
#include "core/economy/premises_builder.h"
#include "core/economy/value_formulas.h"
#include "core/world/name_pool.h"
#include "core/world/weighted_table.h"
#include "data/tables/constants.h"
#include "data/tables/economic_model.h"
#include "data/tables/small_tables.h"

namespace vyr::core {

namespace {

constexpr std::uint16_t kGroundTile = 54;

bool drifting_group(std::int32_t group) { return group == 0 || group == 1 || group == 4 || group == 7; }

}  // namespace

// The land values and ground tiles of the cells, then the map
// built from them, with the avenues and the river band.
void build_map(CityBuilder& b) {
  GeneratedCity& city = b.city;
  const std::size_t blocks = static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
  // Blocks the builder has no record for keep the unassigned kind, so the list has one entry per
  // block whatever the builder holds.
  std::vector<std::int32_t> kinds(blocks, kUnassignedBlockKind);
  for (std::size_t i = 0; i < blocks && i < b.blocks.size(); ++i) kinds[i] = b.blocks[i].kind;
  for (int by = 0; by < b.height; ++by)
    for (int bx = 0; bx < b.width; ++bx) {
      const std::uint8_t lv = b.block_at(bx, by).land_value;
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
          Cell& c = b.cell_of(bx, by, col, row);
          // Block (2, 1) with col 3 and row 4 gives cell (13, 9).
          c.x = static_cast<std::uint16_t>(5 * bx + col);
          c.y = static_cast<std::uint16_t>(5 * by + row);
          c.level = lv;
          // One tile and one level keep the two lists the same length.
          if (c.layers.empty()) {
            c.layers = {kGroundTile};
            c.layer_levels = {0};
            c.location = kGroundTile;
          }
        }
    }
  city.map = CellMap(static_cast<std::uint32_t>(b.width), static_cast<std::uint32_t>(b.height), std::move(b.cells),
                     std::move(kinds));
  for (std::size_t k = 0; k < 4; ++k) {
    city.map.map_values[k] = city.avenue_columns[k];
    city.map.map_values[4 + k] = city.avenue_rows[k];
  }
  // Kept at full width: on maps past 51 blocks the rows do not fit a byte.
  city.map.river_band_top = static_cast<std::uint16_t>(5 * city.river_top);
  // With a river the band ends on the last cell row of its bottom block: blocks 3 to 4 give rows
  // 15 to 24. Without one the bottom value is stored unscaled.
  city.map.river_band_bottom =
      static_cast<std::uint16_t>(city.has_river != 0 ? 5 * city.river_bottom + 4 : city.river_bottom);
}

// Every master building is a business in civilian hands with its
// opening influence and resentment toward each gang.
void seed_business_masters(CityBuilder& b) {
  CellMap& map = b.city.map;
  std::int32_t masters = 0;
  for (Cell& c : map.cells) {
    // Only a cell that points to no other one stands for its building, so a building of several
    // cells is seeded once.
    if ((c.kind != 3 && c.kind != 5 && c.kind != 9) || c.anchor_x != 0xFFFF || c.anchor_y != 0xFFFF) continue;
    c.independent = 1;
    for (std::size_t g = 0; g < 4; ++g) {
      // Six random bits on top of 96 give 96 to 159.
      c.influence[g] = static_cast<std::uint8_t>(96 + (b.detail_rng.next() & 63u));
      c.resentment[g] = static_cast<std::uint8_t>(96 + (b.detail_rng.next() & 63u));
    }
    // A loop of its own, because gang_control is given the whole cell, which by now holds the
    // opening values of all four gangs.
    for (std::size_t g = 0; g < 4; ++g)
      c.control[g] = map.gang_control(c, static_cast<std::int32_t>(g), c.x / 5u, c.y / 5u, false);
    ++masters;
  }
  b.city.business_masters = masters;
}

void fill_setup(NewWorld& w) {
  const CityParams& p = w.params;
  NewGameSetup& s = w.city().setup;
  s = NewGameSetup{};
  s.economy_band = p.economy_band;
  s.opponents_ai = std::clamp(p.opponents_ai, 0, 3);
  s.starting_cash = p.starting_cash;
  s.crew_size = w.crew_size;
  if (p.before_v88) {
    s.neutral_gang = -1;
  } else {
    const std::int32_t c6 = w.constant(6, 1);
    s.neutral_gang = c6 < 1 ? 0 : c6;
  }
  s.strict_rules = !p.before_v88 && !p.before_v93 ? 1 : 0;
  s.last_crew_index = w.crew_size - 1;
  const std::int32_t c4 = w.constant(4, 3);
  s.succession_floor = c4 < 1 ? 0 : c4;
}

// The caps from what was placed, the digest moved into the city,
// eight weeks of market drift, the first development of the blocks and the
// opening prices.
void settle_digest(CityBuilder& b, const LocationTable& locations) {
  BusinessDigest& d = b.digest;
  for (EconomyModel::SiteRow& t : d.site_rows)
    if (t.demand == 0) t.demand = t.saturation;
  for (EconomyModel::BusinessRow& r : d.business_rows)
    if (r.saturation < 0) r.saturation = 0;
  // From here d is moved from; the drift, the block analysis and the prices work on the city's
  // digest.
  b.city.digest = std::move(d);
  BusinessDigest& digest = b.city.digest;
  for (int week = 0; week < 8; ++week) drift_market_prices(digest, b.layout_rng);
  PremisesBuilder premises(b.city.map, digest, b.layout_rng, &locations);
  b.city.site_count = premises.analyse_blocks(nullptr).placed;
  for (EconomyModel::SiteRow& t : digest.site_rows) {
    if (!drifting_group(t.market_group)) continue;
    const std::int64_t r = b.layout_rng.next();
    // The draw sets 90 to 110 percent: demand 200 with r = 25 gives 94 percent, 188.
    std::int64_t cc = static_cast<std::int64_t>(t.demand) * (90 + r % 21) / 100;
    // std::clamp needs its bounds in order, so a reversed band is taken as no limit.
    if (t.band_high >= t.band_low) cc = std::clamp<std::int64_t>(cc, t.band_low, t.band_high);
    t.demand = static_cast<std::int32_t>(cc);
  }
}

void populate_new_world(std::optional<GeneratedCity>& out, const CityParams& params,
                        const data::EconomicModel& economy, const LocationTable& locations,
                        const data::NamePool* names, const std::vector<std::string>& avenue_table,
                        const std::vector<std::string>& street_table, const data::GameConstants* constants,
                        const data::WeightedTable* char_generation, const std::vector<CrimeType>* crime,
                        const data::IntGrid* business_suspicion) {
  out.reset();
  CityBuilder builder(params, economy, &locations, names);
  if (!builder.generate()) return;
  build_map(builder);
  seed_business_masters(builder);
  name_streets(builder, avenue_table, street_table);

  NewWorld w{builder, params};
  w.names = names;
  w.constants = constants;
  w.char_generation = char_generation;
  w.crime = crime;
  w.suspicion = business_suspicion;
  // Two to four gangs, which fits the four-entry gang arrays of the cells and persons.
  w.gang_count = std::clamp(params.rival_count, 1, 3) + 1;
  w.crew_size = std::clamp(params.crew_size, 2, 50);
  make_gangs(w);
  place_headquarters(w);
  populate_persons(w);
  fill_setup(w);
  settle_digest(builder, locations);
  // The city leaves the builder here, so w, which reaches it through the builder, must not be used
  // afterwards.
  out.emplace(std::move(builder.city));
}

void GeneratedCity::reset(std::optional<GeneratedCity>& holder) { holder.reset(); }

}  // namespace vyr::core
