// The rules of a decision pass: street barks, effects, loops and ambience.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/cue_tables.h"
#include "audio/sound_cues.h"
#include "core/orders/order_system.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "data/tables/sound_bank.h"

namespace vyr::game {

namespace {

// Turns the state of the world into sound cues, one decision pass at a time. Each full pass
// empties the world's event queues, compares entities and cells with what the last pass
// remembered, and collects one-shot actions and loop requests. Spoken lines compete for one shared
// slot in which the first line placed wins, so the order of the passes is also their priority. A
// pass is suppressed until one full pass has run, or when the number of map cells changes: queues
// are emptied and memory is refreshed, but events and changes make no sound. Loops come late
// because they read the bursts and building sites gathered earlier.
constexpr std::int32_t kBarkReach = 534;  // farther away a line is not spoken
constexpr std::int32_t kConstructionReach = 535;

bool on_street(const core::Entity& e) { return e.alive != 0 && !core::in_custody(e) && e.in_vehicle == 0; }

// Ids count from 1 and 0 means nobody, so a valid id turns into an index by subtracting 1.
bool valid_id(std::uint64_t id, std::size_t count) { return id >= 1 && id <= count; }

// Swapping leaves the world's queue empty, so each event is handled once. Callers take before they
// test for suppression; otherwise old events would pile up and sound late.
template <class T>
std::vector<T> take(std::vector<T>& queue) {
  std::vector<T> out;
  out.swap(queue);
  return out;
}

// States 10 and 13 lie inside the range but do not count as firing, so a burst ends when the
// shooter's body enters one of them.
bool firing_animation(std::uint8_t a) {
  return a <= 16 && (a == 7 || a == 8 || a == 9 || a == 11 || a == 12 || a == 14 || a == 15 || a == 16);
}

bool on_gang_journey(const core::Entity& e) { return e.occupant != 0; }

}  // namespace

// The index is not checked here; callers must first compare it with the entity count.
bool SoundCues::entity_voice(const core::World& w, std::uint64_t index) const {
  return voice_is_female(w.entities.entities[index], index);
}

// A row that is still pending refuses a new line, and a busy slot refuses both rows. At speed 2 or
// above nothing new is placed, though a line already waiting can still be spoken.
bool SoundCues::may_place(const BarkRow& row, std::int32_t code) const {
  return normal_speed && !slot.busy && valid_bark_code(code) && !row.pending;
}

// A refused line is dropped without a sign to the caller. Position and label are stored once for
// the whole slot, so the reply is later spoken from the place of the main line.
void SoundCues::place_main(std::int32_t code, bool female, std::int32_t x, std::int32_t y, const char* label) {
  if (!may_place(slot.main, code)) return;
  slot.main = {code, female, true};
  slot.x = x;
  slot.y = y;
  slot.label = label;
}

void SoundCues::place_reply(std::int32_t code, bool female) {
  if (!may_place(slot.reply, code)) return;
  slot.reply = {code, female, true};
}

// The row's pending mark stays set here. speak_slot clears it when the timer has run out, and
// until then the busy flag keeps new lines away.
void SoundCues::bark(const BarkRow& row) {
  CueAction a;
  a.kind = CueAction::kSpoken;
  a.code = row.code;
  a.female = row.female;
  a.label = slot.label;
  a.x = slot.x;
  a.y = slot.y;
  actions_.push_back(std::move(a));
  if (snd_debug()) {
    const char* name = bark_name(row.code);
    std::printf("[snd] bark %d '%s' [%s] (%s) at (%d,%d)\n", row.code, name, row.female ? "F" : "M", slot.label, slot.x,
                slot.y);
  }
  slot.busy = true;
  slot.busy_timer = 1.0;
}

// The returned list is the member actions_, which the next call clears, so the caller must use it
// before deciding again. The world is not const because its queues are emptied here.
const std::vector<CueAction>& SoundCues::decide(core::World& w, const CueListener& listener, double dt) {
  actions_.clear();
  normal_speed = listener.speed_multiplier < 2;
  int human = -1;
  // The first human gang among the first four is the one whose men speak. With none, human stays
  // -1 and the barks tied to that gang are skipped.
  for (std::size_t g = 0; g < w.gangs.size() && g < 4; ++g) {
    if (w.gangs[g].human != 0) {
      human = static_cast<int>(g);
      break;
    }
  }
  boss_id = human >= 0 ? static_cast<std::int32_t>(w.boss_ids[human]) : 0;
  const std::size_t count = w.entities.size();
  // Tracks grow but do not shrink, so each index below the entity count is usable in the passes
  // that follow.
  if (tracks.size() < count) tracks.resize(count);
  const std::size_t cells = w.has_map ? w.map->cells.size() : 0;
  // has_run is set at the end of a full pass, so a first call made while paused does not use up
  // the silent pass.
  bool suppressed = !has_run;
  // Another cell count means the remembered holders no longer fit. They go back to -1, and the
  // suppression keeps cell_pass from announcing each block the human gang already holds.
  if (cell_holder.size() != cells) {
    suppressed = true;
    cell_holder.assign(cells, -1);
  }

  // These are queued before the pause test, so book voices are heard even while the game is
  // paused.
  for (std::string& name : book_voices) {
    CueAction a;
    a.kind = CueAction::kNamed;
    a.name = std::move(name);
    a.label = "book voice";
    actions_.push_back(std::move(a));
  }
  book_voices.clear();

  // Leaving here keeps the event queues untouched; their events wait for the next full pass.
  if (listener.paused || listener.weekend_window) {
    paused_pass(listener, dt);
    return actions_;
  }

  // The order matters. order_events fills evented_ for entity_pass; shot_events sets the bursts
  // and noise times that burst_pass and entity_pass read; cell_pass gathers the sites for
  // loop_pass. speak_slot must follow all the placing, or a line would wait one more pass.
  evented_.clear();
  order_events(w, suppressed, human);
  protection_answers(w, suppressed, human);
  fire_events(w, listener, suppressed);
  shot_events(w, listener, suppressed);
  combat_events(w, listener, suppressed, human);
  burst_pass(w, listener, dt, suppressed);
  voice_queues(w, suppressed);
  entity_pass(w, listener, dt, suppressed, human);
  cell_pass(w, suppressed, human);
  speak_slot(listener, dt);
  loop_pass(w, listener, dt);
  ambient_beds(dt);
  has_run = true;
  return actions_;
}

// The ambient clock keeps running during a pause, so a bed's waiting time goes on passing.
// ambient_beds advances the same clock, but one call to decide runs just one of the two.
void SoundCues::paused_pass(const CueListener& listener, double dt) {
  ambient_clock += dt;
  if (!listener.paused) return;  // the week-end window keeps last frame's loops
  clear_transients();
}

// ---- barks from the event queues

void SoundCues::order_events(core::World& w, bool suppressed, int human) {
  const auto events = take(w.orders.event_history);
  const std::size_t count = w.entities.size();
  for (const core::TickEvent& ev : events) {
    // Recorded before any filter, so that entity_pass knows this entity's order change came with
    // an event and does not also speak the completion line.
    evented_.push_back(ev.entity);
    if (suppressed || human < 0 || ev.entity >= count) continue;
    const core::Entity& e = w.entities.entities[ev.entity];
    if (e.alive == 0 || e.gang != human) continue;
    // Negative codes are refusals. They become actions directly instead of using the slot, so
    // several can be issued in one pass, even while a bark is busy.
    if (ev.code < 0) {
      const char* name = refusal_sample_name(ev.code);
      if (name == nullptr) continue;
      CueAction a;
      a.kind = CueAction::kRefusal;
      a.refusal = ev.code;
      a.female = entity_voice(w, ev.entity);
      a.label = name;
      if (snd_debug())
        std::printf("[snd] refusal %d '%s' [%s] (%s)\n", ev.code, name, a.female ? "F" : "M",
                    core::order_kind_name(ev.kind));
      actions_.push_back(std::move(a));
      continue;
    }
    const OrderBarks& barks = order_barks(ev.kind);
    if (!barks.fail.any()) continue;
    const EntityTrack& track = tracks[ev.entity];
    PixelPos pos;
    bool female = false;
    // 0xFFFF marks an event without a cell: the line is placed at the man and takes the voice of
    // his last target, or his own if that id is invalid. The target is the one stored by the
    // previous pass, since entity_pass runs later.
    if (ev.x == 0xFFFF) {
      pos = entity_screen_pos(e);
      const std::uint32_t target = static_cast<std::uint32_t>(track.last_order_target);
      female = valid_id(target, count) ? entity_voice(w, target - 1) : entity_voice(w, ev.entity);
    } else {
      pos = cell_centre(ev.x, ev.y);
      // The parity of the coordinates picks the voice, so one cell keeps the same voice each time:
      // (5,4) gives 1 and is female, (5,3) gives 6 and is male.
      female = ((ev.x ^ ev.y) & 1) != 0;
    }
    std::int32_t code = draw_bark(barks.fail, rng_events);
    // A private order replaces the drawn line: kind 25 uses 40, kind 28 one of 36 to 38. The table
    // draw has been made by then, and moving it would shift the later results of the shared
    // generator.
    if (ev.kind == 25 && track.private_order) code = 40;
    if (ev.kind == 28 && track.private_order) code = 36 + static_cast<std::int32_t>(rng_events.next() % 3);
    place_main(code, female, pos.x, pos.y, "order fail");
  }
}

void SoundCues::protection_answers(core::World& w, bool suppressed, int human) {
  const auto answers = take(w.orders.collection_reports);
  if (suppressed || human < 0) return;
  for (const core::CollectionReport& r : answers) {
    if (r.entity >= w.entities.size() || w.entities.entities[r.entity].gang != human) continue;
    // Drawn for each matching report, even if the slot then refuses the line. The low two bits
    // choose among four lines: a draw of 6 gives 2, so 58 when refused and 54 when paid.
    const std::uint32_t draw = rng_events.next();
    const PixelPos pos = cell_centre(r.x, r.y);
    place_main((r.refused != 0 ? 56 : 52) + static_cast<std::int32_t>(draw & 3), ((r.x ^ r.y) & 1) != 0, pos.x, pos.y,
               r.refused != 0 ? "till refused" : "till paid");
  }
}

// All four queues are emptied before the suppression test. Sightings come first, then requests,
// then dealings, and an earlier one takes the slot from those after it.
void SoundCues::voice_queues(core::World& w, bool suppressed) {
  const std::size_t count = w.entities.size();
  const auto sightings = take(w.look_voices);
  const auto requests = take(w.voice_requests);
  const auto reports = take(w.orders.player_reports);
  const auto bribes = take(w.orders.bribe_events);
  if (suppressed) return;
  for (const core::VoiceRequest& s : sightings) {
    if (s.entity >= count) continue;
    const PixelPos pos = entity_screen_pos(w.entities.entities[s.entity]);
    place_main(s.code, entity_voice(w, s.entity), pos.x, pos.y, "enemy spotted");
  }
  for (const core::VoiceRequest& r : requests) {
    if (r.entity >= count) continue;
    std::int32_t code = r.code;
    // 254 is not a line itself but a request for an answer: three draws in four lead to one of 49
    // to 51, the fourth to 8. The second draw is made just in the first case.
    if (r.code == 254) {
      const std::uint32_t draw = rng_events.next();
      code = (draw & 3) != 0 ? 49 + static_cast<std::int32_t>(rng_events.next() % 3) : 8;
    }
    const PixelPos pos = entity_screen_pos(w.entities.entities[r.entity]);
    place_main(code, entity_voice(w, r.entity), pos.x, pos.y, r.code == 254 ? "street ack" : "police raid");
  }
  // A dealing: who, the line, the answer, its type (0 police employment,
  // 1 refused, 2 accepted, 3 a hold thrown) and the other party.
  struct Dealing {
    std::uint32_t entity;
    std::int32_t code;
    std::int32_t reply;
    std::uint8_t type;
    // Counted from 1, unlike entity, which is an index. When it names nobody in range,
    // other_female decides the voice of the answer.
    std::uint32_t other;
    bool other_female;
  };
  std::vector<Dealing> dealings;
  dealings.reserve(reports.size() + bribes.size());
  // Both sources are brought into one form: a report's mark is already the type, while a bribe
  // becomes 2 for outcome 1 and 1 for anything else. Reports go first and so win the slot over
  // bribes.
  for (const core::PlayerReport& r : reports) dealings.push_back({r.entity, r.code, r.value, r.mark, r.zero, r.zero_b != 0});
  for (const core::BribeEvent& b : bribes)
    dealings.push_back({b.entity, b.kind, 0, static_cast<std::uint8_t>(b.outcome == 1 ? 2 : 1), b.official, b.detail != 0});
  for (const Dealing& d : dealings) {
    if (d.entity >= count) continue;
    const PixelPos pos = entity_screen_pos(w.entities.entities[d.entity]);
    const bool own = entity_voice(w, d.entity);
    if (d.type == 3) {
      const std::uint32_t draw = rng_events.next();
      place_main(2 + static_cast<std::int32_t>(draw & 1), own, pos.x, pos.y, "throw hold");
    } else if (d.type == 1 || d.type == 2) {
      const bool answerer = valid_id(d.other, count) ? entity_voice(w, d.other - 1) : d.other_female;
      const std::uint32_t draw = rng_events.next();
      const std::int32_t answer = d.type == 1 ? ((draw & 2) != 0 ? 70 : 65) : 49 + static_cast<std::int32_t>(draw % 3);
      place_main(13, own, pos.x, pos.y, "bribe answer");
      place_reply(answer, answerer);
    } else if (d.type == 0) {
      // Code 49 stands for a group of three and is spread over 49 to 51; other codes are spoken as
      // they come.
      const std::int32_t code = d.code == 49 ? 49 + static_cast<std::int32_t>(rng_events.next() % 3) : d.code;
      place_main(code, own, pos.x, pos.y, "employ police");
      place_reply(d.reply, false);
    }
  }
}

// ---- effects from the event queues

void SoundCues::fire_events(core::World& w, const CueListener& listener, bool suppressed) {
  const auto events = take(w.fire.events);
  if (suppressed) return;
  for (const core::FireEvent& ev : events) {
    const PixelPos pos = cell_centre(ev.x, ev.y);
    if (ev.kind == 3) {
      play_clip_at(actions_, 74, pos.x, pos.y, listener, false, "torch fire", 0);
    } else {
      play_clip_at(actions_, 46, pos.x, pos.y, listener, false, ev.kind == 1 ? "bomb blast" : "molotov blast", 10000);
    }
  }
}

void SoundCues::shot_events(core::World& w, const CueListener& listener, bool suppressed) {
  const auto shots = take(w.orders.shot_records);
  if (suppressed) return;
  const std::size_t count = w.entities.size();
  for (const core::ShotRecord& s : shots) {
    if (s.shooter >= count) continue;
    const core::Entity& e = w.entities.entities[s.shooter];
    const bool gang_man = e.subtype >= 28 && e.subtype <= 31;
    // Subtypes 17, 19 and 28 to 31 are heard shooting. Weapon 3 is narrower still: further down it
    // is accepted from 28 to 31 alone.
    if (!(e.subtype == 17 || e.subtype == 19 || gang_man)) continue;
    const PixelPos pos = sub_position_pos(s.x, s.y, s.sub_x, s.sub_y);
    std::int32_t sample = -1;
    switch (s.weapon) {
      case 1: sample = 62; break;
      case 2: sample = 44; break;
      case 9: sample = 45; break;
      case 10: sample = 41; break;
      default: break;
    }
    if (sample >= 0) {
      play_clip_at(actions_, sample, pos.x, pos.y, listener, true, "weapon shot", 0);
      EntityTrack& t = tracks[s.shooter];
      // Keeps the longer of the two times, so a short shot cannot shorten the noise of a long one.
      // entity_pass holds back the shooter's dying cry until this reaches zero.
      t.noise_left = std::max(t.noise_left, clip_seconds(sample));
      continue;
    }
    if (s.weapon != 3 || !gang_man) continue;
    // Weapon 3 sounds as a loop that lasts as long as the firing animation, so a shot starts or
    // queues a burst record rather than a clip. The sample drawn here also decides the tail: 42
    // ends with 43, 60 with 61.
    sample = (rng_events.next() & 1) != 0 ? 42 : 60;
    BurstRecord* last = nullptr;
    for (BurstRecord& b : bursts)
      if (b.entity == s.shooter) last = &b;
    // One record is kept per shooter. If he is already firing, the running loop covers the new
    // shot and nothing changes.
    if (last == nullptr) {
      BurstRecord b;
      b.entity = s.shooter;
      b.sample = sample;
      b.firing = true;
      bursts.push_back(b);
    } else if (!last->firing) {
      if (last->seconds_left == 0.0) {
        last->firing = true;
        last->sample = sample;
      } else {
        // The tail of the last burst is still sounding, so the new one waits. The body state is
        // kept so that burst_pass can tell whether he is still in the same firing pose when the
        // tail ends; a later shot overwrites the waiting one.
        last->queued = true;
        last->queued_sample = sample;
        last->queued_animation = e.body_state;
      }
    }
  }
}

void SoundCues::combat_events(core::World& w, const CueListener& listener, bool suppressed, int human) {
  const auto events = take(w.orders.sim_events);
  if (suppressed) return;
  const std::size_t count = w.entities.size();
  // Called inside the branches that need a choice, so events with a fixed sample take no draw.
  const auto bit = [this] { return (rng_events.next() & 1u) != 0; };
  for (const core::SimEvent& ev : events) {
    const PixelPos pos = sub_position_pos(ev.x, ev.y, ev.sub_x, ev.sub_y);
    // A man of the human gang who is struck speaks one of 45 to 47. This is separate from the clip
    // below, so one event can give both.
    if (ev.value != 0 && human >= 0 && ev.gang == human && valid_id(ev.person_id, count)) {
      const bool female = entity_voice(w, ev.person_id - 1);
      const std::uint32_t draw = rng_events.next();
      place_main(45 + static_cast<std::int32_t>(draw % 3), female, pos.x, pos.y, "strike NoPlease");
    }
    std::int32_t sample = -1;
    switch (ev.kind) {
      // Person bytes 0, 4, 5 and 11 have a pair of clips each, with 4 and 5 sharing theirs. For
      // other values sample stays -1 and the event is silent.
      case 17:
        if (ev.person_byte == 0) sample = bit() ? 48 : 64;
        else if (ev.person_byte == 4 || ev.person_byte == 5) sample = bit() ? 49 : 50;
        else if (ev.person_byte == 11) sample = bit() ? 65 : 66;
        break;
      case 18: sample = 48; break;
      case 19: sample = 62; break;
      case 20: sample = bit() ? 67 : 68; break;
      case 21: sample = 45; break;
      default: sample = combat_sample(ev.kind, rng_events); break;
    }
    if (sample >= 0) play_clip_at(actions_, sample, pos.x, pos.y, listener, true, "combat one-shot", 0);
  }
}

void SoundCues::burst_pass(core::World& w, const CueListener& listener, double dt, bool suppressed) {
  if (suppressed) {
    bursts.clear();
    return;
  }
  const std::size_t count = w.entities.size();
  // The test also does the work: it ages, ends and restarts each record before saying whether to
  // drop it. It is called once per record, so time is taken off once per pass.
  std::erase_if(bursts, [&](BurstRecord& b) {
    if (b.entity >= count) return true;
    const core::Entity& e = w.entities.entities[b.entity];
    // Clamped to exactly 0.0, which the equality tests here and in shot_events depend on.
    b.seconds_left = std::max(b.seconds_left - dt, 0.0);
    if (b.firing && !firing_animation(e.body_state)) {
      b.firing = false;
      const std::int32_t tail = b.sample == 42 ? 43 : 61;
      const PixelPos pos = entity_screen_pos(e);
      // play_clip_at may add no action. Comparing sizes shows whether the tail was issued; if not,
      // its length is not set and does not delay the next burst.
      const std::size_t before = actions_.size();
      play_clip_at(actions_, tail, pos.x, pos.y, listener, true, "tommy tail", 0);
      if (actions_.size() > before) b.seconds_left = clip_seconds(tail);
    }
    if (b.queued && b.seconds_left == 0.0) {
      b.queued = false;
      const std::uint8_t a = e.body_state;
      // A waiting burst starts when the shooter still has the body state he fired in and it is 7,
      // 8 or 9. Otherwise it is forgotten, as queued is already cleared.
      if (!b.firing && a == b.queued_animation && (a == 7 || a == 8 || a == 9)) {
        b.firing = true;
        b.sample = b.queued_sample;
      }
    }
    return !b.firing && !b.queued && b.seconds_left == 0.0;
  });
}

// ---- the entity and cell passes

void SoundCues::entity_pass(core::World& w, const CueListener& listener, double dt, bool suppressed, int human) {
  const std::size_t count = w.entities.size();
  auto& all = w.entities.entities;
  const core::CellMap* map = w.has_map ? &*w.map : nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const core::Entity& e = all[i];
    EntityTrack& t = tracks[i];
    bool moved = false;
    // A track that is not yet valid has no earlier position, so a new entity counts as standing
    // still, not as having moved.
    if (t.valid && (t.last_x != static_cast<std::int16_t>(e.x) || t.last_y != static_cast<std::int16_t>(e.y) ||
                    t.last_sub_x != e.sub_x || t.last_sub_y != e.sub_y)) {
      t.stationary = 0.0;
      moved = true;
    } else {
      t.stationary += dt;
    }

    if (e.category == core::kCategoryVehicle) {
      const bool drives = on_gang_journey(e) || (map != nullptr && e.is_street_car(*map));
      if (!suppressed && e.subtype != 12 && on_street(e) && drives) {
        // After 1.5 seconds of standing the timer runs down from 2.5, so at normal speed the first
        // try comes after about 4 seconds. Higher speeds shorten the wait, and after 120 seconds
        // the vehicle falls silent.
        if (!moved && t.stationary > 1.5 && t.stationary < 120.0) {
          t.horn_timer -= std::max(listener.speed_multiplier, 1) * dt;
          if (t.horn_timer <= 0.0) {
            // Set before the search for a neighbour, so the walk over all entities is made once
            // per interval and not on each pass. The interval is 4.0 to 9.5 seconds: a draw of 19
            // leaves 7, giving 7.5.
            t.horn_timer = (rng_events.next() % 12) * 0.5 + 4.0;
            bool blocked = false;
            for (std::size_t j = 0; j < count && !blocked; ++j) {
              const core::Entity& o = all[j];
              // Another vehicle in the same cell or one of the eight around it counts as blocking.
              blocked = j != i && o.category == core::kCategoryVehicle && on_street(o) &&
                        std::abs(static_cast<int>(o.x) - e.x) <= 1 && std::abs(static_cast<int>(o.y) - e.y) <= 1;
            }
            if (blocked) {
              const PixelPos pos = entity_screen_pos(e);
              play_clip_at(actions_, 21, pos.x, pos.y, listener, false, "horn", 0);
            }
          }
        } else {
          t.horn_timer = 2.5;
        }
      }
    }

    if (e.category == core::kCategoryPerson) {
      t.noise_left = std::max(t.noise_left - dt, 0.0);
      const bool dying = e.falling != 0;
      // Cleared once he is no longer falling, so a later fall can cry again.
      if (!dying) t.cried = false;
      if (dying && !t.cried && e.subtype >= 16 && e.subtype <= 34) {
        if (suppressed) {
          // A man already falling in a silent pass is marked as done, or he would cry late in the
          // next one.
          t.cried = true;
        } else {
          const bool bursting = std::any_of(bursts.begin(), bursts.end(), [i](const BurstRecord& b) {
            return b.entity == i && (b.firing || b.seconds_left > 0.0);
          });
          // While his own gun is still sounding cried stays false, so the cry is tried again on
          // later passes until frame 5 is reached.
          if (t.noise_left == 0.0 && !bursting && e.frame < 5) {
            const std::uint32_t draw = rng_events.next();
            // Women have two cries and men five: a draw of 7 gives 58 for a woman and 53 for a
            // man.
            const std::int32_t sample =
                voice_is_female(e, i) ? 57 + static_cast<std::int32_t>(draw & 1) : 51 + static_cast<std::int32_t>(draw % 5);
            const PixelPos pos = entity_screen_pos(e);
            const std::size_t before = actions_.size();
            play_clip_at(actions_, sample, pos.x, pos.y, listener, false, "dying cry", 0);
            if (actions_.size() > before) t.noise_left = clip_seconds(sample);
            // Set even if no action was added, so each fall gets one attempt and a distant death
            // is not tried over and over.
            t.cried = true;
          }
        }
      }
    }

    const core::Order* order = nullptr;
    if (e.category == core::kCategoryPerson) {
      order = w.orders.current_order(i);
      if (!suppressed && t.valid) {
        // Target dead: the first of the human gang's men who was after him says so.
        if (t.last_alive && e.alive == 0 && human >= 0) {
          for (std::size_t j = 0; j < count; ++j) {
            const core::Entity& m = all[j];
            if (m.gang != human) continue;
            const core::Order* o = w.orders.current_order(j);
            if (o == nullptr || o->target_entity != core::entity_id(i)) continue;
            const int k = o->kind;
            // Just these order kinds count as being after the victim. Orders are read as they
            // stand now, so a man whose order has already gone is not found. Stopping at the first
            // match gives one draw and one line per death.
            if (k != 3 && k != 17 && k != 19 && k != 20 && k != 23 && k != 24 && k != 26) continue;
            const std::uint32_t draw = rng_events.next();
            const PixelPos pos = entity_screen_pos(m);
            place_main(74 + static_cast<std::int32_t>(draw & 1), voice_is_female(m, j), pos.x, pos.y, "target dead");
            break;
          }
        }
        // Fires on the change from free to held, not while he stays held. The line belongs to the
        // captor, so it is placed at the captor's position.
        if (!t.last_held && core::is_held(e) && valid_id(e.captor_id, count)) {
          const PixelPos pos = entity_screen_pos(all[core::entity_index(e.captor_id)]);
          place_main(10, false, pos.x, pos.y, "freeze");
        }
        if (on_street(e) && e.gang >= 0 && e.gang == human) {
          // -1 stands for no order. Kinds alone are compared, so a new order of the same kind
          // against another target does not count as a change.
          const int now = order != nullptr ? order->kind : -1;
          const int before = t.had_order ? t.last_order_kind : -1;
          if (now != before) {
            // An entity with an event this pass has been dealt with in order_events, so its old
            // order is not also reported as complete. Kinds 3, 18, 23 and 26 have no completion
            // line here at all.
            const bool evented = std::find(evented_.begin(), evented_.end(), i) != evented_.end();
            if (before >= 0 && !evented && before != 3 && before != 18 && before != 23 && before != 26) {
              const OrderBarks& old = order_barks(before);
              if (old.complete.any()) {
                const std::uint32_t target = static_cast<std::uint32_t>(t.last_order_target);
                const bool female = valid_id(target, count) ? voice_is_female(all[target - 1], target - 1)
                                                            : voice_is_female(e, i);
                std::int32_t code = draw_bark(old.complete, rng_events);
                if (before == 25 && t.private_order) code = 36 + static_cast<std::int32_t>(rng_events.next() % 3);
                const PixelPos pos = entity_screen_pos(e);
                place_main(code, female, pos.x, pos.y, "order complete");
              }
            }
            // Placed after the completion line, so when one order ends and another begins in the
            // same pass the completion takes the slot.
            if (now >= 0 && order_barks(now).start.any()) {
              const std::int32_t code = draw_bark(order_barks(now).start, rng_events);
              const PixelPos pos = entity_screen_pos(e);
              place_main(code, voice_is_female(e, i), pos.x, pos.y, core::order_kind_name(now));
            }
          }
        }
      }
      // Orders are remembered for living gang members on the street. A man who enters a vehicle
      // has his order forgotten here, so stepping out with it counts as starting it and can bring
      // the start line again.
      if (order != nullptr && on_street(e) && e.gang >= 0) {
        t.had_order = true;
        t.last_order_kind = order->kind;
        t.private_order = (order->flags & 4) != 0;
        t.last_order_target = static_cast<std::int32_t>(order->target_entity);
      } else {
        t.had_order = false;
        t.last_order_kind = 0;
        t.private_order = false;
        t.last_order_target = 0;
      }
      t.last_alive = e.alive != 0;
      t.last_held = core::is_held(e);
    }
    t.valid = true;
    t.last_x = static_cast<std::int16_t>(e.x);
    t.last_y = static_cast<std::int16_t>(e.y);
    t.last_sub_x = e.sub_x;
    t.last_sub_y = e.sub_y;
  }
}

void SoundCues::cell_pass(core::World& w, bool suppressed, int human) {
  // Cleared before the map test, so sites of an earlier map cannot remain when there is no map.
  works_sites_.clear();
  if (!w.has_map) return;
  const auto& cells = w.map->cells;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const core::Cell& cell = cells[c];
    // The construction sites for the loops, gathered on the same walk.
    if (cell.works_kind == 4 && cell.works_weeks != 0) works_sites_.push_back(static_cast<std::uint32_t>(c));
    const std::int8_t holder = static_cast<std::int8_t>(cell.protector_gang);
    // Speaks when a cell goes from no holder to the human gang. A cell taken over from another
    // gang gives no line, because its old holder is not negative.
    if (!suppressed && human >= 0 && holder == human && cell_holder[c] < 0) {
      const std::uint32_t first = rng_events.next();
      const std::uint32_t second = rng_events.next();
      const PixelPos pos = cell_centre(cell.x, cell.y);
      // The demand is one of 25 to 28 and the answer one of 52 to 55, from separate draws: first 5
      // and second 6 give answer 53 and demand 27.
      place_main(25 + static_cast<std::int32_t>(second & 3), false, pos.x, pos.y, "extort");
      place_reply(52 + static_cast<std::int32_t>(first & 3), ((cell.x ^ cell.y) & 1) != 0);
    }
    cell_holder[c] = holder;
  }
}

// Moves the slot one stage per pass: speak the main line, wait out the timer, clear it, then do
// the same for the reply. The reply thus starts no earlier than the pass after the main line is
// cleared.
void SoundCues::speak_slot(const CueListener& listener, double dt) {
  if (slot.busy) slot.busy_timer -= dt;
  if (slot.main.pending) {
    if (!slot.busy) {
      // The distance is measured from 37 above the stored point, not from the point itself.
      const std::int64_t d = distance_to(slot.x, slot.y - 37, listener);
      if (d > kBarkReach) {
        if (snd_debug()) {
          const std::int32_t code = slot.main.code;
          const char* name = bark_name(code);
          std::printf("[snd] drop bark %d '%s' (%s) at (%d,%d) dist %lld >= max %d\n", code, name, slot.label, slot.x,
                      slot.y, static_cast<long long>(d), kBarkReach + 1);
        }
        // Resets the whole slot, so the reply to a line nobody hears is dropped with it.
        slot = BarkSlot{};
      } else {
        bark(slot.main);
      }
    } else if (slot.busy_timer <= 0.0) {
      slot.busy = false;
      slot.main.pending = false;
    }
  } else if (slot.reply.pending) {
    if (!slot.busy) {
      bark(slot.reply);
    } else if (slot.busy_timer <= 0.0) {
      slot.busy = false;
      slot.reply.pending = false;
    }
  }
}

// ---- loops

void SoundCues::loop_pass(core::World& w, const CueListener& listener, double dt) {
  loop_requests.clear();
  const std::size_t count = w.entities.size();
  auto& all = w.entities.entities;
  const core::CellMap* map = w.has_map ? &*w.map : nullptr;

  // Mark 2 is for a captor with a prisoner on the street, 1 for subtypes 17 to 20 under order kind
  // 32. The second walk skips marked entities, so holding a prisoner outranks the order.
  siren_marks_.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const core::Entity& e = all[i];
    if (e.category == core::kCategoryPerson && on_street(e) && core::is_held(e) && valid_id(e.captor_id, count))
      siren_marks_[core::entity_index(e.captor_id)] = 2;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const core::Entity& e = all[i];
    if (siren_marks_[i] != 0 || e.category != core::kCategoryPerson || e.subtype < 17 || e.subtype > 20 || !on_street(e))
      continue;
    const core::Order* o = w.orders.current_order(i);
    if (o != nullptr && o->kind == 32) siren_marks_[i] = 1;
  }

  age_rarity_and_voices(dt);
  candidates_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const core::Entity& e = all[i];
    if (!on_street(e)) continue;
    const EntityTrack& t = tracks[i];
    const std::int32_t key = static_cast<std::int32_t>(i);
    // h is the main sound, which may become a loop, and c an extra one sent to second_voice. -1
    // means none, and an entity can have both.
    std::int32_t h = -1;
    std::int32_t c = -1;
    bool siren = false;
    // A stop shorter than 0.35 seconds still counts as moving, so the engine sound does not break
    // off between two steps.
    const bool moving = t.stationary < 0.35;
    if (e.category == core::kCategoryVehicle) {
      const bool drives = on_gang_journey(e) || (map != nullptr && e.is_street_car(*map));
      if (e.subtype == 9) {
        switch (w.rail.state) {
          case 1: h = 17; break;
          case 4: h = 18; break;
          case 2:
          case 3: h = 6; break;
          default: break;
        }
        // Once the train's loop has been found in range, it replaces the clips of states 1 and 4
        // until the train leaves the range or its state returns to 0.
        if (w.rail.state != 0 && train_audible) h = 6;
        if (w.rail.state == 0) {
          train_audible = false;
          // With the rail at rest, clips 17 and 18 of this train are cut instead of playing to
          // their end. The record is removed with the cut, so the cut is sent once for it. For
          // entity 3 the action key is 3 * 4 + 4 = 16.
          std::erase_if(second_voices, [&](const SecondVoice& v) {
            if (v.key != key || (v.sample != 17 && v.sample != 18)) return false;
            CueAction cut;
            cut.kind = CueAction::kCut;
            cut.key = static_cast<std::uint32_t>(key) * 4u + 4u;
            cut.label = "train dwell cut";
            actions_.push_back(std::move(cut));
            return true;
          });
        }
        c = 16;
      } else if (e.subtype == 10) {
      } else if (e.subtype == 8) {
        if (moving) h = 0;
        c = 1;
      } else if (e.subtype == 12) {
        if (moving) h = 5;
        else if (drives) h = 3;
      } else {
        if (moving || on_gang_journey(e) || drives) h = 2;
        if (e.subtype == 13 && h >= 0) c = 4;
      }
    } else if (e.category == core::kCategoryPerson) {
      if (siren_marks_[i] == 1) h = 14;
      if (siren_marks_[i] == 2) h = 69;
      siren = h >= 0;
    }
    if (h < 0 && c < 0) continue;
    const PixelPos pos = entity_screen_pos(e);
    const std::int64_t d = distance_to(pos.x, pos.y, listener);
    if (h >= 0) {
      const assets::SoundClip* rec = bank_clip(h);
      // A clip that does not loop is played as a second voice, and not again while this entity has
      // one. Looping clips, and samples the bank lacks, compete for the loop places below.
      if (rec != nullptr && rec->looping == 0) {
        if (!has_keyed_second_voice(key)) second_voice(actions_, key, h, pos.x, pos.y, d, listener);
      } else {
        const std::int64_t far = is_construction_loop(h) ? kConstructionReach : rec != nullptr ? rec->far : 1070;
        const bool in_range = far >= d;
        if (in_range && !has_keyed_second_voice(key))
          candidates_.push_back({static_cast<std::uint32_t>(i), h, static_cast<std::int32_t>(d), pos.x, pos.y, siren});
        // Remembered for the next pass, where it decides between the running loop and the clips
        // above.
        if (e.subtype == 9 && e.category == core::kCategoryVehicle) train_audible = in_range;
      }
    }
    if (c >= 0) second_voice(actions_, key, c, pos.x, pos.y, d, listener);
  }

  for (const BurstRecord& b : bursts) {
    if (!b.firing || b.entity >= count) continue;
    const PixelPos pos = entity_screen_pos(all[b.entity]);
    const std::int64_t d = distance_to(pos.x, pos.y, listener);
    if (reach(b.sample).far >= d)
      candidates_.push_back({static_cast<std::uint32_t>(b.entity), b.sample, static_cast<std::int32_t>(d), pos.x, pos.y, false});
  }

  if (map != nullptr) {
    const auto& cells = map->cells;
    for (const std::uint32_t ci : works_sites_) {
      const core::Cell& cell = cells[ci];
      const PixelPos pos = cell_centre(cell.x, cell.y);
      const std::int64_t d = distance_to(pos.x, pos.y, listener);
      if (d > kConstructionReach) continue;
      // The sample depends on the cell's coordinates alone, so a site keeps its sound from pass to
      // pass. For x 2 and y 3: 62 ^ 3 = 61, which leaves 1, so the second of five loops.
      const std::int32_t sample = kConstructionLoopFirst + static_cast<std::int32_t>((cell.y ^ (cell.x * 31u)) % 5u);
      // The top bit keeps cell keys apart from entity keys: cell 5 becomes 0x80000005 and cannot
      // be confused with entity 5.
      candidates_.push_back({static_cast<std::uint32_t>(ci) | 0x80000000u, sample, static_cast<std::int32_t>(d), pos.x,
                             pos.y, false});
    }
  }

  // Sirens come first, then the nearest. The stable sort keeps equal distances in gathering order,
  // so two equal loops do not swap places between passes. Sorting must precede the cut to six, or
  // near sounds could lose to far ones.
  std::stable_sort(candidates_.begin(), candidates_.end(), [](const LoopCandidate& a, const LoopCandidate& b) {
    if (a.siren != b.siren) return a.siren;
    return a.distance < b.distance;
  });
  if (candidates_.size() > 6) candidates_.resize(6);

  for (const LoopCandidate& cand : candidates_) {
    const SampleReach r = reach(cand.sample);
    const std::int64_t d = cand.distance;
    std::int64_t volume = r.volume;
    if (d <= r.far) volume = attenuate_volume(volume, d, r.near, r.far);
    const bool entity_key = (cand.key & 0x80000000u) == 0;
    if (volume >= 0) {
      const float gain = millibel_to_gain(curve, volume);
      const auto [l, rt] = pan_gains(pan_value(cand.x, listener));
      double ratio = 1.0;
      // entity_key is tested first because a cell key would index far beyond the tracks. A
      // negative last distance means there is nothing to compare with, so the ratio stays 1.0.
      if (entity_key && r.doppler != 0 && tracks[cand.key].last_loop_distance >= 0) {
        // The change in distance since the last time bends the pitch. With d 1000, last 900 and
        // doppler 4, k is 400; 400000 >> 12 is 97, so the ratio is 22147 / 22050, about 1.004. The
        // limit on k keeps a sudden jump in position from bending it far.
        const std::int64_t k = std::clamp<std::int64_t>(r.doppler * (d - tracks[cand.key].last_loop_distance), -400, 400);
        ratio = std::clamp((static_cast<double>((d * k) >> 12) + 22050.0) / 22050.0, 0.5, 2.0);
      }
      const LoopRequest req{static_cast<std::int32_t>(cand.key), cand.sample, l * gain, rt * gain,
                            static_cast<float>(ratio)};
      loop_requests.push_back(req);
      if (snd_debug() &&
          std::find(previous_loops.begin(), previous_loops.end(), LoopKey{req.key, req.sample}) == previous_loops.end())
        std::printf("[snd] loop+ ent %u sample %d gain %.2f/%.2f\n", cand.key, cand.sample, static_cast<double>(req.left),
                    static_cast<double>(req.right));
    }
    // Stored even when a negative volume gave no request, so the next ratio is worked out from a
    // recent distance.
    if (entity_key) tracks[cand.key].last_loop_distance = static_cast<std::int32_t>(d);
  }

  if (snd_debug()) {
    for (const LoopKey& p : previous_loops) {
      const bool kept = std::any_of(loop_requests.begin(), loop_requests.end(),
                                    [&](const LoopRequest& r) { return r.key == p.key && r.sample == p.sample; });
      if (!kept) std::printf("[snd] loop- ent %u sample %d\n", static_cast<std::uint32_t>(p.key), p.sample);
    }
  }
  // Replaced after the log lines, which need the old list to tell loops that started from loops
  // that stopped.
  previous_loops.clear();
  for (const LoopRequest& r : loop_requests) previous_loops.push_back({r.key, r.sample});
}

// ---- ambient beds

void SoundCues::ambient_beds(double dt) {
  ambient_clock += dt;
  const std::size_t beds = bank != nullptr ? bank->beds.size() : 0;
  // A different number of beds means the timers no longer match, so all start afresh. Without a
  // bank there are no beds and the timers are emptied.
  if (bed_timers.size() != beds) bed_timers.assign(beds, BedTimer{});
  for (std::size_t j = 0; j < beds; ++j) {
    const assets::AmbientBed& bed = bank->beds[j];
    BedTimer& timer = bed_timers[j];
    // A bed waits both for its clip to end and for its next start. A next_start of 0.0 counts as
    // unplanned, so such a bed is due at once.
    if (ambient_clock < timer.busy_until || (timer.next_start != 0.0 && timer.next_start > ambient_clock)) continue;
    // At least 1, because the draw is taken modulo this value and zero would be an invalid
    // divisor.
    const std::int64_t range = std::max<std::int64_t>(bed.delay_range_ms(), 1);
    const std::int64_t delay =
        static_cast<std::int64_t>(rng_ambient.next()) % range + std::max<std::int64_t>(bed.delay_min_ms(), 0);
    // Counted from the start of the clip, not its end. A range of 3000, a minimum of 2000 and a
    // draw of 7500 give 3500 ms, so 3.5 seconds. It is set before the clip is looked up, so a bed
    // with a missing clip also waits out its delay.
    timer.next_start = ambient_clock + static_cast<double>(std::max<std::int64_t>(delay, 100)) / 1000.0;
    const std::int32_t clip = bed.clip_id();
    if (bank_clip(clip) == nullptr) continue;
    // One draw serves both volume and pan, so the two are linked. With volume -2000 to -1000 and
    // pan -500 to 500, a draw of 2500 gives -1500 and 0. The upper bounds are not reached.
    const std::int64_t draw = rng_ambient.next();
    const std::int64_t vmin = bed.volume_min(), vmax = bed.volume_max();
    const std::int64_t pmin = bed.pan_min(), pmax = bed.pan_max();
    const std::int64_t volume = vmin < vmax ? vmin + draw % (vmax - vmin) : vmin;
    // Without a proper range the pan goes to the centre, whereas the volume falls back to its
    // minimum.
    const std::int64_t pan = pmin < pmax ? pmin + draw % (pmax - pmin) : 0;
    const float gain = millibel_to_gain(curve, volume);
    const auto [l, r] = pan_gains(static_cast<std::int32_t>(std::clamp<std::int64_t>(pan, INT32_MIN, INT32_MAX)));
    CueAction a;
    a.kind = CueAction::kPositional;
    a.sample = clip;
    a.left = l * gain;
    a.right = r * gain;
    a.label = "ambient bed";
    actions_.push_back(std::move(a));
    timer.busy_until = ambient_clock + clip_seconds(clip);
    if (snd_debug())
      std::printf("[snd] ambient bed %zu clip %d vol %lld pan %lld cb gain %.3f/%.3f next %.1fs\n", j, clip,
                  static_cast<long long>(volume), static_cast<long long>(pan), static_cast<double>(l * gain),
                  static_cast<double>(r * gain), timer.next_start - ambient_clock);
  }
}

}  // namespace vyr::game
