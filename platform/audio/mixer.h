#pragma once
// Audio streams bound to one output, mixed in software: each stream takes
// signed 16-bit samples at its own rate and channel count; mix() resamples
// every bound stream to the output rate (times the stream's frequency ratio),
// applies its gain, sums and clips. The calls follow the shape of SDL3's
// bound audio streams so that the engine above reads the same on either.
//
// Every call takes the mixer's lock; mix() is called from the audio thread
// and allocates nothing. No SDL type appears here, so the whole mixer runs
// offline in tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vyr::platform {

struct AudioStream;  // owned by its mixer; handles stay valid until destroyed

class AudioMixer {
 public:
  // Output format: rate in Hz, 1 or 2 channels of signed 16-bit samples.
  // max_block is the longest block one mix() call works in at a time.
  AudioMixer(int out_rate, int out_channels, int max_block = 4096);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int out_rate() const { return out_rate_; }
  int out_channels() const { return out_channels_; }

  // Null for a rate below 1 or a channel count other than 1 or 2.
  AudioStream* create_stream(int rate, int channels);
  void destroy_stream(AudioStream* stream);
  // False for a null or already bound stream.
  bool bind_stream(AudioStream* stream);
  void unbind_stream(AudioStream* stream);
  bool is_bound(const AudioStream* stream) const;
  // Appends whole frames (count is in samples; a partial frame at the end is
  // dropped). False for a null stream.
  bool put_data(AudioStream* stream, const std::int16_t* samples, std::size_t count);
  // Marks the end of the data put so far; the mixer keeps no samples back,
  // so this only records the fact.
  void flush(AudioStream* stream);
  // Drops every sample not yet mixed.
  void clear(AudioStream* stream);
  // Bytes put but not yet consumed, in the stream's own format.
  std::int64_t queued_bytes(const AudioStream* stream) const;
  // Bytes the stream can still give in the output format.
  std::int64_t available_bytes(const AudioStream* stream) const;
  void set_gain(AudioStream* stream, float gain);
  float gain(const AudioStream* stream) const;
  // Clamped to 0.01..100 as SDL does; 2 plays twice as fast and an octave up.
  void set_frequency_ratio(AudioStream* stream, float ratio);
  float frequency_ratio(const AudioStream* stream) const;

  // Fills frames x out_channels samples: the sum of every bound stream,
  // silence where none plays.
  void mix(std::int16_t* out, int frames);

  std::size_t stream_count() const;

 private:
  void mix_block(std::int16_t* out, int frames);

  int out_rate_;
  int out_channels_;
  int max_block_;
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<AudioStream>> streams_;
  std::vector<AudioStream*> bound_;
  std::vector<float> accum_;  // max_block x out_channels, reused by mix
};

}  // namespace vyr::platform
