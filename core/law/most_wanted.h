#pragma once
// The police's most-wanted lists: per gang the persons the police most want,
// built from a copy of the entity store once a week and published onto the
// persons' wanted flags.
#include <array>
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Entity;
struct EntityStore;
struct GangRecord;

// Per gang: a listed flag and its three posts (ids, 0 none).
struct GangPosts {
  std::uint32_t listed = 1;
  std::uint32_t accountant_id = 0;
  std::uint32_t lawyer_id = 0;
  std::uint32_t boss_id = 0;
};

struct MostWantedRecord {
  static constexpr std::size_t kListLength = 10;
  std::array<std::vector<std::uint32_t>, 4> lists;  // ids, most wanted first
  bool operator==(const MostWantedRecord&) const = default;
};

// The lists from the copy: each listed gang's living members with any
// notoriety, managers of cells left out, most notorious first (ties by id),
// at most kListLength a gang. The register of listed people is the police's
// own addition and joins each list when he is of that gang.
MostWantedRecord most_wanted_lists(const std::vector<Entity>& copy, const std::vector<GangRecord>& gangs,
                                   const std::array<GangPosts, 4>& posts, const std::vector<std::uint8_t>& manager_marks,
                                   const std::vector<std::uint32_t>& listed_people);

struct MostWantedList {
  // Sets the wanted flag of every listed person.
  static void publish(const MostWantedRecord& record, EntityStore& entities);
};

}  // namespace vyr::core
