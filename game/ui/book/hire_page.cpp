/*
 * Runs the book's right page for two lists of people: the player's own pool and the people for
 * hire. The lists are rebuilt from the world whenever needed; the UiState holds only scroll, row,
 * sort column, tab and a wage being edited, so the selected person is worked out afresh from those
 * each time. layout() registers the buttons, whose actions change that state or send commands, and
 * draw() paints from the same state. hover() finishes buttons that act on release. A wage edit
 * must be committed before anything that decides the selection changes, which is why most actions
 * begin by clearing the selection.
 */
#include "game/ui/book/hire_page.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "app/portrait_lookup.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/book/drag_verbs.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/pay_and_names.h"
#include "game/ui/book/star_column.h"
#include "game/ui/layout_tables.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui::book {

namespace {

constexpr int kPoolKind = 5;
constexpr int kHireKind = 6;
// The right page that takes over when this one closes, by its button or for want of anyone to
// hire.
constexpr int kPreviousKind = 1;
constexpr int kRows = 4;
constexpr int kSkillColumns = 11;
// The order is the tab number: tests for tab 2 elsewhere mean the hoods' tab.
constexpr std::array<std::int32_t, 3> kTabSubtypes = {kSubtypeAccountant, kSubtypeLawyer, kSubtypeHood};
constexpr const char* kRowSheet = "LieutenantsRightScreen1.spr";

// The detail panel's rows: label y and star y, per art.
constexpr std::array<int, 11> kLabelY6 = {317, 330, 343, 356, 369, 382, 395, 408, 421, 434, 447};
constexpr std::array<int, 11> kLabelY8 = {388, 404, 421, 436, 452, 468, 485, 501, 517, 533, 549};
constexpr std::array<int, 11> kStarY6 = {312, 325, 338, 351, 365, 377, 390, 403, 416, 429, 442};
constexpr std::array<int, 11> kStarY8 = {388, 404, 420, 436, 452, 468, 484, 501, 517, 533, 549};

// Each point holds x and y for the small art, then x and y for the big art.
constexpr PagePoint kStripPoint{324, 43, 410, 51};
constexpr PagePoint kClosePoint{578, 40, 718, 48};
constexpr PagePoint kHireAllPoint{349, 402, 435, 489};
constexpr PagePoint kScrollUpPoint{584, 188, 723, 163};
constexpr PagePoint kScrollDownPoint{584, 244, 723, 232};
constexpr PagePoint kBackdropPoint{384, 312, 481, 386};

// Returns null for -1 and for indices past the end, so the result of a selection lookup can be
// passed in unchecked.
const core::Entity* person_at(const core::World& world, std::int64_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= world.entities.size()) return nullptr;
  return &world.entities.entities[static_cast<std::size_t>(index)];
}

bool hire_mode(const UiState& ui) { return ui.right_page == kHireKind; }

// Slot 0 is the pool's scroll and slot 1 the hire list's. The reference lets callers write
// straight into the state, so each list keeps its own position.
std::int32_t& list_scroll(UiState& ui) { return ui.hire_scroll[hire_mode(ui) ? 1 : 0]; }
std::int32_t& list_selected_row(UiState& ui) { return hire_mode(ui) ? ui.hire_selected_row : ui.pool_selected_row; }

// The stored scroll, less a page when it lies at or past the end, never
// below 0.
int clamp_scroll(int stored, std::size_t length) {
  // A stored 4 with only 4 people left becomes 0, the page that still has rows. An empty list
  // gives 0 - 4, raised to 0.
  int s = stored;
  if (s >= static_cast<int>(length)) s -= kRows;
  return std::max(s, 0);
}

int clamp_tab(int tab) { return std::clamp(tab, 0, 2); }

bool is_specialist(const core::Entity& e) { return e.subtype == kSubtypeAccountant || e.subtype == kSubtypeLawyer; }

// The column the hire list highlights, -1 none: specialists' tabs know
// only column 0.
int highlighted_column(const UiState& ui) {
  const int c = ui.hire_sort_column;
  if (c < 0 || c >= kSkillColumns) return -1;
  if (clamp_tab(ui.hire_tab) != 2 && c != 0) return -1;
  return c;
}

// Sorts highest first, and people with equal values keep the order they came in. Entries must be
// valid entity indices, as the comparison does not check them.
void stable_sort_by_column(const core::World& world, std::vector<std::uint64_t>& list, int column) {
  const std::vector<core::Entity>& people = world.entities.entities;
  std::stable_sort(list.begin(), list.end(), [&](std::uint64_t a, std::uint64_t b) {
    return person_stat_column(people[a], column) > person_stat_column(people[b], column);
  });
}

// 324, 43 and 410, 51 repeat kStripPoint, so the buttons must move whenever the strip does.
PagePoint column_point(int i) {
  return pp(324 + kVerbItemX6[0], 43 + kVerbItemY06[0] + i * kVerbPitch6[0], 410 + kVerbItemX8[0],
            51 + kVerbItemY08[0] + i * kVerbPitch8[0]);
}

// Slots are 27 units apart at the small art and 36 at the big: slot 4 lies at y 427 or 539.
PagePoint button_point(int slot) { return pp(568, 319 + 27 * slot, 711, 395 + 36 * slot); }
PagePoint portrait_point(int row) { return pp(383, 44 + 69 * row, 484, 56 + 86 * row); }

// These buttons arm on the press and act in hover() on release. The sack id counts only on the
// hire list; in the pool it opens its question at once.
bool press_and_release(int id, bool hire_list) {
  return id == kIdHirePromote || id == kIdHireAssign || (hire_list && id == kIdHireSack);
}

std::string dollar_text(std::int64_t value) { return "$" + std::to_string(value); }

const assets::SpriteBank* sheet(const AppAssets& assets, const char* name) {
  return interface_bank(assets.ui_640, name);
}

bool inside(const WidgetRect& r, float x, float y) { return rect_contains(x, y, r.x, r.y, r.w, r.h); }

}  // namespace

// ------------------------------------------------------------- the lists

bool is_jailed(const core::Entity& person) { return core::in_custody(person) || person.in_prison != 0; }

// Captives are recorded by entity id, so the index is converted first. Released records can still
// be in the list and do not count.
bool is_captive(const core::World& world, int person) {
  if (person < 0) return false;
  const std::uint32_t id = core::entity_id(static_cast<std::size_t>(person));
  for (const core::Captive& k : world.orders.captives)
    if (k.captive == id && k.state != core::Captive::kReleased) return true;
  return false;
}

// The range test must come first, since the checks after it index the entities directly.
bool is_free_person(const core::World& world, std::uint64_t person) {
  if (person >= world.entities.size()) return false;
  return !is_jailed(world.entities.entities[person]) && !is_captive(world, static_cast<int>(person));
}

std::vector<std::uint64_t> living_people(const core::World& world) {
  std::vector<std::uint64_t> out;
  const std::vector<core::Entity>& people = world.entities.entities;
  for (std::size_t i = 0; i < people.size(); ++i) {
    const core::Entity& e = people[i];
    // Only hoods with no commander qualify. Jailed and captive members stay in, and draw() marks
    // them instead.
    if (e.subtype == kSubtypeHood && e.commander == 0 && world.is_player_member(i)) out.push_back(i);
  }
  // The map is read only when there is someone who might manage a business.
  if (out.empty()) return out;
  const std::vector<std::uint8_t> managers = core::premises_manager_mask(world.city_map(), people.size());
  // Whoever manages a premises is taken out; the mask is indexed by person, like the list's
  // entries.
  std::erase_if(out, [&](std::uint64_t i) { return managers[i] != 0; });
  return out;
}

std::vector<std::uint64_t> HirePage::pool_list(const core::World& world, int sort_column) {
  std::vector<std::uint64_t> list = living_people(world);
  // The pool is sorted on every call, an out-of-range column being clamped, whereas the hire list
  // may stay unsorted.
  stable_sort_by_column(world, list, std::clamp(sort_column, 0, kSkillColumns - 1));
  // Cutting after the sort keeps the best people for the chosen column.
  if (list.size() > kPoolListLimit) list.resize(kPoolListLimit);
  return list;
}

std::vector<std::uint64_t> HirePage::hire_list(const core::World& world, int tab, int sort_column) {
  const int t = clamp_tab(tab);
  const std::int32_t subtype = kTabSubtypes[static_cast<std::size_t>(t)];
  std::vector<std::uint64_t> list;
  for (const std::uint64_t i : world.listed_for_hire())
    if (world.entities.entities[i].subtype == subtype) list.push_back(i);
  // A column of -1 leaves the people in listed order, which also spares a sort when layout() and
  // draw() only ask whether a tab is empty. Specialists can be sorted by column 0 alone.
  const bool sortable = sort_column >= 0 && sort_column < kSkillColumns && (t == 2 || sort_column == 0);
  if (sortable) stable_sort_by_column(world, list, sort_column);
  return list;
}

std::vector<std::uint64_t> HirePage::list_of(int right_kind, const UiState& ui, const core::World& world) {
  if (right_kind == kPoolKind) return pool_list(world, ui.pool_sort_column);
  if (right_kind == kHireKind) return hire_list(world, ui.hire_tab, ui.hire_sort_column);
  // For other page kinds there are no candidates, which the hook installed below relies on.
  return {};
}

std::vector<std::uint64_t> HirePage::candidates(const UiState& ui, const core::World& world) {
  return list_of(ui.right_page, ui, world);
}

std::int32_t HirePage::hiring_wage(const core::World& world, const core::Entity& person) {
  // The wage is asked of a copy placed in the player's gang, so the world's own record keeps its
  // gang.
  core::Entity copy = person;
  copy.gang = WorldFacts::human_gang(world);
  return copy.wage_as(copy.subtype);
}

// ------------------------------------------------------------ selection

void HirePage::cue(int c) const {
  if (ctx->cues != nullptr) ctx->cues->play_cue(c);
}

std::int64_t HirePage::selected_person() const {
  const UiState& u = ui();
  const int row = hire_mode(u) ? u.hire_selected_row : u.pool_selected_row;
  // With no row chosen the answer is known without building and sorting the list.
  if (row < 0) return -1;
  return selected_in(candidates(u, *ctx->app->world));
}

std::int64_t HirePage::selected_in(const std::vector<std::uint64_t>& list) const {
  const UiState& u = ui();
  const int row = hire_mode(u) ? u.hire_selected_row : u.pool_selected_row;
  if (row < 0) return -1;
  // The row counts from the clamped scroll. Scroll 4 and row 2 mean entry 6: present in a list of
  // 9, but in a list of 6 it is past the end and gives -1.
  const int s = clamp_scroll(u.hire_scroll[hire_mode(u) ? 1 : 0], list.size());
  const auto at = static_cast<std::size_t>(s + row);
  return at < list.size() ? static_cast<std::int64_t>(list[at]) : -1;
}

void HirePage::commit_pending() const {
  UiState& u = ui();
  // The pool member's wage changes only when the panel that showed it
  // closes; a closed panel's value is stale and never sent.
  if (!u.wage_panel_open) return;
  // The flag is cleared before any early return, so the panel closes whatever happens next and a
  // second call does nothing.
  u.wage_panel_open = false;
  // On the hire list the panel only displays a wage, so closing it sends no command.
  if (u.right_page != kPoolKind || ctx->app->commands == nullptr) return;
  // The person is looked up from the current scroll, row and sort column, so those must still be
  // the ones the panel was opened with.
  const std::int64_t person = selected_person();
  const core::Entity* e = person_at(*ctx->app->world, person);
  // A wage left as it was is not sent.
  if (e == nullptr || u.pending_wage == static_cast<std::int32_t>(e->current_wage())) return;
  MemberWageArgs args;
  args.member = static_cast<std::uint32_t>(person);
  // Clamped while still signed; a negative number cast to unsigned would become a huge wage.
  args.wage = static_cast<std::uint32_t>(std::clamp(u.pending_wage, 0, kHireWageMax));
  ctx->app->commands->set_member_wage(args);
}

void HirePage::clear_selection() const {
  // The commit must come first: once the row is -1 nobody is selected, and the edited wage would
  // be dropped.
  commit_pending();
  list_selected_row(ui()) = -1;
}

// -------------------------------------------------------------- buttons

std::vector<HireButton> HirePage::action_buttons(bool hire_list, const core::Entity& person) const {
  // Each entry is an id, a slot and the button's normal frame. On the hire list kIdHireSack sacks
  // nobody: on_button uses it to hire the person into the pool.
  if (!hire_list)
    return {{kIdHireSack, 0, 6}, {kIdHireKill, 1, 9}, {kIdHirePromote, 2, 25}, {kIdHireWage, 3, 18}, {kIdHireAssign, 4, 79}};
  if (is_specialist(person)) return {{kIdHireWage, 1, 18}, {kIdHireSack, 4, 79}};
  return {{kIdHirePromote, 0, 25}, {kIdHireWage, 1, 18}, {kIdHireAssign, 2, 79}, {kIdHireSack, 3, 22}};
}

int HirePage::button_state(int id, bool hire_list, std::int64_t person) const {
  const core::World& world = *ctx->app->world;
  if (id == kIdHireAssign) {
    // Assigning needs a leader selected in the roster with room left in his squad.
    const std::int64_t leader = selected_leader(ui());
    if (leader < 0 || gang_roster(world, static_cast<std::uint64_t>(leader)).size() >= kSquadLimit)
      return kButtonDisabled;
  }
  // Promotion is refused once the player's gang has its full number of lieutenants, on both lists.
  if (id == kIdHirePromote && count_lieutenants(world.entities, WorldFacts::human_gang(world)) >= kLieutenantLimit)
    return kButtonDisabled;
  // A jailed or captive pool member cannot be killed, promoted or assigned, but can still be
  // sacked or have his wage changed.
  if (!hire_list && (id == kIdHireKill || id == kIdHirePromote || id == kIdHireAssign)) {
    const core::Entity* e = person_at(world, person);
    if (e != nullptr && (is_jailed(*e) || is_captive(world, static_cast<int>(person)))) return kButtonDisabled;
  }
  return kButtonUsable;
}

void HirePage::hire_into_pool(int person) const {
  Commands* commands = ctx->app->commands;
  if (commands == nullptr) return;
  HireArgs args;
  args.person = static_cast<std::uint32_t>(person);
  const CmdResult r = commands->hire_to_pool(args);
  if (r.ok) {
    cue(2);
    return;
  }
  cue(1);
  // On failure the result's value is the number of the sound to play.
  if (ctx->play_sound) ctx->play_sound(r.value);
}

void HirePage::on_button(int id, std::uint64_t person, bool hire_list) const {
  UiState& u = ui();
  const core::World& world = *ctx->app->world;
  const core::Entity* e = person_at(world, static_cast<std::int64_t>(person));
  if (e == nullptr) return;

  // The button toggles the panel. Opening it first commits any other pay edit, then loads the
  // person's wage into `pending_wage`; pressing again commits and closes.
  if (id == kIdHireWage) {
    if (u.wage_panel_open) {
      commit_pending();
    } else {
      commit_pay_edit(*ctx);
      u.wage_panel_open = true;
      // Someone not yet hired has his wage worked out as if he were in the player's gang.
      const std::int32_t wage = hire_list ? hiring_wage(world, *e) : static_cast<std::int32_t>(e->current_wage());
      u.pending_wage = std::clamp(wage, 0, kHireWageMax);
    }
    cue(0);
    return;
  }

  if (!hire_list) {
    if (id == kIdHirePromote || id == kIdHireAssign) {
      // Commits an open wage edit before the verb runs. `person` was passed in, so clearing the
      // selection does not change who is promoted or assigned.
      clear_selection();
      const auto& verb = id == kIdHirePromote ? promote : assign;
      if (verb) verb(person);
      return;
    }
    // Killing and sacking go through a question, so without a dialog to ask it nothing happens.
    if ((id != kIdHireSack && id != kIdHireKill) || ctx->dialog == nullptr) return;
    const bool kill = id == kIdHireKill;
    const char* verb = kill ? "kill" : "sack";
    char text[kHireQuestionLimit + 1];
    std::string first, last;
    if (ctx->facts != nullptr && ctx->facts->person_name(person, first, last)) {
      // snprintf cuts the text to the buffer, so long names shorten the question instead of
      // overrunning it.
      std::snprintf(text, sizeof text, "Do you really want to %s \"%s\" %s?", verb, first.c_str(), last.c_str());
    } else {
      const std::string title = ctx->facts != nullptr ? ctx->facts->rank_title(person, u.roster) : std::string();
      std::snprintf(text, sizeof text, "Do you really want to %s %s?", verb, title.c_str());
    }
    DialogRequest fresh;
    fresh.open = 1;
    fresh.buttons = DialogRequest::kYesNo;
    fresh.text = text;
    // Runs only if the player answers yes. The index and the choice are held by value, and the
    // commands pointer is read again at that moment.
    fresh.on_yes = [this, person, kill] {
      if (Commands* commands = ctx->app->commands) {
        const auto member = static_cast<std::uint32_t>(person);
        if (kill) commands->kill_member({member});
        else commands->fire_member({member});
      }
      ui().pool_selected_row = -1;
      cue(0);
    };
    ctx->dialog->assign(std::move(fresh));
    cue(0);
    return;
  }

  commit_pay_edit(*ctx);
  const int candidate = static_cast<int>(person);
  if (id == kIdHirePromote) {
    if (hire_as_lieutenant) hire_as_lieutenant(candidate);
    clear_selection();
  } else if (id == kIdHireAssign) {
    // The candidate was fixed above, so clearing the row first does not affect who is hired.
    clear_selection();
    if (hire_as_member) hire_as_member(candidate);
  } else if (id == kIdHireSack) {
    clear_selection();
    const std::optional<std::string> question = replace_specialist_prompt(*ctx, candidate);
    // With no question to ask, or no dialog to ask it in, the hire goes ahead at once; otherwise
    // it waits for a yes.
    if (!question || ctx->dialog == nullptr) {
      hire_into_pool(candidate);
      return;
    }
    DialogRequest fresh;
    fresh.open = 1;
    fresh.buttons = DialogRequest::kYesNo;
    fresh.text = *question;
    fresh.on_yes = [this, candidate] { hire_into_pool(candidate); };
    ctx->dialog->assign(std::move(fresh));
    cue(0);
  }
}

// --------------------------------------------------------------- layout

void HirePage::layout(const PageSpace& ps, WidgetList& out) const {
  // Besides adding widgets, this can change the tab or close the page, and hover() calls it as
  // well as the normal layout pass.
  UiState& u = ui();
  if (u.right_page != kPoolKind && u.right_page != kHireKind) return;
  const core::World& world = *ctx->app->world;
  const AppAssets& assets = *ctx->app->assets;
  const bool hire = hire_mode(u);

  // 1. A hire tab that went empty gives way to the first one with people;
  // with none the page closes.
  std::array<bool, 3> tab_has{};
  if (hire) {
    // Asks for the lists unsorted, as only their emptiness matters here.
    for (int t = 0; t < 3; ++t) tab_has[static_cast<std::size_t>(t)] = !hire_list(world, t, -1).empty();
    if (!tab_has[static_cast<std::size_t>(clamp_tab(u.hire_tab))]) {
      // Closes the wage panel before the tab and row it belongs to change.
      commit_pending();
      u.hire_selected_row = -1;
      u.hire_scroll[1] = 0;
      const auto first = std::find(tab_has.begin(), tab_has.end(), true);
      if (first == tab_has.end()) {
        u.hire_sort_column = -1;
        if (ctx->dialog != nullptr) u.set_mode(*ctx->dialog, u.left_page, kPreviousKind, false);
        return;
      }
      // With people only in the last tab, the flags are no, no, yes, and a selection on tab 0
      // moves to 2.
      u.hire_tab = static_cast<std::int32_t>(first - tab_has.begin());
    }
  }

  // 2. The list, its clamped scroll and the selected person.
  const std::vector<std::uint64_t> list = candidates(u, world);
  // The clamped scroll is used but not stored here; draw() writes it back.
  const int s = clamp_scroll(list_scroll(u), list.size());
  const int length = static_cast<int>(list.size());
  const std::int64_t person = selected_in(list);
  const core::Entity* chosen = person_at(world, person);

  // A press-and-release button arms on the press; its real action waits
  // for the release over it.
  const auto add_action = [&](std::int32_t id, const WidgetRect& r, std::function<void()> action, bool latch) {
    if (!latch) {
      out.add(id, r, std::move(action));
      return;
    }
    Widget& w = out.add(id, r, [this, id] {
      cue(0);
      ui().armed_widget = id;
    });
    w.on_release = std::move(action);
  };

  // 3. The wage panel's buttons and plate.
  if (!hire && u.wage_panel_open && chosen != nullptr) {
    const auto step = [this](std::int32_t id) {
      UiState& s2 = ui();
      // The arrows change only `pending_wage`, kept within 0..kHireWageMax; the command goes out
      // when the panel closes.
      s2.pending_wage = id == kIdWageUp ? std::min(s2.pending_wage + 1, kHireWageMax) : std::max(s2.pending_wage - 1, 0);
      begin_value_drag(s2, id, true);
    };
    out.add(kIdWageUp, box_at(ps, pp(kBMoneyBtnL[0]), 24, 24, 30, 30), [step] { step(kIdWageUp); });
    out.add(kIdWageDown, box_at(ps, pp(kBMoneyBtnR[0]), 24, 24, 30, 30), [step] { step(kIdWageDown); });
    out.add(kIdWagePlate, box_at(ps, pp(kBMoneyPlate[0]), 130, 132, 162.5f, 165), nullptr);
  }

  // 4. Column buttons (pool) or tab buttons (hire).
  const int buttons = hire ? 3 : kSkillColumns;
  for (int i = 0; i < buttons; ++i) {
    // An empty tab gets no hit area, and draw() shows it with a different frame.
    if (hire && !tab_has[static_cast<std::size_t>(i)]) continue;
    const WidgetRect r =
        column_hit_box(assets, ps, kRightSheet, kStripPoint, hire ? 107 : 66, hire ? 108 : 67, column_point(i));
    out.add(kIdHireColumn0 + i, r, [this, i, hire] {
      cue(0);
      UiState& s2 = ui();
      std::int32_t& current = hire ? s2.hire_tab : s2.pool_sort_column;
      // Pressing the current tab or column only sounds the cue, leaving selection and scroll
      // alone.
      if (i == current) return;
      // Must run while the old column and scroll are still in place. Committing looks the person
      // up through them, so changing either first could send the wage to somebody else.
      clear_selection();
      list_scroll(s2) = 0;
      current = i;
    });
  }

  // 5. Close.
  out.add(kIdHireClose, box_at(ps, kClosePoint, 22, 21, 27.5f, 26.25f), [this] {
    clear_selection();
    UiState& s2 = ui();
    s2.hire_sort_column = -1;
    if (ctx->dialog != nullptr) s2.set_mode(*ctx->dialog, s2.left_page, kPreviousKind, false);
    cue(0);
  });

  // 6. The hire list's skill rows re-sort the list and follow the person.
  if (hire && chosen != nullptr) {
    const bool single = is_specialist(*chosen);
    for (int j = 0; j < (single ? 1 : kSkillColumns); ++j) {
      // A specialist has one skill, column 0, shown on the panel's last row; draw() uses the same
      // row.
      const auto row = static_cast<std::size_t>(single ? 10 : j);
      const PagePoint at = pp(396, kStarY6[row], 494, kStarY8[row]);
      out.add(kIdSkillRow0 + j, box_at(ps, at, 170, 13, 216, 16), [this, j, person] {
        UiState& s2 = ui();
        // Pressing the same skill again switches sorting off and returns to the listed order.
        s2.hire_sort_column = s2.hire_sort_column == j ? -1 : j;
        const std::vector<std::uint64_t> now = candidates(s2, *ctx->app->world);
        // After the re-sort the old row may hold someone else, so the person captured at layout
        // time is searched for in the new order.
        const auto found = std::find(now.begin(), now.end(), static_cast<std::uint64_t>(person));
        if (found != now.end()) {
          const auto d = static_cast<std::int32_t>(found - now.begin());
          // Goes to the person's page and row: position 6 gives scroll 6 / 4 * 4 = 4 and row 2.
          s2.hire_scroll[1] = d / kRows * kRows;
          s2.hire_selected_row = d % kRows;
        }
        cue(0);
      });
    }
  }

  // 7. The selected person's action buttons that can act.
  if (chosen != nullptr) {
    for (const HireButton& b : action_buttons(hire, *chosen)) {
      // A disabled button has no hit area, so a press cannot reach its action.
      if (button_state(b.id, hire, person) == kButtonDisabled) continue;
      const auto who = static_cast<std::uint64_t>(person);
      // The id is copied into the action because `b` belongs to a temporary list that is gone
      // after the loop.
      add_action(b.id, box_at(ps, button_point(b.slot), 24, 24, 30, 30),
                 [this, id = b.id, who, hire] { on_button(id, who, hire); }, press_and_release(b.id, hire));
    }
  }

  // 8. Hire every listed hood.
  const assets::SpriteBank* right640 = sheet(assets, kRightSheet);
  // Frame 125 gives the button its size, so the bank must hold at least 126 frames.
  if (hire && clamp_tab(u.hire_tab) == 2 && right640 != nullptr && right640->size() >= 126) {
    const assets::Sprite& f = (*right640)[125];
    const auto w = static_cast<float>(f.w);
    const auto h = static_cast<float>(f.h);
    add_action(kIdHireAll, box_at(ps, kHireAllPoint, w, h, w * 1.25f, h * 1.25f), [this] {
      // Pending pay edits are settled before the hiring changes who is listed.
      commit_pay_edit(*ctx);
      clear_selection();
      Commands* commands = ctx->app->commands;
      if (commands == nullptr) return;
      const CmdResult r = commands->hire_all_listed({});
      if (r.ok) {
        cue(2);
        return;
      }
      cue(1);
      if (ctx->play_sound) ctx->play_sound(r.value);
    }, true);
  }

  // 9. Scrolling by a page.
  if (s > 0) {
    add_action(kIdHireScrollUp, box_at(ps, kScrollUpPoint, 27, 46, 33.75f, 57.5f), [this, s] {
      clear_selection();
      // A page back from scroll 2 would be -2, so it stops at 0.
      list_scroll(ui()) = std::max(s - kRows, 0);
      cue(0);
    }, true);
  }
  // Scrolling down is offered only when someone lies beyond the four visible rows.
  if (length - s > kRows) {
    add_action(kIdHireScrollDown, box_at(ps, kScrollDownPoint, 27, 46, 33.75f, 57.5f), [this, s, length, hire] {
      clear_selection();
      int next = s + kRows;
      // The hire list pulls its last page back so it stays full: with 6 people, scrolling from 0
      // goes to 2 and shows entries 2..5. The pool steps on to 4 and shows two.
      if (hire && s + 2 * kRows > length) next = std::max(length - kRows, 0);
      list_scroll(ui()) = next;
      cue(0);
    }, true);
  }

  // 10. The rows' portraits select.
  for (int j = 0; j < kRows && s + j < length; ++j) {
    out.add(kIdHireRow0 + j, box_at(ps, portrait_point(j), 64, 64, 80, 80), [this, j] {
      // Commits the previous person's wage and closes the panel before the new row is stored.
      clear_selection();
      list_selected_row(ui()) = j;
      cue(0);
    });
  }
}

void HirePage::hover(const PageSpace& space, float x, float y, bool held) const {
  UiState& u = ui();
  // Nothing is armed for most pointer moves, and this avoids rebuilding the layout for them.
  if (u.armed_widget == 0) return;
  // A press does not survive the book closing or the right page changing to another kind.
  if (!u.book_open || (u.right_page != kPoolKind && u.right_page != kHireKind)) {
    u.armed_widget = 0;
    return;
  }
  WidgetList list;
  // The widgets are rebuilt from the present state, so the release action matches what the page
  // now holds and a button that has since become disabled is not found.
  layout(space, list);
  const Widget* w = list.hit(x, y);
  // Sliding off the button cancels the press; moving back does not arm it again.
  if (w == nullptr || w->id != u.armed_widget) {
    u.armed_widget = 0;
    return;
  }
  if (held) return;
  // Disarmed before acting, so one release runs the action once.
  u.armed_widget = 0;
  if (w->on_release) {
    const std::function<void()> action = w->on_release;
    action();
  }
}

// -------------------------------------------------------------- drawing

void HirePage::draw(const PageDraw& pd, DrawPart part, float px, float py) const {
  if (part == DrawPart::kPage) draw(pd, px, py);
}

// Paints the page from back to front. It also tidies the UiState, storing the clamped scroll and
// dropping a selection that no longer exists.
void HirePage::draw(const PageDraw& pd, float px, float py) const {
  UiState& u = ui();
  if (u.right_page != kPoolKind && u.right_page != kHireKind) return;
  const core::World& world = *ctx->app->world;
  const AppAssets& assets = pd.assets;
  const PageSpace& ps = pd.space;
  const bool hire = hire_mode(u);
  const bool big = ps.hires != 0;
  const std::uint32_t normal = ctx->colours[0];
  const std::uint32_t highlight = ctx->colours[1];
  const assets::SpriteBank* right = sheet(assets, kRightSheet);
  const assets::SpriteBank* rows = sheet(assets, kRowSheet);
  const assets::SpriteBank* left = sheet(assets, kLeftSheet);
  const assets::SpriteBank* left1 = sheet(assets, kLeftSheet1);
  const assets::SpriteBank* money = sheet(assets, kMoneySheet);
  const assets::SpriteBank* arrows = sheet(assets, kResourcesSheet);

  // 1. The scroll and the selection as the list now stands.
  const std::vector<std::uint64_t> list = candidates(u, world);
  const int s = clamp_scroll(list_scroll(u), list.size());
  list_scroll(u) = s;
  std::int32_t& selected_row = list_selected_row(u);
  if (selected_row >= 0 && static_cast<std::size_t>(s + selected_row) >= list.size()) {
    selected_row = -1;
    // The panel is closed directly instead of through commit_pending, as the row no longer points
    // at anyone to receive the wage.
    u.wage_panel_open = false;
  }

  // 2. The header strip and its buttons.
  draw_frame_at_point(pd, right, hire ? 107 : 66, kStripPoint);
  for (int i = 0; i < (hire ? 3 : kSkillColumns); ++i) {
    // Empty tabs use frames 111..113 and the current tab 108..110; in the pool the sorted column
    // uses 67 onward. The others are left as the strip shows them.
    if (hire && hire_list(world, i, -1).empty()) draw_frame_at_xy(pd, right, 111 + i, column_point(i));
    else if (i == (hire ? clamp_tab(u.hire_tab) : u.pool_sort_column))
      draw_frame_at_xy(pd, right, (hire ? 108 : 67) + i, column_point(i));
  }

  // 3. The column the stars show.
  const int column = hire ? highlighted_column(u) : std::clamp(u.pool_sort_column, 0, kSkillColumns - 1);

  // 4. The rows.
  const std::vector<core::Entity>& people = world.entities.entities;
  for (int r = 0; r < kRows && static_cast<std::size_t>(s + r) < list.size(); ++r) {
    const std::uint64_t p = list[static_cast<std::size_t>(s + r)];
    const core::Entity& e = people[p];
    const bool jailed = is_jailed(e);
    const bool captive = !hire && is_captive(world, static_cast<int>(p));
    draw_frame_at_xy(pd, rows, 4, pp(387, 49 + 69 * r, 480, 59 + 86 * r));
    const PagePoint face = portrait_point(r);
    // A captive's portrait is replaced by frame 29, while a jailed member keeps his with frame 28
    // drawn over it.
    if (captive) {
      draw_frame_at_xy(pd, left, 29, face);
    } else {
      const assets::Sprite* picture = sprite_by_key(u.portraits, assets, world, p);
      if (picture != nullptr && picture->w > 0) {
        const WidgetRect box = box_at(ps, face, 64, 64, 80, 80);
        pd.fb.blit_stretched(*picture, box.x, box.y, box.w, box.h);
      }
      if (!hire && jailed) draw_frame_at_xy(pd, left, 28, face);
    }
    if (hire || !(jailed || captive)) draw_frame_at_xy(pd, left1, 23, pp(379, 40 + 69 * r, 479, 52 + 86 * r));
    if (r == selected_row) draw_frame_at_xy(pd, left1, 55, pp(382, 39 + 69 * r, 479, 51 + 86 * r));

    // A pool member's text is highlighted when he is paid over 20 below what he expects: expecting
    // 100, a wage of 79 is highlighted and 80 is not.
    const std::uint32_t ink = !hire && e.current_wage() + 20 < e.expected_wage ? highlight : normal;
    std::string first, nick, last;
    if (ctx->facts != nullptr && ctx->facts->person_full_name(p, first, nick, last)) {
      if (!first.empty()) pd.text(pp(460, 58 + 69 * r, 569, 69 + 86 * r), first, ink);
      std::string nickname_line;
      // The extra leading character goes before the nickname, and the line is drawn for a wanted
      // member even if he has none.
      if (!hire && e.wanted != 0 && !jailed) nickname_line += '\x8D';
      if (!nick.empty()) nickname_line += "`" + nick + "'";
      if (!nickname_line.empty()) pd.text(pp(460, 73 + 69 * r, 569, 88 + 86 * r), nickname_line, ink);
      pd.text(pp(460, 89 + 69 * r, 569, 108 + 86 * r), last, ink);
    } else if (ctx->facts != nullptr) {
      // Someone without a name shows his rank title on the line meant for the last name.
      pd.text(pp(460, 89 + 69 * r, 569, 108 + 86 * r), ctx->facts->rank_title(p, u.roster), ink);
    }
    if (column >= 0)
      draw_stars(pd, left1, 3, 4, person_half_stars(e, column), pp(455, 40 + 69 * r, 567, 52 + 86 * r), 16, 19);
    draw_frame_at_xy(pd, left1, 63, pp(540, 70 + 69 * r, 669, 88 + 86 * r));
    if (hire) {
      pd.text(pp(545, 89 + 69 * r, 676, 106 + 86 * r), dollar_text(hiring_wage(world, e)), ink);
    } else {
      // The pool shows two amounts, the expected wage above the current one; the hire list shows
      // only what hiring would cost.
      pd.text(pp(545, 74 + 69 * r, 676, 87 + 86 * r), dollar_text(e.expected_wage), ink);
      pd.text(pp(545, 89 + 69 * r, 676, 106 + 86 * r), dollar_text(e.current_wage()), ink);
    }
  }

  // 5. Close, hire-all and the arrows.
  draw_frame_at_xy(pd, left, 62, kClosePoint);
  // Both the normal frame 125 and the armed frame 126 may be drawn, hence at least 127 frames.
  if (hire && clamp_tab(u.hire_tab) == 2 && right != nullptr && right->size() >= 127)
    draw_frame_at_xy(pd, right, u.armed_widget == kIdHireAll ? 126 : 125, kHireAllPoint);
  if (s > 0) draw_frame_at_point(pd, arrows, u.armed_widget == kIdHireScrollUp ? 8 : 7, kScrollUpPoint);
  if (static_cast<int>(list.size()) - s > kRows)
    draw_frame_at_point(pd, arrows, u.armed_widget == kIdHireScrollDown ? 11 : 10, kScrollDownPoint);

  // 6. The detail backdrop.
  if (!hire || !list.empty()) draw_frame_at_xy(pd, left1, 53, kBackdropPoint);

  // 7. The selected person's skills, 8. his buttons.
  const std::int64_t person = selected_row >= 0 ? static_cast<std::int64_t>(list[static_cast<std::size_t>(s + selected_row)]) : -1;
  // The entry exists, because a row past the end was reset to -1 at the start of this method.
  if (person >= 0) {
    const core::Entity& e = people[static_cast<std::size_t>(person)];
    const bool single = hire && is_specialist(e);
    for (int j = 0; j < (single ? 1 : kSkillColumns); ++j) {
      const auto row = static_cast<std::size_t>(single ? 10 : j);
      pd.text(pp(396, kLabelY6[row], 494, kLabelY8[row]), kSkillLabels[static_cast<std::size_t>(j)],
              hire && j == column ? highlight : normal);
      draw_stars(pd, left1, 3, 4, person_half_stars(e, j), pp(496, kStarY6[row], 615, kStarY8[row]), 14, 19);
    }
    for (const HireButton& b : action_buttons(hire, e)) {
      const PagePoint at = button_point(b.slot);
      int frame = b.frame;
      if (button_state(b.id, hire, person) == kButtonDisabled) {
        // The small art has a disabled picture two frames after each normal one; the big art uses
        // frame 111 for them all.
        frame = big ? 111 : b.frame + 2;
      } else if (u.armed_widget == b.id) {
        frame = b.frame + 1;
      } else if (!press_and_release(b.id, hire)) {
        // Buttons that act on the press light up while the left button is held over the same box
        // layout() gave them, and the wage button stays lit as long as its panel is open.
        const bool over = u.left_held && inside(box_at(ps, at, 24, 24, 30, 30), px, py);
        if (over || (b.id == kIdHireWage && u.wage_panel_open)) frame = b.frame + 1;
      }
      draw_frame_at_xy(pd, left, frame, at);
    }
  }

  // 9. The wage panel.
  if (u.wage_panel_open) {
    draw_frame_at_xy(pd, left, 97, pp(kBMoneyPlate[0]));
    const bool repeat = u.pay_hire_mode;
    draw_frame_at_xy(pd, left, repeat && u.pay_held_id == kIdWageUp ? 32 : 31, pp(kBMoneyBtnL[0]));
    draw_frame_at_xy(pd, left, repeat && u.pay_held_id == kIdWageDown ? 34 : 33, pp(kBMoneyBtnR[0]));
    const WidgetRect tally = box_at(ps, pp(kBMoneyTally[0]), 84, 19, 105, 23.75f);
    PageDraw::number(pd.fb, PageDraw::alt_bank(assets, big, left1), 5, tally.x, tally.y, tally.w, tally.h,
                     u.pending_wage, true, ps.scale);
    draw_frame_at_xy(pd, money, 0, pp(kBMoneyBills[0]));
    const std::int32_t g = WorldFacts::human_gang(world);
    // The cash is left out when there is no valid player gang to read it from.
    if (g >= 0 && static_cast<std::size_t>(g) < world.gangs.size()) {
      const WidgetRect cash = box_at(ps, pp(kBMoneyCash[0]), 85, 21, 106.25f, 26.25f);
      PageDraw::number(pd.fb, PageDraw::alt_bank(assets, big, money), 1, cash.x, cash.y, cash.w, cash.h,
                       world.gangs[static_cast<std::size_t>(g)].cash, true, ps.scale);
    }
  }
}

// ------------------------------------------------------------- wiring

HirePage& install_hire_page(BookScreen& book) {
  auto owned = std::make_unique<HirePage>(&book.context());
  // Taken before ownership moves to the book; the reference returned is good only while the book
  // keeps the page.
  HirePage& page = *owned;
  book.install(PageSlot::kHire, std::move(owned));
  // The hooks keep a pointer to the book's context and read the UI and world through it on each
  // call, so they follow later changes.
  const BookContext* ctx = &book.context();
  book.hooks.hire_candidates = [ctx](int right_kind) {
    return HirePage::list_of(right_kind, *ctx->ui, *ctx->app->world);
  };
  book.hooks.is_free_person = [ctx](std::uint64_t person) { return is_free_person(*ctx->app->world, person); };
  // The previous pointer handler is saved and run first, because assigning the hook would
  // otherwise disconnect the pages installed before this one.
  std::function<void(const PageSpace&, float, float, bool)> before = std::move(book.hooks.pointer_pages);
  book.hooks.pointer_pages = [&page, before = std::move(before)](const PageSpace& space, float x, float y, bool held) {
    if (before) before(space, x, y, held);
    page.hover(space, x, y, held);
  };
  return page;
}

}  // namespace vyr::game::ui::book
