#pragma once
// Gives a world its section hashes: the world's checkpoints and fingerprint
// hash the blocks of its save stream, which only the save layer can write.

#include <string>

#include "core/world/state_hash.h"

namespace vyr::core {

class World;

// The world's blocks as its save writer serialises them, hashed.
SectionHashList save_section_hashes(const World& world, const std::string& dump_path);

// Installs the save writer's section hashes as the world's hasher.
void install_section_hasher(World& world);

}  // namespace vyr::core
