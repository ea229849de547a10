#pragma once
// The number of data members of an aggregate, found by brace-initialising
// it from ever more values that convert to anything. A record's field count
// changes with every field added or taken away, even one that fits into
// padding, so tests that must know every field of a record can pin it.
#include <cstddef>
#include <utility>

namespace vyr::test {

namespace detail {
struct AnyField {
  template <typename T>
  operator T() const;
};
template <typename T, std::size_t... I>
constexpr bool brace_initialisable(std::index_sequence<I...>) {
  return requires { T{((void)I, AnyField{})...}; };
}
}  // namespace detail

template <typename T, std::size_t N = 0>
constexpr std::size_t field_count() {
  if constexpr (!detail::brace_initialisable<T>(std::make_index_sequence<N + 1>{})) {
    return N;
  } else {
    return field_count<T, N + 1>();
  }
}

}  // namespace vyr::test
