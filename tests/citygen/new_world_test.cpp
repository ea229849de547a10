/*
 * Checks city generation at two depths. Whole-city tests hand a set of tables to
 * `Tables::generate` and inspect the finished `GeneratedCity`, while step tests drive one stage on
 * a `BlankBuilder`, a `Steps` or a bare `PersonRolls`. Steps build on each other: layout, map,
 * business masters, street names, gangs, then headquarters. Many checks compare generator states
 * before and after a call, because the number of draws a step takes decides what later steps see
 * from the same generator. A change in draw order therefore fails tests here even when the values
 * still look plausible.
 */
#include "citygen/new_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "citygen/new_world_steps.h"
#include "core/law/police_force.h"
#include "core/movement/pavement_system.h"
#include "core/world/fnv.h"
#include "core/world/name_pool.h"
#include "core/world/person_names.h"
#include "core/world/weighted_table.h"
#include "data/tables/constants.h"
#include "data/tables/small_tables.h"
#include "tests/citygen/citygen_fixture.h"
#include "synth/temp_dir.h"

namespace vyr::core {
namespace {

// Fourteen groups of five names per list, with group and index spelled into each one, such as
// M3_2. The leading letter tells which list a name came from, and
// ForceMaleKeepsTheAppearanceRolledForAFemale relies on that.
data::NamePool two_group_names() {
  data::NamePool pool;
  for (int g = 0; g < 14; ++g) {
    data::NameGroup group;
    for (int i = 0; i < 5; ++i) {
      group.male_first.push_back("M" + std::to_string(g) + "_" + std::to_string(i));
      group.female_first.push_back("F" + std::to_string(g) + "_" + std::to_string(i));
      group.surnames.push_back("S" + std::to_string(g) + "_" + std::to_string(i));
    }
    pool.groups.push_back(group);
  }
  pool.nicknames = {"Ace", "Duke", "Lefty"};
  pool.ok = true;
  return pool;
}

// Male lists hold types 1 and 2 and female lists only type 3, so the low six bits of a look show
// which list it was rolled from.
AppearanceTables appearance_tables() {
  AppearanceTables t;
  for (int c = 0; c < 16; ++c) t.classes.push_back({{1, 2}, {3}});
  for (int k = 0; k < 4; ++k) t.looks.push_back({2, 3, 4, 5, 0});
  t.sprite_sets.push_back({{10, 11, 12}, {40}});
  return t;
}

// The inputs of one generation, with defaults a test can override before calling `generate`. The
// optional tables start unset, so a plain `Tables` exercises the fallbacks for absent tables.
struct Tables {
  data::EconomicModel economy;
  LocationTable locations = test::usable_locations();
  data::NamePool names = two_group_names();
  std::vector<std::string> avenues;
  std::vector<std::string> streets;
  std::optional<data::GameConstants> constants;
  std::optional<data::WeightedTable> char_generation;
  std::optional<std::vector<CrimeType>> crime;
  std::optional<data::IntGrid> suspicion;
  bool with_names = true;

  Tables() { economy.business_types = test::types_of(20, {}); }

  // Every call starts from an empty optional and changes nothing in the fixture, so one `Tables`
  // can generate repeatedly for comparison. An empty result means no city was made.
  std::optional<GeneratedCity> generate(const CityParams& p) const {
    std::optional<GeneratedCity> out;
    // An unset optional goes in as a null pointer; a set one is passed by the address of its
    // content, which lives as long as the fixture.
    populate_new_world(out, p, economy, locations, with_names ? &names : nullptr, avenues, streets,
                       constants ? &*constants : nullptr, char_generation ? &*char_generation : nullptr,
                       crime ? &*crime : nullptr, suspicion ? &*suspicion : nullptr);
    return out;
  }
};

// Sizes are in blocks, and a block is 5 by 5 cells, so the default map is 80 by 60 cells.
CityParams params(int w = 16, int h = 12, std::uint32_t seed = 5) {
  CityParams p;
  p.width = w;
  p.height = h;
  p.seed = seed;
  return p;
}

// A fingerprint of what the world takes over from a city.
std::uint64_t fingerprint(const GeneratedCity& c) {
  // Every value is chained into the running hash, so order counts as well as content: swapping two
  // persons changes the result. A field left out here can differ between two cities without the
  // comparison noticing.
  std::uint64_t h = kFnvBasis;
  // The parameter widens each value to 64 bits, so every field adds eight bytes whatever its own
  // size.
  const auto mix = [&](std::uint64_t v) { h = fnv1a_bytes(&v, sizeof v, h); };
  // The closing 0xFFFF cannot be a character, since those are at most 255. It marks the end of a
  // string, so "ab","c" and "a","bc" hash differently.
  const auto mix_text = [&](const std::string& s) {
    for (char ch : s) mix(static_cast<unsigned char>(ch));
    mix(0xFFFF);
  };
  // Signed fields such as `owner_gang` need the cast, because brace initialisation rejects a
  // signed to unsigned conversion. An owner of -1 enters as all ones.
  for (const Cell& x : c.map.cells) {
    for (std::uint64_t v : {std::uint64_t{x.kind}, std::uint64_t{x.part_kind}, std::uint64_t{x.sub_kind},
                            std::uint64_t{x.site_class}, std::uint64_t{x.level}, std::uint64_t{x.location},
                            std::uint64_t{x.business_row}, std::uint64_t{x.business_param},
                            static_cast<std::uint64_t>(x.owner_gang), std::uint64_t{x.protector_gang},
                            std::uint64_t{x.protection_level}, std::uint64_t{x.independent}, std::uint64_t{x.manager_id},
                            std::uint64_t{x.has_premises}, std::uint64_t{x.premises.pct},
                            std::uint64_t{x.premises.claim_code}, std::uint64_t{x.anchor_x}})
      mix(v);
    // Three bytes share one value without overlapping: influence 96, resentment 159 and control 82
    // become 0x529F60.
    for (std::size_t g = 0; g < 4; ++g) mix(x.influence[g] | x.resentment[g] << 8 | x.control[g] << 16);
    for (std::uint16_t l : x.layers) mix(l);
  }
  for (const GangRecord& g : c.gangs) {
    mix_text(g.name);
    // `hq_y` is narrowed to 32 unsigned bits first; a negative value would otherwise sign-extend
    // and overwrite the `hq_x` half.
    mix(static_cast<std::uint64_t>(g.hq_x) << 32 | static_cast<std::uint32_t>(g.hq_y));
    for (std::size_t j = 0; j < 4; ++j) mix(g.hostility[j] | g.stance[j] << 8 | g.stance_weight[j] << 16);
    for (std::uint8_t b : g.ai_profile.bytes()) mix(b);
  }
  for (const Entity& e : c.persons) {
    for (std::uint64_t v : {std::uint64_t{e.tag}, std::uint64_t{e.category}, std::uint64_t{e.subtype},
                            static_cast<std::uint64_t>(e.gang), std::uint64_t{e.x}, std::uint64_t{e.y},
                            std::uint64_t{e.motion}, std::uint64_t{e.look}, std::uint64_t{e.ability_bytes},
                            std::uint64_t{e.wage}, std::uint64_t{e.first_name_index}, std::uint64_t{e.last_name_index},
                            std::uint64_t{e.nickname_index}, std::uint64_t{e.loyalty_level}, std::uint64_t{e.commander}})
      mix(v);
    for (std::size_t g = 0; g < 4; ++g) mix(e.like[g] | e.fear[g] << 8 | e.loyalty[g] << 16);
    for (std::uint8_t s : e.stats) mix(s);
    mix_text(e.team_name);
  }
  for (const std::string& s : c.avenue_names) mix_text(s);
  for (const std::string& s : c.street_names) mix_text(s);
  for (const auto& t : c.digest.site_rows) mix(static_cast<std::uint32_t>(t.demand));
  mix(static_cast<std::uint32_t>(c.site_count));
  mix(c.police_diligence);
  return h;
}

// Gang g's own people have class 6 + g, so gang 1 is class 7. Testing the gang alone would also
// pick up the business managers, who carry a gang but class 15. The result keeps generation order,
// which the population tests index into, and its pointers reach into `c.persons`, so the city must
// outlive them.
std::vector<const Entity*> of_gang(const GeneratedCity& c, int g) {
  std::vector<const Entity*> out;
  for (const Entity& e : c.persons)
    if (e.gang == g && e.entity_class == 6 + g) out.push_back(&e);
  return out;
}

// --- entry ------------------------------------------------------------------

TEST(NewWorld, SizesOutsideTheBuilderRangeLeaveNoCity) {
  // 11 is one below the smallest side and 129 one above the largest, tried on different axes. 12
  // by 12 is the smallest city accepted.
  const Tables t;
  EXPECT_FALSE(t.generate(params(11, 40)).has_value());
  EXPECT_FALSE(t.generate(params(40, 129)).has_value());
  std::optional<GeneratedCity> city = t.generate(params(12, 12));
  ASSERT_TRUE(city.has_value());
  EXPECT_EQ(city->map.blocks_w, 12u);
  GeneratedCity::reset(city);
  EXPECT_FALSE(city.has_value());
}

TEST(NewWorld, TwoRunsGiveTheSameCity) {
  Tables t;
  t.avenues = {"Elm", "Oak"};
  t.streets = {"First"};
  CityParams p = params(20, 16, 31);
  p.appearance_tables = nullptr;
  const auto a = t.generate(p);
  const auto b = t.generate(p);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(fingerprint(*a), fingerprint(*b));
  p.seed = 32;
  // The new city is a temporary that lives until the end of this full expression, long enough to
  // be hashed.
  EXPECT_NE(fingerprint(*a), fingerprint(*t.generate(p)));
}

TEST(NewWorld, SeedZeroSharesThePersonAndPoliceGeneratorsOfSeedOne) {
  // The person and police generators start from seed 1 for a seed of 0;
  // only the builder's detail generator sees the 0 itself.
  const Tables t;
  const auto zero = t.generate(params(40, 32, 0));
  const auto one = t.generate(params(40, 32, 1));
  ASSERT_TRUE(zero && one);
  // Boss names and look class stand for the person generator's output, and the officers' likes
  // below for the police generator's.
  const auto bosses = [](const GeneratedCity& c) {
    std::vector<std::array<int, 3>> out;
    for (const Entity& e : c.persons)
      if (e.subtype == 31) out.push_back({e.first_name_index, e.last_name_index, e.look_class});
    return out;
  };
  EXPECT_EQ(bosses(*zero), bosses(*one));
  const auto police_likes = [](const GeneratedCity& c) {
    std::vector<std::array<std::uint8_t, 4>> out;
    for (const Entity& e : c.persons)
      if (e.subtype == 17) out.push_back(e.like);
    return out;
  };
  // Two empty lists would compare equal, so the next check means something only if there are
  // officers.
  ASSERT_FALSE(police_likes(*one).empty());
  EXPECT_EQ(police_likes(*zero), police_likes(*one));
  // The builder's detail generator still starts from different seeds, so the cities as a whole
  // must differ.
  EXPECT_NE(fingerprint(*zero), fingerprint(*one));
}

TEST(NewWorld, RivalAndCrewCountsAreClamped) {
  const Tables t;
  struct Case {
    int rivals, crew;
    std::size_t gangs, per_gang;
  };
  // Rivals clamp to 1 to 3 and the human gang is added: 0 gives 2 gangs and 7 gives 4. Crew clamps
  // to 2 to 50, yet a crew of 2 still yields 3 people, as the boss, the lieutenant and the second
  // are all made.
  for (const Case c : {Case{0, 1, 2, 3}, Case{7, 60, 4, 50}, Case{2, 6, 3, 6}}) {
    CityParams p = params();
    p.rival_count = c.rivals;
    p.crew_size = c.crew;
    const auto city = t.generate(p);
    ASSERT_TRUE(city);
    EXPECT_EQ(city->gangs.size(), c.gangs) << c.rivals;
    for (std::size_t g = 0; g < c.gangs; ++g) EXPECT_EQ(of_gang(*city, static_cast<int>(g)).size(), c.per_gang);
    EXPECT_EQ(city->setup.crew_size, std::clamp(c.crew, 2, 50));
    EXPECT_EQ(city->setup.last_crew_index, std::clamp(c.crew, 2, 50) - 1);
  }
}

TEST(NewWorld, SetupRecordFollowsTheParametersAndConstants) {
  Tables t;
  CityParams p = params();
  p.opponents_ai = 9;
  p.economy_band = 2;
  auto city = t.generate(p);
  ASSERT_TRUE(city);
  // The requested 9 is above the highest level and is stored as 3.
  EXPECT_EQ(city->setup.opponents_ai, 3);
  EXPECT_EQ(city->setup.economy_band, 2);
  EXPECT_EQ(city->setup.neutral_gang, 1);
  EXPECT_EQ(city->setup.succession_floor, 3);
  EXPECT_EQ(city->setup.strict_rules, 1);
  // With no constants table in either run, this switch alone moves the neutral gang from 1 to -1
  // and turns the strict rules off.
  p.before_v88 = true;
  city = t.generate(p);
  EXPECT_EQ(city->setup.neutral_gang, -1);
  EXPECT_EQ(city->setup.strict_rules, 0);
}

TEST(NewWorld, DigestTakesPlacedCountsThenOpeningPricesWithinTheirBand) {
  Tables t;
  // Twelve types with a price band of 1000 to 5000 come first and four with a `cc` of 0 are
  // appended, so digest rows 0 to 11 must stay in the band and rows 12 to 15 follow the other
  // rule.
  t.economy.business_types = test::types_of(12, {.group = 0, .cc = 3000, .cc_max = 5000});
  for (auto& b : t.economy.business_types) b.cc_min = 1000;
  auto more = test::types_of(4, {.group = 2, .cc = 0});
  t.economy.business_types.insert(t.economy.business_types.end(), more.begin(), more.end());
  const auto city = t.generate(params(20, 16, 4));
  ASSERT_TRUE(city);
  const auto& rows = city->digest.site_rows;
  ASSERT_EQ(rows.size(), 16u);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_GE(rows[i].demand, 1000) << i;
    EXPECT_LE(rows[i].demand, 5000) << i;
  }
  // A row without a cap of its own takes what the layout placed of it.
  for (std::size_t i = 12; i < 16; ++i) EXPECT_EQ(rows[i].demand, rows[i].saturation) << i;
  EXPECT_GE(city->site_count, 0);
}

TEST(NewWorld, MapAndBusinessMastersFromTheLayout) {
  const Tables t;
  const CityParams p = params(16, 12, 6);
  // Works on the builder directly so that the map can be examined before and after the masters are
  // seeded. `build_map` needs the generated layout, and the seeding needs the cells of the map.
  CityBuilder b(p, t.economy, &t.locations, nullptr);
  ASSERT_TRUE(b.generate());
  build_map(b);
  const CellMap& map = b.city.map;
  ASSERT_EQ(map.blocks_w, 16u);
  for (const Cell& c : map.cells) {
    ASSERT_FALSE(c.layers.empty());
    // Dividing by 5 turns a cell position into its block: cell (13, 7) lies in block (2, 1) and
    // takes that block's land value.
    EXPECT_EQ(c.level, b.block_at(c.x / 5, c.y / 5).land_value);
  }
  EXPECT_EQ(map.map_values[0], b.city.avenue_columns[0]);
  EXPECT_EQ(map.river_band_top, 5 * b.city.river_top);
  // Taken after `build_map`, so the difference below counts only the draws of the seeding, which
  // are eight per master.
  const std::uint32_t before = b.detail_rng.state();
  seed_business_masters(b);
  ASSERT_GT(b.city.business_masters, 0);
  EXPECT_EQ(test::steps_between(before, b.detail_rng.state()), 8 * b.city.business_masters);
  for (const Cell& c : map.cells) {
    // A cell with an anchor is part of a building that another cell stands for, so it is not a
    // master even when its kind matches.
    const bool master = (c.kind == 3 || c.kind == 5 || c.kind == 9) && !c.has_anchor();
    if (!master) continue;
    EXPECT_EQ(c.independent, 1);
    for (std::size_t g = 0; g < 4; ++g) {
      EXPECT_GE(c.influence[g], 96);
      EXPECT_LE(c.resentment[g], 159);
      // The sum is kept as a byte and wraps: 96 + 145 - 159 gives 82, while 200 + 145 - 80 is 265
      // and gives 9.
      EXPECT_EQ(c.control[g], static_cast<std::uint8_t>(c.influence[g] + 145 - c.resentment[g]));
    }
  }
}

TEST(NewWorld, RiverBandKeepsItsRowsOnTallMaps) {
  test::BlankBuilder b({}, false, 12, 128);
  b->city.has_river = 1;
  // Block row 60 begins at cell row 300 and block row 61 ends at 61 * 5 + 4 = 309. Both exceed
  // 255, so a band stored in bytes would fail here (300 would read back as 44).
  b->city.river_top = 60;
  b->city.river_bottom = 61;
  build_map(*b);
  EXPECT_EQ(b->city.map.river_band_top, 300);
  EXPECT_EQ(b->city.map.river_band_bottom, 309);
  test::BlankBuilder dry({}, false, 12, 12);
  dry->city.river_bottom = 7;
  build_map(*dry);
  EXPECT_EQ(dry->city.map.river_band_bottom, 7);  // without a river the value itself
}

// --- street names -------------------------------------------------------------

TEST(StreetNames, TableKeepsExactlyItsNonEmptyLines) {
  test::TempDir dir;
  // Each line tries one rule: spaces and carriage returns are cut from the end, leading spaces and
  // a trailing tab stay, lines left empty are dropped, and the last line counts without a line
  // break.
  dir.write("Data/street.ver", std::string_view("Elm \r\n\r\n  Oak\r\nPine\t\r\n \r\nAsh  \r\r\nLast"));
  // The existing entry shows that `read_street_file` appends to the list it is given.
  std::vector<std::string> names{"kept"};
  EXPECT_TRUE(read_street_file(dir.path().string() + "/Data", kAvenueTableId, "Data\\street.ver", names));
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "Elm", "  Oak", "Pine\t", "Ash", "Last"}));

  std::vector<std::string> avenues{"x"}, streets{"y"};
  // Only one of the two tables is in the directory, so the result is false, though the avenues are
  // still loaded. The old entries "x" and "y" are gone: unlike the single-file reader, this call
  // replaces the lists.
  EXPECT_FALSE(read_street_tables(dir.path().string() + "/Data", avenues, streets));
  EXPECT_EQ(avenues.size(), 5u);
  EXPECT_TRUE(streets.empty());
}

TEST(StreetNames, WithoutTablesLinesAreNumberedAndAvenueEdgesRepeat) {
  test::BlankBuilder b({}, false, 40, 32);
  b->city.avenue_columns = {7, 40, -1, -1};
  b->city.avenue_rows = {3, -1, -1, -1};
  const std::uint32_t before = b->layout_rng.state();
  name_streets(*b, {}, {});
  EXPECT_EQ(b->layout_rng.state(), before);
  // 40 blocks are bounded by 41 lines and 32 by 33, hence one more name than blocks on each axis.
  ASSERT_EQ(b->city.avenue_names.size(), 41u);
  ASSERT_EQ(b->city.street_names.size(), 33u);
  EXPECT_EQ(b->city.avenue_names[0], "AVENUE 0");
  EXPECT_EQ(b->city.avenue_names[8], "AVENUE 7");
  EXPECT_EQ(b->city.avenue_names[40], "AVENUE 40");  // an avenue at W has no second edge
  EXPECT_EQ(b->city.street_names[4], "STREET 3");
  EXPECT_EQ(b->city.street_names[32], "STREET 32");
}

TEST(StreetNames, TablesTakeOneDrawPerLine) {
  test::BlankBuilder b({}, false, 40, 32);
  const std::uint32_t before = b->layout_rng.state();
  name_streets(*b, {"A", "B", "C"}, {"Only"});
  // 41 avenue lines and 33 street lines make 74 draws. The one-name street list costs its draws
  // too; skipping them would shift every later number from the layout generator.
  EXPECT_EQ(test::steps_between(before, b->layout_rng.state()), 40 + 32 + 2);
  for (const std::string& s : b->city.street_names) EXPECT_EQ(s, "Only");
}

// --- gangs and headquarters ----------------------------------------------------

TEST(Gangs, HostilityFromTempers) {
  struct Case {
    std::int32_t sum;
    std::uint8_t value, stance, weight;
  };
  // For sums from 0 to 252 these cases follow the number of whole 63s, k: the value is 122 + 33k
  // and the weight 2 + 5k. A sum of 176 holds two, giving 188 and 12. Outside that range, -1
  // behaves like 0, while 317 gives 106 with the stance and weight of 0.
  for (const Case c : {Case{126 + 191, 106, 1, 2}, Case{252, 254, 4, 22}, Case{-1, 122, 1, 2}, Case{126 + 63, 221, 3, 17},
                       Case{126 + 50, 188, 2, 12}, Case{63, 155, 1, 7}, Case{0, 122, 1, 2}}) {
    const Hostility h = hostility_from(c.sum);
    EXPECT_EQ(h.value, c.value) << c.sum;
    EXPECT_EQ(h.stance, c.stance) << c.sum;
    EXPECT_EQ(h.weight, c.weight) << c.sum;
  }
}

// Brings a world to the point just before headquarters are placed, so a test can alter the map,
// parameters or tables and then run that step alone. The builder takes addresses inside `tables`
// and `w` is made from the builder, so the declaration order matters: members are destroyed in
// reverse, users before what they use.
struct Steps {
  Tables tables;
  CityParams p;
  std::unique_ptr<CityBuilder> builder;
  std::unique_ptr<NewWorld> w;

  explicit Steps(CityParams params_in) : p(params_in) {
    builder = std::make_unique<CityBuilder>(p, tables.economy, &tables.locations, &tables.names);
    // A fatal assertion cannot be used in a constructor, so a failure is recorded here and the
    // following steps still run.
    EXPECT_TRUE(builder->generate());
    build_map(*builder);
    seed_business_masters(*builder);
    name_streets(*builder, {}, {});
    w = std::make_unique<NewWorld>(NewWorld{*builder, p});
    // `make_gangs` reads the count from the world, so it has to be set first. One rival gives 2
    // gangs.
    w->gang_count = std::clamp(p.rival_count, 1, 3) + 1;
    make_gangs(*w);
  }
};

TEST(Gangs, MissingGangsGetTheFixedValues) {
  CityParams p = params();
  p.rival_count = 1;
  Steps s(p);
  const auto& gangs = s.builder->city.gangs;
  ASSERT_EQ(gangs.size(), 2u);
  EXPECT_EQ(gangs[0].ai_profile.mood, 126);
  // With one rival, slots 2 and 3 have no gang behind them. Gang 0 holds there what
  // `hostility_from` gives for 252, and gang 1 what it gives for 0.
  for (std::size_t j = 2; j < 4; ++j) {
    EXPECT_EQ(gangs[0].hostility[j], 254);
    EXPECT_EQ(gangs[0].stance_weight[j], 22);
    EXPECT_EQ(gangs[1].hostility[j], 122);
    EXPECT_EQ(gangs[1].hostility_start[j], 122);
  }
  // Level 1 takes one of the rows 8 to 15.
  EXPECT_NE(std::find(kAiProfiles.begin() + 8, kAiProfiles.begin() + 16, gangs[1].ai_profile.bytes()),
            kAiProfiles.begin() + 16);
  EXPECT_EQ(gangs[1].reserve, p.starting_cash / 2);
}

TEST(Headquarters, EachGangTakesItsOwnQuarter) {
  Steps s(params(40, 32, 1));
  place_headquarters(*s.w);
  std::set<int> quarters;
  const auto& gangs = s.builder->city.gangs;
  ASSERT_EQ(gangs.size(), 4u);
  for (std::size_t o = 0; o < gangs.size(); ++o) {
    ASSERT_GE(gangs[o].hq_x, 0) << o;
    // Numbers the quarter from the block position: 1 for the right half (x from 20) plus 2 for the
    // lower half (y from 16), on a map of 40 by 32 blocks.
    const int k = (gangs[o].hq_x / 5 >= 20 ? 1 : 0) + (gangs[o].hq_y / 5 >= 16 ? 2 : 0);
    // The mask wraps the unsigned difference into 0 to 3: with a rotation of 1, gang 0 lands in
    // quarter 3 and gang 1 in quarter 0.
    EXPECT_EQ(k, static_cast<int>((o - s.w->quarter_rotation) & 3u)) << o;
    quarters.insert(k);
    const Cell* host = s.builder->city.map.cell_at(gangs[o].hq_x, gangs[o].hq_y);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->has_premises, 0u);
    EXPECT_EQ(host->premises.owner_gang, static_cast<std::int8_t>(o));
    EXPECT_EQ(host->premises.claim_code, 255) << "no crime table";
    // A headquarters involves two cells: the host carrying the premises record and the site its
    // link points to. Both must name the gang, or ownership would depend on which one is asked.
    const Cell* site = s.builder->city.map.cell_at(host->premises.link_x, host->premises.link_y);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->owner_gang, static_cast<std::int8_t>(o));
    EXPECT_EQ(site->protector_gang, o);
  }
  EXPECT_EQ(quarters.size(), 4u);
}

TEST(Headquarters, OpponentsZeroDrawNoLayoutNumbers) {
  for (int ai : {0, 1}) {
    CityParams p = params(40, 32, 3);
    p.opponents_ai = ai;
    Steps s(p);
    const std::uint32_t before = s.builder->layout_rng.state();
    place_headquarters(*s.w);
    // Compares two truth values: the state may stay unchanged only at level 0, and must move at
    // level 1.
    EXPECT_EQ(s.builder->layout_rng.state() == before, ai == 0) << ai;
  }
}

TEST(Headquarters, PointSearchEndsOnAMapWithoutPavements) {
  CityParams p = params(12, 12, 2);
  p.opponents_ai = 2;
  Steps s(p);
  // Without road flags no cell has a pavement, so every try of the point search fails. This has to
  // happen after `Steps` has built the map and before the placement.
  for (Cell& c : s.builder->city.map.cells) c.road_flags = 0;
  const std::uint32_t before = s.builder->layout_rng.state();
  place_headquarters(*s.w);
  // One round of 50 tries per gang at R = 50 (2R already covers the 60
  // cells both ways), two or three draws a try.
  const int draws = test::steps_between(before, s.builder->layout_rng.state());
  EXPECT_GE(draws, 4 * 50 * 2);
  EXPECT_LE(draws, 4 * 50 * 3);
  // Running out of tries still leaves each gang with a headquarters.
  for (const GangRecord& g : s.builder->city.gangs) EXPECT_GE(g.hq_x, 0);
}

TEST(Headquarters, ProtectionByteFromCrimeAndSuspicion) {
  CityParams p = params(40, 32, 1);
  Steps s(p);
  std::vector<CrimeType> crime(45);
  // 0x107 is 263, whose low byte is 7; four times that is the claim code of 28 expected below.
  crime[44].values[3] = 0x107;  // taken as a byte: 7
  data::IntGrid grid;
  grid.rows.assign(200, std::vector<std::int32_t>(15, 0));
  // Both tables are null after `Steps`, which gives the claim code 255 seen in the quarter test.
  // They must be set before the placement, and the locals must live until it returns.
  s.w->crime = &crime;
  s.w->suspicion = &grid;
  place_headquarters(*s.w);
  for (const GangRecord& g : s.builder->city.gangs) {
    const Cell* host = s.builder->city.map.cell_at(g.hq_x, g.hq_y);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->premises.claim_code, 28);  // 4c when the grid gives 0
    EXPECT_GE(host->premises.pct, 80);
    EXPECT_LE(host->premises.pct, 120);
  }
}

TEST(Headquarters, FreeCellSearchWalksOutwardAndSkipsVisited) {
  test::BlankBuilder b({}, false, 12, 12);
  build_map(*b);
  CellMap& map = b->city.map;
  std::vector<std::uint8_t> visited(60 * 60, 0);
  const FreeCellSearch s{&map, &visited, 60, 60};
  std::int32_t x = -1, y = -1;
  // The blank map has no building cell at all, so the search covers it, finds nothing and reports
  // false.
  EXPECT_FALSE(new_world_find_free_cell(s, 30, 30, x, y));
  map.cell_at(59, 59)->kind = 9;
  map.cell_at(30, 33)->kind = 3;
  // The nearest candidate, (31, 31), is ruled out by its anchor, leaving (30, 33) at distance 3
  // ahead of the far corner.
  map.cell_at(31, 31)->kind = 3;
  map.cell_at(31, 31)->anchor_x = 0;  // part of a building
  ASSERT_TRUE(new_world_find_free_cell(s, 30, 30, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(30, 33));
  // The visited list is row by row, y * 60 + x, so this marks (30, 33) and the search must carry
  // on to (59, 59).
  visited[33 * 60 + 30] = 1;
  ASSERT_TRUE(new_world_find_free_cell(s, 30, 30, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(59, 59));
  ASSERT_TRUE(new_world_find_free_cell(s, 60, 60, x, y));  // from off the map
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(59, 59));
}

TEST(Headquarters, EntrancesByLocation) {
  // The build reads the walkers' door table.
  const auto door = [](std::uint32_t id, int side) {
    return graphic_door_sides(id)[static_cast<std::size_t>(side)] != PavementSystem::kNoDoor;
  };
  EXPECT_TRUE(door(0, 2));
  EXPECT_FALSE(door(60, 0));
  EXPECT_FALSE(door(308, 0));
  EXPECT_TRUE(door(263, 3));
  EXPECT_FALSE(door(263, 1));
  // A road flag alone is not enough for a pavement; the shape decides too, as 41 has one and 33
  // does not.
  Cell road;
  road.road_flags = 1;
  road.shape = 41;
  EXPECT_TRUE(has_pavement(road));
  road.shape = 33;
  EXPECT_FALSE(has_pavement(road));
}

// --- person rolls -------------------------------------------------------------

data::NamePool one_name_pool() {
  data::NamePool pool;
  // One male first name, no female ones and one surname: the smallest pool that shows both an
  // empty list and a name grid that is full after one pick.
  pool.groups.push_back({{"Sal"}, {}, {"Vance"}});
  return pool;
}

TEST(PersonRolls, NameSlotsGiveEachPairOnceUntilTheGridFills) {
  const data::NamePool pool = one_name_pool();
  NameSlots slots(&pool);
  Msvc1998Rng rng(9);
  // Preset to 7 so that the zeros expected later prove the slot was written.
  std::uint8_t f = 7, l = 7;
  EXPECT_FALSE(slots.pick_free_slot(0, true, rng, f, l));  // no female names
  // The generator's state equals its seed until the first draw, so 9 shows that an empty list is
  // refused without drawing.
  EXPECT_EQ(rng.state(), 9u);
  EXPECT_FALSE(slots.pick_free_slot(1, false, rng, f, l));
  // The only pair is used up by the first pick; the later ones must still succeed and repeat it.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(slots.pick_free_slot(0, false, rng, f, l));
    EXPECT_EQ(f, 0);
    EXPECT_EQ(l, 0);
  }

  data::NamePool wide;
  wide.groups.push_back({{"A", "B", "C"}, {}, {"X", "Y"}});
  NameSlots six(&wide);
  std::set<std::pair<int, int>> seen;
  // Three first names and two surnames make six pairs, so six picks must return each pair exactly
  // once.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(six.pick_free_slot(0, false, rng, f, l));
    seen.insert({f, l});
  }
  EXPECT_EQ(seen.size(), 6u);

  // Long lists take no room for the pairs not given.
  data::NamePool huge;
  // 60000 by 60000 is 3.6 billion pairs; even one byte for each would take 3.6 GB.
  huge.groups.push_back({std::vector<std::string>(60000, "A"), {}, std::vector<std::string>(60000, "Z")});
  NameSlots sparse(&huge);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(sparse.pick_free_slot(0, false, rng, f, l));
}

TEST(PersonRolls, BossNameFallsBackWithoutDrawing) {
  Msvc1998Rng rng(3);
  std::string name, last;
  // Without a pool a fixed name is used and the generator does not move. With one, the pick takes
  // three draws.
  pick_boss_name(name, nullptr, rng, false, &last);
  EXPECT_EQ(name, "Tony Moretti");
  EXPECT_EQ(last, "Moretti");
  EXPECT_EQ(rng.state(), 3u);
  const data::NamePool pool = one_name_pool();
  pick_boss_name(name, &pool, rng, true, &last);
  EXPECT_EQ(name, "Sal Vance");  // male names for a female boss when the group has no others
  EXPECT_EQ(test::steps_between(3, rng.state()), 3);
}

// A person generator state whose create roll draws a female in its third
// step.
std::uint32_t female_start() {
  // Replays the first five draws of `new_world_create_person`: the second chooses the group and a
  // fifth divisible by 10 gives a female. The other three are drawn only to stay in step, so a
  // change to the order of draws there must be repeated here.
  for (std::uint32_t s = 1; s < 100000; ++s) {
    Msvc1998Rng r(s);
    r.next();
    const std::uint32_t idx = r.next();
    if (idx % 29 != 28) continue;  // group 1
    r.next();
    r.next();
    if (r.next() % 10 == 0) return s;
  }
  return 0;
}

TEST(PersonRolls, ForceMaleKeepsTheAppearanceRolledForAFemale) {
  data::NamePool pool = two_group_names();
  NameSlots slots(&pool);
  const AppearanceTables tables = appearance_tables();
  CityParams p;
  Msvc1998Rng detail(1);
  PersonRolls rolls;
  rolls.person_rng = Msvc1998Rng(female_start());
  rolls.detail_rng = &detail;
  rolls.slots = &slots;
  rolls.appearance = true;
  rolls.params = &p;
  rolls.tables = &tables;
  Entity e;
  e.subtype = 28;
  // Appearance is rolled while the person is still female, then the sex is set to male. The look
  // therefore keeps type 3 from the female list, while the name comes from the male list.
  new_world_create_person(rolls, e, true, false, 10, 2);
  EXPECT_EQ(e.sex, 1);
  EXPECT_EQ(e.look_class, 1);
  EXPECT_EQ(e.look & 63u, 3u) << "the female list's type";
  EXPECT_NE(e.motion & 3u, 0u);
  // The pool has three nicknames, so a valid index is 0 to 2; 255 would mean none was given.
  EXPECT_LT(e.nickname_index, 3);
  PersonNames names;
  ASSERT_TRUE(person_name_parts(&pool, e, names));
  EXPECT_EQ(names.first.substr(0, 1), "M");
}

TEST(PersonRolls, CreateStopsWithoutNames) {
  NameSlots slots(nullptr);
  CityParams p;
  PersonRolls rolls;
  rolls.person_rng = Msvc1998Rng(4);
  rolls.slots = &slots;
  rolls.params = &p;
  Entity e;
  const Entity before = e;
  new_world_create_person(rolls, e, false, true, 10, 2);
  // Two draws are spent before the missing names stop the roll, and nothing after that point, such
  // as loyalty, is written.
  EXPECT_EQ(test::steps_between(4, rolls.person_rng.state()), 2);
  EXPECT_EQ(e.loyalty, before.loyalty);
  EXPECT_EQ(e.nickname_index, 255);
}

TEST(PersonRolls, ArchetypeBytesWrapWhereRollStatClamps) {
  data::WeightedTable table;
  data::Archetype a;
  a.weight = 1;
  a.base0 = 250;
  a.range0 = 20;
  a.base.fill(250);
  a.range.fill(20);
  table.rows = {a};
  table.total_weight = 1;
  // A start whose next value leaves at least 6 over the base.
  std::uint32_t s = 1;
  while (Msvc1998Rng(s).next() % 20 < 6) ++s;
  Msvc1998Rng detail(s);
  PersonRolls rolls;
  rolls.detail_rng = &detail;
  rolls.char_generation = &table;
  std::array<std::uint8_t, 11> out{};
  roll_archetype_stats(rolls, out, 0);
  EXPECT_LT(out[0], 20);
  // `rolls` points at this generator, so resetting it makes `roll_stat` see the same draw again.
  detail = Msvc1998Rng(s);
  EXPECT_EQ(roll_stat(rolls, 250, 20), 255);
  EXPECT_EQ(roll_stat(rolls, 5, 0), 5);  // a range of 0 counts as 1
}

TEST(PersonRolls, PoliceRankRollByLevel) {
  for (int level : {0, 1, 2, 3}) {
    Msvc1998Rng detail(77), police(5);
    // A twin with the same seed foretells the first detail draw, from which the rank roll is
    // worked out below.
    Msvc1998Rng copy(77);
    const std::uint32_t r = copy.next();
    Entity e;
    roll_officer_stats(e, level, nullptr, false, detail, police);
    const std::uint32_t a = level == 0 ? r % 192 : (level == 2 ? r & 255u : r % 220);
    EXPECT_EQ(police_rank_roll(e), a) << level;
    // 159 and up is rank 1, 63 to 158 rank 2, and less rank 9. Level 0 rolls at most 191, so it
    // reaches rank 1 less often than level 2, which rolls up to 255.
    EXPECT_EQ(police_rank(e), a >= 159 ? 1 : (a >= 63 ? 2 : 9));
    EXPECT_EQ(e.character_kind, police_rank(e));
    const std::uint32_t floor = level == 2 ? 15 : 5;
    EXPECT_GE(police_a(e), floor);
    EXPECT_EQ(test::steps_between(5, police.state()), 8);
    // Loyalty wraps as a byte: like 100 and fear 40 make 260, stored as 4.
    for (std::size_t g = 0; g < 4; ++g) EXPECT_EQ(e.loyalty[g], static_cast<std::uint8_t>(e.like[g] - e.fear[g] + 200));
  }
}

TEST(PersonRolls, LongTypeListsYieldOnlyTheirFirstSixtyFour) {
  AppearanceTables t = appearance_tables();
  t.classes[0].male.assign(100, 2);
  // The first 64 entries are type 2 and the other 36 type 1, so one roll reaching past the limit
  // would show up as a 1.
  std::fill(t.classes[0].male.begin() + 64, t.classes[0].male.end(), 1);
  for (std::uint32_t s = 1; s < 300; ++s) {
    Msvc1998Rng rng(s);
    Entity e;
    e.sex = 1;
    ASSERT_TRUE(roll_person_appearance(e, t, rng));
    EXPECT_EQ(e.look & 63u, 2u);
  }
  // With only two classes left, class 5 does not exist; the roll must fail and leave the motion as
  // it was.
  t.classes.resize(2);
  Entity e;
  e.look_class = 0x25;  // class 5: none such
  Msvc1998Rng rng(1);
  EXPECT_FALSE(roll_person_appearance(e, t, rng));
  EXPECT_EQ(e.motion, 0);
}

// --- population -------------------------------------------------------------

TEST(Population, CrewOrderRanksAndTies) {
  Tables t;
  CityParams p = params(16, 12, 8);
  for (int crew : {2, 6}) {
    p.crew_size = crew;
    const auto city = t.generate(p);
    ASSERT_TRUE(city);
    const auto people = of_gang(*city, 1);
    // A crew of 2 still gives three people, so the three fixed places checked below exist in both
    // rounds.
    ASSERT_EQ(people.size(), static_cast<std::size_t>(std::max(crew, 3)));
    // Bosses come first, one per gang, then each gang's crew.
    EXPECT_EQ(people[0]->subtype, 31);
    EXPECT_EQ(people[0]->role, 30);
    const Entity& lt = *people[1];
    const Entity& second = *people[2];
    EXPECT_EQ(lt.subtype, 28);
    EXPECT_EQ(lt.role, 31);
    EXPECT_EQ(lt.alertness, 160);
    EXPECT_EQ(lt.stats[skill_slot(5)], 35);
    EXPECT_EQ(second.subtype, 29);
    // The commander is stored as the tag of the lieutenant, not as a position in the list of
    // persons.
    EXPECT_EQ(second.commander, lt.tag);
    EXPECT_EQ(second.in_crew, 1);
    // One bit for each of the four gangs, so the lieutenant is known to all of them. A manager
    // below has only the bit of the own gang.
    EXPECT_EQ(lt.known_by, 15);
    // A negative role wage is raised to 0.
    EXPECT_EQ(lt.wage, std::max(lt.role_wage(), 0));
    EXPECT_EQ(lt.expected_wage, lt.wage);
    EXPECT_EQ(lt.team_name, team_name_of(person_first_name(&t.names, lt)));
    EXPECT_FALSE(lt.team_name.empty());
    for (std::size_t k = 3; k < people.size(); ++k) EXPECT_EQ(people[k]->subtype, 29);
    const GangRecord& g = city->gangs[1];
    EXPECT_EQ(lt.home_x, g.hq_x);
    EXPECT_EQ(lt.has_home, 1);
  }
}

TEST(Population, TeamNames) {
  // A name ending in a small s takes a bare apostrophe, but a capital S still gets the full
  // ending. An empty name gives an empty team name rather than a lone suffix.
  EXPECT_EQ(team_name_of("Cass"), "Cass' team");
  EXPECT_EQ(team_name_of("CHARLES"), "CHARLES's team");
  EXPECT_EQ(team_name_of("Vito"), "Vito's team");
  EXPECT_EQ(team_name_of(""), "");
}

TEST(Population, HumanGangNamesAndChosenBoss) {
  Tables t;
  CityParams p = params(16, 12, 8);
  p.boss_first_name = "Nora";
  p.boss_last_name = "Kell";
  p.boss_female = 1;
  p.boss_look = 0x12345;
  p.leader_name = "The Kells";
  const auto city = t.generate(p);
  ASSERT_TRUE(city);
  // Bosses are the first persons, in gang order, so index 0 is the human boss and index 1 the
  // first rival's.
  const Entity& boss = city->persons[0];
  EXPECT_EQ(boss.first_name, "Nora");
  EXPECT_EQ(boss.sex, 2);
  // Only the low 15 bits are compared: 0x12345 masked with 0x7FFF is 0x2345.
  EXPECT_EQ(boss.look & 0x7FFFu, 0x2345u);
  EXPECT_EQ(city->gangs[0].name, "The Kells");
  PersonNames names;
  ASSERT_TRUE(person_name_parts(&t.names, city->persons[1], names));
  // A rival gang is named after its boss, by initial and surname: M3_2 S3_4 gives "M. S3_4".
  EXPECT_EQ(city->gangs[1].name, names.first.substr(0, 1) + ". " + names.last);
}

TEST(Population, BeforeVersion80HasNoBossesWagesOrCommanders) {
  Tables t;
  CityParams p = params(16, 12, 8);
  p.before_v80 = true;
  const auto city = t.generate(p);
  ASSERT_TRUE(city);
  const auto people = of_gang(*city, 0);
  // One fewer than the usual six, as no separate boss is made: the first person has subtype 31 but
  // role 31, which otherwise belongs to the lieutenant.
  ASSERT_EQ(people.size(), 6u - 1u);
  EXPECT_EQ(people[0]->subtype, 31);
  EXPECT_EQ(people[0]->role, 31);
  EXPECT_EQ(people[1]->subtype, 28);
  for (const Entity* e : people) {
    EXPECT_EQ(e->wage, 0);
    EXPECT_EQ(e->commander, 0u);
  }
  EXPECT_EQ(people[2]->like, (std::array<std::uint8_t, 4>{128, 128, 128, 128}));
  // Without a chosen leader name, the human gang takes the team name of its first person.
  EXPECT_EQ(city->gangs[0].name, people[0]->team_name);
}

TEST(Population, PoliceMarkersCiviliansAndManagers) {
  Tables t;
  data::GameConstants constants;
  constants.values.assign(100, 0);
  constants.values[0] = 300;  // civilians
  constants.values[8] = 30;   // police
  constants.values[6] = 1;
  constants.values[4] = 3;
  constants.values[88] = 192;
  constants.values[89] = 64;
  constants.values[69] = 100;
  constants.values[71] = 200;
  for (std::size_t k : {14u, 16u, 18u, 40u, 42u, 44u}) constants.values[k] = 128;
  constants.ok = true;
  t.constants = constants;
  CityParams p = params(40, 32, 1);
  p.before_v108 = true;
  const auto city = t.generate(p);
  ASSERT_TRUE(city);
  std::vector<const Entity*> police, civilians, managers, markers;
  for (const Entity& e : city->persons) {
    if (e.subtype == 17 || e.subtype == 18) police.push_back(&e);
    if (e.subtype == 16) civilians.push_back(&e);
    if (e.subtype == 24) markers.push_back(&e);
    // Crew lieutenants share subtype 28, so the class of 15 is what singles out the managers.
    if (e.subtype == 28 && e.entity_class == 15) managers.push_back(&e);
  }
  ASSERT_EQ(police.size(), 24u);
  EXPECT_EQ(police[0]->subtype, 18);
  EXPECT_EQ(police[1]->subtype, 18);
  EXPECT_EQ(police[2]->subtype, 17);
  EXPECT_EQ(police[0]->motion, 1620);
  EXPECT_EQ(police[0]->unit_code, 16);
  std::int64_t counted = 0;
  for (std::size_t b = 0; b < city->map.block_count(); ++b) {
    const std::int32_t k = city->map.block_kind_at(b);
    counted += (k >= 1 && k <= 18) || k == 39 || (k >= 42 && k <= 57);
  }
  // Half of the constant 300 is guaranteed, and the other half is limited by a fifth of the
  // counted blocks: 400 blocks would give 80 + 150 = 230 civilians.
  EXPECT_EQ(city->civilian_count, std::min<std::int64_t>(counted / 5, 150) + 150);
  ASSERT_EQ(civilians.size(), static_cast<std::size_t>(city->civilian_count));
  // Markers carry fixed tags outside the running serial.
  ASSERT_FALSE(markers.empty());
  for (const Entity* m : markers) EXPECT_GE(m->tag, 16281u);
  // The markers take no number from the serial, so the first civilian's tag follows the last
  // officer's directly, although the markers stand between them in the list.
  EXPECT_EQ(civilians.front()->tag, police.back()->tag + 1);
  EXPECT_EQ(civilians.front() - city->persons.data(), police.back() - city->persons.data() + 1 +
                                                          static_cast<std::ptrdiff_t>(markers.size()));
  ASSERT_EQ(managers.size(), city->gangs.size());
  for (const Entity* m : managers) {
    const Cell* site = city->map.cell_at(m->x, m->y);
    ASSERT_NE(site, nullptr);
    // `manager_id` is the manager's place in `persons` counted from 1, so reordering that list
    // would break the link from cell to manager.
    EXPECT_EQ(site->manager_id, static_cast<std::uint32_t>(m - city->persons.data()) + 1);
    EXPECT_EQ(site->owner_gang, m->gang);
    EXPECT_EQ(m->known_by, 1u << m->gang);
  }
  EXPECT_GE(city->police_diligence, 128);
  EXPECT_LE(city->police_diligence, 207);
}

TEST(Population, DamagedConstantsAreCapped) {
  Tables t;
  data::GameConstants constants;
  // Only ten entries, while the test above sets entries up to 89, so generation also has to cope
  // with a table that ends early.
  constants.values.assign(10, 0);
  constants.values[0] = 2000000000;
  constants.values[8] = 2000000000;
  t.constants = constants;
  const auto city = t.generate(params(40, 32, 1));
  ASSERT_TRUE(city);
  EXPECT_LE(city->civilian_count, kMaxCivilianConstant);
  std::size_t police = 0;
  for (const Entity& e : city->persons) police += e.subtype == 17;
  // The request of two billion officers must come out at exactly the cap, while the civilians need
  // only stay within theirs, as their number also depends on the blocks.
  EXPECT_EQ(police, static_cast<std::size_t>(kMaxPoliceConstant));
}

TEST(Population, CharacterGenerationFeedsHoods) {
  Tables t;
  data::WeightedTable table;
  for (int i = 0; i < 20; ++i) {
    data::Archetype a;
    a.weight = 1;
    a.base0 = 100;
    a.range0 = 1;
    // Each row has its own base and a range of 1, which adds nothing, so a stat names its
    // archetype: 70 can only come from row 10.
    a.base.fill(60 + i);
    a.range.fill(1);
    table.rows.push_back(a);
  }
  table.total_weight = 20;
  t.char_generation = table;
  const auto city = t.generate(params(16, 12, 8));
  ASSERT_TRUE(city);
  const auto people = of_gang(*city, 2);
  ASSERT_EQ(people.size(), 6u);
  // Hood k takes archetype 10, 9, 6, ... of the table.
  EXPECT_EQ(people[3]->alertness, 100);
  EXPECT_EQ(people[3]->stats[skill_slot(1)], 70);
  EXPECT_EQ(people[4]->stats[skill_slot(10)], 69);
  EXPECT_EQ(people[5]->stats[skill_slot(5)], 66);
}

}  // namespace
}  // namespace vyr::core
