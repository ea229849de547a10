#pragma once
// The case tables shared by the binary bank readers' tests: each case builds
// a file, says whether the reader accepts it, and the reader logs nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <span>

#include "synth/art/byte_writer.h"

namespace vyr::test::art {

struct ReaderCase {
  const char* name;
  std::function<Bytes()> file;
  bool accepted;
};

// load(bytes) returns an optional result.
template <class Load>
void expect_silent_cases(std::span<const ReaderCase> cases, Load load) {
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const auto result = load(c.file());
    EXPECT_EQ(result.has_value(), c.accepted);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the reader itself is silent";
  }
}

// Every proper prefix of a valid file is refused.
template <class Load>
void expect_every_truncation_refused(const Bytes& full, Load load) {
  for (std::size_t n = 0; n < full.size(); ++n)
    ASSERT_FALSE(load(truncated(full, n))) << n << " of " << full.size() << " bytes";
}

}  // namespace vyr::test::art
