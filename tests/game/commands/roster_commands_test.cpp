// Hiring, teams, wages, firing and killing one's men, team names and
// patrol areas, as the book's pages ask for them.
#include <gtest/gtest.h>

#include <string>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "tests/core/economy/roster_fixture.h"
#include "tests/game/commands/world_commands_fixture.h"

namespace vyr::game {
namespace {

// Adds ways to fill a hire list and a team, and one check for refusals, to the roster world. Its
// helpers return store indices, which is what most of the commands take, while the hire register
// and commander hold ids.
struct RosterCommands : test::WithCommands<vyr::test::RosterWorld> {
  // A free man of the subtype on the human gang's hire list.
  std::uint32_t listed(std::uint8_t subtype = 29) {
    // The index is returned, but the register receives the id; mixing the two would name another
    // person.
    const std::size_t i = add(subtype);
    w.hire_registers[0].push_back(id(i));
    return static_cast<std::uint32_t>(i);
  }
  // A lieutenant with n living men (and a dead one) in his team.
  std::uint32_t team_of(int n) {
    // The last man joins alive and is killed afterwards, so he stays tied to the team without
    // counting as living. A result of 0 from the assignment means success.
    const std::size_t lt = lieutenant();
    for (int k = 0; k < n; ++k) EXPECT_EQ(w.assign_to_lieutenant(hire(0, 29), lt), 0);
    const std::size_t dead = hire(0, 29);
    EXPECT_EQ(w.assign_to_lieutenant(dead, lt), 0);
    w.entities.set_alive(at(dead), 0);
    return static_cast<std::uint32_t>(lt);
  }
  // A refusal carries value 0 and, unless a text is given, no message. Passing no text therefore
  // also asserts that the command stayed wordless.
  void expect_refused(const CmdResult& r, const char* what, const std::string& text = {}) {
    EXPECT_FALSE(r.ok) << what;
    EXPECT_EQ(r.message, text) << what;
    EXPECT_EQ(r.value, 0) << what;
  }
};

// The order of checks is visible in the text: an unlisted man meets "team full (9)" at a full
// team, but a wordless refusal at a small one.
TEST(RosterCommands, AHireIntoATeamChecksItsSizeBeforeTheList) {
  RosterCommands t;
  // Eight living and one dead make nine on paper. The hire below must succeed all the same, and it
  // brings the living to the limit of nine.
  const std::uint32_t lt = t.team_of(8);
  const std::uint32_t ninth = t.listed();
  const CmdResult hired = t.commands.hire_as_member({ninth, lt});
  ASSERT_TRUE(hired.ok) << "eight living men take one more; the dead do not count";
  EXPECT_EQ(hired.entity, ninth);
  EXPECT_EQ(t.at(ninth).commander, t.id(lt));
  EXPECT_EQ(t.last_cmd(), CmdId::kHireAsMember);

  t.expect_refused(t.commands.hire_as_member({t.listed(), lt}), "listed, team of nine", "team full (9)");
  // Added to the world but never put on the hire list.
  const auto stranger = static_cast<std::uint32_t>(t.add(29));
  t.expect_refused(t.commands.hire_as_member({stranger, lt}), "unlisted, team of nine", "team full (9)");

  const std::uint32_t small = t.team_of(2);
  t.expect_refused(t.commands.hire_as_member({stranger, small}), "unlisted");
  t.expect_refused(t.commands.hire_as_member({t.listed(), ninth}), "a hood is no lieutenant");
  t.expect_refused(t.commands.hire_as_member({t.listed(), 100000}), "lieutenant past the store");
  // One accepted hire and five refused ones: refusals are journalled too.
  EXPECT_EQ(t.journal.records.size(), 6u);
}

TEST(RosterCommands, SingleHiresAndTheWholeList) {
  RosterCommands t;
  const std::uint32_t boss_to_be = t.listed();
  const CmdResult lt = t.commands.hire_as_lieutenant({boss_to_be});
  ASSERT_TRUE(lt.ok);
  EXPECT_EQ(t.at(boss_to_be).subtype, 28);
  EXPECT_EQ(lt.index, t.at(boss_to_be).wage) << "his wage as it now stands";
  EXPECT_EQ(lt.entity, boss_to_be);
  const std::uint32_t pooled = t.listed();
  const CmdResult pool = t.commands.hire_to_pool({pooled});
  ASSERT_TRUE(pool.ok);
  EXPECT_EQ(pool.entity, pooled);
  EXPECT_EQ(pool.index, 0);
  EXPECT_EQ(t.at(pooled).gang, 0);
  t.expect_refused(t.commands.hire_to_pool({pooled}), "no longer listed");
  // Read as a signed 32-bit number this is -1, the person asked for directly in the next check.
  t.expect_refused(t.commands.hire_as_lieutenant({0xFFFFFFFFu}), "a negative person is never listed");
  EXPECT_FALSE(t.commands.is_listed(-1));

  const CmdResult none = t.commands.hire_all_listed({});
  t.expect_refused(none, "empty list");
  EXPECT_EQ(none.index, 0);
  // Subtypes 26 and 27 are the accountant and the lawyer, whom hiring the whole list passes over.
  t.listed(26);
  t.listed(27);
  const CmdResult specialists = t.commands.hire_all_listed({});
  t.expect_refused(specialists, "only an accountant and a lawyer");
  EXPECT_EQ(specialists.index, 0);
  t.listed();
  t.listed();
  // Four people stand on the list, and the two hoods are counted. Success needs at least one hire,
  // as the refusals above show.
  const CmdResult two = t.commands.hire_all_listed({});
  EXPECT_TRUE(two.ok);
  EXPECT_EQ(two.index, 2);
  EXPECT_EQ(t.last_cmd(), CmdId::kHireAllListed);
}

// The steps build on one world, so their order matters: the loop promotes pool_man, and the
// demotion after it relies on that.
TEST(RosterCommands, PromotionReportsItsFormAndTeamsRefuseWhenFull) {
  RosterCommands t;
  const std::uint32_t lt = t.team_of(8);
  const auto pool_man = static_cast<std::uint32_t>(t.hire(0, 29));
  const auto team_man = static_cast<std::uint32_t>(t.hire(0, 29));
  ASSERT_EQ(t.w.assign_to_lieutenant(team_man, lt), 0);  // the ninth living man
  const auto dead = static_cast<std::uint32_t>(t.hire(0, 29));
  t.w.entities.set_alive(t.at(dead), 0);
  const auto rival = static_cast<std::uint32_t>(t.hire(1, 29));

  // He is already in this team, yet the size is checked without making an exception for him.
  t.expect_refused(t.commands.assign_to_lieutenant({team_man, lt}), "his own full team", "team full (9)");
  // The team is full here as well, but the refusal has no text, so belonging to another gang is
  // noticed before the size.
  t.expect_refused(t.commands.assign_to_lieutenant({rival, lt}), "a rival's man");

  struct Case {
    std::uint32_t member;
    bool ok;
    CmdId cmd;
  };
  // The command reported depends on whether the man is in a team. The dead man, the rival and the
  // index past the store are refused and reported in the pool form.
  const Case cases[] = {{dead, false, CmdId::kPromotePoolMan},
                        {rival, false, CmdId::kPromotePoolMan},
                        {team_man, true, CmdId::kPromoteTeamMember},
                        {pool_man, true, CmdId::kPromotePoolMan},
                        {0xFFFFFFFFu, false, CmdId::kPromotePoolMan}};
  for (const Case& c : cases) {
    EXPECT_EQ(t.commands.promote_member({c.member, 500}).ok, c.ok) << c.member;
    EXPECT_EQ(t.last_cmd(), c.cmd) << c.member;
  }
  // The last record belongs to the refused promotion of 0xFFFFFFFF, so the wage asked is kept even
  // when nothing came of it.
  EXPECT_EQ(std::get<PromoteArgs>(t.journal.records.back().args).wage, 500u);

  const CmdResult demoted = t.commands.demote_lieutenant({pool_man});
  ASSERT_TRUE(demoted.ok);
  EXPECT_EQ(demoted.index, t.at(pool_man).wage);
  // The first demotion made him a hood again, so a repeat finds no lieutenant.
  t.expect_refused(t.commands.demote_lieutenant({pool_man}), "no longer a lieutenant");
  EXPECT_TRUE(t.commands.send_to_pool({pool_man}).ok);
  t.expect_refused(t.commands.send_to_pool({rival}), "not his");
}

// Firing treats two odd inputs differently: a dead man is refused and stays in his gang, while an
// index past the store succeeds without effect.
TEST(RosterCommands, FiringSparesTheDeadAndAcceptsNobody) {
  RosterCommands t;
  const auto dead = static_cast<std::uint32_t>(t.hire(0, 29));
  t.w.entities.set_alive(t.at(dead), 0);
  t.expect_refused(t.commands.fire_member({dead}), "a dead man");
  EXPECT_EQ(t.at(dead).gang, 0);
  const std::size_t people = t.w.entities.size();
  // Derived from the current size so that it stays out of range however many people the fixture
  // creates.
  EXPECT_TRUE(t.commands.fire_member({static_cast<std::uint32_t>(people + 5)}).ok);
  EXPECT_EQ(t.w.entities.size(), people);
  const auto hood = static_cast<std::uint32_t>(t.hire(0, 29));
  EXPECT_TRUE(t.commands.fire_member({hood}).ok);
  // A negative gang means that he belongs to none.
  EXPECT_LT(t.at(hood).gang, 0);
  EXPECT_EQ(t.last_cmd(), CmdId::kFireMember);
}

TEST(RosterCommands, KillingAMemberQueuesTheDeathCryOfHisVoice) {
  RosterCommands t;
  // Killed before listen() attaches the cues: the death must not depend on there being anywhere to
  // send the cry.
  const auto silent = static_cast<std::uint32_t>(t.hire(0, 29));
  EXPECT_TRUE(t.commands.kill_member({silent}).ok) << "without sound cues he dies silently";
  EXPECT_EQ(t.at(silent).alive, 0);
  t.listen();
  const auto man = static_cast<std::uint32_t>(t.hire(0, 29));
  t.at(man).sex = 1;
  const auto woman = static_cast<std::uint32_t>(t.hire(0, 29));
  t.at(woman).sex = 2;
  // The woman dies first, so the expected list checks the order of the cries as well as the
  // voices. The two refused kills after them must add nothing.
  EXPECT_TRUE(t.commands.kill_member({woman}).ok);
  EXPECT_TRUE(t.commands.kill_member({man}).ok);
  t.expect_refused(t.commands.kill_member({man}), "already dead");
  t.expect_refused(t.commands.kill_member({static_cast<std::uint32_t>(t.hire(1, 29))}), "a rival's man");
  EXPECT_EQ(t.cues.book_voices, (std::vector<std::string>{"Samples/WomenDie.wav", "Samples/ManDie.wav"}));
}

TEST(RosterCommands, WagesAreStoredAsTheirLowSixteenBits) {
  RosterCommands t;
  const auto hood = static_cast<std::uint32_t>(t.hire(0, 29));
  const auto lt = static_cast<std::uint32_t>(t.lieutenant());
  // A dead lieutenant of another gang still gets his wage set, so this command checks neither life
  // nor gang, only that the index is in the store.
  const auto rival_dead = static_cast<std::uint32_t>(t.hire(1, 28));
  t.w.entities.set_alive(t.at(rival_dead), 0);
  struct Case {
    std::uint32_t member;
    std::uint32_t wage;
    std::uint16_t stored;
    CmdId cmd;
  };
  // 70000 - 65536 = 4464, and -5 becomes 65536 - 5 = 65531. Nothing is clamped or refused, and
  // index returns the stored value, not the one asked for.
  const Case cases[] = {{hood, 70000, 4464, CmdId::kSetHoodWage},
                        {lt, 70000, 4464, CmdId::kSetMemberWage},
                        {hood, static_cast<std::uint32_t>(-5), 65531, CmdId::kSetHoodWage},
                        {rival_dead, 300, 300, CmdId::kSetMemberWage}};
  for (const Case& c : cases) {
    const CmdResult r = t.commands.set_member_wage({c.member, c.wage});
    EXPECT_TRUE(r.ok) << c.wage;
    EXPECT_EQ(t.at(c.member).wage, c.stored) << c.wage;
    EXPECT_EQ(r.index, c.stored) << c.wage;
    EXPECT_EQ(t.last_cmd(), c.cmd) << c.wage;
  }
  t.expect_refused(t.commands.set_member_wage({static_cast<std::uint32_t>(t.w.entities.size()), 1}), "past the store");
  // With no person to read a subtype from, the report falls to the member form, not the hood form.
  EXPECT_EQ(t.last_cmd(), CmdId::kSetMemberWage);
}

TEST(RosterCommands, TeamNamesAndPatrolAreas) {
  RosterCommands t;
  const auto lt = static_cast<std::uint32_t>(t.lieutenant());
  // The stored name is cut to 50 characters, while the journal keeps all 60 as they were asked
  // for.
  EXPECT_TRUE(t.commands.rename_team({lt, std::string(60, 'k')}).ok);
  EXPECT_EQ(t.at(lt).team_name, std::string(50, 'k'));
  EXPECT_EQ(std::get<TeamNameArgs>(t.journal.records.back().args).name.size(), 60u);
  t.expect_refused(t.commands.rename_team({static_cast<std::uint32_t>(t.hire(0, 29)), "x"}), "a hood");

  // Gives the human gang a cell in the block, so that the rectangle has one block to flip and
  // index answers 1.
  core::set_cell_gang(*t.w.city_map(), *t.w.city_map()->cell_at(1, 1), 0);  // block (0, 0)
  // Here the lieutenant is named by id, unlike rename_team, which takes his index.
  const CmdResult on = t.commands.set_patrol_area({t.id(lt), 0, 0, 5, 5});
  EXPECT_TRUE(on.ok);
  EXPECT_EQ(on.index, 1);
  const CmdResult off = t.commands.set_patrol_area({t.id(lt), 0, 0, 5, 5});
  EXPECT_TRUE(off.ok);
  EXPECT_EQ(off.index, 1) << "the same rectangle flips the block back";
  // A rectangle wholly outside flips nothing, and that counts as a refusal.
  const CmdResult outside = t.commands.set_patrol_area({t.id(lt), 40, 40, 50, 50});
  t.expect_refused(outside, "off the map");
  EXPECT_EQ(outside.index, 0);
  EXPECT_EQ(t.last_cmd(), CmdId::kSetPatrolArea);
}

}  // namespace
}  // namespace vyr::game
