#pragma once
// Turning a decoded 1998 scenario, tutorial or save into the running World.
// These belong to the World but live with the decoders, which the core layer
// cannot reach.
#include <cstdint>
#include <vector>

#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/original_image.h"
#include "data/import/dat_sections.h"

namespace vyr::core {

class World;

// Every section of a 1998 file decoded, before any of it reaches the World.
struct OriginalImport {
  std::vector<GangRecord> gang_records;
  data::ScenarioHeader scenario_header;
  std::vector<Entity> section5_entities;
  std::vector<Entity> section15_entities;
  // Kind-15 images with a set cell: they mark the cells they stand on.
  std::vector<data::PersonImage> cell_records;
  std::vector<data::RoutedImage> routed;
  std::vector<data::PersonImage> groups;
  std::vector<std::vector<data::PersonImage>> group_members;
  std::vector<data::PersonImage> people;  // the first gang group's people, then the men
  data::OriginalImage image;
  bool gangs_decoded = false;
  bool section5_ok = false;
  bool section15_ok = false;
};

// Decodes every section the import reads for a map of the given size in
// blocks. Never fails as a whole: each part keeps its own validity.
OriginalImport import_original_sections(const std::vector<data::DatSection>& sections, std::uint32_t blocks_across,
                                        std::uint32_t blocks_down, std::uint8_t dialect);

// Replaces the World's content by the file's map, locations, entities and
// gangs. False when there is no map section or the map is refused; the
// World is then left exactly as it was.
bool import_original(World& world, const std::vector<data::DatSection>& sections, std::uint8_t dialect);

// The save dialect's carry-overs (week, generator seed, politics, weekly
// history), run right after a successful import of a save. Cannot fail.
void after_original_save_import(World& world);

}  // namespace vyr::core
