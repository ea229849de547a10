#pragma once
// The cutscene player: prepares a Smacker reel (opened from memory, its
// audio decoded in advance) and plays it full-window at the reel's own rate,
// taking over polling and presenting while it runs. The music is paused for
// the reel and its audio runs on the engine's cutscene stream.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/audio_engine.h"
#include "audio/pcm_clip.h"
#include "audio/smk_stream.h"

namespace vyr::platform {
class Platform;
}

namespace vyr::game {

struct PreparedReel {
  std::string name;  // the path as given
  std::string key;   // file name before its first '.', lower case
  SmkStream stream;
  PcmClip audio;  // the whole track; 22050 Hz mono and empty without one
  bool ok = false;
  double open_ms = 0.0;
  double audio_ms = 0.0;
};

inline constexpr const char* kPublisherReel = "Video/CUT/VORNE.SMK";
inline constexpr const char* kIntroReel = "Video/CUT/INTRO.SMK";

// Results of play.
enum ReelResult : int { kReelNone = 0, kReelEnded = 1, kReelSkipped = 2, kReelQuit = 3 };

// The reel key of a path: after its last '/' or '\', cut before the first
// '.', lower case.
std::string reel_key(const std::string& path);

class ReelPlayer {
 public:
  // Reads VYR_VIDEO_TIMING, VYR_VIDEO_AUTOSKIP_MS and VYR_VIDEO_SHOT_DIR once.
  ReelPlayer(std::filesystem::path folder, platform::Platform& platform, AudioEngine& engine, bool enabled);

  bool play_boot_sequence();
  bool play_file(const std::string& path);
  static std::unique_ptr<PreparedReel> prepare(const std::filesystem::path& folder, const std::string& path);
  int play(std::unique_ptr<PreparedReel> reel);
  void save_frame_shot(const std::string& key, const std::string& label, const SmkFrame& frame) const;

  std::filesystem::path folder;
  platform::Platform& platform;
  AudioEngine& engine;
  bool enabled = true;
  std::function<void()> on_alt_enter;
  bool timing = false;
  std::int32_t autoskip_ms = -1;
  std::string shot_dir;
  std::chrono::steady_clock::time_point last_skip_time{};
  std::string last_skipped;
  bool boundary_pending = false;
  bool quit_requested = false;
};

}  // namespace vyr::game
