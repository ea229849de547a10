/*
 * Checks the newspaper from the world's records to the pixels: the paragraphs composed for a
 * section, their cutting into pages, and the drawn front page and sections. Most tests build a
 * fresh PaperRig, write events, digest fields or stories into its world, and then ask the paper,
 * which reads that world at the time of the call. Expected names and places come from the same
 * world, so the checks hold whatever names it generates. Drawing is checked by looking for known
 * frames of the synthetic install at fixed places. Those assets are shared by the tests in the
 * process, so a test that alters them must restore them.
 */
#include "game/ui/newspaper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_refs.h"
#include "app/hooks.h"
#include "core/news/news.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/layout_tables.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "present/framebuffer.h"
#include "present/png.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/core/news/news_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/world/default_city.h"

namespace vyr::game::ui {
namespace {

// The synthetic install's assets, loaded once for every test here.
AppAssets& synth_assets() {
  // The lambda runs once, at the first call. Its directory is static too, so the written install
  // stays on disk as long as the assets may be used.
  static AppAssets* assets = [] {
    static vyr::test::TempDir dir;
    vyr::test::write_synth_install(dir.path());
    auto* a = new AppAssets;
    EXPECT_TRUE(a->load(dir.path()));
    return a;
  }();
  return *assets;
}

// Nothing is ever loaded into this one: with no font and no head bank, it drives the paths that
// must manage without them.
const AppAssets& no_assets() {
  static const AppAssets empty;
  return empty;
}

// A world of its own for each case, so events and stories never leak from one to the next. nw
// comes first because w refers into it, and facts and the paper are built over w; reordering the
// members would bind them to a world not yet constructed.
struct PaperRig {
  vyr::test::NewsWorld nw;
  core::World& w = nw.w;
  AppRefs refs;
  WorldFacts facts{w, nullptr, nullptr};
  std::unique_ptr<Newspaper> paper;

  explicit PaperRig(const AppAssets& assets = synth_assets()) {
    refs.assets = &assets;
    refs.world = &w;
    paper = std::make_unique<Newspaper>(refs, facts);
  }
  // What amount holds depends on the kind: dollars for a donation (12), the seed of the person's
  // name for a new police chief (10) or F.B.I. head (11). The raids (8) and takeovers (13) here
  // pass 0. led_away comes last so that most calls can leave it out.
  void event(std::uint8_t kind, std::uint16_t x, std::uint16_t y, std::uint8_t gang, std::int32_t amount,
             std::uint8_t led_away = 0) {
    w.orders.previous_week_events.push_back({kind, x, y, gang, amount, led_away});
  }
  NewsParagraphs compose(int section) const { return paper->compose_section(section, w.news_digest); }
  // Each call draws into a new framebuffer, so two results can be compared whole to show that two
  // pages or two worlds look the same.
  present::Framebuffer draw(int w_px, int h_px, int section, int page = 0) {
    present::Framebuffer fb(w_px, h_px);
    paper->draw(fb, section, w.news_digest, page);
    return fb;
  }
};

std::uint32_t at(const present::Framebuffer& fb, int x, int y) { return vyr::test::ui::at(fb, x, y); }

const assets::Sprite& frame_of(const InterfaceBanks& banks, const char* name, int frame) {
  const assets::SpriteBank* bank = interface_bank(banks, name);
  EXPECT_NE(bank, nullptr) << name;
  EXPECT_LT(static_cast<std::size_t>(frame), bank->size()) << name;
  return (*bank)[static_cast<std::size_t>(frame)];
}

// Every opaque pixel of the frame, drawn unscaled with its top-left at (x, y).
testing::AssertionResult shows(const present::Framebuffer& fb, const assets::Sprite& s, int x, int y) {
  for (int sy = 0; sy < s.h; ++sy)
    for (int sx = 0; sx < s.w; ++sx) {
      // Rows are stored one after another, and alpha is the top byte. Clear pixels are skipped
      // because what shows through them belongs to whatever was drawn beneath.
      const std::uint32_t px = s.pixels[static_cast<std::size_t>(sy * s.w + sx)];
      if ((px >> 24) == 0) continue;
      if (at(fb, x + sx, y + sy) != px)
        return testing::AssertionFailure() << "pixel " << sx << "," << sy << " of the frame at " << x << "," << y;
    }
  return testing::AssertionSuccess();
}

// The frame's two corner pixels where a stretch by the scale puts them.
testing::AssertionResult corners_at(const present::Framebuffer& fb, const assets::Sprite& s, int x, int y, int v) {
  // The scale is a whole number here. At v = 2 a frame 10 wide covers x to x + 19, so its last
  // pixel is looked for at x + 2 * 10 - 1. Both corner pixels must be opaque for this to work.
  const std::uint32_t first = s.pixels.front();
  const std::uint32_t last = s.pixels.back();
  if (at(fb, x, y) != first) return testing::AssertionFailure() << "top-left at " << x << "," << y;
  if (at(fb, x + v * s.w - 1, y + v * s.h - 1) != last) return testing::AssertionFailure() << "bottom-right";
  return testing::AssertionSuccess();
}

// The shared ending of the mayor's, the police chief's and the F.B.I. head's paragraphs.
const std::string kSwornIn = ", was sworn in to office this week, in a ceremony held at the City Hall";

// Both setup and want take the rig: the expected text is built after the setup from the same
// world, since names and places are generated there. Paragraph order counts, as the whole lists
// are compared.
TEST(NewspaperSections, EachSectionComposesItsParagraphsInOrder) {
  struct Case {
    const char* name;
    int section;
    std::function<void(PaperRig&)> setup;
    std::function<NewsParagraphs(PaperRig&)> want;
  };
  const Case cases[] = {
      {"no events, no business moves", 1, [](PaperRig&) {}, [](PaperRig&) { return NewsParagraphs{}; }},
      {"no section 7", 7, [](PaperRig& r) { r.w.obituaries = {"x"}; }, [](PaperRig&) { return NewsParagraphs{}; }},
      {"deaths are the obituaries", 5, [](PaperRig& r) { r.w.obituaries = {"A died", "B died"}; },
       [](PaperRig&) { return NewsParagraphs{"A died", "B died"}; }},
      {"crimes are the incidents", 3, [](PaperRig& r) { r.w.incident_lines = {"Shots"}; },
       [](PaperRig&) { return NewsParagraphs{"Shots"}; }},
      {"donations net per gang", 4,
       [](PaperRig& r) {
         // Gang 1 nets 500 - 200 = 300. Gang 2 nets -50 and is still reported, sign and all. Gang
         // 3 nets 40 - 40 = 0 and gets no paragraph.
         r.event(12, 0, 0, 1, 500);
         r.event(12, 0, 0, 2, -50);
         r.event(12, 0, 0, 1, -200);
         r.event(12, 0, 0, 3, 40);
         r.event(12, 0, 0, 3, -40);
       },
       [](PaperRig& r) {
         return NewsParagraphs{"Civic Leaders rejoice as " + r.w.gang_boss_name(1) + " donates $300 to worthy causes",
                               "Civic Leaders rejoice as " + r.w.gang_boss_name(2) + " donates $-50 to worthy causes"};
       }},
      {"court lines, then the raids", 2,
       [](PaperRig& r) {
         // The last argument is led_away. The paragraph with a person led away has two blanks
         // after "operation" and the other has one; the comparison is exact, so both must stay as
         // they are.
         r.w.court_lines = {"Court"};
         r.event(8, 7, 7, 0, 0, 1);
         r.event(8, 12, 2, 0, 0, 0);
       },
       [](PaperRig& r) {
         return NewsParagraphs{"Court",
                               "F.B.I. raid closes down illegal operation  " + r.w.place_in_sentence(7, 7) +
                                   ". A person was led away for questioning",
                               "F.B.I. raid closes down illegal operation " + r.w.place_in_sentence(12, 2)};
       }},
      {"only the last of three police chiefs", 6,
       [](PaperRig& r) {
         // Of the seeds 11, 22 and 33 the last one wins. The F.B.I. head is recorded between the
         // chiefs yet comes second in the text, so the order of paragraphs follows the office and
         // not the events.
         r.event(10, 0, 0, 0, 11);
         r.event(11, 0, 0, 0, 44);
         r.event(10, 0, 0, 0, 22);
         r.event(10, 0, 0, 0, 33);
       },
       [](PaperRig& r) {
         return NewsParagraphs{"The new police chief, " + r.w.seeded_full_name(33) + kSwornIn,
                               "The new F.B.I. head, " + r.w.seeded_full_name(44) + kSwornIn};
       }},
      {"the election's news", 6,
       [](PaperRig& r) {
         // entered and left are bit masks by gang: 0b0010 is gang 1 entering, 0b0100 gang 2
         // leaving. Result 3 reports new_mayor as sworn in, and election_called 2 gives the
         // wording for a mayor's death.
         const std::uint32_t mayor = r.nw.add(-1, 21);
         r.w.news_digest.result = 3;
         r.w.news_digest.new_mayor = static_cast<std::int32_t>(mayor);
         r.w.news_digest.entered = 0b0010;
         r.w.news_digest.left = 0b0100;
         r.w.news_digest.election_called = 2;
       },
       [](PaperRig& r) {
         return NewsParagraphs{
             "The new mayor, " + r.w.news_person_name(static_cast<std::uint32_t>(r.w.news_digest.new_mayor)) + kSwornIn,
             r.w.gang_boss_name(1) + " enters election race, declaring that the \"Time for change is now\"",
             r.w.gang_boss_name(2) + " bows out of election campaign",
             "Election called following the death of the mayor"};
       }},
      {"a re-elected mayor of no gang", 6,
       [](PaperRig& r) {
         // Result 2 reads the sitting mayor's id instead of new_mayor, and election_called 1 gives
         // the end-of-term wording.
         r.w.news_digest.result = 2;
         r.w.news_digest.mayor = r.nw.add(-1, 21);
         r.w.news_digest.election_called = 1;
       },
       [](PaperRig& r) {
         return NewsParagraphs{"The mayor " + r.w.news_person_name(r.w.news_digest.mayor) + " has been re-elected!",
                               "End of term signals the run for office!"};
       }},
      {"a priest of a poor district", 4,
       [](PaperRig& r) {
         // A person of kind 24 at (7, 12) appeals when the district is poor. The loops set level
         // 30 on the cells whose coordinates are 0, 5, 10 and 15, sixteen in all; the next case
         // leaves the levels alone and expects silence.
         r.nw.add(-1, 24, 7, 12);
         for (std::uint32_t by = 0; by < 4; ++by)
           for (std::uint32_t bx = 0; bx < 4; ++bx) r.nw.cell(bx * 5, by * 5).level = 30;
       },
       [](PaperRig& r) {
         // The priest was the last one added, so the number of entities serves as his id.
         return NewsParagraphs{r.w.news_person_name(static_cast<std::uint32_t>(r.w.entities.size())) +
                               " appeals for funds to raise the quality of life around the district of Row2"};
       }},
      {"a priest of a well-off district", 4, [](PaperRig& r) { r.nw.add(-1, 24, 7, 12); },
       [](PaperRig&) { return NewsParagraphs{}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaperRig rig;
    c.setup(rig);
    EXPECT_EQ(rig.compose(c.section), c.want(rig));
  }
}

// Gang 2 takes over a business at (2, 2) while a kind-7 building may stand at (17, 17). The
// paragraph is dropped only for owner 1, who is neither the player (gang 0) nor nobody (-1).
TEST(NewspaperSections, TakeoversNearARivalsCharityAreLeftOut) {
  struct Case {
    const char* name;
    std::int8_t site_owner;  // the kind-7 building's owner, -2 no building
    bool reported;
  };
  const Case cases[] = {{"no charity near", -2, true},
                        {"a rival's charity", 1, false},
                        {"the player's own charity", 0, true},
                        {"an unowned charity", -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaperRig rig;
    // -2 is the table's own mark for leaving the cell as it is; -1 is a real owner value meaning
    // unowned, so the two must not be merged.
    if (c.site_owner != -2) {
      core::Cell& site = rig.nw.cell(17, 17);
      rig.nw.map().set_kind(site, 7);
      site.owner_gang = c.site_owner;
    }
    rig.event(13, 2, 2, 2, 0);
    const NewsParagraphs got = rig.compose(1);
    ASSERT_EQ(got.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      // Matched as a part of the paragraph, because the business's own description stands in front
      // of it. The check below then requires that this description does not start with a small
      // letter.
      EXPECT_NE(got[0].find(", situated " + rig.w.place_in_sentence(2, 2) +
                            ", was taken over following a successful bid by " + rig.w.gang_boss_name(2)),
                std::string::npos)
          << got[0];
      EXPECT_FALSE(got[0][0] >= 'a' && got[0][0] <= 'z') << got[0];
    }
  }
}

// The figures of the two best placed are compared, whichever positions they hold. With 40, 30 and
// 61 the leader is position 3 and the runner-up position 1, so the lead is 61 - 40 = 21 points and
// the challenger goes unnamed.
TEST(NewspaperSections, PollsReportTheLeadingPair) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> polls;  // positions 1..6
    bool challenger;
    const char* want;  // with {A}, {B}, {C} for the candidates of positions 1, 2, 3; empty none
  };
  const Case cases[] = {
      {"a single candidate", {50, 0}, false, ""},
      {"equal figures", {40, 40}, true, "{A} level with {B}"},
      {"the challenger ahead", {40, 55}, true, "{B} 15 points ahead of {A} in recent poll"},
      {"a gang's boss ahead of both", {40, 30, 61}, true, "{C} 21 points ahead of {A} in recent poll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaperRig rig;
    core::CityHall& hall = rig.w.city_hall;
    const std::uint32_t a = rig.nw.add(-1, 21);
    const std::uint32_t b = rig.nw.add(-1, 21);
    const std::uint32_t boss = rig.nw.add_boss(3);
    hall.race_week = 2;
    hall.principal1 = a;
    // An id of 0 means that there is no challenger; one candidate alone makes no poll news.
    hall.principal2 = c.challenger ? b : 0;
    // The first race slot is position 3 of the polls and holds a gang number; the candidate named
    // is that gang's boss.
    if (c.polls.size() > 2) hall.race_slots[0] = 3;
    for (std::size_t i = 0; i < c.polls.size(); ++i) hall.polls[i] = c.polls[i];
    std::string want = c.want;
    // Each token is three characters long, which is the length replaced below. Ids become names
    // here because they exist only once the rig's people have been added.
    const std::pair<const char*, std::uint32_t> names[] = {{"{A}", a}, {"{B}", b}, {"{C}", boss}};
    for (const auto& [token, id] : names) {
      const std::size_t pos = want.find(token);
      if (pos != std::string::npos) want.replace(pos, 3, rig.w.news_person_name(id));
    }
    const NewsParagraphs got = rig.compose(6);
    EXPECT_EQ(got, want.empty() ? NewsParagraphs{} : NewsParagraphs{want});
  }
  // A mayor running again stands in position 1 as his gang's boss.
  PaperRig rig;
  // principal1 is left unset: with incumbent_runs and hall_gang 1, position 1 is named from gang
  // 1's boss. The lead is 70 - 20 = 50.
  const std::uint32_t boss = rig.nw.add_boss(1);
  const std::uint32_t b = rig.nw.add(-1, 21);
  rig.w.city_hall.race_week = 5;
  rig.w.city_hall.incumbent_runs = 1;
  rig.w.city_hall.hall_gang = 1;
  rig.w.city_hall.principal2 = b;
  rig.w.city_hall.polls = {70, 20, 0, 0, 0, 0};
  EXPECT_EQ(rig.compose(6), NewsParagraphs{rig.w.news_person_name(boss) + " 50 points ahead of " +
                                           rig.w.news_person_name(b) + " in recent poll"});
  // The same hall and figures that made a paragraph in race week 5 make none in week 6, so the
  // week alone decides.
  rig.w.city_hall.race_week = 6;  // election day: no polls
  EXPECT_TRUE(rig.compose(6).empty());
}

// The measure is passed in, so the rule is tested without a font: here a page's height is its
// count of characters, with a limit of 6. "aaa" and "bb" make 5; the ten c's exceed 6 even alone
// and still get a page; "d" and "ee" make 3. No paragraphs give no pages, not one empty page.
TEST(NewspaperPages, PaginateKeepsParagraphsWholeAndGivesAnOverTallOneItsOwnPage) {
  const auto chars = [](const NewsParagraphs& page) {
    std::int64_t n = 0;
    for (const std::string& p : page) n += static_cast<std::int64_t>(p.size());
    return n;
  };
  EXPECT_TRUE(Newspaper::paginate({}, chars, 6).empty());
  EXPECT_EQ(Newspaper::paginate({"aaa", "bb", "cccccccccc", "d", "ee"}, chars, 6),
            (NewsPages{{"aaa", "bb"}, {"cccccccccc"}, {"d", "ee"}}));
}

TEST(NewspaperPages, SectionPagesFitTheColumnWithTheLeaderFontAndAreOnePageWithout) {
  PaperRig rig;
  const present::Font& font = *synth_assets().leader_font;
  ASSERT_TRUE(font.valid);
  const int lh = font.line_height;
  ASSERT_GT(lh, 0);
  // One-line paragraphs with a blank line between them: (2n - 1) lines fit.
  const int fit = (kNewsPageHeight / lh + 1) / 2;
  // One more than fits, so the second page has to hold exactly the one left over.
  rig.w.obituaries.assign(static_cast<std::size_t>(fit + 1), "Died");
  NewsPages pages = rig.paper->section_pages(5, rig.w.news_digest);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), static_cast<std::size_t>(fit));

  // A paragraph taller than the column stands alone; the next starts a page.
  std::string tall;
  while (static_cast<int>(wrap_text(font, tall, kNewsColumnWidth, 1.0f).size()) * lh <= kNewsPageHeight)
    tall += "word word word word word word ";
  rig.w.obituaries = {"Before", tall, "After"};
  pages = rig.paper->section_pages(5, rig.w.news_digest);
  EXPECT_EQ(pages, (NewsPages{{"Before"}, {tall}, {"After"}}));

  // Without a leader font nothing can be measured, so even the over-tall paragraph shares one page
  // with the others. A section without paragraphs still has no pages.
  PaperRig bare(no_assets());
  bare.w.obituaries = {"Before", tall, "After"};
  EXPECT_EQ(bare.paper->section_pages(5, bare.w.news_digest), (NewsPages{{"Before", tall, "After"}}));
  EXPECT_TRUE(bare.paper->section_pages(1, bare.w.news_digest).empty());
}

TEST(NewspaperPages, WrapTextBreaksAtSingleBlanks) {
  const present::Font font = vyr::test::ui::block_font();
  // The limit is the exact width of two words and their blank, so a third word has to break. It
  // also shows that a line exactly as wide as the limit fits.
  const int two = font.width_scaled("aa aa", 1.0f);
  struct Case {
    const char* text;
    int width;
    float scale;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"aa aa aa", two, 1.0f, {"aa aa", "aa"}},
      {"aa aa aa", 2 * two, 2.0f, {"aa aa", "aa"}},  // measured at the scale
      {"aaaaaaaaaaaa b", two, 1.0f, {"aaaaaaaaaaaa", "b"}},
      {"a  b", 1000, 1.0f, {"a  b"}},  // two blanks hold an empty word
      {"", 1000, 1.0f, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_text(font, c.text, c.width, c.scale), c.want) << c.text;
}

// The layout is 800 x 600 or 640 x 480, scaled and centred in the frame. At 1024 x 768 the margins
// are (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84; at 2048 x 1536 with scale 2 they are (2048
// - 1600) / 2 = 224 and (1536 - 1200) / 2 = 168.
TEST(NewspaperDraw, TheFrameSizeChoosesTheLayoutAndItsScale) {
  struct Case {
    int w, h;
    bool large;
    int v, ox, oy;
  };
  const Case cases[] = {{1024, 768, true, 1, 112, 84}, {640, 480, false, 1, 0, 0}, {2048, 1536, true, 2, 224, 168}};
  const AppAssets& a = synth_assets();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    PaperRig rig;
    const present::Framebuffer fb = rig.draw(c.w, c.h, 0);
    const InterfaceBanks& news = c.large ? a.news_800 : a.news_640;
    const assets::Sprite& corner = frame_of(news, "NewsScreen.spr", 27);
    // A place in the layout becomes a pixel as margin + scale * place; the checks below use the
    // same sum for the curl and the tab.
    EXPECT_TRUE(corners_at(fb, corner, c.ox + c.v * (c.large ? 747 : 600), c.oy + c.v * (c.large ? 555 : 427), c.v));
    const assets::Sprite& curl = frame_of(c.large ? a.ui_800 : a.ui_640, "LieutenantsRightScreen.spr", 121);
    EXPECT_TRUE(corners_at(fb, curl, c.ox + c.v * (c.large ? kBCurlTop[0].x8 : kBCurlTop[0].x6), c.oy, c.v));
    // The large layout has its own tab column, while kNewsTabX gives the small one's. Frame 19 is
    // 3 * 6 + 1, the shown state of tab 6.
    const int tab_x = c.large ? 626 : kNewsTabX[6];
    EXPECT_TRUE(corners_at(fb, frame_of(news, "NewsScreen.spr", 19), c.ox + c.v * tab_x,
                           c.oy + c.v * (c.large ? 120 : 95), c.v))
        << "the front page's tab, shown";
    if (c.large) {
      EXPECT_EQ(at(fb, 0, 0), a.newspaper_1024->image.pixels[0]);  // the picture's corner under the frame's
    }
  }
}

// Tab m has three frames from 3 * m: 0 for a section that can be opened, 1 for the one shown, 2
// for an empty one. Section n is tab n - 1, and the front page is tab 6. The up arrow is frame 21,
// or 23 when off; the down arrow is 24, or 26 when off.
TEST(NewspaperDraw, TabsAndArrowsOfASection) {
  const AppAssets& a = synth_assets();
  const auto news = [&a](int frame) -> const assets::Sprite& { return frame_of(a.news_640, "NewsScreen.spr", frame); };
  const auto tab = [](const present::Framebuffer& fb, const assets::Sprite& s, int m) {
    return shows(fb, s, kNewsTabX[m], 95);
  };
  PaperRig rig;
  const std::string tall(40, 'x');
  rig.w.obituaries.assign(60, "Died " + tall);
  const std::size_t pages = rig.paper->section_pages(5, rig.w.news_digest).size();
  // At least three pages are needed: page 1 is expected to have both arrows on, so there must be a
  // page before it and one after.
  ASSERT_GE(pages, 3u);

  // Section 1 has nothing: its tab shows it, both arrows are off.
  present::Framebuffer fb = rig.draw(640, 480, 1);
  EXPECT_TRUE(tab(fb, news(3 * 0 + 1), 0));
  EXPECT_TRUE(tab(fb, news(3 * 2 + 2), 2)) << "an empty section's greyed tab";
  EXPECT_TRUE(tab(fb, news(3 * 4 + 0), 4)) << "the deaths have paragraphs";
  EXPECT_TRUE(tab(fb, news(3 * 6 + 0), 6)) << "the front page";
  EXPECT_TRUE(shows(fb, news(23), 512, 258));
  EXPECT_TRUE(shows(fb, news(26), 512, 343));

  struct Case {
    int page;
    int shown;
    int up, down;
  };
  // A page past the end is drawn as the last one and a negative page as the first. The arrows
  // follow the page shown, not the one asked for, so last + 7 has its down arrow off.
  const int last = static_cast<int>(pages) - 1;
  const Case cases[] = {{0, 0, 23, 24}, {1, 1, 21, 24}, {last + 7, last, 21, 26}, {-3, 0, 23, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    fb = rig.draw(640, 480, 5, c.page);
    EXPECT_TRUE(tab(fb, news(3 * 4 + 1), 4));
    EXPECT_TRUE(shows(fb, news(c.up), 512, 258));
    EXPECT_TRUE(shows(fb, news(c.down), 512, 343));
    EXPECT_EQ(fb.pixels, rig.draw(640, 480, 5, c.shown).pixels) << "the page clamped";
  }
  EXPECT_NE(rig.draw(640, 480, 5, 0).pixels, rig.draw(640, 480, 5, 1).pixels);
}

// A headline loses words from its end until it fits, but keeps its first word however wide that
// is. A sub-headline of more than two lines is cut to two, with the second losing its last word to
// two dots: "CCCC DDDD" becomes "CCCC..".
TEST(NewspaperDraw, HeadlinesAndSubHeadlinesFitTheColumn) {
  const present::Font font = vyr::test::ui::block_font();
  const int width = font.width_scaled("AAAA BBBB", 1.0f);
  EXPECT_EQ(fit_headline(font, std::string(30, 'W'), width, 1.0f), std::string(30, 'W')) << "one word stays whole";
  EXPECT_EQ(fit_headline(font, "AAAA BBBB CCCC DDDD", width, 1.0f), "AAAA BBBB");
  // Width and scale are doubled together, so the same words must fit; a width measured unscaled
  // would let more through.
  EXPECT_EQ(fit_headline(font, "AAAA BBBB CCCC DDDD", 2 * width, 2.0f), "AAAA BBBB");
  EXPECT_EQ(fit_headline(font, "AAAA", width, 1.0f), "AAAA");

  const std::vector<std::string> four = {"AAAA BBBB", "CCCC DDDD", "EEEE", "FFFF"};
  const std::vector<std::string> shown = sub_headline_lines(four, font, width, 1.0f);
  EXPECT_EQ(shown, (std::vector<std::string>{"AAAA BBBB", "CCCC.."}));
  EXPECT_EQ(sub_headline_lines({"AAAA", "BBBB"}, font, width, 1.0f), (std::vector<std::string>{"AAAA", "BBBB"}));

  // Drawn: a four-line sub-headline takes the lower rules and two lines.
  const AppAssets& a = synth_assets();
  const auto news1 = [&a](int frame) -> const assets::Sprite& { return frame_of(a.news_640, "NewsScreen1.spr", frame); };
  const int lh = a.leader_font->line_height;
  struct Case {
    int words;
    int rule_y;  // frame 14's row, 0 no rules
    int lines;
  };
  // One word makes one line, and a rule_y of 0 skips the check of the side rules. 200 words wrap
  // far past two lines, so the text is cut to two and the side rules sit at 228 instead of 205.
  const Case cases[] = {{1, 0, 1}, {200, 228, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    PaperRig rig;
    // Story 2 is the one the front page prints.
    core::NewsStory& story = rig.w.news_stories[2];
    story.headline = "HEADLINE";
    for (int k = 0; k < c.words; ++k) story.subline += k == 0 ? "WORD" : " WORD";
    const present::Framebuffer fb = rig.draw(640, 480, 0);
    if (c.rule_y != 0) {
      EXPECT_TRUE(corners_at(fb, news1(14), 33, c.rule_y, 1));
    }
    // The rule below moves with the text: it starts 3 pixels under the last line, at 201 + 2 *
    // line height + 3 when two lines are shown.
    EXPECT_TRUE(shows(fb, news1(7), 104, 201 + c.lines * lh + 3)) << "the rule under the story";
  }
  // Two lines take the upper rules.
  PaperRig rig;
  rig.w.news_stories[2].headline = "HEADLINE";
  // Words are added until the text first wraps to a second line at 534 pixels. Stopping there
  // matters, since a third line would bring the lower rules instead.
  std::string two;
  while (wrap_text(*a.leader_font, two, 534, 1.0f).size() < 2) two += "WORD ";
  rig.w.news_stories[2].subline = two;
  const present::Framebuffer fb = rig.draw(640, 480, 0);
  EXPECT_TRUE(corners_at(fb, news1(14), 33, 205, 1));
  EXPECT_TRUE(corners_at(fb, news1(15), 509, 204, 1));
}

// A person's portrait key is the tag plus 1, which leaves 0 to mean no portrait. Id 9999 belongs
// to nobody, so its key is 0 and its place in the row stays empty, without the later faces moving
// up.
TEST(NewspaperDraw, PortraitsOfTheStoryAndTheTollRow) {
  PaperRig rig;
  const std::uint32_t boss = rig.nw.add_boss(1);
  std::vector<std::int32_t> people;
  for (int k = 0; k < 9; ++k) people.push_back(static_cast<std::int32_t>(rig.nw.add(-1, 29)));
  people[2] = 9999;  // no such person
  core::NewsStory story;
  story.headline = "VICTIMS OF HATE!";
  story.subject = static_cast<std::int32_t>(boss);
  story.people = people;

  const FrontPageView view = rig.paper->front_page_view(story);
  EXPECT_EQ(view.portrait_key, rig.w.entities.find(boss)->tag + 1);
  ASSERT_EQ(view.portrait_keys.size(), 9u);
  EXPECT_EQ(view.portrait_keys[2], 0u);
  EXPECT_EQ(view.portrait_keys[0], rig.w.entities.find(static_cast<std::uint32_t>(people[0]))->tag + 1);
  core::NewsStory named;
  // When the subject cannot be found, the key is made from the story's picture name instead.
  named.subject = 9999;
  named.picture_name = "Smith";
  EXPECT_EQ(rig.paper->front_page_view(named).portrait_key, portrait_name_key("Smith"));

  // Portraits: cached per key and size, composed by number for a key no
  // person has, none without a head bank.
  const assets::Sprite* small = rig.paper->portrait(view.portrait_key, false);
  const assets::Sprite* large = rig.paper->portrait(view.portrait_key, true);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(small->w, 64);
  EXPECT_EQ(large->w, 80);
  // The same pointer must come back even though the large size was composed in between: the size
  // is part of the cache key, and adding an entry must not move the ones already handed out.
  EXPECT_EQ(rig.paper->portrait(view.portrait_key, false), small);
  EXPECT_NE(rig.paper->portrait(123457, false), nullptr);
  PaperRig bare(no_assets());
  EXPECT_EQ(bare.paper->portrait(view.portrait_key, false), nullptr);

  rig.w.news_stories[2] = story;
  const present::Framebuffer fb = rig.draw(640, 480, 0);
  EXPECT_TRUE(shows(fb, *rig.paper->portrait(view.portrait_key, false), 41, 158)) << "the subject";
  // Eight places in two rows of four: face i stands in column i % 4, at y 258 for the first four
  // and 370 for the rest. Face 5, for example, is at (229, 370).
  const int xs[] = {142, 229, 316, 403};
  for (int i = 0; i < 8; ++i) {
    if (i == 2) continue;
    EXPECT_TRUE(shows(fb, *rig.paper->portrait(view.portrait_keys[static_cast<std::size_t>(i)], false), xs[i % 4],
                      i < 4 ? 258 : 370))
        << "place " << i;
  }
  EXPECT_EQ(fb.pixels, [&] {
    rig.w.news_stories[2].people[2] = 0;  // a missing face leaves its place empty either way
    return rig.draw(640, 480, 0).pixels;
  }());
}

// East adds 2 to the paper's number and south adds 1, so (3, 15) gives 1 and (15, 3) gives 2. When
// there are newspaper sites, the quarter is that of the one nearest the headquarters and no longer
// the headquarters' own.
TEST(NewspaperDraw, TheMastheadNamesThePaperOfTheHeadquartersQuarter) {
  struct Case {
    const char* name;
    std::int32_t human;  // -1 none
    std::int32_t hq_x, hq_y;
    std::vector<core::CellPos> sites;
    int paper;
  };
  // In "the nearest site", (-1, 3) is closer to (1, 8) than (3, 17) is, yet the south-west answer
  // is that of (3, 17), so a negative position does not count. In the tie both sites are 5 cells
  // off, and (2, 7) wins although it is listed second. The site at 100000 is so far that its
  // squared distance would not fit in 32 bits; it must still lose to (17, 12).
  const Case cases[] = {
      {"north-west", 0, 1, 1, {}, 0},
      {"south-west", 0, 3, 15, {}, 1},
      {"north-east", 0, 15, 3, {}, 2},
      {"south-east", 0, 12, 12, {}, 3},
      {"no human gang: cell (0, 0)", -1, 15, 15, {}, 0},
      {"the nearest site", 0, 1, 8, {{-1, 3}, {18, 3}, {3, 17}}, 1},
      {"a tie keeps the first in block order", 0, 7, 7, {{12, 7}, {2, 7}}, 0},
      {"a far site does not wrap round", 0, 15, 1, {{100000, 0}, {17, 12}}, 3},
      {"a single far site", 0, 1, 1, {{16, 16}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaperRig rig;
    // The flags the world starts with are cleared, so the gang of the case is the sole human, or
    // there is none and its headquarters columns go unused.
    for (core::GangRecord& g : rig.w.gangs) g.human = 0;
    if (c.human >= 0) {
      core::GangRecord& g = rig.w.gangs[static_cast<std::size_t>(c.human)];
      g.human = 1;
      g.hq_x = c.hq_x;
      g.hq_y = c.hq_y;
    }
    rig.w.newspaper_sites = c.sites;
    const Masthead m = rig.paper->masthead();
    EXPECT_EQ(m.paper, c.paper);
    EXPECT_EQ(m.variant, (c.paper == 1 || c.paper == 2) ? 1 : 0);
  }
  EXPECT_STREQ(news_paper_name(0), "New Velmarsh Post");
  EXPECT_STREQ(news_paper_name(3), "New Velmarsh Tribune");
}

TEST(NewspaperDraw, TheBackdropBeyondItsEdgesTakesItsCornerPixelOrTheClearedColour) {
  AppAssets& a = synth_assets();
  PaperRig rig;
  // The scale is 1080 / 768 = 1.40625. A 1024-wide picture then covers 1440 of the 1920 columns
  // and leaves 240 on either side, so column 0 lies beyond it and takes the picture's pixel (4,
  // 4).
  present::Framebuffer fb = rig.draw(1920, 1080, 0);  // the box at (397, 118), scale 1.40625
  const assets::Image& picture = a.newspaper_1024->image;
  EXPECT_EQ(at(fb, 0, 540), picture.pixels[static_cast<std::size_t>(4 * picture.w + 4)]);

  // The picture belongs to the assets all tests share, so it is moved out here and put back right
  // after the draw, ahead of the checks.
  std::optional<assets::BmpImage> keep = std::move(a.newspaper_1024);
  a.newspaper_1024.emplace();
  // At 3 x 3 the picture has no pixel (4, 4) to take, so the area outside it must show the cleared
  // colour.
  a.newspaper_1024->image.w = 3;
  a.newspaper_1024->image.h = 3;
  a.newspaper_1024->image.pixels.assign(9, 0xff3366ccu);
  fb = rig.draw(1920, 1080, 0);
  a.newspaper_1024 = std::move(keep);
  EXPECT_EQ(at(fb, 0, 540), kNewsClearColour);
  EXPECT_EQ(at(fb, 1919, 1079), kNewsClearColour);
}

TEST(NewspaperDraw, TheHooksDrawTheUiSectionOverEitherDigest) {
  PaperRig rig;
  UiState ui;
  std::optional<core::NewsDigest> substitute;
  // Both hooks are made once, before the section, the stories and the substitute are set below.
  // They have to look at the current values at each call, not at those of this moment.
  const auto draw = game::draw_newspaper_hook(*rig.paper, ui, rig.w, substitute);
  const auto count = game::newspaper_page_count_hook(*rig.paper, rig.w, substitute);
  const auto hooked = [&draw] {
    present::Framebuffer fb(640, 480);
    draw(fb);
    return fb.pixels;
  };
  rig.w.news_stories[2].headline = "THE WORLD'S OWN";
  rig.w.obituaries.assign(60, "Died " + std::string(40, 'x'));

  EXPECT_EQ(hooked(), rig.draw(640, 480, 0).pixels);
  EXPECT_EQ(count(6), 0);
  ui.news_section = 5;
  // Pages are remembered by section from index 0, so section 5 keeps its page at index 4.
  ui.news_pages[4] = 2;
  EXPECT_EQ(hooked(), rig.draw(640, 480, 5, 2).pixels);
  ui.news_section = 9;  // out of range: the front page
  EXPECT_EQ(hooked(), rig.draw(640, 480, 0).pixels);
  EXPECT_EQ(count(5), static_cast<int>(rig.paper->section_pages(5, rig.w.news_digest).size()));

  // The substitute digest: its own front page and its own political news.
  substitute = core::NewsDigest{};
  substitute->election_called = 1;
  substitute->entered = 0b0001;
  ui.news_section = 0;
  present::Framebuffer own(640, 480);
  rig.paper->draw(own, 0, *substitute, 0);
  EXPECT_EQ(hooked(), own.pixels);
  EXPECT_NE(own.pixels, rig.draw(640, 480, 0).pixels);
  EXPECT_EQ(count(6), 1);
}

// The default city's first two weeks of play, then week 2's
// front page and deaths.
TEST(NewspaperDraw, TheDefaultCitysWeekTwoPaper) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  core::World& w = *city.world;
  // Two weeks stepped as the pump steps them, the clock moving on with
  // every tick, each ending in its rollover.
  w.reanchor_systems();
  w.register_bodies(true);
  for (int week = 0; week < 2; ++week) {
    for (std::uint64_t t = 0; t < w.week_length; ++t) {
      w.clock.ticks += 1;
      w.run_sim_tick(1);
      w.register_bodies(false);
    }
    w.roll_week();
  }
  ASSERT_EQ(w.week, 2u);
  const core::NewsStory& front = w.news_stories[2];
  // Asserted, since the rest of the test reads this story's headline.
  ASSERT_TRUE(front.present());

  AppRefs refs;
  refs.assets = &synth_assets();
  refs.world = &w;
  const WorldFacts facts(w, nullptr, nullptr);
  Newspaper paper(refs, facts);
  const FrontPageView view = paper.front_page_view(front);
  EXPECT_EQ(view.headline, front.headline);
  const present::Font& headline_font = *synth_assets().headline_font;
  // The headline as laid out in the 1024 x 768 column (no portrait, or one).
  const std::string laid = fit_headline(headline_font, view.headline, 579, 1.0f);
  EXPECT_FALSE(laid.empty());
  // rfind from position 0 can match only at the start, so 0 means that the laid-out text is a
  // prefix: fitting drops words from the end and changes nothing else.
  EXPECT_EQ(view.headline.rfind(laid, 0), 0u) << laid;

  // The pictures go to the folder above the configured one. The test requires that they can be
  // written; their content is not compared.
  const std::filesystem::path dir = std::filesystem::path(VYR_TEST_PICTURE_DIR).parent_path();
  present::Framebuffer fb(1024, 768);
  paper.draw(fb, 0, w.news_digest, 0);
  EXPECT_TRUE(present::write_png((dir / "news.png").string(), fb.width, fb.height, fb.rgba_bytes(true)));
  paper.draw(fb, 5, w.news_digest, 0);
  EXPECT_TRUE(present::write_png((dir / "news5.png").string(), fb.width, fb.height, fb.rgba_bytes(true)));
  std::printf("[news] week %u: \"%s\" / \"%s\", %zu obituaries\n", w.week, front.headline.c_str(),
              front.subline.c_str(), w.obituaries.size());
}

}  // namespace
}  // namespace vyr::game::ui
