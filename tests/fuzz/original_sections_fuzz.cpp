// Feeds arbitrary containers to the section readers of the 1998 format, in
// both dialects: the gang sections, the unit lists of sections 15 and 5,
// sections 10 and 14, the small sections, section 22, the unit records, the
// dialect sniff and the save summary. None of them may crash, hang or claim
// unbounded memory.
#include <cstdint>
#include <vector>

#include "data/import/dat_sections.h"
#include "data/import/gang_sections.h"
#include "data/import/save_summary.h"
#include "data/import/section15.h"
#include "data/import/section22.h"
#include "data/import/section5.h"
#include "data/import/sections10_14.h"
#include "data/import/small_sections.h"
#include "data/import/unit_records.h"
#include "tests/support/fuzz_driver.h"
#include "synth/import/unit_writer.h"

// Splits the input into sections and gives those of a handled type to their decoders, first as
// dialect 0 and then as dialect 1, whatever dialect the bytes were written in. Decoded values are
// dropped unchecked, so a run can fail only inside the readers. The seed function builds one
// container per dialect, with many section types in each.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr::data;
  const std::vector<std::uint8_t> plain(data, data + size);
  std::vector<DatSection> sections;
  split_sections(plain, sections);
  // The map size for sections 3 and 13 comes from the section-2 header, as
  // in an import.
  std::uint32_t across = 4, down = 3;
  // The 16-byte test covers the reads up to p[15]; with no section 2, or a shorter one, the size
  // stays 4 by 3. The null test must come first, as && stops there.
  if (const DatSection* map = find_last_section(sections, 2); map && map->payload.size() >= 16) {
    const auto& p = map->payload;
    // Little-endian: bytes 44, 1, 0, 0 give 44 + 256 = 300. The top byte is widened to unsigned
    // before its shift, because in a plain int a value of 128 or more would reach the sign bit.
    // The result is not capped, so the decoders of sections 3 and 13 also meet sizes far beyond
    // their payload.
    across = static_cast<std::uint32_t>(p[8] | p[9] << 8 | p[10] << 16) | static_cast<std::uint32_t>(p[11]) << 24;
    down = static_cast<std::uint32_t>(p[12] | p[13] << 8 | p[14] << 16) | static_cast<std::uint32_t>(p[15]) << 24;
  }
  for (std::uint8_t dialect : {0, 1}) {
    (void)decode_original_gangs(sections, dialect);
    for (const auto& s : sections) {
      switch (s.type) {
        case 3: (void)decode_original_section3(s.payload, across, down); break;
        case 4: (void)decode_original_section4(s.payload); break;
        case 5: (void)decode_original_section5(s.payload, dialect); break;
        case 10: (void)decode_original_section10(s.payload, dialect); break;
        case 13: (void)decode_original_section13(s.payload, across, down); break;
        case 14: (void)decode_original_section14(s.payload, dialect); break;
        case 15: {
          (void)decode_original_section15(s.payload, dialect);
          // A lieutenant's record straight through the record reader.
          OriginalSaveReader r(s.payload, dialect);
          // Counter and list start afresh for each section 15, so nothing carries over from one
          // section or dialect to the next.
          std::uint64_t counter = 0;
          std::vector<PersonImage> men;
          read_kind31_record(r, counter, &men);
          break;
        }
        case 16: {
          std::vector<Section16Entry> entries;
          (void)decode_original_section16(s.payload, entries);
          break;
        }
        case 18: (void)decode_original_section18(s.payload, dialect); break;
        case 19: {
          OriginalSection19Counts counts;
          (void)decode_original_section19(s.payload, counts);
          break;
        }
        case 22: (void)decode_original_section22(s.payload, dialect); break;
        // Type 2 ends here too; its header has already served for the map size.
        default: break;
      }
    }
  }
  (void)vyr::core::sniff_original_dialect(sections, 1);
  (void)summarize_original_save(sections);
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  using namespace vyr;
  std::vector<std::vector<std::uint8_t>> seeds;
  for (std::uint8_t dialect : {0, 1}) {
    data::OriginalGangs gangs;
    for (int g = 0; g < 4; ++g)
      gangs.gangs[static_cast<std::size_t>(g)] = test::sample_gang_image(static_cast<std::uint32_t>(g), g, dialect);
    auto sections = test::write_gang_sections(gangs, dialect);
    sections.push_back(test::write_map_header(1, 3, 2, 2));
    // The version text changes with the dialect, in step with the records written beside it.
    sections.push_back(test::write_version_section(dialect ? "b2r291098" : "b1r161098"));
    data::ExtendedImage e;
    e.image = test::sample_body_image(1, 21);
    sections.push_back(test::write_section22({e}, {e}, dialect));
    sections.push_back(test::write_section10(test::sample_section10(2), dialect));
    sections.push_back(test::write_section14(test::sample_section14(3)));
    sections.push_back(test::write_section15(test::sample_section15_units(4), dialect));
    sections.push_back(test::write_section5(test::sample_section5(5, dialect), dialect));
    data::OriginalBlockPlanes planes;
    for (auto& plane : planes.planes) plane = {1, 2, 3, 4, 5, 6};
    sections.push_back(test::write_section3(planes));
    data::OriginalMaskPairs masks;
    // At one bit per cell, 3 by 3 needs 9 bits and so two bytes, 0xFF and 0x01; 2 by 2 needs 4
    // bits, which fit in 0x0F.
    masks.pairs.push_back(data::MaskPair{3, 3, {0xFF, 0x01}, 2, 2, {0x0F}});
    masks.tail = {1, 0, 1};
    sections.push_back(test::write_section4(masks));
    sections.push_back(test::write_section13(data::OriginalNameLists{{"A", "B", "C", "D"}, {"x", "y", "z"}, true}));
    sections.push_back(test::write_section16({data::Section16Entry{1, 2, 3, 4, 5, -6}}));
    sections.push_back(test::write_section18(test::sample_section18(dialect), dialect,
                                             test::Section18Events{{0, 2, 4, 6, 7, 12, 21}, {}}));
    sections.push_back(test::write_section19({{true, false, true}}, 2, 1));
    // Stored without dat_encode, since the target hands its input straight to split_sections.
    seeds.push_back(test::write_container(sections));
  }
  return seeds;
}
