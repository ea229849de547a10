#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "present/text/cp1252.h"
#include "present/text/money.h"

namespace vyr::game {
namespace {

TEST(MoneyText, DigitsGroupedByThreesWithSign) {
  struct Case {
    std::int64_t amount;
    const char* text;
  };
  const Case cases[] = {
      {0, "$0"},
      {7, "$7"},
      {999, "$999"},
      {1000, "$1,000"},
      {12345, "$12,345"},
      {100000, "$100,000"},
      {1234567, "$1,234,567"},
      {-1, "-$1"},
      {-50000, "-$50,000"},
      {-999999, "-$999,999"},
      {INT64_MAX, "$9,223,372,036,854,775,807"},
      {INT64_MIN, "-$9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_money(c.amount), c.text) << c.amount;
}

TEST(MoneyText, RacketNamesByKindAndTheFallback) {
  EXPECT_STREQ(racket_name(0), "Card Game");
  EXPECT_STREQ(racket_name(7), "Loan Shark");
  EXPECT_STREQ(racket_name(9), "Numbers Racket");
  EXPECT_STREQ(racket_name(14), "Whorehouse");
  for (const int kind : {15, -1, 1000, INT32_MIN}) EXPECT_STREQ(racket_name(kind), "Business") << kind;
}

TEST(DisplayText, Utf8ToWindows1252) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Plain text 123", "Plain text 123"},
      {"\xE2\x82\xAC", "\x80"},                    // Euro sign
      {"caf\xC3\xA9", "caf\xE9"},                  // U+00E9
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},            // the Latin-1 range
      {"\xE2\x80\x9C" "q" "\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
      {"\xC5\xB8", "\x9F"},                        // U+0178, the table's last entry
      {"\xC2\x81", "?"},                           // a C1 control the code page leaves out
      {"caf\xE9!", "caf?!"},                       // lone lead byte: consumes one byte
      {"\xE2\x82", "??"},                          // sequence past the end
      {"\xE2(\xAC", "?(?"},                        // bad following byte
      {"\x80", "?"},                               // stray continuation byte
      {"a\nb\t", "a?b?"},                          // control characters
      {"\xF0\x9F\x98\x80", "?"},                   // outside the code page
      {"~\x7F", "~?"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_cp1252(c.in), c.out) << c.in;
}

TEST(DisplayText, WideNamesComeThroughUtf8) {
  EXPECT_EQ(to_display_text(L"Week 3"), "Week 3");
  EXPECT_EQ(to_display_text(L"\u20AC\u00E9\u2014"), "\x80\xE9\x97");
  EXPECT_EQ(to_display_text(std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}), "a?b");
  EXPECT_EQ(to_display_text(L""), "");
}

}  // namespace
}  // namespace vyr::game
