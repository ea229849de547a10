/*
 * Plays clips by giving each its own mixer stream, which the engine creates and destroys.
 * One-shots, music and the single streams are filled whole at the start, while looping voices get
 * short chunks, so pump_voices must be called regularly or they run dry. Music volume acts on the
 * live stream; effects take sfx_volume when they start, and voices with each new chunk. Opening
 * restores the default volumes and mutes, so stored settings have to be applied after it.
 */
#include "audio/audio_engine.h"

#include <algorithm>
#include <cstdio>

namespace vyr::game {

AudioEngine::~AudioEngine() { close(); }

// Stream pointers are simply overwritten with null, so close must have destroyed the streams
// before; both open functions keep that order.
void AudioEngine::reset_members() {
  sound_enabled = true;
  sfx_volume = 200.0f / 255.0f;
  music_volume = 100.0f / 255.0f;
  sfx_muted = false;
  music_muted = false;
  device = 0;
  slot_stream.fill(nullptr);
  slot_category.fill(0);
  slot_generation.fill(0);
  music_stream = nullptr;
  music_paused = false;
  bark_stream = speech_stream = reel_stream = nullptr;
  voices.fill(Voice{});
}

void AudioEngine::open() {
  close();
  reset_members();
  if (!output_.init_subsystem()) {
    std::fprintf(stderr, "[audio] SDL audio init failed: %s\n", output_.last_error().c_str());
    return;
  }
  if (!output_.open_default()) {
    std::fprintf(stderr, "[audio] open device failed: %s\n", output_.last_error().c_str());
    return;
  }
  device = output_.id();
  opened = true;
}

void AudioEngine::open_offline(int rate, int channels) {
  close();
  reset_members();
  output_.open_offline(rate, channels);
  opened = true;
}

// Nulls the caller's pointer whether or not a mixer exists, so a second call on the same pointer
// does nothing.
void AudioEngine::destroy(platform::AudioStream*& stream) {
  if (stream != nullptr && output_.mixer() != nullptr) output_.mixer()->destroy_stream(stream);
  stream = nullptr;
}

// Streams go before the output, because destroy needs the output's mixer. It also runs on an
// engine that was never opened, from the destructor and at the start of both open functions.
void AudioEngine::close() {
  for (auto& s : slot_stream) destroy(s);
  for (auto& v : voices) {
    destroy(v.stream);
    v = Voice{};
  }
  destroy(music_stream);
  destroy(bark_stream);
  destroy(speech_stream);
  destroy(reel_stream);
  output_.close();
  output_.quit_subsystem();
  device = 0;
  opened = false;
}

// With bind false the stream is filled but stays silent until it is bound, which is how music
// started during a pause is prepared. The flush follows the data because nothing more will be
// added.
platform::AudioStream* AudioEngine::start_stream(const PcmClip& clip, float gain, bool bind) {
  platform::AudioMixer* m = output_.mixer();
  platform::AudioStream* s = m->create_stream(clip.rate, clip.channels);
  if (s == nullptr) return nullptr;
  if (bind && !m->bind_stream(s)) {
    m->destroy_stream(s);
    return nullptr;
  }
  m->set_gain(s, gain);
  m->put_data(s, clip.samples.data(), clip.samples.size());
  m->flush(s);
  return s;
}

// Takes the first slot that is empty or has drained; when all eight still hold data, slot 0 is cut
// off. The handle has the slot in its low byte and the slot's generation above it: slot 2 at
// generation 5 gives 2 | 5 << 8 = 1282.
int AudioEngine::play(const PcmClip& clip, float gain, std::uint8_t category) {
  if (!opened || clip.empty() || !sound_enabled) return -1;
  platform::AudioMixer* m = output_.mixer();
  int slot = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (slot_stream[i] == nullptr || m->queued_bytes(slot_stream[i]) == 0) {
      slot = i;
      break;
    }
  }
  destroy(slot_stream[slot]);
  platform::AudioStream* s = start_stream(clip, gain * effects_gain(), true);
  if (s == nullptr) return -1;
  slot_stream[slot] = s;
  slot_category[slot] = category;
  std::uint32_t g = (slot_generation[slot] + 1) & 0xFFFFFFu;
  if (g == 0) g = 1;
  slot_generation[slot] = g;
  return static_cast<int>(static_cast<std::uint32_t>(slot) | g << 8);
}

// Bakes the pan into a stereo copy: a sample of 1000 with left 0.5 and right 0.25 becomes 500 and
// 250. Mono feeds both sides, and channels past the second are dropped. Clamping the factors to 1
// keeps the products within 16 bits.
int AudioEngine::play_panned(const PcmClip& clip, float left, float right) {
  if (!opened || clip.empty() || clip.channels < 1) return -1;
  left = std::clamp(left, 0.0f, 1.0f);
  right = std::clamp(right, 0.0f, 1.0f);
  if (left == 0.0f && right == 0.0f) return -1;
  PcmClip stereo;
  stereo.rate = clip.rate;
  stereo.channels = 2;
  const std::size_t ch = static_cast<std::size_t>(clip.channels);
  const std::size_t frames = clip.samples.size() / ch;
  stereo.samples.resize(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const float l = clip.samples[i * ch];
    const float r = ch >= 2 ? clip.samples[i * ch + 1] : l;
    stereo.samples[2 * i] = static_cast<std::int16_t>(l * left);
    stereo.samples[2 * i + 1] = static_cast<std::int16_t>(r * right);
  }
  return play(stereo, 1.0f, 1);
}

// Handle 1282 splits back into slot 2 and generation 5. If a newer sound has taken the slot, the
// generations differ and the late stop does nothing. The stream is emptied, not destroyed; play
// replaces it when it next takes the slot.
void AudioEngine::stop(int handle) {
  if (!opened || handle < 0 || (handle & 0xF8) != 0) return;
  const int slot = handle & 0x07;
  if (slot_stream[slot] != nullptr && slot_generation[slot] == static_cast<std::uint32_t>(handle) >> 8)
    output_.mixer()->clear(slot_stream[slot]);
}

void AudioEngine::stop_category(std::uint8_t category) {
  if (!opened) return;
  for (int i = 0; i < kSlots; ++i)
    if (slot_stream[i] != nullptr && slot_category[i] == category) output_.mixer()->clear(slot_stream[i]);
}

// Mono only, because feed_voice does the panning itself into a stereo stream. Unlike play it never
// cuts off a running sound: with all eight voices active it returns -1. The index belongs to the
// caller until stop_voice frees it for reuse.
int AudioEngine::start_voice(const PcmClip& clip, float left, float right) {
  if (!opened || clip.empty() || clip.channels != 1 || !sound_enabled) return -1;
  int index = -1;
  for (int i = 0; i < kVoices; ++i) {
    if (!voices[i].active) {
      index = i;
      break;
    }
  }
  if (index < 0) return -1;
  platform::AudioMixer* m = output_.mixer();
  platform::AudioStream* s = m->create_stream(clip.rate, 2);
  if (s == nullptr) return -1;
  if (!m->bind_stream(s)) {
    m->destroy_stream(s);
    return -1;
  }
  Voice& v = voices[index];
  v.stream = s;
  v.clip = clip;
  v.position = 0;
  v.left = left;
  v.right = right;
  v.active = true;
  // Filled at once, so the loop does not have to wait for the next pump.
  feed_voice(v);
  return index;
}

// Keeps about a third of a second queued; the threshold is in bytes, 4 for each stereo frame. At
// 22050 Hz it is 29400 bytes and a chunk is 3307 frames, or 13228 bytes, so an empty queue takes
// three rounds. A rate below 7 would round the chunk down to no frames.
void AudioEngine::feed_voice(Voice& v) {
  if (v.stream == nullptr || v.clip.empty() || v.clip.rate < 7) return;
  platform::AudioMixer* m = output_.mixer();
  const std::int64_t threshold = (static_cast<std::int64_t>(v.clip.rate) * 4) / 3;
  const std::size_t chunk = static_cast<std::size_t>(v.clip.rate) * 3 / 20;
  // Muting queues zeros instead of stopping, so the loop position keeps advancing and the voice
  // stays allocated.
  const float factor = (!sound_enabled || sfx_muted) ? 0.0f : sfx_volume;
  const std::size_t count = v.clip.samples.size();
  // Each round adds a chunk, so the queue passes the threshold within a
  // few rounds; the bound only guards a stream that refuses data.
  for (int round = 0; round < 64 && m->queued_bytes(v.stream) < threshold; ++round) {
    const float l_gain = std::clamp(v.left, 0.0f, 1.0f) * factor;
    const float r_gain = std::clamp(v.right, 0.0f, 1.0f) * factor;
    chunk_.resize(chunk * 2);
    for (std::size_t f = 0; f < chunk; ++f) {
      const float s = v.clip.samples[v.position];
      // Wrapping sample by sample joins the loop without a gap, even when the clip is shorter than
      // a chunk.
      v.position = (v.position + 1) % count;
      chunk_[2 * f] = static_cast<std::int16_t>(s * l_gain);
      chunk_[2 * f + 1] = static_cast<std::int16_t>(s * r_gain);
    }
    if (!m->put_data(v.stream, chunk_.data(), chunk_.size())) break;
  }
}

// The new pan is heard only in chunks queued from now on, after what already waits; the ratio is
// set on the stream itself.
void AudioEngine::set_voice(int index, float left, float right, float ratio) {
  if (!opened || index < 0 || index >= kVoices || !voices[index].active) return;
  Voice& v = voices[index];
  v.left = left;
  v.right = right;
  output_.mixer()->set_frequency_ratio(v.stream, std::clamp(ratio, 0.5f, 2.0f));
}

void AudioEngine::stop_voice(int index) {
  if (!opened || index < 0 || index >= kVoices || !voices[index].active) return;
  destroy(voices[index].stream);
  voices[index] = Voice{};
}

void AudioEngine::pump_voices() {
  if (!opened) return;
  for (Voice& v : voices)
    if (v.active) feed_voice(v);
}

// An empty clip leaves the current music running. sound_enabled is not consulted here, unlike for
// effects.
void AudioEngine::play_music(const PcmClip& clip) {
  if (!opened || clip.empty()) return;
  destroy(music_stream);
  music_stream = start_stream(clip, music_muted ? 0.0f : music_volume, !music_paused);
}

void AudioEngine::stop_music() { destroy(music_stream); }

bool AudioEngine::single_playing(const platform::AudioStream* stream) const {
  if (!opened || stream == nullptr) return false;
  const platform::AudioMixer* m = mixer();
  return m->queued_bytes(stream) > 0 || m->available_bytes(stream) > 0;
}

bool AudioEngine::music_playing() const { return single_playing(music_stream); }

void AudioEngine::set_music_volume(float volume) {
  music_volume = std::clamp(volume, 0.0f, 1.0f);
  if (opened && music_stream != nullptr) output_.mixer()->set_gain(music_stream, music_muted ? 0.0f : music_volume);
}

// music_volume is kept while muted, so unmuting returns to it, including a change made in between.
void AudioEngine::set_music_muted(bool muted) {
  music_muted = muted;
  if (opened && music_stream != nullptr) output_.mixer()->set_gain(music_stream, music_muted ? 0.0f : music_volume);
}

// Pausing unbinds the stream but keeps it, so binding it again resumes the same piece. Without
// music the flag alone is stored, and play_music follows it.
void AudioEngine::set_music_paused(bool paused) {
  if (paused == music_paused) return;
  music_paused = paused;
  if (!opened || music_stream == nullptr) return;
  if (paused) {
    output_.mixer()->unbind_stream(music_stream);
  } else {
    output_.mixer()->bind_stream(music_stream);
  }
}

void AudioEngine::set_sfx_volume(float volume) { sfx_volume = std::clamp(volume, 0.0f, 1.0f); }

// The old stream goes before the checks, so an empty clip or disabled sound still silences the
// previous one. The gain is fixed here; a later volume change applies from the next clip.
void AudioEngine::play_single(platform::AudioStream*& stream, const PcmClip& clip) {
  destroy(stream);
  if (!opened || clip.empty() || !sound_enabled) return;
  stream = start_stream(clip, effects_gain(), true);
}

void AudioEngine::play_bark(const PcmClip& clip) { play_single(bark_stream, clip); }
void AudioEngine::stop_bark() { destroy(bark_stream); }
void AudioEngine::play_speech(const PcmClip& clip) { play_single(speech_stream, clip); }
void AudioEngine::stop_speech() { destroy(speech_stream); }
bool AudioEngine::speech_playing() const { return single_playing(speech_stream); }
void AudioEngine::play_reel_audio(const PcmClip& clip) { play_single(reel_stream, clip); }
void AudioEngine::stop_reel_audio() { destroy(reel_stream); }

void AudioEngine::mix(std::int16_t* out, int frames) {
  if (platform::AudioMixer* m = output_.mixer()) {
    m->mix(out, frames);
  } else {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, std::int16_t{0});
  }
}

}  // namespace vyr::game
