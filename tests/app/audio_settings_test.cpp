/*
 * Checks that apply_audio_settings carries the stored sound switch, volumes and mutes into an
 * AudioEngine. Each case fills a fresh settings file and opens the engine offline, so no sound
 * device is needed. Music is started before the settings are applied, because the last check reads
 * the gain of a stream that is already playing.
 */
#include "app/audio_settings.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "audio/audio_engine.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

TEST(AudioSettings, SwitchVolumesAndMutesComeFromTheStore) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> stored;
    bool sound;
    float sfx, music;
    bool sfx_muted, music_muted;
  };
  // Stored volumes are divided by 255, so 51 gives 0.2 and 102 gives 0.4. An unreadable switch
  // such as "x" leaves the sound on.
  const std::vector<Case> cases = {
      {{}, true, 200.0f / 255, 100.0f / 255, false, false},
      {{{"SP_SOUND", "0"}, {"MIXER_SFX_VOLUME", "255"}, {"MIXER_CD_VOLUME", "0"}, {"MIXER_SFX_MUTE", "1"},
        {"MIXER_CD_MUTE", "1"}},
       false, 1.0f, 0.0f, true, true},
      {{{"SP_SOUND", "x"}, {"MIXER_SFX_VOLUME", "51"}, {"MIXER_CD_VOLUME", "102"}}, true, 0.2f, 0.4f, false, false},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    Settings s(dir.path() / "settings.ini");
    for (const auto& [k, v] : c.stored) s.set(k, v);
    AudioEngine e;
    e.open_offline(8000, 2);
    PcmClip music;
    music.samples.assign(100, 1000);
    e.play_music(music);
    apply_audio_settings(e, s);
    EXPECT_EQ(e.sound_enabled, c.sound);
    EXPECT_FLOAT_EQ(e.sfx_volume, c.sfx);
    EXPECT_FLOAT_EQ(e.music_volume, c.music);
    EXPECT_EQ(e.sfx_muted, c.sfx_muted);
    EXPECT_EQ(e.music_muted, c.music_muted);
    // The running music takes the new volume at once.
    EXPECT_FLOAT_EQ(e.mixer()->gain(e.music_stream), c.music_muted ? 0.0f : c.music);
  }
}

}  // namespace
}  // namespace vyr::game
