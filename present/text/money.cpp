#include "present/text/money.h"

#include <cstdio>

namespace vyr::game {

std::string format_money(std::int64_t amount) {
  // The magnitude as unsigned, so the most negative amount has one too.
  const std::uint64_t magnitude =
      amount < 0 ? ~static_cast<std::uint64_t>(amount) + 1 : static_cast<std::uint64_t>(amount);
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude));
  std::string out = amount < 0 ? "-$" : "$";
  out.reserve(out.size() + static_cast<std::size_t>(length) + static_cast<std::size_t>(length) / 3);
  for (int p = 0; p < length; ++p) {
    if (p > 0 && (length - p) % 3 == 0) out += ',';
    out += digits[p];
  }
  return out;
}

const char* racket_name(int kind) {
  static const char* const kNames[15] = {
      "Card Game",       "Casino",        "Counterfeit Press", "Dice Game",       "Gambling Den",
      "Grifters",        "Insider Trading", "Loan Shark",      "Moonshine Still", "Numbers Racket",
      "Office",          "Prizefight Ring", "Speakeasy",       "Teamsters",       "Whorehouse",
  };
  if (kind < 0 || kind > 14) return "Business";
  return kNames[kind];
}

}  // namespace vyr::game
