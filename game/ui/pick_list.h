#pragma once
// The part of a pick list the map overlays read: which entry is selected.
namespace vyr::game::ui {

struct PickList {
  int selected = -1;  // -1 none
  int selected_index() const { return selected; }
};

}  // namespace vyr::game::ui
