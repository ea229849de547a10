#pragma once
// The weekly autosave: "saves/Week <n>.011" for an even week counter,
// ".012" for an odd one, each replacing the file of its slot from two weeks
// before.
#include <string>

namespace vyr::core {
class World;
}

namespace vyr::game {

// Saves the world under the game's name with the camera's focus and zoom.
// A world with an outcome, or a tutorial, is not saved (true). False only
// when the write failed; the slot's previous file is then kept.
bool autosave_week(const core::World& world, const std::string& game_name, float focus_x, float focus_y,
                   float zoom);

}  // namespace vyr::game
