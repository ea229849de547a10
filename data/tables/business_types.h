#pragma once
// "economics.txt": one business kind per line, its values in tab-separated
// columns named by a header line; a row's position is its business type index.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/tables/data_ids.h"

namespace vyr::data {

struct BusinessType {
  std::string name;
  std::int32_t gp = 0, cc = 0, cc_min = 0, cc_max = 0, np = 0, rc = 0, lv_min = 0, lv_max = 0, time = 0,
               ft_max = 0, pr = 0, ct = 0, pop = 0, prod = 0, type = 0, size = 0, clothes = 0, ic = 0, sv = 0,
               ip = 0, bref = 0, set_up = 0, union_ = 0, mn_pl_g = 0, mx_pl_g = 0, mn_pl_p = 0, mx_pl_p = 0,
               fbi_grd = 0, capacit = 0, liquor = 0, stolen = 0, cfeit = 0, splier = 0, consumer = 0,
               mn_pout = 0, mx_pout = 0;
  std::int32_t group = 0;
  std::array<std::string, 5> texts;  // "An", "The", "At the", "Of the", "On the"
};

// The 36 numeric columns by header name, in member order.
extern const std::array<const char*, 36> kBusinessColumns;
extern const std::array<const char*, 5> kBusinessTextColumns;
// The value of member `i` (0..35, in the order of kBusinessColumns).
std::int32_t business_value(const BusinessType& row, std::size_t i);

using ColumnMap = std::map<std::string, std::size_t>;

struct BusinessTable {
  std::vector<BusinessType> rows;
  bool ok = false;
};

BusinessTable load_business_table(const std::string& text);
std::string explain_business_table(const std::string& text);
// `to_int` of the named column's field; 0 when unmapped or past the row.
std::int32_t column_int(const ColumnMap& columns, const std::vector<std::string>& fields, const std::string& name);
// The named column's field trimmed; empty when unmapped or past the row.
std::string column_text(const ColumnMap& columns, const std::vector<std::string>& fields, const std::string& name);

}  // namespace vyr::data
