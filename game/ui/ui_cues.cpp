/*
 * Maps a cue number to one of three clips held by the assets and plays it on the audio engine at
 * the current gain; other numbers stay silent.
 */
#include "game/ui/ui_cues.h"

#include "audio/volume_curve.h"
#include "game/assets/app_assets.h"

namespace vyr::game::ui {

AudioUiCues::AudioUiCues(AudioEngine& engine_in, const AppAssets& assets_in)
    : engine(engine_in), assets(assets_in), gain(log_dat_pan(volume_curve_default())) {}

void AudioUiCues::play_cue(int cue) {
  const PcmClip* clip = nullptr;
  switch (cue) {
    case 0: clip = &assets.click; break;
    case 1: clip = &assets.not_valid; break;
    case 2: clip = &assets.incoming_message; break;
    default: return;
  }
  engine.play(*clip, gain, 0);
}

}  // namespace vyr::game::ui
