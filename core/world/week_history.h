#pragma once
// The weekly history behind the graphs, and the per-gang ledgers and notes
// the rollover keeps.

#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

// One week of the history; every vector has one entry per gang.
struct WeekRecord {
  std::uint32_t week = 0;
  std::int64_t economy_a = 0;
  std::int64_t economy_b = 0;
  std::vector<std::int64_t> cash;
  std::vector<std::int64_t> power;  // percent, filled by compute_power_ratings
  std::vector<std::int64_t> worth;
  std::vector<std::int32_t> blocks;
  std::vector<std::int32_t> members;
  std::vector<std::int32_t> loyalty;
  std::vector<std::int32_t> suspicion;
  std::vector<std::int32_t> heat;
};

// The history keeps at most this many records; past it the oldest half goes.
inline constexpr std::size_t kWeekHistoryCap = 512;
inline constexpr std::size_t kWeekHistoryDrop = 256;

// Fills the record's power vector: each of the first four gangs' share of the
// summed scores in percent, rounded so the four add up to 100.
void compute_power_ratings(WeekRecord& record);

// What the succession phase leaves for the newspaper: kind 19 a successor
// took control (the old boss, the new boss's name), 20 a gang is broke (its
// boss and his name).
struct SuccessionNote {
  static constexpr std::uint8_t kSuccessor = 19;
  static constexpr std::uint8_t kBroke = 20;
  std::uint8_t kind = 0;
  std::uint32_t person_id = 0;  // id
  std::string name;
};

}  // namespace vyr::core
