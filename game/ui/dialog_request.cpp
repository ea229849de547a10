/*
 * Moves, resets and answers a request; both answers move their callback to a local first, because
 * clear() drops the stored ones.
 */
#include "game/ui/dialog_request.h"

#include <utility>

namespace vyr::game::ui {

void DialogRequest::assign(DialogRequest&& other) noexcept {
  // Plain copies: the source keeps its open and buttons values.
  open = other.open;
  buttons = other.buttons;
  if (this != &other) {
    text = std::move(other.text);
    on_yes = std::move(other.on_yes);
    on_no = std::move(other.on_no);
  }
}

void DialogRequest::clear() { assign(DialogRequest{}); }

void DialogRequest::confirm() {
  std::function<void()> action = std::move(on_yes);
  clear();
  if (action) action();
}

void DialogRequest::dismiss() {
  std::function<void()> action = std::move(on_no);
  clear();
  if (action) action();
}

}  // namespace vyr::game::ui
