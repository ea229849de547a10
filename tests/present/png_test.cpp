/*
 * Checks the PNG writer from three sides: its checksums against known values and slow reference
 * versions, its bytes against a hand-built file, and its pixels through two independent readers.
 * One reader is the strict decode() below, which also records chunk and block sizes so that tests
 * can check where the stream was split. The other is libpng, which guards against decode() and the
 * writer sharing a misreading of the format. The last tests cover refused input and sizes near the
 * 64-bit limit.
 */
#include "present/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "present/framebuffer.h"
#include "synth/temp_dir.h"

namespace vyr::present {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a big-endian number. Each shifted byte is widened first, because a plain uint8_t promotes
// to int and a top byte of 0x80 or more would shift into the sign bit.
std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Bit-by-bit CRC-32 and modulo-every-byte Adler-32: slow, plain forms to
// hold the writer's table-driven and batched ones to.
std::uint32_t plain_crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in just for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
std::uint32_t plain_adler(const std::uint8_t* p, std::size_t n) {
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Reducing at each byte keeps both sums below 65521 before the next addition, so neither can
    // overflow however long the input is.
    a = (a + p[i]) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// A small decoder for exactly what the writer produces: chunks with their
// CRCs, one zlib stream of stored blocks across the IDAT chunks, Adler-32,
// filter byte 0 on every row. Any deviation is a failed decode.
struct Decoded {
  int width = 0;
  int height = 0;
  Bytes rgba;
  // Data length of each IDAT chunk, in file order. The two vectors below run in parallel, with one
  // entry per stored block.
  std::vector<std::uint32_t> idat_sizes;
  std::vector<std::uint32_t> block_sizes;
  std::vector<int> block_final;
};

// On failure returns an empty optional and puts the name of the failed check in *why, which must
// not be null. On success *why is left alone.
std::optional<Decoded> decode(const Bytes& file, std::string* why) {
  auto fail = [&](const char* w) {
    *why = w;
    return std::optional<Decoded>{};
  };
  static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (file.size() < 8 || std::memcmp(file.data(), kSig, 8) != 0) return fail("signature");
  Decoded d;
  Bytes stream;
  bool seen_end = false;
  std::size_t pos = 8;
  while (pos < file.size()) {
    // A chunk has 12 bytes around its data: length, type and CRC, four each. Comparing by
    // subtraction cannot wrap, since pos is below the size here and the next check runs only once
    // 12 bytes are known to remain.
    if (file.size() - pos < 12) return fail("truncated chunk");
    const std::uint32_t len = be32(&file[pos]);
    if (file.size() - pos - 12 < len) return fail("chunk past end");
    const std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
    // The CRC covers the type and the data but not the length, hence the start at pos + 4 and the
    // extra 4 bytes.
    if (plain_crc(&file[pos + 4], len + 4) != be32(&file[pos + 8 + len])) return fail("chunk crc");
    const std::uint8_t* data = &file[pos + 8];
    if (type == "IHDR") {
      // Accepts 8 bits per channel, colour type 6 (RGBA), and no interlacing.
      if (len != 13 || data[8] != 8 || data[9] != 6 || data[10] || data[11] || data[12]) return fail("ihdr");
      d.width = static_cast<int>(be32(data));
      d.height = static_cast<int>(be32(data + 4));
    } else if (type == "IDAT") {
      d.idat_sizes.push_back(len);
      stream.insert(stream.end(), data, data + len);
    } else if (type == "IEND") {
      if (len != 0 || pos + 12 != file.size()) return fail("iend");
      seen_end = true;
    } else {
      return fail("unexpected chunk");
    }
    pos += 12 + len;
  }
  if (!seen_end) return fail("no iend");
  // Six bytes are the two-byte header plus the four-byte checksum. This minimum also keeps
  // stream.size() - s from wrapping in the loop.
  if (stream.size() < 6 || stream[0] != 0x78 || stream[1] != 0x01) return fail("zlib header");
  Bytes raw;
  std::size_t s = 2;
  for (bool last = false; !last;) {
    if (stream.size() - s < 5) return fail("block header");
    // Bit 0 marks the final block and bits 1 and 2 give the type, 0 for stored. The padding bits
    // must be zero as well.
    if ((stream[s] & 0xFE) != 0) return fail("block type");
    last = stream[s] & 1;
    // Block lengths are little-endian, unlike the chunk fields. The second is the complement of
    // the first: 5 is stored as 05 00 FA FF, and 0x0005 ^ 0xFFFA gives 0xFFFF.
    const std::uint32_t n = stream[s + 1] | stream[s + 2] << 8;
    const std::uint32_t nn = stream[s + 3] | stream[s + 4] << 8;
    if ((n ^ nn) != 0xFFFF) return fail("nlen");
    s += 5;
    if (stream.size() - s < n) return fail("block data");
    raw.insert(raw.end(), stream.begin() + static_cast<std::ptrdiff_t>(s),
               stream.begin() + static_cast<std::ptrdiff_t>(s + n));
    d.block_sizes.push_back(n);
    d.block_final.push_back(last ? 1 : 0);
    s += n;
  }
  // Exactly the checksum must remain, so stray bytes after the final block fail, and the be32 read
  // below stays in bounds.
  if (stream.size() - s != 4) return fail("adler position");
  if (be32(&stream[s]) != plain_adler(raw.data(), raw.size())) return fail("adler");
  const std::size_t row = static_cast<std::size_t>(d.width) * 4 + 1;
  if (raw.size() != row * static_cast<std::size_t>(d.height)) return fail("raw size");
  for (int r = 0; r < d.height; ++r) {
    if (raw[r * row] != 0) return fail("filter");
    d.rgba.insert(d.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(r * row + 1),
                  raw.begin() + static_cast<std::ptrdiff_t>((r + 1) * row));
  }
  return d;
}

Bytes pattern_bytes(int w, int h) {
  Bytes b(static_cast<std::size_t>(w) * h * 4);
  // i * 7 alone repeats every 256 bytes. The slow i / 251 term shifts the pattern, so that data
  // copied from the wrong offset is likelier to show.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return b;
}

TEST(PngChecksums, StandardCheckValuesAndLongRuns) {
  const auto* digits = reinterpret_cast<const std::uint8_t*>("123456789");
  EXPECT_EQ(crc32_update(0, digits, 9), 0xCBF43926u);
  // Feeding in pieces continues the same CRC.
  EXPECT_EQ(crc32_update(crc32_update(0, digits, 4), digits + 4, 5), 0xCBF43926u);
  const auto* word = reinterpret_cast<const std::uint8_t*>("Wikipedia");
  EXPECT_EQ(adler32_update(1, word, 9), 0x11E60398u);
  // Long runs of 0xFF are where a late reduction overflows.
  const Bytes ff(5552 * 3 + 17, 0xFF);
  // The run is 16,673 bytes: three times 5552, the longest stretch whose Adler sums fit 32 bits
  // unreduced, plus 17 left over to exercise a partial batch.
  EXPECT_EQ(adler32_update(1, ff.data(), ff.size()), plain_adler(ff.data(), ff.size()));
  EXPECT_EQ(crc32_update(0, ff.data(), ff.size()), plain_crc(ff.data(), ff.size()));
}

TEST(PngWriter, OneByOneImageIsExactlyTheseBytes) {
  vyr::test::TempDir dir;
  const std::string path = (dir.path() / "one.png").string();
  ASSERT_TRUE(write_png(path, 1, 1, {0x11, 0x22, 0x33, 0x44}));
  const Bytes file = vyr::test::read_file_bytes(path);

  // Starts at the chunk type because the CRC does. After the zlib header comes one final stored
  // block of 5 bytes: the filter byte and one pixel.
  Bytes idat = {'I', 'D', 'A', 'T', 0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0x00, 0x11, 0x22, 0x33, 0x44,
                // Adler-32 of 00 11 22 33 44: a = 171, b = 345.
                0x01, 0x59, 0x00, 0xAB};
  const std::uint32_t idat_crc = plain_crc(idat.data(), idat.size());
  Bytes want = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,                   // signature
                0x00, 0x00, 0x00, 0x0D, 'I',  'H',  'D',  'R',  0x00, 0x00, 0x00, 0x01,  // IHDR
                0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89,
                0x00, 0x00, 0x00, 0x10};
  want.insert(want.end(), idat.begin(), idat.end());
  for (int k = 3; k >= 0; --k) want.push_back(static_cast<std::uint8_t>(idat_crc >> (8 * k)));
  const Bytes iend = {0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  want.insert(want.end(), iend.begin(), iend.end());
  // 8 for the signature, 25 for IHDR, 28 for IDAT and 12 for IEND. This checks the hand-built
  // bytes themselves before the file is compared with them.
  ASSERT_EQ(want.size(), 73u);
  EXPECT_EQ(file, want);
}

TEST(PngWriter, StoredBlocksSplitAt65535AndOnlyTheLastIsFinal) {
  const Bytes px = pattern_bytes(128, 128);
  std::ostringstream out;
  ASSERT_TRUE(encode_png(out, 128, 128, px.data()));
  const std::string s = out.str();
  std::string why;
  const auto d = decode(Bytes(s.begin(), s.end()), &why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(d->block_sizes, (std::vector<std::uint32_t>{65535, 129}));  // 128 x 513 = 65664
  EXPECT_EQ(d->block_final, (std::vector<int>{0, 1}));
  // With the default limit the stream is one chunk: zlib header, two blocks with 5-byte headers,
  // and the Adler-32.
  EXPECT_EQ(d->idat_sizes, (std::vector<std::uint32_t>{2 + 5 + 65535 + 5 + 129 + 4}));
  EXPECT_EQ(d->rgba, px);
}

TEST(PngWriter, ChunkLimitSplitsTheStreamAnywhereAndItStillReadsBack) {
  // Small chunk limits stand in for the 1 GiB one: chunks end inside block
  // headers, data and the trailing checksum alike.
  const int w = 91, h = 400;  // 400 x 365 = 146,000 raw bytes: three stored blocks
  const Bytes px = pattern_bytes(w, h);
  // The first block's data ends at stream offset 65542, so 65539 cuts three bytes before that end
  // and 65542 exactly on it. 131079 likewise falls three bytes short of the second block's end.
  // With 3, the last chunk holds two bytes of the checksum.
  for (const std::uint64_t limit : {1ull, 3ull, 65539ull, 65542ull, 131079ull}) {
    SCOPED_TRACE(limit);
    std::ostringstream out;
    ASSERT_TRUE(encode_png(out, w, h, px.data(), limit));
    const std::string s = out.str();
    std::string why;
    const auto d = decode(Bytes(s.begin(), s.end()), &why);
    ASSERT_TRUE(d) << why;
    EXPECT_EQ(d->rgba, px);
    EXPECT_EQ(d->block_sizes, (std::vector<std::uint32_t>{65535, 65535, 14930}));
    const std::uint64_t stream = 2 + 3 * 5 + 146000 + 4;
    // Rounds up: the stream is 146,021 bytes, so a limit of 65542 gives two full chunks and a last
    // one of 14,937.
    ASSERT_EQ(d->idat_sizes.size(), (stream + limit - 1) / limit);
    for (std::size_t i = 0; i + 1 < d->idat_sizes.size(); ++i) ASSERT_EQ(d->idat_sizes[i], limit);
    EXPECT_EQ(d->idat_sizes.back(), stream - limit * (d->idat_sizes.size() - 1));
  }
}

// A frame drawn with the primitives, written to disk, read by libpng.
TEST(PngWriter, LibpngReadsEveryPixelOfAWrittenFrame) {
  Framebuffer f(173, 61);
  f.clear(0xFF203040u);
  f.fill_rect(10, 5, 60, 30, 0x80FF0000u);
  f.blend_rect(40, 20, 90, 40, 0x0000FF00u, 100);
  f.frame_rect(0, 0, 173, 61, 2, 0x00FFFFFFu);  // alpha 0 stays in the file
  f.draw_text(20, 40, 2, 0xFF00FFFFu, "MARROWDALE 1.3");
  const Bytes bytes = f.rgba_bytes();

  vyr::test::TempDir dir;
  // The default limit goes through write_png. The second goes through encode_png, where the
  // 42,284-byte stream splits into eleven chunks that libpng has to join.
  for (const std::uint64_t limit : {kIdatChunkBytes, std::uint64_t{4099}}) {
    SCOPED_TRACE(limit);
    const std::string path = (dir.path() / ("frame" + std::to_string(limit) + ".png")).string();
    if (limit == kIdatChunkBytes) {
      ASSERT_TRUE(write_png(path, f.width, f.height, bytes));
    } else {
      std::ostringstream out;
      ASSERT_TRUE(encode_png(out, f.width, f.height, bytes.data(), limit));
      dir.write(std::filesystem::path(path).filename().string(), std::string_view(out.str()));
    }
    png_image image;
    // libpng's simplified API needs the struct zeroed and its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    EXPECT_EQ(image.width, 173u);
    EXPECT_EQ(image.height, 61u);
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format: 173 x 61
    // x 4 = 42,212 bytes.
    image.format = PNG_FORMAT_RGBA;
    Bytes read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(read, bytes);
    png_image_free(&image);
  }
}

TEST(PngWriter, RefusesShortOrEmptyInputWithoutWritingAFile) {
  vyr::test::TempDir dir;
  const std::string path = (dir.path() / "x.png").string();
  const Bytes px = pattern_bytes(4, 3);
  EXPECT_FALSE(write_png(path, 4, 3, Bytes(px.begin(), px.end() - 1)));
  EXPECT_FALSE(write_png(path, 0, 3, px));
  EXPECT_FALSE(write_png(path, 4, -1, px));
  // 70000 x 70000 x 4 wraps in 32 bits; in 64 it is far more than given.
  EXPECT_FALSE(write_png(path, 70000, 70000, px));
  EXPECT_FALSE(write_png_safe(path, 4, 3, nullptr));
  // Holds for all the refusals above at once, since they share this path.
  EXPECT_FALSE(std::filesystem::exists(path));
  // Here the input is good but the parent directory does not exist, so the failure comes from
  // opening the file.
  EXPECT_FALSE(write_png((dir.path() / "no" / "such" / "x.png").string(), 4, 3, px));

  // A longer vector than needed is fine; the rest is ignored.
  Bytes longer = px;
  longer.resize(px.size() + 9, 0xEE);
  ASSERT_TRUE(write_png(path, 4, 3, longer));
  std::string why;
  const auto d = decode(vyr::test::read_file_bytes(path), &why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(d->rgba, px);
}

TEST(PngWriter, RawSizeIsFormedInSixtyFourBits) {
  EXPECT_EQ(png_raw_size(1, 1), 5u);
  // Zero width means no data at all, not five rows of a lone filter byte.
  EXPECT_EQ(png_raw_size(0, 5), 0u);
  // The product is about 15 billion short of 2^64, so it still fits. Five header bytes per 65535
  // of data add over 10^15, which pushes the stream past the limit.
  EXPECT_EQ(png_raw_size(INT32_MAX, INT32_MAX),
            std::uint64_t{INT32_MAX} * (4 * std::uint64_t{INT32_MAX} + 1));
  // Its zlib stream (block headers, checksum) no longer fits 64 bits: refused
  // before a byte is written or a pixel read.
  std::ostringstream out;
  const std::uint8_t one = 0;
  EXPECT_FALSE(encode_png(out, INT32_MAX, INT32_MAX, &one));
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace vyr::present
