#pragma once
// A small world for the justice tests: two gangs (the first human), a crime
// table of every order kind and the front kinds, persons added one by one.
#include <cstdint>
#include <vector>

#include "core/law/justice_system.h"
#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {

struct JusticeWorld {
  World w;
  std::vector<CrimeType> table = std::vector<CrimeType>(62);

  JusticeWorld() {
    w.gangs = {test::gang_at(1, 1, 1), test::gang_at(20, 20)};
    w.crime_tables = &table;
    w.justice.crime_tables = &table;
    w.justice.tuning = &w.tuning_values;
    w.economy_week.gang_lanes.resize(2);
  }

  JusticeSystem& j() { return w.justice; }
  EntityStore& store() { return w.entities; }
  Entity& at(std::uint32_t id) { return *w.entities.find(id); }

  std::uint32_t add(std::int32_t gang, std::uint8_t subtype, std::uint16_t x = 0, std::uint16_t y = 0) {
    Entity e = test::person(gang, subtype, x, y);
    e.tag = static_cast<std::uint32_t>(500 + w.entities.size());
    return w.entities.append(e);
  }
  // A boss recorded as his gang's boss.
  std::uint32_t add_boss(std::int32_t gang) {
    const std::uint32_t id = add(gang, 31);
    w.boss_ids[gang] = id;
    w.justice.boss_ids[gang] = id;
    return id;
  }
  void crime(int kind, std::int32_t value, std::int32_t sentence = 1, std::int32_t window = 4) {
    CrimeType& t = table[static_cast<std::size_t>(kind)];
    t.values[3] = value;
    t.values[4] = sentence;
    t.values[5] = window;
  }
  // A man of the gang held at the captors' base by one of their hoods, as
  // the kidnap leaves him there.
  Captive& hold_captive(std::int32_t captors, std::int32_t gang, std::uint8_t subtype) {
    const std::uint32_t holder = add(captors, 29), captive = add(gang, subtype);
    at(captive).captive_flag = 1;
    at(captive).escort_id = holder;
    w.orders.captives.emplace_back();
    Captive& r = w.orders.captives.back();
    r.holder = holder;
    r.captive = captive;
    r.at_base = 1;
    return r;
  }
  // Live civilians standing on a cell.
  void civilians(int n, std::uint16_t x = 0, std::uint16_t y = 0) {
    for (int k = 0; k < n; ++k) add(-1, 16, x, y);
  }
  // A case as the police file it, taken to the given status.
  CrimeCase& filed(int kind, std::uint64_t culprit, std::uint8_t status = case_status::kFiled) {
    const std::uint32_t serial = w.justice.file_crime(kind, w.entities, culprit, 0, 0, 0, nullptr, w.rng.get());
    CrimeCase& c = *w.justice.find_case(serial);
    c.stage = status;
    return c;
  }
};

}  // namespace vyr::core
