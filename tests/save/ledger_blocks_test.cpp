/*
 * Fills a source world, writes it to a save stream, loads that stream into a separately filled
 * twin and compares the fields of the "diplo", "crimes", "ledgers", "fire", "justice9", "plans"
 * and "camera" blocks. Further tests repeat the load with older stream versions, change one field
 * to see which block moves, and overwrite values in a good stream to find where the loader
 * refuses. The patching tests depend on byte offsets that are found by walking the variable-length
 * lists, so a change to a block's layout has to be followed in the offset code and in the patch
 * table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "save/section_hashes.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

constexpr const char* kName = test::kBlockTestName;

// With the defaults this writes the current format and no camera view. A caller that wants the
// view saved has to pass the version explicitly as well, because the view comes last.
std::vector<std::uint8_t> stream_of(const World& world, std::uint32_t version = kSaveFormatVersion,
                                    const SaveView* view = nullptr) {
  return test::block_test_stream(world, version, view);
}

// The source of the round trips: the filled world with the persons' justice
// state set, which the fixture leaves at its defaults.
void fill_source(World& world) {
  test::fill_save_world(world, 0);
  // Index 1 is the entity with id 2, since ids count from 1 and 0 stands for none.
  Entity& wanted = world.entities.entities[1];
  wanted.wanted = 1;
  wanted.captive_flag = 1;
  // The held state goes through the store's setter instead of a plain write to the field, unlike
  // the two marks above.
  world.entities.set_held(world.entities.entities[2], 1);
  // A non-default value, so the round trip can tell a loaded halt from a twin that merely kept its
  // 0.
  world.halted = 1;
}

// A field's comparison proves something only if the twin held another value before the load. That
// is why the twin is filled with variant 1 while the source uses variant 0, and why a new saved
// field should differ between the two.
TEST(LedgerBlocks, RoundTripIntoARebuiltTwin) {
  World source;
  fill_source(source);
  World twin;
  test::fill_save_world(twin, 1);
  // These values are exact in binary floating point, so the plain equality checks below need no
  // tolerance.
  const SaveView saved{1.5f, -2.5f, 3.0f, true};
  SaveView view;
  // The assertion ends the test on a refused load; the comparisons below would otherwise index
  // lists that were never loaded.
  ASSERT_TRUE(load_world_bytes(twin, kName, stream_of(source, kSaveFormatVersion, &saved), &view));

  EXPECT_TRUE(view.set);
  EXPECT_EQ(view.x, 1.5f);
  EXPECT_EQ(view.y, -2.5f);
  EXPECT_EQ(view.zoom, 3.0f);

  // The twin is indexed by the source's gang count, so both fills must produce the same number of
  // gangs. The trace adds the gang's index to a failure message.
  for (std::size_t g = 0; g < source.gangs.size(); ++g) {
    SCOPED_TRACE(g);
    const GangRecord& s = source.gangs[g];
    const GangRecord& t = twin.gangs[g];
    // "diplo"
    EXPECT_EQ(t.hostility, s.hostility);
    EXPECT_EQ(t.hostility_start, s.hostility_start);
    EXPECT_EQ(t.stance, s.stance);
    EXPECT_EQ(t.ai_profile, s.ai_profile);
    // "ledgers"
    EXPECT_EQ(t.lanes.legal, s.lanes.legal);
    EXPECT_EQ(t.lanes.illegal, s.lanes.illegal);
    EXPECT_EQ(t.lanes.sales, s.lanes.sales);
    EXPECT_EQ(t.lanes.wages, s.lanes.wages);
    EXPECT_EQ(t.lanes.buys, s.lanes.buys);
    EXPECT_EQ(t.lanes.prot, s.lanes.prot);
    EXPECT_EQ(t.lanes.setup, s.lanes.setup);
    EXPECT_EQ(t.lanes.hidden, s.lanes.hidden);
    EXPECT_EQ(t.lanes.budget, s.lanes.budget);
    EXPECT_EQ(t.lanes.pay_level, s.lanes.pay_level);
    EXPECT_EQ(t.hq_cell_x, s.hq_cell_x);
    EXPECT_EQ(t.hq_cell_y, s.hq_cell_y);
    EXPECT_EQ(t.goods.returned, s.goods.returned);
    EXPECT_EQ(t.goods.on_hand, s.goods.on_hand);
    EXPECT_EQ(t.goods.received, s.goods.received);
    EXPECT_EQ(t.goods.unsold, s.goods.unsold);
    EXPECT_EQ(t.goods.surplus, s.goods.surplus);
    EXPECT_EQ(t.goods.delivered, s.goods.delivered);
    // "justice9"
    EXPECT_EQ(t.accountant_id, s.accountant_id);
    EXPECT_EQ(t.lawyer_id, s.lawyer_id);
    EXPECT_EQ(t.car_target, s.car_target);
    EXPECT_EQ(t.specialist_search, s.specialist_search);
    EXPECT_EQ(t.vehicle_count, s.vehicle_count);
    EXPECT_EQ(t.pool_vehicles, s.pool_vehicles);
    EXPECT_EQ(t.stance_weight, s.stance_weight);
  }

  // "crimes" and the case updates of "justice9".
  ASSERT_EQ(twin.justice.cases.size(), source.justice.cases.size());
  // The size assertion above has to stay in front of this loop, because the twin's cases are
  // indexed by the source's count.
  for (std::size_t n = 0; n < source.justice.cases.size(); ++n) {
    SCOPED_TRACE(n);
    const CrimeCase& s = source.justice.cases[n];
    const CrimeCase& t = twin.justice.cases[n];
    EXPECT_EQ(t.id, s.id);
    EXPECT_EQ(t.kind, s.kind);
    EXPECT_EQ(t.stage, s.stage);
    EXPECT_EQ(t.evidence, s.evidence);
    EXPECT_EQ(t.weeks_left, s.weeks_left);
    EXPECT_EQ(t.suspect_gang, s.suspect_gang);
    EXPECT_EQ(t.x, s.x);
    EXPECT_EQ(t.y, s.y);
    EXPECT_EQ(t.list_value, s.list_value);
    EXPECT_EQ(t.witnesses, s.witnesses);
    EXPECT_EQ(t.suspects, s.suspects);
    EXPECT_EQ(t.jurisdiction, s.jurisdiction);
    EXPECT_EQ(t.police_victim, s.police_victim);
    EXPECT_EQ(t.strength, s.strength);
    EXPECT_EQ(t.investigation_length, s.investigation_length);
    EXPECT_EQ(t.judge, s.judge);
    EXPECT_EQ(t.attorney, s.attorney);
    EXPECT_EQ(t.jury, s.jury);
  }
  EXPECT_EQ(twin.weekly_justice_flag, source.weekly_justice_flag);
  EXPECT_EQ(twin.justice.custody, source.justice.custody);
  for (std::size_t g = 0; g < 4; ++g) {
    EXPECT_EQ(twin.justice.pending_charges[g].kind, source.justice.pending_charges[g].kind);
    EXPECT_EQ(twin.justice.pending_charges[g].value, source.justice.pending_charges[g].value);
    EXPECT_EQ(twin.justice.tax_suspicion[g], source.justice.tax_suspicion[g]);
  }
  EXPECT_EQ(twin.justice.next_case_serial, source.justice.next_case_serial);
  // Persons are matched by position in the store: the stream updates entities the twin already
  // has, so both worlds need the same entities in the same order.
  for (std::size_t i = 0; i < source.entities.size(); ++i) {
    const Entity& s = source.entities.entities[i];
    const Entity& t = twin.entities.entities[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(t.wanted, s.wanted);
    EXPECT_EQ(t.captive_flag, s.captive_flag);
    EXPECT_EQ(t.held, s.held);
    EXPECT_EQ(t.muster_state, s.muster_state);
    EXPECT_EQ(t.commander, s.commander);
  }
  EXPECT_EQ(twin.entities.hot_drift(), "");

  // "fire"
  const Cell& s = source.map->cells[test::kFilledFireCell];
  const Cell& t = twin.map->cells[test::kFilledFireCell];
  EXPECT_EQ(t.burnt_bits, s.burnt_bits);
  EXPECT_EQ(t.layer_mask, s.layer_mask);
  EXPECT_EQ(t.location, s.location);
  EXPECT_EQ(t.cut_upper, s.cut_upper);
  EXPECT_EQ(t.cut_ground, s.cut_ground);
  EXPECT_EQ(t.layers, s.layers);
  EXPECT_EQ(t.layer_levels, s.layer_levels);
  EXPECT_EQ(twin.map->cells[6].layers, source.map->cells[6].layers) << "a changed cell's layers";
  ASSERT_EQ(twin.fire.records.size(), source.fire.records.size());
  for (std::size_t n = 0; n < source.fire.records.size(); ++n) {
    const EffectRecord& a = source.fire.records[n];
    const EffectRecord& b = twin.fire.records[n];
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.sub_x, a.sub_x);
    EXPECT_EQ(b.sub_y, a.sub_y);
    EXPECT_EQ(b.lifetime, a.lifetime);
    EXPECT_EQ(b.perpetrator, a.perpetrator);
    EXPECT_EQ(b.sprite_set, a.sprite_set);
    EXPECT_EQ(b.armed, a.armed);
  }

  // "plans"
  EXPECT_EQ(twin.halted, 1);
  EXPECT_EQ(twin.resume_planning, 0) << "only older writers' halted games resume";
  ASSERT_EQ(twin.plan_lists.size(), 4u);
  // Rows are compared by position too, so their order within a gang's plan is part of what must
  // survive the load.
  for (std::size_t g = 0; g < 4; ++g) {
    ASSERT_EQ(twin.plan_lists[g].size(), source.plan_lists[g].size()) << g;
    for (std::size_t n = 0; n < source.plan_lists[g].size(); ++n) {
      const PlannedRow& a = source.plan_lists[g][n];
      const PlannedRow& b = twin.plan_lists[g][n];
      EXPECT_EQ(b.row, a.row);
      EXPECT_EQ(b.order.kind, a.order.kind);
      EXPECT_EQ(b.order.target_x, a.order.target_x);
      EXPECT_EQ(b.order.amount, a.order.amount);
    }
  }

  // Without a view the camera block is one byte and the caller's view stays
  // empty.
  const auto span = test::save_block_span(source, kName, kSaveFormatVersion, "camera");
  // That one byte is what remains when no view is given; the coordinates and the zoom are left out
  // altogether.
  EXPECT_EQ(span.second - span.first, 1u);
  World again;
  test::fill_save_world(again, 1);
  SaveView none;
  ASSERT_TRUE(load_world_bytes(again, kName, stream_of(source), &none));
  EXPECT_FALSE(none.set);
}

// The number after a probe's name is the first version whose stream carries the field. Where two
// more numbers follow, they give the fresh value a load sets when the block is absent, and the
// version from which that applies: a case loaded from version 4 to 8 gets strength -1, because
// cases arrive with 4 but their strength only with 9.
TEST(LedgerBlocks, OlderStreamsKeepWhatTheyLack) {
  const std::vector<test::VersionProbe> probes = {
      {"hostility", 4, [](const World& w) { return w.gangs[1].hostility[2]; }},
      {"case value", 4, [](const World& w) { return w.justice.cases[0].evidence; }},
      {"justice flag", 4, [](const World& w) { return w.weekly_justice_flag; }},
      {"ledger budget", 7, [](const World& w) { return w.gangs[2].lanes.budget; }},
      {"ledger index", 7, [](const World& w) { return w.gangs[2].hq_cell_x; }},
      {"fire cell", 8, [](const World& w) { return w.map->cells[test::kFilledFireCell].location; }},
      {"fire record", 8, [](const World& w) { return w.fire.records[0].lifetime; }},
      {"case strength", 9, [](const World& w) { return w.justice.cases[0].strength; }, -1, 4},
      {"custody", 9, [](const World& w) { return w.justice.custody[0].person; }},
      {"serial counter", 9, [](const World& w) { return w.justice.next_case_serial; }},
      {"commander", 9, [](const World& w) { return w.entities.entities[3].commander; }},
      {"car target", 9, [](const World& w) { return w.gangs[3].car_target; }},
      {"halted", 12, [](const World& w) { return w.halted; }, 0, 1},
      {"plan rows", 12, [](const World& w) { return static_cast<std::int64_t>(w.plan_lists[0].size()); }, 0, 1},
  };
  World source;
  fill_source(source);
  const SaveView saved{1.0f, 2.0f, 3.0f, true};
  // The versions stand on both sides of the thresholds: 3 and 6 around 4 and 5, then 6 and 7, 7
  // and 8, 8 and 11 around 9, 11 and 12, and 13 and 114 around the end of the resume rule. A new
  // threshold needs a version on either side here.
  test::expect_versions(source, {2, 3, 6, 7, 8, 11, 12, 13, 114}, probes, &saved,
                        [](std::uint32_t version, const World& twin, const SaveView& view) {
                          EXPECT_EQ(view.set, version >= 5) << version;
                          // The source is halted, so a stream that carries the halt but is older
                          // than 114 asks for planning to resume: 12 and 13 give 1, while 11 has
                          // no halt to load and 114 gives 0.
                          EXPECT_EQ(twin.resume_planning, version >= 12 && version < 114 ? 1 : 0) << version;
                          EXPECT_EQ(twin.plan_lists.size(), 4u) << version;
                        });
}

TEST(LedgerBlocks, OneChangedFieldMovesOnlyItsBlock) {
  // Adding 1 guarantees a change whatever value the fixture holds. Each row must touch a field
  // stored in the named block alone, or a second block would move with it.
  test::expect_only_block_moves({
      {"diplo", [](World& w) { w.gangs[3].ai_profile.aggression += 1; }},
      {"crimes", [](World& w) { w.justice.cases[1].list_value += 1; }},
      {"ledgers", [](World& w) { w.gangs[1].goods.delivered += 1; }},
      {"fire", [](World& w) { w.map->cells[test::kFilledFireCell].cut_ground += 1; }},
      {"justice9", [](World& w) { w.justice.tax_suspicion[3] += 1; }},
      {"plans", [](World& w) { w.plan_lists[2][0].order.amount += 1; }},
  });
}

// Offsets of the filled world's stream, walked the way the reader walks it.
struct Offsets {
  std::size_t crimes = 0;
  std::size_t fire_count = 0;   // the fire list's count
  std::size_t fire_cells = 0;
  std::size_t justice = 0;
  std::size_t custody = 0;      // the custody count
  std::size_t persons = 0;      // the first person's record
  std::size_t staff = 0;        // the first gang's accountant
  std::size_t plans = 0;
};

// The world must be the one the stream was written from, since the custody and entity counts are
// taken from it and not from the bytes.
Offsets offsets_of(const World& world, const std::vector<std::uint8_t>& s) {
  Offsets o;
  o.crimes = test::block_test_start(world, "crimes");
  o.fire_cells = test::block_test_start(world, "fire");
  o.justice = test::block_test_start(world, "justice9");
  o.plans = test::block_test_start(world, "plans");
  // The reader starts at the block, so its position is relative and has to be added to the block's
  // start afterwards.
  SaveReader fire(s.data() + o.fire_cells, s.size() - o.fire_cells);
  for (std::uint32_t n = fire.u32(); n > 0; --n) {
    fire.u32();
    for (int b = 0; b < 8; ++b) fire.u8();
    // A cell record is a 4-byte index, 8 single bytes, a count byte and 3 bytes per counted layer:
    // with a count of 2 it takes 4 + 8 + 1 + 6 = 19 bytes. The count is read once, in the loop's
    // initialiser.
    for (std::uint32_t l = fire.u8() * 3u; l > 0; --l) fire.u8();
  }
  o.fire_count = o.fire_cells + fire.position();
  SaveReader j(s.data() + o.justice, s.size() - o.justice);
  for (std::uint32_t n = j.u32(); n > 0; --n) {
    // A case update has 22 fixed bytes, the jury's length, 4 bytes per juror and 8 closing bytes.
    // Judge and attorney are the last two ids of the 22, which puts them at 18 and 22 from the
    // block's start once the 4-byte case count is added, and the jury length at 26.
    for (int b = 0; b < 22; ++b) j.u8();
    for (std::uint32_t l = j.u32(); l > 0; --l) j.u32();
    for (int b = 0; b < 8; ++b) j.u8();
  }
  o.custody = o.justice + j.position();
  // Skips the 4-byte custody count, 8 bytes per custody entry and 48 fixed bytes. With one entry
  // the first person stands 4 + 8 + 48 = 60 bytes after the custody count's start.
  o.persons = o.custody + 4 + 8 * world.justice.custody.size() + 8 + 4 * 9 + 4;
  // A person's record is 11 bytes and ends with the commander's 4-byte id at offset 7. The gangs'
  // staff ids follow the last person directly.
  o.staff = o.persons + 11 * world.entities.size();
  return o;
}

TEST(LedgerBlocks, CapsAndCheckedValues) {
  World source;
  fill_source(source);
  const std::vector<std::uint8_t> good = stream_of(source);
  const Offsets o = offsets_of(source, good);
  // The columns are label, offset, value, whether a single byte is patched instead of four, and
  // whether the load must succeed. The filled world has 6 entities with ids from 1, so 6 is the
  // last accepted id and 7 the first refused. It has 100 cells, so a count of 101 and an index of
  // 100 both fail.
  const std::vector<test::BlockPatch> patches = {
      {"witnesses 65", o.crimes + 30, 65, false, false},
      {"witness past the store", o.crimes + 34, 7, false, false},
      {"suspects 65", o.crimes + 42, 65, false, false},
      {"suspect past the store", o.crimes + 46, 7, false, false},
      {"judge past the store", o.justice + 18, 7, false, false},
      {"attorney, the last entity", o.justice + 22, 6, false, true},
      {"jury 17", o.justice + 26, 17, false, false},
      {"juror past the store", o.justice + 30, 7, false, false},
      {"fire cells past the cells", o.fire_cells, 101, false, false},
      {"fire cell index", o.fire_cells + 4, 100, false, false},
      {"fire perpetrator past the store", o.fire_count + 15, 7, false, false},
      {"fire perpetrator -1", o.fire_count + 15, 0xFFFFFFFFu, false, false},
      {"custody person past the store", o.custody + 4, 7, false, false},
      {"commander past the store", o.persons + 7, 7, false, false},
      {"accountant past the store", o.staff, 7, false, false},
      {"lawyer, the last entity", o.staff + 4, 6, false, true},
      {"plan member past the store", o.plans + 9, 7, false, false},
      {"order kind 44", o.plans + 13, 44, true, false},
      {"order kind 43", o.plans + 13, 43, true, true},
  };
  test::expect_patched_loads(good, patches);
  // The offsets are the fields': a patched value that loads lands there.
  std::vector<std::uint8_t> s = good;
  // All three patches share one stream, and each uses a value the table above accepts, so the load
  // succeeds and the fields can be read back.
  test::patch_save_u32(s, o.persons + 7, 6);
  test::patch_save_byte(s, o.plans + 13, 43);
  test::patch_save_u32(s, o.staff + 4, 6);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, s));
  EXPECT_EQ(twin.entities.entities[0].commander, 6u);
  EXPECT_EQ(twin.gangs[0].lawyer_id, 6u);
  EXPECT_EQ(twin.plan_lists[0][0].order.kind, 43);

  // The gang count of the plans: 1000 gangs load (rows of gangs the world
  // lacks are dropped), 1001 are refused.
  for (const std::uint32_t gangs : {1000u, 1001u}) {
    // Builds a whole "plans" block by hand: one leading byte, the gang count with its low byte
    // first, then a 4-byte row count of 0 per gang. For 1000 gangs that is 1 + 4 + 4000 = 4005
    // bytes.
    std::vector<std::uint8_t> bytes = {0};
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(gangs >> (8 * b)));
    bytes.resize(bytes.size() + 4 * static_cast<std::size_t>(gangs), 0);
    std::vector<std::uint8_t> spliced = good;
    // The span is measured on the unchanged source, so it fits only a fresh copy of the good
    // stream; splicing twice into the same bytes would miss the block.
    test::splice_save_block(spliced, test::save_block_span(source, kName, kSaveFormatVersion, "plans"), bytes);
    if (gangs == 1000) {
      World target;
      test::fill_save_world(target, 1);
      EXPECT_TRUE(load_world_bytes(target, kName, spliced));
      EXPECT_EQ(target.plan_lists.size(), 4u);
    } else {
      test::expect_refused_load(spliced, "plan gangs 1001");
    }
  }

  // The per-entity records come near the stream's end: a store far larger
  // than the rest of the stream still loads.
  {
    World many;
    fill_source(many);
    World target;
    test::fill_save_world(target, 1);
    for (int n = 0; n < 3000; ++n) {
      // Both stores grow by the same number, keeping the entity counts of stream and target equal.
      many.entities.append(Entity{});
      target.entities.append(Entity{});
    }
    EXPECT_TRUE(load_world_bytes(target, kName, stream_of(many)));
  }

  // Caps the world itself reaches.
  struct Filled {
    const char* what;
    std::function<void(World&)> fill;
    bool accepted;
  };
  const auto cases = [](std::size_t n) {
    // The count is captured by value because the returned function runs long after this call has
    // ended. Ids run from 1 to n, so no case has id 0 and none repeats.
    return [n](World& w) {
      w.justice.cases.resize(n);
      for (std::size_t k = 0; k < n; ++k) w.justice.cases[k].id = static_cast<std::uint32_t>(k + 1);
    };
  };
  // The lists with a cap of 100000 or 4096 are tried at the cap and one above it. Witnesses and
  // jury appear only at their caps of 64 and 16, since 65 and 17 are refused in the patch table.
  // Their entries repeat one live id, which shows that duplicates load.
  const Filled filled[] = {
      {"cases 100000", cases(100000), true},
      {"cases 100001", cases(100001), false},
      {"witnesses 64", [](World& w) { w.justice.cases[0].witnesses.assign(64, 3); }, true},
      {"jury 16", [](World& w) { w.justice.cases[0].jury.assign(16, 2); }, true},
      {"custody 100000", [](World& w) { w.justice.custody.assign(100000, {1, 11}); }, true},
      {"custody 100001", [](World& w) { w.justice.custody.assign(100001, {1, 11}); }, false},
      {"fires 4096", [](World& w) { w.fire.records.resize(4096); }, true},
      {"fires 4097", [](World& w) { w.fire.records.resize(4097); }, false},
      {"plan rows 100000", [](World& w) { w.plan_lists[1].resize(100000); }, true},
      {"plan rows 100001", [](World& w) { w.plan_lists[1].resize(100001); }, false},
  };
  for (const Filled& f : filled) {
    // A new world for each row keeps one oversized list from carrying over into the next case.
    World big;
    fill_source(big);
    f.fill(big);
    test::expect_load(big, f.accepted, f.what);
  }
}

}  // namespace
}  // namespace vyr::core
