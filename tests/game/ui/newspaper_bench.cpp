// The newspaper screen on the default city with 200 dead, 500 crime cases
// and a race for mayor, its week's paper written: the front page and a full
// section drawn at 1920 x 1080 (ms a frame), and a section of 100
// paragraphs cut into pages (µs).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/app_refs.h"
#include "game/assets/app_assets.h"
#include "game/ui/newspaper.h"
#include "game/ui/world_facts.h"
#include "present/framebuffer.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/core/news/news_city.h"

namespace {

using namespace vyr;

// Member order matters: facts is built over city.w and refs holds pointers to assets and city.w,
// so all of them are declared before the paper that takes them. Those pointers aim into the object
// itself, so it has to stay where it was built.
struct PaperBench {
  test::NewsCity city;
  test::TempDir dir;
  game::AppAssets assets;
  game::AppRefs refs;
  game::ui::WorldFacts facts{city.w, nullptr, nullptr};
  std::unique_ptr<game::ui::Newspaper> paper;

  // The install is written to dir before load reads it back, and the rollover runs before a
  // benchmark reads the digest and the obituaries.
  PaperBench() {
    test::write_synth_install(dir.path());
    assets.load(dir.path());
    refs.assets = &assets;
    refs.world = &city.w;
    paper = std::make_unique<game::ui::Newspaper>(refs, facts);
    city.rollover();
  }
};

// Built at the first call and shared by the three benchmarks, which call it ahead of their timed
// loops. A benchmark that changes the city has to put it back.
PaperBench& bench() {
  static PaperBench* b = new PaperBench;
  return *b;
}

void BM_NewspaperFrontPage(benchmark::State& state) {
  PaperBench& b = bench();
  present::Framebuffer fb(1920, 1080);
  for (auto _ : state) {
    b.paper->draw(fb, 0, b.city.w.news_digest, 0);
    benchmark::DoNotOptimize(fb.pixels.data());
  }
  state.SetLabel("ms a frame");
}
BENCHMARK(BM_NewspaperFrontPage)->Unit(benchmark::kMillisecond);

void BM_NewspaperFullSection(benchmark::State& state) {
  PaperBench& b = bench();
  present::Framebuffer fb(1920, 1080);
  // Counted once, outside the timed loop, for the report alone.
  state.counters["pages"] = static_cast<double>(b.paper->section_pages(5, b.city.w.news_digest).size());
  for (auto _ : state) {
    b.paper->draw(fb, 5, b.city.w.news_digest, 0);
    benchmark::DoNotOptimize(fb.pixels.data());
  }
  state.SetLabel("ms a frame, the deaths");
}
BENCHMARK(BM_NewspaperFullSection)->Unit(benchmark::kMillisecond);

void BM_NewspaperSectionPages(benchmark::State& state) {
  PaperBench& b = bench();
  // The shared city's own obituaries are set aside here and moved back after the loop; otherwise a
  // full-section benchmark run later would draw these 100 paragraphs.
  std::vector<std::string> keep = b.city.w.obituaries;
  b.city.w.obituaries.clear();
  for (int k = 0; k < 100; ++k)
    b.city.w.obituaries.push_back("Paragraph " + std::to_string(k) +
                                  " of the week's deaths, long enough to wrap onto a second line of the column");
  std::size_t pages = 0;
  for (auto _ : state) {
    pages = b.paper->section_pages(5, b.city.w.news_digest).size();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = static_cast<double>(pages);
  b.city.w.obituaries = std::move(keep);
  state.SetLabel("us for 100 paragraphs");
}
BENCHMARK(BM_NewspaperSectionPages)->Unit(benchmark::kMicrosecond);

}  // namespace
