#pragma once
// Writer of portrait bank descriptions ("Heads.dat") and of a small Faces
// folder whose picture files are flat-coloured squares.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "synth/art/byte_writer.h"

namespace vyr::test::art {

struct HeadsFile {
  struct Row {
    std::vector<std::uint32_t> frames;
    std::vector<std::int32_t> files;  // same length as frames
  };
  struct LayerSet {
    std::vector<Row> lower;
    std::vector<Row> upper;
  };
  struct Category {
    std::vector<std::uint32_t> first, second;
  };
  struct Head {
    std::string file;  // written byte for byte (NULs included)
    std::int32_t group = 0;
    std::vector<std::uint32_t> part_frames;
    std::vector<std::uint32_t> variant_counts;  // same length as part_frames
    std::int16_t mark = 0;
  };

  std::vector<std::string> names;  // written byte for byte
  std::vector<LayerSet> layer_sets;
  std::vector<std::vector<std::vector<std::uint32_t>>> groups;  // alternatives of layer-set indices
  std::vector<Category> categories;
  std::vector<Head> heads;

  // One head of file "Head.spr" (frames 0..5, variants 1, 1, 2, 2, 3, 1) in
  // group 0, whose one alternative holds layer set 0; the set has one lower
  // row (frames 0, 1 of "Layers.spr") and one upper row (frame 2). Names:
  // "Layers.spr". Two categories.
  static HeadsFile sample();
  Bytes bytes() const;
};

// Writes "Head.spr" (6 frames, frame k a 2 x 2 square of index k + 1 at
// offset (k, k)) and "Layers.spr" (3 frames, frame k a 3 x 3 square of index
// 20 + k at offset (k, 0)) into the folder, for HeadsFile::sample().
void write_sample_faces(const std::filesystem::path& folder);

}  // namespace vyr::test::art
