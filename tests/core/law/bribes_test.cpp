// Bribe prices by office and the cases officials sit on.
#include <gtest/gtest.h>

#include "core/orders/order_system.h"
#include "tests/core/law/justice_fixture.h"

namespace vyr::core {
namespace {

// Only gang 1's entries are written. Like and fear pull in opposite directions: the dispositions
// quoted in these tests fit (like + 256 - fear) / 2, so like 0 with fear 255 gives 0, 128 with 128
// gives 128, and 255 with 0 gives 255.
void set_disposition(std::array<std::uint8_t, 4>& like, std::array<std::uint8_t, 4>& fear, int d) {
  like[1] = d == 0 ? 0 : (d == 128 ? 128 : 255);
  fear[1] = d == 0 ? 255 : (d == 128 ? 128 : 0);
}

TEST(Bribes, PricesByClassAtThreeDispositions) {
  struct Case {
    std::int32_t office_or_class;
    bool office;
    // The prices rise in a straight line from at0 to at255 with the fraction dropped: a judge at
    // 128 costs 4000 + 8000 * 128 / 255 = 8015.
    std::int64_t at0, at128, at255;
  };
  const Case cases[] = {
      {0, true, 10000, 15019, 20000},   // mayor
      {1, true, 10000, 15019, 20000},   // police chief
      {2, true, 4000, 8015, 12000},     // judge without a case
      {3, true, 2000, 3003, 4000},      // attorney without a case
      {4, true, 300, 450, 600},         // F.B.I. director
      {17, false, 500, 750, 1000},      // policeman
      {18, false, 500, 750, 1000},      // investigator of nothing
  };
  for (const Case& c : cases) {
    JusticeWorld t;
    // One person of subtype 21 serves for every row, because the office or class passed in picks
    // the price, not his subtype.
    const std::uint32_t person = t.add(-1, 21);
    const std::int64_t expected[] = {c.at0, c.at128, c.at255};
    const int dispositions[] = {0, 128, 255};
    for (int k = 0; k < 3; ++k) {
      const int d = dispositions[k];
      // Mayor, chief, director and ordinary person keep their attitudes in separate records, so
      // all four are set and each row finds d in whichever one its price reads.
      set_disposition(t.w.city_hall.mayor_like, t.w.city_hall.mayor_fear, d);
      set_disposition(t.w.city_values.chief.like, t.w.city_values.chief.fear, d);
      set_disposition(t.w.city_values.fbi.like, t.w.city_values.fbi.fear, d);
      set_disposition(t.at(person).like, t.at(person).fear, d);
      // The two calls take their arguments in different orders: office, gang, person for the
      // first, and class, person, gang for the second.
      const std::int64_t price = c.office ? t.w.offer_bribe_to_office(c.office_or_class, 1, person)
                                          : t.w.offer_bribe(c.office_or_class, person, 1);
      EXPECT_EQ(price, expected[k]) << c.office_or_class << " at " << d;
    }
  }
  // An office number past the director's 4 has no class and maps to 0.
  EXPECT_EQ(office_class(5), 0);
}

TEST(Bribes, OfficialsOnACaseOfTheGangCostMore) {
  JusticeWorld t;
  t.crime(3, 100, 0x102);  // value 100, sentence low byte 2
  const std::uint32_t member = t.add(1, 29);
  const std::uint32_t officer = t.add(-1, 18);
  const std::uint32_t judge = t.add(-1, 21);
  const std::uint32_t attorney = t.add(-1, 22);
  // The suspect is a man of gang 1, which is what makes this a case of that gang and raises the
  // three prices below.
  CrimeCase& c = t.filed(3, entity_index(member));
  c.evidence = 100;
  c.investigator = officer;
  c.judge = judge;
  c.attorney = attorney;
  // Disposition 128 everywhere.
  EXPECT_EQ(t.w.offer_bribe(18, officer, 1), 3000 * (128 + 100) / 510 + 2000);
  // The low byte of 0x102 enters as 17 * 2 and the 1 above it does not count. The sum is 34 + 128
  // + 100 = 262, so the judge costs 262 * 20000 / 765 + 10000 = 16849.
  EXPECT_EQ(t.w.offer_bribe(21, judge, 1), (17 * 2 + 128 + 100) * 20000 / 765 + 10000);
  EXPECT_EQ(t.w.offer_bribe(22, attorney, 1), (17 * 2 + 128 + 100) * 3000 / 765 + 5000);
  EXPECT_EQ(t.w.offer_bribe(18, officer, 0), 750) << "another gang's case: the plain price";
  EXPECT_EQ(t.w.case_of_official(judge, true), &c);
  // The flag picks the seat that is searched: true looks for him as judge, false as attorney.
  EXPECT_EQ(t.w.case_of_official(judge, false), nullptr);
  EXPECT_EQ(t.w.case_of_official(0, true), nullptr);
  // This has to come before the next filings: c refers to an element of the case vector, and
  // growing the vector can leave the reference dangling. Clearing the seat also keeps this older
  // police case from being the one found below.
  c.judge = 0;
  t.filed(3, entity_index(member)).jurisdiction = 1;  // an F.B.I. case first in the register
  t.filed(3, entity_index(member));
  std::vector<CrimeCase>& cases = t.w.justice.cases;
  // The F.B.I. case holds him in both seats and the later police case only as judge. The search
  // for a judge therefore has two candidates, while the search for an attorney has just the F.B.I.
  // one.
  cases[cases.size() - 2].attorney = judge;
  cases[cases.size() - 2].judge = judge;
  cases.back().judge = judge;
  EXPECT_EQ(t.w.case_of_official(judge, true), &cases.back()) << "police cases first";
  EXPECT_EQ(t.w.case_of_official(judge, false), &cases[cases.size() - 2]);
}


// Gang 1's lawyer of Intelligence 100 with money to spend, and a police
// holding place and a City Hall cell the offices' bribes go to.
struct BribeWorld : JusticeWorld {
  std::uint32_t lawyer = 0;
  BribeWorld() {
    lawyer = add(1, 27, 2, 2);
    // Intelligence is stored in alertness. With the 48 added when the bribe is resolved, he can
    // buy dispositions up to 148.
    at(lawyer).alertness = 100;
    w.gangs[1].lawyer_id = lawyer;
    w.gangs[1].cash = 100000;
    // Gang 1's list must exist before an order can be booked into plan_lists[1] while the game is
    // halted.
    w.plan_lists.resize(2);
    // With new_game set, the chief's bribe goes to posts[0]. The imported cases clear it and
    // expect office_a instead.
    w.new_game = 1;
    w.justice.posts[0] = {3, 4, 48, 48};
    w.landmarks[0] = {5, 6};
  }
  // An official of the class's kind with his disposition toward gang 1.
  std::uint32_t official(std::uint8_t subtype, int like, int fear, std::uint16_t x = 0, std::uint16_t y = 0) {
    const std::uint32_t id = add(-1, subtype, x, y);
    at(id).like[1] = static_cast<std::uint8_t>(like);
    at(id).fear[1] = static_cast<std::uint8_t>(fear);
    // An order to bribe a person is sent to his home cell, so home and position are kept equal
    // here.
    at(id).home_x = x;
    at(id).home_y = y;
    return id;
  }
  Order order(std::int32_t klass, std::uint32_t target) {
    Order o;
    o.kind = order_kind::kBribeOfficial;
    o.setup_class = static_cast<std::uint8_t>(klass);
    o.target_entity = target;
    return o;
  }
  // The result is 0 when nothing could be done, 1 when the official was bought and 2 when he
  // refused.
  int resolve(std::int32_t klass, std::uint32_t target) { return w.resolve_bribe(entity_index(lawyer), order(klass, target)); }
};

TEST(ResolveBribe, TheLawyersIntelligencePlus48IsTheDispositionHeCanBuy) {
  BribeWorld t;
  const std::uint32_t easy = t.official(17, 168, 128);  // disposition 148
  const std::uint32_t hard = t.official(17, 170, 128);  // 149
  // The quote is taken first because a successful bribe changes the bytes that the price is
  // computed from.
  const std::int64_t quote = t.w.offer_bribe(17, easy, 1);
  // The refusal is tried first so that the checks on untouched cash and an empty register cannot
  // be blurred by the bribe that succeeds.
  EXPECT_EQ(t.resolve(17, hard), 2);
  EXPECT_EQ(t.at(hard).like[1], 186) << "a refusal warms him by 16";
  EXPECT_EQ(t.at(hard).reported_by, 0) << "loyalty 0: no report";
  EXPECT_EQ(t.w.gangs[1].cash, 100000);
  EXPECT_TRUE(t.w.justice.cases.empty());

  EXPECT_EQ(t.resolve(17, easy), 1);
  // Like falls to 134 and fear rises to 140, which takes the disposition from 148 to 125. On the
  // price line for class 17 that is 745 instead of the quoted 790.
  EXPECT_EQ(t.at(easy).like[1], 168 * 80 / 100);
  EXPECT_EQ(t.at(easy).fear[1], 128 * 110 / 100);
  EXPECT_EQ(t.at(easy).bribed_by, 1u << 1);
  // The price is taken from his bytes after the change: less than quoted.
  const std::int64_t paid = t.w.offer_bribe(17, easy, 1);
  EXPECT_LT(paid, quote);
  EXPECT_EQ(t.w.gangs[1].cash, 100000 - paid);
  EXPECT_EQ(t.w.gangs[1].bribes_total, paid);
}

TEST(ResolveBribe, ALoyalOfficialReportsTheAttemptAtHisCell) {
  struct Case {
    const char* what;
    std::int32_t klass;
    std::uint8_t loyalty;
    bool files;
    std::uint16_t x, y;  // where the case is filed
  };
  const Case cases[] = {
      {"policeman, loyalty 201", 17, 201, true, 8, 9},
      {"policeman, loyalty 200", 17, 200, false, 0, 0},
      {"mayor", 32, 201, true, 5, 6},
      {"police chief", 33, 201, true, 3, 4},
  };
  for (const Case& c : cases) {
    BribeWorld t;
    // Like 255 with fear 0 is disposition 255, far above the 148 the lawyer can buy, so each row
    // is a refusal and only loyalty decides whether a report follows. Loyalty must exceed 200.
    const std::uint32_t man = t.official(17, 255, 0, 8, 9);
    t.at(man).loyalty[1] = c.loyalty;
    t.w.city_hall.mayor_like[1] = 255;
    t.w.city_hall.mayor_loyalty[1] = c.loyalty;
    t.w.city_values.chief.like[1] = 255;
    t.w.city_values.chief.loyalty[1] = c.loyalty;
    // Mayor and chief are records of the city rather than entities, so their orders carry target
    // 0, and the filed case then names 0 as its victim.
    const std::uint32_t target = c.klass == 17 ? man : 0;
    EXPECT_EQ(t.resolve(c.klass, target), 2) << c.what;
    // The assertion stops the test before cases[0] is read from an empty register.
    ASSERT_EQ(t.w.justice.cases.size(), c.files ? 1u : 0u) << c.what;
    const std::uint8_t bit = c.files ? 1u << 1 : 0;
    const std::uint8_t reported = c.klass == 17   ? t.at(man).reported_by
                                  : c.klass == 32 ? t.w.city_hall.mayor_reported_by
                                                  : t.w.city_values.chief.reported_by;
    EXPECT_EQ(reported, bit) << c.what;
    if (!c.files) continue;
    const CrimeCase& filed = t.w.justice.cases[0];
    EXPECT_EQ(filed.kind, crime_kind::kBribery) << c.what;
    EXPECT_EQ(filed.suspects.at(0), t.lawyer) << c.what;
    EXPECT_EQ(filed.victim, target) << c.what;
    EXPECT_EQ(filed.x, c.x) << c.what;
    EXPECT_EQ(filed.y, c.y) << c.what;
  }
}

TEST(ResolveBribe, BribedCourtOfficialsDropOrSwayTheirCases) {
  BribeWorld t;
  t.crime(3, 100, 2);
  const std::uint32_t member = t.add(1, 29);
  const std::uint32_t investigator = t.official(18, 128, 128);
  const std::uint32_t judge = t.official(21, 128, 128);
  const std::uint32_t attorney = t.official(22, 128, 128);
  const std::uint32_t witness = t.add(-1, 16), loyal_witness = t.add(-1, 16), juror = t.add(-1, 16);
  // A mark holds the gang number plus one, leaving 0 for a man nobody has worked on.
  t.at(loyal_witness).witness_mark = 2;  // gang 1 worked on him already
  // Each case is filled in before the next one is filed, since a further filing may move the
  // vector's elements and invalidate the reference.
  CrimeCase& investigated = t.filed(3, entity_index(member), case_status::kInvestigating);
  investigated.investigator = investigator;
  CrimeCase& judged = t.filed(3, entity_index(member), case_status::kInCourt);
  judged.judge = judge;
  judged.weeks_left = 5;
  CrimeCase& argued = t.filed(3, entity_index(member), case_status::kInCourt);
  argued.attorney = attorney;
  argued.witnesses = {witness, loyal_witness};
  argued.jury = {juror};
  // The suspect's gang now differs from the bribing gang, so the marks show which one counts: gang
  // 0 gives 1, where gang 1 would have given 2.
  t.at(member).gang = 0;  // the case's suspect belongs to gang 0

  const std::vector<CrimeCase>& cases = t.w.justice.cases;
  EXPECT_EQ(t.resolve(18, investigator), 1);
  // A dropped case stays in the register with its stage changed, so the indices 1 and 2 used below
  // still hold.
  EXPECT_EQ(cases[0].stage, case_status::kDropped);
  EXPECT_EQ(cases[0].weeks_left, 1);
  EXPECT_EQ(t.at(investigator).like[1], 128) << "the case goes instead of his like";
  EXPECT_EQ(t.resolve(21, judge), 1);
  EXPECT_EQ(cases[1].stage, case_status::kDropped);
  EXPECT_EQ(cases[1].weeks_left, 1);
  EXPECT_EQ(t.resolve(22, attorney), 1);
  // The attorney does not end his case. He marks its unmarked witness and its juror, and a witness
  // who already carries a mark keeps it.
  EXPECT_EQ(cases[2].stage, case_status::kInCourt);
  EXPECT_EQ(t.at(witness).witness_mark, 1) << "marked for the suspects' gang 0";
  EXPECT_EQ(t.at(loyal_witness).witness_mark, 2);
  EXPECT_EQ(t.at(juror).juror_mark, 1);
  EXPECT_EQ(t.at(attorney).like[1], 128);
  EXPECT_EQ(t.at(investigator).bribed_by, 1u << 1);

  // A second bribe of the investigator finds no case under investigation:
  // he is bribed as a plain policeman.
  EXPECT_EQ(t.resolve(18, investigator), 1);
  // Like goes from 128 to 102 this time, because no case is left to take the effect of the bribe.
  EXPECT_EQ(t.at(investigator).like[1], 128 * 80 / 100);
  EXPECT_EQ(t.at(investigator).fear[1], 140);
}

TEST(ResolveBribe, NothingIsDoneWithoutAPersonOrABuildingAndTheDirectorKeepsHisBytes) {
  BribeWorld t;
  const std::uint32_t dead = t.official(17, 128, 128);
  t.at(dead).alive = 0;
  EXPECT_EQ(t.resolve(17, dead), 0);
  EXPECT_EQ(t.resolve(21, 0), 0);
  // The map is needed only from here on; the two calls above give up on the missing person.
  test::install_map(t.w, test::blank_map(2, 2));
  Order street = t.order(32, 0);
  street.target_x = 0;  // a street cell
  street.target_y = 0;
  EXPECT_EQ(t.w.resolve_bribe(entity_index(t.lawyer), street), 0);
  EXPECT_EQ(t.w.gangs[1].cash, 100000);

  const std::array<std::uint8_t, 12> before = t.w.city_values.fbi.bytes();
  EXPECT_EQ(t.resolve(34, 0), 1);  // disposition 128: bought
  EXPECT_EQ(t.w.city_values.fbi.bytes(), before);
  EXPECT_EQ(t.w.city_values.fbi.bribed_by, 0);
  // The director's bytes did not change, so the price asked after the bribe is still the one that
  // was paid: 450 at disposition 128.
  EXPECT_EQ(t.w.gangs[1].cash, 100000 - t.w.offer_bribe(34, 0, 1));
}

TEST(BribeOfficial, TheLawyersOrderGoesToTheOfficialsCell) {
  struct Case {
    const char* what;
    std::int32_t office;
    bool imported;
    std::uint16_t x, y;
  };
  const Case cases[] = {
      {"mayor: City Hall", 0, false, 5, 6},
      {"chief: the holding place", 1, false, 3, 4},
      {"imported chief: his office", 1, true, 7, 9},
      {"imported mayor: his office", 0, true, 1, 8},
      {"director: no cell", 4, false, 0xFFFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    BribeWorld t;
    if (c.imported) {
      t.w.new_game = 0;
      // Without a City Hall cell the mayor's order falls back to office_c, as the last imported
      // row expects.
      t.w.landmarks[0] = {-1, -1};
      t.w.office_a = {7, 9, 48, 48};
      t.w.office_c = {1, 8};
    }
    // The orders are bound to the entity store after the lawyer has been added to it and before he
    // is given one.
    t.w.orders.rebind(t.w.entities, false);
    ASSERT_TRUE(t.w.bribe_official(1, c.office, 0)) << c.what;
    const Order* o = t.w.orders.current_order(entity_index(t.lawyer));
    ASSERT_NE(o, nullptr) << c.what;
    EXPECT_EQ(o->kind, order_kind::kBribeOfficial) << c.what;
    EXPECT_EQ(o->setup_class, office_class(c.office)) << c.what;
    EXPECT_EQ(o->target_x, c.x) << c.what;
    EXPECT_EQ(o->target_y, c.y) << c.what;
    EXPECT_EQ(o->amount, t.w.offer_bribe_to_office(c.office, 1, 0)) << c.what;
  }
}

TEST(BribeOfficial, PersonsAtHomeRefusalsAndThePlanningBooking) {
  BribeWorld t;
  const std::uint32_t judge = t.official(21, 128, 128, 6, 7);
  t.w.orders.rebind(t.w.entities, false);
  ASSERT_TRUE(t.w.bribe_official(1, 2, judge));
  const Order* o = t.w.orders.current_order(entity_index(t.lawyer));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->target_entity, judge);
  // The tag is stored along with the id, so the order carries both for the man it was meant for.
  EXPECT_EQ(o->target_tag, t.at(judge).tag);
  EXPECT_EQ(o->target_x, 6);
  EXPECT_EQ(o->target_y, 7);

  EXPECT_FALSE(t.w.bribe_official(1, 3, 0)) << "an attorney's bribe needs its man";
  EXPECT_FALSE(t.w.bribe_official(4, 0, 0));
  // One unit below the price must already fail, and the cash is restored afterwards so that later
  // results do not depend on it.
  t.w.gangs[1].cash = t.w.offer_bribe_to_office(0, 1, 0) - 1;
  EXPECT_FALSE(t.w.bribe_official(1, 0, 0)) << "short of the price";
  t.w.gangs[1].cash = 100000;

  // While the game is halted the order is booked in the gang's plan list, and its row holds the
  // lawyer's entity id, not his index.
  t.w.halted = 1;
  ASSERT_TRUE(t.w.bribe_official(1, 0, 0));
  ASSERT_EQ(t.w.plan_lists[1].size(), 1u);
  EXPECT_EQ(t.w.plan_lists[1][0].row, t.lawyer);
  EXPECT_EQ(t.w.plan_lists[1][0].order.kind, order_kind::kBribeOfficial);
  // Cash and office are the same as in the booking that just succeeded, so the dead lawyer alone
  // causes this refusal.
  t.at(t.lawyer).alive = 0;
  EXPECT_FALSE(t.w.bribe_official(1, 0, 0));
}

}  // namespace
}  // namespace vyr::core
