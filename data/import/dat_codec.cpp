#include "data/import/dat_codec.h"

#include <algorithm>
#include <stdexcept>

namespace vyr::data {

namespace {

[[noreturn]] void fault(const char* what) { throw std::runtime_error(what); }

}  // namespace

std::int32_t read_huffman_node(const std::vector<std::uint8_t>& bytes, std::size_t& cursor,
                               std::vector<HuffmanNode>& nodes, int depth) {
  // The depth test comes first so that a hostile tree can never run the
  // recursion past this bound.
  if (depth > kHuffmanMaxDepth) fault("dat_codec: Huffman tree too deep (corrupt)");
  const auto index = static_cast<std::int32_t>(nodes.size());
  nodes.push_back(HuffmanNode{});
  if (cursor >= bytes.size()) fault("dat_codec: truncated Huffman tree (nchild)");
  const std::uint8_t child_count = bytes[cursor++];
  for (unsigned i = 0; i < child_count; ++i) {
    if (cursor >= bytes.size()) fault("dat_codec: truncated Huffman tree (dir)");
    const std::uint8_t marker = bytes[cursor++];
    // The subtree is read before the marker is judged: a bad marker in front
    // of a truncated subtree reports the truncation.
    const std::int32_t child = read_huffman_node(bytes, cursor, nodes, depth + 1);
    if (marker == 'L') {
      nodes[static_cast<std::size_t>(index)].left = child;
    } else if (marker == 'R') {
      nodes[static_cast<std::size_t>(index)].right = child;
    } else {
      fault("dat_codec: bad tree direction marker");
    }
  }
  HuffmanNode& node = nodes[static_cast<std::size_t>(index)];
  if ((node.left < 0) != (node.right < 0)) fault("dat_codec: Huffman node with one child (corrupt)");
  if (cursor >= bytes.size()) fault("dat_codec: truncated Huffman tree (symbol)");
  const std::uint8_t symbol = bytes[cursor++];
  if (node.left < 0) node.symbol = symbol;
  return index;
}

HuffmanTree read_huffman_tree(const std::vector<std::uint8_t>& bytes) {
  HuffmanTree tree;
  std::size_t cursor = 0;
  read_huffman_node(bytes, cursor, tree.nodes, 0);
  tree.byte_count = cursor;
  if (tree.nodes[0].left < 0) fault("dat_codec: degenerate lone-leaf Huffman tree");
  return tree;
}

std::vector<std::uint8_t> huffman_decode(const std::vector<std::uint8_t>& bytes,
                                         const std::vector<HuffmanNode>& nodes, std::uint64_t start) {
  std::vector<std::uint8_t> out;
  // A tree whose root is a leaf never comes out of read_huffman_tree; a
  // caller's own such tree decodes to nothing rather than walking off it.
  if (start >= bytes.size() || nodes.empty() || nodes[0].left < 0) return out;
  const HuffmanNode* const base = nodes.data();
  const HuffmanNode* node = base;
  // The cap is tested before each symbol is stored: the stream faults exactly
  // when a byte's symbols take the output past the cap, and no memory beyond
  // the cap is ever claimed.
  auto emit = [&out](std::int32_t symbol) {
    if (out.size() >= kDatStageCap) fault("dat_codec: Huffman output exceeds 256 MB (corrupt stream)");
    out.push_back(static_cast<std::uint8_t>(symbol));
  };
  for (std::size_t i = static_cast<std::size_t>(start); i < bytes.size(); ++i) {
    const unsigned byte = bytes[i];
    for (unsigned mask = 0x80; mask != 0; mask >>= 1) {
      if (node->left < 0) {
        emit(node->symbol);
        node = base;
      }
      node = base + ((byte & mask) ? node->right : node->left);
    }
    if (node->left < 0) {
      emit(node->symbol);
      node = base;
    }
  }
  return out;
}

std::vector<std::uint8_t> rle_expand(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out;
  const std::size_t n = bytes.size();
  std::size_t pos = 0;
  // A run that would take the output past the cap faults before it is stored.
  auto room = [&out](std::size_t run) {
    if (run > kDatStageCap - out.size()) fault("dat_codec: RLE output exceeds 256 MB (corrupt stream)");
  };
  while (pos < n) {
    const std::uint8_t c = bytes[pos++];
    if (c >= 0x80) {
      if (pos < n) {
        const std::uint8_t value = bytes[pos++];
        room(256u - c);
        out.insert(out.end(), 256u - c, value);
      }
    } else {
      const std::size_t take = std::min<std::size_t>(c, n - pos);
      room(take);
      out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                 bytes.begin() + static_cast<std::ptrdiff_t>(pos + take));
      pos += take;
    }
  }
  return out;
}

std::vector<std::uint8_t> dat_decode(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> coded;
  {
    const HuffmanTree tree = read_huffman_tree(bytes);
    coded = huffman_decode(bytes, tree.nodes, tree.byte_count);
  }
  return rle_expand(coded);
}

}  // namespace vyr::data
