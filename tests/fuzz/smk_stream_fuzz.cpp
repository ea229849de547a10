// Arbitrary bytes as a Smacker reel: refused, or frames of the header's size
// and bounded audio until the end or an error; never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/smk_stream.h"
#include "tests/support/fuzz_driver.h"
#include "synth/media/smk_writer.h"

// Plays each input through two fresh streams, one handing the audio buffer only to next_frame and
// one also calling pump_audio before the first frame, so both orders must keep the same limits. A
// refused input ends the run at once. Every broken limit calls std::abort, and vyr_fuzz_seeds
// supplies two well-formed reels to start from.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool predecode : {false, true}) {
    vyr::game::SmkStream s;
    if (!s.open_bytes(std::vector<std::uint8_t>(data, data + size))) return 0;
    std::vector<std::int16_t> audio;
    if (predecode) s.pump_audio(audio);
    vyr::game::SmkFrame f;
    std::uint32_t frames = 0;
    while (s.next_frame(f, audio)) {
      if (f.width != s.width || f.height != s.height) std::abort();
      if (f.pixels.size() != static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height)) std::abort();
      if (++frames > s.frame_count) std::abort();
    }
    // Sound may last the reel's playing time plus one second: 3 frames of 100000 us at 8000 Hz
    // mono allow (0.3 + 1.0) * 8000 = 10400 samples. Doubles keep large header values from
    // wrapping.
    const double cap = (static_cast<double>(s.frame_count) * s.frame_us / 1e6 + 1.0) * s.audio_rate * s.audio_channels;
    if (static_cast<double>(audio.size()) > cap + 1) std::abort();
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  using namespace vyr::test;
  SmkSpec spec;
  spec.width = 16;
  spec.height = 8;
  spec.track_words[0] = 8000u | kSmkTrackPresent | kSmkTrackPacked;
  for (int f = 0; f < 3; ++f) {
    SmkFrameSpec frame;
    if (f == 0) frame.palette = smk_palette([](int i) { return static_cast<std::uint8_t>(i & 63); },
                                            [](int i) { return static_cast<std::uint8_t>(i >> 2); },
                                            [](int) { return std::uint8_t{7}; });
    frame.blocks = {SmkBlock::mono(1, 2, 0x1234), SmkBlock::fill(3), SmkBlock{}, SmkBlock::fill(9),
                    SmkBlock::full({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})};
    frame.audio[0] = smk_packed8_sawtooth(40, false, {0x80, 0}, {3, 0});
    spec.frames.push_back(frame);
  }
  // Copied after the frames are built, so the pictures match and only the track word and the sound
  // differ.
  SmkSpec pcm = spec;
  pcm.track_words[0] = 8000u | kSmkTrackPresent | kSmkTrack16Bit | kSmkTrackStereo;
  for (auto& f : pcm.frames) f.audio[0] = smk_pcm16({1, 2, 3, 4, 5, 6});
  return {spec.bytes(), pcm.bytes()};
}
