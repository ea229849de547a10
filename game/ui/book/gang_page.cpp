/*
 * Places the gang page's buttons and rows for the selected leader and carries out what they do:
 * card actions, composing and booking orders, reports, and squad picks. Each click builds the
 * widget list afresh from the UI state and the world, finds the widget under the point and runs
 * its handler, which changes the UI state, opens a yes/no question or sends a command. Orders go
 * from the verb pick through options and target to the commit, which issues the order, or asks
 * first when the squad has the same one booked. Men are entity indexes here, while the world's
 * commander, row and target id fields hold the index plus one, with zero for nobody. Questions are
 * answered later, so their handlers keep their own copies of what they need and the page must
 * still exist by then.
 */
#include "game/ui/book/gang_page.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/orders/order_system.h"
#include "core/world/entity.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/book/booking_draft.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/report_cards.h"
#include "game/ui/book/staging.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "game/ui/target_masks.h"

namespace vyr::game::ui::book {

// Walks the entities in index order, so the squad keeps a steady order between calls, and stops
// once kSquadLimit men are found. The commander field holds the leader's index plus one: for
// leader 4 it collects living persons whose commander is 5. The leader himself is left out.
std::vector<std::uint64_t> gang_roster(const core::World& world, std::uint64_t leader) {
  std::vector<std::uint64_t> out;
  const std::vector<core::Entity>& all = world.entities.entities;
  const std::uint64_t id = leader + 1;
  for (std::size_t i = 0; i < all.size() && out.size() < kSquadLimit; ++i) {
    const core::Entity& e = all[i];
    if (i == leader || e.category != core::kCategoryPerson || e.alive == 0) continue;
    if (e.commander == id) out.push_back(i);
  }
  return out;
}

// Returns the entity itself when he is a living member of this leader's squad, otherwise -1.
// Negative input is turned away first, because the cast to unsigned would make it a huge index.
// Callers use this to drop a remembered pick once the man has died or moved.
std::int64_t roster_contains(const core::World& world, std::uint64_t leader, std::int64_t entity) {
  if (entity < 0) return -1;
  const std::vector<std::uint64_t> squad = gang_roster(world, leader);
  return std::find(squad.begin(), squad.end(), static_cast<std::uint64_t>(entity)) != squad.end() ? entity : -1;
}

// Clamps the pick for reading only and leaves roster_pick as it was. With three leaders and a pick
// of 5 the third is returned; an empty roster gives -1, which callers must test before casting to
// unsigned.
std::int64_t selected_leader(const UiState& ui) {
  if (ui.roster.empty()) return -1;
  const auto last = static_cast<std::int32_t>(ui.roster.size()) - 1;
  return static_cast<std::int64_t>(ui.roster[static_cast<std::size_t>(std::clamp(ui.roster_pick, 0, last))]);
}

// Needs order_kind set already, as it does nothing without one. The extra one counts the leader
// himself: a kind with a maximum of 6 and a squad of 3 allows 4 men. Only the ceiling changes
// here, not the number chosen in hoods.
void clamp_order_hoods(UiState& ui, const core::World& world) {
  const std::int64_t leader = selected_leader(ui);
  if (leader < 0 || ui.order_kind < 0) return;
  const auto squad = static_cast<std::int32_t>(gang_roster(world, static_cast<std::uint64_t>(leader)).size());
  ui.hoods_max = std::min(world.staff_range(ui.order_kind).maximum, squad + 1);
}


// ---------------------------------------------------------------- the page

namespace {

// The coordinate word that means no cell; code that reads a target from a row or a booked order
// must test for it before using the value.
constexpr std::uint16_t kNoCellWord = 0xFFFF;

// A rectangle given in the design values of each art, times the scale.
WidgetRect art_rect(const PageSpace& ps, int x6, int y6, int w6, int h6, int x8, int y8, int w8, int h8) {
  // Each value is cut to whole pixels by itself and the page's origin is added afterwards. At
  // scale 1.5, tops of 282, 295 and 308 become 423, 442 and 462, so the rounding does not pile up
  // down a list.
  const bool big = ps.hires != 0;
  const auto cut = [&](int v) { return static_cast<std::int32_t>(static_cast<float>(v) * ps.scale); };
  return {ps.ox + cut(big ? x8 : x6), ps.oy + cut(big ? y8 : y6), cut(big ? w8 : w6), cut(big ? h8 : h6)};
}

// The clip view over the named sheet of the art in use; without either
// frame a view whose points hit as plain boxes.
ClipView clip_view(const AppAssets& assets, const PageSpace& ps, const char* bank_name, const LayoutPointPair& at,
                   int viewport, int item) {
  const assets::SpriteBank* bank = PageDraw::alt_bank(assets, ps.hires != 0, interface_bank(assets.ui_640, bank_name));
  if (std::optional<ClipView> view = make_clip_view(ps, bank, pp(at), viewport, item)) return *view;
  ClipView boxes;
  boxes.space = ps;
  return boxes;
}

// An index past the end counts as no match, so a true answer also tells the caller that the entity
// can be indexed.
bool is_subtype(const core::World& world, std::uint64_t index, int subtype) {
  const std::vector<core::Entity>& all = world.entities.entities;
  return index < all.size() && all[index].subtype == subtype;
}

}  // namespace

// Follows both pointers without a test, so the context, the app and its world must be set before
// any method that reads the world is called.
core::World& GangPage::world() const { return *ctx->app->world; }

void GangPage::cue(int c) const {
  if (ctx->cues != nullptr) ctx->cues->play_cue(c);
}

// Checks the chosen hood against the squad as it stands now, so an order falls back to the leader
// if that man has died or changed hands since he was picked.
std::uint64_t GangPage::order_man(std::uint64_t leader) const {
  const std::int64_t hood = roster_contains(world(), leader, ui().order_hood);
  return hood >= 0 ? static_cast<std::uint64_t>(hood) : leader;
}

// Gives positions in the gang's plan, not men, for rows held by the leader or his squad. A row
// value of 0 is an empty place and is skipped before 1 is taken off. The positions hold only until
// the plan changes, so fetch them again after booking or unbooking.
std::vector<std::size_t> GangPage::booked_rows(int gang, std::uint64_t leader) const {
  std::vector<std::size_t> out;
  const core::World& w = world();
  const std::vector<std::uint64_t> squad = gang_roster(w, leader);
  const std::vector<core::PlannedRow>& rows = gang_plan_rows(w, gang);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].row == 0) continue;
    const std::uint64_t man = rows[i].row - 1;
    if (man == leader || std::find(squad.begin(), squad.end(), man) != squad.end()) out.push_back(i);
  }
  return out;
}

bool GangPage::click(const PageSpace& ps, float x, float y) {
  // Lent to layout for this one pass, so that the name banner can work out where the caret goes.
  // It is put back to -1 before any handler runs; the banner's handler already holds its own copy
  // of the offset.
  click_x = x;
  WidgetList list;
  layout(ps, list);
  click_x = -1.0f;
  Widget* w = list.hit(x, y);
  // False tells the caller that nothing on this page was hit. A widget that is hit but has no
  // handler still counts as a hit.
  if (w == nullptr) return false;
  if (w->on_click) w->on_click();
  return true;
}

// Although const, this writes to the UI state: it can leave an empty hire page and it pulls
// booked_pick back into range. Handlers take indexes and ids by value, because the list they
// belong to is built from one moment's state.
void GangPage::layout(const PageSpace& ps, WidgetList& out) const {
  UiState& u = ui();
  core::World& w = world();
  const AppAssets& assets = *ctx->app->assets;
  const auto bank = [&](const char* name) { return interface_bank(assets.ui_640, name); };
  const auto frame_rect = [&](const char* name, int frame, PagePoint pt) {
    return frame_rect_at(assets, ps, bank(name), pt, frame);
  };
  const bool map_right = u.right_page == 2;

  // The masks, and the first hire list given up when it has nobody.
  const TargetSummary summary = u.target_masks.get(w);
  if (u.right_page == 5 && links.hire_candidates && links.hire_candidates(5).empty() && ctx->dialog != nullptr)
    u.set_mode(*ctx->dialog, u.left_page, 2, false);

  const std::int64_t leader = selected_leader(u);
  // Without a human gang this becomes 0, so later casts to unsigned stay in range. The booked
  // orders below therefore ask human_gang again instead of trusting this value.
  const int gang = std::max(WorldFacts::human_gang(w), 0);
  // While an order is being composed, the first three card buttons (sack, kill, send to the pool)
  // are inactive, so the man it is meant for cannot be removed halfway through.
  const bool composing = u.orders_open && u.order_kind >= 0;
  if (leader >= 0) {
    const auto m = static_cast<std::uint64_t>(leader);

    // The pay buttons of a running row or member edit.
    if (u.pay_entity != -1 && !u.pay_clip_mode) {
      // A member's edit and a leader's edit share the same two places on the page but have their
      // own widget ids, so the id tells press_pay_button which one is running.
      const std::int32_t plus = u.pay_member_mode ? kPayMemberPlus : kPayRowPlus;
      const std::int32_t minus = u.pay_member_mode ? kPayMemberMinus : kPayRowMinus;
      out.add(plus, frame_rect(kLeftSheet, 31, pp(342, 403, 428, 504)), [&u, plus] { press_pay_button(u, plus); });
      out.add(minus, frame_rect(kLeftSheet, 33, pp(450, 403, 565, 504)), [&u, minus] { press_pay_button(u, minus); });
    }

    // The team name's banner while it is edited.
    if (u.rename_entity == leader) {
      const LayoutPointPair& b = kBCardBanner[0];
      const int bx = static_cast<int>(std::trunc(ps.scale * static_cast<float>(ps.hires != 0 ? b.x8 : b.x6))) + ps.ox;
      const int by = static_cast<int>(std::trunc(ps.scale * static_cast<float>(ps.hires != 0 ? b.y8 : b.y6))) + ps.oy;
      const WidgetRect r{bx, by, static_cast<std::int32_t>(std::trunc((ps.hires != 0 ? 195.0f : 169.0f) * ps.scale)),
                         static_cast<std::int32_t>(std::trunc(16.0f * ps.scale))};
      // Distance of the click from the banner's left edge in screen pixels, never below 0; -1
      // means this pass was not made for a click. A click at x 250 on a banner starting at 210
      // gives 40. The handler passes scale and art size along, since the offset is still unscaled.
      const float offset = click_x < 0.0f ? -1.0f : std::max(click_x - static_cast<float>(bx), 0.0f);
      const float design = ps.design_scale;
      const bool hires = ps.hires != 0;
      out.add(kIdNameBanner, r, [this, offset, design, hires] {
        if (links.place_caret) links.place_caret(offset, design, hires);
      });
    }

    // The card's five buttons.
    for (int i = 0; i < 5; ++i) {
      const WidgetRect r = box_at(ps, pp(kBCardBtn[i]), 26.0f, 25.0f, 32.5f, 31.25f);
      out.add(kIdCardButton0 + i, r, [this, i, m] { card_action(i, m); }).active = !(i < 3 && composing);
    }

    // The orders box.
    if (u.orders_open) {
      static constexpr int kGroupY[4] = {0, 35, 69, 103};
      const ClipView groups = clip_view(assets, ps, kLeftSheet, kBCatCol[0], 83, 53);
      for (int i = 0; i < 4; ++i) {
        const PagePoint at = pp(260, 82 + kGroupY[i], kBCatCol[0].x8 + kCatItemX8[0], kCatItemY8[i]);
        // Changing group drops the current selection, since the verb and its target belong to the
        // old group. The right page is turned to the map because the verbs are placed only while
        // the map is there.
        out.add(kIdGroupTab0 + i, clip_point_rect(groups, at), [this, i] {
          UiState& s = ui();
          s.order_group = i;
          s.clear_selection();
          s.targets_dirty = true;
          if (s.right_page != 2 && ctx->dialog != nullptr) s.set_mode(*ctx->dialog, s.left_page, 2, false);
          cue(0);
        });
      }
      // Clamped for this use only, so the table lookup is always in range while order_group keeps
      // its stored value.
      const int group = std::clamp(u.order_group, 0, static_cast<int>(kOrderMenu.size()) - 1);
      const OrderMenuGroup& g = kOrderMenu[static_cast<std::size_t>(group)];
      if (map_right) {
        const LayoutPointPair& strip = kBVerbStrip[0];
        const ClipView items = clip_view(assets, ps, kRightSheet, strip, g.viewport_frame, g.highlight_base);
        for (std::size_t k = 0; k < g.count; ++k) {
          const int mi = static_cast<int>(k);
          // The verbs run down the strip at a fixed pitch, with separate pitches for the two art
          // sizes; verb 0 sits at the strip's corner plus the item offset.
          const PagePoint at = pp(strip.x6 + kVerbItemX6[0], strip.y6 + kVerbItemY06[0] + mi * kVerbPitch6[0],
                                  strip.x8 + kVerbItemX8[0], strip.y8 + kVerbItemY08[0] + mi * kVerbPitch8[0]);
          const WidgetRect r = clip_point_rect(items, at);
          if (member_flag(summary, group, mi))
            out.add(kIdOrderItem0 + mi, r, nullptr).active = false;
          else
            out.add(kIdOrderItem0 + mi, r, [this, group, mi, m] { pick_order_item(group, mi, m); });
        }
      }
      if (u.order_kind >= 0) {
        const int kind = u.order_kind;
        // The option handlers only flip a flag in the UI state. The flags reach the order when
        // commit_order composes it, so they may be changed freely until then.
        out.add(kIdOptionA, frame_rect(kOrderSheet, 1, pp(81, 233, 104, 294)), [this] { ui().opt_a = !ui().opt_a; });
        // Options B and C share one place and one widget id, so at most one of them is added; B
        // wins if a kind were to show both.
        if (shows_option_b(kind))
          out.add(kIdOptionBC, frame_rect(kOrderSheet, 2, pp(44, 232, 58, 291)), [this] { ui().opt_b = !ui().opt_b; });
        else if (shows_option_c(kind))
          out.add(kIdOptionBC, frame_rect(kOrderSheet, 93, pp(44, 232, 58, 291)), [this] { ui().opt_c = !ui().opt_c; });
        out.add(kIdOptionD, frame_rect(kOrderSheet, 3, pp(153, 233, 193, 294)), [this] { ui().opt_d = !ui().opt_d; });
        // Each press adds one man and a press at hoods_max does nothing. Starting at 1 with a
        // ceiling of 4, three presses count and the fourth is ignored.
        out.add(kIdCrew, frame_rect(kOrderSheet, 103, pp(116, 231, 146, 291)), [this] {
          if (ui().hoods != ui().hoods_max) ++ui().hoods;
        });
        // Level runs from 0 to 4. The button that would leave the range is not placed at all,
        // which is why the handlers step without a check of their own.
        if (kind == 5 && map_right) {
          const bool big = ps.hires != 0;
          if (u.level > 0)
            out.add(kIdLevelDown, frame_rect(kLeftSheet, big ? 117 : 111, pp(475, 403, 595, 504)),
                    [this] { --ui().level; });
          if (u.level < 4)
            out.add(kIdLevelUp, frame_rect(kLeftSheet, big ? 120 : 114, pp(583, 403, 732, 504)),
                    [this] { ++ui().level; });
        }
        // The three places match the order of kTypes in choose_recruit_type: accountant, lawyer,
        // hood. Both tables must be changed together.
        if (kind == 15 && map_right) {
          static constexpr int kRecruitY[3][2] = {{334, 401}, {368, 444}, {402, 487}};
          for (int i = 0; i < 3; ++i) {
            const WidgetRect r = box_at(ps, pp(349, kRecruitY[i][0], 433, kRecruitY[i][1]), 34.0f, 34.0f, 42.5f, 42.5f);
            out.add(kIdRecruit0 + i, r, [this, i] { choose_recruit_type(i); });
          }
        }
        out.add(kIdConfirm, frame_rect(kOrderSheet, 4, pp(222, 231, 277, 291)),
                [this, gang, m] { commit_order(gang, m); });
        // Drops the order but leaves the orders box open, so another verb can be picked at once.
        out.add(kIdCancel, frame_rect(kOrderSheet, 0, pp(223, 163, 277, 208)), [this] {
          UiState& s = ui();
          s.clear_selection();
          s.target_person = -1;
          s.targets_dirty = true;
          s.status = "Order cancelled.";
          cue(0);
        });
      } else if (w.halted != 0 && WorldFacts::human_gang(w) >= 0) {
        // Booked orders are offered only while the world is halted, a human gang exists and no
        // order is being composed.
        const std::vector<std::size_t> rows = booked_rows(gang, m);
        if (!rows.empty()) {
          const int count = static_cast<int>(rows.size());
          // Written back to the UI state, because the list may have shrunk since the last pass: a
          // pick of 3 with two rows left becomes 1. The lookup of the row below relies on it.
          u.booked_pick = std::clamp(u.booked_pick, 0, count - 1);
          out.add(kIdBookedPrev, frame_rect(kOrderSheet, 47, pp(225, 188, 280, 224)),
                  [this] { ui().booked_pick = std::max(ui().booked_pick - 1, 0); });
          out.add(kIdBookedNext, frame_rect(kOrderSheet, 48, pp(225, 210, 280, 268)), [this, count] {
            if (ui().booked_pick + 1 < count) ++ui().booked_pick;
          });
          // Turns the place among this squad's orders into the position in the whole gang's plan,
          // which is what edit_booked_order expects.
          const std::size_t row = rows[static_cast<std::size_t>(u.booked_pick)];
          out.add(kIdBookedEdit, frame_rect(kOrderSheet, 56, pp(186, 233, 237, 294)),
                  [this, gang, row, m] { edit_booked_order(gang, row, m); });
        }
      }
    }
  }

  // The booking draft of a Set up business order.
  if (u.booking.active) {
    OrderBooking& d = u.booking;
    for (int i = 0; i < static_cast<int>(OrderBooking::kTabs); ++i) {
      // An empty tab is left out without moving the others up, since the index sets both frame and
      // height: tab 2 keeps frame 232 and y 314 in the small art, whatever tab 1 holds.
      if (d.tab_state[static_cast<std::size_t>(i)] == OrderBooking::kTabEmpty) continue;
      out.add(kIdDraftTab0 + i, frame_rect(kClipboardSheet, 230 + i, pp(51, 262 + 26 * i, 52, 326 + 32 * i)), [this, i] {
        TargetList(ui().booking).select_tab(i);
        cue(0);
      });
    }
    if (d.scroll > 0)
      out.add(kIdDraftPageUp, frame_rect(kClipboardSheet, 240, pp(308, 416, 367, 381)), [this] {
        TargetList(ui().booking).scroll(false);
        cue(0);
      });
    const std::size_t rows = TargetList(d).row_count();
    if (target_list_more(d))
      out.add(kIdDraftPageDown, frame_rect(kClipboardSheet, 241, pp(308, 446, 367, 430)), [this] {
        TargetList(ui().booking).scroll(true);
        cue(0);
      });
    // Stops at a full page or at the end of the list, whichever comes first. With 9 targets and a
    // scroll of 6, no more than three rows are placed. The handler hands select the row on the
    // page, not the place in the whole list.
    for (int i = 0; i < TargetList::kPageRows && static_cast<std::size_t>(i + d.scroll) < rows; ++i) {
      out.add(kIdDraftRow0 + i, target_row_rect(ps, i), [this, i, gang] {
        UiState& s = ui();
        if (!TargetList(s.booking).select(i)) return;
        // A target picked earlier may not suit the newly chosen row, so it is tested again and
        // given up if it fails. This can only withdraw a target; it never sets one.
        if (s.target_set) s.target_set = is_valid_order_target(s.booking, s.target_masks, world(), s.target_x, s.target_y, gang);
        s.targets_dirty = true;
        cue(0);
      });
    }
    const LayoutPointPair& back = kBOrdBackdrop[0];
    out.add(kIdDraftBackdrop, frame_rect(kClipboardSheet, 244, pp(back)), [] {}).active = false;
  }

  // The clipboard.
  if (links.clipboard_layout) links.clipboard_layout(ps, out);

  // The Orders and Reports toggles.
  const LayoutRect& tog_o = kTogOrdersHit[0];
  // Opening the box forgets the picked squad member, so his buttons do not come back later, and
  // turns to the map, where targets are picked. Closing leaves the right page alone. The selection
  // is dropped either way.
  out.add(kIdTogOrders, ps.map_rect(tog_o.x, tog_o.y, tog_o.w, tog_o.h), [this] {
    UiState& s = ui();
    s.orders_open = !s.orders_open;
    s.clear_selection();
    if (s.orders_open) s.squad_pick = -1;
    s.targets_dirty = true;
    s.status.clear();
    if (s.orders_open && s.right_page != 2 && ctx->dialog != nullptr) s.set_mode(*ctx->dialog, s.left_page, 2, false);
    cue(0);
  });
  const LayoutRect& tog_r = kTogReportsHit[0];
  // Works in one direction only: it leaves the orders box for the reports with no section open.
  // Pressed while the reports already show, it just plays the cue.
  out.add(kIdTogReports, ps.map_rect(tog_r.x, tog_r.y, tog_r.w, tog_r.h), [this] {
    UiState& s = ui();
    if (s.orders_open) {
      s.orders_open = false;
      s.clear_selection();
      s.report_section = -1;
      s.targets_dirty = true;
      s.status.clear();
    }
    cue(0);
  });
  // Everything above that needs no leader (booking draft, clipboard, toggles) still works with an
  // empty roster; everything below needs one.
  if (leader < 0) return;
  const auto m = static_cast<std::uint64_t>(leader);

  // The reports.
  if (!u.orders_open) {
    for (int i = 0; i < 6; ++i) {
      const PagePoint at = pp(260, kRepItemY6[i], kBCatCol[0].x8 + kCatItemX8[0], kRepItemY8[i]);
      out.add(kIdReportTab0 + i, box_at(ps, at, 34.0f, 34.0f, 42.5f, 42.5f), [this, i] { select_report(i); });
    }
    layout_report_card(ps, out);
  }

  // The squad.
  if (u.squad_collapsed || !(u.orders_open || u.report_section < 0)) return;
  const std::vector<std::uint64_t> squad = gang_roster(w, m);
  // The stored pick is checked against the present squad, so a man who was sacked, killed or moved
  // gets no buttons and the plain list is shown instead.
  const bool picked = u.squad_pick >= 0 &&
                      std::find(squad.begin(), squad.end(), static_cast<std::uint64_t>(u.squad_pick)) != squad.end();
  // The five buttons take the place of the list, and only outside orders and reports. A click on
  // the backdrop clears the pick and brings the list back.
  if (picked && !u.orders_open && u.report_section < 0) {
    const auto member = static_cast<std::uint64_t>(u.squad_pick);
    out.add(kIdSquadBackdrop, frame_rect(kLeftSheet, 21, pp(kBWatermark[0])), [this] { ui().squad_pick = -1; });
    // The rows are indexed by action, not from left to right: action 0, to the pool, stands fourth
    // on the page at x 147, between promote at 116 and pay at 178.
    static constexpr int kMemberPts[5][4] = {
        {147, 244, 62, 311}, {54, 244, 101, 311}, {85, 244, 140, 311}, {116, 244, 179, 311}, {178, 244, 218, 311}};
    const auto member_rect = [&](int i) {
      const int* p = kMemberPts[i];
      return box_at(ps, pp(p[0], p[1], p[2], p[3]), 26.0f, 25.0f, 32.5f, 31.25f);
    };
    out.add(kIdMemberButton0, member_rect(0), [this, member] {
      if (to_pool_hook) to_pool_hook(member);
      ui().squad_pick = -1;
      cue(0);
    });
    out.add(kIdMemberButton0 + 1, member_rect(1), [this, member] { confirm_fire(member, false); });
    out.add(kIdMemberButton0 + 2, member_rect(2), [this, member] { confirm_fire(member, true); });
    const int human = WorldFacts::human_gang(w);
    // The promotion button is left out once the gang has its full number of lieutenants. Without a
    // human gang there is nothing to count, so the count is skipped.
    if (human < 0 || count_lieutenants(w.entities, human) < UiState::kRosterLimit)
      out.add(kIdMemberButton0 + 3, member_rect(3), [this, member] {
        if (promote_hook) promote_hook(member);
        ui().squad_pick = -1;
        cue(0);
      });
    out.add(kIdMemberButton0 + 4, member_rect(4), [this, member] { pay_button(member, GangPageLinks::kPayMemberMode); });
    return;
  }
  // Rows are 13 design units apart in the small art and 16 in the large. The third member (k = 2)
  // therefore starts at y 308 or 391.
  for (std::size_t i = 0; i < squad.size(); ++i) {
    const int k = static_cast<int>(i);
    const WidgetRect r = art_rect(ps, 71, 282 + 13 * k, 164, 13, 88, 359 + 16 * k, 206, 16);
    const std::uint64_t member = squad[i];
    out.add(kIdSquadRow0 + k, r, [this, member] { pick_squad_member(member); });
  }
  // A click beside the names folds the squad away; the fourth card button, which toggles the same
  // flag, brings it back.
  out.add(kIdSquadBackdrop, frame_rect(kLeftSheet, 21, pp(kBWatermark[0])), [this] {
    ui().squad_pick = -1;
    ui().squad_collapsed = true;
    cue(0);
  });
}

// ------------------------------------------------------------- the actions

void GangPage::pay_button(std::uint64_t person, int mode) const {
  const UiState& s = ui();
  const bool member = mode == GangPageLinks::kPayMemberMode;
  // A press restarts the edit in this mode unless one of this mode runs.
  const bool restart = s.pay_entity == -1 || s.pay_clip_mode || s.pay_member_mode != member;
  // The running edit is committed on either path, so its amount is not lost when another edit
  // begins. The restart test stands above because it must see the pay state as it was before this
  // call. A second press in the same mode thus only commits, while a press in the other mode
  // commits and begins anew.
  if (links.commit_pay_edit) links.commit_pay_edit();
  if (restart) {
    if (links.commit_hire_pay) links.commit_hire_pay();
    if (links.begin_pay_edit) links.begin_pay_edit(person, mode);
  }
  cue(0);
}

void GangPage::card_action(int i, std::uint64_t leader) const {
  UiState& s = ui();
  // Keeps the same rule as the inactive buttons in layout, for a call that does not come through
  // them.
  if (i < 3 && s.orders_open && s.order_kind >= 0) return;
  const core::World& w = world();
  switch (i) {
    case 0:
    case 1:
      // The boss can be neither sacked nor killed, so he gets the refusal cue and no question is
      // opened.
      if (is_subtype(w, leader, kSubtypeBoss)) {
        s.status.clear();
        cue(1);
        return;
      }
      confirm_fire(leader, i == 1);
      return;
    case 2:
      if (is_subtype(w, leader, kSubtypeLieutenant)) {
        if (demote_hook) demote_hook(leader);
        s.status = "Demoted to the pool.";
        return;
      }
      // A hood with commander 0 answers to nobody and is in the pool already, so he falls through
      // to the refusal below. Indexing the entity is in range here, because is_subtype has just
      // returned true for it.
      if (is_subtype(w, leader, kSubtypeHood) && w.entities.entities[leader].commander != 0) {
        if (to_pool_hook) to_pool_hook(leader);
        s.status = "Sent back to the pool.";
        return;
      }
      if (is_subtype(w, leader, kSubtypeBoss))
        s.status.clear();
      else
        s.status = "Already in the pool.";
      cue(1);
      return;
    case 3:
      s.squad_collapsed = !s.squad_collapsed;
      cue(0);
      return;
    case 4: pay_button(leader, GangPageLinks::kPayRowMode); return;
    default: return;
  }
}

// Only opens the question; nothing happens to the man until yes is answered. The text is cut at
// kFireQuestionLimit characters if the name is long.
void GangPage::confirm_fire(std::uint64_t member, bool kill) const {
  if (ctx->dialog == nullptr) return;
  const std::string who = ctx->facts != nullptr ? ctx->facts->rank_title(member, ui().roster) : std::string();
  char text[kFireQuestionLimit + 1];
  std::snprintf(text, sizeof text, "Do you really want to %s %s?", kill ? "kill" : "sack", who.c_str());
  DialogRequest& d = *ctx->dialog;
  d.clear();
  d.open = 1;
  d.buttons = DialogRequest::kYesNo;
  d.text = text;
  // Runs after this call has returned, so man and verb are held by value and the commands are
  // looked up anew. The member pick is cleared only on success, so a refused man keeps his
  // buttons.
  d.on_yes = [this, member, kill] {
    Commands* commands = ctx->app->commands;
    if (commands == nullptr) return;
    const auto id = static_cast<std::uint32_t>(member);
    const CmdResult r = kill ? commands->kill_member({id}) : commands->fire_member({id});
    // A refused sack or kill is not reported as done.
    if (!r.ok) {
      cue(1);
      return;
    }
    cue(kill ? 2 : 0);
    std::printf(kill ? "[card] killed entity %zu\n" : "[card] sacked entity %zu\n", static_cast<std::size_t>(member));
    ui().squad_pick = -1;
  };
  cue(0);
}

void GangPage::select_man(std::uint64_t man) const {
  UiState& s = ui();
  const std::vector<core::Entity>& all = world().entities.entities;
  // The commander's number is his index plus one, hence the + 1 in the comparison below. For man
  // 12 with commander 8, the roster entry holding entity 7 is selected. A leader matches by
  // himself, and with no match the old pick stays.
  const std::uint32_t commander = man < all.size() ? all[man].commander : 0;
  for (std::size_t i = 0; i < s.roster.size(); ++i)
    if (s.roster[i] == man || (commander != 0 && s.roster[i] + 1 == commander)) s.roster_pick = static_cast<int>(i);
  s.report_section = -1;
  s.orders_open = true;
  s.booked_pick = 0;
  cue(0);
}

// Starts a new order from a line of last week's report. If the line gives neither a usable cell
// nor a known person, target_set stays false and the player must pick a target before confirming.
void GangPage::take_row_as_target(int group, int kind, bool person_target, std::uint16_t cell_x,
                                  std::uint16_t cell_y, std::uint32_t target_id) const {
  UiState& s = ui();
  s.report_section = -1;
  s.orders_open = true;
  s.order_group = group;
  s.begin_order_for(kind);
  s.target_set = false;
  s.target_person = -1;
  const std::vector<core::Entity>& all = world().entities.entities;
  if (!person_target && cell_x != kNoCellWord) {
    s.target_x = cell_x;
    s.target_y = cell_y;
    s.target_set = true;
  } else if (person_target && target_id != 0 && target_id <= all.size()) {
    // The cell comes from where the person is now, not from the report. The id counts from one, so
    // target_id 31 is entity 30, and the range test before this lets the last entity through.
    const core::Entity& p = all[target_id - 1];
    s.target_person = static_cast<std::int64_t>(target_id) - 1;
    s.target_x = p.x;
    s.target_y = p.y;
    s.target_set = true;
  }
  s.targets_dirty = true;
  cue(0);
}

void GangPage::captive_action(std::uint32_t captive, int i) const {
  Commands* commands = ctx->app->commands;
  if (commands == nullptr) return;
  const auto gang = static_cast<std::uint32_t>(std::max(WorldFacts::human_gang(world()), 0));
  // One command serves all four prisoner buttons despite its name: i + 1 tells it which deed is
  // meant, so Interrogate sends 1 and Release sends 4.
  const CmdResult r = commands->kill_captive({captive, static_cast<std::uint32_t>(i + 1), gang});
  cue(r.ok ? 0 : 1);
}

// The same click has two meanings. With no order under way it picks the man, either for his own
// buttons or as the one a verb picked next will go to; during an order it hands that order to him.
void GangPage::pick_squad_member(std::uint64_t member) const {
  UiState& s = ui();
  if (s.order_kind < 0) {
    s.squad_pick = static_cast<std::int64_t>(member);
  } else {
    s.order_hood = static_cast<std::int64_t>(member);
    clamp_order_hoods(s, world());
  }
  cue(0);
}

void GangPage::choose_recruit_type(int i) const {
  static constexpr std::int32_t kTypes[3] = {kSubtypeAccountant, kSubtypeLawyer, kSubtypeHood};
  if (i < 0 || i > 2) return;
  UiState& s = ui();
  const std::int32_t type = kTypes[i];
  s.recruit_needs_target = type != kSubtypeHood;
  // A target chosen for one type of recruit does not carry over to another, so it is dropped when
  // the type changes. Pressing the current type again keeps it.
  if (type != s.recruit_type) {
    s.recruit_type = type;
    s.target_set = false;
    s.target_person = -1;
    s.target_cells.clear();
    s.targets_dirty = true;
    if (links.refresh_clipboard) links.refresh_clipboard();
  }
  cue(0);
}


void GangPage::layout_report_card(const PageSpace& ps, WidgetList& out) const {
  const UiState& u = ui();
  const int section = u.report_section;
  if (section < kReportPlan || section > kReportPrisoners) return;
  const core::World& w = world();
  const AppAssets& assets = *ctx->app->assets;
  const auto button = [&](int frame, PagePoint pt) { return report_icon_rect(assets, ps, pt, frame); };
  // Worked out once, so the buttons below all refer to the same card. The page buttons set
  // report_page from the card's index instead of stepping the stored value.
  const ReportCard card = report_card(*ctx);
  if (card.index > 0)
    out.add(kIdReportPrev, button(26, pp(258, 320, 312, 392)), [this, i = card.index] { ui().report_page = i - 1; });
  if (card.index + 1 < card.count)
    out.add(kIdReportNext, button(24, pp(258, 358, 312, 451)), [this, i = card.index] { ui().report_page = i + 1; });
  if (card.subject >= 0)
    out.add(kIdReportClose, button(40, pp(229, 323, 282, 405)), [this] { ui().report_section = -1; });
  if (section == kReportPlan && card.plan_row >= 0) {
    const std::vector<core::PlannedRow>& plan = gang_plan_rows(w, WorldFacts::human_gang(w));
    const auto r = static_cast<std::size_t>(card.plan_row);
    // A plan row without a man gets no button; otherwise taking 1 from 0 would wrap to a huge
    // index.
    if (r < plan.size() && plan[r].row != 0)
      out.add(kIdReportSelectMan, button(28, pp(52, 325, 63, 405)),
              [this, man = std::uint64_t{plan[r].row} - 1] { select_man(man); });
  }
  if (section == kReportLastWeek && card.order_row >= 0 &&
      static_cast<std::size_t>(card.order_row) < w.orders.report_rows.size()) {
    // The handler keeps a copy of this row, not the reference, so a later change to the report
    // list does not alter what is taken as the target.
    const core::OrderReportRow& row = w.orders.report_rows[static_cast<std::size_t>(card.order_row)];
    int group = -1;
    if (const OrderMenuItem* verb = order_verb_for(u, w, row, &group))
      out.add(kIdReportTakeRow, button(37, pp(51, 255, 64, 323)), [this, group, verb, row] {
        take_row_as_target(group, verb->kind, verb->person_target != 0, row.target_x, row.target_y, row.target_id);
      });
  }
  if (card.has_person && card.captive_row >= 0) {
    const auto slot = static_cast<std::uint32_t>(card.captive_row);
    // The intel page is turned by a command with a step of -1 or +1, not by a field of the UI
    // state. The buttons are left out at either end, so a step is offered only where a page
    // exists.
    const auto page_intel = [this, slot](std::int32_t step) {
      if (Commands* commands = ctx->app->commands) commands->page_captive_intel({slot, step});
      cue(0);
    };
    if (card.sub_index > 0) out.add(kIdCaptiveIntelPrev, button(31, pp(234, 169, 294, 217)), [page_intel] { page_intel(-1); });
    if (card.sub_index + 1 < card.sub_count)
      out.add(kIdCaptiveIntelNext, button(34, pp(234, 214, 294, 274)), [page_intel] { page_intel(1); });
  }
  static constexpr int kTabY[4][2] = {{49, 60}, {83, 103}, {117, 146}, {151, 189}};
  const auto tab_rect = [&](int i) { return box_at(ps, pp(350, kTabY[i][0], 437, kTabY[i][1]), 36.0f, 36.0f, 45.0f, 45.0f); };
  if (section == kReportFallen || section == kReportOtherGangs) {
    for (int i = 0; i < 4; ++i)
      out.add(kIdReportGang0 + i, tab_rect(i), [this, i] {
        ui().report_subtab = i;
        ui().report_page = 0;
      });
  }
  if (section == kReportPrisoners && card.captive_row >= 0 &&
      static_cast<std::size_t>(card.captive_row) < w.orders.captives.size()) {
    const core::Captive& k = w.orders.captives[static_cast<std::size_t>(card.captive_row)];
    // A captive who is no longer held can still be read about, but no deed is offered.
    if (k.state != core::Captive::kHeld) return;
    const auto slot = static_cast<std::uint32_t>(card.captive_row);
    // Interrogate, Assault, Kill, Release.
    const bool offered[4] = {k.questioned == 0, k.talked == 0, true, true};
    // A deed that is not offered leaves a gap, since i is both its place and its number: Kill
    // stays at tab 2 even when Interrogate and Assault are gone. The ids are those of the gang
    // tabs, which cannot appear with them because they belong to other sections.
    for (int i = 0; i < 4; ++i)
      if (offered[i]) out.add(kIdReportGang0 + i, tab_rect(i), [this, slot, i] { captive_action(slot, i); });
  }
}

void GangPage::select_report(int i) const {
  if (!report_section_has_rows(*ctx, i)) return;
  UiState& s = ui();
  const core::World& w = world();
  s.report_page = 0;
  if (i == kReportFallen || i == kReportOtherGangs) {
    // Opens the first of the four tabs that has something to show, so the player does not land on
    // an empty one. If only tab 2 has rows, the subtab becomes 2.
    for (int c = 0; c < 4; ++c) {
      const bool rows = i == kReportFallen ? !gang_asset_rows(w, c).empty() : !entity_link_rows(w, c).empty();
      if (rows) {
        s.report_subtab = c;
        break;
      }
    }
  }
  // Pressing the open section closes it. The old value is kept because the recruit section also
  // owns the right page, and leaving it has to be noticed below.
  const int before = s.report_section;
  s.report_section = before == i ? -1 : i;
  if (s.report_section == kReportRecruit) {
    s.right_page = 6;
    s.hire_scroll[1] = 0;
  }
  // The map returns only if the recruit page is still up; if the right page has been turned to
  // something else meanwhile, it is left there.
  if (before == kReportRecruit && s.report_section != kReportRecruit && s.right_page == 6) {
    s.right_page = 2;
    s.targets_dirty = true;
  }
  cue(0);
}

// ------------------------------------------------------------ the composer

void GangPage::pick_order_item(int group, int item, std::uint64_t leader) const {
  if (group < 0 || static_cast<std::size_t>(group) >= kOrderMenu.size()) return;
  const OrderMenuGroup& g = kOrderMenu[static_cast<std::size_t>(group)];
  if (item < 0 || static_cast<std::size_t>(item) >= g.count) return;
  UiState& s = ui();
  core::World& w = world();
  // Must come before squad_pick is cleared on the next line: the member picked in the squad
  // becomes the man for this order, or -1 if he is no longer there, which later means the leader.
  s.order_hood = roster_contains(w, leader, s.squad_pick);
  s.squad_pick = -1;
  s.recruit_needs_target = false;
  const OrderMenuItem& it = g.items[item];
  const int kind = it.kind;
  // These kinds work on an area of cells instead of a single target, so old cells are cleared and
  // an area is staged straight away. If that succeeds, the prompt to pick a target is removed.
  const bool area_staged = kind == 5 || kind == 7 || kind == 14;
  const auto fresh = [&s] {
    s.opt_a = s.opt_b = s.opt_c = s.opt_d = false;
    s.hoods = 1;
  };
  s.begin_order_for(kind);
  fresh();
  // Has to follow begin_order_for, because the ceiling depends on the order's kind.
  clamp_order_hoods(s, w);
  if (area_staged || it.needs_target != 0) {
    s.target_set = false;
    s.status = "Pick a target on the map.";
    if (area_staged) {
      s.target_cells.clear();
      if (stage_patrol_area(s, w, leader)) s.status.clear();
    }
    if (kind == 9 && w.economic_model != nullptr && ctx->facts != nullptr)
      s.booking.build_targets(w, *ctx->facts, s.target_masks);
  } else {
    // An order without a target of its own is set on the leader's present cell and counts as
    // targeted, so it can be confirmed at once.
    const std::vector<core::Entity>& all = w.entities.entities;
    if (leader < all.size()) {
      s.target_x = all[leader].x;
      s.target_y = all[leader].y;
    }
    s.target_set = true;
    s.target_person = -1;
    s.status = "Set the options, then confirm.";
  }
  cue(0);
}

void GangPage::commit_order(int gang, std::uint64_t leader) const {
  UiState& s = ui();
  core::World& w = world();
  // Kind 9 needs more than a picked cell: its booking draft must be issuable too. For the other
  // kinds a set target is enough.
  const bool ready = s.order_kind >= 0 && s.target_set && (s.order_kind != 9 || pending_order_issuable(s, w));
  if (!ready) {
    s.status = s.order_kind < 0 ? "Pick an order first." : "Pick a target first.";
    cue(1);
    return;
  }
  const core::Order order = compose_order(s, w, *ctx->facts, gang);
  const std::uint64_t man = order_man(leader);
  Commands* commands = ctx->app->commands;
  if (commands == nullptr) return;
  if (w.halted != 0) {
    bool duplicate = false;
    const std::vector<core::PlannedRow>& plan = gang_plan_rows(w, gang);
    // Only orders of this leader and his squad count as duplicates; the same order under another
    // leader raises no question.
    for (std::size_t r : booked_rows(gang, leader)) duplicate = duplicate || same_booked_order(plan[r].order, order);
    if (duplicate) {
      const auto g = static_cast<std::uint32_t>(gang);
      // The order is booked before the question, since both answers need its row: yes confirms the
      // row and no takes it out again. If the booking is refused, control falls through to
      // issue_order, which reports the outcome in the usual way.
      const CmdResult booked = commands->book_order({g, static_cast<std::uint32_t>(man), order});
      if (booked.ok) {
        s.pending_row = booked.index;
        ask_rebook(g, static_cast<std::uint32_t>(booked.index), man, order);
        cue(0);
        return;
      }
    }
  }
  issue_order(gang, man, order);
}

void GangPage::ask_rebook(std::uint32_t gang, std::uint32_t row, std::uint64_t man, const core::Order& order) const {
  if (ctx->dialog == nullptr) return;
  DialogRequest& d = *ctx->dialog;
  d.clear();
  d.open = 1;
  d.buttons = DialogRequest::kYesNo;
  d.text = "You've already got someone doing that this week boss. Sure you wanna do it again?";
  // Holds the order by value, as commit_order's copy is gone by the time of the answer. Row must
  // still name the same booking then, so the plan should not change while the question is open.
  d.on_yes = [this, gang, row, man, order] {
    ui().pending_row = -1;
    Commands* commands = ctx->app->commands;
    const CmdResult r = commands->rebook_order({gang, row});
    if (r.ok)
      report_order_sent(man, order, true);
    else
      report_order_refused(order, r);
  };
  // Takes the provisional booking out and repaints its mask from the cells still held in
  // target_cells. The selection is not cleared, so the player can alter the order and confirm
  // again.
  d.on_no = [this, gang, row, order] {
    UiState& s = ui();
    s.pending_row = -1;
    const CmdResult r = ctx->app->commands->unbook_order({gang, row});
    const core::CellMap* map = world().city_map();
    if (r.ok && map != nullptr)
      paint_mask_layer(s.target_masks, order.kind, s.target_cells, static_cast<int>(map->width_cells()));
    if (r.value != 0 && ctx->play_sound_flag) ctx->play_sound_flag(r.value, false);
    s.targets_dirty = true;
  };
}

void GangPage::issue_order(int gang, std::uint64_t man, const core::Order& order) const {
  Commands* commands = ctx->app->commands;
  if (commands == nullptr) return;
  const CmdResult r =
      commands->order_entity({static_cast<std::uint32_t>(std::max(gang, 0)), static_cast<std::uint32_t>(man), order});
  // A halted world means the order was only planned, which changes the status text and moves the
  // booked pick.
  if (r.ok)
    report_order_sent(man, order, world().halted != 0);
  else
    report_order_refused(order, r);
}

void GangPage::report_order_sent(std::uint64_t /*man*/, const core::Order& order, bool planned) const {
  // The mask is painted while target_cells still holds this order's area, so clearing the
  // selection has to stay below it. Painting is skipped when there is no city map, as the width
  // comes from it.
  UiState& s = ui();
  core::World& w = world();
  if (const core::CellMap* map = w.city_map())
    paint_mask_layer_plan(s.target_masks, order.kind, s.target_cells, static_cast<int>(map->width_cells()));
  s.status = std::string(planned ? "Planned: " : "Order issued: ") + core::order_kind_name(order.kind);
  const std::int64_t leader = selected_leader(s);
  if (planned && leader >= 0) {
    const std::size_t count = booked_rows(WorldFacts::human_gang_or_zero(w), static_cast<std::uint64_t>(leader)).size();
    // Moves the pick to the last of the squad's booked rows; with three booked it becomes 2.
    if (count > 0) s.booked_pick = static_cast<std::int32_t>(count) - 1;
  }
  s.clear_selection();
  s.target_person = -1;
  s.targets_dirty = true;
  cue(0);
}

namespace {

std::vector<std::uint8_t> blocked_cells(const core::CellMap& map, int kind, const std::vector<std::uint8_t>& grid) {
  const int width = static_cast<int>(map.width_cells());
  const int height = static_cast<int>(map.height_cells());
  const int bw = width / static_cast<int>(core::kBlockCells);
  const int bh = height / static_cast<int>(core::kBlockCells);
  // Rounds up to whole bytes: a grid of 10 by 10 needs 100 bits and so 13 bytes.
  const auto bytes_for = [](int w, int h) { return (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) + 7) / 8; };
  // The planning check hands back the area it could keep, one bit a cell or
  // a block as the order's grid was; the byte count tells which.
  bool by_cell = per_cell_grid(kind);
  // The byte count overrules the kind only when it fits exactly one of the two layouts. If it fits
  // both or neither, the choice made from the kind stands.
  if (grid.size() == bytes_for(width, height) && grid.size() != bytes_for(bw, bh))
    by_cell = true;
  else if (grid.size() == bytes_for(bw, bh) && grid.size() != bytes_for(width, height))
    by_cell = false;
  core::BitGrid bits;
  bits.width = static_cast<std::uint16_t>(by_cell ? width : bw);
  bits.height = static_cast<std::uint16_t>(by_cell ? height : bh);
  bits.bytes = grid;
  std::vector<std::uint8_t> cells = expand_grid(by_cell, bits, width, height);
  // Makes the result exactly one entry per cell, filled with zeros if short, so it can be used as
  // target_cells for the whole map.
  cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return cells;
}

}  // namespace

void GangPage::report_order_refused(const core::Order& order, const CmdResult& result) const {
  UiState& s = ui();
  if (result.value != 0 && ctx->play_sound) ctx->play_sound(result.value);
  const core::CellMap* map = world().city_map();
  // When the planning check returns the area it could keep, that area replaces the player's own on
  // the map. The selection is not cleared, so the reduced order can be confirmed as it stands.
  if (result.value == kCodeBlocked && !result.blockers.empty() && map != nullptr) {
    s.target_cells = blocked_cells(*map, order.kind, result.blockers);
    s.target_cells_kind = order.kind;
    s.targets_dirty = true;
  }
  s.status = std::string("Refused: ") + core::order_kind_name(order.kind);
  cue(0);
}

void GangPage::edit_booked_order(int gang, std::size_t row, std::uint64_t leader) const {
  UiState& s = ui();
  core::World& w = world();
  const std::vector<core::PlannedRow>& rows = gang_plan_rows(w, gang);
  if (row >= rows.size()) return;
  // A copy is needed because rows refers to the live plan, which the unbooking below changes; the
  // rest of the method still reads this order.
  const core::PlannedRow copy = rows[row];
  const core::Order& o = copy.order;
  const int kind = o.kind;
  const core::CellMap* map = w.city_map();
  const int width = map != nullptr ? static_cast<int>(map->width_cells()) : 0;
  std::vector<std::uint8_t> mask;
  // The order's area is unpacked before unbooking so that its mask can be repainted afterwards.
  // Kinds without options, or a world without a map, leave the mask empty.
  if (map != nullptr && order_option_count(kind) != 0)
    mask = expand_target_grid(kind, o.payload, width, static_cast<int>(map->height_cells()));
  Commands* commands = ctx->app->commands;
  if (commands == nullptr) return;
  const CmdResult r = commands->unbook_order({static_cast<std::uint32_t>(gang), static_cast<std::uint32_t>(row)});
  if (r.ok && map != nullptr) paint_mask_layer(s.target_masks, kind, mask, width);
  if (r.value != 0 && ctx->play_sound_flag) ctx->play_sound_flag(r.value, false);

  s.begin_order_for(kind);
  // The booked man stays on the order if he is still in this squad. If he was the leader or has
  // left, the current squad pick is used, and failing that -1, which order_man reads as the
  // leader.
  const std::int64_t man = copy.row != 0 ? static_cast<std::int64_t>(copy.row) - 1 : -1;
  if (man >= 0 && static_cast<std::uint64_t>(man) != leader && roster_contains(w, leader, man) >= 0)
    s.order_hood = man;
  else
    s.order_hood = roster_contains(w, leader, s.squad_pick);
  s.squad_pick = -1;
  const int group = order_menu_group_of(kind);
  if (group >= 0) s.order_group = group;

  s.target_set = true;
  s.targets_dirty = true;
  // A coordinate with no cell leaves the former one in place instead of overwriting it with 65535.
  if (o.target_x != kNoCellWord) s.target_x = o.target_x;
  if (o.target_y != kNoCellWord) s.target_y = o.target_y;
  // The id counts from one, so 0 in the order becomes -1, no person.
  s.target_person = static_cast<std::int64_t>(o.target_entity) - 1;
  s.opt_a = (o.flags & kOptionBitA) != 0;
  s.opt_b = (o.flags & kOptionBitB) != 0;
  s.opt_c = (o.flags & kOptionBitC) != 0;
  s.opt_d = (o.flags & kOptionBitD) != 0;
  // An order booked with 0 men is edited as one man. The ceiling is worked out next and must be
  // ready before clamp_crew, since the squad may have shrunk since the booking.
  s.hoods = std::max<int>(o.men, 1);
  clamp_order_hoods(s, w);
  clamp_crew(s);
  if (kind == 5) s.level = std::clamp(o.amount, 0, 4);
  if (kind == 15) s.recruit_type = o.source;
  // The target list must be built before the booked class and type can be looked up in it; if
  // building fails, the lookup is skipped.
  if (kind == 9 && w.economic_model != nullptr && ctx->facts != nullptr &&
      s.booking.build_targets(w, *ctx->facts, s.target_masks))
    TargetList(s.booking).find(o.setup_class, o.setup_type);
  // Done last because the move empties the local mask, which the repaint above still needed. The
  // kind is stored with the cells so the two stay matched.
  s.target_cells = std::move(mask);
  s.target_cells_kind = kind;
  s.status = "Editing the booked order.";
  cue(0);
}

}  // namespace vyr::game::ui::book
