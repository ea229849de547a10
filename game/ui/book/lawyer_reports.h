#pragma once
// The lawyer's two paged reports: the crimes of the human gang's men by
// crime kind, chosen on a strip of eleven icons over the right page, and
// the court cases of the gang's suspects. Both lists are built afresh from
// the world on every call; the page keeps only its position in the UI state.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/page_draw.h"
#include "game/ui/widgets.h"

namespace vyr::core {
class World;
struct GangAct;
}  // namespace vyr::core
namespace vyr::present {
struct Font;
}

namespace vyr::game::ui::book {

struct BookContext;

// The order kind of every crime list, by list index.
inline constexpr std::array<std::uint8_t, 11> kCrimeListKinds = {17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28};
inline constexpr int kCrimeListCount = static_cast<int>(kCrimeListKinds.size());

// The acts of crime list i of gang g, in the act list's order; empty when i
// lies outside 0..10.
std::vector<const core::GangAct*> crime_list(const core::World& world, int gang, int i);

// One line of the court-cases report.
struct CourtEntry {
  static constexpr int kWanted = 0;
  static constexpr int kArrested = 1;
  static constexpr int kDropped = 2;
  static constexpr int kInCourt = 3;

  int kind = kWanted;
  bool by_fbi = false;
  std::uint64_t suspect = 0;  // entity index
  std::uint8_t crime = 0;     // an order kind
  std::uint32_t judge = 0;    // id, 0 none
  std::uint32_t attorney = 0;  // id, 0 none
  int stage = 0;              // of the case's last trial record, 0 without one
  int verdict = 0;
  std::vector<std::uint64_t> accused;  // entity indices of all the gang's suspects in the case
};

// How each of gang g's suspects stands, case by case.
std::vector<CourtEntry> court_entries(const core::World& world, int gang);

}  // namespace vyr::game::ui::book
