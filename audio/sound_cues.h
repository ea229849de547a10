#pragma once
// The sound-cue engine: once a frame it reads the world's event queues and
// entity states, decides what the listener at the centre of the street view
// hears (decide) and carries it out on the audio engine (execute). It also
// speaks named samples on request, and keeps every decoded sample so that a
// file is read once. Sound never changes the simulation: the cues draw from
// generators of their own.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/pcm_clip.h"
#include "audio/volume_curve.h"
#include "core/world/rng.h"

namespace vyr::assets {
struct SoundBank;
struct SoundClip;
}

namespace vyr::core {
struct Entity;
class World;
}

namespace vyr::game {

class AudioEngine;

// The sample of a death cry, by voice.
std::string death_sample(bool female);
// The cry of an assault victim, by voice and by whether it killed him.
std::string scream_sample(bool female, bool killed);

struct CueListener {
  float x = 0.0f;  // world pixels: the centre of the street view
  float y = 0.0f;
  std::uint32_t view_w = 0;
  std::uint32_t view_h = 0;
  float zoom = 1.0f;  // pan scale
  std::int32_t speed_multiplier = 1;
  bool paused = false;
  bool weekend_window = false;
};

struct CueAction {
  static constexpr std::uint8_t kPositional = 0;
  static constexpr std::uint8_t kSpoken = 1;
  static constexpr std::uint8_t kNamed = 2;
  static constexpr std::uint8_t kCut = 3;
  static constexpr std::uint8_t kRefusal = 4;

  std::uint8_t kind = kPositional;
  std::int32_t sample = -1;
  std::int32_t code = 0;
  std::int32_t refusal = 0;
  bool female = false;
  std::string name;
  float left = 1.0f;
  float right = 1.0f;
  std::uint32_t key = 0;
  bool loud = false;
  const char* label = "";
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct LoopRequest {
  std::int32_t key = 0;  // an entity index, or a cell index with the top bit set
  std::int32_t sample = 0;
  float left = 0.0f;
  float right = 0.0f;
  float ratio = 1.0f;
};

// What the cues remember of one entity between passes.
struct EntityTrack {
  bool valid = false;
  bool last_alive = true;
  bool last_held = false;
  bool had_order = false;
  std::uint8_t last_order_kind = 0;
  bool private_order = false;
  std::int32_t last_order_target = 0;  // 1-based id, 0 none
  std::int16_t last_x = 0;
  std::int16_t last_y = 0;
  std::uint8_t last_sub_x = 0;
  std::uint8_t last_sub_y = 0;
  double stationary = 1e9;  // seconds standing on the same spot
  std::int32_t last_loop_distance = -1;
  double horn_timer = 0.0;
  bool cried = false;
  double noise_left = 0.0;  // seconds of his own shot or cry still sounding
};

struct BarkRow {
  std::int32_t code = 0;
  bool female = false;
  bool pending = false;
};

// The one street line being spoken and its answer.
struct BarkSlot {
  BarkRow main;
  BarkRow reply;
  std::int32_t x = 0;
  std::int32_t y = 0;
  const char* label = "";
  bool busy = false;
  double busy_timer = 0.0;
};

struct BurstRecord {
  std::uint64_t entity = 0;
  std::int32_t sample = 42;  // 42 or 60
  bool firing = false;
  bool queued = false;
  std::int32_t queued_sample = 0;
  std::uint8_t queued_animation = 0;
  double seconds_left = 0.0;
};

struct SecondVoice {
  std::int32_t key = 0;
  std::int32_t sample = 0;
  double seconds_left = 0.0;
};

struct LoopKey {
  std::int32_t key = 0;
  std::int32_t sample = 0;
  bool operator==(const LoopKey&) const = default;
};

struct BedTimer {
  double next_start = 0.0;
  double busy_until = 0.0;
};

struct RunningLoop {
  std::int32_t sample = 0;
  std::int32_t voice = -1;
};

// Volume, distances and Doppler factor of a bank sample, or the defaults.
struct SampleReach {
  std::int64_t volume = 2000;
  std::int64_t near = 535;
  std::int64_t far = 1070;
  std::int64_t doppler = 0;
};

class SoundCues {
 public:
  SoundCues() = default;
  SoundCues(AudioEngine* engine, std::optional<std::filesystem::path> folder, const assets::SoundBank* bank);

  // Appends the sample file, taken over, to the files to play.
  void queue_sample_file(std::string file);

  // Builds the listener from the camera and the world's clock, then execute.
  // Nothing without a world.
  void frame(float camera_x, float camera_y, float zoom, std::uint32_t view_w, std::uint32_t view_h, double dt);
  void execute(core::World& world, const CueListener& listener, double dt);
  const std::vector<CueAction>& decide(core::World& world, const CueListener& listener, double dt);

  void play_name(const std::string& name);
  void play_id(std::int32_t code, bool female);
  const PcmClip* load_sample(const std::string& name);
  const PcmClip* clip_by_id(std::int32_t id);
  double clip_seconds(std::int32_t id) const;

  // Whether the person (at store index) speaks with a woman's voice: the
  // followed boss by the player's choice, others by their sex byte, and
  // the unsexed ones outside gangs and the law by a hash of who they are.
  bool voice_is_female(const core::Entity& entity, std::uint64_t index) const;

  void play_clip_at(std::vector<CueAction>& out, std::int32_t sample, std::int32_t x, std::int32_t y,
                    const CueListener& listener, bool loud, const char* label, std::int32_t far_override);
  void second_voice(std::vector<CueAction>& out, std::int32_t key, std::int32_t sample, std::int32_t x,
                    std::int32_t y, std::int64_t distance, const CueListener& listener);
  void bark(const BarkRow& row);
  // The pan value of a source at world x.
  std::int32_t pan_value(std::int32_t x, const CueListener& listener) const;
  SampleReach reach(std::int32_t sample) const;
  const assets::SoundClip* bank_clip(std::int32_t id) const;

  // Stops every loop voice and forgets them; also forgets the last game's
  // entities and cells, so that the next game's first pass is quiet.
  void stop_all();
  // The week change: transient sounds end, the ambient beds start over.
  void reset_transients();

  AudioEngine* engine = nullptr;
  std::optional<std::filesystem::path> folder;
  const assets::SoundBank* bank = nullptr;
  bool player_female = false;
  VolumeCurve curve = volume_curve_default();
  std::vector<EntityTrack> tracks;
  std::vector<std::int8_t> cell_holder;
  BarkSlot slot;
  std::vector<std::string> book_voices;
  std::vector<LoopRequest> loop_requests;
  std::vector<BurstRecord> bursts;
  std::vector<SecondVoice> second_voices;
  bool train_audible = false;
  std::int32_t rarity_roll = 0;
  double rarity_timer = 0.0;
  std::vector<LoopKey> previous_loops;
  bool has_run = false;
  bool normal_speed = true;
  bool boss_female = false;
  std::int32_t boss_id = 0;
  core::Msvc1998Rng rng_events{0x51D5EEDu};
  core::Msvc1998Rng rng_rarity{0x2B7E151u};
  std::vector<BedTimer> bed_timers;
  double ambient_clock = 0.0;
  core::Msvc1998Rng rng_ambient{0xA3B1E57u};
  double spoken_left = 0.0;
  std::map<std::uint32_t, int> oneshot_keys;
  std::map<std::int32_t, RunningLoop> loops;
  std::map<std::string, PcmClip> by_name;
  std::map<std::int32_t, PcmClip> by_id;

  // The world frame() listens to; null keeps frame silent.
  core::World* world = nullptr;

 private:
  struct LoopCandidate {
    std::uint32_t key = 0;
    std::int32_t sample = 0;
    std::int32_t distance = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool siren = false;
  };

  void paused_pass(const CueListener& listener, double dt);
  // The loop requests, bursts, second voices, cries and bed times end.
  void clear_transients();
  void age_rarity_and_voices(double dt);
  bool may_place(const BarkRow& row, std::int32_t code) const;
  void place_main(std::int32_t code, bool female, std::int32_t x, std::int32_t y, const char* label);
  void place_reply(std::int32_t code, bool female);
  bool entity_voice(const core::World& world, std::uint64_t index) const;
  void order_events(core::World& world, bool suppressed, int human);
  void protection_answers(core::World& world, bool suppressed, int human);
  void fire_events(core::World& world, const CueListener& listener, bool suppressed);
  void shot_events(core::World& world, const CueListener& listener, bool suppressed);
  void combat_events(core::World& world, const CueListener& listener, bool suppressed, int human);
  void burst_pass(core::World& world, const CueListener& listener, double dt, bool suppressed);
  void voice_queues(core::World& world, bool suppressed);
  void entity_pass(core::World& world, const CueListener& listener, double dt, bool suppressed, int human);
  void cell_pass(core::World& world, bool suppressed, int human);
  void speak_slot(const CueListener& listener, double dt);
  void loop_pass(core::World& world, const CueListener& listener, double dt);
  void ambient_beds(double dt);
  bool has_keyed_second_voice(std::int32_t key) const;
  std::int64_t distance_to(std::int32_t x, std::int32_t y, const CueListener& listener) const;
  void stop_loops();
  void reconcile_loops();

  std::vector<CueAction> actions_;
  std::vector<std::uint32_t> evented_;
  std::vector<std::uint8_t> siren_marks_;
  std::vector<LoopCandidate> candidates_;
  std::vector<std::uint32_t> works_sites_;  // cells with building works, from the cell pass
};

}  // namespace vyr::game
