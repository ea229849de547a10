/*
 * Builds the caption for one map cell: it finds the cell that stands for the whole building, then
 * picks the wording by the cell's kind. Kinds without a case of their own fall through to the site
 * class, and only there can a cell be treated as a business lot and get its figures filled in. All
 * other places keep the zero figures of a fresh caption.
 */
#include "game/ui/building_caption.h"

#include "core/economy/economy_model.h"
#include "core/economy/value_formulas.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "data/tables/business_types.h"
#include "present/text/money.h"

namespace vyr::game {

namespace {

constexpr const char* kWarehouseLine = "Just looks like a warehouse boss.";

// A kind-7 cell is a charity unless it is the one-cell soup kitchen.
bool is_charity(const core::CellMap& map, const core::Cell& cell) {
  return core::building_anchor_state(map, cell.x, cell.y) != 0;
}

void describe_business_lot(BuildingCaption& c, const core::Cell& cell,
                           const std::vector<data::BusinessType>* types, const core::EconomyModel* model) {
  c.is_business = true;
  const std::size_t count = types != nullptr ? types->size() : 0;
  const std::uint8_t type = cell.business_row;
  // A null type table counts as zero rows, so every lot then ends up here. The bound also protects
  // the two table lookups below, which run only when no_business stays false. Row 128 is refused
  // for every kind but 3, and a kind 3 cell still needs the table to have that row.
  if ((type == 128 && cell.kind != 3) || type >= count) {
    c.title = "(no business)";
    c.no_business = true;
  } else {
    c.title = (*types)[type].name;
  }
  c.bankrupt = cell.reserve < 0;
  c.profit = cell.business_net;
  // Profit has to be set before this block because the worth is computed from it. When there is no
  // model, or it lacks this row, the table's own pr figure is used; a lot without a business keeps
  // the value 0.
  if (!c.no_business) {
    if (model != nullptr && model->has_site_row(type)) {
      core::SiteInputs in;
      in.site_row = type;
      in.level = cell.level;
      c.value = core::site_worth(*model, in, c.profit);
    } else {
      c.value = (*types)[type].pr;
    }
  }
  c.security = "None";
}

}  // namespace

std::optional<BuildingCaption> building_caption(const core::CellMap* map,
                                                const std::vector<data::BusinessType>* types, int x, int y,
                                                const core::EconomyModel* model) {
  // Negative coordinates must be refused before the casts below, which would turn them into huge
  // unsigned values.
  if (map == nullptr || x < 0 || y < 0) return std::nullopt;
  const core::Cell* here = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (here == nullptr) return std::nullopt;
  // From here on the master cell supplies everything, including kind, owner and figures. If the
  // anchor does not lead to a cell, the clicked cell describes itself.
  if (here->has_anchor()) {
    if (const core::Cell* master = map->cell_at(here->anchor_x, here->anchor_y)) here = master;
  }
  const core::Cell& cell = *here;
  BuildingCaption c;
  c.site_kind = cell.building_class();
  switch (cell.kind) {
    case 2:
    case 4: {
      const int racket = cell.premises.type;
      // Type 10 has to be tested before the range check, since 10 is also within 14 and would
      // otherwise get the general racket caption.
      if (cell.has_premises != 0 && racket == 10) {
        c.title = "Gang Headquarters";
        c.description = "The outfit runs its operation from here.";
      } else if (cell.has_premises != 0 && racket <= 14) {
        c.title = racket_name(racket);
        c.description = "An illegal operation.";
      } else {
        c.title = "Building";
        c.description = kWarehouseLine;
      }
      break;
    }
    case 6:
      c.title = "Warehouse";
      c.description = kWarehouseLine;
      break;
    case 7:
      if (is_charity(*map, cell)) {
        c.title = "Charity";
        // The sentence goes with the charity byte only; a charity found by
        // its shape has none.
        if (cell.sub_kind != 255) c.description = "A charitable institution.";
      } else {
        c.title = "Soup kitchen";
        c.description = cell.owner_gang >= 0 ? "Our soup kitchen - the locals appreciate it."
                                             : "It's just a soup kitchen boss.";
      }
      break;
    case 8:
      // This case and the two after it set no title, so callers get an empty one with a sentence.
      c.description = "Municipal building - You cannot make money here.";
      break;
    case 10:
      c.description = "This is outside the city limit!";
      break;
    case 12:
    case 13:
      c.description = "It's just an alley boss.";
      break;
    default:
      switch (cell.site_class) {
        case 1:
          c.title = "Street";
          c.description = "Just a city street.";
          break;
        case 2:
          c.title = "Vacant Lot";
          c.description = "Empty land - ripe for development.";
          break;
        default:
          if (core::business_use_code(cell)) describe_business_lot(c, cell, types, model);
          else c.description = "Nothing of interest here.";
          break;
      }
      break;
  }
  return c;
}

}  // namespace vyr::game
