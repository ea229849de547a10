#pragma once
// Writers of the binary files read by the tables layer: the name lists of
// Names.dat (body and compressed file), the sound bank and the help and
// tooltip index/text pairs, with knobs for the damaged variants.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::test {

struct NamesSpec {
  struct Group {
    std::vector<std::string> male_first, female_first, surnames;
  };
  std::vector<Group> groups;
  std::vector<std::string> nicknames;

  // The decoded body: u32 group count, three lists per group, the nicknames;
  // a list is a u32 count and 32-byte zero-padded names (cut at 32 bytes).
  std::vector<std::uint8_t> body() const;
  // The file as stored: the body in the compressed container.
  std::vector<std::uint8_t> file() const;
};
// `groups` groups, group g holding names "M<g>_<i>", "F<g>_<i>", "S<g>_<i>".
NamesSpec sample_names(int groups, int per_list = 3);

struct SoundSpec {
  struct Clip {
    std::array<std::int32_t, 7> params{};
    std::vector<std::int16_t> samples;
    std::uint32_t odd_bytes = 0;  // extra bytes after the samples counted in the size (0 or 1)
  };
  std::vector<Clip> clips;
  std::vector<std::array<std::int32_t, 15>> beds;

  // Header, directory, ambient table, then the samples of each clip in order.
  std::vector<std::uint8_t> bytes() const;
};
// Byte offset of clip i's directory entry and of ambient record j.
inline std::size_t sound_entry_at(std::size_t i) { return 52 + 36 * i; }

struct TextIndexSpec {
  std::vector<std::string> texts;

  // The ".idx": u16 count, two unread words, (offset, length) per text.
  std::vector<std::uint8_t> index() const;
  // The ".dat": the texts back to back.
  std::vector<std::uint8_t> text() const;
};
// Writes a 16-bit little-endian word into bytes at `at`.
void put_u16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v);
void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v);

}  // namespace vyr::test
