#include "app/weekly_autosave.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/world/world.h"
#include "game/ui/book/save_slots.h"
#include "save/save_world.h"

namespace vyr::game {
namespace fs = std::filesystem;

bool autosave_week(const core::World& world, const std::string& game_name, float focus_x, float focus_y,
                   float zoom) {
  if (world.outcome != 0 || world.tutorial != 0) return true;
  std::error_code ec;
  fs::create_directories(ui::book::kSaveFolder, ec);
  const core::SaveView view{focus_x, focus_y, zoom, true};
  const std::uint32_t week = world.week;
  const std::string previous = ui::book::slot_save_path(ui::book::autosave_slot(week));
  const std::string path = ui::book::autosave_path(week);
  const bool ok = core::save_world_state(world, game_name, path, &view);
  // The slot's older file goes only once its successor is in place, and
  // never when the new save replaced that very file.
  if (ok && !previous.empty()) {
    std::error_code same_ec;
    const bool same = fs::equivalent(previous, path, same_ec);
    if (!same && !same_ec) fs::remove(previous, ec);
  }
  if (ok) {
    std::printf("[autosave] week %u -> %s\n", week, path.c_str());
  } else {
    std::printf("[autosave] week %u FAILED -> %s\n", week, path.c_str());
  }
  return ok;
}

}  // namespace vyr::game
