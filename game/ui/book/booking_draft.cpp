/*
 * Fills a booking draft with the business types that fit the free sites, moves through them, and
 * checks or values map places for the chosen one. build_targets comes first: it sets the rows, the
 * tab states and the current tab from a summary of the site masks. TargetList then edits that same
 * draft and copies the chosen row into its selected fields. The site functions look only at those
 * selected fields, never at the rows, so they follow whatever select copied last.
 */
#include "game/ui/book/booking_draft.h"

#include <algorithm>

#include "core/economy/economy_model.h"
#include "core/economy/value_formulas.h"
#include "core/news/business_types.h"
#include "core/world/cell_map.h"
#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui {

namespace {

// Business types of the draft's rows.
constexpr std::int32_t kRacket = 2;
constexpr std::int32_t kSiteBusiness = 3;
constexpr std::int32_t kWarehouse = 6;
constexpr std::int32_t kSoupKitchen = 7;
constexpr std::int32_t kBlockBusiness = 9;

// Rows of the second group never offered.
constexpr std::int32_t kHiddenRows[2] = {124, 139};

// Where the rows of the block-9 group end: at the next group's first row,
// or the table's end.
std::int64_t block9_end(const core::EconomyModel& m) {
  // Starts at or before block9_row are ignored, which also drops negative ones. With block9_row
  // 50, other starts 40, 60, 70 and -1, and 80 rows, the end is 60.
  std::int64_t end = static_cast<std::int64_t>(m.site_rows.size());
  for (const std::int32_t start : {m.outside_row, m.warehouse_row, m.first_city_row, m.first_soup_kitchen_row}) {
    if (start > m.block9_row) end = std::min<std::int64_t>(end, start);
  }
  return end;
}

}  // namespace

std::string business_display_name(const WorldFacts& facts, std::int64_t index) {
  const std::vector<data::BusinessType>* types = facts.business_types();
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one.
  if (types != nullptr && index >= 0 && static_cast<std::uint64_t>(index) < types->size()) {
    return (*types)[static_cast<std::size_t>(index)].name;
  }
  return "Business " + std::to_string(index);
}

bool OrderBooking::build_targets(const core::World& world, const WorldFacts& facts, const OrderTargetMasks& from) {
  // Rows from an earlier booking must go first, and the choice of tab below works only from a
  // negative tab.
  reset();
  const TargetSummary s = from.summary();
  if (const core::EconomyModel* m = world.economic_model.get()) {
    auto add = [&](std::size_t tab, std::int64_t row, std::int32_t type, std::int32_t value) {
      const core::EconomyModel::SiteRow* r = m->site_row(row);
      // Skips rows the model lacks and those too big for the free sites: with a largest site of 3,
      // shapes 1 and 3 stay while 8 and 9 drop out.
      if (r == nullptr || r->shape > s.largest_site) return;
      rows[tab].push_back({business_display_name(facts, row), value, type, r->shape});
    };
    for (std::int32_t row = 0; row < m->single_row_count; ++row) add(0, row, kSiteBusiness, row);
    for (std::int32_t row = m->first_whole_row; row < m->end_whole_rows; ++row) {
      if (row != kHiddenRows[0] && row != kHiddenRows[1]) add(1, row, kSiteBusiness, row);
    }
    if (m->warehouse_row >= 0) add(1, m->warehouse_row, kWarehouse, 0);
    if (m->block9_row >= 0) {
      for (std::int64_t row = m->block9_row; row < block9_end(*m); ++row) {
        // The value is the offset within the group, so row 52 with block9_row 50 gets 2. Site
        // businesses use the row itself, and warehouse and soup kitchen use 0; find needs the same
        // numbering.
        add(2, row, kBlockBusiness, static_cast<std::int32_t>(row - m->block9_row));
      }
    }
    if (m->first_soup_kitchen_row >= 0) add(3, m->first_soup_kitchen_row, kSoupKitchen, 0);
  }
  if (s.centre_site) {
    // These rows depend on a free centre alone, so they appear even without an economic model.
    for (std::int32_t k = 0; k < core::kPremisesKindCount; ++k) rows[4].push_back({core::premises_kind_name(k), k, kRacket, 1});
  }
  for (std::size_t t = 0; t < kTabs; ++t) {
    tab_state[t] = rows[t].empty() ? kTabEmpty : kTabNormal;
    // The first tab with rows becomes the current one. If only tabs 1 and 4 have rows, the states
    // are empty, current, empty, empty, normal.
    if (tab < 0 && !rows[t].empty()) {
      tab = static_cast<std::int32_t>(t);
      tab_state[t] = kTabCurrent;
    }
  }
  if (tab < 0) {
    reset();
    return false;
  }
  active = true;
  return true;
}

// ------------------------------------------------------------ tabs

std::size_t TargetList::row_count() const {
  // A tab out of range counts as having no rows, which makes select refuse before it indexes the
  // row vectors.
  if (draft_.tab < 0 || draft_.tab >= static_cast<std::int32_t>(OrderBooking::kTabs)) return 0;
  return draft_.rows[static_cast<std::size_t>(draft_.tab)].size();
}

bool TargetList::select_tab(int tab) {
  if (tab < 0 || tab >= static_cast<int>(OrderBooking::kTabs) || tab == draft_.tab) return false;
  if (draft_.tab_state[static_cast<std::size_t>(tab)] == OrderBooking::kTabEmpty) return false;
  // The old tab goes back to normal first, so only one tab is marked current.
  if (draft_.tab >= 0 && draft_.tab < static_cast<std::int32_t>(OrderBooking::kTabs)) {
    draft_.tab_state[static_cast<std::size_t>(draft_.tab)] = OrderBooking::kTabNormal;
  }
  draft_.tab = tab;
  draft_.tab_state[static_cast<std::size_t>(tab)] = OrderBooking::kTabCurrent;
  draft_.scroll = 0;
  // An earlier selection belongs to the old tab, so the new tab's first row replaces it. With
  // nothing selected yet, nothing is chosen here.
  if (draft_.selected_row >= 0) select(0);
  return true;
}

// Moves by a page but keeps the last one full. With 25 rows, down goes 0, 11, 14 and stops; up
// from 14 goes to 3, then 0.
void TargetList::scroll(bool down) {
  const std::int64_t n = static_cast<std::int64_t>(row_count());
  if (!down) {
    draft_.scroll = std::max(0, draft_.scroll - kPageRows);
  } else if (draft_.scroll + kPageRows < n) {
    draft_.scroll = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, std::min<std::int64_t>(n - kPageRows, draft_.scroll + kPageRows)));
  }
}

bool TargetList::select(int visible_row) {
  // A refused row leaves the previous selection untouched.
  if (visible_row < 0 || visible_row >= kPageRows) return false;
  const std::int64_t row = static_cast<std::int64_t>(draft_.scroll) + visible_row;
  if (row < 0 || static_cast<std::uint64_t>(row) >= row_count()) return false;
  const TargetRow& r = draft_.rows[static_cast<std::size_t>(draft_.tab)][static_cast<std::size_t>(row)];
  draft_.selected_row = static_cast<std::int32_t>(row);
  draft_.selected_value = r.value;
  draft_.selected_type = r.type;
  draft_.selected_size = r.site_size;
  draft_.selected_name = r.name;
  return true;
}

bool TargetList::find(int type, int value) {
  for (std::size_t t = 0; t < OrderBooking::kTabs; ++t) {
    const std::vector<TargetRow>& list = draft_.rows[t];
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].type != type || list[i].value != value) continue;
      if (draft_.tab != static_cast<std::int32_t>(t)) {
        if (draft_.tab >= 0 && draft_.tab < static_cast<std::int32_t>(OrderBooking::kTabs)) {
          draft_.tab_state[static_cast<std::size_t>(draft_.tab)] = OrderBooking::kTabNormal;
        }
        draft_.tab = static_cast<std::int32_t>(t);
        draft_.tab_state[t] = OrderBooking::kTabCurrent;
      }
      const int row = static_cast<int>(i);
      // Rounds down to a page start: row 25 gives scroll 22 and visible row 3. Unlike scroll, this
      // may leave the last page partly filled.
      draft_.scroll = row / kPageRows * kPageRows;
      return select(row - draft_.scroll);
    }
  }
  return false;
}

// ------------------------------------------------------------ sites

int draft_site_layer(const OrderBooking& draft) {
  // Tested before the size, because racket rows carry size 1 and would otherwise use the layer for
  // single sites.
  if (draft.selected_type == kRacket) return OrderTargetMasks::kCentreSites;
  switch (draft.selected_size) {
    case 1: return OrderTargetMasks::kSites1;
    case 3: return OrderTargetMasks::kSites3;
    case 8: return OrderTargetMasks::kSites8;
    case 9: return OrderTargetMasks::kSites9;
    default: return OrderTargetMasks::kEverywhere;
  }
}

bool is_valid_order_target(const OrderBooking& draft, const OrderTargetMasks& masks, const core::World& world, int x,
                           int y, int player) {
  if (draft.selected_value < 0 || draft.selected_type == 0 || player < 0) return false;
  const core::CellMap* map = world.city_map();
  if (map == nullptr) return false;
  if (!masks.layers[static_cast<std::size_t>(draft_site_layer(draft))].test(x, y)) return false;
  // For other types the mask alone decides. A racket also needs the cell's level within the
  // business's lowest and highest, both included, and fails when the model or its row is missing.
  if (draft.selected_type != kRacket) return true;
  const core::Cell* cell = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  const core::EconomyModel* m = world.economic_model.get();
  const core::EconomyModel::BusinessRow* b = m != nullptr ? m->business_row(draft.selected_value) : nullptr;
  return cell != nullptr && b != nullptr && cell->level >= b->lowest_level && cell->level <= b->highest_level;
}

std::int32_t order_value_at(const OrderBooking& draft, const core::World& world, int x, int y) {
  const core::CellMap* map = world.city_map();
  const core::EconomyModel* m = world.economic_model.get();
  if (draft.selected_value < 0 || map == nullptr || m == nullptr || x < 0 || y < 0) return 0;
  const core::Cell* cell = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr) return 0;
  // The level comes from the building's anchor cell, not from the cell pointed at.
  const core::Cell* place = building_anchor(*map, cell);
  const std::int32_t business = core::type_value(*m, draft.selected_type, draft.selected_value, place->level, 0);
  // A negative base value ends here, so the quality value cannot lift it above zero.
  if (business < 0) return 0;
  // Summed in 64 bits so that two large values cannot overflow before the cap.
  const std::int64_t value = static_cast<std::int64_t>(business) + core::quality_row_value(m, place->level);
  return value < 1 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX));
}

TargetRect target_rect_at(const OrderBooking& draft, const OrderTargetMasks& masks, int plan_x, int plan_y) {
  constexpr int kCell = 20, kBlock = 100;
  TargetRect r;
  // Division truncates towards zero, so without this test a point just left of the plan would land
  // in column 0. The shift by 3 puts plan_y -3 to 16 in row 0.
  if (plan_x < 0 || plan_y + 3 < 0) return r;
  const int cx = plan_x / kCell, cy = (plan_y + 3) / kCell;
  const CellMask& layer = masks.layers[static_cast<std::size_t>(draft_site_layer(draft))];
  if (!layer.test(cx, cy)) return r;
  // Position within a block of 5 by 5 cells. Plan point (130, 37) is cell (6, 2), so px is 1 and
  // py is 2; for size 3 that gives a rectangle at (120, 20), 20 wide and 60 high.
  const int px = cx % 5, py = cy % 5;
  switch (draft.selected_size) {
    case 1:
      r = {true, cx * kCell, cy * kCell, kCell, kCell, false};
      break;
    case 3:
      // Only the middle cell of each side yields a strip of three cells, lying across for top and
      // bottom and upright for left and right. Other cells leave the result invalid.
      if (px == 2 && (py == 1 || py == 3)) {
        r = {true, (cx - 1) * kCell, cy * kCell, 3 * kCell, kCell, false};
      } else if ((px == 1 || px == 3) && py == 2) {
        r = {true, cx * kCell, (cy - 1) * kCell, kCell, 3 * kCell, false};
      }
      break;
    case 8:
    case 9: {
      // Any masked cell of the block gives the same inner square: cell (6, 2) has its block at
      // (100, 0) and its square at (120, 20).
      const int bx = cx / 5 * kBlock, by = cy / 5 * kBlock;
      r = {true, bx + 20, by + 20, 60, 60, draft.selected_size == 8};
      break;
    }
    default:
      break;
  }
  return r;
}

}  // namespace vyr::game::ui
