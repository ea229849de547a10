#include "core/world/fnv.h"

#include <gtest/gtest.h>

namespace vyr::core {
namespace {

TEST(Fnv1a, EmptyInputIsTheBasisAndBytesFoldInOrder) {
  // The program's own basis with the published 64-bit prime.
  EXPECT_EQ(fnv1a(""), 0x14650fb0739d0383ull);
  EXPECT_EQ(fnv1a_bytes(nullptr, 0), 0x14650fb0739d0383ull);
  EXPECT_EQ(fnv1a("a"), 0x44bd8ad473cd9906ull);
  EXPECT_EQ(fnv1a("ab"), 0x9bac4b00c65ba4ecull);
  EXPECT_NE(fnv1a("ab"), fnv1a("ba"));
  // Continuing from a running hash equals hashing the whole text.
  EXPECT_EQ(fnv1a("b", fnv1a("a")), fnv1a("ab"));
}

}  // namespace
}  // namespace vyr::core
