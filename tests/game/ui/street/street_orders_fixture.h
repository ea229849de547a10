#pragma once
// The street screen over the small facts city, with the commands it issues
// and the cues it plays recorded, for the armed orders, the order box and
// the captions.
#include <utility>
#include <vector>

#include "app/frame_context.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/input/input_actions.h"
#include "game/ui/street/street_screen.h"
#include "game/ui/ui_cues.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game::test {

struct RecordedCues final : ui::UiCues {
  std::vector<int> played;
  void play_cue(int cue) override { played.push_back(cue); }
};

struct StreetOrders {
  FactsWorld fw;
  present::Framebuffer frame{800, 600};
  Camera camera;
  ui::PopupCell popup;
  FrameContext ctx{&frame, &camera, 1, &popup};
  ui::StreetScreen screen;
  ui::ArmedOrder armed;
  Commands commands{fw.world, nullptr};
  RecordedCues cues;
  std::vector<CmdId> issued;

  StreetOrders() {
    screen.world = &fw.world;
    screen.facts = fw.facts.get();
    commands.on_result = [this](CmdId id, const CmdResult&) { issued.push_back(id); };
    look_at(2, 2);
  }
  core::Entity& at(std::size_t i) { return fw.world.entities.entities[i]; }
  // A person standing in a cell's middle.
  std::size_t add(std::int32_t gang, std::uint8_t subtype, std::uint16_t x = 2, std::uint16_t y = 2) {
    const std::size_t i = fw.add_person(gang, subtype);
    at(i).x = x;
    at(i).y = y;
    at(i).sub_x = 48;
    at(i).sub_y = 48;
    fw.world.orders.rebind(fw.world.entities, false);
    return i;
  }
  // The camera on a cell's middle: a person there stands at (400, 300).
  void look_at(int c, int r) {
    const ScreenPoint p = iso_subcell_origin(c, r, 48, 48);
    camera.x = p.x;
    camera.y = p.y;
  }
  platform::InputFrame pointer(float x, float y) const {
    platform::InputFrame in;
    in.mouse_x = x;
    in.mouse_y = y;
    return in;
  }
  void select(std::size_t i) { screen.toggle_selection(i); }
};

}  // namespace vyr::game::test
