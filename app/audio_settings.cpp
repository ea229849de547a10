/*
 * Copies the sound switch, volumes and mutes from the settings store into the audio engine; a
 * stored volume of 51, for example, becomes 0.2.
 */
#include "app/audio_settings.h"

#include "app/settings.h"
#include "audio/audio_engine.h"

namespace vyr::game {

void apply_audio_settings(AudioEngine& engine, Settings& settings) {
  engine.sound_enabled = settings.get_int("SP_SOUND", 1) != 0;
  const MixerSettings mixer = load_mixer_settings(settings);
  engine.set_sfx_volume(static_cast<float>(mixer.sfx_volume) / 255.0f);
  engine.set_music_volume(static_cast<float>(mixer.cd_volume) / 255.0f);
  engine.sfx_muted = mixer.sfx_mute;
  engine.set_music_muted(mixer.cd_mute);
}

}  // namespace vyr::game
