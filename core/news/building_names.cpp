// Building names and the place phrase inside a sentence.
#include <string>

#include "core/news/business_types.h"
#include "core/news/news_text.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// The business type that names a building of the class, -1 for none.
std::int32_t class_type_index(const SpecialTypes& s, std::uint8_t building_class) {
  switch (building_class) {
    case 1: return s.empty_land;
    case 6: return s.warehouse;
    case 7: return s.soup_kitchen;
    case 8: return s.city_hall;
    case 9: return s.tenement_block;
    case 10: return s.residential;
    default: return -1;
  }
}

// base + offset, kept -1 when there is no base.
std::int64_t offset_index(std::int32_t base, std::int64_t offset) { return base < 0 ? -1 : base + offset; }

}  // namespace

std::string World::place_in_sentence(std::int64_t x, std::int64_t y) const {
  std::string text = sentence_case(describe_place(x, y, false));
  if (text.size() >= 4 && text.compare(0, 4, "the ") == 0) text.insert(0, "at ");
  return text;
}

std::string World::building_name(const Cell& cell) const {
  if (business_table == nullptr || !economic_model) return "Unknown";
  const std::uint8_t building_class = cell.building_class();
  const SpecialTypes special = BusinessTypes::find_special(*business_table);
  const std::int32_t base = class_type_index(special, building_class);
  switch (building_class) {
    case 1:
    case 6:
    case 9:
    case 10:
      return name_by_index(business_table, base);
    case 2:
      if (cell.has_premises != 0) {
        if (const char* premises = premises_kind_name(cell.premises.type)) return premises;
      }
      // A centre without premises keeps its one-byte name 0x1B, which the
      // readers of these names already expect.
      return std::string(1, '\x1B');
    case 3:
      return name_by_index(business_table, cell.business_row);
    case 7: {
      const CellMap* map = city_map();
      const std::int32_t state = map != nullptr ? building_anchor_state(*map, cell.x, cell.y) : 0;
      return name_by_index(business_table, offset_index(base, state));
    }
    case 8:
      return name_by_index(business_table, offset_index(base, cell.sub_kind));
    default:
      return "Unknown";
  }
}

}  // namespace vyr::core
