/*
 * Builds a whole world in a fixed order: a layout from the first seed that yields a railway, then
 * the map, the gangs and their crews, the other persons, the cars and traffic, and last the
 * orders. Cells travel as one 32-bit value with y in the high half and x in the low half.
 * Placement draws from a generator seeded with the chosen layout seed, so the order of the draws
 * decides where everyone stands. start_journeys works on the finished world, from the destinations
 * and member indices collected during the build.
 */
#include "tests/support/world/default_city.h"

#include <cstdlib>

#include "citygen/city_builder.h"
#include "core/movement/traffic_system.h"
#include "data/tables/economic_model.h"

namespace vyr::test {
namespace {

constexpr std::uint32_t kFirstSeed = 1;
constexpr std::uint32_t kSeedTries = 64;

// Looks at the four side neighbours only, not the diagonals. Negative coordinates are skipped
// before the cast, which would turn -1 into 4294967295.
bool road_beside(const core::CellMap& map, std::int32_t x, std::int32_t y) {
  static constexpr std::int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& s : kSteps) {
    const std::int32_t nx = x + s[0], ny = y + s[1];
    if (nx < 0 || ny < 0) continue;
    if (core::road_cell(map.cell_at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny)))) return true;
  }
  return false;
}

// Class 0 goes to gang members and 254 to persons without a gang. The tag also spreads the motion
// over 0, 4, 8 and 12: tag 7 gives (7 % 4) * 4 = 12.
core::Entity person_at(std::uint8_t subtype, std::int32_t gang, std::int32_t x, std::int32_t y, std::uint32_t tag) {
  core::Entity e;
  e.category = core::kCategoryPerson;
  e.subtype = subtype;
  e.gang = gang;
  e.entity_class = gang >= 0 ? 0 : 254;
  e.x = static_cast<std::uint16_t>(x);
  e.y = static_cast<std::uint16_t>(y);
  e.sub_x = 48;
  e.sub_y = 48;
  e.tag = tag;
  e.motion = static_cast<std::uint16_t>((tag % 4) * 4);
  return e;
}

}  // namespace

// members_per_gang must be at least 4, because the car assignment near the end reads positions 1
// to 3 of each crew.
DefaultCity make_default_city(std::int32_t members_per_gang) {
  DefaultCity out;
  data::EconomicModel economy;
  core::CityParams params;
  params.width = 40;
  params.height = 32;
  std::unique_ptr<core::CityBuilder> builder;
  // Tries seeds 1 to 64 in order, each with a new builder, so nothing of a rejected layout carries
  // over. The first that generates and has rail wins.
  for (std::uint32_t s = kFirstSeed; s < kFirstSeed + kSeedTries; ++s) {
    params.seed = s;
    auto b = std::make_unique<core::CityBuilder>(params, economy, nullptr, nullptr);
    if (b->generate() && b->city.has_rail != 0) {
      builder = std::move(b);
      out.seed = s;
      break;
    }
  }
  // Without a layout there is no world to return, so the process ends here.
  if (!builder) std::abort();
  std::vector<std::int32_t> kinds;
  for (const core::CityBuilder::Block& blk : builder->blocks) kinds.push_back(blk.kind);
  // The size must equal params.width and params.height, for which the cells and block kinds were
  // laid out.
  core::CellMap map(40, 32, builder->cells, std::move(kinds));
  // The layout alone leaves every business without premises and without its
  // open bit, so the first rollover would close them all and the walkers
  // would find nowhere to go; a generated game opens them when it lays out
  // its premises.
  for (core::Cell& c : map.cells) {
    if (c.kind >= 1 && c.kind <= 10 && !(c.is_building_part() && c.has_anchor())) c.set_kept_running(true);
  }
  map.map_seed = out.seed;
  map.river_band_top = static_cast<std::uint16_t>(builder->city.river_top);
  map.river_band_bottom = static_cast<std::uint16_t>(builder->city.river_bottom);

  out.world = std::make_unique<core::World>();
  core::World& w = *out.world;
  // The world's generator is separate from the one used for placement below, so placing persons
  // does not advance it. Seed 3 would give 3 * 7919 + 1 = 23758.
  w.rng = std::make_unique<core::DefaultRng>(out.seed * 7919u + 1u);
  // The local map is moved from here on; later steps read the cells through w.city_map().
  w.map = std::move(map);
  w.has_map = 1;
  w.new_game = 1;
  w.reanchor_systems();
  const core::CellMap& m = *w.city_map();
  const auto W = static_cast<std::int32_t>(m.width_cells()), H = static_cast<std::int32_t>(m.height_cells());

  for (const core::Cell& c : m.cells) {
    if (c.kind >= 2 && c.kind <= 9 && road_beside(m, c.x, c.y)) {
      // Cell (12, 7) packs to 7 * 65536 + 12 = 458764; the mask 0xFFFF and a shift by 16 take it
      // apart again.
      out.destinations.push_back(static_cast<std::uint32_t>(c.y) << 16 | c.x);
    }
  }

  // Walkable cells, by a cheap test of the street cells: pavement on roads.
  std::vector<std::uint32_t> pavement;
  for (const core::Cell& c : m.cells) {
    if (c.kind == 0 && (c.road_flags & 1) != 0) pavement.push_back(static_cast<std::uint32_t>(c.y) << 16 | c.x);
  }
  // One generator serves all placement, so an extra draw anywhere moves everybody placed after it.
  core::DefaultRng place(out.seed);
  std::uint32_t tag = 1;

  w.gangs.assign(4, core::GangRecord{});
  out.members.assign(4, {});
  for (std::int32_t g = 0; g < 4; ++g) {
    core::GangRecord& gang = w.gangs[static_cast<std::size_t>(g)];
    gang.active = 1;
    gang.human = g == 0 ? 1 : 0;
    // Each gang gets the centre of one quarter of the map. At 200 x 160 cells these are (50, 40),
    // (150, 40), (50, 120) and (150, 120).
    const std::int32_t tx = W / 4 + (g % 2) * W / 2, ty = H / 4 + (g / 2) * H / 2;
    // The headquarters: the destination nearest the quarter's centre.
    std::int64_t best = -1;
    for (const std::uint32_t d : out.destinations) {
      const std::int64_t dist = std::abs(static_cast<std::int32_t>(d & 0xFFFF) - tx) +
                                std::abs(static_cast<std::int32_t>(d >> 16) - ty);
      // The strict comparison keeps the first destination in map order when two are equally near.
      if (best < 0 || dist < best) {
        best = dist;
        gang.hq_x = static_cast<std::int32_t>(d & 0xFFFF);
        gang.hq_y = static_cast<std::int32_t>(d >> 16);
      }
    }
    gang.home_x = gang.hq_x;
    gang.home_y = gang.hq_y;
    std::uint32_t boss = 0;
    std::vector<std::uint32_t> lieutenants;
    for (std::int32_t k = 0; k < members_per_gang; ++k) {
      // The order matters: the boss (31) comes first, then three lieutenants (28), then the hoods
      // (29), so each commander already has an id when a member needs it.
      const std::uint8_t subtype = k == 0 ? 31 : k <= 3 ? 28 : 29;
      // Members stand on pavement near their headquarters.
      std::uint32_t cell = pavement[place.next() % pavement.size()];
      // The draw above is the fallback: if 200 tries find no pavement within 7 cells of the
      // headquarters on both axes, the member stands there, wherever it is.
      for (std::uint32_t tries = 0; tries < 200; ++tries) {
        const std::uint32_t c = pavement[place.next() % pavement.size()];
        if (std::abs(static_cast<std::int32_t>(c & 0xFFFF) - gang.hq_x) < 8 &&
            std::abs(static_cast<std::int32_t>(c >> 16) - gang.hq_y) < 8) {
          cell = c;
          break;
        }
      }
      core::Entity e = person_at(subtype, g, static_cast<std::int32_t>(cell & 0xFFFF), static_cast<std::int32_t>(cell >> 16), tag++);
      if (subtype == 28) e.commander = boss;
      // The hoods are dealt out in turn: with three lieutenants, k = 4 goes to the second, 5 to
      // the third and 6 to the first.
      if (subtype == 29) e.commander = lieutenants[static_cast<std::size_t>(k) % lieutenants.size()];
      const std::uint32_t id = w.entities.append(e);
      if (subtype == 31) boss = id;
      if (subtype == 28) lieutenants.push_back(id);
      // append returns an id one above the entity's index; commander holds ids, while members
      // holds indices.
      out.members[static_cast<std::size_t>(g)].push_back(id - 1);
    }
  }
  while (static_cast<std::int32_t>(w.entities.size()) < DefaultCity::kPersons) {
    const std::uint32_t cell = pavement[place.next() % pavement.size()];
    // With 40 members per gang, entities 160 to 759 become civilians (subtype 12) and 760 to 2399
    // pedestrians (16).
    const bool civilian = static_cast<std::int32_t>(w.entities.size()) < 4 * members_per_gang + DefaultCity::kCivilians;
    w.entities.append(person_at(civilian ? 12 : 16, -1, static_cast<std::int32_t>(cell & 0xFFFF),
                                static_cast<std::int32_t>(cell >> 16), tag++));
  }

  w.movement.bind_entities(w.entities);
  w.bind_journeys_and_rail(true, std::vector<int>(4, DefaultCity::kCarsPerGang));
  w.traffic.populate(w.entities, *w.city_map(), *w.rng);
  w.traffic.rebuild(w.entities, *w.city_map());
  // Every gang car belongs to one of its gang's lieutenants, in turn.
  std::vector<std::size_t> turn(4, 0);
  for (const std::uint32_t index : w.driving.gang_cars) {
    core::Entity& car = w.entities.entities[index];
    if (car.gang < 0 || car.gang > 3) continue;
    const std::vector<std::size_t>& crew = out.members[static_cast<std::size_t>(car.gang)];
    // Positions 1 to 3 of a crew are its lieutenants; each gang counts its own turn, so its cars
    // go to 1, 2, 3, 1 and so on.
    car.assigned_member = core::entity_id(crew[1 + turn[static_cast<std::size_t>(car.gang)]++ % 3]);
  }
  w.orders.rebind(w.entities, false);
  return out;
}

// Walks the crews gang by gang and stops at count, so the first gangs are served first. Fewer are
// started when members run out or requests fail.
int DefaultCity::start_journeys(int count, std::uint32_t salt) {
  core::World& w = *world;
  int started = 0;
  std::uint32_t k = salt;
  for (const std::vector<std::size_t>& crew : members) {
    for (const std::size_t p : crew) {
      if (started >= count) return started;
      // The test for empty destinations also keeps the modulo below from dividing by zero.
      if (w.driving.has_journey(p) || destinations.empty()) continue;
      const core::Entity& e = w.entities.entities[p];
      // A destination at least 30 cells away.
      for (std::uint32_t tries = 0; tries < 32; ++tries) {
        // The step wraps at 32 bits. The low bits of such a generator repeat quickly, so the pick
        // uses the bits above the lowest eight.
        k = k * 1664525u + 1013904223u;
        const std::uint32_t d = destinations[(k >> 8) % destinations.size()];
        const std::int32_t dx = static_cast<std::int32_t>(d & 0xFFFF), dy = static_cast<std::int32_t>(d >> 16);
        if (std::abs(dx - e.x) + std::abs(dy - e.y) < 30) continue;
        if (w.driving.request_journey(w.entities, p, static_cast<std::uint16_t>(dx), static_cast<std::uint16_t>(dy),
                                      w.movement, true)) {
          ++started;
        }
        // Only a destination that is too near is drawn again; a member makes one request, accepted
        // or not.
        break;
      }
    }
  }
  return started;
}

}  // namespace vyr::test
