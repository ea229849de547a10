#pragma once
// The state one generation shares between its steps.
#include <cstdint>
#include <vector>

#include "citygen/new_world.h"

namespace vyr::core {

struct NewWorld {
  CityBuilder& builder;
  const CityParams& params;
  const data::NamePool* names = nullptr;
  const data::GameConstants* constants = nullptr;
  const data::WeightedTable* char_generation = nullptr;
  const std::vector<CrimeType>* crime = nullptr;
  const data::IntGrid* suspicion = nullptr;
  int gang_count = 2;
  int crew_size = 6;
  std::uint32_t quarter_rotation = 0;
  std::uint32_t next_tag = 1;

  GeneratedCity& city() { return builder.city; }
  const GeneratedCity& city() const { return builder.city; }
  std::int32_t constant(std::size_t position, std::int32_t fallback) const {
    return game_constant(constants, position, fallback);
  }
};

// The cells with their land values and ground, then the map (the
// builder's cells are moved into it).
void build_map(CityBuilder& b);
// The master buildings as businesses in civilian hands.
void seed_business_masters(CityBuilder& b);
// The game setup the new world starts with: economy band, opponents,
// starting cash, crew size, the neutral gang and the succession rules.
void fill_setup(NewWorld& w);
// The digest moved into the city with its first prices.
void settle_digest(CityBuilder& b, const LocationTable& locations);
// The gang records with their hostility, then one headquarters per gang.
void make_gangs(NewWorld& w);
void place_headquarters(NewWorld& w);
// Everybody who lives in the city.
void populate_persons(NewWorld& w);

}  // namespace vyr::core
