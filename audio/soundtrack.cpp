/*
 * Decodes the music files on a background thread and picks which one the engine plays next.
 * start_decode launches the thread, which fills the shared bank and raises done at the end;
 * next_track does nothing until then. After that next_track decides whether the music must change
 * and leaves the choice to choose_track. apply_panel turns the panel's buttons into play flags and
 * asks for a change through change_requested.
 */
#include "audio/soundtrack.h"

#include <cstdio>
#include <system_error>

#include "audio/audio_engine.h"
#include "platform/data_path.h"

namespace vyr::game {
namespace {

// The chance of a miss is 5/8 a draw; 64 draws all missing would take a
// broken generator, and then the tracks simply go on in turn.
constexpr int kRandomDraws = 64;

// Steps through tracks 2 to 5 in a ring, and other numbers lead back to 2: 3 gives 4, 5 gives 2, 7
// gives 2.
std::int32_t track_after(std::int32_t track) { return track >= 5 || track < 2 ? 2 : track + 1; }

}  // namespace

Soundtrack::Soundtrack() : bank(std::make_shared<Bank>()) {}

Soundtrack::~Soundtrack() { join(); }

void decode_soundtrack(const std::shared_ptr<Soundtrack::Bank>& bank,
                       const std::vector<std::pair<int, std::string>>& files) {
  for (const auto& [slot, path] : files) {
    if (bank->cancel.load(std::memory_order_acquire)) return;
    bank->slots[static_cast<std::size_t>(slot)] = load_mp3(path);
  }
  // Release pairs with the acquire in next_track: whoever sees done also sees the filled slots. A
  // cancelled run leaves done false.
  bank->done.store(true, std::memory_order_release);
}

void Soundtrack::start_decode(const std::filesystem::path& game_root, bool on) {
  if (decoder.joinable()) return;  // decoding starts once a run
  enabled = on;
  if (!on) return;
  std::vector<std::pair<int, std::string>> files;
  for (int i = 1; i <= kFiles; ++i)
    if (const auto path = resolve_data_path(game_root, "Music/" + std::to_string(i) + ".mp3"))
      files.emplace_back(i - 1, path->string());
  if (files.empty()) {
    std::printf("[music] no Music\\*.mp3 found - soundtrack disabled\n");
    return;
  }
  try {
    // The thread holds its own share of the bank and a copy of the list, so it does not touch this
    // object.
    decoder = std::thread([b = bank, files] { decode_soundtrack(b, files); });
  } catch (const std::system_error& e) {
    // A thread that cannot start leaves the run without music, not without a game.
    std::printf("[music] decoder thread failed to start (%s) - soundtrack disabled\n", e.what());
    return;
  }
  std::printf("[music] decoding %zu soundtrack file(s) in background\n", files.size());
}

void Soundtrack::join() {
  // The decoder looks at cancel between files, so the join below may wait for the current file to
  // finish.
  bank->cancel.store(true, std::memory_order_release);
  if (decoder.joinable()) decoder.join();
  decoder = std::thread();
}

std::int32_t Soundtrack::choose_track(std::uint8_t mode) {
  const bool ambient = mode == 0 ? game_ambient : interface_ambient;
  // Ambient play alternates between two tracks: below 6 gives 6, 6 gives 7, and 7 or more gives 6.
  if (ambient) return current_track < 6 ? 6 : (current_track >= 7 ? 6 : current_track + 1);
  if (random_play) {
    for (int draw = 0; draw < kRandomDraws; ++draw) {
      const std::uint32_t v = rng.next();  // bits 16..30 of the new state
      // The low three bits give 2 to 9, and the test on bit 2 leaves 2 to 5: v = 11 gives 5, while
      // v = 13 would give 7 and is drawn again.
      const std::int32_t track = static_cast<std::int32_t>(v & 7u) + 2;
      if (track != current_track && (v & 4u) == 0) return track;
    }
    return track_after(current_track);
  }
  if (repeat_play) return repeat_track;
  return track_after(current_track);
}

void Soundtrack::next_track(AudioEngine& engine, std::uint8_t mode) {
  if (!bank->done.load(std::memory_order_acquire) || engine.music_paused) return;
  const bool playing = engine.music_playing();
  const bool mode_changed = started && mode != last_mode;
  last_mode = mode;
  if (!change_requested) {
    // Playing music is left alone unless the mode has switched and the two modes differ in their
    // ambient setting. In silence the first track starts regardless, later ones only with
    // cont_play.
    if (playing) {
      if (!(mode_changed && game_ambient != interface_ambient)) return;
    } else if (started && !cont_play) {
      return;
    }
  }
  change_requested = false;
  current_track = choose_track(mode);
  // CD track t plays the file numbered t - 1; track 9 and others have none.
  if (current_track < 2 || current_track > 8) return;
  const PcmClip& clip = bank->slots[static_cast<std::size_t>(current_track - 2)];
  if (clip.empty()) return;
  engine.play_music(clip);
  started = true;
  std::printf("[music] CD track %d (%d.mp3)\n", current_track, current_track - 1);
}

void Soundtrack::apply_values(const std::array<std::int32_t, 7>& v) {
  random_play = v[0] != 0;
  cont_play = v[1] != 0;
  repeat_play = v[2] != 0;
  game_ambient = v[3] != 0;
  interface_ambient = v[4] != 0;
  current_track = v[5];
  repeat_track = v[6];
}

std::array<std::int32_t, 7> Soundtrack::apply_panel(CdPanel& state) {
  const std::int32_t old_track = current_track;
  const bool old_interface = interface_ambient;
  random_play = state.random == 1;
  cont_play = state.continuous == 1;
  repeat_play = state.repeat == 1;
  game_ambient = state.game_ambient == 1;
  interface_ambient = state.interface_ambient == 1;
  current_track = state.track;
  const bool both_ambient = game_ambient && interface_ambient;
  // While both ambient flags are set the three play buttons are shown as 2, which does not count
  // as on. Leaving that state with none at 1 therefore falls back to continuous play.
  if (!both_ambient && state.random != 1 && state.continuous != 1 && state.repeat != 1) cont_play = true;
  const std::array<std::int32_t, 7> stored = {random_play,       cont_play,   repeat_play, game_ambient,
                                              interface_ambient, state.track, repeat_track};
  bool change = false;
  if (interface_ambient) {
    change = !old_interface;
  } else if (old_interface) {
    change = true;
  } else if (state.track != old_track) {
    change = true;
    if (repeat_play) {
      repeat_track = state.track;
    } else {
      // One less, because track_after adds one: picking 4 stores 3 and the next choice in turn is
      // 4; picking 2 stores 1, which leads to 2.
      current_track = state.track - 1;
    }
  }
  const std::uint8_t shown_random = both_ambient ? 2 : static_cast<std::uint8_t>(random_play);
  const std::uint8_t shown_cont = both_ambient ? 2 : static_cast<std::uint8_t>(cont_play);
  const std::uint8_t shown_repeat = both_ambient ? 2 : static_cast<std::uint8_t>(repeat_play);
  state.random = shown_random;
  state.continuous = shown_cont;
  state.repeat = shown_repeat;
  state.game_ambient = game_ambient;
  state.interface_ambient = interface_ambient;
  state.track_buttons.fill(0);
  if (state.track >= 2 && state.track <= 5) {
    state.track_buttons[static_cast<std::size_t>(state.track - 2)] = 1;
    repeat_track = state.track;
  }
  if (change) change_requested = true;
  return stored;
}

}  // namespace vyr::game
