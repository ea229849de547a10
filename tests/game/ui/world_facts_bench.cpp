// The cost of the texts the business pop-up and the street chip rebuild on
// every frame: the state lines and the place name of each building of the
// default city, and the wrapping of a long text.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "game/ui/world_facts.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr::game;

// Each of the 200 entries gets its own non-empty name, so entry 7 reads "Business type 7" and no
// two types share a text.
std::vector<vyr::data::BusinessType> bench_types() {
  std::vector<vyr::data::BusinessType> types(200);
  for (std::size_t i = 0; i < types.size(); ++i) types[i].name = "Business type " + std::to_string(i);
  return types;
}

// Each building's master cell once, in map order.
std::vector<const vyr::core::Cell*> buildings(const vyr::core::World& world) {
  // The pointers lead into the map's own cell storage, so they hold only while the city lives and
  // its cell list is not resized.
  std::vector<const vyr::core::Cell*> out;
  for (const vyr::core::Cell& c : world.city_map()->cells) {
    if (!c.has_anchor() && c.building_class() >= 1 && c.building_class() <= 10) out.push_back(&c);
  }
  return out;
}

// Member order matters here: facts and cells are initialised from city and types, so those two
// must stay declared above them. A copy of this struct would still have its facts pointing at the
// types of the source object.
struct FactsBench {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  std::vector<vyr::data::BusinessType> types = bench_types();
  ui::WorldFacts facts{*city.world, nullptr, &types};
  std::vector<const vyr::core::Cell*> cells = buildings(*city.world);
  FactsBench() { city.world->business_table = &types; }
};

void BM_BusinessDescription(benchmark::State& state) {
  FactsBench b;
  std::vector<ui::ColouredLine> lines;
  const vyr::core::CellMap* map = b.city.world->city_map();
  for (auto _ : state) {
    for (const vyr::core::Cell* c : b.cells) {
      // Clearing keeps the vector's capacity, so later buildings reuse the array and the loop
      // mostly measures making the texts.
      lines.clear();
      // The caption is built inside the timed loop on purpose, as the label counts caption and
      // state lines together. A building without a caption still counts as an item.
      const auto caption = building_caption(map, &b.types, c->x, c->y, b.city.world->economic_model.get());
      if (caption) b.facts.business_description(lines, *caption, c, nullptr, 220);
      benchmark::DoNotOptimize(lines.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * b.cells.size()));
  state.SetLabel(std::to_string(b.cells.size()) + " buildings; items/s = caption and state lines per second");
}
BENCHMARK(BM_BusinessDescription)->Unit(benchmark::kMicrosecond);

void BM_PlaceName(benchmark::State& state) {
  FactsBench b;
  for (auto _ : state) {
    for (const vyr::core::Cell* c : b.cells) benchmark::DoNotOptimize(b.facts.place_name(c->x, c->y));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * b.cells.size()));
  state.SetLabel(std::to_string(b.cells.size()) + " buildings; items/s = place names per second");
}
BENCHMARK(BM_PlaceName)->Unit(benchmark::kMicrosecond);

// With no font a character counts as 7 pixels, so a width of 220 holds 31 characters (217 pixels).
void BM_WrapWords2K(benchmark::State& state) {
  std::string text;
  const char* words[] = {"the", "outfit", "runs", "its", "operation", "from", "here", "boss"};
  for (std::size_t i = 0; text.size() < 2048; ++i) {
    if (!text.empty()) text += ' ';
    text += words[i % 8];
  }
  // The loop stops at the first word that reaches 2048 or more, so the cut gives exactly 2048
  // characters and may split the last word.
  text.resize(2048);
  for (auto _ : state) benchmark::DoNotOptimize(ui::wrap_words(nullptr, text, 220));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items/s = 2 KB texts wrapped per second");
}
BENCHMARK(BM_WrapWords2K)->Unit(benchmark::kMicrosecond);

}  // namespace
