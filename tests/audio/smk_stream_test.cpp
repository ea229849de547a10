/*
 * Builds small Smacker files in memory, decodes them through SmkStream and compares pixels, frame
 * times and sound with values worked out from the same spec. The reel helper makes a plain
 * picture-only spec that tests then alter, and decode opens the bytes, can take all sound ahead,
 * and pulls frames until the stream stops. A stream is used in a fixed order: open_bytes, then
 * pump_audio if wanted, then next_frame, since pump_audio is refused once playback has begun.
 * Damaged input has to end in a refusal or in the error flag.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "audio/smk_stream.h"
#include "synth/art/byte_writer.h"
#include "synth/media/smk_writer.h"

namespace vyr::game {
namespace {

using test::SmkBlock;
using test::SmkFrameSpec;
using test::SmkSpec;

// The channels are 6-bit values, 0 to 63. Red holds the low six bits of the index and green the
// high six, so no two of the 256 entries share a colour and a wrong index shows in the pixel.
// Entry 130 is red 2, green 32, blue 61.
std::uint8_t red(int i) { return static_cast<std::uint8_t>(i & 63); }
std::uint8_t green(int i) { return static_cast<std::uint8_t>(i >> 2); }
std::uint8_t blue(int i) { return static_cast<std::uint8_t>(63 - (i & 63)); }

// The RGBA pixel palette entry i decodes to.
std::uint32_t rgba(int i) {
  const std::uint8_t px[4] = {test::smk_widen6(red(i)), test::smk_widen6(green(i)), test::smk_widen6(blue(i)), 255};
  std::uint32_t v;
  // Copying bytes keeps the memory order red, green, blue, alpha on any byte order, which shifts
  // into an integer would not.
  std::memcpy(&v, px, 4);
  return v;
}

SmkSpec reel(std::uint32_t w, std::uint32_t h, int frames) {
  SmkSpec spec;
  spec.width = w;
  spec.height = h;
  for (int f = 0; f < frames; ++f) {
    SmkFrameSpec frame;
    if (f == 0) frame.palette = test::smk_palette(red, green, blue);
    frame.keyframe = f == 0;
    // Each 4x4 block gets its own number as palette index, counted row by row from the top left.
    frame.blocks = test::smk_index_blocks(w, h);
    spec.frames.push_back(frame);
  }
  return spec;
}

struct Decoded {
  bool opened = false;
  std::vector<SmkFrame> frames;
  std::vector<std::int16_t> audio;
  bool error = false;
};

Decoded decode(const std::vector<std::uint8_t>& bytes, bool predecode = false) {
  Decoded d;
  SmkStream s;
  d.opened = s.open_bytes(bytes);
  if (!d.opened) return d;
  if (predecode) {
    // With predecode the sound lands in the same vector that next_frame is handed later, so a
    // sample delivered twice would show up in the comparison.
    EXPECT_TRUE(s.pump_audio(d.audio));
  }
  SmkFrame f;
  // The bound of 10000 keeps a damaged file from looping forever. The frame object is reused, and
  // push_back stores a copy of it.
  for (int i = 0; i < 10000 && s.next_frame(f, d.audio); ++i) d.frames.push_back(f);
  d.error = s.error;
  return d;
}

TEST(SmkStream, FillBlocksGiveEachBlockItsPaletteIndexAtAnyStride) {
  // Width 36: nine blocks a row, a row pitch that FFmpeg pads.
  const Decoded d = decode(reel(36, 8, 2).bytes());
  ASSERT_TRUE(d.opened);
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_FALSE(d.error);
  // The 36x8 picture has two rows of nine blocks. Pixel (35, 7) lies in block (7 / 4) * 9 + 35 / 4
  // = 9 + 8 = 17. If row padding leaked into the pixels, values would shift from the second row
  // on.
  for (const SmkFrame& f : d.frames) {
    ASSERT_EQ(f.width, 36);
    ASSERT_EQ(f.height, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 36; ++x) ASSERT_EQ(f.pixels[y * 36 + x], rgba((y / 4) * 9 + x / 4)) << x << "," << y;
  }
  // Entry 0 black stays opaque.
  std::uint32_t black;
  const std::uint8_t px[4] = {0, 0, 0, 255};
  std::memcpy(&black, px, 4);
  SmkSpec dark = reel(4, 4, 1);
  dark.frames[0].palette->fill(0);
  EXPECT_EQ(decode(dark.bytes()).frames.at(0).pixels, std::vector<std::uint32_t>(16, black));
}

TEST(SmkStream, MonoFullAndSkipBlocksAndLeftOutTrees) {
  SmkSpec spec = reel(12, 4, 2);
  std::array<std::uint8_t, 16> full{};
  for (int i = 0; i < 16; ++i) full[i] = static_cast<std::uint8_t>(200 + i);
  // A mono block takes its first colour for clear bits and its second for set bits, lowest bit
  // first, row by row. 0x8421 sets bits 0, 5, 10 and 15, which puts 9 on the diagonal and 5
  // elsewhere.
  spec.frames[0].blocks = {SmkBlock::mono(5, 9, 0x8421), SmkBlock::full(full), SmkBlock::fill(77)};
  spec.frames[1].blocks = {SmkBlock::fill(1), SmkBlock{}, SmkBlock::fill(2)};  // the middle block is kept
  const Decoded d = decode(spec.bytes());
  ASSERT_EQ(d.frames.size(), 2u);
  for (int frame = 0; frame < 2; ++frame)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 12; ++x) {
        int want;
        if (x < 4) {
          want = frame == 1 ? 1 : (x == y ? 9 : 5);  // map 0x8421: the diagonal
        } else if (x < 8) {
          // There is no test on the frame here, because frame 1 skips this block and must still
          // show the 16 single pixels of frame 0.
          want = 200 + y * 4 + (x - 4);
        } else {
          want = frame == 1 ? 2 : 77;
        }
        EXPECT_EQ(d.frames[frame].pixels[y * 12 + x], rgba(want)) << frame << ":" << x << "," << y;
      }

  // Without a type tree every block is a one-block mono run.
  SmkSpec no_type = reel(8, 4, 1);
  no_type.trees_present = {true, true, true, false};
  no_type.frames[0].blocks = {SmkBlock::mono(3, 4, 0x000F), SmkBlock::mono(3, 4, 0xFFFF)};
  const Decoded m = decode(no_type.bytes());
  ASSERT_EQ(m.frames.size(), 1u);
  EXPECT_EQ(m.frames[0].pixels[0], rgba(4));
  EXPECT_EQ(m.frames[0].pixels[8], rgba(3));  // row 1 of the first block
  EXPECT_EQ(m.frames[0].pixels[8 + 4], rgba(4));

  SmkSpec none = reel(8, 4, 1);
  // Leaving out one tree is allowed, but a file without any of the four is refused on opening.
  none.trees_present = {false, false, false, false};
  none.frames[0].blocks = {SmkBlock::mono(0, 0, 0), SmkBlock::mono(0, 0, 0)};
  EXPECT_FALSE(decode(none.bytes()).opened);
}

TEST(SmkStream, FrameTimeFromTheHeaderField) {
  struct Case {
    std::int32_t field;
    double us;
  };
  // A positive field is in milliseconds and a negative one in units of 10 microseconds, so -6667
  // gives 66670. Zero and lengths beyond one second fall back to a fifteenth of a second: 1000 is
  // still taken, 1001 is not.
  for (const Case c : {Case{-6667, 66670.0}, Case{100, 100000.0}, Case{0, 1e6 / 15}, Case{1000, 1e6},
                       Case{1001, 1e6 / 15}, Case{0x7FFFFFFF, 1e6 / 15}, Case{-0x7FFFFFFF, 1e6 / 15}}) {
    SmkSpec spec = reel(4, 4, 1);
    spec.rate_field = c.field;
    SmkStream s;
    ASSERT_TRUE(s.open_bytes(spec.bytes())) << c.field;
    EXPECT_DOUBLE_EQ(s.frame_us, c.us) << c.field;
  }
}

TEST(SmkStream, TrackZeroAudioPerFrameOrPredecoded) {
  struct Case {
    std::string name;
    std::uint32_t word;
    std::vector<test::SmkBytes> chunks;  // one a frame
    std::vector<std::int16_t> samples;
    int channels;
  };
  // An 8-bit sample s becomes (s - 128) * 256, so 0x81 gives 256 and 0xFF gives 32512, while
  // 16-bit samples pass unchanged. The packed sawtooth starts at its given value and adds its step
  // modulo 256: 0xFF plus 1 wraps to 0, or -32768. Stereo is interleaved, and a step of 0xFF acts
  // as -1, taking the right channel from 0x10 to 0x0F.
  const std::vector<Case> cases = {
      {"8-bit PCM", 11025u | test::kSmkTrackPresent, {test::smk_pcm8({0x80, 0x81, 0x7F, 0x80}), test::smk_pcm8({0xFF, 0x00, 0x80, 0x80})},
       {0, 256, -256, 0, 32512, -32768, 0, 0}, 1},
      {"16-bit PCM stereo", 22050u | test::kSmkTrackPresent | test::kSmkTrack16Bit | test::kSmkTrackStereo,
       {test::smk_pcm16({1, -1}), test::smk_pcm16({32767, -32768})}, {1, -1, 32767, -32768}, 2},
      {"packed 8-bit sawtooth", 22050u | test::kSmkTrackPresent | test::kSmkTrackPacked,
       {test::smk_packed8_sawtooth(3, false, {0x7E, 0}, {1, 0}), test::smk_packed8_sawtooth(2, false, {0xFF, 0}, {1, 0})},
       {-512, -256, 0, 32512, -32768}, 1},
      {"packed 8-bit stereo", 22050u | test::kSmkTrackPresent | test::kSmkTrackPacked | test::kSmkTrackStereo,
       {test::smk_packed8_sawtooth(2, true, {0x80, 0x10}, {2, 0xFF})}, {0, (0x10 - 128) * 256, 512, (0x0F - 128) * 256}, 2},
  };
  for (const Case& c : cases) {
    SmkSpec spec = reel(4, 4, 2);
    spec.track_words[0] = c.word;
    for (std::size_t f = 0; f < c.chunks.size(); ++f) spec.frames[f].audio[0] = c.chunks[f];
    const auto bytes = spec.bytes();
    SmkStream s;
    ASSERT_TRUE(s.open_bytes(bytes)) << c.name;
    // The low 24 bits of the track word hold the rate, and the flags lie above them.
    EXPECT_EQ(s.audio_rate, static_cast<int>(c.word & 0xFFFFFF)) << c.name;
    EXPECT_EQ(s.audio_channels, c.channels) << c.name;
    const Decoded per_frame = decode(bytes);
    EXPECT_EQ(per_frame.audio, c.samples) << c.name;
    const Decoded ahead = decode(bytes, true);
    EXPECT_EQ(ahead.audio, c.samples) << c.name;  // and nothing more while the frames play
    EXPECT_EQ(ahead.frames.size(), 2u) << c.name;
  }

  // After predecoding, the first frame comes again.
  SmkSpec spec = reel(4, 4, 2);
  // The second frame is filled with index 9, so finding index 0 below proves that predecoding went
  // back to the start.
  spec.frames[1].blocks = {SmkBlock::fill(9)};
  spec.track_words[0] = 8000u | test::kSmkTrackPresent;
  spec.frames[0].audio[0] = test::smk_pcm8({1, 2, 3, 4});
  SmkStream s;
  ASSERT_TRUE(s.open_bytes(spec.bytes()));
  std::vector<std::int16_t> audio;
  ASSERT_TRUE(s.pump_audio(audio));
  EXPECT_TRUE(s.predecoded);
  SmkFrame f;
  ASSERT_TRUE(s.next_frame(f, audio));
  EXPECT_EQ(f.pixels[0], rgba(0));
  // Still the four predecoded samples: the first frame must not add its sound a second time.
  EXPECT_EQ(audio.size(), 4u);
  EXPECT_FALSE(s.pump_audio(audio));  // playback has begun
}

TEST(SmkStream, OnlyTrackZeroIsHeard) {
  for (const std::uint32_t word0 : {0u, 22050u}) {  // no track 0, or one without its present flag
    SmkSpec spec = reel(4, 4, 2);
    spec.track_words[0] = word0;
    spec.track_words[1] = 22050u | test::kSmkTrackPresent;
    for (auto& f : spec.frames) f.audio[1] = test::smk_pcm8({1, 2, 3, 4});
    if (word0 != 0)
      for (auto& f : spec.frames) f.audio[0] = test::smk_pcm8({4, 5, 6, 7});
    SmkStream s;
    ASSERT_TRUE(s.open_bytes(spec.bytes()));
    EXPECT_EQ(s.audio_rate, 0);
    std::vector<std::int16_t> audio;
    // A reel with nothing to hear is no failure, so pump_audio returns true and leaves the vector
    // empty.
    EXPECT_TRUE(s.pump_audio(audio));
    const Decoded d = decode(spec.bytes());
    EXPECT_EQ(d.frames.size(), 2u);
    EXPECT_TRUE(d.audio.empty());
    EXPECT_TRUE(audio.empty());
  }
}

TEST(SmkStream, PackedAudioStopsAtTheReelsLengthAndASecond) {
  // Two frames of 100 ms at 8000 Hz: 0.2 s + 1 s = 9600 samples at most,
  // though one chunk claims 16 MiB.
  SmkSpec spec = reel(4, 4, 2);
  spec.track_words[0] = 8000u | test::kSmkTrackPresent | test::kSmkTrackPacked;
  spec.frames[0].audio[0] = test::smk_packed8_claim(1u << 24, 0, 1);
  spec.frames[1].audio[0] = test::smk_packed8_claim(1u << 24, 0, 1);
  // The limit holds for the whole reel and not per chunk, so the second claim cannot add another
  // 9600 samples. Reaching it is no error, and both frames still decode.
  for (const bool ahead : {false, true}) {
    const Decoded d = decode(spec.bytes(), ahead);
    EXPECT_EQ(d.audio.size(), 9600u) << ahead;
    EXPECT_EQ(d.frames.size(), 2u) << ahead;
  }
}

TEST(SmkStream, DamagedFilesAreRefusedOrEndInAnError) {
  const auto good = reel(16, 16, 3).bytes();
  using test::art::patch_u32;
  using test::art::truncated;
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  // The header takes 104 bytes, so 103 is one short. Three frames then need three 4-byte sizes and
  // three flag bytes, 15 in all, which puts the last cut three bytes into the trees.
  const std::vector<Case> refused = {
      {"empty", {}},
      {"header only in part", truncated(good, 103)},
      {"signature", [&] { auto b = good; b[3] = '9'; return b; }()},
      {"width 0", patch_u32(good, 4, 0)},
      {"width 5000", patch_u32(good, 4, 5000)},
      {"frames past the file", patch_u32(good, test::kSmkFramesAt, 0x00FFFFFF)},
      {"no frames", patch_u32(good, test::kSmkFramesAt, 0)},
      {"trees past the file", patch_u32(good, test::kSmkTreesSizeAt, 0x7FFFFFFF)},
      {"trees cut", truncated(good, 104 + 15 + 3)},
  };
  for (const Case& c : refused) {
    SmkStream s;
    EXPECT_FALSE(s.open_bytes(c.bytes)) << c.name;
    SmkFrame f;
    std::vector<std::int16_t> audio;
    // Asking a stream that failed to open for a frame has to return false.
    EXPECT_FALSE(s.next_frame(f, audio)) << c.name;
  }
  // Frames cut off: the frames before the cut decode, then an error.
  const Decoded cut = decode(truncated(good, good.size() - 40));
  ASSERT_TRUE(cut.opened);
  EXPECT_TRUE(cut.error);
  EXPECT_LT(cut.frames.size(), 3u);
  // Every shorter prefix and a run of flipped bytes: never a crash.
  for (std::size_t n = 0; n < good.size(); n += 7) decode(truncated(good, n));
  for (std::size_t at = 0; at < good.size(); ++at) {
    auto b = good;
    b[at] ^= 0xA5;
    // Odd positions are decoded frame by frame and even ones with the sound taken ahead, so the
    // damage reaches both paths.
    decode(b, at % 2 == 0);
  }
}

}  // namespace
}  // namespace vyr::game
