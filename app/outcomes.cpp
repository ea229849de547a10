/*
 * Takes a decided game to its end, and ties the city map and the pad to screen positions. From
 * outcome 2 on, outcome_step pauses the world on each call, while latches held by the caller let
 * the hall of fame pass and the cutscene go ahead once. A single table supplies both the banner's
 * name and the film for a code. Separately, cell_to_screen finds where the book's plan shows a
 * city cell, and focus_navigate moves a focus between widgets with the d-pad by putting the mouse
 * on the chosen one.
 */
#include "app/outcomes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "app/glue.h"
#include "app/hall_of_fame_files.h"
#include "app/screen_switch.h"
#include "audio/reel_player.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/book/map_page.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/page_draw.h"
#include "game/ui/ui_state.h"
#include "game/ui/widgets.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::game {
namespace {

struct OutcomeEntry {
  const char* name;
  const char* cutscene;
};

// Codes 2..15.
constexpr std::uint8_t kFirstOutcome = 2;
// The row is the code minus 2, so the order carries meaning: code 2 is the first row, 8 the first
// defeat and 15 the last. outcome_is_victory relies on the six victories standing first.
constexpr std::array<OutcomeEntry, 14> kOutcomes = {{
    {"VICTORY - COMPETITION ELIMINATED", "Video/CUT/eliminate competition.smk"},
    {"VICTORY - BECOME MAYOR", "Video/CUT/become mayor.smk"},
    {"VICTORY - GONE STRAIGHT", "Video/CUT/Go straight.smk"},
    {"VICTORY - ASSETS TARGET REACHED", "Video/CUT/win money.smk"},
    {"VICTORY - TERRITORY TARGET REACHED", "Video/CUT/win territory.smk"},
    {"VICTORY - MOST POWERFUL", "Video/CUT/win power.smk"},
    {"DEFEAT - YOU WERE KILLED", "Video/CUT/killed.smk"},
    {"DEFEAT - BANKRUPT", "Video/CUT/Bankrupt.smk"},
    {"DEFEAT - PRISON", "Video/CUT/prison.smk"},
    {"DEFEAT - THE CHAIR", "Video/CUT/chair.smk"},
    {"DEFEAT - RIVAL BECAME MAYOR", "Video/CUT/lose election.smk"},
    {"DEFEAT - RIVAL REACHED ASSETS TARGET", "Video/CUT/lose money.smk"},
    {"DEFEAT - RIVAL TOOK THE TERRITORY", "Video/CUT/lose territory.smk"},
    {"DEFEAT - OUT-POWERED", "Video/CUT/lose power.smk"},
}};

// Codes 0, 1 and those above 15 have no entry and give null, which the callers turn into an empty
// name or no film.
const OutcomeEntry* outcome_entry(std::uint8_t code) {
  if (code < kFirstOutcome || code - kFirstOutcome >= static_cast<int>(kOutcomes.size())) return nullptr;
  return &kOutcomes[static_cast<std::size_t>(code - kFirstOutcome)];
}

// Colours as the frame stores them (alpha, blue, green, red from the top).
constexpr std::uint32_t kBannerStrip = 0xff18100eu;   // (14, 16, 24)
constexpr std::uint32_t kBannerGold = 0xff37afd4u;    // (212, 175, 55)
constexpr std::uint32_t kBannerRed = 0xff4646dcu;     // (220, 70, 70)
constexpr std::uint32_t kBannerHint = 0xff968c8cu;    // (140, 140, 150)
constexpr int kBannerStripAlpha = 235;
// The strip is twice this, 92 rows, around the middle: in a frame 720 high it covers rows 314 to
// 405.
constexpr int kBannerHalfHeight = 46;

// The page kind of the book's map page.
constexpr int kMapPageKind = 2;

}  // namespace

// Never null, so the result can go straight to printf and the text drawing.
const char* outcome_name(std::uint8_t code) {
  const OutcomeEntry* e = outcome_entry(code);
  return e != nullptr ? e->name : "";
}

const char* outcome_cutscene_path(std::uint8_t code) {
  const OutcomeEntry* e = outcome_entry(code);
  return e != nullptr ? e->cutscene : nullptr;
}

// Has to agree with the row order of kOutcomes; a victory added there moves the upper bound.
bool outcome_is_victory(std::uint8_t code) { return code >= 2 && code <= 7; }

void outcome_cutscene_hook(const core::World& world, ReelPlayer& reels) {
  if (const char* path = outcome_cutscene_path(world.outcome)) reels.play_file(path);
}

void draw_outcome_banner(present::Framebuffer& frame, const AppAssets& assets, std::uint8_t code) {
  const int w = frame.width;
  const int h = frame.height;
  frame.blend_rect(0, h / 2 - kBannerHalfHeight, w, 2 * kBannerHalfHeight, kBannerStrip, kBannerStripAlpha);
  const std::uint32_t colour = outcome_is_victory(code) ? kBannerGold : kBannerRed;
  const char* name = outcome_name(code);
  // The headline font is optional; the frame's own text drawing stands in for it, with its own
  // offset and size.
  if (assets.headline_font) {
    assets.headline_font->draw_centred(frame, w / 2, h / 2 - 34, name, colour, 2);
  } else {
    frame.draw_text_centred(w / 2, h / 2 - 30, 4, colour, name);
  }
  // Starts at a fixed 208 pixels left of the middle rather than being measured, so a change in the
  // length of the hint text shifts it off centre unless this offset changes too.
  draw_hint_text(frame, assets.text_font ? &*assets.text_font : nullptr, w / 2 - 208, h / 2 + 18, 2, kBannerHint,
                 kOutcomeHintText);
}

// Scores the human gang as it stands, enters the row in the table and saves the table if the row
// found a place. Without a human gang nothing happens.
void hall_of_fame_pass(const HallOfFameRefs& refs) {
  core::World& world = *refs.world;
  const std::int32_t g = ui::WorldFacts::human_gang(world);
  if (g < 0) return;
  if (world.hof_stamp == 0) {
    const std::uint32_t low = refs.clock_low ? refs.clock_low() : 0u;
    // Zero marks a stamp not yet taken, so the lowest bit is forced on: a clock of 0 gives 1, and
    // 6 gives 7. The score below reads the stamp from the world, so this has to come first, and
    // later passes reuse the same stamp.
    refs.commands->hof_record({static_cast<std::int32_t>(low | 1u)});
  }
  const ui::WorldFacts::GangStats stats = ui::WorldFacts::gang_stats(world, g);
  // A game still running, outcome 0, is scored without a bonus.
  const int bonus = world.outcome == 0 ? 0 : HallOfFame::outcome_bonus(world.outcome, world.setup.game_type);
  HallOfFame::Row row;
  HallOfFame::compute_score(row, stats, bonus, static_cast<std::int32_t>(ui::WorldFacts::gang_boss(world, g)),
                            world.hof_stamp);
  if (refs.menu != nullptr) {
    const MenuState& menu = *refs.menu;
    row.first_name = menu.first_name;
    row.last_name = menu.last_name;
    row.nickname = menu.nickname;
    // Bit 0 tells a female player and 0x80 is set in both cases, so the byte is 0x81 or 0x80.
    row.gender = static_cast<std::uint8_t>((menu.female != 0 ? 1 : 0) | 0x80);
    // Only the low four bits are kept: 0x13 is stored as 3.
    row.ethnic_group = static_cast<std::uint8_t>(menu.ethnic_group & 0x0f);
    row.face = menu.packed_face();
  }
  row.person_class = 30;
  row.is_default = false;
  const int slot = HallOfFame::insert_score(*refs.table, row);
  // A negative slot means the score found no place, so neither the slots nor the file are touched.
  if (slot < 0) return;
  // Reported before the save, so the callers learn the slot even if the file cannot be written.
  if (refs.slot_a != nullptr) *refs.slot_a = slot;
  if (refs.slot_b != nullptr) *refs.slot_b = slot;
  if (!save_hof(refs.game_root, *refs.table)) return;
  std::printf(
      "[hof] week %u: scored %d (blocks %lld+%lld men %lld+%lld wealth %lld+%lld crime %lld kills %d bonus %d) -> "
      "slot %d\n",
      world.week, row.score, static_cast<long long>(stats.blocks), static_cast<long long>(stats.peak_blocks),
      static_cast<long long>(stats.men), static_cast<long long>(stats.peak_men),
      static_cast<long long>(stats.wealth), static_cast<long long>(stats.peak_wealth),
      static_cast<long long>(stats.crime), row.kills, bonus, slot);
}

void outcome_step(core::World& world, Commands& commands, const OutcomeLatches& latches,
                  const std::function<void()>& hof_pass, ScreenSwitch& screen_switch, std::function<void()> cutscene) {
  if (world.outcome < 2) return;
  // Repeated on each call while the outcome stands, so lifting the pause elsewhere lasts only
  // until the next one.
  commands.set_paused({true});
  // The latch is set before the pass runs, so another call during or after it does not score
  // twice. The flag belongs to the caller, who must clear it before a new game can be announced.
  if (!*latches.announced) {
    *latches.announced = true;
    std::printf("[outcome] %s (outcome %d) at week %u - running HoF pass\n", outcome_name(world.outcome),
                static_cast<int>(world.outcome), world.week);
    if (hof_pass) hof_pass();
  }
  // Kept apart from the announcement, so either can be reset without repeating the other.
  if (!*latches.cutscene_queued) {
    *latches.cutscene_queued = true;
    screen_switch.queue(kFadeStepReturn, std::move(cutscene));
  }
}

bool cell_to_screen(const ui::UiState& ui, const core::World& world, int frame_w, int frame_h, int col, int row,
                    float& x, float& y) {
  // On false, x and y stay unwritten. The negated comparison also turns away a scale that is not a
  // number.
  if (!ui.book_open || (ui.left_page != kMapPageKind && ui.right_page != kMapPageKind) ||
      !(ui.plan_pixel_scale > 0.0f))
    return false;
  const ui::PageSpace space = ui::book_scale(frame_w, frame_h);
  const ui::WidgetRect panel = ui::book::MapPage::panel_rect(ui, space);
  const core::CellMap* map = world.city_map();
  const ui::book::PlanViewParams p = ui::book::MapPage::plan_params(ui, space, map);
  constexpr int kCell = ui::book::MapPage::kWorldPerCell;
  // Takes the middle of the cell in world units, applies zoom, then scroll, then scale, then the
  // panel's corner. If a cell were 64 units, column 3 would lie at 224; with zoom 0.5, scroll 12,
  // scale 2 and the panel at 100 that gives (112 - 12) * 2 + 100 = 300. The point is not clipped
  // to the panel.
  x = ((static_cast<float>(col * kCell + kCell / 2)) * p.zoom - static_cast<float>(p.scroll_x)) * p.scale +
      static_cast<float>(panel.x);
  y = ((static_cast<float>(row * kCell + kCell / 2)) * p.zoom - static_cast<float>(p.scroll_y)) * p.scale +
      static_cast<float>(panel.y);
  return true;
}

namespace {

bool focusable(const ui::Widget& w) {
  return w.active && w.on_click && w.rect.w >= 1 && w.rect.h >= 1;
}

// The middle of a widget's span on one axis.
float centre(std::int32_t start, std::int32_t size) {
  // Halved as a float, so a span from 10 of size 5 has its middle at 12.5.
  return static_cast<float>(start) + static_cast<float>(size) / 2.0f;
}

// The d-pad codes of the pad list, in order: up, down, left, right.
constexpr std::uint8_t kNavUp = 8;
// The four codes must stay consecutive: the range test and the kNavUp + 1 and + 2 comparisons in
// focus_navigate depend on it.
constexpr std::uint8_t kNavRight = 11;
constexpr float kPointerSlack = 2.0f;

}  // namespace

// Works in a fixed order: a real mouse movement ends the focus, a surviving focus is matched to
// the current widgets, the d-pad moves it, and the pointer is set to its centre. With no focus at
// the end the mouse is left as it was.
void focus_navigate(FocusState& focus, const ui::WidgetList& widgets, platform::InputFrame& input,
                    const std::function<void(float, float)>& warp_mouse) {
  // Compared with where the last pass put the pointer; a difference of up to 2 pixels on each axis
  // is tolerated, so a rounded position does not end the focus.
  if (focus.on && (std::fabs(input.mouse_x - focus.pointer_x) > kPointerSlack ||
                   std::fabs(input.mouse_y - focus.pointer_y) > kPointerSlack))
    focus.on = false;
  if (focus.on) {
    const auto& list = widgets.widgets();
    // Looked up by id on each pass, so the focus follows a widget that moved or changed size and
    // ends when it is gone or no longer clickable.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const ui::Widget& w) { return w.id == focus.id && focusable(w); });
    if (it == list.end()) {
      focus.on = false;
    } else {
      focus.x = it->rect.x;
      focus.y = it->rect.y;
      focus.w = it->rect.w;
      focus.h = it->rect.h;
    }
  }
  // Several d-pad codes in one frame apply in turn, each starting from the widget the one before
  // reached.
  for (const std::uint8_t code : input.pad_buttons) {
    if (code < kNavUp || code > kNavRight) continue;
    const float rx = focus.on ? centre(focus.x, focus.w) : input.mouse_x;
    const float ry = focus.on ? centre(focus.y, focus.h) : input.mouse_y;
    const ui::Widget* best = nullptr;
    float best_cost = std::numeric_limits<float>::max();
    for (const ui::Widget& w : widgets.widgets()) {
      if (!focusable(w) || (focus.on && w.id == focus.id)) continue;
      const float dx = centre(w.rect.x, w.rect.w) - rx;
      const float dy = centre(w.rect.y, w.rect.h) - ry;
      float cost = 0.0f;
      if (focus.on) {
        const bool vertical = code == kNavUp || code == kNavUp + 1;
        const float along = code == kNavUp ? -dy : code == kNavUp + 1 ? dy : code == kNavUp + 2 ? -dx : dx;
        const float across = vertical ? dx : dy;
        // Leaves out widgets level with the focus or behind it, seen in the direction pressed.
        if (!(along > 0.0f)) continue;
        // Sideways distance weighs double, which favours widgets in line. Pressing right, one 100
        // along and 10 across costs 120 and beats one 60 along and 40 across, which costs 140.
        cost = 2.0f * std::fabs(across) + along;
      } else {
        // Without a focus the direction does not matter: whichever d-pad button is pressed, the
        // widget nearest the mouse takes the focus.
        cost = std::fabs(dx) + std::fabs(dy);
      }
      // Strictly less, so of two equal costs the widget earlier in the list wins.
      if (cost < best_cost) {
        best_cost = cost;
        best = &w;
      }
    }
    // With nothing in that direction the focus stays where it is.
    if (best != nullptr) {
      focus.on = true;
      focus.id = best->id;
      focus.x = best->rect.x;
      focus.y = best->rect.y;
      focus.w = best->rect.w;
      focus.h = best->rect.h;
    }
  }
  if (!focus.on) return;
  const float cx = centre(focus.x, focus.w);
  const float cy = centre(focus.y, focus.h);
  // The real pointer is moved only when the centre differs from the last pass, so a resting focus
  // does not keep warping it.
  if ((cx != focus.pointer_x || cy != focus.pointer_y) && warp_mouse) warp_mouse(cx, cy);
  // The frame's own position changes too, so code that reads this frame after the call finds the
  // pointer on the widget without waiting for the warp.
  input.mouse_x = cx;
  input.mouse_y = cy;
  // Kept for the movement test of the next pass; without it the warp itself would look like the
  // player moving the mouse and end the focus.
  focus.pointer_x = cx;
  focus.pointer_y = cy;
}

}  // namespace vyr::game
