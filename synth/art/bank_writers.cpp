/*
 * Builds small fixed banks in memory and turns them into file bytes. Each bytes() appends to one
 * ByteWriter from front to back, so the order of its write calls is the file layout, and moving a
 * line changes the format. An optional count replaces only the number written: the elements still
 * follow in full, which gives a file whose count and content disagree. The one-byte counts are
 * plain casts, so a list of 256 elements would be announced as 0.
 */
#include "synth/art/bank_writers.h"

namespace vyr::test::art {
namespace {

void write_ids(ByteWriter& w, const std::vector<std::uint16_t>& ids) {
  w.u8(static_cast<std::uint8_t>(ids.size()));
  for (auto id : ids) w.u16(id);
}

}  // namespace

// Both offsets follow from the size: 3 x 2 gives x offset -1, since the division rounds towards
// zero, and y offset -2. A zero or negative side leaves no pixels, yet 0 x 5 keeps its height of 5
// and its y offset of -5.
PictureRecord PictureRecord::patterned(std::int16_t w, std::int16_t h) {
  PictureRecord p;
  p.width = w;
  p.height = h;
  p.x_offset = static_cast<std::int16_t>(-w / 2);
  p.y_offset = static_cast<std::int16_t>(-h);
  p.anchor_width = 96;
  p.anchor_height = 48;
  p.pixels.resize(static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0));
  for (std::size_t k = 0; k < p.pixels.size(); ++k) p.pixels[k] = static_cast<std::uint8_t>(k);
  return p;
}

// The 16 bytes before the pixels hold no pixel count, and the pixels are not checked against width
// x height.
void PictureRecord::write(ByteWriter& w) const {
  w.i16(width);
  w.i16(height);
  w.i16(x_offset);
  w.i16(y_offset);
  w.i16(anchor_width);
  w.i16(anchor_height);
  w.u32(0x5A5A5A5Au);
  w.raw(pixels);
}

DamageFile DamageFile::sample() {
  DamageFile f;
  Entry e1;
  // 100000 does not fit in 16 bits, so it needs the full width of the i32 list. The next record
  // has empty lists and comes out as two bytes, a zero count and its flag.
  e1.records.push_back({{100000, -2}, {7, -7}, {300, 301}, 1});
  e1.records.push_back({{}, {}, {}, 0});
  e1.closing = -12;
  Entry e2;
  e2.closing = 42;
  f.entries = {e1, e2};
  f.groups.push_back({PictureRecord::patterned(3, 2), PictureRecord::patterned(0, 0)});
  f.groups.push_back({PictureRecord::patterned(1, 4)});
  return f;
}

Bytes DamageFile::bytes() const {
  ByteWriter w;
  w.u32(entry_count.value_or(static_cast<std::uint32_t>(entries.size())));
  for (const Entry& e : entries) {
    w.u16(e.record_count.value_or(static_cast<std::uint16_t>(e.records.size())));
    for (const Record& r : e.records) {
      // This one count stands for all three lists, so list_a and list_b must be as long as
      // numbers, or the fields after them shift.
      w.u8(static_cast<std::uint8_t>(r.numbers.size()));
      for (auto v : r.numbers) w.i32(v);
      for (auto v : r.list_a) w.i16(v);
      for (auto v : r.list_b) w.i16(v);
      w.u8(r.flag);
    }
    w.i16(e.closing);
  }
  w.u8(static_cast<std::uint8_t>(groups.size()));
  for (const auto& g : groups) {
    w.u8(static_cast<std::uint8_t>(g.size()));
    for (const PictureRecord& p : g) p.write(w);
  }
  w.raw(trailing);
  return w.out;
}

FurnitureFile FurnitureFile::sample() {
  FurnitureFile f;
  Group g1;
  g1.layers.push_back({Variant{{{0, 1}, {2}}, {5, 6}}, Variant{{{}}, {9}}});
  g1.layers.push_back({});
  g1.attachments.push_back(Attachment{3, {Direction{{1, 2}, {{1}, {0, 2}}}, Direction{{3, 4}, {}}}});
  Group g2;
  g2.layers.push_back({Variant{{{1, 1, 1}}, {0}}});
  f.groups = {g1, g2};
  f.pictures = {PictureRecord::patterned(4, 3), PictureRecord::patterned(0, 5), PictureRecord::patterned(2, 2)};
  return f;
}

Bytes FurnitureFile::bytes() const {
  ByteWriter w;
  // The picture count opens the file, but the pictures themselves come after the last group.
  w.u32(picture_count.value_or(static_cast<std::uint32_t>(pictures.size())));
  w.u8(static_cast<std::uint8_t>(groups.size()));
  for (const Group& g : groups) {
    w.u8(static_cast<std::uint8_t>(g.layers.size()));
    for (const auto& layer : g.layers) {
      w.u8(static_cast<std::uint8_t>(layer.size()));
      for (const Variant& v : layer) {
        w.u8(static_cast<std::uint8_t>(v.frames.size()));
        for (std::size_t i = 0; i < v.frames.size(); ++i) {
          write_ids(w, v.frames[i]);
          // A frame without a code of its own gets 0, so the byte is present for every frame and
          // later fields keep their places.
          w.u8(i < v.codes.size() ? v.codes[i] : 0);
        }
      }
    }
    w.u8(static_cast<std::uint8_t>(g.attachments.size()));
    for (const Attachment& a : g.attachments) {
      w.u8(a.code);
      w.u8(static_cast<std::uint8_t>(a.directions.size()));
      for (const Direction& d : a.directions) {
        w.u8(d.tag[0]);
        w.u8(d.tag[1]);
        w.u8(static_cast<std::uint8_t>(d.frames.size()));
        for (const Frame& fr : d.frames) write_ids(w, fr);
      }
    }
  }
  for (const PictureRecord& p : pictures) p.write(w);
  w.raw(trailing);
  return w.out;
}

PeopleFile PeopleFile::sample() {
  PeopleFile f;
  std::array<std::int8_t, 25> set{};
  // Every third value is -1, the others k % 4: the set starts -1, 1, 2, -1, 0, 1. In the file -1
  // becomes the byte 0xFF.
  for (int k = 0; k < 25; ++k) set[k] = static_cast<std::int8_t>(k % 3 == 0 ? -1 : k % 4);
  f.sprite_sets = {set, {}};
  f.pairs.push_back({{1, 2, 3}, {65535}});
  f.pairs.push_back({{}, {}});
  Direction d1{{Frame{{0, 7}, {2, 24}}, Frame{{}, {}}}, {1, 2}};
  Direction d2{};
  f.animations = {{d1, d2}, {}};
  f.pictures = {PictureRecord::patterned(2, 3), PictureRecord::patterned(0, 0)};
  f.part_bases[0] = {0, -1};
  f.part_bases[24] = {1};
  return f;
}

Bytes PeopleFile::bytes() const {
  ByteWriter w;
  w.u16(sprite_set_count.value_or(static_cast<std::uint16_t>(sprite_sets.size())));
  for (const auto& s : sprite_sets)
    for (auto b : s) w.u8(static_cast<std::uint8_t>(b));
  w.u16(static_cast<std::uint16_t>(pairs.size()));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // The override reaches only the first pair's first list; without pairs it has no effect.
    w.u32(i == 0 && first_list_length ? *first_list_length : static_cast<std::uint32_t>(pairs[i].first.size()));
    for (auto v : pairs[i].first) w.u16(v);
    w.u32(static_cast<std::uint32_t>(pairs[i].second.size()));
    for (auto v : pairs[i].second) w.u16(v);
  }
  w.u8(static_cast<std::uint8_t>(animations.size()));
  for (const auto& anim : animations) {
    w.u8(static_cast<std::uint8_t>(anim.size()));
    for (const Direction& d : anim) {
      w.u8(static_cast<std::uint8_t>(d.frames.size()));
      for (std::size_t i = 0; i < d.frames.size(); ++i) {
        const Frame& fr = d.frames[i];
        w.u8(static_cast<std::uint8_t>(fr.part_offsets.size()));
        for (auto o : fr.part_offsets) w.u16(o);
        // The kinds have no count of their own and rely on the one written for the offsets.
        for (auto k : fr.part_kinds) w.u8(k);
        w.u8(i < d.codes.size() ? d.codes[i] : 0);
      }
    }
  }
  w.u32(picture_count.value_or(static_cast<std::uint32_t>(pictures.size())));
  for (const PictureRecord& p : pictures) p.write(w);
  // The array fixes the number of lists at 25, so none is written; an empty list still takes its
  // zero count byte.
  for (const auto& list : part_bases) {
    w.u8(static_cast<std::uint8_t>(list.size()));
    for (auto v : list) w.i32(v);
  }
  w.raw(trailing);
  return w.out;
}

}  // namespace vyr::test::art
