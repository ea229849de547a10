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
#include "game/ui/world_facts.h"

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

// Widget ids of the two reports.
inline constexpr std::int32_t kIdPreviousEntry = 223;
inline constexpr std::int32_t kIdNextEntry = 224;
inline constexpr std::int32_t kIdPreviousAccused = 226;
inline constexpr std::int32_t kIdNextAccused = 227;
inline constexpr std::int32_t kIdCrimeIcon0 = 743;  // 743..753

// The open report tabs that have a panel of their own.
inline constexpr int kCrimesTab = 2;
inline constexpr int kCourtTab = 4;

// The sentence of a court entry and its status line (empty but for a case
// in court); person labels come from the facts.
std::string case_sentence(const WorldFacts& facts, const CourtEntry& entry);
std::string case_status_text(const CourtEntry& entry);

// Greedy word wrap of text into at most five lines no wider than width
// (design pixels at the font's own scale); blanks at a break end their
// line, text past the fifth line is dropped.
void wrap_case_text(std::array<std::string, 5>& lines, const present::Font& font, std::string_view text, int width);

// The screen rect of the frame placed with its top-left corner at the point,
// the frame's size times the page scale; 0 by 0 when the bank (or its
// 800 x 600 twin in that layout) lacks the frame.
WidgetRect framed_point_rect(const AppAssets& assets, const PageSpace& space, PagePoint point,
                             const assets::SpriteBank* bank, int frame);

// The lawyer page lays these out and draws them: the reports' widgets,
// appended after its tabs whenever tab 2 or 4 is open; the open report's
// panel, drawn only while the reports (not the orders) are shown. Both
// clamp the shown positions into the current list and write them back.
void layout_report_widgets(const BookContext& ctx, const PageSpace& space, WidgetList& out);
void draw_report_panel(const BookContext& ctx, const PageDraw& draw);
// The crime strip over the right page, drawn after every spread: only on
// the lawyer's left page with the crimes tab open.
void draw_crime_strip(const BookContext& ctx, const PageDraw& draw);

}  // namespace vyr::game::ui::book
