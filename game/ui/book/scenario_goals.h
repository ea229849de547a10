#pragma once
// The scenario goals panel: how the game is won, how the gangs in play
// stand (best first), and the scenario's own objective text. A drawing with
// no widgets, shown on left page 9 and in the save/load overlay's
// objectives window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/book/book_context.h"
#include "game/ui/page_draw.h"

namespace vyr::core {
class World;
}

namespace vyr::game::ui::book {

// The panel's cursor in 640 x 480 design coordinates: y moves down, lines
// are drawn only while y is at most y_max.
struct GoalCursor {
  int x = 0;
  int y = 0;
  int width = 0;
  int y_max = 0;
};

// One gang's line: its index, its figure and the text before the figure.
struct GoalLine {
  std::size_t gang = 0;
  std::int64_t figure = 0;
  std::string label;
};

// The win condition's sentence and the heading above the gang lines.
std::vector<std::string> goal_header(const core::World& world);
// The gangs still in play with their figures, best first (record order
// among equals).
std::vector<GoalLine> goal_lines(const core::World& world, const WorldFacts* facts);
// The scenario's objective with "XXX" standing for the block target.
std::string scenario_objective_text(const core::World& world);

// One paragraph wrapped to the cursor's width; nothing without the text font.
void draw_goal_paragraph(const PageDraw& draw, GoalCursor& cursor, std::string_view text, std::uint32_t colour);
// The whole panel; returns the cursor's y after it.
int draw_scenario_goals(const BookContext& context, const PageDraw& draw, int x, int y, int width, int y_max);

// Opens the book with the goals panel as its left page for the name
// "objectives"; false, and nothing changed, for any other name.
bool open_named_goals_page(const BookContext& context, std::string_view name);

}  // namespace vyr::game::ui::book
