/*
 * Serialises a portrait bank description and writes the two picture files that its sample refers
 * to. HeadsFile::bytes() goes through names, layer sets, groups, categories and heads in that
 * order, each section led by a 32-bit count, with small helpers for the repeated shapes. sample()
 * and write_sample_faces() depend on each other: the file names and frame numbers in the one must
 * exist in the other.
 */
#include "synth/art/heads_writer.h"

#include <fstream>
#include <stdexcept>

#include "synth/art/spr_writer.h"

namespace vyr::test::art {
namespace {

void string_field(ByteWriter& w, const std::string& s) {
  w.u32(static_cast<std::uint32_t>(s.size()));
  for (char ch : s) w.u8(static_cast<std::uint8_t>(ch));
}

// The rows are stored by column: the row count, every row's length, all frames, then all files.
// Rows with frames {0, 1} and {2} give 2, 2, 1, 0, 1, 2 and then three file numbers. Only the
// frame lengths are written, so each row needs as many files as frames.
void rows(ByteWriter& w, const std::vector<HeadsFile::Row>& list) {
  w.u32(static_cast<std::uint32_t>(list.size()));
  for (const auto& r : list) w.u32(static_cast<std::uint32_t>(r.frames.size()));
  for (const auto& r : list)
    for (auto f : r.frames) w.u32(f);
  for (const auto& r : list)
    for (auto f : r.files) w.i32(f);
}

void u32_list(ByteWriter& w, const std::vector<std::uint32_t>& list) {
  w.u32(static_cast<std::uint32_t>(list.size()));
  for (auto v : list) w.u32(v);
}

SprFrame square(std::uint16_t side, std::uint8_t index, std::int16_t x, std::int16_t y) {
  SprFrame f{side, side, x, y, {}, std::nullopt};
  f.pixels.assign(static_cast<std::size_t>(side) * side, index);
  return f;
}

// Replaces an existing file. A failed open leaves the stream in an error state, so the check after
// the write catches that too.
void put(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("write_sample_faces: cannot write " + path.string());
}

}  // namespace

HeadsFile HeadsFile::sample() {
  HeadsFile f;
  f.names = {"Layers.spr"};
  f.layer_sets = {LayerSet{{Row{{0, 1}, {0, 0}}}, {Row{{2}, {0}}}}};
  f.groups = {{{0}}};
  f.categories = {Category{{0}, {}}, Category{{}, {0}}};
  f.heads = {Head{"Head.spr", 0, {0, 1, 2, 3, 4, 5}, {1, 1, 2, 2, 3, 1}, 7}};
  return f;
}

Bytes HeadsFile::bytes() const {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(names.size()));
  for (const auto& n : names) string_field(w, n);
  w.u32(static_cast<std::uint32_t>(layer_sets.size()));
  for (const auto& s : layer_sets) {
    rows(w, s.lower);
    rows(w, s.upper);
  }
  w.u32(static_cast<std::uint32_t>(groups.size()));
  for (const auto& g : groups) {
    w.u32(static_cast<std::uint32_t>(g.size()));
    for (const auto& alt : g) u32_list(w, alt);
  }
  w.u32(static_cast<std::uint32_t>(categories.size()));
  for (const auto& c : categories) {
    u32_list(w, c.first);
    u32_list(w, c.second);
  }
  w.u32(static_cast<std::uint32_t>(heads.size()));
  for (const auto& h : heads) {
    string_field(w, h.file);
    w.i32(h.group);
    // One count serves both lists below, so variant_counts must match part_frames in length.
    w.u32(static_cast<std::uint32_t>(h.part_frames.size()));
    for (auto v : h.part_frames) w.u32(v);
    for (auto v : h.variant_counts) w.u32(v);
    w.i16(h.mark);
  }
  return w.out;
}

// Head squares use indices 1 to 6 and layer squares 20 to 22, so a pixel's index alone tells its
// file and frame.
void write_sample_faces(const std::filesystem::path& folder) {
  SprFile head;
  for (int k = 0; k < 6; ++k)
    head.frames.push_back(square(2, static_cast<std::uint8_t>(k + 1), static_cast<std::int16_t>(k),
                                 static_cast<std::int16_t>(k)));
  put(folder / "Head.spr", head.bytes());
  SprFile layers;
  for (int k = 0; k < 3; ++k)
    layers.frames.push_back(square(3, static_cast<std::uint8_t>(20 + k), static_cast<std::int16_t>(k), 0));
  put(folder / "Layers.spr", layers.bytes());
}

}  // namespace vyr::test::art
