#pragma once
// The booking draft of a Set up business order: the business types that
// fit the player's free sites, in five tabs, and what a site is worth.
#include <cstdint>
#include <string>

#include "game/ui/ui_state.h"

namespace vyr::core {
class World;
}

namespace vyr::game::ui {

class WorldFacts;

// The tab operations over the draft's five row vectors.
class TargetList {
 public:
  static constexpr int kPageRows = 11;

  explicit TargetList(OrderBooking& draft) : draft_(draft) {}
  // Makes tab 0..4 current unless it is empty or current already.
  bool select_tab(int tab);
  // A page of 11 rows up or down.
  void scroll(bool down);
  // Selects visible row 0..10.
  bool select(int visible_row);
  // The first row of that type and value, tabs 0 to 4 in order.
  bool find(int type, int value);
  std::size_t row_count() const;

 private:
  OrderBooking& draft_;
};

// The name of location row index: the business names table's record, else
// "Business " and the index.
std::string business_display_name(const WorldFacts& facts, std::int64_t index);
// The layer of the draft's chosen site size (type 2 the centres).
int draft_site_layer(const OrderBooking& draft);
// The site checks read masks, the player's live order-target masks.
bool is_valid_order_target(const OrderBooking& draft, const OrderTargetMasks& masks, const core::World& world, int x,
                           int y, int player);
// What the chosen business would be worth at the place, 0 below 1.
std::int32_t order_value_at(const OrderBooking& draft, const core::World& world, int x, int y);

// The Rooftop's preview of a site under the pointer, in plan pixels.
struct TargetRect {
  bool valid = false;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool ring = false;
};
TargetRect target_rect_at(const OrderBooking& draft, const OrderTargetMasks& masks, int plan_x, int plan_y);

}  // namespace vyr::game::ui
