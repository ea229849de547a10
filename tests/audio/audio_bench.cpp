// Mixing cost per stream and Smacker frame decoding cost.
#include <benchmark/benchmark.h>

#include <vector>

#include <optional>
#include <string>

#include "audio/audio_engine.h"
#include "audio/cue_tables.h"
#include "audio/smk_stream.h"
#include "audio/sound_cues.h"
#include "core/world/world.h"
#include "data/tables/sound_bank.h"
#include "platform/audio/mixer.h"
#include "synth/media/smk_writer.h"
#include "synth/media/sound_writers.h"
#include "synth/media/street_sound_writer.h"
#include "tests/support/audio/sound_queues.h"
#include "tests/support/world/default_city.h"

namespace {

// One second of 44.1 kHz stereo, in 1024-frame blocks, from N mono 22050 Hz
// streams. items/s = stream-seconds mixed per second = voices one core can
// keep in real time.
void BM_MixOneSecond(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vyr::platform::AudioMixer mixer(44100, 2);
  // One second of source: 22050 frames at 22050 Hz become 44100 output frames.
  const std::vector<std::int16_t> clip = vyr::test::tone(441.0, 22050, 1, 22050);
  std::vector<vyr::platform::AudioStream*> streams;
  for (int i = 0; i < n; ++i) {
    streams.push_back(mixer.create_stream(22050, 1));
    mixer.bind_stream(streams.back());
    mixer.set_gain(streams.back(), 0.1f);
  }
  std::vector<std::int16_t> block(1024 * 2);
  for (auto _ : state) {
    // Refilling is kept out of the timing. The clear comes first because an iteration need not
    // leave the queue empty, and leftovers would pile up from one to the next.
    state.PauseTiming();
    for (auto* s : streams) {
      mixer.clear(s);
      mixer.put_data(s, clip.data(), clip.size());
    }
    state.ResumeTiming();
    // 44100 / 1024 is just over 43, so 44 blocks are mixed, 45056 frames in all; the streams run
    // dry inside the last block.
    for (int done = 0; done < 44100; done += 1024) mixer.mix(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
  }
  // Each iteration counts n items, one stream-second for each stream.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// Builds an eight-frame 640 x 480 reel in memory, mixing the three block kinds evenly so the
// decoding figure does not rest on one cheap kind.
std::vector<std::uint8_t> big_reel() {
  using namespace vyr::test;
  SmkSpec spec;
  spec.width = 640;
  spec.height = 480;
  for (int f = 0; f < 8; ++f) {
    SmkFrameSpec frame;
    // Only the first frame carries a palette; the later ones leave theirs unset. Every component
    // stays within 0..63, for example 255 >> 2 = 63.
    if (f == 0) frame.palette = smk_palette([](int i) { return static_cast<std::uint8_t>(i & 63); },
                                            [](int i) { return static_cast<std::uint8_t>(i >> 2); },
                                            [](int i) { return static_cast<std::uint8_t>((i * 7) & 63); });
    // 160 x 120 blocks of 4 x 4 pixels cover the picture, 19200 in each frame.
    for (int b = 0; b < 160 * 120; ++b) {
      // Adding f shifts the colours from frame to frame, so no frame repeats the one before; the
      // value wraps at 256.
      const auto v = static_cast<std::uint8_t>(b + f);
      switch (b % 3) {
        case 0: frame.blocks.push_back(SmkBlock::fill(v)); break;
        case 1: frame.blocks.push_back(SmkBlock::mono(v, static_cast<std::uint8_t>(v + 9), static_cast<std::uint16_t>(b * 37))); break;
        default: {
          std::array<std::uint8_t, 16> px{};
          // Sixteen different colours three apart, wrapped into 0..63, so the block is neither a
          // fill nor a two-colour one.
          for (int i = 0; i < 16; ++i) px[i] = static_cast<std::uint8_t>((v + i * 3) & 0x3F);
          frame.blocks.push_back(SmkBlock::full(px));
        }
      }
    }
    spec.frames.push_back(std::move(frame));
  }
  return spec.bytes();
}

// ms per 640 x 480 frame (items/s = frames a second).
void BM_SmkNextFrame640x480(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = big_reel();
  vyr::game::SmkStream stream;
  stream.open_bytes(bytes);
  vyr::game::SmkFrame frame;
  std::vector<std::int16_t> audio;
  for (auto _ : state) {
    // The reel ends after eight frames. It is then reopened with the clock stopped and the first
    // frame decoded, so each iteration still yields one picture and the item count below holds.
    if (!stream.next_frame(frame, audio)) {
      state.PauseTiming();
      stream.open_bytes(bytes);
      state.ResumeTiming();
      stream.next_frame(frame, audio);
    }
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmkNextFrame640x480)->Unit(benchmark::kMillisecond);

}  // namespace

// One frame of the sound cues in the default city with its traffic moving
// and every queue the cues read refilled each frame, on the offline mixer.
// The world's own step is left out of the time.
void BM_SoundCuesFrame(benchmark::State& state) {
  // The city, the bank and the engine are declared before the cues, which are handed pointers to
  // them, and so outlive them.
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  vyr::core::World& world = *city.world;
  city.start_journeys(60, 7);
  world.clock.paused = 0;
  const vyr::assets::SoundBank bank = vyr::assets::parse_sound_bank(vyr::test::street_sound_bank().bytes());
  vyr::game::AudioEngine engine;
  // The offline mixer needs no sound device, so the benchmark also runs on a machine without one.
  engine.open_offline(22050, 2);
  vyr::game::SoundCues cues(&engine, std::nullopt, &bank);
  cues.world = &world;
  // The cues are heard from the middle of the map, in pixel coordinates.
  const vyr::game::PixelPos centre =
      vyr::game::cell_centre(static_cast<int>(world.map->width_cells() / 2), static_cast<int>(world.map->height_cells() / 2));
  std::uint32_t salt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The world moves by the same sixtieth of a second that is passed to the cues, but outside the
    // timed part.
    world.pump(1.0 / 60.0, nullptr);
    // The salt differs on every frame, starting at 1, so the refills do not all use the same one.
    vyr::test::fill_sound_queues(world, ++salt);
    state.ResumeTiming();
    cues.frame(static_cast<float>(centre.x), static_cast<float>(centre.y), 1.0f, 1024, 768, 1.0 / 60.0);
  }
  // Read after the last frame: the label shows how many loops were left running, a hint of how
  // much work the figure covers.
  state.SetLabel(std::to_string(cues.loops.size()) + " loops running");
}
BENCHMARK(BM_SoundCuesFrame)->Unit(benchmark::kMicrosecond);
