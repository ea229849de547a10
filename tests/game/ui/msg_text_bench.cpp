// The cost of wrapping a long message body, which the reader does on every
// frame it shows one: a 2 KB body with colour markers, indents, tabs and
// newlines in it, at the reader's width.

#include <benchmark/benchmark.h>

#include <string>

#include "game/ui/msg_reader.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace {

std::string long_body() {
  const char* words[] = {"From:", "Lieutenant", "Location:", "the", "warehouse", "on", "Dock", "Street", "under",
                         "attack", "send", "men"};
  std::string body;
  for (std::size_t i = 0; body.size() < 2048; ++i) {
    if (i % 37 == 0) body += "\x02\x07";
    if (i % 23 == 0) body += '\n';
    if (i % 17 == 0) body += '\x01';
    if (i % 29 == 0) body += '\t';
    body += words[i % 12];
    body += ' ';
  }
  body.resize(2048);
  return body;
}

void BM_BodyLines2K(benchmark::State& state) {
  const vyr::present::Font font = vyr::test::ui::sized_font(5, 12, 5);
  const std::string body = long_body();
  std::vector<int> colours;
  for (auto _ : state) {
    auto lines = vyr::game::ui::MsgReader::body_lines(&font, body, 240, 1.0f, &colours);
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_BodyLines2K)->Unit(benchmark::kMicrosecond);

}  // namespace
