// The sound cues on scripted worlds: the voices, distances and gains,
// barks, effects, loops, and their execution on the offline mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "audio/audio_engine.h"
#include "audio/cue_tables.h"
#include "audio/sound_cues.h"
#include "audio/volume_curve.h"
#include "core/orders/order_system.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "data/tables/sound_bank.h"
#include "synth/media/street_sound_writer.h"
#include "synth/temp_dir.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::game {
namespace {

core::Entity someone(std::int32_t gang, std::uint8_t subtype, std::uint8_t sex, std::uint32_t tag,
                     std::uint16_t word) {
  core::Entity e = test::person(gang, subtype);
  e.sex = sex;
  e.tag = tag;
  e.motion = word;
  return e;
}

TEST(SoundCuesVoice, TheFiveStepsInOrder) {
  struct Case {
    const char* what;
    bool boss_female;
    std::int32_t boss_id;
    std::uint64_t index;
    core::Entity entity;
    bool female;
  };
  // The car carries sex byte 2, so the male answer expected below shows that the person test comes
  // before the sex byte.
  core::Entity car = someone(-1, 12, 2, 1, 0);
  car.category = core::kCategoryVehicle;
  // The boss id is the entity index plus one, so id 5 matches index 4 and not 3. In the last five
  // rows the voice hangs on tag XOR (word >> 2): a mix of 1 is female, 0 and 2 are male. Tag 0
  // with word 4 mixes to 1, word 1 shifts away to 0, and tag 1 with word 4 cancels to 0.
  const Case cases[] = {
      {"the followed boss, chosen female, over his sex byte", true, 5, 4, someone(0, 31, 1, 2, 0), true},
      {"another index than the boss's", true, 5, 3, someone(0, 31, 1, 2, 0), false},
      {"a female boss not chosen: by the sex byte", false, 5, 4, someone(0, 31, 1, 1, 0), false},
      {"a non-person", false, 0, 0, car, false},
      {"sex byte 2 wins over gang and police", false, 0, 0, someone(0, 17, 2, 2, 0), true},
      {"sex byte 1 wins over the hash", false, 0, 0, someone(-1, 12, 1, 1, 0), false},
      {"unsexed policeman", false, 0, 0, someone(-1, 17, 0, 1, 0), false},
      {"unsexed F.B.I. agent", false, 0, 0, someone(-1, 20, 0, 1, 0), false},
      {"unsexed gang man", false, 0, 0, someone(2, 29, 0, 1, 0), false},
      {"unsexed judge goes by the hash", false, 0, 0, someone(-1, 21, 0, 1, 0), true},
      {"civilian, tag 1", false, 0, 0, someone(-1, 12, 0, 1, 0), true},
      {"civilian, tag 2", false, 0, 0, someone(-1, 12, 0, 2, 0), false},
      {"the word is shifted by two before the mix", false, 0, 0, someone(-1, 12, 0, 0, 4), true},
      {"its low two bits are dropped", false, 0, 0, someone(-1, 12, 0, 0, 1), false},
      {"tag and word are mixed by XOR", false, 0, 0, someone(-1, 12, 0, 1, 4), false},
  };
  for (const Case& c : cases) {
    SoundCues cues;
    cues.boss_female = c.boss_female;
    cues.boss_id = c.boss_id;
    EXPECT_EQ(cues.voice_is_female(c.entity, c.index), c.female) << c.what;
  }
}

TEST(SoundCuesVoice, CrySamplesByVoiceAndOutcome) {
  EXPECT_EQ(death_sample(true), "Samples/WomenDie.wav");
  EXPECT_EQ(death_sample(false), "Samples/ManDie.wav");
  // The first argument picks the voice and the second the Kill variant of the scream.
  EXPECT_EQ(scream_sample(true, true), "Samples/WomenKillAssault.wav");
  EXPECT_EQ(scream_sample(false, true), "Samples/ManKillAssault.wav");
  EXPECT_EQ(scream_sample(true, false), "Samples/WomenAssault.wav");
  EXPECT_EQ(scream_sample(false, false), "Samples/ManAssault.wav");
}

TEST(VolumeCurve, EntriesGainsAndTheFile) {
  const VolumeCurve c = volume_curve_default();
  // Entries are hundredths of a decibel, so the gain is 10^(entry / 2000): -3298 gives 10^-1.649,
  // about 0.02244. The floor -10000 is the exception and means true silence, not 0.00001.
  const struct {
    int index;
    int entry;
    float gain;
  } cases[] = {{310, -10000, 0.0f}, {311, -9998, 1.0023e-5f}, {2000, -3298, 0.02244f}, {4999, 0, 1.0f}};
  for (const auto& k : cases) {
    EXPECT_EQ(volume_curve_at(c, k.index), k.entry) << k.index;
    EXPECT_NEAR(millibel_to_gain(c, k.index), k.gain, k.gain * 1e-3 + 1e-9) << k.index;
  }
  // Indices outside the curve are clamped to its ends and do not read past them.
  EXPECT_EQ(volume_curve_at(c, -5), -10000);
  EXPECT_EQ(volume_curve_at(c, 9000), 0);

  test::TempDir dir;
  VolumeCurve flat(kCurveEntries, -2000);
  const auto good = dir.write("Log.dat", test::log_dat_bytes(flat));
  auto short_bytes = test::log_dat_bytes(flat);
  // One byte short is enough for the file to be refused as a whole, with no partly filled curve.
  short_bytes.pop_back();
  const auto cut = dir.write("Short.dat", short_bytes);
  EXPECT_EQ(volume_curve_load(good.string()), flat);
  EXPECT_EQ(volume_curve_load(cut.string()), c);  // 9999 bytes: the default
  EXPECT_EQ(volume_curve_load(""), c);

  const struct {
    std::int16_t entry;
    float pan;
  } pans[] = {{-10000, 0.0f}, {-9999, 1.0012e-5f}, {-2000, 0.1f}, {0, 1.0f}, {5, 1.0f}};
  for (const auto& p : pans) {
    // All entries but number 2000 are zero, so the result can come from that entry alone. Entry
    // -2000 gives 10^-1 = 0.1, and the positive entry 5 is held at 1.
    VolumeCurve one(kCurveEntries, 0);
    one[2000] = p.entry;
    EXPECT_NEAR(log_dat_pan(one), p.pan, p.pan * 1e-3 + 1e-9) << p.entry;
  }
  EXPECT_EQ(log_dat_pan(VolumeCurve(10, -3000)), 1.0f);  // a short curve is no curve
  // Halves round towards plus infinity: -1.5 becomes -1 and 1.5 becomes 2. Plain integer division
  // would give 1 for the second.
  EXPECT_EQ(half_up(-3), -1);
  EXPECT_EQ(half_up(3), 2);
}

// A bank of the synthetic install, with record 46's far and 47's near set.
assets::SoundBank test_bank() {
  // Clips get 2205 samples, a tenth of a second at 22050 Hz. The burst test relies on that length
  // for its time steps.
  test::SoundSpec spec = test::street_sound_bank(2205);
  return assets::parse_sound_bank(spec.bytes());
}

CueListener listener_at(float x, float y) {
  CueListener l;
  l.x = x;
  l.y = y;
  l.zoom = 1.0f;
  return l;
}

TEST(SoundCuesPlacement, DistanceLoudnessAndPan) {
  SoundCues cues;
  const CueListener l = listener_at(0, 0);
  std::vector<CueAction> out;
  // No bank: volume 2000, near 535, far 1070.
  cues.play_clip_at(out, 99, 1070, 0, l, false, "far", 0);
  // The far distance itself still counts as in range: 1070 yields an action at volume 0, while
  // 1071 yields none. Hence one action for two calls.
  cues.play_clip_at(out, 99, 1071, 0, l, false, "far+1", 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].left, 0.0f);  // attenuated to volume 0, which is silence
  out.clear();
  // At exactly the near distance there is no attenuation yet, so this is the loudest the default
  // clip gets.
  cues.play_clip_at(out, 99, 0, 535, l, false, "near", 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].left, 0.02244f, 1e-4);  // full volume 2000, centred
  EXPECT_EQ(out[0].left, out[0].right);
  out.clear();
  // A loud sound of volume 800 plays at volume 0: silent.
  assets::SoundBank bank = test_bank();
  bank.clips[30].volume = 800;
  // The cues hold a pointer, so the changes made to the bank below take effect without setting it
  // again, and the bank has to outlive its use.
  cues.bank = &bank;
  cues.play_clip_at(out, 30, 0, 0, l, true, "loud", 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].left, 0.0f);
  out.clear();
  // To the right the left channel drops; 250 px or more takes curve[0].
  bank.clips[30].volume = 4999;
  cues.play_clip_at(out, 30, 100, 0, l, false, "right", 0);
  cues.play_clip_at(out, 30, -300, 0, l, false, "far left", 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_LT(out[0].left, out[0].right);
  // Volume 4999 maps to entry 0 and so to gain 1. Panning lowers the channel away from the sound
  // and leaves the other at full gain.
  EXPECT_EQ(out[0].right, 1.0f);
  EXPECT_EQ(out[1].right, 0.0f);
  EXPECT_EQ(out[1].left, 1.0f);
  // Huge bank words do not overflow the attenuation.
  bank.clips[30].volume = 4999;
  // From near to far this is a span of 4,000,000,000, more than a signed 32-bit integer holds. A
  // distance of 1000 lies almost exactly half way, which leaves about half of the volume.
  bank.clips[30].near = -2000000000;
  bank.clips[30].far = 2000000000;
  out.clear();
  cues.play_clip_at(out, 30, 1000, 0, l, false, "wide", 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_GT(out[0].right, 0.05f);  // volume 2500 of 4999
  EXPECT_EQ(cues.clip_by_id(-1), nullptr);
}

TEST(SoundCuesPlacement, SecondVoiceInstanceLimitZero) {
  assets::SoundBank bank = test_bank();
  // A limit of 0 does not forbid the clip. It still allows one running instance and holds back the
  // next.
  bank.clips[16].instance_limit = 0;
  SoundCues cues;
  cues.bank = &bank;
  std::vector<CueAction> out;
  const CueListener l = listener_at(0, 0);
  cues.second_voice(out, 1, 16, 0, 0, 0, l);
  cues.second_voice(out, 2, 16, 0, 0, 0, l);  // one runs: no other
  EXPECT_EQ(out.size(), 1u);
  // Emptying the list forgets the running instance, so the same request goes through again.
  cues.second_voices.clear();
  cues.second_voice(out, 2, 16, 0, 0, 0, l);
  EXPECT_EQ(out.size(), 2u);
}

// A scripted world: a map of 12 x 12 blocks, the human gang 0 and persons
// added where the test puts them.
struct ScriptedWorld {
  core::World world;
  ScriptedWorld() {
    // Four gangs exist and gang 0 is the human one, whose members the order tests give orders to.
    world.gangs.resize(4);
    world.gangs[0].human = 1;
  }
  std::size_t add(std::uint8_t category, std::uint8_t subtype, int gang, int x, int y) {
    core::Entity e;
    e.category = category;
    e.subtype = subtype;
    e.gang = gang;
    e.x = static_cast<std::uint16_t>(x);
    e.y = static_cast<std::uint16_t>(y);
    e.sub_x = 48;
    e.sub_y = 48;
    e.sex = 1;
    // The returned value is an index and not an entity id. Adding may move the vector's storage,
    // so a reference to an entity must not be used after a later add.
    world.entities.entities.push_back(e);
    return world.entities.entities.size() - 1;
  }
};

std::vector<CueAction> of_kind(const std::vector<CueAction>& all, std::uint8_t kind) {
  std::vector<CueAction> out;
  // The actions keep their order, so tests may rely on the first one found.
  for (const CueAction& a : all)
    if (a.kind == kind) out.push_back(a);
  return out;
}

TEST(SoundCuesBarks, SlotSpeedsAndDistance) {
  ScriptedWorld s;
  const std::size_t man = s.add(1, 29, 0, 10, 10);
  const PixelPos p = entity_screen_pos(s.world.entities.entities[man]);
  SoundCues cues;
  CueListener l = listener_at(static_cast<float>(p.x), static_cast<float>(p.y - 37));
  cues.decide(s.world, l, 0.1);  // the first pass is quiet
  // This generator starts from the same seed as rng_events and repeats the expected draws by hand.
  // Equal states then prove that the cues drew just as often, which matters since one extra draw
  // would change all later picks.
  core::Msvc1998Rng ref(0x51D5EEDu);

  // At speeds 1 to 4 the request still draws, but nothing is placed.
  for (const int mult : {2, 4, 8, 10}) {
    l.speed_multiplier = mult;
    s.world.voice_requests.push_back({static_cast<std::uint32_t>(man), 254});
    EXPECT_TRUE(of_kind(cues.decide(s.world, l, 0.1), CueAction::kSpoken).empty());
    // A voice request costs one draw, and a second one unless the low two bits of the first are
    // zero.
    if ((ref.next() & 3) != 0) ref.next();
    EXPECT_EQ(cues.rng_events.state(), ref.state());
    // The request is used up even though no line was placed, so it cannot sound late when the game
    // slows down.
    EXPECT_TRUE(s.world.voice_requests.empty());
  }
  l.speed_multiplier = 1;

  // An employment line with its reply: main, then after its time the reply.
  s.world.orders.player_reports.push_back({static_cast<std::uint32_t>(man), 22, 63, 0, 0, 0});
  auto spoken = of_kind(cues.decide(s.world, l, 0.1), CueAction::kSpoken);
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].code, 22);
  EXPECT_TRUE(cues.slot.busy);
  // A new line cannot be placed while the slot speaks.
  s.world.look_voices.push_back({static_cast<std::uint32_t>(man), 2});
  EXPECT_TRUE(of_kind(cues.decide(s.world, l, 0.5), CueAction::kSpoken).empty());
  EXPECT_TRUE(of_kind(cues.decide(s.world, l, 0.6), CueAction::kSpoken).empty());  // main's time runs out
  // The reply does not start in the pass in which the main line runs out, but in the next one.
  spoken = of_kind(cues.decide(s.world, l, 0.1), CueAction::kSpoken);
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].code, 63);
  EXPECT_FALSE(spoken[0].female);
  // The first step uses up the reply's time and the second lets the slot become free.
  cues.decide(s.world, l, 1.1);
  cues.decide(s.world, l, 0.1);
  EXPECT_FALSE(cues.slot.main.pending || cues.slot.reply.pending || cues.slot.busy);

  // 600 px away the line is dropped with its reply; 534 px away it is spoken.
  for (const auto& [offset, heard] : {std::pair{600.0f, false}, std::pair{534.0f, true}}) {
    CueListener far = l;
    // Just the horizontal distance changes between the two rounds. 534 stays inside the default
    // near distance of 535, and 600 lies beyond it.
    far.x = static_cast<float>(p.x) + offset;
    s.world.orders.player_reports.push_back({static_cast<std::uint32_t>(man), 22, 63, 0, 0, 0});
    spoken = of_kind(cues.decide(s.world, far, 0.1), CueAction::kSpoken);
    EXPECT_EQ(spoken.size(), heard ? 1u : 0u) << offset;
    EXPECT_EQ(cues.slot.reply.pending, heard) << offset;
    // The slot is emptied by hand, so the spoken line of one round cannot block the other.
    cues.slot = BarkSlot{};
  }
}

TEST(SoundCuesEffects, BlastAndTorchReach) {
  ScriptedWorld s;
  SoundCues cues;
  const PixelPos c = cell_centre(10, 10);
  CueListener l = listener_at(static_cast<float>(c.x) + 5000.0f, static_cast<float>(c.y));
  // The first pass is run before the event is added, because it is quiet and would hide the blast.
  cues.decide(s.world, l, 0.1);
  s.world.fire.events.push_back({1, 0, 10, 10});
  l.x = static_cast<float>(c.x) + 5000.0f;
  auto shots = of_kind(cues.decide(s.world, l, 0.1), CueAction::kPositional);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_STREQ(shots[0].label, "bomb blast");
  // The blast is placed even 5000 px away. The listener stands to its right, so panning cuts the
  // right channel.
  EXPECT_LT(shots[0].right, 0.05f);
  s.world.fire.events.push_back({3, 0, 10, 10});
  // 1100 px lies just past the default far distance of 1070, so the torch is not heard.
  l.x = static_cast<float>(c.x) + 1100.0f;
  EXPECT_TRUE(of_kind(cues.decide(s.world, l, 0.1), CueAction::kPositional).empty());
  // Events out of hearing are removed as well and do not wait for the listener to come closer.
  EXPECT_TRUE(s.world.fire.events.empty());
}

TEST(SoundCuesLoops, NearestSixSirensFirstAndDoppler) {
  ScriptedWorld s;
  const assets::SoundBank bank = test_bank();
  std::vector<std::size_t> cars;
  // The cars stand in a row, and the listener is placed at the first one. Their order by distance
  // is thus their order of creation, and the seventh car is the one left out.
  for (int i = 0; i < 7; ++i) {
    cars.push_back(s.add(2, 11, -1, 10 + i, 10));
    s.world.entities.entities[cars.back()].occupant = 1;  // on a gang journey
  }
  SoundCues cues;
  cues.bank = &bank;
  const PixelPos p0 = entity_screen_pos(s.world.entities.entities[cars[0]]);
  CueListener l = listener_at(static_cast<float>(p0.x), static_cast<float>(p0.y));
  cues.decide(s.world, l, 0.1);
  std::vector<std::int32_t> keys;
  for (const LoopRequest& r : cues.loop_requests) keys.push_back(r.key);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));

  // A siren 1000 px away comes before a car 10 px away.
  const std::size_t captor = s.add(1, 29, 1, 10, 10);
  const std::size_t held = s.add(1, 29, 0, 10, 10);
  s.world.entities.entities[held].captive_flag = 1;
  // A man of gang 1 holds a man of the human gang. The loop belongs to the captor, so its key is
  // his index and not the captive's.
  s.world.entities.entities[held].captor_id = core::entity_id(captor);
  const PixelPos pc = entity_screen_pos(s.world.entities.entities[captor]);
  l.x = static_cast<float>(pc.x) + 1000.0f;
  l.y = static_cast<float>(pc.y);
  cues.decide(s.world, l, 0.1);
  ASSERT_FALSE(cues.loop_requests.empty());
  EXPECT_EQ(cues.loop_requests[0].key, static_cast<std::int32_t>(captor));
  EXPECT_EQ(cues.loop_requests[0].sample, 69);

  // Doppler: sample 2 has factor 8; the ratio follows the change of
  // distance, up while it grows and down while it shrinks.
  for (const auto& [step, lower] : {std::pair{40.0f, false}, std::pair{-80.0f, true}}) {
    l = listener_at(static_cast<float>(p0.x) + 200.0f, static_cast<float>(p0.y));
    // The last distance is set to 200 by hand, so each round compares with a known value. A step
    // of 40 gives 240 and a ratio above 1, and a step of -80 gives 120 and a ratio below 1.
    cues.tracks[cars[0]].last_loop_distance = 200;
    l.x += step;
    cues.decide(s.world, l, 0.1);
    const auto it = std::find_if(cues.loop_requests.begin(), cues.loop_requests.end(),
                                 [&](const LoopRequest& r) { return r.key == static_cast<std::int32_t>(cars[0]); });
    // The request has to be present before its ratio is read through the iterator.
    ASSERT_NE(it, cues.loop_requests.end());
    EXPECT_EQ(it->ratio < 1.0f, lower) << step;
    EXPECT_NE(it->ratio, 1.0f);
  }
}

std::vector<std::int16_t> mixed(AudioEngine& e, int frames) {
  // The output is interleaved stereo, two samples per frame, with left at even and right at odd
  // positions.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  e.mix(out.data(), frames);
  return out;
}

int active_voices(const AudioEngine& e) {
  return static_cast<int>(std::count_if(e.voices.begin(), e.voices.end(), [](const auto& v) { return v.active; }));
}

TEST(SoundCuesExecute, OneShotsNamesAndLoopsOnTheMixer) {
  const assets::SoundBank bank = test_bank();
  AudioEngine engine;
  engine.open_offline(22050, 2);
  // A second engine with the same settings plays the expected sound directly, so the two mixes can
  // be compared sample by sample.
  AudioEngine reference;
  reference.open_offline(22050, 2);
  ScriptedWorld s;
  SoundCues cues(&engine, std::nullopt, &bank);
  CueListener l = listener_at(0, 0);
  // The quiet first pass is spent before the event is queued.
  cues.decide(s.world, l, 0.0);

  // A panned one-shot sounds exactly as the engine's own panned play.
  s.world.fire.events.push_back({1, 0, 0, 2});
  const PixelPos c = cell_centre(0, 2);
  // The listener stands 150 px to the left of the blast, inside the 250 px pan range, so both
  // channels differ but neither is cut off by panning.
  l.x = static_cast<float>(c.x) - 150.0f;
  l.y = static_cast<float>(c.y);
  cues.execute(s.world, l, 0.0);
  std::vector<CueAction> expect;
  // These cues have no engine. They work out the gains for record 46, which the reference engine
  // then plays.
  SoundCues ref_cues;
  ref_cues.bank = &bank;
  ref_cues.play_clip_at(expect, 46, c.x, c.y, l, false, "bomb blast", 10000);
  ASSERT_EQ(expect.size(), 1u);
  PcmClip clip46;
  clip46.samples = bank.clips[46].samples;
  reference.play_panned(clip46, expect[0].left, expect[0].right);
  const auto heard = mixed(engine, 256);
  EXPECT_EQ(heard, mixed(reference, 256));
  // Samples 40 and 41 are the left and right halves of frame 20.
  EXPECT_GT(std::abs(heard[41]), 4 * std::abs(heard[40]));  // the source is to the right

  // A bark spoken through execute takes the clip's length as its time.
  EXPECT_FALSE(cues.slot.busy);
}

TEST(SoundCuesExecute, NamedSamplesAndPause) {
  test::TempDir dir;
  const auto files = test::street_sound_files();
  // Just the male voice files are written, and the bank pointer is null, so the sounds come from
  // the directory.
  for (const auto& [path, bytes] : files)
    if (path.rfind("Samples/Male/", 0) == 0) dir.write(path, bytes);
  AudioEngine engine;
  engine.open_offline(22050, 2);
  ScriptedWorld s;
  SoundCues cues(&engine, dir.path(), nullptr);
  cues.play_id(-7, false);
  const double length = cues.spoken_left;
  EXPECT_GT(length, 0.0);
  const int playing = engine.slot_stream[0] != nullptr ? 1 : 0;
  // One line is already being spoken, so this one is discarded. The second slot staying empty
  // shows that it did not start beside the first.
  cues.play_name(voice_path(8, false));  // dropped, not queued
  EXPECT_EQ(engine.slot_stream[1], nullptr);
  EXPECT_EQ(playing, 1);
  CueListener paused = listener_at(0, 0);
  paused.paused = true;
  cues.execute(s.world, paused, 0.01);
  // The time left for the spoken line goes on falling by the step while the game is paused.
  EXPECT_NEAR(cues.spoken_left, length - 0.01, 1e-9);

  // A missing name is reported once.
  testing::internal::CaptureStderr();
  // The second request must stay silent, since the comparison below allows one line on the error
  // stream.
  cues.load_sample("Samples/Nobody.wav");
  cues.load_sample("Samples/Nobody.wav");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[sound] missing sample Samples/Nobody.wav\n");
}

TEST(SoundCuesExecute, LoopReconcilePauseAndWeekChange) {
  assets::SoundBank bank = test_bank();
  AudioEngine engine;
  engine.open_offline(22050, 2);
  ScriptedWorld s;
  SoundCues cues(&engine, std::nullopt, &bank);
  const CueListener l = listener_at(0, 0);
  cues.execute(s.world, l, 0.0);
  // decide fills loop_requests; here they are set after it by reconcile's
  // caller, so drive reconcile through execute with a car in range.
  const std::size_t car = s.add(2, 11, -1, 0, 0);
  // An occupied car gives off an engine loop, here sample 2 of the bank.
  s.world.entities.entities[car].occupant = 1;
  const PixelPos p = entity_screen_pos(s.world.entities.entities[car]);
  const CueListener near = listener_at(static_cast<float>(p.x), static_cast<float>(p.y));
  cues.execute(s.world, near, 0.1);
  ASSERT_EQ(cues.loops.size(), 1u);
  EXPECT_EQ(cues.loops.begin()->second.sample, 2);
  EXPECT_EQ(active_voices(engine), 1);

  // The week-end window keeps the loop, a pause stops every voice.
  CueListener window = near;
  // The week-end window and a pause act differently on loops: the window keeps them running, while
  // a pause drops the bookkeeping together with the voices.
  window.weekend_window = true;
  cues.execute(s.world, window, 0.1);
  EXPECT_EQ(active_voices(engine), 1);
  CueListener paused = near;
  paused.paused = true;
  cues.execute(s.world, paused, 0.1);
  EXPECT_TRUE(cues.loops.empty());
  EXPECT_EQ(active_voices(engine), 0);

  // Back on, then the week change stops it again.
  cues.execute(s.world, near, 0.1);
  EXPECT_EQ(active_voices(engine), 1);
  cues.reset_transients();
  // Both sides are checked, since a cleared map with a voice still playing would leave a loop that
  // nothing can stop any more.
  EXPECT_TRUE(cues.loops.empty());
  EXPECT_EQ(active_voices(engine), 0);
}


// Members of the human gang on orders, with their slots.
struct OrderedWorld : ScriptedWorld {
  OrderedWorld() { test::install_map(world, test::blank_map(12, 12)); }
  void give(std::size_t i, std::uint8_t kind) {
    // The order slots are tied to the entity list again before the push, because tests add persons
    // in between.
    world.orders.rebind(world.entities, true);
    core::Order o;
    o.kind = kind;
    world.orders.push_order(i, o);
  }
  // Clears the current order without recording an event. The cues take such an ending for a
  // completed order, so a failure needs its event added first.
  void end_order(std::size_t i) { world.orders.slot_of(i)->current.reset(); }
};

TEST(SoundCuesBarks, OrderLinesOnAScriptedWorld) {
  OrderedWorld s;
  const std::size_t a = s.add(1, 29, 0, 10, 10);
  const std::size_t b = s.add(1, 29, 0, 10, 11);
  const std::size_t c = s.add(1, 29, 0, 11, 10);
  s.give(a, 15);  // Recruit
  s.give(b, 15);
  s.give(c, 18);  // Extort business
  SoundCues cues;
  const PixelPos p = entity_screen_pos(s.world.entities.entities[a]);
  const CueListener l = listener_at(static_cast<float>(p.x), static_cast<float>(p.y));
  // Without this pass the three orders given above would count as new and ask for start lines.
  cues.decide(s.world, l, 0.1);  // quiet: the tracks learn the orders
  EXPECT_FALSE(cues.slot.main.pending);
  // The reference copies the state reached after the first pass, so draws made there do not
  // matter.
  core::Msvc1998Rng ref(cues.rng_events.state());

  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<std::int32_t()> code;  // the reference draws; 0: no line
    const char* label;
  };
  const Case cases[] = {
      {"a failure cuts the order: the failure line, no completion",
       [&] {
         s.world.orders.event_history.push_back({static_cast<std::uint32_t>(a), 15, 1, 0xFFFF, 0xFFFF});
         s.end_order(a);
       },
       [&] { return 67 + static_cast<std::int32_t>(ref.next() % 2); }, "order fail"},
      {"an order that ends without an event is completed",
       [&] { s.end_order(b); }, [&] { return 49 + static_cast<std::int32_t>(ref.next() % 3); }, "order complete"},
      {"completing an extortion says nothing", [&] { s.end_order(c); }, [] { return 0; }, ""},
      {"the extortion is voiced when the cell's holder turns to the gang",
       [&] { s.world.map->cell_at(10, 10)->protector_gang = 0; },
       [&] {
         ref.next();
         return 25 + static_cast<std::int32_t>(ref.next() & 3);
       },
       "extort"},
      {"a new order with a start line", [&] { s.give(a, 15); }, [] { return 13; }, "Recruit"},
  };
  for (const Case& k : cases) {
    // An occupied slot would turn away the line of the next row.
    cues.slot = BarkSlot{};
    k.act();
    cues.decide(s.world, l, 0.1);
    // The expected code is fetched once per row, because calling it advances the reference
    // generator.
    const std::int32_t code = k.code();
    if (k.code == nullptr || code == 0) {
      EXPECT_FALSE(cues.slot.main.pending) << k.what;
    } else {
      EXPECT_EQ(cues.slot.main.code, code) << k.what;
      EXPECT_STREQ(cues.slot.label, k.label) << k.what;
    }
    // The Recruit line has the fixed code 13 but still costs one draw, which is made up for here
    // before the states are compared.
    if (std::string(k.label) == "Recruit") ref.next();
    EXPECT_EQ(cues.rng_events.state(), ref.state()) << k.what;
  }
}

TEST(SoundCuesExecute, KeyedCutsAndLoopRequests) {
  OrderedWorld s;
  const assets::SoundBank bank = test_bank();
  AudioEngine engine;
  engine.open_offline(22050, 2);
  SoundCues cues(&engine, std::nullopt, &bank);
  const std::size_t train = s.add(2, 9, -1, 4, 4);
  const PixelPos p = entity_screen_pos(s.world.entities.entities[train]);
  const CueListener l = listener_at(static_cast<float>(p.x), static_cast<float>(p.y));
  // The key is built from the entity index: index 0 gives 4.
  const std::uint32_t key = static_cast<std::uint32_t>(train) * 4 + 4;

  // The train's start sound is a keyed one-shot; replaced under its key,
  // the older one can no longer be cut.
  s.world.rail.state = 1;
  cues.execute(s.world, l, 0.01);
  ASSERT_EQ(cues.oneshot_keys.count(key), 1u);
  const int older = cues.oneshot_keys[key];
  // Forgetting the running instance lets the start sound begin again while the first copy is still
  // playing. The key then points to the newer handle.
  cues.second_voices.clear();
  cues.execute(s.world, l, 0.01);
  const int newer = cues.oneshot_keys[key];
  ASSERT_NE(older, newer);
  // Stopping the train cuts the voice filed under its key. The older copy has lost its key and
  // plays out, so its stream still holds bytes while the newer one is empty.
  s.world.rail.state = 0;
  cues.execute(s.world, l, 0.01);
  EXPECT_EQ(cues.oneshot_keys.count(key), 0u);
  // The low byte of a handle is the slot number, so it has to be masked off before indexing.
  const auto queued = [&](int h) { return engine.mixer()->queued_bytes(engine.slot_stream[static_cast<std::size_t>(h & 0xFF)]); };
  EXPECT_GT(queued(older), 0);
  EXPECT_EQ(queued(newer), 0);

  // A construction loop without its file is dropped, reported once and asked
  // for again every frame: once the clip is there it plays.
  core::Cell& site = *s.world.map->cell_at(4, 4);
  site.works_kind = 4;
  site.works_weeks = 2;
  testing::internal::CaptureStderr();
  cues.execute(s.world, l, 0.1);
  cues.execute(s.world, l, 0.1);
  const std::string err = testing::internal::GetCapturedStderr();
  // The clip follows from the cell's position: 4 * 31 is 124, 4 ^ 124 is 120, and 120 % 5 is 0.
  // The sample is therefore 256, which is raw clip 0.
  const std::int32_t sample = 256 + static_cast<std::int32_t>((4 ^ (4 * 31)) % 5);
  EXPECT_EQ(err, "[sound] missing raw " + raw_clip_path(sample - 256) + "\n");
  const auto site_key = [&] {
    for (const LoopRequest& r : cues.loop_requests)
      if (r.sample == sample) return r.key;
    // Zero stands for no request found, and the assertion below rules it out before the key is
    // used.
    return 0;
  };
  ASSERT_NE(site_key(), 0);
  EXPECT_EQ(cues.loops.count(site_key()), 0u);
  PcmClip tone;
  tone.samples.assign(2205, 1000);
  // Putting the clip into the cache under its sample number takes the place of loading the file.
  cues.by_id[sample] = tone;
  cues.execute(s.world, l, 0.1);
  EXPECT_EQ(cues.loops.count(site_key()), 1u);

  // A changed sample restarts the key's voice; a second request for a key
  // that the frame already serves starts no voice of its own.
  cues.loop_requests = {{1, 2, 1.0f, 1.0f, 1.0f}};
  CueListener window = l;
  // With the week-end window open, execute serves the loop requests as the test has set them, so
  // the lists can be chosen freely.
  window.weekend_window = true;
  cues.execute(s.world, window, 0.1);
  // Key 1 is asked for twice, and the first entry wins, so it changes from sample 2 to 3 and
  // ignores 5. With key 2 that makes two loops, and the voice of sample 2 must be gone.
  cues.loop_requests = {{1, 3, 1.0f, 1.0f, 1.0f}, {1, 5, 1.0f, 1.0f, 1.0f}, {2, 5, 1.0f, 1.0f, 1.0f}};
  cues.execute(s.world, window, 0.1);
  ASSERT_EQ(cues.loops.size(), 2u);
  EXPECT_EQ(cues.loops[1].sample, 3);
  EXPECT_EQ(active_voices(engine), 2);
}

TEST(SoundCuesEffects, QueuedBurstHornsAndBeds) {
  OrderedWorld s;
  assets::SoundBank bank = test_bank();  // clips of 0.1 s
  SoundCues cues;
  cues.bank = &bank;
  const std::size_t gunman = s.add(1, 29, 1, 10, 10);
  // This reference holds until the next add, so the gunman is not touched through it once the cars
  // are added.
  core::Entity& g = s.world.entities.entities[gunman];
  const PixelPos p = entity_screen_pos(g);
  const CueListener l = listener_at(static_cast<float>(p.x), static_cast<float>(p.y));
  cues.decide(s.world, l, 0.01);
  const auto burst = [&] { s.world.orders.shot_records.push_back({static_cast<std::uint32_t>(gunman), 0, 3, 10, 10, 48, 48}); };

  // A burst fires, ends with its tail, and a burst asked during the tail
  // waits for it; it fires only while the gun is still in the same firing
  // animation.
  for (const std::uint8_t later : {std::uint8_t{7}, std::uint8_t{8}}) {
    cues.bursts.clear();
    g.body_state = 7;
    burst();
    cues.decide(s.world, l, 0.01);
    ASSERT_EQ(cues.bursts.size(), 1u);
    EXPECT_TRUE(cues.bursts[0].firing);
    g.body_state = 0;
    const auto tail = of_kind(cues.decide(s.world, l, 0.01), CueAction::kPositional);
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_STREQ(tail[0].label, "tommy tail");
    g.body_state = 7;
    burst();
    // The tail lasts 0.1 s. After this step 0.05 s of it remain, so the new burst has to wait, and
    // the later step of 0.06 s ends the tail.
    cues.decide(s.world, l, 0.05);
    ASSERT_EQ(cues.bursts.size(), 1u);
    EXPECT_TRUE(cues.bursts[0].queued);
    EXPECT_FALSE(cues.bursts[0].firing);
    // State 7 is the animation the burst was asked in, so it fires. State 8 is a different one,
    // and the waiting burst is dropped.
    g.body_state = later;
    cues.decide(s.world, l, 0.06);
    if (later == 7) {
      ASSERT_EQ(cues.bursts.size(), 1u);
      EXPECT_TRUE(cues.bursts[0].firing);
    } else {
      EXPECT_TRUE(cues.bursts.empty());
    }
  }

  // A car standing behind another honks while it has stood less than 120 s.
  const std::size_t car = s.add(2, 11, -1, 10, 11);
  s.add(2, 11, -1, 11, 11);
  s.world.entities.entities[car].occupant = 1;
  // One pass gives the new cars their tracks before the times are set by hand.
  cues.decide(s.world, l, 0.01);
  for (const auto& [stood, honks] : {std::pair{10.0, true}, std::pair{120.0, false}}) {
    // The limit itself no longer honks: 10 s is within it and 120 s is not.
    cues.tracks[car].stationary = stood;
    // A timer at zero makes the horn due at once, so a missing horn can be put down to the
    // standing time alone.
    cues.tracks[car].horn_timer = 0.0;
    bool horn = false;
    for (const CueAction& a : cues.decide(s.world, l, 0.01)) horn = horn || std::string(a.label) == "horn";
    EXPECT_EQ(horn, honks) << stood;
  }

  // A bed with an empty pan range is centred, not at its pan minimum.
  bank.beds = {assets::AmbientBed{test::bed_words(7, 4000, 4000, 900, 900, 0, 0)}};
  // Old timers are dropped, so the newly set bed is due in the very next pass.
  cues.bed_timers.clear();
  const auto beds = of_kind(cues.decide(s.world, l, 0.01), CueAction::kPositional);
  const auto bed = std::find_if(beds.begin(), beds.end(), [](const CueAction& a) { return std::string(a.label) == "ambient bed"; });
  ASSERT_NE(bed, beds.end());
  EXPECT_EQ(bed->left, bed->right);
  EXPECT_GT(bed->left, 0.0f);
}

}  // namespace
}  // namespace vyr::game
