#pragma once
// The one pending question, notice or please-wait plate of the running game.
// A raiser sets the text and stores the consequence in on_yes; the book
// shows the plate and answers it. Answering closes the request before it
// runs the callback, so a callback may raise the next request and that one
// stays open.
#include <cstdint>
#include <functional>
#include <string>

namespace vyr::game::ui {

struct DialogRequest {
  // Values of `buttons`: any value not listed offers YES and NO.
  static constexpr std::int32_t kYesNo = 4;
  static constexpr std::int32_t kOk = 0;            // one button, frame 10 of the button bank
  static constexpr std::int32_t kErrorOk = 9000;    // one button, frame 4 of the button bank
  static constexpr std::int32_t kPleaseWait = 9003;  // no button; code closes it

  std::uint8_t open = 0;
  std::string text;
  std::function<void()> on_yes;
  std::function<void()> on_no;
  std::int32_t buttons = kYesNo;

  DialogRequest() = default;
  DialogRequest(const DialogRequest&) = delete;
  DialogRequest& operator=(const DialogRequest&) = delete;
  DialogRequest(DialogRequest&& other) noexcept { assign(std::move(other)); }
  DialogRequest& operator=(DialogRequest&& other) noexcept {
    assign(std::move(other));
    return *this;
  }
  // Destroys both callbacks without running either.
  ~DialogRequest() = default;

  // Takes over the other request; the callbacks this one held are dropped
  // unrun.
  void assign(DialogRequest&& other) noexcept;
  // Back to the defaults; neither callback runs.
  void clear();
  // Closes the request, then runs its YES (or NO) consequence, if any.
  void confirm();
  void dismiss();
};

}  // namespace vyr::game::ui
