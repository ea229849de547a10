// How an incident moves the city's attitudes: the like and fear of the
// person it struck, of the officials and of the incident stations, and the
// resentment and influence of the independent businesses around it.

#include <algorithm>
#include <cstdint>

#include "core/law/justice_system.h"
#include "core/law/police.h"
#include "core/orders/incident.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"

namespace vyr::core {

namespace {

// The 64-bit parameter lets callers add to or multiply a byte without wrapping; results outside 0
// to 255 stick at the nearer end.
std::uint8_t clamp_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

void raise(std::uint8_t& b, std::int64_t amount) { b = clamp_byte(b + amount); }
// The division drops the fraction before the clamp: 45 at 110 percent gives 49, and 240 at 110
// percent gives 264, held to 255. A byte at 0 stays 0 whatever the percent.
void scale(std::uint8_t& b, std::int64_t percent) { b = clamp_byte(b * percent / 100); }

// Searches the witness list of one case after another; without a justice system nobody counts as a
// witness.
bool on_any_witness_list(const JusticeSystem* justice, std::uint32_t id) {
  if (justice == nullptr) return false;
  for (const CrimeCase& c : justice->cases) {
    if (std::find(c.witnesses.begin(), c.witnesses.end(), id) != c.witnesses.end()) return true;
  }
  return false;
}

// The officials' like and fear bytes as the impact reaches them.
struct Officials {
  ImpactEnv& env;
  // A missing city hall counts as a mayor in office, so mayor_like has to test the pointer itself
  // before it writes.
  bool mayor_in_office() const { return env.city_hall == nullptr || env.city_hall->mayor_sits != 0; }
  void mayor_like(int g, std::int64_t x) {
    if (env.city_hall != nullptr && mayor_in_office()) raise(env.city_hall->mayor_like[g], x);
  }
  void chief_like(int g, std::int64_t x) {
    if (env.chief != nullptr) raise(env.chief->like[g], x);
  }
  void director_like(int g, std::int64_t x) {
    if (env.fbi != nullptr) raise(env.fbi->like[g], x);
  }
};

// Adds to like[g] of every living person of the two subtypes but the one
// excepted id.
void raise_persons(EntityStore& store, int g, std::int64_t x, std::uint8_t s1, std::uint8_t s2,
                   std::uint32_t excepted, std::uint32_t mayor_id) {
  if (x == 0) return;
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    Entity& e = store.entities[i];
    if (e.category != kCategoryPerson || e.alive == 0 || (e.subtype != s1 && e.subtype != s2)) continue;
    const std::uint32_t id = entity_id(i);
    // There are two exceptions: the person struck, whose own byte apply has already moved, and the
    // mayor. Callers pass 0 where they have no one to leave out.
    if (id == excepted || id == mayor_id) continue;
    raise(e.like[g], x);
  }
}

// The stations' attitude bytes and their units' like: every station but
// the excepted one; units but the excepted person.
void raise_stations(ImpactEnv& env, int g, std::int64_t station_amount, std::int64_t unit_amount,
                    std::int32_t excepted_station, std::uint32_t excepted_person) {
  if (env.incident_stations == nullptr) return;
  IncidentStations& st = *env.incident_stations;
  for (std::size_t s = 0; s < st.stations.size(); ++s) {
    // An excepted station of -1 matches no index, so then no station is left out.
    if (static_cast<std::int32_t>(s) == excepted_station) continue;
    IncidentStations::Station& station = st.stations[s];
    station.set_attitude(g, clamp_byte(station.attitude(g) + station_amount));
  }
  if (env.entities == nullptr) return;
  for (const IncidentStations::Unit& u : st.units) {
    // Units of the excepted station are skipped along with it, and a unit whose entity index lies
    // past the end of the store is passed over, not read.
    if (static_cast<std::int32_t>(u.station) == excepted_station || u.entity >= env.entities->size()) continue;
    if (entity_id(u.entity) == excepted_person) continue;
    Entity& e = env.entities->entities[u.entity];
    if (e.alive == 0) continue;
    raise(e.like[g], unit_amount);
  }
}

}  // namespace

// Works in two stages: first the struck party's own byte toward gang g, then either the groups
// that hear of it or the blocks around the place, never both. Kinds outside 15 to 35, and kind 23,
// change nothing. A negative magnitude turns the rises into falls.
void IncidentImpact::apply(ImpactEnv& env, int g, int magnitude, const IncidentParty& incident, bool block_flag) {
  if (env.map == nullptr) return;
  const int kind = incident.code;
  if (kind < 15 || kind > 35 || kind == 23) return;
  CellMap& map = *env.map;
  const std::int64_t a = magnitude;
  // p takes k percent of the magnitude, cut toward zero. At magnitude 50, p(48) is 24, p(8) is 4
  // and f is 105 percent; at -50, f is 95.
  const auto p = [a](std::int64_t k) { return a * k / 100; };
  const std::int64_t f = 100 + p(10);
  // Guards the per-gang arrays that are indexed by g. The loops over present gangs at the end use
  // their own index and run even when g is out of range.
  const bool own = g >= 0 && g <= 3;
  Officials officials{env};
  // A negative person id becomes 0 first; cast directly to unsigned it would turn into a huge id.
  const auto target_id = static_cast<std::uint32_t>(std::max(incident.person_id, 0));
  Entity* target = env.entities != nullptr ? env.entities->find(target_id) : nullptr;

  // The one struck.
  if (kind == 15) {
    Cell* c = incident.cell != nullptr ? map.cell_at(incident.cell->x, incident.cell->y)
                                       : map.cell_at(static_cast<std::uint32_t>(incident.x),
                                                     static_cast<std::uint32_t>(incident.y));
    if (c != nullptr && own) raise(c->resentment[g], p(48));
  } else if (kind == 30) {
    if (env.gangs != nullptr && own && incident.gang >= 0 &&
        static_cast<std::size_t>(incident.gang) < env.gangs->size()) {
      std::uint8_t& h = (*env.gangs)[static_cast<std::size_t>(incident.gang)].hostility[g];
      // Hostility never leaves here below 106: 90 at 110 percent is 99 and is lifted to 106, while
      // 200 becomes 220.
      h = static_cast<std::uint8_t>(std::clamp<std::int64_t>(h * f / 100, 106, 255));
    }
  } else if (target != nullptr) {
    if (own) {
      switch (kind) {
        case 16:
          // A witness gets a flat addition, which works even from zero: at magnitude 100 a fear of
          // 0 becomes 32. For anyone else the scaling leaves 0 at 0.
          if (on_any_witness_list(env.justice, target_id)) {
            raise(target->fear[g], p(32));
          } else {
            scale(target->fear[g], f);
          }
          break;
        case 19:
        case 20:
        case 34: scale(target->like[g], 100 + p(20)); break;
        case 26:
        case 27:
          if (target->gang >= 0 && target->gang <= 3) {
            scale(target->like[g], f);
          } else {
            scale(target->fear[g], f);
          }
          break;
        case 28:
        case 29:
        case 31: scale(target->like[g], f); break;
        // Kinds 32 and 33 also land here when the person is found, so it is that person's fear
        // that moves and not the official's byte below.
        default: scale(target->fear[g], f); break;
      }
    }
  } else if (own) {
    // Reached only when no such person was found; the official's own byte then takes the change in
    // the person's place.
    if (kind == 32 && env.city_hall != nullptr) scale(env.city_hall->mayor_fear[g], f);
    if (kind == 33 && env.chief != nullptr) scale(env.chief->fear[g], f);
    if (kind == 34 && env.fbi != nullptr) scale(env.fbi->like[g], 100 + p(20));
  }

  // Those who hear of it.
  const bool area = kind == 15 || kind == 16 || (kind >= 26 && kind <= 31);
  if (own && !area) {
    // The seated mayor is left out of the subtype 21 passes by this id; with the seat empty it is
    // 0.
    const std::uint32_t mayor_id =
        env.city_hall != nullptr && env.city_hall->mayor_sits != 0 ? env.city_hall->mayor : 0;
    EntityStore* store = env.entities;
    const auto persons = [&](std::int64_t x, std::uint8_t s1, std::uint8_t s2, std::uint32_t excepted,
                             std::uint32_t mayor) {
      if (store != nullptr) raise_persons(*store, g, x, s1, s2, excepted, mayor);
    };
    switch (kind) {
      case 17:
      case 18:
        officials.mayor_like(g, p(8));
        officials.chief_like(g, p(16));
        persons(p(8), 17, 18, 0, 0);
        break;
      case 19:
      case 20:
        officials.mayor_like(g, p(8));
        officials.director_like(g, p(16));
        persons(p(8), 19, 20, 0, 0);
        break;
      case 21:
      case 22:
        officials.mayor_like(g, p(16));
        officials.chief_like(g, p(16));
        officials.director_like(g, p(16));
        // The struck person's own subtype moves by 32 percent of the magnitude and the other one
        // by 16. The target is excepted because its fear was scaled above.
        persons(kind == 21 ? p(32) : p(16), 21, 21, kind == 21 ? target_id : 0, mayor_id);
        persons(kind == 22 ? p(32) : p(16), 22, 22, kind == 22 ? target_id : 0, 0);
        break;
      case 24:
        officials.mayor_like(g, p(64));
        officials.chief_like(g, p(64));
        officials.director_like(g, p(32));
        persons(p(32), 21, 21, 0, mayor_id);
        persons(p(32), 22, 22, 0, 0);
        if (store != nullptr) {
          for (std::size_t i = 0; i < store->entities.size(); ++i) {
            Entity& e = store->entities[i];
            if (e.category == 0 && e.subtype == 24 && e.alive != 0 && entity_id(i) != target_id) raise(e.like[g], p(64));
          }
        }
        raise_stations(env, g, p(16), p(16), -1, 0);
        break;
      case 25: raise_stations(env, g, p(64), p(64), -1, target_id); break;
      case 32:
        officials.chief_like(g, p(64));
        officials.director_like(g, p(64));
        persons(p(8), 17, 18, 0, 0);
        persons(p(8), 19, 20, 0, 0);
        persons(p(32), 21, 21, 0, mayor_id);
        persons(p(32), 22, 22, 0, 0);
        break;
      case 33:
      case 34:
        officials.mayor_like(g, p(64));
        officials.director_like(g, p(64));
        if (kind == 33) {
          persons(p(8), 17, 18, 0, 0);
        } else {
          persons(p(8), 19, 20, 0, 0);
        }
        persons(p(16), 21, 21, 0, mayor_id);
        persons(p(16), 22, 22, 0, 0);
        break;
      // The station struck and its units are left out; the others rise.
      case 35: raise_stations(env, g, p(64), p(64), incident.station, 0); break;
      default: break;
    }
  }

  if (!area) return;
  // Must come before the division: -3 / 5 truncates to 0 and would count as the first block.
  if (incident.x < 0 || incident.y < 0) return;
  const std::int64_t bx0 = incident.x / 5;
  const std::int64_t by0 = incident.y / 5;
  if (bx0 >= map.blocks_w || by0 >= map.blocks_h) return;
  // Here the officials' like moves for each gang present in the block, whichever gang g is.
  if (const std::uint8_t* here = map.presence_at(static_cast<std::uint32_t>(bx0), static_cast<std::uint32_t>(by0))) {
    for (int k = 0; k < 4; ++k) {
      if (here[k] == 0) continue;
      officials.mayor_like(k, p(4));
      officials.chief_like(k, p(4));
    }
  }
  // Reach in blocks to each side: 2 covers a square of 5 by 5 blocks, 5 one of 11 by 11, cut off
  // at the map's edge.
  const std::int64_t r = block_flag ? 2 : 5;
  for (std::int64_t by = by0 - r; by <= by0 + r; ++by) {
    for (std::int64_t bx = bx0 - r; bx <= bx0 + r; ++bx) {
      if (bx < 0 || by < 0 || bx >= map.blocks_w || by >= map.blocks_h) continue;
      const std::uint8_t* present = map.presence_at(static_cast<std::uint32_t>(bx), static_cast<std::uint32_t>(by));
      // Only the inner three by three cells of a block are visited, not its outer ring.
      for (std::uint32_t cy = 1; cy <= 3; ++cy) {
        for (std::uint32_t cx = 1; cx <= 3; ++cx) {
          Cell* c = map.cell_at(static_cast<std::uint32_t>(bx * 5 + cx), static_cast<std::uint32_t>(by * 5 + cy));
          if (c == nullptr) continue;
          if (c->has_anchor()) {
            // A part cell hands over to its anchor, which holds the business bytes. The anchor is
            // raised once for each inner part that leads to it.
            Cell* anchor = map.anchor_of(*c);
            if (anchor != nullptr && (anchor->kind == 3 || anchor->kind == 9)) c = anchor;
          }
          if (c->kind < 1 || c->kind > 10 || !c->is_independent_business()) continue;
          // A gang meets far more resentment at a business it protects: at magnitude 50 the rise
          // is 24 there and 4 elsewhere.
          if (own) raise(c->resentment[g], c->protector_gang == g ? p(48) : p(8));
          if (present == nullptr) continue;
          for (int k = 0; k < 4; ++k) {
            if (present[k] != 0) raise(c->influence[k], p(8));
          }
        }
      }
    }
  }
}

}  // namespace vyr::core
