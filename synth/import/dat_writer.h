#pragma once
// Test-side writer of the compressed .dat container: the exact inverse of the
// decoder (Huffman tree and bit order, run-length stage, section container),
// plus a little-endian byte writer for building section payloads.
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/import/dat_codec.h"
#include "data/import/dat_sections.h"

namespace vyr::test {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian values to a byte vector.
class ByteWriter {
 public:
  ByteWriter& u8(unsigned v) { out_.push_back(static_cast<std::uint8_t>(v)); return *this; }
  ByteWriter& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  ByteWriter& i16(int v) { return u16(static_cast<unsigned>(v) & 0xFFFF); }
  ByteWriter& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  ByteWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  ByteWriter& zeros(std::size_t n) { out_.insert(out_.end(), n, 0); return *this; }
  ByteWriter& fill(std::size_t n, std::uint8_t v) { out_.insert(out_.end(), n, v); return *this; }
  ByteWriter& bytes(const Bytes& b) { out_.insert(out_.end(), b.begin(), b.end()); return *this; }
  // A fixed text field of n bytes, zero padded (cut to n).
  ByteWriter& text(std::string_view s, std::size_t n);
  std::size_t size() const { return out_.size(); }
  Bytes& data() { return out_; }
  const Bytes& data() const { return out_; }
  Bytes take() { return std::move(out_); }

 private:
  Bytes out_;
};

// Serialises a tree in the decoder's pre-order form ("L" child, then "R"
// child, then the symbol byte; inner nodes write 0 as their symbol).
Bytes serialize_huffman_tree(const std::vector<data::HuffmanNode>& nodes);
// A Huffman tree for the byte frequencies of data. It always has a leaf at a
// depth of 8 or more, so the padding of the last byte can follow that leaf's
// path and never completes a code.
std::vector<data::HuffmanNode> build_huffman_tree(const Bytes& data);
// Codes data with the tree, most significant bit first, padding the last
// byte with a path prefix that completes no code. Throws std::logic_error
// when the tree lacks a symbol or has no leaf deep enough for the padding.
Bytes huffman_encode(const Bytes& data, const std::vector<data::HuffmanNode>& nodes);
// Run-length coding that rle_expand undoes exactly.
Bytes rle_compress(const Bytes& data);
// The whole file: tree, then the coded run-length stream of data.
Bytes dat_encode(const Bytes& data);

// The plain container: u32 count (the section count unless given), then the
// sections.
Bytes write_container(const std::vector<data::DatSection>& sections);
Bytes write_container(const std::vector<data::DatSection>& sections, std::uint32_t declared_count);
data::DatSection make_section(std::uint8_t type, Bytes payload, std::uint32_t tag = 0);

}  // namespace vyr::test
