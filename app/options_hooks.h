#pragma once
// The save/load overlay's fourteen hooks as the run installs them: saving
// and loading the running city, the session reset, the week prompt, the
// mixer (kept in the overlay's state and stored in the settings on every
// change), the CD panel, the test sound and the three ways out.
#include <filesystem>
#include <functional>

#include "app/glue.h"
#include "app/settings.h"
#include "game/ui/book/save_load_page.h"

namespace vyr::core {
class World;
}

namespace vyr::game {

class AudioEngine;
class GameSession;
class SessionFlows;
class Soundtrack;
struct Camera;

struct OptionsHookRefs {
  core::World* world = nullptr;
  GameSession* session = nullptr;
  SessionFlows* flows = nullptr;
  const Camera* camera = nullptr;
  AudioEngine* audio = nullptr;
  Settings* settings = nullptr;
  Soundtrack* soundtrack = nullptr;
  ui::UiState* ui = nullptr;
  SoundTestClip* test_clip = nullptr;
  std::filesystem::path game_root;
  std::function<void()> week_prompt;
};

ui::book::SaveLoadHooks options_hooks(const OptionsHookRefs& refs);

// The overlay's four mixer fields and the settings' record of them.
void mixer_into_state(const MixerSettings& mixer, ui::book::SaveLoadState& state);
MixerSettings mixer_from_state(const ui::book::SaveLoadState& state);

}  // namespace vyr::game
