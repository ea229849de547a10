/*
 * Reads or passes over the nested forms that unit records are made of, and turns a filled
 * UnitRecord into a PersonImage. The forms build on each other: a head opens a core, a core opens
 * a body and a body opens a member body, while a compact body starts from the head alone. The
 * readers return nothing; they move the shared reader, and the caller has to test r.ok before it
 * uses what they stored. Because no form stores its total length, even bytes that nobody keeps
 * must be counted exactly.
 */
#include "data/import/unit_forms.h"

namespace vyr::data {

// A head is 13 bytes, and the numbers in the field names are offsets from its start. The reads
// must stay in this order.
void read_unit_head(OriginalSaveReader& r, UnitRecord& u) {
  u.head_b0 = r.read_u8();
  r.skip(1);
  u.head_b2 = r.read_u8();
  u.head_w3 = r.read_i16();
  u.head_b5 = r.read_u8();
  u.subkind = r.read_u8();
  u.cell_x = r.read_i16();
  u.cell_y = r.read_i16();
  u.head_b11 = r.read_u8();
  u.head_b12 = r.read_u8();
}

// Takes 48 bytes, or 49 in dialect 1. Field numbers go on counting from the start of the head, so
// core_b26 is byte 26.
void read_unit_core(OriginalSaveReader& r, UnitRecord& u) {
  read_unit_head(r, u);
  r.skip(1);
  for (auto& b : u.like) b = r.read_u8();
  for (auto& b : u.fear) b = r.read_u8();
  for (auto& b : u.loyalty) b = r.read_u8();
  u.core_b26 = r.read_u8();
  u.core_b27 = r.read_u8();
  u.tag = r.read_i32();
  u.core_b32 = r.read_u8();
  u.core_b33 = r.read_u8();
  // Packs the low bits of six bytes into 16 bits, 6 + 2 + 3 + 1 + 3 + 1 wide. Bytes 5, 2, 3, 1, 4,
  // 0 give 5 + 128 + 768 + 2048 + 16384 = 19333. The reads are separate statements because the
  // operands of one long | could be evaluated in any order.
  std::uint32_t bits = r.read_u8() & 0x3Fu;
  bits |= (r.read_u8() & 0x03u) << 6;
  bits |= (r.read_u8() & 0x07u) << 8;
  bits |= (r.read_u8() & 0x01u) << 11;
  bits |= (r.read_u8() & 0x07u) << 12;
  bits |= (r.read_u8() & 0x01u) << 15;
  u.core_bits = bits;
  u.core_b40 = r.read_u8();
  r.skip(3);
  u.core_flag44 = r.read_u8() & 0x01;
  u.core_nibble45 = r.read_u8() & 0x0F;
  if (r.dialect == 1) r.skip(1);
  r.skip(2);
  // Set even when a read above has failed, so it does not replace the test of r.ok.
  u.has_core = true;
}

void read_unit_body(OriginalSaveReader& r, UnitRecord& u) {
  read_unit_core(r, u);
  u.body_a = r.read_u8();
  u.body_b = r.read_u8();
  // An optional part: when the word is not 0, a mask and a counted list of tagged items come
  // before the fixed bytes below.
  if (r.read_u32() != 0 && r.ok) {
    read_area_mask(r, nullptr);
    const unsigned k = r.read_u16();
    for (unsigned i = 0; i < k && r.ok; ++i) skip_tagged_item(r, 0);
  }
  r.skip(6);
  std::uint8_t flags[12];
  for (auto& f : flags) f = r.read_u8();
  // The low three bits hold the gang number plus one: 3 gives gang 2, 0 gives none, and 5 to 7
  // fall outside 0..3 and give none too.
  const int g = (flags[6] & 0x07) - 1;
  u.body_gang = (g >= 0 && g <= 3) ? g : -1;
}

// Adds 17 fixed bytes and a list of area groups to a body. The member field numbers count from the
// end of the body, not from the start of the unit.
void read_member_body(OriginalSaveReader& r, UnitRecord& u) {
  read_unit_body(r, u);
  r.skip(1);
  u.member_b1 = r.read_u8();
  r.skip(2);
  u.member_w4 = r.read_i16();
  u.member_word = r.read_u32();
  u.member_b10 = r.read_u8();
  r.skip(1);
  u.member_w12 = r.read_i16();
  u.member_b14 = r.read_u8();
  u.member_b15 = r.read_u8();
  r.skip(1);
  read_area_groups(r, nullptr);
  u.has_member = true;
}

void read_compact_body(OriginalSaveReader& r, UnitRecord& u) {
  read_unit_head(r, u);
  r.skip(2);
  u.compact_b15 = r.read_u8();
  r.skip(6);
  const std::uint8_t flags = r.read_u8();
  u.compact_bit5 = (flags >> 5) & 1;
  // Swaps the two end bits and drops the rest: bit 7 moves to bit 0 and bit 0 to bit 7. A flags
  // byte of 0x21 gives compact_flags 0x80 and compact_bit5 1.
  u.compact_flags = static_cast<std::uint8_t>(((flags >> 7) & 1) | ((flags & 1) << 7));
  u.compact_word = r.read_i16();
  r.skip(5);
  u.compact_bit0 = r.read_u8() & 1;
  r.skip(28);
  u.compact_tag = r.read_i32();
  r.skip(52);
  const unsigned d = r.read_u8();
  r.skip(2ull * d);
  r.skip(7);
  // The option takes 1 byte when absent, 2 when present and 10 when its second byte is 2.
  if (r.read_u8() != 0) {
    if (r.read_u8() == 2) r.skip(8);
  }
  r.skip(2);
  const std::uint32_t n = r.read_count(kLongListCap);
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    r.skip(6);
    const std::uint8_t k = r.read_u8();
    r.skip(6);
    // The byte in the middle sets the entry's length: 15 bytes when it is 0, 1 or 2, else 13.
    if (k <= 2) r.skip(2);
  }
  r.skip(1);
}

void read_area_mask(OriginalSaveReader& r, std::optional<AreaMaskData>* keep) {
  r.skip(12);
  r.skip(r.dialect == 1 ? 4 : 2);
  r.skip(4);
  const std::uint32_t w = r.read_u32();
  const std::uint32_t h = r.read_u32();
  const std::uint32_t n = r.read_u32();
  // The bytes must hold at least one bit per cell: 20 x 10 cells need 25 bytes, and 24 are too
  // few. An unsound mask is no failure; its bytes are skipped and *keep stays as it was. The
  // 64-bit products cannot wrap.
  const bool sound = n >= 1 && n <= 4096 && std::uint64_t{n} * 8 >= std::uint64_t{w} * h;
  if (keep && sound && r.fits(n)) {
    AreaMaskData mask;
    mask.width = static_cast<std::int32_t>(w);
    mask.height = static_cast<std::int32_t>(h);
    r.read_bytes(n, mask.bits);
    if (r.ok) *keep = std::move(mask);
  } else {
    r.skip(n);
  }
  r.skip(8);
  const std::uint32_t m = r.read_u32();
  r.skip(m);
  r.skip(12);
}

void skip_tagged_item(OriginalSaveReader& r, int depth) {
  switch (r.read_u8()) {
    case 1: case 4: case 7: case 9: case 12: case 14: case 15: r.skip(2); break;
    case 2: case 10: r.skip(10); break;
    case 3: case 8: case 13: r.skip(8); break;
    case 5: r.skip(3); break;
    case 11: r.skip(4); break;
    case 6:
      r.skip(8);
      // An item of tag 6 holds a list of further items, so the depth grows here and
      // skip_tagged_list can stop the recursion.
      if (r.ok) skip_tagged_list(r, depth + 1);
      break;
    default: break;  // tag 0 and tags above 15 have no body
  }
  // A closing byte follows the body of any tag, so an item without a body still takes 2 bytes.
  r.skip(1);
}

void skip_tagged_list(OriginalSaveReader& r, int depth) {
  if (depth >= kNestingLimit) {
    // Nesting is set by the payload, so it is cut off here before it can use up the stack. It has
    // to be a failure, as the end of the list is then unknown.
    r.fail();
    return;
  }
  const unsigned k = r.read_u16();
  for (unsigned i = 0; i < k && r.ok; ++i) skip_tagged_item(r, depth);
}

void read_area_groups(OriginalSaveReader& r, std::optional<AreaMaskData>* keep_first) {
  const std::uint32_t g = r.read_count(kLongListCap);
  for (std::uint32_t i = 0; i < g && r.ok; ++i) {
    // If the first group's mask is unsound, nothing is kept, even when a later one is sound.
    read_area_mask(r, i == 0 ? keep_first : nullptr);
    const unsigned k = r.read_u16();
    for (unsigned j = 0; j < k && r.ok; ++j) skip_tagged_item(r, 0);
  }
}

void read_blob_record(OriginalSaveReader& r, BlobRecord* out) {
  BlobRecord blob;
  blob.a = r.read_i32();
  blob.b = r.read_i32();
  const std::uint32_t c = r.read_u32();
  if (out) {
    if (r.read_bytes(c, blob.bytes) && r.ok) *out = std::move(blob);
  } else {
    // Moves past the same bytes as the branch above, so r ends at the same place whether or not
    // the blob is wanted.
    r.skip(c);
  }
}

void skip_node_tree(OriginalSaveReader& r, int depth, std::uint64_t& nodes) {
  if (depth >= kNestingLimit) {
    r.fail();
    return;
  }
  // Adds to the caller's total without resetting it, so several trees can share one count.
  // Children follow their parent directly, depth first.
  ++nodes;
  r.skip(23);
  const unsigned k = r.read_u8();
  for (unsigned i = 0; i < k && r.ok; ++i) skip_node_tree(r, depth + 1, nodes);
}

void skip_head_chain(OriginalSaveReader& r) {
  constexpr int kMaxLinks = 65;
  for (int link = 1; link <= kMaxLinks; ++link) {
    UnitRecord u;
    read_unit_head(r, u);
    r.skip(8);
    const std::int32_t more = r.read_i32();
    // A link says after its own bytes whether another follows. A failed read also returns here,
    // and the caller sees it in r.ok.
    if (!r.ok || more == 0) return;
  }
  r.fail();  // a 65th link that asks for more
}

// Passes over one byte and two lists of compact bodies, adding each unit to the caller's count.
// Entries of the first list have an extra byte in front, those of the second do not.
void skip_compact_prelude(OriginalSaveReader& r, std::uint64_t& units) {
  r.skip(1);
  const std::uint32_t n = r.read_count(kListCap);
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    r.skip(1);
    UnitRecord u;
    read_compact_body(r, u);
    ++units;
  }
  const std::uint32_t m = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < m && r.ok; ++i) {
    UnitRecord u;
    read_compact_body(r, u);
    ++units;
  }
}

void read_stat_block(OriginalSaveReader& r, UnitRecord& u) {
  for (auto& s : u.stats) s = r.read_u8();
  r.skip(1);
  u.stat_flag = r.read_u8() & 1;
  u.stat_extra = r.read_u8();
  r.skip(4);
  u.has_stats = true;
}

// Copies the head fields in any case, and the sheet, member and stat fields when their has_ flag
// is set; otherwise these keep the defaults of PersonImage. The tag is a parameter because core
// and compact units store it in different fields. core_b40, body_b and the compact fields are not
// copied, so a caller that wants them sets them afterwards.
PersonImage make_person_image(const UnitRecord& u, std::uint8_t kind, std::int32_t tag, std::int32_t gang) {
  PersonImage p;
  p.kind = kind;
  p.subkind = u.subkind;
  p.cell_x = u.cell_x;
  p.cell_y = u.cell_y;
  p.head_b11 = u.head_b11;
  p.head_b12 = u.head_b12;
  p.head_w3 = u.head_w3;
  p.head_b0 = u.head_b0;
  p.head_b2 = u.head_b2;
  p.head_b5 = u.head_b5;
  p.gang = (gang >= 0 && gang <= 3) ? gang : -1;
  p.tag = tag;
  if (u.has_core) {
    p.like = u.like;
    p.fear = u.fear;
    p.loyalty = u.loyalty;
    p.core_b26 = u.core_b26;
    p.core_b27 = u.core_b27;
    p.core_b32 = u.core_b32;
    p.core_b33 = u.core_b33;
    p.core_bits = u.core_bits;
    p.core_flag44 = u.core_flag44;
    p.core_nibble45 = u.core_nibble45;
  }
  if (u.has_member) {
    p.member_b1 = u.member_b1;
    p.member_w4 = u.member_w4;
    p.member_word = u.member_word;
    p.member_b10 = u.member_b10;
    p.member_w12 = u.member_w12;
    p.member_b14 = u.member_b14;
    p.member_b15 = u.member_b15;
    // Records that the member fields were really read, since their values alone could equal the
    // defaults.
    p.member_mark = 1;
  }
  if (u.has_stats) {
    p.stat0 = u.stats[0];
    p.stat1 = u.stats[1];
    p.stat2 = u.stats[2];
    p.stat3 = u.stats[3];
    p.stat4 = u.stats[4];
    p.stat5 = u.stats[5];
    p.stat6 = u.stats[6];
    p.stat7 = u.stats[7];
    p.stat8 = u.stats[8];
    p.stat9 = u.stats[9];
    p.stat_flag = u.stat_flag;
    p.stat_extra = u.stat_extra;
    p.has_stats = 1;
  }
  return p;
}

}  // namespace vyr::data
