// The fire list's records, their flights and fuses, and what a fire does to
// the persons and the building it hits.
#include "core/orders/fire_list.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/economy/premises_builder.h"
#include "core/law/justice_system.h"
#include "core/movement/movement_system.h"
#include "core/orders/combat_geometry.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/rng.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Sub-units to a cell on each axis, so sub positions run from 0 to 95.
constexpr int kSub = 96;
constexpr int kStreetReach = 40;  // sub-units a flame or a blast reaches on each axis

// The height of a thrown object along its flight, by 34ths of it.
constexpr std::array<std::uint8_t, 35> kArc = {0,  4,  8,  12, 15, 18, 21, 23, 25, 27, 29, 31,
                                               32, 33, 34, 35, 36, 36, 36, 36, 37, 36, 36, 36,
                                               36, 35, 34, 33, 32, 31, 29, 27, 25, 23, 21};

std::uint32_t draw(IRng* rng) { return rng != nullptr ? rng->next() : 0u; }

int sign_of(int v) { return (v > 0) - (v < 0); }

// Kind 11 counts as a building for an effect that lands on it, though start_fire raises the
// owner's alert only for kinds 1 to 10.
bool is_building_kind(int kind) { return kind >= 1 && kind <= 11; }

// A boss: subtype 30, or the id his gang's boss id names.
bool is_boss(const ImpactEnv& ctx, const Entity& p, std::uint32_t id) {
  if (p.subtype == 30) return true;
  // The range test on the gang also keeps the index into boss_ids within its four gangs.
  return ctx.justice != nullptr && p.gang >= 0 && p.gang <= 3 && ctx.justice->boss_ids[p.gang] == id;
}

// A lieutenant heading a crew counts as one of subtype 31.
int rank_subtype(const Entity& p) { return p.subtype == 28 && p.role == 31 ? 31 : p.subtype; }

// A gang member of subtype 28 to 31 (28, 29 or 31 when `hoods_and_heads`)
// who is not a boss.
bool counts_as_member(const ImpactEnv& ctx, const Entity& p, std::uint32_t id) {
  const int s = rank_subtype(p);
  return p.category == kCategoryPerson && (s == 28 || s == 29 || s == 31) && !is_boss(ctx, p, id);
}

Entity* person_by_id(const ImpactEnv& ctx, std::uint32_t id) {
  // Ids start at 1 and the list at 0, so id 5 is entities[4]. An id of 0 means nobody, and an
  // entity that is not a person gives null as well.
  if (ctx.entities == nullptr || id == 0 || id > ctx.entities->entities.size()) return nullptr;
  Entity& e = ctx.entities->entities[id - 1];
  return e.category == kCategoryPerson ? &e : nullptr;
}

// How well a person stands up to a fire.
int fire_defence(const ImpactEnv& ctx, const Entity& p, std::uint32_t id) {
  if (is_boss(ctx, p, id)) return 32;
  const int s = p.subtype;
  // The plain subtype is enough: a lieutenant heading a crew, who counts as 31 elsewhere, would
  // use the same skill.
  if (s == 28 || s == 29 || s == 31) return p.stats[kSkillStealth];
  if (s >= 17 && s <= 20) return static_cast<int>(p.ability_bytes & 0xFFu);
  return 32;
}

// The building's owner gang: its own, else that of its premises.
int building_owner(const Cell& b) {
  if (b.owner_gang >= 0) return b.owner_gang;
  // Gives -1 when neither the cell nor its premises name a gang. Callers test for that before
  // using it as an index.
  if (b.has_premises != 0 && b.premises.type < 15) return b.premises.owner_gang;
  return -1;
}

bool names_master(const Cell& c, const Cell& master) { return c.anchor_x == master.x && c.anchor_y == master.y; }

// A cell that belongs to the building for a fire: one of the same kind whose
// master link names it (kinds 3 and 9), or a city building of the same
// number.
bool fire_part_of(const Cell& c, const Cell& building) {
  if (&c == &building) return true;
  if ((building.kind == 3 || building.kind == 9) && c.kind == building.kind) return names_master(c, building);
  // City buildings are matched by number alone, wherever they stand. Callers therefore keep to one
  // block, by for_each_block_cell or same_block. A number of 255 matches nothing but the cell
  // itself.
  return building.kind == 8 && c.kind == 8 && building.sub_kind != 255 && c.sub_kind == building.sub_kind;
}

bool same_block(const Cell& a, const Cell& b) {
  // Whole-number division maps all cells of a block to the same pair.
  return a.x / kBlockCells == b.x / kBlockCells && a.y / kBlockCells == b.y / kBlockCells;
}

}  // namespace

// The result is at least 1, which tick and move_record rely on when they take a remainder by it.
// Landing changes the count: set 10 runs 12 frames in flight, and 8 once land has set landed to 1
// and facing to 0.
int EffectRecord::frame_count() const {
  switch (sprite_set) {
    case 10:
      if (landed == 0 && facing <= 7) return 12;
      return landed == 1 && facing == 0 ? 8 : 1;
    case 11:
      return landed == 0 && facing <= 7 ? 12 : 1;
    case 12:
      return landed <= 1 && facing == 0 ? 8 : 1;
    default:
      return 1;
  }
}

FireList::FireList() = default;

// Puts every field back to its default except the attached location table and the instant-death
// setting, which are carried over.
void FireList::reset() {
  const LocationTable* attached = attached_locations;
  const std::uint8_t instant = instant_death;
  *this = FireList();
  attached_locations = attached;
  instant_death = instant;
}

// Places an effect that has no flight. Type 2 is an unarmed piece with a random place, life and
// first frame. The other types are armed and live 166 ticks before tick lets them act.
void spawn_cell_effect(FireList& list, int type, std::int32_t x, std::int32_t y, std::uint32_t perpetrator,
                       IRng* rng) {
  EffectRecord r;
  r.kind = static_cast<std::uint8_t>(type);
  r.x = static_cast<std::uint16_t>(x);
  r.y = static_cast<std::uint16_t>(y);
  r.perpetrator = static_cast<std::int32_t>(perpetrator);
  r.armed = type == 2 ? 0 : 1;
  if (type == 2) {
    // A size and then a sign are drawn for each axis, so the piece lies between 34 and 62, around
    // the middle of the cell. The order of these draws must stay if the same seed is to give the
    // same result.
    const int ox = static_cast<int>(draw(rng) % 15u);
    const int sx = (draw(rng) & 1u) != 0 ? -1 : 1;
    const int oy = static_cast<int>(draw(rng) % 15u);
    const int sy = (draw(rng) & 1u) != 0 ? -1 : 1;
    r.sub_x = static_cast<std::uint8_t>(48 + sx * ox);
    r.sub_y = static_cast<std::uint8_t>(48 + sy * oy);
    // 20 to 44 ticks, and 20 when there is no generator.
    r.lifetime = static_cast<std::int32_t>(draw(rng) % 25u) + 20;
    r.frame = static_cast<std::uint8_t>(draw(rng) % 8u);
    r.sprite_set = 12;
  } else {
    r.lifetime = 166;
    r.sprite_set = type == 0 ? 10 : type == 3 ? 11 : 0;
  }
  list.records.push_back(r);
}

// Places a thrown or shot object. Start and target become positions in sub-units, from which come
// a fixed step per tick and the number of ticks needed. After that tick moves the record without
// looking at the target again.
void spawn_tracer(FireList& list, int variant, std::int32_t from_x, std::int32_t from_y, std::int32_t from_sub_x,
                  std::int32_t from_sub_y, std::int32_t to_x, std::int32_t to_y, std::int32_t to_sub_x,
                  std::int32_t to_sub_y, std::uint32_t perpetrator, bool armed) {
  EffectRecord r;
  r.kind = static_cast<std::uint8_t>(variant);
  r.sprite_set = variant == 0 ? 10 : (variant == 1 || variant == 3) ? 11 : 0;
  r.armed = armed ? 1 : 0;
  r.perpetrator = static_cast<std::int32_t>(perpetrator);
  // Cell and offset as one number: cell 5 with offset 48 is 5 * 96 + 48 = 528.
  const std::int64_t tx = static_cast<std::int64_t>(to_x) * kSub + to_sub_x;
  const std::int64_t ty = static_cast<std::int64_t>(to_y) * kSub + to_sub_y;
  std::int64_t px = static_cast<std::int64_t>(from_x) * kSub + from_sub_x;
  std::int64_t py = static_cast<std::int64_t>(from_y) * kSub + from_sub_y;
  // Taken before the start is shifted, so at short range the shift cannot turn the object's facing
  // round.
  const int throw_dx = sign_of(static_cast<int>(tx - px)), throw_dy = sign_of(static_cast<int>(ty - py));
  // The object leaves the thrower's hand a little way toward the target.
  if (from_x != to_x) {
    px += 10 * throw_dx;
  } else {
    // Thrower and target share a column here, so the shift goes along y.
    py += 10 * throw_dy;
  }
  // The position is stored unsigned, and a shift past the west or north edge would wrap.
  px = std::max<std::int64_t>(px, 0);
  py = std::max<std::int64_t>(py, 0);
  r.x = static_cast<std::uint16_t>(px / kSub);
  r.y = static_cast<std::uint16_t>(py / kSub);
  r.sub_x = static_cast<std::uint8_t>(px % kSub);
  r.sub_y = static_cast<std::uint8_t>(py % kSub);
  const int dx = static_cast<int>(tx - px), dy = static_cast<int>(ty - py);
  const std::uint8_t a = fixed_angle(dx, dy);
  r.step_x = static_cast<std::int16_t>(compass_dx(a, 12));
  r.step_y = static_cast<std::int16_t>(compass_dy(a, 12));
  std::int32_t life = 1;
  if (r.step_x != 0 || r.step_y != 0) {
    // The axis with the longer step sets the time, as it loses least to rounding. A dx of 480 at
    // 12 a tick takes 40 ticks. 485 also takes 40, so the flight can stop a little short of the
    // target.
    life = std::abs(r.step_y) < std::abs(r.step_x) ? dx / r.step_x : dy / r.step_y;
  }
  // At least one tick, also when start and target coincide and both steps are 0.
  r.lifetime = std::max(life, 1);
  r.facing = facing_from_delta(throw_dx, throw_dy);
  r.back_facing = facing_away_from_delta(throw_dx, throw_dy);
  r.age = 0;
  r.frame = 0;
  r.landed = 0;
  r.height = 0;
  list.records.push_back(r);
}

namespace {

// Moves a flying record on by n ticks (its age already counts them).
void move_record(EffectRecord& r, std::int32_t n) {
  const int frames = r.frame_count();
  r.frame = static_cast<std::uint8_t>((r.frame + n) % frames);
  // Stretches the table over the whole flight: at age 20 of 40 the index is 17 and the height 36.
  // Past the end of the flight the index leaves the table and the height becomes 0.
  std::int64_t arc = r.lifetime >= 1 ? static_cast<std::int64_t>(r.age) * 34 / r.lifetime : 35;
  r.height = arc >= 0 && arc <= 34 ? kArc[static_cast<std::size_t>(arc)] : 0;
  // Only ticks within the lifetime move the record, so a long step does not overshoot. With
  // lifetime 40, n 5 and age now 42 it was at 37 before, and 40 + 5 - 42 = 3 steps are left.
  const std::int64_t steps = r.age < r.lifetime ? n : std::max<std::int64_t>(0, static_cast<std::int64_t>(r.lifetime) + n - r.age);
  // Offset so that the division stays positive near the west and north edges.
  constexpr std::int64_t kOffset = 200 * kSub;
  // From x 0 and sub 5, a step of -12 gives 19193, which is cell 199 and sub 89. The cell becomes
  // -1 and is stored as 65535, while the sub position stays in range.
  const std::int64_t sx = static_cast<std::int64_t>(r.x) * kSub + r.sub_x + kOffset + steps * r.step_x;
  const std::int64_t sy = static_cast<std::int64_t>(r.y) * kSub + r.sub_y + kOffset + steps * r.step_y;
  r.x = static_cast<std::uint16_t>(sx / kSub - 200);
  r.y = static_cast<std::uint16_t>(sy / kSub - 200);
  r.sub_x = static_cast<std::uint8_t>(sx % kSub);
  r.sub_y = static_cast<std::uint8_t>(sy % kSub);
}

// Starts the second stage of a record. The frame must go back to 0 with landed set, because
// frame_count may now be smaller, and tick ends the record when the frame reaches it.
void land(EffectRecord& r, bool keep_height) {
  r.facing = 0;
  r.frame = 0;
  r.back_facing = 0;
  if (!keep_height) r.height = 0;
  r.landed = 1;
}

}  // namespace

// Moves each record on and, when its time is up, turns it into a fire on a building or into harm
// to people on the street. A record that has acted is dropped in the same call.
void FireList::tick(ImpactEnv& ctx, IRng* rng, std::int32_t ticks) {
  const std::int32_t n = std::max(ticks, 1);
  std::vector<EffectRecord> current;
  // The loop runs over a list of its own, so effects added to records while it runs do not disturb
  // it. They first move in the next call.
  current.swap(records);
  std::vector<EffectRecord> kept;
  kept.reserve(current.size());
  for (EffectRecord& r : current) {
    // The age goes up before anything else, and move_record counts on that when it works out the
    // steps left.
    r.age += n;
    const Cell* cell = nullptr;
    bool ends = false;
    switch (r.kind) {
      case 0: {
        // Kind 0 has three stages: it flies, lands and plays its landed frames, and acts only
        // after the last of them.
        if (r.moving() && r.landed == 0) move_record(r, n);
        if (r.age < r.lifetime) {
          r.frame = static_cast<std::uint8_t>(r.frame % r.frame_count());
        } else if (r.moving() && r.landed == 0) {
          land(r, false);
        } else {
          // The frame is stored in a byte, so a large n stops at 255 instead of wrapping to a low
          // frame.
          r.frame = static_cast<std::uint8_t>(std::min(r.frame + n, 255));
          if (r.frame >= r.frame_count()) {
            ends = true;
            cell = ctx.map != nullptr ? ctx.map->cell_at(r.x, r.y) : nullptr;
            if (cell != nullptr && is_building_kind(cell->kind)) {
              // The armed flag matters only on a building. The flames on the street below do not
              // look at it.
              if (r.armed != 0) start_fire(ctx, r.x, r.y, 2, static_cast<std::uint32_t>(r.perpetrator), rng);
            } else if (cell != nullptr) {
              flames_on_street(ctx, r, rng);
            }
          }
        }
        break;
      }
      case 1:
        move_record(r, n);
        // Strictly later than the lifetime: at one tick a call, a lifetime of 40 ends at age 41,
        // where kind 3 ends at 40.
        if (r.age > r.lifetime) {
          ends = true;
          cell = ctx.map != nullptr ? ctx.map->cell_at(r.x, r.y) : nullptr;
          if (r.armed != 0 && cell != nullptr && is_building_kind(cell->kind)) {
            start_fire(ctx, r.x, r.y, 3, static_cast<std::uint32_t>(r.perpetrator), rng);
            // Has to follow start_fire, since the new look is drawn from the damage class set
            // there. It is done at once, because a fire of kind 3 puts nothing in the burn queue.
            spread_in_block(ctx, r.x, r.y, rng);
          }
        }
        break;
      case 2: {
        const int frames = r.frame_count();
        const int frame = r.frame + n;
        if (r.landed != 0) {
          r.age -= n;  // a landed piece no longer ages
          if (frame >= frames) ends = true;
          r.frame = static_cast<std::uint8_t>(std::min(frame, 255));
        } else {
          r.frame = static_cast<std::uint8_t>(frame % frames);
          // Tests the age before this call, so the piece lands on the call after its lifetime is
          // reached. It keeps its height.
          if (r.age - n >= r.lifetime) land(r, true);
        }
        break;
      }
      case 3:
        // Kind 3 has no landed stage: it goes off as soon as the flight is over, as a blast on a
        // building or on the street.
        if (r.moving()) move_record(r, n);
        if (r.age >= r.lifetime) {
          ends = true;
          cell = ctx.map != nullptr ? ctx.map->cell_at(r.x, r.y) : nullptr;
          if (cell != nullptr && is_building_kind(cell->kind)) {
            if (r.armed != 0) start_fire(ctx, r.x, r.y, 1, static_cast<std::uint32_t>(r.perpetrator), rng);
          } else if (cell != nullptr) {
            blast_on_street(ctx, r, rng);
          }
        }
        break;
      default:
        ends = r.age >= r.lifetime;  // a kind nothing acts on ends without effect
        break;
    }
    if (!ends) kept.push_back(r);
  }
  // Records placed while the others were stepped come after them.
  kept.insert(kept.end(), records.begin(), records.end());
  records.swap(kept);
  // The queue moves on by one step a call, however many ticks n stands for, and only when parity
  // is set.
  if (ctx.parity) process_burn_queue(ctx, rng);
}

void FireList::flames_on_street(ImpactEnv& ctx, const EffectRecord& r, IRng* rng) {
  if (ctx.entities == nullptr) return;
  auto& list = ctx.entities->entities;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Entity& p = list[i];
    if (p.category != kCategoryPerson || p.subtype <= 15 || p.x != r.x || p.y != r.y) continue;
    if (p.held != 0 || p.in_vehicle != 0) continue;
    // Within 39 sub-units on both axes: flames at 48 reach from 9 to 87. People in the
    // neighbouring cell are not reached, even close to the border.
    if (std::abs(p.sub_x - r.sub_x) >= kStreetReach || std::abs(p.sub_y - r.sub_y) >= kStreetReach) continue;
    const std::uint32_t id = static_cast<std::uint32_t>(i + 1);
    // A boss dies at once, whatever the instant-death setting says.
    burn_person(ctx, p, i, instant_death != 0 || is_boss(ctx, p, id), rng);
  }
}

void FireList::blast_on_street(ImpactEnv& ctx, const EffectRecord& r, IRng* rng) {
  if (ctx.entities == nullptr) return;
  auto& list = ctx.entities->entities;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Entity& p = list[i];
    if (p.category != kCategoryPerson || p.subtype <= 15 || p.x != r.x || p.y != r.y) continue;
    const bool standing = p.alive != 0 && p.held == 0 && p.in_vehicle == 0;
    // Someone already burning is hit as well, even if he fails the test for standing.
    if (!standing && p.burning == 0) continue;
    if (std::abs(p.sub_x - r.sub_x) >= kStreetReach || std::abs(p.sub_y - r.sub_y) >= kStreetReach) continue;
    int dx = 0, dy = 0;
    const bool walking = ctx.movement != nullptr && ctx.movement->step_direction(i, dx, dy);
    // The blast callback comes first, then the death callback. Only without both does this code
    // let the person fall and record the death itself.
    if (ctx.blast) {
      ctx.blast(i, walking, dx, dy);
    } else if (ctx.death) {
      ctx.death(i, dx, dy);
    } else if (rng != nullptr &&
               p.fall_dead(ctx.map, dx, dy, *rng, walking, ctx.movement != nullptr ? &ctx.movement->actions : nullptr)) {
      if (ctx.entities != nullptr) ctx.entities->refresh_hot(p);
      // The list of the dead holds ids, which are one above the index.
      if (ctx.dead != nullptr) ctx.dead->push_back(static_cast<std::uint32_t>(i + 1));
    }
  }
}

// Sets one person on fire, or kills him at once, and then takes a gang member off the buildings he
// manages. That last part also applies when he is still alive and burning.
void FireList::burn_person(ImpactEnv& ctx, Entity& person, std::uint64_t index, bool instant, IRng* rng) {
  FireContext fc;
  fc.map = ctx.map;
  fc.movement = ctx.movement;
  fc.pavement = ctx.pavement;
  fc.instant = instant;
  bool at_once = false;
  if (rng != nullptr) {
    person.set_on_fire(fc, *rng, &at_once);
    if (ctx.entities != nullptr) ctx.entities->refresh_place(person);
  } else if (person.alive != 0) {
    // Without a generator nobody can run burning: he dies on the spot.
    person.alive = 0;
    person.burning = 1;
    at_once = true;
  }
  if (ctx.entities != nullptr) ctx.entities->refresh_hot(person);
  const std::uint32_t id = static_cast<std::uint32_t>(index + 1);
  if (at_once) {
    // With a death callback the death is left to it. Otherwise the flame is put out, the body
    // state is set and the id goes on the list of the dead here.
    if (ctx.death) {
      ctx.death(index, 0, 0);
    } else {
      person.burning = 0;
      if (ctx.entities != nullptr) ctx.entities->refresh_hot(person);
      person.body_state = 13;
      if (ctx.dead != nullptr) ctx.dead->push_back(id);
    }
  }
  const int s = rank_subtype(person);
  // Bosses and people outside a gang's ranks keep their entries as managers.
  if ((s != 28 && s != 29 && s != 31) || is_boss(ctx, person, id) || ctx.map == nullptr) return;
  for (Cell& c : ctx.map->cells) {
    if (c.manager_id != id) continue;
    // Cleared before set_cell_gang, so the building is set for his gang with no manager on it. A
    // building that belongs to someone else only loses the manager.
    c.manager_id = 0;
    if (c.kind < 1 || c.kind > 11) continue;
    if (person.gang >= 0 && building_owner(c) == person.gang) set_cell_gang(*ctx.map, c, person.gang);
  }
}

// The whole effect of a fire on a building: k is 1 for a blast, 2 for flames and 3 for the weakest
// kind, which harms nobody; p is the id of the one who caused it. The people are dealt with before
// damage_cell, and the burn queue after it, because both depend on the damage class.
void FireList::start_fire(ImpactEnv& ctx, std::int32_t x, std::int32_t y, int k, std::uint32_t p, IRng* rng) {
  if (ctx.map == nullptr || x < 0 || y < 0) return;
  CellMap& map = *ctx.map;
  Cell* cell = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr) return;
  Cell* building = cell->has_anchor() ? map.cell_at(cell->anchor_x, cell->anchor_y) : cell;
  // An anchor that leads nowhere makes the hit cell stand for the building.
  if (building == nullptr) building = cell;

  ++fires_started;

  // The owner's fire marks on every cell of the building.
  if (building->kind >= 1 && building->kind <= 10) {
    const int g = building_owner(*building);
    if (g >= 0 && g <= 3) {
      building->raise_gang_alert(g);
      for_each_block_cell(map, *building, [&](Cell& c) {
        if (&c != building && fire_part_of(c, *building)) c.raise_gang_alert(g);
      });
    }
  }

  // A blast or flames on the city building that houses a post bring down its head. The office must
  // be in the same block and have the same number as the hit cell.
  if ((k == 1 || k == 2) && cell->kind == 8 && ctx.justice != nullptr) {
    for (int post = 0; post < 2; ++post) {
      const JusticePost& at = ctx.justice->posts[post];
      if (at.x < 0 || at.y < 0) continue;
      const Cell* office = map.cell_at(static_cast<std::uint32_t>(at.x), static_cast<std::uint32_t>(at.y));
      if (office == nullptr || office->kind != 8 || !same_block(*office, *cell) || office->sub_kind != cell->sub_kind)
        continue;
      // Added as a bit, so one post's fall does not wipe out the other's.
      ctx.justice->chief_fallen |= post == 0 ? JusticeSystem::kChiefFallen : JusticeSystem::kFbiHeadFallen;
    }
  }

  if (k == 1 || k == 2) {
    const std::uint8_t bits = k == 1 ? 1 : 4;
    map.mark_fire_hit(*cell, bits);
    // The mark spreads over the building only from its master cell. A hit on a part marks that
    // part alone.
    if (!cell->has_anchor()) {
      for_each_block_cell(map, *cell, [&](Cell& c) {
        if (&c != cell && fire_part_of(c, *cell)) map.mark_fire_hit(c, bits);
      });
    }
  }

  // Fires beyond the limit still do all their damage, they are just not listed as events.
  if (events.size() < kMaxFireEvents) {
    events.push_back({static_cast<std::uint8_t>(k), 0, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
  }
  if (ctx.counters != nullptr) {
    ++ctx.counters->fires;
    ++ctx.counters->total_fires;
    sim_log("fire: kind %d at (%u,%u) perp#%u", k, static_cast<unsigned>(x), static_cast<unsigned>(y), p);
  }

  // With the usual skill of 32 the reach is 72 for a blast, 42 for flames and -31 for kind 3. The
  // negative force also switches off every harm to people below.
  const int force = k == 1 ? 40 : k == 2 ? 10 : -63;
  int skill = 32;
  Entity* attacker = person_by_id(ctx, p);
  const bool attacker_member = attacker != nullptr && counts_as_member(ctx, *attacker, p);
  // Everyone else, bosses and unknown attackers included, keeps the skill of 32.
  if (attacker != nullptr && rank_subtype(*attacker) >= 28 && rank_subtype(*attacker) <= 31 &&
      !is_boss(ctx, *attacker, p)) {
    skill = attacker->stats[k == 1 ? kSkillExplosives : k == 2 ? kSkillArson : kSkillFists];
  }
  const int reach = skill + force;
  const std::uint8_t cause = k == 1 ? 0 : 1;

  auto book_death = [&](const Entity& victim, std::uint32_t id) {
    ++deaths;
    if (ctx.counters != nullptr) {
      ctx.counters->add_dead_once(id, cause);
      // The totals are raised here only when no death callback is set.
      if (!ctx.death) {
        ++ctx.counters->total_deaths;
        ++ctx.counters->kills;
      }
    }
    sim_log("kill: blast at (%u,%u) took tag-%u of gang %d", static_cast<unsigned>(x), static_cast<unsigned>(y),
            static_cast<unsigned>(victim.subtype), victim.gang);
  };

  if (force > 0 && ctx.entities != nullptr) {
    auto& list = ctx.entities->entities;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Entity& v = list[i];
      if (v.category != kCategoryPerson || v.subtype <= 15 || v.alive == 0 || v.held != 0 || v.in_vehicle != 0)
        continue;
      const Cell* at = map.cell_at(v.x, v.y);
      if (at == nullptr || (at != cell && !fire_part_of(*at, *building))) continue;
      // fire_part_of matches city buildings by number across the whole map, so the block is
      // checked here.
      if (at->kind == 8 && !same_block(*at, *building)) continue;
      const std::uint32_t id = static_cast<std::uint32_t>(i + 1);
      const bool boss = is_boss(ctx, v, id);
      // A defence equal to the reach is enough to survive: against flames at skill 32, a value of
      // 42 holds and 41 does not.
      if (fire_defence(ctx, v, id) < reach) {
        burn_person(ctx, v, i, instant_death != 0 || boss, rng);
        book_death(v, id);
        continue;
      }
      const int s = rank_subtype(v);
      // A survivor who strikes back is of subtype 18 or 20, or a member of another gang than the
      // attacker's. Subtype 29 does not, and nobody does unless the attacker is a gang member
      // himself.
      const bool avenger = v.subtype == 18 || v.subtype == 20 ||
                           ((s == 28 || s == 31) && !boss && attacker != nullptr && v.gang != attacker->gang);
      if (avenger && attacker_member && ctx.requests != nullptr) {
        FireRequest req;
        req.kind = 1;
        req.person_id = id;
        req.target_id = p;
        ctx.requests->push_back(req);
      }
    }
  }

  // Must run before damage_cell sets the class: only the first fire on an undamaged building kills
  // occupants, 0 to 2 of them.
  if (force > 0 && building->damage_class() == 0) {
    const std::uint32_t r = draw(rng) % 3u;
    occupants_killed += r;
    if (r > 0 && ctx.requests != nullptr) {
      FireRequest req;
      req.kind = 2;
      req.x = building->x;
      req.y = building->y;
      req.count = static_cast<std::uint8_t>(r);
      req.cause = k == 2 ? 1 : 0;
      ctx.requests->push_back(req);
    }
  }

  if (force > 0) {
    if (building->independent != 0 && building->owner_gang < 0) {
      // An independent business has no person to test, so a fixed 32 stands for the defence.
      // Flames by a skill of 22 reach 32 and fail, a skill of 23 succeeds.
      if (reach > 32) {
        reset_business_cell(map, *building);
        ++deaths;
        ++businesses_destroyed;
      }
    } else if (Entity* m = person_by_id(ctx, building->manager_id);
               m != nullptr && m->subtype > 15 && m->subtype != 30 &&
               fire_defence(ctx, *m, building->manager_id) < reach) {
      // Read before burn_person changes these fields. A manager caught inside was already burnt
      // and booked by the loop above, and must not be counted twice.
      const bool counted = m->alive != 0 && m->burning == 0 && m->held == 0;
      burn_person(ctx, *m, building->manager_id - 1, instant_death != 0, rng);
      if (counted) book_death(*m, building->manager_id);
    }
  }

  // Takes the plain skill, not the reach, as the kind of fire is weighed in there through k.
  damage_cell(ctx, *building, k, skill, rng);

  if (k == 1 || k == 2) {
    // The class just set decides how the block burns on: a damaged building after a short delay
    // with one pass, a destroyed one after a long delay.
    if (building->damage_class() == 2) {
      burn_queue.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0, 1, 1, 0});
    } else if (building->damage_class() == 3) {
      // One pass for each neighbour to the west and east that exists, so two inside the map and
      // one at its edge.
      const int passes = (map.cell_at(static_cast<std::uint32_t>(x) + 1, static_cast<std::uint32_t>(y)) != nullptr) +
                         (x > 0 && map.cell_at(static_cast<std::uint32_t>(x) - 1, static_cast<std::uint32_t>(y)) != nullptr);
      if (passes > 0) {
        burn_queue.push_back(
            {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0, 15, static_cast<std::uint8_t>(passes), 0});
      }
    }
    // The street view shows the building burning at its damage class until
    // the fire burns out at the week's end.
    const std::uint8_t stage = building->damage_class();
    if (stage != 0) {
      // Set on the hit cell directly, since fire_part_of takes in other cells only for kinds 3, 8
      // and 9.
      cell->fire_damage_stage = stage;
      building->fire_damage_stage = stage;
      for_each_block_cell(map, *building, [&](Cell& c) {
        if (&c != building && fire_part_of(c, *building)) c.fire_damage_stage = stage;
      });
    }
  }

  // Each cell of a city building keeps its own damage, so the others in the block are damaged one
  // by one.
  if (building->kind == 8 && building->sub_kind != 255) {
    for_each_block_cell(map, *building, [&](Cell& c) {
      if (&c != building && c.kind == 8 && c.sub_kind == building->sub_kind) damage_cell(ctx, c, k, skill, rng);
    });
  }

  if (k == 1) {
    cell->burnt_bits = static_cast<std::uint8_t>(cell->burnt_bits | 1);
  } else {
    int owner = -1;
    if (const Entity* m = person_by_id(ctx, building->manager_id)) {
      // If a manager is found, only he decides: one of another rank leaves the owner at -1, even
      // when the building belongs to a gang.
      const int s = rank_subtype(*m);
      if ((s == 28 || s == 29) && !is_boss(ctx, *m, building->manager_id)) owner = m->gang;
    } else {
      owner = building_owner(*building);
    }
    if (owner >= 0) {
      // Without a gang list, or for an owner beyond its end, the gang counts as run by the
      // computer.
      const bool computer = ctx.gangs == nullptr || static_cast<std::size_t>(owner) >= ctx.gangs->size() ||
                            (*ctx.gangs)[static_cast<std::size_t>(owner)].human == 0;
      if (computer) building->damage_mark() = 1;
    }
    if (k == 2) cell->burnt_bits = static_cast<std::uint8_t>(cell->burnt_bits | 4);
    if (k == 3) return;
  }
  // weekly_rebuild copies the master's bits to the whole building, so a hit on a part has to be
  // recorded on the master too.
  if (cell != building) building->burnt_bits = static_cast<std::uint8_t>(building->burnt_bits | cell->burnt_bits);
}

}  // namespace vyr::core
