/*
 * Turns the economy payload into an OriginalEconomy and copies that by position into the model the
 * game works with. The parser is one forward pass over a single reader, so the order of the reads
 * is the file format, and each skip keeps the later fields aligned. A failed read shows in the
 * reader's ok flag, tested at intervals rather than after each field. The valid flag is set only
 * once the payload has been used up exactly, and make_economy_model refuses anything without it.
 */
#include "data/import/economy_section.h"

#include <utility>

#include "data/import/save_reader.h"

namespace vyr::data {
namespace {

// The length byte is read first, as the argument, and skip then passes over that many bytes.
void skip_text(OriginalSaveReader& in) { in.skip(in.read_u8()); }

void skip_texts(OriginalSaveReader& in, int n) {
  for (int k = 0; k < n && in.ok; ++k) skip_text(in);
}

// Reads 74 bytes, the row size that the parser's size test relies on. The places in values are not
// in file order: value 18 follows value 14, and values 15 to 17 come after the offsets.
OriginalEconomyRow read_row(OriginalSaveReader& in) {
  OriginalEconomyRow r;
  auto& v = r.values;
  v[0] = in.read_u8();
  in.skip(1);
  v[1] = in.read_u8();
  v[2] = in.read_u8();
  v[3] = in.read_u8();
  v[4] = in.read_u16();
  for (int k = 5; k <= 9; ++k) v[static_cast<std::size_t>(k)] = in.read_u8();
  in.skip(1);
  v[10] = in.read_u8();
  v[11] = in.read_u8();
  v[12] = in.read_u8();
  v[13] = in.read_u8();
  in.skip(6);
  v[14] = in.read_u8();
  v[18] = in.read_u8();
  for (auto& a : r.amounts) a = in.read_i32();
  for (auto& o : r.offsets) o = in.read_i16();
  in.skip(8);
  v[15] = in.read_u8();
  v[16] = in.read_u8();
  v[17] = in.read_u8();
  in.skip(4);
  r.byte0 = in.read_u8();
  r.byte1 = in.read_u8();
  return r;
}

// Takes 40 bytes: 15 single bytes, eight 16-bit offsets, two 16-bit values and five more bytes.
OriginalBusinessRecord read_business(OriginalSaveReader& in) {
  OriginalBusinessRecord b;
  for (auto& v : b.values) v = in.read_u8();
  for (auto& o : b.offsets) o = in.read_i16();
  b.late_values[0] = in.read_u16();
  b.late_values[1] = in.read_u16();
  for (std::size_t k = 2; k < 7; ++k) b.late_values[k] = in.read_u8();
  return b;
}

}  // namespace

OriginalEconomy parse_economy_section(std::span<const std::uint8_t> payload, std::uint8_t dialect) {
  OriginalSaveReader in(payload.data(), payload.size(), dialect);
  OriginalEconomy e;
  const std::uint32_t row_count = in.read_u32();
  if (!in.ok || row_count < 1 || row_count > kEconomyMaxRows) return {};
  for (int half = 0; half < 2; ++half) {
    std::array<std::int32_t, 8> h{};
    for (auto& v : h) v = in.read_i32();
    // The file holds these two the other way round. make_economy_model counts on the exchanged
    // order when it takes header 3 as the first whole row and header 4 as the end; in the second
    // half the swap affects header 11 and 12, which become special types 1 and 2.
    std::swap(h[3], h[4]);
    for (std::size_t k = 0; k < 8; ++k) e.header[static_cast<std::size_t>(half) * 8 + k] = h[k];
  }
  in.skip(32);
  // A row is at least 74 bytes, so nothing is reserved that the payload
  // cannot hold.
  if (!in.ok || static_cast<std::uint64_t>(row_count) * 74 > in.remaining()) return {};
  e.rows.reserve(row_count);
  for (std::uint32_t r = 0; r < row_count; ++r) {
    // Dialect 1 puts one text before each row and five after it. They must be passed over even
    // though nothing of them is kept, or the next row would start at the wrong byte.
    if (dialect == 1) skip_text(in);
    e.rows.push_back(read_row(in));
    if (dialect == 1) skip_texts(in, 5);
    // Testing inside the loop ends it at the first row that runs out of data instead of pushing
    // the remaining rows.
    if (!in.ok) return {};
  }
  in.skip(4);
  e.percentage = in.read_u8();
  for (auto& table : e.column_tables) {
    // One count byte serves all 16 columns of a table, so the three tables hold at most 3 * 16 *
    // 255 = 12240 values even when the reads fail before the next test of ok.
    const std::uint8_t n = in.read_u8();
    table.assign(16, {});
    for (auto& column : table) {
      column.reserve(n);
      for (std::uint8_t k = 0; k < n; ++k) column.push_back(in.read_i16());
    }
  }
  const std::uint8_t list = in.read_u8();
  for (std::uint8_t k = 0; k < list; ++k) e.byte_list.push_back(in.read_u8());
  for (auto& b : e.five_bytes) b = in.read_u8();
  if (!in.ok) return {};
  for (int b = 0; b < 15; ++b) {
    if (dialect == 1) skip_text(in);
    e.business_records.push_back(read_business(in));
    if (dialect == 1) skip_texts(in, 5);
  }
  const std::int32_t rows = in.read_i32();
  const std::int32_t cols = in.read_i32();
  // The signs are tested before the casts to unsigned, and the product is taken in 64 bits. Both
  // sides can be within the limit and still be refused together: 2000 by 1000 is 2000000, above
  // 1048576.
  if (!in.ok || rows < 0 || cols < 0 || static_cast<std::uint32_t>(rows) > kEconomyMaxTable ||
      static_cast<std::uint32_t>(cols) > kEconomyMaxTable ||
      static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) > kEconomyMaxTable)
    return {};
  // The table is built only once its bytes are known to be there.
  if (static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) * 4 != in.remaining()) return {};
  e.table.assign(static_cast<std::size_t>(rows), std::vector<std::int32_t>(static_cast<std::size_t>(cols), 0));
  // The file stores the table column by column while memory is indexed by row first: with 2 rows
  // and 3 columns the second value read goes to table[1][0], the third to table[0][1].
  for (std::int32_t c = 0; c < cols; ++c)
    for (std::int32_t r = 0; r < rows; ++r) e.table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = in.read_i32();
  if (!in.finished()) return {};
  e.valid = true;
  return e;
}

std::unique_ptr<core::EconomyModel> make_economy_model(const OriginalEconomy& e) {
  if (!e.valid) return nullptr;
  auto m = std::make_unique<core::EconomyModel>();
  for (const OriginalEconomyRow& r : e.rows) {
    core::EconomyModel::SiteRow s;
    // The order of this list is the whole mapping: entries 0 to 18 take the values and 19 to 24
    // the amounts, so amounts[0] lands in demand. The assertion below checks the length only;
    // swapping two entries would still compile and exchange their figures.
    std::int32_t* const fields[] = {&s.income_column, &s.lowest_level, &s.highest_level, &s.works_weeks,
                                    &s.base_value,    &s.cost_column,  &s.base,          &s.production,
                                    &s.business_number, &s.shape,      &s.running_cost,  &s.service,
                                    &s.income_addend, &s.reference,    &s.capacity,      &s.liquor,
                                    &s.stolen,        &s.counterfeit,  &s.market_group,  &s.demand,
                                    &s.band_low,      &s.band_high,    &s.saturation,    &s.capacity_base,
                                    &s.setup_cost};
    static_assert(std::size(fields) == 19 + 6);
    for (std::size_t k = 0; k < 19; ++k) *fields[k] = r.values[k];
    for (std::size_t k = 0; k < 6; ++k) *fields[19 + k] = r.amounts[k];
    // The 16 bits are passed on as unsigned, so an offset read as -1 arrives as 65535. last_move
    // below goes the other way, a byte of 255 becoming -1.
    for (std::size_t g = 0; g < 4; ++g) s.scale_step[g] = static_cast<std::uint16_t>(r.offsets[g]);
    s.trend = r.byte0;
    s.last_move = static_cast<std::int8_t>(r.byte1);
    m->site_rows.push_back(s);
  }
  for (const OriginalBusinessRecord& b : e.business_records) {
    core::EconomyModel::BusinessRow r;
    std::int32_t* const fields[] = {&r.income_column, &r.share_column, &r.lowest_level,
                                    &r.highest_level, &r.setup_weeks,  &r.running_cost,
                                    &r.income_addend, &r.cost_column,  &r.production_cap};
    for (std::size_t k = 0; k < 9; ++k) *fields[k] = b.values[k];
    for (std::size_t k = 0; k < 6; ++k) r.figures[k] = b.values[9 + k];
    for (std::size_t g = 0; g < 4; ++g) r.counts[g] = static_cast<std::uint16_t>(b.offsets[g]);
    r.spare = {b.offsets[4], b.offsets[5]};
    r.figure_13 = b.late_values[0];
    r.saturation = b.late_values[1];
    for (std::size_t k = 0; k < 5; ++k) r.tail[k] = b.late_values[2 + k];
    m->business_rows.push_back(r);
  }
  m->economy_percent = e.percentage;
  const auto& h = e.header;
  m->single_row_count = h[0];
  m->whole_row_count = h[1];
  m->first_single_row = h[2];
  m->first_whole_row = h[3];
  m->end_whole_rows = h[4];
  m->outside_row = h[5];
  m->warehouse_row = h[6];
  m->first_soup_kitchen_row = h[7];
  m->first_city_row = h[8];
  m->block9_row = h[9];
  for (std::size_t k = 0; k < 6; ++k) m->special_types[k] = h[10 + k];
  core::IntRows* const tables[] = {&m->cost_table, &m->income_table, &m->land_table};
  for (std::size_t t = 0; t < 3; ++t) *tables[t] = e.column_tables[t];
  m->scale_table = e.byte_list;
  m->share_table = e.table;
  return m;
}

}  // namespace vyr::data
