#pragma once
// A complete synthetic game folder in the 1998 layout, written with the
// project's own format writers: the three core files and every optional file
// the asset loader reads, with placeholder art that shows what each picture
// stands for (synth_art.h). Options leave files out or damage them so that
// each fallback of the loader can be reached.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vyr::test {

struct SynthInstallOptions {
  // Only the three core files: the palette and the two location files.
  bool minimal = false;
  // Files left out, by relative path with "/" separators as listed by the
  // result of write_synth_install ("Graphics/game.pal", "Data/crime.txt").
  // A folder's path leaves out everything below it.
  std::set<std::string> omit;
  // Files written cut to half their size.
  std::set<std::string> damage;
};

// The relative paths of the three core files.
inline constexpr const char* kSynthPalette = "Graphics/game.pal";
inline constexpr const char* kSynthLocationTiles = "Graphics/Map Graphics/locations.tyl";
inline constexpr const char* kSynthLocations = "Graphics/Map Graphics/locations.dat";
// Frames of the map page's strip bank (MapScreen.spr), in both folders.
inline constexpr int kMapScreenFrames = 17;

// Writes the folder (created when missing) and returns the relative paths of
// the files it holds, sorted. Throws std::runtime_error when a file cannot
// be written.
std::vector<std::string> write_synth_install(const std::filesystem::path& root,
                                             const SynthInstallOptions& options = {});

}  // namespace vyr::test
