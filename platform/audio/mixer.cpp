/*
 * Mixes several sample queues into one block of output. Data enters through put_data at the end of
 * a stream's vector; mix splits the request into blocks, and mix_block reads the bound streams
 * from their fractional positions, adds them up in a float accumulator, then rounds and clips the
 * sum. A stream is heard only while bound, but queues data either way. One lock guards the streams
 * and both lists, so feeding and mixing can run on different threads.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace vyr::platform {

struct AudioStream {
  int rate = 0;
  int channels = 1;
  float gain = 1.0f;
  float ratio = 1.0f;
  bool bound = false;
  bool flushed = false;
  std::vector<std::int16_t> data;  // interleaved; frames before `base` are spent
  std::size_t base = 0;            // first frame still needed
  double pos = 0.0;                // read position in frames, from frame 0 of data

  std::size_t frames() const { return data.size() / static_cast<std::size_t>(channels); }
  // A partly read frame still counts: at pos 10.5 of 12 frames, 2 remain.
  std::size_t remaining() const {
    const std::size_t whole = static_cast<std::size_t>(pos);
    return whole >= frames() ? 0 : frames() - whole;
  }
};

// Out-of-range arguments are corrected, not refused: a channel count other than 1 gives stereo,
// and a block is at least 16 frames.
AudioMixer::AudioMixer(int out_rate, int out_channels, int max_block)
    : out_rate_(std::max(1, out_rate)),
      out_channels_(out_channels == 1 ? 1 : 2),
      max_block_(std::max(16, max_block)),
      accum_(static_cast<std::size_t>(max_block_) * static_cast<std::size_t>(out_channels_)) {
  bound_.reserve(64);
}

AudioMixer::~AudioMixer() = default;

AudioStream* AudioMixer::create_stream(int rate, int channels) {
  if (rate < 1 || (channels != 1 && channels != 2)) return nullptr;
  auto stream = std::make_unique<AudioStream>();
  stream->rate = rate;
  stream->channels = channels;
  std::lock_guard<std::mutex> hold(lock_);
  streams_.push_back(std::move(stream));
  return streams_.back().get();
}

void AudioMixer::destroy_stream(AudioStream* stream) {
  if (stream == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  // The bound list holds plain pointers, so the entry must go before the stream is freed.
  bound_.erase(std::remove(bound_.begin(), bound_.end(), stream), bound_.end());
  streams_.erase(std::remove_if(streams_.begin(), streams_.end(),
                                [&](const std::unique_ptr<AudioStream>& s) { return s.get() == stream; }),
                 streams_.end());
}

bool AudioMixer::bind_stream(AudioStream* stream) {
  if (stream == nullptr) return false;
  std::lock_guard<std::mutex> hold(lock_);
  // A second entry in the list would mix the stream twice per block and advance it at double
  // speed.
  if (stream->bound) return false;
  stream->bound = true;
  bound_.push_back(stream);
  return true;
}

void AudioMixer::unbind_stream(AudioStream* stream) {
  if (stream == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  stream->bound = false;
  bound_.erase(std::remove(bound_.begin(), bound_.end(), stream), bound_.end());
}

bool AudioMixer::is_bound(const AudioStream* stream) const {
  std::lock_guard<std::mutex> hold(lock_);
  return stream != nullptr && stream->bound;
}

bool AudioMixer::put_data(AudioStream* stream, const std::int16_t* samples, std::size_t count) {
  if (stream == nullptr) return false;
  const std::size_t whole = count - count % static_cast<std::size_t>(stream->channels);
  std::lock_guard<std::mutex> hold(lock_);
  // Drop the spent head before growing, so a long-fed stream stays small.
  const std::size_t spent = std::min(static_cast<std::size_t>(stream->pos), stream->frames());
  // Erasing waits until at least half the frames are spent, so small puts don't shift the whole
  // queue each time. With pos 600.25 of 1000 frames, 600 go and pos becomes 0.25; keeping the
  // fraction avoids a jump in the sound.
  if (spent > 0 && spent * 2 >= stream->frames()) {
    const std::size_t keep_from = spent * static_cast<std::size_t>(stream->channels);
    stream->data.erase(stream->data.begin(), stream->data.begin() + static_cast<std::ptrdiff_t>(keep_from));
    stream->pos -= static_cast<double>(spent);
  }
  if (whole > 0 && samples != nullptr) stream->data.insert(stream->data.end(), samples, samples + whole);
  stream->flushed = false;
  return true;
}

void AudioMixer::flush(AudioStream* stream) {
  if (stream == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  stream->flushed = true;
}

void AudioMixer::clear(AudioStream* stream) {
  if (stream == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  // Gain, ratio and binding survive, so a bound stream plays the next data put.
  stream->data.clear();
  stream->pos = 0.0;
}

std::int64_t AudioMixer::queued_bytes(const AudioStream* stream) const {
  if (stream == nullptr) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<std::int64_t>(stream->remaining()) * stream->channels * 2;
}

std::int64_t AudioMixer::available_bytes(const AudioStream* stream) const {
  if (stream == nullptr) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  const double step = static_cast<double>(stream->rate) * stream->ratio / out_rate_;
  const double left = static_cast<double>(stream->frames()) - stream->pos;
  if (left <= 0.0) return 0;
  // Each output frame consumes step source frames. At 22050 Hz into 44100 Hz with ratio 1, step is
  // 0.5, so 100 frames left give 200 output frames, or 800 bytes in stereo.
  return static_cast<std::int64_t>(std::ceil(left / step)) * out_channels_ * 2;
}

void AudioMixer::set_gain(AudioStream* stream, float gain) {
  if (stream == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  stream->gain = std::max(0.0f, gain);
}

float AudioMixer::gain(const AudioStream* stream) const {
  if (stream == nullptr) return 0.0f;
  std::lock_guard<std::mutex> hold(lock_);
  return stream->gain;
}

void AudioMixer::set_frequency_ratio(AudioStream* stream, float ratio) {
  if (stream == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  // The lower bound keeps step above zero, which available_bytes divides by.
  stream->ratio = std::clamp(ratio, 0.01f, 100.0f);
}

float AudioMixer::frequency_ratio(const AudioStream* stream) const {
  if (stream == nullptr) return 0.0f;
  std::lock_guard<std::mutex> hold(lock_);
  return stream->ratio;
}

std::size_t AudioMixer::stream_count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return streams_.size();
}

void AudioMixer::mix(std::int16_t* out, int frames) {
  std::lock_guard<std::mutex> hold(lock_);
  while (frames > 0) {
    // accum_ holds only max_block_ frames, so longer requests are split: 10000 frames at the
    // default 4096 run as 4096, 4096 and 1808.
    const int block = std::min(frames, max_block_);
    mix_block(out, block);
    out += static_cast<std::ptrdiff_t>(block) * out_channels_;
    frames -= block;
  }
}

void AudioMixer::mix_block(std::int16_t* out, int frames) {
  const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(out_channels_);
  std::fill(accum_.begin(), accum_.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
  for (AudioStream* s : bound_) {
    const std::size_t total = s->frames();
    if (total == 0 || s->gain <= 0.0f) {
      // A silent stream still plays out its time.
      if (total > 0) {
        const double step = static_cast<double>(s->rate) * s->ratio / out_rate_;
        s->pos = std::min(static_cast<double>(total), s->pos + step * frames);
      }
      continue;
    }
    const double step = static_cast<double>(s->rate) * s->ratio / out_rate_;
    const std::int16_t* d = s->data.data();
    const int ch = s->channels;
    float* acc = accum_.data();
    for (int f = 0; f < frames; ++f) {
      const std::size_t i0 = static_cast<std::size_t>(s->pos);
      // The accumulator already holds zeros or other streams' sums, so a stream that runs dry can
      // just stop.
      if (i0 >= total) break;
      const float frac = static_cast<float>(s->pos - static_cast<double>(i0));
      // The last frame has no successor and is blended with itself.
      const std::size_t i1 = i0 + 1 < total ? i0 + 1 : i0;
      float l = d[i0 * ch];
      float r = ch == 2 ? d[i0 * ch + 1] : l;
      if (frac > 0.0f) {
        const float l1 = d[i1 * ch];
        const float r1 = ch == 2 ? d[i1 * ch + 1] : l1;
        // Linear interpolation: a quarter of the way from 100 to 200 gives 125.
        l += (l1 - l) * frac;
        r += (r1 - r) * frac;
      }
      if (out_channels_ == 2) {
        acc[2 * f] += l * s->gain;
        acc[2 * f + 1] += r * s->gain;
      } else {
        acc[f] += (ch == 2 ? (l + r) * 0.5f : l) * s->gain;
      }
      s->pos += step;
    }
    // The last step may overshoot the end; without this limit, data put later would lose its first
    // frames.
    if (s->pos > static_cast<double>(total)) s->pos = static_cast<double>(total);
  }
  for (std::size_t i = 0; i < n; ++i) {
    // Clipping waits for the full sum, so 30000 + 10000 - 20000 still gives 20000, while 30000 +
    // 10000 alone stops at 32767. It must come before the cast, since an out-of-range float has no
    // defined 16-bit value.
    const float v = std::nearbyint(accum_[i]);
    out[i] = static_cast<std::int16_t>(v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v));
  }
}

}  // namespace vyr::platform
