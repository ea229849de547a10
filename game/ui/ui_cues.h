#pragma once
// The interface's three sounds: a click (0), a refusal (1) and an arriving
// message (2). Screens, windows and book pages play them through UiCues;
// AudioUiCues plays the assets' clips on the audio engine.
#include "audio/audio_engine.h"

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

class UiCues {
 public:
  virtual ~UiCues() = default;
  virtual void play_cue(int cue) = 0;
};

class AudioUiCues final : public UiCues {
 public:
  // The gain comes from the default curve until set_gain replaces it.
  AudioUiCues(AudioEngine& engine, const AppAssets& assets);
  void play_cue(int cue) override;
  void set_gain(float g) { gain = g; }

  AudioEngine& engine;
  const AppAssets& assets;
  float gain = 0.0f;
};

}  // namespace vyr::game::ui
