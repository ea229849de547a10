// Feeds arbitrary files to the .dat codec and the section splitter: a fault
// must surface as a "dat_codec: " runtime error, never as a crash or hang.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "data/import/dat_codec.h"
#include "data/import/dat_sections.h"
#include "tests/support/fuzz_driver.h"
#include "synth/import/dat_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  try {
    const auto plain = vyr::data::dat_decode(file);
    std::vector<vyr::data::DatSection> sections;
    vyr::data::split_sections(plain, sections);
  } catch (const std::runtime_error& e) {
    if (std::string_view(e.what()).rfind("dat_codec: ", 0) != 0) std::abort();
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  using vyr::test::make_section;
  std::vector<std::vector<std::uint8_t>> seeds;
  seeds.push_back(vyr::test::dat_encode(vyr::test::write_container(
      {make_section(24, {9, 0, 0, 0, 'b', '1', 'r', '1', '6', '1', '0', '9', '8'}), make_section(2, std::vector<std::uint8_t>(90, 3))})));
  seeds.push_back(vyr::test::dat_encode(std::vector<std::uint8_t>(300, 0)));
  seeds.push_back({2, 'L', 0, 'a', 'R', 0, 'b', 0, 0x40, 0xFF});
  return seeds;
}
