/*
 * Builds a PeopleBank in one forward pass, with the cursor's ok flag as the shared record of
 * failure. The frame and direction readers return whatever they got and leave the judgement to
 * load_people_bank, which drops the half-built bank when the flag is down. The u16 and u32 counts
 * are held to a cap or to the bytes present before memory is sized by them.
 */
#include "data/art/people_bank.h"

#include <cstring>

namespace vyr::assets {
namespace {

// n u16 values, refused (ok cleared) when they are not all there, so a
// count never reserves memory ahead of its bytes.
bool read_u16_list(ByteCursor& c, std::uint32_t n, std::vector<std::uint16_t>& out) {
  const auto raw = take_bytes(c, static_cast<std::uint64_t>(n) * 2);
  if (!c.ok) return false;
  out.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) out[i] = static_cast<std::uint16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
  return true;
}

}  // namespace

PeopleBank::Frame read_people_frame(ByteCursor& c) {
  PeopleBank::Frame f;
  const std::uint8_t parts = read_u8(c);
  f.part_offsets.resize(parts);
  f.part_kinds.resize(parts);
  // All offsets come before all kinds, so the two loops cannot be merged: 3 parts take 1 + 6 + 3 =
  // 10 bytes.
  for (auto& o : f.part_offsets) o = read_u16(c);
  for (auto& k : f.part_kinds) k = read_u8(c);
  return f;
}

PeopleBank::Direction read_people_direction(ByteCursor& c) {
  PeopleBank::Direction d;
  const std::uint8_t frame_count = read_u8(c);
  for (unsigned f = 0; f < frame_count && c.ok; ++f) {
    d.frames.push_back(read_people_frame(c));
    d.codes.push_back(read_u8(c));
  }
  return d;
}

std::optional<PeopleBank> load_people_bank(std::span<const std::uint8_t> bytes, const PaletteColours& palette) {
  ByteCursor c(bytes);
  PeopleBank bank;

  const std::uint16_t set_count = read_u16(c);
  if (!c.ok || set_count > kPeopleMaxSpriteSets) return std::nullopt;
  const auto sets = take_bytes(c, static_cast<std::uint64_t>(set_count) * kPeoplePartKinds);
  if (!c.ok) return std::nullopt;
  bank.sprite_sets.resize(set_count);
  // The block is copied whole because a set is exactly 25 bytes. An empty vector's data may be
  // null, which memcpy must not be given even for 0 bytes.
  if (set_count) std::memcpy(bank.sprite_sets.data(), sets.data(), sets.size());

  const std::uint16_t pair_count = read_u16(c);
  for (unsigned p = 0; p < pair_count && c.ok; ++p) {
    PeopleBank::ListPair pair;
    for (auto* list : {&pair.first, &pair.second}) {
      const std::uint32_t n = read_u32(c);
      if (c.ok && n > kPeopleMaxListLength) return std::nullopt;
      // This leaves only the inner loop. The unfinished pair is then dropped, and the ok tests
      // around the animations refuse the file.
      if (!read_u16_list(c, n, *list)) break;
    }
    if (c.ok) bank.list_pairs.push_back(std::move(pair));
  }

  const std::uint8_t animation_count = read_u8(c);
  for (unsigned a = 0; a < animation_count; ++a) {
    if (!c.ok) return std::nullopt;
    PeopleBank::Animation anim;
    const std::uint8_t direction_count = read_u8(c);
    for (unsigned d = 0; d < direction_count && c.ok; ++d) anim.push_back(read_people_direction(c));
    bank.animations.push_back(std::move(anim));
  }
  if (!c.ok) return std::nullopt;

  const std::uint32_t picture_count = read_u32(c);
  if (!c.ok || picture_count > kPeopleMaxPictures) return std::nullopt;
  // A picture takes at least its 16 header bytes.
  if (static_cast<std::uint64_t>(picture_count) * 16 > c.remaining()) return std::nullopt;
  const PaletteColours colours = index_zero_transparent(palette);
  bank.pictures.resize(picture_count);
  for (BankPicture& pic : bank.pictures)
    if (!read_bank_picture(c, colours, pic)) return std::nullopt;

  // The u8 counts can size at most 255 values for each part kind, so testing ok once after the
  // loop is enough.
  for (auto& list : bank.part_bases) {
    list.resize(read_u8(c));
    for (auto& v : list) v = read_i32(c);
  }
  if (!c.ok) return std::nullopt;
  return bank;
}

}  // namespace vyr::assets
