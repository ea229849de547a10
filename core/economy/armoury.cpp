// The gangs' armouries and cars: stock, the equipment operation behind the
// equipment commands, the creation and numbering of gang cars, the return of
// a member's gear and the rebuild of the fleet after a load.

#include "core/economy/armoury.h"

#include <algorithm>
#include <array>

#include "core/world/world.h"

namespace vyr::core {

namespace {

// Moves weapons and cars between a gang, its members and the shop. Weapons are plain counts, kept
// per armoury slot for the gang and per carry index for a member, and the tables here translate
// between shop position, weapon kind, slot and carry index. Cars are entities whose holder is a
// member's id, or 0 while they stand in the gang's pool. Each handover gives a car a fresh number,
// and gang_vehicles sorts by it, so the car longest with its holder goes first. add_gang_vehicle
// and move_vehicle leave cash and the pool_vehicles counter to their callers.
struct ShopItem {
  std::int32_t kind;
  std::int32_t slot;
  std::int32_t carry;
  std::int32_t price;
};
// Kind 0 stands for the bombs, which no man carries as his item.
constexpr std::array<ShopItem, kShopPositions> kShop{{
    {10, 7, 0, 3000},
    {3, 2, 4, 2000},
    {1, 6, 3, 750},
    {2, 1, 2, 750},
    {9, 0, 1, 100},
    {0, 5, 5, 500},
}};
// Indexed by armoury slot, not by shop position, and separate from the shop's prices: slot 5 costs
// 3000 here and 500 in kShop.
constexpr std::array<std::int32_t, 10> kSlotPrices{100, 2000, 750, 3000, 750, 3000, 750, 3000, 3000, 5000};

// The variant is stored as the car's role and is what tells classes 0 and 2 apart, as both have
// subtype 13. car_class_of reads the pair back, so the two must change together.
struct CarForm {
  std::uint8_t subtype;
  std::uint16_t variant;
  std::uint32_t look;
  std::int32_t price;
};
constexpr std::array<CarForm, kCarClasses> kCars{{{13, 0, 9, 3000}, {12, 0, 17, 3000}, {13, 1, 14, 5000}}};

// The armoury slot each car class stands for.
constexpr std::array<std::size_t, kCarClasses> kCarSlots{3, 8, 9};

// The alive and gang tests keep out cars that remove_vehicle has emptied, whose entities stay in
// the store.
bool is_gang_car(const Entity& e) {
  return e.category == kCategoryVehicle && e.alive != 0 && e.gang >= 0 && (e.subtype == 12 || e.subtype == 13);
}

// armoury_of returns a reference, so a gang without a row needs a lasting object to refer to.
const ArmouryRow kNoArmoury{};

}  // namespace

// Must agree with the kind and slot columns of kShop. Kind 0 has a row there but gets -1 here.
std::int32_t armoury_slot_of_item(std::int32_t kind) {
  switch (kind) {
    case 1: return 6;
    case 2: return 1;
    case 3: return 2;
    case 9: return 0;
    case 10: return 7;
    default: return -1;
  }
}

// On false both outputs keep the values they had.
bool shop_item_slots(std::int32_t position, std::int32_t& slot, std::int32_t& carry) {
  if (position < 0 || position >= kShopPositions) return false;
  slot = kShop[static_cast<std::size_t>(position)].slot;
  carry = kShop[static_cast<std::size_t>(position)].carry;
  return true;
}

std::int32_t carry_index(std::int32_t position) {
  return position >= 0 && position < kShopPositions ? kShop[static_cast<std::size_t>(position)].carry : -1;
}

// Kind 0 is turned away first, because the search would otherwise match the bombs' row and answer
// 5.
std::int32_t carry_index_of_item(std::int32_t kind) {
  if (kind == 0) return -1;
  for (const ShopItem& item : kShop) {
    if (item.kind == kind) return item.carry;
  }
  return -1;
}

// An invalid position also prices at 0, so a caller has to check the range before taking 0 as a
// price.
std::int32_t item_price(std::int32_t position) {
  return position >= 0 && position < kShopPositions ? kShop[static_cast<std::size_t>(position)].price : 0;
}

std::int32_t vehicle_price(std::int32_t car_class) {
  return car_class >= 0 && car_class < kCarClasses ? kCars[static_cast<std::size_t>(car_class)].price : 0;
}

std::int32_t armoury_slot_price(std::int32_t slot) {
  return slot >= 0 && slot < 10 ? kSlotPrices[static_cast<std::size_t>(slot)] : 0;
}

std::int32_t car_class_of(const Entity& v) {
  if (v.subtype == 12) return 1;
  if (v.subtype == 13 && v.role == 0) return 0;
  if (v.subtype == 13 && v.role == 1) return 2;
  return -1;
}

// Scans the whole store on each call, removed cars included, so a number that was given out is not
// given again. The same number marks a car's last handover.
std::uint32_t next_vehicle_number(const EntityStore& store) {
  std::uint32_t highest = 0;
  for (const Entity& e : store.entities) {
    if (e.category == kCategoryVehicle || e.retired_vehicle()) {
      highest = std::max(highest, e.hold_stamp);
    }
  }
  return highest + 1;
}

// The armoury rows are the World's four; a gang has one while it indexes a
// gang record.
const ArmouryRow& World::armoury_of(std::int32_t gang) const {
  // Both bounds matter: there may be fewer gang records than armoury rows, and a gang index above
  // 3 has no row.
  if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= gangs.size()) return kNoArmoury;
  return armoury[static_cast<std::size_t>(gang)];
}

std::int32_t World::armoury_count(std::int32_t gang, std::int32_t position) const {
  std::int32_t slot = 0, carry = 0;
  if (!shop_item_slots(position, slot, carry)) return 0;
  // A gang without an armoury reads a row of zeros here, so no separate test is needed.
  return armoury_of(gang)[static_cast<std::size_t>(slot)];
}

std::int32_t World::member_item_count(std::uint32_t member_id, std::int32_t position) const {
  const Entity* e = entities.find(member_id);
  const std::int32_t carry = carry_index(position);
  if (e == nullptr || carry < 0) return 0;
  // Members are counted by carry index and armouries by slot: position 0 is slot 7 in the armoury
  // but index 0 on the man.
  return e->carried_counts[static_cast<std::size_t>(carry)];
}

// Cash is checked first but taken last, so a purchase that fails along the way costs nothing.
bool World::buy_armoury_item(std::int32_t gang, std::int32_t slot) {
  if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= gangs.size() || slot < 0 || slot > 9) return false;
  GangRecord& record = gangs[static_cast<std::size_t>(gang)];
  const std::int32_t price = armoury_slot_price(slot);
  if (record.cash < price) return false;
  // Slots for cars are not counted in the armoury row; their place in kCarSlots is the car class,
  // so slot 8 creates a car of class 1 in the pool.
  const auto car = std::find(kCarSlots.begin(), kCarSlots.end(), static_cast<std::size_t>(slot));
  if (car != kCarSlots.end()) {
    if (add_gang_vehicle(gang, static_cast<std::int32_t>(car - kCarSlots.begin()), 0) < 0) return false;
    record.pool_vehicles += 1;
  } else {
    armoury[static_cast<std::size_t>(gang)][static_cast<std::size_t>(slot)] += 1;
  }
  record.cash -= price;
  return true;
}

// Matches the holder exactly, so 0 lists the pool and not the whole fleet. The results are indices
// into the entity store.
std::vector<std::uint64_t> World::gang_vehicles(std::int32_t gang, std::uint32_t holder_id) const {
  std::vector<std::uint64_t> out;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (is_gang_car(e) && e.gang == gang && e.holder == holder_id) out.push_back(i);
  }
  // Store order says nothing about handovers, hence the sort. Being stable, it keeps store order
  // for equal numbers.
  std::stable_sort(out.begin(), out.end(), [this](std::uint64_t a, std::uint64_t b) {
    return entities.entities[a].hold_stamp < entities.entities[b].hold_stamp;
  });
  return out;
}

// Counts pool cars only; those held by members are left out.
std::int32_t World::gang_vehicle_count(std::int32_t gang, std::int32_t car_class) const {
  if (car_class < 0 || car_class >= kCarClasses || gang < 0 || static_cast<std::size_t>(gang) >= gangs.size()) return 0;
  std::int32_t n = 0;
  for (const std::uint64_t i : gang_vehicles(gang, 0)) n += car_class_of(entities.entities[i]) == car_class;
  return n;
}

std::int32_t World::vehicles_held_by(std::uint32_t member_id, std::int32_t car_class) const {
  if (entities.find(member_id) == nullptr || car_class < 0 || car_class >= kCarClasses) return 0;
  std::int32_t n = 0;
  // Matches by holder alone, whatever gang the car belongs to.
  for (const Entity& e : entities.entities) {
    n += is_gang_car(e) && e.holder == member_id && car_class_of(e) == car_class;
  }
  return n;
}

// Answers the new car's index, or -1 without a map, a valid gang and class, or a headquarters
// position. Holder 0 puts the car in the pool.
std::int64_t World::add_gang_vehicle(std::int32_t gang, std::int32_t car_class, std::uint32_t holder_id) {
  CellMap* m = city_map();
  if (gang < 0 || static_cast<std::size_t>(gang) >= gangs.size() || m == nullptr || car_class < 0 ||
      car_class >= kCarClasses) {
    return -1;
  }
  const GangRecord& record = gangs[static_cast<std::size_t>(gang)];
  if (record.hq_x < 0 || record.hq_y < 0) return -1;
  const CarForm& form = kCars[static_cast<std::size_t>(car_class)];
  Entity car;
  // The tag counts the entities other than synthetic ones, taken before the car joins: 1200
  // entities with 200 synthetic give 0xFFC003E8.
  car.tag = static_cast<std::uint32_t>(entities.size() - entities.synthetic_count + 0xFFC00000u);
  car.category = kCategoryVehicle;
  car.entity_class = 254;
  car.gang = gang;
  car.subtype = form.subtype;
  car.role = form.variant;
  car.look = form.look;
  // When no parking place is found, the car is put on the headquarters cell itself, so it is
  // created either way.
  if (!driving.park_new_car(entities, *m, record.hq_x, record.hq_y, car, rng.get())) {
    car.x = static_cast<std::uint16_t>(record.hq_x);
    car.y = static_cast<std::uint16_t>(record.hq_y);
    car.sub_x = 48;
    car.sub_y = 48;
  }
  // A man drives the car he holds.
  car.holder = holder_id;
  car.assigned_member = holder_id;
  car.hold_stamp = next_vehicle_number(entities);
  entities.append(car);
  const std::uint64_t index = entities.size() - 1;
  // Has to follow the append, since registration goes by the car's index in the store.
  driving.register_gang_car(entities, index);
  return static_cast<std::int64_t>(index);
}

// Hands over the lowest-numbered car of the class. Its new number puts it last in the new holder's
// order: with cars 4 and 7 as the only ones, car 4 moves and becomes 8.
bool World::move_vehicle(std::int32_t gang, std::uint32_t from, std::uint32_t to, std::int32_t car_class) {
  for (const std::uint64_t i : gang_vehicles(gang, from)) {
    Entity& car = entities.entities[i];
    if (car_class_of(car) != car_class) continue;
    car.holder = to;
    car.assigned_member = to;
    car.hold_stamp = next_vehicle_number(entities);
    return true;
  }
  return false;
}

void World::remove_vehicle(std::uint64_t index) {
  if (index >= entities.size()) return;
  Entity& car = entities.entities[index];
  // The entity is emptied in place rather than erased, so the indices of others stay valid, and
  // its number is left for next_vehicle_number to count.
  entities.set_category(car, kCategoryEmpty);
  entities.set_alive(car, 0);
  car.gang = -1;
  entities.set_occupant(car, 0);
  // A value of its own is needed here, because holder 0 would mean the gang's pool.
  car.holder = kNoVehicleHolder;
  car.assigned_member = kNoVehicleHolder;
}

// Operations 27 to 30 take a weapon from the armoury, put it back, buy it and sell it; 31 to 34 do
// the same with cars. b is the shop position or the car class, and c the amount of cash for buying
// and selling. A refused operation changes nothing.
bool World::equip_member(std::int32_t op, std::uint32_t member_id, std::int32_t b, std::int64_t c) {
  Entity* e = entities.find(member_id);
  if (e == nullptr || e->category != kCategoryPerson || e->alive == 0) return false;
  const std::int32_t d = e->gang;
  if (d < 0 || static_cast<std::size_t>(d) >= gangs.size() || d > 3) return false;
  GangRecord& record = gangs[static_cast<std::size_t>(d)];
  ArmouryRow& stock = armoury[static_cast<std::size_t>(d)];
  // Needed only for the armoury exchanges 27 and 28; buying, selling and car moves do not ask for
  // it.
  const bool head = e->subtype == 28 || e->subtype == 31;
  if (op >= 27 && op <= 30) {
    std::int32_t slot = 0, carry = 0;
    if (!shop_item_slots(b, slot, carry)) return false;
    std::int32_t& count = e->carried_counts[static_cast<std::size_t>(carry)];
    std::int32_t& in_stock = stock[static_cast<std::size_t>(slot)];
    switch (op) {
      case 27:
        if (!head || in_stock <= 0) return false;
        --in_stock;
        ++count;
        return true;
      case 28:
        if (!head || count <= 0) return false;
        --count;
        ++in_stock;
        return true;
      case 29:
        // A negative amount is refused because subtracting it would add cash.
        if (c < 0 || record.cash < c) return false;
        record.cash -= c;
        ++count;
        return true;
      default:
        if (count < 1 || c < 0) return false;
        --count;
        record.cash += c;
        return true;
    }
  }
  if (op < 31 || op > 34 || b < 0 || b >= kCarClasses) return false;
  switch (op) {
    case 31:
      if (!move_vehicle(d, 0, member_id, b)) return false;
      // The counter is kept from falling below zero even when a car was moved.
      if (record.pool_vehicles > 0) --record.pool_vehicles;
      return true;
    case 32:
      if (!move_vehicle(d, member_id, 0, b)) return false;
      ++record.pool_vehicles;
      return true;
    case 33:
      // The order of the tests matters: the car is created only once the cash is known to suffice,
      // and the charge follows its creation.
      if (c < 0 || record.cash < c || add_gang_vehicle(d, b, member_id) < 0) return false;
      record.cash -= c;
      return true;
    default:
      if (c < 0) return false;
      // Sells the lowest-numbered car of the class and returns at once, so the list is not used
      // after the removal.
      for (const std::uint64_t i : gang_vehicles(d, member_id)) {
        if (car_class_of(entities.entities[i]) != b) continue;
        remove_vehicle(i);
        record.cash += c;
        return true;
      }
      return false;
  }
}

void World::return_carried_items(std::size_t gang, std::uint64_t member) {
  if (gang >= armoury.size() || member >= entities.size()) return;
  Entity& e = entities.entities[member];
  ArmouryRow& stock = armoury[gang];
  // Each row of kShop has its own carry index, so one pass empties all six counts into their
  // slots.
  for (const ShopItem& item : kShop) {
    std::int32_t& count = e.carried_counts[static_cast<std::size_t>(item.carry)];
    stock[static_cast<std::size_t>(item.slot)] += count;
    count = 0;
  }
}

void World::return_member_items(std::int32_t gang, std::uint64_t member) {
  if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= gangs.size() || member >= entities.size()) return;
  return_carried_items(static_cast<std::size_t>(gang), member);
  GangRecord& record = gangs[static_cast<std::size_t>(gang)];
  // The list is in handover order and each car takes the next higher number, so the cars keep
  // their order among themselves behind those already in the pool.
  for (const std::uint64_t i : gang_vehicles(gang, entity_id(member))) {
    Entity& car = entities.entities[i];
    car.holder = 0;
    car.assigned_member = 0;
    car.hold_stamp = next_vehicle_number(entities);
    record.pool_vehicles += 1;
  }
}

void World::rebuild_gang_vehicles() {
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    // Cars exist as entities, so counts left in these slots would describe them a second time.
    for (const std::size_t slot : kCarSlots) armoury[g][slot] = 0;
  }
  // Cars appended below lengthen this loop, but they are not persons and are passed over.
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson) continue;
    std::array<std::int32_t, kCarClasses> counts{};
    for (int k = 0; k < kCarClasses; ++k) {
      // A saved count is read as signed: a negative one reads 0, and a
      // class takes at most kImportCarCap cars.
      const auto saved = static_cast<std::int32_t>(e.vehicles_to_restore(k));
      counts[static_cast<std::size_t>(k)] = std::clamp(saved, 0, kImportCarCap);
      // Cleared even for a person without a valid gang, so a second call finds nothing to hand out
      // again.
      e.vehicles_to_restore(k) = 0;
    }
    const std::int32_t g = e.gang;
    if (g < 0 || static_cast<std::size_t>(g) >= gangs.size()) continue;
    // The id, gang and counts are copied before cars are added, because an append can move the
    // store's elements and leave the reference to this person dangling.
    const std::uint32_t id = entity_id(i);
    for (int k = 0; k < kCarClasses; ++k) {
      for (std::int32_t n = 0; n < counts[static_cast<std::size_t>(k)]; ++n) {
        // Pool cars are used up before new ones are made: a count of 2 with one matching car in
        // the pool moves that one and creates another.
        if (!move_vehicle(g, 0, id, k)) add_gang_vehicle(g, k, id);
      }
    }
  }
}

}  // namespace vyr::core
