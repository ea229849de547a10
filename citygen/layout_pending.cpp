// Passes not laid in yet: each leaves the map as it found it.
#include "citygen/city_builder.h"

namespace vyr::core {

void CityBuilder::place_centre() {}
void CityBuilder::place_corner_sites() {}
void CityBuilder::place_inner_sites() {}
void CityBuilder::seed_districts() {}
void CityBuilder::grow_districts() {}
void CityBuilder::lay_parks() {}
void CityBuilder::fill_remaining_blocks() {}
void CityBuilder::stitch_avenues() {}
void CityBuilder::place_civic_cells() {}

}  // namespace vyr::core
