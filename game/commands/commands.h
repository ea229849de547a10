#pragma once
// The one way the player (or the QA script) changes the simulated city.
// Every handler records its command in the journal when one is attached,
// checks its arguments, calls one world operation and answers with a
// CmdResult; after the answer the application's observer sees the command
// and its result. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/news/news.h"
#include "core/world/order.h"
#include "game/commands/cmd_id.h"
#include "game/commands/cmd_result.h"
#include "game/commands/command_args.h"
#include "game/commands/command_journal.h"

namespace vyr::core {
class World;
}

namespace vyr::game {

class SoundCues;

// Whether the application re-selects the selected unit after the command:
// not after a refusal, nor after the speed, pause and QA commands.
bool reselects_after(CmdId cmd, const CmdResult& result);

// The command an armed street order reports: by the first armed-mode row
// whose order kind is the order's; MOVE TO for a kind in no row.
CmdId armed_order_cmd(std::uint8_t order_kind);

// A blocked order's result takes the block cell and the blocking detail
// the planning check left in the examined order.
void fill_block_report(CmdResult& result, const core::Order& blocker);

class Commands {
 public:
  Commands(core::World& world, SoundCues* sound_cues);
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  core::World& world;
  SoundCues* sound_cues = nullptr;
  std::function<void(CmdId, const CmdResult&)> on_result;
  CommandJournal* journal = nullptr;

  // --- the frame
  // Records the command's time and arguments; nothing without a journal.
  template <class Args>
  void capture(const Args& args);
  void journal_order(const OrderArgs& args) { capture(args); }
  // Journals the captured command under cmd, shows it to the observer and
  // hands the result back.
  CmdResult report(CmdId cmd, CmdResult result);

  // --- orders
  CmdResult order_entity(const OrderArgs& args);
  // 0 done, -2 a dead unit or one outside the store, else the planning
  // check's code; for -10 the blocker (when given) takes the block report.
  std::int32_t apply_order_to_entity(std::uint32_t gang, std::uint32_t entity, const core::Order& order,
                                     core::Order* blocker);
  CmdResult armed_order(const ArmedOrderArgs& args);
  CmdResult stop_unit(const UnitArgs& args);
  CmdResult skip_current_order(const UnitArgs& args);
  CmdResult hold_position(const UnitArgs& args);
  CmdResult guard_here(const UnitArgs& args);
  CmdResult qa_order(const OrderArgs& args);
  CmdResult set_person_flag(const UnitArgs& args);
  CmdResult clear_person_flag(const UnitArgs& args);
  // The acknowledgement barks of the heads of a working-week selection.
  void queue_ack_barks(std::int32_t gang, const std::vector<std::uint64_t>& selection, std::uint8_t kind);

  // --- the week plan
  CmdResult book_order(const OrderArgs& args);
  CmdResult unbook_order(const BookedOrderArgs& args);
  CmdResult rebook_order(const BookedOrderArgs& args);
  bool remove_booked_order(std::uint32_t gang, std::uint32_t plan_index);
  void drop_booked_orders(std::uint32_t gang, std::uint32_t entity);

  // --- clock, planning and game set-up
  CmdResult commit(const NoArgs& args);
  CmdResult halt(const NoArgs& args);
  CmdResult set_speed(const SpeedArgs& args);
  CmdResult set_paused(const PauseArgs& args);
  CmdResult set_week_end_halt(const WeekEndHaltArgs& args);
  CmdResult set_economy(const SetupValueArgs& args);
  CmdResult set_opponents(const SetupValueArgs& args);
  CmdResult set_player_colour(const ColourArgs& args);
  CmdResult set_player_name(const NameArgs& args);
  CmdResult set_treasury(const TreasuryArgs& args);
  CmdResult hof_record(const HofStampArgs& args);
  CmdResult toggle_option_flag(const OptionFlagArgs& args);
  CmdResult qa_command(const CellArgs& args);

  // --- equipment
  CmdResult give_item(const EquipArgs& args);
  CmdResult take_item(const EquipArgs& args);
  CmdResult buy_item(const EquipArgs& args);
  CmdResult sell_item(const EquipArgs& args);
  CmdResult assign_vehicle(const EquipArgs& args);
  CmdResult unassign_vehicle(const EquipArgs& args);
  CmdResult buy_vehicle(const EquipArgs& args);
  CmdResult sell_vehicle(const EquipArgs& args);
  CmdResult qa_buy_item(const ArmouryBuyArgs& args);

  // --- the roster
  CmdResult hire_as_member(const HireIntoTeamArgs& args);
  CmdResult hire_as_lieutenant(const HireArgs& args);
  CmdResult hire_to_pool(const HireArgs& args);
  CmdResult hire_all_listed(const NoArgs& args);
  CmdResult promote_member(const PromoteArgs& args);
  CmdResult demote_lieutenant(const MemberArgs& args);
  CmdResult send_to_pool(const MemberArgs& args);
  CmdResult assign_to_lieutenant(const AssignArgs& args);
  CmdResult fire_member(const FireArgs& args);
  CmdResult kill_member(const KillMemberArgs& args);
  CmdResult set_member_wage(const MemberWageArgs& args);
  CmdResult rename_team(const TeamNameArgs& args);
  CmdResult set_patrol_area(const PatrolAreaArgs& args);
  // Whether the person (store index) stands on the hire list; no command.
  bool is_listed(std::int32_t person) const;

  // --- law, politics and diplomacy
  CmdResult pay_tax(const GangArgs& args);
  CmdResult bribe(const BribeArgs& args);
  CmdResult pay_snitch(const SnitchArgs& args);
  CmdResult go_straight(const GangArgs& args);
  CmdResult resume_crime(const GangArgs& args);
  CmdResult enter_election(const GangArgs& args);
  CmdResult withdraw_campaign(const GangArgs& args);
  CmdResult set_accountant_flag(const AccountantFlagArgs& args);
  CmdResult set_stance(const StanceArgs& args);
  CmdResult kill_captive(const CaptiveActionArgs& args);
  CmdResult page_captive_intel(const CaptivePageArgs& args);

  // --- business: the business pop-up's buttons
  CmdResult book_sale(const PremisesArgs& args);
  CmdResult book_shutdown(const PremisesArgs& args);
  CmdResult sack_manager(const PremisesArgs& args);
  CmdResult toggle_business_flag(const BusinessFlagArgs& args);
  CmdResult set_wage(const WageArgs& args);

  // --- the message reader's direct operations (neither journalled nor
  // reported)
  // By the telegram's sequence number (`Telegram::id`).
  void delete_message(std::int32_t id);
  std::vector<std::uint32_t> take_messages();
  std::vector<core::Telegram> take_message_texts();

 private:
  std::uint64_t world_ticks() const;
  bool in_store(std::uint64_t entity) const;
  bool human_gang(std::int64_t gang) const;
  // The equipment commands' shared road: the id is the world's operation.
  CmdResult equip(CmdId cmd, const EquipArgs& args);
  // A single hire from the list, as a lieutenant or into the pool.
  CmdResult hire_single(CmdId cmd, const HireArgs& args, std::int32_t role);
};

template <class Args>
void Commands::capture(const Args& args) {
  if (journal == nullptr) return;
  journal->current.time = world_ticks();
  journal->current.args.template emplace<Args>(args);
}

}  // namespace vyr::game
