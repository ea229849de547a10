#pragma once
// Where the player's orders can go: one byte per map cell for each of 24
// layers, each holding the cells that are valid targets of one or more order
// kinds, and five lists of persons who can be targeted. Built from the whole
// world in one pass and kept until the week changes; bookings made during
// the planning halt are painted in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace vyr::core {
class World;
class CellMap;
class EntityStore;
struct Cell;
struct EconomyModel;
}  // namespace vyr::core

namespace vyr::game::ui {

// A byte per map cell, row-major.
struct CellMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;

  // width x height, all zero; negative sizes become 0.
  void resize(int w, int h);
  void fill(std::uint8_t value);
  // Sets (x, y) to 1 when inside.
  void set(int x, int y) { put(x, y, 1); }
  void put(int x, int y, std::uint8_t value);
  // False outside, for negative coordinates too.
  bool test(int x, int y) const;
  bool is_empty() const;
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// What the gang page reads of the masks.
struct TargetSummary {
  bool no_site = true;  // layers 0 to 4 all empty
  // Layers 6, 7, 13, 14, 8, 15, 9, 12, 16 and 17 are empty, in this order.
  std::array<bool, 10> layer_empty{true, true, true, true, true, true, true, true, true, true};
  std::int32_t largest_site = 0;  // 1, 3, 8 or 9 cells, 0 none
  bool centre_site = false;       // layer 0 is not empty

  // Index into layer_empty of a layer, -1 for a layer the summary keeps no
  // flag of.
  static int flag_index(int layer);
  bool layer_is_empty(int layer) const;
};

struct OrderTargetMasks {
  static constexpr int kLayerCount = 24;
  static constexpr int kListCount = 5;
  // Layers with a fixed role.
  static constexpr int kCentreSites = 0;  // Set up business: free block centres
  static constexpr int kSites1 = 1;       // free one-cell sites, then 3, 8 and 9
  static constexpr int kSites3 = 2;
  static constexpr int kSites8 = 3;
  static constexpr int kSites9 = 4;
  static constexpr int kOwned = 5;
  static constexpr int kEverywhere = 18;

  std::array<CellMask, kLayerCount> layers;
  std::array<std::vector<std::uint64_t>, kListCount> lists;  // entity indices

  // The cache: whether the masks were built, the world week they were
  // built for and their summary.
  bool built = false;
  std::uint32_t built_week = 0;
  TargetSummary cached;

  // Kind lookups; -1 for none.
  static int layer_for(int kind);         // person kinds
  static int list_for(int kind);
  static int layer_for_kind(int kind);    // place kinds of the gang page
  static int paint_layer_for(int kind);   // where a booked selection is painted
  static int fixed_layer_for(int kind);   // the map page's fixed layers

  // The summary, rebuilt first when never built or when the world's week
  // moved on since. Without a map every layer and list is emptied.
  const TargetSummary& get(const core::World& world);
  // Builds every layer and list for gang g (layer 18 filled, the rest
  // cleared; nothing set unless g is 0 to 3). street_flags is indexed by
  // street shape; extra cells are seen cells besides the map's own.
  void build(const core::CellMap& map, const core::EntityStore& entities, int g,
             std::span<const std::uint8_t> street_flags, const std::vector<std::pair<int, int>>* extra = nullptr);
  // Empties every layer and list (layer 18 too).
  void clear();
  TargetSummary summary() const;
  // Step 10 of the build: the larger sites from layer 1, and the block
  // centres kept only next to an owned cell.
  void derive_sites();
};

// The class of a place (1..10 kinds) by its category byte, for gang g.
int place_class(const core::Cell& place, int g);
// The size in cells (1, 3, 8 or 9) of the site row of the place at (x, y),
// 0 without a cell, a model or a row.
int place_site_size(const core::CellMap& map, const core::EconomyModel* model, int x, int y);
// The person an order of kind is aimed at by a click on (x, y): an exact
// match over one at the same place; -1 none.
std::int64_t target_for_order_at(const OrderTargetMasks& masks, const core::CellMap& map,
                                 const core::EntityStore& entities, const core::EconomyModel* model, int kind,
                                 int x, int y);
// The first of the eight neighbours of (x, y), clockwise from north, that
// is a place owned by gang g.
bool nearest_valid_target(const core::CellMap& map, const core::EntityStore& entities, int g, int x, int y,
                          int& out_x, int& out_y);
// Paints a booked selection (a byte per map cell, row-major, width cells a
// row) into the kind's layer, or clears it out again.
void paint_mask_layer(OrderTargetMasks& masks, int kind, const std::vector<std::uint8_t>& selection, int width);
void paint_mask_layer_plan(OrderTargetMasks& masks, int kind, const std::vector<std::uint8_t>& selection,
                           int width);
// Whether the gang page's order menu item has no target.
bool member_flag(const TargetSummary& summary, int group, int item);

}  // namespace vyr::game::ui
