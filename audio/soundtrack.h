#pragma once
// The soundtrack: the install's seven MP3 files stand in for the old CD
// tracks 2 to 8. They are decoded once, on a thread of their own, into a
// shared bank; once all are in, next_track plays them on the engine's music
// stream under the CD player's rules (continuous, random, repeat, ambient).
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/pcm_clip.h"
#include "core/world/rng.h"

namespace vyr::game {

class AudioEngine;

// The options page's CD player, as exchanged with save_settings.
struct CdPanel {
  std::uint8_t random = 0;
  std::uint8_t continuous = 0;
  std::uint8_t repeat = 0;
  std::int32_t track = 0;
  std::uint8_t game_ambient = 0;
  std::uint8_t interface_ambient = 0;
  std::array<std::uint8_t, 4> track_buttons{};  // tracks 2..5
};

class Soundtrack {
 public:
  static constexpr int kFiles = 7;
  // Settings keys in the order they are read, with the values written when
  // "RandomPlay" is missing.
  static constexpr std::array<const char*, 7> kKeys = {"RandomPlay",       "ContPlay",     "RepeatPlay", "GameAmbient",
                                                       "InterfaceAmbient", "CurrentTrack", "RepeatTrack"};
  static constexpr std::array<std::int32_t, 7> kDefaults = {0, 1, 0, 0, 0, 2, 0};

  struct Bank {
    std::array<PcmClip, kFiles> slots;  // slot i: the file numbered i + 1
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
  };

  Soundtrack();
  ~Soundtrack();
  Soundtrack(const Soundtrack&) = delete;
  Soundtrack& operator=(const Soundtrack&) = delete;

  // Store: anything with find(key) (null when absent), get_int(key, fallback)
  // and set_int(key, value) - the application's settings store.
  template <class Store>
  void load_settings(Store& settings) {
    if (settings.find(kKeys[0]) == nullptr)
      for (std::size_t i = 0; i < kKeys.size(); ++i) settings.set_int(kKeys[i], kDefaults[i]);
    std::array<std::int32_t, 7> values{};
    std::int32_t previous = 0;
    for (std::size_t i = 0; i < kKeys.size(); ++i) previous = values[i] = settings.get_int(kKeys[i], previous);
    apply_values(values);
  }
  template <class Store>
  void save_settings(CdPanel& state, Store& settings) {
    const std::array<std::int32_t, 7> values = apply_panel(state);
    for (std::size_t i = 0; i < kKeys.size(); ++i) settings.set_int(kKeys[i], values[i]);
  }

  // Finds "Music/1.mp3" .. "Music/7.mp3" under the game folder and decodes
  // them in the background; nothing when not enabled.
  void start_decode(const std::filesystem::path& game_root, bool enabled);
  // mode: 1 while a game runs with the book open, else 0.
  void next_track(AudioEngine& engine, std::uint8_t mode);
  void join();

  // The settings values in key order, and the player state applied from
  // them; apply_panel returns the values to store (and sets change_requested
  // when the music must change).
  void apply_values(const std::array<std::int32_t, 7>& values);
  std::array<std::int32_t, 7> apply_panel(CdPanel& state);

  std::shared_ptr<Bank> bank;
  std::thread decoder;
  bool random_play = false;
  bool cont_play = true;
  bool repeat_play = false;
  std::int32_t repeat_track = 2;
  bool game_ambient = false;
  bool interface_ambient = false;
  std::int32_t current_track = 5;
  core::Msvc1998Rng rng{0x2A5F3C1Du};
  std::uint8_t last_mode = 0;
  bool change_requested = false;
  bool started = false;
  bool enabled = false;

 private:
  std::int32_t choose_track(std::uint8_t mode);
};

// The decoder thread's work: each listed (slot, path) in order until cancel
// is set; done once the list is finished.
void decode_soundtrack(const std::shared_ptr<Soundtrack::Bank>& bank,
                       const std::vector<std::pair<int, std::string>>& files);

}  // namespace vyr::game
