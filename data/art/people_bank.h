#pragma once
// Reader of the people sprite bank "graphics\PeopleSprites.dat": sprite
// sets (a variant per part kind), paired lists, animations of part frames,
// the part pictures and the part-base table. The whole file is refused,
// silently, on any fault.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/art/bank_picture.h"
#include "data/art/byte_cursor.h"
#include "data/art/colour.h"

namespace vyr::assets {

inline constexpr std::size_t kPeoplePartKinds = 25;
inline constexpr std::uint16_t kPeopleMaxSpriteSets = 20000;
inline constexpr std::uint32_t kPeopleMaxListLength = 100000;
inline constexpr std::uint32_t kPeopleMaxPictures = 1000000;

struct PeopleBank {
  // Byte k: the variant of part kind k, as a signed value (negative: none).
  using SpriteSet = std::array<std::int8_t, kPeoplePartKinds>;
  static_assert(sizeof(SpriteSet) == kPeoplePartKinds);

  struct Frame {
    std::vector<std::uint16_t> part_offsets;
    std::vector<std::uint8_t> part_kinds;  // same length
  };
  struct Direction {
    std::vector<Frame> frames;
    std::vector<std::uint8_t> codes;  // one per frame
  };
  using Animation = std::vector<Direction>;

  struct ListPair {
    std::vector<std::uint16_t> first;
    std::vector<std::uint16_t> second;
  };

  std::vector<SpriteSet> sprite_sets;
  std::vector<Animation> animations;
  std::vector<ListPair> list_pairs;
  std::vector<BankPicture> pictures;
  std::array<std::vector<std::int32_t>, kPeoplePartKinds> part_bases;
};

PeopleBank::Frame read_people_frame(ByteCursor& c);
PeopleBank::Direction read_people_direction(ByteCursor& c);

std::optional<PeopleBank> load_people_bank(std::span<const std::uint8_t> bytes, const PaletteColours& palette);

}  // namespace vyr::assets
