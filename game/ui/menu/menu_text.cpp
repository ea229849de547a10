/*
 * Turns setting numbers, a save's summary and raw description text into ready strings for the
 * menu. No function keeps state between calls. Long text goes through two steps:
 * description_paragraphs splits it into views of the caller's buffer, which must outlive them, and
 * wrap_paragraph copies the words into lines that fit a measured width. The other cuts count
 * characters, not width.
 */
#include "game/ui/menu/menu_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace vyr::game::ui {

std::string menu_format(const char* format, ...) {
  char buffer[kMenuLineMax + 1];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  // vsnprintf returns the length the whole text would have had, so n can exceed the buffer: a
  // 200-character result gives n = 200 and is cut to the 159 that were written.
  return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), kMenuLineMax));
}

const char* game_type_phrase(int game_type) {
  switch (game_type) {
    case 1: return "short territory";
    case 2: return "short wealth";
    case 3: return "short power";
    default: return "normal length";
  }
}

const char* economy_name(int economy) {
  static constexpr const char* kNames[] = {"Weak", "Normal", "Strong"};
  // Values off either end take the nearest name: -1 reads Weak and 7 reads Strong.
  return kNames[std::clamp(economy, 0, 2)];
}

const char* opponents_name(int opponents) {
  static constexpr const char* kNames[] = {"Passive", "Normal", "Aggressive", "Random"};
  return kNames[std::clamp(opponents, 0, 3)];
}

std::array<std::string, 4> start_summary_lines(int game_type, std::string_view resolution, int economy,
                                               int opponents) {
  return {std::string("You are about to play a ") + game_type_phrase(game_type) + " game.",
          "Screen Resolution = " + std::string(resolution), std::string("Economy = ") + economy_name(economy),
          std::string("Opponents = ") + opponents_name(opponents)};
}

std::vector<DetailLine> save_detail_lines(const data::OriginalSaveSummary& summary) {
  if (!summary.ok)
    return {{0, "Original 1998 save", false},
            {1, "Slot unreadable (corrupt or foreign format) - it will refuse to load.", true}};
  // Line number 2 is left out, which sets the import note apart from the facts. The week is an
  // index from 0, so index 0 shows as week 1.
  return {{0,
           menu_format("Original 1998 save  -  %s  -  %ux%u blocks", summary.version.c_str(), summary.blocks_across,
                       summary.blocks_down),
           false},
          {1,
           menu_format("Loads at week %u  -  %s  -  $%lld  -  %d ostrevane", summary.week_index + 1u,
                       summary.leader_name.c_str(), static_cast<long long>(summary.cash), summary.members),
           false},
          {3, "Loads as an imported session: plays with the recode engine and", true},
          {4, "saves forward as recode saves (.vyrsave) - the original slot is never written.", true}};
}

std::vector<std::string_view> description_paragraphs(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    // After the last feed find gives npos, which min turns into the text's end; start then becomes
    // size + 1 and ends the loop. Two feeds in a row give end == start, and nothing is added.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::vector<std::string> wrap_paragraph(std::string_view paragraph, const present::Font& font, float scale, int limit,
                                        int room) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < paragraph.size() && static_cast<int>(lines.size()) < room) {
    while (i < paragraph.size() && blank(paragraph[i])) ++i;
    if (i >= paragraph.size()) break;
    std::size_t j = i;
    while (j < paragraph.size() && !blank(paragraph[j])) ++j;
    const std::string_view word = paragraph.substr(i, j - i);
    i = j;
    // The first word of a line goes in unmeasured, so a word wider than limit gets a line to
    // itself and is not split.
    if (line.empty()) {
      line.assign(word);
      continue;
    }
    std::string wider = line + ' ';
    wider += word;
    if (font.width_scaled(wider, scale) <= limit) {
      line = std::move(wider);
    } else {
      lines.push_back(std::move(line));
      line.assign(word);
    }
  }
  if (!line.empty() && static_cast<int>(lines.size()) < room) lines.push_back(std::move(line));
  return lines;
}

namespace {

std::string shortened(std::string_view line) {
  // 52 characters pass whole; 53 become the first 49 plus three dots, which is 52 again.
  if (line.size() <= kNoticeMax) return std::string(line);
  return std::string(line.substr(0, kNoticeKeep)) + "...";
}

}  // namespace

NoticeLines cut_notice(std::string_view notice) {
  const std::size_t feed = notice.find('\n');
  if (feed == std::string_view::npos) return {shortened(notice), {}};
  // A feed at the very end leaves the second line empty, so two_lines() is false.
  return {shortened(notice.substr(0, feed)), shortened(notice.substr(feed + 1))};
}

}  // namespace vyr::game::ui
