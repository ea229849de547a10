#pragma once
// A small city for the raid tests: a 6 x 6-block street map, two gangs (the
// first human), a precinct of policemen registered the way a finished world
// registers them, premises cells built by the economy's own set-up.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/law/raid_squads.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {

struct RaidWorld {
  static constexpr std::uint16_t kStationX = 2, kStationY = 2;
  static constexpr std::uint16_t kSiteX = 17, kSiteY = 17;

  std::unique_ptr<World> owned = std::make_unique<World>();
  World& w = *owned;
  std::vector<CrimeType> table = std::vector<CrimeType>(62);

  RaidWorld() {
    test::install_map(w, test::blank_map(6, 6));
    w.gangs = {test::gang_at(27, 27, 1), test::gang_at(7, 27)};
    w.crime_tables = &table;
    w.justice.crime_tables = &table;
    w.reanchor_systems();
  }

  Entity& at(std::uint64_t i) { return w.entities.entities[i]; }

  std::uint64_t add(std::int32_t gang, std::uint8_t subtype, std::uint16_t x, std::uint16_t y) {
    Entity e = test::person(gang, subtype, x, y);
    e.tag = static_cast<std::uint32_t>(700 + w.entities.size());
    e.sub_x = 48;
    e.sub_y = 48;
    w.entities.append(e);
    const std::uint64_t i = w.entities.size() - 1;
    w.attach_new_persons(i);
    return i;
  }

  // n policemen of kind 17 on the station cell, registered with the
  // precinct there (some get patrol duty, as in a finished city).
  std::vector<std::uint64_t> precinct(int n) {
    std::vector<std::uint64_t> out;
    for (int k = 0; k < n; ++k) out.push_back(add(-1, 17, kStationX, kStationY));
    w.post_precinct_guards();
    return out;
  }

  // The officers free for a raid: registered at the precinct, no duty.
  std::vector<std::uint64_t> free_officers() {
    std::vector<std::uint64_t> out;
    for (const auto& [index, post] : w.post_of) {
      if (post.duty == PostDuty::at_precinct && post.rover == 0) out.push_back(index);
    }
    return out;
  }

  // A business building cell of the gang (legal use code 4).
  Cell& site(std::uint16_t x = kSiteX, std::uint16_t y = kSiteY, std::int32_t gang = 0) {
    Cell& c = *w.city_map()->cell_at(x, y);
    w.city_map()->set_kind(c, 3);
    c.site_class = 4;
    set_cell_gang(*w.city_map(), c, gang);
    return c;
  }

  // An economic model in which every business type may be set up on any
  // land.
  void economy() {
    w.economic_model = std::make_unique<EconomyModel>();
    w.economic_model->business_rows.resize(15);
    for (auto& row : w.economic_model->business_rows) row.highest_level = 255;
  }

  // Premises of the type set up by the economy's own set-up on a site.
  Cell& premises(std::int32_t type, std::uint16_t x = kSiteX, std::uint16_t y = kSiteY, std::int32_t gang = 0) {
    if (!w.economic_model) economy();
    Cell& c = site(x, y, gang);
    w.open_business(x, y, type, gang, 100);
    return c;
  }

  // A squad formed at the station for the site, its officers standing there.
  RaidSquad& squad_at_site(int officers) {
    site();
    std::vector<std::uint64_t> candidates;
    for (int k = 0; k < officers; ++k) candidates.push_back(add(-1, 17, kSiteX, kSiteY));
    w.raids.form(kSiteX, kSiteY, kStationX, kStationY, 0, candidates, w.entities, w.orders);
    return w.raids.squads.back();
  }
};

}  // namespace vyr::core
