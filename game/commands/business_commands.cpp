// The business commands behind the business pop-up's buttons: book a sale
// or a shutdown for the week's end, sack the player's manager, open or
// close the premises' trade and set a person's weekly wage.
#include <algorithm>

#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/world_facts.h"

namespace vyr::game {

namespace {

constexpr const char* kNoOneToSack = "No one of yours to sack here.";
constexpr std::int32_t kLowestWage = 1;
constexpr std::int32_t kHighestWage = 999;

// The handlers find the building through the interface's view of the world,
// built over it for the one call (no name pool, no type table: only the
// building queries are asked).
ui::WorldFacts facts_of(core::World& world) { return ui::WorldFacts(world, nullptr, world.business_table); }

// Books the sale or the shutdown of the building at (x, y) on its anchor;
// a sale answers the price offered before the booking changed the flags.
CmdResult book_disposal(core::World& world, const PremisesArgs& args, bool sale) {
  const ui::WorldFacts facts = facts_of(world);
  const core::Cell* building = facts.business_at(args.x, args.y);
  if (building == nullptr) return CmdResult{};
  const std::int64_t price = sale ? world.sale_offer(building->x, building->y) : 0;
  const auto gang = static_cast<std::int32_t>(args.gang);
  const std::int32_t code =
      sale ? world.book_sale(building->x, building->y, gang) : world.book_shutdown(building->x, building->y, gang);
  if (code != 0) {
    const ui::SackCheck check = facts.sack_check(args.x, args.y);
    return CmdResult::failure(sale ? check.sale_refusal : check.shutdown_refusal, 0);
  }
  CmdResult result = CmdResult::success();
  result.index = price;
  return result;
}

}  // namespace

CmdResult Commands::book_sale(const PremisesArgs& args) {
  capture(args);
  return report(CmdId::kBookSale, book_disposal(world, args, true));
}

CmdResult Commands::book_shutdown(const PremisesArgs& args) {
  capture(args);
  return report(CmdId::kBookShutdown, book_disposal(world, args, false));
}

CmdResult Commands::sack_manager(const PremisesArgs& args) {
  capture(args);
  const ui::WorldFacts facts = facts_of(world);
  const core::Cell* building = facts.business_at(args.x, args.y);
  const std::int64_t manager = facts.manager_at(args.x, args.y);
  CmdResult result = CmdResult::failure(kNoOneToSack, 0);
  if (building != nullptr && manager >= 0 &&
      world.sack_manager(building->x, building->y, static_cast<std::int32_t>(args.gang))) {
    result = CmdResult::success();
    result.entity = manager;
  }
  return report(CmdId::kSackManager, std::move(result));
}

CmdResult Commands::toggle_business_flag(const BusinessFlagArgs& args) {
  capture(args);
  CmdResult result;
  const bool inside = args.x <= 0x7FFFFFFFu && args.y <= 0x7FFFFFFFu;
  result.ok = inside && world.set_premises_toggle(static_cast<std::int32_t>(args.x),
                                                  static_cast<std::int32_t>(args.y), args.on);
  return report(CmdId::kToggleBusinessFlag, std::move(result));
}

CmdResult Commands::set_wage(const WageArgs& args) {
  capture(args);
  CmdResult result;
  if (args.person < world.entities.entities.size()) {
    const std::int32_t wage = std::clamp(args.wage, kLowestWage, kHighestWage);
    world.entities.entities[args.person].wage = static_cast<std::uint16_t>(wage);
    result = CmdResult::success();
    result.index = wage;
  }
  return report(CmdId::kSetWage, std::move(result));
}

}  // namespace vyr::game
