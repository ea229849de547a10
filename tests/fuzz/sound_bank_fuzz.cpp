// Arbitrary bytes as Sound.dat: a bank or none, never a crash, and a bank
// never holds more samples than the file has bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/tables/sound_bank.h"
#include "tests/support/fuzz_driver.h"
#include "synth/tables/binary_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const vyr::assets::SoundBank bank = vyr::assets::parse_sound_bank(bytes);
  if (!bank.ok) {
    if (!bank.clips.empty() || !bank.beds.empty()) std::abort();
    return 0;
  }
  if (bank.clips.empty() || bank.clips.size() > vyr::assets::kMaxSoundClips) std::abort();
  if (bank.sample_rate < 8000 || bank.sample_rate > 48000) std::abort();
  std::uint64_t samples = 0;
  for (const auto& c : bank.clips) samples += c.samples.size();
  if (samples * 2 > size) std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  vyr::test::SoundSpec one;
  one.clips.resize(1);
  one.clips[0].samples = {1, 2, 3, -4};
  vyr::test::SoundSpec two = one;
  two.clips.push_back(one.clips[0]);
  two.clips[1].odd_bytes = 1;
  std::array<std::int32_t, 15> bed{};
  bed[3] = 22050;
  two.beds = {bed, bed};
  return {one.bytes(), two.bytes()};
}
