/*
 * Builds the callbacks behind the save and load overlay and converts the mixer values between the
 * overlay's state and the settings record. Each callback that needs the refs holds its own copy,
 * so the struct may go away, but the objects it points to must outlive the callbacks and be set
 * when one runs.
 */
#include "app/options_hooks.h"

#include "app/session_flows.h"
#include "audio/audio_engine.h"
#include "audio/soundtrack.h"
#include "game/frontend/game_session.h"
#include "game/ui/book/save_slots.h"
#include "present/street/camera.h"
#include "save/save_world.h"

namespace vyr::game {

namespace {
constexpr int kMenuStep = 5;
}

void mixer_into_state(const MixerSettings& mixer, ui::book::SaveLoadState& state) {
  state.sfx_volume = mixer.sfx_volume;
  state.cd_volume = mixer.cd_volume;
  state.sfx_muted = mixer.sfx_mute ? 1 : 0;
  state.cd_muted = mixer.cd_mute ? 1 : 0;
}

MixerSettings mixer_from_state(const ui::book::SaveLoadState& state) {
  // Filled by position, so the order must follow the fields of MixerSettings.
  return {state.sfx_volume, state.cd_volume, state.sfx_muted != 0, state.cd_muted != 0};
}

ui::book::SaveLoadHooks options_hooks(const OptionsHookRefs& r) {
  ui::book::SaveLoadHooks h;
  h.save_game = [r](const std::string& path) {
    // A missing folder fails the save before the world is handed over for writing.
    if (!ui::book::save_folder_exists(path)) return false;
    const core::SaveView view{r.camera->x, r.camera->y, r.camera->zoom, true};
    return core::save_world_state(*r.world, r.session->game_name, path, &view);
  };
  h.load_game = [r](const std::string& path, bool* touched) {
    core::SaveView view{0.0f, 0.0f, 1.0f, false};
    return r.session->load_save_in_game(path, &view, touched);
  };
  h.reset_session = [r] {
    r.flows->reset_session();
    // Comes after the reset, so the camera is centred on the state the reset leaves.
    r.flows->recentre_camera();
  };
  h.week_prompt = r.week_prompt;
  h.set_volumes = [r](int sfx, int cd) {
    // Maps 0..255 to 0..1; 51 gives 0.2.
    r.audio->set_sfx_volume(static_cast<float>(sfx) / 255.0f);
    r.audio->set_music_volume(static_cast<float>(cd) / 255.0f);
    // Stores the overlay's state, not the arguments, so the page must put the new values there
    // before calling; the same goes for the mutes.
    save_mixer_settings(*r.settings, mixer_from_state(r.ui->save_load));
  };
  h.set_mutes = [r](bool sfx, bool cd) {
    r.audio->sfx_muted = sfx;
    r.audio->set_music_muted(cd);
    save_mixer_settings(*r.settings, mixer_from_state(r.ui->save_load));
  };
  h.cd_opened = [r](CdPanel& panel) { cd_panel_from_settings(*r.soundtrack, panel); };
  h.cd_changed = [r](CdPanel& panel) { r.soundtrack->save_settings(panel, *r.settings); };
  h.cd_poll = [r](CdPanel& panel) { cd_panel_mode(*r.soundtrack, panel); };
  h.test_start = [r] { return sound_test(*r.test_clip, r.flows->test_voice, *r.audio, r.game_root); };
  h.test_stop = [r] { stop_sound_test(r.flows->test_voice, *r.audio); };
  h.quit_game = [r] { r.flows->leave_to_menu(kMenuStep); };
  h.new_city = [r] { r.flows->new_city_from_options(); };
  h.restart_city = [r] { r.flows->restart_city(); };
  return h;
}

}  // namespace vyr::game
