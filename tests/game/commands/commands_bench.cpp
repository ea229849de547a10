// The cost of a command through the whole frame with the journal attached,
// and of writing a large journal out as the command-log file.

#include <benchmark/benchmark.h>

#include "game/commands/commands.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr::game;

// Both the commands issued per iteration in the first benchmark and the records written out in the
// second.
constexpr std::size_t kCommands = 100000;

void BM_StopUnitCommands(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  Commands commands(*city.world, nullptr);
  CommandJournal journal;
  commands.journal = &journal;
  const std::vector<std::size_t>& men = city.members[0];
  for (auto _ : state) {
    // Without this the journal would grow by 100000 records per iteration. Clearing a vector keeps
    // its capacity, so later passes append without reallocating.
    journal.records.clear();
    for (std::size_t i = 0; i < kCommands; ++i) {
      // Cycles through the first gang's men, which needs that list to be non-empty.
      const auto unit = static_cast<std::uint32_t>(men[i % men.size()]);
      benchmark::DoNotOptimize(commands.stop_unit({0, unit}));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCommands));
  state.SetLabel("items/s = commands per second");
}
BENCHMARK(BM_StopUnitCommands)->Unit(benchmark::kMillisecond);

void BM_WriteJournalOfOrders(benchmark::State& state) {
  CommandJournal journal;
  vyr::core::Order order;
  order.kind = 7;
  order.payload.reset(32, 16);  // 512 bits: 64 payload bytes
  order.payload.set(3, 4);
  journal.records.reserve(kCommands);
  // Filled before the timed loop, so only serialising is measured.
  for (std::size_t i = 0; i < kCommands; ++i) {
    journal.records.push_back({i, CmdId::kOrderEntity, OrderArgs{0, static_cast<std::uint32_t>(i), order}});
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The buffer is built and freed inside the loop, so its allocation counts too. A record takes
    // 11 + 8 + 33 + 64 = 116 bytes, which makes the file 11600024 bytes with its header.
    const std::vector<std::uint8_t> file = journal.write();
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteJournalOfOrders)->Unit(benchmark::kMillisecond);

}  // namespace
