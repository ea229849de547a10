#pragma once
// PNG files, 8-bit RGBA, uncompressed: the image data travels in zlib
// "stored" deflate blocks, so the writer needs no compression library and
// computes the chunk CRC-32 and the stream's Adler-32 itself.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vyr::present {

// Every IDAT chunk but the last carries exactly this much of the stream.
inline constexpr std::uint64_t kIdatChunkBytes = 0x40000000u;
inline constexpr std::uint32_t kStoredBlockMax = 0xFFFFu;

// Collects the zlib stream and writes it out as IDAT chunks of
// `chunk_bytes` each (the last one holds the rest).
struct IdatBuffer {
  std::ostream* out = nullptr;
  std::vector<std::uint8_t> bytes;
  std::uint64_t chunk_bytes = kIdatChunkBytes;

  bool append(const std::uint8_t* data, std::size_t n);
  bool append_byte(std::uint8_t b) { return append(&b, 1); }
  // Writes what the buffer holds as one chunk and empties it.
  bool flush_chunk();
};

// The writer's state while the zlib stream of the raw data is produced.
struct ZlibStored {
  std::uint32_t adler_a = 1;
  std::uint32_t adler_b = 0;
  std::uint32_t block_left = 0;   // bytes left in the current stored block
  std::uint64_t total = 0;        // raw size of the whole stream
  std::uint64_t written = 0;      // raw bytes fed so far
  IdatBuffer idat;

  bool write(const std::uint8_t* data, std::size_t n);
  std::uint32_t adler() const { return adler_b << 16 | adler_a; }
};

std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t n);
std::uint32_t adler32_update(std::uint32_t adler, const std::uint8_t* data, std::size_t n);

// One chunk {length, type, data, CRC over type and data}; true while the
// stream has no error.
bool png_chunk(std::ostream& out, const char type[4], const std::uint8_t* data, std::size_t length);

// The zlib stream that carries the raw data of a width x height picture,
// or 0 when it cannot be expressed in 64 bits.
std::uint64_t png_raw_size(int width, int height);

// False when the vector holds fewer than width x height x 4 bytes.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels);
// False unless width > 0, height > 0 and pixels is set; false when memory
// runs out.
bool write_png_safe(const std::string& path, int width, int height, const std::uint8_t* pixels);
bool encode_png(const std::string& path, int width, int height, const std::uint8_t* pixels);
// The same into an open stream; the file form opens and hands over.
bool encode_png(std::ostream& out, int width, int height, const std::uint8_t* pixels,
                std::uint64_t chunk_bytes = kIdatChunkBytes);

}  // namespace vyr::present
