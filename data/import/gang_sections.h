#pragma once
// Sections 6 to 9 of a 1998 scenario or save: one gang per section (slot 0
// to 3), each a gang record (kind 30) and a gang trailer; section 6 opens
// with a 9-byte header naming the human player's slot.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/import/dat_sections.h"
#include "data/import/person_image.h"
#include "data/import/save_reader.h"
#include "data/import/unit_forms.h"

namespace vyr::core {
struct GangRecord;
}

namespace vyr::data {

struct LieutenantMan {
  std::uint64_t owner = 0;  // index of the lieutenant in GangImage::lieutenants
  PersonImage man;
  bool operator==(const LieutenantMan&) const = default;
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

  bool operator==(const GangImage&) const = default;
};

struct OriginalGangs {
  std::uint8_t human_gang = 0;
  std::array<std::uint8_t, 4> colour_bytes{};
  std::uint32_t header_word = 0;
  std::array<GangImage, 4> gangs{};
  bool ok = false;
};

// One gang record; with no image it only reads the record over.
void decode_original_record(OriginalSaveReader& r, std::uint64_t& counter, GangImage* image);
void read_gang_trailer(OriginalSaveReader& r, std::uint64_t& counter, GangImage* image);
// Decodes the last section of each type 6 to 9; all four must decode exactly
// or the whole result is the default one. Never throws.
OriginalGangs decode_original_gangs(const std::vector<DatSection>& sections, std::uint8_t dialect);

// The gang's display name: the full leader name, else first and last name
// joined by a blank, else the first name.
std::string gang_leader_name(const GangImage& g);

// Decodes the gangs into *gangs (the gang part of the file's image) and, when
// they decoded, appends the world's four gang records to records in slot
// order. Returns whether the records were made.
bool import_original_gangs(const std::vector<DatSection>& sections, std::uint8_t dialect,
                           std::vector<core::GangRecord>& records, OriginalGangs& gangs);

}  // namespace vyr::data
