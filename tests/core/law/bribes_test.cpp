// Bribe prices by office and the cases officials sit on.
#include <gtest/gtest.h>

#include "tests/core/law/justice_fixture.h"

namespace vyr::core {
namespace {

void set_disposition(std::array<std::uint8_t, 4>& like, std::array<std::uint8_t, 4>& fear, int d) {
  like[1] = d == 0 ? 0 : (d == 128 ? 128 : 255);
  fear[1] = d == 0 ? 255 : (d == 128 ? 128 : 0);
}

TEST(Bribes, PricesByClassAtThreeDispositions) {
  struct Case {
    std::int32_t office_or_class;
    bool office;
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
    const std::uint32_t person = t.add(-1, 21);
    const std::int64_t expected[] = {c.at0, c.at128, c.at255};
    const int dispositions[] = {0, 128, 255};
    for (int k = 0; k < 3; ++k) {
      const int d = dispositions[k];
      set_disposition(t.w.city_hall.mayor_like, t.w.city_hall.mayor_fear, d);
      set_disposition(t.w.city_values.chief.like, t.w.city_values.chief.fear, d);
      set_disposition(t.w.city_values.fbi.like, t.w.city_values.fbi.fear, d);
      set_disposition(t.at(person).like, t.at(person).fear, d);
      const std::int64_t price = c.office ? t.w.offer_bribe_to_office(c.office_or_class, 1, person)
                                          : t.w.offer_bribe(c.office_or_class, person, 1);
      EXPECT_EQ(price, expected[k]) << c.office_or_class << " at " << d;
    }
  }
  EXPECT_EQ(office_class(5), 0);
}

TEST(Bribes, OfficialsOnACaseOfTheGangCostMore) {
  JusticeWorld t;
  t.crime(3, 100, 0x102);  // value 100, sentence low byte 2
  const std::uint32_t member = t.add(1, 29);
  const std::uint32_t officer = t.add(-1, 18);
  const std::uint32_t judge = t.add(-1, 21);
  const std::uint32_t attorney = t.add(-1, 22);
  CrimeCase& c = t.filed(3, entity_index(member));
  c.evidence = 100;
  c.investigator = officer;
  c.judge = judge;
  c.attorney = attorney;
  // Disposition 128 everywhere.
  EXPECT_EQ(t.w.offer_bribe(18, officer, 1), 3000 * (128 + 100) / 510 + 2000);
  EXPECT_EQ(t.w.offer_bribe(21, judge, 1), (17 * 2 + 128 + 100) * 20000 / 765 + 10000);
  EXPECT_EQ(t.w.offer_bribe(22, attorney, 1), (17 * 2 + 128 + 100) * 3000 / 765 + 5000);
  EXPECT_EQ(t.w.offer_bribe(18, officer, 0), 750) << "another gang's case: the plain price";
  EXPECT_EQ(t.w.case_of_official(judge, true), &c);
  EXPECT_EQ(t.w.case_of_official(judge, false), nullptr);
  EXPECT_EQ(t.w.case_of_official(0, true), nullptr);
  c.judge = 0;
  t.filed(3, entity_index(member)).jurisdiction = 1;  // an F.B.I. case first in the register
  t.filed(3, entity_index(member));
  std::vector<CrimeCase>& cases = t.w.justice.cases;
  cases[cases.size() - 2].attorney = judge;
  cases[cases.size() - 2].judge = judge;
  cases.back().judge = judge;
  EXPECT_EQ(t.w.case_of_official(judge, true), &cases.back()) << "police cases first";
  EXPECT_EQ(t.w.case_of_official(judge, false), &cases[cases.size() - 2]);
}

}  // namespace
}  // namespace vyr::core
