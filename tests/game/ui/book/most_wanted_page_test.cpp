#include <gtest/gtest.h>

#include "core/law/most_wanted.h"
#include "core/world/world.h"
#include "game/ui/book/most_wanted_page.h"
#include "tests/game/ui/book/lawyer_reports_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::at;
using vyr::test::ui::count_pixels;

constexpr std::uint32_t kPlate = 0xff203040u;

struct WantedRig : test::ReportsRig {
  WantedRig() {
    assets.ui_640["LieutenantsRightScreen1.spr"] = assets::SpriteBank(5, vyr::test::ui::solid_sprite(40, 20, kPlate));
    assets.text_font = vyr::test::ui::block_font();
    assets.palette.colours[3] = 0xff0a0b0cu;
    ui.lawyer_action = 0;
  }
  // A notorious man, ranked into the list as the weekly list does.
  std::size_t listed(std::int32_t gang, const std::string& first, const std::string& last, int notoriety) {
    const std::size_t i = man(gang, first, last);
    at(i).notoriety = static_cast<std::uint16_t>(notoriety);
    world().most_wanted.insert(core::entity_id(i), world().entities.entities);
    return i;
  }
  present::Framebuffer draw() {
    present::Framebuffer fb(640, 480);
    MostWantedPage(&ctx).draw(PageDraw{fb, book_scale(640, 480), assets});
    return fb;
  }
};

// Pixels of the colour in the text band of row d's line (0, 1, 2).
int line_ink(const present::Framebuffer& fb, int d, int line, std::uint32_t ink) {
  static constexpr int kY[3] = {58, 73, 89};
  int n = 0;
  for (int y = kY[line] + 69 * d - 3; y < kY[line] + 69 * d + 3; ++y)
    for (int x = 460; x < 640; ++x) n += at(fb, x, y) == ink ? 1 : 0;
  return n;
}
// The right end of the ink in that band.
int line_end(const present::Framebuffer& fb, int d, int line, std::uint32_t ink) {
  static constexpr int kY[3] = {58, 73, 89};
  int end = -1;
  for (int y = kY[line] + 69 * d - 3; y < kY[line] + 69 * d + 3; ++y)
    for (int x = 460; x < 640; ++x)
      if (at(fb, x, y) == ink) end = std::max(end, x);
  return end;
}

TEST(MostWantedPage, DrawsOnlyOnTheWantedTab) {
  WantedRig rig;
  rig.listed(1, "Al", "Brand", 50);
  for (int tab : {-1, 1, 2, 4}) {
    rig.ui.lawyer_action = tab;
    EXPECT_EQ(count_pixels(rig.draw(), kPlate), 0) << tab;
  }
  rig.ui.lawyer_action = 0;
  EXPECT_GT(count_pixels(rig.draw(), kPlate), 0);
  // An empty list draws nothing of its own.
  rig.world().most_wanted = core::MostWantedList{};
  EXPECT_EQ(count_pixels(rig.draw(), kPlate), 0);
}

TEST(MostWantedPage, RowsCloseUpOverTheDeadInGangColours) {
  WantedRig rig;
  rig.listed(1, "A", "Ash", 90);
  const std::size_t dead = rig.listed(2, "BB", "Birch", 80);
  rig.listed(-1, "CCCCCCCC", "Cole", 70);
  rig.world().entities.set_alive(rig.at(dead), 0);
  const present::Framebuffer fb = rig.draw();
  EXPECT_EQ(at(fb, 390, 52), kPlate);
  EXPECT_EQ(at(fb, 390, 52 + 69), kPlate);
  EXPECT_NE(at(fb, 390, 52 + 138), kPlate);
  const std::uint32_t gang1 = kWantedGangColours[WorldFacts::gang_slot(rig.world(), 1)];
  EXPECT_GT(line_ink(fb, 0, 0, gang1), 0);
  // Row 1 is the third man's, of no gang, in palette 3: his long first name.
  const std::uint32_t other = rig.assets.palette.colours[3];
  EXPECT_GT(line_ink(fb, 1, 0, other), 0);
  EXPECT_GT(line_end(fb, 1, 0, other), line_end(fb, 0, 0, gang1) + 20);
  EXPECT_EQ(line_ink(fb, 1, 1, other), 0);  // no nickname
  EXPECT_GT(line_ink(fb, 1, 2, other), 0);
}

TEST(MostWantedPage, BossesShowTheirTeamNameInTwoLinesOthersTheirNickname) {
  WantedRig rig;
  core::World& w = rig.world();
  const std::size_t boss = rig.listed(2, "Zed", "Zane", 90);
  rig.at(boss).subtype = 31;
  w.boss_ids[2] = core::entity_id(boss);
  w.gangs[2].name = "Red Hand's Team";
  const std::size_t nick = rig.listed(3, "Mo", "Moss", 80);
  rig.at(nick).nickname = "Knuckles";
  const present::Framebuffer fb = rig.draw();
  const std::uint32_t boss_ink = kWantedGangColours[WorldFacts::gang_slot(w, 2)];
  const std::uint32_t nick_ink = kWantedGangColours[WorldFacts::gang_slot(w, 3)];
  EXPECT_GT(line_ink(fb, 0, 0, boss_ink), 0);
  EXPECT_EQ(line_ink(fb, 0, 1, boss_ink), 0);
  EXPECT_GT(line_ink(fb, 0, 2, boss_ink), 0);
  // "Red" on line 1 and "Hand" on line 3: the longer one below.
  EXPECT_GT(line_end(fb, 0, 2, boss_ink), line_end(fb, 0, 0, boss_ink));
  // The nickname between a backquote and an apostrophe: wider than the
  // bare nickname.
  const present::Font font = vyr::test::ui::block_font();
  EXPECT_GE(line_end(fb, 1, 1, nick_ink) - 460, font.width_markup("Knuckles"));
}

}  // namespace
}  // namespace vyr::game::ui::book
