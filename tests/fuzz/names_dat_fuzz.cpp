// Arbitrary bytes as Names.dat (compressed) and as its decoded body: the
// readers give a pool or none, never a crash, and a pool keeps its caps.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/tables/name_pool.h"
#include "tests/support/fuzz_driver.h"
#include "synth/tables/binary_writer.h"

namespace {

void check(const vyr::data::NamePool& pool, std::size_t size) {
  if (!pool.ok) {
    if (!pool.groups.empty() || !pool.nicknames.empty()) std::abort();
    return;
  }
  if (pool.groups.empty() || pool.groups.size() > vyr::data::kMaxNameGroups) std::abort();
  std::string first, last;
  for (std::uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 12345u}) {
    pool.pick(seed, seed & 1, first, last);
    if (first.size() > 32 || last.size() > 32 || pool.nickname(seed).size() > 32) std::abort();
  }
  (void)size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  check(vyr::data::load_names(bytes), size);
  const auto body = vyr::data::parse_names(bytes);
  check(body, size);
  if (body.ok && bytes.size() < 4 + 4 * 3 * body.groups.size() + 4) std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  const auto small = vyr::test::sample_names(2, 2);
  const auto wide = vyr::test::sample_names(9, 1);
  return {small.file(), small.body(), wide.file(), wide.body()};
}
