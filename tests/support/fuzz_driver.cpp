// Bounded random-mutation driver for the fuzz targets under g++ (no libFuzzer).
// Usage: <target>_mutation [iterations]           run mutations of the seeds
//        <target>_mutation --write-seeds DIR       write the seeds as a corpus
// Deterministic: the same iteration count always feeds the same inputs.
#include "tests/support/fuzz_driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
__attribute__((weak)) std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds();

namespace {

using Bytes = std::vector<std::uint8_t>;

void mutate(Bytes& b, std::mt19937_64& rng) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    const std::size_t n = b.size();
    switch (rng() % 7) {
      case 0:  // flip a bit
        if (n) b[rng() % n] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // set a byte to an interesting value
        if (n) {
          static const std::uint8_t vals[] = {0, 1, 0x7f, 0x80, 0xff, 0xfe, 0x10, 0x40};
          b[rng() % n] = vals[rng() % sizeof vals];
        }
        break;
      case 2:  // truncate
        if (n) b.resize(rng() % n);
        break;
      case 3:  // insert random bytes
        {
          const std::size_t at = n ? rng() % (n + 1) : 0;
          const std::size_t len = 1 + rng() % 16;
          Bytes ins(len);
          for (auto& c : ins) c = static_cast<std::uint8_t>(rng());
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), ins.begin(), ins.end());
        }
        break;
      case 4:  // overwrite a 32-bit little-endian word with a large value
        if (n >= 4) {
          const std::size_t at = rng() % (n - 3);
          const std::uint32_t v = (rng() % 2) ? 0xffffffffu : static_cast<std::uint32_t>(rng());
          std::memcpy(&b[at], &v, 4);
        }
        break;
      case 5:  // duplicate a chunk
        if (n) {
          const std::size_t at = rng() % n;
          const std::size_t len = 1 + rng() % std::min<std::size_t>(64, n - at);
          Bytes chunk(b.begin() + static_cast<std::ptrdiff_t>(at),
                      b.begin() + static_cast<std::ptrdiff_t>(at + len));
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(rng() % (n + 1)), chunk.begin(), chunk.end());
        }
        break;
      default:  // random byte
        if (n) b[rng() % n] = static_cast<std::uint8_t>(rng());
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Bytes> seeds;
  if (vyr_fuzz_seeds) seeds = vyr_fuzz_seeds();
  if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      const std::string path = std::string(argv[2]) + "/seed" + std::to_string(i);
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(seeds[i].data(), 1, seeds[i].size(), f);
        std::fclose(f);
      }
    }
    return 0;
  }
  const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
  std::mt19937_64 rng(0x5eed);
  for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
  LLVMFuzzerTestOneInput(nullptr, 0);
  for (long i = 0; i < iterations; ++i) {
    Bytes input;
    if (!seeds.empty() && rng() % 8 != 0) {
      input = seeds[rng() % seeds.size()];
    } else {
      input.resize(rng() % 256);
      for (auto& c : input) c = static_cast<std::uint8_t>(rng());
    }
    mutate(input, rng);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%ld mutated inputs, no crash\n", iterations);
  return 0;
}
