#pragma once
// The menu's texts that need no screen: the start summary, the detail lines
// of a 1998 save on the load page, the word wrap of an entry's description
// and the notice line's cut.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/import/save_summary.h"
#include "present/font.h"

namespace vyr::game::ui {

// A formatted menu line never holds more characters than this.
inline constexpr std::size_t kMenuLineMax = 159;
// An entry's description shows at most this many lines.
inline constexpr int kDescriptionLines = 9;
// A notice line longer than kNoticeMax shows its first kNoticeKeep
// characters and "...".
inline constexpr std::size_t kNoticeMax = 52;
inline constexpr std::size_t kNoticeKeep = 49;

// printf into at most kMenuLineMax characters: a longer result is cut.
std::string menu_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The game-type phrase of the start summary; any unknown type reads as the
// normal length.
const char* game_type_phrase(int game_type);
// The value names, clamped into their ranges.
const char* economy_name(int economy);
const char* opponents_name(int opponents);

// The four start-summary lines, top to bottom.
std::array<std::string, 4> start_summary_lines(int game_type, std::string_view resolution, int economy,
                                               int opponents);

// One detail line of the load page: its line number and whether it is dim.
struct DetailLine {
  int line = 0;
  std::string text;
  bool dim = false;
};
// What the load page says of a 1998 save.
std::vector<DetailLine> save_detail_lines(const data::OriginalSaveSummary& summary);

// The non-empty paragraphs of a description, split at line feeds.
std::vector<std::string_view> description_paragraphs(std::string_view text);
// The lines of one paragraph: words (runs of non-blanks) joined by one
// blank while the line's width at the scale stays within limit; at most
// room lines.
std::vector<std::string> wrap_paragraph(std::string_view paragraph, const present::Font& font, float scale, int limit,
                                        int room);

// The notice cut at its first line feed, each line shortened; a second line
// shows only when it has text.
struct NoticeLines {
  std::string first;
  std::string second;
  bool two_lines() const { return !second.empty(); }
};
NoticeLines cut_notice(std::string_view notice);

}  // namespace vyr::game::ui
