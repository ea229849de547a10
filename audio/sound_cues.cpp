/*
 * Carries out a frame's sound decisions: execute asks decide for a list of actions, plays, speaks
 * or cuts what it lists, then lets reconcile_loops match the running loop voices to the current
 * requests. Clips come from two caches, one by file name and one by sample number, which remember
 * failed loads too. The positional helpers turn world coordinates into left and right gains and
 * append actions for execute to play. Speech through play_name shares one countdown, spoken_left,
 * so a line blocks the next until its length has passed.
 */
#include "audio/sound_cues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "audio/audio_engine.h"
#include "audio/cue_tables.h"
#include "core/world/entity.h"
#include "core/world/sim_clock.h"
#include "core/world/world.h"
#include "data/tables/sound_bank.h"
#include "platform/data_path.h"

namespace vyr::game {

std::string death_sample(bool female) { return female ? "Samples/WomenDie.wav" : "Samples/ManDie.wav"; }

std::string scream_sample(bool female, bool killed) {
  if (killed) return female ? "Samples/WomenKillAssault.wav" : "Samples/ManKillAssault.wav";
  return female ? "Samples/WomenAssault.wav" : "Samples/ManAssault.wav";
}

namespace {

// The sample count covers all channels together, so it is divided by channels and rate: 44100
// samples in stereo at 22050 Hz last 1 second. A zero channel count or rate is taken as 1 to keep
// the division defined.
double clip_length(const PcmClip& clip) {
  return static_cast<double>(clip.samples.size()) / std::max(clip.channels, 1) / std::max(clip.rate, 1);
}

}  // namespace

SoundCues::SoundCues(AudioEngine* engine_in, std::optional<std::filesystem::path> folder_in,
                     const assets::SoundBank* bank_in)
    : engine(engine_in), folder(std::move(folder_in)), bank(bank_in) {}

void SoundCues::queue_sample_file(std::string file) { book_voices.push_back(std::move(file)); }

bool SoundCues::voice_is_female(const core::Entity& entity, std::uint64_t index) const {
  // boss_id is 1-based with 0 for none, while index starts at 0: boss 5 is the entity at index 4.
  if (boss_female && boss_id > 0 && index + 1 == static_cast<std::uint64_t>(boss_id)) return true;
  if (entity.category != core::kCategoryPerson) return false;
  if (entity.sex == 1) return false;
  if (entity.sex == 2) return true;
  // Police and F.B.I. men and gang men without a sex byte speak as men.
  if ((entity.subtype >= 17 && entity.subtype <= 20) || entity.gang >= 0) return false;
  // A hash, not a random draw, so a person keeps one voice as long as tag and the upper bits of
  // motion hold. The two lowest bits of motion are shifted out and do not matter.
  const std::uint32_t mixed = (entity.tag ^ (static_cast<std::uint32_t>(entity.motion) >> 2)) * 0x9E3779B1u;
  return ((mixed >> 16) & 1u) != 0;
}

// ---- clips

const PcmClip* SoundCues::load_sample(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = by_name.find(name);
  if (it == by_name.end()) {
    PcmClip clip;
    if (folder) {
      if (const auto path = resolve_data_path(*folder, name)) clip = load_wav(path->string());
    }
    if (clip.empty()) std::fprintf(stderr, "[sound] missing sample %s\n", name.c_str());
    // A failed load is stored as an empty clip, so the file is searched for and reported once and
    // later calls just get null. The pointer returned leads into a std::map, whose entries stay
    // put when others are added.
    it = by_name.emplace(name, std::move(clip)).first;
  }
  return it->second.empty() ? nullptr : &it->second;
}

const assets::SoundClip* SoundCues::bank_clip(std::int32_t id) const {
  if (bank == nullptr || id < 0 || static_cast<std::size_t>(id) >= bank->clips.size()) return nullptr;
  return &bank->clips[static_cast<std::size_t>(id)];
}

// Caches failures as load_sample does, but a number the bank lacks is stored as empty without a
// message.
const PcmClip* SoundCues::clip_by_id(std::int32_t id) {
  auto it = by_id.find(id);
  if (it == by_id.end()) {
    PcmClip clip;
    if (is_construction_loop(id)) {
      const std::string path = raw_clip_path(id - kConstructionLoopFirst);
      if (folder) {
        if (const auto found = resolve_data_path(*folder, path)) clip = load_raw_pcm(found->string());
      }
      if (clip.empty()) std::fprintf(stderr, "[sound] missing raw %s\n", path.c_str());
    } else if (const assets::SoundClip* rec = bank_clip(id)) {
      clip.samples = rec->samples;
      clip.rate = bank->sample_rate;
      clip.channels = 1;
    }
    it = by_id.emplace(id, std::move(clip)).first;
  }
  return it->second.empty() ? nullptr : &it->second;
}

double SoundCues::clip_seconds(std::int32_t id) const {
  const assets::SoundClip* rec = bank_clip(id);
  if (rec == nullptr) return 0.0;
  return static_cast<double>(rec->samples.size()) / std::max<std::int32_t>(bank->sample_rate, 1);
}

// ---- named samples

void SoundCues::play_name(const std::string& name) {
  // A request made while an earlier line is still counted as sounding is dropped, not queued.
  if (engine == nullptr || spoken_left > 0.0) return;
  const PcmClip* clip = load_sample(name);
  if (clip == nullptr) return;
  engine->play(*clip, 1.0f, 2);
  spoken_left = clip_length(*clip);
}

void SoundCues::play_id(std::int32_t code, bool female) { play_name(refusal_path(code, female)); }

// ---- distance and pan

SampleReach SoundCues::reach(std::int32_t sample) const {
  if (is_construction_loop(sample)) return {2000, 107, 535, 0};
  if (const assets::SoundClip* rec = bank_clip(sample)) return {rec->volume, rec->near, rec->far, rec->doppler};
  return {};
}

std::int64_t SoundCues::distance_to(std::int32_t x, std::int32_t y, const CueListener& listener) const {
  const double dx = static_cast<double>(x) - listener.x;
  const double dy = static_cast<double>(y) - listener.y;
  return static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
}

std::int32_t SoundCues::pan_value(std::int32_t x, const CueListener& listener) const {
  if (!has_curve(curve)) return 0;
  // The offset is positive for a source left of the listener. One 100 pixels to the left at zoom 1
  // gives v = 100, w = 2000 and curve index 2999; from 250 scaled pixels on, w stays at 4999 and
  // the index at 0.
  const double v = std::trunc((static_cast<double>(listener.x) - x) * listener.zoom);
  const double w = std::min(std::fabs(v) * 20.0, 4999.0);
  const std::int32_t u = volume_curve_at(curve, 4999 - static_cast<std::int64_t>(w));
  return v >= 0 ? u : -u;
}


void SoundCues::play_clip_at(std::vector<CueAction>& out, std::int32_t sample, std::int32_t x, std::int32_t y,
                             const CueListener& listener, bool loud, const char* label, std::int32_t far_override) {
  SampleReach r = reach(sample);
  if (far_override > 0) r.far = far_override;
  std::int64_t volume = r.volume;
  // A loud cue takes 1000 off the volume figure and stops at 0: 2000 becomes 1000, 600 becomes 0.
  // The clamp matters because a negative volume means drop in the test below.
  if (loud && volume > 0) volume = std::max<std::int64_t>(volume - 1000, 0);
  const std::int64_t d = distance_to(x, y, listener);
  if (d <= r.far) volume = attenuate_volume(volume, d, r.near, r.far);
  if (d > r.far || volume < 0) {
    if (snd_debug())
      std::printf("[snd] drop clip %d '%s' at (%d,%d) dist %lld > max %lld\n", sample, label, x, y,
                  static_cast<long long>(d), static_cast<long long>(r.far));
    return;
  }
  const float gain = millibel_to_gain(curve, volume);
  const auto [l, rt] = pan_gains(pan_value(x, listener));
  CueAction a;
  a.kind = CueAction::kPositional;
  a.sample = sample;
  a.left = l * gain;
  a.right = rt * gain;
  a.loud = loud;
  a.label = label;
  a.x = x;
  a.y = y;
  out.push_back(std::move(a));
  if (snd_debug())
    std::printf("[snd] clip %d '%s' at (%d,%d) dist %lld gain %.2f/%.2f\n", sample, label, x, y,
                static_cast<long long>(d), static_cast<double>(out.back().left), static_cast<double>(out.back().right));
}

namespace {

bool keyed_voice_sample(std::int32_t sample) { return sample == 5 || sample == 14 || sample == 17 || sample == 18; }

}  // namespace

void SoundCues::second_voice(std::vector<CueAction>& out, std::int32_t key, std::int32_t sample, std::int32_t x,
                             std::int32_t y, std::int64_t distance, const CueListener& listener) {
  const assets::SoundClip* rec = bank_clip(sample);
  if (rec == nullptr) return;
  // rarity_roll is redrawn on a timer, so calls between two redraws are judged by the same number.
  // With a period of 4 a roll of 12 passes and 13 does not; a period of 0 skips the test and with
  // it a division by zero.
  if (rec->rarity_period != 0 && static_cast<std::uint32_t>(rarity_roll) % rec->rarity_period != 0) return;
  if (rec->far < distance) return;
  std::size_t running = 0;
  for (const SecondVoice& v : second_voices) {
    if (v.sample != sample) continue;
    if (v.key == key) return;
    ++running;
  }
  // running counts the other keys sounding this sample, so a limit of 0 still lets one start.
  if (running > rec->instance_limit) return;
  const std::size_t before = out.size();
  play_clip_at(out, sample, x, y, listener, false, "second voice", 0);
  // play_clip_at may append nothing, and then back() would be some other action or no element at
  // all. The added 4 keeps key 0 from yielding 0, which execute takes as no key: 0 becomes 4, 3
  // becomes 16.
  if (out.size() > before && keyed_voice_sample(sample))
    out.back().key = static_cast<std::uint32_t>(key) * 4u + 4u;
  second_voices.push_back({key, sample, clip_seconds(sample)});
}

bool SoundCues::has_keyed_second_voice(std::int32_t key) const {
  return std::any_of(second_voices.begin(), second_voices.end(),
                     [key](const SecondVoice& v) { return v.key == key && keyed_voice_sample(v.sample); });
}

void SoundCues::age_rarity_and_voices(double dt) {
  rarity_timer -= dt;
  if (rarity_timer <= 0.0) {
    rarity_roll = static_cast<std::int32_t>(rng_rarity.next());
    // Set, not added to, so one call draws at most once however large dt is.
    rarity_timer = 0.1;
  }
  for (SecondVoice& v : second_voices) v.seconds_left -= dt;
  std::erase_if(second_voices, [](const SecondVoice& v) { return v.seconds_left <= 0.0; });
}

// ---- the frame

void SoundCues::frame(float camera_x, float camera_y, float zoom, std::uint32_t view_w, std::uint32_t view_h,
                      double dt) {
  if (world == nullptr) return;
  CueListener listener;
  listener.x = camera_x;
  listener.y = camera_y;
  listener.view_w = view_w;
  listener.view_h = view_h;
  listener.zoom = zoom;
  listener.speed_multiplier = core::sim_speed_multiplier(world->clock.speed);
  listener.paused = world->clock.paused != 0;
  listener.weekend_window = false;  // no week-end window yet
  execute(*world, listener, dt);
}

void SoundCues::execute(core::World& w, const CueListener& listener, double dt) {
  spoken_left = std::max(spoken_left - dt, 0.0);
  if (engine == nullptr) return;
  if (listener.paused) {
    engine->stop_category(1);
    oneshot_keys.clear();
  }
  const std::vector<CueAction>& actions = decide(w, listener, dt);
  for (const CueAction& a : actions) {
    switch (a.kind) {
      case CueAction::kPositional: {
        const PcmClip* clip = clip_by_id(a.sample);
        if (clip == nullptr) break;
        const int handle = engine->play_panned(*clip, a.left, a.right);
        // A second sound under the same key takes over the entry, so a later kCut reaches the
        // newer one.
        if (a.key != 0 && handle >= 0) oneshot_keys[a.key] = handle;
        break;
      }
      case CueAction::kSpoken:
        if (const PcmClip* clip = load_sample(voice_path(a.code, a.female))) {
          engine->play_bark(*clip);
          slot.busy_timer = clip_length(*clip);
        }
        break;
      case CueAction::kNamed:
        play_name(a.name);
        break;
      case CueAction::kCut:
        if (const auto it = oneshot_keys.find(a.key); it != oneshot_keys.end()) {
          engine->stop(it->second);
          oneshot_keys.erase(it);
        }
        break;
      case CueAction::kRefusal:
        if (const std::string path = refusal_path(a.refusal, a.female); !path.empty()) play_name(path);
        break;
      default:
        break;
    }
  }
  reconcile_loops();
}

// Keeps a loop sounding without a restart when key and sample both match the last pass. It needs a
// non-null engine, which execute has checked before the call.
void SoundCues::reconcile_loops() {
  std::map<std::int32_t, RunningLoop> next;
  for (const LoopRequest& r : loop_requests) {
    // A second request for a key already served this frame is dropped.
    if (next.count(r.key) != 0) continue;
    if (const auto it = loops.find(r.key); it != loops.end()) {
      if (it->second.sample == r.sample) {
        engine->set_voice(it->second.voice, r.left, r.right, r.ratio);
        next.emplace(r.key, it->second);
        // Taking the entry out of loops saves its voice from stop_loops below.
        loops.erase(it);
        continue;
      }
      engine->stop_voice(it->second.voice);
      loops.erase(it);
    }
    const PcmClip* clip = clip_by_id(r.sample);
    if (clip == nullptr) continue;
    // A new voice starts without r.ratio; set_voice applies it from the next pass that requests
    // the same loop. A failed start is not recorded, so a later request tries again.
    const int voice = engine->start_voice(*clip, r.left, r.right);
    if (voice >= 0) next.emplace(r.key, RunningLoop{r.sample, voice});
  }
  // What is left in loops was not requested this time. It must stop before loops is overwritten,
  // or the voice numbers would be lost while the voices still sound.
  stop_loops();
  loops = std::move(next);
  engine->pump_voices();
}

void SoundCues::stop_loops() {
  if (engine != nullptr)
    for (const auto& [key, loop] : loops) engine->stop_voice(loop.voice);
  loops.clear();
}

void SoundCues::stop_all() {
  stop_loops();
  // A new game's entities and cells are not the last game's: without this
  // its first pass would voice the old tracks' changes.
  tracks.clear();
  cell_holder.clear();
}

void SoundCues::clear_transients() {
  loop_requests.clear();
  bursts.clear();
  second_voices.clear();
  train_audible = false;
  for (EntityTrack& t : tracks) {
    t.cried = false;
    t.noise_left = 0.0;
  }
  for (BedTimer& b : bed_timers) b.busy_until = 0.0;
}

// Unlike stop_all, this keeps tracks and cell_holder, so later passes still have the remembered
// orders and positions to compare with.
void SoundCues::reset_transients() {
  clear_transients();
  stop_loops();
  oneshot_keys.clear();
  if (engine != nullptr) engine->stop_category(1);
}

}  // namespace vyr::game
