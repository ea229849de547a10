#pragma once
// The unit record layouts of the 1998 format, one per unit kind or family of
// kinds. Each reader adds to a running unit counter and, when given a target,
// builds the record's image only if the reader is still ok after the record.
// Faults show only in the reader's ok flag.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/world/original_sections.h"
#include "core/world/person_image.h"
#include "data/import/unit_forms.h"

namespace vyr::data {

// A kind-31 unit: a kind-28 unit with its six figures and its name.
struct Kind31Unit {
  UnitRecord unit;
  std::array<std::int32_t, 6> figures{};
  std::string name;
};

void read_kind29_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* out);
UnitRecord read_kind28_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* men);
Kind31Unit read_kind31_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* men);
void read_kind26_record(OriginalSaveReader& r, std::uint64_t& counter, PersonImage* out);
void read_kind27_record(OriginalSaveReader& r, std::uint64_t& counter, PersonImage* out);
void read_kind17_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* out,
                        std::uint8_t kind, bool keep_mask);
void read_kind19_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* out,
                        std::uint8_t kind);
void read_compact_entry(OriginalSaveReader& r, std::uint64_t& counter, PersonImage* out);
void read_kind34_record(OriginalSaveReader& r, std::uint64_t& counter, OriginalSection10* out);
void read_kind33_record(OriginalSaveReader& r, std::uint64_t& counter, OriginalSection10* out);

// Images of the gang people (kinds 28, 29 and 31): unit fields, stats,
// body byte b and the member word's gang number.
PersonImage make_member_image(const UnitRecord& u, std::uint8_t kind);
PersonImage make_kind31_image(const Kind31Unit& u);

}  // namespace vyr::data
