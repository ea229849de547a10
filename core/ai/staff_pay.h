#pragma once
// A computer gang's weekly care of its people: wages met within the budget,
// the discontented set aside for the week, parked men not worth their keep
// executed, and the police payroll cut back to the officers of use.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyr::core {

class World;

// One staff-pay pass over a gang's people.
struct StaffPayPass {
  World* world = nullptr;
  std::size_t gang = 0;
  std::int32_t threshold = 0;           // discontent above it sets a man aside
  std::vector<std::uint8_t> visited;    // per store position
  std::vector<std::uint8_t> managers;   // per store position: manages a cell
};

// Whether the person is one of the pass's ordinary men: a living, counted
// member of the gang, not the boss, the accountant or the lawyer, of a
// gang subtype or unclassed, and not parked.
bool staff_pay_ordinary(const StaffPayPass& pass, std::size_t person);
// Meets the person's wage demand when the difference is below the budget
// (a demand under the wage gives money back).
void meet_wage_demand(World& world, std::size_t gang, std::size_t person);
// Visits an ordinary, not yet visited man who manages nothing: his demand
// is met and, discontented past the threshold, he is set aside for the
// week. False when the man was passed over.
bool pay_member_visitor(StaffPayPass& pass, std::size_t person);

}  // namespace vyr::core
