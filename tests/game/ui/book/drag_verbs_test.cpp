/*
 * Drops men on the gang page through DragVerbs and checks the four traces a drop can leave: the
 * question in the dialog, the commands sent, the cues played and the line printed to stdout. A
 * drop either acts at once, is refused with a printed line, or opens a question whose answer
 * decides; nothing may be sent before that answer. Stdout is captured just around the call under
 * test, so that lines from the setup do not mix in.
 */
#include "game/ui/book/drag_verbs.h"

#include <gtest/gtest.h>

#include "core/world/world.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/pay_and_names.h"
#include "tests/game/ui/book/pay_fixture.h"

namespace vyr::game::ui::book {
namespace {

// Joins the verbs to the command rig's context, so that a drop shows up in the rig's sent, dialog
// and cues. Gang 0 has its boss from the start, before a test adds anybody.
struct DragRig : test::CommandRig {
  DragVerbs verbs{ctx};
  std::size_t boss = man(0, kSubtypeBoss);

  // Adds n lieutenants to gang 0 and makes them the whole roster, in the order added, so that
  // roster_pick i means the i-th index returned.
  std::vector<std::size_t> lieutenants(int n) {
    std::vector<std::size_t> out;
    for (int i = 0; i < n; ++i) out.push_back(man(0, kSubtypeLieutenant));
    ui.roster.assign(out.begin(), out.end());
    return out;
  }
  // A hood whose wage is below what a lieutenant of the gang earns.
  std::size_t cheap_hood(std::uint32_t commander) {
    const std::size_t h = man(0, kSubtypeHood, commander);
    // At a wage of 0 a promotion always costs extra, which is what makes the verb ask first; a
    // hood already paid as a lieutenant would be promoted at once.
    world().entities.entities[h].wage = 0;
    return h;
  }
};

TEST(DragVerbs, TheLieutenantLimitRefusesWithALineAndAsksBelowIt) {
  // Eight lieutenants is the full number and is refused; seven is the highest count at which the
  // question still comes.
  for (const int count : {8, 7}) {
    SCOPED_TRACE(count);
    for (const bool promote : {false, true}) {
      DragRig rig;
      const auto lts = rig.lieutenants(count);
      const std::size_t who = promote ? rig.cheap_hood(core::entity_id(lts[0])) : rig.candidate(kSubtypeHood);
      testing::internal::CaptureStdout();
      if (promote) rig.verbs.drag_promote_member(who);
      else rig.verbs.drag_hire_as_lieutenant(static_cast<std::int32_t>(who));
      const std::string out = testing::internal::GetCapturedStdout();
      // Holds on both sides of the limit: a refusal sends nothing, and neither does a question
      // without an answer.
      EXPECT_TRUE(rig.sent.empty());
      if (count == 8) {
        EXPECT_EQ(out, promote ? "[drag] promote refused: 8 lieutenants\n"
                               : "[drag] hire-as-lieutenant refused: 8 lieutenants\n");
        EXPECT_EQ(rig.dialog.open, 0);
        EXPECT_TRUE(rig.cues.played.empty());
      } else {
        EXPECT_EQ(out, "");
        ASSERT_EQ(rig.dialog.open, 1);
        EXPECT_EQ(rig.cues.played, std::vector<int>{0});
        const std::string expected =
            promote ? "Promoting " : "This is gonna cost you an extra $50. You sure you want to do this?";
        // Only the start is compared, because the promotion question goes on with details of the
        // man and the cost.
        EXPECT_EQ(rig.dialog.text.substr(0, expected.size()), expected);
      }
    }
  }
}

TEST(DragVerbs, ConfirmedHiresAndPromotionsSendTheirCommandAndLogTheirLine) {
  DragRig rig;
  const auto lts = rig.lieutenants(2);
  const std::size_t c = rig.candidate(kSubtypeHood);
  rig.verbs.drag_hire_as_lieutenant(static_cast<std::int32_t>(c));
  // The capture starts after the drop, so it holds just what the confirmation prints.
  testing::internal::CaptureStdout();
  rig.dialog.confirm();
  const std::string hired = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rig.sent, std::vector<CmdId>{CmdId::kHireAsLieutenant});
  EXPECT_EQ(rig.world().entities.entities[c].subtype, kSubtypeLieutenant);
  char line[96];
  // Built after the confirmation on purpose: the printed wage must be the one the hire left on the
  // man, not the one he had as a candidate.
  std::snprintf(line, sizeof line, "[drag] hired entity %zu as lieutenant (wage $%u/wk)\n", c,
                static_cast<unsigned>(rig.world().entities.entities[c].wage));
  EXPECT_EQ(hired, line);
  // Cue 0 came with the question, cue 2 with the hire that went through.
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 2}));

  // The promotion question names the cost, and yes promotes.
  rig.sent.clear();
  const std::size_t h = rig.cheap_hood(core::entity_id(lts[0]));
  const std::int32_t w = rig.world().entities.entities[h].wage_as(31);
  // The hood earns 0, so the extra cost named in the question is the whole of w. If w were 0 too,
  // the promotion would cost nothing more and no question would come.
  ASSERT_GT(w, 0);
  rig.verbs.drag_promote_member(h);
  EXPECT_NE(rig.dialog.text.find("will cost an extra $" + std::to_string(w) + " each week."), std::string::npos)
      << rig.dialog.text;
  // The question has a length limit, and the names in it must not push it past that.
  EXPECT_LE(rig.dialog.text.size(), kPromoteQuestionLimit);
  testing::internal::CaptureStdout();
  rig.dialog.confirm();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[drag] promoted entity " + std::to_string(h) + " (wage $" + std::to_string(w) + "/wk)\n");
  EXPECT_EQ(rig.world().entities.entities[h].subtype, kSubtypeLieutenant);
}

TEST(DragVerbs, ASpecialistWithoutPredecessorIsHiredAtOnceAndAReplacementIsAsked) {
  DragRig rig;
  rig.lieutenants(1);
  const std::size_t accountant = rig.candidate(kSubtypeAccountant);
  testing::internal::CaptureStdout();
  // The accountant lands on the lieutenant drop but takes the gang's accountant post. Nobody held
  // it, so there is no question and cue 0 is not played.
  rig.verbs.drag_hire_as_lieutenant(static_cast<std::int32_t>(accountant));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(rig.dialog.open, 0);
  EXPECT_EQ(rig.sent, std::vector<CmdId>{CmdId::kHireAsLieutenant});
  EXPECT_EQ(rig.cues.played, std::vector<int>{2});
  ASSERT_EQ(rig.world().gangs[0].accountant_id, core::entity_id(accountant));

  // A second accountant, onto any drop zone, asks the replacement question
  // and sends nothing before the answer.
  const std::size_t next = rig.candidate(kSubtypeAccountant);
  EXPECT_EQ(replace_specialist_prompt(rig.ctx, static_cast<std::int64_t>(next)),
            "Do you really want to replace your current accountant?");
  // The lawyer's post is empty, so there is nobody to replace, and 100000 lies past the entity
  // list; both give no prompt.
  EXPECT_EQ(replace_specialist_prompt(rig.ctx, static_cast<std::int64_t>(rig.candidate(kSubtypeLawyer))), std::nullopt);
  EXPECT_EQ(replace_specialist_prompt(rig.ctx, 100000), std::nullopt);
  rig.sent.clear();
  // A different drop from the first one, to show that the question depends on the filled post and
  // not on where the man is dropped.
  rig.verbs.drag_hire_to_pool(static_cast<std::int32_t>(next));
  EXPECT_EQ(rig.dialog.text, "Do you really want to replace your current accountant?");
  EXPECT_TRUE(rig.sent.empty());
}

TEST(DragVerbs, AHoodPaidALieutenantsWageIsPromotedAtOnce) {
  DragRig rig;
  const auto lts = rig.lieutenants(1);
  const std::size_t h = rig.man(0, kSubtypeHood, core::entity_id(lts[0]));
  core::Entity& e = rig.world().entities.entities[h];
  // Exactly the lieutenant's wage, the edge case: the extra cost is 0, so no question is asked and
  // cue 2 comes alone.
  e.wage = static_cast<std::uint16_t>(e.wage_as(31));
  testing::internal::CaptureStdout();
  rig.verbs.drag_promote_member(h);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rig.dialog.open, 0);
  EXPECT_EQ(rig.cues.played, std::vector<int>{2});
  EXPECT_EQ(rig.sent, std::vector<CmdId>{CmdId::kPromoteTeamMember});
  // A match at position 0 means the output starts with this text; the rest of the line is left
  // open.
  EXPECT_EQ(out.rfind("[drag] promoted entity " + std::to_string(h), 0), 0u) << out;
}

TEST(DragVerbs, ADropDuringAPayEditStoresThePayFirst) {
  DragRig rig;
  const auto lts = rig.lieutenants(1);
  const std::size_t a = rig.man(0, kSubtypeHood, core::entity_id(lts[0]));
  const std::size_t b = rig.man(0, kSubtypeHood, core::entity_id(lts[0]));
  // Leaves the pay of man a open for editing, with 250 standing in the field but not yet stored on
  // him.
  begin_pay_edit(rig.ctx, a, true);
  rig.ui.pay_value = 250;
  testing::internal::CaptureStdout();
  rig.verbs.drag_to_pool(b);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[drag] member " + std::to_string(b) + " sent back to the pool\n");
  // The order matters: the open edit is stored first, and then man b goes to the pool, so the
  // typed pay is not lost.
  EXPECT_EQ(rig.sent, (std::vector<CmdId>{CmdId::kSetHoodWage, CmdId::kSendToPool}));
  EXPECT_EQ(rig.world().entities.entities[a].wage, 250);
  EXPECT_EQ(rig.ui.status, "Pay set to $250/wk.");
  // -1 means that no pay is being edited, so the drop has also closed the edit.
  EXPECT_EQ(rig.ui.pay_entity, -1);
}

TEST(DragVerbs, AnsweringNoSendsNothing) {
  enum Drop { kLieutenant, kPromote, kReplace };
  for (const Drop drop : {kLieutenant, kPromote, kReplace}) {
    SCOPED_TRACE(static_cast<int>(drop));
    DragRig rig;
    const auto lts = rig.lieutenants(1);
    std::size_t who = 0;
    if (drop == kPromote) {
      who = rig.cheap_hood(core::entity_id(lts[0]));
      rig.verbs.drag_promote_member(who);
    } else if (drop == kReplace) {
      // Fill the lawyer's post first; without a predecessor the drop would hire at once and there
      // would be no question to refuse.
      rig.world().gangs[0].lawyer_id = core::entity_id(rig.man(0, kSubtypeLawyer));
      who = rig.candidate(kSubtypeLawyer);
      rig.verbs.drag_hire_as_member(static_cast<std::int32_t>(who));
    } else {
      who = rig.candidate(kSubtypeHood);
      rig.verbs.drag_hire_as_lieutenant(static_cast<std::int32_t>(who));
    }
    ASSERT_EQ(rig.dialog.open, 1);
    // A copy and not a reference, or the comparison after the dismissal would check the man
    // against himself.
    const core::Entity before = rig.world().entities.entities[who];
    rig.dialog.dismiss();
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_EQ(rig.world().entities.entities[who].subtype, before.subtype);
    EXPECT_EQ(rig.world().entities.entities[who].gang, before.gang);
  }
}

TEST(DragVerbs, MovesAndRefusalsPlayTheirCuesAndLines) {
  DragRig rig;
  const auto lts = rig.lieutenants(2);
  const std::size_t h = rig.man(0, kSubtypeHood, core::entity_id(lts[0]));
  // The pick names the second lieutenant while the hood starts in the first one's team, so a move
  // is really needed.
  rig.ui.roster_pick = 1;
  testing::internal::CaptureStdout();
  rig.verbs.run(DragVerb::kAssign, static_cast<std::int64_t>(h));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[drag] assigned entity " + std::to_string(h) + " to leader " +
                                                        std::to_string(lts[1]) + "'s team\n");
  // The printed line names the leader by his index, while the man's commander field holds the
  // entity id.
  EXPECT_EQ(rig.world().entities.entities[h].commander, core::entity_id(lts[1]));
  EXPECT_EQ(rig.cues.played, std::vector<int>{0});

  // A full team refuses with the command's words and no cue.
  for (int i = 0; i < 9; ++i) rig.man(0, kSubtypeHood, core::entity_id(lts[0]));
  const std::size_t tenth = rig.man(0, kSubtypeHood);
  rig.ui.roster_pick = 0;
  rig.cues.played.clear();
  testing::internal::CaptureStdout();
  rig.verbs.drag_assign(tenth);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[drag] assign refused: team full (9)\n");
  EXPECT_TRUE(rig.cues.played.empty());

  // A refused hire into the full team says so too.
  const std::size_t c = rig.candidate(kSubtypeHood);
  testing::internal::CaptureStdout();
  // The pick is still 0, so the candidate is meant for the same full team.
  rig.verbs.run(DragVerb::kHireAsMember, static_cast<std::int64_t>(c));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[drag] hire-as-member refused: team full (9)\n");

  testing::internal::CaptureStdout();
  rig.verbs.run(DragVerb::kDemote, static_cast<std::int64_t>(lts[1]));
  const std::string demoted = testing::internal::GetCapturedStdout();
  // Compared up to the dollar sign only, since the wage after a demotion is not fixed here.
  EXPECT_EQ(demoted.rfind("[drag] demoted lieutenant " + std::to_string(lts[1]) + " (team dispersed, wage $", 0), 0u)
      << demoted;
  EXPECT_NE(rig.world().entities.entities[lts[1]].subtype, kSubtypeLieutenant);
}

}  // namespace
}  // namespace vyr::game::ui::book
