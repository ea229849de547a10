/*
 * Turns the save layer's hashed blocks into a list of names and hashes, in the same order, and
 * installs that function on a world.
 */
#include "save/world_hash_hook.h"

#include "core/world/world.h"
#include "save/section_hashes.h"

namespace vyr::core {

SectionHashList save_section_hashes(const World& world, const std::string& dump_path) {
  SectionHashList out;
  for (SectionHash& block : section_hashes(world, dump_path)) out.emplace_back(std::move(block.name), block.hash);
  return out;
}

void install_section_hasher(World& world) { world.section_hasher = save_section_hashes; }

}  // namespace vyr::core
