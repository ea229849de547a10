// Like, fear and the payrolls, and how incidents move the city's attitudes.
#include <gtest/gtest.h>

#include "core/orders/incident.h"
#include "core/world/cell_ops.h"
#include "tests/core/economy/roster_fixture.h"

namespace vyr::core {
namespace {

// The expected values fit (like - fear + 256) / 2: like 0 with fear 255 gives 0, and like 255 with
// fear 0 gives 255. Gang 4 lies past the four-entry arrays, so it gets the neutral 128 without an
// array read.
TEST(Attitudes, DispositionAndClampedBytes) {
  Entity e;
  e.like[0] = 0;
  e.fear[0] = 255;
  EXPECT_EQ(e.disposition(0), 0);
  e.like[0] = 255;
  e.fear[0] = 0;
  EXPECT_EQ(e.disposition(0), 255);
  EXPECT_EQ(e.disposition(4), 128);
  // Changes stop at the byte's limits: 255 + 10 stays 255, where plain byte arithmetic would wrap
  // to 9, and a change of -300 ends at 0.
  e.add_like(0, 10);
  EXPECT_EQ(e.like[0], 255);
  e.add_fear(1, -300);
  EXPECT_EQ(e.fear[1], 0);
  e.add_like(4, 5);  // no gang: nothing
  EXPECT_EQ(e.like, (std::array<std::uint8_t, 4>{255, 128, 128, 128}));
}

// Like 100 and fear 90 are not enough by themselves; bit 1 of payroll_bits (0x2, for gang 1) tips
// the answer. After that the member's own state undoes it, and notoriety goes back to 0 before
// captive_flag is set so that the last refusal has a single cause.
TEST(Attitudes, LoyaltyTestAddsThePayrollAndFailsForAHeldMember) {
  Entity person;
  Entity member;
  member.gang = 1;
  person.like[1] = 100;
  person.fear[1] = 90;
  EXPECT_FALSE(person.loyal_to_gang(member));
  person.payroll_bits = 0x2;
  EXPECT_TRUE(person.loyal_to_gang(member));
  member.notoriety = 60;
  EXPECT_FALSE(person.loyal_to_gang(member));
  member.notoriety = 0;
  member.captive_flag = 1;
  EXPECT_FALSE(person.loyal_to_gang(member));
}

// Two conditions must hold together: the vehicle category and a tag whose top byte is 0xFB. Each
// false case breaks just one of them, which is why the tag is restored before the category
// changes.
TEST(Attitudes, SyntheticAmbientCarsByTheirSerial) {
  Entity car;
  car.category = kCategoryVehicle;
  car.tag = 0xFB000012u;
  EXPECT_TRUE(is_synthetic_ambient_car(car));
  car.tag = 0xFA000012u;
  EXPECT_FALSE(is_synthetic_ambient_car(car));
  car.tag = 0xFB000012u;
  car.category = kCategoryPerson;
  EXPECT_FALSE(is_synthetic_ambient_car(car));
}

// add_to_payroll takes a 0-based index but records a 1-based id, so index 1 becomes payee 2. Gang
// 1 owns bit 1 of payroll_bits, hence 0x2. Mind the direction of like: the bribe lowers it, from
// 200 to 100, and leaving the payroll raises it.
TEST(Payroll, ABribeRecordsItsPriceAndHalvesTheLike) {
  std::vector<Entity> store(3);
  store[0].gang = 1;
  store[1].like[1] = 200;
  store[1].fear[1] = 100;
  ASSERT_TRUE(store[0].add_to_payroll(1, store));
  ASSERT_EQ(store[0].payroll.size(), 1u);
  EXPECT_EQ(store[0].payroll[0].payee, 2u);
  EXPECT_EQ(store[0].payroll[0].price, 139);
  EXPECT_EQ(store[1].like[1], 100);
  EXPECT_EQ(store[1].payroll_bits, 0x2);
  EXPECT_FALSE(store[0].add_to_payroll(1, store)) << "already on it";
  EXPECT_FALSE(store[0].add_to_payroll(0, store)) << "not himself";
  // Index 3 is one past the three entities in the store and is refused.
  EXPECT_FALSE(store[0].add_to_payroll(3, store));

  // A fresh value of 50 shows that removal scales the current like instead of restoring the one
  // from before the bribe. Here it grows fourfold to 200, while the half-paid payee dropped in the
  // next test only doubles. The gang's bit is cleared too, and a second removal finds no entry.
  store[1].like[1] = 50;
  ASSERT_TRUE(store[0].remove_from_payroll(1, store));
  EXPECT_EQ(store[1].like[1], 200);
  EXPECT_EQ(store[1].payroll_bits, 0);
  EXPECT_FALSE(store[0].remove_from_payroll(1, store));
}

// The results fit cuts made from the end of the list until the sum fits the budget. With 300 due
// and a budget of 150, halving the third entry leaves 250, halving the second leaves 200, and
// dropping the third leaves 150. The first payee gets 100 and the second 50, giving flags 0 and 1.
TEST(Payroll, TheBudgetPaysInFullThenByHalvesThenDrops) {
  struct Case {
    std::int64_t budget;
    std::int64_t paid;
    std::vector<std::uint8_t> flags;  // of the entries left
  };
  for (const Case& c : {Case{250, 250, {0, 0, 1}}, Case{150, 150, {0, 1}}, Case{1000, 300, {0, 0, 0}}}) {
    std::vector<Entity> store(4);
    store[0].gang = 0;
    for (std::uint32_t k = 1; k <= 3; ++k) {
      store[k].like[0] = 40;
      store[k].fear[0] = 40;
      store[k].payroll_bits = 1;
      store[0].payroll.push_back({k + 1, 100, 0});
    }
    EXPECT_EQ(store[0].pay_payroll(c.budget, store), c.paid) << c.budget;
    ASSERT_EQ(store[0].payroll.size(), c.flags.size()) << c.budget;
    for (std::size_t k = 0; k < c.flags.size(); ++k) EXPECT_EQ(store[0].payroll[k].flag, c.flags[k]) << c.budget;
    if (c.budget == 150) {
      EXPECT_EQ(store[3].payroll_bits, 0) << "the dropped payee leaves the payroll";
      EXPECT_EQ(store[3].like[0], 120) << "half-paid (x1.5), then dropped (x2)";
    }
  }
}

TEST(Payroll, ATurnedPayeeLeavesAndRaisesThePenalty) {
  std::vector<Entity> store(3);
  store[0].gang = 2;
  store[1].like[2] = 255;
  store[1].fear[2] = 100;
  store[2].like[2] = 100;
  store[2].fear[2] = 100;
  // The entries are settled in list order, so the penalty from the first payee reaches the second:
  // fear 100 - 32 = 68. Payee 9 matches no entity in a store of three, and his entry goes without
  // payment. Only payee 3 is paid, which makes the 60.
  store[0].payroll = {{2, 60, 0}, {3, 60, 0}, {9, 60, 0}};
  EXPECT_EQ(store[0].pay_payroll(1000, store), 60);
  ASSERT_EQ(store[0].payroll.size(), 1u);
  EXPECT_EQ(store[0].payroll[0].payee, 3u);
  EXPECT_EQ(store[2].fear[2], 68) << "the second payee feels the penalty of 32";
}

// An incident of the kind at (3, 3), struck at the person (0 none).
IncidentParty party_of(int kind, std::uint32_t person = 0) {
  IncidentParty party;
  party.code = kind;
  party.x = 3;
  party.y = 3;
  party.person_id = static_cast<std::int32_t>(person);
  return party;
}

// A roster world that can be struck by incidents. The environment holds pointers into w, so a test
// can change the world between two calls and the next call sees it; the environment must not
// outlive this object.
struct ImpactWorld : test::RosterWorld {
  ImpactEnv env() {
    ImpactEnv e;
    e.map = w.city_map();
    e.entities = &w.entities;
    e.gangs = &w.gangs;
    e.justice = &w.justice;
    e.city_hall = &w.city_hall;
    e.chief = &w.city_values.chief;
    e.fbi = &w.city_values.fbi;
    e.incident_stations = &w.incident_stations;
    return e;
  }
  // The party comes by value, so a caller can reuse its own copy for another call whatever happens
  // to this one.
  void apply(int gang, int magnitude, IncidentParty party, bool near = false) {
    ImpactEnv e = env();
    IncidentImpact::apply(e, gang, magnitude, party, near);
  }
};

// One incident of magnitude 200 spreads unevenly: the chief gains 32, the officer, the victim and
// the mayor 16 each, and the judge nothing. The victim's fear is scaled, not raised by a fixed
// step: 128 x 120 / 100 = 153 after truncation.
TEST(IncidentImpact, OfficersHearOfAnAttackOnThePolice) {
  ImpactWorld t;
  const std::size_t victim = t.add(17);
  const std::size_t officer = t.add(18);
  const std::size_t judge = t.add(21);
  t.w.city_values.chief.like[1] = 100;
  IncidentParty party = party_of(17, t.id(victim));
  t.apply(1, 200, party);
  EXPECT_EQ(t.w.city_values.chief.like[1], 132);
  EXPECT_EQ(t.at(officer).like[1], 128 + 16);
  EXPECT_EQ(t.at(victim).like[1], 128 + 16);
  EXPECT_EQ(t.at(victim).fear[1], 128 * 120 / 100) << "the one struck fears the gang more";
  EXPECT_EQ(t.w.city_hall.mayor_like[1], 16) << "a new world's mayor starts from 0";
  EXPECT_EQ(t.at(judge).like[1], 128);
  // The second call is the same incident with the mayor's seat empty, so his value must stay at
  // the 16 left by the first.
  t.w.city_hall.mayor_sits = 0;
  t.apply(1, 200, party);
  EXPECT_EQ(t.w.city_hall.mayor_like[1], 16) << "no mayor in office";
}

TEST(IncidentImpact, KindTwentyThreeAndKindsOutOfRangeChangeNothing) {
  // Kinds 14 and 36 sit just outside the kinds 15 to 35 used by other tests here, while 23 lies
  // inside that range and still has no effect.
  for (const int kind : {23, 14, 36, 0}) {
    ImpactWorld t;
    const std::size_t p = t.add(18);
    IncidentParty party = party_of(kind, t.id(p));
    t.apply(0, 300, party);
    EXPECT_EQ(t.at(p).like, (std::array<std::uint8_t, 4>{128, 128, 128, 128})) << kind;
    EXPECT_EQ(t.at(p).fear, (std::array<std::uint8_t, 4>{128, 128, 128, 128})) << kind;
    EXPECT_EQ(t.w.city_values.chief.like[0], 0) << kind;
  }
}

TEST(IncidentImpact, ARaisedLikeStopsAt255) {
  ImpactWorld t;
  const std::size_t p = t.hire(2, 29);
  // Starting 5 below the top makes the rise overshoot, so a missing clamp would show as a small
  // wrapped value.
  t.at(p).like[0] = 250;
  IncidentParty party = party_of(28, t.id(p));
  t.apply(0, 200, party);
  EXPECT_EQ(t.at(p).like[0], 255);
}

TEST(IncidentImpact, TheAreaEffectReachesIndependentBusinessesAround) {
  // Incident at block (0, 0); gang 1 holds a cell in block (3, 0).
  const auto independent = [](Cell& c) {
    c.kind = 4;
    c.independent = 1;
  };
  // The near flag changes the result in the distant block alone; the cells in the incident's own
  // block get the same values on both passes.
  for (const bool near : {false, true}) {
    ImpactWorld t;
    CellMap& m = *t.w.city_map();
    Cell& far = *m.cell_at(16, 1);  // block 3: three blocks away
    independent(far);
    Cell& owned = *m.cell_at(1, 1);
    independent(owned);
    // The cell keeps independent = 1 but now has a gang, and that excludes it from resentment. It
    // also gives gang 1 its presence in the incident's block, which the chief's value for gang 1
    // depends on; gang 2 has none and stays at 0.
    set_cell_gang(m, owned, 1);
    // A building part in the incident block stands for its anchor.
    Cell& anchor = *m.cell_at(1, 3);
    independent(anchor);
    anchor.kind = 3;
    Cell& part = *m.cell_at(2, 3);
    part.kind = 3;
    make_building_part(part, 1, 3);
    Cell& holder_side = *m.cell_at(3, 1);
    independent(holder_side);
    holder_side.protector_gang = 0;
    set_cell_gang(m, *m.cell_at(18, 4), 1);  // presence of gang 1 in block 3 (an outer cell)

    IncidentParty party;
    party.code = 26;
    party.x = 2;
    party.y = 2;
    t.apply(0, 100, party, near);
    // Blocks are five cells wide, so x = 16 falls in block 3. Without the near flag the effect of
    // 8 reaches it, 128 + 8 = 136.
    EXPECT_EQ(far.resentment[0], near ? 128 : 136) << near;
    EXPECT_EQ(far.influence[1], near ? 128 : 136) << near;
    EXPECT_EQ(owned.resentment[0], 128) << "an owned cell gets no resentment";
    EXPECT_EQ(anchor.resentment[0], 128 + 8 + 8) << "itself and its part";
    EXPECT_EQ(holder_side.resentment[0], 128 + 48) << "its protector's own incident";
    EXPECT_EQ(t.w.city_values.chief.like[1], 4) << "gang 1 is present in the incident's block";
    EXPECT_EQ(t.w.city_values.chief.like[2], 0);
  }
}

// Kind 16 depends on whether the person is a listed witness in a case: the witness gains a flat 32
// fear, the stranger a tenth, 128 x 110 / 100 = 140.
TEST(IncidentImpact, OtherKindsOfTheFirstStep) {
  ImpactWorld t;
  const std::size_t witness = t.add(12);
  const std::size_t stranger = t.add(12);
  CrimeCase c;
  c.witnesses = {t.id(witness)};
  t.w.justice.cases.push_back(c);
  IncidentParty party = party_of(16, t.id(witness));
  t.apply(2, 100, party);
  EXPECT_EQ(t.at(witness).fear[2], 128 + 32);
  party.person_id = static_cast<std::int32_t>(t.id(stranger));
  t.apply(2, 100, party);
  EXPECT_EQ(t.at(stranger).fear[2], 128 * 110 / 100);

  // Kind 30: the other gang's hostility, never below 106.
  t.w.gangs[3].hostility[2] = 50;
  IncidentParty boss;
  boss.code = 30;
  boss.gang = 3;
  boss.x = 3;
  boss.y = 3;
  // Gang 2 acts and boss.gang names the other side, so the change lands in gang 3's hostility
  // toward 2, lifted from 50 to 106.
  t.apply(2, 100, boss);
  EXPECT_EQ(t.w.gangs[3].hostility[2], 106);

  // Kind 15: the cell's resentment.
  IncidentParty cell = party_of(15);
  t.apply(2, 100, cell);
  EXPECT_EQ(t.w.city_map()->cell_at(3, 3)->resentment[2], 128 + 48);
}

TEST(IncidentImpact, StationsAndTheirUnits) {
  ImpactWorld t;
  t.w.incident_stations.stations.resize(2);
  // The row packs one byte per gang, and 0x80 in each byte is the neutral 128.
  for (auto& s : t.w.incident_stations.stations) s.attitude_row = 0x80808080u;
  const std::size_t u0 = t.add(25);
  const std::size_t u1 = t.add(25);
  // Units refer to their person by store index, unlike the party and the cases, which use ids. The
  // second number is the station.
  t.w.incident_stations.units = {{static_cast<std::uint32_t>(u0), 0}, {static_cast<std::uint32_t>(u1), 1}};
  IncidentParty party = party_of(35);
  // The named station and its unit are left out; the other station and its unit gain 64 toward
  // gang 1.
  party.station = 0;
  t.apply(1, 100, party);
  EXPECT_EQ(t.w.incident_stations.stations[0].attitude(1), 128);
  EXPECT_EQ(t.w.incident_stations.stations[1].attitude(1), 128 + 64);
  EXPECT_EQ(t.w.incident_stations.stations[1].attitude(0), 128);
  EXPECT_EQ(t.at(u0).like[1], 128);
  EXPECT_EQ(t.at(u1).like[1], 128 + 64);
}

TEST(ProfessionalFee, TheOfficerOnACaseAgainstTheGangAsksItsWeight) {
  test::RosterWorld t;
  const std::size_t officer = t.add(18);
  const std::size_t suspect = t.hire(1, 29);
  CrimeCase c;
  c.jurisdiction = 0;
  c.evidence = 254;
  c.investigator = t.id(officer);
  c.suspects = {t.id(suspect)};
  // The higher fee needs the officer to be the investigator of a case with a suspect from the
  // asking gang.
  t.w.justice.cases.push_back(c);
  const Entity& o = t.at(officer);
  // d = 128: 2000 + 3000 x (128 + 254) / 510.
  EXPECT_EQ(o.professional_fee(t.id(officer), 1, &t.w.justice, nullptr, t.w.entities), 2000 + 3000 * 382 / 510);
  // Gang 2 has no suspect in the case, so the ordinary fee applies: 500 + 250 = 750 after
  // truncation.
  EXPECT_EQ(o.professional_fee(t.id(officer), 2, &t.w.justice, nullptr, t.w.entities), 500 + 128 * 500 / 255);
}

}  // namespace
}  // namespace vyr::core
