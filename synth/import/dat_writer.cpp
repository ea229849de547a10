/*
 * Encodes bytes into the compressed form and frames section payloads as a plain container.
 * dat_encode runs the data through rle_compress, builds the tree from the frequencies of that
 * run-length output, and writes the tree ahead of the coded bits. The same tree must serve
 * serialize_huffman_tree and huffman_encode, and both take node 0 as the root. The container
 * functions are separate and do no compression.
 */
#include "synth/import/dat_writer.h"

#include <array>
#include <functional>
#include <queue>
#include <stdexcept>
#include <tuple>

namespace vyr::test {

using data::HuffmanNode;

ByteWriter& ByteWriter::text(std::string_view s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
  return *this;
}

namespace {

// A leaf becomes 0 and its symbol; an inner node becomes 2, 'L', the left subtree, 'R', the right
// subtree and 0. A root over leaves 5 and 9 gives 2 L 0 5 R 0 9 0. A negative left marks a leaf,
// so inner nodes need both children.
void serialize_node(const std::vector<HuffmanNode>& nodes, std::int32_t index, Bytes& out) {
  const HuffmanNode& n = nodes.at(static_cast<std::size_t>(index));
  if (n.left < 0) {
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(n.symbol));
    return;
  }
  out.push_back(2);
  out.push_back('L');
  serialize_node(nodes, n.left, out);
  out.push_back('R');
  serialize_node(nodes, n.right, out);
  out.push_back(0);
}

// Renumbers a tree built in any order into pre-order (the decoder's order).
void renumber(const std::vector<HuffmanNode>& in, std::int32_t index, std::vector<HuffmanNode>& out) {
  const HuffmanNode& n = in[static_cast<std::size_t>(index)];
  const auto self = static_cast<std::size_t>(out.size());
  out.push_back(HuffmanNode{-1, -1, n.symbol});
  if (n.left < 0) return;
  // The node is reached through out[self] and not a saved reference, since the recursive push_back
  // can move the vector. The size taken just before each call is the index that child is about to
  // get.
  out[self].left = static_cast<std::int32_t>(out.size());
  renumber(in, n.left, out);
  out[self].right = static_cast<std::int32_t>(out.size());
  renumber(in, n.right, out);
}

int max_depth(const std::vector<HuffmanNode>& nodes, std::int32_t index) {
  const HuffmanNode& n = nodes[static_cast<std::size_t>(index)];
  if (n.left < 0) return 0;
  return 1 + std::max(max_depth(nodes, n.left), max_depth(nodes, n.right));
}

struct Codes {
  std::array<std::vector<bool>, 256> code;
  std::array<bool, 256> present{};
  std::vector<bool> deepest;  // path of the deepest leaf
};

void collect(const std::vector<HuffmanNode>& nodes, std::int32_t index, std::vector<bool>& path, Codes& c) {
  const HuffmanNode& n = nodes.at(static_cast<std::size_t>(index));
  if (n.left < 0) {
    const auto s = static_cast<std::size_t>(n.symbol & 0xFF);
    // A symbol can sit on several leaves, as the chain from build_huffman_tree repeats symbol 0.
    // The shortest path is kept, and each of them leads to the same symbol.
    if (!c.present[s] || path.size() < c.code[s].size()) c.code[s] = path;
    c.present[s] = true;
    if (path.size() > c.deepest.size()) c.deepest = path;
    return;
  }
  path.push_back(false);
  collect(nodes, n.left, path, c);
  path.back() = true;
  collect(nodes, n.right, path, c);
  path.pop_back();
}

}  // namespace

Bytes serialize_huffman_tree(const std::vector<HuffmanNode>& nodes) {
  Bytes out;
  serialize_node(nodes, 0, out);
  return out;
}

// Empty data still gives a tree, grown from symbols 0 and 1 at weight 0.
std::vector<HuffmanNode> build_huffman_tree(const Bytes& data) {
  std::array<std::uint64_t, 256> freq{};
  for (auto b : data) ++freq[b];
  std::vector<HuffmanNode> pool;
  // (weight, order, node): the order breaks ties so the tree is deterministic.
  using Item = std::tuple<std::uint64_t, std::uint64_t, std::int32_t>;
  // std::greater brings the lightest item out first. Merged nodes take later order numbers, so at
  // equal weight the older nodes are joined first.
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
  std::uint64_t order = 0;
  for (int s = 0; s < 256; ++s) {
    if (!freq[static_cast<std::size_t>(s)]) continue;
    pool.push_back(HuffmanNode{-1, -1, s});
    heap.emplace(freq[static_cast<std::size_t>(s)], order++, static_cast<std::int32_t>(pool.size() - 1));
  }
  // The root needs two children: pad with unused symbols.
  for (int s = 0; heap.size() < 2; ++s) {
    if (freq[static_cast<std::size_t>(s)]) continue;
    pool.push_back(HuffmanNode{-1, -1, s});
    heap.emplace(0, order++, static_cast<std::int32_t>(pool.size() - 1));
  }
  while (heap.size() > 1) {
    auto [wa, oa, a] = heap.top();
    heap.pop();
    auto [wb, ob, b] = heap.top();
    heap.pop();
    pool.push_back(HuffmanNode{a, b, -1});
    heap.emplace(wa + wb, order++, static_cast<std::int32_t>(pool.size() - 1));
  }
  std::int32_t root = std::get<2>(heap.top());
  // The chain's last leaf ends up at depth 8: one step from the new root to the chain and seven
  // through its inner nodes. That exceeds the largest padding, 7 bits.
  if (max_depth(pool, root) < 8) {
    // Hang the tree under a new root beside a chain of seven inner nodes, so
    // a run of up to seven 1 bits completes no code.
    std::int32_t chain = static_cast<std::int32_t>(pool.size());
    pool.push_back(HuffmanNode{-1, -1, 0});  // the chain's last leaf
    for (int i = 0; i < 7; ++i) {
      pool.push_back(HuffmanNode{-1, -1, 0});
      const auto leaf = static_cast<std::int32_t>(pool.size() - 1);
      pool.push_back(HuffmanNode{leaf, chain, -1});
      chain = static_cast<std::int32_t>(pool.size() - 1);
    }
    pool.push_back(HuffmanNode{root, chain, -1});
    root = static_cast<std::int32_t>(pool.size() - 1);
  }
  std::vector<HuffmanNode> out;
  out.reserve(pool.size());
  renumber(pool, root, out);
  return out;
}

Bytes huffman_encode(const Bytes& data, const std::vector<HuffmanNode>& nodes) {
  Codes c;
  std::vector<bool> path;
  collect(nodes, 0, path, c);
  Bytes out;
  unsigned acc = 0;
  int bits = 0;
  auto put = [&](bool bit) {
    acc = (acc << 1) | (bit ? 1u : 0u);
    if (++bits == 8) {
      out.push_back(static_cast<std::uint8_t>(acc));
      acc = 0;
      bits = 0;
    }
  };
  for (auto b : data) {
    if (!c.present[b]) throw std::logic_error("huffman_encode: symbol not in tree");
    for (bool bit : c.code[b]) put(bit);
  }
  if (bits) {
    const std::size_t pad = static_cast<std::size_t>(8 - bits);
    // The path must be longer than the padding, as an equal length would reach the leaf and add a
    // symbol. With 13 coded bits the last byte holds 5, so the first 3 bits of the path fill it.
    if (c.deepest.size() <= pad) throw std::logic_error("huffman_encode: no leaf deep enough to pad");
    for (std::size_t i = 0; i < pad; ++i) put(c.deepest[i]);
  }
  return out;
}

// Control bytes 1 to 127 announce that many literal bytes; 128 to 254 announce a run of 256 minus
// the control byte. Thus AAAB becomes 253 A 1 B. Runs stop at 128 and literals at 127 so that the
// two ranges never meet.
Bytes rle_compress(const Bytes& data) {
  Bytes out;
  std::size_t i = 0;
  const std::size_t n = data.size();
  Bytes literal;
  auto flush = [&] {
    if (literal.empty()) return;
    out.push_back(static_cast<std::uint8_t>(literal.size()));
    out.insert(out.end(), literal.begin(), literal.end());
    literal.clear();
  };
  while (i < n) {
    std::size_t run = 1;
    while (i + run < n && run < 128 && data[i + run] == data[i]) ++run;
    if (run >= 2) {
      // Pending literals go out first, or they would land after the run that follows them.
      flush();
      out.push_back(static_cast<std::uint8_t>(256 - run));
      out.push_back(data[i]);
      i += run;
    } else {
      literal.push_back(data[i++]);
      if (literal.size() == 127) flush();
    }
  }
  flush();
  return out;
}

Bytes dat_encode(const Bytes& data) {
  const Bytes runs = rle_compress(data);
  const auto tree = build_huffman_tree(runs);
  Bytes out = serialize_huffman_tree(tree);
  const Bytes coded = huffman_encode(runs, tree);
  out.insert(out.end(), coded.begin(), coded.end());
  return out;
}

// Each section has a 9-byte head of type, tag and payload size. The declared count is written as
// given, so it can differ from the number of sections that follow.
Bytes write_container(const std::vector<data::DatSection>& sections, std::uint32_t declared_count) {
  ByteWriter w;
  w.u32(declared_count);
  for (const auto& s : sections) {
    w.u8(s.type).u32(s.tag).u32(static_cast<std::uint32_t>(s.payload.size())).bytes(s.payload);
  }
  return w.take();
}

Bytes write_container(const std::vector<data::DatSection>& sections) {
  return write_container(sections, static_cast<std::uint32_t>(sections.size()));
}

data::DatSection make_section(std::uint8_t type, Bytes payload, std::uint32_t tag) {
  data::DatSection s;
  s.type = type;
  s.tag = tag;
  s.payload = std::move(payload);
  return s;
}

}  // namespace vyr::test
