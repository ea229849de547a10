/*
 * Carries out the armed-order modes of the street view and the keys that control a running
 * session. A key arms a mode; a later click either aims it at a map cell or, by double-click, at a
 * person, and one command goes out for each selected unit. Sending an order disarms the mode and
 * clears the marks, while a refused target leaves it armed for another try. The rotate mode
 * differs: its click fixes a pivot, and the per-frame step then glides the camera there and flips
 * the view. Game changes such as orders, speed and pause go through the command object.
 */
#include "game/ui/street/armed_orders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/input/input_actions.h"
#include "game/ui/armed_mode.h"
#include "game/ui/street/street_screen.h"
#include "game/ui/ui_cues.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"

namespace vyr::game::ui {
namespace {

constexpr std::uint8_t kActionPause = 4;
constexpr std::uint8_t kActionViewWindow = 5;
constexpr std::uint8_t kActionFaster = 6;
constexpr std::uint8_t kActionSlower = 7;
constexpr std::uint8_t kActionBothHeld = 8;
constexpr std::uint8_t kActionRightClick = 9;
constexpr std::uint8_t kActionFirstArm = 10;  // F1..F4: rows 0..3
constexpr std::uint8_t kActionStop = 14;
constexpr std::uint8_t kActionPlayAgain = 19;
constexpr std::uint8_t kActionNextCity = 20;

constexpr std::uint8_t kPedestrian = 16;
constexpr std::uint8_t kMember = 30;
constexpr std::uint16_t kCrewHeadRole = 31;
constexpr std::uint8_t kLieutenant = 28;
constexpr std::uint8_t kFirstTarget = 17;
constexpr std::uint8_t kLastTarget = 36;
constexpr std::uint8_t kArmedSubPos = 48;

constexpr int kCueClick = 0;
constexpr int kCueRefuse = 1;

constexpr char kTreasuryPhrase[] = "BRASS MONKEYS";
constexpr std::int64_t kTreasuryCash = 50000;

// An entry counts when nothing has consumed it and its screen mask includes the street.
bool street_action(const ActionEntry& a) { return a.consumed == 0 && (a.screens & kScreenStreet) != 0; }

const char* planned_suffix(const core::World& world) { return world.halted != 0 ? " (planned)" : ""; }

// The command field is unsigned, so a negative gang is sent as 0 rather than wrapping to a huge
// number.
std::uint32_t gang_arg(std::int32_t g) { return g >= 0 ? static_cast<std::uint32_t>(g) : 0u; }

// The order an armed row sends: its kind aimed at a cell's middle; the
// target words and the rest at the order's defaults.
core::Order armed_row_order(const ArmedModeRow& row, int c, int r) {
  // Both kinds of armed order start here; issue_armed_order() then overwrites the tag and entity
  // to name a person.
  core::Order order;
  order.kind = static_cast<std::uint8_t>(row.order_kind);
  order.flags = 0;
  order.target_x = static_cast<std::uint16_t>(c);
  order.target_y = static_cast<std::uint16_t>(r);
  order.target_sub_x = kArmedSubPos;
  order.target_sub_y = kArmedSubPos;
  order.target_tag = 0;
  order.target_entity = 0;
  order.amount = 0;
  order.men = 1;
  order.radius = 4;
  return order;
}

// One glide step of the camera toward the pivot: x in multiples of 4, y by
// a quarter of the way plus one.
std::int32_t glide_step_x(std::int32_t d) { return std::min(d, std::max(4, (d / 4 + 1) / 4 * 4)); }
// The plus one keeps the last pixels moving: at d = 3 a quarter is 0, yet the step is 1. The min
// prevents overshoot. At d = 100, x moves 24 and y 26.
std::int32_t glide_step_y(std::int32_t d) { return std::min(d, d / 4 + 1); }

void step_toward(std::int32_t& at, std::int32_t target, std::int32_t (*step)(std::int32_t)) {
  if (at == target) return;
  // The step functions expect a positive distance, so the sign is put back only when the step is
  // applied.
  const std::int32_t d = std::abs(target - at);
  at += target > at ? step(d) : -step(d);
}

}  // namespace

void step_rotate(ArmedOrder& armed, double dt, Camera& camera) {
  if (armed.state != ArmedOrder::kRotateGlide) return;
  const double t = armed.glide_time + dt;
  // Whole steps due by now; the fraction stays in glide_time, so the glide's pace does not depend
  // on the frame rate.
  const int n = static_cast<int>(t * kGlideStepsPerSecond);
  // A camera already at the pivot counts as arrived and skips the loop, but the flip below still
  // waits for one step to be due.
  bool arrived = armed.glide_x == armed.target_x && armed.glide_y == armed.target_y;
  for (int i = 0; i < std::min(n, kGlideMaxStepsPerFrame) && !arrived; ++i) {
    step_toward(armed.glide_x, armed.target_x, glide_step_x);
    step_toward(armed.glide_y, armed.target_y, glide_step_y);
    arrived = armed.glide_x == armed.target_x && armed.glide_y == armed.target_y;
  }
  // The view is mirrored only after the glide has ended, and clearing flip_pending limits it to
  // one flip per click.
  if (n >= 1 && arrived && armed.flip_pending) {
    camera.mirrored = !camera.mirrored;
    std::printf("[rotate] arrived %d,%d - flip -> %s\n", armed.target_x, armed.target_y,
                camera.mirrored ? "FLIPPED" : "NORMAL");
    armed.flip_pending = false;
  }
  camera.x = static_cast<float>(armed.glide_x);
  camera.y = static_cast<float>(armed.glide_y);
  if (n >= 1 && arrived) {
    // The leftover glide_time needs no reset here, as the next pivot click sets it to 0.
    armed.state = ArmedOrder::kNone;
    return;
  }
  // Every due step is charged, also those a slow frame dropped.
  armed.glide_time = t - static_cast<double>(n) / kGlideStepsPerSecond;
}

void StreetScreen::disarm_on_escape(ArmedOrder& armed) {
  armed.state = ArmedOrder::kNone;
  std::printf("[armed] disarmed (esc)\n");
}

void StreetScreen::arm_by_key(const InputActions& actions, ArmedOrder& armed, Commands& commands, UiCues& cues) {
  // Runs before the keys are read, so a right-click and an arming key in the same frame leave the
  // new mode armed.
  if (actions.count(kActionRightClick, kScreenStreet) > 0 && armed.armed()) {
    armed.state = ArmedOrder::kNone;
    order_box.close();
    std::printf("[armed] disarmed (right-click)\n");
  }
  for (const ActionEntry& a : actions.entries()) {
    if (!street_action(a)) continue;
    // The offset from the first arming action is the table row: action 12 arms row 2. With several
    // such keys in one frame the last one wins.
    if (a.action >= kActionFirstArm && a.action < kActionFirstArm + kArmableModes) {
      const int row = a.action - kActionFirstArm;
      armed.state = ArmedOrder::kArmed;
      armed.mode = row;
      std::printf("[armed] mode %d (%s) armed\n", row, kArmedModes[static_cast<std::size_t>(row)].name);
    } else if (a.action == kActionStop) {
      issue_stop(armed, commands, cues);
    }
  }
}

bool StreetScreen::click_armed(const FrameContext& ctx, const platform::InputFrame& input, ArmedOrder& armed,
                               Commands& commands, UiCues& cues, bool double_click) {
  // The function returns true on every path, including this one where there is nothing to do.
  if (fast_forward || !armed.armed() || world == nullptr) return true;
  const ViewSize view{ctx.frame->width, ctx.frame->height};
  const Camera& cam = *ctx.camera;
  if (armed.state == ArmedOrder::kRotatePivot) {
    const CellCoord cell = cam.cell_at(input.mouse_x, input.mouse_y, view);
    // Snaps the clicked cell to the middle of its 5 x 5 block: column 13 becomes 13 / 5 * 5 + 2 =
    // 12.
    const int bc = cell.c / 5 * 5 + 2;
    const int br = cell.r / 5 * 5 + 2;
    const ScreenPoint w = iso_cell_origin(bc, br);
    // Start and target x are both cut to multiples of 4. Their distance is then one too, so the
    // 4-pixel steps land exactly on the target.
    armed.glide_x = static_cast<std::int32_t>(cam.x) & ~3;
    armed.glide_y = static_cast<std::int32_t>(cam.y);
    armed.target_x = static_cast<std::int32_t>(w.x) & ~3;
    armed.target_y = static_cast<std::int32_t>(w.y);
    armed.glide_time = 0.0;
    armed.flip_pending = true;
    armed.state = ArmedOrder::kRotateGlide;
    std::printf("[rotate] pivot cell %d,%d block %d,%d glide %d,%d -> %d,%d\n", cell.c, cell.r, cell.c / 5,
                cell.r / 5, armed.glide_x, armed.glide_y, armed.target_x, armed.target_y);
    return true;
  }
  const ArmedModeRow& row = kArmedModes[static_cast<std::size_t>(std::clamp(armed.mode, 0, 3))];
  // Pruning must come before the selection is read, since the list taken here is what the orders
  // are sent to.
  prune_selection();
  const std::vector<std::uint64_t> units = live_selection();
  // Rows with a place target accept a single click on the ground; the others fall through to
  // picking a person.
  if (row.place_target != 0) {
    const core::CellMap* map = world->city_map();
    if (map == nullptr) {
      cues.play_cue(kCueRefuse);
      return true;
    }
    int c = -1;
    int r = -1;
    // The renderer's pick is tried first. The camera's own cell calculation serves when there is
    // no renderer or it finds nothing, which c still being -1 shows.
    if (renderer != nullptr) {
      const PickResult p = renderer->pick_cell(input.mouse_x, input.mouse_y, view, cam);
      if (p.found) {
        c = p.c;
        r = p.r;
      }
    }
    if (c < 0) {
      const CellCoord g = cam.cell_at(input.mouse_x, input.mouse_y, view);
      c = g.c;
      r = g.r;
    }
    // The current map's own size bounds the target.
    if (c < 0 || r < 0 || c >= static_cast<int>(map->width_cells()) || r >= static_cast<int>(map->height_cells())) {
      // A click off the map returns before the disarming below, so the player can aim again.
      cues.play_cue(kCueRefuse);
      return true;
    }
    if (units.empty()) {
      std::printf("[armed] no live selection - click disarms\n");
    } else {
      send_armed(row, armed_row_order(row, c, r), units, commands, cues);
    }
    // Reached with or without units: a valid cell ends the mode even when nothing was sent.
    marked.clear();
    armed.state = ArmedOrder::kNone;
    order_box.close();
    return true;
  }
  const std::int64_t hit = pick_entity(ctx, input.mouse_x, input.mouse_y, -1);
  // A click that hits nobody changes nothing, and the mode stays armed.
  if (hit < 0) return true;
  const std::uint64_t person = static_cast<std::uint64_t>(hit);
  clear_captions();
  // Own units are selected by a click and activated by a double-click, so they do not become
  // targets here. For others a single click only shows the caption, and the double-click sends the
  // order.
  if (is_own_unit(person)) {
    select_unit_at(ctx, person, input.mouse_x, input.mouse_y, input.ctrl);
    if (double_click)
      activate_unit(person, armed);
    else
      show_person_caption(person);
  } else if (double_click) {
    issue_armed_order(person, armed, commands, cues);
  } else {
    show_person_caption(person);
  }
  return true;
}

// Sends the same order to each unit, but queues the acknowledgement and plays the click cue once
// for the group. The world must not be null; both callers check that beforehand.
void StreetScreen::send_armed(const ArmedModeRow& row, const core::Order& order,
                              const std::vector<std::uint64_t>& units, Commands& commands, UiCues& cues) {
  const std::int32_t g = human_gang();
  for (std::uint64_t u : units) {
    commands.armed_order({gang_arg(g), static_cast<std::uint32_t>(u), order});
    std::printf("[armed] %s -> entity %zu target %u dest %u,%u%s\n", row.name, static_cast<std::size_t>(u),
                order.target_entity, static_cast<unsigned>(order.target_x), static_cast<unsigned>(order.target_y),
                planned_suffix(*world));
  }
  commands.queue_ack_barks(g, units, order.kind);
  cues.play_cue(kCueClick);
}

void StreetScreen::issue_armed_order(std::uint64_t target, ArmedOrder& armed, Commands& commands, UiCues& cues) {
  // The target indexes the entity list directly, so it is bounded here first.
  if (!armed.person_order_armed() || world == nullptr || target >= world->entities.size()) return;
  const core::Entity& t = world->entities.entities[target];
  const std::int32_t g = human_gang();
  const std::uint8_t k = t.subtype;
  const bool boss = is_recorded_boss(target);
  const bool crew_head = k == kLieutenant && t.role == kCrewHeadRole;
  // Recorded bosses pass whatever their subtype is, so even one with the pedestrian subtype needs
  // no mark.
  if (!(k == kMember || boss || crew_head)) {
    if (k == kPedestrian) {
      // A pedestrian is a valid target only when marked for the player's gang; without a gang the
      // order is refused. The return leaves the mode armed.
      if (g < 0 || !t.marked_for(g)) {
        cues.play_cue(kCueRefuse);
        std::printf("[armed] deny: unmarked civilian (entity %zu)\n", static_cast<std::size_t>(target));
        return;
      }
    } else if (k < kFirstTarget || k > kLastTarget) {
      // Other subtypes outside 17 to 36 are ignored without a cue, and the mode stays armed.
      return;
    }
  }
  prune_selection();
  const std::vector<std::uint64_t> units = live_selection();
  if (units.empty()) {
    std::printf("[armed] no live selection - nothing issued, disarmed\n");
    armed.state = ArmedOrder::kNone;
  } else {
    const ArmedModeRow& row = kArmedModes[static_cast<std::size_t>(armed.mode)];
    // The destination is the person's cell at this moment; tag and entity id are added so that the
    // order also names the person.
    core::Order order = armed_row_order(row, t.x, t.y);
    order.target_tag = t.tag;
    order.target_entity = core::entity_id(target);
    send_armed(row, order, units, commands, cues);
    marked.clear();
    armed.state = ArmedOrder::kNone;
  }
  // Closes the box both after sending and after finding no units; the early returns above leave it
  // as it was.
  order_box.close();
}

// Needs no armed mode: the stop key acts on the live selection and cancels whatever mode was
// armed, a running rotate glide included.
void StreetScreen::issue_stop(ArmedOrder& armed, Commands& commands, UiCues& cues) {
  armed.state = ArmedOrder::kNone;
  order_box.close();
  prune_selection();
  const std::vector<std::uint64_t> units = live_selection();
  if (units.empty()) {
    std::printf("[armed] stop: no live selection\n");
  } else {
    const std::int32_t g = human_gang();
    for (std::uint64_t u : units) {
      commands.stop_unit({gang_arg(g), static_cast<std::uint32_t>(u)});
      std::printf("[armed] stop -> entity %zu\n", static_cast<std::size_t>(u));
    }
    // Kind 0 is passed because a stop has no order row of its own.
    commands.queue_ack_barks(g, units, 0);
    cues.play_cue(kCueClick);
  }
  // The marks are cleared even when no unit was there to stop.
  marked.clear();
}

void StreetScreen::handle_session_keys(const InputActions& actions, const platform::InputFrame& input,
                                       bool book_open, bool autoplay, const std::string& scenario,
                                       StreetRenderer* street, Commands& commands) {
  if (world == nullptr) return;
  core::World& w = *world;
  if (!book_open) {
    const int up = actions.count(kActionFaster, kScreenStreet);
    const int down = actions.count(kActionSlower, kScreenStreet);
    // Presses within a frame are netted into one command: at speed 2, two faster and one slower
    // ask for 3. Equal counts send nothing.
    if (up != down) commands.set_speed({w.clock.speed + up - down});
  }
  // Holding both keys drops the speed to 0, but only from a multiplier above 4 and not under
  // autoplay. Unlike the single keys, this also works with the book open.
  if (actions.count(kActionBothHeld, kScreenStreet) > 0 && !autoplay && core::sim_speed_multiplier(w.clock.speed) > 4)
    commands.set_speed({0});
  // With the book open only the bindings of every screen count.
  const std::uint8_t pause_screens = book_open ? kScreenAll : kScreenStreet;
  for (const ActionEntry& a : actions.entries()) {
    if (a.action != kActionPause || a.consumed != 0) continue;
    // With the book open the mask must equal kScreenAll exactly; a shared street bit is not
    // enough.
    if (book_open ? a.screens != kScreenAll : (a.screens & pause_screens) == 0) continue;
    commands.set_paused({w.clock.paused == 0});
  }
  // Everything below, from the outcome keys to the typed phrase and the view toggle, is off while
  // the book is open.
  if (book_open) return;
  if (w.outcome != 0) {
    for (const ActionEntry& a : actions.entries()) {
      if (!street_action(a)) continue;
      // Playing again needs a scenario name, while the next city does not.
      if (a.action == kActionPlayAgain && !scenario.empty()) {
        std::printf("[outcome] play again -> %s\n", scenario.c_str());
        if (on_play_again) on_play_again();
      } else if (a.action == kActionNextCity) {
        std::printf("[outcome] next city -> fresh map\n");
        if (on_next_city) on_next_city();
      }
    }
  }
  // The size of the array includes the terminating zero, so one is taken off, leaving 13
  // characters.
  constexpr int kPhraseLength = static_cast<int>(sizeof(kTreasuryPhrase) - 1);
  for (char ch : input.text) {
    // The position is kept between frames, so the phrase may be typed over many of them. Case
    // matters, and typing "BBRASS" fails: the second B resets the position and the R then finds B
    // expected.
    if (ch != kTreasuryPhrase[cheat_pos]) {
      // The breaking character is not tried as a new start.
      cheat_pos = 0;
      continue;
    }
    if (++cheat_pos < kPhraseLength) continue;
    cheat_pos = 0;
    const std::int32_t g = human_gang();
    // Without a player gang the finished phrase is used up with no effect.
    if (g >= 0) {
      commands.set_treasury({static_cast<std::uint32_t>(g), kTreasuryCash});
      std::printf("[cheat] BRASS MONKEYS: treasury set to $50,000\n");
    }
  }
  for (const ActionEntry& a : actions.entries()) {
    // Each press toggles, so two in one frame cancel out.
    if (street_action(a) && a.action == kActionViewWindow && street != nullptr) street->cut_away = !street->cut_away;
  }
}

}  // namespace vyr::game::ui
