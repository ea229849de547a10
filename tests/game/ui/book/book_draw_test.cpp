/*
 * Draws the open book into an in-memory frame and checks two things: the order in which installed
 * pages are asked for their parts, read from the rig's shared log, and the colours of chosen
 * pixels. The order tests fill the slots with recording pages, set a spread in the UI state and
 * compare the log after one draw. The pixel tests swap the art or the frame size between draws of
 * one rig, so what they assign carries into the next draw. The last test draws banks from a
 * synthetic install and saves the frames as pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/ui/book/book_screen.h"
#include "present/png.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::ui::book {
namespace {

using test::BookRig;
using test::Log;
using vyr::test::ui::at;

// Builds the same text that RecordingPage::draw writes, with the part as its enum number; the two
// formats must change together, or no expected log matches.
std::string d(const char* who, DrawPart part) { return std::string(who) + " draw " + std::to_string(static_cast<int>(part)); }

// Every slot a recording page named after it.
void fill_slots(BookRig& rig) {
  // The names are what the expected logs spell out. The right page of the lawyer's spread goes by
  // "wanted", which keeps it apart from "lawyer", the page in the left slot.
  const std::pair<PageSlot, const char*> slots[] = {
      {PageSlot::kLawyer, "lawyer"},   {PageSlot::kLawyerRight, "wanted"}, {PageSlot::kAccountant, "accountant"},
      {PageSlot::kLedger, "ledger"},   {PageSlot::kGraphs, "graphs"},      {PageSlot::kGang, "gang"},
      {PageSlot::kDiplomacy, "diplo"}, {PageSlot::kHire, "hire"},          {PageSlot::kResources, "resources"},
      {PageSlot::kMap, "map"},         {PageSlot::kNews, "news"},          {PageSlot::kSaveLoad, "saveload"},
      {PageSlot::kClipboard, "clip"},
  };
  for (const auto& [slot, name] : slots) rig.page(slot, name);
}

// These five parts close the log of each spread in the table below, whichever pages are open, so
// the pages of closed spreads are asked for them too.
Log tail_steps() {
  return {d("lawyer", DrawPart::kCaseList), d("gang", DrawPart::kPayClip),   d("diplo", DrawPart::kPage),
          d("diplo", DrawPart::kOverlay),   d("resources", DrawPart::kItemIcon)};
}

// The head comes by value and grows in place. The strings can be moved out because tail_steps
// returns a fresh log on each call.
Log with_tail(Log head) {
  for (std::string& s : tail_steps()) head.push_back(std::move(s));
  return head;
}

TEST(BookDraw, FiveSpreadsDrawInTheirOrder) {
  struct Case {
    int left, right;
    Log want;
  };
  // Empty: nothing is logged ahead of a spread's own parts.
  const Log open;
  const auto spread = [&](Log middle) {
    Log all = open;
    all.insert(all.end(), middle.begin(), middle.end());
    return with_tail(all);
  };
  // The order within a row matters as much as its members. In spread 3, 2 the map draws between
  // the gang's page and the gang's right part, and in 8, 8 the clipboard comes before the lawyer's
  // actions.
  const Case cases[] = {
      {3, 2, spread({d("gang", DrawPart::kPage), d("map", DrawPart::kPage), d("gang", DrawPart::kRight)})},
      {7, 7, spread({d("accountant", DrawPart::kPage), d("clip", DrawPart::kPage),
                     d("ledger", DrawPart::kPage)})},
      {8, 8, spread({d("lawyer", DrawPart::kPage), d("clip", DrawPart::kPage),
                     d("lawyer", DrawPart::kActions), d("wanted", DrawPart::kPage)})},
      {10, 10, spread({d("resources", DrawPart::kPage),
                       d("resources", DrawPart::kHeader)})},
      {14, 14, spread({d("diplo", DrawPart::kCards)})},
      {2, 2, spread({d("map", DrawPart::kPage), d("gang", DrawPart::kRight)})},
      {3, 5, spread({d("gang", DrawPart::kPage), d("hire", DrawPart::kPage)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ", " << c.right);
    // A new rig for each case, so the log starts empty and holds one draw.
    BookRig rig;
    fill_slots(rig);
    rig.ui.left_page = c.left;
    rig.ui.right_page = c.right;
    rig.book->draw(rig.ctx);
    EXPECT_EQ(rig.log, c.want);
  }
  // The save/load overlay is the book's own page: none of the installed
  // pages draws under it, the one in its slot included.
  BookRig rig;
  fill_slots(rig);
  // Even the closing parts that follow the other spreads are missing here, so the log stays wholly
  // empty.
  rig.ui.set_mode(rig.dialog, 13, 13, false);
  rig.book->draw(rig.ctx);
  EXPECT_TRUE(rig.log.empty());
}

TEST(BookDraw, NewsAloneAndNothingWithoutTheBookArt) {
  BookRig rig;
  fill_slots(rig);
  // A known colour everywhere, so a single drawn pixel at the probed point would show.
  rig.fb.clear(vyr::test::ui::kBackground);
  int news = 0;
  // The news spread goes through this callback, once per draw, and not through the page installed
  // in the news slot.
  rig.book->draw_news = [&](present::Framebuffer&) { ++news; };
  rig.ui.set_mode(rig.dialog, 11, 9, false);
  rig.book->draw(rig.ctx);
  EXPECT_EQ(news, 1);
  EXPECT_TRUE(rig.log.empty());
  EXPECT_EQ(at(rig.fb, 5, 5), vyr::test::ui::kBackground);

  // An install without the lawyer's right page: the book stays undrawn.
  vyr::test::TempDir dir;
  vyr::test::write_synth_install(dir.path(), {false, {"Graphics/Interface/640/LawyerRightScreen1.spr"}, {}});
  BookRig bare;
  // The rig's constructor has already filled these banks and set the flag. Both are undone so that
  // only the load decides whether the art is complete.
  bare.assets.ui_640.clear();
  bare.assets.interface_640_complete = false;
  // The load succeeds and finds the backdrop even with that sprite absent, so the untouched frame
  // below comes from the incomplete art and not from a failed load.
  ASSERT_TRUE(bare.assets.load(dir.path()));
  ASSERT_TRUE(bare.assets.newspaper_1024.has_value());
  fill_slots(bare);
  bare.resize(1024, 768);
  bare.fb.clear(vyr::test::ui::kBackground);
  bare.book->draw(bare.ctx);
  EXPECT_TRUE(bare.log.empty());
  EXPECT_EQ(at(bare.fb, 5, 5), vyr::test::ui::kBackground);
  EXPECT_EQ(at(bare.fb, 600, 400), vyr::test::ui::kBackground);
}

// A backdrop whose pixel (x, y) tells where it came from.
assets::BmpImage coded_backdrop(int w, int h) {
  // The row sits in bits 12 to 23 and the column in bits 0 to 11, so coordinates up to 4095 stay
  // distinct and leave the alpha byte alone. Pixel (112, 84) becomes 0xff054070.
  assets::BmpImage b;
  b.image.w = w;
  b.image.h = h;
  b.image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.image.pixels[static_cast<std::size_t>(y * w + x)] = 0xff000000u | static_cast<std::uint32_t>(y << 12 | x);
  return b;
}

TEST(BookDraw, BackdropWithTheLargeArtOnlyAndItsFill) {
  BookRig rig;
  rig.assets.newspaper_1024 = coded_backdrop(1024, 768);
  rig.book->draw(rig.ctx);  // 640 x 480: the small art
  // The backdrop is loaded by now, yet the small art fills with the plain colour.
  EXPECT_EQ(at(rig.fb, 0, 0), BookScreen::kFallbackFill);
  EXPECT_EQ(at(rig.fb, 320, 470), BookScreen::kFallbackFill);
  EXPECT_FALSE(rig.ui.portraits.hires);

  rig.resize(1920, 1080);  // origin 397, 118, scale 1.40625
  rig.book->draw(rig.ctx);
  EXPECT_TRUE(rig.ui.portraits.hires);
  const auto code = [](int x, int y) { return 0xff000000u | static_cast<std::uint32_t>(y << 12 | x); };
  // The book's origin shows the picture's pixel (112, 84), and a step in the frame is divided by
  // the scale from there. Column 397 is the origin itself, so only the row moves.
  EXPECT_EQ(at(rig.fb, 397, 1000), code(112, 84 + 627));   // 882 / 1.40625 = 627.2
  EXPECT_EQ(at(rig.fb, 1919, 118), code(4, 4));   // past the picture's right edge: its pixel (4, 4)
  // Left of and above the origin the same sum goes negative: -397 / 1.40625 + 112 is about -170,
  // outside the picture.
  EXPECT_EQ(at(rig.fb, 0, 0), code(4, 4));
  EXPECT_EQ(at(rig.fb, 398, 119), code(112, 84));  // 1 / 1.40625 truncates to 0
  // 103 / 1.40625 = 73.2 and 182 / 1.40625 = 129.4, both truncated.
  EXPECT_EQ(at(rig.fb, 500, 300), code(112 + 73, 84 + 129));

  // A picture too small to have a pixel (4, 4) fills with the fallback.
  rig.assets.newspaper_1024 = coded_backdrop(3, 3);
  rig.book->draw(rig.ctx);
  EXPECT_EQ(at(rig.fb, 0, 0), BookScreen::kFallbackFill);
  EXPECT_EQ(at(rig.fb, 960, 540), BookScreen::kFallbackFill);
}

TEST(BookDraw, SpineAtItsPointForEachArt) {
  BookRig rig;
  rig.assets.ui_640["LieutenantsRightScreen1.spr"] = {vyr::test::ui::solid_sprite(4, 4, 0xffabcdefu)};
  rig.book->draw(rig.ctx);
  // The sprite's left edge is pinned from both sides: column 323 has its colour, column 322 still
  // the fill.
  EXPECT_EQ(at(rig.fb, 323, 40), 0xffabcdefu);
  EXPECT_EQ(at(rig.fb, 322, 40), BookScreen::kFallbackFill);
  // A different colour from the small one, so the check below also proves which bank was used.
  rig.assets.ui_800["LieutenantsRightScreen1.spr"] = {vyr::test::ui::solid_sprite(4, 4, 0xff123456u)};
  rig.resize(1024, 768);
  rig.book->draw(rig.ctx);
  // At 1024 x 768 the scale is 1 and the origin 112, 84, so the large art's point 409, 48 is
  // simply added to it.
  EXPECT_EQ(at(rig.fb, 112 + 409, 84 + 48), 0xff123456u);
}

// A stand-in page: frame 0 of a bank at a layout point.
class BankPage : public BookPage {
 public:
  // The bank is borrowed, not copied, so the assets must outlive the page. In BookRig they do: the
  // book, which owns its pages, is declared after them and destroyed first.
  BankPage(const assets::SpriteBank* bank, PagePoint pt, DrawPart part) : bank_(bank), pt_(pt), part_(part) {}
  void layout(const PageSpace& /*space*/, WidgetList& /*out*/) const override {}
  void draw(const PageDraw& draw, DrawPart part, float /*px*/, float /*py*/) const override {
    // The book asks a page for several parts in one frame; without this test the picture would be
    // drawn again at each of them.
    if (part == part_) draw_frame_at_xy(draw, bank_, 0, pt_);
  }

 private:
  const assets::SpriteBank* bank_;
  PagePoint pt_;
  DrawPart part_;
};

TEST(BookDraw, OpenBookPicturesFromTheSyntheticInstall) {
  vyr::test::TempDir dir;
  vyr::test::write_synth_install(dir.path());
  BookRig rig;
  // Drops the flat frames from the rig's constructor, so the banks looked up below can only come
  // from the install.
  rig.assets.ui_640.clear();
  ASSERT_TRUE(rig.assets.load(dir.path()));
  ASSERT_TRUE(rig.assets.interface_640_complete);
  ASSERT_TRUE(rig.assets.newspaper_1024.has_value());
  const auto* left = interface_bank(rig.assets.ui_640, "LieutenantsLeftScreen.spr");
  const auto* right = interface_bank(rig.assets.ui_640, "LieutenantsRightScreen.spr");
  rig.book->install(PageSlot::kGang, std::make_unique<BankPage>(left, PagePoint{0, 0, 0, 0}, DrawPart::kPage));
  rig.book->install(PageSlot::kMap, std::make_unique<BankPage>(right, PagePoint{320, 0, 400, 0}, DrawPart::kPage));
  for (const auto& [w, h, name] : {std::tuple{1920, 1080, "book_frame_1080.png"}, std::tuple{640, 480, "book_frame_480.png"}}) {
    SCOPED_TRACE(name);
    rig.resize(w, h);
    rig.fb.clear(0xff000000u);
    rig.book->draw(rig.ctx);
    // The pages covered part of the frame with art that is not the fill.
    const PageSpace space = book_scale(w, h);
    // The probe is taken from book_scale's origin, so it stays 20 pixels inside the book's corner
    // at both frame sizes.
    EXPECT_NE(at(rig.fb, space.ox + 20, space.oy + 20), BookScreen::kFallbackFill);
    EXPECT_TRUE(test::save_picture(rig.fb, name));
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
