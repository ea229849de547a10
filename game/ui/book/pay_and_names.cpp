// The pay editor, the specialists' pay clip and the team-name editor.
#include "game/ui/book/pay_and_names.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/world/entity.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/order_composer.h"

namespace vyr::game::ui::book {
namespace {

constexpr std::int32_t kLeftGang = 3;
constexpr std::int32_t kLeftAccountant = 7;
constexpr std::int32_t kLeftLawyer = 8;
constexpr std::uint16_t kNoNameLength = 7;  // "No name"

// Turns a signed entity index into a pointer, or null when it is negative or past the end of the
// list, so the editors' marker for no subject, -1, can be passed straight in. The category is not
// checked here; living_person does that and accepts null.
const core::Entity* person_at(const core::World& world, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= world.entities.size()) return nullptr;
  return &world.entities.entities[static_cast<std::size_t>(index)];
}

bool living_person(const core::Entity* e) { return e != nullptr && e->category == core::kCategoryPerson && e->alive != 0; }

// Drops the subject and the modes but leaves pay_value alone, because commit_pay_edit reads that
// value after calling this.
void close_pay_edit(UiState& ui) {
  ui.pay_entity = -1;
  ui.pay_member_mode = false;
  ui.pay_clip_mode = kPaySourceMember;
}

// The gang page's unit while the book shows it with units listed.
std::int64_t gang_page_unit(const UiState& ui) {
  // An empty roster gives -1 before selected_leader is asked. Both watch functions read -1 as
  // nobody on screen.
  if (!ui.book_open || ui.left_page != kLeftGang || ui.roster.empty()) return -1;
  return selected_leader(ui);
}

// Restarts the blink from now: with the book clock at 2000 ms the next blink time becomes 2500.
void caret_solid(UiState& ui) {
  ui.caret_visible = true;
  ui.caret_blink_at = ui.book_clock_ms + kCaretSolidMs;
}

// Ends the typing only. rename_entity and rename_text stay, so after Enter the name is still
// waiting and team_name_watch sends it once the page moves to another subject.
void stop_naming(UiState& ui) {
  ui.rename_active = false;
  ui.team_name_editing = false;
}

}  // namespace

std::int32_t current_pay(const core::Entity& person) {
  // A boss or a gang's person shows his wage even when it is 0; anyone else shows the expected
  // wage until a wage is set. So a gang member on 0 opens at 0, an outsider with wage 0 and
  // expected wage 120 opens at 120, and a wage of 1500 is cut to 999.
  const bool on_payroll = person.subtype == kSubtypeBoss || (person.gang >= 0 && person.category == core::kCategoryPerson);
  const std::int32_t pay = on_payroll || person.wage != 0 ? person.wage : person.expected_wage;
  return std::min(pay, kPayMax);
}

void begin_pay_edit(const BookContext& ctx, std::uint64_t entity, bool member_mode) {
  UiState& ui = *ctx.ui;
  const core::Entity* person = person_at(*ctx.app->world, static_cast<std::int64_t>(entity));
  if (person == nullptr) return;
  ui.pay_entity = static_cast<std::int64_t>(entity);
  ui.pay_member_mode = member_mode;
  ui.pay_clip_mode = kPaySourceMember;
  ui.pay_value = current_pay(*person);
}

void commit_pay_edit(const BookContext& ctx) {
  UiState& ui = *ctx.ui;
  if (ui.pay_entity == -1) return;
  // The subject is copied first because closing resets pay_entity to -1. Closing comes before the
  // checks, so a dead subject or a refused command still ends the edit and pay_edit_watch does not
  // send it again next frame.
  const std::int64_t subject = ui.pay_entity;
  close_pay_edit(ui);
  if (!living_person(person_at(*ctx.app->world, subject)) || ctx.app->commands == nullptr) return;
  MemberWageArgs args;
  args.member = static_cast<std::uint32_t>(subject);
  args.wage = static_cast<std::uint32_t>(std::clamp(ui.pay_value, 0, kPayMax));
  const CmdResult r = ctx.app->commands->set_member_wage(args);
  if (!r.ok) return;
  char line[48];
  std::snprintf(line, sizeof line, "Pay set to $%u/wk.", static_cast<unsigned>(r.index));
  ui.status = line;
}

std::optional<std::uint64_t> specialist_for_clip(const BookContext& ctx, std::int32_t source) {
  const UiState& ui = *ctx.ui;
  // A drag counts as leaving the page, so pay_edit_watch commits an open clip as soon as something
  // is dragged.
  if (!ui.book_open || ui.drag_on != 0) return std::nullopt;
  // The accountant needs page 7 and the lawyer page 8. Any other source, the gang page's 0
  // included, falls into the second arm and gives nothing.
  if (source == kPaySourceAccountant ? ui.left_page != kLeftAccountant
                                     : source != kPaySourceLawyer || ui.left_page != kLeftLawyer)
    return std::nullopt;
  const core::World& world = *ctx.app->world;
  const std::int32_t g = WorldFacts::human_gang(world);
  if (g < 0 || static_cast<std::size_t>(g) >= world.gangs.size()) return std::nullopt;
  const core::GangRecord& gang = world.gangs[static_cast<std::size_t>(g)];
  const std::uint32_t id = source == kPaySourceAccountant ? gang.accountant_id : gang.lawyer_id;
  if (id == 0) return std::nullopt;
  const auto index = static_cast<std::int64_t>(core::entity_index(id));
  if (!living_person(person_at(world, index))) return std::nullopt;
  return static_cast<std::uint64_t>(index);
}

void toggle_pay_edit(const BookContext& ctx, std::int32_t source) {
  UiState& ui = *ctx.ui;
  // A second click on the same clip commits and closes it. Otherwise whatever edit is open, a
  // member's included, is committed first: the state holds one edit, and begin_pay_edit would
  // overwrite its value unsent.
  if (ui.pay_entity != -1 && ui.pay_clip_mode == source) {
    commit_pay_edit(ctx);
    return;
  }
  commit_pay_edit(ctx);
  const std::optional<std::uint64_t> who = specialist_for_clip(ctx, source);
  if (!who) return;
  begin_pay_edit(ctx, *who, false);
  // Set after begin_pay_edit, which resets the source to the gang page's member. In the other
  // order the clip would not appear, as its layout and drawing skip that source.
  ui.pay_clip_mode = source;
}

void pay_edit_watch(const BookContext& ctx) {
  UiState& ui = *ctx.ui;
  if (ui.pay_entity == -1) return;
  const core::World& world = *ctx.app->world;
  // The entity the screen still supports editing. It stays -1 when the page or the specialist is
  // gone, and since the open subject is not -1 here, the mismatch commits below: with 41 being
  // edited and the page turned, 41 differs from -1 and its pay is sent.
  std::int64_t expected = -1;
  if (ui.pay_clip_mode == kPaySourceAccountant || ui.pay_clip_mode == kPaySourceLawyer) {
    if (const auto who = specialist_for_clip(ctx, ui.pay_clip_mode)) expected = static_cast<std::int64_t>(*who);
  } else {
    const std::int64_t unit = ui.drag_on == 0 ? gang_page_unit(ui) : -1;
    if (living_person(person_at(world, unit))) {
      expected = unit;
      if (ui.pay_member_mode) {
        // In member mode the edit lasts only while the squad list is visible: a man picked, orders
        // closed, the list not collapsed and no report section open.
        const bool squad_shown =
            ui.squad_pick != -1 && !ui.orders_open && !ui.squad_collapsed && ui.report_section < 0;
        expected = squad_shown ? roster_contains(world, static_cast<std::uint64_t>(unit), ui.squad_pick) : -1;
      }
    }
  }
  // A dialog that opens commits the edit too, even with its subject still on screen.
  const bool dialog_pending = ctx.dialog != nullptr && ctx.dialog->open != 0;
  if (expected != ui.pay_entity || dialog_pending) commit_pay_edit(ctx);
}

void spec_clip_layout(const BookContext& ctx, const PageSpace& space, WidgetList& out) {
  UiState& ui = *ctx.ui;
  if (ui.pay_entity == -1 || ui.pay_clip_mode == kPaySourceMember) return;
  const AppAssets& assets = *ctx.app->assets;
  const assets::SpriteBank* left = interface_bank(assets.ui_640, kLeftSheet);
  // The handlers keep a plain pointer to the UI state, so that state has to outlive the widget
  // list. Frames 31 and 33, the unpressed buttons, size the click areas at the points where
  // draw_pay_clip paints them.
  UiState* u = &ui;
  out.add(kPayClipPlus, frame_rect_at(assets, space, left, pp(342, 403, 428, 504), 31),
          [u] { press_pay_button(*u, kPayClipPlus); });
  out.add(kPayClipMinus, frame_rect_at(assets, space, left, pp(450, 403, 565, 504), 33),
          [u] { press_pay_button(*u, kPayClipMinus); });
}

void draw_pay_clip(const BookContext& ctx, const PageDraw& pd) {
  const UiState& ui = *ctx.ui;
  if (ui.pay_entity == -1 || ui.pay_clip_mode == kPaySourceMember) return;
  const core::World& world = *ctx.app->world;
  const std::int32_t g = WorldFacts::human_gang(world);
  if (g < 0 || static_cast<std::size_t>(g) >= world.gangs.size()) return;
  const PageSpace& ps = pd.space;
  const AppAssets& as = pd.assets;
  const bool big = ps.hires != 0;
  const assets::SpriteBank* left = interface_bank(as.ui_640, kLeftSheet);
  const assets::SpriteBank* left1 = interface_bank(as.ui_640, kLeftSheet1);
  const assets::SpriteBank* money = interface_bank(as.ui_640, kMoneySheet);
  // The hire page's holds use the same held fields, so they are ruled out here and the pressed
  // frames 32 and 34 show only for this clip.
  const bool held = ui.left_held && !ui.pay_hire_mode;
  draw_frame_at_point(pd, left, 97, pp(342, 344, 428, 430));
  draw_frame_at_point(pd, left, held && ui.pay_held_id == kPayClipPlus ? 32 : 31, pp(342, 403, 428, 504));
  draw_frame_at_point(pd, left, held && ui.pay_held_id == kPayClipMinus ? 34 : 33, pp(450, 403, 565, 504));
  const WidgetRect pay = box_at(ps, pp(365, 404, 456, 506), 84.0f, 19.0f, 105.0f, 23.0f);
  PageDraw::number(pd.fb, PageDraw::alt_bank(as, big, left1), 5, pay.x, pay.y, pay.w, pay.h, ui.pay_value, false,
                   ps.scale);
  draw_frame_at_point(pd, money, 0, pp(361, 377, 445, 473));
  const float cash_h = ui.pay_clip_mode == kPaySourceLawyer ? 23.0f : 28.0f;
  const WidgetRect box = box_at(ps, pp(365, 432, 457, 540), 85.0f, 21.0f, 105.0f, cash_h);
  // Cash may be negative: the number is drawn from its absolute value with the sign passed apart,
  // so -250 goes in as 250 and true.
  const std::int64_t cash = world.gangs[static_cast<std::size_t>(g)].cash;
  PageDraw::number(pd.fb, PageDraw::alt_bank(as, big, money), 1, box.x, box.y, box.w, box.h, std::abs(cash), cash < 0,
                   ps.scale);
}

std::uint32_t begin_value_drag(UiState& ui, std::int32_t widget, bool hire_mode) {
  ui.pay_held_since = ui.book_clock_ms;
  ui.pay_held_id = widget;
  ui.pay_hire_mode = hire_mode;
  ui.pay_repeating = false;
  return ui.book_clock_ms;
}

// ------------------------------------------------------------- team names

std::size_t team_name_limit(bool hires) { return hires ? kTeamNameMax800 : kTeamNameMax640; }

void team_name_watch(const BookContext& ctx, bool hires) {
  UiState& ui = *ctx.ui;
  const core::World& world = *ctx.app->world;
  std::int64_t subject = gang_page_unit(ui);
  const core::Entity* e = person_at(world, subject);
  // Anyone but a living lieutenant counts as no subject. Past this point a subject other than -1
  // means e is not null, which the read of team_name below relies on.
  if (!living_person(e) || e->subtype != kSubtypeLieutenant) subject = -1;
  if (subject == ui.rename_entity) return;
  // The name typed for the one left is sent as it stands, "No name" too.
  if (ui.rename_entity != -1 && ctx.app->commands != nullptr) {
    TeamNameArgs args;
    args.lieutenant = static_cast<std::uint32_t>(ui.rename_entity);
    args.name = ui.rename_text;
    ctx.app->commands->rename_team(args);
  }
  // Replaced only now, because the command above needs the old subject and the old text.
  ui.rename_entity = subject;
  stop_naming(ui);
  ui.rename_text.clear();
  if (subject != -1) {
    ui.rename_text = e->team_name.empty() ? std::string("No name", kNoNameLength) : e->team_name;
    if (ui.rename_text.size() > team_name_limit(hires)) ui.rename_text.resize(team_name_limit(hires));
  }
  ui.rename_caret = ui.rename_text.size();
}

void team_name_click(const BookContext& ctx, float x, float font_scale, bool hires) {
  UiState& ui = *ctx.ui;
  if (ui.rename_entity == -1) return;
  ui.rename_active = true;
  ui.team_name_editing = true;
  caret_solid(ui);
  const AppAssets* assets = ctx.app->assets;
  const present::Font* font = assets != nullptr && assets->text_font && assets->text_font->valid ? &*assets->text_font : nullptr;
  const std::size_t length = ui.rename_text.size();
  if (font == nullptr || x < 0.0f) {
    ui.rename_caret = length;
    return;
  }
  std::string padded = ui.rename_text;
  if (padded.size() < team_name_limit(hires)) padded.resize(team_name_limit(hires), ' ');
  // Finds the shortest prefix at least x wide. With characters 8 pixels wide, x = 20 passes the
  // widths 0, 8 and 16 and stops at n = 3. Steps that ran into the padding are cut back to the end
  // of the text.
  std::size_t n = 0;
  while (n < padded.size() && static_cast<float>(font->width_scaled(std::string_view(padded).substr(0, n), font_scale)) < x)
    ++n;
  ui.rename_caret = std::min(n, length);
}

void team_name_type(UiState& ui, std::string_view text, bool hires) {
  if (!ui.rename_active || ui.rename_entity == -1) return;
  filter_team_name_text(ui, text, team_name_limit(hires));
  caret_solid(ui);
}

void team_name_key(UiState& ui, int key, bool hires) {
  if (!ui.rename_active) return;
  std::size_t& caret = ui.rename_caret;
  // Right and End stop at the text's end or the limit, whichever is lower. A key outside 0 to 4
  // returns early and does not restart the blink.
  const std::size_t end = std::min(ui.rename_text.size(), team_name_limit(hires));
  caret = std::min(caret, ui.rename_text.size());
  switch (key) {
    case 0: caret -= caret > 0 ? 1 : 0; break;
    case 1: caret += caret < end ? 1 : 0; break;
    case 2: caret = 0; break;
    case 3: caret = end; break;
    case 4:
      if (caret < ui.rename_text.size()) ui.rename_text.erase(caret, 1);
      break;
    default: return;
  }
  caret_solid(ui);
}

void team_name_backspace(UiState& ui) {
  if (!ui.rename_active) return;
  ui.rename_caret = std::min(ui.rename_caret, ui.rename_text.size());
  // The caret moves back first and the character now under it goes: "abc" with the caret at 2
  // becomes "ac" with the caret at 1.
  if (ui.rename_caret > 0) ui.rename_text.erase(--ui.rename_caret, 1);
  caret_solid(ui);
}

void team_name_input(UiState& ui, const platform::InputFrame& input, bool hires) {
  if (!ui.rename_active) return;
  // Enter is handled last because the typing functions ignore input once rename_active is off;
  // text arriving in the same frame as Enter is therefore kept.
  if (!input.text.empty()) team_name_type(ui, input.text, hires);
  if (input.backspace) team_name_backspace(ui);
  for (const std::uint8_t key : input.keys) {
    switch (static_cast<platform::Key>(key)) {
      case platform::Key::kLeft: team_name_key(ui, 0, hires); break;
      case platform::Key::kRight: team_name_key(ui, 1, hires); break;
      case platform::Key::kHome: team_name_key(ui, 2, hires); break;
      case platform::Key::kEnd: team_name_key(ui, 3, hires); break;
      case platform::Key::kDelete: team_name_key(ui, 4, hires); break;
      default: break;
    }
  }
  if (input.enter) stop_naming(ui);
}

bool in_gang_of(const core::World& world, std::uint32_t person_id, std::uint64_t leader) {
  // Records and commander fields hold 1-based ids, so the leader's index is converted before
  // comparing. The test goes one level deep: men whose commander is himself one of the leader's
  // men do not count.
  const std::uint32_t id = core::entity_id(leader);
  if (person_id == id) return true;
  const core::Entity* p = world.entities.find(person_id);
  return p != nullptr && p->commander == id;
}

}  // namespace vyr::game::ui::book
