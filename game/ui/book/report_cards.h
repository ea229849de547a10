#pragma once
// The data behind the gang page's box: the report card of the section the
// player browses, the row filters of each section, and the small lookups of
// the order box (the menu item that fits a report, the crew icon, the
// target list's rows, whether a staged target can be booked, a patrol area
// as a cell mask).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/world/entity.h"
#include "core/world/order.h"
#include "game/ui/widgets.h"

namespace vyr::core {
class World;
struct OrderReportRow;
}  // namespace vyr::core

namespace vyr::game::ui {
struct PageSpace;
struct UiState;
struct OrderBooking;
class WorldFacts;
}  // namespace vyr::game::ui

namespace vyr::game::ui::book {

struct BookContext;
struct OrderMenuItem;

// The report sections, in tab order.
inline constexpr int kReportPlan = 0;
inline constexpr int kReportLastWeek = 1;
inline constexpr int kReportFallen = 2;
inline constexpr int kReportOtherGangs = 3;
inline constexpr int kReportPrisoners = 4;
inline constexpr int kReportRecruit = 5;

// One entry of a report section, built afresh each time it is asked for.
struct ReportCard {
  // The five text slots, in drawing order.
  static constexpr std::size_t kPersonLine = 0;
  static constexpr std::size_t kOrderLine = 1;
  static constexpr std::size_t kTargetLine = 2;
  static constexpr std::size_t kCostLine = 3;
  static constexpr std::size_t kTextLine = 4;
  // With a subject person the first four slots hold his name and status.
  static constexpr std::size_t kStatusSlot = 3;

  std::int32_t count = 0;
  std::int32_t index = 0;
  std::array<std::string, 5> text;
  std::int32_t cell_x = -1;
  std::int32_t cell_y = -1;
  std::int64_t plan_row = -1;
  std::int64_t captive_row = -1;
  std::int64_t order_row = -1;
  bool alive = false;
  bool has_person = false;
  std::int64_t person_index = -1;
  std::string first_name;
  std::string nickname;  // in double quotes, empty without one
  std::string last_name;
  std::int32_t sub_index = 0;
  std::int32_t sub_count = 0;
  // The person whose name block fills the text slots, -1 none.
  std::int64_t subject = -1;
};

// The card of the UiState's report section and entry, for the human gang.
ReportCard report_card(const BookContext& ctx);
// Whether the section has an entry to show (5, Recruit, always).
bool report_section_has_rows(const BookContext& ctx, int section);

// Indices into the fallen-members records for the gang of colour c.
std::vector<std::size_t> gang_asset_rows(const core::World& world, int colour);
// Indices into the person records whose man belongs to a gang of colour c.
std::vector<std::size_t> entity_link_rows(const core::World& world, int colour);
// Indices into the captive records held by the human gang.
std::vector<std::size_t> captive_rows(const core::World& world);
// The gang's booked plan rows; an empty list for a gang out of range.
const std::vector<core::PlannedRow>& gang_plan_rows(const core::World& world, int gang);

// The order-menu item that can take a report row as a new order, with its
// group through group; null when none can.
const OrderMenuItem* order_verb_for(const UiState& ui, const core::World& world, const core::OrderReportRow& row,
                                    int* group);

// The right click on the composer's crew icon: true when it hit, and then
// one man fewer in the crew (cue 0) while more than one is chosen.
bool hood_count_click(const BookContext& ctx, const PageSpace& space, float x, float y);

// A patrol area (one bit per unit, most significant first) as a w x h cell
// mask, one byte a cell; empty when the kind takes no area, the area does
// not fit the map or no cell is set.
std::vector<std::uint8_t> patrol_area_mask(int kind, const core::Entity::PatrolArea& area, int w, int h);

// The booking draft's target list: the frame rectangle of visible row r
// (0..10), and whether rows remain below the visible eleven.
inline constexpr int kTargetRowsShown = 11;
WidgetRect target_row_rect(const PageSpace& space, int row);
bool target_list_more(const OrderBooking& draft);
// The staged target suits the booking draft's chosen business.
bool pending_order_issuable(const UiState& ui, const core::World& world);

// The format with its first "%s" replaced by the text; unchanged when it
// has none (or is a single character).
std::string format_with(std::string_view format, std::string_view text);

// The name the reports give a person (entity index): first name and
// surname, or the first name alone; empty for an unknown person.
std::string person_display_name(const WorldFacts& facts, std::int64_t index);
// The person's name block on the card: his name parts in the first three
// slots (the nickname in double quotes, when he has one), the status text
// in the fourth; while he is alive and free, his cell is the card's.
void fill_person_block(ReportCard& card, const WorldFacts& facts, std::int64_t person, std::string_view status);

// One line of a report: the type byte picks the template, and the
// person-naming types fill its "%s".
struct ReportEntry {
  std::uint8_t type = 0;
  std::vector<std::uint32_t> persons;  // person numbers, 0 a dead man
  std::uint32_t subject = 0;
};
// The name of a person number, empty when he has none.
using ReportNames = std::function<std::string(std::uint32_t)>;
std::string report_line_text(const ReportEntry& entry, const std::vector<std::string>& templates,
                             const ReportNames& names, std::size_t index);

}  // namespace vyr::game::ui::book
