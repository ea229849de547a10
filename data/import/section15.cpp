/*
 * Turns the counted record list of section 15 into one PersonImage per record.
 * decode_original_section15 reads each kind byte and read_record picks the layout for it. The list
 * stores no record lengths, so a layout that takes one byte too many or too few shifts everything
 * after it. The reader and the nested count are shared by all records, and a failure or leftover
 * bytes discard the whole result.
 */
#include "data/import/section15.h"

#include "data/import/gang_sections.h"
#include "data/import/save_reader.h"
#include "data/import/unit_forms.h"
#include "data/import/unit_records.h"

namespace vyr::data {

namespace {

constexpr std::uint32_t kRecordCap = 2000000;
// The shortest record: its kind byte and a UnitHead.
constexpr std::uint64_t kShortestRecord = 14;

// 0x1234 gives 0x12, and -1 gives 0xFF.
std::uint8_t high_byte(std::int16_t word) {
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(word) >> 8);
}

// Differs from body_image in passing compact_tag instead of tag and in carrying over two compact
// bits.
PersonImage compact_image(const UnitRecord& u, std::uint8_t kind) {
  PersonImage p = make_person_image(u, kind, u.compact_tag, -1);
  p.compact_bit0 = u.compact_bit0;
  p.compact_bit5 = u.compact_bit5;
  return p;
}

PersonImage body_image(const UnitRecord& u, std::uint8_t kind) { return make_person_image(u, kind, u.tag, -1); }

// A nonzero i32 announces one more compact entry. A failed read returns 0, so nothing further is
// read then.
void read_flagged_entry(OriginalSaveReader& r, std::uint64_t& nested) {
  if (r.read_i32() != 0 && r.ok) read_compact_entry(r, nested, nullptr);
}

// Reads the layout of `kind` after its kind byte into p. The record readers
// that count their own record add one too many for a listed record, which is
// taken back: nested only counts the units inside the listed records.
void read_record(OriginalSaveReader& r, std::uint8_t kind, std::uint64_t& nested, PersonImage& p) {
  UnitRecord u;
  switch (kind) {
    case 1: case 2: case 3: case 7:
      read_unit_head(r, u);
      if (kind == 7) r.skip(1);
      p = make_person_image(u, kind, 0, -1);
      break;
    case 8: {
      read_compact_body(r, u);
      const std::uint8_t trailer = r.read_u8();
      p = compact_image(u, kind);
      // Set after the assignment above, which replaces the whole of p.
      p.trailer_byte = trailer;
      break;
    }
    case 9:
      read_compact_body(r, u);
      r.skip(28);
      // These four bodies are read to move past them; they raise nested but leave no image.
      for (int i = 0; i < 4 && r.ok; ++i) {
        UnitRecord follower;
        read_compact_body(r, follower);
        ++nested;
      }
      p = compact_image(u, kind);
      break;
    case 11: case 12: case 13: {
      // Kind 13 stores a variant byte ahead of its body, so it must be read first; kinds 11 and 12
      // take nothing extra.
      const std::uint8_t variant = kind == 13 ? r.read_u8() : kind;
      read_compact_body(r, u);
      p = compact_image(u, kind);
      p.body_b = high_byte(u.compact_word);
      p.subkind = variant;
      break;
    }
    case 15:
      read_unit_core(r, u);
      p = body_image(u, kind);
      p.core_b40 = u.core_b40;
      break;
    case 16: case 25:
      read_unit_body(r, u);
      p = body_image(u, kind);
      p.body_b = u.body_b;
      break;
    case 17: case 18: {
      std::vector<PersonImage> one;
      read_kind17_record(r, nested, &one, kind, true);
      --nested;
      if (kind == 18) {
        const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
        // The followers get no output list, so only the leading record supplies the image.
        for (std::uint32_t i = 0; i < n && r.ok; ++i) read_kind17_record(r, nested, nullptr, 17, false);
        if (r.ok) read_flagged_entry(r, nested);
      }
      if (!one.empty()) p = std::move(one.front());
      break;
    }
    case 19: case 20: {
      std::vector<PersonImage> one;
      read_kind19_record(r, nested, &one, kind);
      --nested;
      if (kind == 20) {
        const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
        for (std::uint32_t i = 0; i < n && r.ok; ++i) read_kind19_record(r, nested, nullptr, 19);
        if (r.ok) read_flagged_entry(r, nested);
      }
      if (!one.empty()) p = std::move(one.front());
      break;
    }
    case 21: case 22:
      read_unit_body(r, u);
      r.skip(17);
      p = body_image(u, kind);
      break;
    case 24:
      read_unit_body(r, u);
      r.skip(6 + 8);
      // The length is consumed first, then that many bytes. A length that does not fit fails the
      // reader without moving it.
      r.skip(r.read_u32());
      r.skip(4);
      p = body_image(u, kind);
      break;
    case 26:
      read_kind26_record(r, nested, &p);
      --nested;
      break;
    case 27:
      read_kind27_record(r, nested, &p);
      --nested;
      break;
    case 28:
      // Nothing is taken off nested here, nor for kinds 30 and 31, unlike kinds 26, 27 and 29.
      p = make_member_image(read_kind28_record(r, nested, nullptr), kind);
      break;
    case 29: {
      std::vector<PersonImage> one;
      read_kind29_record(r, nested, &one);
      --nested;
      if (!one.empty()) p = std::move(one.front());
      break;
    }
    case 30:
      decode_original_record(r, nested, nullptr);
      // The image is built from a blank UnitRecord, so no value from the record just read reaches
      // p.
      p = make_person_image(UnitRecord{}, kind, 0, -1);
      break;
    case 31:
      p = make_kind31_image(read_kind31_record(r, nested, nullptr));
      break;
    case 32:
      skip_compact_prelude(r, nested);
      read_unit_body(r, u);
      r.skip(4);
      p = body_image(u, kind);
      break;
    case 33: case 34:
      if (kind == 33) read_kind33_record(r, nested, nullptr);
      else read_kind34_record(r, nested, nullptr);
      --nested;
      p = make_person_image(UnitRecord{}, kind, 0, -1);
      break;
    case 35: {
      read_unit_body(r, u);
      r.skip(8);
      r.skip(r.read_u32());
      r.skip(6);
      const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
      for (std::uint32_t i = 0; i < n && r.ok; ++i) {
        UnitRecord member;
        read_unit_body(r, member);
        ++nested;
      }
      r.skip(4);
      p = body_image(u, kind);
      break;
    }
    case 36:
      read_unit_body(r, u);
      r.skip(9 + 4 * 6);
      // Dialect 1 holds one byte more here; reading with the wrong dialect would shift the next
      // record.
      if (r.dialect == 1) r.skip(1);
      p = body_image(u, kind);
      break;
    default:
      // Without a layout the record's end is unknown, so the rest of the list cannot be reached
      // either.
      r.fail();
      return;
  }
  p.kind = kind;
  // Kind 13 keeps the variant it read; for the others this also overwrites what a shared record
  // reader set.
  if (kind != 13) p.subkind = kind;
  // Here the member word's gang bits are kept as they stand; the
  // conversion treats values above 3 as no gang.
  if ((kind >= 26 && kind <= 29) || kind == 31) p.gang = static_cast<std::int32_t>(p.member_word & 0x1F);
}

}  // namespace

OriginalUnitList decode_original_section15(const std::vector<std::uint8_t>& payload, std::uint8_t dialect) {
  OriginalUnitList out;
  // Ensures the count's four bytes exist and keeps payload.size() - 4 below from wrapping.
  if (payload.size() <= 3) return out;
  OriginalSaveReader r(payload, dialect);
  const std::uint32_t count = r.read_u32();
  // Checked before reserve, so a small payload cannot ask for a huge allocation: 144 bytes leave
  // 140, which allows at most 10 records.
  if (count > kRecordCap || (payload.size() - 4) / kShortestRecord < count) return out;
  out.units.reserve(count);
  for (std::uint32_t i = 0; i < count && r.ok; ++i) {
    const std::uint8_t kind = r.read_u8();
    PersonImage p;
    read_record(r, kind, out.nested_count, p);
    if (r.ok) out.units.push_back(std::move(p));
  }
  const std::uint32_t trailer = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < trailer && r.ok; ++i) {
    // Each trailer entry is six runs, each led by a length byte, and then four bytes; with all
    // lengths 0 it takes 10 bytes.
    for (int text = 0; text < 6; ++text) r.skip(r.read_u8());
    r.skip(4);
  }
  if (!r.finished()) return OriginalUnitList{};
  out.trailer_count = trailer;
  out.ok = true;
  return out;
}

}  // namespace vyr::data
