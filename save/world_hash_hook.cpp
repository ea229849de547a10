#include "save/world_hash_hook.h"

#include "core/world/world.h"
#include "save/section_hashes.h"

namespace vyr::core {

void install_section_hasher(World& world) {
  world.section_hasher = [](const World& w, const std::string& dump_path) {
    SectionHashList out;
    for (SectionHash& block : section_hashes(w, dump_path)) out.emplace_back(std::move(block.name), block.hash);
    return out;
  };
}

}  // namespace vyr::core
