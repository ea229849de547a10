#pragma once
// The gang page's order composer: the order menu, the order the composer's
// state stands for, its target grid, and the pay buttons' press-and-hold.
// Committing, issuing and editing orders are the gang page's own members
// (gang_page.h); what they share with the map page and the drawing is here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/world/bit_grid.h"
#include "core/world/order.h"

namespace vyr::core {
class World;
}
namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

struct PageSpace;
struct UiState;
class WorldFacts;

// How a kind takes a set of cells as its target: 7 Adjust protection; 4
// the block-area kinds; 3 the cell-area kinds; 0 a single target.
int order_option_count(int kind);

}  // namespace vyr::game::ui

namespace vyr::game::ui::book {

struct OrderMenuItem {
  std::uint8_t kind = 0;
  std::uint8_t menu_number = 0;  // 1..23, unique over the menu
  std::uint16_t caption = 0;     // tooltip caption and help topic
  const char* name = "";
  std::uint8_t needs_target = 0;
  std::uint8_t person_target = 0;
};

// One group of the order menu. Item m is drawn with frame highlight + m or
// dimmed + m of the right sheet; the highlight frame also sizes the item.
struct OrderMenuGroup {
  const char* name = "";
  std::uint64_t value = 0;
  const OrderMenuItem* items = nullptr;
  std::size_t count = 0;
  int viewport_frame = 0;
  int highlight_base = 0;
  int dimmed_base = 0;
};

inline constexpr std::size_t kOrderMenuGroups = 4;
inline constexpr std::size_t kOrderMenuItems = 23;
extern const std::array<OrderMenuGroup, kOrderMenuGroups> kOrderMenu;

// The group (0..3) whose items hold the kind, -1 none; with the item's
// place in its group through item when not null.
int order_menu_group_of(int kind, int* item = nullptr);

// The option boxes' order flag bits, and the kinds that show B and C.
inline constexpr std::uint16_t kOptionBitA = 0x0002;
inline constexpr std::uint16_t kOptionBitB = 0x0004;
inline constexpr std::uint16_t kOptionBitC = 0x0200;
inline constexpr std::uint16_t kOptionBitD = 0x0100;
bool shows_option_b(int kind);
bool shows_option_c(int kind);

// The composer's fixed order fields.
inline constexpr std::uint16_t kNoCell = 0xFFFF;
inline constexpr std::uint8_t kSubPosition = 48;
inline constexpr std::uint8_t kPaceFast = 6;
inline constexpr std::uint8_t kPaceNormal = 4;
inline constexpr std::uint8_t kDefaultSiteClass = 3;

// The composed target area as the order carries it: w x h bits, one per
// block, or one per cell for the cell-area kinds other than 38. Cells are
// row-major over a map of width x height cells; bytes past the mask's end
// count as clear.
core::BitGrid order_target_grid(int kind, const std::vector<std::uint8_t>& cells, int width, int height);
// The grid spread back over a map of width x height cells: every cell of a
// set block, or every set cell. A grid of other dimensions gives nothing.
std::vector<std::uint8_t> expand_target_grid(int kind, const core::BitGrid& grid, int width, int height);
// The same with the grid's unit given: one bit a cell, else one a block.
std::vector<std::uint8_t> expand_grid(bool by_cell, const core::BitGrid& grid, int width, int height);
// Whether the kind's target grid holds one bit a cell (else one a block).
bool per_cell_grid(int kind);

// The order the composer's state stands for, for the gang's man; commit and
// the duplicate test both build it here.
core::Order compose_order(const UiState& ui, const core::World& world, const WorldFacts& facts, int gang);
// The same order for the duplicate question: kind, target, sub-position,
// target entity, value, subtype and the grid; options, crew and pace do
// not count.
bool same_booked_order(const core::Order& a, const core::Order& b);

// The pay buttons: plus and minus of the pay clip, a row and a member.
inline constexpr std::int32_t kPayClipPlus = 158;
inline constexpr std::int32_t kPayClipMinus = 159;
inline constexpr std::int32_t kPayRowPlus = 160;
inline constexpr std::int32_t kPayRowMinus = 161;
inline constexpr std::int32_t kPayMemberPlus = 162;
inline constexpr std::int32_t kPayMemberMinus = 163;
inline constexpr std::int32_t kPayMax = 999;
inline constexpr std::uint32_t kPayRepeatDelayMs = 300;

// The hire page's pay while it is the right page; an empty one means the
// hire page edits no pay.
struct HirePay {
  std::int32_t* value = nullptr;
};

// One frame of a held pay button: after the hold delay the value moves by
// one a frame while the button stays down and still fits the running edit.
void pay_auto_repeat(UiState& ui, bool held, HirePay hire = {});
// The first press of a pay button: one step, and the hold starts.
void press_pay_button(UiState& ui, std::int32_t id);

// Whether the frame point lies on an opaque pixel of the order box's menu
// art where it overlaps the map: the map page leaves such points to the
// gang page while the composer is open with a roster.
bool order_box_covers(const AppAssets& assets, const PageSpace& space, const UiState& ui, float x, float y);

}  // namespace vyr::game::ui::book
