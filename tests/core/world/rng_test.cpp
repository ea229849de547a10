/*
 * Pins the exact number streams of the two generators and the way uniform() maps raw draws to a
 * range. Fixed reference values catch any change to seeding, stepping or state handling. Scripted
 * and counting generators show how many raw draws each uniform() call uses.
 */
#include "core/world/rng.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

TEST(DefaultRng, ReferenceVectors) {
  DefaultRng rng(0x12345678u);
  std::uint64_t state = 0;
  ASSERT_TRUE(rng.get_state(&state));
  EXPECT_EQ(state, 0x38F1DC39D1906B6Full);
  EXPECT_EQ(rng.next(), 609987347u);
  EXPECT_EQ(rng.next(), 3656145352u);
  EXPECT_EQ(rng.next(), 2650787610u);

  DefaultRng fresh(0x12345678u);
  // These are the raw draws above modulo 100: 609987347 gives 47, 3656145352 gives 52 and
  // 2650787610 gives 10.
  const std::uint32_t expected[] = {47, 52, 10, 38, 73};
  for (std::uint32_t e : expected) EXPECT_EQ(fresh.uniform(100), e);

  DefaultRng zero(0);
  ASSERT_TRUE(zero.get_state(&state));
  EXPECT_EQ(state, 0xE220A8397B1DCDAFull);
}

TEST(DefaultRng, StateRoundTripsAndZeroIsReplaced) {
  DefaultRng a(99);
  a.next();
  std::uint64_t saved = 0;
  ASSERT_TRUE(a.get_state(&saved));
  DefaultRng b(1);
  ASSERT_TRUE(b.set_state(saved));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.next(), b.next());

  // Zero is accepted, but a fixed nonzero state is stored in its place, so it does not read back
  // as 0.
  EXPECT_TRUE(b.set_state(0));
  ASSERT_TRUE(b.get_state(&saved));
  EXPECT_EQ(saved, 0x9E3779B97F4A7C15ull);

  // Reseeding through the interface restarts the stream.
  std::unique_ptr<IRng> owned = std::make_unique<DefaultRng>(5);
  const std::uint32_t first = owned->next();
  owned->next();
  owned->seed(5);
  EXPECT_EQ(owned->next(), first);
}

TEST(Msvc1998Rng, ReferenceVectorsAndState) {
  struct Case {
    std::uint32_t seed;
    std::uint32_t v[3];
  };
  const Case cases[] = {{1, {41, 18467, 6334}}, {385, {1295, 17088, 17664}}, {739, {2451, 20935, 17357}}};
  for (const Case& c : cases) {
    Msvc1998Rng rng(0);
    rng.seed(c.seed);
    for (std::uint32_t v : c.v) EXPECT_EQ(rng.next(), v) << "seed " << c.seed;
  }
  // Seed 0 is kept, not replaced; set_state takes the low 32 bits.
  Msvc1998Rng rng(0);
  // One step from state 0 leaves just the increment 2531011, and shifting that right by 16 bits
  // gives 38.
  EXPECT_EQ(rng.next(), 38u);
  EXPECT_TRUE(rng.set_state(0x1'0000'0001ull));
  std::uint64_t state = 7;
  ASSERT_TRUE(rng.get_state(&state));
  EXPECT_EQ(state, 1u);
  EXPECT_EQ(rng.next(), 41u);
}

TEST(IRngUniform, RejectionRuleAndDrawCounts) {
  struct Case {
    const char* what;
    std::uint32_t n;
    std::vector<std::uint32_t> raw;
    std::uint32_t result;
    std::size_t draws;
  };
  // The cases follow one rule: with bound = floor(0xFFFFFFFF / n) * n, a draw above the bound is
  // redrawn and any other is returned modulo n. For n = 4 the bound is 0xFFFFFFFC, so the first
  // two values are skipped and the third gives 0.
  const Case cases[] = {
      {"n = 0 draws nothing", 0, {123}, 0, 0},
      {"n = 1 draws once", 1, {0xFFFFFFFFu}, 0, 1},
      {"n = 2 rejects the top value", 2, {0xFFFFFFFFu, 7}, 1, 2},
      {"n = 2 accepts one below", 2, {0xFFFFFFFEu}, 0, 1},
      {"n = 3 accepts the top value (inclusive bound)", 3, {0xFFFFFFFFu}, 0, 1},
      {"n = -1 accepts every draw", 0xFFFFFFFFu, {0xFFFFFFFEu}, 0xFFFFFFFEu, 1},
      {"n = -1 top value wraps to 0", 0xFFFFFFFFu, {0xFFFFFFFFu}, 0, 1},
      {"bound itself is accepted", 0x80000001u, {0x80000002u, 0x80000001u}, 0, 2},
      {"several rejections in a row", 4, {0xFFFFFFFFu, 0xFFFFFFFDu, 0xFFFFFFFCu}, 0, 3},
  };
  for (const Case& c : cases) {
    ScriptedRng rng(c.raw);
    EXPECT_EQ(rng.uniform(c.n), c.result) << c.what;
    // The count matters as much as the result, since one draw more or less shifts every later
    // number of a shared stream.
    EXPECT_EQ(rng.draws(), c.draws) << c.what;
  }
}

TEST(IRngUniform, OverMsvcNeverRejects) {
  Msvc1998Rng rng(385);
  CountingRng counted(rng);
  // Raw draws here are 15-bit, at most 32767, so they stay below the rejection bound and come back
  // unchanged; results 32768 to 39999 cannot occur.
  for (int i = 0; i < 200; ++i) EXPECT_LT(counted.uniform(40000), 32768u);
  EXPECT_EQ(counted.draws(), 200u);

  // n = 0 leaves the state untouched.
  Msvc1998Rng a(17);
  std::uint64_t before = 0, after = 0;
  a.get_state(&before);
  EXPECT_EQ(a.uniform(0), 0u);
  a.get_state(&after);
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace vyr::core
