/*
 * Turns the world's order, death, member and captive records into the single card the book's
 * report pages show, and answers small questions about report rows, order targets and report
 * texts. report_card chooses a builder by the UI's report section; the builder collects the
 * matching row numbers, lets pick_entry clamp the report page to them and fills a card that stays
 * blank when there are none. report_section_has_rows uses the same row filters, so a section's
 * availability agrees with what its cards can show. Records name persons by 1-based ids with 0 for
 * nobody, hence the repeated subtraction of one to get an entity index. The world is only read;
 * hood_count_click is the one function that changes UI state.
 */
#include "game/ui/book/report_cards.h"

#include <algorithm>

#include "core/orders/order_system.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/booking_draft.h"
#include "game/ui/book/order_composer.h"
#include "game/ui/page_draw.h"
#include "game/ui/world_facts.h"
#include "present/text/money.h"

namespace vyr::game::ui::book {

namespace {

constexpr std::uint16_t kUnset = 0xFFFF;
constexpr const char* kDeadMan = "A DEAD MAN";
// The composer's crew icon.
constexpr int kCrewIconFrame = 103;
constexpr PagePoint kCrewIconPoint{116, 231, 146, 291};

// One unset coordinate is enough to make the cell no place at all.
bool cell_set(std::uint16_t x, std::uint16_t y) { return x != kUnset && y != kUnset; }

// Gives null for entities that are not persons as well as for bad indices. A record's id 0 arrives
// here as -1 and so needs no check by the caller.
const core::Entity* person_at(const core::World& world, std::int64_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= world.entities.entities.size()) return nullptr;
  const core::Entity& e = world.entities.entities[static_cast<std::size_t>(index)];
  return e.category == core::kCategoryPerson ? &e : nullptr;
}

// The gang colour of a person's gang, -1 without one.
int colour_of_gang(const core::World& world, std::int32_t gang) {
  // The -1 for a missing gang matches none of the colours 0 to 3 that report_section_has_rows asks
  // for.
  if (gang < 0 || static_cast<std::size_t>(gang) >= world.gangs.size()) return -1;
  return static_cast<int>(WorldFacts::gang_slot(world, gang));
}

std::string order_line(int kind) { return std::string("Order: ") + core::order_kind_name(kind); }

std::string cost_line(std::int64_t amount) { return amount > 0 ? "Cost " + game::format_money(amount) : std::string(); }

// The target person's line when there is one, else the place of the cell.
std::string target_line(const WorldFacts& facts, std::uint32_t target_id, std::uint16_t x, std::uint16_t y) {
  // A target person wins over the cell. If his name cannot be found the line is empty; it does not
  // fall back to the place.
  if (target_id != 0) return person_display_name(facts, static_cast<std::int64_t>(target_id) - 1);
  if (cell_set(x, y)) return facts.place_name(x, y);
  return {};
}

// An unset cell leaves the card's earlier cell standing, which lets callers try one position after
// another.
void point_at(ReportCard& card, std::uint16_t x, std::uint16_t y) {
  if (!cell_set(x, y)) return;
  card.cell_x = x;
  card.cell_y = y;
}

// The card's entry of a section's n rows: the clamped report page.
std::size_t pick_entry(ReportCard& card, const UiState& ui, std::size_t n) {
  // With 3 rows, page 5 gives index 2 and page -1 gives index 0. With no rows the result would
  // still be 0, which is no valid row, so callers return on an empty list before calling this.
  card.count = static_cast<std::int32_t>(n);
  card.index = std::clamp(ui.report_page, 0, std::max(card.count - 1, 0));
  return static_cast<std::size_t>(card.index);
}

void name_parts(ReportCard& card, const WorldFacts& facts, std::int64_t person) {
  std::string first, nick, last;
  // Nothing on the card changes unless the lookup succeeds, so a failed one cannot leave half a
  // name.
  if (person < 0 || !facts.person_full_name(static_cast<std::uint64_t>(person), first, nick, last)) return;
  card.first_name = std::move(first);
  card.nickname = nick.empty() ? std::string() : "\"" + nick + "\"";
  card.last_name = std::move(last);
  card.person_index = person;
}

void plan_card(ReportCard& card, const WorldFacts& facts, const core::World& world, int gang, const UiState& ui) {
  // Planned orders are shown only while the world is halted; report_section_has_rows applies the
  // same condition.
  if (world.halted == 0) return;
  const std::vector<core::PlannedRow>& rows = gang_plan_rows(world, gang);
  if (rows.empty()) return;
  const std::size_t i = pick_entry(card, ui, rows.size());
  const core::PlannedRow& row = rows[i];
  const core::Order& o = row.order;
  card.plan_row = static_cast<std::int64_t>(i);
  card.text[ReportCard::kPersonLine] = person_display_name(facts, static_cast<std::int64_t>(row.row) - 1);
  card.text[ReportCard::kOrderLine] = order_line(o.kind);
  card.text[ReportCard::kTargetLine] = target_line(facts, o.target_entity, o.target_x, o.target_y);
  card.text[ReportCard::kCostLine] = cost_line(o.amount);
  point_at(card, o.target_x, o.target_y);
}

void last_week_card(ReportCard& card, const WorldFacts& facts, const core::World& world, int gang,
                    const UiState& ui) {
  // Holds positions in the full report list, so order_row stays usable as an index into
  // report_rows. If the gang's rows are 1, 4 and 6, page 2 picks r = 6, not 2.
  std::vector<std::size_t> mine;
  const std::vector<core::OrderReportRow>& rows = world.orders.report_rows;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].gang == gang) mine.push_back(i);
  if (mine.empty()) return;
  const std::size_t r = mine[pick_entry(card, ui, mine.size())];
  const core::OrderReportRow& row = rows[r];
  card.order_row = static_cast<std::int64_t>(r);
  card.text[ReportCard::kPersonLine] = person_display_name(facts, static_cast<std::int64_t>(row.person_id) - 1);
  card.text[ReportCard::kOrderLine] = order_line(row.kind);
  if (cell_set(row.target_x, row.target_y)) card.text[ReportCard::kTargetLine] = facts.place_name(row.target_x, row.target_y);
  point_at(card, row.target_x, row.target_y);
  card.text[ReportCard::kTextLine] = row.report_text;
}

void fallen_card(ReportCard& card, const WorldFacts& facts, const core::World& world, const UiState& ui) {
  const std::vector<std::size_t> rows = gang_asset_rows(world, ui.report_subtab);
  if (rows.empty()) return;
  const core::DeathRecord& d = world.orders.deaths[rows[pick_entry(card, ui, rows.size())]];
  const std::int64_t person = static_cast<std::int64_t>(d.person_id) - 1;
  const core::Entity* e = person_at(world, person);
  // The death records also cover men who left: one whose entity still lives is labelled a
  // deserter, any other dead.
  card.alive = e != nullptr && e->alive != 0;
  const char* status = card.alive ? "(DESERTED)" : "(DEAD)";
  // The recorded spot goes in first because fill_person_block then replaces it with the man's
  // present cell if he is alive and at large. For a dead man the recorded spot remains.
  point_at(card, d.x, d.y);
  fill_person_block(card, facts, person, status);
}

void other_gangs_card(ReportCard& card, const WorldFacts& facts, const core::World& world, const UiState& ui) {
  const std::vector<std::size_t> rows = entity_link_rows(world, ui.report_subtab);
  if (rows.empty()) return;
  const core::PersonReportRow& row = world.orders.member_card_rows[rows[pick_entry(card, ui, rows.size())]];
  const std::int64_t person = static_cast<std::int64_t>(row.person_id) - 1;
  card.text[ReportCard::kPersonLine] = person_display_name(facts, person);
  // Without details the card stops at the name and the cell where the row places him; has_person
  // stays as it was, and no order, target or cost is filled in.
  if (row.details == 0) {
    point_at(card, row.x, row.y);
    return;
  }
  card.has_person = true;
  card.sub_count = 1;
  name_parts(card, facts, person);
  // Set again here because name_parts leaves it alone when the name lookup fails.
  card.person_index = person;
  card.text[ReportCard::kOrderLine] = order_line(row.kind);
  card.text[ReportCard::kTargetLine] = target_line(facts, row.target_id, row.target_x, row.target_y);
  card.text[ReportCard::kCostLine] = cost_line(row.cost);
  // The order's target is the better place to point at; the person's own cell serves only when
  // there is no target cell.
  if (cell_set(row.target_x, row.target_y)) point_at(card, row.target_x, row.target_y);
  else point_at(card, row.x, row.y);
}

void prisoners_card(ReportCard& card, const WorldFacts& facts, const core::World& world, const UiState& ui) {
  const std::vector<std::size_t> rows = captive_rows(world);
  if (rows.empty()) return;
  const std::size_t r = rows[pick_entry(card, ui, rows.size())];
  const core::Captive& k = world.orders.captives[r];
  card.captive_row = static_cast<std::int64_t>(r);
  std::string line = person_display_name(facts, static_cast<std::int64_t>(k.captive) - 1);
  if (k.state == core::Captive::kDead) line += " (Killed)";
  else if (k.state == core::Captive::kReleased) line += " (Released)";
  card.text[ReportCard::kPersonLine] = std::move(line);
  // Identities and places form one sequence that intel_cursor walks, identities first. With 2
  // identities and 3 places the total is 5, and cursor 3 is past the identities and shows
  // assets[1].
  const std::size_t total = k.identities.size() + k.assets.size();
  card.sub_count = static_cast<std::int32_t>(total);
  // Must come before the clamp, whose upper bound would be -1 for a captive with nothing to tell.
  if (total == 0) return;
  card.has_person = true;
  card.sub_index = std::clamp(k.intel_cursor, 0, card.sub_count - 1);
  const auto at = static_cast<std::size_t>(card.sub_index);
  if (at < k.identities.size()) {
    name_parts(card, facts, static_cast<std::int64_t>(k.identities[at]) - 1);
    return;
  }
  const core::CaptiveAsset& place = k.assets[at - k.identities.size()];
  card.first_name = facts.place_name(place.x, place.y);
  card.cell_x = place.x;
  card.cell_y = place.y;
}

}  // namespace

std::string person_display_name(const WorldFacts& facts, std::int64_t index) {
  std::string first, last;
  if (index < 0 || !facts.person_name(static_cast<std::uint64_t>(index), first, last)) return {};
  // A person without a last name gets no trailing space.
  return last.empty() ? first : first + " " + last;
}

void fill_person_block(ReportCard& card, const WorldFacts& facts, std::int64_t person, std::string_view status) {
  card.subject = person;
  std::string first, nick, last;
  if (person >= 0 && facts.person_full_name(static_cast<std::uint64_t>(person), first, nick, last)) {
    card.text[0] = std::move(first);
    card.text[1] = nick.empty() ? std::string() : "\"" + nick + "\"";
    card.text[2] = std::move(last);
  } else {
    // Unlike name_parts, this wipes the name slots when the lookup fails, so the card shows the
    // status without an old name.
    card.text[0].clear();
    card.text[1].clear();
    card.text[2].clear();
  }
  card.text[ReportCard::kStatusSlot] = std::string(status);
  const core::Entity* e = person_at(facts.world(), person);
  // The present position is used only for a living man who is neither captive nor held; otherwise
  // the cell the caller set is kept.
  if (e != nullptr && e->alive != 0 && e->captive_flag == 0 && e->held == 0) {
    card.cell_x = e->x;
    card.cell_y = e->y;
  }
}

const std::vector<core::PlannedRow>& gang_plan_rows(const core::World& world, int gang) {
  // Static because the function returns a reference, which must stay valid after the call when the
  // gang has no list.
  static const std::vector<core::PlannedRow> kEmpty;
  if (gang < 0 || static_cast<std::size_t>(gang) >= world.plan_lists.size()) return kEmpty;
  return world.plan_lists[static_cast<std::size_t>(gang)];
}

std::vector<std::size_t> gang_asset_rows(const core::World& world, int colour) {
  std::int32_t gang = -1;
  // The subtab gives a colour while the records work with gang indices, so the gang is looked up
  // first. Should two gangs share a colour, the later one is taken.
  for (std::size_t g = 0; g < world.gangs.size(); ++g)
    if (colour_of_gang(world, static_cast<std::int32_t>(g)) == colour) gang = static_cast<std::int32_t>(g);
  std::vector<std::size_t> out;
  if (gang < 0) return out;
  const std::vector<core::DeathRecord>& deaths = world.orders.deaths;
  for (std::size_t i = 0; i < deaths.size(); ++i) {
    const core::Entity* e = person_at(world, static_cast<std::int64_t>(deaths[i].person_id) - 1);
    if (e == nullptr) continue;
    // A deserter belongs to no gang now, so he is found through former_gang, and only while alive.
    // A dead man is listed by the gang his entity still carries.
    const bool deserter = e->gang < 0 && e->alive != 0 && e->former_gang == gang;
    if (e->gang == gang || deserter) out.push_back(i);
  }
  return out;
}

std::vector<std::size_t> entity_link_rows(const core::World& world, int colour) {
  std::vector<std::size_t> out;
  const std::vector<core::PersonReportRow>& rows = world.orders.member_card_rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const core::Entity* e = person_at(world, static_cast<std::int64_t>(rows[i].person_id) - 1);
    if (e != nullptr && colour_of_gang(world, e->gang) == colour) out.push_back(i);
  }
  return out;
}

std::vector<std::size_t> captive_rows(const core::World& world) {
  std::vector<std::size_t> out;
  const std::int32_t human = WorldFacts::human_gang(world);
  if (human < 0) return out;
  const std::vector<core::Captive>& captives = world.orders.captives;
  for (std::size_t i = 0; i < captives.size(); ++i) {
    // A row needs a holder in the human player's gang and a captive who is a person;
    // prisoners_card can then rely on both ids.
    const core::Entity* holder = person_at(world, static_cast<std::int64_t>(captives[i].holder) - 1);
    if (holder == nullptr || holder->gang != human) continue;
    if (person_at(world, static_cast<std::int64_t>(captives[i].captive) - 1) == nullptr) continue;
    out.push_back(i);
  }
  return out;
}

ReportCard report_card(const BookContext& ctx) {
  ReportCard card;
  if (ctx.app == nullptr || ctx.app->world == nullptr || ctx.facts == nullptr || ctx.ui == nullptr) return card;
  const core::World& world = *ctx.app->world;
  const std::int32_t gang = WorldFacts::human_gang(world);
  if (gang < 0) return card;
  const UiState& ui = *ctx.ui;
  const WorldFacts& facts = *ctx.facts;
  switch (ui.report_section) {
    case kReportPlan: plan_card(card, facts, world, gang, ui); break;
    case kReportLastWeek: last_week_card(card, facts, world, gang, ui); break;
    case kReportFallen: fallen_card(card, facts, world, ui); break;
    case kReportOtherGangs: other_gangs_card(card, facts, world, ui); break;
    case kReportPrisoners: prisoners_card(card, facts, world, ui); break;
    default: break;
  }
  return card;
}

bool report_section_has_rows(const BookContext& ctx, int section) {
  // Recruiting counts as filled before the context is even checked, since it depends on no rows.
  if (section == kReportRecruit) return true;
  if (ctx.app == nullptr || ctx.app->world == nullptr) return false;
  const core::World& world = *ctx.app->world;
  const std::int32_t gang = WorldFacts::human_gang(world);
  if (gang < 0) return false;
  switch (section) {
    case kReportPlan: return world.halted != 0 && !gang_plan_rows(world, gang).empty();
    case kReportLastWeek:
      return std::any_of(world.orders.report_rows.begin(), world.orders.report_rows.end(),
                         [&](const core::OrderReportRow& r) { return r.gang == gang; });
    case kReportFallen:
    case kReportOtherGangs:
      // All four colours are tried, so the section counts as filled even if the subtab now open
      // has no rows.
      for (int c = 0; c < 4; ++c) {
        if (!(section == kReportFallen ? gang_asset_rows(world, c) : entity_link_rows(world, c)).empty()) return true;
      }
      return false;
    case kReportPrisoners: return !captive_rows(world).empty();
    default: return false;
  }
}

const OrderMenuItem* order_verb_for(const UiState& ui, const core::World& world, const core::OrderReportRow& row,
                                    int* group) {
  if (row.done == 1) return nullptr;
  // Repeating an order needs someone picked in the roster to give it to. The index is checked
  // against the roster's size as the pick may lie outside it.
  if (ui.roster_pick < 0 || static_cast<std::size_t>(ui.roster_pick) >= ui.roster.size()) return nullptr;
  // Id 0 passes, as the row then names no person; a named one must still exist and be alive.
  if (row.person_id != 0) {
    const core::Entity* e = person_at(world, static_cast<std::int64_t>(row.person_id) - 1);
    if (e == nullptr || e->alive == 0) return nullptr;
  }
  // These kinds cannot be repeated without their targets. A row of kind 19 needs a target list
  // only when it names no person: with person 12 and no targets it passes, with person 0 it is
  // turned down.
  const bool needs_list = row.kind == 7 || row.kind == 18 || (row.kind == 19 && row.person_id == 0);
  if (needs_list && row.target_count == 0) return nullptr;
  for (std::size_t g = 0; g < kOrderMenu.size(); ++g) {
    for (std::size_t m = 0; m < kOrderMenu[g].count; ++m) {
      if (kOrderMenu[g].items[m].kind != row.kind) continue;
      // Written only on a match, so the caller's group is unchanged when null is returned.
      if (group != nullptr) *group = static_cast<int>(g);
      return &kOrderMenu[g].items[m];
    }
  }
  return nullptr;
}

bool hood_count_click(const BookContext& ctx, const PageSpace& space, float x, float y) {
  if (ctx.ui == nullptr || ctx.app == nullptr || ctx.app->assets == nullptr) return false;
  UiState& ui = *ctx.ui;
  if (ui.order_kind < 0 || ui.drag_on != 0 || ui.left_page != 3 || !ui.orders_open) return false;
  const AppAssets& assets = *ctx.app->assets;
  const WidgetRect r =
      frame_rect_at(assets, space, interface_bank(assets.ui_640, "OrderScreen.spr"), kCrewIconPoint, kCrewIconFrame);
  // The right and bottom edges lie outside, so a rectangle at x 100 with width 20 takes 100 up to
  // but not including 120.
  if (x < static_cast<float>(r.x) || y < static_cast<float>(r.y) || x >= static_cast<float>(r.x + r.w) ||
      y >= static_cast<float>(r.y + r.h))
    return false;
  // The count does not drop below 1. At 1 the click still returns true, as it hit the icon, but no
  // cue plays and nothing changes.
  if (ui.hoods > 1) {
    --ui.hoods;
    if (ctx.cues != nullptr) ctx.cues->play_cue(0);
  }
  return true;
}

std::vector<std::uint8_t> patrol_area_mask(int kind, const core::Entity::PatrolArea& area, int w, int h) {
  if (order_option_count(kind) == 0 || area.bits.empty() || w <= 0 || h <= 0) return {};
  // Checked before the casts to 16 bits below, where a width of 65536 would wrap to 0.
  if (area.width <= 0 || area.height <= 0 || area.width > 0xFFFF || area.height > 0xFFFF) return {};
  core::BitGrid grid;
  grid.width = static_cast<std::uint16_t>(area.width);
  grid.height = static_cast<std::uint16_t>(area.height);
  grid.bytes = area.bits;
  std::vector<std::uint8_t> mask = expand_target_grid(kind, grid, w, h);
  // A mask without a single set cell is returned empty, so callers can treat empty as no area.
  if (std::find(mask.begin(), mask.end(), std::uint8_t{1}) == mask.end()) mask.clear();
  return mask;
}

WidgetRect target_row_rect(const PageSpace& space, int row) {
  const bool large = space.hires != 0;
  const float x = large ? 124.0f : 102.0f;
  const float y = large ? 364.0f + 21.0f * static_cast<float>(row) : 291.0f + 17.0f * static_cast<float>(row);
  const float w = large ? 196.0f : 168.0f;
  const float h = large ? 21.0f : 16.0f;
  // Scaling is cut to whole pixels before the page origin is added. In the low-resolution layout
  // row 2 starts at 291 + 34 = 325; at scale 1.5 that is 487.5, cut to 487, plus oy.
  return {static_cast<std::int32_t>(x * space.scale) + space.ox, static_cast<std::int32_t>(y * space.scale) + space.oy,
          static_cast<std::int32_t>(w * space.scale), static_cast<std::int32_t>(h * space.scale)};
}

bool target_list_more(const OrderBooking& draft) {
  if (draft.tab < 0 || static_cast<std::size_t>(draft.tab) >= OrderBooking::kTabs) return false;
  // True while rows remain below the visible ones: scroll plus the rows shown must be less than
  // the tab's row count, so a list that just fits gives false.
  return static_cast<std::size_t>(draft.scroll) + kTargetRowsShown < draft.rows[static_cast<std::size_t>(draft.tab)].size();
}

bool pending_order_issuable(const UiState& ui, const core::World& world) {
  if (ui.booking.selected_value < 0 || !ui.target_set) return false;
  return is_valid_order_target(ui.booking, ui.target_masks, world, ui.target_x, ui.target_y, WorldFacts::human_gang(world));
}

std::string format_with(std::string_view format, std::string_view text) {
  // Only the first %s is replaced, and the text is inserted as it is, so a percent sign in a name
  // does no harm. "%s is gone" with "Al" gives "Al is gone"; a format without %s comes back
  // unchanged.
  const std::size_t at = format.size() > 1 ? format.find("%s") : std::string_view::npos;
  if (at == std::string_view::npos) return std::string(format);
  std::string out(format.substr(0, at));
  out += text;
  out += format.substr(at + 2);
  return out;
}

std::string report_line_text(const ReportEntry& entry, const std::vector<std::string>& templates,
                             const ReportNames& names, std::size_t index) {
  const std::size_t type = entry.type;
  if (type > 11) return {};
  const auto templ = [&](std::size_t n) { return n < templates.size() ? templates[n] : std::string(); };
  switch (type) {
    // Type 4 takes its wording from entry 12 of the templates rather than entry 4, hence the need
    // for 13 of them.
    case 4: return templates.size() >= 13 ? templates[12] : std::string();
    case 5:
    case 11: {
      std::string name;
      if (!entry.persons.empty()) {
        // An index past the end uses the last person: with persons 4 and 9, index 5 names 9.
        // Number 0, an empty list or a name that comes back empty all end in the dead man's text.
        const std::uint32_t number = entry.persons[std::min(index, entry.persons.size() - 1)];
        if (number != 0 && names) name = names(number);
      }
      return format_with(templ(type), name.empty() ? kDeadMan : name);
    }
    case 6:
    // These types name the entry's subject, and an unknown name leaves the gap empty instead of
    // using the dead man's text.
    case 7: return format_with(templ(type), names ? names(entry.subject) : std::string());
    default: return templ(type);
  }
}

}  // namespace vyr::game::ui::book
