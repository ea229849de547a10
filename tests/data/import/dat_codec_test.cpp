/*
 * Checks the decoding of a compressed container, stage by stage and as a whole. A file opens with
 * a serialized Huffman tree; the bits behind it decode to a run-length stream, which expands to
 * plain bytes, and those are cut into typed, tagged sections. Hand-built byte arrays pin down the
 * formats and limits, while the round trips go through the test encoder and container writer. A
 * bad tree or an oversized stage is expected as a std::runtime_error with an exact message,
 * whereas section splitting tolerates a short tail.
 */
#include "data/import/dat_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "data/import/dat_sections.h"
#include "synth/import/dat_writer.h"

namespace vyr::data {
namespace {

using test::Bytes;

// Turns the outcome into text so that a test can compare messages directly. Only
// std::runtime_error is caught; another exception type escapes and fails the test.
std::string decode_error(const Bytes& file) {
  try {
    dat_decode(file);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // Matches none of the expected messages, so a decode that wrongly succeeds shows up as a
  // readable mismatch.
  return "(no error)";
}

// A chain whose deepest inner node sits at depth deepest_inner: every inner
// node has a leaf on its 0 side and the next inner node on its 1 side.
Bytes chain_tree(int deepest_inner) {
  Bytes out;
  // A node is stored as its child count, then a marker and subtree for each child, then its own
  // symbol byte. Each round writes an inner node only up to the 'R' marker, leaving it open for
  // the next node.
  for (int d = 0; d < deepest_inner; ++d) out.insert(out.end(), {2, 'L', 0, 'a', 'R'});
  out.insert(out.end(), {2, 'L', 0, 'x', 'R', 0, 'y', 0});
  // Closes the open nodes with the symbol byte that follows their children. For deepest_inner = 1
  // the result is 2 L 0 a R, then 2 L 0 x R 0 y 0, then one final 0.
  for (int d = 0; d < deepest_inner; ++d) out.push_back(0);
  return out;
}

TEST(DatCodec, RandomBytesRoundTrip) {
  // The fixed seed makes a failing size and flavour reproducible.
  std::mt19937 rng(7);
  for (std::size_t size : {0u, 1u, 2u, 7u, 255u, 4096u, 100000u}) {
    for (int flavour = 0; flavour < 3; ++flavour) {
      Bytes plain(size);
      for (auto& b : plain) {
        // Uniform bytes, a skewed alphabet, and long runs.
        b = flavour == 0 ? static_cast<std::uint8_t>(rng())
            : flavour == 1 ? static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : 'e')
                           : static_cast<std::uint8_t>((rng() % 97) == 0 ? rng() : 0);
      }
      // Each byte after the first copies its predecessor with a chance of 199 in 200, so many runs
      // outgrow the 128 copies that one run code can hold and must be split.
      if (flavour == 2)
        for (std::size_t i = 1; i < plain.size(); ++i)
          if (rng() % 200) plain[i] = plain[i - 1];
      const Bytes file = test::dat_encode(plain);
      EXPECT_EQ(dat_decode(file), plain) << "size " << size << " flavour " << flavour;
    }
  }
}

TEST(DatCodec, OneBitTreeDecodesEveryCompleteCodeIncludingPadding) {
  // Bit 0 gives the "L" leaf, bit 1 the "R" leaf; all eight bits of the last
  // byte are codes, since there is no stored length.
  const Bytes file = {2, 'L', 0, 'a', 'R', 0, 'b', 0, 0x40, 0xFF};
  const HuffmanTree tree = read_huffman_tree(file);
  EXPECT_EQ(huffman_decode(file, tree.nodes, tree.byte_count), Bytes({'a', 'b', 'a', 'a', 'a', 'a', 'a', 'a', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b'}));
  EXPECT_EQ(tree.byte_count, 8u);
  ASSERT_EQ(tree.nodes.size(), 3u);
  // Inner nodes report -1, outside the byte range, although the file stores a symbol byte (here 0)
  // for them too.
  EXPECT_EQ(tree.nodes[0].symbol, -1);
  EXPECT_EQ(tree.nodes[1].symbol, 'a');
  EXPECT_EQ(tree.nodes[2].symbol, 'b');
}

TEST(DatCodec, CodesCrossByteBoundariesAndAnIncompleteTailIsDropped) {
  // a = 0, b = 10, c = 11. 0x5D = 0 10 11 10 1|, 0x80 = |1 0000000,
  // 0x01 = 0000000 1 (the last 1 completes nothing).
  const Bytes file = {2, 'L', 0, 'a', 'R', 2, 'L', 0, 'b', 'R', 0, 'c', 0, 0, 0x5D, 0x80, 0x01};
  const HuffmanTree tree = read_huffman_tree(file);
  ASSERT_EQ(tree.byte_count, 14u);
  Bytes expected = {'a', 'b', 'c', 'b', 'c'};
  expected.insert(expected.end(), 14, 'a');
  EXPECT_EQ(huffman_decode(file, tree.nodes, tree.byte_count), expected);
  // Starting at the end of the file leaves no bits to read, which yields no symbols and no error.
  EXPECT_TRUE(huffman_decode(file, tree.nodes, file.size()).empty());
  // A file holding only a valid tree is an empty container.
  EXPECT_TRUE(dat_decode(Bytes(file.begin(), file.begin() + 14)).empty());
}

TEST(DatCodec, RepeatedMarkerReplacesTheEarlierChild) {
  // The root claims three children, marked L, R and L. Nodes are numbered in reading order: root
  // 0, 'a' 1, 'b' 2, 'c' 3. The second L therefore moves the left link from 1 to 3, and 0x55
  // (01010101) decodes to c and b in turn.
  const Bytes file = {3, 'L', 0, 'a', 'R', 0, 'b', 'L', 0, 'c', 0, 0x55};
  const HuffmanTree tree = read_huffman_tree(file);
  ASSERT_EQ(tree.nodes.size(), 4u);  // the replaced leaf stays, unreachable
  EXPECT_EQ(tree.nodes[0].left, 3);
  EXPECT_EQ(tree.nodes[0].right, 2);
  EXPECT_EQ(huffman_decode(file, tree.nodes, tree.byte_count), Bytes({'c', 'b', 'c', 'b', 'c', 'b', 'c', 'b'}));
}

TEST(DatCodec, DepthLimitIs300) {
  // The root counts as depth 0 and leaves sit one below the deepest inner node, so the two chains
  // land exactly on the limit and one past it.
  Bytes ok = chain_tree(299);  // leaves at depth 300
  ok.push_back(0xFF);
  EXPECT_NO_THROW(read_huffman_tree(ok));
  Bytes deep = chain_tree(300);  // leaves at depth 301
  EXPECT_EQ(decode_error(deep), "dat_codec: Huffman tree too deep (corrupt)");
}

TEST(DatCodec, EachFaultHasItsMessage) {
  struct Case {
    const char* name;
    Bytes file;
    const char* message;
  };
  // Several cases fix the order of the checks. With {2, 'X', 0} the child behind the bad marker is
  // read first, so the missing symbol is reported and not the marker. "two lefts" has the declared
  // two children, but both go to the left side, which leaves the right one empty.
  const std::vector<Case> cases = {
      {"empty file", {}, "dat_codec: truncated Huffman tree (nchild)"},
      {"no marker", {2}, "dat_codec: truncated Huffman tree (dir)"},
      {"child cut", {2, 'L'}, "dat_codec: truncated Huffman tree (nchild)"},
      {"leaf symbol cut", {2, 'L', 0}, "dat_codec: truncated Huffman tree (symbol)"},
      {"root symbol cut", {2, 'L', 0, 1, 'R', 0, 2}, "dat_codec: truncated Huffman tree (symbol)"},
      {"bad marker", {2, 'X', 0, 1, 'R', 0, 2, 0}, "dat_codec: bad tree direction marker"},
      {"bad marker before truncation", {2, 'X', 0}, "dat_codec: truncated Huffman tree (symbol)"},
      {"two lefts", {2, 'L', 0, 1, 'L', 0, 2, 0}, "dat_codec: Huffman node with one child (corrupt)"},
      {"one child", {1, 'R', 0, 1, 0}, "dat_codec: Huffman node with one child (corrupt)"},
      {"lone leaf", {0, 'a', 0xFF}, "dat_codec: degenerate lone-leaf Huffman tree"},
      {"too deep", chain_tree(300), "dat_codec: Huffman tree too deep (corrupt)"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_error(c.file), c.message) << c.name;
}

TEST(DatCodec, RunLengthStage) {
  struct Case {
    Bytes in;
    Bytes out;
  };
  // A control byte of 0x80 or more repeats the next byte 256 minus control times: 0x80 gives 128
  // copies, 0xFE two, 0xFF one. A smaller one copies that many literal bytes, and 0x00 copies
  // none. Input that ends early is no error: {0x03, 1, 2} yields the two bytes present, and 0x90
  // without a value byte yields nothing.
  const std::vector<Case> cases = {
      {{0x80, 0x41}, Bytes(128, 0x41)},
      {{0xFF, 0x41}, {0x41}},
      {{0x03, 1, 2}, {1, 2}},
      {{0x02, 7, 8, 0x90}, {7, 8}},
      {{0x00, 0xFE, 9}, {9, 9}},
      {{0x01, 5, 0x00, 0x02, 3, 4}, {5, 3, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(rle_expand(c.in), c.out);
}

TEST(DatCodec, StageCapsAcceptExactly256MiB) {
  {
    Bytes runs;
    // Each pair expands to 128 bytes, so the output lands exactly on the cap; the 0xFF pair added
    // later contributes the single byte that passes it.
    for (std::size_t i = 0; i < kDatStageCap / 128; ++i) runs.insert(runs.end(), {0x80, 7});
    EXPECT_EQ(rle_expand(runs).size(), kDatStageCap);
    runs.insert(runs.end(), {0xFF, 7});
    try {
      rle_expand(runs);
      // ADD_FAILURE records a failure without throwing, so the handler below does not swallow it.
      ADD_FAILURE() << "no fault";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "dat_codec: RLE output exceeds 256 MB (corrupt stream)");
    }
  }
  {
    // One bit per symbol: eight symbols per byte.
    Bytes file = {2, 'L', 0, 'a', 'R', 0, 'b', 0};
    const std::size_t tree = file.size();
    // With one-bit codes the fill value does not matter: whatever its bits, a byte gives eight
    // symbols, so cap / 8 bytes fill the cap exactly.
    file.resize(tree + kDatStageCap / 8, 0x5A);
    const auto nodes = read_huffman_tree(file).nodes;
    EXPECT_EQ(huffman_decode(file, nodes, tree).size(), kDatStageCap);
    file.push_back(0);
    try {
      huffman_decode(file, nodes, tree);
      ADD_FAILURE() << "no fault";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "dat_codec: Huffman output exceeds 256 MB (corrupt stream)");
    }
  }
}

TEST(SplitSections, CutsDeclaredSectionsAndKeepsATruncatedTail) {
  for (std::size_t n = 0; n < 4; ++n) {
    // The list starts with two entries to show that input too short for the four-byte count clears
    // it instead of leaving old results.
    std::vector<DatSection> out(2);
    EXPECT_EQ(split_sections(Bytes(n, 1), out), 0u);
    EXPECT_TRUE(out.empty());
  }
  const std::vector<DatSection> two = {test::make_section(6, {1, 2, 3}, 77), test::make_section(24, {}, 5)};
  // The container declares three sections but holds two. The return value is the declared count,
  // so callers must use out.size() for the number actually read.
  Bytes data = test::write_container(two, 3);
  data.insert(data.end(), {9, 9, 9, 9, 9});  // fewer than a section header
  std::vector<DatSection> out;
  EXPECT_EQ(split_sections(data, out), 3u);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, 6);
  EXPECT_EQ(out[0].tag, 77u);
  EXPECT_EQ(out[0].payload, Bytes({1, 2, 3}));
  EXPECT_EQ(out[1].type, 24);
  EXPECT_TRUE(out[1].payload.empty());

  // A length past the end keeps what is there and ends the list; bytes after
  // the declared sections are ignored.
  test::ByteWriter w;
  // Layout: a u32 count, then for each section a u8 type, u32 tag, u32 length and the payload. The
  // second section claims 1000 bytes but only two follow.
  w.u32(5).u8(2).u32(0).u32(1).u8(0xAA).u8(3).u32(0).u32(1000).u8(1).u8(2);
  EXPECT_EQ(split_sections(w.data(), out), 5u);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].payload, Bytes({1, 2}));
  Bytes extra = test::write_container({test::make_section(1, {4})});
  // These bytes form a well-formed section of type 3 with a one-byte payload, so only the declared
  // count of 1 keeps it out.
  extra.insert(extra.end(), {3, 0, 0, 0, 0, 1, 0, 0, 0, 9});
  EXPECT_EQ(split_sections(extra, out), 1u);
  EXPECT_EQ(out.size(), 1u);
}

TEST(SplitSections, DecodedFileRoundTrip) {
  const std::vector<DatSection> in = {test::make_section(2, Bytes(300, 0)), test::make_section(24, {'v', '1'}, 3),
                                      test::make_section(40, Bytes(1000, 0x55))};
  std::vector<DatSection> out;
  // Runs the whole chain in both directions. The payloads of 300 and 1000 equal bytes need several
  // run codes each, while the short one with a tag checks that small fields survive between them.
  EXPECT_EQ(split_sections(dat_decode(test::dat_encode(test::write_container(in))), out), 3u);
  ASSERT_EQ(out.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i].type, in[i].type);
    EXPECT_EQ(out[i].tag, in[i].tag);
    EXPECT_EQ(out[i].payload, in[i].payload);
  }
}

}  // namespace
}  // namespace vyr::data
