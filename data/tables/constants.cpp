/*
 * Turns a text of loose integers into a list read by position, with the caller's default for
 * positions past its end. load_constants reads the file and passes its text to parse_constants,
 * and reports a read failure or a text without numbers when given a report. Position is the only
 * key, so a number added or dropped in the text shifts the values after it.
 */
#include "data/tables/constants.h"

#include "data/tables/text_table.h"

namespace vyr::data {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t GameConstants::get(std::size_t position, std::int32_t fallback) const {
  return position < values.size() ? values[position] : fallback;
}

std::uint8_t GameConstants::get_byte(std::size_t position, std::uint8_t fallback) const {
  // 300 reads as 44 and -1 as 255; the fallback is not narrowed.
  return position < values.size() ? static_cast<std::uint8_t>(values[position]) : fallback;
}

GameConstants parse_constants(const std::string& text) {
  GameConstants out;
  std::size_t i = 0;
  while (i < text.size() && out.values.size() < kMaxConstants) {
    // A word that starts with no number is skipped up to the next space or '#': "x12" gives
    // nothing, while "12x" gives 12.
    const char c = text[i];
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (is_space(c)) {
      ++i;
    } else if (is_digit(c) || (c == '-' && i + 1 < text.size() && is_digit(text[i + 1]))) {
      const bool negative = c == '-';
      if (negative) ++i;
      // Beyond 32 bits the value wraps.
      std::uint32_t value = 0;
      // Unsigned, because signed overflow is undefined; 4294967297 comes out as 1.
      for (; i < text.size() && is_digit(text[i]); ++i) value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
      out.values.push_back(static_cast<std::int32_t>(negative ? 0u - value : value));
    } else {
      while (i < text.size() && !is_space(text[i]) && text[i] != '#') ++i;
    }
  }
  out.ok = !out.values.empty();
  return out;
}

GameConstants load_constants(const std::string& data_folder, LoadReport* report) {
  const char* relative = "Data\\Constants.txt";
  DataPathEntry& entry = data_path(kConstantsId, relative);
  const TextFile file = load_text_file_at(std::filesystem::path(data_folder), entry);
  if (file.status != kRead) {
    if (report) report->add(relative, file.error_text());
    return {};
  }
  GameConstants out = parse_constants(file.text);
  if (!out.ok && report) {
    report->add(relative, file.path + (file.unscrambled ? " (decoded)" : " (plain)") + " did not parse: no numbers");
  }
  return out;
}

}  // namespace vyr::data
