/*
 * Turns a map cell into an index over the business type list, and that index into a name or a
 * phrase for a sentence. Indices below the list size are rows of the list; those from the size
 * upward stand for premises kinds, so one number carries both. place_phrase runs the whole path:
 * cell, anchor, special rows, index, name, article. Nothing is cached, so the special rows are
 * searched again on each call.
 */
#include "core/news/business_types.h"

#include <string_view>

#include "core/world/world.h"

namespace vyr::core {

// Matches are exact and case-sensitive. The scan doesn't stop at a hit, so of two rows with the
// same name the later one wins.
SpecialTypes BusinessTypes::find_special(const std::vector<data::BusinessType>& types) {
  SpecialTypes s;
  s.count = static_cast<std::int32_t>(types.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::string_view name = types[i].name;
    const auto index = static_cast<std::int32_t>(i);
    if (name == "Empty Land") s.empty_land = index;
    else if (name == "Warehouse") s.warehouse = index;
    else if (name == "Soup kitchen") s.soup_kitchen = index;
    else if (name == "Residential") s.residential = index;
    else if (name == "Tenement block") s.tenement_block = index;
    else if (name == "City Hall") s.city_hall = index;
  }
  return s;
}

namespace {

bool links_to(const Cell* other, const Cell& cell) {
  return other != nullptr && other->anchor_x == cell.x && other->anchor_y == cell.y;
}

// A charity building's variant: its own byte, else 1 for a building of
// several cells, else 0 (the soup kitchen).
std::int32_t charity_variant(const CellMap& map, const Cell& cell) {
  // 255 means the cell carries no variant of its own, so it is worked out from the building's
  // extent.
  if (cell.sub_kind != 255) return cell.sub_kind;
  if (cell.has_anchor()) return 1;
  // Unsigned coordinates make x - 1 wrap to 4294967295 at the map's edge; links_to accepts the
  // null of a failed lookup.
  const std::uint32_t x = cell.x;
  const std::uint32_t y = cell.y;
  if (links_to(map.cell_at(x + 1, y), cell) || links_to(map.cell_at(x - 1, y), cell) ||
      links_to(map.cell_at(x, y + 1), cell) || links_to(map.cell_at(x, y - 1), cell))
    return 1;
  return 0;
}

}  // namespace

std::int32_t BusinessTypes::type_of_cell(const SpecialTypes& special, const CellMap& map, const Cell& cell) {
  const std::uint8_t kind = cell.kind;
  if (kind == 0 || kind == 5 || kind >= 11) return -1;
  // Premises win over the building's own type. With 40 types, premises type 12 gives 52, which
  // place_phrase turns back into 12, "Speakeasy".
  if (cell.has_premises != 0 && cell.premises.type <= 14) return special.count + cell.premises.type;
  if (kind == 2) return -1;
  // Row 128 means no row, except for kind 3, where it is an ordinary index.
  if ((kind == 3 || cell.business_row != 128) && cell.business_row < special.count) return cell.business_row;
  switch (kind) {
    case 1:
      return special.empty_land;
    case 6:
      return special.warehouse;
    case 7: {
      const Cell* here = map.cell_at(cell.x, cell.y);
      if (here == nullptr || here->kind != 7 || special.soup_kitchen < 0) return -1;
      // Variants are offsets from the base row: with the soup kitchen at 20, a building of several
      // cells without its own byte gives 21.
      return special.soup_kitchen + charity_variant(map, cell);
    }
    case 8:
      if (special.city_hall < 0 || cell.sub_kind == 255) return -1;
      return special.city_hall + cell.sub_kind;
    case 9:
      return special.tenement_block;
    case 10:
      return special.residential;
    default:
      return -1;
  }
}

const char* premises_kind_name(std::int64_t kind) {
  // The order is fixed: a cell's premises type indexes this array directly.
  static const char* const kNames[kPremisesKindCount] = {
      "Card Game",   "Casino",          "Counterfeit Press", "Dice Game",  "Gambling Den",
      "Grifters",    "Insider Trading", "Loan Shark",        "Moonshine Still", "Numbers Racket",
      "Office",      "Prizefight Ring", "Speakeasy",         "Teamsters",  "Whorehouse",
  };
  if (kind < 0 || kind >= kPremisesKindCount) return nullptr;
  return kNames[kind];
}

std::string name_by_index(const std::vector<data::BusinessType>* types, std::int64_t index) {
  if (types == nullptr || index < 0 || static_cast<std::uint64_t>(index) >= types->size()) return "Unknown";
  return (*types)[static_cast<std::size_t>(index)].name;
}

std::string place_phrase(const World& world, std::int64_t x, std::int64_t y, std::int32_t form) {
  const CellMap* map = world.city_map();
  // The range is checked before the casts, since 4294967296 would otherwise narrow to 0 and name
  // the wrong cell.
  if (map == nullptr || x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return {};
  const Cell* cell = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr) return {};
  if (cell->has_anchor()) {
    // If the anchor lookup fails, the cell itself is used.
    if (const Cell* anchor = map->cell_at(cell->anchor_x, cell->anchor_y)) cell = anchor;
  }
  if (cell->kind < 1 || cell->kind > 10 || world.business_table == nullptr) return {};
  const SpecialTypes special = BusinessTypes::find_special(*world.business_table);
  const std::int32_t index = BusinessTypes::type_of_cell(special, *map, *cell);
  std::string name;
  if (index >= 0 && index < special.count) {
    name = (*world.business_table)[static_cast<std::size_t>(index)].name;
  } else if (index >= special.count) {
    if (const char* premises = premises_kind_name(std::int64_t{index} - special.count)) name = premises;
  }
  if (name.empty()) return {};
  switch (form) {
    case 0: {
      const char first = name.front();
      // Only capitals count as vowels, so "Office" gives "An Office".
      const bool vowel = first == 'A' || first == 'E' || first == 'I' || first == 'O' || first == 'U';
      return (vowel ? "An " : "A ") + name;
    }
    case 1: return "the " + name;
    case 2: return "at the " + name;
    case 3: return "of the " + name;
    case 4: return "on the " + name;
    default: return {};
  }
}

}  // namespace vyr::core
