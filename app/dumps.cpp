/*
 * Serves the runs that write one picture and end. serve_picture_dump picks the job from the output
 * paths in the config; the menu, clipboard and frame jobs check the size, bring the world or
 * screen into the wanted state, draw into a Framebuffer of their own and write it as a PNG,
 * returning 0 or 1 as the run's result. The preparation changes the world itself: it runs ticks,
 * books orders, marks people and files cases, and nothing is put back afterwards. People appear
 * both as ids starting at 1 and as indexes one lower, so watch the + 1 and - 1 at the calls.
 */
#include "app/dumps.h"

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <cctype>

#include "app/app_config.h"
#include "app/frame_context.h"
#include "app/game_screens.h"
#include "app/glue.h"
#include "core/news/news.h"
#include "core/law/justice_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/clipboard_pick.h"
#include "game/ui/book/lawyer_page.h"
#include "game/ui/book/scenario_goals.h"
#include "game/ui/building_caption.h"
#include "game/ui/dialog_request.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/portraits.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/png.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"

namespace vyr::game {

// Checked before a Framebuffer is built, so zero, negative and oversized sides do not reach its
// constructor.
bool dump_side_ok(std::int32_t side) { return side >= 1 && side <= kMaxDumpSide; }

void draw_dump_frame(present::Framebuffer& frame, const AppConfig& config, const core::World& world,
                     StreetRenderer* renderer, const std::array<std::int32_t, 4>& extent) {
  frame.clear(kFreshFrameColour);
  Camera camera;
  place_street_camera(camera, config.focus_col, config.focus_row, extent);
  // A zoom that is not a number would stay in the camera and blank the view.
  if (config.zoom != 1.0f && !std::isnan(config.zoom)) camera.set_zoom(config.zoom);
  // Without a renderer the picture keeps the plain clear colour, and the dump still goes on to be
  // written.
  if (renderer == nullptr) return;
  renderer->cut_away = config.cutaway != 0;
  // A negative tick count would wrap to a huge number in the unsigned sum, so it counts as 0.
  renderer->ticks = world.clock.ticks + static_cast<std::uint64_t>(config.sim_ticks > 0 ? config.sim_ticks : 0);
  renderer->draw(frame, camera);
}

namespace {

bool write_frame(const std::string& path, const present::Framebuffer& frame) {
  return present::write_png(path, frame.width, frame.height, frame.rgba_bytes());
}

// substr shortens itself when the key is shorter than the head, so a short key compares unequal
// and needs no length test.
bool starts_with(std::string_view key, std::string_view head) { return key.substr(0, head.size()) == head; }

// The digit at position i of the key, or fallback when there is none.
int digit_at(std::string_view key, std::size_t i, int fallback) {
  if (i >= key.size() || std::isdigit(static_cast<unsigned char>(key[i])) == 0) return fallback;
  return key[i] - '0';
}

// Pumps the world in small steps until the week, at most (week + 1) x 100
// ticks' worth: the clock runs and the week end does not halt it, else a
// paused or halted world would never get there.
void pump_to_week(core::World& world, Commands& commands, std::uint32_t target) {
  // The week length, speed, pause and halt settings made here stay in force after the return. For
  // target 8 the limits come to 900 ticks and 57600 pumps, for target 6 to 700 ticks and 44800
  // pumps.
  world.week_length = 100;
  commands.set_week_end_halt({false});
  commands.set_speed({0});
  commands.set_paused({false});
  const std::uint64_t start = world.clock.ticks;
  const std::uint64_t bound = (static_cast<std::uint64_t>(target) + 1) * 100;
  // 0.001 s a pump gives a step about every 30 pumps; the pump count is
  // bounded too, for a clock that never steps.
  const std::uint64_t max_pumps = bound * 64;
  for (std::uint64_t n = 0; n < max_pumps && world.week < target && world.clock.ticks - start < bound; ++n)
    world.pump(0.001, nullptr);
}

}  // namespace

bool prepare_dump_popup(const AppConfig& config, const AppAssets& assets, core::World& world, GameScreens& screens,
                        ui::PopupCell& cell) {
  core::CellMap* map = world.city_map();
  if (map == nullptr || !assets.economics) return false;
  // Opening the popup needs no picture here: the frame and camera are null, the scale is 1, and
  // the result goes into the caller's cell.
  const FrameContext ctx{nullptr, nullptr, 1, &cell};
  if (config.popup_col < 0 || config.popup_row < 0) {
    const int cx = static_cast<int>(map->width_cells() / 2);
    const int cy = static_cast<int>(map->height_cells() / 2);
    // Each r scans a full square around the map centre, inner cells included. Those have already
    // failed, so the first hit lies on the smallest ring that has a building without a business;
    // within a ring the lowest dx wins, then the lowest dy.
    for (int r = 0; r < kPopupSearchRadius; ++r)
      for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
          const std::optional<BuildingCaption> caption =
              building_caption(map, &*assets.economics, cx + dx, cy + dy, world.economic_model.get());
          if (caption && caption->no_business) return screens.open_popup_at(ctx, cx + dx, cy + dy);
        }
    return false;
  }
  core::Cell* at = map->cell_at(static_cast<std::uint32_t>(config.popup_col), static_cast<std::uint32_t>(config.popup_row));
  core::Cell* anchor = at != nullptr ? building_anchor(*map, at) : nullptr;
  // The racket is written to the building's anchor before the popup opens, so open_popup_at
  // already finds it in the world. Without --popup-racket the value is -1 and the building stays
  // as it was.
  if (anchor != nullptr && config.popup_racket >= 0) {
    const std::int32_t level = std::clamp(config.popup_level, 0, 4);
    // This base stands when there is no business table or the anchor's row lies outside it.
    std::int32_t base = kDefaultRacketBase;
    if (world.business_table != nullptr && anchor->business_row < world.business_table->size())
      base = (*world.business_table)[anchor->business_row].bref;
    anchor->premises.type = static_cast<std::uint8_t>(config.popup_racket);
    anchor->protection_level = static_cast<std::uint8_t>(level);
    // The fee is half the base for each level: base 50 at level 3 gives 75, and the default level
    // 2 gives the base itself. The clamp keeps the result within the 16-bit field.
    anchor->protection_fee = static_cast<std::uint16_t>(std::clamp(base * level / 2, 0, 0xFFFF));
  }
  const bool opened = screens.open_popup_at(ctx, config.popup_col, config.popup_row);
  // The wage editor needs an employee, so the first live gang member of the human player becomes
  // the manager and his gang the owner. If there is no human gang or no such member, the popup
  // stays in the mode it opened in.
  if (opened && config.popup_rate != 0 && anchor != nullptr) {
    const std::int32_t h = ui::WorldFacts::human_gang(world);
    // Ids run from 1 to size() inclusive, and the loop relies on every one of them resolving, dead
    // people included, because the pointer is used without a null check.
    for (std::uint32_t id = 1; h >= 0 && id <= world.entities.size(); ++id) {
      const core::Entity* m = world.entities.find(id);
      if (m->alive == 0 || m->gang != h || !m->is_gang_kind()) continue;
      anchor->owner_gang = static_cast<std::int8_t>(h);
      anchor->manager_id = id;
      screens.popup.mode = ui::BizPopupWindow::wage_edit;
      // A wage of 0 means none is set and shows the default; other wages are pulled into the
      // editor's range.
      screens.popup.wage = std::clamp<std::int32_t>(m->wage == 0 ? ui::BizPopupWindow::kDefaultWage : m->wage,
                                                    ui::BizPopupWindow::kMinWage, ui::BizPopupWindow::kMaxWage);
      break;
    }
  }
  return opened;
}

// The clock is drawn even without the economics table, but the popup needs it. The result of
// prepare_dump_popup is not looked at: the cell's valid mark decides whether the popup is drawn.
void draw_dump_hud(const FrameContext& ctx, const AppConfig& config, const AppAssets& assets, core::World& world,
                   GameScreens* screens) {
  if (config.no_hud != 0 || screens == nullptr) return;
  screens->clock.draw(ctx);
  if (!assets.economics || ctx.popup_cell == nullptr) return;
  prepare_dump_popup(config, assets, world, *screens, *ctx.popup_cell);
  if (ctx.popup_cell->valid) screens->popup.draw(ctx);
}

int dump_frame(const AppConfig& config, const AppAssets& assets, core::World& world, StreetRenderer* renderer,
               const std::array<std::int32_t, 4>& extent, GameScreens* screens) {
  // The ticks run first, so that the picture and the popup show the world after them.
  if (config.sim_ticks > 0) {
    world.run_ticks(config.sim_ticks);
    std::printf("[app] ran %d sim ticks before dump\n", config.sim_ticks);
  }
  bool written = false;
  // A bad size skips the drawing and leaves written false, so it ends with the same message and
  // result as a failed write.
  if (dump_side_ok(config.width) && dump_side_ok(config.height)) {
    present::Framebuffer frame(config.width, config.height);
    draw_dump_frame(frame, config, world, renderer, extent);
    Camera camera;
    place_street_camera(camera, config.focus_col, config.focus_row, extent);
    ui::PopupCell popup;
    // The context holds pointers to the locals above, so it must not outlive this block.
    const FrameContext ctx{&frame, &camera, ui_scale_for(frame.width, frame.height), &popup};
    draw_dump_hud(ctx, config, assets, world, screens);
    written = write_frame(config.dump_frame, frame);
  }
  if (!written) {
    std::fprintf(stderr, "[app] dump-frame write failed\n");
    return 1;
  }
  std::printf("[app] dumped frame to %s (%dx%d)\n", config.dump_frame.c_str(), config.width, config.height);
  return 0;
}

int dump_menu(const AppConfig& config, ui::MenuScreen* menu) {
  if (menu == nullptr || !dump_side_ok(config.width) || !dump_side_ok(config.height)) return 1;
  // --menu-page does two jobs: here it is a start screen name, while dump_clipboard reads the same
  // text as a page key.
  const StartScreen start = parse_start_screen(config.menu_page);
  menu->apply_start_options({start.page, start.row, start.variant, start.tutorial});
  present::Framebuffer frame(config.width, config.height);
  frame.clear(kMenuDumpColour);
  Camera camera;
  ui::PopupCell popup;
  const FrameContext ctx{&frame, &camera, ui_scale_for(frame.width, frame.height), &popup};
  // The start page is chosen before the layout, and the layout is made before the hover and
  // drawing steps. The hover point at -1, -1 lies outside the picture, so no entry is under the
  // pointer.
  menu->layout(ctx);
  menu->hover(ctx, -1.0f, -1.0f);
  menu->draw(ctx);
  if (!write_frame(config.dump_menu, frame)) return 1;
  std::printf("[app] dumped menu to %s (%dx%d)\n", config.dump_menu.c_str(), config.width, config.height);
  return 0;
}

namespace {

// The first live person of a subtype, of the gang when it is 0 or more
// (any gang or none when it is -1, other gangs than it when other is set);
// 0 for none.
std::uint32_t first_live(const core::World& world, int subtype, std::int32_t gang, bool other = false) {
  for (std::uint32_t id = 1; id <= world.entities.size(); ++id) {
    const core::Entity& e = *world.entities.find(id);
    if (e.alive == 0 || e.subtype != subtype) continue;
    // With gang 2 and other set, someone of gang 0 passes while gang 2 and the gangless -1 do not.
    // With gang -1 this line lets everybody through, whatever other says.
    if (gang >= 0 && (other ? (e.gang == gang || e.gang < 0) : e.gang != gang)) continue;
    return id;
  }
  return 0;
}

// The headless newspaper's story of the gang wars' dead.
void add_death_toll_story(core::World& world) {
  core::NewsStory story;
  story.headline = "VICTIMS OF HATE!";
  story.subline = "THE LATEST DEATH TOLL IN THE GANG WARS";
  story.week = static_cast<std::int32_t>(world.week);
  // Takes at most eight gang people of subtype 26 or higher, in id order.
  for (std::uint32_t id = 1; id <= world.entities.size() && story.people.size() < 8; ++id) {
    const core::Entity& e = *world.entities.find(id);
    if (e.gang >= 0 && e.subtype >= 26) story.people.push_back(static_cast<std::int32_t>(id));
  }
  copy_news_story(world, story);
}

// Planned orders at each man's own cell, alternately of kind 7 and 0.
void book_planned_rows(core::World& world, Commands& commands, const std::vector<std::uint64_t>& roster, int count) {
  const std::int32_t h = ui::WorldFacts::human_gang(world);
  for (std::size_t i = 0; h >= 0 && i < 2 && i < roster.size(); ++i) {
    // The roster holds indexes, so the entity lookup adds 1, while book_order gets the index as it
    // is.
    const std::uint32_t id = static_cast<std::uint32_t>(roster[i] + 1);
    const core::Entity* man = world.entities.find(id);
    if (man == nullptr) continue;
    for (int k = 0; k < count; ++k) {
      core::Order order;
      // A count of 3 books kinds 7, 0 and 7 for each of the first two men on the roster.
      order.kind = k % 2 == 0 ? 7 : 0;
      order.target_x = man->x;
      order.target_y = man->y;
      commands.book_order({static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(roster[i]), order});
    }
  }
}

// The captive and sighting fixtures over the unit list's first man and the
// first live lieutenant of another gang; nothing without either.
void prepare_b24(std::string_view key, core::World& world, const DumpViews& v) {
  ui::UiState& ui = *v.ui;
  const std::int32_t human = ui::WorldFacts::human_gang(world);
  if (human < 0 || ui.roster.empty()) return;
  const std::uint64_t member_index = ui.roster[0];
  const auto member_id = static_cast<std::uint32_t>(member_index + 1);
  core::Entity* member = world.entities.find(member_id);
  // first_live gives 0 when no other gang has a live lieutenant; the null check on rival below
  // deals with that case.
  const std::uint32_t rival_id = first_live(world, 28, human, true);
  core::Entity* rival = world.entities.find(rival_id);
  if (member == nullptr || rival == nullptr) return;
  if (starts_with(key, "b24_prison")) {
    core::Captive record;
    record.holder = member_id;
    record.captive = rival_id;
    record.at_base = 1;
    // The pick is made while the record is still a local, because push_back moves it away on the
    // next line.
    world.orders.kidnap_pick(record, world.entities);
    world.orders.captives.push_back(std::move(record));
    rival->captive_flag = 1;
    world.entities.set_escort_id(*rival, member_id);
    ui.report_section = 4;
    // Taken after the push, so that it is the index of the record just added, which the commands
    // below use to name the captive.
    const auto slot = static_cast<std::uint32_t>(world.orders.captives.size() - 1);
    const auto gang = static_cast<std::uint32_t>(human);
    // The longer keys build on each other's steps. "b24_prison_talked" stops after the weekly run,
    // the others also send kill_captive with 1, and then "_place" asks for the intel page while
    // "_killed" sends a second kill_captive with 3.
    if (key != "b24_prison") {
      world.run_weekly_knownness();
      if (key != "b24_prison_talked" && v.commands != nullptr) v.commands->kill_captive({slot, 1, gang});
      if (key == "b24_prison_place" && v.commands != nullptr) v.commands->page_captive_intel({slot, 1});
      if (key == "b24_prison_killed" && v.commands != nullptr) v.commands->kill_captive({slot, 3, gang});
    }
  }
  if (key == "b24_seen") {
    world.orders.add_seen_record(rival_id, static_cast<std::int32_t>(member_id), static_cast<std::int16_t>(rival->x),
                                 static_cast<std::int16_t>(rival->y));
  }
  if (key == "b24_seen_order") {
    // A spot that caught him about an order: the order's kind rides with it.
    core::Sighting seen;
    seen.spotter = member_id;
    seen.subject = rival_id;
    seen.x = rival->x;
    seen.y = rival->y;
    // current_order takes an index, hence the - 1, whereas the sighting itself stores ids. Without
    // a current order the standing order kind is filed.
    const core::Order* order = world.orders.current_order(rival_id - 1);
    seen.a = order != nullptr ? order->kind : core::Order::kStandingOrder;
    world.orders.add_seen_record(seen);
  }
  if (key == "b24_retry") {
    // The act is filed under the member's index, but the rival is listed by id.
    world.orders.record_gang_act(member_index, *member, 26, member->x, member->y, 0, {rival_id}, 0);
    ui.report_section = 1;
  }
}

}  // namespace

// Nothing happens unless the UI state, the dialog and the facts are all there. The book, the
// commands and the news substitute are optional, and the steps that need them test for them. The
// tests are not exclusive: one key can pass several in turn, and a later one may override what an
// earlier one set.
void prepare_page_key(std::string_view key, core::World& world, const DumpViews& v) {
  if (v.ui == nullptr || v.dialog == nullptr || v.facts == nullptr) return;
  ui::UiState& ui = *v.ui;
  ui::DialogRequest& dialog = *v.dialog;
  const ui::book::BookContext* book = v.book != nullptr ? &v.book->context() : nullptr;
  const auto both = [&](int page) { ui.set_mode(dialog, page, page, true); };
  // left and right change one page and pass the other one's current number along, so their effect
  // depends on the calls made before them.
  const auto left = [&](int page) { ui.set_mode(dialog, page, ui.right_page, true); };
  const auto right = [&](int page) { ui.set_mode(dialog, ui.left_page, page, true); };
  const std::int32_t human = ui::WorldFacts::human_gang(world);

  // The weeks are played before any page is set up, and reselect_unit follows them, so the
  // branches below that read the roster run after both.
  if (v.commands != nullptr && key == "graphs") pump_to_week(world, *v.commands, 8);
  if (v.commands != nullptr && starts_with(key, "ledger")) pump_to_week(world, *v.commands, 6);
  ui.reselect_unit(*v.facts);
  if (starts_with(key, "news")) {
    left(11);
    // "news3" opens section 3, "news9" is held to 6, and plain "news" keeps the current section.
    if (key.size() > 4 && key != "newsphotos") ui.news_section = std::clamp(digit_at(key, 4, 0), 0, 6);
  }
  if (key == "newsphotos") {
    ui.news_section = 0;
    if (v.news_substitute != nullptr) *v.news_substitute = world.news_digest;
    add_death_toll_story(world);
  }
  if (starts_with(key, "ledger")) {
    both(7);
    ui.accountant_action = 0;
    ui.ledger_by_accountant = true;
  }
  if (starts_with(key, "acc")) {
    ui.set_mode(dialog, 7, 2, true);
    if (key == "acctorders") ui.accountant_mode = 2;
    if (key == "accttax") {
      ui.accountant_action = 3;
      ui.accountant_mode = 2;
    }
    if (key == "acctaudit") {
      if (const std::uint32_t l = human >= 0 ? first_live(world, 28, human) : 0) {
        // The audited lieutenant is stored as an index, one below his id. Without a live one the
        // page opens with no audit.
        ui.action4_person = static_cast<std::int64_t>(l) - 1;
        ui.accountant_action = 4;
        ui.action4_open = true;
      }
    }
  }
  if (key == "citymap") both(2);
  // The book gets the first try at a named page; the plain page is set when there is no book or it
  // declines the key.
  if (key == "objectives" && !(book != nullptr && ui::book::open_named_goals_page(*book, key))) left(9);
  if (starts_with(key, "lawyer") && !(book != nullptr && ui::book::open_named_lawyer_page(*book, key)))
    ui.set_mode(dialog, 8, ui::book::player_lawyer_alive(world) ? 2 : 8, true);
  // Runs after the general lawyer step and puts page 8 on the right whatever that step chose.
  if (key == "lawyer_wanted") right(8);
  if (key == "saveload") left(13);
  if (starts_with(key, "opt")) {
    both(13);
    ui::book::SaveLoadState& options = ui.save_load;
    if (key == "optsave") {
      options.panel = 1;
      options.list_mode = 4;
    }
    if (key == "optquit") options.panel = 2;
    if (key == "optvolume") options.panel = 3;
    if (key == "optcd") options.panel = 4;
    if (key == "optobjectives") options.objectives_open = 1;
  }
  if (key == "hire" || key == "personnel") right(6);
  if (key == "hoods") right(5);
  const bool resources = starts_with(key, "resources");
  if (resources || starts_with(key, "vehicles")) {
    both(10);
    ui.resources_view = resources ? 1 : 2;
    // Reads from left to right: the two special keys first, then 0 for any other resources key and
    // 2 for any other vehicles key.
    ui.resources_mode = key == "resources_bm" ? 1 : key == "vehicles_shop" ? 3 : resources ? 0 : 2;
  }
  if (key == "graphs") both(12);
  if (starts_with(key, "diplomacy")) both(14);
  if (starts_with(key, "orders")) {
    ui.orders_open = true;
    // "orders2" picks group 2 and "orders9" is held to 3; plain "orders" just opens the orders and
    // keeps the group.
    if (key.size() >= 7) ui.order_group = std::clamp(digit_at(key, 6, 0), 0, 3);
  }
  // Needs one character after the word: "report4" sets section 4, and a non-digit there keeps the
  // current section.
  if (starts_with(key, "report") && key.size() == 7) ui.report_section = digit_at(key, 6, ui.report_section);
  if ((key == "teamrows" || key == "hoodsheet") && !ui.roster.empty()) {
    const std::uint32_t head = static_cast<std::uint32_t>(ui.roster[0] + 1);
    // The second and third men on the roster, as far as they exist, are put under the first.
    // commander takes an id, so head already includes the + 1.
    for (std::size_t i = 1; i < 3 && i < ui.roster.size(); ++i)
      if (core::Entity* e = world.entities.find(static_cast<std::uint32_t>(ui.roster[i] + 1))) e->commander = head;
    if (key == "hoodsheet" && ui.roster.size() >= 2) ui.roster_pick = 1;
  }
  if (starts_with(key, "clipb") && book != nullptr) {
    if (key == "clipb_kidnap") {
      ui.orders_open = true;
      ui.order_kind = 20;
    }
    if (key == "clipb_lawyer") {
      left(8);
      ui.lawyer_orders_open = true;
    }
    // The order and lawyer state is set before the clipboard opens; the switch to another tab
    // comes after.
    ui::book::open_clipboard(*book);
    if (key == "clipb_bld") {
      ui.clip_tab = 1;
      ui::book::refresh_clipboard_tab(*book);
    }
    if (key == "clipb_gang") ui::book::open_clipboard_tab3(*book);
  }
  if (starts_with(key, "b24_")) prepare_b24(key, world, v);
  if (key == "jt1_prosecutors" && human >= 0) {
    const std::uint32_t accused = first_live(world, 29, human);
    const std::uint32_t attorney = first_live(world, 22, -1);
    const std::uint32_t judge = first_live(world, 21, -1);
    // The case record keeps its kind in one byte: the kind files as its low byte.
    constexpr int kProsecutedKind = 1306 & 0xFF;
    // 1306 cut to its low byte is 26, the kind filed here. The case needs an accused from the
    // human gang and a live attorney and judge; without all three the clipboard still opens, but
    // no case is added.
    if (accused != 0 && attorney != 0 && judge != 0) {
      const core::Entity& man = *world.entities.find(accused);
      const std::uint32_t serial = world.justice.file_crime(kProsecutedKind, world.entities, accused - 1, 0, man.x,
                                                            man.y, world.city_map(), world.rng.get());
      for (core::CrimeCase& c : world.justice.cases) {
        // A serial of 0 matches no case, so the attorney and judge go just to the record that
        // file_crime has added.
        if (serial == 0 || c.id != serial) continue;
        c.attorney = attorney;
        c.judge = judge;
      }
    }
    left(8);
    ui.lawyer_orders_open = true;
    if (book != nullptr) ui::book::open_clipboard(*book);
    ui.clip_tab = 0;
    ui.clip_subgroup = 6;
  }
  if (key == "b24_desert" && ui.roster.size() >= 2) {
    world.release_member(ui.roster[1], false);
    ui.report_section = 2;
  }
  if (key == "b24_bribes" && human >= 0) {
    // bribed_by has one bit per gang: human gang 2 sets the bit worth 4 and leaves the other
    // gangs' bits alone.
    if (core::Entity* official = world.entities.find(first_live(world, 17, -1)))
      official->bribed_by = static_cast<std::uint8_t>(official->bribed_by | (1u << human));
    both(7);
    ui.accountant_action = 1;
    if (book != nullptr) ui::book::open_clipboard_tab3(*book);
  }
  if (key == "jobcard") {
    ui.orders_open = true;
    ui.order_group = 3;
    ui.order_kind = 25;
  }
  if (starts_with(key, "planning")) {
    world.halt();
    int count = 2;
    // "planning" books 2 rows a man, "planning4" books 4, and a non-digit gives 1. "planning0"
    // still books 2 but leaves the orders closed.
    if (key.size() >= 9 && key != "planning0") count = std::clamp(digit_at(key, 8, 1), 1, 9);
    if (v.commands != nullptr) book_planned_rows(world, *v.commands, ui.roster, count);
    left(3);
    ui.orders_open = key != "planning0";
    ui.status = "Planned: Go to";
  }
}

void draw_dump_book(present::Framebuffer& frame, ui::book::BookScreen& book) {
  frame.clear(kBookDumpColour);
  Camera camera;
  ui::PopupCell popup;
  const FrameContext ctx{&frame, &camera, ui_scale_for(frame.width, frame.height), &popup};
  platform::InputFrame input;
  input.mouse_x = -1.0f;
  input.mouse_y = -1.0f;
  // The pointer is set before drawing and lies outside the picture, so that nothing on the pages
  // is under it.
  book.set_pointer(ctx, input);
  book.draw(ctx);
}

int dump_clipboard(const AppConfig& config, core::World& world, const DumpViews& views) {
  if (views.book == nullptr || !dump_side_ok(config.width) || !dump_side_ok(config.height)) return 1;
  if (config.sim_ticks > 0) world.run_ticks(config.sim_ticks);
  prepare_page_key(config.menu_page, world, views);
  present::Framebuffer frame(config.width, config.height);
  draw_dump_book(frame, *views.book);
  if (!write_frame(config.dump_clipboard, frame)) return 1;
  std::printf("[app] dumped clipboard to %s (%dx%d)\n", config.dump_clipboard.c_str(), config.width, config.height);
  return 0;
}

std::optional<int> serve_picture_dump(const AppConfig& config, const AppAssets& assets, core::World& world,
                                      StreetRenderer* renderer, const std::array<std::int32_t, 4>& extent,
                                      const DumpViews& views) {
  // The order of these tests decides when several dump paths are given: portraits, menu,
  // clipboard, frame. A portrait dump without the heads_640 art falls through to the next test.
  if (!config.dump_portraits.empty() && assets.heads_640) {
    // The sheet that is not written ends the run as a failure.
    return dump_portraits(*assets.heads_640, config.dump_portraits) < 0 ? 1 : 0;
  }
  if (!config.dump_menu.empty()) return dump_menu(config, views.menu);
  if (!config.dump_clipboard.empty()) return dump_clipboard(config, world, views);
  if (!config.dump_frame.empty()) return dump_frame(config, assets, world, renderer, extent, views.screens);
  // No value means that no picture was dumped and the run can go on, unlike 0, which reports a
  // finished dump.
  return std::nullopt;
}

}  // namespace vyr::game
