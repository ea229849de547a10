#pragma once
// The compressed .dat files of the 1998 game (scenarios, tutorials, saves and
// the name list): a pre-order serialised Huffman tree, the bit stream coded
// with it, and a run-length stage under that. Every fault throws a
// std::runtime_error whose message begins "dat_codec: ".
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyr::data {

struct HuffmanNode {
  std::int32_t left = -1;    // child reached by a 0 bit, -1 none
  std::int32_t right = -1;   // child reached by a 1 bit, -1 none
  std::int32_t symbol = -1;  // 0..255 for a leaf, -1 for an inner node
};

struct HuffmanTree {
  std::vector<HuffmanNode> nodes;  // pre-order; the root is node 0
  std::uint64_t byte_count = 0;    // bytes the serialised tree occupied
};

// Deepest node accepted; the longest code is therefore this many bits.
inline constexpr int kHuffmanMaxDepth = 300;
// Cap of either stage's output.
inline constexpr std::size_t kDatStageCap = 0x10000000;

// Reads one serialised node at cursor (advancing it), appends it and its
// subtree to nodes and returns its index.
std::int32_t read_huffman_node(const std::vector<std::uint8_t>& bytes, std::size_t& cursor,
                               std::vector<HuffmanNode>& nodes, int depth);
HuffmanTree read_huffman_tree(const std::vector<std::uint8_t>& bytes);
// Decodes the bit stream from byte offset start to the end of bytes.
std::vector<std::uint8_t> huffman_decode(const std::vector<std::uint8_t>& bytes,
                                         const std::vector<HuffmanNode>& nodes, std::uint64_t start);
std::vector<std::uint8_t> rle_expand(const std::vector<std::uint8_t>& bytes);
// Whole file in, plain container bytes out.
std::vector<std::uint8_t> dat_decode(const std::vector<std::uint8_t>& bytes);

}  // namespace vyr::data
