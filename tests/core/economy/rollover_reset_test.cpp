// The morale phase: takings to the crew heads, the pay review and the
// defections, the headquarters check, and releasing members.
#include <gtest/gtest.h>

#include "core/world/cell_ops.h"
#include "tests/core/economy/roster_fixture.h"

namespace vyr::core {
namespace {

// A plain hood whose wage demand is his base of 50.
std::size_t plain_hood(test::RosterWorld& t, std::int32_t gang) {
  // The man starts as a free person, and stats and alertness are zeroed before he joins, so
  // nothing worked out while he is taken on can see the fixture's own values.
  const std::size_t i = t.add(29);
  t.at(i).stats.fill(0);
  t.at(i).alertness = 0;
  t.w.take_from_register(i, gang);
  return i;
}

TEST(RolloverReset, PayReviewAndDefections) {
  struct Case {
    const char* what;
    std::uint16_t wage;
    std::uint16_t expected;
    std::uint8_t contentment;
    bool arrested;
    std::uint8_t after;
    bool defects;
  };
  // Full pay lifts contentment by 4, and a wage 1 or 20 short of 100 leaves it alone. A wage 40
  // short of 200 costs 4 (16 to 12), and one 150 short costs 32 (50 to 18). The man who ends on 12
  // goes, while the one who ends on 18 stays although he is paid a smaller share. The arrested man
  // stops at 0 and stays in the gang.
  const Case cases[] = {
      {"paid what he expects", 100, 100, 20, false, 24, false},
      {"one below", 99, 100, 20, false, 20, false},
      {"twenty below", 80, 100, 20, false, 20, false},
      {"80 % and unhappy", 160, 200, 16, false, 12, true},
      {"a quarter", 50, 200, 50, false, 18, false},
      {"arrested never defects", 0, 200, 10, true, 0, false},
  };
  for (const Case& c : cases) {
    // A new world for each row keeps the defection count at 0 or 1; a shared one would carry
    // earlier defectors along.
    test::RosterWorld t;
    const std::size_t m = plain_hood(t, 1);
    Entity& e = t.at(m);
    e.wage = c.wage;
    e.expected_wage = c.expected;
    e.loyalty_level = c.contentment;
    e.captive_flag = c.arrested ? 1 : 0;
    // Moved away from the headquarters so that the walk home shows: gang 1 has its headquarters at
    // x = 2 + 5 * 1 = 7. The defector is expected there too; only the arrested man stays at 20.
    e.x = 20;
    t.w.rollover_reset();
    EXPECT_EQ(e.loyalty_level, c.after) << c.what;
    EXPECT_EQ(e.gang, c.defects ? -1 : 1) << c.what;
    // The mark tells the outcomes apart: 1 for a man who stays, 2 for one who has left in this
    // reset.
    EXPECT_EQ(t.w.rollover_marks[m], c.defects ? 2 : 1) << c.what;
    EXPECT_EQ(t.w.week_stats.defections, c.defects ? 1u : 0u) << c.what;
    if (c.defects) {
      // The old gang and the last wage must be saved before the wage is cleared, or the defector's
      // record would show a last wage of 0.
      EXPECT_EQ(e.former_gang, 1);
      EXPECT_EQ(e.last_wage, c.wage);
      EXPECT_EQ(e.wage, 0);
    }
    EXPECT_EQ(e.x, c.arrested ? 20 : 7) << c.what << ": sent home to the headquarters";
  }
}

TEST(RolloverReset, TheLeaveFlagGoesEvenWhenContent) {
  test::RosterWorld t;
  const std::size_t m = plain_hood(t, 2);
  // The flag alone decides here: his contentment is left as hired, and he still goes. It is
  // cleared on the way out, so it can't act again in a later gang.
  t.at(m).leave_flag = 1;
  t.w.rollover_reset();
  EXPECT_EQ(t.at(m).gang, -1);
  EXPECT_EQ(t.at(m).leave_flag, 0);
}

TEST(RolloverReset, CrewHeadsHandOverTheirTakingsLessASkim) {
  struct Case {
    const char* what;
    std::uint16_t wage;
    std::uint8_t like;
    std::uint8_t fear;
    std::int64_t kept;
  };
  // The first row keeps 1000 * 178 / 256 = 695 in whole numbers and hands over 305. The third row
  // differs from it only in like, 150 instead of 200, and that alone brings the skim down to
  // nothing. The second shows that a full wage does the same however fond he is.
  const Case cases[] = {
      {"underpaid and fond of the gang", 50, 200, 100, 1000 * 178 / 256},
      {"paid in full", 300, 200, 100, 0},
      {"afraid of the gang", 50, 150, 100, 0},
  };
  for (const Case& c : cases) {
    test::RosterWorld t;
    const std::size_t lt = t.lieutenant();
    Entity& e = t.at(lt);
    e.wage = c.wage;
    e.expected_wage = 300;
    e.like[0] = c.like;
    e.fear[0] = c.fear;
    e.collected_cash = 1000;
    // Read after the hiring and promotion and just before the reset, so the check below measures
    // only what the reset pays in.
    const std::int64_t cash = t.w.gangs[0].cash;
    t.w.rollover_reset();
    EXPECT_EQ(e.skimmed, static_cast<std::uint32_t>(c.kept)) << c.what;
    // No money may vanish or appear: what he skims and what reaches the gang add up to the 1000 he
    // had collected, and his own purse ends empty.
    EXPECT_EQ(t.w.gangs[0].cash, cash + 1000 - c.kept) << c.what;
    EXPECT_EQ(t.w.gangs[0].lanes.illegal, 1000 - c.kept) << c.what;
    EXPECT_EQ(e.collected_cash, 0u) << c.what;
  }
}

TEST(RolloverReset, CrewsSettleTheirRoundsWithTheirHeads) {
  test::RosterWorld t;
  const std::size_t lt = t.lieutenant();
  const std::size_t collector = t.hire(0, 29);
  // Crew members point to their head by entity id, not by index, hence the conversion.
  t.at(collector).commander = t.id(lt);
  t.at(collector).carried_cash = 300;
  const std::size_t idle = t.hire(0, 29);
  t.at(idle).commander = t.id(lt);
  t.at(idle).carried_cash = 50;
  Cell& shop = *t.w.city_map()->cell_at(7, 7);
  shop.kind = 3;
  shop.has_premises = 1;
  shop.premises.type = 2;
  Order extort;
  extort.kind = order_kind::kExtortBusiness;
  extort.flags = 0;
  // The selection spans the whole map, 6 blocks of 5 cells a side, and marks the one cell where
  // the shop stands.
  extort.payload.reset(30, 30);
  extort.payload.set(7, 7);
  t.w.orders.push_order(collector, extort);
  Order stand;
  stand.kind = order_kind::kStand;
  // Both men answer to the same head and carry cash; only the order differs. The one who stands
  // keeps his 50.
  t.w.orders.push_order(idle, stand);
  t.w.gangs[0].weekly_income = {10, 20};

  IncomeSnapshot snapshot;
  t.w.snapshot_gang_income(snapshot);
  // The snapshot holds the income from before the crews settled: legal stays 10 here, while the
  // gang's own figure below has already grown to 10 + 300 = 310.
  EXPECT_EQ(snapshot.legal[0], 10);
  EXPECT_EQ(snapshot.illegal[0], 20);
  EXPECT_EQ(t.at(lt).collected_cash, 300u);
  EXPECT_EQ(t.at(collector).carried_cash, 0u);
  EXPECT_EQ(t.at(idle).carried_cash, 50u);
  EXPECT_EQ(t.w.gangs[0].weekly_income[0], 310);
  // Only the low four bits are compared; whatever the upper bits hold doesn't matter to this
  // check.
  EXPECT_EQ(shop.pressure & 0xF, 1) << "the extortion's week was settled first";
}

TEST(RolloverReset, ARazedHeadquartersMovesToTheFirstPremises) {
  test::RosterWorld t;
  const std::size_t boss = t.boss(1);
  const std::size_t hood = plain_hood(t, 1);
  CellMap& m = *t.w.city_map();
  // The old headquarters at (7, 2) has no premises, so a new one is chosen. The order of the list
  // is no help: (9, 12) wins because the lowest x goes first and then the lowest y. A search row
  // by row would have picked (20, 3).
  for (const auto& [x, y] : {std::pair{20, 3}, std::pair{9, 25}, std::pair{9, 12}}) {
    Cell& c = *m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    c.kind = 2;
    c.has_premises = 1;
    c.premises.owner_gang = 1;
  }
  // At x = 3 this cell would come before all three if ownership were ignored.
  m.cell_at(3, 3)->kind = 2;  // not the gang's
  m.cell_at(3, 3)->has_premises = 1;
  EXPECT_TRUE(t.w.check_hq(1));
  EXPECT_EQ(t.w.gangs[1].hq_x, 9);
  EXPECT_EQ(t.w.gangs[1].hq_y, 12);
  EXPECT_EQ(t.at(boss).x, 9);
  EXPECT_EQ(t.at(hood).home_y, 12);
  EXPECT_TRUE(t.w.check_hq(1)) << "an undamaged premises headquarters stands";

  // The present headquarters is now damaged, and the setup states rule out the two cells it could
  // move to. With no place left the check fails, and the boss dies of it.
  m.cell_at(9, 12)->damage_level() = 2;
  for (const auto& [x, y] : {std::pair{20, 3}, std::pair{9, 25}}) {
    m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))->premises.setup_state = 4;
  }
  m.cell_at(9, 12)->premises.setup_state = 1;
  EXPECT_FALSE(t.w.check_hq(1)) << "no undamaged premises";
  EXPECT_EQ(t.at(boss).alive, 0);
}

TEST(RolloverReset, HeldLieutenantsAreParkedAndDeadOnesPurged) {
  test::RosterWorld t;
  const std::size_t held = t.lieutenant();
  const std::size_t his_man = t.hire(0, 29);
  t.at(his_man).commander = t.id(held);
  t.at(held).held = 1;
  const std::size_t dead = t.lieutenant();
  const std::size_t orphan = t.hire(0, 29);
  t.at(orphan).commander = t.id(dead);
  t.at(dead).alive = 0;
  t.at(dead).body_state = 13;
  // The dead lieutenant is still listed before the reset, so the list doesn't filter on alive; the
  // purge is what removes him. Without this check an empty list at the end would prove little.
  ASSERT_EQ(t.w.gang_lieutenants(0, -1).size(), 2u);
  t.w.rollover_reset();
  EXPECT_EQ(t.at(held).subtype, 29);
  EXPECT_EQ(t.at(held).parked, 1);
  // Neither man may keep pointing to a head who no longer leads a crew, whether that head was
  // parked or purged.
  EXPECT_EQ(t.at(his_man).commander, 0u);
  EXPECT_EQ(t.at(orphan).commander, 0u);
  EXPECT_TRUE(t.w.gang_lieutenants(0, -1).empty());
}

TEST(ReleaseMember, CellsTiesAndThosePostedWithHim) {
  test::RosterWorld t;
  CellMap& m = *t.w.city_map();
  const std::size_t hood = plain_hood(t, 0);
  const std::size_t acct = t.hire(0, 26);
  t.w.gangs[0].accountant_id = t.id(acct);
  Cell& hood_cell = *m.cell_at(11, 11);
  hood_cell.kind = 2;
  set_cell_gang(m, hood_cell, 0);
  hood_cell.manager_id = t.id(hood);
  Cell& acct_cell = *m.cell_at(12, 11);
  acct_cell.kind = 2;
  set_cell_gang(m, acct_cell, 0);
  acct_cell.manager_id = t.id(acct);
  const std::size_t follower = plain_hood(t, 0);
  // The follower is tied to the hood by id, and the release has to cut that tie, or he would stay
  // posted with a man outside the gang.
  t.at(follower).crew_slot = t.id(hood);
  t.at(hood).sent_home = 1;
  // One carried piece in the first slot comes back as one in column 7 of the gang's armoury.
  t.at(hood).carried_counts[0] = 1;
  const std::size_t fellow = plain_hood(t, 0);
  t.at(fellow).loyalty_level = 1;

  t.w.release_member(hood, true);
  EXPECT_EQ(t.at(hood).gang, -1);
  EXPECT_EQ(hood_cell.manager_id, 0u);
  EXPECT_EQ(hood_cell.owner_gang, 0) << "a hood's cell stays with the gang";
  EXPECT_EQ(t.at(follower).crew_slot, 0u);
  EXPECT_EQ(t.w.armoury[0][7], 1);
  EXPECT_EQ(t.at(fellow).loyalty_level, 0) << "his fellows lose heart";

  t.w.release_member(acct, false);
  EXPECT_EQ(acct_cell.owner_gang, -1) << "the accountant's cell becomes unowned";
  EXPECT_EQ(t.w.gangs[0].accountant_id, 0u);

  // Released under arrest: the others of his case in court go free too.
  const std::size_t a = plain_hood(t, 2);
  const std::size_t b = plain_hood(t, 2);
  const std::size_t c = plain_hood(t, 3);
  // The third man belongs to another gang, so the release has to follow the case's suspects and
  // not the gang's roster.
  for (const std::size_t p : {a, b, c}) t.at(p).captive_flag = 1;
  CrimeCase crime;
  crime.id = 1;
  crime.stage = case_status::kInCourt;
  crime.suspects = {t.id(a), t.id(b), t.id(c)};
  t.w.justice.cases.push_back(crime);
  DocketEntry entry;
  // The docket entry finds its case by this serial, which must equal the case id set above.
  entry.case_serial = 1;
  t.w.justice.docket.push_back(entry);
  t.w.release_member(a, true);
  for (const std::size_t p : {a, b, c}) EXPECT_EQ(t.at(p).gang, -1) << p;
  EXPECT_EQ(t.at(b).captive_flag, 0);
}

TEST(StandDown, LoyaltyFromTheRoleBaseAndTheHomeTurf) {
  test::RosterWorld t;
  const std::size_t p = t.add(28);
  t.at(p).like[2] = 100;
  t.at(p).fear[2] = 100;
  // The same person goes through all three roles, so every call has to set the loyalty afresh and
  // not add to the last result: 10 - 180 + 200 = 30, then 50 - 180 + 200 = 70, then 200.
  for (const auto& [role, loyalty] : {std::pair{31, 10 - 180 + 200}, std::pair{28, 50 - 180 + 200},
                                      std::pair{29, 200}}) {
    t.w.stand_down_member(p, role);
    EXPECT_EQ(t.at(p).loyalty[2], static_cast<std::uint8_t>(loyalty)) << role;
  }
}

TEST(MostWanted, TheWeeklyListRanksTheBossByHeatAndTheCrewsAndPublishesThem) {
  test::RosterWorld t;
  t.w.gangs[0].active = 1;
  const std::size_t boss = t.boss(0);
  const std::size_t lieutenant = t.lieutenant();
  const std::size_t loud = plain_hood(t, 0);
  ASSERT_EQ(t.w.assign_to_lieutenant(loud, lieutenant), 0);
  const std::size_t loose = plain_hood(t, 0);  // in no lieutenant's crew
  t.at(loud).notoriety = 40;
  // More notorious than the crew's man with 40, yet left off the list because he has no
  // lieutenant.
  t.at(loose).notoriety = 60;
  t.at(boss).notoriety = 5;
  // The boss leads with the gang's heat of 90; his own notoriety of 5 would put him behind the man
  // with 40.
  t.w.gangs[0].heat = 90;
  t.at(loud).known_by = 0;
  t.at(loose).known_by = 0;
  t.w.update_most_wanted();
  EXPECT_EQ(MostWantedList::alive_members(t.w.most_wanted, t.w.entities),
            (std::vector<std::uint32_t>{t.id(boss), t.id(loud)}));
  // One bit for each gang: 0x0E sets bits 1 to 3 and leaves bit 0, his own gang, clear.
  EXPECT_EQ(t.at(loud).known_by & 0x0F, 0x0E) << "known to every gang but his own";
  EXPECT_EQ(t.at(loose).known_by & 0x0F, 0);
  EXPECT_EQ(t.at(boss).notoriety, 5) << "the heat is the copy's";
}

TEST(MemberMorale, MovesTheMembersButNotTheBossOrTheExempt) {
  test::RosterWorld t;
  const std::size_t boss = t.boss(1);
  const std::size_t hood = plain_hood(t, 1);
  const std::size_t exempt = plain_hood(t, 1);
  t.at(exempt).loyalty_exempt = 1;
  const std::size_t other = plain_hood(t, 2);
  t.at(hood).loyalty_level = 250;
  t.w.shift_member_morale(1, 10);
  EXPECT_EQ(t.at(hood).loyalty_level, 255);
  EXPECT_EQ(t.at(boss).loyalty_level, 128);
  EXPECT_EQ(t.at(exempt).loyalty_level, 128);
  EXPECT_EQ(t.at(other).loyalty_level, 128);
  // 255 - 300 is below zero, so the sum must be held at 0; wrapped in a byte it would come out as
  // 211.
  t.w.shift_member_morale(1, -300);
  EXPECT_EQ(t.at(hood).loyalty_level, 0);
}

}  // namespace
}  // namespace vyr::core
