#pragma once
// The open book over the default city with the synthetic install's art: a
// gang-page stand-in on the left and the real map page on the right, for
// the pictures and the paint benchmark.
#include <algorithm>
#include <memory>

#include "app/app_refs.h"
#include "app/frame_context.h"
#include "core/world/person_names.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/map_page.h"
#include "tests/game/ui/book/plan_points.h"
#include "game/ui/book/staging.h"
#include "game/ui/world_facts.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/support/world/default_city.h"

namespace vyr::game::test {

class SilentCues : public ui::UiCues {
 public:
  void play_cue(int /*cue*/) override {}
};

// Frame 0 of the gang page's left bank where the gang page would be.
class GangPageStandIn : public ui::book::BookPage {
 public:
  explicit GangPageStandIn(const assets::SpriteBank* bank) : bank_(bank) {}
  void layout(const ui::PageSpace& /*space*/, ui::WidgetList& /*out*/) const override {}
  void draw(const ui::PageDraw& draw, ui::book::DrawPart part, float /*px*/, float /*py*/) const override {
    if (part == ui::book::DrawPart::kPage) ui::book::draw_frame_at_xy(draw, bank_, 0, ui::PagePoint{0, 0, 0, 0});
  }

 private:
  const assets::SpriteBank* bank_;
};

struct MapCityBook {
  vyr::test::TempDir dir;
  AppAssets assets;
  vyr::test::DefaultCity city;
  std::unique_ptr<ui::WorldFacts> facts;
  std::unique_ptr<Commands> commands;
  AppRefs refs;
  ui::UiState ui;
  SilentCues cues;
  ui::DialogRequest dialog;
  ui::book::PressTracker press;
  ui::book::DragPayload payload;
  ui::book::RosterHover roster_hover;
  std::unique_ptr<ui::book::BookScreen> book;
  ui::book::MapPage* map = nullptr;
  present::Framebuffer fb;
  FrameContext ctx;
  bool loaded = false;

  MapCityBook(int w, int h) : city(vyr::test::make_default_city()), fb(w, h) {
    vyr::test::write_synth_install(dir.path());
    loaded = assets.load(dir.path());
    core::World& world = *city.world;
    facts = std::make_unique<ui::WorldFacts>(world, nullptr, nullptr);
    commands = std::make_unique<Commands>(world, nullptr);
    refs.assets = &assets;
    refs.world = &world;
    refs.commands = commands.get();
    ui::book::BookContext context;
    context.app = &refs;
    context.facts = facts.get();
    context.cues = &cues;
    context.ui = &ui;
    context.dialog = &dialog;
    book = std::make_unique<ui::book::BookScreen>(context, press, payload, roster_hover);
    book->install(ui::book::PageSlot::kGang, std::make_unique<GangPageStandIn>(
                                                 interface_bank(assets.ui_640, "LieutenantsLeftScreen.spr")));
    map = &ui::book::install_map_page(*book, press);
    ctx.frame = &fb;
    ui.book_open = true;
    ui.left_page = 3;
    ui.right_page = 2;
  }
  core::World& world() { return *city.world; }
  // Draws the open book with the pointer at (px, py).
  void draw(float px, float py) {
    platform::InputFrame input;
    input.mouse_x = px;
    input.mouse_y = py;
    book->set_pointer(ctx, input);
    book->draw(ctx);
  }
  // The gangs' men carry the names the install's lists give them, as a
  // scenario's men carry theirs.
  void name_members() {
    if (!assets.names) return;
    for (const std::vector<std::size_t>& gang : city.members) {
      for (const std::size_t i : gang) {
        core::Entity& e = world().entities.entities[i];
        core::PersonNames parts;
        if (!core::person_name_parts(&*assets.names, e, parts)) continue;
        e.first_name = parts.first;
        e.nickname = parts.nick;
        e.last_name = parts.last;
      }
    }
  }
  ui::PageSpace space() const { return ui::book_scale(fb.width, fb.height); }
  // The first living lieutenant of the player's gang, listed on the page.
  std::int64_t list_lieutenant() {
    for (std::size_t i : city.members[0]) {
      const core::Entity& e = world().entities.entities[i];
      if (e.subtype == 28 && e.alive != 0) {
        ui.roster = {i};
        return static_cast<std::int64_t>(i);
      }
    }
    return -1;
  }
  float fx(int x) const { return cell_frame_point(ui, space(), city.world->city_map(), x, 0).first; }
  float fy(int y) const { return cell_frame_point(ui, space(), city.world->city_map(), 0, y).second; }

  // Books the kind and stages the valid cell of its mask nearest the
  // headquarters on the Rooftop view; false when the kind has none.
  bool stage_near_headquarters(int kind) {
    ui.begin_order_for(kind);
    core::World& w = world();
    const core::CellMap& m = *w.city_map();
    const std::vector<std::uint8_t> mask = ui::book::kind_cell_mask(ui, w, m, 0, kind);
    const int cw = static_cast<int>(m.width_cells());
    const int hx = w.gangs[0].hq_x, hy = w.gangs[0].hq_y;
    int best = -1, bx = 0, by = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
      if (mask[i] == 0) continue;
      const int x = static_cast<int>(i) % cw, y = static_cast<int>(i) / cw;
      const int d = std::abs(x - hx) + std::abs(y - hy);
      if (best < 0 || d < best) {
        best = d;
        bx = x;
        by = y;
      }
    }
    if (best < 0) return false;
    ui.plan_level = 2;
    ui.plan_centre_x = static_cast<float>(bx * 96 + 48);
    ui.plan_centre_y = static_cast<float>(by * 96 + 48);
    ui.plan_dirty = true;
    map->draw(space(), -1.0f, -1.0f);
    map->stage_target(space(), fx(bx), fy(by));
    return ui.target_set;
  }
};

}  // namespace vyr::game::test
