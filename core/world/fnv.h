#pragma once
// 64-bit FNV-1a as this program uses it: the published prime with its own
// offset basis. The single-instance mutex name, the state hashes, the state
// fingerprint and the timeline hash all share it, so two runs compare.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vyr::core {

inline constexpr std::uint64_t kFnvBasis = 0x14650fb0739d0383ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

constexpr std::uint64_t fnv1a_step(std::uint64_t hash, std::uint8_t byte) {
  return (hash ^ byte) * kFnvPrime;
}

inline std::uint64_t fnv1a_bytes(const void* data, std::size_t size, std::uint64_t hash = kFnvBasis) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = fnv1a_step(hash, p[i]);
  return hash;
}

inline std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = kFnvBasis) {
  return fnv1a_bytes(text.data(), text.size(), hash);
}

}  // namespace vyr::core
