// The blocks "biz" (the businesses of the city), "econ" (the market rows of
// the economics tables), "pool_hist" (the hire register's size, the weekly
// history, the gang-pair stances and the gangs' weekly figures), "premises"
// (the premises records of the cells) and "churn" (the cells whose premises
// were set up, built or razed).
#include <algorithm>

#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// The reader refuses a stream that claims more weeks than this before it reserves room for them.
constexpr std::uint32_t kMaxHistory = 100000;
// Cash values kept per week: the writer cuts a longer list to this length, while the reader
// refuses the stream.
constexpr std::uint32_t kMaxHistorySeries = 64;
// The saved figures are the first six of a gang's armoury row. The number must match the width of
// the rows in BusinessStage::gang_figures, which the reader fills whole.
constexpr std::size_t kSavedGangFigures = 6;
// The churn record holds a cell's layer count in one byte, so the writer clamps it to this.
constexpr std::uint8_t kMaxSavedLayers = 255;
constexpr std::uint8_t kLotKind = 1;
constexpr char kRegisterPlaceholder[] = "Legacy";

// The exact size of one record, to be changed together with the writer and reader. The base is
// 4+4+2+1+1 = 12 bytes, version 3 adds 1+1+4+1+4+2 and three u16 goods = 19, and version 7 adds
// 1+1+1+4 = 7, so a version 7 record takes 38 bytes.
std::uint64_t biz_record_bytes(std::uint32_t version) {
  return 12 + (version >= 3 ? 19 : 0) + (version >= 7 ? 7 : 0);
}
// The cell (4), five single bytes (5), seven 16-bit values (14), the instalment due (4) and the
// owner (1) make 28; version 7 appends the spare byte.
std::uint64_t premises_record_bytes(std::uint32_t version) { return 28 + (version >= 7 ? 1 : 0); }
// The least a week can take: 4 for the week, 8+8 for the two economy values and 4 for the series
// count. The cash values come on top, so this proves room for a week with an empty series.
constexpr std::uint64_t kHistoryRecordBytes = 24;
// The cell (4), six single bytes (6), the two anchor coordinates (2+2) and the layer count (1).
constexpr std::uint64_t kChurnRecordBytes = 15;
// An empty string's length byte plus the 1+2+2+3 bytes that follow it in each placeholder.
constexpr std::uint64_t kRegisterPlaceholderMinBytes = 9;

// A lot loses its business with the change that made it one.
void clear_lot_business(Cell& cell) {
  // closed_weeks is left alone here: the caller has just set it from the churn record.
  cell.reserve = 0;
  cell.business_net = 0;
  cell.standing = 8;
  cell.protector_gang = 255;
  cell.protection_level = 0;
  // -1 stands for no gang; 0 would make gang 0 the owner of the lot.
  cell.owner_gang = -1;
  cell.manager_id = 0;
  cell.site_base = 0;
  cell.independent = 0;
  cell.works_weeks = 0;
  cell.works_kind = 0;
  cell.works_instalments = 0;
  cell.works_counted = 0;
  cell.works_due = 0;
  cell.influence = {128, 128, 128, 128};
  cell.resentment = {128, 128, 128, 128};
  cell.control = {0, 0, 0, 0};
  cell.protection_fee = 0;
}

}  // namespace

// Filters the map's list with one seen byte per cell, so the first mention of a cell fixes its
// place. On a map of 10 cells the list 5, -1, 5, 12, 2 gives 5, 2.
std::vector<std::uint32_t> listed_changed_cells(const CellMap& map) {
  std::vector<std::uint32_t> list;
  std::vector<std::uint8_t> seen(map.cell_count(), 0);
  for (const std::int32_t i : map.changed_cells) {
    // The order of the tests matters: a negative index must be caught before the cast turns it
    // into a huge value, and the range must hold before seen is indexed.
    if (i < 0 || static_cast<std::size_t>(i) >= map.cell_count() || seen[static_cast<std::size_t>(i)] != 0) continue;
    seen[static_cast<std::size_t>(i)] = 1;
    list.push_back(static_cast<std::uint32_t>(i));
  }
  return list;
}

// Must use the same has_premises test as the loop in write_premises_block, because this count is
// written ahead of the records and the reader takes exactly that many.
std::uint32_t premises_count(const CellMap* map) {
  std::uint32_t count = 0;
  if (map != nullptr) {
    for (const Cell& cell : map->cells) count += cell.has_premises != 0 ? 1 : 0;
  }
  return count;
}

// The minimum is taken at full width and narrowed afterwards, so a register of 1500 entries gives
// 1000.
std::uint32_t saved_register_count(const World& world) {
  return static_cast<std::uint32_t>(std::min<std::size_t>(world.register_persons.size(), kMaxSavedRegister));
}

std::vector<std::uint32_t> business_cell_list(const CellMap* map) {
  std::vector<std::uint32_t> list;
  // write_biz_block relies on the empty list for a null map: it then writes a zero count and its
  // loop never touches the map.
  if (map == nullptr) return list;
  for (std::size_t i = 0; i < map->cell_count(); ++i) {
    if (business_cell(map->cells[i]) == BusinessCell::kRepresentative) list.push_back(static_cast<std::uint32_t>(i));
  }
  return list;
}

// ---------------------------------------------------------------- "biz"

void write_biz_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  const std::vector<std::uint32_t> list = business_cell_list(map);
  w.put_u32(static_cast<std::uint32_t>(list.size()));
  for (const std::uint32_t i : list) {
    const Cell& cell = map->cells[i];
    w.put_u32(i);
    w.put_i32(cell.reserve);
    w.put_i16(cell.business_net);
    w.put_u8(cell.standing);
    w.put_u8(cell.closed_weeks);
    // The version being written decides the layout, so the gates and the field order must stay in
    // step with read_biz_block and biz_record_bytes.
    if (c.version >= 3) {
      w.put_u8(cell.protector_gang);
      w.put_u8(cell.protection_level);
      w.put_u32(cell.site_base);
      // The signed gang goes out as a raw byte: -1 becomes 255, and the reader's cast to int8_t
      // turns it back into -1.
      w.put_u8(static_cast<std::uint8_t>(cell.owner_gang));
      w.put_u32(cell.manager_id);
      w.put_u16(cell.weeks_held);
      for (const std::uint16_t g : cell.goods) w.put_u16(g);
    }
    if (c.version >= 7) {
      w.put_u8(cell.works_weeks);
      w.put_u8(cell.works_kind);
      // Packs two yes/no values into one byte, bit 0 for instalments and bit 1 for counted. Both
      // set gives 3; any nonzero value is stored as a plain 1 bit.
      w.put_u8(static_cast<std::uint8_t>((cell.works_instalments != 0 ? 1 : 0) | (cell.works_counted != 0 ? 2 : 0)));
      w.put_u32(cell.works_due);
    }
  }
}

bool read_biz_block(SaveReader& r, SaveLoadContext& c) {
  BusinessStage& s = c.business;
  const std::uint32_t count = r.u32();
  const CellMap* map = c.world.city_map();
  // The bytes must exist before room is reserved: at version 7 a count of 10 needs 380 bytes still
  // in the stream.
  if (!r.ok() || map == nullptr || !stream_holds(r, count, biz_record_bytes(c.version))) return false;
  s.businesses.clear();
  s.businesses.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    // Starts from the defaults, which is what the fields of a later version hold when the stream
    // is older.
    BusinessStage::Business b;
    b.cell = r.u32();
    b.reserve = r.i32();
    b.business_net = r.i16();
    b.standing = r.u8();
    b.closed_weeks = r.u8();
    if (c.version >= 3) {
      b.protector_gang = r.u8();
      b.protection_level = r.u8();
      b.site_base = r.u32();
      b.owner_gang = static_cast<std::int8_t>(r.u8());
      b.manager_id = r.u32();
      b.weeks_held = r.u16();
      for (std::uint16_t& g : b.goods) g = r.u16();
    }
    if (c.version >= 7) {
      b.works_weeks = r.u8();
      b.works_kind = r.u8();
      const std::uint8_t flags = r.u8();
      // Bits above the second are dropped, so both values come out as 0 or 1: flags 3 gives 1 and
      // 1, flags 2 gives 0 and 1.
      b.works_instalments = flags & 1;
      b.works_counted = (flags >> 1) & 1;
      b.works_due = r.u32();
    }
    // The cell bound checked here is what lets install_biz_block index the map without a test of
    // its own. Below version 3 the owner is still -1 and the manager 0, so both pass.
    if (!r.ok() || b.cell >= map->cell_count() || !valid_gang_index(b.owner_gang) ||
        !valid_entity_id(c, b.manager_id)) {
      return false;
    }
    s.businesses.push_back(b);
  }
  return true;
}

void install_biz_block(SaveLoadContext& c) {
  CellMap* map = c.world.city_map();
  if (map == nullptr) return;
  // Records are applied in stream order, so if a cell is named twice the later record stands.
  for (const BusinessStage::Business& b : c.business.businesses) {
    Cell& cell = map->cells[b.cell];
    cell.reserve = b.reserve;
    cell.business_net = b.business_net;
    cell.standing = b.standing;
    cell.closed_weeks = b.closed_weeks;
    // The gates repeat those of the reader. Without them an older stream would overwrite live
    // values with the stage's defaults, for example set each listed business's owner to -1.
    if (c.version >= 3) {
      cell.protector_gang = b.protector_gang;
      cell.protection_level = b.protection_level;
      cell.site_base = b.site_base;
      cell.owner_gang = b.owner_gang;
      cell.manager_id = b.manager_id;
      cell.weeks_held = b.weeks_held;
      cell.goods = b.goods;
    }
    if (c.version >= 7) {
      cell.works_weeks = b.works_weeks;
      cell.works_kind = b.works_kind;
      cell.works_instalments = b.works_instalments;
      cell.works_counted = b.works_counted;
      cell.works_due = b.works_due;
    }
  }
  c.business.businesses = {};
}

// ---------------------------------------------------------------- "econ"

void write_econ_block(SaveWriter& w, const SaveWriteContext& c) {
  const EconomyModel* model = c.world.economic_model.get();
  // Two zero counts keep the block's shape when there is no model, and the reader expects exactly
  // these where it has none either.
  if (model == nullptr) {
    w.put_u32(0);
    w.put_u32(0);
    return;
  }
  w.put_u32(static_cast<std::uint32_t>(model->site_rows.size()));
  for (const EconomyModel::SiteRow& row : model->site_rows) {
    w.put_i32(row.demand);
    w.put_i32(row.saturation);
    w.put_u8(row.trend);
    w.put_u8(static_cast<std::uint8_t>(row.last_move));
  }
  w.put_u32(static_cast<std::uint32_t>(model->business_rows.size()));
  for (const EconomyModel::BusinessRow& row : model->business_rows) w.put_i32(row.saturation);
}

bool read_econ_block(SaveReader& r, SaveLoadContext& c) {
  BusinessStage& s = c.business;
  const EconomyModel* model = c.world.economic_model.get();
  const std::uint32_t rows = r.u32();
  // Rows carry no id and are matched by position, so the count must equal that of the live table.
  // This also bounds the allocation below by the size of the model rather than by the stream.
  if (!r.ok() || rows != (model != nullptr ? model->site_rows.size() : 0)) return false;
  s.market_rows.assign(rows, {});
  for (BusinessStage::MarketRow& row : s.market_rows) {
    row.demand = r.i32();
    row.saturation = r.i32();
    row.trend = r.u8();
    row.last_move = static_cast<std::int8_t>(r.u8());
  }
  const std::uint32_t second = r.u32();
  // The r.ok() here also covers the row loop above, which does not test the stream itself; the
  // final return does the same for the second list.
  if (!r.ok() || second != (model != nullptr ? model->business_rows.size() : 0)) return false;
  s.type_saturation.assign(second, 0);
  for (std::int32_t& v : s.type_saturation) v = r.i32();
  return r.ok();
}

void install_econ_block(SaveLoadContext& c) {
  EconomyModel* model = c.world.economic_model.get();
  BusinessStage& s = c.business;
  if (model != nullptr) {
    // Empty staged lists make both loops do nothing, so the model keeps its rows. The second bound
    // guards against a table shorter than the staged list.
    for (std::size_t i = 0; i < s.market_rows.size() && i < model->site_rows.size(); ++i) {
      EconomyModel::SiteRow& row = model->site_rows[i];
      row.demand = s.market_rows[i].demand;
      row.saturation = s.market_rows[i].saturation;
      row.trend = s.market_rows[i].trend;
      row.last_move = s.market_rows[i].last_move;
    }
    for (std::size_t i = 0; i < s.type_saturation.size() && i < model->business_rows.size(); ++i) {
      model->business_rows[i].saturation = s.type_saturation[i];
    }
  }
  s.market_rows = {};
  s.type_saturation = {};
}

// ---------------------------------------------------------------- "pool_hist"

void write_pool_hist_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  // The register itself is not saved: one placeholder stands for each
  // entry.
  const std::uint32_t register_count = saved_register_count(world);
  // Written from the capped count, so a register above kMaxSavedRegister still yields a stream the
  // reader accepts.
  w.put_u32(register_count);
  for (std::uint32_t k = 0; k < register_count; ++k) {
    w.put_str8(kRegisterPlaceholder);
    // These eight zero bytes fill the fields that the reader consumes and throws away; their
    // widths must match its skip loop.
    w.put_u8(0);
    w.put_u16(0);
    w.put_u16(0);
    for (int b = 0; b < 3; ++b) w.put_u8(0);
  }

  w.put_u32(static_cast<std::uint32_t>(world.week_history.size()));
  for (const WeekRecord& rec : world.week_history) {
    w.put_u32(rec.week);
    // The signed amounts travel as their 64-bit pattern: -5 is written as 2^64 - 5 and cast back
    // to -5 on reading.
    w.put_u64(static_cast<std::uint64_t>(rec.economy_a));
    w.put_u64(static_cast<std::uint64_t>(rec.economy_b));
    const std::size_t n = std::min<std::size_t>(rec.cash.size(), kMaxHistorySeries);
    w.put_u32(static_cast<std::uint32_t>(n));
    for (std::size_t g = 0; g < n; ++g) w.put_u64(static_cast<std::uint64_t>(rec.cash[g]));
  }

  const std::size_t gangs = world.gangs.size();
  // One stance for each ordered pair of gangs: with 4 gangs 16 bytes follow, then 24 figures.
  w.put_u32(static_cast<std::uint32_t>(gangs * gangs));
  for (std::size_t i = 0; i < gangs * gangs; ++i) {
    // 2 - stance for stances 0..4: the neutral stance where the matrix has
    // no entry.
    w.put_u8(i < world.stance_matrix.size() ? static_cast<std::uint8_t>(world.stance_matrix[i]) : 0);
  }
  w.put_u32(static_cast<std::uint32_t>(gangs * kSavedGangFigures));
  for (std::size_t g = 0; g < gangs; ++g) {
    for (std::size_t k = 0; k < kSavedGangFigures; ++k) {
      // A gang without an armoury row gets zeros, so the number of figures still matches the count
      // just written.
      w.put_i32(g < world.armoury.size() ? world.armoury[g][k] : 0);
    }
  }
}

bool read_pool_hist_block(SaveReader& r, SaveLoadContext& c) {
  BusinessStage& s = c.business;
  const std::uint32_t register_count = r.u32();
  if (!r.ok() || register_count > kMaxSavedRegister ||
      !stream_holds(r, register_count, kRegisterPlaceholderMinBytes)) {
    return false;
  }
  // The values are discarded, but every field must be read at its written width or the history
  // that follows would start at the wrong byte.
  for (std::uint32_t k = 0; k < register_count; ++k) {
    r.str8();
    r.u8();
    r.u16();
    r.u16();
    r.u8();
    r.u8();
    r.u8();
  }
  // Outlives this block: later blocks compare the length of their per-entry lists with it.
  s.register_count = register_count;

  const std::uint32_t history = r.u32();
  // Bounds the reserve below twice, by the cap and by the bytes left: 100 weeks need at least 2400
  // bytes still in the stream.
  if (!r.ok() || history > kMaxHistory || !stream_holds(r, history, kHistoryRecordBytes)) return false;
  s.history.clear();
  s.history.reserve(history);
  for (std::uint32_t k = 0; k < history; ++k) {
    WeekRecord rec;
    rec.week = r.u32();
    rec.economy_a = static_cast<std::int64_t>(r.u64());
    rec.economy_b = static_cast<std::int64_t>(r.u64());
    const std::uint32_t series = r.u32();
    // The byte check above counted no cash values, so this cap is what limits the resize to 64
    // entries a week. Values missing at the end of the stream show up at the next r.ok().
    if (!r.ok() || series > kMaxHistorySeries) return false;
    rec.cash.resize(series);
    for (std::int64_t& v : rec.cash) v = static_cast<std::int64_t>(r.u64());
    s.history.push_back(std::move(rec));
  }

  const std::size_t gangs = c.world.gangs.size();
  const std::uint32_t matrix = r.u32();
  // The matrix must fit the gangs now in the world: with 3 gangs a count other than 9 is refused.
  if (!r.ok() || matrix != gangs * gangs) return false;
  s.stance_matrix.assign(matrix, 0);
  for (std::int8_t& v : s.stance_matrix) v = static_cast<std::int8_t>(r.u8());
  const std::uint32_t figures = r.u32();
  if (!r.ok() || figures != gangs * kSavedGangFigures) return false;
  s.gang_figures.assign(gangs, {});
  for (std::array<std::int32_t, 6>& row : s.gang_figures) {
    for (std::int32_t& v : row) v = r.i32();
  }
  if (!r.ok()) return false;
  // Set last, so a block that failed halfway is not installed although parts of it are already
  // staged.
  s.pool_read = true;
  return true;
}

void install_pool_hist_block(SaveLoadContext& c) {
  BusinessStage& s = c.business;
  // A stream without this block leaves the history, stances and figures of the world as they are.
  if (!s.pool_read) return;
  World& world = c.world;
  world.week_history = std::move(s.history);
  world.stance_matrix = std::move(s.stance_matrix);
  // Only the first six figures are in this block; the other four keep
  // their values until the block that carries them is read.
  for (std::size_t g = 0; g < s.gang_figures.size() && g < world.armoury.size(); ++g) {
    std::copy(s.gang_figures[g].begin(), s.gang_figures[g].end(), world.armoury[g].begin());
  }
  // register_count is left standing here, since later blocks still need it.
  s.history = {};
  s.stance_matrix = {};
  s.gang_figures = {};
}

// ---------------------------------------------------------------- "premises"

void write_premises_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  w.put_u32(premises_count(map));
  if (map == nullptr) return;
  for (std::size_t i = 0; i < map->cell_count(); ++i) {
    const Cell& cell = map->cells[i];
    // Skips the same cells that premises_count left out. The index goes into each record because
    // the cells with premises need not be adjacent.
    if (cell.has_premises == 0) continue;
    const Premises& p = cell.premises;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(p.type);
    w.put_u8(p.pct);
    w.put_u8(p.grade);
    w.put_u8(p.setup_state);
    w.put_u8(p.instalments_left);
    w.put_i16(p.net);
    w.put_i16(p.net_shown);
    w.put_u16(p.revenue);
    w.put_u16(p.cost);
    w.put_u16(p.stock_main);
    w.put_u16(p.stock_extra);
    w.put_u16(p.stock_press);
    w.put_u32(p.instalment_due);
    w.put_u8(static_cast<std::uint8_t>(p.owner_gang));
    if (c.version >= 7) w.put_u8(p.spare);
  }
}

bool read_premises_block(SaveReader& r, SaveLoadContext& c) {
  BusinessStage& s = c.business;
  const CellMap* map = c.world.city_map();
  // Without a map this is 0, so a block with any record is refused and an empty one passes.
  const std::size_t cells = map != nullptr ? map->cell_count() : 0;
  const std::uint32_t count = r.u32();
  // A cell holds at most one premises, so a count above the number of cells cannot be right.
  if (!r.ok() || count > cells || !stream_holds(r, count, premises_record_bytes(c.version))) return false;
  s.premises.clear();
  s.premises.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    BusinessStage::PremisesRecord rec;
    rec.cell = r.u32();
    Premises& p = rec.premises;
    p.type = r.u8();
    p.pct = r.u8();
    p.grade = r.u8();
    p.setup_state = r.u8();
    p.instalments_left = r.u8();
    p.net = r.i16();
    p.net_shown = r.i16();
    p.revenue = r.u16();
    p.cost = r.u16();
    p.stock_main = r.u16();
    p.stock_extra = r.u16();
    p.stock_press = r.u16();
    p.instalment_due = r.u32();
    p.owner_gang = static_cast<std::int8_t>(r.u8());
    if (c.version >= 7) p.spare = r.u8();
    // The bound on the cell lets the install step index both the map and its own had list
    // directly.
    if (!r.ok() || rec.cell >= cells || !valid_gang_index(p.owner_gang)) return false;
    s.premises.push_back(rec);
  }
  s.premises_read = true;
  return true;
}

void install_premises_block(SaveLoadContext& c) {
  const BusinessStage& s = c.business;
  CellMap* map = c.world.city_map();
  // An accepted block with no records still goes on and removes the premises of every cell; a
  // block that was not read changes nothing.
  if (!s.premises_read || map == nullptr) return;
  // A record keeps the link its cell's live premises had (the links come
  // with a later block).
  std::vector<std::uint8_t> had(map->cell_count(), 0);
  // Which cells had premises must be noted before the flag is cleared, since the loop below
  // decides from it whether a live link exists. Cells without a record end up with no premises.
  for (std::size_t i = 0; i < map->cell_count(); ++i) {
    had[i] = map->cells[i].has_premises != 0 ? 1 : 0;
    map->cells[i].has_premises = 0;
  }
  for (const BusinessStage::PremisesRecord& rec : s.premises) {
    Cell& cell = map->cells[rec.cell];
    Premises p = rec.premises;
    // The block carries no links. A cell that had no premises before takes the defaults of the
    // staged record instead of a stale link.
    if (had[rec.cell] != 0) {
      p.link_x = cell.premises.link_x;
      p.link_y = cell.premises.link_y;
    }
    // The staged list is not emptied afterwards, because later blocks read the cells of these
    // records in stream order.
    cell.premises = p;
    cell.has_premises = 1;
  }
}

// ---------------------------------------------------------------- "churn"

void write_churn_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  if (map == nullptr) {
    w.put_u32(0);
    return;
  }
  // The filtered list, not the raw one, supplies the count and the records, so map->cells can be
  // indexed without a check.
  const std::vector<std::uint32_t> list = listed_changed_cells(*map);
  w.put_u32(static_cast<std::uint32_t>(list.size()));
  for (const std::uint32_t i : list) {
    const Cell& cell = map->cells[i];
    w.put_u32(i);
    w.put_u8(cell.kind);
    w.put_u8(cell.site_class);
    w.put_u8(cell.part_kind);
    w.put_u8(cell.sub_kind);
    w.put_u8(cell.business_row);
    w.put_u8(cell.closed_weeks);
    w.put_u16(cell.anchor_x);
    w.put_u16(cell.anchor_y);
    // Clamped before narrowing: 300 layers are written as 255, where a bare cast would give 44.
    w.put_u8(static_cast<std::uint8_t>(std::min<std::size_t>(cell.layers.size(), kMaxSavedLayers)));
  }
}

bool read_churn_block(SaveReader& r, SaveLoadContext& c) {
  BusinessStage& s = c.business;
  const CellMap* map = c.world.city_map();
  const std::size_t cells = map != nullptr ? map->cell_count() : 0;
  const std::uint32_t count = r.u32();
  // The writer lists a cell once, so a count above the number of cells is refused; without a map
  // only an empty list passes.
  if (!r.ok() || count > cells || !stream_holds(r, count, kChurnRecordBytes)) return false;
  s.changed.clear();
  s.changed.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    BusinessStage::ChangedCell rec;
    rec.cell = r.u32();
    rec.kind = r.u8();
    rec.site_class = r.u8();
    rec.part_kind = r.u8();
    rec.sub_kind = r.u8();
    rec.business_row = r.u8();
    rec.closed_weeks = r.u8();
    rec.anchor_x = r.u16();
    rec.anchor_y = r.u16();
    rec.layers = r.u8();
    if (!r.ok() || rec.cell >= cells) return false;
    s.changed.push_back(rec);
  }
  s.churn_read = true;
  return true;
}

void install_churn_block(SaveLoadContext& c) {
  BusinessStage& s = c.business;
  CellMap* map = c.world.city_map();
  if (!s.churn_read || map == nullptr) return;
  // The saved list replaces the live one. An unread block has already returned, so the live list
  // survives it.
  map->changed_cells.clear();
  // Each cell is listed once, however often the stream names it.
  std::vector<std::uint8_t> listed(map->cell_count(), 0);
  for (const BusinessStage::ChangedCell& rec : s.changed) {
    Cell& cell = map->cells[rec.cell];
    map->set_kind(cell, rec.kind);
    cell.site_class = rec.site_class;
    cell.part_kind = rec.part_kind;
    cell.sub_kind = rec.sub_kind;
    cell.business_row = rec.business_row;
    cell.closed_weeks = rec.closed_weeks;
    cell.anchor_x = rec.anchor_x;
    cell.anchor_y = rec.anchor_y;
    // The role code and anchor may change where the kind stays.
    map->note_walk_change(cell);
    // Layers are cut but never added, since the record holds a count and no contents: with 5 live
    // layers a record of 2 leaves 2, a record of 7 leaves 5.
    if (rec.layers < cell.layers.size()) cell.layers.resize(rec.layers);
    if (rec.layers < cell.layer_levels.size()) cell.layer_levels.resize(rec.layers);
    if (rec.kind == kLotKind) clear_lot_business(cell);
    // The fields of a repeated record are still applied, so the last one stands; this test only
    // keeps the cell from entering the list again.
    if (listed[rec.cell] == 0) {
      listed[rec.cell] = 1;
      map->changed_cells.push_back(static_cast<std::int32_t>(rec.cell));
    }
  }
  s.changed = {};
}

}  // namespace vyr::core
