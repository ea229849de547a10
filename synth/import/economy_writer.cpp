/*
 * Writes an economy out as section bytes and supplies a sample to write. The row count and header
 * come first, then the rows, column tables, byte lists and business records, and last the main
 * table behind its own dimensions. Dialect 1 adds text fields around rows and business records and
 * changes nothing else. Bytes of 0xCC and 0xEE fill positions that take no value from the economy.
 */
#include "synth/import/economy_writer.h"

#include <utility>

namespace vyr::test {
namespace {

// Each field is a length byte of 3 and three letters, the first moving on with k: abc, bbc, cbc.
void texts(ByteWriter& w, int n) {
  for (int k = 0; k < n; ++k) w.u8(3).u8('a' + k).u8('b').u8('c');
}

}  // namespace

Bytes write_economy_section(const data::OriginalEconomy& e, std::uint8_t dialect) {
  const std::uint32_t rows = static_cast<std::uint32_t>(e.table.size());
  // The first row sets the column count; an empty table gives 0 by 0.
  const std::uint32_t cols = rows ? static_cast<std::uint32_t>(e.table[0].size()) : 0;
  return write_economy_section(e, dialect, rows, cols);
}

Bytes write_economy_section(const data::OriginalEconomy& e, std::uint8_t dialect, std::uint32_t rows,
                            std::uint32_t cols) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(e.rows.size()));
  for (int half = 0; half < 2; ++half) {
    std::array<std::int32_t, 8> h{};
    for (std::size_t k = 0; k < 8; ++k) h[k] = e.header[static_cast<std::size_t>(half) * 8 + k];
    // Entries 3 and 4 of each half trade places in the stored order: the sample's 10 to 17 goes
    // out as 10 11 12 14 13 15 16 17.
    std::swap(h[3], h[4]);
    for (std::int32_t v : h) w.i32(v);
  }
  w.fill(32, 0xCC);
  for (const data::OriginalEconomyRow& r : e.rows) {
    if (dialect == 1) texts(w, 1);
    const auto& v = r.values;
    // v[4] alone takes 16 bits; the others keep their low byte. v[18] goes out right after v[14],
    // ahead of v[15] to v[17].
    w.u8(v[0]).u8(0xEE).u8(v[1]).u8(v[2]).u8(v[3]).u16(v[4]);
    for (int k = 5; k <= 9; ++k) w.u8(v[static_cast<std::size_t>(k)]);
    w.u8(0xEE).u8(v[10]).u8(v[11]).u8(v[12]).u8(v[13]).fill(6, 0xEE).u8(v[14]).u8(v[18]);
    for (std::int32_t a : r.amounts) w.i32(a);
    for (std::int16_t o : r.offsets) w.i16(o);
    w.fill(8, 0xEE).u8(v[15]).u8(v[16]).u8(v[17]).fill(4, 0xEE).u8(r.byte0).u8(r.byte1);
    if (dialect == 1) texts(w, 5);
  }
  w.fill(4, 0xCC).u8(e.percentage);
  for (const auto& table : e.column_tables) {
    // The first column's length is stored for all 16 columns, so shorter ones are padded with 0
    // and longer ones cut.
    const std::size_t n = table.empty() ? 0 : table[0].size();
    w.u8(static_cast<unsigned>(n));
    for (std::size_t c = 0; c < 16; ++c)
      for (std::size_t k = 0; k < n; ++k) w.i16(c < table.size() && k < table[c].size() ? table[c][k] : 0);
  }
  w.u8(static_cast<unsigned>(e.byte_list.size()));
  for (std::int32_t b : e.byte_list) w.u8(static_cast<unsigned>(b));
  for (std::uint8_t b : e.five_bytes) w.u8(b);
  for (const data::OriginalBusinessRecord& b : e.business_records) {
    if (dialect == 1) texts(w, 1);
    for (std::int32_t v : b.values) w.u8(static_cast<unsigned>(v));
    for (std::int16_t o : b.offsets) w.i16(o);
    w.u16(static_cast<unsigned>(b.late_values[0])).u16(static_cast<unsigned>(b.late_values[1]));
    for (std::size_t k = 2; k < 7; ++k) w.u8(static_cast<unsigned>(b.late_values[k]));
    if (dialect == 1) texts(w, 5);
  }
  w.u32(rows).u32(cols);
  // Column by column: the sample's table goes out as 1 3 -5 2 4 6. Cells beyond the table get r *
  // 1000 + c, so row 3, column 1 is 3001.
  for (std::uint32_t c = 0; c < cols; ++c)
    for (std::uint32_t r = 0; r < rows; ++r)
      w.i32(r < e.table.size() && c < e.table[r].size() ? e.table[r][c] : static_cast<std::int32_t>(r * 1000 + c));
  return w.take();
}

data::OriginalEconomy sample_economy(std::size_t row_count) {
  data::OriginalEconomy e;
  for (std::size_t r = 0; r < row_count; ++r) {
    data::OriginalEconomyRow row;
    for (std::size_t k = 0; k < 19; ++k) row.values[k] = static_cast<std::int32_t>((r * 19 + k) % 250);
    // Too large for one byte, so a reader that took only one would return a different value.
    row.values[4] = static_cast<std::int32_t>(1000 + r);
    for (std::size_t k = 0; k < 6; ++k) row.amounts[k] = static_cast<std::int32_t>(r * 100 + k) - 50;
    for (std::size_t k = 0; k < 4; ++k) row.offsets[k] = static_cast<std::int16_t>(-static_cast<int>(k) - 1);
    row.byte0 = static_cast<std::uint8_t>(r);
    row.byte1 = 200;
    e.rows.push_back(row);
  }
  e.percentage = 95;
  for (std::size_t k = 0; k < 16; ++k) e.header[k] = static_cast<std::int32_t>(10 + k);
  for (std::size_t t = 0; t < 3; ++t) {
    e.column_tables[t].assign(16, {});
    for (std::size_t c = 0; c < 16; ++c)
      for (std::size_t k = 0; k < t + 1; ++k) e.column_tables[t][c].push_back(static_cast<std::int32_t>(c * 10 + k) - 20);
  }
  e.byte_list = {1, 2, 250};
  e.five_bytes = {5, 4, 3, 2, 1};
  for (int b = 0; b < 15; ++b) {
    data::OriginalBusinessRecord rec;
    for (std::size_t k = 0; k < 15; ++k) rec.values[k] = static_cast<std::int32_t>(b * 15 + k) % 256;
    for (std::size_t k = 0; k < 8; ++k) rec.offsets[k] = static_cast<std::int16_t>(b - static_cast<int>(k));
    rec.late_values = {40000 + b, 3000 + b, 1, 2, 3, 4, b};
    e.business_records.push_back(rec);
  }
  e.table = {{1, 2}, {3, 4}, {-5, 6}};
  e.valid = true;
  return e;
}

}  // namespace vyr::test
