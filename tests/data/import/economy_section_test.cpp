/*
 * Checks the parser of the economy section and the step that turns its result into the world's
 * economy model. Sample data is written to bytes in one of two dialects, sometimes patched by
 * hand, and parsed back; the caller must name the same dialect for both directions. The parser
 * reports refusal through the valid flag, not an exception, and the tests expect a refused result
 * to hold no rows, tables or business records. Model building relies on that flag and returns null
 * when it is unset.
 */
#include <gtest/gtest.h>

#include "data/import/economy_section.h"
#include "synth/import/economy_writer.h"

namespace vyr {
namespace {

using test::Bytes;

// The ASSERT lines guard the indexing that follows, but they return only from this helper; the
// calling test carries on after a failure here.
void expect_same(const data::OriginalEconomy& got, const data::OriginalEconomy& want) {
  ASSERT_TRUE(got.valid);
  ASSERT_EQ(got.rows.size(), want.rows.size());
  for (std::size_t r = 0; r < want.rows.size(); ++r) {
    EXPECT_EQ(got.rows[r].values, want.rows[r].values) << r;
    EXPECT_EQ(got.rows[r].amounts, want.rows[r].amounts) << r;
    EXPECT_EQ(got.rows[r].offsets, want.rows[r].offsets) << r;
    EXPECT_EQ(got.rows[r].byte0, want.rows[r].byte0);
    EXPECT_EQ(got.rows[r].byte1, want.rows[r].byte1);
  }
  EXPECT_EQ(got.percentage, want.percentage);
  EXPECT_EQ(got.header, want.header);
  for (std::size_t t = 0; t < 3; ++t) EXPECT_EQ(got.column_tables[t], want.column_tables[t]) << t;
  EXPECT_EQ(got.byte_list, want.byte_list);
  EXPECT_EQ(got.five_bytes, want.five_bytes);
  ASSERT_EQ(got.business_records.size(), 15u);
  for (std::size_t b = 0; b < 15; ++b) {
    EXPECT_EQ(got.business_records[b].values, want.business_records[b].values) << b;
    EXPECT_EQ(got.business_records[b].offsets, want.business_records[b].offsets) << b;
    EXPECT_EQ(got.business_records[b].late_values, want.business_records[b].late_values) << b;
  }
  EXPECT_EQ(got.table, want.table);
}

TEST(EconomySection, BothDialectsReadBackWhatWasWritten) {
  const data::OriginalEconomy want = test::sample_economy();
  for (std::uint8_t dialect : {0, 1}) {
    SCOPED_TRACE(dialect);
    // The dialect is passed to the writer and again to the parser. The payload itself is not asked
    // which one it uses, hence the cross-reading checks below.
    expect_same(data::parse_economy_section(test::write_economy_section(want, dialect), dialect), want);
  }
  // The sections differ, and each read in the other dialect fails.
  const Bytes d0 = test::write_economy_section(want, 0);
  const Bytes d1 = test::write_economy_section(want, 1);
  EXPECT_NE(d0.size(), d1.size());
  EXPECT_FALSE(data::parse_economy_section(d1, 0).valid);
  EXPECT_FALSE(data::parse_economy_section(d0, 1).valid);
}

TEST(EconomySection, HeaderHalvesExchangeValuesThreeAndFour) {
  data::OriginalEconomy e = test::sample_economy(1);
  const Bytes b = test::write_economy_section(e, 0);
  // The header as stored: A = 10..17 and B = 18..25 after the row count.
  test::ByteWriter stored;
  stored.u32(1);
  for (int v = 10; v < 26; ++v) stored.i32(v);
  Bytes patched = b;
  std::copy(stored.data().begin(), stored.data().end(), patched.begin());
  const data::OriginalEconomy got = data::parse_economy_section(patched, 0);
  ASSERT_TRUE(got.valid);
  // Counting from 0, places 3 and 4 of each half of eight trade positions: stored 13, 14 are read
  // as 14, 13, and stored 21, 22 as 22, 21. The other values stay in place.
  const std::array<std::int32_t, 16> want{10, 11, 12, 14, 13, 15, 16, 17, 18, 19, 20, 22, 21, 23, 24, 25};
  EXPECT_EQ(got.header, want);
}

TEST(EconomySection, CountsAndLengthsRefuseOrAccept) {
  data::OriginalEconomy e = test::sample_economy(1);
  struct Case {
    const char* name;
    Bytes bytes;
    bool valid;
  };
  Bytes zero_rows = test::write_economy_section(e, 0);
  // The sample has one row, so clearing the lowest byte of the little-endian count makes it 0.
  zero_rows[0] = 0;
  Bytes many_rows = test::write_economy_section(e, 0);
  many_rows[0] = 0x01;
  // Bytes 0x01 0x10 read as 0x1001, which is 4097.
  many_rows[1] = 0x10;  // 4097
  Bytes trailing = test::write_economy_section(e, 0);
  trailing.push_back(0);
  Bytes cut = test::write_economy_section(e, 0);
  cut.pop_back();
  // The limits are tested from both sides: a table of 1024 by 1024 passes and one more column is
  // refused, while an empty table is valid. The section must also be consumed exactly, so one byte
  // too many fails just like one too few.
  const std::vector<Case> cases = {
      {"row count 0", zero_rows, false},
      {"row count 4097", many_rows, false},
      {"R 1024, C 1024", test::write_economy_section(e, 0, 1024, 1024), true},
      {"R 1024, C 1025", test::write_economy_section(e, 0, 1024, 1025), false},
      {"R 0, C 0", test::write_economy_section(e, 0, 0, 0), true},
      {"one trailing byte", trailing, false},
      {"one byte short", cut, false},
      {"empty", Bytes{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const data::OriginalEconomy got = data::parse_economy_section(c.bytes, 0);
    EXPECT_EQ(got.valid, c.valid);
    // A refusal may come late, at a trailing byte after everything was read, yet no partly filled
    // result may remain.
    if (!c.valid) {
      EXPECT_TRUE(got.rows.empty());
      EXPECT_TRUE(got.table.empty());
      EXPECT_TRUE(got.business_records.empty());
    }
  }
  const data::OriginalEconomy big = data::parse_economy_section(test::write_economy_section(e, 0, 1024, 1024), 0);
  ASSERT_EQ(big.table.size(), 1024u);
  EXPECT_EQ(big.table[7][9], 7 * 1000 + 9);  // entry c of row r lies in group c
}

TEST(EconomySection, TableSizeClaimedPastThePayloadReservesNothing) {
  // R x C within the cap but far more than the bytes behind it.
  Bytes b = test::write_economy_section(test::sample_economy(1), 0, 0, 0);
  // The table closes the section, so with R = C = 0 the last eight bytes are its two counts. They
  // are replaced by 1024 and 1024 with no entries behind them.
  b.resize(b.size() - 8);
  test::ByteWriter rc;
  rc.u32(1024).u32(1024);
  b.insert(b.end(), rc.data().begin(), rc.data().end());
  EXPECT_FALSE(data::parse_economy_section(b, 0).valid);
}

TEST(EconomySection, BecomesTheWorldsModelOnlyWhenValid) {
  const data::OriginalEconomy e =
      data::parse_economy_section(test::write_economy_section(test::sample_economy(2), 1), 1);
  const auto m = data::make_economy_model(e);
  // Stops the test here on null, since everything below dereferences the model.
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->site_rows.size(), 2u);
  // The last site row, and below the last business row, are checked, with the size assertions
  // keeping both indexes in range.
  const auto& s = m->site_rows[1];
  EXPECT_EQ(s.income_column, e.rows[1].values[0]);
  EXPECT_EQ(s.base_value, 1001);  // value 4, the row's 16-bit value
  EXPECT_EQ(s.counterfeit, e.rows[1].values[17]);
  EXPECT_EQ(s.market_group, e.rows[1].values[18]);
  EXPECT_EQ(s.demand, e.rows[1].amounts[0]);
  EXPECT_EQ(s.setup_cost, e.rows[1].amounts[5]);
  // Signedness matters here: this step is expected as 65532, not -4, while last_move below must
  // come out negative.
  EXPECT_EQ(s.scale_step[3], 0xFFFC);
  EXPECT_EQ(s.trend, 1);
  EXPECT_EQ(s.last_move, -56);
  ASSERT_EQ(m->business_rows.size(), 15u);
  EXPECT_EQ(m->business_rows[14].production_cap, e.business_records[14].values[8]);
  EXPECT_EQ(m->business_rows[14].figures[5], e.business_records[14].values[14]);
  EXPECT_EQ(m->business_rows[14].counts[0], 14);
  EXPECT_EQ(m->business_rows[14].figure_13, 40014);
  EXPECT_EQ(m->business_rows[14].saturation, 3014);
  EXPECT_EQ(m->business_rows[14].tail[4], 14);
  EXPECT_EQ(m->economy_percent, 95);
  EXPECT_EQ(m->single_row_count, 10);
  EXPECT_EQ(m->first_whole_row, 13);  // stored value 4 of header A
  EXPECT_EQ(m->end_whole_rows, 14);
  EXPECT_EQ(m->special_types[5], 25);
  ASSERT_EQ(m->cost_table.size(), 16u);  // one row per quality row
  // Whole vectors are compared here and below, so the length of a row is checked along with its
  // values.
  EXPECT_EQ(m->cost_table[15], (std::vector<std::int32_t>{130}));
  EXPECT_EQ(m->land_table[2], (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(m->scale_table, (std::vector<std::int32_t>{1, 2, 250}));
  EXPECT_EQ(m->share_table, e.table);
  // The four bytes declare one row and then end. Parsing fails, and the invalid result must give
  // no model.
  EXPECT_EQ(data::make_economy_model(data::parse_economy_section(test::Bytes{1, 0, 0, 0}, 0)), nullptr);
}

}  // namespace
}  // namespace vyr
