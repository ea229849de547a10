/*
 * Turns the bytes of a damage bank into entries of records, then groups of pictures, all through
 * one cursor that moves forward only. A short read yields zeros, so the loader tests ok between
 * steps and drops the partly built bank on failure.
 */
#include "data/art/damage_bank.h"

namespace vyr::assets {

DamageRecord read_damage_record(ByteCursor& c) {
  DamageRecord r;
  // One byte sizes all three lists, so a record asks for at most 255 values per list even in
  // damaged data.
  const std::uint8_t m = read_u8(c);
  r.numbers.resize(m);
  r.list_a.resize(m);
  r.list_b.resize(m);
  for (auto& v : r.numbers) v = read_i32(c);
  for (auto& v : r.list_a) v = read_i16(c);
  for (auto& v : r.list_b) v = read_i16(c);
  r.flag = read_u8(c);
  return r;
}

std::optional<DamageBank> load_damage_bank(std::span<const std::uint8_t> bytes, const PaletteColours& palette) {
  if (bytes.size() < 4) return std::nullopt;
  ByteCursor c(bytes);
  const std::uint32_t entry_count = read_u32(c);
  if (entry_count > kDamageMaxEntries) return std::nullopt;

  DamageBank bank;
  // Every entry takes at least its two count bytes and closing value.
  bank.entries.reserve(std::min<std::uint64_t>(entry_count, c.remaining() / 4));
  for (std::uint32_t e = 0; e < entry_count; ++e) {
    const std::uint16_t record_count = read_u16(c);
    if (!c.ok || record_count > kDamageMaxRecords) return std::nullopt;
    DamageEntry entry;
    // A record takes at least its count byte and its flag, hence the division by 2: with 10 bytes
    // left, room for at most 5 is reserved.
    entry.records.reserve(std::min<std::uint64_t>(record_count, c.remaining() / 2));
    for (std::uint16_t r = 0; r < record_count; ++r) {
      entry.records.push_back(read_damage_record(c));
      // Past the end every further record reads as zeros and the entry is
      // refused below; stop reading them.
      if (!c.ok) return std::nullopt;
    }
    entry.closing = read_i16(c);
    if (!c.ok) return std::nullopt;
    bank.entries.push_back(std::move(entry));
  }

  const PaletteColours colours = index_zero_transparent(palette);
  const std::uint8_t group_count = read_u8(c);
  bank.groups.resize(group_count);
  for (auto& group : bank.groups) {
    const std::uint8_t frame_count = read_u8(c);
    group.resize(frame_count);
    for (BankPicture& pic : group)
      if (!read_bank_picture(c, colours, pic)) return std::nullopt;
  }
  // Catches a group or frame count that ran past the end: it reads as 0, so the loops above finish
  // without a picture to fail on.
  if (!c.ok) return std::nullopt;
  return bank;
}

}  // namespace vyr::assets
