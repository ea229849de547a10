// Feeds arbitrary containers to the section readers of the 1998 format: the
// gang sections, section 22, the unit records, the dialect sniff and the
// save summary. None of them may crash, hang or claim unbounded memory.
#include <cstdint>
#include <vector>

#include "data/import/dat_sections.h"
#include "data/import/gang_sections.h"
#include "data/import/save_summary.h"
#include "data/import/section22.h"
#include "data/import/unit_records.h"
#include "tests/support/fuzz_driver.h"
#include "tests/support/import/unit_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr::data;
  const std::vector<std::uint8_t> plain(data, data + size);
  std::vector<DatSection> sections;
  split_sections(plain, sections);
  for (std::uint8_t dialect : {0, 1}) {
    (void)decode_original_gangs(sections, dialect);
    for (const auto& s : sections) {
      if (s.type == 22) (void)decode_original_section22(s.payload, dialect);
      if (s.type == 10) {
        // The section-10 blocks, read straight through the records.
        OriginalSaveReader r(s.payload, dialect);
        std::uint64_t counter = 0;
        OriginalSection10 out;
        read_kind34_record(r, counter, &out);
        read_kind33_record(r, counter, &out);
      }
      if (s.type == 15) {
        OriginalSaveReader r(s.payload, dialect);
        std::uint64_t counter = 0;
        std::vector<PersonImage> men;
        read_kind31_record(r, counter, &men);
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
    sections.push_back(test::write_map_header(1, 40, 32, 2));
    sections.push_back(test::write_version_section(dialect ? "b2r291098" : "b1r161098"));
    data::ExtendedImage e;
    e.image = test::sample_body_image(1, 21);
    sections.push_back(test::write_section22({e}, {e}, dialect));
    data::OriginalSection10 s10;
    s10.kind20s = {test::sample_body_image(2, 20)};
    s10.kind18s = {test::sample_body_image(3, 18)};
    test::ByteWriter w;
    test::write_kind34(w, s10, dialect);
    test::write_kind33(w, s10, dialect);
    sections.push_back(test::make_section(10, w.take()));
    test::ByteWriter k31;
    test::write_kind31(k31, test::sample_member_image(4, 31, 1), dialect, {test::sample_member_image(5, 29, 1)});
    sections.push_back(test::make_section(15, k31.take()));
    seeds.push_back(test::write_container(sections));
  }
  return seeds;
}
