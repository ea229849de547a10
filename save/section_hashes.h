#pragma once
// Per-block hashes of the world's save stream, for comparing two runs.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

class World;

struct SectionHash {
  std::string name;
  std::uint64_t hash = 0;
};

// Serialises the world into memory with the block marks recorded and hashes
// every block (64-bit FNV-1a, the program's basis), in stream order. With a
// dump path the stream goes to that file and its block listing to
// path + ".marks.txt"; the hashes are returned whether or not those writes
// succeed.
std::vector<SectionHash> section_hashes(const World& world, const std::string& dump_path);

}  // namespace vyr::core
