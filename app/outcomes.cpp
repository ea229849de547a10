#include "app/outcomes.h"

namespace vyr::game {

// TODO: bodies follow the declarations' first commit.
const char* outcome_name(std::uint8_t) { return ""; }
const char* outcome_cutscene_path(std::uint8_t) { return nullptr; }
bool outcome_is_victory(std::uint8_t code) { return code >= 2 && code <= 7; }
void outcome_cutscene_hook(const core::World&, ReelPlayer&) {}
void draw_outcome_banner(present::Framebuffer&, const AppAssets&, std::uint8_t) {}
void hall_of_fame_pass(const HallOfFameRefs&) {}
void outcome_step(core::World&, Commands&, const OutcomeLatches&, const std::function<void()>&, ScreenSwitch&,
                  std::function<void()>) {}
bool cell_to_screen(const ui::UiState&, const core::World&, int, int, int, int, float&, float&) { return false; }
void focus_navigate(FocusState&, const ui::WidgetList&, platform::InputFrame&, const std::function<void(float, float)>&) {}

}  // namespace vyr::game
