/*
 * Lays out and draws the book spread on which the player looks at a gang's members, sets his
 * stance towards it or pays a snitch to act against a rival. The layout pass rebuilds the widgets
 * from the world and the UI state; their click handlers change that state or send commands, and
 * the drawing passes read the same state to show the result. The left page is either in gang view
 * or in snitch view, and a click that chooses one sets the other's selection to -1. The selected
 * card is counted from the scroll position, so the two have to change together. The member list is
 * rebuilt and sorted whenever it is needed, which makes a position in it valid only for the
 * current world and sort column.
 */
#include "game/ui/book/diplomacy_page.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/world/entity.h"
#include "core/world/person_names.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/book/clipboard_overlay.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/hire_page.h"
#include "game/ui/book/star_column.h"
#include "game/ui/layout_tables.h"

namespace vyr::game::ui::book {

namespace {

// Page kinds as held in left_page and right_page. The right page switches between these two,
// member cards and map, while the left page stays.
constexpr int kLeftKind = 14;
constexpr int kMapKind = 2;

// Offsets down a tab strip, shared by the upper and lower strips. Tab 1 of the upper strip lies at
// 41 + 58 = 99 in the 640 layout.
constexpr std::array<int, 5> kTabY640 = {6, 58, 110, 162, 214};
constexpr std::array<int, 5> kTabY800 = {4, 68, 134, 199, 264};
PagePoint tab_point(int i) {
  return pp(16, 41 + kTabY640[static_cast<std::size_t>(i)], 13, 50 + kTabY800[static_cast<std::size_t>(i)]);
}
PagePoint lower_tab_point(int k) {
  return pp(16, 302 + kTabY640[static_cast<std::size_t>(k)], 13, 379 + kTabY800[static_cast<std::size_t>(k)]);
}
// Each entry holds x and y for the 640 layout, then x and y for the 800 one. The index is a stance
// in gang view and a gang number in snitch view.
constexpr std::array<PagePoint, 5> kChip = {{{58, 202, 73, 250}, {97, 202, 122, 250}, {137, 202, 171, 250},
                                              {176, 202, 220, 250}, {215, 202, 269, 250}}};
constexpr std::array<PagePoint, 5> kOwnMark = {{{53, 192, 66, 237}, {92, 192, 115, 237}, {132, 192, 164, 237},
                                                 {171, 192, 213, 237}, {210, 192, 262, 237}}};
// Indexed by the other gang's stance in gang view, but by the target's gang number in snitch view.
constexpr std::array<PagePoint, 5> kTheirMark = {{{53, 215, 66, 269}, {92, 215, 115, 269}, {132, 215, 164, 269},
                                                   {171, 215, 213, 269}, {210, 215, 262, 269}}};
constexpr PagePoint kMapToggle{260, 82, 327, 102};
constexpr PagePoint kPayButton{436, 333, 557, 415};
constexpr PagePoint kScrollUp{584, 188, 723, 163};
constexpr PagePoint kScrollDown{584, 244, 723, 232};
constexpr PagePoint kClose{578, 40, 718, 48};
constexpr PagePoint kDeselect{401, 436, 401, 436};
constexpr PagePoint kColumnStrip{324, 43, 410, 51};
constexpr int kStripFrame = 66;
constexpr int kColumnFrame0 = 67;

// The rows are tabled because their steps are uneven: at 800 the labels lie 15 to 17 pixels apart.
constexpr std::array<int, 11> kSheetLabelY640 = {317, 330, 343, 356, 369, 382, 395, 408, 421, 434, 447};
constexpr std::array<int, 11> kSheetLabelY800 = {388, 404, 421, 436, 452, 468, 485, 501, 517, 533, 549};
constexpr std::array<int, 11> kSheetStarY640 = {312, 325, 338, 351, 365, 377, 390, 403, 416, 429, 442};
constexpr std::array<int, 11> kSheetStarY800 = {388, 404, 420, 436, 452, 468, 484, 501, 517, 533, 549};
// The hire page's pool buttons, drawn in their disabled look.
constexpr std::array<int, 5> kPoolButtonFrames = {8, 11, 27, 20, 81};
constexpr int kPoolButtonFrame800 = 111;

// Moves a point of the first card down to card f. With y 44 and 56, card 2 lies at 44 + 138 = 182
// and 56 + 172 = 228.
PagePoint row_point(int x6, int y6, int x8, int y8, int f) { return pp(x6, y6 + 69 * f, x8, y8 + 86 * f); }

PagePoint column_point(int o) {
  return pp(324 + kVerbItemX6[0], 43 + kVerbItemY06[0] + o * kVerbPitch6[0], 410 + kVerbItemX8[0],
            51 + kVerbItemY08[0] + o * kVerbPitch8[0]);
}

// The first gang record below 4 in play with the colour slot, -1 none.
int gang_of_slot(const core::World& w, int slot) {
  for (std::size_t g = 0; g < w.gangs.size() && g < 4; ++g)
    if (w.gangs[g].active != 0 && (w.gangs[g].colour & 3) == slot) return static_cast<int>(g);
  return -1;
}

// A gang record that can be read as a stance index: in range and in play.
bool gang_in_play(const core::World& w, int g) {
  return g >= 0 && g <= 3 && static_cast<std::size_t>(g) < w.gangs.size() && w.gangs[static_cast<std::size_t>(g)].active != 0;
}

const assets::SpriteBank* sheet(const PageDraw& pd, const char* name) {
  return interface_bank(pd.assets.ui_640, name);
}

}  // namespace

// Gives null when the context, the app or the world is missing, so callers need just one test.
const core::World* DiplomacyPage::world() const { return ctx != nullptr && ctx->app != nullptr ? ctx->app->world : nullptr; }

void DiplomacyPage::cue(int c) const {
  if (ctx->cues != nullptr) ctx->cues->play_cue(c);
}

// The stored gang may have left play since it was chosen; that case gives -1 too, so callers test
// only for a negative result.
int DiplomacyPage::shown_gang() const {
  const core::World* w = world();
  const int g = ui().diplomacy_gang;
  return w != nullptr && gang_in_play(*w, g) ? g : -1;
}

// Needs a world, so callers check for one first. A gang number out of range counts as neutral.
int DiplomacyPage::own_stance(int g) const {
  const core::World* w = world();
  const int me = WorldFacts::human_gang_or_zero(*w);
  if (me < 0 || me > 3 || g < 0 || g > 3 || static_cast<std::size_t>(me) >= w->gangs.size()) return kStanceNeutral;
  // The cap keeps a larger stored value from running past the mark positions that this result
  // indexes.
  return std::min<int>(w->gangs[static_cast<std::size_t>(me)].stance[static_cast<std::size_t>(g)], kStanceWar);
}

int DiplomacyPage::their_stance(int g) const {
  const core::World* w = world();
  const int me = WorldFacts::human_gang_or_zero(*w);
  if (me < 0 || me > 3 || g < 0 || g > 3) return kStanceNeutral;
  // The opposite direction to own_stance: the other gang's row, the player's column.
  return std::min<int>(w->gang_attitudes[g][me], kStanceWar);
}

std::uint32_t DiplomacyPage::member_ink(const core::Entity& person) const {
  const core::World* w = world();
  const bool own = w != nullptr && ui().diplomacy_gang == WorldFacts::human_gang(*w);
  // In the player's own gang, a man paid more than 20 below what he expects gets the other colour.
  // Expecting 100, he gets it at a wage of 79 but not at 80.
  return ctx->colours[own && person.current_wage() + 20 < person.expected_wage ? 2 : 0];
}

// Returns gang numbers in record order, and the position in the list is the rival tab. If gangs
// 0..3 are in play and the player is 1, the list is 0, 2, 3 and tab 1 means gang 2.
std::vector<std::uint64_t> DiplomacyPage::rivals() const {
  std::vector<std::uint64_t> out;
  const core::World* w = world();
  if (w == nullptr) return out;
  const int me = WorldFacts::human_gang_or_zero(*w);
  for (std::size_t g = 0; g < w->gangs.size() && out.size() < kMaxRivals; ++g)
    if (w->gangs[g].active != 0 && static_cast<int>(g) != me) out.push_back(g);
  return out;
}

// Returns entity indices of the shown gang's living members whom the player can see, best first in
// the chosen column.
std::vector<std::uint64_t> DiplomacyPage::known_members() const {
  std::vector<std::uint64_t> out;
  const core::World* w = world();
  if (w == nullptr) return out;
  const int viewer = WorldFacts::human_gang(*w);
  const int g = shown_gang();
  if (viewer < 0 || viewer > 3 || g < 0) return out;
  const std::vector<core::Entity>& list = w->entities.entities;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const core::Entity& e = list[i];
    if (e.category != core::kCategoryPerson || e.alive == 0 || e.gang != g) continue;
    // Subtypes outside this range are left off the cards even when they belong to the gang.
    if (e.subtype < kSubtypeAccountant || e.subtype > 30 || !e.visible_to_gang(viewer)) continue;
    out.push_back(i);
  }
  const int column = std::clamp(ui().diplomacy_sort_column, 0, 10);
  // Higher values come first, and equal ones keep their entity order, so the cards do not jump
  // about between calls.
  std::stable_sort(out.begin(), out.end(), [&](std::uint64_t a, std::uint64_t b) {
    return person_stat_column(list[a], column) > person_stat_column(list[b], column);
  });
  return out;
}

void DiplomacyPage::pick(std::uint64_t person) const {
  const std::vector<std::uint64_t> members = known_members();
  const auto it = std::find(members.begin(), members.end(), person);
  if (it == members.end()) return;
  // Scrolls until the person is the top card, then selects card 0. Someone at position 7 gives
  // scroll 7 and card 0; a person not in the list changes nothing.
  ui().diplomacy_scroll = static_cast<std::int32_t>(it - members.begin());
  ui().diplomacy_card = 0;
}

void DiplomacyPage::pay_snitch() const {
  const core::World* w = world();
  Commands* commands = ctx->app != nullptr ? ctx->app->commands : nullptr;
  const int target = ui().snitch_target;
  if (w == nullptr || commands == nullptr || target < 0) {
    cue(1);
    return;
  }
  SnitchArgs args;
  args.paying_gang = static_cast<std::uint32_t>(WorldFacts::human_gang_or_zero(*w));
  args.target_gang = static_cast<std::uint32_t>(target);
  // The target is cleared only on success, which closes the payment overlay. After a refusal it
  // stays open with the target still chosen.
  if (commands->pay_snitch(args).ok) {
    cue(2);
    ui().snitch_target = -1;
  } else {
    cue(1);
  }
}

void DiplomacyPage::layout(const PageSpace& ps, WidgetList& out) const {
  const core::World* w = world();
  if (w == nullptr) return;
  // The handlers capture this pointer and run after layout has returned, so the page must outlive
  // the widgets.
  const DiplomacyPage* self = this;
  // Width and height for the 640 layout, then for the 800 one, which is 1.25 times as large: 33
  // becomes 41.25.
  const auto tab_box = [&](PagePoint pt) { return box_at(ps, pt, 33.0f, 52.0f, 41.25f, 65.0f); };
  const auto chip_box = [&](int j) { return box_at(ps, kChip[static_cast<std::size_t>(j)], 38.0f, 35.0f, 47.5f, 43.75f); };

  for (int i = 0; i < 4; ++i) {
    // Tabs stand for colour slots, while the handler captures the gang record found there. A slot
    // without a gang gets no widget.
    const int g = gang_of_slot(*w, i);
    if (g < 0) continue;
    out.add(kIdGangTab0 + i, tab_box(tab_point(i)), [self, g] {
      UiState& u = self->ui();
      u.diplomacy_gang = g;
      u.snitch_tab = -1;
      u.snitch_target = -1;
      self->cue(0);
    });
  }
  const std::vector<std::uint64_t> rival_list = rivals();
  for (std::size_t k = 0; k < rival_list.size(); ++k) {
    out.add(kIdRivalTab0 + static_cast<int>(k), tab_box(lower_tab_point(static_cast<int>(k))), [self, k] {
      UiState& u = self->ui();
      u.snitch_tab = static_cast<std::int32_t>(k);
      // Clearing the shown gang makes shown_gang return -1, which removes the stance chips lying
      // at the same positions as the target chips.
      u.diplomacy_gang = -1;
      u.snitch_target = -1;
      self->cue(0);
    });
  }
  out.add(kIdDiplomacyMap, box_at(ps, kMapToggle, 34.0f, 34.0f, 42.5f, 42.5f), [self] {
    UiState& u = self->ui();
    u.plan_dirty = true;
    u.diplomacy_map = !u.diplomacy_map;
    u.right_page = u.diplomacy_map ? kMapKind : kLeftKind;
    // Coming back from the map with no card chosen selects the first one, provided the gang has a
    // member to show.
    if (!u.diplomacy_map && u.diplomacy_card < 0 && !self->known_members().empty()) u.diplomacy_card = 0;
    self->cue(0);
  });

  const int me = WorldFacts::human_gang_or_zero(*w);
  const int g = shown_gang();
  // The player has no stance towards his own gang, so its tab offers no chips.
  if (g >= 0 && g != me) {
    for (int j = 0; j < 5; ++j) {
      out.add(kIdStanceChip0 + j, chip_box(j), [self, me, g, j] {
        // The command sink is looked up at the click instead of being captured; without one the
        // cue still plays. The chip's number is the stance sent.
        if (Commands* c = self->ctx->app->commands) {
          StanceArgs args;
          args.gang = static_cast<std::uint32_t>(me);
          args.other_gang = static_cast<std::uint32_t>(g);
          args.stance = static_cast<std::uint32_t>(j);
          c->set_stance(args);
        }
        self->cue(j == kStanceWar ? 2 : 0);
      });
    }
  }
  const UiState& u = ui();
  if (u.snitch_tab >= 0) {
    for (const std::uint64_t h : rival_list) {
      // The chip is placed by gang number, not by position in the rival list, so the player's own
      // place in the row stays without a widget.
      const int gang = static_cast<int>(h);
      out.add(kIdSnitchChip0 + gang, chip_box(gang), [self, gang] {
        self->ui().snitch_target = gang;
        self->cue(0);
      });
    }
  }
  if (u.snitch_target >= 0) {
    // No offer (a target out of reach) leaves the button without use.
    const bool offer = w->snitch_offer(me, u.snitch_target) >= 0;
    std::function<void()> pay;
    if (offer) pay = [self] { self->pay_snitch(); };
    out.add(kIdSnitchPay, box_at(ps, kPayButton, 26.0f, 25.0f, 32.5f, 31.25f), std::move(pay)).active = offer;
  }
  // The clipboard is drawn only on a card that names a gang in play; its
  // widgets go with it.
  if (u.snitch_tab < 0 && g >= 0) {
    // Set before the clipboard's widgets are added. It hands a person to pick, which brings his
    // card to the top.
    ui().diplomacy_pick_hook = [self](std::uint64_t p) { self->pick(p); };
    clipboard_diplomacy_layout(*ctx, ps, out);
  }
  layout_cards(ps, out);
}

void DiplomacyPage::layout_cards(const PageSpace& ps, WidgetList& out) const {
  UiState& u = ui();
  // With the map on the right there are no cards to click, so none of these widgets are added.
  if (u.right_page != kLeftKind || world() == nullptr) return;
  const DiplomacyPage* self = this;
  const int n = static_cast<int>(known_members().size());
  // The list can shrink through deaths or a change of gang. A scroll of 6 with four members
  // becomes 3, and with none it becomes 0.
  u.diplomacy_scroll = std::clamp(u.diplomacy_scroll, 0, std::max(n - 1, 0));
  const int s = u.diplomacy_scroll;
  // The handler stores the row on the page, not the position in the list. That is why the scroll
  // buttons clear the selection: the same row would then be another man.
  for (int i = 0; i < kRowsShown && s + i < n; ++i) {
    out.add(kIdMemberRow0 + i, box_at(ps, row_point(383, 44, 484, 56, i), 64.0f, 64.0f, 80.0f, 80.0f), [self, i] {
      self->ui().diplomacy_card = i;
      self->cue(0);
    });
  }
  if (s > 0)
    out.add(kIdMemberScrollUp, box_at(ps, kScrollUp, 20.0f, 30.0f, 25.0f, 37.5f), [self] {
      UiState& st = self->ui();
      st.diplomacy_card = -1;
      st.diplomacy_scroll = std::max(st.diplomacy_scroll - kRowsShown, 0);
      self->cue(0);
    });
  // The button exists only when members remain beyond the shown rows, so adding a full page cannot
  // pass the end of the list.
  if (n - s > kRowsShown)
    out.add(kIdMemberScrollDown, box_at(ps, kScrollDown, 20.0f, 30.0f, 25.0f, 37.5f), [self] {
      UiState& st = self->ui();
      st.diplomacy_scroll += kRowsShown;
      st.diplomacy_card = -1;
      self->cue(0);
    });
  if (u.diplomacy_card >= 0)
    out.add(kIdMemberDeselect, box_at(ps, kDeselect, 23.0f, 21.0f, 28.75f, 26.25f), [self] {
      self->ui().diplomacy_card = -1;
      self->cue(0);
    });
  const AppAssets* as = ctx->app->assets;
  for (int o = 0; o < 11; ++o) {
    const PagePoint at = column_point(o);
    // With the art loaded, the hit box is worked out from the strip and column frames; otherwise a
    // fixed square serves.
    const WidgetRect box = as != nullptr
                               ? column_hit_box(*as, ps, kRightSheet, kColumnStrip, kStripFrame, kColumnFrame0, at)
                               : box_at(ps, at, 34.0f, 34.0f, 42.5f, 42.5f);
    out.add(kIdMemberColumn0 + o, box, [self, o] {
      UiState& st = self->ui();
      // A new order puts other people at the same positions, so scroll and selection are reset.
      // Clicking the current column leaves both alone.
      if (o != st.diplomacy_sort_column) {
        st.diplomacy_sort_column = o;
        st.diplomacy_scroll = 0;
        st.diplomacy_card = -1;
      }
      self->cue(0);
    });
  }
  out.add(kIdMemberClose, box_at(ps, kClose, 22.0f, 21.0f, 27.5f, 26.25f), [self] {
    UiState& st = self->ui();
    // Sets the map state outright instead of flipping it as the map button does. The selected card
    // is left as it is.
    st.diplomacy_map = true;
    st.right_page = kMapKind;
    st.plan_dirty = true;
    self->cue(0);
  });
}

// The left page, the member cards and the payment overlay are separate passes, so the caller
// decides what is painted over what.
void DiplomacyPage::draw(const PageDraw& pd, DrawPart part, float px, float py) const {
  switch (part) {
    case DrawPart::kCards: draw_cards(pd, px, py); break;
    case DrawPart::kPage: draw(pd, px, py); break;
    case DrawPart::kOverlay: draw_overlay(pd); break;
    default: break;
  }
}

void DiplomacyPage::draw_stars(const PageDraw& pd, int half_stars, PagePoint from) {
  book::draw_stars(pd, sheet(pd, kLeftSheet1), 3, 4, half_stars, from, 16, 19);
}

void DiplomacyPage::draw_portrait(const PageDraw& pd, std::uint64_t person, PagePoint at) const {
  // The lookup may be unset or yield no face. Then nothing is drawn here and the caller's frames
  // still appear.
  const assets::Sprite* face = portrait ? portrait(person) : nullptr;
  if (face == nullptr || face->w < 1) return;
  // Faces are squares of 64 pixels, or 80 with the large art, times the scale: at scale 2 the
  // large ones measure 160.
  const int side = static_cast<int>(64.0f * (pd.space.hires != 0 ? 1.25f : 1.0f) * pd.space.scale);
  pd.fb.blit_stretched(*face, point_x(pd.space, at), point_y(pd.space, at), side, side);
}

void DiplomacyPage::draw_cards(const PageDraw& pd, float px, float py) const {
  const core::World* w = world();
  if (w == nullptr) return;
  const UiState& u = ui();
  const std::uint32_t ink = ctx->colours[0];
  const assets::SpriteBank* dip = sheet(pd, kDiplomacySheet);
  const assets::SpriteBank* dip1 = sheet(pd, kDiplomacySheet1);
  const assets::SpriteBank* left1 = sheet(pd, kLeftSheet1);

  draw_frame_at_point(pd, dip, 0, pp(11, 41, 11, 50));
  for (int i = 0; i < 4; ++i) {
    const int g = gang_of_slot(*w, i);
    // A slot without a gang gets one frame and the chosen gang another. A gang in play that is not
    // chosen gets nothing over the base frame.
    if (g < 0)
      draw_frame_at_point(pd, dip, i + 6, tab_point(i));
    else if (g == u.diplomacy_gang)
      draw_frame_at_point(pd, dip, i + 1, tab_point(i));
  }
  draw_frame_at_point(pd, dip, 10, tab_point(4));

  draw_frame_at_point(pd, dip, 35, pp(11, 302, 11, 379));
  const std::vector<std::uint64_t> rival_list = rivals();
  const auto r = static_cast<int>(rival_list.size());
  for (int k = 0; k < 3; ++k) {
    // The same scheme for the rival tabs. With two rivals, tab 2 has nobody and draws frame 42 + 2
    // = 44.
    if (r > k && u.snitch_tab == k)
      draw_frame_at_point(pd, dip, 39 + k, lower_tab_point(k));
    else if (r <= k)
      draw_frame_at_point(pd, dip, 42 + k, lower_tab_point(k));
  }
  draw_frame_at_point(pd, dip, 32, pp(243, 44, 307, 51));
  if (u.diplomacy_map) draw_frame_at_point(pd, dip, 33, kMapToggle);
  draw_frame_at_point(pd, left1, 29, pp(kBCardPlate[0]));

  const int me = WorldFacts::human_gang_or_zero(*w);
  const int g = shown_gang();
  if (g >= 0) {
    pd.text(pp(62, 46, 95, 50), w->gangs[static_cast<std::size_t>(g)].name, ink);
    const std::vector<core::Entity>& list = w->entities.entities;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const core::Entity& e = list[i];
      // The first living boss found supplies the face and name, and the loop ends with him. If
      // there is none, that part of the page stays blank.
      if (e.category != core::kCategoryPerson || e.alive == 0 || e.gang != g || e.subtype != kSubtypeBoss) continue;
      draw_portrait(pd, i, pp(47, 62, 59, 73));
      draw_frame_at_point(pd, left1, 23, pp(44, 60, 56, 77));
      core::PersonNames parts;
      if (pd.assets.names && core::person_name_parts(&*pd.assets.names, e, parts)) {
        pd.text(pp(120, 63, 146, 78), parts.first, ink);
        // Each part of the name has its own fixed line, so a missing nickname leaves a gap and the
        // last name does not move up.
        if (!parts.nick.empty()) pd.text(pp(120, 78, 146, 96), "'" + parts.nick + "'", ink);
        if (!parts.last.empty()) pd.text(pp(120, 93, 146, 114), parts.last, ink);
      }
      break;
    }
    draw_frame_at_point(pd, dip1, 0, pp(46, 142, 56, 176));
    draw_frame_at_point(pd, dip1, 1, pp(46, 142, 70, 183));
    for (int j = 0; j < 5; ++j) draw_frame_at_point(pd, dip, 17 + j, kChip[static_cast<std::size_t>(j)]);
    if (g != me) {
      // The player's mark is one fixed frame placed by his stance. The other gang's mark takes its
      // frame from the gang number and its place from that gang's stance.
      draw_frame_at_point(pd, dip, 16, kOwnMark[static_cast<std::size_t>(own_stance(g))]);
      draw_frame_at_point(pd, dip, 11 + std::min(g, 3), kTheirMark[static_cast<std::size_t>(their_stance(g))]);
    }
    draw_diplomacy_clipboard(*ctx, pd, px, py);
  }
  if (u.snitch_tab >= 0) {
    draw_frame_at_point(pd, dip1, 2, pp(46, 142, 70, 183));
    for (int j = 0; j < 5; ++j) {
      const bool rival = std::find(rival_list.begin(), rival_list.end(), static_cast<std::uint64_t>(j)) != rival_list.end();
      // Each chip has a pair of frames: chip 2 uses 22 + 4 = 26 for a rival and 27 otherwise.
      draw_frame_at_point(pd, dip, (rival ? 22 : 23) + 2 * j, kChip[static_cast<std::size_t>(j)]);
    }
    const int t = u.snitch_target;
    if (t >= 0 && t <= 3) draw_frame_at_point(pd, dip, 11 + t, kTheirMark[static_cast<std::size_t>(t)]);
  }
}

void DiplomacyPage::draw(const PageDraw& pd, float px, float py) const {
  const core::World* w = world();
  const UiState& u = ui();
  // Cards are painted only while this page is on both sides, since the map may have taken the
  // right one.
  if (w == nullptr || u.left_page != kLeftKind || u.right_page != kLeftKind) return;
  const std::vector<std::uint64_t> members = known_members();
  const int n = static_cast<int>(members.size());
  // Only the lower bound is enforced here. Too large a scroll leaves the loop below with nothing
  // to draw.
  const int s = std::max(u.diplomacy_scroll, 0);
  const assets::SpriteBank* left = sheet(pd, kLeftSheet);
  const assets::SpriteBank* left1 = sheet(pd, kLeftSheet1);
  const assets::SpriteBank* right = sheet(pd, kRightSheet);
  const assets::SpriteBank* right1 = sheet(pd, "LieutenantsRightScreen1.spr");
  const int column = std::clamp(u.diplomacy_sort_column, 0, 10);

  for (int f = 0; f < kRowsShown && f + s < n; ++f) {
    const std::uint64_t p = members[static_cast<std::size_t>(f + s)];
    const core::Entity& e = w->entities.entities[p];
    const bool sel = f == u.diplomacy_card;
    const PagePoint face = row_point(383, 44, 484, 56, f);
    const PagePoint ring = row_point(382, 39, 479, 51, f);
    draw_frame_at_point(pd, right1, 4, row_point(387, 49, 480, 59, f));
    // Captivity is tested before jail. A captive's face is not drawn at all, a jailed man's face
    // is covered by a further frame, and the others get the normal ring; the order of drawing
    // decides what ends up on top.
    if (is_captive(*w, static_cast<int>(p))) {
      if (sel) draw_frame_at_point(pd, left1, 55, ring);
      draw_frame_at_point(pd, left, 29, face);
    } else {
      draw_portrait(pd, p, face);
      if (is_jailed(e)) {
        if (sel) draw_frame_at_point(pd, left1, 55, ring);
        draw_frame_at_point(pd, left, 28, face);
      } else {
        draw_frame_at_point(pd, left1, 23, row_point(379, 40, 479, 52, f));
        if (sel) draw_frame_at_point(pd, left1, 55, ring);
      }
    }
    const std::uint32_t ink = member_ink(e);
    std::string first, nick, last;
    // Without names the stars and frames are still drawn, so the card keeps its shape.
    if (ctx->facts != nullptr && ctx->facts->person_full_name(p, first, nick, last)) {
      pd.text(row_point(460, 58, 569, 69, f), first, ink);
      if (!nick.empty()) pd.text(row_point(460, 73, 569, 88, f), "\"" + nick + "\"", ink);
      pd.text(row_point(460, 89, 569, 108, f), last, ink);
    }
    draw_stars(pd, person_half_stars(e, column), row_point(455, 40, 567, 52, f));
  }
  draw_frame_at_point(pd, left1, 53, pp(384, 312, 481, 386));

  const assets::SpriteBank* arrows = sheet(pd, kResourcesSheet);
  // Uses the same sizes as the scroll widgets, so the pressed look appears exactly where a click
  // would count.
  const auto pressed = [&](PagePoint pt) {
    const WidgetRect b = box_at(pd.space, pt, 20.0f, 30.0f, 25.0f, 37.5f);
    return u.left_held && rect_contains(px, py, b.x, b.y, b.w, b.h);
  };
  if (s >= 1) draw_frame_at_point(pd, arrows, pressed(kScrollUp) ? 8 : 7, kScrollUp);
  if (n - s > kRowsShown) draw_frame_at_point(pd, arrows, pressed(kScrollDown) ? 11 : 10, kScrollDown);

  // The selection may outlast the man it pointed to, so the position is checked again. Scroll 4
  // and card 2 mean member 6.
  if (u.diplomacy_card >= 0 && s + u.diplomacy_card < n) {
    const core::Entity& e = w->entities.entities[members[static_cast<std::size_t>(s + u.diplomacy_card)]];
    for (int j = 0; j < 11; ++j) {
      const auto k = static_cast<std::size_t>(j);
      pd.text(pp(396, kSheetLabelY640[k], 494, kSheetLabelY800[k]), kSkillLabels[k], ctx->colours[0]);
      // The sheet's rows use the same numbers as the sort columns, so row j shows the value that
      // column j sorts by.
      const int half = person_half_stars(e, j);
      book::draw_stars(pd, left1, 3, 4, half, pp(496, kSheetStarY640[k], 615, kSheetStarY800[k]), 14, 19);
    }
    for (int k = 0; k < 5; ++k) {
      const int frame = pd.space.hires != 0 ? kPoolButtonFrame800 : kPoolButtonFrames[static_cast<std::size_t>(k)];
      draw_frame_at_point(pd, left, frame, pp(568, 319 + 27 * k, 711, 395 + 36 * k));
    }
  }
  draw_frame_at_point(pd, left, 62, kClose);
  draw_frame_at_point(pd, right, kStripFrame, kColumnStrip);
  // Drawn after the strip so that the current column stands out on it: column 3 uses frame 67 + 3
  // = 70.
  draw_frame_at_point(pd, right, kColumnFrame0 + column, column_point(column));
}

void DiplomacyPage::draw_overlay(const PageDraw& pd) const {
  const core::World* w = world();
  const UiState& u = ui();
  const int t = u.snitch_target;
  // A chosen target is what opens the overlay; pay_snitch and the gang and rival tabs close it by
  // setting the target to -1.
  if (w == nullptr || u.left_page != kLeftKind || t < 0) return;
  const assets::SpriteBank* left = sheet(pd, kLeftSheet);
  const assets::SpriteBank* left1 = sheet(pd, kLeftSheet1);
  const assets::SpriteBank* money = sheet(pd, kMoneySheet);
  draw_frame_at_point(pd, left, 97, pp(425, 344, 535, 430));
  draw_frame_at_point(pd, money, 0, pp(444, 379, 552, 473));
  draw_frame_at_point(pd, left1, 27, pp(436, 328, 543, 407));

  const int me = WorldFacts::human_gang_or_zero(*w);
  // A negative price means no offer. The price is then left out, while the player's cash is still
  // shown.
  const std::int32_t price = w->snitch_offer(me, t);
  // Without an offer there is nothing to pay for: the button stays dark.
  const bool usable = price >= 0 && w->snitch_available(me);
  draw_frame_at_point(pd, left, usable ? 101 : 103, kPayButton);
  draw_frame_at_point(pd, left, 104, pp(513, 333, 644, 415));

  const bool big = pd.space.hires != 0;
  const auto number = [&](const assets::SpriteBank* bank, int base, PagePoint at, float w6, float h6, float w8,
                          float h8, std::int64_t value) {
    // Digits come from the bank that suits the current art size; if there is none, the number is
    // skipped.
    const assets::SpriteBank* digits = PageDraw::alt_bank(pd.assets, big, bank);
    if (digits == nullptr) return;
    const WidgetRect box = box_at(pd.space, at, w6, h6, w8, h8);
    PageDraw::number(pd.fb, digits, base, box.x, box.y, box.w, box.h, value, true, pd.space.scale);
  };
  if (price >= 0) number(left1, 5, pp(448, 404, 563, 506), 84.0f, 19.0f, 105.0f, 23.75f, price);
  if (me >= 0 && static_cast<std::size_t>(me) < w->gangs.size())
    number(money, 1, pp(448, 434, 564, 540), 85.0f, 21.0f, 106.25f, 26.25f, w->gangs[static_cast<std::size_t>(me)].cash);
}

}  // namespace vyr::game::ui::book
