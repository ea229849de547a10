#include "core/world/world.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

void fill_v95_v107_blocks(core::World& world, int salt) {
  using namespace core;
  const auto k = static_cast<std::uint32_t>(salt);
  std::vector<Entity>& list = world.entities.entities;

  // "v95": two deferred orders, the first with a principal that is no id.
  Order deliver;
  deliver.kind = static_cast<std::uint8_t>(9 + salt);
  deliver.target_x = static_cast<std::uint16_t>(3 + salt);
  deliver.target_y = 4;
  deliver.amount = -1 - salt;
  Order set_up = deliver;
  set_up.kind = 20;
  set_up.target_entity = 2 + k;
  world.orders.rollover_bookings = {{-1 - salt, static_cast<std::int32_t>(2 + k), deliver},
                                    {static_cast<std::int32_t>(1 + k), 3, set_up}};

  // "v97", "v98", "v106": a crew head, a pool lieutenant, a dismissed man.
  list[1 + k].crew_leader_id = 1;
  list[2].crew_leader_id = 2 + k;
  list[2 - k].reserve_lieutenant = 1;
  list[3 - k].dismissed = 1;

  // "v100": a squad-held man and a captor without a hold; the squad-held list.
  list[3].raid_hold = 1;
  list[3].captor_id = 2 + k;
  list[1].captor_id = 5 - k;
  world.justice.fbi_prisoners = {4, 1 + k};

  // "v102": the squads' cases.
  for (std::size_t n = 0; n < world.raids.squads.size(); ++n) {
    world.raids.squads[n].case_serial = static_cast<std::int32_t>(n) - 1 - salt;
  }

  // "v103", "v104": every gang's cells and colour. The headquarters stay
  // off the map: a load parks the gangs' cars at a headquarters on it.
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    GangRecord& gang = world.gangs[g];
    const auto v = static_cast<std::int32_t>(g) + salt;
    gang.hq_x = -2 - v;
    gang.hq_y = 20 + v;
    gang.home_x = 30 + v;
    gang.home_y = g == 1 ? -3 : 40 + v;
    gang.colour = static_cast<std::int32_t>(200 + v);
  }

  // "v105": the state words of the persons that are not synthetic.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].category == kCategoryPerson && list[i].entity_class < 254) {
      list[i].motion = static_cast<std::uint16_t>(4 * (100 + i + k) + 1 + (i + k) % 3);
    }
  }

  // "v107": source tags on a planned row, a slot's current and queued
  // orders and a muster row.
  const auto tag = static_cast<std::uint8_t>(26 + salt);
  if (!world.plan_lists.empty() && !world.plan_lists[0].empty()) world.plan_lists[0].back().order.source = tag;
  for (OrderSlot& slot : world.orders.slots) {
    if (slot.current) slot.current->source = 29;
    if (!slot.queue.empty()) slot.queue.front().source = tag;
  }
  if (!world.muster.musters.empty() && !world.muster.musters[0].rows.empty()) {
    world.muster.musters[0].rows.front().order.source = 0;
  }
}

}  // namespace vyr::test
