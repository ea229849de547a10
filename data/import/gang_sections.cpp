/*
 * Decodes the four gang sections into images and makes world gang records from them.
 * decode_original_gangs takes each slot through decode_record and then read_gang_trailer on one
 * reader, and accepts the slot only if the section ends exactly there. A unit counter runs on from
 * slot to slot, so the slots must be decoded in order. Failure travels in the reader's ok flag,
 * which the decoding steps test before they trust a count or store an image. import_original_gangs
 * appends records only when all four slots were good.
 */
#include "data/import/gang_sections.h"

#include "core/world/gang.h"
#include "data/import/unit_records.h"

namespace vyr::data {

namespace {

void read_i32s(OriginalSaveReader& r, std::int32_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = r.read_i32();
}

// The list of 14-byte items near the end of a gang record is read with one
// count of 6-byte entries after all items; files that carry one such count
// after each item are read the second way when the first does not fit.
enum class ItemList { kOneCount, kCountPerItem };

// With two items the first form is 28 bytes, one count and its entries; the second is 14 bytes, a
// count and its entries, twice over. With one item both forms read the same bytes, and with none
// only the first form still reads a second count.
void read_item_list(OriginalSaveReader& r, ItemList form) {
  const std::uint32_t n = r.read_count(kListCap);
  if (form == ItemList::kOneCount) {
    r.skip(14ull * n);
    const std::uint32_t m = r.ok ? r.read_count(kListCap) : 0;
    r.skip(6ull * m);
    return;
  }
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    r.skip(14);
    const std::uint32_t m = r.read_count(kListCap);
    r.skip(6ull * m);
  }
}

// The record's last rows: the item list, the node tree and the closing bytes.
void read_record_end(OriginalSaveReader& r, GangImage& g, ItemList form) {
  read_item_list(r, form);
  if (!r.ok) return;
  // The word is read before ok is tested, so a failed read cannot start the walk through the tree.
  if (r.read_i32() != 0 && r.ok) skip_node_tree(r, 0, g.node_count);
  r.skip(65);
}

void decode_record(OriginalSaveReader& r, std::uint64_t& counter, GangImage* image, ItemList form);

}  // namespace

// Starts with the one-count form. decode_record switches form by itself only when the end of the
// record fails to read; a wrong form that happens to fit goes unnoticed here, because this
// function does not look at where the section ends.
void decode_original_record(OriginalSaveReader& r, std::uint64_t& counter, GangImage* image) {
  decode_record(r, counter, image, ItemList::kOneCount);
}

namespace {

// Reads the record strictly in file order. Without an image the same bytes are consumed and the
// counter is still carried along, but plain fields go to a scratch image and the units are not
// collected. On failure it returns with ok cleared and the image partly filled, so the caller must
// test the reader before using it.
void decode_record(OriginalSaveReader& r, std::uint64_t& counter, GangImage* image, ItemList form) {
  GangImage scratch;
  GangImage& g = image ? *image : scratch;
  const bool d1 = r.dialect == 1;
  g.leader_first = r.read_text(14);
  g.leader_last = r.read_text(14);
  g.third_name = r.read_text(14);
  g.hq[0] = r.read_i16();
  g.hq[1] = r.read_i16();
  r.skip(2);
  g.hq[2] = r.read_i16();
  g.hq[3] = r.read_i16();
  r.skip(2 + 244);
  read_i32s(r, g.values_a.data(), 6);
  if (d1) r.skip(1);
  r.skip(8);
  g.byte_204 = r.read_u8();
  g.flag_byte = r.read_u8();
  g.byte_206 = r.read_u8();
  read_i32s(r, g.values_c.data(), 5);
  if (d1) r.skip(4);
  // The reads follow the file and not the numbers or letters in the names: value_212 comes before
  // value_208, and values_b is read after values_c.
  g.value_212 = r.read_i32();
  g.value_208 = r.read_i32();
  r.skip(16);
  if (!r.ok) return;
  // A nonzero word announces that the unit's record follows. ok is tested as well before that
  // record is read, since the word itself may have failed.
  g.has_unit26 = r.read_i32() != 0;
  if (g.has_unit26 && r.ok) read_kind26_record(r, counter, image ? &g.unit26 : nullptr);
  if (!r.ok) return;
  g.has_unit27 = r.read_i32() != 0;
  if (g.has_unit27 && r.ok) read_kind27_record(r, counter, image ? &g.unit27 : nullptr);
  if (!r.ok) return;
  r.skip(4);
  read_i32s(r, g.values_b.data(), 4);
  for (auto& b : g.gang_bytes) b = r.read_u8();
  g.cash = r.read_i32();
  g.value_196 = r.read_i32();
  g.men = r.read_i32();
  for (auto& b : g.bytes16) b = r.read_u8();
  r.skip(4);
  read_i32s(r, g.values_d.data(), 9);
  r.skip(20);
  for (auto& blob : g.blobs)
    if (r.ok) read_blob_record(r, image ? &blob : nullptr);
  if (!r.ok) return;
  const std::uint32_t pairs = r.read_count(kListCap);
  r.skip(8ull * pairs);
  // Of the 8-byte entries only their number is kept, as with the 4-byte entries further down.
  g.skipped8_count = pairs;
  g.leader_full = r.read_text(20);
  if (!r.ok) return;
  skip_compact_prelude(r, counter);
  UnitRecord leader;
  read_member_body(r, leader);
  // The leader takes one step of the counter, after his prelude and body have been read.
  ++counter;
  if (image && r.ok) {
    g.leader_unit = make_person_image(leader, 30, leader.tag, leader.member_gang());
    g.leader_unit.subkind = 30;
    g.leader_unit.body_b = leader.body_b;
  }
  g.byte_872 = r.read_u8();
  // Two lieutenant lists; the men read inside each lieutenant remember him.
  std::vector<PersonImage> men;
  for (int list = 0; list < 2 && r.ok; ++list) {
    const std::uint32_t n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      // Emptied for each lieutenant: moving the men out below leaves their places in the vector,
      // and these must not be paired with the next lieutenant.
      men.clear();
      const Kind31Unit k = read_kind31_record(r, counter, image ? &men : nullptr);
      ++counter;
      if (image && r.ok) {
        // Taken before the push, so it is the index this lieutenant is about to get. The index
        // runs on through both lists.
        const std::uint64_t owner = g.lieutenants.size();
        g.lieutenants.push_back(make_kind31_image(k));
        for (auto& m : men) g.lieutenant_men.push_back(LieutenantMan{owner, std::move(m)});
      }
    }
    // Marks where the second list starts in the shared vector: with lists of 2 and 3 lieutenants
    // it is 2, and indices 2 to 4 belong to the second list.
    if (list == 0) g.first_list_count = g.lieutenants.size();
  }
  if (!r.ok) return;
  {
    const std::uint32_t n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      const UnitRecord u = read_kind28_record(r, counter, nullptr);
      ++counter;
      if (image && r.ok) g.kind28s.push_back(make_member_image(u, 28));
    }
  }
  for (int list = 0; list < 2 && r.ok; ++list) {
    const std::uint32_t n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) read_kind29_record(r, counter, image ? &g.men_list : nullptr);
  }
  if (!r.ok) return;
  {
    const std::uint32_t n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      // Each entry opens with its kind, which selects the reader. Kinds 28 and 31 are accepted
      // only in dialect 1, and any other kind fails the record, as its length would be unknown.
      // For 28 and 31 the counter is stepped here after the read; for 26, 27 and 29 this function
      // adds no step of its own.
      const std::uint8_t kind = r.read_u8();
      PersonImage p;
      if (kind == 26) {
        read_kind26_record(r, counter, &p);
      } else if (kind == 27) {
        read_kind27_record(r, counter, &p);
      } else if (kind == 29) {
        // The kind 29 reader delivers into a vector, so a temporary one catches the single man.
        std::vector<PersonImage> one;
        read_kind29_record(r, counter, &one);
        if (!one.empty()) p = std::move(one.front());
      } else if (kind == 28 && d1) {
        const UnitRecord u = read_kind28_record(r, counter, nullptr);
        ++counter;
        p = make_member_image(u, 28);
      } else if (kind == 31 && d1) {
        const Kind31Unit k = read_kind31_record(r, counter, nullptr);
        ++counter;
        p = make_kind31_image(k);
      } else {
        r.fail();
      }
      if (image && r.ok) g.mixed_list.push_back(std::move(p));
    }
  }
  if (!r.ok) return;
  {
    const std::uint32_t n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      PersonImage p;
      read_compact_entry(r, counter, &p);
      if (image && r.ok) g.entries.push_back(std::move(p));
    }
  }
  if (!r.ok) return;
  const std::uint32_t quads = r.read_count(kListCap);
  r.skip(4ull * quads);
  g.skipped4_count = quads;
  if (!r.ok) return;
  // Remembers where the end rows start so that they can be read a second time. The retry has to
  // restore the position, the ok flag and the node count, because the first attempt may have
  // counted nodes before it failed.
  const std::uint64_t end_rows = r.position;
  read_record_end(r, g, form);
  if (!r.ok && form == ItemList::kOneCount) {
    r.ok = true;
    r.position = end_rows;
    g.node_count = 0;
    read_record_end(r, g, ItemList::kCountPerItem);
  }
}

}  // namespace

// Reads 26 values and then a list of items, each opened by a kind byte and closed by 6 bytes. Kind
// 8 has an extra byte after its body, kind 13 one before it, and kind 9 holds five bodies with 28
// bytes after the first. The bodies are read only to get past them. The image is filled in even
// after a failure, so callers must check the reader.
void read_gang_trailer(OriginalSaveReader& r, std::uint64_t& counter, GangImage* image) {
  std::array<std::int32_t, 26> values{};
  read_i32s(r, values.data(), 26);
  const std::uint32_t n = r.ok ? r.read_count(kListCap) : 0;
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    UnitRecord u;
    switch (r.read_u8()) {
      case 8:
        read_compact_body(r, u);
        r.skip(1);
        break;
      case 9:
        read_compact_body(r, u);
        r.skip(28);
        for (int f = 0; f < 4; ++f) read_compact_body(r, u);
        break;
      case 13:
        r.skip(1);
        read_compact_body(r, u);
        break;
      case 10: case 11: case 12:
        read_compact_body(r, u);
        break;
      default:
        r.fail();
        break;
    }
    r.skip(6);
  }
  (void)counter;
  if (image) {
    image->trailer_values = values;
    image->trailer_items = n;
  }
}

OriginalGangs decode_original_gangs(const std::vector<DatSection>& sections, std::uint8_t dialect) {
  OriginalGangs result;
  const DatSection* slot[4] = {find_last_section(sections, 6), find_last_section(sections, 7),
                               find_last_section(sections, 8), find_last_section(sections, 9)};
  for (const auto* s : slot)
    if (!s) return result;
  const auto& head = slot[0]->payload;
  // The header takes bytes 0 to 8, so at least 9 bytes are needed; slot 0 starts its gang record
  // at position 9 for the same reason.
  if (head.size() <= 8) return result;
  result.human_gang = head[0];
  for (int g = 0; g < 4; ++g) result.colour_bytes[static_cast<std::size_t>(g)] = head[1 + static_cast<std::size_t>(g)];
  result.header_word = static_cast<std::uint32_t>(head[5]) | static_cast<std::uint32_t>(head[6]) << 8 |
                       static_cast<std::uint32_t>(head[7]) << 16 | static_cast<std::uint32_t>(head[8]) << 24;
  bool all_good = true;
  std::uint64_t counter = 0;
  for (int g = 0; g < 4; ++g) {
    GangImage& image = result.gangs[static_cast<std::size_t>(g)];
    const std::uint64_t counter_before = counter;
    bool good = false;
    // A record whose item list was read the wrong way may still end inside
    // the section: only the whole slot tells, so a slot that does not end
    // exactly is read again with the other form of that list.
    for (const ItemList form : {ItemList::kOneCount, ItemList::kCountPerItem}) {
      OriginalSaveReader r(slot[g]->payload, dialect);
      if (g == 0) r.position = 9;
      // Each attempt starts from a blank image and the counter as it stood before this slot.
      // Otherwise lists from the first attempt would stay and the units would be counted twice.
      image = GangImage{};
      counter = counter_before;
      decode_record(r, counter, &image, form);
      if (r.ok) read_gang_trailer(r, counter, &image);
      // In dialect 1 four more bytes follow the last slot's trailer; without this skip that slot
      // could not end exactly.
      if (g == 3 && dialect == 1) r.skip(4);
      good = r.finished();
      if (good) break;
    }
    all_good = all_good && good;
  }
  if (!all_good) return OriginalGangs{};
  result.ok = true;
  return result;
}

std::string gang_leader_name(const GangImage& g) {
  if (!g.leader_full.empty()) return g.leader_full;
  if (!g.leader_last.empty()) return g.leader_first + " " + g.leader_last;
  return g.leader_first;
}

}  // namespace vyr::data

namespace vyr::data {

// gangs is overwritten in either case, while records is touched only on success and then grows by
// four.
bool import_original_gangs(const std::vector<DatSection>& sections, std::uint8_t dialect,
                           std::vector<core::GangRecord>& records, OriginalGangs& gangs) {
  gangs = decode_original_gangs(sections, dialect);
  if (!gangs.ok) return false;
  std::array<std::uint8_t, 4> active{1, 1, 1, 1};
  // The four activity bytes lie at 34 to 37, hence the minimum of 38. Without a long enough
  // section 2 all four gangs count as active.
  if (const DatSection* map = find_first_section(sections, 2); map && map->payload.size() >= 38)
    for (std::size_t g = 0; g < 4; ++g) active[g] = map->payload[34 + g];
  for (std::size_t g = 0; g < 4; ++g) {
    const GangImage& image = gangs.gangs[g];
    core::GangRecord record;
    record.init();
    record.name = gang_leader_name(image);
    record.cash = image.cash;  // sign-extended
    record.hq_x = image.hq[0];
    record.hq_y = image.hq[1];
    record.home_x = image.hq[2];
    record.home_y = image.hq[3];
    record.colour = gangs.colour_bytes[g];
    // A header value above 3 matches no slot, and then no record is marked as human.
    record.human = gangs.human_gang == g ? 1 : 0;
    record.active = active[g] != 0 ? 1 : 0;
    record.ai_profile = core::AiProfile::from_bytes(image.gang_bytes);
    records.push_back(std::move(record));
  }
  return true;
}

}  // namespace vyr::data
