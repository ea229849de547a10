// What a watch window shows: the skill box's lines, the street view's
// mirroring round the followed unit and the caption line.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/world/world.h"
#include "data/art/colour.h"
#include "game/assets/app_assets.h"
#include "game/ui/watch_windows.h"
#include "present/framebuffer.h"
#include "tests/game/ui/facts_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui {
namespace {

// Checks what the windows show without any real art. A case adds people to a small world, edits
// their entities or the map, and calls one function. skill_lines returns text that is compared
// directly, while draw_street_view and draw_caption paint into a Framebuffer whose pixels are read
// back. The two strings here are expected bar values: five characters of code 142 for the highest,
// one of code 141 for the lowest.
const std::string kFull5(5, static_cast<char>(142));
const std::string kHalf(1, static_cast<char>(141));

struct Contents {
  test::FactsWorld fw;
  AppAssets assets;
  // Members are built in declaration order and this one takes the two above, so it must stay after
  // them.
  WatchWindows watches{fw.world, assets, *fw.facts};

  std::size_t add(std::int32_t gang, std::uint8_t subtype, std::uint16_t x = 5, std::uint16_t y = 2) {
    const std::size_t i = fw.add_person(gang, subtype);
    fw.world.entities.entities[i].x = x;
    fw.world.entities.entities[i].y = y;
    return i;
  }
};

TEST(WatchContents, SkillLinesByRankWithTheirBars) {
  Contents t;
  const std::size_t boss = t.add(0, 31);
  core::Entity& b = t.fw.world.entities.entities[boss];
  b.alertness = 0x0f;  // upper four bits 0
  b.stats.fill(252);   // 63
  b.stats[core::kSkillStealth] = 0;
  b.stats[core::kSkillFists] = 20;  // 5: table 4, two full bars
  const std::vector<SkillLine> lines = skill_lines(t.fw.world, boss);
  const std::vector<std::string> labels = {"Intelligence", "Organization", "Business", "Firearms",
                                           "Fists",        "Knives",       "Arson",    "Explosives",
                                           "Intimidation", "Driving",      "Stealth"};
  ASSERT_EQ(lines.size(), labels.size());
  for (std::size_t k = 0; k < labels.size(); ++k) EXPECT_EQ(lines[k].label, labels[k]);
  // Half a bar although the stats were filled with 252: this line comes from the upper bits of
  // alertness.
  EXPECT_EQ(lines[0].value, kHalf);
  EXPECT_EQ(lines[1].value, kFull5);
  EXPECT_EQ(lines[4].value, std::string(2, static_cast<char>(142)));
  EXPECT_EQ(lines[10].value, kHalf);

  // Subtypes 26 and 27 get the first line alone, 28 to 30 the whole list, and subtype 12 or a
  // rival boss nothing.
  const struct {
    std::int32_t gang;
    std::uint8_t subtype;
    std::size_t lines;
  } ranks[] = {{0, 26, 1}, {0, 27, 1}, {0, 28, 11}, {0, 29, 11}, {0, 30, 11}, {0, 12, 0}, {1, 31, 0}};
  for (const auto& r : ranks) {
    const std::size_t i = t.add(r.gang, r.subtype);
    t.fw.world.entities.entities[i].alertness = 255;
    const std::vector<SkillLine> got = skill_lines(t.fw.world, i);
    EXPECT_EQ(got.size(), r.lines) << int(r.subtype);
    if (!got.empty()) {
      EXPECT_EQ(got[0].value, kFull5);
    }
  }
}

// Cells one step off are tried before those two steps off, and a hit at the nearer distance ends
// the search. West and south turn mirroring on, east and north turn it off. Within one distance
// the later hit wins, so west and north together give off.
TEST(WatchContents, TheStreetViewMirrorsAwayFromTheNearestBuildings) {
  using Cells = std::vector<std::pair<int, int>>;  // offsets from the unit's cell
  const struct {
    const char* what;
    Cells occupied;
    bool before;
    bool after;
  } cases[] = {
      {"west", {{-1, 0}}, false, true},
      {"east", {{1, 0}}, true, false},
      {"south", {{0, 1}}, false, true},
      {"west and north: north comes last", {{-1, 0}, {0, -1}}, false, false},
      {"west near, east far: the near one ends it", {{-1, 0}, {2, 0}}, false, true},
      {"west two cells off", {{-2, 0}}, false, true},
      {"nothing within two cells keeps it", {{3, 0}}, true, true},
      {"nothing within two cells keeps it off", {}, false, false},
  };
  for (const auto& c : cases) {
    // A new world per case, because the map keeps the cells that set_kind changes.
    Contents t;
    const std::size_t lt = t.add(0, 28, 5, 2);
    for (const auto& [dx, dy] : c.occupied) t.fw.map().set_kind(t.fw.cell(5 + dx, 2 + dy), 1);
    WatchWindow w;
    w.entity = core::entity_id(lt);
    w.w = 40;
    w.h = 64;
    w.mirrored = c.before;
    present::Framebuffer fb(200, 200);
    t.watches.draw_street_view(fb, 1, w, lt, 0, 0, 200);
    EXPECT_EQ(w.mirrored, c.after) << c.what;
    // Without a renderer the view is its cleared picture.
    EXPECT_EQ(w.view.width, 40);
    EXPECT_EQ(w.view.height, 40);
    EXPECT_EQ(fb.pixels[static_cast<std::size_t>(10 * 200 + 10)], 0xff080a0cu);
  }
}

TEST(WatchContents, ACaptionWiderThanTheWindowStartsAtItsLeftAndIsCut) {
  Contents t;
  t.assets.tooltip_font.emplace(vyr::test::ui::block_font());
  t.assets.palette.valid = true;
  t.assets.palette.colours[251] = assets::rgba(9, 9, 9, 255);
  const std::uint32_t fill = assets::rgba(9, 9, 9, 255);
  t.assets.palette.colours[136] = assets::rgba(200, 0, 0, 255);
  // The fixture's letters carry their own colour, so finding this ink shows that the caption is
  // recoloured from the palette.
  const std::uint32_t ink_a = assets::rgba(200, 0, 0, 255);
  WatchWindow w;
  w.w = 40;
  w.h = 100;
  w.has_caption = true;
  w.caption_height = t.assets.tooltip_font->line_height;
  const int x = 10, y = 0;
  const int row = (y + 45 + 1) * 100;
  for (const bool wide : {false, true}) {
    present::Framebuffer fb(100, 100);
    // Cleared to 0 so that a column the caption must not touch can be told from both fill and ink.
    fb.clear(0);
    w.caption_line = wide ? std::string(20, 'A') : "A";
    t.watches.draw_caption(fb, 1, w, x, y);
    const auto px = [&](int col) { return fb.pixels[static_cast<std::size_t>(row + col)]; };
    if (wide) {
      EXPECT_EQ(px(x + 4), ink_a);
      // Letter eight starts at 7 * 5 = 35 and is 4 wide, so column 38 is its last.
      EXPECT_EQ(px(x + 4 + 38), ink_a);  // the eighth letter, 5 pixels a letter
      EXPECT_EQ(px(x + 4 + 40), 0u);     // cut at the client's right
    } else {
      EXPECT_EQ(px(x + 4), fill);
      EXPECT_EQ(px(x + 4 + 18), ink_a);  // (40 - 4) / 2
      EXPECT_EQ(px(x + 4 + 39), fill);
    }
  }
}

}  // namespace
}  // namespace vyr::game::ui
