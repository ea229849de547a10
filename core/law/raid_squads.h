#pragma once
// What the raid squads, the raids at the site and the F.B.I.'s front raids
// share: the orders the police give, the premises a raid acts on and the
// weekly launch's test knob.

#include <array>
#include <cstdint>

#include <vector>

#include "core/world/order.h"

namespace vyr::core {

struct Cell;
struct Entity;
struct GangRecord;
class OrderSystem;

// The first human gang 0..3, -1 none.
int human_gang_of(const std::vector<GangRecord>& gangs);
// A person who is alive (null: nobody).
bool is_live_person(const Entity* e);
// Whether the person's current order is of the kind.
bool current_order_is(OrderSystem& orders, std::uint64_t index, std::uint8_t kind);

// The flag word of the police's own errands.
inline constexpr std::uint16_t kPoliceOrderFlag = 0x0080;

// The police's own order of the kind with a target cell (sub-position
// 48, 48).
Order police_order_to(std::uint8_t kind, std::uint16_t flags, std::uint16_t x, std::uint16_t y);

// Premises of a business type up to 14 on the cell.
bool holds_raidable_premises(const Cell& cell);
// Such premises on a building without damage.
bool holds_undamaged_premises(const Cell& cell);
// A legal business site that a gang holds in its own name: a legal use
// code, not part of a larger building, with an owner.
bool owned_business_site(const Cell& cell);
// The crime kind of an F.B.I. case against premises of the type, 0 none.
int premises_crime_kind(int type);

// The gangs that the test knob's value selects (up to 31 characters; other
// values select none). Without a comma any value not starting with "0"
// selects the human gang; with one, each digit 0..3 selects that gang.
std::array<bool, 4> force_raid_selection(const char* value, int human_gang);

}  // namespace vyr::core
