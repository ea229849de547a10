#pragma once
// Pieces of the frame loop: the game reset's Hall of Fame stamp, the street
// pass that zooms, pans, clamps and draws the street screen, and the
// command observer.
#include <cstdint>
#include <string>

#include "game/ui/street/street_screen.h"

namespace vyr::core {
class World;
}
namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {

namespace ui {
struct UiState;
class WorldFacts;
}  // namespace ui

enum class CmdId : std::uint16_t;
struct CmdResult;
class Commands;
class ScreenSwitch;
struct FrameContext;

// The game reset's Hall-of-Fame step: a game without a stamp gets one, the
// low 32 bits of the steady clock with bit 0 set, so it is never 0.
void stamp_hall_of_fame(Commands& commands);
// The same from a given clock value.
void stamp_hall_of_fame(Commands& commands, std::uint32_t clock_low);

// A street pass with the book closed: the screen's zoom and pan (zoom is
// the run's zoom variable), its clamp over the map and its timed draw.
// Returns the seconds the draw took.
double street_pass(const FrameContext& fc, const platform::InputFrame& input, float& zoom, bool invert_pan,
                   ui::StreetScreen& street);

// The command observer: after a successful command that may have changed
// the player's men (not the clock and not the QA commands) the selected
// lieutenant is re-selected and the book's plan views are rebuilt.
void reselect_after_command(ui::UiState& ui, const ui::WorldFacts& facts, CmdId cmd, const CmdResult& result);

}  // namespace vyr::game
