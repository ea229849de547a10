#pragma once
// The city's most-wanted list: the six most notorious men of the gangs and
// of the hire pool, rebuilt once a week and made known to every gang but
// their own.
#include <array>
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Entity;
struct EntityStore;

// A gang's entry for the ranking: whether it takes part and its three
// standing posts (ids, 0 none).
struct GangPosts {
  std::uint32_t listed = 1;
  std::uint32_t accountant_id = 0;
  std::uint32_t lawyer_id = 0;
  std::uint32_t boss_id = 0;
};

struct MostWantedList {
  static constexpr std::uint32_t kSlots = 6;
  static constexpr int kLeastNotoriety = 10;
  std::array<std::uint32_t, kSlots> ids{};  // person ids, most notorious first, 0 empty
  std::uint32_t count = 0;
  bool operator==(const MostWantedList&) const = default;

  // Ranks the person (by his notoriety in `store`) into the list: only a
  // valid id of notoriety 10 or more, neither held nor in custody, and never
  // an id the list already holds; among equals the earlier stays first.
  void insert(std::uint32_t id, const std::vector<Entity>& store);
  bool contains(std::uint32_t id) const;
  // Every gang but his own learns of each listed man; a man of no gang
  // becomes known to all four.
  void publish(EntityStore& entities) const;
  // The listed ids whose persons are alive, in order.
  static std::vector<std::uint32_t> alive_members(const MostWantedList& list, const EntityStore& entities);
};

// The week's list from `store` (the roster step passes a copy whose bosses
// carry their gangs' heat as notoriety): per listed gang its accountant,
// lawyer and boss, its full lieutenants with their crews and
// sub-lieutenants' men, then the live men of the hire pool. `managers`
// (one byte per person, non-zero for a premises manager) and `hire_pool`
// may be null.
MostWantedList most_wanted_lists(const std::vector<Entity>& store, const std::array<GangPosts, 4>& gangs,
                                 const std::vector<std::uint8_t>* managers,
                                 const std::vector<std::uint32_t>* hire_pool);

}  // namespace vyr::core
