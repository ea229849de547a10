/*
 * Writes a picture as an uncompressed PNG, streaming the rows so that the encoded image is never
 * held whole unless it fits one IDAT chunk. Each row goes through ZlibStored, which updates the
 * Adler-32, cuts the raw bytes into stored blocks and passes them to IdatBuffer, which cuts the
 * resulting stream again into chunks. The two cuts are independent of each other. The total raw
 * size must be known before the first row, because block headers are derived from it. Failures
 * come back as false through every layer, and output already written stays in the stream.
 */
#include "present/png.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace vyr::present {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kAdlerMod = 65521;
// The most bytes that can be summed before b may overflow 32 bits.
constexpr std::size_t kAdlerRun = 5552;

// Built on the first call; initialisation of a local static is thread-safe, so concurrent encoders
// can share the table. The polynomial is in bit-reflected form, which is why the shifts go right.
const std::array<std::uint32_t, 256>& crc_table() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void put_be32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

}  // namespace

// The inversions on entry and exit cancel between calls, so a result can be passed back in to
// continue over more data; a new checksum starts from 0.
std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
  const auto& t = crc_table();
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = t[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// A new checksum starts from 1, not 0. For the single byte 0x61, a and b both become 98, giving
// 0x00620062.
std::uint32_t adler32_update(std::uint32_t adler, const std::uint8_t* data, std::size_t n) {
  std::uint32_t a = adler & 0xFFFFu;
  std::uint32_t b = adler >> 16;
  while (n > 0) {
    const std::size_t run = std::min(n, kAdlerRun);
    for (std::size_t i = 0; i < run; ++i) {
      a += data[i];
      b += a;
    }
    // Reducing once per run instead of once per byte is enough, since both sums enter the next run
    // below kAdlerMod.
    a %= kAdlerMod;
    b %= kAdlerMod;
    data += run;
    n -= run;
  }
  return b << 16 | a;
}

bool png_chunk(std::ostream& out, const char type[4], const std::uint8_t* data, std::size_t length) {
  if (length > 0x7FFFFFFFu) return false;  // a PNG chunk cannot say more
  std::uint8_t head[8];
  put_be32(head, static_cast<std::uint32_t>(length));
  for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<std::uint8_t>(type[i]);
  // The CRC starts at head + 4 to leave out the length field.
  std::uint32_t crc = crc32_update(0, head + 4, 4);
  if (length > 0) crc = crc32_update(crc, data, length);
  std::uint8_t tail[4];
  put_be32(tail, crc);
  out.write(reinterpret_cast<const char*>(head), 8);
  if (length > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
  out.write(reinterpret_cast<const char*>(tail), 4);
  // Stream errors persist, so this one test covers all three writes, and any earlier failure on
  // the same stream too.
  return static_cast<bool>(out);
}

bool IdatBuffer::flush_chunk() {
  if (out == nullptr) return false;
  const bool ok = png_chunk(*out, "IDAT", bytes.data(), bytes.size());
  // Emptied even when the write failed; clear() keeps the capacity for the next chunk.
  bytes.clear();
  return ok;
}

bool IdatBuffer::append(const std::uint8_t* data, std::size_t n) {
  // At least 1, as a limit of 0 would leave no room and the loop would never advance. The buffer
  // is below the limit at the top of each pass, so room is never 0.
  const std::uint64_t limit = std::max<std::uint64_t>(chunk_bytes, 1);
  while (n > 0) {
    const std::uint64_t room = limit - bytes.size();
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(room, n));
    bytes.insert(bytes.end(), data, data + take);
    data += take;
    n -= take;
    // A full chunk goes out at once, so a chunk may end inside a block header.
    if (bytes.size() >= limit && !flush_chunk()) return false;
  }
  return true;
}

bool ZlibStored::write(const std::uint8_t* data, std::size_t n) {
  const std::uint32_t adler_now = adler32_update(adler(), data, n);
  adler_a = adler_now & 0xFFFFu;
  adler_b = adler_now >> 16;
  while (n > 0) {
    if (block_left == 0) {
      const std::uint64_t rest = total - written;
      if (rest == 0) return false;  // more data than the stream announced
      // With 80200 raw bytes, the first block takes 65535 and the second 14665, whose header is 01
      // 49 39 B6 C6: final flag, length low byte first, then its complement.
      const std::uint32_t len = static_cast<std::uint32_t>(std::min<std::uint64_t>(rest, kStoredBlockMax));
      const std::uint8_t header[5] = {
          static_cast<std::uint8_t>(len == rest ? 1 : 0),
          static_cast<std::uint8_t>(len),
          static_cast<std::uint8_t>(len >> 8),
          static_cast<std::uint8_t>(~len),
          static_cast<std::uint8_t>(~len >> 8),
      };
      // Goes straight to the buffer, because headers count neither towards written nor the
      // Adler-32.
      if (!idat.append(header, 5)) return false;
      block_left = len;
    }
    const std::size_t take = std::min<std::size_t>(n, block_left);
    if (!idat.append(data, take)) return false;
    data += take;
    n -= take;
    block_left -= static_cast<std::uint32_t>(take);
    written += take;
  }
  return true;
}

std::uint64_t png_raw_size(int width, int height) {
  if (width < 1 || height < 1) return 0;
  // At most (2^31 - 1) x (2^33 - 3), below 2^64: no wrap.
  return static_cast<std::uint64_t>(height) * (4 * static_cast<std::uint64_t>(width) + 1);
}

bool encode_png(std::ostream& out, int width, int height, const std::uint8_t* pixels,
                std::uint64_t chunk_bytes) {
  const std::uint64_t raw = png_raw_size(width, height);
  if (raw == 0 || pixels == nullptr) return false;
  const std::uint64_t blocks = raw / kStoredBlockMax + (raw % kStoredBlockMax != 0 ? 1 : 0);
  // The whole zlib stream: 2 header bytes, 5 per block header, the data and
  // the 4-byte Adler-32. Past 64 bits it cannot be sized, so it is refused.
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // The division and subtractions keep the test itself from wrapping.
  if (blocks > (kMax - 6) / 5 || raw > kMax - 6 - 5 * blocks) return false;
  const std::uint64_t stream = raw + 5 * blocks + 6;

  out.write(reinterpret_cast<const char*>(kSignature), 8);
  std::uint8_t ihdr[13];
  put_be32(ihdr, static_cast<std::uint32_t>(width));
  put_be32(ihdr + 4, static_cast<std::uint32_t>(height));
  ihdr[8] = 8;   // bit depth
  ihdr[9] = 6;   // colour type RGBA
  ihdr[10] = 0;  // deflate
  ihdr[11] = 0;  // adaptive filtering (every row uses None)
  ihdr[12] = 0;  // no interlace
  if (!png_chunk(out, "IHDR", ihdr, sizeof ihdr)) return false;

  ZlibStored z;
  // Must be set before the first write, which takes block lengths and the final flag from it.
  z.total = raw;
  z.idat.out = &out;
  z.idat.chunk_bytes = std::max<std::uint64_t>(chunk_bytes, 1);
  // May throw when memory is short; write_png_safe turns that into false.
  z.idat.bytes.reserve(static_cast<std::size_t>(std::min(stream, z.idat.chunk_bytes)));
  const std::uint8_t zlib_header[2] = {0x78, 0x01};
  if (!z.idat.append(zlib_header, 2)) return false;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  const std::uint8_t filter = 0;
  for (int r = 0; r < height; ++r) {
    if (!z.write(&filter, 1)) return false;
    if (!z.write(pixels + static_cast<std::size_t>(r) * row_bytes, row_bytes)) return false;
  }
  // Big-endian, unlike the block lengths, and appended directly since it is not raw data.
  std::uint8_t adler[4];
  put_be32(adler, z.adler());
  if (!z.idat.append(adler, 4)) return false;
  // The buffer is empty here when the stream ended exactly on a chunk boundary.
  if (!z.idat.bytes.empty() && !z.idat.flush_chunk()) return false;
  png_chunk(out, "IEND", nullptr, 0);
  return static_cast<bool>(out);
}

bool encode_png(const std::string& path, int width, int height, const std::uint8_t* pixels) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  if (!encode_png(out, width, height, pixels)) return false;
  // Closing flushes the remaining buffered bytes, so a full disk may only show up afterwards.
  out.close();
  return !out.fail();
}

bool write_png_safe(const std::string& path, int width, int height, const std::uint8_t* pixels) {
  if (width <= 0 || height <= 0 || pixels == nullptr) return false;
  // The pixels must be addressable as one block of width x height x 4 bytes.
  const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (count > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 4) return false;
  try {
    return encode_png(path, width, height, pixels);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels) {
  // Negative sizes count as 0 and pass this check; write_png_safe then refuses them. The product
  // stays below 2^64.
  const std::uint64_t need = static_cast<std::uint64_t>(std::max(width, 0)) *
                             static_cast<std::uint64_t>(std::max(height, 0)) * 4;
  if (pixels.size() < need) return false;
  return write_png_safe(path, width, height, pixels.data());
}

}  // namespace vyr::present
