/*
 * Writes units, people and gangs as stored records, assembles sections from them, and makes sample
 * images to fill them. The writers nest: a core begins with a head, a body with a core and a
 * member with a body, and the numbered kinds add their own parts around these. Counts and presence
 * words stand before what they announce, so one wrong width displaces everything that follows.
 * Dialect 1 has extra bytes at several depths, so the same dialect must be passed down through the
 * nested calls. Bytes that no image field supplies are mostly noise, and many nested records are
 * fixed samples rather than data of the caller.
 */
#include "synth/import/unit_writer.h"

#include <algorithm>

namespace vyr::test {

using data::PersonImage;

namespace {

// Keeps the low byte, so sums wrap: 0x142 gives 0x42, and seeds 256 apart give equal bytes.
std::uint8_t b(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

// Spreads the seed over the head with a different offset per field, so swapped fields show up as
// wrong values. The word head_w3 is negative for small seeds (seed 5 gives -1005), which exposes a
// reader that loses the sign.
void write_head_fields(PersonImage& p, std::uint32_t seed, std::uint8_t kind, std::uint8_t subkind) {
  p.kind = kind;
  p.subkind = subkind;
  p.head_b0 = b(seed + 1);
  p.head_b2 = b(seed + 2);
  p.head_w3 = static_cast<std::int16_t>(-1000 - static_cast<int>(seed));
  p.head_b5 = b(seed + 5);
  p.cell_x = static_cast<std::int16_t>(10 + seed);
  p.cell_y = static_cast<std::int16_t>(20 + seed);
  p.head_b11 = b(seed + 11);
  p.head_b12 = b(seed + 12);
}

// Gives each attitude its own multiplier and offset: seed 2 yields like 6 to 9, fear 50 to 53 and
// loyalty 104 to 107. The tag for that seed is 0x3004D. core_b40 is not set here; callers that
// need it fill it in themselves.
void write_core_fields(PersonImage& p, std::uint32_t seed) {
  for (std::size_t g = 0; g < 4; ++g) {
    p.like[g] = b(seed * 3 + g);
    p.fear[g] = b(seed * 5 + g + 40);
    p.loyalty[g] = b(seed * 7 + g + 90);
  }
  p.core_b26 = b(seed + 26);
  p.core_b27 = b(seed + 27);
  p.tag = static_cast<std::int32_t>(0x10000 * (seed + 1) + 77);
  p.core_b32 = b(seed + 32);
  p.core_b33 = b(seed + 33);
  // The sum is cut to the 16 bits that write_unit_core can store: for seed 6 it is 0x10C29, which
  // becomes 0x0C29.
  p.core_bits = (0xA5C3u + seed * 0x1111u) & 0xFFFFu;
  p.core_flag44 = seed & 1;
  p.core_nibble45 = b(seed + 3) & 0x0F;
}

void noise(ByteWriter& w, std::size_t n) { w.fill(n, kNoise); }

}  // namespace

// Makes a gang person of the given kind. For kinds 26, 27 and 30 the subkind equals the kind; for
// the others it comes from the seed. A gang outside 0 to 3 is accepted and produces a person of no
// gang.
PersonImage sample_member_image(std::uint32_t seed, std::uint8_t kind, std::int32_t gang) {
  PersonImage p;
  write_head_fields(p, seed, kind, kind == 26 || kind == 27 || kind == 30 ? kind : b(seed + 6));
  write_core_fields(p, seed);
  p.body_b = b(seed + 0x42);
  p.member_b1 = b(seed + 101);
  p.member_w4 = static_cast<std::int16_t>(-4 - static_cast<int>(seed));
  // The gang sits in the low bits and the seed fills the bits from 8 up, so a reader has to mask.
  // Seed 4 with gang 2 gives 0x502; with gang 7 it gives 0x509, and the image's gang becomes -1.
  p.member_word = static_cast<std::uint32_t>(gang >= 0 && gang <= 3 ? gang : 9) | ((seed + 1) << 8);
  p.member_b10 = b(seed + 110);
  p.member_w12 = static_cast<std::int16_t>(1200 + seed);
  p.member_b14 = b(seed + 114);
  p.member_b15 = b(seed + 115);
  p.member_mark = 1;
  p.gang = gang >= 0 && gang <= 3 ? gang : -1;
  // These are the kinds whose writers store a stat block; for other kinds the stat fields keep
  // their defaults. has_stats itself is never written, since the kind alone decides whether the
  // block is there.
  if (kind == 28 || kind == 29 || kind == 31) {
    p.stat0 = b(seed + 200);
    p.stat1 = b(seed + 201);
    p.stat2 = b(seed + 202);
    p.stat3 = b(seed + 203);
    p.stat4 = b(seed + 204);
    p.stat5 = b(seed + 205);
    p.stat6 = b(seed + 206);
    p.stat7 = b(seed + 207);
    p.stat8 = b(seed + 208);
    p.stat9 = b(seed + 209);
    p.stat_flag = 1;
    p.stat_extra = b(seed + 99);
    p.has_stats = 1;
  }
  if (kind == 26) p.kind26_byte = b(seed + 126);
  if (kind == 31) {
    // The cast comes before the subtraction, so small seeds give negative figures: seed 2 yields
    // -100 to -95.
    for (std::size_t i = 0; i < 6; ++i) p.figures[i] = static_cast<std::int32_t>(seed * 100 + i) - 300;
    p.name = "Lt" + std::to_string(seed);
  }
  return p;
}

// Makes a unit that is not a gang person. Only kinds 17 to 20 get extra4, which matches
// write_kind17 and write_kind19, the writers that store those four bytes. Gang, area and pair
// fields are left for the caller.
PersonImage sample_body_image(std::uint32_t seed, std::uint8_t kind) {
  PersonImage p;
  write_head_fields(p, seed, kind, b(seed + 6));
  write_core_fields(p, seed);
  p.body_a = b(seed + 0x41);
  p.body_b = b(seed + 0x42);
  if (kind >= 17 && kind <= 20)
    for (std::size_t i = 0; i < 4; ++i) p.extra4[i] = b(seed + 60 + i);
  return p;
}

// Fills what a compact body shares with other units: the head, the tag and body_b. The compact_
// fields stay at their defaults unless the caller sets them.
PersonImage sample_compact_image(std::uint32_t seed, std::uint8_t kind, std::uint8_t subkind) {
  PersonImage p;
  write_head_fields(p, seed, kind, subkind);
  p.tag = static_cast<std::int32_t>(0x7000000 + seed);
  p.body_b = b(seed + 0x90);
  return p;
}

// Writes 13 bytes, with the second one noise. The kind is not among them, so a list that mixes
// kinds must write a kind byte itself before the record.
void write_unit_head(ByteWriter& w, const PersonImage& p) {
  w.u8(p.head_b0).u8(kNoise).u8(p.head_b2).i16(p.head_w3).u8(p.head_b5).u8(p.subkind);
  w.i16(p.cell_x).i16(p.cell_y).u8(p.head_b11).u8(p.head_b12);
}

// Writes 48 bytes in dialect 0 and 49 in dialect 1, where one more byte stands after
// core_nibble45. Fields named with a number, such as core_b26 or core_flag44, lie at that offset
// from the start of the record.
void write_unit_core(ByteWriter& w, const PersonImage& p, std::uint8_t dialect) {
  write_unit_head(w, p);
  noise(w, 1);
  for (auto v : p.like) w.u8(v);
  for (auto v : p.fear) w.u8(v);
  for (auto v : p.loyalty) w.u8(v);
  w.u8(p.core_b26).u8(p.core_b27).i32(p.tag).u8(p.core_b32).u8(p.core_b33);
  // The 16 bits are spread over six bytes in runs of 6, 2, 3, 1, 3 and 1, lowest first. For 0xA5C3
  // the bytes are C3, FF, FD, FE, FA and FF, so a reader must mask each byte before joining them.
  const std::uint32_t c = p.core_bits;
  // The dropped high bits of each byte are set.
  w.u8((c & 0x3F) | 0xC0).u8(((c >> 6) & 0x03) | 0xFC).u8(((c >> 8) & 0x07) | 0xF8);
  w.u8(((c >> 11) & 0x01) | 0xFE).u8(((c >> 12) & 0x07) | 0xF8).u8(((c >> 15) & 0x01) | 0xFE);
  w.u8(p.core_b40);
  noise(w, 3);
  w.u8(p.core_flag44 | 0xFE).u8(p.core_nibble45 | 0xF0);
  if (dialect == 1) noise(w, 1);
  noise(w, 2);
}

void write_unit_body(ByteWriter& w, const PersonImage& p, std::uint8_t dialect, std::int32_t body_gang,
                     const AreaGroupShape* area) {
  // Without an area the record is 72 bytes in dialect 0 and 73 in dialect 1. body_gang is passed
  // separately from the image, so a caller can store a gang that the reader is expected to ignore.
  write_unit_core(w, p, dialect);
  w.u8(p.body_a).u8(p.body_b);
  if (area) {
    // An area is stored like a list of exactly one area group: the word 1, the mask, a 16-bit item
    // count and the items. A null pointer leaves just the zero word.
    w.u32(1);
    write_area_mask(w, dialect, area->mask);
    w.u16(static_cast<unsigned>(area->items.size()));
    for (const auto& it : area->items) write_tagged_item(w, it);
  } else {
    w.u32(0);
  }
  noise(w, 6);
  for (int i = 0; i < 12; ++i) {
    // The seventh of these twelve bytes holds the gang plus one in its low three bits, with the
    // upper five set. Gang 2 is stored as 0xFB and no gang as 0xF8.
    if (i == 6)
      w.u8((body_gang >= 0 && body_gang <= 3 ? body_gang + 1 : 0) | 0xF8);
    else
      w.u8(kNoise);
  }
}

// The gang that counts for a member is in the low bits of member_word. A reader that took it from
// the body instead would report gang 2 for each member.
void write_member_body(ByteWriter& w, const PersonImage& p, std::uint8_t dialect,
                       const std::vector<AreaGroupShape>& groups) {
  write_unit_body(w, p, dialect, 2);  // the body's gang byte is not what members use
  noise(w, 1);
  w.u8(p.member_b1);
  noise(w, 2);
  w.i16(p.member_w4).u32(p.member_word).u8(p.member_b10);
  noise(w, 1);
  w.i16(p.member_w12).u8(p.member_b14).u8(p.member_b15);
  noise(w, 1);
  write_area_groups(w, dialect, groups);
}

void write_compact_body(ByteWriter& w, const PersonImage& p, const CompactExtras& x) {
  write_unit_head(w, p);
  noise(w, 2);
  w.u8(p.compact_b15);
  noise(w, 6);
  // Three bits carry data and the other five, 0x5E, are set. The outer bits of compact_flags trade
  // places: its bit 0 is stored as bit 7 and its bit 7 as bit 0. With compact_bit5 clear, 0x80 is
  // stored as 0x5F and 0x01 as 0xDE.
  const unsigned flags = (p.compact_bit5 ? 0x20u : 0u) | ((p.compact_flags & 1u) << 7) |
                         ((p.compact_flags >> 7) & 1u) | 0x5Eu;
  w.u8(flags);
  // body_b is the high byte of this word and the low byte is filler: 0x90 gives 0x9033.
  w.u16((static_cast<unsigned>(p.body_b) << 8) | 0x33u);
  noise(w, 5);
  w.u8(p.compact_bit0 | 0xFE);
  noise(w, 28);
  w.i32(p.tag);
  noise(w, 52);
  // From here the length varies. d announces d pairs of bytes, e decides whether f is there at
  // all, and an f of 2 brings eight more bytes. The default extras and the filled ones thus take
  // different paths through a reader.
  w.u8(x.d);
  noise(w, 2u * x.d);
  noise(w, 7);
  w.u8(x.e);
  if (x.e) {
    w.u8(x.f);
    if (x.f == 2) noise(w, 8);
  }
  noise(w, 2);
  w.u32(static_cast<std::uint32_t>(x.entry_kinds.size()));
  // An entry is 13 bytes, or 15 when its kind is 2 or less, so the kinds {1, 3} take 15 and 13
  // bytes.
  for (auto k : x.entry_kinds) {
    noise(w, 6);
    w.u8(k);
    noise(w, 6);
    if (k <= 2) noise(w, 2);
  }
  noise(w, 1);
}

// Stores a mask with its noise. The length of the bits comes from the vector and is not checked
// against width times height, so callers may let them disagree. With no bits and no tail a mask
// takes 54 bytes in dialect 0 and 56 in dialect 1.
void write_area_mask(ByteWriter& w, std::uint8_t dialect, const MaskShape& m) {
  noise(w, 12);
  noise(w, dialect == 1 ? 4 : 2);
  noise(w, 4);
  w.u32(m.width).u32(m.height).u32(static_cast<std::uint32_t>(m.bits.size())).bytes(m.bits);
  noise(w, 8);
  w.u32(m.tail);
  noise(w, m.tail);
  noise(w, 12);
}

// The tag fixes the length of the payload, and one closing byte follows it. Tag 2 takes 12 bytes
// in all. Tag 6 nests: with one child of tag 5 it takes 17, of which the child is 5. A tag not
// listed gets no payload, just the closing byte.
void write_tagged_item(ByteWriter& w, const TaggedItemShape& item) {
  w.u8(item.tag);
  switch (item.tag) {
    case 1: case 4: case 7: case 9: case 12: case 14: case 15: noise(w, 2); break;
    case 2: case 10: noise(w, 10); break;
    case 3: case 8: case 13: noise(w, 8); break;
    case 5: noise(w, 3); break;
    case 11: noise(w, 4); break;
    case 6:
      noise(w, 8);
      w.u16(static_cast<unsigned>(item.children.size()));
      for (const auto& c : item.children) write_tagged_item(w, c);
      break;
    default: break;
  }
  noise(w, 1);
}

// Group counts are 32 bits wide but item counts 16. An empty list is a single zero word.
void write_area_groups(ByteWriter& w, std::uint8_t dialect, const std::vector<AreaGroupShape>& groups) {
  w.u32(static_cast<std::uint32_t>(groups.size()));
  for (const auto& g : groups) {
    write_area_mask(w, dialect, g.mask);
    w.u16(static_cast<unsigned>(g.items.size()));
    for (const auto& it : g.items) write_tagged_item(w, it);
  }
}

void write_blob(ByteWriter& w, const data::BlobRecord& blob) {
  w.i32(blob.a).i32(blob.b).u32(static_cast<std::uint32_t>(blob.bytes.size())).bytes(blob.bytes);
}

// Writes the tree depth first, 24 bytes per node: noise and then the number of children. Three
// levels with a fan-out of 2 make 1 + 2 + 4 = 7 nodes, or 168 bytes. A level count of 1 or less
// writes one leaf.
void write_node_tree(ByteWriter& w, int levels, int fanout) {
  noise(w, 23);
  if (levels <= 1) {
    w.u8(0);
    return;
  }
  w.u8(static_cast<unsigned>(fanout));
  for (int i = 0; i < fanout; ++i) write_node_tree(w, levels - 1, fanout);
}

// After each link a word says whether another follows: it is 1 up to the last link, which gets
// last_value. Zero links write nothing, so the caller must have announced the chain's absence
// itself.
void write_head_chain(ByteWriter& w, int links, std::int32_t last_value) {
  for (int i = 0; i < links; ++i) {
    write_unit_head(w, sample_compact_image(static_cast<std::uint32_t>(i), 1, 1));
    noise(w, 8);
    w.i32(i + 1 == links ? last_value : 1);
  }
}

// Writes the two compact lists that stand at the start of several larger records. Entries of the
// first list have a byte of noise ahead of them and use the optional parts of the compact body;
// those of the second have neither.
void write_compact_prelude(ByteWriter& w, std::uint32_t first, std::uint32_t second) {
  noise(w, 1);
  w.u32(first);
  for (std::uint32_t i = 0; i < first; ++i) {
    noise(w, 1);
    write_compact_body(w, sample_compact_image(i, 8, 8), CompactExtras{1, 1, 2, {1, 3}});
  }
  w.u32(second);
  for (std::uint32_t i = 0; i < second; ++i) write_compact_body(w, sample_compact_image(i, 8, 8));
}

// Writes 17 bytes, of which ten are the stats in order. Of the flag byte only bit 0 has meaning,
// so the others are set.
void write_stat_block(ByteWriter& w, const PersonImage& p) {
  w.u8(p.stat0).u8(p.stat1).u8(p.stat2).u8(p.stat3).u8(p.stat4);
  w.u8(p.stat5).u8(p.stat6).u8(p.stat7).u8(p.stat8).u8(p.stat9);
  noise(w, 1);
  w.u8(p.stat_flag | 0xFE).u8(p.stat_extra);
  noise(w, 4);
}

// The member carries one area group with a mask, a tail and an item, so the stat block is found
// only if all of these are walked with the right lengths.
void write_kind29(ByteWriter& w, const PersonImage& p, std::uint8_t dialect) {
  write_member_body(w, p, dialect, {AreaGroupShape{MaskShape{4, 4, {1, 2}, 3}, {TaggedItemShape{2, {}}}}});
  write_stat_block(w, p);
}

// The prelude comes before the member itself, and the men follow the stat block as complete
// kind-29 records. Callers that have no men to keep pass a fixed sample man or none.
void write_kind28(ByteWriter& w, const PersonImage& p, std::uint8_t dialect, const std::vector<PersonImage>& men) {
  write_compact_prelude(w, 1, 1);
  write_member_body(w, p, dialect);
  write_stat_block(w, p);
  noise(w, 12);
  w.u32(static_cast<std::uint32_t>(men.size()));
  for (const auto& m : men) write_kind29(w, m, dialect);
  write_area_groups(w, dialect, {AreaGroupShape{}});
  noise(w, 1);
}

// Starts with a whole kind-28 record that holds the men, then adds the parts peculiar to kind 31.
// The nested records near the end come from fixed seeds, 90 and 91, so they can be told from the
// caller's people if they turn up among them.
void write_kind31(ByteWriter& w, const PersonImage& p, std::uint8_t dialect, const std::vector<PersonImage>& men,
                  const Kind31Extras& x) {
  write_kind28(w, p, dialect, men);
  w.u32(static_cast<std::uint32_t>(x.rows.size()));
  noise(w, 4);
  for (const auto& row : x.rows) {
    // Each flag takes a word and a set flag adds eight bytes. A row of 25 flags with two set is
    // therefore 100 + 16 + 7 = 123 bytes long.
    for (bool flag : row) {
      w.i32(flag ? 1 : 0);
      if (flag) noise(w, 8);
    }
    noise(w, 7);
  }
  noise(w, 6);
  for (auto f : p.figures) w.i32(f);
  noise(w, 16);
  w.u32(5);
  noise(w, 5);
  // A name_field of zero means the name plus one byte for its terminator: "Lt12" gets a field of
  // 5. Another value sets the stored width directly.
  const std::uint32_t field = x.name_field ? x.name_field : static_cast<std::uint32_t>(p.name.size() + 1);
  w.u32(field);
  w.text(p.name, field);
  w.u32(1);  // first mask list
  write_area_mask(w, dialect, MaskShape{2, 2, {7}, 0});
  noise(w, 24);
  w.u32(0);
  w.u32(0).u32(0);  // the two men lists (the men went into the kind-28 part)
  w.u32(1);         // one nested kind-28 record, read over
  write_kind28(w, sample_member_image(90, 28, 1), dialect);
  w.u32(1);
  write_compact_entry(w, sample_compact_image(91, 13, 4));
  noise(w, 12);
}

void write_kind26(ByteWriter& w, const PersonImage& p, std::uint8_t dialect, bool tail_entry) {
  write_member_body(w, p, dialect);
  noise(w, 69);
  w.u8(p.kind26_byte);
  write_area_groups(w, dialect, {});
  // The presence word is 3 here and -1 in write_kind27, so a reader must test for non-zero rather
  // than for 1 or for a positive value.
  w.i32(tail_entry ? 3 : 0);
  if (tail_entry) write_compact_entry(w, sample_compact_image(5, 12, 12));
}

// Unlike kind 26, this record has a mask without a group count or items around it, set between its
// own words. The optional compact entry is again the last thing written.
void write_kind27(ByteWriter& w, const PersonImage& p, std::uint8_t dialect, bool tail_entry) {
  write_member_body(w, p, dialect);
  noise(w, 8);
  w.u32(1);
  noise(w, 4);
  write_area_mask(w, dialect, MaskShape{1, 1, {1}, 2});
  w.u32(2);
  noise(w, 16);
  write_area_groups(w, dialect, {});
  w.i32(tail_entry ? -1 : 0);
  if (tail_entry) write_compact_entry(w, sample_compact_image(6, 13, 2));
}

// Also serves kind 18, whose extra parts the caller adds afterwards. The body's gang is a fixed 1,
// not the image's.
void write_kind17(ByteWriter& w, const PersonImage& p, std::uint8_t dialect) {
  write_unit_body(w, p, dialect, 1);
  for (auto v : p.extra4) w.u8(v);
  std::vector<AreaGroupShape> groups;
  // The image's area goes into the first group and a second, different mask follows, so a reader
  // that keeps the last group gets the wrong area. Empty area_bits mean no groups, and the width
  // and height are then not stored.
  if (!p.area_bits.empty()) {
    groups.push_back(AreaGroupShape{MaskShape{static_cast<std::uint32_t>(p.area_width),
                                            static_cast<std::uint32_t>(p.area_height), p.area_bits, 1},
                                   {}});
    groups.push_back(AreaGroupShape{MaskShape{1, 1, {9}, 0}, {TaggedItemShape{11, {}}}});
  }
  write_area_groups(w, dialect, groups);
  noise(w, 1);
}

// Also serves kind 20. The three bytes after extra4 and the single empty area group distinguish it
// from kind 17.
void write_kind19(ByteWriter& w, const PersonImage& p, std::uint8_t dialect) {
  write_unit_body(w, p, dialect, 3);
  for (auto v : p.extra4) w.u8(v);
  noise(w, 3);
  write_area_groups(w, dialect, {AreaGroupShape{}});
}

// Kind 13 alone has its subkind as a separate byte between the kind and the body.
void write_compact_entry(ByteWriter& w, const PersonImage& p) {
  w.u8(p.kind);
  if (p.kind == 13) w.u8(p.subkind);
  write_compact_body(w, p);
}

namespace {

// The flagged entries go to the kind-20 units first, the rest to the kind-18
// units.
std::uint64_t flagged_in_block34(const data::OriginalSection10& s) {
  // With 3 flagged entries and two kind-20 units this is 2, which leaves 1 for the kind-18 units.
  // The result never exceeds flagged_entries, so the subtraction in write_kind33 cannot wrap.
  return std::min<std::uint64_t>(s.flagged_entries, s.kind20s.size());
}

}  // namespace

void write_kind34(ByteWriter& w, const data::OriginalSection10& s, std::uint8_t dialect) {
  write_compact_prelude(w, 0, 1);
  write_unit_body(w, s.unit34, dialect);
  noise(w, 70);
  w.u32(2);
  noise(w, 50);
  w.u32(static_cast<std::uint32_t>(s.kind20s.size()));
  for (std::size_t i = 0; i < s.kind20s.size(); ++i) {
    write_kind19(w, s.kind20s[i], dialect);
    // All kind-19 units are nested in the first kind-20 unit and the later ones get an empty list.
    if (i == 0) {
      w.u32(static_cast<std::uint32_t>(s.kind19s.size()));
      for (const auto& k : s.kind19s) write_kind19(w, k, dialect);
    } else {
      w.u32(0);
    }
    const bool flagged = i < flagged_in_block34(s);
    w.i32(flagged ? 1 : 0);
    if (flagged) write_compact_entry(w, sample_compact_image(static_cast<std::uint32_t>(i), 12, 12));
  }
  // With no kind-20 unit to hold them, the kind-19 units go into the loose list instead, so they
  // are stored in either case.
  if (s.kind20s.empty()) {
    w.u32(static_cast<std::uint32_t>(s.kind19s.size()));
    for (const auto& k : s.kind19s) write_kind19(w, k, dialect);
  } else {
    w.u32(0);
  }
  w.u32(static_cast<std::uint32_t>(s.block34_entries));
  for (std::uint64_t i = 0; i < s.block34_entries; ++i)
    write_compact_entry(w, sample_compact_image(static_cast<std::uint32_t>(i), 13, 1));
}

void write_kind33(ByteWriter& w, const data::OriginalSection10& s, std::uint8_t dialect) {
  write_compact_prelude(w, 1, 0);
  write_unit_body(w, s.unit33, dialect);
  noise(w, 22);
  w.u32(0);
  // Dialect 1 has one group more than dialect 0.
  const int groups = dialect == 1 ? 5 : 4;
  for (int g = 0; g < groups; ++g) {
    // Everything goes into the last group, so a reader that counts the
    // groups wrongly is misplaced.
    if (g + 1 != groups) {
      w.u32(0);
      continue;
    }
    w.u32(static_cast<std::uint32_t>(s.kind18s.size()));
    for (std::size_t i = 0; i < s.kind18s.size(); ++i) {
      write_kind17(w, s.kind18s[i], dialect);
      // The grouped kind-17 units are stored inside the first kind-18 unit, so kind18s must not be
      // empty if they are to be written.
      if (i == 0) {
        w.u32(static_cast<std::uint32_t>(s.grouped_kind17s.size()));
        for (const auto& k : s.grouped_kind17s) write_kind17(w, k, dialect);
      } else {
        w.u32(0);
      }
      const bool flagged = i < s.flagged_entries - flagged_in_block34(s);
      w.i32(flagged ? 7 : 0);
      if (flagged) write_compact_entry(w, sample_compact_image(static_cast<std::uint32_t>(i), 12, 12));
    }
  }
  w.u32(static_cast<std::uint32_t>(s.loose_kind17s.size()));
  for (const auto& k : s.loose_kind17s) write_kind17(w, k, dialect);
  w.u32(static_cast<std::uint32_t>(s.block33_entries));
  for (std::uint64_t i = 0; i < s.block33_entries; ++i)
    write_compact_entry(w, sample_compact_image(static_cast<std::uint32_t>(i), 12, 12));
  // Each of the counts is followed directly by 15 bytes per item, so the counts cannot be read as
  // one block.
  for (auto c : s.counts24) {
    w.u32(c);
    noise(w, 15ull * c);
  }
}

// Writes the gang from its names to its closing skipped list. The image's people are spread over
// several stored lists here, and the reader joins them again, so the order within each vector must
// survive the splits below.
void write_gang_record_head(ByteWriter& w, const data::GangImage& g, std::uint8_t dialect) {
  const bool d1 = dialect == 1;
  w.text(g.leader_first, 14).text(g.leader_last, 14).text(g.third_name, 14);
  w.i16(g.hq[0]).i16(g.hq[1]);
  noise(w, 2);
  w.i16(g.hq[2]).i16(g.hq[3]);
  noise(w, 246);
  for (auto v : g.values_a) w.i32(v);
  if (d1) noise(w, 1);
  noise(w, 8);
  w.u8(g.byte_204).u8(g.flag_byte).u8(g.byte_206);
  for (auto v : g.values_c) w.i32(v);
  if (d1) noise(w, 4);
  w.i32(g.value_212).i32(g.value_208);
  noise(w, 16);
  w.i32(g.has_unit26 ? 1 : 0);
  if (g.has_unit26) write_kind26(w, g.unit26, dialect, true);
  w.i32(g.has_unit27 ? 2 : 0);
  if (g.has_unit27) write_kind27(w, g.unit27, dialect, true);
  noise(w, 4);
  for (auto v : g.values_b) w.i32(v);
  for (auto v : g.gang_bytes) w.u8(v);
  w.i32(g.cash).i32(g.value_196).i32(g.men);
  for (auto v : g.bytes16) w.u8(v);
  noise(w, 4);
  for (auto v : g.values_d) w.i32(v);
  noise(w, 20);
  for (const auto& blob : g.blobs) write_blob(w, blob);
  w.u32(static_cast<std::uint32_t>(g.skipped8_count));
  noise(w, 8 * g.skipped8_count);
  w.text(g.leader_full, 20);
  write_compact_prelude(w, 1, 2);
  write_member_body(w, g.leader_unit, dialect, {AreaGroupShape{MaskShape{3, 3, {1, 1}, 0}, {}}});
  w.u8(g.byte_872);
  // Lieutenants are stored as two lists, cut at first_list_count, which must not exceed their
  // number. With three lieutenants and a count of 2, indices 0 and 1 go into the first list and 2
  // into the second.
  for (int list = 0; list < 2; ++list) {
    const std::size_t from = list == 0 ? 0 : g.first_list_count;
    const std::size_t to = list == 0 ? g.first_list_count : g.lieutenants.size();
    w.u32(static_cast<std::uint32_t>(to - from));
    for (std::size_t i = from; i < to; ++i) {
      std::vector<PersonImage> men;
      // owner is an index into the whole lieutenants vector, not into the list being written, so i
      // needs no shift for the second list.
      for (const auto& m : g.lieutenant_men)
        if (m.owner == i) men.push_back(m.man);
      write_kind31(w, g.lieutenants[i], dialect, men, Kind31Extras{{std::array<bool, 25>{true, false, true}}, 0});
    }
  }
  w.u32(static_cast<std::uint32_t>(g.kind28s.size()));
  for (const auto& k : g.kind28s) write_kind28(w, k, dialect, {sample_member_image(70, 29, 0)});
  // The men are split over two lists with the odd one in the second: three men are stored as 1 and
  // 2.
  const std::size_t half = g.men_list.size() / 2;
  w.u32(static_cast<std::uint32_t>(half));
  for (std::size_t i = 0; i < half; ++i) write_kind29(w, g.men_list[i], dialect);
  w.u32(static_cast<std::uint32_t>(g.men_list.size() - half));
  for (std::size_t i = half; i < g.men_list.size(); ++i) write_kind29(w, g.men_list[i], dialect);
  w.u32(static_cast<std::uint32_t>(g.mixed_list.size()));
  for (const auto& p : g.mixed_list) {
    w.u8(p.kind);
    // Entries of this list carry their kind. Kinds 28 and 31 bring a fixed man along, and a kind
    // without its own case is stored in the kind-29 layout under its own kind byte.
    switch (p.kind) {
      case 26: write_kind26(w, p, dialect); break;
      case 27: write_kind27(w, p, dialect); break;
      case 28: write_kind28(w, p, dialect, {sample_member_image(71, 29, 1)}); break;
      case 31: write_kind31(w, p, dialect, {sample_member_image(72, 29, 2)}); break;
      default: write_kind29(w, p, dialect); break;
    }
  }
  w.u32(static_cast<std::uint32_t>(g.entries.size()));
  for (const auto& e : g.entries) write_compact_entry(w, e);
  w.u32(static_cast<std::uint32_t>(g.skipped4_count));
  noise(w, 4 * g.skipped4_count);
}

void write_gang_record(ByteWriter& w, const data::GangImage& g, std::uint8_t dialect) {
  write_gang_record_head(w, g, dialect);
  // Two items of 14 bytes, then one count of 6-byte entries.
  w.u32(2);
  noise(w, 28);
  w.u32(1);
  noise(w, 6);
  // node_count is handed on as the depth of the tree. At zero the presence word is 0 and no tree
  // follows.
  w.i32(g.node_count ? 1 : 0);
  if (g.node_count) write_node_tree(w, static_cast<int>(g.node_count));
  noise(w, 65);
}

// Writes the part after the gang record, which the nested kind-30 record of section 15 does not
// have. The items cycle through six kinds, so seven items give 8, 9, 13, 10, 11, 12 and 8 again.
void write_gang_trailer(ByteWriter& w, const data::GangImage& g) {
  for (auto v : g.trailer_values) w.i32(v);
  w.u32(g.trailer_items);
  static const std::uint8_t kinds[] = {8, 9, 13, 10, 11, 12};
  for (std::uint32_t i = 0; i < g.trailer_items; ++i) {
    const std::uint8_t k = kinds[i % 6];
    w.u8(k);
    const PersonImage p = sample_compact_image(i, k, k);
    // Three kinds have bytes of their own: 8 has one after its body, 13 has one before it, and 9
    // is followed by 28 bytes and four more bodies.
    switch (k) {
      case 8:
        write_compact_body(w, p);
        noise(w, 1);
        break;
      case 9:
        write_compact_body(w, p);
        noise(w, 28);
        for (int f = 0; f < 4; ++f) write_compact_body(w, p);
        break;
      case 13:
        noise(w, 1);
        write_compact_body(w, p);
        break;
      default:
        write_compact_body(w, p);
        break;
    }
    noise(w, 6);
  }
}

// Makes sections 6 to 9, one per gang. The values shared by all gangs stand at the start of
// section 6 alone, and in dialect 1 section 9 ends with four more bytes.
std::vector<data::DatSection> write_gang_sections(const data::OriginalGangs& gangs, std::uint8_t dialect) {
  std::vector<data::DatSection> out;
  for (int g = 0; g < 4; ++g) {
    ByteWriter w;
    if (g == 0) {
      w.u8(gangs.human_gang);
      for (auto c : gangs.colour_bytes) w.u8(c);
      w.u32(gangs.header_word);
    }
    write_gang_record(w, gangs.gangs[static_cast<std::size_t>(g)], dialect);
    write_gang_trailer(w, gangs.gangs[static_cast<std::size_t>(g)]);
    if (g == 3 && dialect == 1) noise(w, 4);
    out.push_back(make_section(static_cast<std::uint8_t>(6 + g), w.take(), 100u + static_cast<std::uint32_t>(g)));
  }
  return out;
}

// Fills a gang so that the branches of its writer are used: lieutenants in both lists, one
// lieutenant with two men and one with none, and blobs both filled and default. An odd seed leaves
// out unit27. The members use seeds from seed + 1 to seed + 20.
data::GangImage sample_gang_image(std::uint32_t seed, std::int32_t gang, std::uint8_t dialect) {
  data::GangImage g;
  g.leader_first = "First" + std::to_string(seed);
  g.leader_last = "Last" + std::to_string(seed);
  g.third_name = "Nick";
  g.leader_full = "Full Name " + std::to_string(seed);
  g.hq = {static_cast<std::int32_t>(seed), -2, 300, -32768};
  for (std::size_t i = 0; i < 6; ++i) g.values_a[i] = static_cast<std::int32_t>(seed * 10 + i);
  g.values_b = {0x01020304, -1, 0x7F000001, static_cast<std::int32_t>(seed)};
  g.gang_bytes = {9, 8, 7, 6, 5, 4, static_cast<std::uint8_t>(seed)};
  g.cash = -5000 - static_cast<std::int32_t>(seed);
  g.value_196 = 196;
  g.men = static_cast<std::int32_t>(12 + seed);
  g.byte_204 = 204;
  g.flag_byte = 0;
  g.byte_206 = 206;
  g.value_208 = 208;
  g.value_212 = -212;
  for (std::size_t i = 0; i < 16; ++i) g.bytes16[i] = static_cast<std::uint8_t>(i * 16 + seed);
  for (std::size_t i = 0; i < 5; ++i) g.values_c[i] = static_cast<std::int32_t>(i) - 2;
  for (std::size_t i = 0; i < 9; ++i) g.values_d[i] = static_cast<std::int32_t>(i * 1000);
  g.has_unit26 = true;
  g.unit26 = sample_member_image(seed + 1, 26, gang);
  g.has_unit27 = seed % 2 == 0;
  if (g.has_unit27) g.unit27 = sample_member_image(seed + 2, 27, gang);
  g.leader_unit = sample_member_image(seed + 3, 30, gang);
  g.byte_872 = static_cast<std::uint8_t>(gang);
  // The third lieutenant is given gang 7, which sample_member_image turns into no gang, so his
  // gang differs from that of the record he stands in.
  g.lieutenants = {sample_member_image(seed + 4, 31, gang), sample_member_image(seed + 5, 31, gang),
                   sample_member_image(seed + 6, 31, 7)};
  g.first_list_count = 2;
  g.lieutenant_men = {{0, sample_member_image(seed + 7, 29, gang)}, {0, sample_member_image(seed + 8, 29, 3)},
                      {2, sample_member_image(seed + 9, 29, gang)}};
  g.kind28s = {sample_member_image(seed + 10, 28, gang)};
  g.men_list = {sample_member_image(seed + 11, 29, gang), sample_member_image(seed + 12, 29, gang),
                sample_member_image(seed + 13, 29, 0)};
  g.mixed_list = {sample_member_image(seed + 14, 26, gang), sample_member_image(seed + 15, 27, gang),
                  sample_member_image(seed + 16, 29, gang)};
  // Kinds 28 and 31 are put into the mixed list for dialect 1 only.
  if (dialect == 1) {
    g.mixed_list.push_back(sample_member_image(seed + 17, 28, gang));
    g.mixed_list.push_back(sample_member_image(seed + 18, 31, gang));
  }
  g.entries = {sample_compact_image(seed + 19, 12, 12), sample_compact_image(seed + 20, 13, 4)};
  g.skipped8_count = 3;
  g.skipped4_count = 2;
  g.node_count = 3;
  g.blobs[0] = data::BlobRecord{1, -2, {1, 2, 3}};
  g.blobs[2] = data::BlobRecord{static_cast<std::int32_t>(seed), 0, Bytes(40, 0xAB)};
  for (std::size_t i = 0; i < 26; ++i) g.trailer_values[i] = static_cast<std::int32_t>(i * seed) - 13;
  g.trailer_items = 7;
  return g;
}

// The two lists differ in order after the body: the first stores extra16 and then extra_byte, the
// second extra_byte and then extra16. Swapping the lists in a reader therefore shifts the values.
data::DatSection write_section22(const std::vector<data::ExtendedImage>& first,
                                 const std::vector<data::ExtendedImage>& second, std::uint8_t dialect) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(first.size()));
  for (const auto& e : first) {
    write_unit_body(w, e.image, dialect, e.image.gang);
    for (auto v : e.extra16) w.u8(v);
    w.u8(e.extra_byte);
  }
  w.u32(static_cast<std::uint32_t>(second.size()));
  for (const auto& e : second) {
    write_unit_body(w, e.image, dialect, e.image.gang, nullptr);
    w.u8(e.extra_byte);
    for (auto v : e.extra16) w.u8(v);
  }
  return make_section(22, w.take());
}

data::DatSection write_map_header(std::uint32_t first_value, std::uint32_t across, std::uint32_t down,
                                  std::uint32_t week_index, std::array<std::uint8_t, 4> active, std::size_t length) {
  ByteWriter w;
  w.u32(first_value).u32(0xDEAD).u32(across).u32(down);
  // The fills are computed from the current size, so the active bytes land at 34 and the week
  // index at 42 whatever stands before them. Here 16 bytes are written, and 18 are added.
  w.fill(34 - w.size(), 0x11);
  for (auto a : active) w.u8(a);
  w.fill(42 - w.size(), 0x22);
  w.u32(week_index);
  if (w.size() < length) w.fill(length - w.size(), 0x33);
  // A length above 46 has been padded by now; a shorter one cuts the header off here, which gives
  // a truncated section.
  Bytes out = w.take();
  out.resize(length);
  return make_section(2, std::move(out));
}

// The stored length covers the text without its padding, so the zeros after it lie outside the
// text.
data::DatSection write_version_section(const std::string& version, std::size_t padding) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(version.size()));
  w.text(version, version.size());
  w.zeros(padding);
  return make_section(24, w.take());
}

}  // namespace vyr::test

// ---------------------------------------------------------------- sections

namespace vyr::test {

namespace {

// Which fields of an image a list keeps; the others are written as noise.
enum Keep : unsigned {
  kKeepSubkind = 1u << 0,  // the UnitHead subkind byte
  kKeepBodyA = 1u << 1,
  kKeepBodyB = 1u << 2,
  kKeepCoreB40 = 1u << 3,
  kKeepCoreRest = 1u << 4,  // core bytes 26, 27, 32, 33, the bits, flag and nibble
  kKeepB15 = 1u << 5,
  kKeepFlags = 1u << 6,     // the compact flag byte
  kKeepBits = 1u << 7,      // compact bits 0 and 5
};

// Replaces what the mask does not name with fixed marker values, so a dropped field that a reader
// copies by mistake stands out. The image is taken by value and the caller's own stays unchanged.
// Head position, attitudes and tag are not touched.
PersonImage noisy(PersonImage p, unsigned keep) {
  if (!(keep & kKeepSubkind)) p.subkind = 0xE1;
  if (!(keep & kKeepBodyA)) p.body_a = 0xE2;
  if (!(keep & kKeepBodyB)) p.body_b = 0xE3;
  if (!(keep & kKeepCoreB40)) p.core_b40 = 0xE4;
  if (!(keep & kKeepCoreRest)) {
    p.core_b26 = 0xE5;
    p.core_b27 = 0xE6;
    p.core_b32 = 0xE7;
    p.core_b33 = 0xE8;
    p.core_bits = 0x5A5A;
    p.core_flag44 = 1;
    p.core_nibble45 = 0x0A;
  }
  if (!(keep & kKeepB15)) p.compact_b15 = 0xE9;
  if (!(keep & kKeepFlags)) p.compact_flags = 0x81;
  if (!(keep & kKeepBits)) {
    p.compact_bit0 = 1;
    p.compact_bit5 = 1;
  }
  return p;
}

// A gang number the list does not keep (its images have gang -1).
constexpr std::int32_t kDroppedGang = 2;

// A gang person as written: 26 and 27 take their subkind from their kind,
// the others keep the UnitHead's.
PersonImage member_as_written(const PersonImage& p, bool keep_subkind = false) {
  // body_a and core_b40 become noise for each member, and the subkind does too unless keep_subkind
  // is set.
  return noisy(p, kKeepBodyB | kKeepCoreRest | (keep_subkind ? kKeepSubkind : 0u));
}

// Writes the kind byte and then the layout of that kind. The keep mask of each case must agree
// with sample_section15_image, which leaves the dropped fields at zero or their defaults. Nested
// people and units come from fixed seeds between 40 and 60. Kinds 30, 33 and 34 take nothing but
// the kind from the image and write a whole sample instead.
void write_section15_record(ByteWriter& w, const PersonImage& p, std::uint8_t dialect) {
  const std::uint8_t kind = p.kind;
  w.u8(kind);
  constexpr unsigned kCompact = kKeepBits;
  switch (kind) {
    case 1: case 2: case 3: case 7:
      write_unit_head(w, noisy(p, 0));
      if (kind == 7) noise(w, 1);
      break;
    case 8:
      write_compact_body(w, noisy(p, kCompact), CompactExtras{2, 1, 2, {0, 3, 2}});
      w.u8(p.trailer_byte);
      break;
    case 9:
      write_compact_body(w, noisy(p, kCompact));
      noise(w, 28);
      for (int i = 0; i < 4; ++i) write_compact_body(w, sample_compact_image(40u + static_cast<std::uint32_t>(i), 9, 9));
      break;
    case 11: case 12: case 13:
      if (kind == 13) w.u8(p.subkind);
      write_compact_body(w, noisy(p, kCompact | kKeepBodyB), CompactExtras{0, 1, 1, {}});
      break;
    case 15:
      write_unit_core(w, noisy(p, kKeepCoreRest | kKeepCoreB40), dialect);
      break;
    case 16: case 25:
      write_unit_body(w, noisy(p, kKeepCoreRest | kKeepBodyB), dialect, kDroppedGang);
      break;
    case 17: case 18: {
      write_kind17(w, noisy(p, kKeepCoreRest | kKeepBodyA | kKeepBodyB), dialect);
      if (kind == 18) {
        // A kind-18 unit is followed by a list of kind-17 units and a presence word, as in
        // write_kind33. The word is -3 here, so a non-zero test is needed to find the entry after
        // it.
        w.u32(2);
        write_kind17(w, sample_body_image(50, 17), dialect);
        write_kind17(w, sample_body_image(51, 17), dialect);
        w.i32(-3);
        write_compact_entry(w, sample_compact_image(52, 13, 6));
      }
      break;
    }
    case 19: case 20:
      write_kind19(w, noisy(p, kKeepCoreRest | kKeepBodyA | kKeepBodyB), dialect);
      if (kind == 20) {
        w.u32(1);
        write_kind19(w, sample_body_image(53, 19), dialect);
        w.i32(0);
      }
      break;
    case 21: case 22:
      write_unit_body(w, noisy(p, kKeepCoreRest), dialect, kDroppedGang);
      noise(w, 17);
      break;
    case 24:
      write_unit_body(w, noisy(p, kKeepCoreRest), dialect, kDroppedGang);
      noise(w, 14);
      // The count is followed by that many bytes and then four more.
      w.u32(5);
      noise(w, 5 + 4);
      break;
    case 26: write_kind26(w, member_as_written(p), dialect, true); break;
    case 27: write_kind27(w, member_as_written(p), dialect); break;
    case 28: write_kind28(w, member_as_written(p), dialect, {sample_member_image(54, 29, 1)}); break;
    case 29: write_kind29(w, member_as_written(p), dialect); break;
    case 30: write_gang_record(w, sample_gang_image(55, 1, dialect), dialect); break;
    case 31: write_kind31(w, member_as_written(p), dialect, {sample_member_image(56, 29, 0)}); break;
    case 32:
      write_compact_prelude(w, 1, 1);
      write_unit_body(w, noisy(p, kKeepCoreRest), dialect, kDroppedGang);
      noise(w, 4);
      break;
    case 33: write_kind33(w, sample_section10(57), dialect); break;
    case 34: write_kind34(w, sample_section10(58), dialect); break;
    case 35:
      write_unit_body(w, noisy(p, kKeepCoreRest), dialect, kDroppedGang);
      noise(w, 8);
      w.u32(3);
      noise(w, 3 + 6);
      w.u32(2);
      write_unit_body(w, sample_body_image(59, 25), dialect);
      write_unit_body(w, sample_body_image(60, 25), dialect);
      noise(w, 4);
      break;
    case 36:
      write_unit_body(w, noisy(p, kKeepCoreRest), dialect, kDroppedGang);
      noise(w, 9 + 24);
      if (dialect == 1) noise(w, 1);
      break;
    default:
      // An unknown kind: a UnitHead after it, so only the kind refuses it.
      write_unit_head(w, p);
      break;
  }
}

}  // namespace

// Writes the units and then the trailer items, whose size varies. Each item has six runs with a
// length byte in front: item 0 has lengths 0, 1, 2, 3, 0 and 1, which makes 6 + 7 + 4 = 17 bytes.
data::DatSection write_section15(const std::vector<PersonImage>& units, std::uint8_t dialect, std::uint32_t trailer) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(units.size()));
  for (const auto& p : units) write_section15_record(w, p, dialect);
  w.u32(trailer);
  for (std::uint32_t i = 0; i < trailer; ++i) {
    for (std::uint32_t t = 0; t < 6; ++t) {
      w.u8((i + t) % 4);
      noise(w, (i + t) % 4);
    }
    noise(w, 4);
  }
  return make_section(15, w.take());
}

// Makes an image that holds just what its record keeps: fields that write_section15_record
// replaces with noise are cleared again after the general sample has set them.
PersonImage sample_section15_image(std::uint32_t seed, std::uint8_t kind) {
  PersonImage p;
  switch (kind) {
    case 1: case 2: case 3: case 7:
      write_head_fields(p, seed, kind, kind);
      break;
    case 8: case 9: case 11: case 12: case 13:
      p = sample_compact_image(seed, kind, kind == 13 ? b(seed + 3) : kind);
      // The two bits follow different bits of the seed, so consecutive seeds combine them
      // differently: seed 1 sets both and seed 2 sets neither.
      p.compact_bit0 = seed & 1;
      p.compact_bit5 = (seed >> 1) & 1 ? 0 : 1;
      if (kind == 8) p.trailer_byte = b(seed + 0x18);
      if (kind == 8 || kind == 9) p.body_b = 0;
      break;
    case 26: case 27: case 28: case 29: case 31:
      // Gang bits 9 stay 9 in this list.
      p = sample_member_image(seed, kind, seed % 2 ? 9 : static_cast<std::int32_t>(seed % 4));
      // Overrides the -1 that sample_member_image gives for a gang outside 0 to 3. An odd seed has
      // 9 in the low five bits of member_word, so the gang is 9.
      p.gang = static_cast<std::int32_t>(p.member_word & 0x1F);
      break;
    case 30: case 33: case 34:
      p.cell_x = -1;
      p.cell_y = -1;
      break;
    default:
      p = sample_body_image(seed, kind);
      if (kind < 17 || kind > 20) p.body_a = 0;
      if (kind != 16 && kind != 25 && (kind < 17 || kind > 20)) p.body_b = 0;
      if (kind == 15) p.core_b40 = b(seed + 40);
      if (kind == 17 || kind == 18) {
        p.area_width = 6;
        p.area_height = 2;
        p.area_bits = {b(seed), 0x0F};
      }
      break;
  }
  p.kind = kind;
  // The stored subkind is noise in this list, so it has to be derived from the kind. Kind 13 has
  // its own subkind byte and keeps that value.
  if (kind != 13) p.subkind = kind;
  return p;
}

std::vector<PersonImage> sample_section15_units(std::uint32_t seed) {
  // Kind 29 stands at both ends, so the last unit reads correctly only if the lengths of all those
  // between were right. Each unit gets the next seed.
  static const std::uint8_t kinds[] = {29, 1, 2, 3, 7, 8, 9, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21,
                                       22, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36, 29};
  std::vector<PersonImage> units;
  std::uint32_t s = seed;
  for (auto k : kinds) units.push_back(sample_section15_image(s++, k));
  return units;
}

// Stores its lists one after another, each with its own count, and ends with an optional kind-32
// unit. The order is fixed, as nothing in the data marks which list follows.
data::DatSection write_section5(const data::OriginalSection5& s, std::uint8_t dialect) {
  ByteWriter w;
  constexpr unsigned kBody = kKeepSubkind | kKeepCoreRest;
  w.u32(static_cast<std::uint32_t>(s.units.size()));
  for (const auto& p : s.units) {
    w.u8(p.kind);
    // Kind 24 adds its pair and a counted run after the body, and its body_b is noise. Other kinds
    // in this list keep body_b and end with the body.
    if (p.kind == 24) {
      write_unit_body(w, noisy(p, kBody), dialect, p.gang);
      w.i16(p.pair_b[0]).i16(p.pair_b[1]);
      noise(w, 10);
      w.u32(3);
      noise(w, 3 + 4);
    } else {
      write_unit_body(w, noisy(p, kBody | kKeepBodyB), dialect, p.gang);
    }
  }
  w.u32(static_cast<std::uint32_t>(s.routed.size()));
  // Word and level share one stored word, the level in bits 16 to 23. Word 0x8001 with level 4 is
  // stored as 0xEE048001.
  for (const auto& r : s.routed) {
    write_unit_body(w, noisy(r.image, kBody), dialect, r.image.gang);
    // Bits 24-31 of the route word are dropped.
    w.u32(r.route_word | static_cast<std::uint32_t>(r.route_level) << 16 | 0xEE000000u);
    w.i32(r.route_value).u8(r.route_byte);
    for (const auto& pt : r.points) w.i16(pt.first).i16(pt.second).u8(pt.third).u8(pt.fourth);
    if (dialect == 1) w.u8(r.route_extra);
  }
  w.u32(static_cast<std::uint32_t>(s.head_entry_count));
  for (std::uint64_t i = 0; i < s.head_entry_count; ++i) {
    write_unit_head(w, sample_compact_image(static_cast<std::uint32_t>(i), 1, 1));
    noise(w, 8);
    // Chain lengths cycle through 0, 1 and 2, so three entries cover the absent, the single and
    // the linked chain. Each entry also has a second chain that is absent and a third of one link,
    // announced by -1.
    const int links = static_cast<int>(i % 3);
    w.i32(links ? 1 : 0);
    if (links) write_head_chain(w, links);
    noise(w, 8);
    w.i32(0);
    w.i32(-1);
    write_head_chain(w, 1);
  }
  w.u32(static_cast<std::uint32_t>(s.groups.size()));
  for (std::size_t i = 0; i < s.groups.size(); ++i) {
    const PersonImage& g = s.groups[i];
    write_unit_body(w, noisy(g, kBody), dialect, g.gang);
    w.i32(g.area_width).i32(g.area_height).u32(static_cast<std::uint32_t>(g.area_bits.size())).bytes(g.area_bits);
    w.i16(g.pair_a[0]).i16(g.pair_a[1]);
    noise(w, 2);
    // A group beyond the end of group_members is stored with no members. The reference then binds
    // to a temporary vector, which lives until the end of the loop body.
    const auto& members = i < s.group_members.size() ? s.group_members[i] : std::vector<PersonImage>{};
    w.u32(static_cast<std::uint32_t>(members.size()));
    for (const auto& m : members) write_unit_body(w, noisy(m, kBody | kKeepBodyB), dialect, kDroppedGang);
    noise(w, 4);
  }
  w.u32(static_cast<std::uint32_t>(s.men.size()));
  for (const auto& m : s.men) write_kind29(w, member_as_written(m, true), dialect);
  const int gang_groups = dialect == 1 ? 2 : 1;
  for (int g = 0; g < gang_groups; ++g) {
    // The dropped second group holds one person of each kind.
    std::vector<PersonImage> dropped = {sample_member_image(61, 26, 0), sample_member_image(62, 29, 1)};
    const auto& people = g == 0 ? s.gang_people : dropped;
    w.u32(static_cast<std::uint32_t>(people.size()));
    for (const auto& p : people) {
      w.u8(p.kind);
      if (p.kind == 26) write_kind26(w, member_as_written(p), dialect);
      else if (p.kind == 27) write_kind27(w, member_as_written(p), dialect, true);
      else write_kind29(w, member_as_written(p, true), dialect);
    }
  }
  w.u32(static_cast<std::uint32_t>(s.head_count));
  for (std::uint64_t i = 0; i < s.head_count; ++i) {
    write_unit_head(w, sample_compact_image(static_cast<std::uint32_t>(i), 2, 2));
    noise(w, 14);
  }
  w.u32(static_cast<std::uint32_t>(s.kind15s.size()));
  // Attitudes and tag pass through noisy unchanged, and core_b40 is the one sheet byte kept
  // besides them.
  for (const auto& p : s.kind15s) write_unit_core(w, noisy(p, kKeepCoreB40), dialect);
  w.i32(s.kind32 ? 11 : 0);
  if (s.kind32) {
    write_compact_prelude(w, 1, 0);
    write_unit_body(w, noisy(*s.kind32, kKeepSubkind | kKeepCoreRest), dialect, s.kind32->gang);
    w.u32(static_cast<std::uint32_t>(s.kind32_value));
  }
  return make_section(5, w.take());
}

data::OriginalSection5 sample_section5(std::uint32_t seed, std::uint8_t dialect) {
  data::OriginalSection5 s;
  // Starts from a body sample and clears the fields this section mostly drops; a caller sets
  // body_b again for the units that keep it.
  auto flagged = [&](std::uint32_t k, std::uint8_t kind, std::int32_t gang) {
    PersonImage p = sample_body_image(seed + k, kind);
    p.body_a = 0;
    p.body_b = 0;
    p.extra4 = {};
    p.gang = gang;
    return p;
  };
  PersonImage k16 = flagged(0, 16, 2);
  k16.body_b = b(seed + 0x16);
  PersonImage k24 = flagged(1, 24, 1);
  k24.pair_b = {static_cast<std::int16_t>(-300 - static_cast<int>(seed)), 77};
  s.units = {k16, k24, flagged(2, 16, -1)};
  for (std::uint32_t i = 0; i < 2; ++i) {
    data::RoutedImage r;
    r.image = flagged(3 + i, 36, 3);
    r.route_word = static_cast<std::uint16_t>(0x8000 + i);
    r.route_level = static_cast<std::uint8_t>(3 + i);
    r.route_value = -77 - static_cast<std::int32_t>(i);
    r.route_byte = b(seed + 0xB0 + i);
    for (std::size_t j = 0; j < 4; ++j)
      r.points[j] = data::RoutePoint{static_cast<std::int16_t>(j * 10), static_cast<std::int16_t>(-1 - j),
                                     b(j + 1), b(j + 0x80)};
    if (dialect == 1) r.route_extra = b(0xD0 + i);
    s.routed.push_back(r);
  }
  s.head_entry_count = 3;
  for (std::uint32_t i = 0; i < 2; ++i) {
    PersonImage g = flagged(5 + i, 35, static_cast<std::int32_t>(i));
    g.pair_a = {static_cast<std::int16_t>(40 + i), static_cast<std::int16_t>(-40 - static_cast<int>(i))};
    g.area_width = 3 + static_cast<std::int32_t>(i);
    g.area_height = 2;
    // The second group has 4 by 2 cells but two bytes of bits, so the stored length must be used
    // rather than one worked out from the size.
    g.area_bits = Bytes(i + 1, b(0x3C + i));
    s.groups.push_back(g);
    std::vector<PersonImage> members;
    // The first group gets two members and the second gets one.
    for (std::uint32_t m = 0; m < 2 - i; ++m) {
      PersonImage member = flagged(7 + m, 25, -1);
      member.body_b = b(seed + 0x25 + m);
      members.push_back(member);
    }
    s.group_members.push_back(members);
  }
  s.men = {sample_member_image(seed + 9, 29, 1), sample_member_image(seed + 10, 29, 7)};
  s.gang_people = {sample_member_image(seed + 11, 26, 0), sample_member_image(seed + 12, 27, 3),
                   sample_member_image(seed + 13, 29, 2)};
  for (auto& p : s.gang_people) p.group_mark = 1;
  s.head_count = 2;
  for (std::uint32_t i = 0; i < 2; ++i) {
    // Of the sheet only like, fear, loyalty and byte 40 are kept.
    PersonImage p = sample_body_image(seed + 14 + i, 15);
    p.subkind = 15;
    p.body_a = p.body_b = 0;
    p.core_b26 = p.core_b27 = p.core_b32 = p.core_b33 = 0;
    p.core_bits = 0;
    p.core_flag44 = p.core_nibble45 = 0;
    p.core_b40 = b(seed + 0x40 + i);
    s.kind15s.push_back(p);
  }
  s.kind32 = flagged(16, 32, 0);
  s.kind32_value = 9;
  return s;
}

// Block 34 stands before block 33, each behind its own presence word. These are 7 and 5, and an
// absent block is just a zero word.
data::DatSection write_section10(const data::OriginalSection10& s, std::uint8_t dialect) {
  ByteWriter w;
  w.u32(s.has_block34 ? 7 : 0);
  if (s.has_block34) write_kind34(w, s, dialect);
  w.u32(s.has_block33 ? 5 : 0);
  if (s.has_block33) write_kind33(w, s, dialect);
  return make_section(10, w.take());
}

data::OriginalSection10 sample_section10(std::uint32_t seed) {
  data::OriginalSection10 s;
  s.has_block34 = true;
  s.has_block33 = true;
  s.unit34 = sample_body_image(seed, 34);
  s.unit34.body_a = 0;
  s.unit33 = sample_body_image(seed + 1, 33);
  s.unit33.body_a = 0;
  s.kind20s = {sample_body_image(seed + 2, 20), sample_body_image(seed + 3, 20)};
  s.kind19s = {sample_body_image(seed + 4, 19), sample_body_image(seed + 5, 19)};
  PersonImage k18 = sample_body_image(seed + 6, 18);
  k18.area_width = 4;
  k18.area_height = 4;
  k18.area_bits = {0xF0, 0x0F};
  s.kind18s = {k18};
  s.grouped_kind17s = {sample_body_image(seed + 7, 17)};
  s.loose_kind17s = {sample_body_image(seed + 8, 17), sample_body_image(seed + 9, 17)};
  s.block34_entries = 2;
  s.block33_entries = 1;
  s.flagged_entries = 3;  // both kind-20 units and the kind-18 unit
  // The counts cycle through 0, 1 and 2 and add up to 24, so write_kind33 puts 360 bytes of items
  // between them.
  for (std::size_t i = 0; i < 24; ++i) s.counts24[i] = static_cast<std::uint32_t>(i % 3);
  return s;
}

// The kinds in this section keep different compact fields: kind 9 the flag byte, kind 8
// compact_b15, and kinds 12 and 13 the two single bits. The noise masks below follow that split.
data::DatSection write_section14(const data::OriginalSection14& s) {
  ByteWriter w;
  for (auto v : s.header77) w.u8(v);
  write_compact_body(w, noisy(s.kind9_lead, kKeepFlags | kKeepBodyB), CompactExtras{1, 0, 0, {5}});
  noise(w, 28);
  // No count is stored for the followers, so their number has to be the one the reader expects;
  // sample_section14 makes four.
  for (const auto& f : s.kind9_followers) write_compact_body(w, noisy(f, kKeepFlags | kKeepBodyB));
  w.u32(static_cast<std::uint32_t>(s.kind8s.size()));
  for (const auto& p : s.kind8s) {
    write_compact_body(w, noisy(p, kKeepB15 | kKeepBodyB));
    w.u8(p.trailer_byte);
  }
  w.u32(static_cast<std::uint32_t>(s.kind12s.size()));
  for (const auto& p : s.kind12s) write_compact_body(w, noisy(p, kKeepBits | kKeepBodyB));
  w.u32(static_cast<std::uint32_t>(s.kind13s.size()));
  for (const auto& p : s.kind13s) {
    // The subkind is stored here, ahead of the body, because the one in the unit head is written
    // as noise.
    w.u8(p.subkind);
    write_compact_body(w, noisy(p, kKeepBits | kKeepBodyB), CompactExtras{0, 1, 2, {1}});
  }
  return make_section(14, w.take());
}

data::OriginalSection14 sample_section14(std::uint32_t seed) {
  data::OriginalSection14 s;
  for (std::size_t i = 0; i < s.header77.size(); ++i) s.header77[i] = b(seed + i * 3);
  s.kind9_lead = sample_compact_image(seed, 9, 9);
  s.kind9_lead.compact_flags = 0x80;
  for (std::uint32_t i = 0; i < 4; ++i) {
    PersonImage f = sample_compact_image(seed + 1 + i, 9, 9);
    // Together with the lead's 0x80 these values set the two outer flag bits singly and together.
    // With compact_bit5 written as noise, 0x80 is stored as 0x7F, 0x01 as 0xFE and 0x81 as 0xFF.
    f.compact_flags = i % 2 ? 0x01 : 0x81;
    s.kind9_followers.push_back(f);
  }
  for (std::uint32_t i = 0; i < 2; ++i) {
    PersonImage p = sample_compact_image(seed + 5 + i, 8, 8);
    p.compact_b15 = b(seed + 0x15 + i);
    p.trailer_byte = b(seed + 0x70 + i);
    s.kind8s.push_back(p);
  }
  PersonImage k12 = sample_compact_image(seed + 7, 12, 12);
  k12.compact_bit0 = 1;
  s.kind12s = {k12};
  for (std::uint32_t i = 0; i < 2; ++i) {
    PersonImage p = sample_compact_image(seed + 8 + i, 13, static_cast<std::uint8_t>(4 + i));
    p.compact_bit5 = 1;
    s.kind13s.push_back(p);
  }
  return s;
}

// The planes are stored end to end without sizes or a count.
data::DatSection write_section3(const data::OriginalBlockPlanes& planes) {
  ByteWriter w;
  for (const auto& plane : planes.planes) w.bytes(plane);
  return make_section(3, w.take());
}

// Each mask has its size and byte length, but the number of pairs is not stored, so the tail
// begins wherever the last pair ends.
data::DatSection write_section4(const data::OriginalMaskPairs& masks) {
  ByteWriter w;
  for (const auto& p : masks.pairs) {
    w.u32(p.first_width).u32(p.first_height).u32(static_cast<std::uint32_t>(p.first_bits.size())).bytes(p.first_bits);
    w.u32(p.second_width).u32(p.second_height).u32(static_cast<std::uint32_t>(p.second_bits.size()));
    w.bytes(p.second_bits);
  }
  w.bytes(masks.tail);
  return make_section(4, w.take());
}

data::DatSection write_section13(const data::OriginalNameLists& names) {
  ByteWriter w;
  for (const auto* list : {&names.first_names, &names.second_names})
    for (const auto& name : *list) {
      // The length byte covers the name, its terminator and two bytes of noise: a two-letter name
      // is stored with length 5. A name may have at most 252 characters before the byte overflows.
      // The second list follows the first without a mark.
      w.u8(static_cast<unsigned>(name.size() + 3));
      w.text(name, name.size() + 1);
      noise(w, 2);
    }
  return make_section(13, w.take());
}

data::DatSection write_section16(const std::vector<data::Section16Entry>& entries) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(entries.size()));
  for (const auto& e : entries) w.u8(e.b0).u8(e.b1).u8(e.b2).u8(e.b3).u8(e.b4).i32(e.value);
  return make_section(16, w.take());
}

namespace {

// Writes the type, four bytes of noise and a body whose length depends on the type. A type that
// falls to the default has no body, so the next event follows at once.
void write_event(ByteWriter& w, std::int32_t type, std::uint8_t dialect) {
  w.i32(type);
  noise(w, 4);
  const MaskShape mask{3, 3, {0x1F, 0x01}, 2};
  switch (type) {
    case 0: case 7:
      write_area_mask(w, dialect, mask);
      noise(w, 4);
      w.u32(2);
      noise(w, 16 + 2);
      break;
    case 1: case 14: noise(w, 2); break;
    case 2:
      w.i32(1);
      write_area_mask(w, dialect, mask);
      noise(w, 6);
      break;
    case 3: noise(w, 6); break;
    case 4:
      write_area_mask(w, dialect, mask);
      noise(w, 2);
      break;
    case 6:
      noise(w, 19);
      w.i32(1);
      // The runs have different lengths, one of them zero, so a reader must use each length byte
      // and accept an empty run.
      for (unsigned l : {0u, 3u, 1u}) {
        w.u8(l);
        noise(w, l);
      }
      break;
    case 8: case 13: noise(w, 3); break;
    case 9: noise(w, 4); break;
    case 12: noise(w, 5); break;
    case 15: case 16: case 17: case 18: noise(w, 1); break;
    default: break;  // no body (and the types that fail)
  }
}

}  // namespace

data::DatSection write_section18(const data::OriginalSection18& s, std::uint8_t dialect, const Section18Events& events) {
  ByteWriter w;
  if (dialect == 1)
    for (const auto& t : s.texts) {
      // The length counts the terminator and one byte of noise as well, so an empty text is stored
      // with length 2.
      w.u32(static_cast<std::uint32_t>(t.size() + 2));
      w.text(t, t.size() + 1);
      noise(w, 1);
    }
  const auto n = static_cast<std::uint32_t>(events.types.size());
  w.u32(n);
  // With no events the second number is left out as well, and the pair count follows the zero
  // directly.
  if (n != 0) {
    const std::uint32_t l = events.l.value_or(n);
    w.u32(l);
    // The extra word depends on the dialect: dialect 1 has it when l is below n, dialect 0
    // whenever the two differ. With n = 2 and l = 3 it is there in dialect 0 only.
    if (dialect == 1 ? l < n : l != n) noise(w, 4);
    for (auto t : events.types) write_event(w, t, dialect);
  }
  w.u32(s.pair_count);
  noise(w, 8ull * s.pair_count);
  w.i32(s.value_a).i32(s.value_b);
  for (const auto& row : s.rows)
    for (auto v : row) w.i32(v);
  return make_section(18, w.take());
}

data::OriginalSection18 sample_section18(std::uint8_t dialect) {
  data::OriginalSection18 s;
  if (dialect == 1)
    for (int i = 0; i < 13; ++i) s.texts.push_back(i % 4 ? "text " + std::to_string(i) : "");
  // Texts 0, 4, 8 and 12 are empty.
  s.pair_count = 2;
  s.value_a = 3;
  s.value_b = -18;
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t v = 0; v < 24; ++v) s.rows[r][v] = r % 3 == 1 ? 0 : static_cast<std::int32_t>(r * 100 + v) - 50;
  s.nonzero_rows = 5;  // rows 1, 4 and 7 are zero
  return s;
}

data::DatSection write_section19(const std::vector<std::array<bool, 3>>& first, std::uint32_t second,
                                 std::uint32_t third) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(first.size()));
  // An entry is 37 bytes with no flag set and 43 with all three, since each set flag adds two
  // bytes after its word. The word is -9, so it must be tested for non-zero.
  for (const auto& flags : first) {
    noise(w, 25);
    for (bool f : flags) {
      w.i32(f ? -9 : 0);
      if (f) noise(w, 2);
    }
  }
  w.u32(second);
  noise(w, 27ull * second);
  w.u32(third);
  noise(w, 14ull * third);
  return make_section(19, w.take());
}

}  // namespace vyr::test
