#pragma once
// Writers of the binary banks: the fire-decal bank, the vehicle and
// street-furniture bank and the people sprite bank, with the picture record
// they share.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "synth/art/byte_writer.h"

namespace vyr::test::art {

// Six int16, four unread bytes, then the pixel bytes exactly as given (a
// short run makes a damaged file).
struct PictureRecord {
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t x_offset = 0;
  std::int16_t y_offset = 0;
  std::int16_t anchor_width = 0;
  std::int16_t anchor_height = 0;
  Bytes pixels;

  // w x h with pixel k = k % 256 (so index 0 appears at k = 0).
  static PictureRecord patterned(std::int16_t w, std::int16_t h);
  void write(ByteWriter& w) const;
};

struct DamageFile {
  struct Record {
    std::vector<std::int32_t> numbers;  // the three lists share numbers.size()
    std::vector<std::int16_t> list_a;
    std::vector<std::int16_t> list_b;
    std::uint8_t flag = 0;
  };
  struct Entry {
    std::vector<Record> records;
    std::int16_t closing = 0;
    std::optional<std::uint16_t> record_count;  // written instead of records.size()
  };
  std::vector<Entry> entries;
  std::vector<std::vector<PictureRecord>> groups;
  std::optional<std::uint32_t> entry_count;  // written instead of entries.size()
  Bytes trailing;

  // Two entries (one of two records) and two groups of flame frames.
  static DamageFile sample();
  Bytes bytes() const;
};

struct FurnitureFile {
  using Frame = std::vector<std::uint16_t>;
  struct Variant {
    std::vector<Frame> frames;
    std::vector<std::uint8_t> codes;  // one per frame
  };
  struct Direction {
    std::array<std::uint8_t, 2> tag{};
    std::vector<Frame> frames;
  };
  struct Attachment {
    std::uint8_t code = 0;
    std::vector<Direction> directions;
  };
  struct Group {
    std::vector<std::vector<Variant>> layers;
    std::vector<Attachment> attachments;
  };
  std::vector<Group> groups;
  std::vector<PictureRecord> pictures;
  std::optional<std::uint32_t> picture_count;  // written instead of pictures.size()
  Bytes trailing;

  // Two groups (one with an attachment) and three pictures.
  static FurnitureFile sample();
  Bytes bytes() const;
};

struct PeopleFile {
  struct Frame {
    std::vector<std::uint16_t> part_offsets;
    std::vector<std::uint8_t> part_kinds;  // same length
  };
  struct Direction {
    std::vector<Frame> frames;
    std::vector<std::uint8_t> codes;
  };
  std::vector<std::array<std::int8_t, 25>> sprite_sets;
  std::vector<std::pair<std::vector<std::uint16_t>, std::vector<std::uint16_t>>> pairs;
  std::vector<std::vector<Direction>> animations;
  std::vector<PictureRecord> pictures;
  std::array<std::vector<std::int32_t>, 25> part_bases;
  std::optional<std::uint16_t> sprite_set_count;  // written instead of the sizes
  std::optional<std::uint32_t> picture_count;
  std::optional<std::uint32_t> first_list_length;  // of the first pair's first list
  Bytes trailing;

  static PeopleFile sample();
  Bytes bytes() const;
};

}  // namespace vyr::test::art
