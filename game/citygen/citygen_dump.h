#pragma once
// The generator dump of "--dump-citygen": the layout facts, the points of
// interest, one line per block and the civic buildings of a generated city,
// as plain text for checking the generator outside the game.
#include <string>

#include "citygen/generated_city.h"

namespace vyr::game {

// The dump's text.
std::string citygen_dump_text(const core::CityParams& params, const core::GeneratedCity& city);
// Writes the dump to `path` (replacing a file there) and prints
// "[citygen] block map -> <path>"; false, with
// "[citygen] block map write failed -> <path>: <reason>" on standard error
// instead, when the file could not be written in full.
bool dump_citygen(const std::string& path, const core::CityParams& params, const core::GeneratedCity& city);

}  // namespace vyr::game
