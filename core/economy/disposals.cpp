// Getting rid of premises: whether a cell may be sold or shut down, the two
// bookings the weekly economy carries out, the prices offered, sacking a
// manager, the open/closed toggle, and the carriers that walk a gang's goods
// between its premises.

#include <algorithm>

#include "core/economy/value_formulas.h"
#include "core/world/cell_ops.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Handles a gang's withdrawal from premises and the transport of its goods. disposal_check decides
// whether a cell may go, and book_sale and book_shutdown then only set flag bits on the building's
// anchor cell, with no change of cash or owner. Values come from property_value, which sale_offer
// uses directly for kinds 6 and 7 and through ai_site_value for other sites. dispatch_shipment
// stands apart: it splits an amount into loads, records each with the gang and sends a walker for
// it where a path end can be found.
constexpr std::uint16_t kNotOpen = 0x0040;
constexpr std::uint16_t kShutdownBooked = 0x0080;
constexpr std::uint16_t kOpenBit = 0x0100;
constexpr std::uint16_t kSaleBooked = 0x0200;
constexpr std::uint8_t kTypeOffice = 10;
constexpr std::uint8_t kSubtypeBoss = 31;
constexpr std::uint8_t kCarrierSubtype = 12;
constexpr std::uint8_t kCarrierClass = 254;
constexpr std::int64_t kCarrierLoad = 32;
constexpr std::uint32_t kCarrierTagBase = 0x400000u;
constexpr std::uint16_t kCarrierLooks[4] = {8, 16, 17, 18};

// Used both to admit a site for disposal and to decide whether it can be priced.
bool legal_site_class(std::uint8_t sc) { return sc == 4 || sc == 5 || sc == 8 || sc == 12; }

}  // namespace

Cell* World::anchor_cell_at(std::int32_t x, std::int32_t y) {
  CellMap* m = city_map();
  // Negative coordinates are stopped before the casts, which would turn them into huge unsigned
  // values.
  if (m == nullptr || x < 0 || y < 0) return nullptr;
  Cell* c = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return c != nullptr ? m->anchor_of(*c) : nullptr;
}

const Cell* World::anchor_cell_at(std::int32_t x, std::int32_t y) const {
  // Borrows the other overload for the lookup; the result becomes const again on return.
  return const_cast<World*>(this)->anchor_cell_at(x, y);
}

// Answers 0 when the cell may be booked, 1 when it cannot be disposed of or is not the gang's, 2
// for premises that cannot be sold, 3 or 4 when a shutdown or sale is already booked, and 5 for
// the gang's own office or kind 5 cell.
std::int32_t World::disposal_check(std::int32_t x, std::int32_t y, std::int32_t gang, bool sale) const {
  const Cell* c = anchor_cell_at(x, y);
  if (c == nullptr || gang < 0) return 1;
  const bool disposable = (legal_site_class(c->site_class) && c->kind != 5) || c->kind == 6 || c->kind == 7;
  bool ours = c->owner_gang == gang;
  // A living manager from the gang counts as possession even when the cell's owner is someone
  // else.
  if (!ours) {
    const Entity* m = entities.find(c->manager_id);
    ours = m != nullptr && m->category == kCategoryPerson && m->alive != 0 && m->gang == gang;
  }
  // Must precede the general test, since kind 5 is not disposable and would get 1 instead of 5.
  if (c->kind == 5 || (c->has_premises != 0 && c->premises.type == kTypeOffice)) return ours ? 5 : 1;
  if (!disposable || !ours) return 1;
  if ((c->flags & kShutdownBooked) != 0) return 3;
  if ((c->flags & kSaleBooked) != 0) return 4;
  // Applies to sales alone; the same premises can still be shut down.
  if (sale && c->has_premises != 0 && c->premises.type <= 14) return 2;
  return 0;
}

namespace {

// Books the sale or the shutdown on the cell's anchor: the booking bit and
// not open. Null, with the refusal code, when the check refuses.
Cell* book_disposal(World& world, std::int32_t x, std::int32_t y, std::int32_t gang, bool sale, std::int32_t& code) {
  // Code 0 also means that the check found the anchor, so the lookup below does not meet null.
  code = world.disposal_check(x, y, gang, sale);
  if (code != 0) return nullptr;
  Cell& c = *world.anchor_cell_at(x, y);
  const std::uint16_t booked = sale ? kSaleBooked : kShutdownBooked;
  // One assignment swaps open for not open and adds the booking: 0x0100 becomes 0x0240 for a sale
  // and 0x00C0 for a shutdown.
  c.flags = static_cast<std::uint16_t>((c.flags & ~kOpenBit) | booked | kNotOpen);
  return &c;
}

}  // namespace

std::int32_t World::book_sale(std::int32_t x, std::int32_t y, std::int32_t gang) {
  std::int32_t code = 0;
  const Cell* c = book_disposal(*this, x, y, gang, true, code);
  if (c == nullptr) return code;
  // The price serves the log line only and is not stored with the booking.
  const std::int64_t price = property_value(x, y, 0);
  sim_log("disposal: g%d booked SALE of (%u,%u) at $%d", gang, static_cast<unsigned>(c->x),
          static_cast<unsigned>(c->y), static_cast<int>(price));
  return 0;
}

std::int32_t World::book_shutdown(std::int32_t x, std::int32_t y, std::int32_t gang) {
  std::int32_t code = 0;
  const Cell* c = book_disposal(*this, x, y, gang, false, code);
  if (c == nullptr) return code;
  sim_log("disposal: g%d booked SHUTDOWN of (%u,%u)", gang, static_cast<unsigned>(c->x), static_cast<unsigned>(c->y));
  return 0;
}

// Reads the given cell itself, so a caller who wants the anchor valued passes the anchor's
// coordinates, as ai_site_value does. Answers 0 when the model, the tables or a row for the site
// is absent.
std::int64_t World::property_value(std::int32_t x, std::int32_t y, std::int32_t list) const {
  const CellMap* m = city_map();
  const Cell* c = m != nullptr && x >= 0 && y >= 0 ? m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))
                                                   : nullptr;
  if (c == nullptr || !economic_model || !value_tables) return 0;
  const bool used = list != 0 || c->vacant != 0;
  if (c->kind == 6) return std::max(warehouse_value(c->level, used), 0);
  if (c->kind == 7) return std::max(soup_kitchen_value(c->level, used), 0);
  if (!legal_site_class(c->site_class) || !economic_model->has_site_row(c->business_row)) return 0;
  SiteInputs in;
  in.site_row = c->business_row;
  in.level = c->level;
  in.mood = c->business_param;
  in.percentage = economy_percent;
  in.first_flag = c->works_kind != 0 ? 1 : 0;
  // Only list 0 takes the present owner and manager into account; any other list keeps the
  // defaults of the inputs.
  if (list == 0) {
    in.gang = business_owner_gang(*c);
    const Entity* manager = entities.find(c->manager_id);
    if (manager != nullptr && manager->alive != 0) {
      // Runs up from 80 with the two skills, in whole numbers: 40 and 30 give 80 + 1400 / 126 =
      // 91, and a sum of 126 gives 100.
      in.manager_factor = 80 + (manager->stats[kStatBusiness] + manager->stats[kStatOrganization]) * 20 / 126;
    }
  }
  return std::max(site_worth(*economic_model, in, c->business_net), 0);
}

std::int64_t World::sale_offer(std::int32_t x, std::int32_t y) const {
  const Cell* c = anchor_cell_at(x, y);
  if (c == nullptr || !economic_model || !value_tables) return 0;
  if (c->kind == 6 || c->kind == 7) return property_value(x, y, 0);
  if (!legal_site_class(c->site_class) || !economic_model->has_site_row(c->business_row)) return 0;
  return std::max<std::int64_t>(ai_site_value(*c), 0);
}

std::int64_t World::ai_site_value(const Cell& cell) const {
  const CellMap* m = city_map();
  if (m == nullptr || !value_tables) return 0;
  const Cell* anchor = m->anchor_of(cell);
  if (anchor == nullptr) return 0;
  // A site marked by its status byte is worth its land alone.
  if (anchor->status_byte == 3) return quality_row_value(economic_model.get(), anchor->level);
  const std::int64_t v = property_value(anchor->x, anchor->y, 0);
  // An occupied site is valued a fifth higher than its plain worth: 1000 becomes 1200.
  return anchor->vacant != 0 ? v : v * 6 / 5;
}

bool World::sack_manager(std::int32_t x, std::int32_t y, std::int32_t gang) {
  Cell* c = anchor_cell_at(x, y);
  if (c == nullptr || gang < 0 || c->manager_id == 0) return false;
  // Ids are one above the store index, so the test for 0 above must come first or this would wrap.
  const std::uint64_t index = c->manager_id - 1;
  Entity* p = entities.find(c->manager_id);
  // The manager must be a living person of the asking gang, and the boss cannot be sacked from his
  // own post.
  if (p == nullptr || p->category != kCategoryPerson || p->alive == 0 || p->gang != gang || p->subtype == kSubtypeBoss) {
    return false;
  }
  orders.clear_orders(index);
  if (p->category == kCategoryPerson && p->gang >= 0) release_member(index, true);
  c->manager_id = 0;
  // Possession may have rested on the manager alone, so the cell is set to the gang explicitly
  // once he is gone.
  set_cell_gang(*city_map(), *c, gang);
  sim_log("disposal: g%d sacked the manager of (%u,%u) (entity %zu)", gang, static_cast<unsigned>(c->x),
          static_cast<unsigned>(c->y), static_cast<std::size_t>(index));
  return true;
}

// Booking bits are left as they are in both directions, and no ownership is checked, so that is up
// to the caller.
bool World::set_premises_toggle(std::int32_t x, std::int32_t y, bool open) {
  Cell* c = anchor_cell_at(x, y);
  if (c == nullptr) return false;
  if (open) {
    c->flags |= kOpenBit;
  } else {
    c->flags = static_cast<std::uint16_t>((c->flags & ~kOpenBit) | kNotOpen);
  }
  return true;
}

// Moves the position to the nearest walkable cell within two steps; on failure it is left
// unchanged.
bool World::walkable_near(CellPos& at) const {
  if (movement.cell_walkable(at.x, at.y)) return true;
  for (std::int32_t d = 1; d <= 2; ++d) {
    for (std::int32_t dy = -d; dy <= d; ++dy) {
      for (std::int32_t dx = -d; dx <= d; ++dx) {
        // Visits only the rim of the square, as the inside was tried in earlier rounds: at
        // distance 2 that is 16 of 25 cells.
        if (std::max(std::abs(dx), std::abs(dy)) != d) continue;
        if (movement.cell_walkable(at.x + dx, at.y + dy)) {
          at = CellPos{at.x + dx, at.y + dy};
          return true;
        }
      }
    }
  }
  return false;
}

void World::dispatch_shipment(std::int32_t gang, CellPos from, CellPos to, std::uint8_t kind, std::int64_t amount,
                              std::uint8_t tag, std::uint64_t& cursor) {
  // An amount below 1 would give no carriers and a division by zero just below.
  if (amount < 1 || amount > (std::int64_t{1} << 31) - kCarrierLoad || gang < 0 ||
      static_cast<std::size_t>(gang) >= gangs.size()) {
    return;
  }
  // The load is spread evenly instead of filling carriers in turn: 70 needs 3 carriers, base 23
  // and one over, so they take 24, 23 and 23.
  const std::int64_t carriers = (amount + kCarrierLoad - 1) / kCarrierLoad;
  const std::int64_t base = amount / carriers;
  const std::int64_t extra = amount % carriers;
  for (std::int64_t k = 0; k < carriers; ++k) {
    const std::int64_t load = base + (k < extra ? 1 : 0);
    Shipment s;
    s.goods_kind = kind;
    s.tag = tag;
    s.load = static_cast<std::uint8_t>(std::min<std::int64_t>(load, 255));
    s.dest_x = static_cast<std::uint16_t>(to.x);
    s.dest_y = static_cast<std::uint16_t>(to.y);
    // Recorded before a walker is sought, so the goods are on the books even when no walkable
    // start or goal exists and the walk is skipped.
    gangs[static_cast<std::size_t>(gang)].goods.shipments.push_back(s);

    // The store's size stands for none found. The cursor moves on past each entity examined, so
    // later loads continue the search from there.
    std::uint64_t carrier = entities.size();
    while (cursor < entities.size()) {
      const Entity& e = entities.entities[cursor++];
      if (e.category == kCategoryPerson && e.subtype == kCarrierSubtype && e.entity_class == kCarrierClass &&
          e.alive != 0) {
        carrier = cursor - 1;
        break;
      }
    }
    CellPos start = from, goal = to;
    if (!walkable_near(start) || !walkable_near(goal)) continue;
    if (carrier == entities.size()) {
      Entity e;
      // The unsigned subtraction wraps on purpose of range: a count of 1000 gives 0xFFC003E8, the
      // same range that gang cars use.
      e.tag = static_cast<std::uint32_t>(entities.size() - entities.synthetic_count) - kCarrierTagBase;
      e.category = kCategoryPerson;
      e.subtype = kCarrierSubtype;
      e.entity_class = kCarrierClass;
      e.gang = -1;
      e.motion = kCarrierLooks[rng ? rng->next() & 3u : 0u];
      e.body_state = 2;
      entities.append(e);
      // Steps past the new walker, so the next load does not pick it up again.
      cursor = entities.size();
    }
    // Fetched by index only now, because the append above can move the store's elements.
    Entity& e = entities.entities[carrier];
    movement.reset_walker(carrier);
    movement.ensure_walker(carrier);
    entities.set_place(e, static_cast<std::uint16_t>(start.x), static_cast<std::uint16_t>(start.y), 48, 48);
    movement.walk_to(carrier, static_cast<std::uint16_t>(goal.x), static_cast<std::uint16_t>(goal.y));
  }
}

}  // namespace vyr::core
