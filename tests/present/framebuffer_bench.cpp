// Frame primitives at 1920 x 1080 against plain memset / memcpy of the same
// bytes. items_per_second is pixels per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/art/sprite.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace {

using vyr::present::Framebuffer;

constexpr int kW = 1920;
constexpr int kH = 1080;
// Kept in 64 bits because report multiplies it by the iteration count: at 2,073,600 pixels a pass,
// the product exceeds 2^31 by iteration 1036.
constexpr std::int64_t kPixels = std::int64_t{kW} * kH;

// A sprite-like picture: about three quarters opaque, in runs of varying
// length, so the masked copy sees full, empty and mixed groups.
vyr::assets::Sprite picture(int w, int h) {
  vyr::assets::Sprite s;
  s.w = w;
  s.h = h;
  s.pixels.resize(static_cast<std::size_t>(w) * h);
  // A fixed start value gives the same picture for the same size, so the fast and the scalar blit
  // copy identical pixels and their rates can be compared.
  std::uint32_t r = 12345;
  bool on = true;
  int run = 0;
  for (std::uint32_t& p : s.pixels) {
    // The counter is tested before it is lowered, so a drawn length n covers n + 1 pixels: runs
    // are 1 to 23 pixels long, and the first pixel always starts one.
    if (run-- <= 0) {
      r = r * 1664525u + 1013904223u;
      // The top two bits are zero for one value in four, which makes about three runs in four
      // opaque.
      on = (r >> 30) != 0;
      run = static_cast<int>((r >> 8) % 23);
    }
    // r changes only when a run starts, so an opaque run has a single colour.
    p = on ? 0xFF000000u | (r & 0xFFFFFFu) : 0u;
  }
  return s;
}

void report(benchmark::State& state, std::int64_t pixels) {
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * 4);
}

void BM_Memset(benchmark::State& state) {
  std::vector<std::uint32_t> buf(kPixels);
  for (auto _ : state) {
    std::memset(buf.data(), 0x20, buf.size() * 4);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_Memset);

void BM_Clear(benchmark::State& state) {
  Framebuffer f(kW, kH);
  for (auto _ : state) {
    // The alpha byte 0xFF differs from the colour bytes 0x20, so unlike the memset above this fill
    // has to repeat a four-byte pattern.
    f.clear(0xFF202020u);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_Clear);

void BM_ClearScalar(benchmark::State& state) {
  Framebuffer f(kW, kH);
  for (auto _ : state) {
    vyr::present::scalar::clear(f, 0xFF202020u);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_ClearScalar);

void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint32_t> src(kPixels, 0xFF00FF00u), dst(kPixels);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), dst.size() * 4);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_Memcpy);

void BM_Blit(benchmark::State& state) {
  Framebuffer f(kW, kH);
  f.clear(0);
  const auto s = picture(kW, kH);
  for (auto _ : state) {
    // From the second pass on, the opaque pixels overwrite equal values; the work stays the same
    // because the copy depends on the picture's alpha.
    f.blit(s, 0, 0);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_Blit);

void BM_BlitScalar(benchmark::State& state) {
  Framebuffer f(kW, kH);
  f.clear(0);
  const auto s = picture(kW, kH);
  for (auto _ : state) {
    vyr::present::scalar::blit(f, vyr::present::pixel_view(s), 0, 0);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_BlitScalar);

void BM_BlitStretched(benchmark::State& state) {
  Framebuffer f(kW, kH);
  f.clear(0);
  const auto s = picture(kW * 2 / 3, kH * 2 / 3);  // enlarged by 1.5 to the whole frame
  for (auto _ : state) {
    f.blit_stretched(s, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  // The rate counts the target's pixels, not the 1280 x 720 of the source.
  report(state, kPixels);
}
BENCHMARK(BM_BlitStretched);

const std::string& line() {
  // Built once, on the first call. Whole 39-character phrases are added until 400 is reached,
  // giving 11 x 39 = 429 characters; at 6 pixels a cell in the built-in font that is 2574 pixels,
  // so each line runs off the right edge.
  static const std::string text = [] {
    std::string t;
    while (t.size() < 400) t += "WEEK 12: $1,234,567 TAKEN, 3 MEN LOST. ";
    return t;
  }();
  return text;
}

// The built-in font over the whole frame: 135 lines of text at scale 1.
void BM_TextBuiltIn(benchmark::State& state) {
  Framebuffer f(kW, kH);
  f.clear(0);
  const std::string& t = line();
  for (auto _ : state) {
    for (int y = 0; y < kH; y += 8) f.draw_text(0, y, 1, 0xFFFFFFFFu, t);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_TextBuiltIn);

vyr::present::Font bench_font() {
  vyr::assets::SpriteBank bank(256);
  for (int c = 33; c < 128; ++c) {
    vyr::assets::Sprite& g = bank[c];
    g.w = 5 + c % 3;
    g.h = 11;
    g.pixels.resize(static_cast<std::size_t>(g.w) * g.h);
    // Two of every three consecutive pixels are opaque, and c shifts the pattern from glyph to
    // glyph.
    for (std::size_t k = 0; k < g.pixels.size(); ++k) g.pixels[k] = (k * 7 + c) % 3 != 0 ? 0xFFE0E0E0u : 0u;
  }
  return vyr::present::Font::from_bank(std::move(bank));
}

// A bitmap font over the whole frame: at scale 1, and resampled at 1.5.
void BM_TextFont(benchmark::State& state) {
  Framebuffer f(kW, kH);
  f.clear(0);
  const auto font = bench_font();
  const std::string& t = line();
  for (auto _ : state) {
    // Colour 0 has a zero alpha byte, so the glyphs keep their own colours.
    for (int y = 0; y < kH; y += 12) font.draw(f, 0, y, t, 0, 1);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_TextFont);

void BM_TextFontResampled(benchmark::State& state) {
  Framebuffer f(kW, kH);
  f.clear(0);
  const auto font = bench_font();
  const std::string& t = line();
  for (auto _ : state) {
    // The step is the 12 of the unscaled benchmark times 1.5, giving 60 lines. The non-zero alpha
    // selects the single-colour path.
    for (int y = 0; y < kH; y += 18) font.draw_scaled(f, 0, y, t, 0xFFFFFFFFu, 1.5f);
    benchmark::ClobberMemory();
  }
  report(state, kPixels);
}
BENCHMARK(BM_TextFontResampled);

}  // namespace
