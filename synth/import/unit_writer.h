#pragma once
// Test-side writers of the 1998 unit forms, unit records, gang sections and
// the small sections the dialect sniff and the summary read, in both
// dialects. Skipped bytes and the bits a reader drops are written as noise,
// so a reader that takes one of them shows up as a wrong value.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/world/original_sections.h"
#include "core/world/person_image.h"
#include "data/import/gang_sections.h"
#include "data/import/section22.h"
#include "data/import/unit_forms.h"
#include "data/import/unit_records.h"
#include "synth/import/dat_writer.h"
#include "synth/import/image_print.h"

namespace vyr::test {

inline constexpr std::uint8_t kNoise = 0xEE;

struct MaskShape {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bytes bits;               // the n mask bytes
  std::uint32_t tail = 0;   // the m bytes after the mask
};

struct TaggedItemShape {
  std::uint8_t tag = 0;
  std::vector<TaggedItemShape> children;  // the nested list of a tag-6 item
};

// One group of an area group list.
struct AreaGroupShape {
  MaskShape mask;
  std::vector<TaggedItemShape> items;
};

// The variable parts of a CompactBody.
struct CompactExtras {
  std::uint8_t d = 0;         // count of 2-byte items
  std::uint8_t e = 0;         // option byte
  std::uint8_t f = 0;         // written when e != 0; 2 adds 8 bytes
  std::vector<std::uint8_t> entry_kinds;  // the n entries' k bytes
};

// Sample images carrying exactly the fields a record keeps, with values far
// from the defaults (seed varies them).
data::PersonImage sample_member_image(std::uint32_t seed, std::uint8_t kind, std::int32_t gang);
data::PersonImage sample_body_image(std::uint32_t seed, std::uint8_t kind);
data::PersonImage sample_compact_image(std::uint32_t seed, std::uint8_t kind, std::uint8_t subkind);

void write_unit_head(ByteWriter& w, const data::PersonImage& p);
void write_unit_core(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect);
// body_gang is written into the seventh flag byte (-1: a value that means
// no gang); area, when given, sets the area flag and follows with the mask
// and the items.
void write_unit_body(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect, std::int32_t body_gang = -1,
                     const AreaGroupShape* area = nullptr);
void write_member_body(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect,
                       const std::vector<AreaGroupShape>& groups = {});
void write_compact_body(ByteWriter& w, const data::PersonImage& p, const CompactExtras& extras = {});
void write_area_mask(ByteWriter& w, std::uint8_t dialect, const MaskShape& mask);
void write_tagged_item(ByteWriter& w, const TaggedItemShape& item);
void write_area_groups(ByteWriter& w, std::uint8_t dialect, const std::vector<AreaGroupShape>& groups);
void write_blob(ByteWriter& w, const data::BlobRecord& blob);
// A node tree: a root with `fanout` children per level, `levels` deep
// (levels 1 is a lone root).
void write_node_tree(ByteWriter& w, int levels, int fanout = 1);
// A chain of links; the last link's continuation value is last_value, the
// others 1.
void write_head_chain(ByteWriter& w, int links, std::int32_t last_value = 0);
void write_compact_prelude(ByteWriter& w, std::uint32_t first, std::uint32_t second);
void write_stat_block(ByteWriter& w, const data::PersonImage& p);

void write_kind29(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect);
void write_kind28(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect,
                  const std::vector<data::PersonImage>& men = {});
struct Kind31Extras {
  std::vector<std::array<bool, 25>> rows;  // which flags of each row are set
  std::uint32_t name_field = 0;            // name field length (0: name + 1)
};
void write_kind31(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect,
                  const std::vector<data::PersonImage>& men = {}, const Kind31Extras& extras = {});
void write_kind26(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect, bool tail_entry = false);
void write_kind27(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect, bool tail_entry = false);
// Writes the mask of p (area_* fields) as the first group when p has one.
void write_kind17(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect);
void write_kind19(ByteWriter& w, const data::PersonImage& p, std::uint8_t dialect);
void write_compact_entry(ByteWriter& w, const data::PersonImage& p);
// Section 10's blocks from the lists of a section-10 result; kind-20 units
// get their kind-19 units in order (the first takes all nested ones given);
// the flagged entries go under the kind-20 units first, then the kind-18s.
void write_kind34(ByteWriter& w, const data::OriginalSection10& s, std::uint8_t dialect);
void write_kind33(ByteWriter& w, const data::OriginalSection10& s, std::uint8_t dialect);

void write_gang_record(ByteWriter& w, const data::GangImage& g, std::uint8_t dialect);
// The gang record up to its list of 14-byte items (which it leaves out).
void write_gang_record_head(ByteWriter& w, const data::GangImage& g, std::uint8_t dialect);
void write_gang_trailer(ByteWriter& w, const data::GangImage& g);
// Sections 6 to 9 of the gangs (header from gangs, records and trailers).
std::vector<data::DatSection> write_gang_sections(const data::OriginalGangs& gangs, std::uint8_t dialect);
// A gang image that exercises every list of the gang record.
data::GangImage sample_gang_image(std::uint32_t seed, std::int32_t gang, std::uint8_t dialect);

data::DatSection write_section22(const std::vector<data::ExtendedImage>& first,
                                 const std::vector<data::ExtendedImage>& second, std::uint8_t dialect);
// A section 2 that is long enough for the summary (86 bytes).
data::DatSection write_map_header(std::uint32_t first_value, std::uint32_t across, std::uint32_t down,
                                  std::uint32_t week_index, std::array<std::uint8_t, 4> active = {1, 1, 1, 1},
                                  std::size_t length = 86);
// Section 24: u32 length and the text (and extra padding bytes).
data::DatSection write_version_section(const std::string& version, std::size_t padding = 0);

// The sections below are written from the result their decoder should give
// back. Whatever that result does not keep (a skipped byte, a head subkind
// the record replaces, a body byte or gang byte the list drops) is written
// as a value that differs from the result's.

// Section 15, one record per image in its kind's layout (kinds 30, 33 and
// 34 are written as sample records whose images stay at the defaults), then
// `trailer` trailer entries.
data::DatSection write_section15(const std::vector<data::PersonImage>& units, std::uint8_t dialect,
                                 std::uint32_t trailer = 2);
// The image section 15 gives back for a record of `kind` written from it.
data::PersonImage sample_section15_image(std::uint32_t seed, std::uint8_t kind);
// One record of every kind section 15 knows, in a mixed order.
std::vector<data::PersonImage> sample_section15_units(std::uint32_t seed);

data::DatSection write_section5(const data::OriginalSection5& s, std::uint8_t dialect);
// A section-5 result with every list filled (route_extra only in dialect 1).
data::OriginalSection5 sample_section5(std::uint32_t seed, std::uint8_t dialect);

// The block flags are written as 7 and 5 when the blocks are present.
data::DatSection write_section10(const data::OriginalSection10& s, std::uint8_t dialect);
data::OriginalSection10 sample_section10(std::uint32_t seed);

data::DatSection write_section14(const data::OriginalSection14& s);
data::OriginalSection14 sample_section14(std::uint32_t seed);

data::DatSection write_section3(const data::OriginalBlockPlanes& planes);
data::DatSection write_section4(const data::OriginalMaskPairs& masks);
// Each name in a field three bytes longer than the name: a zero, then noise.
data::DatSection write_section13(const data::OriginalNameLists& names);
data::DatSection write_section16(const std::vector<data::Section16Entry>& entries);

// The events of a section 18: one type per event, and the value l (the
// event count unless given; the 4 bytes it can call for are written).
struct Section18Events {
  std::vector<std::int32_t> types;
  std::optional<std::uint32_t> l;
};
// Texts only in dialect 1 (thirteen of them).
data::DatSection write_section18(const data::OriginalSection18& s, std::uint8_t dialect,
                                 const Section18Events& events = {});
data::OriginalSection18 sample_section18(std::uint8_t dialect);
// Section 19: per entry of the first list its three flags; the other two
// lists by count.
data::DatSection write_section19(const std::vector<std::array<bool, 3>>& first, std::uint32_t second,
                                 std::uint32_t third);

}  // namespace vyr::test
