#pragma once
// The deterministic sort: a three-way quicksort whose pivots come from the
// world's generator. Same input order, rule and generator state give the
// same output and consume the same draws, which replays and state-hash
// comparisons rely on. It is neither stable nor the standard library's sort,
// and its output order for equal elements is part of its behaviour.
//
// The rule is called as rule(pivot, element) and answers > 0 when the
// element belongs before the pivot, 0 when it classifies the same, < 0 when
// it belongs after. Draws are taken depth first: the entry's pivot, then the
// whole before-list subtree, then the whole after-list subtree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/world/rng.h"

namespace vyr::core {

namespace det_sort_detail {

template <class T>
std::size_t pick_pivot(std::size_t n, IRng* rng) {
  return rng != nullptr ? rng->uniform(static_cast<std::uint32_t>(n)) : 0;
}

template <class T>
void concat(std::vector<T>& out, std::vector<T>& before, std::vector<T>& same, std::vector<T>& after) {
  out.clear();
  out.reserve(before.size() + same.size() + after.size());
  std::move(before.begin(), before.end(), std::back_inserter(out));
  std::move(same.begin(), same.end(), std::back_inserter(out));
  std::move(after.begin(), after.end(), std::back_inserter(out));
}

// Sorts a working list of two or more elements. The pivot is left out of
// the classification, so every sub-list is shorter than its parent and the
// recursion ends for any rule.
template <class T, class Rule>
void step(std::vector<T>& list, Rule& rule, IRng* rng) {
  const std::size_t n = list.size();
  const std::size_t p = pick_pivot<T>(n, rng);
  T pivot = std::move(list[p]);
  std::vector<T> before, same, after;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == p) continue;
    const auto c = rule(static_cast<const T&>(pivot), static_cast<const T&>(list[i]));
    if (c > 0) {
      before.push_back(std::move(list[i]));
    } else if (c == 0) {
      same.push_back(std::move(list[i]));
    } else {
      after.push_back(std::move(list[i]));
    }
  }
  std::reverse(before.begin(), before.end());
  std::reverse(same.begin(), same.end());
  std::reverse(after.begin(), after.end());
  if (before.size() < after.size()) {
    before.insert(before.begin(), std::move(pivot));
  } else {
    after.insert(after.begin(), std::move(pivot));
  }
  if (before.size() > 1) step(before, rule, rng);
  if (after.size() > 1) step(after, rule, rng);
  concat(list, before, same, after);
}

}  // namespace det_sort_detail

template <class T, class Rule>
void det_sort(std::vector<T>& sequence, Rule&& rule, IRng* rng) {
  const std::size_t n = sequence.size();
  if (n < 2) return;
  const std::size_t p = det_sort_detail::pick_pivot<T>(n, rng);
  const T pivot = sequence[p];  // compared with itself as well
  std::vector<T> before, same, after;
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = rule(pivot, static_cast<const T&>(sequence[i]));
    if (c > 0) {
      before.push_back(std::move(sequence[i]));
    } else if (c == 0) {
      same.push_back(std::move(sequence[i]));
    } else {
      after.push_back(std::move(sequence[i]));
    }
  }
  std::reverse(before.begin(), before.end());
  std::reverse(same.begin(), same.end());
  std::reverse(after.begin(), after.end());
  if (before.size() > 1) det_sort_detail::step(before, rule, rng);
  if (after.size() > 1) det_sort_detail::step(after, rule, rng);
  det_sort_detail::concat(sequence, before, same, after);
}

}  // namespace vyr::core
