/*
 * Reads the front end's lists from text already in memory. Scenario lists are cut into words and
 * reassembled into titles, descriptions and file names; tutorial scripts are read field by field
 * through a shared position. In both, an entry's parts are consumed before its file names are
 * checked, so dropping one entry leaves the next one aligned. Text that ends early keeps the
 * entries completed so far.
 */
#include "data/tables/scenario_list.h"

#include "data/tables/safe_name.h"
#include "data/tables/small_tables.h"
#include "platform/data_path.h"

namespace vyr::data {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::vector<std::string> tokenize_words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool comment = false;
  for (char c : text) {
    if (comment) {
      if (c == '\n') comment = false;
      continue;
    }
    // '#' ends a word even without a space before it: "ab#c" gives "ab" and starts a comment.
    if (c == '#' || is_space(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      comment = c == '#';
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

ScenarioList load_scenario_list(std::string_view text) {
  ScenarioList out;
  const std::vector<std::string> words = tokenize_words(text);
  if (words.empty()) return out;
  const std::int32_t n = leading_int(words[0], false);
  if (n < 1 || n > 1000) return out;
  std::size_t i = 1;
  for (std::int32_t e = 0; e < n; ++e) {
    if (i >= words.size()) break;
    ScenarioListEntry entry;
    // The first word is taken unconditionally, so each entry has a title; further words join it
    // until one begins with '[' or contains ']'.
    entry.title = words[i++];
    while (i < words.size() && words[i].front() != '[' && words[i].find(']') == std::string::npos) {
      entry.title += ' ';
      entry.title += words[i++];
    }
    while (i < words.size()) {
      std::string_view w = words[i++];
      // Noted before the brackets are cut off, since the ']' may be gone afterwards. "[Rob",
      // "the", "bank]" become "Rob the bank".
      const bool last = w.find(']') != std::string_view::npos;
      if (w.front() == '[') w.remove_prefix(1);
      // A lone "[" is empty by now, and back() must not be called on an empty view.
      if (!w.empty() && w.back() == ']') {
        w.remove_suffix(1);
        entry.description += w;
      } else {
        entry.description += w;
        entry.description += ' ';
      }
      if (last) break;
    }
    for (char& c : entry.description) {
      if (c == '~') c = '\n';
    }
    if (i >= words.size()) break;  // no file: the entry is dropped
    entry.file = words[i++];
    if (!is_safe_plain_name(entry.file)) continue;
    out.entries.push_back(std::move(entry));
  }
  out.ok = !out.entries.empty();
  return out;
}

// The result points into `list`, so it is valid only while the list lives and its entries are not
// changed.
const ScenarioListEntry* find_dat_entry(const ScenarioList& list, std::string_view name) {
  const std::string wanted = game::to_lower_ascii(name) + ".dat";
  for (const auto& entry : list.entries) {
    if (game::to_lower_ascii(entry.file) == wanted) return &entry;
  }
  return nullptr;
}

std::optional<std::string> next_text_field(std::string_view text, std::size_t& pos) {
  // White space and comments can alternate, so both are skipped until a field begins or the text
  // ends. '#' counts only at a field's start: "pic#1.bmp" stays whole.
  while (true) {
    while (pos < text.size() && is_space(text[pos])) ++pos;
    if (pos >= text.size()) return std::nullopt;
    if (text[pos] != '#') break;
    while (pos < text.size() && text[pos] != '\n') ++pos;
  }
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] != '\t' && text[pos] != '\r' && text[pos] != '\n') ++pos;
  std::size_t end = pos;
  while (end > start && is_space(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

TutorialScript load_tutorial_script(std::string_view text) {
  TutorialScript out;
  std::size_t pos = 0;
  const auto count = next_text_field(text, pos);
  if (!count) return out;
  const std::int32_t n = leading_int(*count, false);
  if (n < 1 || n > 1000) return out;
  for (std::int32_t p = 0; p < n; ++p) {
    auto picture = next_text_field(text, pos);
    if (!picture) break;
    auto narration = next_text_field(text, pos);
    if (!narration) break;
    // Both fields are already read here, so skipping a page cannot pair its narration with the
    // next picture.
    if (!is_safe_relative_path(*picture) || !is_safe_relative_path(*narration)) continue;
    out.pages.push_back({std::move(*picture), std::move(*narration)});
  }
  out.ok = !out.pages.empty();
  return out;
}

}  // namespace vyr::data
