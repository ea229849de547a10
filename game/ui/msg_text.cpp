/*
 * Turns a marked-up message body into wrapped lines and draws such a line back. Both directions
 * move the same pen over the same byte widths, measured at scale 1 and multiplied by the scale
 * once per position, so a line lands where the wrapping measured it. Wrapping strips the colour
 * markers and reports one colour per line, which the caller passes on as the drawing colour.
 */
#include "game/ui/msg_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/msg_reader.h"
#include "present/font.h"

namespace vyr::game::ui {
namespace {

constexpr char kIndentByte = 1;
constexpr char kColourByte = 2;
constexpr char kTabByte = 9;
constexpr int kIndentStep = 16;

// The pen of a line: where the next byte goes and how far in the indents
// have pushed it, both in design pixels at scale 1.
struct Pen {
  long long at = 0;
  long long indent = 0;
};

class PenWidths {
 public:
  // Measures each byte value once, so advancing the pen is a table lookup. The lookup casts to
  // unsigned because a plain char above 127 may be negative.
  explicit PenWidths(const present::Font& font) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      widths_[static_cast<std::size_t>(b)] = font.width(std::string_view(&c, 1), 1);
    }
  }
  void advance(Pen& pen, char c) const {
    if (c == kIndentByte) {
      // An indent pushes the pen right but never back: at 40 with a first indent of 16 it stays at
      // 40.
      pen.indent += kIndentStep;
      pen.at = std::max(pen.at, pen.indent);
    } else if (c == kTabByte) {
      // Stops lie at 15, 31, 47: from 0 the pen goes to 15, from 20 (remainder 4) to 31, and from
      // 15 itself on to 31.
      const long long m = pen.at % kIndentStep;
      pen.at = m == kIndentStep - 1 ? pen.at + kIndentStep : pen.at - m + (kIndentStep - 1);
    } else {
      pen.at += widths_[static_cast<std::uint8_t>(c)];
    }
  }
  void advance(Pen& pen, std::string_view text) const {
    for (const char c : text) advance(pen, c);
  }

 private:
  std::array<int, 256> widths_{};
};

bool fits(long long pen, float s, int limit) {
  return std::llround(static_cast<double>(pen) * static_cast<double>(s)) <= limit;
}

}  // namespace

std::vector<std::string> MsgReader::body_lines(const present::Font* font, std::string_view text, int width, float s,
                                               std::vector<int>* colours) {
  // The markers leave the text; each keeps the position it had in what is left.
  std::string plain;
  plain.reserve(text.size());
  std::vector<std::pair<std::size_t, int>> markers;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A colour byte that ends the text has no index after it and stays as an ordinary character.
    if (text[i] == kColourByte && i + 1 < text.size()) {
      markers.emplace_back(plain.size(), static_cast<std::uint8_t>(text[i + 1]));
      ++i;
    } else {
      plain.push_back(text[i]);
    }
  }

  std::vector<std::string> lines;
  std::vector<std::size_t> ends;  // where each line ended in the plain text
  if (font == nullptr) {
    lines.push_back(plain);
    ends.push_back(plain.size());
  } else {
    const PenWidths widths(*font);
    std::string line;
    std::string separator;  // pending indents and tabs
    Pen pen;
    auto end_line = [&](std::size_t at) {
      lines.push_back(std::move(line));
      ends.push_back(at);
      line.clear();
      pen = {};
    };
    std::size_t i = 0;
    while (i < plain.size()) {
      const std::size_t start = i;
      while (i < plain.size() && plain[i] != ' ' && plain[i] != '\n' && plain[i] != kIndentByte && plain[i] != kTabByte) ++i;
      const std::string_view word(plain.data() + start, i - start);
      if (!word.empty()) {
        // The first word of a line is taken whatever its width, so an overlong word fills a line
        // of its own instead of being split.
        if (line.empty()) {
          line.assign(word);
          pen = {};
          widths.advance(pen, word);
        } else {
          // The move is tried on a copy, so a word that does not fit leaves the real pen
          // untouched. Runs of spaces count as one.
          Pen candidate = pen;
          if (separator.empty()) {
            widths.advance(candidate, ' ');
          } else {
            widths.advance(candidate, separator);
          }
          widths.advance(candidate, word);
          if (!fits(candidate.at, s, width)) {
            end_line(start);
            line.assign(word);
            widths.advance(pen, word);
          } else {
            line += separator.empty() ? std::string_view(" ") : std::string_view(separator);
            line += word;
            pen = candidate;
          }
        }
        separator.clear();
      }
      if (i >= plain.size()) break;
      const char delimiter = plain[i];
      if (delimiter == kIndentByte || delimiter == kTabByte) {
        separator.push_back(delimiter);
      } else if (delimiter == '\n') {
        // A newline ends the line even when it is empty, which keeps blank lines.
        end_line(i);
        separator.clear();
      }
      ++i;
    }
    if (!line.empty()) end_line(plain.size());
  }

  if (colours != nullptr) {
    colours->clear();
    colours->reserve(lines.size());
    std::size_t m = 0;
    int colour = -1;
    // The last marker at or before a line's end wins, and its colour carries on to later lines
    // until another marker comes.
    for (const std::size_t end : ends) {
      while (m < markers.size() && markers[m].first <= end) colour = markers[m++].second;
      colours->push_back(colour);
    }
  }
  return lines;
}

void draw_markup_line(present::Framebuffer& fb, const present::Font& font, int x, int y, std::string_view line,
                      std::uint32_t colour, float s) {
  const PenWidths widths(font);
  Pen pen;
  std::size_t run_start = 0;
  long long run_pen = 0;
  // An empty run draws nothing, so neighbouring control bytes just move the pen.
  auto flush = [&](std::size_t end) {
    if (end > run_start) {
      const long long dx = std::llround(static_cast<double>(run_pen) * static_cast<double>(s));
      font.draw_scaled(fb, static_cast<int>(x + dx), y, line.substr(run_start, end - run_start), colour, s);
    }
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == kIndentByte || c == kTabByte) {
      flush(i);
      widths.advance(pen, c);
      run_start = i + 1;
      run_pen = pen.at;
    } else {
      widths.advance(pen, c);
    }
  }
  flush(line.size());
}

}  // namespace vyr::game::ui
