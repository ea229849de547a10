#include "core/world/det_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/world/rng.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

struct Item {
  int key;
  char name;
};

// Smaller keys first; equal keys classify as same.
int smaller_first(const Item& pivot, const Item& e) { return pivot.key - e.key; }
// Larger keys first and never "same": an equal key goes before the pivot.
int larger_first_never_equal(const Item& pivot, const Item& e) { return e.key >= pivot.key ? 1 : -1; }

std::string names(const std::vector<Item>& items) {
  std::string s;
  for (const Item& i : items) s += i.name;
  return s;
}

TEST(DetSort, ShortSequencesAreLeftAloneWithoutDrawing) {
  ScriptedRng rng;
  std::vector<Item> empty;
  det_sort(empty, smaller_first, &rng);
  std::vector<Item> one{{5, 'a'}};
  det_sort(one, smaller_first, &rng);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(names(one), "a");
  EXPECT_EQ(rng.draws(), 0u);
}

TEST(DetSort, TieOrderWithTheFirstElementAsPivot) {
  // Entry: pivot a; before [b d] and same [a c] are reversed. The step on
  // [d b] leaves its pivot out, finds b the same and, on a tie of the
  // before- and after-list lengths, puts the pivot after the same-list.
  std::vector<Item> items{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {3, 'e'}};
  det_sort(items, smaller_first, nullptr);
  EXPECT_EQ(names(items), "bdcae");
}

TEST(DetSort, AllEqualComesOutReversedAfterOneDraw) {
  Msvc1998Rng inner(385);
  CountingRng rng(inner);
  std::vector<Item> items{{7, 'a'}, {7, 'b'}, {7, 'c'}, {7, 'd'}};
  det_sort(items, smaller_first, &rng);
  EXPECT_EQ(names(items), "dcba");
  EXPECT_EQ(rng.draws(), 1u);
}

TEST(DetSort, TwoDistinctKeysWhicheverPivotIsDrawn) {
  for (std::uint32_t pick : {0u, 1u}) {
    ScriptedRng rng({pick});
    std::vector<Item> items{{9, 'a'}, {4, 'b'}};
    det_sort(items, smaller_first, &rng);
    EXPECT_EQ(names(items), "ba") << "pivot " << pick;
    EXPECT_EQ(rng.draws(), 1u);
  }
}

TEST(DetSort, ScriptedPivotsPinTheDrawOrder) {
  // Entry over 6 draws pivot index 2 (key 3): before [1 2] -> [2 1],
  // after [5 4 6] -> [6 4 5]. The before-list is sorted first (draw 1:
  // index 1, key 1), then the after-list (draw 0: index 0, key 6; then its
  // before-list [5 4] -> draw 1: index 1, key 4).
  ScriptedRng rng({2, 1, 0, 1});
  std::vector<Item> items{{5, 'e'}, {1, 'a'}, {3, 'c'}, {4, 'd'}, {2, 'b'}, {6, 'f'}};
  det_sort(items, smaller_first, &rng);
  EXPECT_EQ(names(items), "abcdef");
  EXPECT_EQ(rng.draws(), 4u);
}

TEST(DetSort, NeverEqualRuleEndsAndKeepsEqualsInFrontOfThePivot) {
  std::vector<Item> pair{{5, 'a'}, {5, 'b'}};
  det_sort(pair, larger_first_never_equal, nullptr);
  EXPECT_EQ(names(pair), "ab");

  // Many equal keys: every level sends everything to one side, so the
  // recursion runs as deep as the list is long and still ends.
  std::vector<Item> many;
  for (int i = 0; i < 300; ++i) many.push_back({i % 3, static_cast<char>('a' + i % 26)});
  DefaultRng rng(11);
  det_sort(many, larger_first_never_equal, &rng);
  EXPECT_TRUE(std::is_sorted(many.begin(), many.end(), [](const Item& x, const Item& y) { return x.key > y.key; }));
  EXPECT_EQ(many.size(), 300u);
}

TEST(DetSort, SameInputAndStateGiveSameOutputAndState) {
  std::vector<Item> base;
  for (int i = 0; i < 64; ++i) base.push_back({(i * 37) % 11, static_cast<char>('A' + i % 50)});
  DefaultRng r1(0x12345678u), r2(0x12345678u);
  std::vector<Item> a = base, b = base;
  det_sort(a, smaller_first, &r1);
  det_sort(b, smaller_first, &r2);
  EXPECT_EQ(names(a), names(b));
  std::uint64_t s1 = 0, s2 = 0;
  r1.get_state(&s1);
  r2.get_state(&s2);
  EXPECT_EQ(s1, s2);
  EXPECT_TRUE(std::is_sorted(a.begin(), a.end(), [](const Item& x, const Item& y) { return x.key < y.key; }));
  // A different generator state generally orders the ties differently.
  DefaultRng r3(1);
  std::vector<Item> c = base;
  det_sort(c, smaller_first, &r3);
  EXPECT_TRUE(std::is_sorted(c.begin(), c.end(), [](const Item& x, const Item& y) { return x.key < y.key; }));
}

}  // namespace
}  // namespace vyr::core
