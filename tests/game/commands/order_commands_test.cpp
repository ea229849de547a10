/*
 * Sends unit orders through the command layer and checks both the answer and what became of the
 * order. During the week an order goes to the unit's live queue; after plan() it becomes a row of
 * the gang's plan instead, with the QA order as the exception that stays live. The tests therefore
 * look at current_order for the first and at rows() or row_ids() for the second. The commands
 * issued are read back from seen and from the journal, refusals included. Barks are observed as
 * voice requests in the world.
 */
#include <gtest/gtest.h>

#include "tests/game/commands/commands_fixture.h"

namespace vyr::game {
namespace {

using test::CommandWorld;

// An order kind. The 26 given to subtype further down is a different number space.
constexpr std::uint8_t kKill = 26;

// The target is an entity id, while the commands take the unit as a store index. Passing 0 names
// nobody.
core::Order kill_order(std::uint32_t target_id) {
  core::Order o = vyr::test::OrderWorld::order(kKill, 12, 12);
  o.target_entity = target_id;
  return o;
}

// Returns a copy, so a result taken earlier does not follow later changes to the queue.
std::vector<core::VoiceRequest> voices(const CommandWorld& w) { return w.world.voice_requests; }

// Kinds without a row of their own fall back to the move command, as 7 does, so the reported
// command alone does not tell a move from such a kind.
TEST(OrderCommands, ArmedOrdersReportTheirRowsCommand) {
  EXPECT_EQ(armed_order_cmd(26), CmdId::kArmedKill);
  EXPECT_EQ(armed_order_cmd(24), CmdId::kArmedAssault);
  EXPECT_EQ(armed_order_cmd(29), CmdId::kArmedTail);
  EXPECT_EQ(armed_order_cmd(0), CmdId::kArmedMoveTo);
  EXPECT_EQ(armed_order_cmd(7), CmdId::kArmedMoveTo);  // in no row
}

// The order is given to the hood, but the weapon check reads the item in his head's hand, and it
// is also the head who barks when refused.
TEST(OrderCommands, KillNeedsTheUnitsHeadArmed) {
  struct Case {
    std::uint8_t head_item;
    bool human;
    bool ok;
    std::size_t voices;
  };
  const Case cases[] = {
      {9, true, true, 0},    // the head carries a weapon
      {1, true, true, 0},
      {4, true, false, 1},   // not a weapon: refused, the missing-weapon bark
      {0, true, false, 1},
      {0, false, false, 0},  // a computer gang's unit barks nothing
  };
  for (const Case& c : cases) {
    CommandWorld w;
    w.world.gangs[0].human = c.human ? 1 : 0;
    w.at(w.head).hand_item(c.head_item, nullptr);
    // The hood himself carries a weapon: his head's counts, not his.
    w.at(w.hood).hand_item(9, nullptr);
    // No plan() here, so an accepted order shows up at once as the hood's current order.
    const CmdResult r = w.commands.armed_order({0, static_cast<std::uint32_t>(w.hood), kill_order(w.id(w.rival))});
    EXPECT_EQ(r.ok, c.ok) << int{c.head_item};
    EXPECT_EQ(r.value, 0);
    EXPECT_TRUE(r.message.empty());
    // The command is reported whether or not it was accepted.
    ASSERT_EQ(w.seen.back().first, CmdId::kArmedKill);
    ASSERT_EQ(voices(w).size(), c.voices) << int{c.head_item};
    if (c.voices == 1) {
      // The 9 is the number of the bark and has nothing to do with item 9 handed out above.
      EXPECT_EQ(voices(w)[0], (core::VoiceRequest{static_cast<std::uint32_t>(w.head), 9}));
    }
    const core::Order* current = w.world.orders.current_order(w.hood);
    // The null check matters for the refused cases, where the hood has no current order at all.
    EXPECT_EQ(current != nullptr && current->kind == kKill, c.ok);
  }
}

// Four worlds: planning or not, times dead man or index past the store. Each refusal must carry
// kCodeDead, unlike the weapon refusal, whose value is 0.
TEST(OrderCommands, DeadUnitsAndIndicesPastTheStoreAreRefusedInBothPhases) {
  for (const bool planning : {false, true}) {
    for (const bool past_store : {false, true}) {
      CommandWorld w;
      if (planning) w.plan();
      w.at(w.man).alive = 0;
      w.at(w.man).hand_item(9, nullptr);  // past the KILL check, which comes first
      const std::uint32_t unit = past_store ? 99u : static_cast<std::uint32_t>(w.man);
      const core::Order go = vyr::test::OrderWorld::order(0, 8, 8);
      const CmdResult a = w.commands.order_entity({0, unit, go});
      const CmdResult b = w.commands.armed_order({0, unit, go});
      // For index 99 there is no head to look up, so the KILL check has to let such a unit through
      // to the refusal that carries kCodeDead.
      const CmdResult k = w.commands.armed_order({0, unit, kill_order(0)});
      for (const CmdResult* r : {&a, &b, &k}) {
        EXPECT_FALSE(r->ok) << planning << past_store;
        EXPECT_EQ(r->value, kCodeDead) << planning << past_store;
      }
      EXPECT_TRUE(w.rows().empty()) << planning << past_store;
      EXPECT_EQ(w.world.orders.current_order(w.man), nullptr);
    }
  }
}

// The same order is followed through both phases, using different units so that the results stay
// apart.
TEST(OrderCommands, OrdersAreBookedWhilePlanningAndGivenDuringTheWeek) {
  CommandWorld w;
  const core::Order go = vyr::test::OrderWorld::order(0, 8, 8);
  w.commands.order_entity({0, static_cast<std::uint32_t>(w.man), go});
  ASSERT_NE(w.world.orders.current_order(w.man), nullptr);
  EXPECT_TRUE(w.rows().empty());

  w.plan();
  // Planning books a row and must leave the live queue alone, which the null current order of the
  // hood confirms below.
  w.commands.order_entity({0, static_cast<std::uint32_t>(w.hood), go});
  w.commands.armed_order({0, static_cast<std::uint32_t>(w.head), go});
  EXPECT_EQ(w.row_ids(), (std::vector<std::uint32_t>{w.id(w.hood), w.id(w.head)}));
  EXPECT_EQ(w.world.orders.current_order(w.hood), nullptr);
  ASSERT_EQ(w.journal.records.size(), 3u);
  // The position in the args variant is checked: 1 for order_entity, 2 for armed_order. Reordering
  // the alternatives would break this.
  EXPECT_EQ(w.journal.records[0].args.index(), 1u);
  EXPECT_EQ(w.journal.records[2].args.index(), 2u);
  EXPECT_EQ(w.journal.records[2].cmd, CmdId::kArmedMoveTo);
}

TEST(OrderCommands, ABlockedOrderCarriesItsBlockReportFromOrderEntityOnly) {
  CommandWorld w;
  w.plan();
  // The area set below is 4 by 4, so the round costs 16 x 3000 = 48000.
  w.crime_table[7].values[0] = 3000;  // each block of a collection round
  core::Order collect = vyr::test::OrderWorld::order(7);
  collect.payload.reset(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) collect.payload.set(x, y);
  }
  // Blocks of the order itself, chosen unequal so that swapped coordinates would show in cell_x
  // and cell_y.
  collect.block_x = 3;
  collect.block_y = 2;
  const auto unit = static_cast<std::uint32_t>(w.head);
  const CmdResult a = w.commands.order_entity({0, unit, collect});
  ASSERT_EQ(a.value, kCodeBlocked);
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.cell_x, 3);
  EXPECT_EQ(a.cell_y, 2);
  ASSERT_FALSE(a.blockers.empty());
  EXPECT_NE(a.blockers, collect.payload.bytes);  // the area the check trimmed it to
  // The same order through armed_order is refused with the same code, but the cell and the
  // blockers keep their empty values.
  const CmdResult b = w.commands.armed_order({0, unit, collect});
  EXPECT_EQ(b.value, kCodeBlocked);
  EXPECT_TRUE(b.blockers.empty());
  EXPECT_EQ(b.cell_x, 0);
  // Neither refusal may leave a row behind.
  EXPECT_TRUE(w.rows().empty());
}

// Stopping while planning clears both the unit's plan rows and his live order, and keeps the
// others in their order.
TEST(OrderCommands, StopWhilePlanningDropsExactlyTheUnitsRows) {
  CommandWorld w;
  w.plan();
  const core::Order go = vyr::test::OrderWorld::order(0, 8, 8);
  // The hood's rows stand first, in the middle and last, so removal has to cope with both ends and
  // must not skip a neighbour.
  for (const std::size_t unit : {w.hood, w.head, w.hood, w.man, w.hood}) w.world.add_plan_row(0, unit, go);
  w.world.orders.push_order(w.hood, go);
  EXPECT_TRUE(w.commands.stop_unit({0, static_cast<std::uint32_t>(w.hood)}).ok);
  EXPECT_EQ(w.row_ids(), (std::vector<std::uint32_t>{w.id(w.head), w.id(w.man)}));
  EXPECT_EQ(w.world.orders.current_order(w.hood), nullptr);
  // The last index must not pass for the id 0 of an empty entry.
  w.rows().push_back({0, go});
  // Adding one to 0xFFFFFFFF wraps to 0 in 32 bits, which would match the empty entry just pushed.
  // Two rows left by the first stop plus that one make the 3 expected.
  w.commands.stop_unit({0, 0xFFFFFFFFu});
  EXPECT_EQ(w.rows().size(), 3u);
}

// Kind 30 is the guard order. A unit already guarding keeps it and gets the lowest flag bit; a
// unit doing something else has it replaced by a guard where he stands.
TEST(OrderCommands, HoldMarksAGuardAndGuardsAnyoneElse) {
  CommandWorld w;
  core::Order guard = vyr::test::OrderWorld::order(30, 6, 6);
  w.world.orders.push_order(w.head, guard);
  EXPECT_TRUE(w.commands.hold_position({0, static_cast<std::uint32_t>(w.head)}).ok);
  ASSERT_NE(w.world.orders.current_order(w.head), nullptr);
  EXPECT_EQ(w.world.orders.current_order(w.head)->flags & 1, 1);

  w.world.orders.push_order(w.man, vyr::test::OrderWorld::order(0, 8, 8));
  EXPECT_TRUE(w.commands.hold_position({0, static_cast<std::uint32_t>(w.man)}).ok);
  const core::Order* now = w.world.orders.current_order(w.man);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->kind, 30);
  // His own x, not the 8 of the move he was on.
  EXPECT_EQ(now->target_x, w.at(w.man).x);
  EXPECT_EQ(w.seen.back().first, CmdId::kHoldPosition);
}

TEST(OrderCommands, GuardHereOnlyForAUnitInAVehicleWithAnOrder) {
  struct Case {
    bool in_vehicle;
    bool has_order;
    bool ok;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    CommandWorld w;
    if (c.in_vehicle) {
      w.at(w.man).in_vehicle = 1;
      w.at(w.man).vehicle = w.id(w.rival);  // any id: only that he rides
    }
    if (c.has_order) w.world.orders.push_order(w.man, vyr::test::OrderWorld::order(0, 8, 8));
    EXPECT_EQ(w.commands.guard_here({0, static_cast<std::uint32_t>(w.man)}).ok, c.ok);
  }
  CommandWorld w;
  // An index past the store is refused before any vehicle is looked at.
  EXPECT_FALSE(w.commands.guard_here({0, 99}).ok);
}

TEST(OrderCommands, AckBarksComeOncePerHeadAndStopAtTheQueuesEnd) {
  CommandWorld w;
  w.at(w.head).hand_item(9, nullptr);
  // The hood appears twice and 99 names no one, so four picks come down to two speakers.
  const std::vector<std::uint64_t> selection{w.hood, w.man, w.hood, 99};
  w.commands.queue_ack_barks(0, selection, 0);
  // The hood stands for his head; the man (no crew slot) for himself.
  EXPECT_EQ(voices(w), (std::vector<core::VoiceRequest>{{static_cast<std::uint32_t>(w.head), 254},
                                                         {static_cast<std::uint32_t>(w.man), 254}}));

  w.world.voice_requests.clear();
  // The head still holds item 9 from above, so for a kill he alone answers.
  w.commands.queue_ack_barks(0, selection, kKill);  // the man is unarmed
  EXPECT_EQ(voices(w).size(), 1u);

  // A head picked alone in his car says nothing; picked twice he does.
  w.world.voice_requests.clear();
  w.at(w.head).in_vehicle = 1;
  w.at(w.head).vehicle = w.id(w.rival);
  w.commands.queue_ack_barks(0, {w.head}, 0);
  EXPECT_TRUE(voices(w).empty());
  // The duplicate pick counts towards the size of the selection but adds no second bark.
  w.commands.queue_ack_barks(0, {w.head, w.head}, 0);
  EXPECT_EQ(voices(w).size(), 1u);

  // Nothing while planning, nothing for a computer gang.
  w.world.voice_requests.clear();
  w.commands.queue_ack_barks(1, {w.rival}, 0);
  w.plan();
  w.commands.queue_ack_barks(0, {w.man}, 0);
  EXPECT_TRUE(voices(w).empty());

  // Clearing halted ends the planning phase, which would otherwise keep the queue silent.
  w.world.halted = 0;
  // Leaves room for one request. The man is first in the selection and takes it; the hood's head
  // then finds the queue full and is dropped.
  w.world.voice_requests.assign(core::World::kMaxVoiceRequests - 1, core::VoiceRequest{});
  w.commands.queue_ack_barks(0, {w.man, w.hood}, 0);
  EXPECT_EQ(voices(w).size(), core::World::kMaxVoiceRequests);
  EXPECT_EQ(voices(w).back().entity, w.man);
}

// Success here means that the flag changed: setting it twice or clearing it twice is refused.
TEST(OrderCommands, ThePersonFlagIsSetOnAComputerGangsMenAndClearedOnAnyMember) {
  CommandWorld w;
  const auto rival = static_cast<std::uint32_t>(w.rival);
  EXPECT_TRUE(w.commands.set_person_flag({0, rival}).ok);
  EXPECT_EQ(w.at(w.rival).scatter, 1);
  EXPECT_FALSE(w.commands.set_person_flag({0, rival}).ok);  // already set
  EXPECT_EQ(w.seen.back().first, CmdId::kSetPersonFlag);
  EXPECT_TRUE(w.commands.clear_person_flag({0, rival}).ok);
  EXPECT_FALSE(w.commands.clear_person_flag({0, rival}).ok);
  EXPECT_EQ(w.seen.back().first, CmdId::kClearPersonFlag);

  const auto own = static_cast<std::uint32_t>(w.hood);
  EXPECT_FALSE(w.commands.set_person_flag({0, own}).ok);  // the human gang's man
  // Set directly, because the command has just refused to set it on the human gang's own man.
  w.at(w.hood).scatter = 1;
  EXPECT_TRUE(w.commands.clear_person_flag({0, own}).ok);
  // The flag was cleared above, so the refusal below can only come from the subtype.
  w.at(w.rival).subtype = 26;  // an accountant is cleared, never set
  EXPECT_FALSE(w.commands.set_person_flag({0, rival}).ok);
  EXPECT_FALSE(w.commands.set_person_flag({0, 99}).ok);
}

TEST(OrderCommands, TheQaOrderReplacesTheUnitsOrdersInEitherPhase) {
  CommandWorld w;
  w.plan();
  w.world.orders.push_order(w.man, vyr::test::OrderWorld::order(0, 8, 8));
  // Even with planning on, the order goes straight to the live queue in place of the earlier move,
  // and no row is booked.
  EXPECT_TRUE(w.commands.qa_order({0, static_cast<std::uint32_t>(w.man), vyr::test::OrderWorld::order(4)}).ok);
  ASSERT_NE(w.world.orders.current_order(w.man), nullptr);
  EXPECT_EQ(w.world.orders.current_order(w.man)->kind, 4);
  EXPECT_TRUE(w.rows().empty());
  EXPECT_EQ(w.seen.back().first, CmdId::kQaOrder);
}

}  // namespace
}  // namespace vyr::game
