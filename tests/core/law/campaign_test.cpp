// The campaign polls and the block tally.
#include <gtest/gtest.h>

#include "core/law/campaign.h"
#include "core/law/police.h"
#include "core/world/world.h"
#include "tests/core/economy/economy_fixture.h"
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

TEST(Campaign, FreeInstitutionsGoToTheRacingGangsByTheirUnionWeights) {
  // Blocks 0..3 are free institutions; 4 has a manager, 5 an owner, 6 and 7
  // nobody in them. Gang 0's Teamsters premises is linked to the union hall,
  // gang 1's to nothing.
  CampaignWorld t(8, 11);
  CellMap& map = *t.w.map;
  for (std::uint32_t bx = 0; bx < 6; ++bx) map.cell_at(bx * 5 + 1, 1)->independent = 1;
  map.cell_at(4 * 5 + 1, 1)->manager_id = 1;
  map.cell_at(5 * 5 + 1, 1)->owner_gang = 1;
  Cell& hall = *map.cell_at(7 * 5 + 2, 2);
  hall.site_class = 4;
  hall.location = 113;
  // The gangs set up their Teamsters premises as their men do.
  t.w.economic_model = std::make_unique<EconomyModel>(test::small_economy());
  t.w.rng = std::make_unique<ScriptedRng>();
  auto teamsters = [&](std::uint32_t x, int gang, int link_x, int link_y) {
    test::make_lot(map, x, 2);
    ASSERT_TRUE(t.w.set_up_business(static_cast<int>(x), 2, 13, gang, 0, link_x, link_y, t.w.entities.size()));
  };
  teamsters(6 * 5 + 2, 0, 7 * 5 + 2, 2);
  teamsters(6 * 5 + 3, 1, -1, -1);
  t.w.city_hall.in_race[0] = t.w.city_hall.in_race[1] = 1;

  struct Case {
    std::uint8_t gang1_in_race;
    std::uint16_t hall_location;
    std::array<std::int64_t, 4> weights;
    std::vector<std::uint8_t> gang0, gang1;
  };
  const std::vector<std::uint8_t> none(8, 0);
  for (const Case& c : {Case{1, 113, {3, 1, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}},
                        Case{0, 113, {3, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0}, none},
                        Case{1, 112, {1, 1, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0}}}) {
    t.w.city_hall.in_race[1] = c.gang1_in_race;
    hall.location = c.hall_location;
    EXPECT_EQ(union_weights(t.w, map, 2), c.weights) << int(c.hall_location);
    std::vector<ByteGrid> grids(2, ByteGrid(8, 1));
    hand_out_free_institutions(t.w, map, grids);
    EXPECT_EQ(grids[0].bytes, c.gang0) << int(c.gang1_in_race) << " " << int(c.hall_location);
    EXPECT_EQ(grids[1].bytes, c.gang1) << int(c.gang1_in_race) << " " << int(c.hall_location);
  }
  // Nobody in the race: the institutions stay uncovered.
  t.w.city_hall.in_race[0] = t.w.city_hall.in_race[1] = 0;
  std::vector<ByteGrid> grids(2, ByteGrid(8, 1));
  hand_out_free_institutions(t.w, map, grids);
  EXPECT_EQ(grids[0].bytes, none);
  EXPECT_EQ(grids[1].bytes, none);
}

TEST(Campaign, NonVotingBlocksAreDropped) {
  CampaignWorld t(4, 1);
  t.w.map->block_kind = {0, 1, 26, 1};
  t.w.map->note_block_kind_change();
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
