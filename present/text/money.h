#pragma once
// Sums of money as the interface shows them ("$1,234,567", "-$50,000") and
// the names of the illegal businesses.
#include <cstdint>
#include <string>

namespace vyr::game {

std::string format_money(std::int64_t amount);

// "Business" for any kind outside 0..14.
const char* racket_name(int kind);

}  // namespace vyr::game
