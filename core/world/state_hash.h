#pragma once
// Checkpoint switches, the checkpoint line and dump names, and the state
// fingerprint.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vyr::core {

class World;

// Per-block hashes of the world's save stream, in stream order.
using SectionHashList = std::vector<std::pair<std::string, std::uint64_t>>;

// VYR_STATE_HASH exists with a value of at most seven characters (read once).
bool state_hash_enabled();
// Dump mode: enabled and the value begins with '2'.
bool state_hash_dump_enabled();
// The dump file of a checkpoint: "vyr_hash_w<week>_<tag>_<ticks>.bin" with
// every ':' of the name turned into '-'.
std::string hash_dump_name(std::uint32_t week, const char* tag, std::uint64_t ticks);
// "name=xxxxxxxx" per block (the low 32 bits of its hash), space separated.
std::string hash_line(const SectionHashList& hashes);
// One 64-bit fingerprint of the world's state over its saved blocks, the
// header block left out.
std::uint64_t state_fingerprint(const World& world);
// The same fingerprint over a list of block hashes.
std::uint64_t fingerprint_of(const SectionHashList& hashes);

}  // namespace vyr::core
