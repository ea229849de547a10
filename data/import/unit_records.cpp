/*
 * Walks one OriginalSaveReader through unit records byte by byte, since each record starts where
 * the last one ended. Larger kinds nest smaller ones: kind 31 opens with a kind-28 unit, which
 * holds a list of kind 29s, while kinds 33 and 34 hold lists of kinds 17 to 20 and compact
 * entries. A null target drops the images but still consumes the bytes and moves the counter. List
 * counts are read only while the reader is ok and the loops retest it, so a fault ends the walk
 * early and callers must judge the result by r.ok.
 */
#include "data/import/unit_records.h"

namespace vyr::data {

namespace {

PersonImage make_staff_image(const UnitRecord& u, std::uint8_t kind) {
  PersonImage p = make_person_image(u, kind, u.tag, u.member_gang());
  p.subkind = kind;
  p.body_b = u.body_b;
  return p;
}

// Passes -1 where the gang people pass member_gang(), so these images take no gang from the member
// word.
PersonImage make_body_image(const UnitRecord& u, std::uint8_t kind) {
  PersonImage p = make_person_image(u, kind, u.tag, -1);
  p.body_a = u.body_a;
  p.body_b = u.body_b;
  return p;
}

void read_staff_tail_entry(OriginalSaveReader& r, std::uint64_t& counter) {
  // A nonzero word announces one compact entry, which is counted but leaves no image. Testing r.ok
  // after the read keeps the result of a failed read from being taken for that word.
  if (r.read_i32() != 0 && r.ok) read_compact_entry(r, counter, nullptr);
}

}  // namespace

PersonImage make_member_image(const UnitRecord& u, std::uint8_t kind) {
  PersonImage p = make_person_image(u, kind, u.tag, u.member_gang());
  p.body_b = u.body_b;
  return p;
}

PersonImage make_kind31_image(const Kind31Unit& u) {
  PersonImage p = make_member_image(u.unit, 31);
  p.figures = u.figures;
  p.name = u.name;
  return p;
}

void read_kind29_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* out) {
  UnitRecord u;
  read_member_body(r, u);
  read_stat_block(r, u);
  // The count rises even when the read has failed, so the total means something only while r.ok
  // holds.
  ++counter;
  if (out && r.ok) out->push_back(make_member_image(u, 29));
}

// Adds nothing to the counter for the unit itself; a caller that wants it counted adds one, as the
// nested list in read_kind31_record does. The record is returned even after a fault, perhaps half
// filled.
UnitRecord read_kind28_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* men) {
  UnitRecord u;
  skip_compact_prelude(r, counter);
  read_member_body(r, u);
  read_stat_block(r, u);
  r.skip(12);
  const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i) read_kind29_record(r, counter, men);
  if (r.ok) read_area_groups(r, nullptr);
  r.skip(1);
  return u;
}

Kind31Unit read_kind31_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* men) {
  Kind31Unit k;
  k.unit = read_kind28_record(r, counter, men);
  if (!r.ok) return k;
  const std::uint32_t rows = r.read_count(kListCap);
  r.skip(4);
  // A row has no fixed size: 25 words, 8 more bytes behind each nonzero word, then 7 bytes. With
  // three nonzero words it takes 100 + 24 + 7 = 131 bytes.
  for (std::uint32_t i = 0; i < rows && r.ok; ++i) {
    for (int slot = 0; slot < 25 && r.ok; ++slot)
      if (r.read_i32() != 0) r.skip(8);
    r.skip(7);
  }
  r.skip(6);
  for (auto& f : k.figures) f = r.read_i32();
  r.skip(4 + 4 + 8);
  // The word read here is the length of the block to pass over.
  r.skip(r.read_u32());
  const std::uint32_t name_length = r.read_u32();
  if (r.ok) k.name = r.read_text(name_length);
  for (int list = 0; list < 2 && r.ok; ++list) {
    const std::uint32_t n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      read_area_mask(r, nullptr);
      r.skip(24);
    }
  }
  for (int list = 0; list < 2 && r.ok; ++list) {
    const std::uint32_t n = r.read_count(kListCap);
    // Both lists add to the same vector, behind the men of the opening kind-28 unit.
    for (std::uint32_t i = 0; i < n && r.ok; ++i) read_kind29_record(r, counter, men);
  }
  {
    const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      // The null target drops the images of these units' men, though the men still count
      // themselves.
      read_kind28_record(r, counter, nullptr);
      ++counter;
    }
  }
  {
    const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
    for (std::uint32_t i = 0; i < n && r.ok; ++i) read_compact_entry(r, counter, nullptr);
  }
  r.skip(12);
  return k;
}

void read_kind26_record(OriginalSaveReader& r, std::uint64_t& counter, PersonImage* out) {
  UnitRecord u;
  read_member_body(r, u);
  r.skip(69);
  const std::uint8_t byte = r.read_u8();
  if (r.ok) read_area_groups(r, nullptr);
  if (r.ok) read_staff_tail_entry(r, counter);
  ++counter;
  if (out && r.ok) {
    *out = make_staff_image(u, 26);
    out->kind26_byte = byte;
  }
}

void read_kind27_record(OriginalSaveReader& r, std::uint64_t& counter, PersonImage* out) {
  UnitRecord u;
  read_member_body(r, u);
  r.skip(8);
  const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    r.skip(4);
    read_area_mask(r, nullptr);
  }
  const std::uint32_t d = r.ok ? r.read_count(kListCap) : 0;
  // 8ull makes the product 64 bits wide, so a large count cannot wrap and skip too little.
  r.skip(8ull * d);
  if (r.ok) read_area_groups(r, nullptr);
  if (r.ok) read_staff_tail_entry(r, counter);
  ++counter;
  if (out && r.ok) *out = make_staff_image(u, 27);
}

// Kinds 17 and 18 share this layout, so the caller names the kind. The area groups are always
// read, but a mask is kept only with keep_mask set; without one the image's area fields stay as
// they were built.
void read_kind17_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* out,
                        std::uint8_t kind, bool keep_mask) {
  UnitRecord u;
  read_unit_body(r, u);
  std::array<std::uint8_t, 4> extra{};
  for (auto& b : extra) b = r.read_u8();
  std::optional<AreaMaskData> mask;
  if (r.ok) read_area_groups(r, keep_mask ? &mask : nullptr);
  r.skip(1);
  ++counter;
  if (out && r.ok) {
    PersonImage p = make_body_image(u, kind);
    p.extra4 = extra;
    if (mask) {
      p.area_width = mask->width;
      p.area_height = mask->height;
      p.area_bits = std::move(mask->bits);
    }
    out->push_back(std::move(p));
  }
}

// Serves kinds 19 and 20. Unlike the kind-17 layout, three bytes stand before the area groups and
// none after them.
void read_kind19_record(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* out,
                        std::uint8_t kind) {
  UnitRecord u;
  read_unit_body(r, u);
  std::array<std::uint8_t, 4> extra{};
  for (auto& b : extra) b = r.read_u8();
  r.skip(3);
  if (r.ok) read_area_groups(r, nullptr);
  ++counter;
  if (out && r.ok) {
    PersonImage p = make_body_image(u, kind);
    p.extra4 = extra;
    out->push_back(std::move(p));
  }
}

void read_compact_entry(OriginalSaveReader& r, std::uint64_t& counter, PersonImage* out) {
  const std::uint8_t kind = r.read_u8();
  if (kind != 12 && kind != 13) {
    // Failing the reader here also stops the enclosing list loops, which all test r.ok.
    r.fail();
    return;
  }
  // Only kind 13 stores a subkind byte; reading one for kind 12 would shift everything behind it
  // by a byte.
  const std::uint8_t subkind = kind == 13 ? r.read_u8() : 12;
  UnitRecord u;
  read_compact_body(r, u);
  ++counter;
  if (out && r.ok) {
    *out = make_person_image(u, kind, u.compact_tag, -1);
    out->subkind = subkind;
    // Keeps the high byte of the word: 0x1234 gives 0x12.
    out->body_b = static_cast<std::uint8_t>((static_cast<std::uint16_t>(u.compact_word) >> 8) & 0xFF);
  }
}

// The lists in out fill as the records are read, so after a fault they may hold the records before
// it, while unit34 and block34_entries are set only on success.
void read_kind34_record(OriginalSaveReader& r, std::uint64_t& counter, OriginalSection10* out) {
  skip_compact_prelude(r, counter);
  UnitRecord u;
  read_unit_body(r, u);
  r.skip(6 + 64);
  std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  r.skip(25ull * n);
  n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    read_kind19_record(r, counter, out ? &out->kind20s : nullptr, 20);
    const std::uint32_t m = r.ok ? r.read_count(kListCap) : 0;
    for (std::uint32_t j = 0; j < m && r.ok; ++j) read_kind19_record(r, counter, out ? &out->kind19s : nullptr, 19);
    if (r.ok && r.read_i32() != 0 && r.ok) {
      read_compact_entry(r, counter, nullptr);
      if (out) ++out->flagged_entries;
    }
  }
  n = r.ok ? r.read_count(kListCap) : 0;
  // These go into the same list as the kind 19s under each kind 20, so the grouping is not kept.
  for (std::uint32_t i = 0; i < n && r.ok; ++i) read_kind19_record(r, counter, out ? &out->kind19s : nullptr, 19);
  // This is the last reuse of n, because block34_entries below takes its value from it.
  n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i) read_compact_entry(r, counter, nullptr);
  ++counter;
  if (out && r.ok) {
    out->block34_entries = n;
    out->unit34 = make_person_image(u, 34, u.tag, -1);
    out->unit34.body_b = u.body_b;
  }
}

void read_kind33_record(OriginalSaveReader& r, std::uint64_t& counter, OriginalSection10* out) {
  skip_compact_prelude(r, counter);
  UnitRecord u;
  read_unit_body(r, u);
  r.skip(6 + 16);
  std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  r.skip(25ull * n);
  // Dialect 1 stores one group more; a wrong number here would misread everything that follows.
  const int groups = r.dialect == 1 ? 5 : 4;
  for (int g = 0; g < groups && r.ok; ++g) {
    n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      read_kind17_record(r, counter, out ? &out->kind18s : nullptr, 18, true);
      const std::uint32_t m = r.ok ? r.read_count(kListCap) : 0;
      for (std::uint32_t j = 0; j < m && r.ok; ++j)
        read_kind17_record(r, counter, out ? &out->grouped_kind17s : nullptr, 17, false);
      if (r.ok && r.read_i32() != 0 && r.ok) {
        read_compact_entry(r, counter, nullptr);
        if (out) ++out->flagged_entries;
      }
    }
  }
  n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i)
    read_kind17_record(r, counter, out ? &out->loose_kind17s : nullptr, 17, false);
  const std::uint32_t entries = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < entries && r.ok; ++i) read_compact_entry(r, counter, nullptr);
  std::array<std::uint32_t, 24> counts{};
  for (auto& c : counts) {
    // A fault leaves this and the remaining counts at zero.
    if (!r.ok) break;
    c = r.read_count(kListCap);
    r.skip(15ull * c);
  }
  ++counter;
  if (out && r.ok) {
    out->block33_entries = entries;
    out->counts24 = counts;
    out->unit33 = make_person_image(u, 33, u.tag, -1);
    out->unit33.body_b = u.body_b;
  }
}

}  // namespace vyr::data
