// Who a gang may aim a person order at.
#include <gtest/gtest.h>

#include <functional>

#include "core/world/entity.h"

namespace vyr::core {
namespace {

// Builds a living person on foot; fields not set here keep the defaults of Entity, so a case
// states only what it changes.
Entity walker(std::int32_t gang, std::uint8_t subtype) {
  Entity e;
  e.category = kCategoryPerson;
  e.alive = 1;
  e.gang = gang;
  e.subtype = subtype;
  return e;
}

// The "dead", "in custody", "riding", "vehicle" and "own gang" rows keep subtype 17, which alone
// is targetable, so the refusal must come from the other field.
TEST(EntityTargetable, ByPostMarksAndKnowledge) {
  const struct {
    const char* what;
    std::function<void(Entity&)> set;
    // The asking gang, counted from 0. witness_mark holds gang + 1, so mark 1 matches gang 0;
    // known_by and reported_by hold one bit per gang, so 4 is gang 2. Gangs -1 and 5 are refused
    // even with all eight bits set.
    int gang;
    bool targetable;
  } cases[] = {
      {"a policeman", [](Entity& e) { e.subtype = 17; }, 0, true},
      {"an F.B.I. agent", [](Entity& e) { e.subtype = 20; }, 0, true},
      {"a plain citizen", [](Entity&) {}, 0, false},
      {"a witness worked by the gang", [](Entity& e) { e.witness_mark = 1; }, 0, true},
      {"a witness worked by another", [](Entity& e) { e.witness_mark = 2; }, 0, false},
      {"he reported the gang", [](Entity& e) { e.reported_by = 4; }, 2, true},
      {"a known gang man", [](Entity& e) { e.gang = 1; e.known_by = 1; }, 0, true},
      {"an unknown gang man", [](Entity& e) { e.gang = 1; e.known_by = 2; }, 0, false},
      {"known, but of no gang", [](Entity& e) { e.known_by = 1; }, 0, false},
      {"one of the gang's own", [](Entity& e) { e.gang = 0; e.subtype = 17; }, 0, false},
      {"dead", [](Entity& e) { e.subtype = 17; e.alive = 0; }, 0, false},
      {"in custody", [](Entity& e) { e.subtype = 17; e.held = 1; }, 0, false},
      {"riding", [](Entity& e) { e.subtype = 17; e.in_vehicle = 1; }, 0, false},
      {"a vehicle", [](Entity& e) { e.subtype = 17; e.category = kCategoryVehicle; }, 0, false},
      {"no gang asks", [](Entity& e) { e.gang = 1; e.known_by = 0xFF; e.reported_by = 0xFF; }, -1, false},
      {"gang 5 asks", [](Entity& e) { e.gang = 1; e.known_by = 0xFF; e.reported_by = 0xFF; }, 5, false},
  };
  for (const auto& c : cases) {
    // A fresh person per row keeps one case's writes out of the next.
    Entity e = walker(-1, 16);
    c.set(e);
    EXPECT_EQ(e.targetable_by(c.gang), c.targetable) << c.what;
  }
}

}  // namespace
}  // namespace vyr::core
