// Arbitrary help and tooltip pairs: the input's first byte tells how much of
// the rest is the ".idx" (in 16-byte steps), the remainder is the ".dat". A
// list or none, never a crash; every text lies inside the text file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/tables/text_index.h"
#include "tests/support/fuzz_driver.h"
#include "synth/tables/binary_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t index_size = std::min<std::size_t>(size - 1, std::size_t{data[0]} * 16);
  const std::vector<std::uint8_t> index(data + 1, data + 1 + index_size);
  const std::vector<std::uint8_t> text(data + 1 + index_size, data + size);
  const vyr::assets::TextList list = vyr::assets::parse_text_index(index, text);
  if (!list.ok) {
    if (!list.texts.empty()) std::abort();
    return 0;
  }
  if (index.size() < 6 + 4 * list.texts.size()) std::abort();
  for (const auto& t : list.texts) {
    if (t.size() > text.size()) std::abort();
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  // The refusal lines would flood the run; the checks above are what counts.
  std::freopen("/dev/null", "w", stderr);
  std::vector<std::vector<std::uint8_t>> seeds;
  for (const auto& texts : {std::vector<std::string>{"Hire", "Fire~him", ""},
                            std::vector<std::string>{"A much longer caption for the tooltip chip"}}) {
    const vyr::test::TextIndexSpec spec{texts};
    const auto idx = spec.index();
    std::vector<std::uint8_t> seed = {static_cast<std::uint8_t>((idx.size() + 15) / 16)};
    seed.insert(seed.end(), idx.begin(), idx.end());
    seed.resize(1 + seed[0] * 16, 0);
    const auto dat = spec.text();
    seed.insert(seed.end(), dat.begin(), dat.end());
    seeds.push_back(seed);
  }
  return seeds;
}
