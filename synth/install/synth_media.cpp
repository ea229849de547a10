/*
 * Builds the synthetic music and cutscene files as byte vectors in memory, keyed by relative path.
 * Each reel starts as a picture-only spec of moving colour blocks, then gets its track word and
 * one audio chunk per frame before the spec is encoded. The music files come from lame or, failing
 * that, from silent frames.
 */
#include "synth/install/synth_media.h"


#include "synth/media/smk_writer.h"
#include "synth/media/sound_writers.h"

namespace vyr::test {
namespace {

// For indices 0..255 all three functions stay inside the 6-bit range: ramp climbs from 0 to 63,
// half_ramp falls from 31 to 0.
std::uint8_t ramp(int i) { return static_cast<std::uint8_t>(i / 4); }
std::uint8_t half_ramp(int i) { return static_cast<std::uint8_t>((255 - i) / 8); }
std::uint8_t stripes(int i) { return static_cast<std::uint8_t>(i % 2 == 0 ? 63 : 16); }

// Frames of fill blocks whose colours move along each frame.
SmkSpec moving_blocks(std::uint32_t w, std::uint32_t h, int frames, std::int32_t rate_field) {
  SmkSpec spec;
  spec.width = w;
  spec.height = h;
  spec.rate_field = rate_field;
  const std::uint32_t blocks = (w / 4) * (h / 4);
  for (int f = 0; f < frames; ++f) {
    SmkFrameSpec frame;
    if (f == 0) frame.palette = smk_palette(ramp, half_ramp, stripes);
    frame.keyframe = f == 0;
    // The colour is row plus column plus 8 per frame. A width of 96 gives 24 columns, so block 25
    // is row 1, column 1 and has colour 1 + 1 + 16 = 18 in frame 2.
    for (std::uint32_t b = 0; b < blocks; ++b)
      frame.blocks.push_back(SmkBlock::fill(static_cast<std::uint8_t>((b / (w / 4) + b % (w / 4) + 8 * f) & 0xFF)));
    spec.frames.push_back(std::move(frame));
  }
  return spec;
}

}  // namespace

std::vector<std::uint8_t> synth_publisher_reel() {
  // 96 x 64, ten frames at 10 a second, a 16-bit tone on track 0.
  SmkSpec spec = moving_blocks(96, 64, 10, 100);
  spec.track_words[0] = 22050u | kSmkTrackPresent | kSmkTrack16Bit;
  const std::vector<std::int16_t> sound = tone(440.0, 22050, 1, 22050);
  // Ten slices of 2205 samples use up the 22050-sample tone exactly.
  for (std::size_t f = 0; f < spec.frames.size(); ++f)
    spec.frames[f].audio[0] = smk_pcm16(std::vector<std::int16_t>(sound.begin() + 2205 * f, sound.begin() + 2205 * (f + 1)));
  return spec.bytes();
}

std::vector<std::uint8_t> synth_intro_reel() {
  // 160 x 120, fifteen frames at 15 a second (the header's 0), packed 8-bit
  // sawtooth audio.
  SmkSpec spec = moving_blocks(160, 120, 15, 0);
  spec.track_words[0] = 22050u | kSmkTrackPresent | kSmkTrackPacked;
  // 22050 samples a second over 15 frames a second makes 1470 per frame.
  for (std::size_t f = 0; f < spec.frames.size(); ++f)
    spec.frames[f].audio[0] = smk_packed8_sawtooth(1470, false, {static_cast<std::uint8_t>(f * 7), 0}, {3, 0});
  return spec.bytes();
}

std::map<std::string, std::vector<std::uint8_t>> synth_media_files() {
  std::map<std::string, std::vector<std::uint8_t>> files;
  const bool lame = lame_available();
  for (int i = 1; i <= 7; ++i) {
    std::optional<SoundBytes> tone_file;
    if (lame) tone_file = lame_tone_mp3_bytes(220.0 * i, 22050, 1, 1.0);
    // The fallback is chosen per file, so one failed encoding leaves the other tones alone.
    files["Music/" + std::to_string(i) + ".mp3"] = tone_file ? *tone_file : silent_mp3(40 * i);
  }
  files["Video/CUT/VORNE.SMK"] = synth_publisher_reel();
  files["Video/CUT/INTRO.SMK"] = synth_intro_reel();
  return files;
}

}  // namespace vyr::test
