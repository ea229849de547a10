/*
 * Encodes specs into binary table files in memory and returns the bytes; nothing here touches the
 * disk. A spec is plain data that a test fills or alters first, and encoding leaves it unchanged.
 * Offsets in the sound bank and the text index are computed from sizes before the data is written,
 * so directory and data must go through the items in the same order. put_u16 and put_u32 instead
 * patch a finished vector in place.
 */
#include "synth/tables/binary_writer.h"

#include "synth/import/dat_writer.h"

namespace vyr::test {

namespace {

void list(ByteWriter& w, const std::vector<std::string>& names) {
  w.u32(static_cast<std::uint32_t>(names.size()));
  for (const auto& n : names) w.text(n, 32);
}

}  // namespace

std::vector<std::uint8_t> NamesSpec::body() const {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(groups.size()));
  for (const auto& g : groups) {
    list(w, g.male_first);
    list(w, g.female_first);
    list(w, g.surnames);
  }
  list(w, nicknames);
  return w.take();
}

std::vector<std::uint8_t> NamesSpec::file() const { return dat_encode(body()); }

NamesSpec sample_names(int groups, int per_list) {
  NamesSpec spec;
  for (int g = 0; g < groups; ++g) {
    NamesSpec::Group group;
    for (int i = 0; i < per_list; ++i) {
      const std::string tag = std::to_string(g) + "_" + std::to_string(i);
      group.male_first.push_back("M" + tag);
      group.female_first.push_back("F" + tag);
      group.surnames.push_back("S" + tag);
    }
    spec.groups.push_back(std::move(group));
  }
  spec.nicknames = {"Knuckles", "Lefty", "Ace"};
  return spec;
}

// Low byte first; at() throws std::out_of_range past the end, so a patch never grows the vector.
void put_u16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void put_u32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  put_u16(b, at, static_cast<std::uint16_t>(v));
  put_u16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

std::vector<std::uint8_t> SoundSpec::bytes() const {
  ByteWriter w;
  w.zeros(32).u32(static_cast<std::uint32_t>(clips.size())).zeros(12).u32(static_cast<std::uint32_t>(beds.size()));
  // Samples start after the 52-byte header (32 + 4 + 12 + 4), 36 bytes per clip (offset, size,
  // seven parameters) and 60 per bed (15 values). Two clips and one bed give 52 + 72 + 60 = 184.
  std::uint64_t at = 52 + 36 * clips.size() + 60 * beds.size();
  for (const auto& c : clips) {
    // 100 samples and one odd byte make 201, which also moves the next clip's offset by 201.
    const std::uint32_t size = static_cast<std::uint32_t>(c.samples.size() * 2 + c.odd_bytes);
    w.u32(static_cast<std::uint32_t>(at)).u32(size);
    for (auto p : c.params) w.i32(p);
    at += size;
  }
  for (const auto& bed : beds) {
    for (auto v : bed) w.i32(v);
  }
  for (const auto& c : clips) {
    for (auto s : c.samples) w.i16(s);
    // The directory size counts these bytes, so leaving them out would shift the later clips away
    // from their offsets.
    w.fill(c.odd_bytes, 0x7F);
  }
  return w.take();
}

std::vector<std::uint8_t> TextIndexSpec::index() const {
  ByteWriter w;
  w.u16(static_cast<unsigned>(texts.size())).u16(0xBEEF).u16(0xCAFE);
  unsigned offset = 0;
  for (const auto& t : texts) {
    // Texts of 2 and 3 bytes give (0, 2) and (2, 3), which fits text() joining them without
    // separators.
    w.u16(offset).u16(static_cast<unsigned>(t.size()));
    offset += static_cast<unsigned>(t.size());
  }
  return w.take();
}

std::vector<std::uint8_t> TextIndexSpec::text() const {
  std::vector<std::uint8_t> out;
  for (const auto& t : texts) out.insert(out.end(), t.begin(), t.end());
  return out;
}

}  // namespace vyr::test
