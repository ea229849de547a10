/*
 * Pins the weekly news step by comparing whole lists of text, so the order of lines, the odd
 * spaces and the punctuation all count. The digest tests call update_week twice, because it
 * reports the difference between the world and what the call before stored. The list tests plant
 * deaths, arrests, verdicts or cases in a NewsWorld, run the obituaries or the week's stories and
 * read back the lines and story slot 3. Names and places in the expected text come from the same
 * world's naming functions, so what is fixed is the sentence around them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/news/business_types.h"
#include "core/news/news_text.h"
#include "core/world/world.h"
#include "tests/core/news/news_fixture.h"

namespace vyr::core {
namespace {

using test::NewsWorld;

// --- the digest

TEST(NewsDigestWeek, TheFirstUpdateCountsNoNewDeathsThenTheNextListsTheFirstEight) {
  NewsWorld t;
  std::vector<std::uint32_t> ids;
  for (int k = 0; k < 14; ++k) ids.push_back(t.add(-1, 12));
  t.kill(ids[0], 3);
  t.kill(ids[1], 3);
  NewsDigest& d = t.w.news_digest;
  ASSERT_LT(d.previous_dead, 0);  // as the world is constructed
  // A negative previous_dead means there is no earlier week to compare with. The two people
  // already dead become the baseline and are not reported as new.
  NewsDigest::update_week(d, t.w);
  EXPECT_EQ(d.new_deaths, 0);
  EXPECT_TRUE(d.new_dead_tags.empty());
  EXPECT_EQ(d.previous_dead, 2);

  for (int k = 13; k >= 4; --k) t.kill(ids[k], 3);  // ten more, killed in reverse
  // Twelve dead less the two remembered makes ten new ones.
  NewsDigest::update_week(d, t.w);
  EXPECT_EQ(d.new_deaths, 10);
  // The count is complete but the list of new tags stops at eight, so ids[12] and ids[13] are
  // counted and not listed. Killing from the back shows that the order of death plays no part.
  std::vector<std::uint32_t> first_eight;
  for (int k = 4; k < 12; ++k) first_eight.push_back(t.at(ids[k]).tag);  // by entity order
  EXPECT_EQ(d.new_dead_tags, first_eight);
  EXPECT_EQ(d.previous_dead, 12);
  // dead_tags has no such cap: it holds all twelve, the two from the baseline included.
  EXPECT_EQ(d.dead_tags.size(), 12u);
}

// Each row is one week's change at City Hall: the state before is digested as the baseline, then
// the state now is digested and the differences are checked.
TEST(NewsDigestWeek, ElectionTransitions) {
  struct Hall {
    std::uint8_t race;
    std::uint8_t mayor_died;
    std::int32_t gang;
    std::uint32_t mayor;
    // One bit for each gang, bit g for gang g: 0x6 means gangs 1 and 2 are running.
    std::uint8_t candidates;
  };
  // The expected digest. called is 0 when no race began, 1 for an ended term and 2 for a dead
  // mayor. result is 0 when no race ended, 1 when the hall passed to a gang, 2 when the holder
  // stayed and 3 for a new mayor of no gang or none at all.
  struct Case {
    const char* what;
    Hall before, now;
    bool changed;
    std::int32_t called;
    std::uint8_t entered, left;
    std::int32_t result, new_mayor;
  };
  // entered and left are the bits gained and lost: from 0x3 to 0x5 gang 2 enters (0x4) and gang 1
  // leaves (0x2). They stay 0 once the race is over, although the candidate bits still change in
  // those rows. new_mayor is filled only when a race ends with the hall in no gang's hands. The
  // last row shows that the hall can change gang without a race.
  const Case cases[] = {
      {"the term ends", {0, 0, 1, 5, 0x1}, {1, 0, 1, 5, 0x6}, false, 1, 0x6, 0x1, 0, 0},
      {"the mayor dies", {0, 0, 1, 5, 0x0}, {1, 1, 1, 5, 0x2}, false, 2, 0x2, 0x0, 0, 0},
      {"the race goes on", {1, 0, 1, 5, 0x3}, {1, 0, 1, 5, 0x5}, false, 0, 0x4, 0x2, 0, 0},
      {"a gang's man wins", {1, 0, -1, 5, 0x3}, {0, 0, 2, 9, 0x2}, true, 0, 0x0, 0x0, 1, 0},
      {"the gang holds the office", {1, 0, 2, 5, 0x1}, {0, 0, 2, 5, 0x0}, false, 0, 0x0, 0x0, 2, 0},
      {"the mayor of no gang stays", {1, 0, -1, 7, 0x1}, {0, 0, -1, 7, 0x0}, false, 0, 0x0, 0x0, 2, 7},
      {"a new mayor of no gang", {1, 0, -1, 7, 0x1}, {0, 0, -1, 9, 0x0}, false, 0, 0x0, 0x0, 3, 9},
      {"no mayor at all", {1, 0, -1, 0, 0x1}, {0, 0, -1, 0, 0x0}, false, 0, 0x0, 0x0, 3, 0},
      {"City Hall changes hands", {0, 0, 1, 5, 0x0}, {0, 0, 3, 5, 0x0}, true, 0, 0x0, 0x0, 0, 0},
  };
  for (const Case& c : cases) {
    NewsWorld t;
    const auto set = [&](const Hall& h) {
      CityHall& hall = t.w.city_hall;
      hall.race_on = h.race;
      hall.race_reason = h.mayor_died;
      hall.hall_gang = h.gang;
      hall.mayor = h.mayor;
      // All four flags are written each time, so candidates of the state before cannot linger in
      // the state now.
      for (int g = 0; g < 4; ++g) hall.in_race[g] = (h.candidates >> g) & 1u;
    };
    set(c.before);
    NewsDigest& d = t.w.news_digest;
    NewsDigest::update_week(d, t.w);
    set(c.now);
    NewsDigest::update_week(d, t.w);
    EXPECT_EQ(d.mayor_gang_changed, c.changed) << c.what;
    EXPECT_EQ(d.election_called, c.called) << c.what;
    EXPECT_EQ(d.entered, c.entered) << c.what;
    EXPECT_EQ(d.left, c.left) << c.what;
    EXPECT_EQ(d.result, c.result) << c.what;
    EXPECT_EQ(d.new_mayor, c.new_mayor) << c.what;
    // The digest must also have stored the present state, since next week's comparison starts from
    // it.
    EXPECT_EQ(d.hall_gang, c.now.gang) << c.what;
    EXPECT_EQ(d.mayor, c.now.mayor) << c.what;
    EXPECT_EQ(d.race_bits, c.now.candidates) << c.what;
  }
}

// --- texts of cases

TEST(CasePhrases, ChargesAndJoins) {
  NewsWorld t;
  const std::uint32_t victim = t.add(-1, 12);
  const std::string where = t.w.place_in_sentence(2, 2);
  // With an empty place the bombing and arson rows would no longer show that the place is added.
  ASSERT_FALSE(where.empty());
  ASSERT_TRUE(place_phrase(t.w, 2, 2, 3).empty());  // no building there
  struct Case {
    std::uint8_t kind;
    std::uint32_t victim;
    std::string text;
  };
  // The kind of case picks the wording. 44 and 58 share one text while 59 drops to the general
  // phrase, which fixes the upper edge of that range. A killing needs a victim who can be named,
  // otherwise it gets the general phrase too.
  const Case cases[] = {
      {25, 0, "the bombing " + where},
      {26, victim, "the death of " + t.w.news_case_name(victim)},
      {26, 999, "crimes against the community"},  // a victim without a name
      {28, 0, "an arson attack " + where},
      {37, 0, "the alleged evasion of taxes"},
      {41, 0, "the alleged corruption of officials"},
      {44, 0, "illegal activities in contravention of the law"},
      {58, 0, "illegal activities in contravention of the law"},
      {59, 0, "crimes against the community"},
      {5, 0, "crimes against the community"},
  };
  for (const Case& c : cases) {
    CrimeCase crime;
    crime.kind = c.kind;
    crime.victim = c.victim;
    crime.x = 2;
    crime.y = 2;
    EXPECT_EQ(charge_phrase(t.w, &crime), c.text) << int{c.kind};
  }
  // No case at all is legal input; an arrest whose case number matches nothing gets this same
  // wording in the court list.
  EXPECT_EQ(charge_phrase(t.w, nullptr), "crimes against the community");
  EXPECT_EQ(join_phrases("at the Bank", "on Main"), "at the Bank on Main");
  // The space belongs to the join, so an empty first part must not leave one in front.
  EXPECT_EQ(join_phrases("", "on Main"), "on Main");
  EXPECT_EQ(join_phrases("", ""), "");
}

// --- obituaries

TEST(Obituaries, BossesFirstEachByTheCellHeDiedOn) {
  NewsWorld t;
  const std::uint32_t blown = t.add(-1, 12, 6, 6), burnt = t.add(-1, 12, 7, 6), shot = t.add(-1, 12, 8, 6),
                      street = t.add(-1, 12, 11, 11), boss = t.add_boss(2, 12, 12);
  // Only these three cells get a lot. The man in the street and the boss die of the same cause 0
  // as the first victim, yet without a lot they read as killed in an "incident" with no place
  // phrase.
  for (const std::uint32_t id : {blown, burnt, shot}) t.lot_at(t.at(id).x, t.at(id).y);
  t.kill(blown, 0);
  t.kill(burnt, 1);
  t.kill(shot, 2);
  t.kill(street, 0);
  // Killed last, but expected first under the heading.
  t.kill(boss, 0);
  t.w.week_stats.deaths.push_back({0, 0});     // no person
  t.w.week_stats.deaths.push_back({9999, 0});  // beyond the entities
  t.w.news_obituaries();
  const auto line = [&](std::uint32_t id, const std::string& how) {
    const Entity& e = t.at(id);
    const std::string at = place_phrase(t.w, e.x, e.y, 2);
    const std::string where = t.w.place_in_sentence(e.x, e.y);
    return t.w.news_person_name(id) + ", killed in the " + how + " " + at + " " + where;
  };
  const std::vector<std::string> expected = {
      "The following people lost their lives in the previous week",
      t.w.news_person_name(boss) + ", killed in the incident " + t.w.place_in_sentence(12, 12),
      line(blown, "explosion"),
      line(burnt, "fire"),
      line(shot, "incident"),
      t.w.news_person_name(street) + ", killed in the incident " + t.w.place_in_sentence(11, 11),
  };
  EXPECT_EQ(t.w.obituaries, expected);

  // The list is rebuilt on each call, and a week without deaths drops the heading as well.
  t.w.week_stats.deaths.clear();
  t.w.news_obituaries();
  EXPECT_TRUE(t.w.obituaries.empty());
}

// --- the court and the incidents

TEST(CourtList, ArrestsByCaseAndTipOff) {
  NewsWorld t;
  const std::uint32_t a = t.add(1), b = t.add(1);
  const std::uint32_t taxes = t.add_case(37, {b});
  // A report mark of 3 turns the arrest into the "tip off" sentence; the other case keeps its
  // default mark and gets the plain one.
  t.crime(taxes).report_mark = 3;
  const std::uint32_t quiet = t.add_case(41, {a});
  // Pairs of person and case. Case 4242 does not exist, so its line falls back to the general
  // charge, while person 9999 loses the line altogether. The same person may appear twice, once
  // for each arrest.
  t.w.justice.week_arrests = {{a, 4242}, {b, taxes}, {9999, quiet}, {a, quiet}};
  t.w.news_week_stories();
  const std::vector<std::string> expected = {
      t.w.news_case_name(a) + " was arrested in connection with crimes against the community",
      "Following a tip off concerning the alleged evasion of taxes, " + t.w.news_case_name(b) + " was arrested",
      t.w.news_case_name(a) + " was arrested in connection with the alleged corruption of officials",
  };
  EXPECT_EQ(t.w.court_lines, expected);  // the nameless arrest is skipped
  // The step consumes the arrests, so they are not printed again the week after.
  EXPECT_TRUE(t.w.justice.week_arrests.empty());
  EXPECT_EQ(t.crime(taxes).report_mark, 4);  // the tip-off ages
  EXPECT_FALSE(t.w.news_stories[3].present());
  EXPECT_EQ(t.w.news_stories[3].week, 3);
}

TEST(CourtList, ABossArrestedMakesTheCourtStoryUnlessTheWeekHasALead) {
  for (const bool lead : {false, true}) {
    NewsWorld t;
    const std::uint32_t boss = t.add_boss(1);
    // A headline in slot 0 is what counts as the lead. It holds back the court story only: the
    // arrest still gets its line in the list.
    if (lead) t.w.news_stories[0].headline = "BROKE!";
    t.w.justice.week_arrests = {{boss, 0}};
    t.w.news_week_stories();
    const NewsStory& court = t.w.news_stories[3];
    ASSERT_EQ(t.w.court_lines.size(), 1u) << lead;
    if (lead) {
      EXPECT_FALSE(court.present());
      continue;
    }
    EXPECT_EQ(court.headline, "GANGLAND BOSS ARRESTED!");
    EXPECT_EQ(court.subline,
              to_upper_latin1(t.w.news_case_name(boss)) + " TAKEN INTO CUSTODY ON \"TRUMPED UP\" CHARGES!");
    EXPECT_EQ(court.subject, static_cast<std::int32_t>(boss));
  }
}

TEST(CourtList, Verdicts) {
  NewsWorld t;
  std::vector<std::uint32_t> twelve;
  for (int k = 0; k < 12; ++k) twelve.push_back(t.add(-1, 12));  // short names: the line stays whole
  const std::uint32_t lone = t.add(2);
  const std::uint32_t many = t.add_case(37, twelve), one = t.add_case(41, {lone}), none = t.add_case(37),
                      none_acquitted = t.add_case(37), bad = t.add_case(41, {lone});
  // Seven events follow, and only the first three may produce a line.
  t.verdict(many, DocketEntry::kGuilty);
  t.verdict(one, DocketEntry::kAcquitted);
  t.verdict(none, DocketEntry::kVoid);
  t.verdict(none_acquitted, DocketEntry::kAcquitted);  // no suspects: only a dropped case counts
  t.verdict(bad, 0);                                   // no verdict
  t.verdict(4242, DocketEntry::kGuilty);               // no such case
  // It carries a guilty verdict on a real case with a suspect, so a missing check of the event's
  // kind would show up as an extra line.
  t.w.justice.week_events.push_back({1, 0, 0, DocketEntry::kGuilty, one, 0});  // another kind of event
  t.w.news_week_stories();
  std::string names;
  // Ten of the twelve suspects are named. Each name brings its own comma and space, so the
  // sentence reads with a comma and two spaces before "found".
  for (int k = 0; k < 10; ++k) names += t.w.news_case_name(twelve[k]) + ", ";
  const std::vector<std::string> expected = {
      names + " found guilty of the alleged evasion of taxes.",
      t.w.news_case_name(lone) + " innocent! Jury declares not guilty of the alleged corruption of officials",
      "Case dropped regarding the alleged evasion of taxes",
  };
  EXPECT_EQ(t.w.court_lines, expected);
  EXPECT_FALSE(t.w.news_stories[3].present());  // no boss among them
}

TEST(CourtList, ABossesVerdictMakesTheCourtStory) {
  struct Case {
    std::uint8_t verdict;
    const char* headline;
    const char* tail;
  };
  const Case cases[] = {
      {DocketEntry::kAcquitted, "CITY BENEFACTOR RELEASED!", " RELEASED AMID CLAIMS OF FALSE PROSECUTION!"},
      {DocketEntry::kGuilty, "MOBSTER CONVICTED!", " SENT DOWN!"},
      {DocketEntry::kVoid, "MOBSTER CASE COLLAPSES!", " FREED!"},
  };
  for (const Case& c : cases) {
    NewsWorld t;
    const std::uint32_t hood = t.add(3), boss = t.add_boss(3);
    // The boss is second among the suspects, so the story must look past the first one.
    t.verdict(t.add_case(41, {hood, boss}), c.verdict);
    t.w.news_week_stories();
    const NewsStory& court = t.w.news_stories[3];
    EXPECT_EQ(court.headline, c.headline);
    EXPECT_EQ(court.subline, to_upper_latin1(t.w.news_case_name(boss)) + c.tail);
    EXPECT_EQ(court.subject, 0);  // a verdict names no portrait
  }
}

TEST(IncidentList, BombingsKillingsAndFiresInTheNews) {
  NewsWorld t;
  const std::uint32_t dead = t.add(-1, 17), alive = t.add(-1, 12);
  t.w.entities.set_alive(t.at(dead), 0);
  const std::string where = t.w.place_in_sentence(2, 2);
  const std::string kind = t.w.person_kind_name(dead);
  // Fixes the word the expected lines start with, as they name the victim by kind and not by name.
  ASSERT_EQ(kind, "Policeman");
  struct Case {
    std::uint8_t kind;
    std::uint32_t victim;
    std::uint8_t jurisdiction;
    std::uint8_t freshness;
  };
  // Eight cases, five lines. Bombings and fires are worded by whether the victim is dead, while a
  // killing needs a dead one to appear. Freshness 1 and 2 are both in the news and 0 is not. The
  // first row is planted first but printed last because of its jurisdiction.
  const Case cases[] = {
      {26, dead, 1, 1},   // the F.B.I.'s cases come second
      {25, alive, 0, 1},  // a survived bombing
      {25, dead, 0, 2},   {28, alive, 0, 1}, {28, dead, 0, 1},
      {26, alive, 0, 1},  // a killing nobody died of
      {26, dead, 0, 0},   // out of the news
      {41, dead, 0, 1},   // not an incident
  };
  for (const Case& c : cases) {
    const std::uint32_t serial = t.add_case(c.kind, {}, c.jurisdiction);
    t.crime(serial).victim = c.victim;
    t.crime(serial).freshness = c.freshness;
  }
  t.w.news_week_stories();
  // No building stands at (2, 2): the place phrase is empty.
  const std::vector<std::string> expected = {
      "Bomb explodes " + where,
      kind + " dies in explosion , " + where,
      "Fire blazes ",
      kind + " dies in fire , " + where,
      kind + " killed " + where,
  };
  // The empty place phrase still leaves its spacing behind, as in "explosion , " and "Fire blazes
  // ". A fire that was survived does not name the street either.
  EXPECT_EQ(t.w.incident_lines, expected);
}

}  // namespace
}  // namespace vyr::core
