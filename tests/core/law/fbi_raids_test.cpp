/*
 * Runs the F.B.I.'s payroll crackdown and its raids on business fronts at world level. The
 * crackdown works in two steps held together by crackdown_armed: one call sets the flag when
 * enough policemen are bought, and a call that finds it set dismisses payees and clears it. The
 * raids compare a bar taken from the manager's skills with fbi_zeal and file cases against him.
 */
#include <gtest/gtest.h>

#include "tests/core/law/raid_fixture.h"

namespace vyr::core {
namespace {

TEST(FbiCrackdown, ArmsAboveAHundredBoughtPolicemen) {
  for (const int bought : {100, 101}) {
    RaidWorld t;
    for (int k = 0; k < bought; ++k) t.at(t.add(-1, k % 2 == 0 ? 17 : 18, 3, 3)).payroll_bits = 0x02;
    // He brings the police to 101 when 100 are bought, so the unarmed result shows that bought men
    // are counted and not all policemen.
    t.add(-1, 17, 3, 3);  // an honest one
    t.w.fbi_payroll_crackdown();
    EXPECT_EQ(t.w.justice.crackdown_armed, bought > 100 ? 1 : 0) << bought;
    for (const Entity& e : t.w.entities.entities) EXPECT_EQ(e.alive, 1) << "arming dismisses nobody";
  }
}

TEST(FbiCrackdown, TenPayeesAtZeal156LoseThree) {
  RaidWorld t;
  const std::uint64_t lawyer = t.add(0, 27, 27, 27);
  t.w.gangs[0].lawyer_id = entity_id(lawyer);
  for (int k = 0; k < 10; ++k) {
    const std::uint64_t cop = t.add(-1, 17, 3, 3);
    t.at(cop).payroll_bits = 0x01;
    // Each bribe is recorded twice, as a bit on the policeman and as an entry in the lawyer's
    // list. A dismissal has to clear both, and payroll_count must follow.
    t.at(lawyer).payroll.push_back({entity_id(cop), 50, 0});
  }
  t.w.justice.fbi_zeal = 156;
  // Ten payees would never arm the crackdown, so the flag is set by hand.
  t.w.justice.crackdown_armed = 1;
  t.w.fbi_payroll_crackdown();
  EXPECT_EQ(t.w.justice.crackdown_armed, 0);
  EXPECT_EQ(t.at(lawyer).payroll.size(), 7u);
  EXPECT_EQ(t.w.city_hall.payroll_count[0], 7);
  int dismissed = 0;
  for (const Entity& e : t.w.entities.entities) {
    if (e.subtype != 17 || e.alive != 0) continue;
    ++dismissed;
    EXPECT_EQ(e.payroll_bits, 0);
  }
  EXPECT_EQ(dismissed, 3);
}

// A front of gang 0 managed by a lieutenant whose three skills sum to s:
// it takes stolen goods and counterfeit money and holds both.
struct FrontWorld : RaidWorld {
  std::uint64_t manager = 0;
  explicit FrontWorld(int skills) {
    economy();
    w.economic_model->site_rows.resize(1);
    EconomyModel::SiteRow& row = w.economic_model->site_rows[0];
    row.stolen = 1;
    row.counterfeit = 1;
    Cell& c = site(kSiteX, kSiteY, 0);
    c.business_row = 0;
    c.goods = {0, 500, 500};
    manager = add(0, 28, kSiteX, kSiteY);
    // The other two skills give 1 each, hence the 2 taken off: 93 is stored as 91 + 1 + 1. The
    // argument must be at least 2, or the cast wraps.
    at(manager).stats[kSkillStealth] = static_cast<std::uint8_t>(skills - 2);
    at(manager).stats[kSkillOrganization] = 1;
    at(manager).stats[kSkillBusiness] = 1;
    c.manager_id = entity_id(manager);
    w.justice.fbi_zeal = 156;
  }
};

TEST(FbiFrontRaids, TheManagersBarMustBeBelowTheZeal) {
  for (const int skills : {93, 92}) {
    FrontWorld t(skills);
    t.w.fbi_front_raids();
    // The bar is the skill sum plus 63. 93 gives 156, which equals the zeal and spares the front;
    // 92 gives 155 and brings the raid.
    EXPECT_EQ(t.w.justice.cases.empty(), skills == 93) << "bar " << skills + 63;
  }
}

TEST(FbiFrontRaids, AFrontThatLaundersAndFencesGetsBothCases) {
  // A sum of 80 puts the bar at 143, well under the zeal of 156.
  FrontWorld t(80);
  t.w.fbi_front_raids();
  ASSERT_EQ(t.w.justice.cases.size(), 2u);
  EXPECT_EQ(t.w.justice.cases[0].kind, 59);
  EXPECT_EQ(t.w.justice.cases[1].kind, 60);
  for (const CrimeCase& c : t.w.justice.cases) {
    EXPECT_EQ(c.stage, case_status::kFiled);
    EXPECT_EQ(c.jurisdiction, 1);
    EXPECT_EQ(c.suspects, std::vector<std::uint32_t>{entity_id(t.manager)});
    EXPECT_EQ(c.freshness, 2);
    EXPECT_EQ(c.weeks_left, 4);
  }
  // No precinct: no squad forms, and the men on the cell become wanted.
  EXPECT_TRUE(t.w.raids.squads.empty());
  EXPECT_EQ(t.at(t.manager).wanted, 1);
}

}  // namespace
}  // namespace vyr::core
