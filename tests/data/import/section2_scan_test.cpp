/*
 * Writes small maps, then checks how the section 2 scan finds its offsets and cell kinds, and how
 * the section 12 overlay uses those kinds. Section 12 stores no positions: the kinds in section 2
 * decide which cells own a record and in which order, so both must be read together. uniform_map
 * is the base of the maps, and the tests change single cells or bytes of it. The scan reports bad
 * input by throwing Section2Unhandled, while the overlay reader returns an empty result with ok
 * false.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/import/original_map.h"
#include "data/import/section2_scan.h"
#include "synth/import/map_writer.h"

namespace vyr {
namespace {

using core::Cell;
using core::CellMap;
using test::Bytes;

// A w x h map whose every cell has the given kind (kind 0 streets keep the
// 5-byte form).
CellMap uniform_map(std::uint32_t w, std::uint32_t h, std::uint8_t kind) {
  std::vector<Cell> cells;
  // Cells are stored block by block, and row by row inside a block, not along whole map rows.
  // Index 31 is therefore entry 6 of block 1, at x = 5 + 1 = 6 and y = 1. The tests rely on this
  // when they pick cells by index.
  for (std::uint32_t by = 0; by < h; ++by)
    for (std::uint32_t bx = 0; bx < w; ++bx)
      for (std::uint32_t j = 0; j < 25; ++j) {
        Cell c;
        c.kind = kind;
        c.x = static_cast<std::uint16_t>(bx * 5 + j % 5);
        c.y = static_cast<std::uint16_t>(by * 5 + j / 5);
        cells.push_back(c);
      }
  return CellMap(w, h, std::move(cells), {});
}

TEST(Section2Scan, LayoutOffsetsKindsAndObjectLists) {
  CellMap m = uniform_map(2, 1, 12);
  // Cells 3, 30 and 31 get different kinds and contents, so block offsets come out right only if
  // the scan measures each cell correctly.
  m.cells[3].kind = 5;
  m.cells[3].props = {{}, {}};
  m.cells[3].layers = {1, 2, 3};
  m.cells[3].layer_levels = {0, 0, 0};
  m.cells[30].kind = 6;
  m.cells[31].kind = 0;
  test::CellEncoding objects;
  // The count has to match the three objects joined below, because the scan uses it to know where
  // the list ends.
  objects.object_count = 3;
  objects.objects = test::write_map_object(12, 2, 0, {0, 3});
  const Bytes with_ext = test::write_map_object(13, 0, 2, {2, 2, 9});
  const Bytes short_ext = test::write_map_object(13, 1, 1, {});
  objects.objects.insert(objects.objects.end(), with_ext.begin(), with_ext.end());
  objects.objects.insert(objects.objects.end(), short_ext.begin(), short_ext.end());
  test::CellEncoding street;
  street.anchor_row = 2;
  const Bytes b = test::OriginalMapWriter{}.write(m, test::MapWriteOptions{}, {{3, objects}, {31, street}});

  const data::Section2Layout l = data::read_section2(b, 0, true);
  EXPECT_EQ(l.blocks_across, 2);
  EXPECT_EQ(l.blocks_down, 1);
  EXPECT_EQ(l.corner_table_offset, 324u);
  // A 2 x 1 map has 3 x 2 = 6 corners of 4 bytes, so the blocks start at 324 + 24 = 348.
  EXPECT_EQ(l.blocks_offset, 324u + 6 * 4);
  // There is one entry more than there are blocks: the last marks the end of the final block,
  // which is where the closing list starts.
  ASSERT_EQ(l.block_offsets.size(), 3u);
  EXPECT_EQ(l.block_offsets[0], l.blocks_offset);
  EXPECT_EQ(l.block_offsets[2], l.closing_list_offset);
  EXPECT_EQ(l.end_offset, b.size());
  // The closing list is empty here, so it consists of its 4-byte count alone.
  EXPECT_EQ(l.closing_list_offset + 4, b.size());
  EXPECT_EQ(l.payload_size, b.size());
  ASSERT_EQ(l.cell_kinds.size(), 50u);
  EXPECT_EQ(l.cell_kinds[3], 5);
  EXPECT_EQ(l.cell_kinds[30], 6);
  EXPECT_EQ(l.cell_kinds[31], 0);
  EXPECT_TRUE(data::read_section2(b, 0, false).cell_kinds.empty());
  // A corner count given by the caller replaces (W + 1) x (H + 1).
  EXPECT_THROW(data::read_section2(b, 1000, false), data::Section2Unhandled);
}

TEST(Section2Scan, BrokenLayoutsThrowTheirMessage) {
  struct Case {
    const char* name;
    std::function<Bytes()> make;
    const char* message;
  };
  const auto one_object = [](Bytes object) {
    CellMap m = uniform_map(1, 1, 12);
    // Cell 24 is the last of the only block, so its object lies directly before the closing list
    // and can be damaged or cut from the end.
    m.cells[24].kind = 6;
    test::CellEncoding e;
    e.object_count = 1;
    e.objects = std::move(object);
    return test::OriginalMapWriter{}.write(m, test::MapWriteOptions{}, {{24, e}});
  };
  // Width and height are read at offsets 8 and 12, so 11 and 15 bytes each miss the last byte of
  // one. With four corners the first block starts at 324 + 16 = 340, and the kind byte of its
  // first cell is 17 bytes further, at 357. Cutting to 357 bytes removes it, and writing 11 there
  // makes it unloadable.
  const std::vector<Case> cases = {
      {"no width", [] { return Bytes(11, 0); }, "section2: u32 past end"},
      {"no height", [] { return Bytes(15, 0); }, "section2: u32 past end"},
      {"corner table cut", [] { Bytes b = test::write_original_map(uniform_map(1, 1, 12)); b.resize(330); return b; },
       "section2: u32 past end"},
      {"kind byte missing",
       [] { Bytes b = test::write_original_map(uniform_map(1, 1, 12)); b.resize(324 + 16 + 17); return b; },
       "section2: u8 past end"},
      {"kind 11", [] { Bytes b = test::write_original_map(uniform_map(1, 1, 12)); b[324 + 16 + 17] = 11; return b; },
       "section2: unloadable sub-cell type"},
      {"bad entity tag", [&] { Bytes o = test::write_map_object(12, 0, 0, {}); o[0] = 14; return one_object(o); },
       "section2: bad entity tag"},
      {"sub-record past end",
       [&] { Bytes o = test::write_map_object(12, 0, 0, {0}); o.resize(o.size() - 13); Bytes b = one_object(o);
             // The closing list has to go too, or its four bytes would be read as part of the
             // shortened sub-record.
             b.resize(b.size() - 4); return b; },
       "section2: u8 past end"},
      {"closing list missing",
       [] { Bytes b = test::write_original_map(uniform_map(1, 1, 12)); b.resize(b.size() - 4); return b; },
       "section2: u32 past end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      data::read_section2(c.make(), 0, true);
      ADD_FAILURE() << "no throw";
    } catch (const data::Section2Unhandled& e) {
      // One side is made a std::string so that the text is compared, not two pointers.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// One block with the kinds given row by row (25 values).
Bytes block_of_kinds(const std::vector<std::uint8_t>& kinds, std::uint32_t w = 1) {
  CellMap m = uniform_map(w, 1, 12);
  // The vector may cover several blocks: with w of 2, index 25 is the first cell of the second
  // block. Cells beyond its end stay kind 12, which takes no record.
  for (std::size_t i = 0; i < kinds.size(); ++i) m.cells[i].kind = kinds[i];
  return test::write_original_map(m);
}

TEST(Section12Overlay, WalksEachBlockColumnByColumn) {
  // Column 0 holds kinds 1..5 top to bottom; (1, 0) is kind 10; (2, 0)
  // kind 0 and (3, 0) kind 13 take no record; the second block's (0, 0) is
  // kind 9.
  std::vector<std::uint8_t> kinds(50, 12);
  // Index y * 5 is the first cell of each row, which together form column 0.
  for (int y = 0; y < 5; ++y) kinds[static_cast<std::size_t>(y * 5)] = static_cast<std::uint8_t>(1 + y);
  kinds[1] = 10;
  kinds[2] = 0;
  kinds[3] = 13;
  kinds[25] = 9;
  const Bytes s2 = block_of_kinds(kinds, 2);
  std::vector<test::OverlayRecord> recs;
  // The two conditions run through all four flag combinations: record 0 has both, 1 neither, 2
  // only a manager and 3 only a holder.
  for (std::uint32_t i = 0; i < 7; ++i) recs.push_back({i % 2 == 0, 100 + i, i % 3 == 0, 200 + i});
  Bytes s12 = test::write_section12(recs);
  const std::size_t used = s12.size();
  s12.push_back(0xAB);  // more than the walk needs is allowed

  const data::OriginalOverlay r = data::read_section12_overlay(s12, s2);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.consumed, used);
  ASSERT_EQ(r.records.size(), 7u);
  // Kind 10 at (1, 0) comes sixth, after all of column 0; a walk along rows would put it second.
  // Block 1 follows only when block 0 is finished, so its first cell is at x = 5.
  const int want_xy[7][3] = {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {1, 0, 10}, {5, 0, 9}};
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.records[i].x, want_xy[i][0]);
    EXPECT_EQ(r.records[i].y, want_xy[i][1]);
    EXPECT_EQ(r.records[i].kind, want_xy[i][2]);
    EXPECT_EQ(r.records[i].has_manager, recs[i].has_manager);
    // A value whose flag is off must read as 0, even though the test handed the writer a number
    // for it.
    EXPECT_EQ(r.records[i].manager_tag, recs[i].has_manager ? recs[i].manager_tag : 0u);
    EXPECT_EQ(r.records[i].has_holder, recs[i].has_holder);
    EXPECT_EQ(r.records[i].holder_id, recs[i].has_holder ? recs[i].holder_id : 0u);
  }
}

TEST(Section12Overlay, BrokenInputGivesAnEmptyResult) {
  std::vector<std::uint8_t> kinds(25, 12);
  kinds[0] = 1;
  // Index 7 is cell (2, 1), so the block needs exactly two records, as many as the good section
  // holds.
  kinds[7] = 3;
  const Bytes s2 = block_of_kinds(kinds);
  const Bytes good = test::write_section12({{true, 5, false, 0}, {false, 0, true, 6}});
  ASSERT_TRUE(data::read_section12_overlay(good, s2).ok);

  Bytes flag2 = good;
  flag2[0] = 2;
  Bytes stray = s2;
  // Section 2 must end exactly at its closing list, unlike section 12, where spare bytes are
  // accepted.
  stray.push_back(0);
  Bytes thrown = s2;
  thrown[324 + 16 + 17] = 11;
  Bytes wide = s2;
  // The width is little-endian, so these bytes give 1 + 2 x 256 = 513.
  wide[8] = 0x01;
  wide[9] = 0x02;
  // All the reads happen while this list is built, so an exception from the scan must already have
  // become a failed result inside the reader.
  const std::vector<std::pair<const char*, data::OriginalOverlay>> cases = {
      {"flag of 2", data::read_section12_overlay(flag2, s2)},
      {"section 12 cut", data::read_section12_overlay(Bytes(good.begin(), good.end() - 1), s2)},
      {"stray byte after the closing list", data::read_section12_overlay(good, stray)},
      {"scan throws", data::read_section12_overlay(good, thrown)},
      {"width 513", data::read_section12_overlay(good, wide)},
      {"short section 2", data::read_section12_overlay(good, Bytes(15, 1))},
  };
  for (const auto& [name, r] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.consumed, 0u);
    EXPECT_TRUE(r.records.empty());
  }
}

}  // namespace
}  // namespace vyr
