#include "data/import/sections10_14.h"

#include <algorithm>
#include <cstring>

#include "data/import/save_reader.h"
#include "data/import/unit_forms.h"
#include "data/import/unit_records.h"

namespace vyr::data {

namespace {

// The shortest CompactBody: no 2-byte items, no option, no entries.
constexpr std::uint64_t kShortestCompact = 131;

// An image of section 14: the UnitHead fields but its subkind, the compact
// tag and the high byte of the compact word; gang -1.
PersonImage compact_image(const UnitRecord& u, std::uint8_t kind, std::uint8_t subkind) {
  PersonImage p = make_person_image(u, kind, u.compact_tag, -1);
  p.subkind = subkind;
  p.body_b = static_cast<std::uint8_t>(static_cast<std::uint16_t>(u.compact_word) >> 8);
  return p;
}

PersonImage kind9_image(const UnitRecord& u) {
  PersonImage p = compact_image(u, 9, 9);
  p.compact_flags = u.compact_flags;
  return p;
}

// A list count checked against its cap; the reservation never exceeds what
// the rest of the payload can hold at the entry's smallest size.
std::uint32_t read_list_count(OriginalSaveReader& r, std::vector<PersonImage>& list, std::uint64_t smallest) {
  const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  list.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, r.remaining() / smallest)));
  return n;
}

}  // namespace

OriginalSection10 decode_original_section10(const std::vector<std::uint8_t>& payload, std::uint8_t dialect) {
  OriginalSection10 out;
  if (payload.size() <= 3) return out;
  OriginalSaveReader r(payload, dialect);
  std::uint64_t counter = 0;
  out.has_block34 = r.read_u32() != 0;
  if (out.has_block34) read_kind34_record(r, counter, &out);
  // A payload that ends after the first block has no block-33 flag: four
  // zero bytes are a section 10 without blocks.
  if (r.ok && r.remaining() != 0) {
    out.has_block33 = r.read_u32() != 0;
    if (out.has_block33 && r.ok) read_kind33_record(r, counter, &out);
  }
  if (!r.finished()) return OriginalSection10{};
  out.ok = true;
  return out;
}

OriginalSection14 decode_original_section14(const std::vector<std::uint8_t>& payload, std::uint8_t dialect) {
  OriginalSection14 out;
  const std::size_t head = std::min(payload.size(), out.header77.size());
  if (head) std::memcpy(out.header77.data(), payload.data(), head);
  OriginalSaveReader r(payload, dialect);
  r.skip(out.header77.size());
  {
    UnitRecord u;
    read_compact_body(r, u);
    if (r.ok) out.kind9_lead = kind9_image(u);
  }
  r.skip(28);
  for (int i = 0; i < 4 && r.ok; ++i) {
    UnitRecord u;
    read_compact_body(r, u);
    if (r.ok) out.kind9_followers.push_back(kind9_image(u));
  }
  {
    const std::uint32_t n = read_list_count(r, out.kind8s, kShortestCompact + 1);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      UnitRecord u;
      read_compact_body(r, u);
      const std::uint8_t trailer = r.read_u8();
      if (!r.ok) break;
      PersonImage p = compact_image(u, 8, 8);
      p.compact_b15 = u.compact_b15;
      p.trailer_byte = trailer;
      out.kind8s.push_back(std::move(p));
    }
  }
  for (std::uint8_t kind : {12, 13}) {
    auto& list = kind == 12 ? out.kind12s : out.kind13s;
    const std::uint32_t n = read_list_count(r, list, kShortestCompact + (kind == 13 ? 1 : 0));
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      const std::uint8_t variant = kind == 13 ? r.read_u8() : kind;
      UnitRecord u;
      read_compact_body(r, u);
      if (!r.ok) break;
      PersonImage p = compact_image(u, kind, variant);
      p.compact_bit0 = u.compact_bit0;
      p.compact_bit5 = u.compact_bit5;
      list.push_back(std::move(p));
    }
  }
  if (!r.finished()) return OriginalSection14{};
  out.ok = true;
  return out;
}

}  // namespace vyr::data
