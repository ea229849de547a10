// Sprite-bank decoding cost against file size: one large frame of growing
// side, and banks of growing frame counts. The complexity fit and the
// bytes-per-second figure show whether decoding stays linear in the file.
// A 4000 x 4000 frame's 64 MB of pixels come fresh from the system on every
// run, so its figure includes first-touch page costs; run with
// MALLOC_MMAP_THRESHOLD_=1000000000 MALLOC_TRIM_THRESHOLD_=4000000000 to
// see the decoder alone.
#include <benchmark/benchmark.h>

#include "data/art/spr_bank.h"
#include "synth/art/palette_fixture.h"
#include "synth/art/spr_writer.h"

namespace {

using namespace vyr;

void BM_DecodeSprFrame(benchmark::State& state) {
  const auto side = static_cast<std::uint16_t>(state.range(0));
  test::art::SprFile f;
  f.frames.push_back(test::art::SprFrame::patterned(side, side, 3, -3));
  const auto bytes = f.bytes();
  const auto palette = test::art::test_palette();
  for (auto _ : state) {
    auto bank = assets::decode_spr_bank(bytes, palette);
    if (!bank) state.SkipWithError("bank refused");
    benchmark::DoNotOptimize(bank);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.SetComplexityN(static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSprFrame)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_DecodeSprBank(benchmark::State& state) {
  const auto frames = static_cast<std::size_t>(state.range(0));
  test::art::SprFile f;
  f.frames.reserve(frames);
  for (std::size_t i = 0; i < frames; ++i)
    f.frames.push_back(test::art::SprFrame::patterned(8, 8, static_cast<std::int16_t>(i % 17), -4));
  const auto bytes = f.bytes();
  const auto palette = test::art::test_palette();
  for (auto _ : state) {
    auto bank = assets::decode_spr_bank(bytes, palette);
    if (!bank) state.SkipWithError("bank refused");
    benchmark::DoNotOptimize(bank);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.SetComplexityN(static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSprBank)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
