#include "app/session_tick.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/steady_time.h"
#include "audio/sound_cues.h"
#include "core/world/sim_clock.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/msg_reader.h"

namespace vyr::game {

SessionTick::SessionTick(const AppRefs& refs_in, SoundCues* sound_cues_in, ui::UiState& ui_in,
                         ui::MsgReader& reader_in, const std::string& game_name_in, bool interactive_in,
                         std::function<void()> week_change, std::function<void()> paper_presented)
    : refs(refs_in),
      sound_cues(sound_cues_in),
      ui(ui_in),
      reader(reader_in),
      game_name(game_name_in),
      interactive(interactive_in),
      on_week_change(std::move(week_change)),
      on_paper_presented(std::move(paper_presented)) {}

unsigned SessionTick::step(double dt, double& spent, bool budgeted) {
  core::World& world = *refs.world;
  const unsigned week = world.week;
  if (world.outcome != 0) return week;
  const double t0 = steady_seconds();
  if (budgeted) {
    const core::PumpBudget budget{steady_seconds, kSimBudgetSeconds};
    world.pump(dt, &budget);
  } else {
    world.pump(dt, nullptr);
  }
  spent += steady_seconds() - t0;
  return week;
}

void SessionTick::message_text() {
  if (refs.commands == nullptr) return;
  std::vector<core::Telegram> texts = refs.commands->take_message_texts();
  const std::vector<std::uint32_t> withdrawn = refs.commands->take_messages();
  const auto drop_withdrawn = [&] {
    for (const std::uint32_t id : withdrawn) {
      if (id == 0) continue;  // 0 is the world id of entries the world never held
      const auto& entries = reader.entries;
      const auto it = std::find_if(entries.begin(), entries.end(), [id](const ui::MsgReader::Entry& e) {
        return e.world_id == static_cast<int>(id);
      });
      if (it != entries.end()) reader.remove_at(static_cast<int>(it - entries.begin()));
    }
  };
  // The held ones go before the new arrive: a replaced alarm leaves the
  // world's group at ten, and posting its successor first would make the
  // reader evict (and delete from the world) a telegram the world still
  // holds. A telegram posted and withdrawn in one step still arrives, then
  // goes.
  drop_withdrawn();
  for (core::Telegram& t : texts) {
    std::string body = "From: " + t.sender + "\nLocation: " + t.location + "\nMessage: " + t.message;
    reader.post(t.kind, std::move(t.message), std::move(body), t.x, t.y, false, static_cast<int>(t.id));
  }
  drop_withdrawn();
}

void SessionTick::sound_frame(float camera_x, float camera_y, float zoom, std::uint32_t view_w, std::uint32_t view_h,
                              double dt) {
  if (sound_cues == nullptr) return;
  sound_cues->frame(camera_x, camera_y, zoom, view_w, view_h, dt);
}

}  // namespace vyr::game
