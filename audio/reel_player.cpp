/*
 * Preparation does the slow work ahead of playback: it finds the file, opens the stream, decodes
 * the sound and hands over a PreparedReel, which play then owns and frees. The playing loop polls
 * input, shows the frame already decoded, sleeps to the end of that frame's slot and decodes the
 * next one. Once the music is paused, the ways out share one closing step that restores it. A skip
 * leaves its time in the player so that the next reel can log the gap. The boot sequence prepares
 * its second reel on a worker thread while the first one plays.
 */
#include "audio/reel_player.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <system_error>
#include <thread>

#include "platform/data_path.h"
#include "platform/input/input_frame.h"
#include "platform/window/platform.h"
#include "present/png.h"

namespace vyr::game {
namespace {

using Clock = std::chrono::steady_clock;
using HiClock = std::chrono::high_resolution_clock;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// -1 means no automatic skip, and is also the answer for an unset, empty, non-numeric or
// out-of-range value. Digits before other text count, so "12ab" gives 12; 0 skips before the first
// frame is shown.
std::int32_t read_autoskip() {
  const char* v = std::getenv("VYR_VIDEO_AUTOSKIP_MS");
  if (v == nullptr || *v == '\0') return -1;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  if (end == v || n < -1 || n > 0x7FFFFFFF) return -1;
  return static_cast<std::int32_t>(n);
}

}  // namespace

std::string reel_key(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string key = slash == std::string::npos ? path : path.substr(slash + 1);
  // The cut is at the first dot, so "Video/CUT/INTRO.SMK" gives "intro" and "a.b.smk" gives "a".
  // Without a dot, find returns npos and the whole name stays.
  key = key.substr(0, key.find('.'));
  return to_lower_ascii(key);
}

ReelPlayer::ReelPlayer(std::filesystem::path folder_in, platform::Platform& platform_in, AudioEngine& engine_in,
                       bool enabled_in)
    : folder(std::move(folder_in)), platform(platform_in), engine(engine_in), enabled(enabled_in) {
  const char* t = std::getenv("VYR_VIDEO_TIMING");
  timing = t != nullptr && *t != '\0';
  autoskip_ms = read_autoskip();
  if (const char* d = std::getenv("VYR_VIDEO_SHOT_DIR")) shot_dir = d;
}

// Never returns null: a failure shows as ok left false. It uses no member of the player, which
// lets the boot sequence run it on another thread.
std::unique_ptr<PreparedReel> ReelPlayer::prepare(const std::filesystem::path& folder, const std::string& path) {
  auto reel = std::make_unique<PreparedReel>();
  reel->name = path;
  reel->key = reel_key(path);
  const Clock::time_point start = Clock::now();
  const auto resolved = resolve_data_path(folder, path);
  if (!resolved) return reel;
  if (!reel->stream.open(resolved->string())) {
    std::printf("[video] decode error: %s (open failed) - skipping reel\n", reel->key.c_str());
    return reel;
  }
  const Clock::time_point opened = Clock::now();
  std::vector<std::int16_t> samples;
  // A reel without a sound track also succeeds here and leaves samples empty, so the clip keeps
  // its defaults.
  if (!reel->stream.pump_audio(samples) && reel->stream.error) {
    std::printf("[video] decode error: %s (audio predecode) - skipping reel\n", reel->key.c_str());
    return reel;
  }
  if (!samples.empty()) {
    reel->audio.samples = std::move(samples);
    reel->audio.rate = reel->stream.audio_rate;
    reel->audio.channels = reel->stream.audio_channels;
  }
  reel->open_ms = std::chrono::duration<double, std::milli>(opened - start).count();
  reel->audio_ms = ms_since(opened);
  reel->ok = true;
  return reel;
}

void ReelPlayer::save_frame_shot(const std::string& key, const std::string& label, const SmkFrame& frame) const {
  if (shot_dir.empty() || frame.width <= 0 || frame.height <= 0) return;
  const std::filesystem::path file = std::filesystem::path(shot_dir) / (key + "_" + label + ".png");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.pixels.data());
  present::write_png(file.string(), frame.width, frame.height,
                     std::vector<std::uint8_t>(bytes, bytes + frame.pixels.size() * 4));
}

// A null or failed reel returns before the music is touched, so such a call has no side effects.
int ReelPlayer::play(std::unique_ptr<PreparedReel> reel) {
  if (!reel || !reel->ok) return kReelNone;
  const std::string key = reel->key;
  if (timing)
    std::printf("[video] prep %s: open %.0f ms + audio %.0f ms = %.0f ms\n", key.c_str(), reel->open_ms,
                reel->audio_ms, reel->open_ms + reel->audio_ms);
  // Remembered so that music already paused before the reel stays paused after it.
  const bool was_paused = engine.music_paused;
  engine.set_music_paused(true);
  if (!reel->audio.empty()) engine.play_reel_audio(reel->audio);
  // Must be the last step before returning: it frees the reel, and the stream reference below dies
  // with it. The sound is stopped before its samples are freed.
  auto finish = [&](int result) {
    engine.stop_reel_audio();
    engine.set_music_paused(was_paused);
    reel.reset();
    return result;
  };

  const Clock::time_point t0 = Clock::now();
  const HiClock::time_point hi_t0 = HiClock::now();
  SmkStream& stream = reel->stream;
  const auto frame_time = std::chrono::microseconds(static_cast<std::int64_t>(stream.frame_us));
  SmkFrame frame;
  std::vector<std::int16_t> unused_audio;
  int shown = 0;
  bool presented_first = false;
  bool have = stream.next_frame(frame, unused_audio);
  for (int n = 0; have; ++n) {
    platform::InputFrame input;
    // Quit is tested before the skip inputs, so it wins when both arrive in one poll.
    if (!platform.poll_input(input) || input.quit) return finish(kReelQuit);
    if (input.alt_enter && on_alt_enter) on_alt_enter();
    const bool autoskip = autoskip_ms >= 0 && ms_since(t0) >= static_cast<double>(autoskip_ms);
    if (input.escape || input.space || input.left_click || input.enter || autoskip) {
      last_skip_time = Clock::now();
      last_skipped = key;
      boundary_pending = true;
      if (timing)
        std::printf("[video] skip %s at %.0f ms (frame %d, %s)\n", key.c_str(), ms_since(t0), n,
                    autoskip ? "autoskip" : "input");
      // The frame saved here is decoded but not yet presented; n equals the number of frames whose
      // slots have passed.
      save_frame_shot(key, "at_skip", frame);
      return finish(kReelSkipped);
    }
    // A frame without a size is not presented, but it still takes its slot in the schedule.
    if (frame.width > 0 && frame.height > 0) {
      platform.present(frame.width, frame.height, frame.pixels.data());
      if (!presented_first) {
        presented_first = true;
        if (timing) {
          std::printf("[video] play %s %dx%d: first frame presented +%.0f ms after start\n", key.c_str(),
                      frame.width, frame.height, ms_since(t0));
          if (boundary_pending)
            std::printf("[video] boundary %s -> %s: input->first-frame %.0f ms\n", last_skipped.c_str(),
                        key.c_str(), ms_since(last_skip_time));
        }
        boundary_pending = false;
        save_frame_shot(key, "first", frame);
      }
    }
    ++shown;
    // The schedule stays anchored at the start: a late frame shows late and
    // the next ones catch up; nothing is dropped.
    const HiClock::time_point deadline = hi_t0 + frame_time * (n + 1);
    // With 100 ms frames, frame n = 2 ends 300 ms after the start: at 250 ms the loop sleeps 50
    // ms, at 320 ms it does not sleep. Rounding up to whole milliseconds keeps the sleep from
    // ending early.
    const auto left = deadline - HiClock::now();
    if (left > HiClock::duration::zero())
      std::this_thread::sleep_for(std::chrono::ceil<std::chrono::milliseconds>(left));
    have = stream.next_frame(frame, unused_audio);
  }
  // A decode error midway still returns kReelEnded, because part of the reel was played.
  if (stream.error) {
    std::printf("[video] decode error: %s (frame %d) - skipping rest of reel\n", key.c_str(), shown);
  } else if (timing) {
    std::printf("[video] end %s: finished naturally after %.0f ms (%d frames)\n", key.c_str(), ms_since(t0), shown);
  }
  return finish(kReelEnded);
}

// False means only that the user quit; a missing or skipped reel does not stop the sequence.
bool ReelPlayer::play_boot_sequence() {
  std::future<std::unique_ptr<PreparedReel>> intro_task;
  std::unique_ptr<PreparedReel> intro;
  try {
    // The folder is copied into the task, so the worker shares no player state with the reel
    // playing meanwhile.
    intro_task = std::async(std::launch::async, [f = folder] { return prepare(f, kIntroReel); });
  } catch (const std::system_error& e) {
    // No thread to spare: the intro is prepared here after the first reel.
    std::printf("[video] intro prefetch could not start (%s) - preparing it in turn\n", e.what());
  }
  const int first = play(prepare(folder, kPublisherReel));
  const Clock::time_point wait_start = Clock::now();
  // The future is valid only if the thread started. get waits for it, even when the first reel
  // ended in a quit.
  if (intro_task.valid()) {
    intro = intro_task.get();
  } else {
    intro = prepare(folder, kIntroReel);
  }
  if (timing) std::printf("[video] prefetch join intro: waited %.0f ms\n", ms_since(wait_start));
  if (first == kReelQuit) return false;
  return play(std::move(intro)) != kReelQuit;
}

bool ReelPlayer::play_file(const std::string& path) {
  if (!enabled) return false;
  // Forgets an earlier skip, so the time since then is not logged as a gap between two adjacent
  // reels.
  boundary_pending = false;
  const int result = play(prepare(folder, path));
  if (result == kReelQuit) quit_requested = true;
  return result != kReelNone;
}

}  // namespace vyr::game
