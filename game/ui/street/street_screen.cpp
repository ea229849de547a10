/*
 * Turns a frame's input into the player's selection, the camera's place and the drawn street. A
 * selected unit stands in two lists, `live_units` by index and tag and `marked` by tag alone, and
 * whatever reads the selection checks each entry against the world again, since a slot can change
 * hands between frames. A press recorded by `start_band` is followed frame by frame in
 * `band_select`, which turns the release into toggles, captions and an open order box.
 * `handle_plan_input` empties the pointer fields of the input while a plan view covers the street,
 * so it has to run before anything that pans, zooms or clicks the street with that input.
 * `update_markers` passes the selection to the renderer, and `draw` then paints either the open
 * plan view or the street with its captions, box and band.
 */
#include "game/ui/street/street_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/input/input_actions.h"
#include "game/ui/plan_views.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"

namespace vyr::game::ui {
namespace {

constexpr std::uint8_t kAccountant = 26;
constexpr std::uint8_t kLieutenant = 28;
constexpr std::uint8_t kMember = 30;
constexpr std::uint8_t kBoss = 31;
constexpr std::uint8_t kJudge = 21;
constexpr std::uint8_t kAttorney = 22;
constexpr std::uint16_t kCrewHeadRole = 31;
constexpr std::uint8_t kFirstTeamAction = 54;
constexpr std::uint8_t kEscapeAction = 0;
constexpr std::uint32_t kPlanBackground = 0xff120c0au;
constexpr std::uint32_t kStreetBackground = 0xff000000u;
constexpr int kBandOutlineEntry = 255;

bool is_person(const core::Entity& e) { return e.category == core::kCategoryPerson; }

// The gangs' colour word, one byte a gang.
std::array<std::uint8_t, 4> gang_colour_bytes(const core::World& world) {
  const std::uint32_t word = WorldFacts::gang_colours(world);
  std::array<std::uint8_t, 4> out{};
  // The lowest byte belongs to gang 0: a word of 0x04030201 gives 1, 2, 3, 4.
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<std::uint8_t>(word >> (8 * k));
  return out;
}

}  // namespace

void StreetScreen::set_hooks(StreetHooks&& hooks) {
  StreetHooks& mine = *this;
  // The screen is itself a StreetHooks, so the bundle may be this very object. Without the test
  // the reset below would wipe the hooks just installed.
  if (&hooks == &mine) return;
  mine = std::move(hooks);
  // A moved-from hook need not be empty; the bundle is.
  hooks = StreetHooks{};
}

// Without a world the answer is -1, so a caller that stops on a negative gang needs no null test
// of its own before it reads `world`.
std::int32_t StreetScreen::human_gang() const { return world != nullptr ? WorldFacts::human_gang(*world) : -1; }

bool StreetScreen::plan_view_open() const {
  return (rooftop_view != nullptr && rooftop_view->open) || (city_plan_view != nullptr && city_plan_view->open);
}

// The gang test comes first because it also covers a null world, and the range test comes before
// the record is read. A captive is refused here, while `is_own_unit` does not look at that flag.
bool StreetScreen::is_selectable(std::uint64_t index) const {
  const std::int32_t g = human_gang();
  if (g < 0 || index >= world->entities.size()) return false;
  const core::Entity& e = world->entities.entities[index];
  if (!is_person(e) || e.alive == 0 || e.captive_flag != 0 || e.held != 0 || e.gang != g) return false;
  return e.is_street_rank() && !is_recorded_boss(index);
}

// The caller must have checked the world and the index. The range test on the gang guards
// `boss_ids`, since a person may carry a gang number outside 0 to 3.
bool StreetScreen::is_recorded_boss(std::uint64_t index) const {
  const core::Entity& e = world->entities.entities[index];
  return e.gang >= 0 && e.gang <= 3 && world->boss_ids[e.gang] == core::entity_id(index);
}

// Reads the record unchecked, like `is_recorded_boss`. The boss is tested first, so a recorded
// boss with subtype 28 and role 31 still comes out as 30; any other person with that pair gives
// 31, and a subtype 28 with another role stays 28.
int StreetScreen::unit_kind(std::uint64_t index) const {
  const core::Entity& e = world->entities.entities[index];
  if (is_recorded_boss(index)) return kMember;
  if (e.subtype == kLieutenant && e.role == kCrewHeadRole) return kBoss;
  return e.subtype;
}

// Wider than `is_selectable` in that the recorded boss passes, because `unit_kind` turns him into
// 30, which lies within 26 to 31. It is narrower in that a man who is down in a bout or flagged as
// a body fails.
bool StreetScreen::is_own_unit(std::uint64_t index) const {
  const std::int32_t g = human_gang();
  if (g < 0 || index >= world->entities.size()) return false;
  const core::Entity& e = world->entities.entities[index];
  if (!is_person(e) || e.alive == 0 || e.held != 0 || e.gang != g) return false;
  const core::BoutRecord* bout = world->orders.bouts.find(index);
  if (bout != nullptr && bout->entry == 1) return false;  // knocked down
  // `body_flags` may be shorter than the entity list; an index past its end counts as no flag set.
  if (index < world->body_flags.size() && world->body_flags[index] != 0) return false;
  const int kind = unit_kind(index);
  return kind >= kAccountant && kind <= kBoss;
}

// Being in sight is judged by the cell he stands on, so a person off the map, where `cell_at`
// gives null, cannot be picked either.
bool StreetScreen::pickable(std::uint64_t index) const {
  if (world == nullptr || index >= world->entities.size()) return false;
  const core::Entity& e = world->entities.entities[index];
  if (!is_person(e) || e.alive == 0 || e.held != 0 || e.in_vehicle != 0) return false;
  const core::CellMap* map = world->city_map();
  if (map == nullptr) return false;
  const core::Cell* cell = map->cell_at(e.x, e.y);
  if (cell == nullptr) return false;
  // Inside a building of several layers nobody can be seen to pick; the
  // court's officials stand only on open ground.
  if (e.subtype == kJudge || e.subtype == kAttorney) return cell->kind == 0;
  return cell->layers.size() <= 1;
}

// The box hangs on the person's projected position and grows with the zoom: 10 to each side, 44 up
// and 4 down. At zoom 2 a position of (100, 200) gives x 80 to 120 and y 112 to 208. Rounding goes
// outward, so the box never shrinks below its exact size.
ScreenBox StreetScreen::box_of(const FrameContext& ctx, const core::Entity& e) {
  const ScreenPoint w = iso_subcell_origin(e.x, e.y, e.sub_x, e.sub_y);
  const Camera& cam = *ctx.camera;
  const ScreenPoint s =
      cam.to_screen(w.x, w.y, static_cast<float>(ctx.frame->width), static_cast<float>(ctx.frame->height));
  const float z = cam.zoom;
  return {static_cast<int>(std::floor(s.x - 10.0f * z)), static_cast<int>(std::floor(s.y - 44.0f * z)),
          static_cast<int>(std::ceil(s.x + 10.0f * z)), static_cast<int>(std::ceil(s.y + 4.0f * z))};
}

// The four outputs are written only on success; on false they keep what the caller put there.
bool StreetScreen::screen_box(const FrameContext& ctx, std::uint64_t index, int& x0, int& y0, int& x1,
                              int& y1) const {
  if (!pickable(index)) return false;
  const ScreenBox b = box_of(ctx, world->entities.entities[index]);
  x0 = b.x0;
  y0 = b.y0;
  x1 = b.x1;
  y1 = b.y1;
  return true;
}

// Walks all entities once with the cheapest test first and keeps the best hit so far. An `exclude`
// of -1 leaves nobody out, as no index is negative. The box is half open: a point on its right or
// bottom edge misses.
std::int64_t StreetScreen::pick_entity(const FrameContext& ctx, float x, float y, std::int64_t exclude) const {
  if (world == nullptr) return -1;
  std::int64_t best = -1;
  int best_bottom = 0;
  const std::vector<core::Entity>& people = world->entities.entities;
  // The row of hot bytes passes over cars, the dead and the held without
  // reading their records; the box is tried before the cell is read.
  const std::uint8_t* hot = world->entities.hot_row();
  for (std::size_t i = 0; i < people.size(); ++i) {
    if (static_cast<std::int64_t>(i) == exclude || !core::EntityStore::free_person(hot[i])) continue;
    const ScreenBox b = box_of(ctx, people[i]);
    if (!(static_cast<float>(b.x0) <= x && x < static_cast<float>(b.x1) && static_cast<float>(b.y0) <= y &&
          y < static_cast<float>(b.y1)))
      continue;
    // Later indices win ties: the walk goes up, so >= keeps the last.
    if ((best < 0 || b.y1 >= best_bottom) && pickable(i)) {
      best = static_cast<std::int64_t>(i);
      best_bottom = b.y1;
    }
  }
  return best;
}

bool StreetScreen::tag_marked(std::uint32_t tag) const {
  return std::find(marked.begin(), marked.end(), tag) != marked.end();
}

// The range test must come before the record is read. A differing tag means the slot now holds
// somebody else; a matching one can still fail in `is_selectable`, for instance after death or
// capture.
bool StreetScreen::valid_entry(const SelectedUnit& u) const {
  return world != nullptr && u.index < world->entities.size() && world->entities.entities[u.index].tag == u.tag &&
         is_selectable(u.index);
}

// Only filters: stale entries stay in `live_units` until `prune_selection` removes them. Selection
// order is kept and a repeated index is given once.
std::vector<std::uint64_t> StreetScreen::live_selection() const {
  std::vector<std::uint64_t> out;
  for (const SelectedUnit& u : live_units) {
    if (!valid_entry(u)) continue;
    if (std::find(out.begin(), out.end(), u.index) == out.end()) out.push_back(u.index);
  }
  return out;
}

std::vector<std::uint64_t> StreetScreen::marked_selection() const {
  std::vector<std::uint64_t> out;
  for (std::uint64_t i : live_selection()) {
    if (tag_marked(world->entities.entities[i].tag)) out.push_back(i);
  }
  return out;
}

std::int64_t StreetScreen::first_live_unit() const {
  for (const SelectedUnit& u : live_units) {
    if (valid_entry(u)) return static_cast<std::int64_t>(u.index);
  }
  return -1;
}

// Whether this adds or removes hangs on `marked`, not on `live_units`. A unit that is live but
// unmarked therefore gains a second entry, which `live_selection` folds back into one. An index
// that may not be selected changes nothing.
void StreetScreen::toggle_selection(std::uint64_t index) {
  if (!is_selectable(index)) return;
  const std::uint32_t tag = world->entities.entities[index].tag;
  if (!tag_marked(tag)) {
    live_units.push_back({index, tag});
    marked.push_back(tag);
    return;
  }
  auto it = std::find_if(live_units.begin(), live_units.end(),
                         [&](const SelectedUnit& u) { return u.index == index && u.tag == tag; });
  if (it != live_units.end()) live_units.erase(it);
  marked.erase(std::remove(marked.begin(), marked.end(), tag), marked.end());
}

void StreetScreen::clear_selection() {
  live_units.clear();
  marked.clear();
}

// A plain click empties the selection first, so the toggle can only add; an additive click on a
// marked unit takes him off. The order box opens in both cases, through the hook if one is set and
// otherwise directly.
void StreetScreen::select_unit_at(const FrameContext& ctx, std::uint64_t index, float x, float y,
                                  bool additive) {
  if (!additive) clear_selection();
  toggle_selection(index);
  if (on_open_order_box)
    on_open_order_box(x, y);
  else
    open_order_box(ctx, x, y);
}

int StreetScreen::prune_selection() {
  int removed = 0;
  for (auto it = live_units.begin(); it != live_units.end();) {
    if (valid_entry(*it)) {
      ++it;
      continue;
    }
    // The tag is copied out before the entry is erased and goes from `marked` as well. Left there,
    // it would make the next toggle of a unit with that tag a removal instead of a selection.
    const std::uint32_t tag = it->tag;
    marked.erase(std::remove(marked.begin(), marked.end(), tag), marked.end());
    it = live_units.erase(it);
    ++removed;
  }
  return removed;
}

// Key `n` stands for the n-th living lieutenant of the player's gang in index order, counted from
// 0. Each press centres on the next of his people, and false means that there was nobody to show.
// The place in the cycle belongs to the key, so it carries over when another lieutenant moves up
// to that number.
bool StreetScreen::cycle_team_camera(int n, Camera& camera) {
  const std::int32_t g = human_gang();
  if (n < 0 || n >= kTeamKeys || g < 0) return false;
  const std::vector<core::Entity>& people = world->entities.entities;
  auto living_own = [&](const core::Entity& e) { return is_person(e) && e.alive != 0 && e.gang == g; };
  std::int64_t lieutenant = -1;
  int seen = 0;
  for (std::size_t i = 0; i < people.size() && lieutenant < 0; ++i) {
    // `seen` goes up only for living lieutenants, because the tests before it cut the expression
    // short. With `n` at 2 the first two are passed over and the third is taken.
    if (living_own(people[i]) && people[i].subtype == kLieutenant && seen++ == n)
      lieutenant = static_cast<std::int64_t>(i);
  }
  if (lieutenant < 0) return false;
  const std::uint32_t lid = core::entity_id(static_cast<std::size_t>(lieutenant));
  std::vector<std::uint64_t> cycle;
  // The lieutenant takes part in his own cycle only while he has an order, and then he comes
  // first. With no order and no living followers the cycle is empty.
  if (world->orders.current_order(static_cast<std::uint64_t>(lieutenant)) != nullptr)
    cycle.push_back(static_cast<std::uint64_t>(lieutenant));
  for (std::size_t i = 0; i < people.size(); ++i) {
    if (is_person(people[i]) && people[i].alive != 0 && people[i].commander == lid) cycle.push_back(i);
  }
  if (cycle.empty()) return false;
  std::int32_t& next = team_cycle[static_cast<std::size_t>(n)];
  // The stored place may lie past the end, after the last member or because the team shrank. With
  // three members the presses show 0, 1, 2, and the fourth finds 3 and starts again at 0.
  if (next < 0 || static_cast<std::size_t>(next) >= cycle.size()) next = 0;
  const core::Entity& member = people[cycle[static_cast<std::size_t>(next)]];
  const ScreenPoint w = iso_subcell_origin(member.x, member.y, member.sub_x, member.sub_y);
  camera.x = w.x;
  camera.y = w.y;
  if (on_person_caption)
    on_person_caption(cycle[static_cast<std::size_t>(next)]);
  else
    show_person_caption(cycle[static_cast<std::size_t>(next)]);
  ++next;
  return true;
}

// With a plan view open the press is recorded but starts no band, so dragging on the plan selects
// nobody on the street.
void StreetScreen::start_band(float x, float y) {
  band_active = !plan_view_open();
  band_moved = false;
  band_start = {x, y};
  band_end = {x, y};
}

// While the button is held this only tracks the pointer; the selecting happens in the first frame
// that finds it released after a real move. If the hold is suppressed or a plan view opens, the
// moved mark is dropped, and a release then selects nothing. Fast forward leaves the band's state
// as it stands.
void StreetScreen::band_select(const FrameContext& ctx, const platform::InputFrame& input, bool suppress) {
  if (fast_forward) return;
  // Once set, `band_moved` survives the pointer coming back to its start. Either axis will do: a
  // move of 2 pixels sideways already makes a band, one of 1 pixel does not.
  if (input.left_held && band_active && !suppress && !plan_view_open()) {
    if (std::fabs(input.mouse_x - band_start[0]) >= kBandMinMove ||
        std::fabs(input.mouse_y - band_start[1]) >= kBandMinMove)
      band_moved = true;
    band_end = {input.mouse_x, input.mouse_y};
    return;
  }
  // Has to be worked out before `band_moved` is cleared two lines down, or no band would ever
  // finish.
  const bool finish = band_moved && !input.left_held;
  band_active = band_active && input.left_held;
  band_moved = false;
  if (!finish) return;
  // Without Ctrl the band replaces the selection. With Ctrl the old one stays and the toggles
  // below work on it, so a unit that was already marked and is caught again drops out.
  if (!input.ctrl) {
    if (on_clear_captions)
      on_clear_captions();
    else
      clear_captions();
    clear_selection();
    if (on_close_order_box)
      on_close_order_box();
    else
      order_box.close();
  }
  // The band may be drawn in any direction, so its corners are sorted first.
  const float minx = std::min(band_start[0], band_end[0]);
  const float maxx = std::max(band_start[0], band_end[0]);
  const float miny = std::min(band_start[1], band_end[1]);
  const float maxy = std::max(band_start[1], band_end[1]);
  const std::int32_t g = human_gang();
  int hits = 0;
  const std::size_t n = world != nullptr ? world->entities.size() : 0;
  const std::uint8_t* hot = n > 0 ? world->entities.hot_row() : nullptr;
  for (std::size_t i = 0; i < n && hits < kBandMaxHits; ++i) {
    if (!core::EntityStore::free_person(hot[i])) continue;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!screen_box(ctx, i, x0, y0, x1, y1)) continue;
    // The whole box must lie within the band, not just touch it; only the left edge may coincide.
    // At zoom 1 a box is at least 20 wide and 48 high, so a narrower band catches nobody.
    if (!(static_cast<float>(x0) >= minx && static_cast<float>(x1) < maxx && static_cast<float>(y0) > miny &&
          static_cast<float>(y1) < maxy))
      continue;
    // Everybody the band encloses counts towards the limit of 30 and gets a caption, other gangs'
    // people too. Those with low indices come first.
    ++hits;
    if (on_person_caption)
      on_person_caption(i);
    else
      show_person_caption(i);
    const core::Entity& e = world->entities.entities[i];
    const int kind = unit_kind(i);
    // Own people of kinds 28 to 31 go on to the toggle, so one of kind 26 gets his caption but is
    // not selected. `toggle_selection` applies `is_selectable` itself.
    if (g >= 0 && e.gang == g && kind >= kLieutenant && kind <= kBoss) {
      toggle_selection(i);
      if (on_open_order_box)
        on_open_order_box(input.mouse_x, input.mouse_y);
      else
        open_order_box(ctx, input.mouse_x, input.mouse_y);
    }
  }
}

// The caption clock runs only while captions are shown, and it runs down before the band can add
// new ones. The keys come before the band as well, so captions cleared by Escape do not take those
// of a band ending in the same frame with them.
void StreetScreen::handle_selection_input(const FrameContext& ctx, const InputActions& actions,
                                          const platform::InputFrame& input, bool suppress, double dt) {
  if (!captions.empty()) {
    caption_timer -= dt;
    if (caption_timer <= 0.0) clear_captions();
  }
  for (const ActionEntry& a : actions.entries()) {
    if (a.action == kEscapeAction) {
      if (on_clear_captions)
        on_clear_captions();
      else
        clear_captions();
    } else if (a.action >= kFirstTeamAction && a.action < kFirstTeamAction + kTeamKeys &&
               (a.screens & kScreenStreet) != 0 && !plan_view_open()) {
      // Actions 54 to 61 become keys 0 to 7: action 56 asks for team 2, the third lieutenant.
      cycle_team_camera(a.action - kFirstTeamAction, *ctx.camera);
    }
  }
  band_select(ctx, input, suppress);
}

// Keys are handled first, then the pointer for whichever view is open. With the book open or no
// world it returns early and leaves the input as it came.
void StreetScreen::handle_plan_input(const FrameContext& ctx, const InputActions& actions,
                                     platform::InputFrame& input, bool book_open, bool in_game,
                                     bool window_took_click, double dt) {
  constexpr std::uint8_t kViewKey = 21;
  constexpr std::uint8_t kPlanKey = 22;
  constexpr std::uint8_t kZoomedPlanKey = 23;
  constexpr std::uint8_t kPlainPlanKey = 24;
  const int w = ctx.frame->width;
  const int h = ctx.frame->height;
  const float s = static_cast<float>(std::max(1, ui_scale));
  const bool plan_open = city_plan_view != nullptr && city_plan_view->open;
  const bool roof_open = rooftop_view != nullptr && rooftop_view->open;
  if (!book_open && in_game) {
    if (!plan_open) {
      if (actions.count(kPlanKey, kScreenStreet) > 0 && on_plan_key) on_plan_key(kPlanKey, true);
      if (actions.count(kViewKey, kScreenStreet) > 0) {
        // With the Rooftop view already open the view key acts as a pick at the view's anchor,
        // through the same hook as a click.
        if (roof_open) {
          int wx = 0, wy = 0;
          rooftop_view->anchor(w, h, s, wx, wy);
          if (on_rooftop_pick) on_rooftop_pick(wx, wy);
        } else if (on_view_key) {
          on_view_key(kViewKey, true);
        }
      }
    } else {
      if (actions.count(kZoomedPlanKey, kScreenStreet) > 0) city_plan_view->toggle_city_plan(true);
      if (actions.count(kPlainPlanKey, kScreenStreet) > 0) city_plan_view->toggle_city_plan(false);
    }
  }
  if (book_open || world == nullptr) return;
  const core::CellMap* map = world->city_map();
  // A press needs a map, which is what allows `*map` to be used under `press` below.
  const bool press = input.left_click && !window_took_click && !fast_forward && map != nullptr;
  // An open view covers the street: the street gets none of the pointer.
  auto take_pointer = [&input] {
    input.left_click = false;
    input.right_click = false;
    input.pan_x = 0.0f;
    input.pan_y = 0.0f;
    // 1 is the neutral value here, since `zoom_at` multiplies by it; a 0 would throw the zoom to
    // its lower limit.
    input.zoom = 1.0f;
  };
  // `open` is read afresh instead of using `plan_open`, because a key handled above may have
  // opened or closed a view in this very frame. The City Plan goes before the Rooftop view, as it
  // does in `draw`.
  if (city_plan_view != nullptr && city_plan_view->open) {
    if (press) {
      int wx = 0, wy = 0;
      const int hit = city_plan_view->city_plan_click(*map, input.click_x, input.click_y, s, wx, wy);
      if ((hit == kPlanClickStreetJump || hit == kPlanClickRooftopJump) && on_city_plan_pick)
        on_city_plan_pick(hit == kPlanClickRooftopJump ? 1 : 0, wx, wy);
    }
    if (map != nullptr)
      city_plan_view->update_city_plan(*map, dt, input.mouse_x, input.mouse_y, input.left_held, w, h, s,
                                       input.right_held);
    // Comes last, after the view has had its own use of the input.
    take_pointer();
  } else if (rooftop_view != nullptr && rooftop_view->open) {
    // A press on the pick list belongs to the list and must not also count as a pick on the roofs
    // beneath it.
    if (press && !rooftop_view->pick.hit(input.click_x, input.click_y, static_cast<int>(s))) {
      int wx = 0, wy = 0;
      if (rooftop_view->point(input.click_x, input.click_y, s, wx, wy) && on_rooftop_pick) on_rooftop_pick(wx, wy);
    }
    if (map != nullptr) rooftop_view->update(*map, dt, input.mouse_x, input.mouse_y, input.left_held, w, h, s);
    take_pointer();
  }
}

void StreetScreen::update_markers(const std::vector<std::uint64_t>& units, int current) {
  if (renderer == nullptr || world == nullptr) return;
  const std::vector<core::Entity>& people = world->entities.entities;
  std::vector<std::uint32_t> ids;
  for (std::uint64_t i : marked_selection()) ids.push_back(core::entity_id(i));
  // Without marked units the markers fall back to the one unit at `current`, but only if no live
  // unit remains at all. The list must not be empty, as the clamp needs an upper bound of at least
  // 0; with 3 units a `current` of 7 becomes 2.
  if (ids.empty() && first_live_unit() == -1 && !units.empty()) {
    const std::size_t at =
        static_cast<std::size_t>(std::clamp(current, 0, static_cast<int>(units.size()) - 1));
    const std::uint64_t unit = units[at];
    if (unit < people.size() && people[unit].alive != 0 && people[unit].tag != 0)
      ids.push_back(core::entity_id(unit));
  }
  renderer->set_selection(ids);

  // Men standing guard, or standing still out of any fight, show the guard
  // marker; the walk goes up, so the list comes out sorted.
  std::vector<std::uint32_t>& guards = renderer->highlighted;
  guards.clear();
  const std::int32_t g = human_gang();
  if (g >= 0) {
    for (std::size_t i = 0; i < people.size(); ++i) {
      const core::Entity& e = people[i];
      if (!is_person(e) || e.alive == 0 || e.gang != g) continue;
      const core::Order* order = world->orders.current_order(i);
      if (order == nullptr) continue;
      if (order->kind == core::order_kind::kGuardPosition ||
          (order->kind == core::order_kind::kStand && !world->orders.bouts.has_bout(i)))
        guards.push_back(core::entity_id(i));
    }
  }
  const std::array<std::uint8_t, 4> colours = gang_colour_bytes(*world);
  std::copy(colours.begin(), colours.end(), renderer->gang_colour);
}

// Applies the wheel first and the pan second, and keeps the caller's `zoom` and the camera's in
// step. A mirrored camera turns the sign of both movements.
void StreetScreen::zoom_at(const FrameContext& ctx, const platform::InputFrame& input, float& zoom,
                           bool invert_pan) {
  Camera& cam = *ctx.camera;
  const float old_zoom = zoom;
  // At a limit the new zoom equals the old one, so turning the wheel further does not shift the
  // camera.
  const float new_zoom = std::clamp(old_zoom * input.zoom, kStreetZoomMin, kStreetZoomMax);
  zoom = new_zoom;
  cam.set_zoom(new_zoom);
  const float w = static_cast<float>(ctx.frame->width);
  const float h = static_cast<float>(ctx.frame->height);
  const float m = cam.mirrored ? -1.0f : 1.0f;
  // A pointer outside the frame leaves the camera where it is, and the zoom then works about the
  // centre.
  if (new_zoom != old_zoom && old_zoom > 0.0f && input.mouse_x >= 0.0f && input.mouse_x < w &&
      input.mouse_y >= 0.0f && input.mouse_y < h) {
    // The street point under the pointer stays under it.
    const float k = 1.0f / old_zoom - 1.0f / new_zoom;
    // Take a frame 800 wide, the pointer at 600 and zoom going from 1 to 2. The point under it
    // lies 200 from the camera; `k` is 0.5, the camera moves by 100, and the remaining 100 at zoom
    // 2 is again 200 pixels.
    cam.x += (input.mouse_x - w / 2) * m * k;
    cam.y += (input.mouse_y - h / 2 - cam.y_offset) * m * k;
  }
  const float s = (invert_pan ? -1.0f : 1.0f) * m;
  // Divided by the new zoom, so that the street follows the drag on the screen: 20 pixels at zoom
  // 2 move the camera by 10.
  cam.x += input.pan_x * s / new_zoom;
  cam.y += input.pan_y * s / new_zoom;
}

void StreetScreen::clamp_camera(const FrameContext& ctx) {
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  if (map == nullptr) return;
  Camera& cam = *ctx.camera;
  const float zoom = cam.zoom > 0.0f ? cam.zoom : 1.0f;
  // The visible width in street units: a frame of 1608 at scale 1 and zoom 2 gives 800. The
  // fallback to zoom 1 above keeps this from dividing by zero.
  const int view_w = static_cast<int>(static_cast<float>(ctx.frame->width - 8 * ctx.ui_scale) / zoom);
  float x = cam.x;
  float y = cam.y;
  // The map's own size, not the default city's.
  if (game::clamp_camera(x, y, static_cast<int>(map->width_cells()), static_cast<int>(map->height_cells()), view_w)) {
    cam.x = x;
    cam.y = y;
  }
}

// An open plan view replaces the street wholly: its branch returns before the renderer, the
// captions and the order box are reached. Without a map it leaves just the cleared background.
void StreetScreen::draw(const FrameContext& ctx) {
  present::Framebuffer& fb = *ctx.frame;
  const int s = std::max(1, ctx.ui_scale);
  core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  const std::int32_t g = human_gang();
  if (plan_view_open()) {
    fb.clear(kPlanBackground);
    const std::array<std::uint8_t, 4> colours =
        world != nullptr ? gang_colour_bytes(*world) : std::array<std::uint8_t, 4>{};
    if (city_plan_view != nullptr && city_plan_view->open && map != nullptr) {
      city_plan_view->gang_colours = colours;
      city_plan_view->entities = &world->entities.entities;
      city_plan_view->gangs = &world->gangs;
      city_plan_view->draw_city_plan_overlay(fb, static_cast<float>(s), *map, g);
      return;
    }
    if (rooftop_view != nullptr && rooftop_view->open && map != nullptr) {
      PickList& pick = rooftop_view->pick;
      // The list is brought up to date before `selected()` is read, so the blocks shown match the
      // row chosen in this frame. With no such area the mask is empty.
      if (facts != nullptr) pick.update(static_cast<int>(rooftop_view->flags), *world, *facts, g, fb.height, s);
      const core::PatrolArea* area = world->find_patrol_area(pick.selected());
      rooftop_view->block_mask = area != nullptr ? PlanMask(area->blocks) : PlanMask();
      rooftop_view->gang_colours = colours;
      rooftop_view->gangs = &world->gangs;
      rooftop_view->draw_overlay(fb, static_cast<float>(s), *map, &world->entities.entities, g, world->halted == 0);
      pick.draw(fb, s);
    }
    return;
  }
  if (renderer == nullptr) {
    fb.clear(kStreetBackground);
  } else {
    if (world != nullptr) renderer->ticks = world->clock.ticks;
    renderer->draw(fb, *ctx.camera, kStreetBackground);
  }
  if (ctx.camera->mirrored && assets != nullptr) draw_frame_ornament(fb, *assets, s, 4 * s, 45 * s, fb.width);
  draw_captions(ctx);
  draw_order_box(ctx);
  // The band's outline goes over the captions and the box it reaches.
  if (band_moved && assets != nullptr && assets->palette.valid) {
    const int minx = static_cast<int>(std::min(band_start[0], band_end[0]));
    const int miny = static_cast<int>(std::min(band_start[1], band_end[1]));
    const int w = static_cast<int>(std::fabs(band_end[0] - band_start[0]));
    const int h = static_cast<int>(std::fabs(band_end[1] - band_start[1]));
    // The extra 1 takes in the pixel at the far corner: a band from 10 to 50 is 41 wide.
    fb.frame_rect(minx, miny, w + 1, h + 1, 1, assets->palette.colours[kBandOutlineEntry]);
  }
}

}  // namespace vyr::game::ui
