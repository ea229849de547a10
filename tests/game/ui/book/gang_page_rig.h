#pragma once
// The gang page over the default city with the synthetic install's art:
// the book's context, the page, and a roster of the human gang's leaders
// (at most eight), for the pictures and the benchmark.
#include <memory>
#include <optional>

#include "app/app_refs.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/world_facts.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/support/world/default_city.h"

namespace vyr::game::test {

class SilentCues : public ui::UiCues {
 public:
  void play_cue(int /*cue*/) override {}
};

struct GangPageRig {
  vyr::test::DefaultCity city;
  AppAssets assets;
  AppRefs refs;
  std::unique_ptr<ui::WorldFacts> facts;
  ui::UiState ui;
  ui::DialogRequest dialog;
  SilentCues cues;
  ui::book::PressTracker press;
  ui::book::DragPayload payload;
  ui::book::RosterHover roster_hover;
  std::unique_ptr<ui::book::BookScreen> book;
  ui::book::GangPage* page = nullptr;
  bool loaded = false;

  // Eight leaders need more members than the default three lieutenants
  // and a boss: extra lieutenants are promoted from the hoods.
  explicit GangPageRig(int leaders = 3) : city(vyr::test::make_default_city()) {
    {
      vyr::test::TempDir dir;
      vyr::test::write_synth_install(dir.path());
      loaded = assets.load(dir.path());
    }
    core::World& w = *city.world;
    int have = 0;
    for (const std::size_t i : city.members[0]) {
      const core::Entity& e = w.entities.entities[i];
      if (e.subtype == ui::book::kSubtypeLieutenant) ++have;
    }
    for (const std::size_t i : city.members[0]) {
      core::Entity& e = w.entities.entities[i];
      if (have >= leaders) break;
      if (e.subtype != ui::book::kSubtypeHood || e.alive == 0) continue;
      e.subtype = ui::book::kSubtypeLieutenant;
      e.commander = 0;
      ++have;
    }
    facts = std::make_unique<ui::WorldFacts>(w, assets.names ? &*assets.names : nullptr,
                                             assets.economics ? &*assets.economics : nullptr);
    refs.assets = &assets;
    refs.world = &w;
    ui::book::BookContext context;
    context.app = &refs;
    context.facts = facts.get();
    context.cues = &cues;
    context.ui = &ui;
    context.dialog = &dialog;
    if (assets.palette.valid) context.colours = ui::book::book_palette_colours(assets.palette);
    book = std::make_unique<ui::book::BookScreen>(context, press, payload, roster_hover);
    auto p = std::make_unique<ui::book::GangPage>(&book->context());
    page = p.get();
    book->install(ui::book::PageSlot::kGang, std::move(p));
    ui.book_open = true;
    ui.left_page = 3;
    ui.right_page = 2;
    ui.reselect_unit(*facts);
  }
  core::World& world() { return *city.world; }
};

}  // namespace vyr::game::test
