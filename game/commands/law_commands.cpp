// The gang's dealings with the law, City Hall and the other gangs: the
// week's tax, bribes, the snitch, going straight and back, the mayoral
// race, the accountant's tax evasion, stances, and the captives.
#include "audio/sound_cues.h"
#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "game/commands/commands.h"

namespace vyr::game {
namespace {

// These two actions are the ones kill_captive gives a sound; any other value still goes to the
// world, but silently.
constexpr std::int32_t kCaptiveAssault = 2;
constexpr std::int32_t kCaptiveKill = 3;

// A gang argument as the world reads it; any index past 3 names no gang.
int gang_arg(std::uint32_t gang) { return gang > 3 ? 4 : static_cast<int>(gang); }

// For world operations that answer only yes or no: the refusal has no text and code 0, so the
// caller learns that it failed but not why.
CmdResult answer(bool ok) { return ok ? CmdResult::success() : CmdResult::failure({}, 0); }

}  // namespace

CmdResult Commands::pay_tax(const GangArgs& args) {
  capture(args);
  return report(CmdId::kPayTax, answer(world.pay_tax_due(args.gang)));
}

CmdResult Commands::bribe(const BribeArgs& args) {
  capture(args);
  const int gang = gang_arg(args.gang);
  // The price is read before anything is booked.
  const auto price = static_cast<std::int32_t>(world.offer_bribe_to_office(args.office, gang, args.target_id));
  // The call both tries the bribe and tells whether it was taken. On success the price read above
  // goes back in the result's index; on refusal it is what the gang's cash is measured against.
  if (world.bribe_official(gang, args.office, args.target_id)) {
    CmdResult r = CmdResult::success();
    r.index = price;
    return report(CmdId::kBribe, std::move(r));
  }
  // A gang without a record has no cash to compare: nobody takes it.
  const bool short_of_cash =
      static_cast<std::size_t>(gang) < world.gangs.size() && world.gangs[static_cast<std::size_t>(gang)].cash < price;
  // With a price of 500, a gang holding 300 is told it cannot afford the bribe, while one holding
  // exactly 500 is told nobody takes the money, since the comparison is strict.
  return report(CmdId::kBribe, short_of_cash ? CmdResult::failure("Cannot afford the bribe.", kCodeCannotPay)
                                             : CmdResult::failure("Nobody to take the money.", 0));
}

CmdResult Commands::pay_snitch(const SnitchArgs& args) {
  capture(args);
  const int payer = gang_arg(args.paying_gang);
  // Asked before any payment, because a negative answer from pay_snitch is worded below as lack of
  // cash and could not be told apart from a snitch already used.
  if (!world.snitch_available(payer)) {
    return report(CmdId::kPaySnitch, CmdResult::failure("The snitch already sang this week.", 0));
  }
  const std::int32_t named = world.pay_snitch(payer, gang_arg(args.target_gang));
  // Only a negative answer is a refusal; 0 is a valid result and goes back in index like any
  // other.
  if (named < 0) return report(CmdId::kPaySnitch, CmdResult::failure("Cannot afford the snitch.", 0));
  CmdResult r = CmdResult::success();
  r.index = named;
  return report(CmdId::kPaySnitch, std::move(r));
}

CmdResult Commands::go_straight(const GangArgs& args) {
  capture(args);
  const int gang = gang_arg(args.gang);
  // The attempt comes first and the blocker is looked up only after a refusal, so the code
  // describes the state that the failed attempt left.
  if (world.go_straight_now(gang)) return report(CmdId::kGoStraight, CmdResult::success());
  // The lawyer page words the refusal; the code says which blocker.
  return report(CmdId::kGoStraight, CmdResult::failure({}, world.order_blocker(gang, core::order_kind::kGoStraight, 0)));
}

CmdResult Commands::resume_crime(const GangArgs& args) {
  capture(args);
  // The world's call gives no answer that is used here, so the command reports success even for a
  // gang index that gang_arg has turned into 4.
  world.cancel_go_straight(gang_arg(args.gang));
  return report(CmdId::kResumeCrime, CmdResult::success());
}

CmdResult Commands::enter_election(const GangArgs& args) {
  capture(args);
  const int gang = gang_arg(args.gang);
  if (world.enter_election(gang)) return report(CmdId::kEnterElection, CmdResult::success());
  return report(CmdId::kEnterElection,
                CmdResult::failure({}, world.order_blocker(gang, core::order_kind::kRunForOffice, 0)));
}

CmdResult Commands::withdraw_campaign(const GangArgs& args) {
  capture(args);
  world.withdraw_campaign(gang_arg(args.gang));
  return report(CmdId::kWithdrawCampaign, CmdResult::success());
}

CmdResult Commands::set_accountant_flag(const AccountantFlagArgs& args) {
  capture(args);
  // Any flag that counts as true reaches the world as exactly 1.
  world.set_tax_evasion(gang_arg(args.gang), args.flag ? 1 : 0);
  return report(CmdId::kSetAccountantFlag, CmdResult::success());
}

CmdResult Commands::set_stance(const StanceArgs& args) {
  capture(args);
  // Both sides go through gang_arg, so an index of 7 on either side arrives as 4, which names no
  // gang.
  world.set_gang_stance(gang_arg(args.gang), gang_arg(args.other_gang), static_cast<int>(args.stance));
  return report(CmdId::kSetStance, CmdResult::success());
}

CmdResult Commands::kill_captive(const CaptiveActionArgs& args) {
  capture(args);
  const std::vector<core::Captive>& captives = world.orders.captives;
  // Looked up before the world acts, because afterwards the slot need not hold the same captive. A
  // slot past the list gives 0, the id of nobody, which later suppresses the sound but not the
  // world call.
  const std::uint32_t captive_id = args.slot < captives.size() ? captives[args.slot].captive : 0;
  const auto action = static_cast<std::int32_t>(args.action);
  const bool ok = world.kill_captive(args.slot, action, gang_arg(args.gang));
  // Ids are store index plus one, so an id equal to the store's size is still valid: in a store of
  // 12, id 12 is the entry at index 11. The null test allows running without sound.
  if (ok && sound_cues != nullptr && captive_id != 0 && captive_id <= world.entities.size() &&
      (action == kCaptiveAssault || action == kCaptiveKill)) {
    const std::uint64_t index = captive_id - 1;
    // Read after the action, so that alive shows its outcome: an assault the victim did not
    // survive asks for a different scream from one he did.
    const core::Entity& victim = world.entities.entities[index];
    const bool female = sound_cues->voice_is_female(victim, index);
    sound_cues->queue_sample_file(action == kCaptiveKill ? death_sample(female)
                                                         : scream_sample(female, victim.alive == 0));
  }
  return report(CmdId::kKillCaptive, answer(ok));
}

CmdResult Commands::page_captive_intel(const CaptivePageArgs& args) {
  capture(args);
  return report(CmdId::kPageCaptiveIntel, answer(world.step_captive_choice(args.slot, args.step)));
}

}  // namespace vyr::game
