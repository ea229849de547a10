#include "core/law/intruders.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdlib>

#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/fnv.h"
#include "core/world/gang.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// The men the watch follows: lieutenants, hoods and the boss class. Keepers
// (30) walk past unseen.
bool watched_kind(const Entity& e) { return e.subtype == 28 || e.subtype == 29 || e.subtype == 31; }

bool gang_slot(int g) { return g >= 0 && g <= 3; }

// The gang 0..3 holding the record's counts, or null.
GangRecord* gang_of(std::vector<GangRecord>& gangs, int g) {
  return gang_slot(g) && static_cast<std::size_t>(g) < gangs.size() ? &gangs[static_cast<std::size_t>(g)] : nullptr;
}

// The highest gang with presence in the block of (x, y), -1 when none.
int block_territory(const CellMap& map, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* presence = map.presence_at(x / kBlockCells, y / kBlockCells);
  if (presence == nullptr) return -1;
  for (int g = 3; g >= 0; --g) {
    if (presence[g] > 0) return g;
  }
  return -1;
}

// 37 x i + b is a multiple of 64 exactly for i = -45 x b (mod 64), 45 being
// 37's inverse modulo 64: the cells due this tick are every 64th from there.
constexpr std::uint64_t kCellStrideInverse = 45;
static_assert((37 * kCellStrideInverse) % 64 == 1);

// Whether a step next to the cell may visit premises through it: a cell
// of a kind 1..11, or one that names an anchor (which anchor_of follows).
// Any other cell is its own anchor and of no such kind.
bool may_lead_to_premises(const Cell& c) {
  return (c.kind >= 1 && c.kind <= 11) || !c.is_own_anchor();
}

}  // namespace

const std::uint64_t* IntruderWatch::premises_row(const CellMap& map) {
  return premises_row_.current(map, may_lead_to_premises);
}

std::string IntruderWatch::premises_row_drift(const CellMap* map) const {
  if (map == nullptr) return "";
  return premises_row_.drift(*map, may_lead_to_premises, "intruder premises row", "1", "0", "its kind or anchor");
}

CellWatch& IntruderWatch::ensure_record(std::size_t index) {
  if (records.size() <= index) records.resize(index + 1);
  mark(index);
  return records[index];
}

void IntruderWatch::mark(std::size_t index) {
  const std::size_t word = index / kMarkSpan * 64 + index % 64;
  if (marks.size() <= word) marks.resize((index / kMarkSpan + 1) * 64, 0);
  marks[word] |= std::uint64_t{1} << (index % kMarkSpan / 64);
}

bool IntruderWatch::marked(std::size_t index) const {
  const std::size_t word = index / kMarkSpan * 64 + index % 64;
  return word < marks.size() && ((marks[word] >> (index % kMarkSpan / 64)) & 1) != 0;
}

std::string IntruderWatch::marks_drift() const {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CellWatch& r = records[i];
    if ((r.listed() != 0 || r.visitor != 0) && !marked(i)) {
      return "intruder watch drift at record " + std::to_string(i) + ": it holds " +
             std::to_string(r.listed()) + " listed and visitor " + std::to_string(r.visitor) +
             " but is unmarked (a writer did not take it through ensure_record)";
    }
  }
  return {};
}

void IntruderWatch::reset_week() {
  for (CellWatch& r : records) {
    r.count = 0;
    r.noticer_bits = 0;
    r.visitor = 0;
  }
  std::fill(marks.begin(), marks.end(), 0);
}

void IntruderWatch::reset_for_load(EntityStore& entities, std::vector<GangRecord>& gangs) {
  records.clear();
  marks.clear();
  last_cell.clear();
  unreported = 0;
  ticks = 0;
  for (Entity& e : entities.entities) e.territory_gang = 255;
  for (GangRecord& g : gangs) {
    g.intruders_noticed = 0;
    g.intruders_in_territory = 0;
  }
}

void IntruderWatch::tick(EntityStore& entities, const CellMap& map, std::vector<GangRecord>& gangs, int human,
                         std::vector<IntrusionReport>& out, const OwnerOf& owner_of) {
  const std::uint64_t b = ++ticks;
  std::vector<Entity>& list = entities.entities;
  const std::size_t n = list.size();
  const std::uint32_t width = map.width_cells();
  const std::uint32_t height = map.height_cells();

  if (last_cell.size() < n) {
    const std::size_t from = last_cell.size();
    last_cell.resize(n);
    for (std::size_t i = from; i < n; ++i) last_cell[i] = pack_cell(list[i].x, list[i].y);
  }

  // One street rank: his territory now and then, and a visit to the
  // premises around a cell he has just stepped onto. His cell comes from the
  // store's row of places: a rank who keeps his cell, as most do from one
  // tick to the next, leaves his record unread.
  const std::uint64_t* const places = entities.place_row();
  const std::uint32_t* const last_seen = last_cell.data();
  const std::uint64_t* const near_premises = premises_row(map);
  // Out of line: the few ranks who moved or are due their territory take
  // it, and the pass over the rest keeps its rows in registers.
  const auto watch_rank = [&](std::size_t i) __attribute__((noinline)) {
    Entity& e = list[i];
    const std::int32_t ex = EntityStore::place_x(places[i]), ey = EntityStore::place_y(places[i]);
    const bool on_map = static_cast<std::uint32_t>(ex) < width && static_cast<std::uint32_t>(ey) < height;
    if (((b + i) & 63) == 0 && on_map) {
      const int now = block_territory(map, ex, ey);
      const int was = e.territory_gang;
      if (now >= 0 && now != was) {
        if (GangRecord* old = gang_of(gangs, was); old != nullptr && e.seen_timer[static_cast<std::size_t>(was)] != 0) {
          --old->intruders_in_territory;
        }
        if (GangRecord* fresh = gang_of(gangs, now); fresh != nullptr && e.seen_timer[static_cast<std::size_t>(now)] != 0) {
          ++fresh->intruders_in_territory;
        }
        e.territory_gang = static_cast<std::uint8_t>(now);
      }
    }
    const std::uint32_t packed = pack_cell(static_cast<std::uint32_t>(ex), static_cast<std::uint32_t>(ey));
    std::uint32_t& last = last_cell[i];
    if (last == packed) return;
    if (last == kUnknownCell) {
      last = packed;
      return;
    }
    last = packed;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const auto cx = static_cast<std::uint32_t>(ex + dx), cy = static_cast<std::uint32_t>(ey + dy);
        if (near_premises != nullptr) {
          // Off the map, or a cell that is its own anchor and of no kind
          // the watch looks at: nothing to read.
          if (cx >= width || cy >= height) continue;
          const std::size_t p = static_cast<std::size_t>(cy) * width + cx;
          if ((near_premises[p / 64] >> (p % 64) & 1) == 0) continue;
        }
        const Cell* c = map.cell_at(cx, cy);
        if (c != nullptr) c = map.anchor_of(*c);
        if (c == nullptr || c->kind < 1 || c->kind > 11 || !c->is_occupied()) continue;
        CellWatch& r = ensure_record(static_cast<std::size_t>(c->y) * width + c->x);
        r.visitor = entity_id(i);
        r.visit_kind = CellWatch::kVisitStep;
      }
    }
  };
  // The street ranks on their feet are picked from the kind and state rows
  // eight at a time, and only their records are read. Nothing here adds
  // entities or writes the rows, so a word of them may be read ahead.
  const std::uint8_t* const hot = entities.hot_row();
  const std::uint8_t* const kind = entities.kind_row();
  constexpr std::uint64_t kLow = 0x0101010101010101ull;
  constexpr std::uint64_t kState = kLow * (EntityStore::kHotPerson | EntityStore::kHotAlive |
                                           EntityStore::kHotHeld | EntityStore::kHotInVehicle);
  constexpr std::uint64_t kFree = kLow * (EntityStore::kHotPerson | EntityStore::kHotAlive);
  constexpr std::uint64_t kRank = kLow * EntityStore::kKindWatched;
  static_assert((kState & 0x8080808080808080ull) == 0 && (kRank & 0x8080808080808080ull) == 0);
  const auto kind_word = [kind](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, kind + at, sizeof w);
    return w;
  };
  for (std::size_t i = 0; i < n; i += 8) {
    // Where the ranks are few, most words of the kind row hold none: those
    // are passed four, then two at a time.
    if constexpr (std::endian::native == std::endian::little) {
      while (i + 32 <= n &&
             ((kind_word(i) | kind_word(i + 8) | kind_word(i + 16) | kind_word(i + 24)) & kRank) == 0) {
        i += 32;
      }
      while (i + 16 <= n && ((kind_word(i) | kind_word(i + 8)) & kRank) == 0) i += 16;
      if (i + 8 <= n && (kind_word(i) & kRank) == 0) continue;
    }
    if (i >= n) break;
    // Eight bytes of each row in index order, the first lowest; a short
    // last word is padded with zero bytes, which name no person.
    std::uint64_t h = 0, k = 0;
    if (std::endian::native == std::endian::little && i + 8 <= n) {
      std::memcpy(&k, kind + i, sizeof k);
      std::memcpy(&h, hot + i, sizeof h);
    } else {
      for (std::size_t j = 0; j < 8 && i + j < n; ++j) {
        h |= std::uint64_t{hot[i + j]} << (8 * j);
        k |= std::uint64_t{kind[i + j]} << (8 * j);
      }
    }
    // A byte is zero exactly for a street rank on his feet; every byte is
    // below 0x80, so adding 0x7F to each sets its top bit only when the
    // byte is not zero, without a carry into the next.
    const std::uint64_t off = ((h & kState) ^ kFree) | ((k & kRank) ^ kRank);
    for (std::uint64_t due = ~(off + kLow * 0x7F) & (kLow * 0x80); due != 0; due &= due - 1) {
      const std::size_t at = i + (static_cast<std::uint32_t>(std::countr_zero(due)) >> 3);
      // Most ranks keep their cell and are not due a look at their
      // territory: one compare of the packed cells passes them. The low
      // half of a place word, x in bits 0..15 and y in 16..31, is the
      // packed cell.
      if (((b + at) & 63) != 0 && static_cast<std::uint32_t>(places[at]) == last_seen[at]) continue;
      watch_rank(at);
    }
  }

  const std::size_t cells = std::min<std::size_t>(records.size(), static_cast<std::size_t>(width) * height);
  const std::uint64_t first = (64 - (b * kCellStrideInverse) % 64) % 64;
  // The records due are every 64th from `first`; only the marked ones can
  // hold anything, and the marks give them in rising order.
  for (std::size_t word = first; word < marks.size(); word += 64) {
    const std::size_t base = word / 64 * kMarkSpan + first;
    if (base >= cells) break;
    for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
      const std::size_t i = base + 64 * static_cast<std::size_t>(__builtin_ctzll(bits));
      if (i >= cells) break;
      CellWatch& r = records[i];
      // Nobody listed and nobody come by: there is nothing to prune or notice.
      if (r.listed() == 0 && r.visitor == 0) {
        marks[word] &= ~(std::uint64_t{1} << ((i - base) / 64));
        continue;
      }
      const Cell* c = map.cell_at(static_cast<std::uint32_t>(i % width), static_cast<std::uint32_t>(i / width));
      if (c == nullptr || !c->is_occupied()) continue;
      r.stamp = static_cast<std::uint8_t>(b);
      prune(r, c->x, c->y, entities, gangs);
      if (r.visitor != 0 && r.visit_kind == CellWatch::kVisitStep) {
        notice(r, i, map, entities, gangs, human, out, owner_of);
      }
      r.visitor = 0;
      r.visit_kind = 0;
      if (r.listed() == 0) marks[word] &= ~(std::uint64_t{1} << ((i - base) / 64));
    }
  }
}

void IntruderWatch::prune(CellWatch& r, std::uint32_t x, std::uint32_t y, EntityStore& entities,
                          std::vector<GangRecord>& gangs) {
  for (int slot = 0; slot < r.listed(); ++slot) {
    const Entity* e = entities.find(r.intruders[slot]);
    const bool stays = e != nullptr && e->alive != 0 && std::abs(static_cast<int>(e->x) - static_cast<int>(x)) <= 3 &&
                       std::abs(static_cast<int>(e->y) - static_cast<int>(y)) <= 3;
    if (stays) continue;
    const int g = r.noticer(slot);
    if (GangRecord* gang = gang_of(gangs, g)) {
      --gang->intruders_noticed;
      if (e != nullptr && e->territory_gang == g) --gang->intruders_in_territory;
    }
    // The later entries move down a slot; the one moved into this slot is
    // looked at again only in a later pass.
    for (int k = slot; k < 3; ++k) {
      r.intruders[k] = r.intruders[k + 1];
      r.set_noticer(k, r.noticer(k + 1));
    }
    r.count = static_cast<std::uint8_t>((r.listed() - 1) & 3);
  }
}

void IntruderWatch::notice(CellWatch& r, std::size_t index, const CellMap& map, EntityStore& entities,
                           std::vector<GangRecord>& gangs, int human, std::vector<IntrusionReport>& out,
                           const OwnerOf& owner_of) {
  Entity* v = entities.find(r.visitor);
  if (v == nullptr || v->category != kCategoryPerson || !watched_kind(*v)) return;
  const std::uint32_t width = map.width_cells();
  const Cell* cell = map.cell_at(static_cast<std::uint32_t>(index % width), static_cast<std::uint32_t>(index / width));
  if (cell == nullptr) return;
  const std::uint32_t h = fnv1a_words32({v->tag, static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(ticks),
                                         static_cast<std::uint32_t>(ticks >> 32)});
  if (v->stats[kSkillStealth] >= (h & 0xFFu)) return;

  int owner = 255;
  if (cell->kind == 3 || cell->kind == 9) {
    const int g = owner_of(*cell);
    if (gang_slot(g) && g != v->gang) owner = g;
  }
  const auto report = [&]() {
    if (owner == human) {
      out.push_back({r.visitor, static_cast<std::uint8_t>(owner), index});
    } else {
      ++unreported;
    }
  };
  if (owner != 255 && v->x == cell->x && v->y == cell->y) report();
  if (owner == 255) return;
  for (int slot = 0; slot < r.listed(); ++slot) {
    if (r.intruders[slot] == r.visitor) return;
  }

  const int slot = r.listed();
  r.set_noticer(slot, owner);
  r.intruders[slot] = r.visitor;
  r.count = static_cast<std::uint8_t>((slot + 1) & 3);
  entities.set_seen_timer(*v, static_cast<std::size_t>(owner), kSeenTicks);
  if (GangRecord* gang = gang_of(gangs, owner)) {
    ++gang->intruders_noticed;
    if (v->territory_gang == owner) ++gang->intruders_in_territory;
  }
  if (((h ^ 0x9E37787Cu) * kFnv32WordPrime) % 7 == 0) v->known_by = static_cast<std::uint8_t>(v->known_by | (1u << owner));
  report();
}

void World::intruder_watch_tick() {
  const CellMap* m = city_map();
  if (m == nullptr) return;
  int human = -1;
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    if (gangs[g].human != 0) {
      human = static_cast<int>(g);
      break;
    }
  }
  std::vector<IntrusionReport> reports;
  // The owner as the cell's owner cache would hold it: the cache is filled
  // only when a city is built, and goes stale as premises change hands.
  intruder_watch.tick(entities, *m, gangs, human, reports, [this](const Cell& c) { return premises_owner(c); });
  for (const IntrusionReport& report : reports) {
    const Entity* v = entities.find(report.intruder);
    if (v == nullptr) continue;
    TelegramEvent event;
    event.kind = kIntruderEvent;
    event.gang = static_cast<std::int8_t>(v->gang);
    event.seen = report.intruder;
    event.x = v->x;
    event.y = v->y;
    push_event(event);
  }
}

}  // namespace vyr::core
