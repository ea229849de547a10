/*
 * Turns the bytes of a Smacker file into RGBA frames and 16-bit samples, with FFmpeg doing the
 * demuxing and decoding. Opening checks the header by hand before FFmpeg sees the data, and keeps
 * the bytes in memory for as long as the stream is open. Sound can be taken in two ways: frame by
 * frame along with the pictures, or all at once through a second demuxer over the same bytes,
 * which must happen before the first frame is read. Both ways draw on one sample budget derived
 * from the reel's length. A failure while reading sets error and ended together, after which no
 * more frames come.
 */
#include "audio/smk_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/file_read.h"

namespace vyr::game {
namespace {

// Bits of a track word in the header; its low 24 bits hold the sample rate.
constexpr std::uint32_t kTrackPacked = 0x80000000u;
constexpr std::uint32_t kTrackPresent = 0x40000000u;
constexpr std::uint32_t kTrack16Bit = 0x20000000u;
constexpr std::uint32_t kTrackStereo = 0x10000000u;
constexpr std::uint32_t kTrackOtherCodec = 0x0C000000u;  // the DCT and RDFT codecs of later files
constexpr std::uint32_t kRingFrame = 1u;
constexpr int kIoBuffer = 32 * 1024;

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The log level is global to the process, and streams may be opened on two threads at once, hence
// the call_once.
void quiet_ffmpeg() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Borrows the bytes, so the vector must outlive it and must not be resized. Each demuxer has its
// own position, which lets the sound pass run without moving playback.
struct MemoryFile {
  const std::vector<std::uint8_t>* bytes = nullptr;
  std::int64_t pos = 0;
};

int read_memory(void* opaque, std::uint8_t* buf, int size) {
  auto* f = static_cast<MemoryFile*>(opaque);
  const std::int64_t total = static_cast<std::int64_t>(f->bytes->size());
  // The end is reported as AVERROR_EOF, not as 0 bytes. A seek may have left pos beyond the end,
  // so the test is >=.
  if (f->pos >= total) return AVERROR_EOF;
  const int n = static_cast<int>(std::min<std::int64_t>(size, total - f->pos));
  std::memcpy(buf, f->bytes->data() + f->pos, static_cast<std::size_t>(n));
  f->pos += n;
  return n;
}

std::int64_t seek_memory(void* opaque, std::int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(opaque);
  const std::int64_t total = static_cast<std::int64_t>(f->bytes->size());
  // AVSEEK_SIZE is a question, not a move: it returns the size and leaves pos alone.
  if (whence & AVSEEK_SIZE) return total;
  std::int64_t at = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: at = offset; break;
    case SEEK_CUR: at = f->pos + offset; break;
    case SEEK_END: at = total + offset; break;
    default: return -1;
  }
  if (at < 0) return -1;
  f->pos = at;
  return at;
}

// One pass of the demuxer and decoders over the bytes.
struct Demux {
  // The I/O context holds this member's address, so a Demux must stay where it was built once it
  // is open.
  MemoryFile file;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;  // null for raw PCM
  AVCodecID audio_codec = AV_CODEC_ID_NONE;
  int video_index = -1;
  int audio_index = -1;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;

  // Also cleans up after an open that stopped halfway, since the free calls accept null. The I/O
  // context goes last because closing the format leaves a custom one to its owner. The buffer is
  // freed through io because FFmpeg may have replaced the one first given.
  ~Demux() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&audio);
    avcodec_free_context(&video);
    avformat_close_input(&format);
    if (io != nullptr) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  AVCodecContext* open_decoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (ctx == nullptr) return nullptr;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
      avcodec_free_context(&ctx);
      return nullptr;
    }
    return ctx;
  }

  // On false the members may be partly filled; the destructor releases them. The bytes are kept by
  // pointer, not copied.
  bool open(const std::vector<std::uint8_t>& bytes, bool want_video, bool want_audio, bool track0) {
    file.bytes = &bytes;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBuffer));
    if (buffer == nullptr) return false;
    io = avio_alloc_context(buffer, kIoBuffer, 0, &file, read_memory, nullptr, seek_memory);
    if (io == nullptr) {
      av_free(buffer);
      return false;
    }
    format = avformat_alloc_context();
    if (format == nullptr) return false;
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Named, never probed: the bytes are a reel or nothing.
    const AVInputFormat* smk = av_find_input_format("smk");
    if (smk == nullptr || avformat_open_input(&format, nullptr, smk, nullptr) < 0) {
      format = nullptr;  // freed by the failed open
      return false;
    }
    if (format->nb_streams < 1 || format->streams[0]->codecpar->codec_id != AV_CODEC_ID_SMACKVIDEO) return false;
    video_index = 0;
    // The demuxer gives every track with a rate its own stream, in track
    // order; track 0, when it has one, is stream 1.
    if (track0 && format->nb_streams >= 2 && format->streams[1]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
      audio_index = 1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const bool keep = (static_cast<int>(i) == video_index && want_video) ||
                        (static_cast<int>(i) == audio_index && want_audio);
      // Discarded streams yield no packets, so each pass reads only what it wants.
      format->streams[i]->discard = keep ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    // The video decoder reads the trees at opening; damaged trees refuse here.
    video = open_decoder(format->streams[video_index]);
    if (video == nullptr) return false;
    if (audio_index >= 0) {
      audio_codec = format->streams[audio_index]->codecpar->codec_id;
      if (audio_codec == AV_CODEC_ID_SMACKAUDIO) {
        audio = open_decoder(format->streams[audio_index]);
        if (audio == nullptr) return false;
      } else if (audio_codec != AV_CODEC_ID_PCM_U8 && audio_codec != AV_CODEC_ID_PCM_S16LE) {
        // An unknown codec drops the track, while a known one whose decoder fails to open refuses
        // the whole file. Packets of a dropped track may still arrive; they match neither index
        // and are passed over.
        audio_index = -1;
      }
    }
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return packet != nullptr && frame != nullptr;
  }
};

// Here n and room both count samples. Unsigned 8-bit silence is 128, so 128 becomes 0, 0 becomes
// -32768 and 255 becomes 32512.
void widen_u8(const std::uint8_t* p, std::size_t n, std::vector<std::int16_t>& out, std::size_t room) {
  n = std::min(n, room);
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) * 256));
}

// n counts samples, not bytes, and p needs no 16-bit alignment because each sample is built from
// two bytes.
void copy_s16(const std::uint8_t* p, std::size_t n, std::vector<std::int16_t>& out, std::size_t room) {
  n = std::min(n, room);
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2 * i] | p[2 * i + 1] << 8)));
}

}  // namespace

// A positive field counts milliseconds and a negative one units of 10 microseconds: 100 gives
// 100000 and -5000 gives 50000. Zero, or anything above one second such as 2000, falls back to the
// default.
double smk_frame_us(std::int32_t rate_field) {
  double us = 0.0;
  if (rate_field > 0) {
    us = static_cast<double>(rate_field) * 1000.0;
  } else if (rate_field < 0) {
    // The cast comes before the minus sign, so the most negative 32-bit value does not overflow.
    us = -static_cast<double>(rate_field) * 10.0;
  }
  // A damaged header must not stall the boot for hours on one frame.
  if (us <= 0.0 || us > 1000000.0) us = kSmkDefaultFrameUs;
  return us;
}

// Raw fields are filled in as they are read, so a refused header may hold some of them. Only ok
// tells whether the result can be used.
SmkHeader read_smk_header(const std::uint8_t* data, std::size_t size) {
  SmkHeader h;
  if (data == nullptr || size < kSmkHeaderBytes) return h;
  if (std::memcmp(data, "SMK2", 4) != 0 && std::memcmp(data, "SMK4", 4) != 0) return h;
  const std::uint32_t w = le32(data + 4), ht = le32(data + 8);
  h.frame_count = le32(data + 12);
  h.rate_field = static_cast<std::int32_t>(le32(data + 16));
  h.flags = le32(data + 20);
  h.trees_size = le32(data + 52);
  for (int i = 0; i < 7; ++i) h.track_words[i] = le32(data + 72 + 4 * i);
  if (w == 0 || ht == 0 || w > static_cast<std::uint32_t>(kSmkMaxSide) || ht > static_cast<std::uint32_t>(kSmkMaxSide))
    return h;
  if (h.frame_count == 0 || h.frame_count > 0xFFFFFFu) return h;
  // The frame table (a size and a type a frame, one more for a ring frame)
  // and the trees must be in the file before anything is reserved for them.
  const std::uint64_t table_frames = static_cast<std::uint64_t>(h.frame_count) + ((h.flags & kRingFrame) ? 1 : 0);
  // The sum is in 64 bits and cannot wrap. With 100 frames and a ring frame the table takes 101 x
  // 5 = 505 bytes.
  if (kSmkHeaderBytes + table_frames * 5 + h.trees_size > size) return h;
  h.width = static_cast<std::int32_t>(w);
  h.height = static_cast<std::int32_t>(ht);
  h.frame_us = smk_frame_us(h.rate_field);
  const std::uint32_t t0 = h.track_words[0];
  // A word of 0x70005622 means present, 16-bit, stereo and 0x5622 = 22050 Hz, not packed. A zero
  // rate counts as no track, since the demuxer would give it no stream.
  h.track0 = (t0 & kTrackPresent) != 0 && (t0 & 0xFFFFFFu) != 0 && (t0 & kTrackOtherCodec) == 0;
  if (h.track0) {
    h.audio_rate = static_cast<std::int32_t>(t0 & 0xFFFFFFu);
    h.audio_channels = (t0 & kTrackStereo) ? 2 : 1;
    h.audio_bits = (t0 & kTrack16Bit) ? 16 : 8;
    h.audio_packed = (t0 & kTrackPacked) != 0;
  }
  h.ok = true;
  return h;
}

// The demuxer points into bytes, so bytes is declared first and destroyed after it. The stream
// holds this struct through a pointer, so moving a stream leaves those addresses valid.
struct SmkStream::Impl {
  std::vector<std::uint8_t> bytes;
  SmkHeader header;
  std::unique_ptr<Demux> demux;
  std::vector<std::int16_t> frame_audio;  // audio packets of the current frame
  std::uint64_t audio_total = 0;          // samples of track 0 handed out so far
  std::uint64_t audio_cap = 0;

  // Track 0 ends at the reel's length plus a second: a packed chunk may
  // claim megabytes from a few bytes.
  std::size_t room() const { return audio_total >= audio_cap ? 0 : static_cast<std::size_t>(audio_cap - audio_total); }

  // Decodes one track-0 packet into out; false on a decoder error.
  bool decode_audio(Demux& d, std::vector<std::int16_t>& out) {
    const AVPacket* p = d.packet;
    const std::size_t before = out.size();
    // A full budget is not an error: the packet is dropped and the pictures go on.
    if (room() == 0) return true;
    if (d.audio_codec == AV_CODEC_ID_PCM_U8) {
      widen_u8(p->data, static_cast<std::size_t>(p->size), out, room());
    } else if (d.audio_codec == AV_CODEC_ID_PCM_S16LE) {
      copy_s16(p->data, static_cast<std::size_t>(p->size) / 2, out, room());
    } else if (d.audio != nullptr) {
      if (avcodec_send_packet(d.audio, p) < 0) return false;
      // One packet may give several frames; EAGAIN means the decoder wants the next packet. The
      // bound keeps a misbehaving decoder from holding the loop.
      for (int round = 0; round < 16; ++round) {
        const int r = avcodec_receive_frame(d.audio, d.frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) return false;
        const std::size_t n = static_cast<std::size_t>(d.frame->nb_samples) *
                              static_cast<std::size_t>(std::max(1, d.frame->ch_layout.nb_channels));
        if (d.frame->format == AV_SAMPLE_FMT_U8) {
          // audio_total is updated only after the loop, so what this call has already added must
          // be taken off the room. With room for 1000 samples and 600 from the first frame, the
          // second may add 400.
          widen_u8(d.frame->data[0], n, out, room() - (out.size() - before));
        } else if (d.frame->format == AV_SAMPLE_FMT_S16) {
          copy_s16(d.frame->data[0], n, out, room() - (out.size() - before));
        }
        av_frame_unref(d.frame);
      }
    }
    audio_total += out.size() - before;
    return true;
  }
};

// These are defined here because destroying the handle needs the complete Impl.
SmkStream::SmkStream() = default;
SmkStream::~SmkStream() { close(); }
SmkStream::SmkStream(SmkStream&&) noexcept = default;
SmkStream& SmkStream::operator=(SmkStream&&) noexcept = default;

void SmkStream::reset_numbers() {
  width = height = 0;
  frame_us = 0.0;
  frame_count = 0;
  index = 0;
  ended = false;
  audio_rate = audio_channels = 0;
  audio_bits = 0;
  error = false;
}

// The sizes, counters and error flag survive a close; opening again is what clears them.
void SmkStream::close() {
  handle.reset();
  first = true;
  predecoded = false;
}

bool SmkStream::open(const std::string& path) {
  close();
  reset_numbers();
  auto bytes = platform::read_whole_file(path);
  if (!bytes) return false;
  return open_bytes(std::move(*bytes));
}

// The handle is set only at the very end, so after a failed open the stream is closed and reading
// from it returns false. error stays false in that case; callers go by the return value.
bool SmkStream::open_bytes(std::vector<std::uint8_t> bytes) {
  close();
  reset_numbers();
  quiet_ffmpeg();
  auto impl = std::make_unique<Impl>();
  // The bytes must be in their final place before the demuxer is opened, since it keeps their
  // address.
  impl->bytes = std::move(bytes);
  impl->header = read_smk_header(impl->bytes.data(), impl->bytes.size());
  if (!impl->header.ok) return false;
  const SmkHeader& h = impl->header;
  // The frame time is ours (taken above); the demuxer only needs a field it
  // accepts for its time stamps.
  if (h.rate_field > 0x7FFFFFFF / 100 || h.rate_field < -0x7FFFFFFF) {
    // Writes a little-endian 100 over the rate field at offset 16. The limit is 0x7FFFFFFF / 100 =
    // 21474836; the header was parsed before this, so frame_us is not affected.
    const std::uint8_t plain[4] = {100, 0, 0, 0};
    std::memcpy(impl->bytes.data() + 16, plain, 4);
  }
  impl->demux = std::make_unique<Demux>();
  if (!impl->demux->open(impl->bytes, true, h.track0, h.track0)) return false;
  if (h.track0 && impl->demux->audio_index < 0) {
    // The track's codec is not one this program plays: the reel runs silent.
    impl->header.track0 = false;
  }
  width = h.width;
  height = h.height;
  frame_count = h.frame_count;
  frame_us = h.frame_us;
  index = 0;
  first = true;
  if (impl->header.track0) {
    audio_rate = h.audio_rate;
    audio_channels = h.audio_channels;
    audio_bits = h.audio_bits;
    // For 150 frames of 100 ms this is 15 + 1 = 16 seconds; at 22050 Hz stereo the cap is 16 x
    // 22050 x 2 = 705600 samples.
    const double seconds = static_cast<double>(frame_count) * frame_us / 1e6 + 1.0;
    impl->audio_cap = static_cast<std::uint64_t>(seconds * audio_rate) * static_cast<std::uint64_t>(audio_channels);
  }
  handle = std::move(impl);
  return true;
}

// The last frame returns true and sets ended; the call after it returns false. Check error to tell
// a normal end from a failure.
bool SmkStream::next_frame(SmkFrame& frame, std::vector<std::int16_t>& audio) {
  if (!handle || ended) return false;
  // From here on pump_audio refuses, because the frames' own sound may already have been handed
  // out.
  first = false;
  Impl& s = *handle;
  Demux& d = *s.demux;
  s.frame_audio.clear();
  bool got = false;
  // A frame is at most seven audio packets and its video packet.
  for (int round = 0; round < 16 && !got; ++round) {
    const int r = av_read_frame(d.format, d.packet);
    if (r < 0) {
      // Running out before the last frame is a damaged file too.
      error = true;
      ended = true;
      return false;
    }
    bool ok = true;
    if (d.packet->stream_index == d.audio_index && !predecoded) {
      // got stays false, so the loop goes on to the frame's video packet after its sound.
      ok = s.decode_audio(d, s.frame_audio);
    } else if (d.packet->stream_index == d.video_index) {
      // Each video packet is expected to give exactly one picture at once; a decoder asking for
      // more input counts as an error.
      ok = avcodec_send_packet(d.video, d.packet) >= 0 && avcodec_receive_frame(d.video, d.frame) >= 0;
      got = ok;
    }
    av_packet_unref(d.packet);
    if (!ok) {
      error = true;
      ended = true;
      return false;
    }
  }
  if (!got) {
    error = true;
    ended = true;
    return false;
  }
  const AVFrame* f = d.frame;
  // A picture in another form leaves the caller's frame as it was, yet still counts as a frame.
  if (f->format == AV_PIX_FMT_PAL8 && f->data[0] != nullptr && f->data[1] != nullptr && width > 0 && height > 0) {
    frame.width = width;
    frame.height = height;
    // Opaque black covers whatever the decoded picture does not reach when it is smaller than the
    // header says.
    frame.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
    std::uint32_t lut[256];
    const auto* pal = reinterpret_cast<const std::uint32_t*>(f->data[1]);
    for (int i = 0; i < 256; ++i) {
      // Palette entries are 0xAARRGGBB values. 0xFF102030 becomes the bytes 10 20 30 FF, that is
      // red, green, blue and full alpha.
      const std::uint8_t px[4] = {static_cast<std::uint8_t>(pal[i] >> 16), static_cast<std::uint8_t>(pal[i] >> 8),
                                  static_cast<std::uint8_t>(pal[i]), 255};
      std::memcpy(&lut[i], px, 4);
    }
    const int rows = std::min(height, f->height), cols = std::min(width, f->width);
    for (int y = 0; y < rows; ++y) {
      // Rows are linesize bytes apart, which may be more than the width.
      const std::uint8_t* src = f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0];
      std::uint32_t* dst = frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = 0; x < cols; ++x) dst[x] = lut[src[x]];
    }
  }
  av_frame_unref(d.frame);
  if (audio_rate > 0 && !predecoded) append_audio(audio);
  index += 1;
  // The header's count leaves out the ring frame, so playback stops before that extra frame.
  if (static_cast<std::uint32_t>(index) >= frame_count) ended = true;
  return true;
}

void SmkStream::append_audio(std::vector<std::int16_t>& audio) {
  if (!handle) return;
  audio.insert(audio.end(), handle->frame_audio.begin(), handle->frame_audio.end());
  handle->frame_audio.clear();
}

// False without error means the stream is closed or has already started. A reel without sound
// returns true and adds nothing.
bool SmkStream::pump_audio(std::vector<std::int16_t>& audio) {
  if (!handle || !first) return false;
  Impl& s = *handle;
  if (audio_rate > 0) {
    // A pass of its own over the bytes, video discarded; playback then reads
    // from the start with track 0 left out.
    Demux pass;
    if (!pass.open(s.bytes, false, true, true) || pass.audio_index < 0) {
      error = true;
      ended = true;
      return false;
    }
    bool failed = false;
    // Up to seven sound packets and one video packet a frame, plus some slack: 100 frames allow
    // 816 reads.
    const std::uint64_t bound = static_cast<std::uint64_t>(frame_count) * 8 + 16;
    for (std::uint64_t round = 0; round < bound; ++round) {
      const int r = av_read_frame(pass.format, pass.packet);
      // The end of the file is the normal way out; other read errors fail the reel, though samples
      // already added stay in audio.
      if (r == AVERROR_EOF) break;
      if (r < 0) {
        failed = true;
        break;
      }
      const bool ok = pass.packet->stream_index != pass.audio_index || s.decode_audio(pass, audio);
      av_packet_unref(pass.packet);
      if (!ok) {
        failed = true;
        break;
      }
      if (s.room() == 0) break;
    }
    Demux& d = *s.demux;
    // The sound has been taken, so the playback demuxer need not deliver it again; predecoded
    // makes next_frame ignore any such packet still arriving.
    d.format->streams[d.audio_index]->discard = AVDISCARD_ALL;
    if (failed) {
      error = true;
      ended = true;
      return false;
    }
  }
  predecoded = true;
  first = true;
  index = 0;
  return true;
}

}  // namespace vyr::game
