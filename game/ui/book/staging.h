#pragma once
// Staging order targets on the map page: which kinds aim at a place, a
// person or an area, which cells count as valid for a kind and the player,
// and how a click, a box or a lieutenant's patrol area becomes the staged
// target in UiState that the order composer books.
#include <cstdint>
#include <vector>

#include "game/ui/ui_state.h"

namespace vyr::core {
class CellMap;
class World;
struct Cell;
struct EconomyModel;
}  // namespace vyr::core

namespace vyr::game {
// 1 a place, 2 a person, 0 neither (a spot on the map, or no target).
int order_target_class(int kind);
}  // namespace vyr::game

namespace vyr::game::ui::book {

// The area mode of a kind: 3 selects cell by cell, 4 and 7 in whole
// blocks, 0 not an area kind.
int area_mode(int kind);
inline bool is_area_kind(int kind) { return area_mode(kind) != 0; }

// Statuses of the staging.
inline constexpr const char* kStatusRooftopPlace = "Rooftop view - place the order.";
inline constexpr const char* kStatusRooftopPick = "Rooftop view - pick the target.";
inline constexpr const char* kStatusUnknownPlace = "Unknown place - scout it first.";
inline constexpr const char* kStatusSelectPerson = "Select person";
inline constexpr const char* kStatusPickTarget = "Pick a target on the map.";

// A byte per map cell: the cells valid for the kind and player.
std::vector<std::uint8_t> kind_cell_mask(UiState& ui, const core::World& world, const core::CellMap& map, int player,
                                         int kind);
// Copies the mask into the selection over the box (clamped to the map):
// mode 3 cell by cell, modes 4 and 7 every cell of each block the box
// touches, other modes nothing.
void fill_selection_rect(int mode, const std::vector<std::uint8_t>& mask, std::vector<std::uint8_t>& selection,
                         int width, int height, int x0, int y0, int x1, int y1);
// The lieutenant's patrol area as the target: the inner 3 x 3 cells of each
// of its blocks that are valid for the booked kind. False when it selects
// nothing (then nothing is staged).
bool stage_patrol_area(UiState& ui, const core::World& world, std::uint64_t lieutenant);

// The cell tests.
bool cell_order_ok(const core::CellMap& map, int x, int y, int player, int kind, int sub_kind);
bool place_known_to(const core::CellMap& map, int x, int y, int player, int kind);
bool place_unknown_to(const core::CellMap& map, int x, int y, int player);

// Staging lowers the composer's crew to its limit plus one.
void clamp_crew(UiState& ui);
// The staged cell's highlight: its building and, for places of kind above 5
// (kind 7 only on a nine-cell site), every cell of its kind in its block.
std::vector<std::uint8_t> staged_highlight(const core::CellMap& map, const core::EconomyModel* model,
                                           const core::Cell& staged, bool place_kind);

}  // namespace vyr::game::ui::book
