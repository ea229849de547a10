#pragma once
// The person subtypes and the rank code the computer gangs' planning asks
// about.

#include <cstdint>

namespace vyr::core::ai_roles {

inline constexpr std::uint8_t kAccountant = 26;
inline constexpr std::uint8_t kLawyer = 27;
inline constexpr std::uint8_t kLieutenant = 28;
inline constexpr std::uint8_t kHood = 29;
inline constexpr std::uint8_t kKeeper = 30;
inline constexpr std::uint8_t kBoss = 31;
// The rank code of a lieutenant heading a crew.
inline constexpr std::uint16_t kCrewHeadRole = 31;

}  // namespace vyr::core::ai_roles
