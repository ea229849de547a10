/*
 * Draws the gang page with banks of plain coloured squares and reads single pixels to learn which
 * frame of which bank was put where. DrawRig loads the coded banks and hands out a cleared
 * framebuffer for each drawing, so a black pixel means that nothing was drawn there. The other
 * tests call the helpers behind the drawing directly: name and order lines, text fitting, the team
 * name filter, skill pips, clip views and hints. Those need no pixels and are checked through what
 * they return or leave in the UI state.
 */
#include "game/ui/book/gang_page_draw.h"

#include <gtest/gtest.h>

#include "game/ui/book/gang_page.h"
#include "game/ui/layout_tables.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::at;

// Frame n of the bank numbered b is a 2 x 2 square of its own colour, so a
// drawn frame is found by one pixel.
std::uint32_t coded(std::uint32_t b, int n) { return 0xff000000u | b << 16 | static_cast<std::uint32_t>(n); }
// The bank number sits in bits 16 and up and the frame number below, so frame 66 of bank 2 is
// 0xff020042 and no two frames share a colour.
assets::SpriteBank coded_bank(std::uint32_t b, int count) {
  assets::SpriteBank bank;
  for (int n = 0; n < count; ++n) bank.push_back(vyr::test::ui::solid_sprite(2, 2, coded(b, n)));
  return bank;
}

// The 800-wide art gets these numbers plus 8, that is 9, 10 and 11, so a frame taken from the
// wrong size of art shows up as a wrong colour.
constexpr std::uint32_t kLeft = 1, kLeft1 = 2, kRight = 3;

struct DrawRig : test::PageContextRig {
  std::unique_ptr<GangPage> page;
  present::Framebuffer fb{640, 480};

  DrawRig() {
    for (const auto& [name, code] : {std::pair{"LieutenantsLeftScreen.spr", kLeft},
                                     std::pair{"LieutenantsLeftScreen1.spr", kLeft1},
                                     std::pair{"LieutenantsRightScreen.spr", kRight}}) {
      // 130 frames reach past the highest frame number these tests look for, 116.
      assets.ui_640[name] = coded_bank(code, 130);
      assets.ui_800[name] = coded_bank(code + 8, 130);
    }
    page = std::make_unique<GangPage>(&ctx);
  }
  // Returns the man's index. The commander is given as an id, which is index + 1, so 0 can stand
  // for no commander.
  std::size_t man(std::int32_t gang, std::uint8_t subtype, std::uint32_t commander = 0) {
    const std::size_t i = city.add_person(gang, subtype);
    city.world.entities.entities[i].commander = commander;
    return i;
  }
  // Replaces the framebuffer with a cleared one of the given size. Pixels of an earlier drawing
  // are gone after this call, so read them before it.
  PageDraw draw(int w, int h) {
    fb = present::Framebuffer(w, h);
    fb.clear(0xff000000u);
    return {fb, book_scale(w, h), assets};
  }
};

TEST(GangPageDraw, DialStepsAtTheirEdges) {
  // Zero or less shows no step, and even a single tick shows one. The twelfth and last step comes
  // at 11250 ticks, 11249 still giving 11, and more time adds nothing.
  const std::pair<std::int64_t, int> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {900, 1}, {11249, 11}, {11250, 12}, {24000, 12}};
  for (const auto& [ticks, steps] : cases) EXPECT_EQ(dial_steps(ticks), steps) << ticks;
}

TEST(GangPageDraw, ALeaderWithoutPlannedTimeShowsTheEmptyDialOfEachArt) {
  DrawRig rig;
  rig.ui.roster = {rig.man(0, kSubtypeLieutenant)};
  // The two sizes differ in both bank and frame: 66 from the 640 art, 67 from the 800 art.
  for (const auto& [w, h, bank, frame] : {std::tuple{640, 480, kLeft1, 66}, std::tuple{800, 600, kLeft1 + 8, 67}}) {
    const PageDraw pd = rig.draw(w, h);
    rig.page->draw_left(pd, -1.0f, -1.0f);
    // A page point holds x and y for the 640 art, then x and y for the 800 art. Here that is 17,
    // 64 or 22, 82, and point_x and point_y pick the pair that fits the space.
    EXPECT_EQ(at(rig.fb, point_x(pd.space, {17, 64, 22, 82}), point_y(pd.space, {17, 64, 22, 82})), coded(bank, frame));
    // An empty slot shows its own frame.
    const PagePoint empty{kRosterItemX6[0], kRosterItemY6[1], kRosterItemX8[0], kRosterItemY8[1]};
    // bank is the second left bank of either size, so bank - 1 is the first one, where the empty
    // slot's frame lies.
    EXPECT_EQ(at(rig.fb, point_x(pd.space, empty), point_y(pd.space, empty)), coded(bank - 1, 72));
  }
}

TEST(GangPageDraw, TheLevelPanelDisablesItsButtonsAtTheLimits) {
  DrawRig rig;
  rig.ui.roster = {rig.man(0, kSubtypeLieutenant)};
  rig.ui.order_kind = 5;
  rig.ui.right_page = 2;
  struct Case {
    int level;
    int minus, plus;
  };
  // Levels run from 0 to 4. At 0 the minus button changes from frame 111 to 113, at 4 the plus
  // button from 114 to 116, and at 2 both are in their usual state.
  for (const Case& c : {Case{0, 113, 114}, Case{2, 111, 114}, Case{4, 111, 116}}) {
    SCOPED_TRACE(c.level);
    rig.ui.level = c.level;
    const PageDraw pd = rig.draw(640, 480);
    rig.page->draw(pd, DrawPart::kRight, -1.0f, -1.0f);
    EXPECT_EQ(at(rig.fb, 475, 403), coded(kLeft, c.minus));
    EXPECT_EQ(at(rig.fb, 583, 403), coded(kLeft, c.plus));
    // The level has a frame of its own, counted from 79: level 2 is frame 81.
    EXPECT_EQ(at(rig.fb, 496, 403), coded(kLeft1, 79 + c.level));
  }
  // The page's right half is drawn only beside the gang page.
  rig.ui.left_page = 7;
  const PageDraw pd = rig.draw(640, 480);
  rig.page->draw(pd, DrawPart::kRight, -1.0f, -1.0f);
  // The rig cleared the buffer for this drawing, so black where the minus button was means that
  // the panel was not drawn.
  EXPECT_EQ(at(rig.fb, 475, 403), 0xff000000u);
}

TEST(GangPageDraw, ThePrisonersSheetDimsTheActionsACaptiveCannotTake) {
  DrawRig rig;
  const std::size_t holder = rig.man(0, kSubtypeLieutenant);
  const std::size_t held = rig.man(1, kSubtypeHood);
  rig.ui.roster = {holder};
  rig.ui.report_section = 4;
  core::Captive k;
  // Captives are recorded by id, index + 1, for the holder as well as for the held man.
  k.holder = static_cast<std::uint32_t>(holder + 1);
  k.captive = static_cast<std::uint32_t>(held + 1);
  struct Case {
    std::uint8_t state, questioned, talked;
    std::array<bool, 4> dim;
  };
  // A fresh captive leaves all four actions open. Questioning him and making him talk shuts the
  // first two, and a dead man shuts all four.
  const Case cases[] = {
      {core::Captive::kHeld, 0, 0, {false, false, false, false}},
      {core::Captive::kHeld, 1, 1, {true, true, false, false}},
      {core::Captive::kDead, 0, 0, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    k.state = c.state;
    k.questioned = c.questioned;
    k.talked = c.talked;
    // Replaces the whole list, so the sheet shows one captive on its first line in each case.
    rig.city.world.orders.captives = {k};
    const PageDraw pd = rig.draw(640, 480);
    rig.page->draw_right(pd, -1.0f, -1.0f);
    EXPECT_EQ(at(rig.fb, 324, 43), coded(kRight, 10));
    // The dimming frames are 15 to 18, at y 49, 83, 117 and 151. An open action draws nothing at
    // that pixel, which stays black.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(at(rig.fb, 350, 49 + 34 * i), c.dim[static_cast<std::size_t>(i)] ? coded(kRight, 15 + i) : 0xff000000u)
          << i;
  }
}

TEST(GangPageDraw, LongNamesAreCutToTheirWidth) {
  DrawRig rig;
  rig.assets.text_font = vyr::test::ui::sized_font(7, 9, 7);
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 720}}) {
    const PageDraw pd = rig.draw(w, h);
    const std::string name = "'Knuckles' Bartholomew-Featherstonehaugh the Third";
    const std::string cut = fit_text(pd, name, 178);
    // The two dots and at least one letter; it also keeps the subtraction below from running under
    // zero.
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "..");
    EXPECT_EQ(name.rfind(cut.substr(0, cut.size() - 2), 0), 0u);
    // The limit of 178 counts in units of the 640 art. With the larger art it becomes 222.5 before
    // the scale is applied, and the product is cut to whole pixels.
    const int limit = static_cast<int>(178.0f * (pd.space.hires != 0 ? 1.25f : 1.0f) * pd.space.scale);
    EXPECT_LE(rig.assets.text_font->width_scaled(cut, pd.space.text_scale), limit);
    // One more character would not have fitted.
    const std::string longer = name.substr(0, cut.size() - 1) + "..";
    EXPECT_GT(rig.assets.text_font->width_scaled(longer, pd.space.text_scale), limit);
    EXPECT_EQ(fit_text(pd, "Al", 178), "Al");
  }
  // Without a font nothing can be measured, so even 300 characters come back whole.
  rig.assets.text_font.reset();
  const PageDraw pd = rig.draw(640, 480);
  EXPECT_EQ(fit_text(pd, std::string(300, 'x'), 178), std::string(300, 'x'));
}

TEST(GangPageDraw, CardNamesAndBanners) {
  DrawRig rig;
  core::World& w = rig.city.world;
  const std::size_t boss = rig.man(0, kSubtypeBoss);
  const std::size_t lt = rig.man(0, kSubtypeLieutenant);
  const std::size_t unnamed = rig.man(0, kSubtypeLieutenant);
  const std::size_t hood = rig.man(0, kSubtypeHood, static_cast<std::uint32_t>(lt + 1));
  const std::size_t loose = rig.man(0, kSubtypeHood);
  w.entities.entities[lt].team_name = "Dockers";
  w.entities.entities[lt].first_name = "Sid";
  w.entities.entities[lt].nickname = "Ace";
  w.entities.entities[lt].last_name = "Vane";

  // Without the name lists the card gives the rank and the slot.
  EXPECT_EQ(card_name_lines(*rig.city.facts, false, lt, 2), (std::array<std::string, 3>{"Lieutenant 3", "", ""}));
  EXPECT_EQ(card_name_lines(*rig.city.facts, false, boss, 0)[0], "Boss 1");
  EXPECT_EQ(card_name_lines(*rig.city.facts, false, hood, 4)[0], "Hood 5");
  EXPECT_EQ(card_name_lines(*rig.city.facts, true, lt, 2), (std::array<std::string, 3>{"Sid", "'Ace'", "Vane"}));

  struct Case {
    std::size_t who;
    const char* banner;
  };
  // A lieutenant shows his team's name, or "No name" when it has none, and a hood shows the name
  // of his commander's team. The boss and a hood without a commander fall back to the gang's name.
  const Case cases[] = {{boss, "Gang 0"}, {lt, "Dockers"}, {unnamed, "No name"}, {hood, "Dockers"}, {loose, "Gang 0"}};
  for (const Case& c : cases) EXPECT_EQ(card_banner(w, rig.ui, c.who), c.banner) << c.who;
  rig.ui.rename_active = true;
  rig.ui.rename_entity = static_cast<std::int64_t>(lt);
  rig.ui.rename_text = "";
  EXPECT_EQ(card_banner(w, rig.ui, lt), "");  // being edited: what was typed, even nothing

  // The label prefers nickname and last name, then the last name alone, and uses the first name
  // only when the last name is gone too.
  EXPECT_EQ(person_label(*rig.city.facts, lt), "'Ace' Vane");
  w.entities.entities[lt].nickname.clear();
  EXPECT_EQ(person_label(*rig.city.facts, lt), "Vane");
  w.entities.entities[lt].last_name.clear();
  EXPECT_EQ(person_label(*rig.city.facts, lt), "Sid");
}

TEST(GangPageDraw, OrderBoxLines) {
  DrawRig rig;
  core::World& w = rig.city.world;
  const WorldFacts& facts = *rig.city.facts;
  const std::size_t lt = rig.man(0, kSubtypeLieutenant);
  const std::size_t hood = rig.man(0, kSubtypeHood, static_cast<std::uint32_t>(lt + 1));
  const std::size_t mark = rig.man(1, kSubtypeHood);
  for (const auto& [who, nick, last] :
       {std::tuple{lt, "", "Vane"}, std::tuple{hood, "Spud", "Kerr"}, std::tuple{mark, "", "Moss"}}) {
    w.entities.entities[who].first_name = "Al";
    w.entities.entities[who].nickname = nick;
    w.entities.entities[who].last_name = last;
  }
  UiState& ui = rig.ui;
  ui.roster = {lt};
  ui.begin_order_for(26);
  // Composing: the chosen hood carries it; without a target, the prompt.
  ui.order_hood = static_cast<std::int64_t>(hood);
  // A null row means the order is still being composed, so the lines come from the UI state; with
  // a row, as in the table below, they come from the booked order.
  EXPECT_EQ(order_box_lines(facts, ui, lt, nullptr),
            (std::vector<std::string>{"'Spud' Kerr", core::order_kind_name(26), "Select person"}));
  ui.target_set = true;
  ui.target_person = static_cast<std::int64_t>(mark);
  EXPECT_EQ(order_box_lines(facts, ui, lt, nullptr),
            (std::vector<std::string>{"'Spud' Kerr", core::order_kind_name(26), "Gangster \"Al\" Moss"}));
  // A man outside the squad does not carry it: the leader does.
  ui.order_hood = static_cast<std::int64_t>(mark);
  EXPECT_EQ(order_box_lines(facts, ui, lt, nullptr).front(), "Vane");

  struct Case {
    int kind;
    std::int32_t amount;
    std::uint8_t source;
    bool area;
    std::vector<std::string> want;
  };
  // The meaning of the amount depends on the kind: a level for kind 5, 3 being High and 0 Zero,
  // but dollars for kinds 17 and 0. For kind 15 the source tells whom to recruit: 27 names a
  // lawyer, while 30 names nobody and adds a line asking for the type.
  const Case booked[] = {
      {5, 3, 16, true, {"Vane", core::order_kind_name(5), "Territory selected", "Level: High"}},
      {5, 0, 16, false, {"Vane", core::order_kind_name(5), "Select territory", "Level: Zero"}},
      {15, 0, 27, false, {"Vane", "Recruit a lawyer", "Select territory / hood"}},
      {15, 0, 30, false, {"Vane", "Recruit", "Select territory / hood", "Select type"}},
      {17, 250, 16, false, {"Vane", core::order_kind_name(17), "With $250"}},
      {0, 1200, 16, false, {"Vane", core::order_kind_name(0), "Cost $1200"}},
  };
  for (const Case& c : booked) {
    SCOPED_TRACE(c.kind);
    core::PlannedRow row;
    row.row = static_cast<std::uint32_t>(lt + 1);
    row.order.kind = static_cast<std::uint8_t>(c.kind);
    row.order.amount = c.amount;
    row.order.source = c.source;
    if (c.area) {
      row.order.payload.reset(4, 4);
      // One marked cell in the 4 x 4 payload is enough to count as a selected territory.
      row.order.payload.set(1, 1);
    }
    EXPECT_EQ(order_box_lines(facts, ui, lt, &row), c.want);
  }
}

TEST(GangPageDraw, TheTeamNameFilter) {
  struct Case {
    const char* typed;
    std::size_t max;
    const char* before;
    std::size_t caret;
    const char* want;
  };
  // The maximum is for the whole name, not for the typed part: 17 characters and a maximum of 19
  // leave room for two, so "abc" loses its c. A character that is not allowed is dropped by itself
  // and the rest is kept, as "a@b_c" gives "abc". Two-byte characters shrink to one byte, C3 A9
  // becoming E9, and so count once.
  const Case cases[] = {
      {"Kings 2", 17, "", 0, "Kings 2"},
      {"ab", 17, "Twelve letter!xxx", 17, "Twelve letter!xxx"},  // full at 17 with the 640 art
      {"ab", 19, "Twelve letter!xxx", 17, "Twelve letter!xxxab"},
      {"abc", 19, "Twelve letter!xxx", 17, "Twelve letter!xxxab"},  // the 20th is refused
      {"a@b_c", 17, "", 0, "abc"},
      {"\xC2\xA3" "5", 17, "", 0, "\xA3" "5"},      // the pound sign, as one byte
      {"\xC3\xA9t\xC3\xA9", 17, "", 0, "\xE9t\xE9"},  // accented letters
      {"\xE2\x82\xAC" "1", 17, "", 0, "1"},         // a three-byte character is skipped whole
      {"(x)#-", 17, "", 0, "(x)#-"},
      {"~{}", 17, "", 0, ""},
      {"Z", 17, "ab", 1, "aZb"},                     // at the caret
      {"Z", 17, "ab", 9, "abZ"},                     // a caret past the end is clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UiState ui;
    ui.book_clock_ms = 1000;
    ui.rename_text = c.before;
    ui.rename_caret = c.caret;
    filter_team_name_text(ui, c.typed, c.max);
    EXPECT_EQ(ui.rename_text, c.want);
    // Typing shows the caret at once and keeps it on for 500 ms, from 1000 to 1500, even when
    // nothing typed was accepted.
    EXPECT_TRUE(ui.caret_visible);
    EXPECT_EQ(ui.caret_blink_at, 1500u);
  }
}

TEST(GangPageDraw, SkillPipsAndColumns) {
  // Values count in half pips, from 1 to 10: 0 still shows half a pip, 7 gives two and a half, and
  // from 15 on all five are full.
  const std::pair<int, int> pips[] = {{0, 1}, {7, 5}, {15, 10}, {63, 10}};
  for (const auto& [value, half] : pips) EXPECT_EQ(skill_half_pips(value), half) << value;
  core::Entity e;
  e.alertness = 11;
  // Each skill gets a value of its own, 20 plus its index, so a column that reads the wrong skill
  // cannot match by chance.
  for (std::size_t i = 0; i < e.stats.size(); ++i) e.stats[i] = static_cast<std::uint8_t>(20 + i);
  const int want[] = {11, 20 + static_cast<int>(core::kSkillOrganization), 20 + static_cast<int>(core::kSkillBusiness),
                      20 + static_cast<int>(core::kSkillFirearms),     20 + static_cast<int>(core::kSkillFists),
                      20 + static_cast<int>(core::kSkillKnives),       20 + static_cast<int>(core::kSkillArson),
                      20 + static_cast<int>(core::kSkillExplosives),   20 + static_cast<int>(core::kSkillIntimidation),
                      20 + static_cast<int>(core::kSkillDriving),      20 + static_cast<int>(core::kSkillStealth)};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(person_stat_column(e, c), want[c]) << c;
  // A column past the last one, 10, reads as the last, which is stealth.
  EXPECT_EQ(person_stat_column(e, 40), e.stats[core::kSkillStealth]);

  // Intelligence 0xF0 reads 15 (shifted by four): five whole pips; a
  // Firearms byte of 7 x 4 reads 7: two whole pips and a half.
  DrawRig rig;
  e.alertness = 0xF0;
  e.stats[core::kSkillFirearms] = 7 * 4;
  const PageDraw pd = rig.draw(640, 480);
  draw_skill_panel(pd, 0xffffffffu, interface_bank(rig.assets.ui_640, "LieutenantsLeftScreen1.spr"), e);
  // Frame 3 is a whole pip and frame 4 a half one, set 14 pixels apart. The five whole ones stand
  // at x 166 to 222, and at 236, where a sixth would be, the panel stays empty.
  for (int j = 0; j < 5; ++j) EXPECT_EQ(at(rig.fb, 166 + 14 * j, 278), coded(kLeft1, 3)) << j;
  EXPECT_EQ(at(rig.fb, 166 + 14 * 5, 278), 0xff000000u);
  // Firearms is drawn 39 pixels lower. Its 7 makes five half pips, so the second pip is whole and
  // the third is half.
  EXPECT_EQ(at(rig.fb, 166 + 14 * 1, 278 + 39), coded(kLeft1, 3));
  EXPECT_EQ(at(rig.fb, 166 + 14 * 2, 278 + 39), coded(kLeft1, 4));
}

TEST(GangPageDraw, ClipViewsAndHintCaptions) {
  assets::SpriteBank bank = coded_bank(1, 4);
  // A frame without width counts as empty, so no view can be made with it.
  bank[2].w = 0;
  PageSpace big;
  big.hires = 1;
  const auto view = make_clip_view(big, &bank, {10, 20, 30, 40}, 1, 3);
  ASSERT_TRUE(view.has_value());
  // The larger art takes the second pair of the point, 30 and 40, and not 10 and 20.
  EXPECT_EQ(view->origin_x, 30);
  EXPECT_EQ(view->origin_y, 40);
  // The view points into the bank and copies nothing, so the bank must outlive it.
  EXPECT_EQ(view->viewport, &bank[1]);
  EXPECT_FALSE(make_clip_view(big, &bank, {}, 2, 3).has_value());  // an empty frame
  EXPECT_FALSE(make_clip_view(big, &bank, {}, 1, 4).has_value());  // past the bank
  EXPECT_FALSE(make_clip_view(big, nullptr, {}, 1, 3).has_value());

  AppAssets assets;
  // The given fallback is used for an empty entry, 1, and for numbers outside the list, 3 and -1.
  assets.tooltips = {"zero", "", "two"};
  EXPECT_EQ(hint_caption(assets, 2, "x"), "two");
  EXPECT_EQ(hint_caption(assets, 1, "x"), "x");
  EXPECT_EQ(hint_caption(assets, 3, "x"), "x");
  EXPECT_EQ(hint_caption(assets, -1, "x"), "x");
}

}  // namespace
}  // namespace vyr::game::ui::book
