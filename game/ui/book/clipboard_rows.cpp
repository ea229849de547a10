/*
 * Builds the lists of people and places that the clipboard shows, reading the world afresh on each
 * call and caching nothing. A tab, group and sub-group resolve to a source number; sources below
 * 32 filter the entities or the map's cells, and the later ones rerun a people source and keep its
 * paid rows. The places tab has no source numbers: its rows come from a walk over the cells that
 * sorts each place into a group and merges equal labels. World ids count from 1 while rows hold
 * entity indices from 0, so the code keeps converting between the two.
 */
#include "game/ui/book/clipboard_rows.h"

#include <algorithm>
#include <map>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/target_masks.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui::book {

namespace {

using core::Cell;
using core::Entity;
using core::World;

// Label colours of the gang colour indices 0..3.
constexpr std::int32_t kGangLabelColour[4] = {188, 8, 227, 209};

// A gang of -1 or one above 7 answers false before the shift, so a "none" result can be passed in
// directly.
bool has_bit(std::uint32_t mask, std::int32_t g) { return g >= 0 && g < 8 && ((mask >> g) & 1u) != 0; }

// Byte-wise, a shorter text first on a common prefix.
bool bytes_less(const std::string& a, const std::string& b) {
  // The casts matter for text beyond ASCII: where char is signed, byte 0xE9 would compare as -23
  // and sort before 'A'; as unsigned it is 233 and sorts after 'z'.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

const World& world_of(const BookContext& ctx) { return ctx.facts->world(); }

bool is_person(const Entity& e) { return e.category == core::kCategoryPerson; }
bool alive_person(const Entity& e) { return is_person(e) && e.alive != 0; }

// The active gang whose colour index is k, -1 none.
std::int32_t gang_with_colour(const World& w, int k) {
  // When two active gangs share a colour index, the lower record number wins.
  for (std::size_t g = 0; g < w.gangs.size() && g < 4; ++g)
    if (w.gangs[g].active != 0 && (w.gangs[g].colour & 3) == k) return static_cast<std::int32_t>(g);
  return -1;
}

// The gang running the place through its manager, -1 none.
std::int32_t place_operator(const World& w, const Cell& c) {
  // Manager id 0 means there is none; an id that finds no entity gives -1 as well.
  const Entity* m = c.manager_id != 0 ? w.entities.find(c.manager_id) : nullptr;
  return m != nullptr ? m->gang : -1;
}

// The premises record is read only when the cell says it has one. Callers make sure g is not
// negative before asking.
bool holds_place(const Cell& c, std::int32_t g) {
  return c.owner_gang == g || (c.has_premises != 0 && c.premises.owner_gang == g);
}

bool is_place(const Cell& c) { return c.anchor_x == 0xFFFF && c.anchor_y == 0xFFFF; }

const Cell* place_cell(const core::CellMap* map, std::int64_t x, std::int64_t y) {
  // The range is checked on the signed values, because a negative coordinate would turn into a
  // huge one when narrowed to unsigned.
  if (map == nullptr || x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return nullptr;
  return map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// The filter is asked only about living persons, so the lambdas passed in need not test category
// or life themselves.
template <typename Keep>
void add_people(const BookContext& ctx, std::int32_t player, std::vector<ClipboardRow>& rows, Keep keep) {
  const auto& all = world_of(ctx).entities.entities;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (alive_person(all[i]) && keep(all[i])) add_person_row(ctx, i, player, rows);
}

// Walks places instead of people, so each kept place adds at most one row, that of its manager.
// Life is not tested here; a filter that needs a living manager has to check it.
template <typename Keep>
void add_managers(const BookContext& ctx, std::int32_t player, std::vector<ClipboardRow>& rows, Keep keep) {
  const core::CellMap* map = world_of(ctx).city_map();
  if (map == nullptr) return;
  for (const Cell& c : map->cells) {
    if (!is_place(c) || !keep(c)) continue;
    const std::int64_t m = ctx.facts->manager_at(c.x, c.y);
    if (m >= 0) add_person_row(ctx, static_cast<std::uint64_t>(m), player, rows);
  }
}

// Only cases in stage 4 or 5 with a suspect from the player's gang count. The id is the world's
// 1-based one, and the flag chooses which of the case's two officials it is compared with.
bool presides_over_player_case(const World& w, std::uint32_t id, std::int32_t player, bool judge) {
  for (const core::CrimeCase& k : w.justice.cases)
    if (k.suspect_gang == player && (k.stage == 4 || k.stage == 5) && (judge ? k.judge : k.attorney) == id) return true;
  return false;
}

// A gang's boss, when a person, alive or lying dead, and known to the player.
void add_boss(const BookContext& ctx, std::int32_t gang, std::int32_t player, std::vector<ClipboardRow>& rows) {
  const World& w = world_of(ctx);
  const std::uint32_t id = w.boss_ids[gang];
  const Entity* b = id != 0 ? w.entities.find(id) : nullptr;
  // Unlike add_people, this lets a dead man through while his body lies, so a killed boss can
  // still be listed.
  if (b == nullptr || !is_person(*b) || !(b->alive != 0 || b->body_lying()) || !b->visible_to_gang(player)) return;
  add_person_row(ctx, id - 1, player, rows);
}

// Any one of three grounds is enough for a subtype 28 man of the player's gang: his index is in
// the given list, his reserve flag is set, or his tag stands in one of the player's imported
// rosters. The player number indexes the rosters unchecked, so it must be valid.
bool player_lieutenant(const World& w, const Entity& e, std::uint64_t index, std::int32_t player,
                       const std::vector<std::uint64_t>& listed) {
  if (e.subtype != 28 || e.gang != player) return false;
  if (std::find(listed.begin(), listed.end(), index) != listed.end()) return true;
  if (e.reserve_lieutenant != 0) return true;
  for (const auto& tags : w.imported_rosters[static_cast<std::size_t>(player)])
    if (std::find(tags.begin(), tags.end(), e.tag) != tags.end()) return true;
  return false;
}

// Whether the player has the standing official of identity 0 (the mayor)
// or 1 (the F.B.I. director) on his payroll.
bool official_paid(const World& w, int identity, std::int32_t player) {
  return has_bit(identity == 0 ? w.mayor_contact.bribed_by : w.city_values.fbi.bribed_by, player);
}

// The caller has already limited p to 0..3. The case numbers follow the running count of
// sub-groups in row_source_of, so changing a sub-group count shifts the meaning of the numbers
// after it.
std::vector<ClipboardRow> source_rows(const BookContext& ctx, int source, std::int32_t p) {
  const World& w = world_of(ctx);
  std::vector<ClipboardRow> rows;
  const auto subtype_in = [](int lo, int hi) { return [lo, hi](const Entity& e) { return e.subtype >= lo && e.subtype <= hi; }; };
  switch (source) {
    case 0: {
      // With no sitting mayor the list stays empty. A sitting mayor who is a living entity gets a
      // person row; otherwise his row is built from the stored name.
      if (w.city_hall.mayor_sits == 0) break;
      const Entity* m = w.city_hall.mayor != 0 ? w.entities.find(w.city_hall.mayor) : nullptr;
      if (m != nullptr && alive_person(*m)) {
        add_person_row(ctx, w.city_hall.mayor - 1, p, rows);
        // add_person_row adds nothing for a person without a name, and back() on an empty vector
        // is undefined.
        if (!rows.empty()) {
          rows.back().office = 0;
          // Replaces the flag add_person_row set from the person's own payroll bits, since the
          // mayor's bribes are kept in a separate record.
          rows.back().paid = official_paid(w, 0, p);
        }
      } else {
        add_official_row(ctx, 0, 0, rows);
      }
      break;
    }
    case 1: add_people(ctx, p, rows, subtype_in(18, 18)); break;
    case 2: add_official_row(ctx, 1, 4, rows); break;
    case 3: add_people(ctx, p, rows, subtype_in(21, 21)); break;
    case 4:
    case 6: {
      // Source 4 takes subtype 21 and compares the case's judge; source 6 takes subtype 22 and
      // compares its attorney.
      const bool judge = source == 4;
      const auto& all = w.entities.entities;
      for (std::size_t i = 0; i < all.size(); ++i)
        if (alive_person(all[i]) && all[i].subtype == (judge ? 21 : 22) &&
            presides_over_player_case(w, static_cast<std::uint32_t>(i + 1), p, judge))
          add_person_row(ctx, i, p, rows);
      break;
    }
    case 5: add_people(ctx, p, rows, subtype_in(22, 22)); break;
    case 7: add_people(ctx, p, rows, subtype_in(17, 18)); break;
    case 8:
      add_people(ctx, p, rows, [p](const Entity& e) { return e.subtype >= 17 && e.subtype <= 18 && has_bit(e.payroll_bits, p); });
      break;
    case 10:
      add_official_row(ctx, 1, 4, rows);
      add_people(ctx, p, rows, subtype_in(19, 20));
      break;
    case 11:
      for (std::int32_t g = 0; g < 4 && static_cast<std::size_t>(g) < w.gangs.size(); ++g)
        if (g != p) add_boss(ctx, g, p, rows);
      break;
    case 12:
      add_people(ctx, p, rows, [p](const Entity& e) {
        return (e.subtype == 26 || e.subtype == 27) && e.gang >= 0 && e.gang != p && e.visible_to_gang(p);
      });
      break;
    case 13:
    case 14:
    case 15:
    case 16: {
      // These four sources stand for colour indices 0..3, not gang records: source 15 is whichever
      // active gang has colour 2.
      const std::int32_t g = gang_with_colour(w, source - 13);
      if (g < 0) break;
      add_boss(ctx, g, p, rows);
      const std::uint32_t boss = w.boss_ids[g];
      const auto& all = w.entities.entities;
      for (std::size_t i = 0; i < all.size(); ++i) {
        const Entity& e = all[i];
        // The boss was handled just above under looser rules, so he is skipped here to avoid a
        // second row.
        if (alive_person(e) && e.gang == g && e.subtype >= 28 && e.subtype <= 31 && i + 1 != boss && !e.convicted() &&
            e.entity_class != 15 && e.visible_to_gang(p))
          add_person_row(ctx, i, p, rows);
      }
      break;
    }
    case 17:
      add_people(ctx, p, rows, [p](const Entity& e) {
        return e.subtype >= 28 && e.subtype <= 31 && e.gang < 0 && has_bit(e.known_by, p);
      });
      break;
    case 18:
    case 19: add_managers(ctx, p, rows, [](const Cell& c) { return c.part_kind == 7; }); break;
    case 22: add_people(ctx, p, rows, subtype_in(25, 25)); break;
    case 23: add_managers(ctx, p, rows, [](const Cell& c) { return core::business_use_code(c); }); break;
    // The mark holds the gang number plus one: player gang 0 looks for 1, and a mark of 0 matches
    // nobody.
    case 25: add_people(ctx, p, rows, [p](const Entity& e) { return e.juror_mark == p + 1; }); break;
    case 26:
      add_managers(ctx, p, rows, [&](const Cell& c) {
        if (!((c.part_kind >= 1 && c.part_kind <= 6) || c.part_kind == 9)) return false;
        const std::int64_t m = ctx.facts->manager_at(c.x, c.y);
        // The index is checked before the entity is read, and the manager must be alive because
        // add_managers does not ask.
        if (m < 0 || static_cast<std::size_t>(m) >= w.entities.size()) return false;
        const Entity& e = w.entities.entities[static_cast<std::size_t>(m)];
        return alive_person(e) && has_bit(e.reported_by, p);
      });
      break;
    case 27: add_people(ctx, p, rows, subtype_in(16, 16)); break;
    case 28: add_people(ctx, p, rows, [p](const Entity& e) { return e.witness_mark == p + 1; }); break;
    case 29: add_people(ctx, p, rows, [p](const Entity& e) { return e.subtype == 16 && has_bit(e.reported_by, p); }); break;
    case 30: {
      // Fetched once before the loop, as player_lieutenant searches it for each candidate.
      const std::vector<std::uint64_t> listed = w.gang_lieutenants(p, -1);
      const auto& all = w.entities.entities;
      for (std::size_t i = 0; i < all.size(); ++i)
        if (alive_person(all[i]) && player_lieutenant(w, all[i], i, p, listed)) add_person_row(ctx, i, p, rows);
      break;
    }
    case 31: add_managers(ctx, p, rows, [p](const Cell& c) { return holds_place(c, p); }); break;
    default: break;  // 9, 20, 21 and 24 hold nothing
  }
  // Surname decides first and first name breaks ties; being stable, the sort leaves people with
  // identical names in the order they were added.
  std::stable_sort(rows.begin(), rows.end(), [](const ClipboardRow& a, const ClipboardRow& b) {
    if (a.surname != b.surname) return bytes_less(a.surname, b.surname);
    return bytes_less(a.first, b.first);
  });
  return rows;
}

}  // namespace

int payroll_people_source(int source) {
  if (source < 32 || source >= kClipSourceCount) return -1;
  const int i = source - 32;
  // Closes the gaps left by people sources 2 and 10, which have no payroll twin. Source 33 gives
  // 1, 34 gives 3, 40 gives 9, 41 gives 11 and 59 gives 29.
  return i < 2 ? i : i < 9 ? i + 1 : i + 2;
}

int clipboard_group_count(int tab) {
  switch (tab) {
    case kClipTabPeople: return 8;
    case kClipTabPlaces: return 7;
    case kClipTabOwn: return 2;
    case kClipTabPayroll: return 7;
    default: return 0;
  }
}

int clipboard_subgroup_count(int tab, int group) {
  // This check also keeps the group inside the tables indexed below.
  if (group < 0 || group >= clipboard_group_count(tab)) return 0;
  switch (tab) {
    case kClipTabPeople: return kClipPeopleSubgroups[group];
    case kClipTabPlaces: return kClipPlacesSubgroups[group];
    case kClipTabPayroll: return kClipPayrollSubgroups[group];
    default: return 0;
  }
}

int row_source_of(int tab, int group, int subgroup) {
  if (tab == kClipTabOwn) return group == 0 || group == 1 ? 30 + group : -1;
  if (tab != kClipTabPeople && tab != kClipTabPayroll) return -1;
  if (subgroup < 0 || subgroup >= clipboard_subgroup_count(tab, group)) return -1;
  int base = tab == kClipTabPeople ? 0 : 32;
  // Adds up the sub-groups of the groups before this one. People group 3, sub-group 2 gives 7 + 3
  // + 1 + 2 = 13; payroll group 2, sub-group 0 gives 32 + 6 + 3 = 41.
  for (int g = 0; g < group; ++g) base += clipboard_subgroup_count(tab, g);
  return base + subgroup;
}

void add_person_row(const BookContext& ctx, std::uint64_t person, std::int32_t player, std::vector<ClipboardRow>& rows) {
  const World& w = world_of(ctx);
  if (person >= w.entities.size()) return;
  ClipboardRow row;
  if (!ctx.facts->person_name(person, row.first, row.surname)) return;
  const Entity& e = w.entities.entities[person];
  row.entity = static_cast<std::int64_t>(person);
  row.label = row.surname + ", " + row.first;
  // The colour appears only for gang members of subtype 26..31 who are the player's own or visible
  // to him; for others it stays 0, so a hidden allegiance is not given away.
  if (e.subtype >= 26 && e.subtype <= 31 && e.gang >= 0 && static_cast<std::size_t>(e.gang) < w.gangs.size() &&
      (e.gang == player || e.visible_to_gang(player)))
    row.colour = kGangLabelColour[w.gangs[static_cast<std::size_t>(e.gang)].colour & 3];
  row.paid = e.subtype >= 17 && e.subtype <= 20 && has_bit(e.payroll_bits, player);
  rows.push_back(std::move(row));
}

void add_official_row(const BookContext& ctx, int identity, int office, std::vector<ClipboardRow>& rows) {
  const World& w = world_of(ctx);
  ClipboardRow row;
  // Identity 0 asks with false and 1 with true. If no name comes back, no row is added.
  if (!w.draw_random_name(identity != 0, row.first, row.surname)) return;
  row.label = row.surname + ", " + row.first;
  row.office = office;
  row.paid = official_paid(w, identity, WorldFacts::human_gang(w));
  rows.push_back(std::move(row));
}

std::vector<ClipboardRow> clipboard_rows(const BookContext& ctx, int source) {
  if (source < 0 || source >= kClipSourceCount || ctx.facts == nullptr) return {};
  const World& w = world_of(ctx);
  const std::int32_t p = WorldFacts::human_gang(w);
  // source_rows uses the player's number as an array index, so a world without a player gang in
  // 0..3 ends here.
  if (p < 0 || p > 3) return {};
  if (source < 32) return source_rows(ctx, source, p);
  std::vector<ClipboardRow> kept;
  for (ClipboardRow& row : source_rows(ctx, payroll_people_source(source), p)) {
    if (!row.paid) continue;
    // Each row that gets this far was paid, so the flag would tell nothing within the tab. Code
    // reading a payroll row must not take false as unpaid.
    row.paid = false;
    if (row.entity >= 0) {
      const Entity& e = w.entities.entities[static_cast<std::size_t>(row.entity)];
      row.worked = (e.subtype == 16 && e.witness_mark == p + 1) || (e.subtype == 23 && e.juror_mark == p + 1);
    }
    kept.push_back(std::move(row));
  }
  return kept;
}

int place_group_of(const BookContext& ctx, std::int64_t x, std::int64_t y) {
  const core::CellMap* map = world_of(ctx).city_map();
  const Cell* cell = place_cell(map, x, y);
  if (cell == nullptr) return -1;
  const Cell& c = *cell;
  if (c.part_kind < 1 || c.part_kind > 10) return -1;
  // Turns the place class into the tab's group number; classes 3 and 7 share group 2.
  switch (place_class(c, WorldFacts::human_gang(world_of(ctx)))) {
    case 0: return 0;
    case 1: return 1;
    case 3:
    case 7: return 2;
    case 6: return 3;
    case 5: return 4;
    case 9: return 5;
    case 2: return 6;
    default: return -1;  // classes 4 and 8
  }
}

bool place_in_group(const BookContext& ctx, std::int64_t x, std::int64_t y, int group, int subgroup) {
  // An ungrouped place gives -1, so a group of -1 would match it if negative groups were not
  // refused. Passing this test also proves that the cell exists, which the dereference below
  // relies on.
  if (place_group_of(ctx, x, y) != group || group < 0) return false;
  const World& w = world_of(ctx);
  const Cell& c = *place_cell(w.city_map(), x, y);
  const std::int32_t p = WorldFacts::human_gang(w);
  const bool known = has_bit(c.known_mask, p);
  const std::int32_t op = place_operator(w, c);
  const auto involves = [&](std::int32_t g) { return g >= 0 && (holds_place(c, g) || op == g); };
  switch (subgroup) {
    // Sub-group 0 is the whole group, except that group 5 shows only places the player knows.
    case 0: return group != 5 || known;
    case 1:
    case 2:
    case 3:
    // Sub-group 3 asks for the gang of colour index 2. If no active gang has that colour, the -1
    // makes involves answer false.
    case 4: return known && involves(gang_with_colour(w, subgroup - 1));
    case 5: {
      if (!known) return false;
      // What remains are known places that none of the coloured gangs holds or runs.
      for (int k = 0; k < 4; ++k)
        if (involves(gang_with_colour(w, k))) return false;
      return true;
    }
    case 6: return p >= 0 && holds_place(c, p);
    // Places run by the player's man but not held by the player, so sub-groups 6 and 7 never
    // overlap.
    case 7: return p >= 0 && op == p && !holds_place(c, p);
    default: return false;
  }
}

std::vector<ClipboardRow> place_rows(const BookContext& ctx, int group, int subgroup,
                                     const std::vector<std::uint8_t>* cell_mask) {
  std::vector<ClipboardRow> rows;
  if (ctx.facts == nullptr) return rows;
  const core::CellMap* map = world_of(ctx).city_map();
  if (map == nullptr) return rows;
  std::vector<std::string> labels;
  const std::size_t width = map->width_cells();
  for (const Cell& c : map->cells) {
    if (!is_place(c)) continue;
    // The mask is laid out row by row: on a map 100 cells wide, x 5 and y 2 give index 205. Cells
    // beyond the end of a shorter mask are left out.
    const std::size_t i = static_cast<std::size_t>(c.y) * width + c.x;
    if (cell_mask != nullptr && (i >= cell_mask->size() || (*cell_mask)[i] == 0)) continue;
    if (!place_in_group(ctx, c.x, c.y, group, subgroup)) continue;
    labels.push_back(ctx.facts->cell_label(c));
  }
  std::sort(labels.begin(), labels.end(), bytes_less);
  // unique drops only neighbouring duplicates, so the sort has to come first. Places with the same
  // label end up as one row, which therefore cannot name a single cell.
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
  rows.reserve(labels.size());
  for (std::string& l : labels) {
    ClipboardRow row;
    row.label = std::move(l);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Source 8 is people group 1, sub-group 1: policemen of subtype 17 or 18 with the player's payroll
// bit.
bool has_police_contacts(const BookContext& ctx) { return !clipboard_rows(ctx, 8).empty(); }

bool clipboard_has_business_rows(const BookContext& ctx) {
  // Builds the payroll lists one after another and stops at the first that has a row, so an empty
  // payroll costs the most.
  for (int s = 32; s < kClipSourceCount; ++s)
    if (!clipboard_rows(ctx, s).empty()) return true;
  return false;
}

}  // namespace vyr::game::ui::book
