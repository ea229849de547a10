#include "core/world/person_names.h"

#include <gtest/gtest.h>

namespace vyr::core {
namespace {

data::NamePool pool_of(std::vector<data::NameGroup> groups, std::vector<std::string> nicknames = {}) {
  data::NamePool pool;
  pool.groups = std::move(groups);
  pool.nicknames = std::move(nicknames);
  pool.ok = true;
  return pool;
}

TEST(PersonNames, SeedAndFallbackLists) {
  EXPECT_EQ(person_name_seed(0), 12345u);
  EXPECT_EQ(person_name_seed(3), 12345u + 3u * 0x9E3779B1u);
  std::string first, last;
  random_person_name(0, first, last);
  EXPECT_EQ(first, "Tony");
  EXPECT_EQ(last, "Moretti");
  random_person_name(1, first, last);
  EXPECT_EQ(first, "Sidney");  // 0x85EBCA77 mod 20 = 19
  EXPECT_EQ(last, "Capella");  // 0xC2B2AE3D mod 18 = 1
}

TEST(PersonNames, OwnNamesThenIndicesThenSeed) {
  const data::NamePool pool =
      pool_of({{{"Al"}, {"Bea"}, {"Cole"}}, {{"Dan", "Ed"}, {"Fay"}, {"Gold", "Hart"}}}, {"Ace", "Duke"});
  Entity p;
  p.tag = 9;
  p.first_name = "Own";
  p.nickname = "Nick";
  PersonNames n;
  ASSERT_TRUE(person_name_parts(&pool, p, n));
  EXPECT_EQ(n.first, "Own");
  EXPECT_EQ(n.nick, "Nick");
  EXPECT_EQ(person_first_name(&pool, p), "Own");

  p = Entity{};
  p.look_class = 1;
  p.first_name_index = 1;
  p.last_name_index = 1;
  p.nickname_index = 1;
  ASSERT_TRUE(person_name_parts(&pool, p, n));
  EXPECT_EQ(n.first, "Ed");
  EXPECT_EQ(n.last, "Hart");
  EXPECT_EQ(n.nick, "Duke");
  EXPECT_EQ(person_first_name(&pool, p), "Ed");
  p.sex = 2;
  p.first_name_index = 0;
  EXPECT_EQ(person_first_name(&pool, p), "Fay");

  // Indices that name nothing fall back on the seed.
  p = Entity{};
  p.tag = 4;
  p.look_class = 7;
  std::string first, last;
  ASSERT_TRUE(pool.pick(person_name_seed(4), false, first, last));
  ASSERT_TRUE(person_name_parts(&pool, p, n));
  EXPECT_EQ(n.first, first);
  EXPECT_EQ(n.last, last);
  EXPECT_EQ(n.nick, pool.nickname(person_name_seed(4)));
  EXPECT_EQ(person_first_name(&pool, p), first);
}

TEST(PersonNames, WithoutNamesDataOnlyTheFirstNameHasAFallback) {
  Entity p;
  p.tag = 0;
  PersonNames n;
  n.first = "stale";
  EXPECT_FALSE(person_name_parts(nullptr, p, n));
  EXPECT_TRUE(n.first.empty());
  EXPECT_EQ(person_first_name(nullptr, p), "Louie");  // seed 12345: fallback name 7
  // A names file without first names for anybody: the female pick fails,
  // the male retry fails, the fixed lists answer.
  const data::NamePool empty = pool_of({{{}, {}, {"Only"}}});
  EXPECT_FALSE(person_name_parts(&empty, p, n));
  EXPECT_EQ(person_first_name(&empty, p), "Louie");
}

TEST(EntityWage, RoleBasesAndTheFormula) {
  Entity e;
  e.gang = 1;
  e.alertness = 100;  // q = 25
  e.stats.fill(10);
  e.stats[3] = 60;  // best 60, one strong skill
  e.like[1] = 140;
  e.fear[1] = 120;
  // mean = (25 + 9 * 10 + 60) / 11 = 15; (140 + 100 - 120 + 60 + 15) / 4 = 48
  struct Case {
    std::uint8_t subtype;
    std::uint16_t role;
    std::int32_t wage;
  };
  for (const Case c : {Case{29, 0, 50 + 48 + 10}, Case{28, 0, 50 + 48 + 10}, Case{28, 31, 100 + 48 + 10},
                       Case{31, 0, 100 + 48 + 10}, Case{16, 0, 0}}) {
    e.subtype = c.subtype;
    e.role = c.role;
    EXPECT_EQ(e.role_wage(), c.wage) << int(c.subtype);
  }
  // Accountants count only their alertness: (140 + 100 - 120 + 25 + 25) / 4.
  e.subtype = 26;
  EXPECT_EQ(e.role_wage(), 100 + 42);
  // Toward no gang like and fear count 0; the sum may be negative and
  // rounds toward zero.
  e.subtype = 29;
  e.alertness = 0;
  e.stats.fill(0);
  EXPECT_EQ(e.wage_for(-10, -1), -10);
  e.fear[2] = 255;
  EXPECT_EQ(e.wage_for(0, 2), (128 - 255) / 4);
}

}  // namespace
}  // namespace vyr::core
