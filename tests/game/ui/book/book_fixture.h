#pragma once
// A book over a small city with recording pages: each page lays out the
// widgets it is given and writes what happens to it (clicks, layouts,
// drawn parts) into one shared log, so a test reads the routing order.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_refs.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/book_screen.h"
#include "present/png.h"
#include "tests/game/ui/facts_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::test {

using Log = std::vector<std::string>;

struct PageWidget {
  std::int32_t id = 0;
  ui::WidgetRect rect;
  bool active = true;
  bool clickable = true;
};

class RecordingPage : public ui::book::BookPage {
 public:
  RecordingPage(std::string name, Log& log, std::vector<PageWidget> widgets = {})
      : name_(std::move(name)), log_(log), widgets_(std::move(widgets)) {}
  void layout(const ui::PageSpace& /*space*/, ui::WidgetList& out) const override {
    seen_click_x.push_back(click_x);
    for (const PageWidget& w : widgets_) {
      std::function<void()> run;
      if (w.clickable) run = [this, id = w.id] { log_.push_back(name_ + " click " + std::to_string(id)); };
      out.add(w.id, w.rect, run).active = w.active;
    }
  }
  void draw(const ui::PageDraw& /*draw*/, ui::book::DrawPart part, float /*px*/, float /*py*/) const override {
    log_.push_back(name_ + " draw " + std::to_string(static_cast<int>(part)));
  }
  mutable std::vector<float> seen_click_x;

 private:
  std::string name_;
  Log& log_;
  std::vector<PageWidget> widgets_;
};

class RecordingCues : public ui::UiCues {
 public:
  void play_cue(int cue) override { played.push_back(cue); }
  std::vector<int> played;
};

// One banks' worth of flat frames for the book's five banks, so the book
// counts its art as loaded.
inline void add_book_banks(AppAssets& assets, std::uint32_t colour = 0xff405060u) {
  for (const char* name : kCoreInterfaceNames) assets.ui_640[name] = {vyr::test::ui::solid_sprite(6, 400, colour)};
  assets.interface_640_complete = true;
}

// The book's context over a rig's references, facts, cues, state and
// dialog (none when the rig has no dialog).
inline ui::book::BookContext book_context(const AppRefs& refs, const ui::WorldFacts* facts, ui::UiCues* cues,
                                          ui::UiState& ui, ui::DialogRequest* dialog) {
  ui::book::BookContext context;
  context.app = &refs;
  context.facts = facts;
  context.cues = cues;
  context.ui = &ui;
  context.dialog = dialog;
  return context;
}

struct BookRig {
  FactsWorld city;
  AppAssets assets;
  AppRefs refs;
  ui::UiState ui;
  ui::DialogRequest dialog;
  RecordingCues cues;
  ui::book::PressTracker press;
  ui::book::DragPayload payload;
  ui::book::RosterHover roster_hover;
  Log log;
  std::unique_ptr<ui::book::BookScreen> book;
  present::Framebuffer fb{640, 480};
  FrameContext ctx;

  BookRig() {
    add_book_banks(assets);
    refs.assets = &assets;
    refs.world = &city.world;
    book = std::make_unique<ui::book::BookScreen>(book_context(refs, city.facts.get(), &cues, ui, &dialog), press,
                                                  payload, roster_hover);
    ctx.frame = &fb;
    ui.book_open = true;
  }
  RecordingPage& page(ui::book::PageSlot slot, const std::string& name, std::vector<PageWidget> widgets = {}) {
    auto p = std::make_unique<RecordingPage>(name, log, std::move(widgets));
    RecordingPage& ref = *p;
    book->install(slot, std::move(p));
    return ref;
  }
  void resize(int w, int h) { fb = present::Framebuffer(w, h); }
};

// The book's shared context over the facts city, without the book: what
// the gang page's cards and drawing read.
struct PageContextRig {
  FactsWorld city;
  AppAssets assets;
  AppRefs refs;
  ui::UiState ui;
  ui::DialogRequest dialog;
  RecordingCues cues;
  ui::book::BookContext ctx;

  PageContextRig() {
    refs.world = &city.world;
    refs.assets = &assets;
    ctx = book_context(refs, city.facts.get(), &cues, ui, &dialog);
  }
  PageContextRig(const PageContextRig&) = delete;
  PageContextRig& operator=(const PageContextRig&) = delete;
  core::World& world() { return city.world; }
};

// Writes the frame beside the test binaries (build/tests/<name>); false
// when the picture could not be written.
inline bool save_picture(const present::Framebuffer& fb, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(VYR_TEST_PICTURE_DIR).parent_path();
  std::vector<std::uint8_t> rgba(fb.pixels.size() * 4);
  for (std::size_t i = 0; i < fb.pixels.size(); ++i) {
    for (int k = 0; k < 3; ++k) rgba[4 * i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(fb.pixels[i] >> (8 * k));
    rgba[4 * i + 3] = 255;
  }
  return present::write_png((dir / name).string(), fb.width, fb.height, rgba);
}

}  // namespace vyr::game::test
