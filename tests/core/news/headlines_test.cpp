/*
 * Runs the weekly newspaper's writers on small hand-built cities and checks the stories they leave
 * behind. A test arranges a cause for news, calls write_weekly_newspaper, election_headlines or
 * front_page_headline, and compares headline, subline and subject; the tables that arrange a world
 * build a new one for each case. Stories are read from slots of news_stories: 0 is the lead, 1 the
 * death toll or a filler, 2 the front page, 3 the court story. The milestone masks outlive a
 * paper, so a test that writes two papers on one world also sees what the first used up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/news/news_text.h"
#include "core/world/world.h"
#include "tests/core/news/news_fixture.h"
#include "tests/support/world/default_city.h"

namespace vyr::core {
namespace {

using test::NewsWorld;

// A city of four living bosses whose gangs reach no milestone yet.
struct HeadlineWorld : NewsWorld {
  // Entity ids by gang, not indices. Stories carry a signed subject, hence the casts where the two
  // are compared.
  std::uint32_t bosses[4] = {};
  HeadlineWorld() {
    // Gang g's boss stands at (5g + 1, 1), so gang 2's is at (11, 1). With blocks five cells wide,
    // each boss is in a block column of his own, all in block row 0.
    for (int g = 0; g < 4; ++g) bosses[g] = add_boss(g, static_cast<std::uint16_t>(g * 5 + 1), 1);
  }
  // The gang holds the first `blocks` of the sixteen blocks.
  void hold(int gang, int blocks) {
    // Each gang has its own entry in a block, so holdings may overlap: after hold(0, 4) and
    // hold(1, 8) blocks 0 to 3 count for both gangs, and each share is measured by itself against
    // the sixteen.
    for (int b = 0; b < blocks; ++b) map().block_presence[static_cast<std::size_t>(b)][gang] = 1;
  }
  const NewsStory& lead() const { return w.news_stories[0]; }
  // Asked of the world instead of written out, and in capitals, as the sublines print it.
  std::string boss_name(int g) const { return w.member_full_name(g, w.boss_ids[g]); }
};

// The share milestones take the mask's bits from 0 up. Four blocks of sixteen are 25 %, which
// passes the 10 and 25 % steps and gives 0x3; eight are 50 %, one step more, and give 0x7. Only
// the largest step makes the headline, but each gang's mask takes all the steps it has passed.
TEST(WeeklyHeadlines, ShareOfTheCityTakesTheLargestNewMilestoneAndMarksEveryGangs) {
  HeadlineWorld t;
  t.hold(0, 4);  // 25 %
  t.hold(1, 8);  // 50 %
  t.w.write_weekly_newspaper();
  EXPECT_EQ(t.lead().headline, "MOBSTER TAKES CONTROL!");
  EXPECT_EQ(t.lead().subline, "CITY HALL CLAIMS \"" + t.boss_name(1) + " INFLUENCES 50% OF CITY\"");
  EXPECT_EQ(t.lead().subject, static_cast<std::int32_t>(t.bosses[1]));
  EXPECT_EQ(t.lead().week, 3);
  EXPECT_EQ(t.w.ordinary_blocks, 16);
  EXPECT_EQ(t.w.milestone_masks[0], 0x3u);
  EXPECT_EQ(t.w.milestone_masks[1], 0x7u);
  // With no new milestone the second paper must leave slot 0 empty, not keep last week's story in
  // it.
  t.w.write_weekly_newspaper();  // neither is announced again
  EXPECT_FALSE(t.lead().present());
}

// Gangs 2 and 3 both reach 25 % in the first world, so only their order decides the lead.
TEST(WeeklyHeadlines, ATieGoesToTheLowerGangAndADeadBossesGangTakesNoPart) {
  HeadlineWorld t;
  t.hold(2, 4);
  t.hold(3, 4);
  t.w.write_weekly_newspaper();
  EXPECT_EQ(t.lead().subject, static_cast<std::int32_t>(t.bosses[2]));
  EXPECT_EQ(t.w.milestone_masks[3], 0x3u);  // the loser's milestones are spent too

  HeadlineWorld u;
  u.hold(0, 12);  // 75 %, but its boss is dead
  // Two blocks of sixteen are 12.5 %; the subline prints the milestone passed, 10 %, not the share
  // itself.
  u.hold(1, 2);   // 12 %
  // Had gang 0 taken part, its 75 % would have won the lead. Its mask stays 0, so a gang with a
  // dead boss spends no milestones either.
  u.w.entities.set_alive(u.at(u.bosses[0]), 0);
  u.w.write_weekly_newspaper();
  EXPECT_EQ(u.lead().subline, "CITY HALL CLAIMS \"" + u.boss_name(1) + " INFLUENCES 10% OF CITY\"");
  EXPECT_EQ(u.w.milestone_masks[0], 0u);
}

// Gang 1 alone is given something to report, and the subline names the step passed, not the exact
// figure: 300,000 prints as $250,000. The expected masks also fix where each group of milestones
// begins: fortune at bit 4, weekly take at bit 11, hoods at bit 18. A fortune of ten million
// passes seven steps at once, bits 4 to 10, hence 0x7F0.
TEST(WeeklyHeadlines, FortuneTakeAndHoods) {
  struct Case {
    const char* what;
    std::function<void(HeadlineWorld&)> set;
    const char* headline;
    std::string subline;  // with %s for the boss's name
    std::uint32_t mask;
  };
  const Case cases[] = {
      {"worth 300,000", [](HeadlineWorld& t) { t.w.gangs[1].cash = 300000; }, "THE GOOD LIFE!",
       "FBI CLAIM THAT \"%s HAS $250,000 STASHED AWAY\"!", 0x30},
      {"worth a million", [](HeadlineWorld& t) { t.w.gangs[1].cash = 1200000; }, "MAKING A MILLION!",
       "FBI CERTAIN THAT \"%s HAS MADE $1,000,000 FROM CRIME\"!", 0xF0},
      {"worth ten million", [](HeadlineWorld& t) { t.w.gangs[1].cash = 10000000; }, "ANOTHER MILLION!",
       "FBI BELIEVE THAT \"%s HAS MADE MORE THAN $10,000,000\"", 0x7F0},
      {"a week's take of 60,000",
       [](HeadlineWorld& t) {
         // The lanes are indexed by gang and must be sized before they are written. Legal and
         // illegal income add up: 20,000 + 40,000 = 60,000, which passes the 50,000 step.
         t.w.economy_week.gang_lanes.resize(4);
         t.w.economy_week.gang_lanes[1].legal = 20000;
         t.w.economy_week.gang_lanes[1].illegal = 40000;
         t.w.gangs[1].lanes.legal = 5000000;  // this week's books are not the take
       },
       "CRIME DOES NOT PAY?", "FBI CLAIM THAT %s \"TAKES MORE THAN $50,000 EACH WEEK\"", 0x3800},
      {"76 hoods besides the accountant and the lawyer",
       [](HeadlineWorld& t) {
         // These 75 and the boss make 76 living members, which passes the step at 75. The
         // accountant, the lawyer and the dead man added below must not change that.
         for (int k = 0; k < 75; ++k) t.add(1);
         t.w.gangs[1].accountant_id = t.add(1, 26);
         t.w.gangs[1].lawyer_id = t.add(1, 27);
         t.w.entities.set_alive(t.at(t.add(1)), 0);  // the dead are no hoods
       },
       "MOBSTER'S PRIVATE ARMY!", "%s EMPLOYS 75 HOODS TO MAINTAIN CONTROL!", 0xC0000},
  };
  for (const Case& c : cases) {
    HeadlineWorld t;
    c.set(t);
    t.w.write_weekly_newspaper();
    std::string subline = c.subline;
    // The name can be filled in only here, once this case's world exists.
    subline.replace(subline.find("%s"), 2, t.boss_name(1));
    EXPECT_EQ(t.lead().headline, c.headline) << c.what;
    EXPECT_EQ(t.lead().subline, subline) << c.what;
    EXPECT_EQ(t.lead().subject, static_cast<std::int32_t>(t.bosses[1])) << c.what;
    EXPECT_EQ(t.w.milestone_masks[1], c.mask) << c.what;
  }
}

// A paper has one lead, and three causes compete for it here. The successor's note stands first in
// the list, yet the bankruptcy is printed, so the kind of note decides and not its place.
TEST(WeeklyHeadlines, GangFatesComeFirstBankruptciesBeforeSuccessions) {
  HeadlineWorld t;
  t.hold(1, 16);  // a milestone that waits behind the fates
  t.w.succession_notes = {{SuccessionNote::kSuccessor, 7, "New Boss"}, {SuccessionNote::kBroke, 9, "Old Boss"}};
  t.w.write_weekly_newspaper();
  EXPECT_EQ(t.lead().headline, "BROKE!");
  EXPECT_EQ(t.lead().subline, "OLD BOSS DECLARED BANKRUPT!");
  EXPECT_EQ(t.lead().subject, 9);
  // The successor's note goes too, although it was not printed: notes do not wait for the next
  // paper.
  EXPECT_TRUE(t.w.succession_notes.empty());
  // The milestones are not even looked at when a fate takes the lead, so gang 1 can still announce
  // its 100 % in a later week.
  EXPECT_EQ(t.w.milestone_masks[1], 0u);  // not reached this week

  // Gang 1 still holds all sixteen blocks, so this also shows a succession alone going before a
  // milestone.
  t.w.succession_notes = {{SuccessionNote::kSuccessor, 7, "New Boss"}};
  t.w.write_weekly_newspaper();
  EXPECT_EQ(t.lead().headline, "LOCAL WARLORD DEAD!");
  EXPECT_EQ(t.lead().subline, "NEW BOSS SEIZES CONTROL OF EX-MOBSTERS EMPIRE!");
}

// On a lot the cause picks the wording: 0 explosion, 1 fire, 2 gunfight. Cause 3 has no wording
// there, so the headline stands over an empty subline. Off a lot, cause 1 gives the plain "KILLED
// ON" and says nothing of fire.
TEST(WeeklyHeadlines, ABossAmongTheDeadByTheCellAndTheCause) {
  struct Case {
    bool lot;
    std::uint8_t cause;
    const char* format;  // with the name, then the street
  };
  const Case cases[] = {
      {true, 0, "%s DIES IN EXPLOSION ON %s"}, {true, 1, "%s DIES IN FIRE ON %s"},
      {true, 2, "%s DIES IN GUNFIGHT ON %s"},  {true, 3, ""},
      {false, 1, "%s KILLED ON %s"},
  };
  for (const Case& c : cases) {
    HeadlineWorld t;
    const std::uint32_t boss = t.bosses[2];  // at (11, 1): block row 0
    // Turns the cell under the boss into a lot; without this he lies on the map's ordinary ground.
    if (c.lot) t.lot_at(11, 1);
    const std::string name = t.boss_name(2);
    t.kill(boss, c.cause);
    t.w.write_weekly_newspaper();
    std::string subline = c.format;
    if (!subline.empty()) {
      subline.replace(subline.find("%s"), 2, name);
      // The first replacement has used up the name's %s, so this find reaches the street's.
      subline.replace(subline.find("%s"), 2, "ROW0");
    }
    EXPECT_EQ(t.lead().headline, "LOCAL WARLORD DEAD!") << c.format;
    EXPECT_EQ(t.lead().subline, subline) << int{c.cause} << c.lot;
    EXPECT_EQ(t.lead().subject, static_cast<std::int32_t>(boss));
  }
}

// Gang 2's register holds three entries and only the last may make the news. The first man has the
// right look class but another first-name index, and 9999 is the id of nobody, as the city has
// just six persons. The search must pass over both and go on.
TEST(WeeklyHeadlines, TheFamousHitmanForHire) {
  HeadlineWorld t;
  const std::uint32_t plain = t.add(-1, 12), lucky = t.add(-1, 12);
  t.at(plain).look_class = 14;
  t.at(plain).first_name_index = 1;
  t.at(lucky).look_class = 14;
  t.w.hire_registers[2] = {plain, 9999, lucky};
  t.w.write_weekly_newspaper();
  EXPECT_EQ(t.lead().headline, "LUCKY'S IN TOWN!");
  EXPECT_EQ(t.lead().subline, t.boss_name(2) + " ENTICES TOP HITMAN TO JOIN GANG");
  EXPECT_EQ(t.lead().subject, static_cast<std::int32_t>(lucky));
}

// Nine civilians die, one more than needed, so the toll must list the first eight in the order
// they died and leave out the ninth. In the second round a bankruptcy takes slot 0, and the same
// nine dead make no toll.
TEST(WeeklyHeadlines, TheDeathTollNeedsEightDeadAndNoLead) {
  for (const bool lead : {false, true}) {
    HeadlineWorld t;
    std::vector<std::int32_t> first_eight;
    for (int k = 0; k < 9; ++k) {
      const std::uint32_t id = t.add(-1, 12);
      t.kill(id, 2);
      if (k < 8) first_eight.push_back(static_cast<std::int32_t>(id));
    }
    if (lead) t.w.succession_notes = {{SuccessionNote::kBroke, 9, "X"}};
    t.w.write_weekly_newspaper();
    const NewsStory& toll = t.w.news_stories[1];
    EXPECT_EQ(toll.present(), !lead);
    if (lead) continue;
    EXPECT_EQ(toll.headline, "VICTIMS OF HATE!");
    EXPECT_EQ(toll.subline, "THE LATEST DEATH TOLL IN THE GANG WARS");
    EXPECT_EQ(toll.people, first_eight);
  }
}

// --- the front page

TEST(FrontPage, ElectionHeadlinesFirstRuleThatApplies) {
  // The expected subline and subject are functions because ids and boss names exist only after set
  // has run on that case's world. They are called after election_headlines.
  struct Case {
    const char* what;
    std::function<void(HeadlineWorld&, NewsDigest&)> set;
    const char* headline;
    std::function<std::string(HeadlineWorld&)> subline;
    std::function<std::int32_t(HeadlineWorld&)> subject;
  };
  // The inner lambda keeps only the pointer, which is enough for the string literals passed here.
  const auto fixed = [](const char* text) { return [text](HeadlineWorld&) { return std::string(text); }; };
  const auto none = [](HeadlineWorld&) { return 0; };
  const Case cases[] = {
      {"a re-elected mayor of no gang",
       [](HeadlineWorld& t, NewsDigest& d) {
         t.w.city_hall.mayor = t.add(-1, 32);
         d.result = 2;
       },
       "MAYOR RE-ELECTED!", fixed("THE INCUMBENT ENTERS OFFICE FOR FURTHER TERM!"),
       [](HeadlineWorld& t) { return static_cast<std::int32_t>(t.w.city_hall.mayor); }},
      {"a gang's man elected",
       [](HeadlineWorld& t, NewsDigest& d) {
         // The story is about the gang's boss, not the mayor. Lacking a quoted name for him, the
         // subline falls back on the gang's name as it is written, "Blues", not in capitals.
         t.w.city_hall.hall_gang = 1;
         d.result = 1;
       },
       "NEW MAYOR IN OFFICE!", fixed("Blues ELECTED IN SENSATIONAL VICTORY!"),  // the boss has no quoted name
       [](HeadlineWorld& t) { return static_cast<std::int32_t>(t.bosses[1]); }},
      {"a new mayor of no gang",
       [](HeadlineWorld& t, NewsDigest& d) {
         d.result = 3;
         // The new mayor is the last person added and ids count from 1, so his id equals the
         // number of entities: four bosses and he make 5.
         d.new_mayor = static_cast<std::int32_t>(t.add(-1, 32));
       },
       "NEW MAYOR IN OFFICE!", fixed("ELECTED IN SENSATIONAL VICTORY!"),
       [](HeadlineWorld& t) { return static_cast<std::int32_t>(t.w.entities.size()); }},
      {"the lead story",
       [](HeadlineWorld& t, NewsDigest&) {
         t.w.news_stories[0].headline = "BROKE!";
         t.w.news_stories[0].subject = 4;
         t.w.news_stories[0].people = {1, 2};
         // The court story is present as well, so this case proves that the lead goes before it.
         t.w.news_stories[3].headline = "MOBSTER CONVICTED!";
       },
       "BROKE!", fixed(""), [](HeadlineWorld&) { return 4; }},
      {"the court story",
       [](HeadlineWorld& t, NewsDigest&) {
         t.w.news_stories[3].headline = "MOBSTER CONVICTED!";
         t.w.news_stories[3].subline = "X SENT DOWN!";
       },
       "MOBSTER CONVICTED!", fixed("X SENT DOWN!"), none},
      {"a boss enters the race", [](HeadlineWorld&, NewsDigest& d) { d.entered = 0x4; }, "MOB BOSS RUNS FOR OFFICE",
       [](HeadlineWorld& t) { return to_upper_latin1(t.w.gang_boss_name(2)) + " EXPRESSES WISH \"TO SERVE THE NATION\""; },
       [](HeadlineWorld& t) { return static_cast<std::int32_t>(t.bosses[2]); }},
      {"a boss leaves the race", [](HeadlineWorld&, NewsDigest& d) { d.left = 0x8; }, "ONE LESS IN THE RACE!",
       [](HeadlineWorld& t) { return to_upper_latin1(t.w.gang_boss_name(3)) + " STATES THAT \"NOW IS NOT THE TIME\""; },
       [](HeadlineWorld& t) { return static_cast<std::int32_t>(t.bosses[3]); }},
      {"the mayor died", [](HeadlineWorld&, NewsDigest& d) { d.election_called = 2; }, "ELECTION CALLED AS MAYOR DIES!",
       fixed("TURMOIL FOLLOWS THE DEATH OF MAYOR!"), none},
      {"the term ended", [](HeadlineWorld&, NewsDigest& d) { d.election_called = 1; }, "IT'S ELECTION TIME!",
       fixed("THE RACE FOR OFFICE BEGINS!"), none},
      {"101 on the lawyers' payrolls",
       [](HeadlineWorld& t, NewsDigest&) {
         // A payroll counts only through a living lawyer of the same gang, so both lawyers are
         // needed to reach 60 + 41 = 101.
         t.w.gangs[1].lawyer_id = t.add(1, 27);
         t.w.gangs[2].lawyer_id = t.add(2, 27);
         t.w.city_hall.payroll_count[1] = 60;
         t.w.city_hall.payroll_count[2] = 41;
       },
       "ROTTEN TO THE CORE!", fixed("FBI FIND \"CORRUPTION THROUGHOUT THE POLICE FORCE\"!"), none},
      {"nine bombings in the news",
       [](HeadlineWorld& t, NewsDigest&) {
         // The case must be marked as in the news, or it would not count towards the nine.
         for (int k = 0; k < 9; ++k) t.crime(t.add_case(25)).freshness = 1;
       },
       "MAYOR SLAMS THE MOB", fixed("CITY HALL VOWS TO REMOVE \"CERTAIN UNDESIRABLES\""), none},
  };
  for (const Case& c : cases) {
    HeadlineWorld t;
    NewsDigest d;
    c.set(t, d);
    NewsStory story;
    story.week = 3;
    ASSERT_TRUE(t.w.election_headlines(d, story)) << c.what;
    EXPECT_EQ(story.headline, c.headline) << c.what;
    EXPECT_EQ(story.subline, c.subline(t)) << c.what;
    EXPECT_EQ(story.subject, c.subject(t)) << c.what;
    // The lead story's case sets two people, yet none may arrive here: this path hands over the
    // headline, subline and subject but not the portraits.
    EXPECT_TRUE(story.people.empty()) << c.what;
  }
}

// Each rule is brought to its limit and padded with things that must not count. Of the payrolls
// only gang 1's 100 is valid, one short of the 101 that made the news above; of the 26 cases only
// the eight killings count, one short of nine.
TEST(FrontPage, NoLeadJustBelowTheThresholds) {
  HeadlineWorld t;
  t.w.gangs[1].lawyer_id = t.add(1, 27);
  t.w.gangs[2].lawyer_id = t.add(1, 27);  // a lawyer of another gang does not count
  t.w.gangs[3].lawyer_id = t.add(3, 27);
  t.w.entities.set_alive(t.at(t.w.gangs[3].lawyer_id), 0);  // nor a dead one
  const std::int32_t payrolls[4] = {0, 100, 50, 50};
  std::copy(std::begin(payrolls), std::end(payrolls), t.w.city_hall.payroll_count);
  for (int k = 0; k < 8; ++k) t.crime(t.add_case(26)).freshness = 1;
  for (int k = 0; k < 9; ++k) t.crime(t.add_case(25, {}, 1)).freshness = 1;  // the F.B.I.'s
  for (int k = 0; k < 9; ++k) t.add_case(25);                                   // out of the news
  NewsStory story;
  EXPECT_FALSE(t.w.election_headlines(t.w.news_digest, story));
  EXPECT_FALSE(story.present());
  EXPECT_TRUE(t.w.paper_lacks_lead());
  EXPECT_FALSE(t.w.police_corruption_high());
  // -2 means too few crimes in the news for the mayor to act at all; -1, seen in TheMayorsTarget,
  // means enough crimes but no single gang to blame.
  EXPECT_EQ(t.w.mayor_target_gang(), -2);
}

TEST(FrontPage, DefaultsAndFillers) {
  // Week 0 has a page of its own; the formula below is for the other weeks.
  const NewsStory week0 = front_page_default(0);
  EXPECT_EQ(week0.headline, "GANG WARFARE COMES TO TOWN!");
  EXPECT_EQ(week0.subline, "CITY IN CORRUPTION SCANDAL AS PROHIBITION TAKES HOLD");
  struct Case {
    std::int32_t week;
    std::uint32_t variant;
  };
  // ((week * 0xFFFF79B1) mod 2^32 >> 16) & 7
  for (const Case c : {Case{1, 7}, Case{2, 6}, Case{5, 5}, Case{100, 3}, Case{-1, 0}}) {
    // For week 2 the product wraps to 0xFFFEF362; its upper half is 0xFFFE, whose low three bits
    // give variant 6. Week -1 wraps to 0x0000864F, whose upper half is 0, so negative weeks stay
    // in the table too.
    const NewsStory page = front_page_default(c.week);
    const NewsStory filler = filler_headline(c.week, c.variant);
    EXPECT_EQ(page.headline, filler.headline) << c.week;
    EXPECT_EQ(page.week, c.week);
  }
  EXPECT_EQ(filler_headline(4, 0).headline, "GANG WARFARE \"SET TO RISE\"!");
  EXPECT_EQ(filler_headline(4, 1).subline, "KELLENROW SWEEPS FROM COAST TO COAST!");
  EXPECT_EQ(filler_headline(4, 7).headline, "CRIME IN AMERICA \"HAS DOUBLED\"!");
  EXPECT_EQ(filler_headline(4, 7).subline, "ILLEGAL LIQUOR HAS \"DOUBLED THE MOBSTERS IN EVERY CITY\"!");
  EXPECT_EQ(filler_headline(4, 7).week, 4);
  // Only the low three bits of the variant count: 15 & 7 = 7.
  EXPECT_EQ(filler_headline(4, 15).headline, filler_headline(4, 7).headline);  // never past the table
}

// One world is built up step by step, each addition outranking the last: nothing gives the
// default, then the toll, then an election call that wins although the toll is still there.
TEST(FrontPage, TheLeadElseTheTollElseTheDefault) {
  HeadlineWorld t;
  t.w.week = 1;
  EXPECT_EQ(t.w.front_page_headline(t.w.news_digest).headline, front_page_default(1).headline);
  t.w.news_stories[1].headline = "VICTIMS OF HATE!";
  t.w.news_stories[1].people = {1, 2, 3};
  const NewsStory toll = t.w.front_page_headline(t.w.news_digest);
  EXPECT_EQ(toll.headline, "VICTIMS OF HATE!");
  EXPECT_EQ(toll.people.size(), 3u);  // a copy of the whole story
  t.w.news_digest.election_called = 1;
  EXPECT_EQ(t.w.front_page_headline(t.w.news_digest).headline, "IT'S ELECTION TIME!");
}

// The rollover of a freshly built default city: nothing has happened and
// every milestone is spent, so the filler fills story 1 and the front page
// repeats it.
TEST(FrontPage, AQuietFirstWeekPrintsAFiller) {
  test::DefaultCity city = test::make_default_city();
  World& w = *city.world;
  // With all bits set no milestone is new, so none can take the lead and keep the filler out.
  w.milestone_masks.fill(0xFFFFFFFFu);
  w.roll_week();
  const NewsStory& filler = w.news_stories[1];
  ASSERT_TRUE(filler.present());
  EXPECT_FALSE(w.news_stories[0].present());
  bool known = false;
  // The variant comes from the world's generator, so any of the eight is accepted.
  for (std::uint32_t v = 0; v < 8; ++v) known = known || filler_headline(0, v).headline == filler.headline;
  EXPECT_TRUE(known) << filler.headline;
  EXPECT_EQ(w.news_stories[2].headline, filler.headline);
  EXPECT_EQ(w.news_stories[2].subline, filler.subline);
  EXPECT_EQ(w.news_stories[2].week, filler.week);
}

// --- what the sections ask of the world

TEST(SectionPredicates, ARivalSiteWithinFiveBlocks) {
  // An 8 x 8 map: the takeover at block (1, 1); kind-7 buildings at block centres.
  struct Case {
    // The takeover cell (7, 7) lies in block 7 / 5 = 1 both ways. A site in block 6 is five blocks
    // off and still near, one in block 7 is six off and is not.
    std::uint32_t block_x, block_y;
    std::int8_t owner;
    bool nearby;
  };
  const Case cases[] = {
      {6, 6, 2, true},   // five blocks off both ways
      {7, 1, 2, false},  // six
      {3, 3, 0, false},  // the player's own
      {3, 3, -1, false}, // nobody's
  };
  for (const Case& c : cases) {
    NewsWorld t;
    test::install_map(t.w, test::blank_map(8, 8));
    Cell& site = t.cell(c.block_x * 5 + 2, c.block_y * 5 + 2);
    t.map().set_kind(site, 7);
    site.owner_gang = c.owner;
    EXPECT_EQ(t.w.rival_site_nearby(7, 7), c.nearby) << c.block_x << "," << c.block_y;
  }
  // A world without a map must answer no instead of reading blocks.
  World no_map;
  EXPECT_FALSE(no_map.rival_site_nearby(0, 0));
}

// Nine killings in the news satisfy the mayor in each case, so only the race decides. He names a
// gang when exactly one active gang stands; two candidates, or one whose gang is inactive, give
// -1.
TEST(SectionPredicates, TheMayorsTarget) {
  struct Case {
    const char* what;
    std::array<std::uint8_t, 4> standing;
    std::uint8_t gang3_active;
    std::int32_t target;
  };
  const Case cases[] = {
      {"one gang in the race", {0, 0, 1, 0}, 1, 2},
      {"two in the race", {0, 1, 1, 0}, 1, -1},
      {"an inactive gang", {0, 0, 0, 1}, 0, -1},
  };
  for (const Case& c : cases) {
    HeadlineWorld t;
    for (int k = 0; k < 9; ++k) t.crime(t.add_case(26)).freshness = 1;
    for (int g = 0; g < 4; ++g) t.w.city_hall.in_race[g] = c.standing[g];
    t.w.gangs[3].active = c.gang3_active;
    EXPECT_EQ(t.w.mayor_target_gang(), c.target) << c.what;
  }
  NewsWorld quiet;
  EXPECT_EQ(quiet.w.mayor_target_gang(), -2);  // no cases at all
}

}  // namespace
}  // namespace vyr::core
