/*
 * Checks the caption built for a map cell: its title, description, money figures and flags. Each
 * test edits cells of a small world directly and asks for the caption again, so the result must
 * follow the cell's current state. A cell off the map, or a missing map, gives no caption, while a
 * cell on the map with nothing to name still gets one.
 */
#include <gtest/gtest.h>

#include "game/ui/building_caption.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game {
namespace {

using test::FactsWorld;

TEST(BuildingCaption, APartDescribesItsMasterAndOffMapCellsHaveNone) {
  FactsWorld w;
  // The returned cell is the part, not the master; the two assertions below make sure of that, or
  // the test would compare a cell with itself.
  core::Cell& part = w.business(1, 1, 4, 0);  // a two-cell row
  ASSERT_TRUE(part.has_anchor());
  core::Cell& master = w.cell(part.anchor_x, part.anchor_y);
  ASSERT_FALSE(master.has_anchor());
  // Different figures on the two cells show which one was read: 300 can only come from the master.
  master.business_net = 300;
  part.business_net = 0;
  const auto of_part = w.caption(part.x, part.y);
  ASSERT_TRUE(of_part);
  EXPECT_EQ(of_part->title, "Type 4");
  EXPECT_EQ(of_part->profit, 300);
  EXPECT_TRUE(of_part->is_business);
  EXPECT_EQ(of_part->security, "None");

  EXPECT_FALSE(w.caption(-1, 0));
  EXPECT_FALSE(w.caption(0, -1));
  // Two blocks of 5 cells make columns 0 to 9.
  EXPECT_FALSE(w.caption(10, 0));  // one past the two blocks
  EXPECT_FALSE(building_caption(nullptr, &w.types, 0, 0, nullptr));
}

TEST(BuildingCaption, PremisesByRacket) {
  struct Case {
    std::int32_t racket;
    const char* title;
    const char* description;
  };
  // Racket 0 is a real racket, the card game, and must not be taken for "no premises".
  const Case cases[] = {
      {12, "Speakeasy", "An illegal operation."},
      {0, "Card Game", "An illegal operation."},
      {10, "Gang Headquarters", "The outfit runs its operation from here."},
  };
  for (const Case& c : cases) {
    FactsWorld w;
    core::Cell& cell = w.premises(2, 2, c.racket, 0);
    ASSERT_EQ(cell.has_premises, 1u) << c.racket;
    const auto caption = w.caption(2, 2);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->title, c.title) << c.racket;
    EXPECT_EQ(caption->description, c.description) << c.racket;
    EXPECT_FALSE(caption->is_business);
  }
  // A racket byte past the list leaves the plain building.
  FactsWorld w;
  core::Cell& cell = w.premises(2, 2, 3, 0);
  // Only the type byte changes and the cell remains marked as having premises, so the caption has
  // to check the range of the type itself.
  cell.premises.type = 15;
  const auto caption = w.caption(2, 2);
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->title, "Building");
  EXPECT_EQ(caption->description, "Just looks like a warehouse boss.");
}

TEST(BuildingCaption, BusinessLotWithoutATypeAndTheBankruptFlag) {
  FactsWorld w;
  core::Cell& shop = w.business(1, 1, 0, 1);
  shop.business_row = 128;
  // Kind 3 with type 128: a business of type 128 when the table is that
  // long, none with a shorter table.
  std::vector<data::BusinessType> long_table = test::named_types(130);
  // Calls the function directly to pass the longer table; 130 entries include index 128.
  auto with_long = building_caption(w.world.city_map(), &long_table, 1, 1, w.world.economic_model.get());
  ASSERT_TRUE(with_long);
  EXPECT_EQ(with_long->title, "Type 128");
  EXPECT_FALSE(with_long->no_business);
  EXPECT_EQ(with_long->value, 1128);  // no site row 128: the table's base value
  auto with_short = w.caption(1, 1);
  ASSERT_TRUE(with_short);
  // A type outside the table still yields a caption, flagged no_business and valued at 0, rather
  // than an empty result.
  EXPECT_EQ(with_short->title, "(no business)");
  EXPECT_TRUE(with_short->no_business);
  EXPECT_EQ(with_short->value, 0);

  shop.business_row = 0;
  shop.business_net = 250;
  // One below zero is enough to count as bankrupt, even with a net of 250, and the profit is still
  // reported unchanged.
  shop.reserve = -1;
  const auto broke = w.caption(1, 1);
  ASSERT_TRUE(broke);
  EXPECT_TRUE(broke->bankrupt);
  EXPECT_EQ(broke->profit, 250);
}

TEST(BuildingCaption, CivicAndPlainKinds) {
  FactsWorld w;
  struct Case {
    std::uint8_t kind;
    std::uint8_t site_class;
    std::int8_t owner;
    const char* title;
    const char* description;
  };
  // Kind alone doesn't settle the text: the two kind 0 rows differ only in site class, 1 for a
  // street and 0 for nothing of interest. An owner of -1 means no gang, and for the soup kitchen
  // it changes the description but not the title.
  const Case cases[] = {
      {7, 6, 1, "Soup kitchen", "Our soup kitchen - the locals appreciate it."},  // a rival's still reads ours
      {7, 6, -1, "Soup kitchen", "It's just a soup kitchen boss."},
      {6, 13, -1, "Warehouse", "Just looks like a warehouse boss."},
      {8, 7, -1, "", "Municipal building - You cannot make money here."},
      {10, 9, -1, "", "This is outside the city limit!"},
      {12, 10, -1, "", "It's just an alley boss."},
      {1, 2, -1, "Vacant Lot", "Empty land - ripe for development."},
      {0, 1, -1, "Street", "Just a city street."},
      {0, 0, -1, "", "Nothing of interest here."},
  };
  for (const Case& c : cases) {
    // The same cell is reused for every case, so all four fields are written each time; a skipped
    // one would carry over from the row before.
    core::Cell& cell = w.cell(3, 3);
    cell.kind = c.kind;
    cell.part_kind = c.kind;
    cell.site_class = c.site_class;
    cell.owner_gang = c.owner;
    const auto caption = w.caption(3, 3);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->title, c.title) << int(c.kind);
    EXPECT_EQ(caption->description, c.description) << int(c.kind);
    EXPECT_EQ(caption->site_kind, c.kind);
  }
  // A soup kitchen with a neighbour anchored to it is a charity.
  core::Cell& kitchen = w.cell(3, 3);
  kitchen.kind = 7;
  kitchen.part_kind = 7;
  kitchen.site_class = 6;
  core::Cell& wing = w.cell(4, 3);
  // Anchors the neighbour to 3,3. The caption is asked of the kitchen itself, whose own fields
  // don't change, so the wing has to be found from the master's side.
  core::make_building_part(wing, 3, 3);
  const auto charity = w.caption(3, 3);
  ASSERT_TRUE(charity);
  EXPECT_EQ(charity->title, "Charity");
}

}  // namespace
}  // namespace vyr::game
