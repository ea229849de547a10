// Decoding cost of the two long unit lists against their size: section 15
// with up to 200,000 records of the common kinds, section 5 with up to
// 100,000 units in its first list (and a tenth as many routed and kind-15
// units). Bytes per second and the complexity fit show whether decoding
// stays linear in the payload.
#include <benchmark/benchmark.h>

#include "data/import/section15.h"
#include "data/import/section5.h"
#include "synth/import/unit_writer.h"

namespace {

using namespace vyr;

void BM_DecodeSection15(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  static const std::uint8_t kinds[] = {29, 16, 12, 13, 8, 15, 36, 17, 19, 21, 28, 26};
  std::vector<data::PersonImage> units;
  units.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) units.push_back(test::sample_section15_image(i, kinds[i % 12]));
  const auto payload = test::write_section15(units, 1).payload;
  for (auto _ : state) {
    auto list = data::decode_original_section15(payload, 1);
    if (!list.ok) state.SkipWithError("section refused");
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
  state.SetComplexityN(static_cast<std::int64_t>(payload.size()));
}
BENCHMARK(BM_DecodeSection15)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_DecodeSection5(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  const data::OriginalSection5 sample = test::sample_section5(1, 1);
  data::OriginalSection5 s;
  s.units.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) s.units.push_back(sample.units[i % 2]);
  for (std::uint32_t i = 0; i < count / 10; ++i) {
    s.routed.push_back(sample.routed[i % 2]);
    s.kind15s.push_back(sample.kind15s[i % 2]);
  }
  s.men = sample.men;
  s.gang_people = sample.gang_people;
  const auto payload = test::write_section5(s, 1).payload;
  for (auto _ : state) {
    auto lists = data::decode_original_section5(payload, 1);
    if (!lists.ok) state.SkipWithError("section refused");
    benchmark::DoNotOptimize(lists);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
  state.SetComplexityN(static_cast<std::int64_t>(payload.size()));
}
BENCHMARK(BM_DecodeSection5)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
