#pragma once
// The scrolling lists on the left of the Rooftop view that choose what the
// view highlights: the player's lieutenants (the chosen one's patrol area)
// and two lists of business kinds, one with three owner tabs above it. The
// view's layer flags open and close them; a list is filled when it opens
// and keeps its rows, selection and scroll until its flag clears.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {
class World;
}
namespace vyr::data {
struct BusinessType;
}
namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

class WorldFacts;

// Layer-flag bits of the Rooftop view that open each list.
inline constexpr int kLieutenantListFlag = 0x8;
inline constexpr int kTabbedKindListFlag = 0x20;
inline constexpr int kKindListFlag = 0x100;

// Design coordinates of the lists and the tabs.
inline constexpr int kPickListX = 400;
inline constexpr int kPickListTop = 70;
inline constexpr int kTabbedListTop = 93;
inline constexpr int kTabBottom = 92;
inline constexpr int kTabFrame = 72;        // three tab frames from here
inline constexpr int kChosenTabFrame = 99;  // the chosen tab's frame, + tab

// One list box, in design pixels, drawn at the interface scale.
struct ListBox {
  std::vector<std::string> rows;
  std::int32_t scroll = 0;     // first visible row
  std::int32_t selected = -1;  // -1 none
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;  // with the scroll bar
  std::int32_t row_h = 9;
  std::int32_t visible = 0;  // rows shown at once
  bool scrollbar = false;    // more rows than it can show
  std::int32_t bar_w = 13;
  std::int32_t margin = 17;  // height of each scroll arrow

  // A row picks it; the scroll bar's arrows scroll one row. True for any
  // point inside the list (design pixels).
  bool hit(int ix, int iy);
  void draw(present::Framebuffer& fb, const AppAssets* assets, int scale) const;
  // How many rows fit between top and bottom: all of them, or fewer with a
  // scroll bar.
  void fit_rows(int top, int bottom);
};

struct PickList {
  const AppAssets* assets = nullptr;
  bool lieutenants_open = false;
  bool kinds_tabbed_open = false;
  bool kinds_open = false;
  ListBox lieutenants;
  ListBox kinds_tabbed;
  ListBox kinds;
  std::vector<std::uint32_t> lieutenant_ids;  // entity id of each lieutenant row
  std::vector<std::int32_t> kind_values;      // business-kind value of each kind row
  std::int32_t tab = 0;                       // the tabbed list's tab, 0..2

  // Opens, fills or closes the lists by the Rooftop view's layer flags.
  void update(int layer_flags, const core::World& world, const WorldFacts& facts, int human_gang, int frame_height,
              int scale);
  // Fills a business-kind list from top down to bottom (design pixels).
  void build_rows(ListBox& list, int top, int bottom);
  // The named kinds, sorted by their lower-cased names (stable): the
  // business types 0..n-1, then the fifteen operations as n..n+14.
  static void fill_business_kinds(const std::vector<data::BusinessType>& types, std::vector<std::string>& rows,
                                  std::vector<std::int32_t>& values);
  // True when a list or a tab took the click (frame pixels).
  bool hit(float x, float y, int scale);
  void draw(present::Framebuffer& fb, int scale) const;

  // The chosen lieutenant's entity id, 0 none.
  std::uint32_t selected() const;
  // The chosen business-kind value, -1 none.
  int selected_index() const;
};

}  // namespace vyr::game::ui
