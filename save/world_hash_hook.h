#pragma once
// Gives a world its section hashes: the world's checkpoints and fingerprint
// hash the blocks of its save stream, which only the save layer can write.

namespace vyr::core {

class World;

// Installs the save writer's section hashes as the world's hasher.
void install_section_hasher(World& world);

}  // namespace vyr::core
