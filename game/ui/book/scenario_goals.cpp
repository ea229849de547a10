// The goals panel: the win condition, the standing of the gangs in play and
// the scenario's objective text, laid down a cursor in design coordinates.
#include "game/ui/book/scenario_goals.h"

#include <algorithm>
#include <cstdio>

#include "core/world/world.h"
#include "game/ui/world_facts.h"
#include "present/text/money.h"

namespace vyr::game::ui::book {

namespace {

// The win conditions the header and the figures tell apart.
constexpr std::int32_t kBlocksGame = 1;
constexpr std::int32_t kAssetsGame = 2;
constexpr std::int32_t kPowerAfterWeeksGame = 3;
// The left page kind that shows the panel.
constexpr int kGoalsPage = 9;

// A paragraph line's height, the gap after a paragraph, a gang line's
// height, the gap after the gang lines, and the least room a name takes
// before its figure.
constexpr int kLineStep = 13;
constexpr int kParagraphGap = 5;
constexpr int kGangStep = 15;
constexpr int kGangsGap = 8;
constexpr int kFigureColumn = 224;

// Palette entries of the gang lines by colour slot, and of the objective.
constexpr std::size_t kGangInk[4] = {188, 8, 227, 209};
constexpr std::size_t kObjectiveInk = 1;

// The clause an objective drops when there is no block target.
constexpr std::string_view kBlocksClause = ", or be the first Gang Leader to control XXX blocks";
constexpr std::string_view kBlocksMark = "XXX";

// Null unless the font is both present and marked valid. On null a paragraph neither draws nor
// moves the cursor, and a gang line loses its figure.
const present::Font* text_font(const AppAssets& assets) {
  return assets.text_font && assets.text_font->valid ? &*assets.text_font : nullptr;
}

// The value goes straight to snprintf, so its type must match the format: an int for %i, a
// character pointer for %s. Text beyond 127 characters is cut, and the result is a copy that no
// longer depends on the argument.
std::string sentence(const char* format, auto value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Any non-zero presence byte counts its block once, so bytes 1 and 5 weigh the same, and a block
// with two gangs present counts for both. Without a map, or for a gang index above 3, the answer
// is 0.
std::int64_t blocks_held(const core::World& world, std::size_t g) {
  const core::CellMap* map = world.city_map();
  if (map == nullptr || g > 3) return 0;
  std::int64_t n = 0;
  for (const core::GangBytes& block : map->block_presence) n += block[g] != 0 ? 1 : 0;
  return n;
}

// Walks the history from its last entry backwards and takes the first one long enough to include
// this gang. With no such entry, as before any week is recorded, it asks the world for the gang's
// worth instead.
std::int64_t latest_worth(const core::World& world, std::size_t g) {
  for (auto it = world.week_history.rbegin(); it != world.week_history.rend(); ++it)
    if (g < it->worth.size()) return it->worth[g];
  return world.gang_worth(g);
}

// The default covers the weeks game and the full length game alike, and draw_scenario_goals adds a
// percent sign for exactly these types. A new game type must be considered in both places.
std::int64_t gang_figure(const core::World& world, std::size_t g) {
  switch (world.setup.game_type) {
    case kBlocksGame: return blocks_held(world, g);
    case kAssetsGame: return latest_worth(world, g);
    default: return g <= 3 ? world.power_shares[g] : 0;
  }
}

// The boss's full name with his nickname quoted, or the gang's name.
std::string gang_label(const core::World& world, const WorldFacts* facts, std::size_t g) {
  // Boss ids count from one and 0 means none, so id 5 is entity 4. The test against the entity
  // count therefore admits an id equal to the count.
  const std::uint32_t boss = g <= 3 ? world.boss_ids[g] : 0;
  std::string first;
  std::string nick;
  std::string last;
  if (facts != nullptr && boss != 0 && boss <= world.entities.entities.size() &&
      facts->person_full_name(boss - 1, first, nick, last))
    return first + " \"" + nick + "\" " + last;
  return world.gangs[g].name;
}

}  // namespace

// Gives two strings, the sentence and then the heading, and the panel draws each as its own
// paragraph.
std::vector<std::string> goal_header(const core::World& world) {
  switch (world.setup.game_type) {
    case kBlocksGame:
      return {sentence("The first player to control %i blocks is the winner.", world.setup.short_game_territory),
              "Current territory:"};
    case kAssetsGame:
      return {sentence("The first player to possess %s in assets is the winner.",
                       format_money(world.setup.wealth_target).c_str()),
              "Current wealth:"};
    case kPowerAfterWeeksGame:
      return {sentence("The most powerful player at the end of %i weeks is the winner.", world.setup.final_value),
              "Current power ratings:"};
    default:
      // With no special win condition, the presence of an objective text is what tells a scenario
      // from a normal game.
      return {world.objective_text ? "Scenarios" : "You are playing a normal, full length game.",
              "Current power ratings:"};
  }
}

std::vector<GoalLine> goal_lines(const core::World& world, const WorldFacts* facts) {
  std::vector<GoalLine> lines;
  // The gang's index is kept in its line because sorting loses the position, and the colour is
  // looked up by that index later.
  for (std::size_t g = 0; g < world.gangs.size(); ++g)
    if (world.gangs[g].active != 0) lines.push_back({g, gang_figure(world, g), gang_label(world, facts, g)});
  // The sort must be stable to keep record order among equals: figures 10, 30, 10 for gangs 0, 1,
  // 2 give the order 1, 0, 2.
  std::stable_sort(lines.begin(), lines.end(), [](const GoalLine& a, const GoalLine& b) { return a.figure > b.figure; });
  return lines;
}

std::string scenario_objective_text(const core::World& world) {
  if (!world.objective_text) return {};
  std::string text = *world.objective_text;
  const std::int32_t target = world.setup.short_game_territory;
  // A target below one means no block target. The clause goes together with its leading comma, so
  // the sentence around it still reads on.
  if (target < 1) {
    if (const std::size_t at = text.find(kBlocksClause); at != std::string::npos) text.erase(at, kBlocksClause.size());
    return text;
  }
  const std::string number = std::to_string(target);
  // The search goes on behind the inserted digits, so each mark is replaced once: with target 12,
  // "control XXX blocks" becomes "control 12 blocks" and at moves on by two.
  for (std::size_t at = text.find(kBlocksMark); at != std::string::npos; at = text.find(kBlocksMark, at)) {
    text.replace(at, kBlocksMark.size(), number);
    at += number.size();
  }
  return text;
}

void draw_goal_paragraph(const PageDraw& draw, GoalCursor& cursor, std::string_view text, std::uint32_t colour) {
  const present::Font* font = text_font(draw.assets);
  if (font == nullptr) return;
  const float scale = draw.space.text_scale;
  // The cursor's width is in design units while the font measures screen pixels, so it is
  // converted first: width 200 in hires at scale 2 allows 200 * 1.25 * 2 = 500 pixels.
  const float limit = static_cast<float>(cursor.width) * (draw.space.hires != 0 ? 1.25f : 1.0f) * draw.space.scale;
  const auto emit = [&](const std::string& line) {
    // Lines below y_max are skipped but still move the cursor, so the height of the whole
    // paragraph is counted.
    if (cursor.y <= cursor.y_max) draw.text_at(cursor.x, cursor.y, line, colour);
    cursor.y += kLineStep;
  };
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    at = end;
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    // Only a line that already has a word can break. A single word wider than the limit stays
    // whole on its own line.
    if (!line.empty() && static_cast<float>(font->width_scaled(candidate, scale)) > limit) {
      emit(line);
      line.assign(word);
    } else {
      line = std::move(candidate);
    }
  }
  // The loop emits a line only when the next word overflows it, so the last line is still waiting
  // here.
  if (!line.empty()) emit(line);
  cursor.y += kParagraphGap;
}

int draw_scenario_goals(const BookContext& context, const PageDraw& draw, int x, int y, int width, int y_max) {
  if (context.app == nullptr || context.app->world == nullptr) return y;
  const core::World& world = *context.app->world;
  const assets::Palette& palette = draw.assets.palette;
  const std::uint32_t ink = context.colours[0];
  GoalCursor cursor{x, y, width, y_max};

  for (const std::string& paragraph : goal_header(world)) draw_goal_paragraph(draw, cursor, paragraph, ink);

  const present::Font* font = text_font(draw.assets);
  const bool percent = world.setup.game_type != kBlocksGame && world.setup.game_type != kAssetsGame;
  const PageSpace& space = draw.space;
  const int column = static_cast<int>(static_cast<float>(kFigureColumn) * space.scale);
  for (const GoalLine& line : goal_lines(world, context.facts)) {
    // Gang lines that no longer fit end the loop and, unlike paragraph lines, add nothing to the
    // cursor.
    if (cursor.y > cursor.y_max) break;
    const std::uint32_t colour =
        palette.valid ? palette.colours[kGangInk[WorldFacts::gang_slot(world, static_cast<std::int64_t>(line.gang))]] : ink;
    draw.text_at(cursor.x, cursor.y, line.label, colour);
    if (font != nullptr) {
      const std::string figure = ": " + std::to_string(line.figure) + (percent ? "%" : "");
      // Worked out in screen pixels because the label's width is measured in them. At scale 2 the
      // column is 448: a label 300 wide puts its figure at 448, one 500 wide at 500.
      const int sx = space.screen_x(cursor.x) + std::max(font->width_scaled(line.label, space.text_scale), column);
      font->draw_scaled(draw.fb, sx, space.screen_y(cursor.y) + draw.text_nudge(), figure, colour, space.text_scale);
    }
    cursor.y += kGangStep;
  }
  cursor.y += kGangsGap;

  const std::string objective = scenario_objective_text(world);
  if (world.objective_text && !objective.empty()) {
    const std::uint32_t colour = palette.valid ? palette.colours[kObjectiveInk] : ink;
    std::size_t from = 0;
    // Each line of the objective becomes its own paragraph and blank ones are dropped, so
    // "A\r\n\r\nB" gives two. The last piece sets from to size + 1, which ends the loop.
    while (from <= objective.size()) {
      std::size_t to = objective.find('\n', from);
      if (to == std::string::npos) to = objective.size();
      std::string_view piece = std::string_view(objective).substr(from, to - from);
      if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
      if (!piece.empty()) draw_goal_paragraph(draw, cursor, piece, colour);
      from = to + 1;
    }
  }
  return cursor.y;
}

bool open_named_goals_page(const BookContext& context, std::string_view name) {
  if (name != "objectives" || context.ui == nullptr || context.dialog == nullptr) return false;
  UiState& ui = *context.ui;
  ui.book_open = true;
  // Passing the current right page back leaves that side of the spread as it was.
  ui.set_mode(*context.dialog, kGoalsPage, ui.right_page, false);
  return true;
}

}  // namespace vyr::game::ui::book
