#pragma once
// The nested record forms that every unit of the 1998 format is built from,
// read through an OriginalSaveReader. The readers fill a temporary UnitRecord;
// make_person_image turns one into a PersonImage.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/world/original_sections.h"
#include "core/world/person_image.h"
#include "data/import/save_reader.h"

namespace vyr::data {

// A bit mask of width x height cells that a caller chose to keep.
struct AreaMaskData {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> bits;
};

// What the form readers collect of one unit before an image is made.
struct UnitRecord {
  // UnitHead
  std::uint8_t head_b0 = 0;
  std::uint8_t head_b2 = 0;
  std::int16_t head_w3 = 0;
  std::uint8_t head_b5 = 0;
  std::uint8_t subkind = 0;
  std::int16_t cell_x = -1;
  std::int16_t cell_y = -1;
  std::uint8_t head_b11 = 0;
  std::uint8_t head_b12 = 0;
  // UnitCore
  bool has_core = false;
  std::array<std::uint8_t, 4> like{};
  std::array<std::uint8_t, 4> fear{};
  std::array<std::uint8_t, 4> loyalty{};
  std::uint8_t core_b26 = 0;
  std::uint8_t core_b27 = 0;
  std::int32_t tag = 0;
  std::uint8_t core_b32 = 0;
  std::uint8_t core_b33 = 0;
  std::uint32_t core_bits = 0;
  std::uint8_t core_b40 = 0;
  std::uint8_t core_flag44 = 0;
  std::uint8_t core_nibble45 = 0;
  // UnitBody
  std::uint8_t body_a = 0;
  std::uint8_t body_b = 0;
  std::int32_t body_gang = -1;  // from the seventh flag byte, -1 none
  // MemberBody
  bool has_member = false;
  std::uint8_t member_b1 = 0;
  std::int16_t member_w4 = 0;
  std::uint32_t member_word = 0;
  std::uint8_t member_b10 = 0;
  std::int16_t member_w12 = 0;
  std::uint8_t member_b14 = 0;
  std::uint8_t member_b15 = 0;
  // CompactBody
  std::uint8_t compact_b15 = 0;
  std::uint8_t compact_bit5 = 0;
  std::uint8_t compact_flags = 0;
  std::uint8_t compact_bit0 = 0;
  std::int16_t compact_word = 0;
  std::int32_t compact_tag = 0;
  // stat block
  bool has_stats = false;
  std::array<std::uint8_t, 10> stats{};
  std::uint8_t stat_flag = 0;
  std::uint8_t stat_extra = 0;

  // The gang number of a member word: bits 0-4 when they are 0..3, else -1.
  std::int32_t member_gang() const {
    const std::uint32_t g = member_word & 0x1F;
    return g <= 3 ? static_cast<std::int32_t>(g) : -1;
  }
};

void read_unit_head(OriginalSaveReader& r, UnitRecord& u);
void read_unit_core(OriginalSaveReader& r, UnitRecord& u);
void read_unit_body(OriginalSaveReader& r, UnitRecord& u);
void read_member_body(OriginalSaveReader& r, UnitRecord& u);
void read_compact_body(OriginalSaveReader& r, UnitRecord& u);
// Reads one mask; keeps it in *keep (when given) only when it is sound.
void read_area_mask(OriginalSaveReader& r, std::optional<AreaMaskData>* keep);
void skip_tagged_item(OriginalSaveReader& r, int depth);
void skip_tagged_list(OriginalSaveReader& r, int depth);
// Reads an area group list; the first group's mask goes to *keep_first when
// given and sound.
void read_area_groups(OriginalSaveReader& r, std::optional<AreaMaskData>* keep_first);
// Reads one blob; *out is set only when its bytes are all there.
void read_blob_record(OriginalSaveReader& r, BlobRecord* out);
void skip_node_tree(OriginalSaveReader& r, int depth, std::uint64_t& nodes);
void skip_head_chain(OriginalSaveReader& r);
void skip_compact_prelude(OriginalSaveReader& r, std::uint64_t& units);
// The ten stats, flag and extra byte of kinds 28, 29 and 31 (16 bytes).
void read_stat_block(OriginalSaveReader& r, UnitRecord& u);

// The image of a unit: every form field the record carries, stats when a
// stat block was read, gang the given number when 0..3, else -1. kind,
// body bytes and record-specific fields are left to the record.
PersonImage make_person_image(const UnitRecord& u, std::uint8_t kind, std::int32_t tag, std::int32_t gang);

}  // namespace vyr::data
