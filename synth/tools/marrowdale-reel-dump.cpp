// Decodes a Smacker reel through the game's stream adapter and prints one
// line (size, frames, frame time, audio samples, FNV-1a-64 of every frame's
// RGBA bytes); with DIR, also writes frame_NNNN.png for each frame there.
//   marrowdale-reel-dump FILE [DIR]
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/smk_stream.h"
#include "core/world/fnv.h"
#include "present/png.h"

// Returns 2 for wrong usage, 1 when opening, decoding or writing a picture fails, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: marrowdale-reel-dump FILE [DIR]\n");
    return 2;
  }
  vyr::game::SmkStream stream;
  if (!stream.open(argv[1])) {
    std::fprintf(stderr, "marrowdale-reel-dump: cannot open %s as a reel\n", argv[1]);
    return 1;
  }
  std::vector<std::int16_t> audio;
  // The audio is pumped before any frame is taken. A false result alone is not fatal; only
  // together with the error flag does it end the run.
  if (!stream.pump_audio(audio) && stream.error) {
    std::fprintf(stderr, "marrowdale-reel-dump: %s: audio decode error\n", argv[1]);
    return 1;
  }
  std::filesystem::path dir;
  if (argc == 3) {
    dir = argv[2];
    std::filesystem::create_directories(dir);
  }
  std::uint64_t hash = vyr::core::kFnvBasis;
  vyr::game::SmkFrame frame;
  // next_frame needs an audio vector, but the printed sample count comes from the earlier pump, so
  // this one is ignored.
  std::vector<std::int16_t> unused;
  int frames = 0;
  while (stream.next_frame(frame, unused)) {
    // Passing the previous hash back in chains the frames, so their order matters and not just
    // their content. The factor 4 turns pixels into bytes.
    hash = vyr::core::fnv1a_bytes(frame.pixels.data(), frame.pixels.size() * 4, hash);
    if (!dir.empty()) {
      char name[32];
      // Four digits keep the files in order by name up to frame 9999.
      std::snprintf(name, sizeof name, "frame_%04d.png", frames);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.pixels.data());
      if (!vyr::present::write_png((dir / name).string(), frame.width, frame.height,
                                   std::vector<std::uint8_t>(bytes, bytes + frame.pixels.size() * 4))) {
        std::fprintf(stderr, "marrowdale-reel-dump: cannot write %s\n", (dir / name).string().c_str());
        return 1;
      }
    }
    ++frames;
  }
  // Printed after a decode error as well, with a mark at the end, so the frame count and hash then
  // cover the frames decoded up to that point.
  std::printf("%s: %dx%d, %d frames, %.0f us/frame, %zu audio samples (%d Hz x %d), fnv1a64 %016" PRIx64 "%s\n",
              argv[1], stream.width, stream.height, frames, stream.frame_us, audio.size(), stream.audio_rate,
              stream.audio_channels, hash, stream.error ? " (decode error)" : "");
  return stream.error ? 1 : 0;
}
