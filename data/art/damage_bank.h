#pragma once
// Reader of the fire-decal bank "graphics\Damage.dat": damage entries
// (records of number lists) followed by groups of flame pictures. The whole
// file is refused, silently, when anything does not add up.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/art/bank_picture.h"
#include "data/art/byte_cursor.h"
#include "data/art/colour.h"

namespace vyr::assets {

inline constexpr std::uint32_t kDamageMaxEntries = 4096;
inline constexpr std::uint16_t kDamageMaxRecords = 4096;

struct DamageRecord {
  std::vector<std::int32_t> numbers;
  std::vector<std::int16_t> list_a;
  std::vector<std::int16_t> list_b;
  std::uint8_t flag = 0;
};

struct DamageEntry {
  std::vector<DamageRecord> records;
  std::int16_t closing = 0;
};

struct DamageBank {
  std::vector<DamageEntry> entries;
  std::vector<std::vector<BankPicture>> groups;  // frame groups, in file order
};

// u8 m, m x int32, m x int16, m x int16, u8 flag. Each list holds m values
// even when the data runs out (the missing ones read 0, with ok cleared).
DamageRecord read_damage_record(ByteCursor& c);

std::optional<DamageBank> load_damage_bank(std::span<const std::uint8_t> bytes, const PaletteColours& palette);

}  // namespace vyr::assets
