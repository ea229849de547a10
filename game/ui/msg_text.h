#pragma once
// Message bodies carry three control bytes: byte 2 and the palette index
// after it colour a line, byte 1 indents by 16 pixels more and byte 9 moves
// to the next tab stop (15, 31, 47, ...). MsgReader::body_lines wraps such a
// text into lines; draw_markup_line draws one of them.
#include <cstdint>
#include <string_view>

namespace vyr::present {
struct Font;
struct Framebuffer;
}  // namespace vyr::present

namespace vyr::game::ui {

// Draws one wrapped line at (x, y) in the colour at scale s, each run
// between indents and tabs where the pen puts it.
void draw_markup_line(present::Framebuffer& fb, const present::Font& font, int x, int y, std::string_view line,
                      std::uint32_t colour, float s);

}  // namespace vyr::game::ui
