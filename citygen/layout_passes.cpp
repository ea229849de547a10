// The layout passes of the pipeline: river, railway, avenues, border, centre,
// landmarks, inner sites, districts, parks, filling, avenue stitching and the
// civic cells. They are laid in separately; until then each leaves the map as
// it found it and draws nothing.
#include "citygen/city_builder.h"

namespace vyr::core {

void CityBuilder::lay_river(bool) {}
void CityBuilder::lay_rail(bool) {}
void CityBuilder::lay_avenues() {}
void CityBuilder::build_border() {}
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
