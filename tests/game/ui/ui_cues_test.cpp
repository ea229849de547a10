// The interface sounds on the offline mixer.
#include <gtest/gtest.h>

#include "audio/volume_curve.h"
#include "game/assets/app_assets.h"
#include "game/ui/ui_cues.h"

namespace vyr::game::ui {
namespace {

// Plays the interface sounds through the UiCues base on an offline engine, then reads the engine's
// slots and mixer to see which samples each call queued and at what gain.
TEST(AudioUiCues, ThreeCuesAtTheCurvesGain) {
  AudioEngine engine;
  engine.open_offline(22050, 2);
  engine.set_sfx_volume(1.0f);
  AppAssets assets;
  assets.click.samples.assign(100, 1000);
  assets.not_valid.samples.assign(200, 1000);
  assets.incoming_message.samples.assign(300, 1000);
  AudioUiCues cues(engine, assets);
  EXPECT_NEAR(cues.gain, 0.02244f, 1e-4);  // the default curve's entry 2000
  UiCues& base = cues;
  for (int cue : {0, 1, 2}) base.play_cue(cue);
  // Numbers outside 0 to 2 start nothing, which is why slot 3 is still empty below.
  base.play_cue(3);
  base.play_cue(-1);
  for (int slot = 0; slot < 3; ++slot) {
    ASSERT_NE(engine.slot_stream[slot], nullptr) << slot;
    EXPECT_EQ(engine.slot_category[slot], 0);
    // 100, 200 and 300 samples at two bytes each give 200, 400 and 600, so the lengths tell the
    // cues apart.
    EXPECT_EQ(engine.mixer()->queued_bytes(engine.slot_stream[slot]), 200 * (slot + 1)) << slot;
    EXPECT_FLOAT_EQ(engine.mixer()->gain(engine.slot_stream[slot]), cues.gain);
  }
  EXPECT_EQ(engine.slot_stream[3], nullptr);
  cues.set_gain(log_dat_pan(VolumeCurve(kCurveEntries, -2000)));
  base.play_cue(0);
  EXPECT_FLOAT_EQ(engine.mixer()->gain(engine.slot_stream[3]), 0.1f);
}

}  // namespace
}  // namespace vyr::game::ui
