#pragma once
// The computer gangs' weekly phase: the readings its steps share.

#include <cstdint>
#include <string>

namespace vyr::core {

struct GangRecord;

inline constexpr std::uint8_t kHostilityFloor = 106;
inline constexpr std::uint8_t kHostilityCeiling = 255;
inline constexpr std::size_t kGangNameLength = 19;

// A computer gang's name from its boss's: the first letter of the first
// name, ". " and the surname, cut to the name's length; empty for an empty
// first name.
std::string ai_gang_name(const std::string& first_name, const std::string& surname);

// The week's rise of a gang's hostility toward another from their power
// figures (own, other): a gang grows hostile toward one much weaker and
// toward one much stronger; 0 between near equals.
std::int32_t ai_power_drift(std::int64_t own, std::int64_t other, const GangRecord& gang);

// Hostility plus a rise, held to the hostility range.
std::uint8_t add_hostility(std::uint8_t hostility, std::int32_t rise);

}  // namespace vyr::core
