#pragma once
// The random generators behind every chance of the simulation. A run is
// reproducible from its seeds, and the number of draws each operation takes
// is part of its behaviour: stored states and state-hash comparisons depend
// on it.
#include <cstdint>

namespace vyr::core {

class IRng {
 public:
  virtual ~IRng() = default;
  // One raw draw; advances the state.
  virtual std::uint32_t next() = 0;
  // Restarts the stream from a 32-bit seed.
  virtual void seed(std::uint32_t s) = 0;
  // Writes the whole state to *out; false when the generator has no state.
  virtual bool get_state(std::uint64_t* out) const = 0;
  // Replaces the whole state; false when not accepted.
  virtual bool set_state(std::uint64_t v) = 0;

  // A bounded draw in 0..n-1 by rejection. The bound is inclusive
  // (r <= limit is accepted), which keeps one value more than the textbook
  // bound for most n; callers and stored states rely on the exact draw count.
  std::uint32_t uniform(std::uint32_t n) {
    if (n == 0) return 0;
    const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % n);
    std::uint32_t r = next();
    while (r > limit) r = next();
    return r % n;
  }
};

// 64-bit xorshift* generator: the world's main source of chance.
class DefaultRng final : public IRng {
 public:
  static constexpr std::uint64_t kZeroReplacement = 0x9E3779B97F4A7C15ull;

  explicit DefaultRng(std::uint32_t seed_value = 0x12345678u) { seed(seed_value); }

  // The step's three shifts and the draw's multiplier: a draw is the
  // state after one step, multiplied, its high 32 bits. Code that steps
  // many states side by side takes them from here.
  static constexpr int kShiftRight1 = 12, kShiftLeft = 25, kShiftRight2 = 27;
  static constexpr std::uint64_t kDrawMultiplier = 0x2545F4914F6CDD1Dull;
  static constexpr std::uint64_t step(std::uint64_t x) {
    x ^= x >> kShiftRight1;
    x ^= x << kShiftLeft;
    x ^= x >> kShiftRight2;
    return x;
  }
  static constexpr std::uint32_t draw(std::uint64_t stepped) {
    return static_cast<std::uint32_t>((stepped * kDrawMultiplier) >> 32);
  }

  std::uint32_t next() override {
    state_ = step(state_);
    return draw(state_);
  }

  // One SplitMix64 step from the seed; the state is never 0.
  void seed(std::uint32_t s) override {
    std::uint64_t z = static_cast<std::uint64_t>(s) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    state_ = z != 0 ? z : kZeroReplacement;
  }

  bool get_state(std::uint64_t* out) const override {
    if (out != nullptr) *out = state_;
    return true;
  }

  bool set_state(std::uint64_t v) override {
    state_ = v != 0 ? v : kZeroReplacement;
    return true;
  }

  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = kZeroReplacement;
};

// The 15-bit linear congruential generator of the 1998 run-time library.
// Systems embed one by value as a private stream; code seeded from hashes of
// ids makes one on the stack for a single operation.
class Msvc1998Rng final : public IRng {
 public:
  explicit Msvc1998Rng(std::uint32_t seed_value = 1) : state_(seed_value) {}

  std::uint32_t next() override {
    state_ = state_ * 214013u + 2531011u;
    return (state_ >> 16) & 0x7FFFu;
  }

  void seed(std::uint32_t s) override { state_ = s; }

  bool get_state(std::uint64_t* out) const override {
    if (out != nullptr) *out = state_;
    return true;
  }

  bool set_state(std::uint64_t v) override {
    state_ = static_cast<std::uint32_t>(v);
    return true;
  }

  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_;
};

// Seeds of the streams the world and its systems own.
inline constexpr std::uint32_t kMainRngSeed = 0x12345678u;
inline constexpr std::uint32_t kOrderRngSeed = 385u;
inline constexpr std::uint32_t kMovementRngSeed = 739u;

}  // namespace vyr::core
