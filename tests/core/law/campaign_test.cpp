// The campaign polls and the block tally.
#include <gtest/gtest.h>

#include "core/law/campaign.h"
#include "core/law/police.h"
#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

struct CampaignWorld {
  World w;
  CampaignWorld(std::uint32_t blocks, std::int32_t kind) {
    w.gangs = {test::gang_at(1, 1, 1), test::gang_at(20, 20)};
    test::install_map(w, test::blank_map(blocks, 1, std::vector<std::int32_t>(blocks, kind)));
  }
  std::uint32_t official() { return w.entities.append(test::person(-1, 21)); }
  // Every inner cell of the block owned by gang 1, whose hostility toward
  // gang 0 and the cells' fear of gang 0 give the block its average.
  void owned_block(std::uint32_t bx, std::uint8_t fear) {
    for (std::uint32_t dy = 1; dy <= 3; ++dy) {
      for (std::uint32_t dx = 1; dx <= 3; ++dx) {
        Cell& c = *w.map->cell_at(bx * 5 + dx, dy);
        c.kind = 2;
        c.owner_gang = 1;
        c.resentment[0] = fear;
      }
    }
  }
};

TEST(Campaign, OneCandidateGetsNoPollsAndTwoOfficialsSplitTheUncoveredBlocks) {
  CampaignWorld t(3, 1);
  t.w.city_hall.principal1 = t.official();
  t.w.city_hall.polls = {9, 9, 9, 9, 9, 9};
  t.w.update_campaign();
  EXPECT_EQ(t.w.city_hall.polls, (std::array<std::int32_t, 6>{}));
  t.w.city_hall.principal2 = t.official();
  t.w.update_campaign();
  EXPECT_EQ(t.w.city_hall.polls[0], 66);  // two of three blocks, 2 x 256 x 100 / (3 x 256)
  EXPECT_EQ(t.w.city_hall.polls[1], 34);
  t.w.city_hall.race_slots[0] = 1;  // a gang slot: now the gang count rules apply
  t.w.city_hall.polls = {};
  EXPECT_EQ(count_election_candidates(t.w.city_hall), 3);
}

TEST(Campaign, AGangSlotBesideOneOfficialGetsNoPoll) {
  // Two candidates, one of them a gang: the officials' rule still splits
  // the city between candidates 1 and 2 and the slot gets nothing.
  CampaignWorld t(3, 1);
  t.w.map->presence_at(0, 0)[0] = 1;
  CityHall& h = t.w.city_hall;
  h.principal1 = t.official();
  h.race_slots = {0, -1, -1, -1};
  ASSERT_EQ(count_election_candidates(h), 2);
  t.w.update_campaign();
  // u = 2: 256 outright, plus (256 - 128) for gang 0's one block, of 3 x 256.
  EXPECT_EQ(h.polls, (std::array<std::int32_t, 6>{50, 50, 0, 0, 0, 0}));
}

TEST(Campaign, BlockTallyLosesKeepsAndSharesContestedBlocks) {
  struct Case {
    std::uint8_t hostility;  // gang 1 toward gang 0; with fear 128 the average is (h + 128) / 2
    int tally;
  };
  for (const Case& c : {Case{200, 0}, Case{198, 0}, Case{0, 4}}) {
    CampaignWorld t(4, 1);
    for (std::uint32_t bx = 0; bx < 4; ++bx) t.owned_block(bx, 128);
    t.w.gangs[1].hostility[0] = c.hostility;
    std::vector<std::uint8_t> coverage(4, 1);
    EXPECT_EQ(t.w.tally_gang_blocks(0, coverage), c.tally) << int(c.hostility);
    EXPECT_EQ(std::count(coverage.begin(), coverage.end(), 1), c.tally);
  }
  CampaignWorld t(4, 1);
  std::vector<std::uint8_t> none(4, 1);
  EXPECT_EQ(t.w.tally_gang_blocks(0, none), 4) << "no scored resident: the blocks stay";
  EXPECT_EQ(t.w.tally_gang_blocks(4, none), 0);
}

TEST(Campaign, GangRacesCountAtLeastFiveHundredOfficialBlocksAndRemaindersGoToCandidateOne) {
  CampaignWorld t(1, 1);
  t.w.map->presence_at(0, 0)[0] = 1;
  CityHall& h = t.w.city_hall;
  h.incumbent_runs = 1;                 // mayor bytes 0: attitude 128
  h.principal2 = t.official();          // like = fear = 128: attitude 128
  h.race_slots = {0, -1, -1, -1};
  t.w.update_campaign();
  // 250 + 250 + the gang's 1 block of 501: 49 + 49 + 0, the 2 lost to candidate 1.
  EXPECT_EQ(h.polls, (std::array<std::int32_t, 6>{51, 49, 0, 0, 0, 0}));
}

TEST(Campaign, NonVotingBlocksAreDropped) {
  CampaignWorld t(4, 1);
  t.w.map->block_kind = {0, 1, 26, 1};
  ByteGrid g(4, 1);
  g.bytes = {1, 1, 1, 1};
  t.w.map->drop_non_voting_blocks(g);
  EXPECT_EQ(g.bytes, (std::vector<std::uint8_t>{0, 1, 0, 1}));
  // A cell row of avenue track across a quarter of the width clears its block row.
  for (std::uint32_t x = 0; x < 5; ++x) t.w.map->cell_at(x, 2)->shape = '%';
  g.bytes = {1, 1, 1, 1};
  t.w.map->drop_non_voting_blocks(g);
  EXPECT_EQ(g.bytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(count_uncovered_cells(*t.w.map, {}), 0);
}

TEST(Campaign, TheBandAcrossTheCityDoesNotVote) {
  // Column 0 runs its band down one block from row 1, column 2 up one block
  // from row 2; the walk carries its row from column to column.
  World w;
  test::install_map(w, test::blank_map(3, 3, {1, 1, 1, 21, 1, 24, 23, 1, 22}));
  ByteGrid g(3, 3);
  g.bytes.assign(9, 1);
  w.map->drop_non_voting_blocks(g);
  EXPECT_EQ(g.bytes, (std::vector<std::uint8_t>{1, 1, 1, 0, 1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace vyr::core
