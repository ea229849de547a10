#pragma once
// Seeds for a fuzz target: valid inputs from the test-data writers, which the
// mutation driver (and the libFuzzer corpus) starts from. A target defines
// vyr_fuzz_seeds() when it has writers; without it the driver starts from
// random bytes.
#include <cstdint>
#include <vector>

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds();
