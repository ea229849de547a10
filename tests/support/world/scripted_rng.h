#pragma once
// A generator that hands out a fixed list of raw values (then zeros) and
// counts its draws, for pinning draw counts and rejection rules.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/world/rng.h"

namespace vyr::core {

class ScriptedRng final : public IRng {
 public:
  explicit ScriptedRng(std::vector<std::uint32_t> values = {}) : values_(std::move(values)) {}
  std::uint32_t next() override {
    const std::uint32_t v = draws_ < values_.size() ? values_[draws_] : 0;
    ++draws_;
    return v;
  }
  void seed(std::uint32_t) override {}
  bool get_state(std::uint64_t*) const override { return false; }
  bool set_state(std::uint64_t) override { return false; }
  std::size_t draws() const { return draws_; }

 private:
  std::vector<std::uint32_t> values_;
  std::size_t draws_ = 0;
};

// A fixed sequence of draws below n (a plain linear congruential step),
// for tests that scatter their own cases without the world's generators.
struct Draws {
  std::uint32_t k = 1;
  std::uint32_t operator()(std::uint32_t n) {
    k = k * 1664525u + 1013904223u;
    return (k >> 8) % n;
  }
};

// Wraps a real generator and counts draws.
class CountingRng final : public IRng {
 public:
  explicit CountingRng(IRng& inner) : inner_(inner) {}
  std::uint32_t next() override {
    ++draws_;
    return inner_.next();
  }
  void seed(std::uint32_t s) override { inner_.seed(s); }
  bool get_state(std::uint64_t* out) const override { return inner_.get_state(out); }
  bool set_state(std::uint64_t v) override { return inner_.set_state(v); }
  std::size_t draws() const { return draws_; }

 private:
  IRng& inner_;
  std::size_t draws_ = 0;
};

// A seeded generator of its own that counts its draws (to stand in for the
// world's generator).
class SeededCountingRng final : public IRng {
 public:
  explicit SeededCountingRng(std::uint32_t seed_value = 1) : inner_(seed_value) {}
  std::uint32_t next() override {
    ++draws_;
    return inner_.next();
  }
  void seed(std::uint32_t s) override { inner_.seed(s); }
  bool get_state(std::uint64_t* out) const override { return inner_.get_state(out); }
  bool set_state(std::uint64_t v) override { return inner_.set_state(v); }
  std::size_t draws() const { return draws_; }

 private:
  DefaultRng inner_;
  std::size_t draws_ = 0;
};

}  // namespace vyr::core
