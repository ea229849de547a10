// The tax, bribes, the snitch, going straight, the race, stances and the
// captives, as the lawyer, accountant, diplomacy and gang pages ask.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "tests/core/law/justice_fixture.h"
#include "tests/game/commands/world_commands_fixture.h"

namespace vyr::game {
namespace {

// Gang 1 with a lawyer and money, on a small map.
struct LawWorld : test::WithCommands<core::JusticeWorld> {
  std::uint32_t lawyer = 0;
  // Two gangs are used throughout, 0 and 1, and plan_lists gets one list for each. Both start with
  // 300000, so a refusal over money has to be set up by the test that wants it.
  LawWorld() {
    lawyer = add(1, 27, 2, 2);
    w.gangs[1].lawyer_id = lawyer;
    w.gangs[1].cash = 300000;
    w.gangs[0].cash = 300000;
    vyr::test::install_map(w, vyr::test::blank_map(4, 4));
    w.plan_lists.resize(2);
    w.new_game = 1;
    w.landmarks[0] = {5, 6};
    w.orders.rebind(w.entities, false);
  }
};

// A table of refusals, then the successes. The blocker's code travels in value while message stays
// empty; a plain 0 marks a request with no gang or no living lawyer behind it.
TEST(LawCommands, GoingStraightAndTheRaceCarryTheBlockersCode) {
  struct Case {
    const char* what;
    // A pointer to member lets one loop run both commands, since each takes GangArgs.
    CmdResult (Commands::*cmd)(const GangArgs&);
    std::uint32_t gang;
    std::function<void(LawWorld&)> setup;
    std::int32_t value;
  };
  const Case cases[] = {
      {"straight: no such gang", &Commands::go_straight, 7, [](LawWorld&) {}, 0},
      {"straight: no living lawyer", &Commands::go_straight, 1,
       [](LawWorld& t) { t.w.entities.set_alive(t.at(t.lawyer), 0); }, 0},
      {"straight: the lawyer is led away", &Commands::go_straight, 1,
       [](LawWorld& t) { t.at(t.lawyer).captive_flag = 1; }, -7},
      {"straight: too little worth", &Commands::go_straight, 1, [](LawWorld& t) { t.w.gangs[1].cash = 1000; }, -7},
      {"straight: an open court case", &Commands::go_straight, 1,
       [](LawWorld& t) { t.filed(3, core::entity_index(t.lawyer), 4); }, -11},
      {"race: none held", &Commands::enter_election, 1, [](LawWorld&) {}, -9},
      {"race: past its entry stages", &Commands::enter_election, 1,
       [](LawWorld& t) { t.w.city_hall.race_week = 5; }, -1},
      {"race: too few blocks", &Commands::enter_election, 1, [](LawWorld& t) { t.w.city_hall.race_week = 2; }, -8},
      {"race: cannot afford the campaign", &Commands::enter_election, 1,
       [](LawWorld& t) {
         // Each line here gets past an earlier check. Week 2 alone still ends in -8 for too few
         // blocks, so the tuning values and the presence of gang 1 in a block are needed before
         // the empty purse can answer -7.
         t.w.city_hall.race_week = 2;
         // The table must reach index 121, hence 122 entries.
         t.w.tuning_values.assign(122, 0);
         t.w.tuning_values[120] = 1;
         t.w.tuning_values[121] = 1;
         t.w.map->presence_at(0, 0)[1] = 1;
         t.w.gangs[1].cash = 0;
       },
       -7},
  };
  for (const Case& c : cases) {
    // A fresh world per case, so one setup cannot leak into the next.
    LawWorld t;
    c.setup(t);
    // The inner parentheses are required, because the call operator binds tighter than .* does.
    const CmdResult r = (t.commands.*c.cmd)({c.gang});
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.message.empty()) << c.what;
    EXPECT_EQ(r.value, c.value) << c.what;
  }

  LawWorld t;
  EXPECT_TRUE(t.commands.go_straight({1}).ok);
  // With 1000 the table's gang was refused for too little worth. Here it has nothing and still
  // succeeds, so being straight already is answered before the worth is weighed.
  t.w.gangs[1].cash = 0;
  EXPECT_TRUE(t.commands.go_straight({1}).ok) << "already straight";
  EXPECT_EQ(t.last_cmd(), CmdId::kGoStraight);
  EXPECT_TRUE(t.commands.resume_crime({1}).ok);
  EXPECT_EQ(t.w.city_hall.go_straight[1], 0);
  // Gang 9 is past the two that exist, yet resuming crime succeeds, unlike go_straight, which
  // refuses an unknown gang.
  EXPECT_TRUE(t.commands.resume_crime({9}).ok);
  EXPECT_TRUE(t.commands.withdraw_campaign({1}).ok) << "not in the race: still a success";
  EXPECT_EQ(t.last_cmd(), CmdId::kWithdrawCampaign);
}

// The wording of a refusal depends on cash against the price, whatever the real obstacle was: less
// than the price reads as a shortage, anything else as nobody to take the money.
TEST(LawCommands, BribesAreWordedByMoneyOrByNobody) {
  LawWorld t;
  // The price is asked of the world first, so the test holds no fixed sum. The command must then
  // report this same price in index.
  const auto price = static_cast<std::int64_t>(t.w.offer_bribe_to_office(0, 1, 0));
  ASSERT_GT(price, 0);
  const CmdResult paid = t.commands.bribe({1, 0, 0});
  ASSERT_TRUE(paid.ok);
  EXPECT_EQ(paid.index, price);

  // Cash equal to the price together with a dead lawyer forces a refusal that is not about money.
  // It pins the comparison as strict: at price the text is about nobody, at price - 1 about
  // affording.
  t.w.gangs[1].cash = price;
  t.w.entities.set_alive(t.at(t.lawyer), 0);
  const CmdResult exact = t.commands.bribe({1, 0, 0});
  EXPECT_EQ(exact.message, "Nobody to take the money.") << "the exact price is no shortage of money";
  EXPECT_EQ(exact.value, 0);
  // The lawyer must live again, so that the refusal of the poor gang below comes from its money.
  t.w.entities.set_alive(t.at(t.lawyer), 1);

  const CmdResult judge = t.commands.bribe({1, 2, 0});
  EXPECT_FALSE(judge.ok);
  EXPECT_EQ(judge.message, "Nobody to take the money.") << "a judge's bribe needs its man";

  // One short of the price. The code is -7, the same that the race gives for a campaign the gang
  // cannot afford.
  t.w.gangs[1].cash = price - 1;
  const CmdResult poor = t.commands.bribe({1, 0, 0});
  EXPECT_FALSE(poor.ok);
  EXPECT_EQ(poor.message, "Cannot afford the bribe.");
  EXPECT_EQ(poor.value, -7);

  // Gangs without a record: gang 2 of two, and an index past any gang.
  for (const std::uint32_t gang : {2u, 0xFFFFFFFFu}) {
    // There is no cash to compare for these gangs, so the text falls to nobody and value stays 0.
    const CmdResult none = t.commands.bribe({gang, 0, 0});
    EXPECT_FALSE(none.ok) << gang;
    EXPECT_EQ(none.message, "Nobody to take the money.") << gang;
    EXPECT_EQ(none.value, 0) << gang;
  }
  EXPECT_EQ(t.last_cmd(), CmdId::kBribe);
}

TEST(LawCommands, TheSnitchAndTheTaxOncePerWeek) {
  LawWorld t;
  for (int k = 0; k < 9; ++k) t.at(t.add(1, 29)).alertness = 40;
  // The leading 3 of these terms comes back as the index of the paid call.
  t.w.snitch_terms[0] = {3, 128, 128};
  const CmdResult sang = t.commands.pay_snitch({0, 1});
  ASSERT_TRUE(sang.ok);
  EXPECT_EQ(sang.index, 3);
  // Read after the first payment, so the check below proves that the repeated request costs
  // nothing.
  const std::int64_t cash = t.w.gangs[0].cash;
  const CmdResult again = t.commands.pay_snitch({0, 1});
  EXPECT_EQ(again.message, "The snitch already sang this week.");
  EXPECT_EQ(again.value, 0);
  EXPECT_EQ(t.w.gangs[0].cash, cash);

  // A new week lifts the once-a-week refusal and lets the later checks be reached.
  t.w.week += 1;
  t.w.gangs[0].cash = 10;
  EXPECT_EQ(t.commands.pay_snitch({0, 1}).message, "Cannot afford the snitch.");
  // Money is no longer the likely obstacle: here the gang names itself. The text is the same
  // because the command has one wording for what fails after the week's check.
  t.w.gangs[0].cash = 1000;
  EXPECT_EQ(t.commands.pay_snitch({0, 0}).message, "Cannot afford the snitch.") << "any refusal after the week's check";
  EXPECT_EQ(t.last_cmd(), CmdId::kPaySnitch);

  // 1000 less the 400 due leaves 600, which also shows that the refused snitch took nothing.
  t.w.city_hall.tax_due[0] = 400;
  EXPECT_TRUE(t.commands.pay_tax({0}).ok);
  EXPECT_EQ(t.w.gangs[0].cash, 600);
  // The 600 left would cover another 400, so this refusal comes from having nothing due, not from
  // lack of cash.
  const CmdResult twice = t.commands.pay_tax({0});
  EXPECT_FALSE(twice.ok);
  EXPECT_TRUE(twice.message.empty());
  EXPECT_FALSE(t.commands.pay_tax({5}).ok);
}

TEST(LawCommands, StancesAndTaxEvasionIgnoreWhatNamesNoGang) {
  LawWorld t;
  // Two gangs squared: four entries.
  t.w.stance_matrix.assign(4, 0);
  // Stance 4 is accepted and 5 is ignored in the loop below, which fixes the upper end of the
  // range.
  EXPECT_TRUE(t.commands.set_stance({0, 1, 4}).ok);
  EXPECT_EQ(t.w.gangs[0].stance[1], 4);
  // Gangs and stances past the tables change nothing and still succeed.
  for (const StanceArgs bad : {StanceArgs{0, 1, 0xFFFFFFFFu}, StanceArgs{0xFFFFFFFFu, 1, 1}, StanceArgs{0, 1, 5}}) {
    EXPECT_TRUE(t.commands.set_stance(bad).ok);
    EXPECT_EQ(t.w.gangs[0].stance[1], 4);
    // Gang 1's stance towards gang 0 reads 2, so the 4 was not mirrored to the other side.
    EXPECT_EQ(t.w.gangs[1].stance[0], 2);
  }
  EXPECT_EQ(t.last_cmd(), CmdId::kSetStance);

  const std::uint32_t accountant = t.add(1, 26);
  t.w.gangs[1].accountant_id = accountant;
  EXPECT_TRUE(t.commands.set_accountant_flag({1, true}).ok);
  EXPECT_EQ(t.at(accountant).evades_tax, 1);
  EXPECT_TRUE(t.commands.set_accountant_flag({0, true}).ok) << "no accountant: still a success";
  EXPECT_EQ(t.last_cmd(), CmdId::kSetAccountantFlag);
}

// The sample depends on three things: the action asked, the captive's sex, and for an assault
// whether he lived through it.
TEST(LawCommands, TheCaptivesCryByVoiceAndOutcome) {
  struct Case {
    const char* what;
    // 1 interrogates, 2 assaults, 3 kills and 4 releases. 0 asks for nothing and still succeeds,
    // while a number past these is refused.
    std::uint32_t action;
    // 2 selects the women's samples; both 0 and 1 give the men's.
    std::uint8_t sex;
    std::uint8_t fists;  // of the captors' lieutenant
    std::vector<std::string> queued;
  };
  const Case cases[] = {
      {"a man killed", 3, 1, 0, {"Samples/ManDie.wav"}},
      {"a woman killed", 3, 2, 0, {"Samples/WomenDie.wav"}},
      {"a man who survives the assault", 2, 0, 10, {"Samples/ManAssault.wav"}},
      {"a woman who survives it", 2, 2, 10, {"Samples/WomenAssault.wav"}},
      {"a man the assault kills", 2, 1, 120, {"Samples/ManKillAssault.wav"}},
      {"a woman it kills", 2, 2, 120, {"Samples/WomenKillAssault.wav"}},
      {"interrogation is silent", 1, 2, 0, {}},
      {"release is silent", 4, 2, 0, {}},
      {"nothing asked", 0, 2, 0, {}},
  };
  for (const Case& c : cases) {
    LawWorld t;
    t.listen();
    core::Captive& r = t.hold_captive(0, 1, 28);
    // With the holder's intimidation at zero, the lieutenant's fists are the stat that varies
    // between assaults: 10 leaves the captive alive, 120 kills him.
    t.at(r.holder).stats[core::kSkillIntimidation] = 0;
    t.at(r.captive).sex = c.sex;
    t.at(t.add(0, 28)).stats[core::kSkillFists] = c.fists;
    // Despite its name, the command carries out whichever action its second argument gives.
    const CmdResult done = t.commands.kill_captive({0, c.action, 0});
    EXPECT_TRUE(done.ok) << c.what;
    EXPECT_EQ(t.cues.book_voices, c.queued) << c.what;
  }

  LawWorld t;
  core::Captive& r = t.hold_captive(0, 1, 28);
  EXPECT_TRUE(t.commands.kill_captive({0, 3, 0}).ok) << "without sound cues the kill is silent";
  EXPECT_EQ(r.state, core::Captive::kDead);
  // Listening starts before the refused calls, so the empty queue below proves that they ask for
  // no cry.
  t.listen();
  EXPECT_FALSE(t.commands.kill_captive({0, 3, 0}).ok) << "already dead";
  EXPECT_FALSE(t.commands.kill_captive({4, 3, 0}).ok) << "no such slot";
  EXPECT_FALSE(t.commands.kill_captive({0, 0xFFFFFFFFu, 0}).ok) << "no such action";
  EXPECT_TRUE(t.cues.book_voices.empty());
  EXPECT_EQ(t.last_cmd(), CmdId::kKillCaptive);
}

// One cursor runs through the identities and then the assets as a single list, and is clamped at
// both ends.
TEST(LawCommands, PagingACaptivesIntelStaysInHisList) {
  LawWorld t;
  core::Captive& r = t.hold_captive(0, 1, 28);
  EXPECT_TRUE(t.commands.page_captive_intel({0, -1}).ok) << "nothing to tell: the cursor stays at 0";
  EXPECT_EQ(r.intel_cursor, 0);
  // The same identity twice still takes two places. With one asset the list has three, 0 to 2, so
  // place 2 is the asset.
  r.identities = {t.lawyer, t.lawyer};
  r.assets = {{1, 1}};
  EXPECT_TRUE(t.commands.page_captive_intel({0, 2}).ok) << "the length of the identities: the first place";
  EXPECT_EQ(r.intel_cursor, 2);
  // From 2, a plain 32-bit sum with this step would overflow, so the clamp has to work without
  // forming it.
  EXPECT_TRUE(t.commands.page_captive_intel({0, 0x7FFFFFFF}).ok);
  EXPECT_EQ(r.intel_cursor, 2) << "a huge step stops at the end";
  // The smallest 32-bit integer, written as a difference because its magnitude does not fit an int
  // literal.
  EXPECT_TRUE(t.commands.page_captive_intel({0, -0x7FFFFFFF - 1}).ok);
  EXPECT_EQ(r.intel_cursor, 0);
  // Slot 1 holds no captive.
  const CmdResult none = t.commands.page_captive_intel({1, 1});
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.value, 0);
  EXPECT_EQ(t.last_cmd(), CmdId::kPageCaptiveIntel);
}

}  // namespace
}  // namespace vyr::game
