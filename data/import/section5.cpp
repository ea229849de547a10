/*
 * Decodes a section 5 payload by moving one reader from front to back through a fixed run of
 * lists. The lists carry no offsets, so each starts where the one before it stopped, and the order
 * of the calls in decode_original_section5 is the format itself. The helpers append to one shared
 * result and report trouble through the reader's ok flag, which their loops test before going on.
 * The result stays provisional until the reader has finished exactly at the payload's end; a
 * mismatch throws it away whole.
 */
#include "data/import/section5.h"

#include "data/import/save_reader.h"
#include "data/import/unit_forms.h"
#include "data/import/unit_records.h"

namespace vyr::data {

namespace {

// Upper bound for the first list's count and the kind-15 count, tested before either one sizes a
// reserve.
constexpr std::uint32_t kRecordCap = 2000000;
// The shortest record of the first list: its kind byte and a UnitBody.
constexpr std::uint64_t kShortestRecord = 73;
// A UnitCore in the scenario dialect, the shorter of the two.
constexpr std::uint64_t kShortestCore = 48;

// A unit whose gang comes from its UnitBody's flag bytes.
PersonImage flagged_image(const UnitRecord& u, std::uint8_t kind) {
  return make_person_image(u, kind, u.tag, u.body_gang);
}

void read_units(OriginalSaveReader& r, std::uint32_t count, OriginalSection5& out) {
  // The caller has already held count against the payload's size, so an inflated count cannot ask
  // for a huge reserve.
  out.units.reserve(count);
  for (std::uint32_t i = 0; i < count && r.ok; ++i) {
    const std::uint8_t kind = r.read_u8();
    UnitRecord u;
    PersonImage p;
    if (kind == 16) {
      read_unit_body(r, u);
      p = flagged_image(u, kind);
      p.body_b = u.body_b;
    } else if (kind == 24) {
      read_unit_body(r, u);
      const std::int16_t first = r.read_i16();
      const std::int16_t second = r.read_i16();
      r.skip(2 + 8);
      // A block with its own length in front: the four length bytes are read first, then that many
      // bytes are passed over.
      r.skip(r.read_u32());
      r.skip(4);
      p = flagged_image(u, kind);
      p.pair_b = {first, second};
    } else {
      // The kind decides the record's length, so after an unknown kind the start of the next
      // record cannot be found.
      r.fail();
    }
    if (r.ok) out.units.push_back(std::move(p));
  }
}

void read_routed(OriginalSaveReader& r, OriginalSection5& out) {
  const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    UnitRecord u;
    read_unit_body(r, u);
    RoutedImage routed;
    const std::uint32_t word = r.read_u32();
    routed.route_value = r.read_i32();
    routed.route_byte = r.read_u8();
    for (auto& point : routed.points) {
      point.first = r.read_i16();
      point.second = r.read_i16();
      point.third = r.read_u8();
      point.fourth = r.read_u8();
    }
    // In dialect 1 the record is one byte longer; without this read the next record would start a
    // byte early.
    if (r.dialect == 1) routed.route_extra = r.read_u8();
    if (!r.ok) break;
    routed.image = flagged_image(u, 36);
    // Bits 0-15 become route_word and bits 16-23 the level, with level 0 stored as 1. So
    // 0x00030012 gives word 0x12 and level 3, while 0x00000012 gives the same word and level 1.
    routed.route_word = static_cast<std::uint16_t>(word & 0xFFFF);
    const auto level = static_cast<std::uint8_t>((word >> 16) & 0xFF);
    routed.route_level = level != 0 ? level : 1;
    out.routed.push_back(std::move(routed));
  }
}

// Walks entries of varying length and keeps just their number. An entry is a head and three flags,
// each followed by a chain when it is not 0; eight bytes stand before the first and second flag,
// none before the third.
void read_head_entries(OriginalSaveReader& r, OriginalSection5& out) {
  const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    UnitRecord head;
    read_unit_head(r, head);
    r.skip(8);
    if (r.read_i32() != 0 && r.ok) skip_head_chain(r);
    r.skip(8);
    if (r.read_i32() != 0 && r.ok) skip_head_chain(r);
    if (r.read_i32() != 0 && r.ok) skip_head_chain(r);
  }
  out.head_entry_count = n;
}

void read_groups(OriginalSaveReader& r, OriginalSection5& out) {
  const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    UnitRecord u;
    read_unit_body(r, u);
    const std::int32_t width = r.read_i32();
    const std::int32_t height = r.read_i32();
    std::vector<std::uint8_t> bits;
    r.read_bytes(r.read_u32(), bits);
    const std::int16_t first = r.read_i16();
    const std::int16_t second = r.read_i16();
    r.skip(2);
    const std::uint32_t k = r.ok ? r.read_count(kListCap) : 0;
    std::vector<PersonImage> members;
    for (std::uint32_t j = 0; j < k && r.ok; ++j) {
      UnitRecord m;
      read_unit_body(r, m);
      if (!r.ok) break;
      // Members get gang -1 whatever their own flag bytes say; the group's image below takes its
      // gang from its body.
      PersonImage member = make_person_image(m, 25, m.tag, -1);
      member.body_b = m.body_b;
      members.push_back(std::move(member));
    }
    r.skip(4);
    if (!r.ok) break;
    PersonImage group = flagged_image(u, 35);
    group.pair_a = {first, second};
    group.area_width = width;
    group.area_height = height;
    group.area_bits = std::move(bits);
    // Both lists grow together and after the last failure check, so group_members[i] belongs to
    // groups[i] even when it is empty.
    out.groups.push_back(std::move(group));
    out.group_members.push_back(std::move(members));
  }
}

// One entry of a gang group: a kind byte and that kind's record.
void read_gang_person(OriginalSaveReader& r, std::uint64_t& counter, std::vector<PersonImage>* out) {
  const std::uint8_t kind = r.read_u8();
  PersonImage p;
  if (kind == 26) {
    // Without out the record reader gets nullptr but still has to move r past the record, or the
    // next list would not be found.
    read_kind26_record(r, counter, out ? &p : nullptr);
  } else if (kind == 27) {
    read_kind27_record(r, counter, out ? &p : nullptr);
  } else if (kind == 29) {
    // read_kind29_record delivers through a vector, so a local one takes the person and its first
    // element is moved on.
    std::vector<PersonImage> one;
    read_kind29_record(r, counter, out ? &one : nullptr);
    if (!one.empty()) p = std::move(one.front());
  } else {
    r.fail();
  }
  if (out && r.ok) {
    // Tells these people from the men list, which uses the same kind-29 reader and gets no mark
    // here.
    p.group_mark = 1;
    out->push_back(std::move(p));
  }
}

void read_kind15s(OriginalSaveReader& r, OriginalSection5& out) {
  const std::uint32_t n = r.read_u32();
  // With 100 bytes left, 2 cores of 48 fit and a count of 3 is refused. A dialect 1 core takes 49
  // bytes, so there the test is looser and the ok checks in the loop catch the rest.
  if (n > kRecordCap || r.remaining() / kShortestCore < n) {
    r.fail();
    return;
  }
  out.kind15s.reserve(n);
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    UnitRecord u;
    read_unit_core(r, u);
    if (!r.ok) break;
    // The UnitHead fields but its subkind, and of the sheet only like, fear,
    // loyalty and byte 40.
    UnitRecord head = u;
    // With has_core off, make_person_image leaves the whole sheet at its defaults; the wanted
    // parts are then copied back by hand.
    head.has_core = false;
    PersonImage p = make_person_image(head, 15, u.tag, -1);
    p.subkind = 15;
    p.like = u.like;
    p.fear = u.fear;
    p.loyalty = u.loyalty;
    p.core_b40 = u.core_b40;
    out.kind15s.push_back(std::move(p));
  }
}

}  // namespace

OriginalSection5 decode_original_section5(const std::vector<std::uint8_t>& payload, std::uint8_t dialect) {
  OriginalSection5 out;
  // The count needs four bytes; this test also keeps the subtraction below from wrapping.
  if (payload.size() <= 3) return out;
  OriginalSaveReader r(payload, dialect);
  const std::uint32_t count = r.read_u32();
  // A 150-byte payload leaves 146 bytes after the count, room for 2 records of 73, so a count of 3
  // is refused.
  if (count > kRecordCap || (payload.size() - 4) / kShortestRecord < count) return out;
  std::uint64_t counter = 0;  // the records' running unit count; not kept here
  read_units(r, count, out);
  read_routed(r, out);
  read_head_entries(r, out);
  read_groups(r, out);
  {
    const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
    for (std::uint32_t i = 0; i < n && r.ok; ++i) read_kind29_record(r, counter, &out.men);
  }
  // The save dialect has a second gang group, read with the same layouts
  // and dropped.
  const int gang_groups = dialect == 1 ? 2 : 1;
  for (int g = 0; g < gang_groups && r.ok; ++g) {
    const std::uint32_t n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) read_gang_person(r, counter, g == 0 ? &out.gang_people : nullptr);
  }
  {
    const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      UnitRecord head;
      read_unit_head(r, head);
      r.skip(14);
    }
    out.head_count = n;
  }
  if (r.ok) read_kind15s(r, out);
  // The flag is part of the layout even when it is 0. The second ok test keeps a flag that could
  // not be read from opening the block.
  if (r.ok && r.read_i32() != 0 && r.ok) {
    skip_compact_prelude(r, counter);
    UnitRecord u;
    read_unit_body(r, u);
    const std::uint32_t value = r.read_u32();
    if (r.ok) {
      out.kind32 = flagged_image(u, 32);
      out.kind32_value = static_cast<std::int32_t>(value);
    }
  }
  if (!r.finished()) return OriginalSection5{};
  out.ok = true;
  return out;
}

}  // namespace vyr::data
