#pragma once
// What the section decoders of a 1998 file produce: plain records without
// reader code, so the world can hold them by value while the decoders live in
// the data layer. Every result starts at its defaults; a section that does not
// decode leaves its result exactly there.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/world/person_image.h"

namespace vyr::data {

struct BlobRecord {
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::vector<std::uint8_t> bytes;
  bool operator==(const BlobRecord&) const = default;
};

// ------------------------------------------------------------ gangs (6 to 9)

struct LieutenantMan {
  std::uint64_t owner = 0;  // index of the lieutenant in GangImage::lieutenants
  PersonImage man;
  bool operator==(const LieutenantMan&) const = default;
};

// One car of a gang's vehicle list.
struct VehicleImage {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  std::uint16_t type = 0;
  bool operator==(const VehicleImage&) const = default;
};

struct GangImage {
  std::string leader_first;
  std::string leader_last;
  std::string third_name;
  std::string leader_full;
  std::array<std::int32_t, 4> hq{-1, -1, -1, -1};
  std::array<std::int32_t, 6> values_a{};
  std::array<std::int32_t, 4> values_b{};
  std::array<std::uint8_t, 7> gang_bytes{};
  std::int32_t cash = 0;
  std::int32_t value_196 = 0;
  std::int32_t men = 0;
  std::uint8_t byte_204 = 0;
  std::uint8_t flag_byte = 0;  // the mayor flag
  std::uint8_t byte_206 = 0;
  std::int32_t value_208 = 0;
  std::int32_t value_212 = 0;
  std::array<std::uint8_t, 16> bytes16{};
  std::array<std::int32_t, 5> values_c{};
  std::array<std::int32_t, 9> values_d{};
  bool has_unit26 = false;
  bool has_unit27 = false;
  PersonImage unit26;
  PersonImage unit27;
  PersonImage leader_unit;
  std::uint8_t byte_872 = 255;
  std::vector<PersonImage> lieutenants;
  std::uint64_t first_list_count = 0;
  std::vector<PersonImage> kind28s;
  std::vector<PersonImage> men_list;
  std::vector<LieutenantMan> lieutenant_men;
  std::vector<PersonImage> mixed_list;
  std::vector<PersonImage> entries;
  std::uint64_t skipped8_count = 0;
  std::uint64_t skipped4_count = 0;
  std::uint64_t node_count = 0;
  std::array<BlobRecord, 3> blobs{};
  std::array<std::int32_t, 26> trailer_values{};
  std::uint32_t trailer_items = 0;
  std::vector<VehicleImage> vehicles;

  bool operator==(const GangImage&) const = default;
};

struct OriginalGangs {
  std::uint8_t human_gang = 0;
  std::array<std::uint8_t, 4> colour_bytes{};
  std::uint32_t header_word = 0;
  std::array<GangImage, 4> gangs{};
  bool ok = false;
  bool operator==(const OriginalGangs&) const = default;
};

// ------------------------------------------------------ unit list (15)

struct OriginalUnitList {
  std::vector<PersonImage> units;  // one per record, in file order
  std::uint64_t nested_count = 0;  // unit records read inside the listed ones
  std::uint32_t trailer_count = 0;
  bool ok = false;
  bool operator==(const OriginalUnitList&) const = default;
};

// ------------------------------------------------------ unit lists (5)

struct RoutePoint {
  std::int16_t first = -1;
  std::int16_t second = -1;
  std::uint8_t third = 0;
  std::uint8_t fourth = 0;
  bool operator==(const RoutePoint&) const = default;
};

// A kind-36 unit and its route.
struct RoutedImage {
  PersonImage image;
  std::uint16_t route_word = 0;
  std::uint8_t route_level = 1;
  std::int32_t route_value = 0;
  std::uint8_t route_byte = 0;
  std::uint8_t route_extra = 0;  // save dialect only
  std::array<RoutePoint, 4> points{};
  bool operator==(const RoutedImage&) const = default;
};

struct OriginalSection5 {
  std::vector<PersonImage> units;  // kinds 16 and 24
  std::vector<RoutedImage> routed;
  std::vector<PersonImage> groups;                      // kind 35
  std::vector<std::vector<PersonImage>> group_members;  // kind 25, per group
  std::vector<PersonImage> men;                         // kind 29
  std::vector<PersonImage> gang_people;                 // first gang group
  std::vector<PersonImage> kind15s;
  std::optional<PersonImage> kind32;
  std::int32_t kind32_value = 4;
  std::uint64_t head_entry_count = 0;
  std::uint64_t head_count = 0;
  bool ok = false;
  bool operator==(const OriginalSection5&) const = default;
};

// ------------------------------------------------------ sections 10 and 14

// Section 10's two unit blocks (the kind-34 and kind-33 records fill it).
struct OriginalSection10 {
  bool has_block34 = false;
  bool has_block33 = false;
  PersonImage unit34;
  PersonImage unit33;
  std::vector<PersonImage> kind20s;
  std::vector<PersonImage> kind19s;  // nested ones first, then the loose list
  std::vector<PersonImage> kind18s;
  std::vector<PersonImage> loose_kind17s;
  std::vector<PersonImage> grouped_kind17s;
  std::uint64_t block34_entries = 0;
  std::uint64_t block33_entries = 0;
  std::uint64_t flagged_entries = 0;
  std::array<std::uint32_t, 24> counts24{};
  bool ok = false;
  bool operator==(const OriginalSection10&) const = default;
};

struct OriginalSection14 {
  std::array<std::uint8_t, 77> header77{};
  PersonImage kind9_lead;
  std::vector<PersonImage> kind9_followers;
  std::vector<PersonImage> kind8s;
  std::vector<PersonImage> kind12s;
  std::vector<PersonImage> kind13s;
  bool ok = false;
  bool operator==(const OriginalSection14&) const = default;
};

// ------------------------------------------------------ the small sections

// Section 3: one byte per block for each of the four gang slots.
struct OriginalBlockPlanes {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::array<std::vector<std::uint8_t>, 4> planes{};
  bool ok = false;
  bool operator==(const OriginalBlockPlanes&) const = default;
};

struct MaskPair {
  std::uint32_t first_width = 0;
  std::uint32_t first_height = 0;
  std::vector<std::uint8_t> first_bits;
  std::uint32_t second_width = 0;
  std::uint32_t second_height = 0;
  std::vector<std::uint8_t> second_bits;
  bool operator==(const MaskPair&) const = default;
};

// Section 4: mask pairs and the flag bytes after them.
struct OriginalMaskPairs {
  std::vector<MaskPair> pairs;
  std::vector<std::uint8_t> tail;
  bool ok = false;
  bool operator==(const OriginalMaskPairs&) const = default;
};

// Section 13: the map's column and row names.
struct OriginalNameLists {
  std::vector<std::string> first_names;
  std::vector<std::string> second_names;
  bool ok = false;
  bool operator==(const OriginalNameLists&) const = default;
};

struct Section16Entry {
  std::uint8_t b0 = 0;
  std::uint8_t b1 = 0;
  std::uint8_t b2 = 0;
  std::uint8_t b3 = 0;
  std::uint8_t b4 = 0;
  std::int32_t value = 0;
  bool operator==(const Section16Entry&) const = default;
};

struct OriginalSection18 {
  std::vector<std::string> texts;  // save dialect only
  std::uint32_t event_count = 0;
  std::uint32_t pair_count = 0;
  std::int32_t value_a = 0;  // rows in use
  std::int32_t value_b = 0;
  // Per row four gangs of six values.
  std::array<std::array<std::int32_t, 24>, 8> rows{};
  std::uint32_t nonzero_rows = 0;
  bool ok = false;
  bool operator==(const OriginalSection18&) const = default;
};

struct OriginalSection19Counts {
  std::uint32_t first_count = 0;
  std::uint32_t second_count = 0;
  std::uint32_t third_count = 0;
  bool operator==(const OriginalSection19Counts&) const = default;
};

struct ExtendedImage {
  PersonImage image;
  std::array<std::uint8_t, 16> extra16{};
  std::uint8_t extra_byte = 0;
  bool operator==(const ExtendedImage&) const = default;
};

struct OriginalSection22 {
  std::vector<ExtendedImage> first_list;   // kind 21
  std::vector<ExtendedImage> second_list;  // kind 22
  bool ok = false;
  bool operator==(const OriginalSection22&) const = default;
};

// Section 25: values kept in file order (bytes widened), then three values
// the import leaves at their defaults, then the optional text.
struct ScenarioHeader {
  std::int32_t byte_0 = 0;
  std::uint32_t value_4 = 0;
  std::int64_t value_8 = 0;
  std::uint32_t value_12 = 0;
  std::int32_t byte_20 = 0;
  std::int32_t byte_21 = 0;
  std::uint32_t value_24 = 0;
  std::uint32_t value_28 = 0;
  std::uint32_t value_32 = 0;
  std::int32_t value_a = -1;
  std::uint8_t byte_b = 0;
  std::int64_t value_c = -1;
  bool has_text = false;
  std::string text;
  bool read = false;  // the section was long enough to be read
  bool operator==(const ScenarioHeader&) const = default;
};

// ------------------------------------------------------ the cell overlay (12)

// Section 12's record for one business cell of the scenario's map.
struct CellOverlay {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t kind = 0;  // the cell's kind, 1..10
  bool has_manager = false;
  std::uint32_t manager_tag = 0;  // tag of the person who manages the cell
  bool has_holder = false;
  std::uint32_t holder_id = 0;  // matched against the gang images' leaders
  bool operator==(const CellOverlay&) const = default;
};

struct OriginalOverlay {
  std::vector<CellOverlay> records;
  std::uint64_t consumed = 0;  // bytes of section 12 read
  bool ok = false;
  bool operator==(const OriginalOverlay&) const = default;
};

}  // namespace vyr::data
