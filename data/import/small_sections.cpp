/*
 * Decodes six sections that have nothing to do with each other, one function per section and no
 * shared state. Section 3 is cut up by size alone; the others move a reader through the payload
 * from front to back. Apart from section 4, which hands back its unparsed rest as a tail, a
 * section is accepted when its layout uses up the payload exactly. Counts taken from the payload
 * are capped or held against the bytes left before they size a reserve.
 */
#include "data/import/small_sections.h"

#include <algorithm>

#include "data/import/save_reader.h"
#include "data/import/unit_forms.h"

namespace vyr::data {

namespace {

// Section 4 stores no pair count, so this limit helps to tell a mask header from the tail that
// follows the pairs.
constexpr std::uint32_t kMaskSideLimit = 512;

// The byte count of a width x height mask, in 64 bits: in 32 bits a mask of
// 65536 x 65536 cells would wrap to 0 bytes.
std::uint64_t mask_bytes(std::uint32_t width, std::uint32_t height) {
  // Rounds up to whole bytes: 10 x 3 cells are 30 bits, and (30 + 7) / 8 gives 4 bytes.
  return (std::uint64_t{width} * height + 7) / 8;
}

// Whether the next 12 bytes are a valid first mask header; reads nothing.
bool first_header_next(const OriginalSaveReader& r) {
  // The reads move the copy, so r still stands at the header and the caller can read it again.
  OriginalSaveReader peek = r;
  const std::uint32_t w = peek.read_u32();
  const std::uint32_t h = peek.read_u32();
  const std::uint32_t count = peek.read_u32();
  if (!peek.ok || w < 1 || w > kMaskSideLimit || h < 1 || h > kMaskSideLimit) return false;
  return count == mask_bytes(w, h);
}

// One EventRecord of section 18; nothing of it is kept.
void skip_event(OriginalSaveReader& r) {
  const std::int32_t type = r.read_i32();
  r.skip(4);
  if (!r.ok) return;
  switch (type) {
    case 0: case 7:
      read_area_mask(r, nullptr);
      r.skip(4);
      r.skip(8ull * r.read_count(kListCap));
      r.skip(2);
      break;
    case 1: case 14: r.skip(2); break;
    case 2:
      // The mask is present when the flag is not 0; the six bytes after it are there in both
      // cases.
      if (r.read_i32() != 0 && r.ok) read_area_mask(r, nullptr);
      r.skip(6);
      break;
    case 3: r.skip(6); break;
    case 4:
      read_area_mask(r, nullptr);
      r.skip(2);
      break;
    case 6:
      // After 19 bytes and a flag that is not 0 come three runs of bytes, each with a one-byte
      // length in front.
      r.skip(19);
      if (r.read_i32() != 0 && r.ok)
        for (int i = 0; i < 3 && r.ok; ++i) r.skip(r.read_u8());
      break;
    case 8: case 13: r.skip(3); break;
    case 9: r.skip(4); break;
    case 12: r.skip(5); break;
    case 15: case 16: case 17: case 18: r.skip(1); break;
    // These types are valid but have no body; they are listed so that they do not reach the
    // failing default.
    case 10: case 11: case 19: case 20: case 21: break;
    default: r.fail(); break;  // type 5, and anything outside 0..21
  }
}

}  // namespace

OriginalBlockPlanes decode_original_section3(const std::vector<std::uint8_t>& payload, std::uint32_t blocks_across,
                                             std::uint32_t blocks_down) {
  OriginalBlockPlanes out;
  const std::uint64_t blocks = std::uint64_t{blocks_across} * blocks_down;
  // The division comes before the multiplication because 4 * blocks can wrap: 2^62 blocks would
  // give 0 and match an empty payload.
  if (blocks == 0 || blocks > payload.size() / 4 || payload.size() != 4 * blocks) return out;
  out.width = blocks_across;
  out.height = blocks_down;
  for (std::size_t g = 0; g < 4; ++g) {
    // The four planes lie one after another. For 2 x 3 blocks the payload has 24 bytes, and plane
    // 2 takes bytes 12 to 17.
    const auto from = payload.begin() + static_cast<std::ptrdiff_t>(g * blocks);
    out.planes[g].assign(from, from + static_cast<std::ptrdiff_t>(blocks));
  }
  out.ok = true;
  return out;
}

OriginalMaskPairs decode_original_section4(const std::vector<std::uint8_t>& payload) {
  OriginalMaskPairs out;
  OriginalSaveReader r(payload, 0);
  // 24 bytes are two mask headers of 12 bytes, the least a pair can take. The loop ends at the
  // first bytes that do not look like a first header, and these begin the tail.
  while (r.remaining() >= 24 && first_header_next(r)) {
    MaskPair pair;
    pair.first_width = r.read_u32();
    pair.first_height = r.read_u32();
    r.read_bytes(r.read_u32(), pair.first_bits);
    pair.second_width = r.read_u32();
    pair.second_height = r.read_u32();
    const std::uint32_t count = r.read_u32();
    // Once a first header has been accepted, a second one that does not match drops the pairs
    // already read too, instead of being taken for tail. The side limit is not applied to the
    // second mask.
    if (!r.ok || count != mask_bytes(pair.second_width, pair.second_height)) return OriginalMaskPairs{};
    if (!r.read_bytes(count, pair.second_bits)) return OriginalMaskPairs{};
    out.pairs.push_back(std::move(pair));
  }
  // An empty payload ends up here with no pairs and an empty tail, and counts as ok.
  out.tail.assign(payload.begin() + static_cast<std::ptrdiff_t>(r.position), payload.end());
  out.ok = true;
  return out;
}

OriginalNameLists decode_original_section13(const std::vector<std::uint8_t>& payload, std::uint32_t blocks_across,
                                            std::uint32_t blocks_down) {
  OriginalNameLists out;
  OriginalSaveReader r(payload, 0);
  // The payload holds no name counts; they follow from the map, so 4 x 3 blocks need 5 and 4
  // names. The 64-bit sum keeps the + 1 from wrapping.
  const std::uint64_t counts[2] = {std::uint64_t{blocks_across} + 1, std::uint64_t{blocks_down} + 1};
  for (int list = 0; list < 2 && r.ok; ++list) {
    auto& names = list == 0 ? out.first_names : out.second_names;
    // Every name takes at least its length byte.
    names.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(counts[list], r.remaining())));
    for (std::uint64_t i = 0; i < counts[list] && r.ok; ++i) {
      const std::uint8_t length = r.read_u8();
      std::string name = r.read_text(length);
      if (r.ok) names.push_back(std::move(name));
    }
  }
  if (!r.finished()) return OriginalNameLists{};
  out.ok = true;
  return out;
}

bool decode_original_section16(const std::vector<std::uint8_t>& payload, std::vector<Section16Entry>& entries) {
  if (payload.size() <= 3) return false;
  OriginalSaveReader r(payload, 0);
  const std::uint32_t n = r.read_u32();
  if (n > kListCap) return false;
  constexpr std::uint64_t kEntrySize = 9;
  entries.clear();
  entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, r.remaining() / kEntrySize)));
  // Stops before an entry that is cut short. With a count of 3 and 20 bytes left, 2 entries are
  // read and the size test below turns the section down.
  for (std::uint32_t i = 0; i < n && r.fits(kEntrySize); ++i) {
    Section16Entry e;
    e.b0 = r.read_u8();
    e.b1 = r.read_u8();
    e.b2 = r.read_u8();
    e.b3 = r.read_u8();
    e.b4 = r.read_u8();
    e.value = r.read_i32();
    entries.push_back(e);
  }
  if (entries.size() != n || !r.finished()) {
    entries.clear();
    return false;
  }
  return true;
}

OriginalSection18 decode_original_section18(const std::vector<std::uint8_t>& payload, std::uint8_t dialect) {
  OriginalSection18 out;
  OriginalSaveReader r(payload, dialect);
  // Dialect 1 puts 13 texts before the events, each with its own length.
  if (dialect == 1) {
    for (int i = 0; i < 13 && r.ok; ++i) {
      const std::uint32_t length = r.read_count(kListCap);
      std::string text = r.read_text(length);
      if (r.ok) out.texts.push_back(std::move(text));
    }
  }
  out.event_count = r.ok ? r.read_count(kListCap) : 0;
  if (r.ok && out.event_count != 0) {
    const std::uint32_t l = r.read_u32();
    // The dialects differ when l is above the event count. With 5 events, l = 7 means four more
    // bytes in a scenario but none in dialect 1; l = 3 means four more in both.
    const bool extra = dialect == 1 ? l < out.event_count : l != out.event_count;
    if (extra) r.skip(4);
    for (std::uint32_t i = 0; i < out.event_count && r.ok; ++i) skip_event(r);
  }
  out.pair_count = r.ok ? r.read_count(kListCap) : 0;
  r.skip(8ull * out.pair_count);
  out.value_a = r.read_i32();
  out.value_b = r.read_i32();
  for (auto& row : out.rows)
    for (auto& v : row) v = r.read_i32();
  if (!r.finished()) return OriginalSection18{};
  // Counts rows with at least one value other than 0, once the layout is known to fit.
  for (const auto& row : out.rows)
    if (std::any_of(row.begin(), row.end(), [](std::int32_t v) { return v != 0; })) ++out.nonzero_rows;
  out.ok = true;
  return out;
}

bool decode_original_section19(const std::vector<std::uint8_t>& payload, OriginalSection19Counts& counts) {
  OriginalSaveReader r(payload, 0);
  // Filled in place of counts, so the caller's values stay as they were when the section does not
  // fit.
  OriginalSection19Counts found;
  found.first_count = r.read_count(kListCap);
  for (std::uint32_t i = 0; i < found.first_count && r.ok; ++i) {
    // An entry takes 37 to 43 bytes: 25 fixed, three flags of 4, and 2 more after each flag that
    // is not 0.
    r.skip(25);
    for (int flag = 0; flag < 3 && r.ok; ++flag)
      if (r.read_i32() != 0) r.skip(2);
  }
  found.second_count = r.ok ? r.read_count(kListCap) : 0;
  r.skip(27ull * found.second_count);
  found.third_count = r.ok ? r.read_count(kListCap) : 0;
  r.skip(14ull * found.third_count);
  if (!r.finished()) return false;
  counts = found;
  return true;
}

}  // namespace vyr::data
