#pragma once
// One Smacker reel, decoded through FFmpeg from a copy held in memory: the
// header's facts, each frame as RGBA pixels and the audio of track 0 as
// signed 16-bit samples, frame by frame or all at once before playing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vyr::game {

struct SmkFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // bytes R, G, B, A in memory order
};

// What the 104-byte header says, read by the stream before FFmpeg sees the
// file; also the checks that refuse a file (sizes are bounded by the bytes
// that exist).
struct SmkHeader {
  bool ok = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t frame_count = 0;
  std::int32_t rate_field = 0;
  double frame_us = 0.0;
  std::uint32_t flags = 0;
  std::uint32_t trees_size = 0;
  std::uint32_t track_words[7] = {};  // rate in bits 0..23, flags above
  bool track0 = false;
  std::int32_t audio_rate = 0;
  std::int32_t audio_channels = 0;
  std::uint8_t audio_bits = 0;
  bool audio_packed = false;
};

inline constexpr std::size_t kSmkHeaderBytes = 104;
inline constexpr std::int32_t kSmkMaxSide = 4096;
inline constexpr double kSmkDefaultFrameUs = 1000000.0 / 15.0;

SmkHeader read_smk_header(const std::uint8_t* data, std::size_t size);
// Microseconds per frame from the header's field: positive in ms, negative in
// units of 10 us; 0, or anything above one second, gives 15 frames a second.
double smk_frame_us(std::int32_t rate_field);

class SmkStream {
 public:
  SmkStream();
  ~SmkStream();
  SmkStream(SmkStream&&) noexcept;
  SmkStream& operator=(SmkStream&&) noexcept;

  bool open(const std::string& path);
  bool open_bytes(std::vector<std::uint8_t> bytes);
  bool next_frame(SmkFrame& frame, std::vector<std::int16_t>& audio);
  bool pump_audio(std::vector<std::int16_t>& audio);
  void append_audio(std::vector<std::int16_t>& audio);
  void close();

  struct Impl;
  std::unique_ptr<Impl> handle;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double frame_us = 0.0;
  std::uint32_t frame_count = 0;
  std::int32_t index = 0;
  bool first = true;
  bool ended = false;
  std::int32_t audio_rate = 0;
  std::int32_t audio_channels = 0;
  std::uint8_t audio_bits = 0;
  bool predecoded = false;
  bool error = false;

 private:
  void reset_numbers();
};

}  // namespace vyr::game
