#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/news/business_types.h"
#include "core/news/news_text.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

TEST(NewsText, SentenceCase) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"LINCOLN", "Lincoln"},
      {"On the corner of MAIN & ELM", "on the corner of Main & Elm"},
      {"ON MAIN", "On Main"},  // two leading capitals keep the first
      {"MAIN,ELM-OAK.FIR", "Main,Elm-Oak.Fir"},
      {"In \xC9LYS\xC9\xDE park", "in \xC9lys\xE9\xFE park"},
      {"\xD7X", "\xD7x"},  // 0xD7 is no capital, so the text is not led by two
      {"A", "a"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sentence_case(c.in), c.out) << c.in;
}

TEST(NewsText, DollarsCapitalsAndLabels) {
  struct Money {
    std::int64_t amount;
    const char* text;
  };
  const Money money[] = {
      {0, "$0"},          {999, "$999"}, {1000, "$1,000"}, {-2500, "-$2,500"}, {1234567, "$1,234,567"},
      {std::numeric_limits<std::int64_t>::min(), "-$9,223,372,036,854,775,808"},
  };
  for (const Money& m : money) EXPECT_EQ(format_dollars(m.amount), m.text) << m.amount;

  EXPECT_EQ(to_upper_latin1("vito `ace' r\xE9gis \xF7\xFF\xDF!"), "VITO `ACE' R\xC9GIS \xF7\xFF\xDF!");

  EXPECT_EQ(labelled_person_name("Lieutenant", "Vito", "Rocca"), "Lieutenant \"Vito\" Rocca");
  EXPECT_EQ(labelled_person_name("Keeper", "", "Rocca"), "Keeper Rocca");
  EXPECT_EQ(labelled_person_name("Keeper", "Vito", ""), "Keeper \"Vito\"");
  EXPECT_EQ(labelled_person_name("Keeper", "", ""), "Keeper");
  // Written over a longer text, then a shorter one: nothing of it is left.
  std::string over = "Accountant \"Maximilian\" Featherstonehaugh of the docks";
  labelled_person_name_to(over, "Boss", "Al", "Dunn");
  EXPECT_EQ(over, "Boss \"Al\" Dunn");
  labelled_person_name_to(over, "Lieutenant", "Salvatore", "Bernstein-Kowalski");
  EXPECT_EQ(over, "Lieutenant \"Salvatore\" Bernstein-Kowalski");
}

// A 40 x 32 block map whose streets are named in capitals.
struct SentenceWorld {
  World world;
  SentenceWorld() {
    test::install_map(world, test::blank_map(40, 32, std::vector<std::int32_t>(40 * 32, 1)));
    for (int i = 0; i <= 40; ++i) map().column_street_names.push_back("COL" + std::to_string(i));
    for (int i = 0; i <= 32; ++i) map().row_street_names.push_back("ROW" + std::to_string(i));
  }
  CellMap& map() { return *world.city_map(); }
};

TEST(PlaceInSentence, JunctionsTakeAtCornersBeginSmall) {
  SentenceWorld w;
  w.map().block_kind[3] = 35;            // a level crossing in block row 0 ...
  w.map().note_block_kind_change();
  w.map().cell_at(40, 3)->shape = 37;    // ... whose row has a track street cell
  EXPECT_EQ(w.world.place_in_sentence(17, 2), "at the junction of Col3 & Row0");
  EXPECT_EQ(w.world.place_in_sentence(0, 0), "on the corner of Col0 & Row0");
  EXPECT_EQ(w.world.place_in_sentence(2, 2), "at the center of Col0, Row0, Col1 & Row1");
  EXPECT_EQ(w.world.place_in_sentence(2, 0), "on Row0 between Col0 & Col1");
  w.map().column_street_names.clear();
  EXPECT_EQ(w.world.place_in_sentence(0, 0), "");
}

// A strip of blocks with the small economy and business types named by
// their indices, "City Hall" only where a test puts it.
struct BuildingWorld {
  World world;
  std::vector<data::BusinessType> types;
  BuildingWorld() {
    test::install_small_economy(world, 2);
    types.resize(12);
    for (std::size_t i = 0; i < types.size(); ++i) types[i].name = "Type " + std::to_string(i);
    world.business_table = &types;
  }
  CellMap& map() { return *world.city_map(); }
  Cell& cell(std::uint32_t x, std::uint32_t y) { return *map().cell_at(x, y); }
  std::int32_t count() const { return static_cast<std::int32_t>(types.size()); }
  std::int32_t type_of(const Cell& c) const {
    return BusinessTypes::type_of_cell(BusinessTypes::find_special(types), *world.city_map(), c);
  }
  Cell& premises(std::uint32_t x, std::uint32_t y, std::int32_t kind) {
    test::make_lot(map(), x, y);
    EXPECT_TRUE(world.set_up_business(static_cast<int>(x), static_cast<int>(y), kind, 1, 0, -1, -1, 0));
    return cell(x, y);
  }
};

TEST(BuildingNames, TypeOfCellAndPlacePhrase) {
  BuildingWorld w;
  const std::int32_t n = w.count();

  // A city building without a "City Hall" type has neither type nor phrase.
  Cell& hall = w.cell(7, 2);
  hall.kind = 8;
  hall.sub_kind = 1;
  EXPECT_EQ(w.type_of(hall), -1);
  EXPECT_EQ(place_phrase(w.world, 7, 2, 1), "");

  // Premises name the building by their kind, with the article they take.
  Cell& dice = w.premises(2, 2, 3);
  EXPECT_EQ(w.type_of(dice), n + 3);
  EXPECT_EQ(place_phrase(w.world, 2, 2, 0), "A Dice Game");
  w.premises(3, 2, 10);
  EXPECT_EQ(place_phrase(w.world, 3, 2, 0), "An Office");

  // A building part is named by its anchor.
  make_building_part(w.cell(2, 3), 2, 2);
  struct Form {
    std::int32_t form;
    const char* phrase;
  };
  const Form forms[] = {{0, "A Dice Game"},        {1, "the Dice Game"},        {2, "at the Dice Game"},
                        {3, "of the Dice Game"},   {4, "on the Dice Game"},     {5, ""},
                        {-1, ""}};
  for (const Form& f : forms) EXPECT_EQ(place_phrase(w.world, 2, 3, f.form), f.phrase) << f.form;

  // A shop's business byte names it only while it is below the type count.
  Cell& shop = w.cell(8, 3);
  shop.kind = 3;
  shop.business_row = 4;
  EXPECT_EQ(w.type_of(shop), 4);
  EXPECT_EQ(place_phrase(w.world, 8, 3, 1), "the Type 4");
  shop.business_row = static_cast<std::uint8_t>(n);
  EXPECT_EQ(w.type_of(shop), -1);
  EXPECT_EQ(place_phrase(w.world, 8, 3, 0), "");

  // With "City Hall" at 5 the city building is the next type.
  w.types[5].name = "City Hall";
  EXPECT_EQ(w.type_of(hall), 6);
  EXPECT_EQ(place_phrase(w.world, 7, 2, 1), "the Type 6");

  // Off the map, a street, or no type list: nothing.
  EXPECT_EQ(place_phrase(w.world, -1, 0, 0), "");
  EXPECT_EQ(place_phrase(w.world, 99999, 0, 0), "");
  EXPECT_EQ(place_phrase(w.world, 0, 0, 0), "");
  w.world.business_table = nullptr;
  EXPECT_EQ(place_phrase(w.world, 2, 2, 0), "");
}

TEST(BuildingNames, ByBuildingClass) {
  BuildingWorld w;
  w.types[1].name = "Empty Land";
  w.types[5].name = "City Hall";
  Cell& den = w.premises(2, 2, 4);
  den.part_kind = 2;
  EXPECT_EQ(w.world.building_name(den), "Gambling Den");
  // A centre without premises keeps its one-byte name.
  den.has_premises = 0;
  EXPECT_EQ(w.world.building_name(den), std::string(1, '\x1B'));

  Cell& lot = test::make_lot(w.map(), 7, 2);
  EXPECT_EQ(w.world.building_name(lot), "Empty Land");
  Cell& hall = w.cell(8, 2);
  hall.part_kind = 8;
  hall.sub_kind = 2;
  EXPECT_EQ(w.world.building_name(hall), "Type 7");
  hall.sub_kind = 200;  // past the list
  EXPECT_EQ(w.world.building_name(hall), "Unknown");
  Cell& shop = w.cell(3, 3);
  shop.part_kind = 3;
  shop.business_row = 9;
  EXPECT_EQ(w.world.building_name(shop), "Type 9");
  shop.part_kind = 4;
  EXPECT_EQ(w.world.building_name(shop), "Unknown");
  Cell& warehouse = w.cell(4, 3);
  warehouse.part_kind = 6;  // the list has no "Warehouse"
  EXPECT_EQ(w.world.building_name(warehouse), "Unknown");

  // The names need both the type list and the value model.
  w.world.economic_model.reset();
  EXPECT_EQ(w.world.building_name(lot), "Unknown");

  EXPECT_EQ(name_by_index(&w.types, 11), "Type 11");
  EXPECT_EQ(name_by_index(&w.types, 12), "Unknown");
  EXPECT_EQ(name_by_index(&w.types, -1), "Unknown");
  EXPECT_EQ(name_by_index(nullptr, 0), "Unknown");
}

// Four gangs, gang 0 the player's, and a names file of one group.
struct NamesWorld {
  World world;
  data::NamePool pool;
  NamesWorld() {
    world.gangs.resize(4);
    for (std::size_t g = 0; g < 4; ++g) world.gangs[g].name = "Gang " + std::to_string(g);
    world.gangs[0].human = 1;
    pool.groups.push_back({{"Al", "Bo"}, {"Cy"}, {"Dunn", "Eyre", "Ford"}});
    pool.ok = true;
    world.names_data = &pool;
  }
  std::uint32_t add(std::int32_t gang, std::uint8_t subtype, const char* first = "", const char* nick = "",
                    const char* last = "") {
    Entity e = test::person(gang, subtype);
    e.tag = static_cast<std::uint32_t>(100 + world.entities.size());
    e.first_name = first;
    e.nickname = nick;
    e.last_name = last;
    return world.entities.append(e);
  }
};

TEST(StoryNames, NameStylesByRankAndBoss) {
  NamesWorld w;
  const std::uint32_t lieutenant = w.add(1, 31, "Vito", "", "Rocca");
  const std::uint32_t ace = w.add(1, 28, "Sal", "Ace", "Bruno");
  const std::uint32_t accountant = w.add(1, 26, "Lou", "Pen", "Marks");
  const std::uint32_t cop = w.add(-1, 17, "Pat", "", "Kerr");
  const std::uint32_t single = w.add(-1, 12, "Mo");

  // Without a nickname the first name stands in for it.
  EXPECT_EQ(w.world.news_case_name(lieutenant), "Vito `Vito' Rocca");
  EXPECT_EQ(w.world.news_person_name(lieutenant), "Vito `Vito' Rocca");
  EXPECT_EQ(w.world.news_person_name(ace), "Sal `Ace' Bruno");
  // Specialists take the nickname style only in the case stories.
  EXPECT_EQ(w.world.news_person_name(accountant), "Lou Marks");
  EXPECT_EQ(w.world.news_case_name(accountant), "Lou `Pen' Marks");
  EXPECT_EQ(w.world.news_case_name(cop), "Pat Kerr");
  EXPECT_EQ(w.world.news_person_name(single), "Mo");
  EXPECT_EQ(w.world.news_person_name(0), "");
  EXPECT_EQ(w.world.news_case_name(99), "");

  // A person without names of his own draws them from his seed.
  const std::uint32_t nameless = w.add(-1, 12);
  const PersonNames drawn = w.world.news_name_parts(nameless);
  EXPECT_FALSE(drawn.first.empty());
  EXPECT_EQ(drawn.nick, drawn.first);
  EXPECT_EQ(w.world.news_person_name(nameless), drawn.first + " " + drawn.last);
  // Without a names file the fixed lists name him.
  w.world.names_data = nullptr;
  std::string first, last;
  random_person_name(person_name_seed(w.world.entities.find(nameless)->tag), first, last);
  EXPECT_EQ(w.world.news_person_name(nameless), first + " " + last);
  w.world.names_data = &w.pool;

  // Bosses, now or at the start of the rollover; no gang has boss 0.
  EXPECT_FALSE(w.world.is_gang_boss(0));
  EXPECT_EQ(w.world.gang_boss_name(2), "Gang 2");
  EXPECT_EQ(w.world.gang_boss_name(4), "");
  EXPECT_EQ(w.world.gang_boss_name(-1), "");
  w.world.boss_ids[2] = cop;
  EXPECT_TRUE(w.world.is_gang_boss(cop));
  EXPECT_EQ(w.world.news_person_name(cop), w.world.gang_boss_name(2));
  EXPECT_EQ(w.world.person_kind_name(cop), "Gang leader");
  w.world.boss_ids[2] = 0;
  w.world.week_start_bosses[3] = cop;
  EXPECT_TRUE(w.world.is_gang_boss(cop));
  EXPECT_EQ(w.world.person_kind_name(cop), "Gang leader");
  EXPECT_EQ(w.world.news_case_name(cop), w.world.news_person_name(cop));
  EXPECT_NE(w.world.news_case_name(cop).find(" `"), std::string::npos);
  std::string f, n, s;
  w.world.member_name_parts(1, ace, f, n, s);
  EXPECT_EQ(w.world.member_full_name(1, ace), to_upper_latin1(f + " `" + n + "' " + s));
}

TEST(StoryNames, KindOfPerson) {
  NamesWorld w;
  const std::uint32_t accountant = w.add(1, 26);
  EXPECT_EQ(w.world.person_kind_name(accountant), "Man");
  w.world.entities.find(accountant)->sex = 2;
  EXPECT_EQ(w.world.person_kind_name(accountant), "Woman");
  w.world.entities.find(accountant)->known_by = 1;  // the player's gang knows her now
  EXPECT_EQ(w.world.person_kind_name(accountant), "Accountant");
  // Known to another gang only: still a plain woman.
  w.world.entities.find(accountant)->known_by = 2;
  EXPECT_EQ(w.world.person_kind_name(accountant), "Woman");
  // Without a player's gang nobody is known.
  const std::uint32_t own = w.add(0, 28);
  EXPECT_EQ(w.world.person_kind_name(own), "Gangster");
  w.world.gangs[0].human = 0;
  EXPECT_EQ(w.world.person_kind_name(own), "Man");
  w.world.gangs[0].human = 1;

  struct Case {
    std::uint8_t subtype;
    std::uint8_t sex;
    const char* kind;
  };
  const Case cases[] = {
      {17, 0, "Policeman"},      {20, 0, "FBI agent"},  {21, 0, "Judge"},      {22, 0, "Attorney"},
      {23, 2, "Business woman"}, {23, 0, "Business man"}, {24, 0, "Priest"},  {25, 0, "Reporter"},
      {27, 0, "Man"},            {30, 0, "Gang leader"}, {32, 0, "Mayor"},     {33, 0, "Police chief"},
      {34, 0, "FBI director"},   {35, 0, "Editor"},     {36, 0, "Informant"}, {12, 2, "Woman"},
      {37, 0, "Man"},
  };
  for (const Case& c : cases) {
    const std::uint32_t id = w.add(2, c.subtype);
    w.world.entities.find(id)->sex = c.sex;
    EXPECT_EQ(w.world.person_kind_name(id), c.kind) << int{c.subtype};
  }
  EXPECT_EQ(w.world.person_kind_name(0), "");
}

TEST(StoryNames, TheTelegramsNameViewsAreTheNewsNames) {
  NamesWorld w;
  data::NamePool empty;
  const std::uint32_t own = w.add(1, 31, "Vito", "Ace", "Rocca");
  const std::uint32_t first_only = w.add(1, 28, "Mo");
  const std::uint32_t surname_only = w.add(1, 28, "", "", "Kerr");
  const std::uint32_t nameless = w.add(-1, 12);
  const std::uint32_t indexed = w.add(-1, 12);
  Entity& by_index = *w.world.entities.find(indexed);
  by_index.first_name_index = 1;
  by_index.last_name_index = 2;
  const data::NamePool* files[] = {&w.pool, &empty, nullptr};
  // One scratch for all: names drawn for one person must not stand for the
  // next, who is named from his record or the fixed lists.
  PersonNames scratch;
  for (const data::NamePool* file : files) {
    w.world.names_data = file;
    for (const std::uint32_t id : {own, nameless, first_only, surname_only, indexed}) {
      const PersonNames want = w.world.news_name_parts(id);
      const NameViews got = news_name_views(w.world, *w.world.entities.find(id), scratch);
      const std::string what = std::to_string(id) + (file == &w.pool ? " file" : file != nullptr ? " empty" : " none");
      EXPECT_FALSE(got.first.empty()) << what;
      EXPECT_EQ(got.first, want.first) << what;
      EXPECT_EQ(got.last, want.last) << what;
    }
  }
}

TEST(StoryNames, QuotedAndSeededNames) {
  NamesWorld w;
  const std::uint32_t vito = w.add(1, 31, "Vito", "", "Rocca");
  const std::uint32_t ace = w.add(1, 28, "Sal", "Ace", "");
  EXPECT_EQ(w.world.quoted_person_name(vito - 1), "\"Vito\" Rocca");
  EXPECT_EQ(w.world.quoted_person_name(ace - 1), "\"Ace\"");
  EXPECT_EQ(w.world.quoted_person_name(ace), "");  // past the last person
  // A nameless person with a names file that names nobody: empty, not the
  // seeded stand-in.
  const std::uint32_t nameless = w.add(-1, 12);
  data::NamePool empty;
  w.world.names_data = &empty;
  EXPECT_EQ(w.world.quoted_person_name(nameless - 1), "");
  EXPECT_EQ(w.world.seeded_full_name(7), "Mr Smith");
  w.world.names_data = nullptr;
  EXPECT_EQ(w.world.quoted_person_name(vito - 1), "");
  EXPECT_EQ(w.world.seeded_full_name(7), "Mr Smith");

  // group = seed mod G, first = (seed / 256) mod F, surname = (seed / 65536) mod S.
  w.world.names_data = &w.pool;
  w.pool.groups.push_back({{"Gus"}, {}, {"Hale"}});
  EXPECT_EQ(w.world.seeded_full_name(0), "Al Dunn");
  EXPECT_EQ(w.world.seeded_full_name(2 + 256 * 3 + 65536 * 5), "Bo Ford");
  EXPECT_EQ(w.world.seeded_full_name(1 + 256 * 3 + 65536 * 5), "Gus Hale");
  w.pool.groups[1].surnames.clear();
  EXPECT_EQ(w.world.seeded_full_name(1), "Mr Smith");
}

}  // namespace
}  // namespace vyr::core
