/*
 * Exercises the commands that act on a business cell and on the people tied to it: booking a sale
 * or shutdown, sacking the manager, switching the trade flag and setting a wage. A test builds a
 * BusinessWorld, issues commands through its Commands object, then checks both the returned
 * CmdResult and the state left in the world. The fixture's journal collects the commands of one
 * world in call order, so checks that index into it depend on the order of the calls before them.
 */
#include <gtest/gtest.h>

#include "game/commands/commands.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game {
namespace {

// The journal is attached by address, so a copied BusinessWorld would still write to the journal
// of the one it was copied from.
struct BusinessWorld : test::FactsWorld {
  CommandJournal journal;
  Commands commands{world, nullptr};
  BusinessWorld() { commands.journal = &journal; }
};

// Independent bits, not opposites: an opened shop can hold 0x100 and 0x40 together.
constexpr std::uint16_t kOpenFlag = 0x100;
constexpr std::uint16_t kClosed = 0x40;
constexpr std::uint16_t kSaleBooked = 0x200;
constexpr std::uint16_t kShutdownBooked = 0x80;

TEST(BusinessCommands, SaleAndShutdownBookAtTheBuildingsAnchor) {
  BusinessWorld w;
  core::Cell& part = w.business(1, 1, 4, 0);
  ASSERT_TRUE(part.has_anchor());
  // The building's flags are kept on its anchor cell, so the command is given the part's
  // coordinates but the result is looked for here.
  core::Cell& anchor = w.cell(part.anchor_x, part.anchor_y);
  // Taken before the booking, so nothing the booking changes can feed into the expected price.
  const std::int64_t price = w.world.sale_offer(anchor.x, anchor.y);
  // The small economy prices no site: the sale is booked at 0.

  const CmdResult sold = w.commands.book_sale({part.x, part.y, 0});
  EXPECT_TRUE(sold.ok);
  EXPECT_EQ(sold.index, price);
  // The mask is 0x340 and the expected value 0x240, so this also demands that the open bit is
  // clear.
  EXPECT_EQ(anchor.flags & (kOpenFlag | kClosed | kSaleBooked), kClosed | kSaleBooked);
  // Booked once: the disposal check refuses the second, with no text.
  const CmdResult again = w.commands.book_sale({part.x, part.y, 0});
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.message, "");
  EXPECT_EQ(again.value, 0);
  // A booked sale blocks a shutdown of the same premises as well.
  EXPECT_FALSE(w.commands.book_shutdown({part.x, part.y, 0}).ok);

  BusinessWorld other;
  core::Cell& shop = other.business(1, 1, 0, 0);
  EXPECT_TRUE(other.commands.book_shutdown({1, 1, 0}).ok);
  EXPECT_EQ(shop.flags & (kClosed | kShutdownBooked), kClosed | kShutdownBooked);
  for (const PremisesArgs off : {PremisesArgs{10, 0, 0}, PremisesArgs{0, 99, 0}}) {
    const CmdResult sale = other.commands.book_sale(off);
    const CmdResult shut = other.commands.book_shutdown(off);
    EXPECT_FALSE(sale.ok || shut.ok);
    // The joined text is empty only if both refusals carry no message.
    EXPECT_EQ(sale.message + shut.message, "");
  }
  // Refusals are journalled too, each under its own command.
  ASSERT_EQ(other.journal.records.size(), 5u);
  // One shutdown plus a sale and a shutdown for each of two bad positions makes 1 + 2 * 2 = 5
  // records; the commands given to w went to its own journal.
  EXPECT_EQ(other.journal.records[0].cmd, CmdId::kBookShutdown);
  EXPECT_EQ(other.journal.records[1].cmd, CmdId::kBookSale);
}

TEST(BusinessCommands, SackOnlyTheirOwnManNotTheBoss) {
  struct Case {
    const char* what;
    std::int32_t gang;     // the manager's gang, -1 no manager
    std::uint8_t subtype;
    bool sacked;
  };
  const Case cases[] = {
      {"his own hood", 0, 29, true},
      {"the boss himself", 0, 31, false},
      {"a rival's man", 1, 29, false},
      {"nobody", -1, 0, false},
  };
  for (const Case& c : cases) {
    BusinessWorld w;
    core::Cell& shop = w.business(1, 1, 0, 0);
    // Stays -1 when nobody is added, which is also the entity a refusal reports.
    std::int64_t manager = -1;
    if (c.gang >= 0) {
      manager = static_cast<std::int64_t>(w.add_person(c.gang, c.subtype));
      if (c.subtype == 31) w.world.boss_ids[0] = core::entity_id(static_cast<std::size_t>(manager));
      // The cell stores an entity id, where 0 means no manager, while the command's result reports
      // the plain index.
      shop.manager_id = core::entity_id(static_cast<std::size_t>(manager));
    }
    const CmdResult r = w.commands.sack_manager({1, 1, 0});
    EXPECT_EQ(r.ok, c.sacked) << c.what;
    EXPECT_EQ(r.message, c.sacked ? "" : "No one of yours to sack here.") << c.what;
    EXPECT_EQ(r.entity, c.sacked ? manager : -1) << c.what;
    // Zero is expected after a sacking or where there was nobody to begin with; the two refused
    // men must keep their post.
    EXPECT_EQ(shop.manager_id == 0, c.sacked || c.gang < 0) << c.what;
  }
}

TEST(BusinessCommands, ToggleOpensOrClosesTheTrade) {
  BusinessWorld w;
  core::Cell& shop = w.business(1, 1, 0, 0);
  shop.flags = kClosed;
  EXPECT_TRUE(w.commands.toggle_business_flag({1, 1, true}).ok);
  // Opening adds the open bit and leaves the closed bit as it was, so both are set.
  EXPECT_EQ(shop.flags & (kOpenFlag | kClosed), kOpenFlag | kClosed);
  shop.flags = 0;
  EXPECT_TRUE(w.commands.toggle_business_flag({1, 1, false}).ok);
  // Closing sets the closed bit even when neither bit was set before.
  EXPECT_EQ(shop.flags & (kOpenFlag | kClosed), kClosed);
  const CmdResult off = w.commands.toggle_business_flag({0xFFFFFFFFu, 1, true});
  EXPECT_FALSE(off.ok);
  EXPECT_EQ(off.message, "");
}

TEST(BusinessCommands, WageIsHeldToOneToNineHundredNinetyNine) {
  BusinessWorld w;
  const std::size_t man = w.add_person(1, 29);  // no check of gang, role or life
  w.world.entities.entities[man].alive = 0;
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 1}, {1000, 999}, {-5, 1}, {450, 450}};
  // Out-of-range wages are clamped, not refused: 1000 is stored as 999 and -5 as 1, and the
  // result's index returns the stored figure.
  for (const auto& [asked, stored] : cases) {
    const CmdResult r = w.commands.set_wage({static_cast<std::uint32_t>(man), asked});
    EXPECT_TRUE(r.ok) << asked;
    EXPECT_EQ(r.index, stored) << asked;
    EXPECT_EQ(w.world.entities.entities[man].wage, stored) << asked;
  }
  // One index past the man just added names nobody, and that is refused, though still journalled.
  EXPECT_FALSE(w.commands.set_wage({static_cast<std::uint32_t>(man + 1), 100}).ok);
  EXPECT_EQ(w.journal.records.back().cmd, CmdId::kSetWage);
}

}  // namespace
}  // namespace vyr::game
