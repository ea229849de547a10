#pragma once
// The gangs' armouries and the shop's tables: weapon kinds to armoury slots,
// shop positions to slots and carry indices, and the prices.
#include <cstdint>

namespace vyr::core {

struct Entity;
struct EntityStore;

inline constexpr std::int32_t kShopPositions = 6;
inline constexpr std::int32_t kCarClasses = 3;

// The armoury slot that stocks a weapon kind, -1 for none.
std::int32_t armoury_slot_of_item(std::int32_t kind);
// A shop position's armoury slot and carry index; false beyond position 5.
bool shop_item_slots(std::int32_t position, std::int32_t& slot, std::int32_t& carry);
std::int32_t carry_index(std::int32_t position);
// The carry index of a carried weapon kind, -1 for none.
std::int32_t carry_index_of_item(std::int32_t kind);
std::int32_t item_price(std::int32_t position);
std::int32_t vehicle_price(std::int32_t car_class);
// The price of the QA purchase of an armoury slot.
std::int32_t armoury_slot_price(std::int32_t slot);
// One more than the highest car number of any vehicle, removed cars
// included; 1 without vehicles.
std::uint32_t next_vehicle_number(const EntityStore& store);
// A gang car's class from its entity (0..2), -1 for any other vehicle.
std::int32_t car_class_of(const Entity& vehicle);

}  // namespace vyr::core
