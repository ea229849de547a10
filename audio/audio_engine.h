#pragma once
// The program's one audio output: eight one-shot slots for effects, eight
// looping voices fed by the engine itself, and four single streams (music,
// bark, speech, cutscene audio). Every sound is a PcmClip pushed into its own
// stream bound to the device; the mixer resamples and sums. Main thread only;
// when the device did not open every call is a no-op and the game runs
// silent.
#include <array>
#include <cstdint>
#include <vector>

#include "audio/pcm_clip.h"
#include "platform/audio/audio_device.h"

namespace vyr::game {

class AudioEngine {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kVoices = 8;

  struct Voice {
    platform::AudioStream* stream = nullptr;
    PcmClip clip;  // its own copy
    std::uint64_t position = 0;
    float left = 1.0f;
    float right = 1.0f;
    bool active = false;
  };

  AudioEngine() = default;
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Initialises SDL's audio and opens the default device; on failure prints
  // the reason to standard error and stays closed.
  void open();
  // The same engine on a device-free mixer that the caller drives with mix().
  void open_offline(int rate, int channels);
  void close();

  int play(const PcmClip& clip, float gain, std::uint8_t category);
  int play_panned(const PcmClip& clip, float left, float right);
  void stop(int handle);
  void stop_category(std::uint8_t category);

  int start_voice(const PcmClip& clip, float left, float right);
  void set_voice(int index, float left, float right, float ratio);
  void stop_voice(int index);
  void pump_voices();

  void play_music(const PcmClip& clip);
  void stop_music();
  bool music_playing() const;
  void set_music_volume(float volume);
  void set_music_muted(bool muted);
  void set_music_paused(bool paused);
  void set_sfx_volume(float volume);

  void play_bark(const PcmClip& clip);
  void stop_bark();
  void play_speech(const PcmClip& clip);
  void stop_speech();
  bool speech_playing() const;
  void play_reel_audio(const PcmClip& clip);
  void stop_reel_audio();

  // Offline output: frames x channels mixed samples (silence while closed).
  void mix(std::int16_t* out, int frames);
  platform::AudioMixer* mixer() { return output_.mixer(); }
  const platform::AudioMixer* mixer() const { return output_.mixer(); }

  bool opened = false;
  bool sound_enabled = true;
  float sfx_volume = 200.0f / 255.0f;
  float music_volume = 100.0f / 255.0f;
  bool sfx_muted = false;
  bool music_muted = false;
  std::uint32_t device = 0;
  std::array<platform::AudioStream*, kSlots> slot_stream{};
  std::array<std::uint8_t, kSlots> slot_category{};
  std::array<std::uint32_t, kSlots> slot_generation{};
  platform::AudioStream* music_stream = nullptr;
  bool music_paused = false;
  platform::AudioStream* bark_stream = nullptr;
  platform::AudioStream* speech_stream = nullptr;
  platform::AudioStream* reel_stream = nullptr;
  std::array<Voice, kVoices> voices{};

 private:
  void reset_members();
  void destroy(platform::AudioStream*& stream);
  // A bound stream holding the whole clip at the given gain, or null.
  platform::AudioStream* start_stream(const PcmClip& clip, float gain, bool bind);
  void play_single(platform::AudioStream*& stream, const PcmClip& clip);
  bool single_playing(const platform::AudioStream* stream) const;
  void feed_voice(Voice& voice);
  float effects_gain() const { return sfx_muted ? 0.0f : sfx_volume; }

  platform::AudioDevice output_;
  std::vector<std::int16_t> chunk_;  // voice chunks, reused
};

}  // namespace vyr::game
