#pragma once
// Sections 6 to 9 of a 1998 scenario or save: one gang per section (slot 0
// to 3), each a gang record (kind 30) and a gang trailer; section 6 opens
// with a 9-byte header naming the human player's slot.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/world/original_sections.h"
#include "data/import/dat_sections.h"
#include "data/import/save_reader.h"
#include "data/import/unit_forms.h"

namespace vyr::core {
struct GangRecord;
}

namespace vyr::data {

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
