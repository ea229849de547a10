#include "core/world/fnv.h"

#include <gtest/gtest.h>

namespace vyr::core {
namespace {

TEST(Fnv1a, EmptyInputIsTheBasisAndBytesFoldInOrder) {
  EXPECT_EQ(fnv1a(""), kFnvBasis);
  EXPECT_EQ(fnv1a_bytes(nullptr, 0), kFnvBasis);
  const std::uint64_t one = (kFnvBasis ^ 'a') * kFnvPrime;
  EXPECT_EQ(fnv1a("a"), one);
  EXPECT_EQ(fnv1a("ab"), (one ^ 'b') * kFnvPrime);
  EXPECT_NE(fnv1a("ab"), fnv1a("ba"));
  // Continuing from a running hash equals hashing the whole text.
  EXPECT_EQ(fnv1a("b", fnv1a("a")), fnv1a("ab"));
}

}  // namespace
}  // namespace vyr::core
