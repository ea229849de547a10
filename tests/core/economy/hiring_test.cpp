// Hiring from the register, the names and team names, and the wages.
#include <gtest/gtest.h>

#include <tuple>

#include "core/world/person_names.h"
#include "tests/core/economy/roster_fixture.h"

namespace vyr::core {
namespace {

// A person with no stored name gets one chosen by his tag. Id 0 names no member: the call returns
// false but still puts the gang's name in first.
TEST(Names, FallbackNamesAndTeamNames) {
  test::RosterWorld t;
  struct Case {
    std::uint32_t tag;
    const char* first;
    const char* surname;
  };
  for (const Case c : {Case{0, "Louie", "Weiss"}, Case{1, "Vito", "Lombardi"}}) {
    const std::size_t p = t.add(29);
    t.at(p).tag = c.tag;
    std::string first, second, surname;
    EXPECT_TRUE(t.w.member_name_parts(1, t.id(p), first, second, surname));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.first) << "no nickname: the first name again";
    EXPECT_EQ(surname, c.surname);
  }
  std::string first, second, surname;
  t.w.gangs[2].name = "The Outfit";
  EXPECT_FALSE(t.w.member_name_parts(2, 0, first, second, surname));
  EXPECT_EQ(first, "The Outfit");

  Entity charles;
  // A lower-case final s takes a bare apostrophe, while a capital S still gets 's. With no first
  // name the team name is empty, even though a surname is set.
  for (const auto& [name, team] : {std::pair{"Charles", "Charles' team"}, std::pair{"CHARLES", "CHARLES's team"},
                                   std::pair{"", ""}}) {
    charles.first_name = name;
    charles.last_name = "Gray";
    EXPECT_EQ(t.w.team_name(charles), team);
  }
  EXPECT_FALSE(t.w.draw_random_name(false, first, surname)) << "no names data";
  data::NamePool pool;
  pool.groups = {{{"Al"}, {"Bea", "Cy"}, {"Dunn", "Eck"}}, {{"Fio"}, {}, {"Gale"}}};
  // The world keeps a pointer, so pool must stay alive while names are drawn.
  t.w.names_data = &pool;
  t.w.name_cursors[1] = NameCursor{3, 1, 3, 1, 0};  // set 3 mod 2, female list
  ASSERT_TRUE(t.w.draw_random_name(true, first, surname));
  EXPECT_EQ(first + " " + surname, "Fio Gale") << "set 1 has no female names: its male list";
  // Only the set is changed; the other cursor fields carry on from the first draw, and both picks
  // land on the second entry of their lists.
  t.w.name_cursors[1].group = 0;
  ASSERT_TRUE(t.w.draw_random_name(true, first, surname));
  EXPECT_EQ(first + " " + surname, "Cy Eck");
}

// The last pay stands in only when the current wage is 0 and the person is free or captive. A
// member with a wage of 0 really shows 0.
TEST(Wages, TheHirePageShowsThePayOrTheLastPay) {
  Entity e;
  e.wage = 0;
  e.last_wage = 70;
  EXPECT_EQ(e.current_wage(), 70) << "a free man";
  e.wage = 90;
  EXPECT_EQ(e.current_wage(), 90);
  e.gang = 1;
  e.wage = 0;
  EXPECT_EQ(e.current_wage(), 0) << "a member: his pay";
  e.captive = 1;
  EXPECT_EQ(e.current_wage(), 70) << "a captive: as a free man";
}

// The like part is (like - fear) / 4, truncated toward zero: -255 / 4 gives -63, where rounding
// down would give -64.
TEST(Wages, TheFormulaTruncatesAndCountsStrongSkills) {
  Entity e;
  e.gang = 0;
  e.subtype = 29;
  e.alertness = 0;
  e.stats.fill(0);
  e.like[0] = 0;
  e.fear[0] = 255;
  EXPECT_EQ(e.wage_for(50, 0), 50 - 63);
  e.like[0] = 128;
  e.fear[0] = 128;
  e.stats.fill(52);
  const std::int32_t plain = e.wage_for(50, 0);
  EXPECT_EQ(plain, 50 + (52 + 47) / 4);
  // One point more crosses the threshold for strong skills: at 52 the result is 50 + 24 = 74, at
  // 53 it is 50 + 25 + 100 = 175.
  e.stats.fill(53);
  EXPECT_EQ(e.wage_for(50, 0), 50 + (53 + 48) / 4 + 100);

  // A new role pays more only when the formula beats the agreed wage by
  // more than 20. With nothing but his like counting, a boss's formula is
  // 100 + like / 4.
  Entity m;
  m.gang = 0;
  m.alertness = 0;
  m.stats.fill(0);
  m.fear[0] = 0;
  // Like 160 gives 140, just 20 above the agreed 120, so 120 stands; like 164 gives 141, which is
  // 21 above, and is taken. Against an agreed 100 the same 140 wins.
  for (const auto& [agreed, like, answer] : {std::tuple{120, 160, 120}, std::tuple{120, 164, 141},
                                             std::tuple{100, 160, 140}}) {
    m.expected_wage = static_cast<std::uint16_t>(agreed);
    m.like[0] = static_cast<std::uint8_t>(like);
    EXPECT_EQ(m.wage_as(31), answer) << agreed << " " << like;
  }
  // Role 16 answers 0 although the agreed wage is still 100 from the last round.
  EXPECT_EQ(m.wage_as(16), 0);
}

// Like 0 against fear 255 with no skills drives the wage formula below zero, which is what the
// stored wage of 0 checks. take_from_register takes the person's index and the gang.
TEST(Hiring, TheRegisterStepPlacesPaysAndEquipsTheRecruit) {
  test::RosterWorld t;
  t.w.gangs[1].hq_x = 300;  // a wide city: the home keeps the whole column
  t.w.gangs[1].hq_y = 7;
  const std::size_t p = t.add(29);
  Entity& e = t.at(p);
  e.alertness = 0;
  e.stats.fill(0);
  e.like[1] = 0;
  e.fear[1] = 255;
  e.carried_item = 2;
  t.w.take_from_register(p, 1);
  EXPECT_EQ(e.gang, 1);
  EXPECT_EQ(e.x, 300);
  EXPECT_EQ(e.home_x, 300);
  EXPECT_EQ(e.home_y, 7);
  EXPECT_EQ(e.has_home, 1);
  EXPECT_EQ(e.wage, 0) << "a negative wage is stored as 0";
  EXPECT_EQ(e.expected_wage, 0);
  EXPECT_EQ(e.pool_age, 100);
  EXPECT_EQ(e.hired_week, t.w.week + 1);
  // One bit per gang: bit 1 for gang 1.
  EXPECT_EQ(e.known_by, 0x2);
  EXPECT_EQ(e.carried_item, 0);
  // The first index is the gang, and the second is one less than the weapon's kind.
  EXPECT_EQ(t.w.armoury[1][1], 1) << "his kind-2 weapon went into the armoury";
  // Loyalty: base 180 - 180 + (like - fear - 76 + 20 off the gang's blocks).
  EXPECT_EQ(e.loyalty[1], static_cast<std::uint8_t>(0 - 255 - 76 + 20));
}

// Hiring is tried from gang 0's register, which lists the hood twice. A refused hire must leave
// the list as it was, and a successful one must remove both of his entries, or he would remain on
// offer after joining.
TEST(Hiring, HireListedTakesTheRightPost) {
  test::RosterWorld t;
  const std::size_t lt = t.lieutenant();
  const std::size_t hood = t.add(29);
  const std::size_t acct_old = t.hire(0, 26);
  t.w.gangs[0].accountant_id = t.id(acct_old);
  const std::size_t acct = t.add(26);
  const std::size_t rival = t.hire(2, 29);
  t.w.hire_registers[0] = {t.id(hood), t.id(acct), t.id(rival), t.id(hood)};

  EXPECT_FALSE(t.w.hire_listed(hood, 15, hood)) << "no lieutenant of the gang";
  EXPECT_EQ(t.w.hire_registers[0].size(), 4u);
  ASSERT_TRUE(t.w.hire_listed(hood, 15, lt));
  EXPECT_EQ(t.at(hood).commander, t.id(lt));
  EXPECT_EQ(t.w.hire_registers[0], (std::vector<std::uint32_t>{t.id(acct), t.id(rival)}));

  // Id 999 names nobody, yet the hire succeeds, because a specialist's post does not use the
  // commander.
  ASSERT_TRUE(t.w.hire_listed(acct, 15, 999)) << "a specialist takes his post whatever the role";
  EXPECT_EQ(t.w.gangs[0].accountant_id, t.id(acct));
  EXPECT_EQ(t.at(acct_old).gang, -1) << "the old accountant was released first";

  t.w.gangs[2].lawyer_id = t.id(rival);  // the rival's records stay as they are
  t.w.hire_registers[2] = {t.id(rival)};
  // Only the hirer's own register is updated. Role 16 here ends as subtype 28 with role 31, so the
  // requested role is not what is stored.
  ASSERT_TRUE(t.w.hire_listed(rival, 16, 0));
  EXPECT_EQ(t.at(rival).gang, 0) << "a rival's man is taken";
  EXPECT_EQ(t.w.gangs[2].lawyer_id, t.id(rival));
  EXPECT_EQ(t.w.hire_registers[2], std::vector<std::uint32_t>{t.id(rival)});
  EXPECT_EQ(t.at(rival).subtype, 28);
  EXPECT_EQ(t.at(rival).role, 31);
  EXPECT_TRUE(t.w.listed_for_hire().empty());

  // With the gang no longer human the register closes: the listing is empty and both ways of
  // hiring refuse, although the man listed is alive and free.
  t.w.gangs[0].human = 0;
  const std::size_t late = t.add(29);
  t.w.hire_registers[0] = {t.id(late)};
  EXPECT_TRUE(t.w.listed_for_hire().empty());
  EXPECT_FALSE(t.w.hire_listed(late, 26, 0));
  EXPECT_EQ(t.w.hire_all_listed(), 0);
}

TEST(Hiring, ListedPeopleAreLivingFreeAndNotYetOurs) {
  test::RosterWorld t;
  const std::size_t ok = t.add(29);
  const std::size_t dead = t.add(29);
  t.at(dead).alive = 0;
  const std::size_t jailed = t.add(29);
  t.at(jailed).in_prison = 1;
  const std::size_t ours = t.hire(0, 29);
  const std::size_t acct = t.add(26);
  // The register holds ids, but listed_for_hire returns store indices. Id 0 and the unknown 999
  // are skipped along with the dead, the jailed and the gang's own man.
  t.w.hire_registers[0] = {0, t.id(ok), t.id(dead), t.id(jailed), t.id(ours), t.id(acct), 999};
  EXPECT_EQ(t.w.listed_for_hire(), (std::vector<std::uint64_t>{ok, acct}));
  EXPECT_EQ(t.w.hire_all_listed(), 1) << "specialists are not hired in bulk";
  EXPECT_EQ(t.at(ok).gang, 0);
  EXPECT_EQ(t.at(acct).gang, -1);
}

// People are added in a different order from the one expected, so the result must come from the
// grouping: the lawyer, the unassigned man, the parked man, then the lieutenant with his team,
// crew and head, whose own man follows him. The reserve lieutenant and his man close the list
// although they were added early. The boss, the manager, the stray and the released man are left
// out.
TEST(Hiring, HqFollowersComeInTheirOrder) {
  test::RosterWorld t;
  const std::size_t boss = t.boss(0);
  const std::size_t reserve = t.lieutenant();
  t.at(reserve).reserve_lieutenant = 1;
  const std::size_t reserve_man = t.hire(0, 29);
  t.at(reserve_man).commander = t.id(reserve);
  const std::size_t lt = t.lieutenant();
  const std::size_t head = t.hire(0, 28);
  t.at(head).commander = t.id(lt);
  const std::size_t heads_man = t.hire(0, 29);
  t.at(heads_man).commander = t.id(lt);
  // crew_slot holds the id of the head he serves under, which places him right behind that head.
  t.at(heads_man).crew_slot = t.id(head);
  const std::size_t crew = t.hire(0, 29);
  t.at(crew).commander = t.id(lt);
  t.at(crew).in_crew = 1;
  const std::size_t team = t.hire(0, 29);
  t.at(team).commander = t.id(lt);
  const std::size_t parked = t.hire(0, 29);
  t.at(parked).parked = 1;
  const std::size_t pool = t.hire(0, 29);
  const std::size_t manager = t.hire(0, 29);
  // A manager is known by the cell that names him; nothing on his own record is set here.
  t.w.city_map()->cell_at(4, 4)->manager_id = t.id(manager);
  const std::size_t lawyer = t.hire(0, 27);
  t.w.gangs[0].lawyer_id = t.id(lawyer);
  const std::size_t stray = t.hire(0, 29);
  t.at(stray).commander = t.id(pool);  // his commander is no lieutenant
  const std::size_t gone = t.hire(0, 29);
  t.w.release_member(gone, false);
  (void)boss;
  EXPECT_EQ(t.w.hq_followers(0), (std::vector<std::uint64_t>{lawyer, pool, parked, lt, team, crew, head, heads_man,
                                                             reserve, reserve_man}));
  // Gang 4 is outside the four gangs and yields an empty list.
  EXPECT_TRUE(t.w.hq_followers(4).empty());
}

}  // namespace
}  // namespace vyr::core
