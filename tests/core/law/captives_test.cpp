// The snitch's roster, offer and payment, and what the captors do with a
// captive: interrogation, assault, killing, release and the intel cursor.
#include <gtest/gtest.h>

#include <vector>

#include "core/law/snitch.h"
#include "tests/core/law/justice_fixture.h"

namespace vyr::core {
namespace {

struct CaptiveWorld : JusticeWorld {
  CaptiveWorld() {
    // Four by four blocks of five cells give a 20 x 20 map, large enough for the cell at 7, 7 used
    // as an asset below.
    test::install_map(w, test::blank_map(4, 4));
    w.gangs[0].cash = 1000;
  }
  // Gang 1's hoods, free and unknown to gang 0, of Intelligence 40.
  std::vector<std::uint32_t> hoods(int n) {
    std::vector<std::uint32_t> ids;
    for (int k = 0; k < n; ++k) {
      ids.push_back(add(1, 29));
      at(ids.back()).alertness = 40;
    }
    return ids;
  }
  int known_to_buyer(const std::vector<std::uint32_t>& ids) {
    int n = 0;
    // Bit 0 of known_by belongs to gang 0, the buyer in these tests.
    for (std::uint32_t id : ids) n += (at(id).known_by & 1) != 0;
    return n;
  }
  // A lieutenant of gang 1 held by gang 0.
  // Its holder asks nothing of him.
  Captive& hold() {
    Captive& r = hold_captive(0, 1, 28);
    // With his Intimidation at 0 the holder cannot be the fiercest interrogator, so the men a test
    // adds decide the outcome.
    at(r.holder).stats[kSkillIntimidation] = 0;
    return r;
  }
};

TEST(Snitch, TheTipNamesByHowManyMenAreUnknown) {
  struct Case {
    int unknown;
    std::uint8_t quality;
    std::int16_t like;
    std::int16_t fear;
    int named;
    std::int32_t price;
  };
  // With nine men the quality is the number named, and the price rests on their Intelligence: 3 *
  // 40 = 120, a quarter is 30, and twice that is 60. Like 0 with fear 60 is disposition 98 and
  // costs 30 + 15 = 45. With five men quality 4 becomes 2, so 80 Intelligence at a quarter costs
  // 20.
  const Case cases[] = {
      {8, 3, 128, 128, 8, 0},   // exactly eight: free, and everyone named
      {9, 3, 128, 128, 3, 60},  // 120 Intelligence at disposition 128: twice a quarter
      {9, 3, 0, 60, 3, 45},     // at 98: a quarter and an eighth
      {5, 4, 0, 128, 2, 20},    // 4..7 halve the quality; at 64: a quarter
      {3, 3, 128, 128, 3, 0},   // a handful: free, no limit
  };
  for (const Case& c : cases) {
    CaptiveWorld t;
    const std::vector<std::uint32_t> men = t.hoods(c.unknown);
    t.w.snitch_terms[0] = {c.quality, c.like, c.fear};
    EXPECT_EQ(t.w.snitch_offer(0, 1), c.price) << c.unknown << " unknown, quality " << int{c.quality};
    EXPECT_EQ(t.w.pay_snitch(0, 1), c.named) << c.unknown;
    EXPECT_EQ(t.known_to_buyer(men), c.named) << c.unknown;
    EXPECT_EQ(t.w.gangs[0].cash, 1000 - c.price) << c.unknown;
    // The first men of the roster are the ones named.
    EXPECT_NE(t.at(men[0]).known_by & 1, 0) << c.unknown;
  }
}

TEST(Snitch, OncePerWeekWithCashAndARival) {
  CaptiveWorld t;
  t.hoods(9);
  // A gang cannot buy a tip about itself, and 4 is past the last gang number.
  EXPECT_EQ(t.w.snitch_offer(0, 0), -1);
  EXPECT_EQ(t.w.snitch_offer(0, 4), -1);
  EXPECT_EQ(t.w.snitch_offer(0, 2), -1);  // no such gang record
  t.w.gangs[0].cash = 10;
  // A failed payment does not use up the week, since the next one succeeds without the week having
  // moved on.
  EXPECT_EQ(t.w.pay_snitch(0, 1), -1);    // too little cash
  t.w.gangs[0].cash = 1000;
  ASSERT_EQ(t.w.pay_snitch(0, 1), 2);
  const std::int64_t cash = t.w.gangs[0].cash;
  EXPECT_FALSE(t.w.snitch_available(0));
  EXPECT_EQ(t.w.pay_snitch(0, 1), -1);
  // The refused second purchase must not charge again.
  EXPECT_EQ(t.w.gangs[0].cash, cash);
  t.w.week += 1;
  EXPECT_TRUE(t.w.snitch_available(0));
}

TEST(Snitch, TheRosterRunsFreeMenParkedMenHeadsThenLateLieutenants) {
  CaptiveWorld t;
  // The head is created first yet expected third, so the roster follows its groups and not the
  // order of the entity store.
  const std::uint32_t head = t.add(1, 28);
  t.at(head).role = 31;
  const std::uint32_t free_man = t.add(1, 29);
  const std::uint32_t parked = t.add(1, 29);
  t.at(parked).parked = 1;
  const std::uint32_t follower = t.add(1, 29);  // follows the head and is his man
  t.store().set_leader_id(t.at(follower), head);
  t.at(follower).commander = head;
  const std::uint32_t held = t.add(1, 29);
  // The held man hangs on the head only through commander, so he is listed once, while the
  // follower is reached both as follower and as commanded man and appears twice.
  t.at(held).commander = head;
  t.at(held).captive_flag = 1;
  const std::uint32_t second = t.add(1, 28);  // a team head under him
  t.at(second).role = 28;
  t.at(second).commander = head;
  const std::uint32_t promoted = t.add(1, 28);
  t.at(promoted).role = 31;
  t.at(promoted).reserve_lieutenant = 1;
  t.w.gangs[1].accountant_id = t.add(1, 26);   // never named
  const std::uint32_t manager = t.add(1, 29);  // runs a cell: never named
  t.w.map->cells[3].manager_id = manager;
  const std::uint32_t written_off = t.add(1, 29);
  t.at(written_off).walk_excluded = 1;

  std::vector<std::uint32_t> ids;
  // The roster yields entity indices, which are turned into ids before comparing.
  for (std::uint64_t i : snitch_roster(t.w, 1)) ids.push_back(entity_id(i));
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{free_man, parked, head, follower, follower, held, second, promoted}));
}

TEST(Captives, NerveAndLikingHoldOutAgainstTheFiercestInterrogator) {
  // The two values sit on either side of the point where a captive of nerve 255 gives way: he
  // holds out against 63 and talks at 64.
  for (const std::uint8_t intimidation : {std::uint8_t{63}, std::uint8_t{64}}) {
    CaptiveWorld t;
    Captive& r = t.hold();
    t.at(r.captive).nerve = 255;  // likes both gangs alike
    const std::uint32_t named = t.add(1, 29);
    r.identities = {named};
    r.assets = {{7, 7}};
    t.w.map->set_kind(*t.w.map->cell_at(7, 7), 3);
    const std::uint32_t asker = t.add(0, 28);
    t.at(asker).stats[kSkillIntimidation] = intimidation;
    // A weaker man is added after the asker, so taking the last man or an average instead of the
    // strongest would fail at 64.
    t.at(t.add(0, 29)).stats[kSkillIntimidation] = 10;
    const bool talks = intimidation > 63;
    EXPECT_EQ(t.w.interrogate_captive(r, 0), talks) << int{intimidation};
    // The week's interrogation is spent whether or not he talks, which is why the second call
    // below fails in both runs.
    EXPECT_EQ(r.interrogated, 1);
    EXPECT_EQ(r.talked, talks ? 1 : 0);
    // Bit 0 stands for gang 0: talking reveals both the named man and the cell to the holder's
    // gang, and silence reveals neither.
    EXPECT_EQ((t.at(named).known_by & 1) != 0, talks);
    EXPECT_EQ((t.w.map->cell_at(7, 7)->known_mask & 1) != 0, talks);
    EXPECT_FALSE(t.w.interrogate_captive(r, 0)) << "once a week";
  }
}

TEST(Captives, AnAssaultBuildsPressureUntilItKills) {
  struct Case {
    std::uint8_t fists;
    std::uint8_t wits;
    std::int32_t pressure;
    bool dies;
  };
  // Pressure 23 kills, while 9 and 11 do not. The last row pairs stronger fists with high wits and
  // still ends only 2 above the weakest attack.
  const Case cases[] = {{120, 0, 23, true}, {10, 0, 9, false}, {60, 128, 11, false}};
  for (const Case& c : cases) {
    CaptiveWorld t;
    Captive& r = t.hold();
    const std::uint32_t lieutenant = t.add(0, 28);
    t.at(lieutenant).stats[kSkillFists] = c.fists;
    t.at(lieutenant).alertness = c.wits;
    const std::uint32_t comrade = t.add(1, 29);
    t.at(comrade).like[0] = 100;
    // The arguments are the captive's record, the action and the acting gang; action 2 is the
    // assault.
    ASSERT_TRUE(t.w.kill_captive(0, 2, 0));
    const Entity& v = t.at(r.captive);
    EXPECT_EQ(r.pressure, c.pressure) << int{c.fists};
    // Nerve drops by the attacker's fists, capped so that it stops at 0: 120 leaves 8 and 60
    // leaves 68.
    EXPECT_EQ(v.nerve, 128 - std::min<int>(c.fists, 128));
    EXPECT_EQ(r.state, c.dies ? Captive::kDead : Captive::kHeld) << int{c.fists};
    // An assault he survives also counts as the week's interrogation.
    EXPECT_EQ(r.interrogated, c.dies ? 0 : 1);
    EXPECT_EQ(v.alive, c.dies ? 0 : 1);
    EXPECT_EQ(t.w.week_stats.kills, c.dies ? 1u : 0u);
    EXPECT_EQ(t.w.week_stats.total_deaths, c.dies ? 1u : 0u);
    // The death moves his comrade's like toward the captors by 64, from 100 to 164; an assault he
    // survives leaves it alone.
    EXPECT_EQ(t.at(comrade).like[0], c.dies ? 164 : 100);
    if (!c.dies) continue;
    EXPECT_EQ(v.body_state, 13);
    EXPECT_EQ(v.escort_id, 0u);
    EXPECT_TRUE(v.written_off());
    EXPECT_FALSE(t.w.kill_captive(0, 3, 0)) << "no longer held";
  }
}

TEST(Captives, ActionsNeedTheHoldersGangAndAHeldCaptive) {
  CaptiveWorld t;
  Captive& r = t.hold();
  r.identities = {1, 2};
  r.assets = {{1, 1}};
  EXPECT_FALSE(t.w.kill_captive(1, 0, 0));  // no such record
  EXPECT_FALSE(t.w.kill_captive(0, 5, 0));
  EXPECT_FALSE(t.w.kill_captive(0, 0, 1));  // not the holder's gang
  // Action 1 is accepted before he has talked, but questioned is set only once he has.
  EXPECT_TRUE(t.w.kill_captive(0, 1, 0));
  EXPECT_EQ(r.questioned, 0);  // he has not talked
  r.talked = 1;
  EXPECT_TRUE(t.w.kill_captive(0, 1, 0));
  EXPECT_EQ(r.questioned, 1);

  // Two identities and one asset make three entries, so the cursor runs from 0 to 2. It goes 1, 2,
  // 2, 1 here, and it stops at either end instead of wrapping.
  for (const std::int32_t step : {1, 1, 1, -1}) t.w.step_captive_choice(0, step);
  EXPECT_EQ(r.intel_cursor, 1);
  for (int k = 0; k < 3; ++k) t.w.step_captive_choice(0, -1);
  EXPECT_EQ(r.intel_cursor, 0);

  // Action 4 releases him: he stays alive and loses captive flag and escort, and the record
  // remains but takes no further action.
  ASSERT_TRUE(t.w.kill_captive(0, 4, 0));
  EXPECT_EQ(r.state, Captive::kReleased);
  EXPECT_EQ(t.at(r.captive).captive_flag, 0);
  EXPECT_EQ(t.at(r.captive).escort_id, 0u);
  EXPECT_TRUE(t.at(r.captive).alive);
  EXPECT_FALSE(t.w.kill_captive(0, 3, 0));
}

}  // namespace
}  // namespace vyr::core
