/*
 * Plain records with default values and no logic, which carry a command's input from the caller to
 * its handler and on into the log. Range checks are left to the handlers, so a record may hold an
 * index or a coordinate that matches nothing. Records with the same fields stay separate types,
 * because the type decides the alternative index. The log writes the fields in declared order, so
 * moving one inside a record goes together with its put_args overload.
 */
#pragma once
// The argument records of the player commands, one per kind of command.
// CommandArgs holds any of them; its alternative index is what the command
// log stores, so the order of the alternatives is fixed. Entity fields are
// 0-based entity indices unless said otherwise; gang fields are gang
// record indices 0..3.
#include <cstdint>
#include <string>
#include <variant>

#include "core/world/order.h"

namespace vyr::game {

// The first alternative, so a default-constructed CommandArgs holds this one.
struct NoArgs {};
// Any single order but the armed street orders.
struct OrderArgs {
  std::uint32_t gang = 0;
  std::uint32_t entity = 0;
  core::Order order;
};
// An order issued from the street screen's armed orders.
struct ArmedOrderArgs {
  // Same fields as OrderArgs, but index 2 in the log instead of 1, which is what keeps the two
  // kinds of order apart.
  std::uint32_t gang = 0;
  std::uint32_t entity = 0;
  core::Order order;
};
struct UnitArgs {
  std::uint32_t gang = 0;
  std::uint32_t entity = 0;
};
struct BookedOrderArgs {
  std::uint32_t gang = 0;
  std::uint32_t plan_index = 0;
};
struct MemberWageArgs {
  std::uint32_t member = 0;
  std::uint32_t wage = 0;
};
// The wage is signed and unchecked here; Commands::set_wage clamps it to 1..999, so -5 becomes 1
// and 1500 becomes 999, and refuses a person beyond the entity store.
struct WageArgs {
  std::uint32_t person = 0;
  std::int32_t wage = 0;
};
struct PromoteArgs {
  std::uint32_t member = 0;
  std::uint32_t wage = 0;
};
struct AssignArgs {
  std::uint32_t member = 0;
  std::uint32_t lieutenant = 0;
};
struct MemberArgs {
  std::uint32_t member = 0;
};
struct HireArgs {
  std::uint32_t person = 0;
};
struct PatrolAreaArgs {
  // Counts from 1, unlike the lieutenant fields of the other records, so it can't be copied to or
  // from them unchanged.
  std::uint32_t lieutenant_id = 0;  // 1-based
  std::uint32_t x0 = 0;
  std::uint32_t y0 = 0;
  std::uint32_t x1 = 0;
  std::uint32_t y1 = 0;
};
struct HireIntoTeamArgs {
  std::uint32_t person = 0;
  std::uint32_t lieutenant = 0;
};
struct FireArgs {
  std::uint32_t member = 0;
};
struct KillMemberArgs {
  std::uint32_t member = 0;
};
struct GangArgs {
  std::uint32_t gang = 0;
};
struct BribeArgs {
  std::uint32_t gang = 0;
  std::uint8_t office = 0;
  std::uint32_t target_id = 0;
};
struct AccountantFlagArgs {
  std::uint32_t gang = 0;
  bool flag = false;
};
struct SnitchArgs {
  std::uint32_t paying_gang = 0;
  std::uint32_t target_gang = 0;
};
struct CaptiveActionArgs {
  std::uint32_t slot = 0;
  std::uint32_t action = 0;
  std::uint32_t gang = 0;
};
struct CaptivePageArgs {
  std::uint32_t slot = 0;
  std::int32_t step = 0;
};
struct StanceArgs {
  std::uint32_t gang = 0;
  std::uint32_t other_gang = 0;
  std::uint32_t stance = 0;
};
struct CellArgs {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
};
// The cell need not be the building's own: the business handlers look up the building from x and y
// and book on the cell they find.
struct PremisesArgs {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t gang = 0;
};
struct ArmouryBuyArgs {
  std::uint32_t gang = 0;
  std::uint32_t item = 0;
};
struct EquipArgs {
  std::uint32_t member = 0;
  std::uint32_t kind = 0;
  std::int64_t price = 0;
};
struct SpeedArgs {
  std::int32_t speed = 0;
};
struct PauseArgs {
  bool paused = false;
};
struct ColourArgs {
  std::uint32_t colour_slot = 0;
};
struct OptionFlagArgs {
  std::uint32_t flag_number = 0;
};
struct SetupValueArgs {
  std::int32_t value = 0;
};
struct NameArgs {
  std::string name;
};
struct TeamNameArgs {
  std::uint32_t lieutenant = 0;
  std::string name;
};
struct HofStampArgs {
  std::int32_t stamp = 0;
};
struct WeekEndHaltArgs {
  bool on = false;
};
struct TreasuryArgs {
  std::uint32_t gang = 0;
  std::int64_t cash = 0;
};
// Unsigned here but handed on as signed, so toggle_business_flag refuses an x or y above
// 0x7FFFFFFF before the cast.
struct BusinessFlagArgs {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  bool on = false;
};

using CommandArgs =
    std::variant<NoArgs, OrderArgs, ArmedOrderArgs, UnitArgs, BookedOrderArgs, MemberWageArgs, WageArgs, PromoteArgs,
                 AssignArgs, MemberArgs, HireArgs, PatrolAreaArgs, HireIntoTeamArgs, FireArgs, KillMemberArgs, GangArgs,
                 BribeArgs, AccountantFlagArgs, SnitchArgs, CaptiveActionArgs, CaptivePageArgs, StanceArgs, CellArgs,
                 PremisesArgs, ArmouryBuyArgs, EquipArgs, SpeedArgs, PauseArgs, ColourArgs, OptionFlagArgs,
                 SetupValueArgs, NameArgs, TeamNameArgs, HofStampArgs, WeekEndHaltArgs, TreasuryArgs, BusinessFlagArgs>;

// Guards the count, not the order. A new record goes at the end as index 37, raises this number
// and needs a put_args overload, without which the journal's visit does not compile.
static_assert(std::variant_size_v<CommandArgs> == 37);

}  // namespace vyr::game
