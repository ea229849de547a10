// Arbitrary bytes as a WAV file: a clip or an empty one, never a crash, and
// a clip never holds more samples than the file has bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/pcm_clip.h"
#include "tests/support/fuzz_driver.h"
#include "synth/media/sound_writers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vyr::game::PcmClip clip = vyr::game::load_wav_bytes(data, size);
  if (clip.empty()) {
    if (clip.rate != 22050 || clip.channels != 1) std::abort();
    return 0;
  }
  if (clip.samples.size() > size) std::abort();
  if (clip.channels < 1 || clip.channels > 2 || clip.rate < 4000 || clip.rate > 192000) std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  vyr::test::WavSpec mono;
  mono.data = vyr::test::pcm16_bytes({1, -2, 3});
  vyr::test::WavSpec eight = mono;
  eight.bits = 8;
  eight.channels = 2;
  eight.extra = {{"LIST", {1, 2, 3}}};
  vyr::test::WavSpec early = mono;
  early.data_before_fmt = true;
  return {mono.bytes(), eight.bytes(), early.bytes()};
}
