#pragma once
// 64-bit FNV-1a as this program uses it: the published prime with its own
// offset basis. The single-instance mutex name, the state hashes, the state
// fingerprint and the timeline hash all share it, so two runs compare.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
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

// The 32-bit form over whole 32-bit words, (h XOR word) x prime per word:
// the hash the look and the intruder watch draw their chances from.
inline constexpr std::uint32_t kFnv32WordBasis = 0x811C9DC5u;
inline constexpr std::uint32_t kFnv32WordPrime = 16777619u;

constexpr std::uint32_t fnv1a_word32(std::uint32_t hash, std::uint32_t word) {
  return (hash ^ word) * kFnv32WordPrime;
}

constexpr std::uint32_t fnv1a_words32(std::initializer_list<std::uint32_t> words) {
  std::uint32_t h = kFnv32WordBasis;
  for (const std::uint32_t w : words) h = fnv1a_word32(h, w);
  return h;
}

}  // namespace vyr::core
