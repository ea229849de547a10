/*
 * Produces sound data for tests: WAV files with optional defects, sine tones, silent MP3 frames
 * and MP3s encoded by an external lame. A tone travels from samples through little-endian bytes
 * into a WAV, which lame reads from disk and turns into the MP3. The search for lame is repeated
 * on each request, so nothing is cached between calls. crossing_hz goes the other way and measures
 * the frequency of finished samples.
 */
#include "synth/media/sound_writers.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::test {
namespace {

void le16(SoundBytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void le32(SoundBytes& b, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
// A given size replaces only the declared length. The body is written whole, and padding follows
// its real length: three bytes are stored as 3 and then get one zero byte, keeping the next chunk
// on an even offset.
void chunk(SoundBytes& b, const std::string& id, const SoundBytes& body, std::optional<std::uint32_t> size = {}) {
  b.insert(b.end(), id.begin(), id.end());
  le32(b, size.value_or(static_cast<std::uint32_t>(body.size())));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) b.push_back(0);
}

std::optional<std::filesystem::path> find_lame() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t at = 0;
  // Using <= lets an empty last entry count. An empty entry stands for the current folder, so
  // "/a::/b" is searched as /a, . and /b.
  while (at <= dirs.size()) {
    const std::size_t end = dirs.find(':', at);
    const std::string dir = dirs.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / "lame";
    // With an error code, a missing or unreadable folder counts as no match instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

SoundBytes WavSpec::bytes() const {
  SoundBytes body = {'W', 'A', 'V', 'E'};
  for (const auto& [id, b] : extra) chunk(body, id, b);
  if (data_before_fmt) chunk(body, "data", data);
  SoundBytes fmt;
  le16(fmt, tag);
  le16(fmt, channels);
  le32(fmt, rate);
  le32(fmt, rate * channels * (bits / 8u));
  le16(fmt, static_cast<std::uint16_t>(channels * (bits / 8u)));
  le16(fmt, bits);
  // Cuts or zero-fills the 16 bytes built above: a size of 14 drops the bits field, 18 adds two
  // zeros.
  fmt.resize(fmt_size, 0);
  chunk(body, "fmt ", fmt);
  // Only this chunk can declare a false size. The early copy and the outer RIFF length use the
  // real byte counts.
  chunk(body, "data", data, data_size);
  SoundBytes out = {'R', 'I', 'F', 'F'};
  le32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

SoundBytes pcm16_bytes(const std::vector<std::int16_t>& samples) {
  SoundBytes b;
  for (std::int16_t s : samples) le16(b, static_cast<std::uint16_t>(s));
  return b;
}

std::vector<std::int16_t> tone(double hz, int rate, int channels, int frames, double amplitude) {
  std::vector<std::int16_t> out;
  out.reserve(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    // The rounded value must fit 16 bits, so the amplitude may not exceed 32767. The wave starts
    // at phase zero.
    const auto v = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

// Counts rises from below zero to zero or above, and divides the whole periods between the first
// and last by the time they span. Rises at frames 50, 100 and 150 at 22050 Hz give 2 * 22050 / 100
// = 441 Hz. Fewer than two rises give 0.
double crossing_hz(const std::vector<std::int16_t>& samples, int channels, int channel, int rate) {
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  std::size_t first = 0, last = 0, count = 0;
  for (std::size_t i = 1; i < frames; ++i) {
    const int a = samples[(i - 1) * channels + channel], b = samples[i * channels + channel];
    if (a < 0 && b >= 0) {
      if (count == 0) first = i;
      last = i;
      ++count;
    }
  }
  if (count < 2) return 0.0;
  return static_cast<double>(count - 1) * rate / static_cast<double>(last - first);
}

SoundBytes silent_mp3(int frames) {
  // 128 kbit/s at 44.1 kHz: 417 bytes a frame; zero side information and
  // no main data decode to silence.
  SoundBytes out;
  for (int f = 0; f < frames; ++f) {
    // The frame length is 144 * 128000 / 44100, rounded down to 417, with the padding bit clear.
    // These four header bytes count towards it.
    const SoundBytes header = {0xFF, 0xFB, 0x90, 0xC0};
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), 417 - 4, 0);
  }
  return out;
}

bool lame_available() { return find_lame().has_value(); }

bool lame_tone_mp3(const std::filesystem::path& path, double hz, int rate, int channels, double seconds) {
  const auto lame = find_lame();
  if (!lame) return false;
  WavSpec wav;
  wav.channels = static_cast<std::uint16_t>(channels);
  wav.rate = static_cast<std::uint32_t>(rate);
  wav.data = pcm16_bytes(tone(hz, rate, channels, static_cast<int>(seconds * rate)));
  // lame runs in the target's folder, where a relative path would point somewhere else, so both
  // names are made absolute first.
  const std::filesystem::path target = std::filesystem::absolute(path);
  const std::filesystem::path input = target.string() + ".wav";
  {
    // The inner scope closes the stream, so the WAV is completely on disk before lame opens it.
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    const SoundBytes b = wav.bytes();
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) return false;
  }
  // The output rate is pinned; lame would otherwise pick one to suit the bit rate.
  const std::string khz = rate % 1000 == 0 ? std::to_string(rate / 1000) : std::to_string(rate / 1000.0);
  // khz is in kilohertz: 48000 becomes "48" and 22050 becomes "22.050000".
  const ProcessResult r = run_process(*lame, {"--quiet", "-m", channels == 1 ? "m" : "j", "-b",
                                              channels == 1 ? "64" : "128", "--resample", khz,
                                              input.string(), target.string()},
                                      target.parent_path());
  std::error_code ec;
  // The WAV is removed before the result is judged, so a failed encoding does not leave it behind.
  std::filesystem::remove(input, ec);
  return r.exit_code == 0 && std::filesystem::exists(target, ec);
}

std::optional<SoundBytes> lame_tone_mp3_bytes(double hz, int rate, int channels, double seconds) {
  const TempDir dir;
  const std::filesystem::path file = dir.path() / "tone.mp3";
  if (!lame_tone_mp3(file, hz, rate, channels, seconds)) return std::nullopt;
  // The file has to be read while dir is still in scope.
  return read_file_bytes(file);
}

}  // namespace vyr::test
