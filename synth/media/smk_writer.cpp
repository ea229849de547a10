/*
 * Encodes a reel description into the bytes of a Smacker file. The encoder first collects the
 * values that the blocks of every frame will need, builds the four code trees from them, and only
 * then writes the frames with those codes. Bodies are finished before the header, because the
 * header and frame table hold sizes taken from them. The palette and audio helpers produce
 * payloads that a caller places in the frame specs beforehand.
 */
#include "synth/media/smk_writer.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace vyr::test {
namespace {

// Bits go out least significant first, as the format reads them.
struct BitWriter {
  SmkBytes out;
  int used = 0;  // bits used in the last byte (0 = start a new one)

  // After eight bits used wraps to 0, which makes the next call append a fresh byte. Unused high
  // bits of the last byte stay zero.
  void bit(bool b) {
    if (used == 0) out.push_back(0);
    if (b) out.back() = static_cast<std::uint8_t>(out.back() | (1u << used));
    used = (used + 1) & 7;
  }
  void bits(std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bit(((v >> i) & 1u) != 0);
  }
};

struct Code {
  std::uint32_t bits = 0;  // path bits, first step in bit 0
  int length = 0;
};

// A balanced tree over sorted distinct values: each value's path, and the
// tree's shape written with `leaf` for each leaf.
template <class Leaf>
void shape(BitWriter& w, const std::vector<std::uint32_t>& v, std::size_t lo, std::size_t hi, Code path,
           std::map<std::uint32_t, Code>& codes, const Leaf& leaf) {
  // The range must hold at least one value, since an empty one would recurse without end. A lone
  // value at the root keeps the empty path, so its code has length 0.
  if (hi - lo == 1) {
    w.bit(false);
    codes[v[lo]] = path;
    leaf(v[lo]);
    return;
  }
  w.bit(true);
  // The left half is written in full before the right. Three values split 1 and 2: the first gets
  // the one-step path 0, the others start with 1 and get bits 1 and 3 at length 2.
  const std::size_t mid = lo + (hi - lo) / 2;
  shape(w, v, lo, mid, Code{path.bits, path.length + 1}, codes, leaf);
  shape(w, v, mid, hi, Code{path.bits | (1u << path.length), path.length + 1}, codes, leaf);
}

// Writes the path that shape recorded for v. A value that was not gathered beforehand has no path,
// and throwing here stops a reel that would decode to something else.
void put(BitWriter& w, const std::map<std::uint32_t, Code>& codes, std::uint32_t v) {
  const auto it = codes.find(v);
  if (it == codes.end()) throw std::logic_error("smk writer: value outside its tree");
  w.bits(it->second.bits, it->second.length);
}

// One of the four block trees: two byte trees and the 16-bit tree over them.
struct BigTree {
  // Must be sorted and distinct: the binary search for escapes and the splitting in shape both
  // depend on it.
  std::vector<std::uint32_t> values;
  std::map<std::uint32_t, Code> low, high, codes;

  // The byte trees have to come first, low before high, because each leaf of the 16-bit tree is
  // written as a low code and a high code from them.
  void write(BitWriter& w) {
    std::set<std::uint32_t> lows, highs;
    for (std::uint32_t v : values) {
      lows.insert(v & 0xFF);
      highs.insert(v >> 8);
    }
    for (auto* side : {&lows, &highs}) {
      const std::vector<std::uint32_t> sorted(side->begin(), side->end());
      auto& map = side == &lows ? low : high;
      // Each byte tree is framed by a 1 bit for present and a closing 0 bit.
      w.bit(true);
      shape(w, sorted, 0, sorted.size(), Code{}, map, [&](std::uint32_t b) { w.bits(b, 8); });
      w.bit(false);
    }
    // Escape values that no leaf carries keep the recent-value cache out of
    // the codes.
    std::uint32_t escape = 0xFFFF;
    // Counting down after each write keeps the three escapes distinct. If 0xFFFF is a real value,
    // they become 0xFFFE, 0xFFFD and 0xFFFC, provided those are free.
    for (int i = 0; i < 3; ++i) {
      while (std::binary_search(values.begin(), values.end(), escape)) --escape;
      w.bits(escape, 16);
      --escape;
    }
    shape(w, values, 0, values.size(), Code{}, codes, [&](std::uint32_t v) {
      put(w, low, v & 0xFF);
      put(w, high, v >> 8);
    });
    w.bit(false);
  }
  // A binary tree with n leaves has 2n - 1 nodes, counted here at 4 bytes each: three values give
  // 20.
  std::uint32_t size_field() const { return static_cast<std::uint32_t>(4 * (2 * values.size() - 1)); }
};

// The kind sits in the two lowest bits and a fill colour in the high byte, so a fill with colour 5
// is 0x0503. Bits 2 to 7, the run length, stay zero, so each type code covers a single block.
// Gathering and encoding both use this function and therefore agree on the value.
std::uint32_t type_value(const SmkBlock& b) {
  return static_cast<std::uint32_t>(b.kind) | (b.kind == SmkBlock::kFill ? static_cast<std::uint32_t>(b.colour) << 8 : 0);
}

void le32(SmkBytes& out, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

}  // namespace

std::uint8_t smk_widen6(std::uint8_t v) {
  v &= 0x3F;
  // Copying the top two bits into the bottom maps the full range: 0 stays 0, 32 becomes 130 and 63
  // becomes 255.
  return static_cast<std::uint8_t>(v << 2 | v >> 4);  // the bits repeated
}

std::array<std::uint8_t, 768> smk_palette(std::uint8_t (*r)(int), std::uint8_t (*g)(int), std::uint8_t (*b)(int)) {
  std::array<std::uint8_t, 768> p{};
  for (int i = 0; i < 256; ++i) {
    p[3 * i] = r(i) & 0x3F;
    p[3 * i + 1] = g(i) & 0x3F;
    p[3 * i + 2] = b(i) & 0x3F;
  }
  return p;
}

std::vector<SmkBlock> smk_index_blocks(std::uint32_t width, std::uint32_t height) {
  std::vector<SmkBlock> blocks;
  const std::uint32_t n = (width / 4) * (height / 4);
  for (std::uint32_t i = 0; i < n; ++i) blocks.push_back(SmkBlock::fill(static_cast<std::uint8_t>(i)));
  return blocks;
}

SmkBytes smk_pcm8(const std::vector<std::uint8_t>& samples) { return samples; }

SmkBytes smk_pcm16(const std::vector<std::int16_t>& samples) {
  SmkBytes out;
  for (std::int16_t s : samples) {
    out.push_back(static_cast<std::uint8_t>(s));
    out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8));
  }
  return out;
}

// Since a one-leaf tree needs no bits per sample, the payload length does not depend on frames.
// Mono takes 22 bits, padded to 3 bytes, after the 4-byte unpacked size: 7 bytes in all.
SmkBytes smk_packed8_sawtooth(std::uint32_t frames, bool stereo, std::array<std::uint8_t, 2> start,
                              std::array<std::uint8_t, 2> step) {
  SmkBytes out;
  le32(out, frames * (stereo ? 2u : 1u));
  BitWriter w;
  w.bit(true);    // data present
  w.bit(stereo);
  w.bit(false);   // 8-bit
  for (int c = 0; c < (stereo ? 2 : 1); ++c) {
    w.bit(true);   // tree present
    w.bit(false);  // one leaf: the step
    w.bits(step[c], 8);
    w.bit(false);  // end of tree
  }
  // The first sample of each channel, right channel first.
  if (stereo) w.bits(start[1], 8);
  w.bits(start[0], 8);
  out.insert(out.end(), w.out.begin(), w.out.end());
  return out;
}

// Builds a one-sample chunk and overwrites only its leading little-endian size, so the claim can
// differ from what the stream was built for.
SmkBytes smk_packed8_claim(std::uint32_t claimed, std::uint8_t start, std::uint8_t step) {
  SmkBytes out = smk_packed8_sawtooth(1, false, {start, 0}, {step, 0});
  out[0] = static_cast<std::uint8_t>(claimed);
  out[1] = static_cast<std::uint8_t>(claimed >> 8);
  out[2] = static_cast<std::uint8_t>(claimed >> 16);
  out[3] = static_cast<std::uint8_t>(claimed >> 24);
  return out;
}

// Both passes over the blocks must visit the same values. A change to what the second pass encodes
// needs the same change in the first, or put throws.
SmkBytes SmkSpec::bytes() const {
  // Gather each present tree's values over every frame.
  std::array<std::set<std::uint32_t>, 4> used;  // mono map, mono colours, full, type
  const std::size_t blocks = static_cast<std::size_t>(width / 4) * (height / 4);
  for (const SmkFrameSpec& f : frames) {
    for (std::size_t i = 0; i < blocks; ++i) {
      // A short block list is filled up with skip blocks, whose type value must be in the type
      // tree too. Blocks beyond the grid are ignored.
      const SmkBlock b = i < f.blocks.size() ? f.blocks[i] : SmkBlock{};
      used[3].insert(type_value(b));
      if (b.kind == SmkBlock::kMono) {
        used[0].insert(b.map);
        used[1].insert(static_cast<std::uint32_t>(b.hi) << 8 | b.lo);
      } else if (b.kind == SmkBlock::kFull) {
        for (int r = 0; r < 4; ++r) {
          const std::uint8_t* p = &b.pixels[4 * r];
          used[2].insert(static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[3]) << 8);
          used[2].insert(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8);
        }
      }
    }
  }
  std::array<BigTree, 4> trees;
  BitWriter tw;
  for (int t = 0; t < 4; ++t) {
    if (!trees_present[t]) {
      tw.bit(false);
      continue;
    }
    // shape needs at least one value, so a present tree that no block uses gets a single 0 leaf.
    if (used[t].empty()) used[t].insert(0);
    trees[t].values.assign(used[t].begin(), used[t].end());
    tw.bit(true);
    trees[t].write(tw);
  }

  std::vector<SmkBytes> bodies;
  std::array<std::uint32_t, 7> largest{};
  for (const SmkFrameSpec& f : frames) {
    SmkBytes body;
    if (f.palette) {
      body.push_back(193);  // 772 bytes / 4, this byte included
      // The components need their top two bits clear, as smk_palette leaves them, because Smacker
      // reads those bits as skip and copy commands. The 769 bytes are then padded to 772.
      body.insert(body.end(), f.palette->begin(), f.palette->end());
      body.resize(772, 0);
    }
    for (int t = 0; t < 7; ++t) {
      if (!f.audio[t]) continue;
      // The chunk length counts its own four bytes, so a 7-byte payload is stored as 11. The
      // maximum kept in largest leaves them out.
      le32(body, static_cast<std::uint32_t>(f.audio[t]->size() + 4));
      body.insert(body.end(), f.audio[t]->begin(), f.audio[t]->end());
      largest[t] = std::max(largest[t], static_cast<std::uint32_t>(f.audio[t]->size()));
    }
    BitWriter vw;
    for (std::size_t i = 0; i < blocks; ++i) {
      const SmkBlock b = i < f.blocks.size() ? f.blocks[i] : SmkBlock{};
      // The type code goes first, as it tells a decoder which codes follow. An absent tree
      // contributes no codes at all.
      if (trees_present[3]) put(vw, trees[3].codes, type_value(b));
      if (b.kind == SmkBlock::kMono) {
        if (trees_present[1]) put(vw, trees[1].codes, static_cast<std::uint32_t>(b.hi) << 8 | b.lo);
        if (trees_present[0]) put(vw, trees[0].codes, b.map);
      } else if (b.kind == SmkBlock::kFull && trees_present[2]) {
        for (int r = 0; r < 4; ++r) {
          const std::uint8_t* p = &b.pixels[4 * r];
          // Each row stores its right pair before its left: pixels 1 2 3 4 give 0x0403 and then
          // 0x0201.
          put(vw, trees[2].codes, static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[3]) << 8);
          put(vw, trees[2].codes, static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8);
        }
      }
    }
    body.insert(body.end(), vw.out.begin(), vw.out.end());
    // With only one-value trees the blocks take no bits, and this byte is then the whole video
    // part. Padding to a multiple of four also frees the low bits of the size for the frame
    // table's flags.
    body.push_back(0);  // the video part is never empty
    while (body.size() % 4 != 0) body.push_back(0);
    bodies.push_back(std::move(body));
  }

  SmkBytes out = {'S', 'M', 'K', '2'};
  le32(out, width);
  le32(out, height);
  le32(out, static_cast<std::uint32_t>(frames.size()));
  le32(out, static_cast<std::uint32_t>(rate_field));
  le32(out, flags);
  for (std::uint32_t l : largest) le32(out, l);
  // The order of these writes fixes the header offsets: 24 bytes of fields and 28 of audio sizes
  // put this one at 52, and the four tree sizes put track 0 at 72.
  le32(out, static_cast<std::uint32_t>(tw.out.size()));
  for (int t = 0; t < 4; ++t) le32(out, trees_present[t] ? trees[t].size_field() : 0);
  for (std::uint32_t word : track_words) le32(out, word);
  le32(out, 0);
  for (std::size_t i = 0; i < frames.size(); ++i)
    le32(out, static_cast<std::uint32_t>(bodies[i].size()) | (frames[i].keyframe ? 1u : 0u));
  for (const SmkFrameSpec& f : frames) {
    // Bit 0 marks a palette and bit t + 1 audio on track t, so a palette with sound on track 0
    // gives 3.
    std::uint8_t type = f.palette ? 1 : 0;
    for (int t = 0; t < 7; ++t)
      if (f.audio[t]) type = static_cast<std::uint8_t>(type | (2u << t));
    out.push_back(type);
  }
  out.insert(out.end(), tw.out.begin(), tw.out.end());
  for (const SmkBytes& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace vyr::test
