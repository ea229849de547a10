/*
 * Turns the state of a core::World into the numbers, checks and short texts the game screen shows,
 * mostly from the viewpoint of the gang flagged human. World records refer to a person by id,
 * which is the entity table index plus one with 0 for nobody, while the methods take the plain
 * index. Building questions such as cell_value, sack_check and place_name go through business_at,
 * and person questions through entity(), which checks the index. Names flow from person_full_name
 * into the labels and, together with place_name, into the two status lines. A failed lookup gives
 * null, an empty string, 0, -1 or a fixed phrase rather than an error.
 */
#include "game/ui/world_facts.h"

#include <algorithm>
#include <cstdio>

#include "core/economy/value_formulas.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "core/world/person_names.h"
#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "present/font.h"
#include "core/news/business_types.h"
#include "present/text/money.h"

namespace vyr::game::ui {

namespace {

// Indexed by gang_slot, whose result stays within 0..3, so lookups need no range check.
constexpr std::uint32_t kSlotColours[4] = {0xFF4D25D7, 0xFF00CE00, 0xFFD39C6B, 0xFF1990F2};
constexpr std::uint8_t kBossSubtype = 31;
constexpr std::uint8_t kLieutenantSubtype = 28;
constexpr std::uint8_t kHoodSubtype = 29;

// These site classes count as businesses: cell_value does not price them by kinds 6 and 7, and
// place_name hides their names from a player who does not know them.
bool business_class(std::uint8_t site_class) {
  return site_class == 4 || site_class == core::kPartOfBuilding || site_class == 8 || site_class == 12;
}

bool is_person(const core::Entity& e) { return e.category == core::kCategoryPerson; }

// The words of the two status lines by order kind: the task line's verb, its
// target part, and the orders line's verb.
enum class Target : std::uint8_t { kNone, kPerson, kPlace, kPlaceOrRoad, kSetUp, kRecruit };
// The two verbs are separate because some orders read differently on the two lines: kind 13 is
// "Waiting" as a task but "Working" as an order.
struct KindWords {
  const char* task;
  Target target;
  const char* orders;
};
constexpr KindWords kWaiting{"Waiting", Target::kNone, "Waiting"};
// The position in the table is the order kind, so entries cannot be moved or dropped: kind 3 is
// "Kill" and kind 15 "Recruiting". Kinds without words of their own hold kWaiting to keep the
// places.
constexpr KindWords kKindWords[44] = {
    {"Go to", Target::kPlaceOrRoad, "Go to"},
    {"Guard", Target::kPlace, "Guard"},
    {"Run", Target::kPlace, "Run"},
    {"Kill", Target::kPerson, "Kill"},
    kWaiting,
    {"Waiting", Target::kNone, "Adjusting protection"},
    {"Buying", Target::kPlace, "Buying"},
    {"Collect protection", Target::kNone, "Collect protection"},
    {"Donate to", Target::kPlace, "Donate to"},
    {"Set up", Target::kSetUp, "Set up"},
    kWaiting,
    kWaiting,
    {"Exploring", Target::kNone, "Exploring"},
    {"Waiting", Target::kNone, "Working"},
    {"Patrolling", Target::kNone, "Patrolling"},
    {"Recruiting", Target::kRecruit, "Recruiting"},
    {"Returning to base", Target::kNone, "Returning to base"},
    {"Bribing", Target::kPerson, "Bribing"},
    {"Extorting", Target::kNone, "Extorting"},
    {"Intimidating", Target::kPerson, "Intimidating"},
    {"Kidnapping", Target::kNone, "Kidnapping"},
    {"Raiding", Target::kPlace, "Raiding"},
    kWaiting,
    {"Ambushing", Target::kNone, "Ambushing"},
    {"Assaulting", Target::kPerson, "Assaulting"},
    {"Bombing", Target::kPlace, "Bombing"},
    {"Killing", Target::kPerson, "Killing"},
    {"Smashing up", Target::kPlace, "Smashing up"},
    {"Torching", Target::kPlace, "Torching"},
    {"Tailing", Target::kPerson, "Tailing"},
    kWaiting,
    {"Exporting goods", Target::kNone, "Exporting goods"},
    {"Waiting", Target::kNone, "Escorting"},
    kWaiting,
    kWaiting,
    kWaiting,
    {"Auditing", Target::kNone, "Auditing"},
    {"Evading tax", Target::kNone, "Evading tax"},
    {"Employing police", Target::kNone, "Employing police"},
    {"Going straight", Target::kNone, "Going straight"},
    {"Running for office", Target::kNone, "Running for office"},
    {"Bribing", Target::kPerson, "Bribing"},
    kWaiting,
    kWaiting,
};

// Kinds past the table's end read as waiting instead of indexing beyond it.
const KindWords& words_of(std::uint8_t kind) { return kind < 44 ? kKindWords[kind] : kWaiting; }

// The orders line names the target person of these kinds, the place of
// every other.
bool person_kind_for_orders(std::uint8_t kind) {
  switch (kind) {
    // Kind 20, "Kidnapping", is listed although its table entry has no target part, so the person
    // shows up on the orders line but not on the task line.
    case 3: case 17: case 19: case 20: case 24: case 26: case 29: case 41:
      return true;
    default:
      return false;
  }
}

const char* racket_or_null(int kind) { return core::premises_kind_name(kind); }

// One bit for each of the gangs 0..3: a mask of 5 means that gangs 0 and 2 know the cell. The
// range check also keeps a missing human gang, -1, from becoming a negative shift.
bool knows_bit(const core::Cell& c, std::int32_t h) { return h >= 0 && h <= 3 && (c.known_mask >> h & 1u) != 0; }

// The gang holds, owns or runs premises at the building.
bool holds_building(const core::Cell& c, std::int32_t h) {
  // The protector is read as a signed byte, so a stored 255 is -1, no gang. player_has_stake turns
  // away h = -1 beforehand, since it would match a cell without a gang.
  if (static_cast<std::int8_t>(c.protector_gang) == h || c.owner_gang == h) return true;
  return c.has_premises != 0 && c.premises.owner_gang == h;
}

}  // namespace

// ---------------------------------------------------------------- gangs

std::int32_t WorldFacts::human_gang(const core::World& world) {
  // The lowest-numbered human gang wins. Callers have to handle -1, which means that no gang is
  // human.
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    if (world.gangs[g].human != 0) return static_cast<std::int32_t>(g);
  }
  return -1;
}

// The result cannot tell a human gang 0 from no human gang at all; use human_gang where that
// matters.
std::int32_t WorldFacts::human_gang_or_zero(const core::World& world) { return std::max(human_gang(world), 0); }

std::uint32_t WorldFacts::gang_slot(const core::World& world, std::int64_t g) {
  // A gang outside the table still gets a usable slot from its low two bits: 5 gives 1 and -1
  // gives 3.
  if (g < 0 || static_cast<std::uint64_t>(g) >= world.gangs.size()) return static_cast<std::uint32_t>(g & 3);
  return static_cast<std::uint32_t>(world.gangs[static_cast<std::size_t>(g)].colour) & 3u;
}

std::uint32_t WorldFacts::gang_colours(const core::World& world) {
  std::uint32_t packed = 0;
  // Gang g's slot goes into byte g, so slots 2, 0, 1, 3 pack to 0x03010002.
  for (std::uint32_t g = 0; g < 4; ++g) packed |= gang_slot(world, g) << (8 * g);
  return packed;
}

// Returns the boss's tag, not an id or index; 0 covers a gang outside 0..3 as well as a boss who
// is not found.
std::uint32_t WorldFacts::gang_boss(const core::World& world, std::int64_t g) {
  if (g < 0 || g > 3) return 0;
  const core::Entity* boss = world.entities.find(world.boss_ids[g]);
  return boss != nullptr ? boss->tag : 0;
}

std::string WorldFacts::team_name(const core::World& world, std::uint64_t person) {
  if (person >= world.entities.entities.size()) return {};
  const core::Entity& e = world.entities.entities[person];
  if (e.subtype != kBossSubtype || e.gang < 0 || e.gang > 3) return {};
  if (static_cast<std::size_t>(e.gang) >= world.gangs.size()) return {};
  // The subtype alone is not enough: the person must also be the boss the world has on record for
  // that gang.
  if (world.boss_ids[e.gang] != core::entity_id(person)) return {};
  std::string name = world.gangs[static_cast<std::size_t>(e.gang)].name;
  for (std::string_view suffix : {std::string_view("'s Team"), std::string_view("' Team")}) {
    // "Harbour's Team" becomes "Harbour". The strict size comparison leaves a name that consists
    // of nothing but the suffix as it is, so stripping cannot produce an empty name.
    if (name.size() > suffix.size() && std::string_view(name).substr(name.size() - suffix.size()) == suffix) {
      name.resize(name.size() - suffix.size());
      return name;
    }
  }
  return name;
}

// Men are counted for whatever g is given and wealth for g >= 0, but blocks and the peak figures
// need g in 0..3; fields that do not apply keep their initial values.
WorldFacts::GangStats WorldFacts::gang_stats(const core::World& world, std::int64_t g) {
  GangStats s;
  const core::CellMap* map = world.city_map();
  if (map != nullptr && g >= 0 && g <= 3) s.blocks = core::count_gang_blocks(*map, static_cast<std::uint32_t>(g));
  for (const core::Entity& e : world.entities.entities) {
    if (is_person(e) && e.alive != 0 && e.gang == g) ++s.men;
  }
  if (g >= 0) s.wealth = world.gang_worth(static_cast<std::uint64_t>(g));
  if (g >= 0 && g <= 3) {
    // The row holds, in order, peak blocks, peak men, peak wealth, kills and a money sum.
    const auto& peaks = world.peaks[static_cast<std::size_t>(g)];
    s.peak_blocks = peaks[0];
    s.peak_men = peaks[1];
    s.peak_wealth = peaks[2];
    s.kills = peaks[3];
    // The recorded sum is topped up with the gang's current reserve and running total: 500 with
    // 200 and 50 gives 750. A gang missing from the table keeps the recorded part alone.
    std::int64_t money = peaks[4];
    if (static_cast<std::size_t>(g) < world.gangs.size()) {
      const core::GangRecord& gang = world.gangs[static_cast<std::size_t>(g)];
      money += gang.reserve + gang.running_total;
    }
    s.crime = money;
  }
  return s;
}

std::vector<std::uint64_t> WorldFacts::player_lieutenants(std::int32_t limit) const {
  return world_.gang_lieutenants(human_gang(world_), limit);
}

// ---------------------------------------------------------------- buildings

const core::Cell* WorldFacts::business_at(std::int64_t x, std::int64_t y) const {
  const core::CellMap* map = world_.city_map();
  // Coordinates are range-checked while still 64 bits wide; narrowing first could wrap a bad one
  // onto a real cell.
  if (map == nullptr || x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return nullptr;
  const core::Cell* cell = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr) return nullptr;
  // A cell that belongs to a larger building leads to its anchor, so callers get the same record
  // wherever the building is pointed at. If the anchor cannot be found, the cell itself is used.
  if (cell->has_anchor()) {
    if (const core::Cell* anchor = map->cell_at(cell->anchor_x, cell->anchor_y)) return anchor;
  }
  return cell;
}

// The pointer refers into the entity vector, so it must not be kept across anything that adds or
// removes entities.
const core::Entity* WorldFacts::entity(std::uint64_t index) const {
  return index < world_.entities.entities.size() ? &world_.entities.entities[index] : nullptr;
}

std::int64_t WorldFacts::manager_at(std::int64_t x, std::int64_t y) const {
  const core::Cell* b = business_at(x, y);
  const std::int32_t h = human_gang(world_);
  // Zero means no manager and has to be ruled out before the subtraction below, where it would
  // wrap to a huge index.
  if (b == nullptr || h < 0 || b->manager_id == 0) return -1;
  const std::uint64_t index = b->manager_id - 1;
  const core::Entity* m = entity(index);
  // Someone else's manager gives the same -1 as no manager, so the result does not reveal that a
  // rival runs the place.
  if (m == nullptr || !is_person(*m) || m->alive == 0 || m->gang != h) return -1;
  return static_cast<std::int64_t>(index);
}

bool WorldFacts::player_has_stake(const core::Cell* cell) const {
  const std::int32_t h = human_gang(world_);
  if (cell == nullptr || h < 0) return false;
  if (holds_building(*cell, h)) return true;
  // Looser than manager_at: the manager's gang decides, without a check that the manager is alive.
  const core::Entity* m = cell->manager_id != 0 ? world_.entities.find(cell->manager_id) : nullptr;
  return m != nullptr && m->gang == h;
}

bool WorldFacts::player_knows_place(const core::Cell* cell) const {
  if (cell == nullptr) return false;
  // A stake implies knowledge, so a place the player holds is known even when its bit is not set.
  return knows_bit(*cell, human_gang(world_)) || player_has_stake(cell);
}

SackCheck WorldFacts::sack_check(std::int64_t x, std::int64_t y) const {
  SackCheck s;
  // The refusal is set before the early return, so a caller has a text to show even when there is
  // no building or no human gang.
  s.sack_refusal = "No one of yours to sack here.";
  const core::Cell* b = business_at(x, y);
  const std::int32_t h = human_gang(world_);
  if (b == nullptr || h < 0) return s;
  // Zero from disposal_check means allowed. The anchor's own coordinates are passed, not the ones
  // asked about, which may lie elsewhere in the building.
  s.shutdown_ok = world_.disposal_check(b->x, b->y, h, false) == 0;
  s.sale_ok = world_.disposal_check(b->x, b->y, h, true) == 0;
  if (b->manager_id != 0) {
    const core::Entity* m = entity(b->manager_id - 1);
    if (m != nullptr && is_person(*m) && m->alive != 0 && m->gang == h) {
      s.manager = static_cast<std::int64_t>(b->manager_id - 1);
      s.can_sack = true;
      // A place run by the boss still reports its manager, but without the right to sack and with
      // an empty refusal text, so the two cases can be told apart.
      if (m->subtype == kBossSubtype) {
        s.can_sack = false;
        s.sack_refusal.clear();
      }
    }
  }
  return s;
}

std::int32_t WorldFacts::cell_price(std::int64_t x, std::int64_t y) const {
  const core::CellMap* map = world_.city_map();
  if (map == nullptr || x < 0 || y < 0) return 0;
  const core::Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  // Prices the very cell asked about, without going to the anchor as cell_value does.
  return c != nullptr ? core::quality_price(c->level) : 0;
}

std::int32_t WorldFacts::cell_value(std::int64_t x, std::int64_t y) const {
  const core::EconomyModel* model = world_.economic_model.get();
  const core::Cell* b = business_at(x, y);
  // An owned building has no price here, and neither has a kind outside 1..11.
  if (model == nullptr || b == nullptr || b->kind < 1 || b->kind > 11 || b->owner_gang >= 0) return 0;
  std::int32_t v = 0;
  if (b->kind == 1) {
    v = core::quality_row_value(model, b->level);
  } else if (!b->is_closed() && !business_class(b->site_class)) {
    // Among open cells outside the business classes, only kinds 6 and 7 get a price; the others
    // stay at 0.
    if (b->kind == 6) {
      v = core::type_value(*model, 6, 0, b->level, 0);
    } else if (b->kind == 7) {
      // The map needs no null check here because business_at has already found a cell on it. The
      // state is looked up at the coordinates asked about, and a non-zero one brings the price to
      // 0.
      const std::int32_t state = core::building_anchor_state(*world_.city_map(), static_cast<std::int32_t>(x),
                                                             static_cast<std::int32_t>(y));
      v = state != 0 ? 0 : core::type_value(*model, 7, 0, b->level, 0);
    }
  } else if (b->kind == 3 || b->business_row != 128) {
    // Reached by closed cells and by those of a business class. Both are priced as type 3 by their
    // business row; a row of 128 counts as none unless the kind itself is 3.
    v = core::type_value(*model, 3, b->business_row, b->level, 0);
  }
  return std::max(v, 0);
}

std::string WorldFacts::business_type_name(std::int64_t index) const { return core::name_by_index(types_, index); }

std::string WorldFacts::cell_label(const core::Cell& cell) const { return world_.building_name(cell); }

std::string WorldFacts::place_name(std::int64_t x, std::int64_t y) const {
  const core::CellMap* map = world_.city_map();
  // Unlike business_at, this also needs the business type table, so without it the name is empty
  // and place_title falls back to the world's own description.
  if (types_ == nullptr || map == nullptr || x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return {};
  const std::optional<BuildingCaption> caption =
      building_caption(map, types_, static_cast<int>(x), static_cast<int>(y), world_.economic_model.get());
  if (!caption || caption->title.empty()) return {};
  const core::Cell* b = business_at(x, y);
  const std::int32_t h = human_gang(world_);
  // The caption is withheld when the player's gang neither knows nor holds the place. A manager
  // from the player's gang does not lift this, because holds_building does not look at managers.
  if (b != nullptr && (business_class(b->site_class) || b->kind == 2 || b->kind == 4) && !knows_bit(*b, h) &&
      !holds_building(*b, h))
    return "Unknown";
  return caption->title;
}

std::string WorldFacts::target_place_name(std::uint16_t x, std::uint16_t y) const { return place_name(x, y); }

std::string WorldFacts::place_title(std::int64_t x, std::int64_t y) const {
  std::string name = place_name(x, y);
  // "Unknown" is not empty, so a hidden place stays hidden and does not reach the fallback
  // description.
  if (!name.empty()) return name;
  return world_.describe_place(x, y, false);
}

std::string WorldFacts::place_address(const core::Cell& cell) const {
  const std::int32_t h = human_gang(world_);
  switch (cell.building_class()) {
    case 1:
      // A class 1 building is named only at the middle cell of a 5 x 5 block, and only if known:
      // (7, 12) qualifies, (8, 12) does not.
      return cell.x % 5 == 2 && cell.y % 5 == 2 && knows_bit(cell, h) ? cell_label(cell) : "Unknown";
    case 2:
      return knows_bit(cell, h) ? cell_label(cell) : "Unknown";
    // These classes are named without asking whether the player knows them.
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      return cell_label(cell);
    case 12:
      return "Alley";
    default:
      return "Unknown";
  }
}

std::int32_t WorldFacts::professional_fee(std::uint64_t person) const {
  const core::Entity* e = entity(person);
  const std::int32_t h = human_gang(world_);
  if (e == nullptr || h < 0) return 0;
  const std::int32_t fee =
      e->professional_fee(core::entity_id(person), h, &world_.justice, &world_.tuning_values, world_.entities);
  // A negative fee becomes 0. Because 0 also stands for a missing person or no human gang, it does
  // not prove that the service is free.
  return std::max(fee, 0);
}

// ---------------------------------------------------------------- persons

bool WorldFacts::is_player_member(std::uint64_t index) const {
  const core::Entity* e = entity(index);
  const std::int32_t h = human_gang(world_);
  return e != nullptr && h >= 0 && e->alive != 0 && is_person(*e) && e->gang == h;
}

bool WorldFacts::person_full_name(std::uint64_t person, std::string& first, std::string& nick,
                                  std::string& last) const {
  const core::Entity* e = entity(person);
  if (e == nullptr) return false;
  core::PersonNames parts;
  // An empty first name counts as failure. The output strings are written after this test, so on
  // false they keep what the caller put in.
  if (!core::person_name_parts(names_, *e, parts) || parts.first.empty()) return false;
  first = std::move(parts.first);
  nick = std::move(parts.nick);
  last = std::move(parts.last);
  return true;
}

bool WorldFacts::person_name(std::uint64_t person, std::string& first, std::string& last) const {
  std::string nick;
  return person_full_name(person, first, nick, last);
}

std::string WorldFacts::person_label(std::uint64_t index) const {
  std::string first, last;
  if (!person_name(index, first, last)) return {};
  // The first name goes in quotes, unlike in label_text_for, which joins the names plainly.
  std::string label = "\"" + first + "\"";
  if (!last.empty()) label += " " + last;
  return label;
}

std::string WorldFacts::person_label_text(std::uint64_t person) const {
  const core::Entity* e = entity(person);
  // Without a name pool the answer is empty, although label_text_for itself could still build a
  // name from the person's tag.
  if (names_ == nullptr || e == nullptr) return {};
  return label_text_for(names_, *e);
}

std::string WorldFacts::rank_title(std::uint64_t index, const std::vector<std::uint64_t>& list) const {
  std::string label = person_label(index);
  if (!label.empty()) return label;
  const core::Entity* e = entity(index);
  // Positions count from 1, so an unnamed third entry reads "Hood 3". A person absent from the
  // list gets 0, and with duplicates the last position counts.
  std::size_t position = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == index) position = i + 1;
  }
  const bool lieutenant = e != nullptr && e->subtype == kLieutenantSubtype;
  return (lieutenant ? "Lieutenant " : "Hood ") + std::to_string(position);
}

std::string WorldFacts::role_label(std::uint64_t index) const {
  const std::string label = person_label(index);
  if (label.empty()) return {};
  const char* role = "Gangster";
  // The entity cannot be null here: a non-empty label means that person_name has already found it.
  switch (entity(index)->subtype) {
    case 31: role = "Boss"; break;
    case 28: role = "Lieutenant"; break;
    case 26: role = "Accountant"; break;
    case 27: role = "Lawyer"; break;
    default: break;
  }
  return std::string(role) + " " + label;
}

std::int64_t WorldFacts::pick_order_unit(const std::vector<std::uint64_t>& list, std::int64_t i) const {
  const std::int32_t h = human_gang(world_);
  if (h < 0) return -1;
  const auto ready = [h](const core::Entity& e) { return e.alive != 0 && e.gang == h && !core::arrested_or_held(e); };
  if (!list.empty()) {
    const std::int64_t last = static_cast<std::int64_t>(list.size()) - 1;
    // The index is clamped, so -1 picks the first entry and one past the end picks the last. The
    // chosen person must be ready but may have any subtype.
    const std::uint64_t e = list[static_cast<std::size_t>(std::clamp<std::int64_t>(i, 0, last))];
    if (const core::Entity* p = entity(e); p != nullptr && ready(*p)) return static_cast<std::int64_t>(e);
  }
  const std::vector<core::Entity>& all = world_.entities.entities;
  // When the list gives nobody, the whole table is searched in index order, so the result may be
  // someone outside the list. Here the subtype does matter: lieutenant, hood or boss.
  for (std::size_t k = 0; k < all.size(); ++k) {
    const core::Entity& e = all[k];
    const bool rank = e.subtype == kLieutenantSubtype || e.subtype == kHoodSubtype || e.subtype == kBossSubtype;
    if (is_person(e) && rank && ready(e)) return static_cast<std::int64_t>(k);
  }
  return -1;
}

std::string WorldFacts::target_part(std::uint64_t target_id) const {
  std::string first, last;
  if (target_id == 0 || !person_name(target_id - 1, first, last)) return {};
  // Gives a leading space, the initial, a dot and the last name with no space between, ready to
  // append to the verb.
  return " " + first.substr(0, 1) + "." + last;
}

std::string WorldFacts::task_status(std::uint64_t person) const {
  const core::Entity* e = entity(person);
  if (e == nullptr) return "No current orders.";
  if (e->alive == 0) return "Dead";
  if (e->subtype >= 26 && e->subtype <= 31 && core::arrested_or_held(*e)) return "I've been arrested!";
  std::uint64_t source = person;
  // A hood in a crew shows the leader's order. The checks for death and arrest come before this
  // and concern the hood, so a dead hood does not show the leader's task.
  if (e->subtype == kHoodSubtype && e->crew_leader_id != 0 && entity(e->crew_leader_id - 1) != nullptr)
    source = e->crew_leader_id - 1;
  const core::Order* order = world_.orders.current_order(source);
  if (order == nullptr) return "No current orders.";
  // This flag replaces the whole line, whatever the order's kind.
  if ((order->flags & 0x8000) != 0) return "Waiting for hoods";
  const KindWords& words = words_of(order->kind);
  // An order of kind 0 with no target cell is idling. Without this test it would go on to the
  // fallback below and read "Go to road".
  if (order->kind == 0 && order->target_x == 0xFFFF) return "Waiting";
  std::string text = words.task;
  const core::CellMap* map = world_.city_map();
  // An empty optional means there is no building to name, which lets the caller pick its own
  // ending. A building whose name is empty still gives a lone space.
  const auto place = [&]() -> std::optional<std::string> {
    if (map == nullptr || order->target_x == 0xFFFF) return std::nullopt;
    const core::Cell* c = map->cell_at(order->target_x, order->target_y);
    if (c == nullptr || c->kind < 1 || c->kind > 10) return std::nullopt;
    return " " + target_place_name(order->target_x, order->target_y);
  };
  switch (words.target) {
    case Target::kNone:
      break;
    case Target::kPerson:
      text += target_part(order->target_entity);
      break;
    case Target::kPlace:
      text += place().value_or("");
      break;
    case Target::kPlaceOrRoad:
      text += place().value_or(" road");
      break;
    case Target::kSetUp:
      // Class 2 reads setup_type as a racket number and class 3 as a row of the business type
      // table, which is bounds-checked. The verb is kept even if no name is found.
      if (order->setup_class == 2) {
        const char* racket = racket_or_null(order->setup_type);
        text += std::string(" ") + (racket != nullptr ? racket : "");
      } else if (order->setup_class == 3) {
        text += " ";
        if (types_ != nullptr && order->setup_type < types_->size()) text += (*types_)[order->setup_type].name;
      } else {
        text += " ";
      }
      break;
    case Target::kRecruit:
      // In a recruiting order, men holds the subtype being sought rather than a head count; 26 and
      // 27 are the codes role_label shows as Accountant and Lawyer.
      if (order->men == 26) text += " an accountant";
      else if (order->men == 27) text += " a lawyer";
      else if (order->men == 29) text += " a hood";
      break;
  }
  return text;
}

std::string WorldFacts::orders_status(std::uint64_t person) const {
  const core::Entity* e = entity(person);
  if (e == nullptr) return "No current orders.";
  if (e->alive == 0) return "Dead";
  // Two differences from task_status: the arrest text applies whatever the subtype, and the order
  // read below is the person's own, not the crew leader's.
  if (core::arrested_or_held(*e)) return "I've been arrested!";
  const core::OrderSlot* slot = world_.orders.slot_of(person);
  const core::Order* order = world_.orders.current_order(person);
  if (slot == nullptr || order == nullptr) return "No current orders.";
  std::string text = order->kind == 0 && order->target_x == 0xFFFF ? "Waiting" : words_of(order->kind).orders;
  if (person_kind_for_orders(order->kind)) {
    const std::uint32_t target = order->target_entity;
    if (target != 0 && names_ != nullptr && entity(target - 1) != nullptr) {
      // Just the initial is shown, so a kill order reads like "Kill J.".
      const std::string label = label_text_for(names_, *entity(target - 1));
      if (!label.empty()) text += " " + label.substr(0, 1) + ".";
    }
  } else if (order->target_x != 0xFFFF && types_ != nullptr) {
    std::string name = target_place_name(order->target_x, order->target_y);
    // A move to a cell without a name reads "Go to road"; other kinds leave the verb on its own.
    if (name.empty() && order->kind == 0) name = "road";
    if (!name.empty()) text += " " + name;
  }
  if (!slot->queue.empty()) text += "  (+" + std::to_string(slot->queue.size()) + " queued)";
  return text;
}

// ---------------------------------------------------------------- state lines

void WorldFacts::push_line(std::vector<ColouredLine>& lines, ColouredLine line) { lines.push_back(std::move(line)); }

// The checks run from least to most knowledge, and the early returns matter: a player who does not
// know a business leaves at the first block and does not see its protection, profit or value.
void WorldFacts::business_description(std::vector<ColouredLine>& lines, const BuildingCaption& caption,
                                      const core::Cell* cell, const present::Font* font, int width) const {
  const bool known = player_knows_place(cell);
  const auto line = [&lines](std::string text, std::uint32_t colour = kTextColour) {
    push_line(lines, ColouredLine{std::move(text), colour});
  };
  if (caption.is_business && !known) {
    if (cell != nullptr && cell->is_closed()) return line("This business is empty.");
    if (caption.bankrupt) return line("This business is bankrupt.");
    static constexpr const char* kQuality[4] = {"poor", "reasonable", "good", "excellent"};
    // Standing is split into steps of four: 9 >> 2 is 2, "good". The clamp holds values below 0 or
    // above 15 inside the table.
    const char* word = cell != nullptr ? kQuality[std::clamp(cell->standing >> 2, 0, 3)] : "reasonable";
    return line(std::string("Business appears to be ") + word + ".");
  }
  // Unknown businesses have already returned, so this catches places whose caption is not a
  // business but which are closed or of kind 2 or 4. It keeps their description text from giving
  // them away.
  if (cell != nullptr && cell->kind != 8 && cell->kind != 10 && cell->kind != 12 && cell->kind != 13 && !known &&
      (cell->kind == 2 || cell->kind == 4 || cell->is_closed()))
    return line("This business is empty.");
  if (!caption.is_business) {
    if (caption.description.empty()) return;
    for (std::string& text : wrap_words(font, caption.description, width)) line(std::move(text));
    return;
  }
  if (cell != nullptr) {
    // Read as signed, so that the stored value for no protector becomes negative and the control
    // lines are skipped.
    const std::int32_t c = static_cast<std::int8_t>(cell->protector_gang);
    if (c >= 0) {
      const std::int32_t h = human_gang(world_);
      if (c == h) {
        line("You are in control of this place.", kSlotColours[gang_slot(world_, c)]);
      } else if (static_cast<std::size_t>(c) < world_.gangs.size()) {
        line(world_.gangs[static_cast<std::size_t>(c)].name + " is in control of this place.",
             kSlotColours[gang_slot(world_, c)]);
      }
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "Protection: %s a week (level %d)",
                    game::format_money(cell->protection_fee).c_str(), cell->protection_level);
      line(buffer);
    }
  }
  // Tested after the control lines, so an empty or bankrupt place still shows who controls it.
  if (caption.no_business) return line("This business is empty.");
  if (caption.bankrupt) return line("This business is bankrupt.");
  const std::int32_t p = caption.profit;
  if (p > 0) line("Profit: " + game::format_money(p));
  else if (p < 0) line("Loss: " + game::format_money(-std::int64_t{p}), kLossColour);
  else line("Profit: Broke even");
  // The world's sale offer takes precedence; the caption's figure serves when there is no cell to
  // ask about.
  const std::int64_t value = cell != nullptr ? world_.sale_offer(cell->x, cell->y) : caption.value;
  line("Value: " + game::format_money(value));
  if (caption.site_kind != 9) line("Security: " + caption.security);
}

// ---------------------------------------------------------------- free functions

std::string short_person_name(std::string_view first, std::string_view last) {
  // Without a first name there is no initial to take, and front() on an empty view would be
  // undefined.
  if (first.empty()) return std::string(last);
  std::string s(1, first.front());
  s += ". ";
  s += last;
  return s;
}

std::string table_text_or(const TableText& entry, const std::vector<std::string>& table) {
  // An entry that exists but is empty counts as missing, so the fallback text covers both cases.
  if (entry.index < table.size() && !table[entry.index].empty()) return table[entry.index];
  return entry.fallback;
}

std::vector<std::string> wrap_words(const present::Font* font, std::string_view text, int width) {
  std::vector<std::string> lines;
  const auto measure = [font](std::string_view s) {
    // Without a font a character counts as 7 pixels, so a width of 70 holds ten of them.
    return font != nullptr ? font->width(s, 1) : 7 * static_cast<int>(s.size());
  };
  std::string current;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(pos, end - pos);
    // The first word of a line is taken unmeasured, so a word wider than the limit gets a line to
    // itself instead of being split or looping forever.
    if (current.empty()) {
      current.assign(word);
    } else {
      std::string candidate = current + " ";
      candidate += word;
      // With no font and a width of 70, "buy the corner shop" breaks into "buy the", "corner" and
      // "shop", since "corner shop" would need 77.
      if (measure(candidate) > width) {
        lines.push_back(std::move(current));
        current.assign(word);
      } else {
        current = std::move(candidate);
      }
    }
    // Steps over the space. After the last word pos ends up beyond the text, which stops the loop.
    pos = end + 1;
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

std::string fallback_name(std::uint32_t seed) {
  std::string first, last;
  core::random_person_name(seed, first, last);
  return first + " " + last;
}

std::string name_for_serial(const data::NamePool* names, std::uint32_t serial) {
  // The pool and the fallback share this seed. The fallback steps in when there is no pool or when
  // the pool returns an empty name.
  const std::uint32_t seed = core::person_name_seed(serial);
  std::string name = names != nullptr ? names->full_name(seed, false) : std::string();
  return name.empty() ? fallback_name(seed) : name;
}

std::string label_text_for(const data::NamePool* names, const core::Entity& person) {
  core::PersonNames parts;
  if (core::person_name_parts(names, person, parts) && !parts.first.empty()) {
    if (!parts.last.empty()) parts.first += " " + parts.last;
    return parts.first;
  }
  // Unlike person_label, this does not give up when the name parts are missing: it derives a name
  // from the person's tag.
  return name_for_serial(names, person.tag);
}

}  // namespace vyr::game::ui
