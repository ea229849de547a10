/*
 * Checks the records that save blocks are built from, mostly by writing them with a SaveWriter and
 * reading the bytes back with a SaveReader. Readers report damage through their result or through
 * ok(), and the tests feed them cut or altered bytes to reach each limit. Reading an order also
 * depends on the load version in save_marks(), shared state that LoadVersion changes for one
 * scope. A separate test classifies map cells by use code and anchor.
 */
#include <gtest/gtest.h>

#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/order.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// Sets the shared load version for one scope and puts the old value back on leaving it, even when
// an ASSERT returns early; otherwise later tests would read with this version. It must be a named
// local, since a temporary would restore the value before the read.
class LoadVersion {
 public:
  explicit LoadVersion(std::uint32_t v) : saved_(save_marks().load_version) { save_marks().load_version = v; }
  ~LoadVersion() { save_marks().load_version = saved_; }

 private:
  std::uint32_t saved_;
};

TEST(OrderRecord, WritesTwentyFiveBytesAndRestoresOnlyItsMembers) {
  Order o;
  o.kind = 12;
  o.flags = 0x1234;
  o.target_x = 7;
  o.target_y = 0xFFFF;
  o.target_sub_x = 5;
  o.target_sub_y = 90;
  o.target_tag = 0x11111111;
  o.target_entity = 42;
  o.amount = 0x33333333;
  o.men = 9;
  o.radius = 8;
  o.setup_class = 7;
  o.setup_type = 6;
  // The record leaves out this field and those set after it. They get values other than the
  // defaults, so finding defaults in the restored order proves they were not carried.
  o.block_x = 77;
  o.payload.reset(3, 3);
  o.payload.set(1, 1);
  o.setup_byte = 5;
  o.source = 2;
  SaveWriter w;
  w.put_order(o);
  ASSERT_EQ(w.bytes.size(), kOrderRecordBytes);

  LoadVersion v(kSaveFormatVersion);
  SaveReader r(w.bytes);
  const Order back = r.order();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(back.kind, 12);
  EXPECT_EQ(back.flags, 0x1234);
  EXPECT_EQ(back.target_x, 7);
  EXPECT_EQ(back.target_y, 0xFFFF);
  EXPECT_EQ(back.target_sub_x, 5);
  EXPECT_EQ(back.target_sub_y, 90);
  EXPECT_EQ(back.target_tag, 0x11111111u);
  EXPECT_EQ(back.target_entity, 42u);
  EXPECT_EQ(back.amount, 0x33333333);
  EXPECT_EQ(back.men, 9);
  EXPECT_EQ(back.radius, 8);
  EXPECT_EQ(back.setup_class, 7);
  EXPECT_EQ(back.setup_type, 6);
  // What the record does not carry keeps the default order's values.
  EXPECT_EQ(back.block_x, 0);
  EXPECT_TRUE(back.payload.empty());
  EXPECT_EQ(back.setup_byte, 0xFFFF);
  EXPECT_EQ(back.source, Order::kSystemSource);
}

TEST(OrderRecord, OlderStreamsGiveTheInterruptedBribeItsStateByte) {
  struct Case {
    std::uint32_t version;
    std::uint8_t kind;
    std::uint16_t flags;
    std::uint8_t expected;
  };
  // Three conditions must hold together to give 33: a version below 120, kind 41 and bit 0x80 in
  // the flags. Rows two to four break one each, and 0xFF shows that further bits do not matter.
  const Case cases[] = {
      {119, 41, 0x80, 33}, {120, 41, 0x80, 0}, {119, 41, 0x00, 0}, {119, 40, 0x80, 0}, {1, 41, 0xFF, 33},
  };
  for (const Case& c : cases) {
    Order o;
    o.kind = c.kind;
    o.flags = c.flags;
    // Written as 0, so a 33 in the result can come only from the reader.
    o.setup_type = 0;
    SaveWriter w;
    w.put_order(o);
    LoadVersion v(c.version);
    SaveReader r(w.bytes);
    EXPECT_EQ(r.order().setup_type, c.expected) << "version " << c.version << " kind " << int(c.kind);
  }
}

// A chain of nodes, each the only child of the one before.
std::unique_ptr<GangTask> chain(int levels) {
  auto root = std::make_unique<GangTask>();
  GangTask* at = root.get();
  for (int i = 1; i < levels; ++i) {
    at->children.push_back(std::make_unique<GangTask>());
    at = at->children.back().get();
    // The kinds wrap within 0 to 60, which the reader accepts, so a chain that is refused is
    // refused for its depth alone.
    at->kind = static_cast<std::uint8_t>(i % 61);
  }
  return root;
}

// Follows the first child only, which is enough for trees made by chain. It counts nodes, so a
// leaf gives 1.
int depth_of(const GangTask& node) { return node.children.empty() ? 1 : 1 + depth_of(*node.children[0]); }

TEST(GangTaskRecord, RoundTripsValuesFlagsAndChildrenInOrder) {
  GangTask root;
  root.kind = 49;
  root.param = -5;
  root.param2 = 6;
  root.serial = 70000;
  root.weight = -1;
  root.expanded = true;
  for (std::uint8_t k = 1; k <= 3; ++k) {
    auto child = std::make_unique<GangTask>();
    child->kind = k;
    // Only the middle child has the flag, so swapped children or a flag taken from a neighbour
    // would show.
    child->run_always = k == 2;
    root.children.push_back(std::move(child));
  }
  root.children[2]->children.push_back(std::make_unique<GangTask>());
  root.children[2]->children[0]->kind = 60;

  SaveWriter w;
  write_gang_task(w, root);
  SaveReader r(w.bytes);
  const std::unique_ptr<GangTask> back = read_gang_task(r);
  ASSERT_TRUE(back);
  // Reading must end exactly at the last byte, or data following a tree in a stream would be read
  // from the wrong place.
  EXPECT_EQ(r.position(), w.bytes.size());
  EXPECT_EQ(back->kind, 49);
  EXPECT_EQ(back->param, -5);
  EXPECT_EQ(back->param2, 6);
  EXPECT_EQ(back->serial, 70000);
  EXPECT_EQ(back->weight, -1);
  EXPECT_TRUE(back->expanded);
  EXPECT_FALSE(back->run_always);
  ASSERT_EQ(back->children.size(), 3u);
  EXPECT_EQ(back->children[0]->kind, 1);
  EXPECT_TRUE(back->children[1]->run_always);
  ASSERT_EQ(back->children[2]->children.size(), 1u);
  EXPECT_EQ(back->children[2]->children[0]->kind, 60);
}

TEST(GangTaskRecord, RefusesTreesTooDeepTooWideOrOfUnknownKind) {
  {
    SaveWriter w;
    write_gang_task(w, *chain(65));  // deepest node at depth 64
    SaveReader r(w.bytes);
    const auto back = read_gang_task(r);
    ASSERT_TRUE(back);
    EXPECT_EQ(depth_of(*back), 65);
  }
  {
    SaveWriter w;
    // One node more puts the deepest at depth 65. The writer still writes it; the limit is the
    // reader's.
    write_gang_task(w, *chain(66));
    SaveReader r(w.bytes);
    EXPECT_FALSE(read_gang_task(r));
  }
  {
    GangTask wide;
    for (int i = 0; i < 21; ++i) wide.children.push_back(std::make_unique<GangTask>());
    SaveWriter w;
    write_gang_task(w, wide);
    SaveReader r(w.bytes);
    EXPECT_FALSE(read_gang_task(r));
  }
  {
    GangTask root;
    root.children.push_back(std::make_unique<GangTask>());
    // Kind 60 loads in the test above and 61 does not. It sits on a child to show that the check
    // reaches below the root.
    root.children[0]->kind = 61;
    SaveWriter w;
    write_gang_task(w, root);
    SaveReader r(w.bytes);
    EXPECT_FALSE(read_gang_task(r));
  }
  {
    GangTask root;
    root.children.push_back(std::make_unique<GangTask>());
    SaveWriter w;
    write_gang_task(w, root);
    w.bytes.pop_back();  // the child is cut short
    SaveReader r(w.bytes);
    EXPECT_FALSE(read_gang_task(r));
  }
}

TEST(BitGridRecord, ByteCountMustMatchTheDimensions) {
  struct Case {
    std::uint16_t width;
    std::uint16_t height;
    std::uint32_t count;
    bool accepted;
  };
  // The count must be the bits rounded up to whole bytes: 3 x 3 is 9 bits and takes 2. 256 x 256
  // is 65536 bits, more than 16 bits can hold, and takes 8192. Cut to 16 bits, 65537 would become
  // the 1 byte that a 1 x 1 grid needs.
  const Case cases[] = {
      {0, 5, 0, true},      {0, 5, 1, false},      {3, 3, 2, true},     {3, 3, 1, false},
      {256, 256, 8192, true}, {256, 256, 8191, false}, {1, 1, 65537, false},
  };
  for (const Case& c : cases) {
    SaveWriter w;
    w.put_u16(c.width);
    w.put_u16(c.height);
    w.put_u32(c.count);
    for (std::uint32_t i = 0; i < c.count; ++i) w.put_u8(static_cast<std::uint8_t>(i * 7));
    SaveReader r(w.bytes);
    BitGrid grid;
    // No case uses 9 as its width, so a refused read that had already written to the grid would be
    // noticed.
    grid.width = 9;
    EXPECT_EQ(read_bit_grid(r, grid), c.accepted) << c.width << "x" << c.height << " count " << c.count;
    if (c.accepted) {
      EXPECT_EQ(grid.width, c.width);
      EXPECT_EQ(grid.bytes.size(), c.count);
    } else {
      EXPECT_EQ(grid.width, 9);  // a refused grid is left alone
    }
  }
}

TEST(BitGridRecord, RoundTripsAndFailsOnShortBits) {
  BitGrid grid;
  grid.reset(10, 3);
  grid.set(9, 2);
  grid.set(0, 0);
  SaveWriter w;
  write_bit_grid(w, grid);
  SaveReader r(w.bytes);
  BitGrid back;
  ASSERT_TRUE(read_bit_grid(r, back));
  EXPECT_EQ(back.bytes, grid.bytes);
  EXPECT_TRUE(back.test(9, 2));

  w.bytes.pop_back();
  SaveReader cut(w.bytes);
  BitGrid short_grid;
  EXPECT_FALSE(read_bit_grid(cut, short_grid));
}

TEST(BusinessCellTest, UseCodesAndAnchors) {
  // The use code decides, whatever the kind: an alley (kind 12) is no
  // business, a business building's anchor (kind 3, use code 4) is.
  Cell cell;
  for (std::uint8_t code = 0; code < 14; ++code) {
    cell.site_class = code;
    cell.kind = code == 10 ? 12 : 3;
    const bool business = code == 4 || code == 5 || code == 8 || code == 12;
    EXPECT_EQ(is_business_like(cell), business) << int(code);
    // The default cell has no anchor set, so a business cell here stands for itself.
    EXPECT_EQ(business_cell(cell), business ? BusinessCell::kRepresentative : BusinessCell::kNone) << int(code);
  }
  cell.kind = 3;
  cell.site_class = 8;
  cell.anchor_x = 3;
  EXPECT_EQ(business_cell(cell), BusinessCell::kAnchored);  // one coordinate set is enough
  // 0xFFFF means unset; putting x back leaves y as the only anchor coordinate.
  cell.anchor_x = 0xFFFF;
  cell.anchor_y = 4;
  EXPECT_EQ(business_cell(cell), BusinessCell::kAnchored);
  // A part of a building names its anchor.
  Cell part;
  make_building_part(part, 1, 1);
  EXPECT_EQ(business_cell(part), BusinessCell::kAnchored);
}

TEST(LaterBlockForms, Str16CutsAtItsLengthAndRefusesAShortText) {
  SaveWriter w;
  // The length field has 16 bits, so 70000 characters are cut to 65535. The next text comes back
  // whole only if the stored length and the characters written agree.
  w.put_str16(std::string(70000, 'a'));
  w.put_str16("hi");
  SaveReader r(w.bytes);
  EXPECT_EQ(r.str16().size(), 65535u);
  EXPECT_EQ(r.str16(), "hi");
  EXPECT_TRUE(r.ok());

  // A length past the end reserves nothing and fails the read.
  const std::vector<std::uint8_t> short_text = {0xFF, 0xFF, 'x'};
  SaveReader s(short_text);
  EXPECT_EQ(s.str16(), "");
  EXPECT_FALSE(s.ok());
}

TEST(LaterBlockForms, SparsePersonListKeepsOrderAndRefusesBadCountsAndIndices) {
  std::vector<Entity> people(5);
  people[1].wage = 7;
  people[3].wage = 9;
  SaveWriter w;
  write_sparse_persons(w, std::span<const Entity>(people), [](const Entity& e) { return e.wage != 0; },
                       [&](const Entity& e) { w.put_u16(e.wage); });
  std::vector<std::pair<std::size_t, std::uint16_t>> got;
  SaveReader r(w.bytes);
  // The 6 is the size of a record, a 4-byte index and a 2-byte wage, used to hold the count
  // against the bytes left. The callback takes the wage from the same reader, right after the
  // index.
  ASSERT_TRUE(read_sparse_persons(r, people.size(), 6, [&](std::size_t i) {
    got.emplace_back(i, r.u16());
    return true;
  }));
  EXPECT_EQ(got, (std::vector<std::pair<std::size_t, std::uint16_t>>{{1, 7}, {3, 9}}));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t live;
  };
  // Row one has all its bytes but lists 3 records for 2 live entities. Row two names index 2 where
  // only 0 and 1 exist. Row three promises 12 bytes of records and has 6. The last ends inside the
  // count.
  const Case refused[] = {
      {"count above the live entities", {3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0}, 2},
      {"index not below the live count", {1, 0, 0, 0, 2, 0, 0, 0, 1, 0}, 2},
      {"count past the bytes left", {2, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 5},
      {"short stream", {1, 0, 0}, 5},
  };
  for (const Case& c : refused) {
    SaveReader bad(c.bytes);
    EXPECT_FALSE(read_sparse_persons(bad, c.live, 6, [&](std::size_t) {
      bad.u16();
      return true;
    })) << c.what;
  }
}

TEST(LaterBlockForms, PersonFlagListRestoresAnyFlagAsOne) {
  std::vector<Entity> people(4);
  people[0].wage = 3;  // any non-zero byte counts as set
  people[2].wage = 1;
  SaveWriter w;
  write_person_flags(w, std::span<const Entity>(people), [](const Entity& e) { return e.wage; });
  std::vector<std::uint8_t> flags;
  SaveReader r(w.bytes);
  ASSERT_TRUE(read_person_flags(r, people.size(), flags));
  // The result has one byte for each live entity, with 0 for those the list does not name.
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 0, 1, 0}));
  // Fewer live entities than the listed index: refused, the staged flags kept.
  SaveReader fewer(w.bytes);
  EXPECT_FALSE(read_person_flags(fewer, 2, flags));
  EXPECT_EQ(flags.size(), 4u);
}

TEST(LaterBlockForms, SparseCellListNeedsAMapForAnyRecord) {
  CellMap map(1, 1, std::vector<Cell>(25), {58});
  for (Cell& c : map.cells) c.level = 0;
  map.cells[3].level = 9;
  map.cells[20].level = 4;
  SaveWriter w;
  write_sparse_cells(w, &map, [](const Cell& c) { return c.level != 0; }, [&](const Cell& c) { w.put_u8(c.level); });
  std::vector<std::pair<std::size_t, std::uint8_t>> got;
  SaveReader r(w.bytes);
  ASSERT_TRUE(read_sparse_cells(r, &map, 5, [&](std::size_t i) {
    got.emplace_back(i, r.u8());
    return true;
  }));
  EXPECT_EQ(got, (std::vector<std::pair<std::size_t, std::uint8_t>>{{3, 9}, {20, 4}}));

  SaveWriter none;
  write_sparse_cells(none, nullptr, [](const Cell&) { return true; }, [](const Cell&) {});
  SaveReader empty(none.bytes);
  // The callback would answer false if it were called, so success means that no record was
  // visited.
  EXPECT_TRUE(read_sparse_cells(empty, nullptr, 5, [](std::size_t) { return false; }));
  SaveReader no_map(w.bytes);
  // An unsigned byte is never below 0, so the callback agrees whenever it runs and the missing map
  // is what refuses the list.
  EXPECT_FALSE(read_sparse_cells(no_map, nullptr, 5, [&](std::size_t) { return no_map.u8() >= 0; }));
  const std::vector<std::uint8_t> past_cells = {1, 0, 0, 0, 25, 0, 0, 0, 7};
  SaveReader outside(past_cells);
  EXPECT_FALSE(read_sparse_cells(outside, &map, 5, [&](std::size_t) { return outside.u8() >= 0; }));
}

TEST(LaterBlockForms, RegisterFillerMustMatchThePoolCount) {
  SaveWriter w;
  write_register_filler(w, 3, 2, 0xAB);
  EXPECT_EQ(w.size(), 4u + 6u);
  EXPECT_EQ(w.bytes.back(), 0xAB);
  SaveReader same(w.bytes);
  EXPECT_TRUE(read_register_filler(same, 3, 2));
  EXPECT_EQ(same.remaining(), 0u);
  SaveReader other(w.bytes);
  // These bytes are complete, so the refusal comes from the stored count of 3 not matching a pool
  // of 2.
  EXPECT_FALSE(read_register_filler(other, 2, 2));
  std::vector<std::uint8_t> cut = w.bytes;
  cut.pop_back();
  SaveReader short_filler(cut);
  EXPECT_FALSE(read_register_filler(short_filler, 3, 2));
}

}  // namespace
}  // namespace vyr::core
