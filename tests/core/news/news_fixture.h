#pragma once
// A small city for the weekly news: 4 x 4 ordinary blocks with named
// streets, four active gangs (gang 0 the player's) and persons added by the
// tests, killed and arrested through the records the game writes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::test {

struct NewsWorld {
  core::World w;

  NewsWorld() {
    install_map(w, blank_map(4, 4, std::vector<std::int32_t>(16, 1)));
    for (int i = 0; i <= 4; ++i) {
      map().column_street_names.push_back("COL" + std::to_string(i));
      map().row_street_names.push_back("ROW" + std::to_string(i));
    }
    const char* names[] = {"Reds", "Blues", "Greens", "Golds"};
    for (int g = 0; g < 4; ++g) {
      w.gangs.push_back(gang_at(g * 5, g * 5, g == 0 ? 1 : 0));
      w.gangs.back().name = names[g];
    }
    w.week = 3;
  }

  core::CellMap& map() { return *w.city_map(); }
  core::Entity& at(std::uint32_t id) { return *w.entities.find(id); }
  core::Cell& cell(std::uint32_t x, std::uint32_t y) { return *map().cell_at(x, y); }

  std::uint32_t add(std::int32_t gang, std::uint8_t subtype = 29, std::uint16_t x = 0, std::uint16_t y = 0) {
    core::Entity e = person(gang, subtype, x, y);
    e.tag = static_cast<std::uint32_t>(700 + w.entities.size());
    return w.entities.append(e);
  }
  // The gang's boss now and at the start of the rollover.
  std::uint32_t add_boss(std::int32_t gang, std::uint16_t x = 0, std::uint16_t y = 0) {
    const std::uint32_t id = add(gang, 30, x, y);
    w.boss_ids[gang] = id;
    w.week_start_bosses[gang] = id;
    return id;
  }
  void kill(std::uint32_t id, std::uint8_t cause) {
    w.entities.set_alive(at(id), 0);
    w.week_stats.add_dead_once(id, cause);
  }
  // A lot under the person's feet.
  void lot_at(std::uint32_t x, std::uint32_t y) { map().set_kind(cell(x, y), 1); }

  // The new case's serial.
  std::uint32_t add_case(std::uint8_t kind, std::vector<std::uint32_t> suspects = {}, std::uint8_t jurisdiction = 0) {
    core::CrimeCase c;
    c.id = w.justice.take_serial();
    c.kind = kind;
    c.jurisdiction = jurisdiction;
    c.suspects = std::move(suspects);
    c.x = 2;
    c.y = 2;
    w.justice.cases.push_back(c);
    return c.id;
  }
  core::CrimeCase& crime(std::uint32_t serial) { return *w.justice.find_case(serial); }
  void verdict(std::uint32_t serial, std::uint8_t verdict) {
    core::DocketEntry d;
    d.case_serial = serial;
    d.verdict = verdict;
    w.justice.note_verdict(d);
  }
};

}  // namespace vyr::test
