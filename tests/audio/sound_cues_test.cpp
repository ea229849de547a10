// The voice a person speaks with and the cry samples the kill commands
// queue.
#include <gtest/gtest.h>

#include "audio/sound_cues.h"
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
  core::Entity car = someone(-1, 12, 2, 1, 0);
  car.category = core::kCategoryVehicle;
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
  EXPECT_EQ(scream_sample(true, true), "Samples/WomenKillAssault.wav");
  EXPECT_EQ(scream_sample(false, true), "Samples/ManKillAssault.wav");
  EXPECT_EQ(scream_sample(true, false), "Samples/WomenAssault.wav");
  EXPECT_EQ(scream_sample(false, false), "Samples/ManAssault.wav");
}

}  // namespace
}  // namespace vyr::game
