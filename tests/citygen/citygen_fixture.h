#pragma once
// Small synthetic inputs for the city builder: an economic model built row by
// row, a usable location table whose every list is explicit, and a builder
// with a blank layout.
#include <cstdint>
#include <memory>
#include <vector>

#include "citygen/city_builder.h"
#include "core/world/location_table.h"
#include "data/tables/economic_model.h"

namespace vyr::test {

struct TypeSpec {
  int group = 0;
  int lv_min = 0;
  int lv_max = 255;
  int cc = 6400;
  int size = 1;
  int ft_max = 0;
  int pr = 0;
  int cc_max = 0;
};

inline data::BusinessType business_type(const TypeSpec& s) {
  data::BusinessType t;
  t.name = "Type";
  t.group = s.group;
  t.lv_min = s.lv_min;
  t.lv_max = s.lv_max;
  t.cc = s.cc;
  t.size = s.size;
  t.ft_max = s.ft_max;
  t.pr = s.pr;
  t.cc_max = s.cc_max;
  return t;
}

// `n` types of one spec.
inline std::vector<data::BusinessType> types_of(int n, const TypeSpec& s) {
  return std::vector<data::BusinessType>(static_cast<std::size_t>(n), business_type(s));
}

// A full business table: 24 types in each of the eight groups, the groups'
// land value ranges staggered over the whole scale.
inline data::EconomicModel full_economy() {
  data::EconomicModel economy;
  for (int g = 0; g < 8; ++g) {
    auto more = types_of(24, {.group = g, .lv_min = 20 * g, .lv_max = 20 * g + 90, .cc = 64 * 40});
    economy.business_types.insert(economy.business_types.end(), more.begin(), more.end());
  }
  return economy;
}

// Every location's ground graphic is 1000 + its index and it has style 0:
// floors {500}, extras {600}, roofs {700}. The cut-away lists start with a
// default (900, 910) that a pick never takes.
inline core::LocationTable usable_locations(std::size_t count = 400) {
  core::LocationTable t;
  for (std::size_t i = 0; i < count; ++i) {
    core::LocationTable::Location l;
    l.graphic = static_cast<std::uint16_t>(1000 + i);
    l.style_ids = {0};
    t.locations.push_back(l);
  }
  core::LocationTable::Style s;
  s.floors = {500};
  s.extras = {600};
  s.roofs = {700};
  t.styles.push_back(s);
  t.cut_upper = {900, 901, 902, 903};
  t.cut_ground = {910, 911, 912, 913};
  return t;
}

// Number of generator steps from state `from` to state `to` (-1 past 100000).
inline int steps_between(std::uint32_t from, std::uint32_t to) {
  core::Msvc1998Rng r(from);
  for (int n = 0; n <= 100000; ++n) {
    if (r.state() == to) return n;
    r.next();
  }
  return -1;
}

// A builder whose blocks are all unassigned and whose cells are default,
// without any pass run.
struct BlankBuilder {
  core::CityParams params;
  data::EconomicModel economy;
  std::unique_ptr<core::LocationTable> table;
  std::unique_ptr<core::CityBuilder> b;

  explicit BlankBuilder(std::vector<data::BusinessType> types = {}, bool with_table = false, int w = 12, int h = 12,
                        std::uint32_t seed = 7) {
    params.width = w;
    params.height = h;
    params.seed = seed;
    economy.business_types = std::move(types);
    if (with_table) table = std::make_unique<core::LocationTable>(usable_locations());
    b = std::make_unique<core::CityBuilder>(params, economy, table.get(), nullptr);
    b->start_layout();
  }
  core::CityBuilder& operator*() { return *b; }
  core::CityBuilder* operator->() { return b.get(); }
  std::uint32_t detail() const { return b->detail_rng.state(); }
  const core::Cell& cell(int bx, int by, int cx, int cy) const { return b->cell_of(bx, by, cx, cy); }
};

}  // namespace vyr::test
