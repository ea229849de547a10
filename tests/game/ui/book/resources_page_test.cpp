// The resources spread over the default city with the synthetic install's
// art: who is equipped, the commands and their cues, the widgets, the drags
// and the counts drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy/armoury.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/resources_page.h"
#include "game/ui/layout_tables.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/gang_page_rig.h"

namespace vyr::game::ui::book {
namespace {

class Cues : public UiCues {
 public:
  void play_cue(int cue) override { played.push_back(cue); }
  std::vector<int> played;
};

// The book over the default city with the resources page installed, and a
// second page object on the same state whose cues and voices are recorded.
struct ResourcesRig : test::GangPageBook {
  ResourcesPage* page = nullptr;
  Cues rec;
  std::vector<int> voices;
  BookContext probe_ctx;
  std::unique_ptr<ResourcesPage> probe;

  explicit ResourcesRig(int w = 640, int h = 480) : GangPageBook(w, h) {
    page = &install_resources_page(*book);
    probe_ctx = book->context();
    probe_ctx.cues = &rec;
    probe_ctx.play_sound = [this](int code) { voices.push_back(code); };
    probe = std::make_unique<ResourcesPage>(&probe_ctx, nullptr);
    gang().cash = 100000;
  }
  core::GangRecord& gang() { return world().gangs[0]; }
  void open(int mode, int tab = 0) {
    ui.set_mode(dialog, 10, 10, false);
    ui.resources_view = mode >= 2 ? 2 : 1;
    ui.resources_mode = mode;
    ui.resources_tab = tab;
    ui.clear_trade();
  }
  std::uint32_t person() const { return probe->equipment_member(); }
  // Stock bought into the armoury the way the game buys it.
  void stock(int kind, int n) {
    std::int32_t slot = 0, carry = 0;
    ASSERT_TRUE(core::shop_item_slots(kind, slot, carry));
    for (int i = 0; i < n; ++i) ASSERT_TRUE(world().buy_armoury_item(0, slot));
  }
  void carry(int kind, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(world().equip_member(kCmdBuyItem, person(), kind, 1));
  }
  WidgetList widgets() const {
    WidgetList out;
    probe->layout(space(), out);
    return out;
  }
  const Widget* widget(std::int32_t id) const {
    static WidgetList keep;
    keep = widgets();
    for (const Widget& w : keep.widgets())
      if (w.id == id) return &w;
    return nullptr;
  }
  bool has(std::int32_t id) const { return widget(id) != nullptr; }
  void click(std::int32_t id) {
    const Widget* w = widget(id);
    ASSERT_NE(w, nullptr) << id;
    ASSERT_TRUE(w->on_click);
    w->on_click();
  }
  float middle() const { return static_cast<float>(space().ox) + 320.0f * space().scale; }
};

TEST(ResourcesPage, EquipmentMemberByModeAndTab) {
  ResourcesRig r;
  ASSERT_GE(r.ui.roster.size(), 2u);
  const std::uint32_t acc = r.gang().accountant_id = core::entity_id(r.city.members[0].back());
  const std::uint32_t law = r.gang().lawyer_id = core::entity_id(r.city.members[0][r.city.members[0].size() - 2]);
  r.ui.roster_pick = 1;
  const std::uint32_t second = core::entity_id(r.ui.roster[1]);
  for (int mode = 0; mode < 4; ++mode) {
    for (int tab = 0; tab < 3; ++tab) {
      SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(tab));
      r.ui.resources_mode = mode;
      r.ui.resources_tab = tab;
      const std::uint32_t want = mode >= 2 && tab == 1 ? acc : mode >= 2 && tab == 2 ? law : second;
      EXPECT_EQ(r.person(), want);
    }
  }
  r.ui.resources_mode = 0;
  r.ui.roster_pick = 9;  // out of range: the first entry
  EXPECT_EQ(r.person(), core::entity_id(r.ui.roster[0]));
  r.ui.roster.clear();
  EXPECT_EQ(r.person(), 0u);
  // A dead accountant is still the one named by the gang record.
  r.world().entities.set_alive(r.world().entities.entities[acc - 1], 0);
  r.ui.resources_mode = 2;
  r.ui.resources_tab = 1;
  EXPECT_EQ(r.person(), acc);
  r.gang().accountant_id = 0;
  EXPECT_EQ(r.person(), 0u);
}

TEST(ResourcesPage, CommandsCuesVoicesAndThePendingTrade) {
  ResourcesRig r;
  r.open(0);
  const std::uint32_t p = r.person();
  ASSERT_NE(p, 0u);
  r.stock(2, 2);
  r.probe->run_equipment_command(kCmdGiveItem, 2);
  EXPECT_EQ(r.world().member_item_count(p, 2), 1);
  EXPECT_EQ(r.world().armoury_count(0, 2), 1);
  r.probe->run_equipment_command(kCmdTakeItem, 2);
  EXPECT_EQ(r.world().armoury_count(0, 2), 2);
  EXPECT_EQ(r.rec.played, (std::vector<int>{0, 0}));

  // A purchase the cash does not cover: cue 1 and the money voice.
  r.rec.played.clear();
  r.gang().cash = 10;
  r.ui.shop_price = core::item_price(0);
  r.probe->run_equipment_command(kCmdBuyItem, 0);
  EXPECT_EQ(r.rec.played, (std::vector<int>{1}));
  EXPECT_EQ(r.voices, (std::vector<int>{-7}));
  EXPECT_EQ(r.world().member_item_count(p, 0), 0);

  // Selling one of two keeps the trade; selling the last clears it.
  r.gang().cash = 100000;
  r.carry(3, 2);
  r.ui.resources_mode = 1;
  r.ui.shop_pick = 3;
  r.ui.shop_price = core::item_price(3) >> 1;
  r.ui.shop_selling = 1;
  r.probe->run_equipment_command(kCmdSellItem, 3);
  EXPECT_EQ(r.world().member_item_count(p, 3), 1);
  EXPECT_EQ(r.ui.shop_pick, 3);
  EXPECT_TRUE(r.ui.trade_is_sale());
  r.probe->run_equipment_command(kCmdSellItem, 3);
  EXPECT_EQ(r.world().member_item_count(p, 3), 0);
  EXPECT_EQ(r.ui.shop_pick, -1);
  EXPECT_EQ(r.ui.shop_price, 0);
  EXPECT_FALSE(r.ui.trade_is_sale());

  // Nobody to equip: cue 1, nothing changes.
  r.rec.played.clear();
  r.ui.roster.clear();
  const std::int32_t stock = r.world().armoury_count(0, 2);
  r.probe->run_equipment_command(kCmdGiveItem, 2);
  EXPECT_EQ(r.rec.played, (std::vector<int>{1}));
  EXPECT_EQ(r.world().armoury_count(0, 2), stock);
}

TEST(ResourcesPage, LayoutOffersOnlyWhatCanBeDoneUpToTheLimit) {
  ResourcesRig r;
  r.open(0);
  // Nothing in stock, nothing carried: only the shop button.
  for (int k = 0; k < 6; ++k) {
    EXPECT_FALSE(r.has(kIdGive0 + 2 * k)) << k;
    EXPECT_FALSE(r.has(kIdTakeBack0 + 2 * k)) << k;
  }
  EXPECT_TRUE(r.has(kIdShop));
  // The person at the limit gets no give button; one below it does.
  r.stock(4, 1);
  r.carry(4, 200);
  EXPECT_FALSE(r.has(kIdGive0 + 8));
  EXPECT_TRUE(r.has(kIdTakeBack0 + 8));
  r.probe->run_equipment_command(kCmdTakeItem, 4);
  EXPECT_TRUE(r.has(kIdGive0 + 8));
  // Take-back buttons only while the left page is the resources page.
  r.ui.left_page = 3;
  EXPECT_FALSE(r.has(kIdTakeBack0 + 8));
  EXPECT_TRUE(r.has(kIdGive0 + 8));

  // The shop: a row picks its kind at full price; OK only when covered.
  r.ui.left_page = 10;
  r.click(kIdShop);
  EXPECT_EQ(r.ui.resources_mode, 1);
  EXPECT_FALSE(r.has(kIdTradeOk));
  r.click(260);
  EXPECT_EQ(r.ui.shop_pick, 0);
  EXPECT_EQ(r.ui.shop_price, 3000);
  EXPECT_TRUE(r.ui.trade_is_purchase());
  EXPECT_TRUE(r.has(kIdTradeOk));
  EXPECT_TRUE(r.has(kIdTradeCancel));
  ASSERT_TRUE(r.has(kIdTradePlate));
  EXPECT_FALSE(r.widget(kIdTradePlate)->active);
  r.gang().cash = 2999;
  EXPECT_FALSE(r.has(kIdTradeOk));
  EXPECT_TRUE(r.has(kIdTradeCancel));
  r.click(kIdTradeCancel);
  EXPECT_EQ(r.ui.shop_price, 0);
  r.click(kIdShopBack);
  EXPECT_EQ(r.ui.resources_mode, 0);
}

TEST(ResourcesPage, DragsAcrossTheSpineAndPressesThatPickASale) {
  ResourcesRig r;
  r.open(0);
  const std::uint32_t p = r.person();
  r.stock(1, 1);
  // Only the release x counts: far below the page is still left of the spine.
  EXPECT_TRUE(r.probe->drop(13 + 1, r.space(), r.middle() - 1.0f));
  EXPECT_EQ(r.world().member_item_count(p, 1), 1);
  EXPECT_TRUE(r.probe->drop(7 + 1, r.space(), r.middle()));
  EXPECT_EQ(r.world().armoury_count(0, 1), 1);
  // A give dropped right of the spine, or with the left page elsewhere, is
  // not taken.
  EXPECT_FALSE(r.probe->drop(13 + 1, r.space(), r.middle() + 5.0f));
  r.ui.left_page = 3;
  EXPECT_FALSE(r.probe->drop(13 + 1, r.space(), 0.0f));
  r.ui.left_page = 10;

  // A shop-row drag buys the pick, whatever row was dragged, and only with
  // a covered pick pending.
  r.ui.resources_mode = 1;
  const float row_x = static_cast<float>(r.space().screen_x(366)) + 2.0f;
  const float row_y = static_cast<float>(r.space().screen_y(68)) + 2.0f;
  EXPECT_EQ(r.probe->pick_drag(r.space(), row_x, row_y), 0);
  r.click(262);  // kind 4
  EXPECT_EQ(r.probe->pick_drag(r.space(), row_x, row_y), 19 + 1);
  r.gang().cash = 10;
  EXPECT_EQ(r.probe->pick_drag(r.space(), row_x, row_y), 0);
  r.gang().cash = 100000;
  const std::int64_t cash = r.gang().cash;
  EXPECT_TRUE(r.probe->drop(19 + 1, r.space(), r.middle() - 1.0f));
  EXPECT_EQ(r.world().member_item_count(p, 4), 1);
  EXPECT_EQ(r.world().member_item_count(p, 1), 0);
  EXPECT_EQ(r.gang().cash, cash - core::item_price(4));

  // In the shop a press on a carried item picks it for sale at half price,
  // drag or not; a drop on the right sells the pick.
  r.ui.clear_trade();
  const float item_x = static_cast<float>(r.space().screen_x(52)) + 2.0f;
  const float item_y = static_cast<float>(r.space().screen_y(362)) + 2.0f;
  EXPECT_EQ(r.probe->pick_drag(r.space(), item_x, item_y), 7 + 4);
  EXPECT_EQ(r.ui.shop_pick, 4);
  EXPECT_EQ(r.ui.shop_price, core::item_price(4) >> 1);
  EXPECT_TRUE(r.ui.trade_is_sale());
  EXPECT_FALSE(r.ui.trade_is_purchase());
  EXPECT_TRUE(r.probe->drop(7 + 4, r.space(), r.middle() + 100.0f));
  EXPECT_EQ(r.world().member_item_count(p, 4), 0);
  EXPECT_EQ(r.ui.shop_pick, -1);
}

TEST(ResourcesPage, BookArmsAndCancelsResourceDrags) {
  ResourcesRig r;
  r.open(0);
  r.stock(0, 1);
  const float x = static_cast<float>(r.space().screen_x(404)) + 3.0f;
  const float y = static_cast<float>(r.space().screen_y(58)) + 3.0f;
  platform::InputFrame input;
  input.mouse_x = x;
  input.mouse_y = y;
  input.left_held = true;
  input.left_click = false;
  testing::internal::CaptureStdout();
  r.book->update_input(r.ctx, input, r.press, r.payload);  // the press
  input.mouse_x = x + 2.0f;                                // a drag over the stock icon arms it
  r.book->update_input(r.ctx, input, r.press, r.payload);
  EXPECT_EQ(r.payload.kind, 13);
  input.left_held = false;  // let go right of the spine: a give is not taken there
  input.mouse_x = r.middle() + 40.0f;
  r.book->update_input(r.ctx, input, r.press, r.payload);
  EXPECT_FALSE(r.payload.armed());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[drag] payload 13 armed (resources)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[drag] payload 13 cancelled (silent)\n"), std::string::npos) << out;
  EXPECT_EQ(r.world().armoury_count(0, 0), 1);
}

TEST(ResourcesPage, DialStepsForPlannedTimes) {
  struct Case {
    std::int64_t t;
    int e;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{12000, 12}, Case{60000, 12}, Case{5000, 5}, Case{33554432, 12}})
    EXPECT_EQ(dial_steps(c.t), c.e) << c.t;
}

// Counts drawn with a digit bank whose digits are each a different solid
// colour: which digits appear in a box says what number was drawn there.
TEST(ResourcesPage, CountsDrawnAsLowByteOnListsAndWholeOnTheCard) {
  ResourcesRig r;
  r.open(0);
  const std::uint32_t p = r.person();
  r.carry(5, 256);  // kind 5: listed as 0, and not on the card's item count
  r.carry(2, 300);  // listed as 44, whole on the card
  AppAssets& as = r.assets;
  const auto digit = [](int d) { return 0xff000000u | static_cast<std::uint32_t>(0x10 + d * 0x11) << 8; };
  assets::SpriteBank digits;
  for (int i = 0; i < 60; ++i) digits.push_back(vyr::test::ui::solid_sprite(1, 6, 0xff000000u));
  const auto make = [&](int base) {
    assets::SpriteBank b = digits;
    for (int d = 0; d <= 10; ++d) b[static_cast<std::size_t>(base + d)] = vyr::test::ui::solid_sprite(1, 6, digit(d));
    return b;
  };
  as.ui_640[kResourcesSheet1] = make(1);
  as.ui_640[kLeftSheet1] = make(43);
  as.ui_800.clear();
  const auto colours_in = [&](PagePoint at, float w, float h) {
    std::vector<int> seen(11, 0);
    const WidgetRect box = box_at(r.space(), at, w, h, w, h);
    for (int y = box.y; y < box.y + box.h; ++y)
      for (int x = box.x; x < box.x + box.w; ++x)
        for (int d = 0; d <= 10; ++d) seen[static_cast<std::size_t>(d)] += vyr::test::ui::at(r.fb, x, y) == digit(d);
    std::string s;
    for (int d = 0; d <= 10; ++d)
      if (seen[static_cast<std::size_t>(d)] != 0) s += std::to_string(d);
    return s;
  };
  r.fb.clear(0xff202020u);
  const PageDraw pd{r.fb, r.space(), as};
  r.probe->draw(pd);
  EXPECT_EQ(r.world().member_item_count(p, 5), 256);
  EXPECT_EQ(colours_in({131, 421, 165, 529}, 26, 21), "0");  // kind 5's list count
  EXPECT_EQ(colours_in({131, 279, 165, 350}, 26, 21), "4");  // kind 2's: 300 as 44
  EXPECT_EQ(colours_in(pp(kBCardDigit[1]), 18, 13), "03");   // 300 items, kind 5 left out
  EXPECT_EQ(colours_in(pp(kBCardDigit[2]), 18, 13), "0");    // no cars

  // In the shop with a purchase pending but no MoneyClip bank, the price is
  // not drawn while the cash is.
  r.ui.resources_mode = 1;
  r.click(260);
  r.fb.clear(0xff202020u);
  as.ui_640[kMoneySheet] = make(1);
  r.probe->draw_right_page(pd);
  EXPECT_EQ(colours_in({365, 404, 456, 506}, 84, 19), "");
  EXPECT_NE(colours_in({365, 432, 457, 540}, 85, 21), "");
}

TEST(ResourcesPage, MoneyClipLoadsOnceAndOnlyWithThePalette) {
  ResourcesRig r;
  const bool valid = r.assets.palette.valid;
  ASSERT_TRUE(valid);
  const std::filesystem::path root = r.dir.path();
  r.refs.game_root = &root;
  r.assets.palette.valid = false;
  EXPECT_EQ(r.probe->money_clip_bank(), nullptr);
  r.assets.palette.valid = true;
  const assets::SpriteBank* clip = r.probe->money_clip_bank();
  ASSERT_NE(clip, nullptr);
  EXPECT_GE(clip->size(), 16u);
  // A page whose load failed never tries again.
  ResourcesPage other(&r.probe_ctx, nullptr);
  const std::filesystem::path nowhere = root / "missing";
  r.refs.game_root = &nowhere;
  EXPECT_EQ(other.money_clip_bank(), nullptr);
  r.refs.game_root = &root;
  EXPECT_EQ(other.money_clip_bank(), nullptr);
}

// The player's clicks: bookmark 2, the shop, row 260, OK.
TEST(ResourcesPage, BuyingAPistolThroughTheBookmarkAndTheShop) {
  ResourcesRig r;
  r.ui.set_mode(r.dialog, 3, 2, false);
  const std::uint32_t p = core::entity_id(r.ui.roster[0]);
  const std::int64_t cash = r.gang().cash;
  const std::int32_t had = r.world().member_item_count(p, 0);
  const auto click = [&](std::int32_t id) {
    WidgetList out;
    r.book->focus_widgets(r.ctx, out);
    for (const Widget& w : out.widgets()) {
      if (w.id != id) continue;
      r.book->click(r.ctx, static_cast<float>(w.rect.x) + static_cast<float>(w.rect.w) / 2.0f,
                    static_cast<float>(w.rect.y) + static_cast<float>(w.rect.h) / 2.0f);
      return true;
    }
    return false;
  };
  ASSERT_TRUE(click(kBookmarkId + 2));
  EXPECT_EQ(r.ui.right_page, 10);
  EXPECT_EQ(r.ui.resources_mode, 0);
  ASSERT_TRUE(click(kIdShop));
  ASSERT_TRUE(click(260));
  ASSERT_TRUE(click(kIdTradeOk));
  EXPECT_EQ(r.world().member_item_count(p, 0), had + 1);
  EXPECT_EQ(r.gang().cash, cash - 3000);
}

TEST(ResourcesPagePictures, FourModesAtTwoSizes) {
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    ResourcesRig r(w, h);
    ASSERT_TRUE(r.loaded);
    r.open(0);
    r.stock(0, 2);
    r.stock(3, 1);
    r.carry(2, 1);
    for (int mode = 0; mode < 4; ++mode) {
      r.ui.resources_mode = mode;
      if (mode == 1) {
        r.ui.shop_pick = 0;
        r.ui.shop_price = core::item_price(0);
        r.ui.shop_buying = 1;
      }
      r.draw(-1.0f, -1.0f);
      EXPECT_TRUE(test::save_picture(r.fb, "resources_mode" + std::to_string(mode) + "_" + size + ".png"));
      r.ui.clear_trade();
    }
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
