#pragma once
// The front end's menu screen, as far as the session flows read and write
// it: the new-game choices, the leader being set up, the status line under
// the pages, and the page shown with the values a return to the menu resets.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vyr::game {

// The menu's pages the session flows open.
enum class MenuPage : std::int32_t {
  kMain = 0,
  kScenarios = 1,
  kHallOfFame = 3,
  kTutorials = 9,
};

namespace ui {

struct MenuScreen {
  // Seconds a status message stays up.
  static constexpr double kStatusSeconds = 4.0;

  std::int32_t economy = 1;    // 0..2, taken modulo 3 by the starts
  std::int32_t opponents = 1;  // 0..3
  std::string first_name;
  std::string nickname;
  std::string last_name;
  std::uint8_t leader_female = 0;
  std::int32_t leader_group = -1;  // 4-bit ethnic group, -1 none
  std::int32_t colour = 0;         // 0..3
  // The composed portrait of the leader; empty until one is loaded.
  std::vector<std::uint8_t> portrait;
  std::int32_t portrait_face = 0;

  std::string status_text;
  double status_time = 0.0;  // seconds left

  std::int32_t page = 0;
  bool hof_second_view = false;
  // The page values a return to the menu sets back to -1, 0 and 0: the
  // selected row, the scroll and the tutorial shown.
  std::int32_t selected_row = -1;
  std::int32_t scroll = 0;
  std::int32_t tutorial = 0;
  // The leader field typed into (26..28), 0 when none.
  std::int32_t text_field = 0;

  // Shows a status message for kStatusSeconds.
  void set_status(std::string text) {
    status_text = std::move(text);
    status_time = kStatusSeconds;
  }
  bool status_showing() const { return status_time > 0.0; }
  // Five option fields in one int, stored with the player's set-up: the
  // economy (2 bits), opponents (2 bits), colour (2 bits), the leader's sex
  // (1 bit) and group (4 bits).
  std::int32_t packed_options() const;
};

}  // namespace ui
}  // namespace vyr::game
