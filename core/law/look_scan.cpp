// The look's shared machinery: the person-by-cell index, the vision scans,
// the watch lists, the spot roll and the sightings of rival acts.

#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/law/look_rules.h"
#include "core/orders/combat_geometry.h"
#include "core/world/fnv.h"
#include "core/world/sim_log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vyr::core {

using namespace look;

namespace {

// The look's hash of a spotter, a subject and the clock.
std::uint32_t look_roll(const World& w, const Entity& s, std::uint64_t salted_index, const Entity& t) {
  std::uint32_t h = kFnv32WordBasis;
  h = fnv1a_word32(h, s.tag);
  h = fnv1a_word32(h, t.tag);
  h = fnv1a_word32(h, static_cast<std::uint32_t>(salted_index));
  h = fnv1a_word32(h, w.week);
  return fnv1a_word32(h, static_cast<std::uint32_t>(w.clock.ticks - w.week_start));
}

// The gang of the one a shooter aims at (15 a person of no gang, or no
// gang man): from his record, and from his id, noted in target_out.
int judged_gang_of(const Entity& t) { return is_gang_person_kind(t.subtype) && gang_index(t.gang) ? t.gang : 15; }
int judged_gang(const World& w, std::uint32_t target, std::uint32_t* target_out) {
  if (target_out != nullptr) *target_out = target;
  return judged_gang_of(w.entities.entities[target - 1]);
}

// The gang the first of a leader's crew who shoots aims at, -1 none.
[[gnu::noinline]] int crew_attack_gang(World& w, std::uint64_t leader, std::uint32_t* target_out) {
  int result = -1;
  for_each_crew_member(w, leader, [&](std::uint64_t m) {
    if (result != -1) return;
    if (const std::uint32_t t = shooting_target(w, m); valid_id(w, t)) result = judged_gang(w, t, target_out);
  });
  return result;
}

}  // namespace

namespace {

// The order of a listed entry on its cell: his listed stamp, then his index.
std::uint64_t listed_key(const PersonCellIndex& ix, std::uint32_t entry) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix.listed_stamp[entry - 1])) << 32) | (entry - 1);
}

// The index keeps the cell a person is listed on as his packed position
// (y << 16 | x, the record's own form), -1 for none: the pass tests a
// person who stayed put against it without working out the cell's place
// in the grid. -1 is the packed position 65535,65535, off every grid the
// heads could be allocated for (one side stays below 65536 cells).
inline constexpr std::int32_t kUnlisted = -1;

// The place in the grid of a packed position on it.
std::size_t grid_cell(const PersonCellIndex& ix, std::int32_t packed) {
  const auto p = static_cast<std::uint32_t>(packed);
  return std::size_t{p >> 16} * ix.width + (p & 0xFFFFu);
}

// Takes a listed person off his cell's list: the link before him, or the
// cell's head when he is first, is set to the one after him, whose back-link
// is set to the one before. The cell's bit follows the head it was given.
void unlist(PersonCellIndex& ix, std::size_t i) {
  const auto p = static_cast<std::uint32_t>(ix.cell_of[i]);
  const std::uint32_t before = ix.prev[i], after = ix.next[i];
  if (before != 0) {
    ix.next[before - 1] = after;
  } else {
    ix.heads[grid_cell(ix, ix.cell_of[i])] = after;
    ix.mark_cell(p & 0xFFFFu, p >> 16, after != 0);
  }
  if (after != 0) ix.prev[after - 1] = before;
  ix.next[i] = 0;
  ix.prev[i] = 0;
  ix.cell_of[i] = kUnlisted;
}

// A person whose cell or stamp changed since he was listed: off his old
// list, and onto the list of his new cell (a packed position on the grid,
// kUnlisted for none) in front of the first one there whose (stamp, index)
// is below his. Most new cells have nobody on them, which their bit tells:
// he is then their list, and its head is written without being read. Kept
// out of the pass's loop, which few persons leave for it.
[[gnu::noinline]] void relist(PersonCellIndex& ix, std::size_t i, std::int32_t at, std::int32_t stamp) {
  if (ix.cell_of[i] != kUnlisted) unlist(ix, i);
  if (at == kUnlisted) return;
  ix.listed_stamp[i] = stamp;
  const auto p = static_cast<std::uint32_t>(at);
  const std::uint32_t x = p & 0xFFFFu, y = p >> 16;
  const std::size_t cell = grid_cell(ix, at);
  const auto entry = static_cast<std::uint32_t>(i + 1);
  if (!ix.occupied_at(static_cast<int>(x), static_cast<int>(y))) {
    ix.heads[cell] = entry;
    ix.next[i] = 0;
    ix.prev[i] = 0;
    ix.mark_cell(x, y, true);
  } else {
    const std::uint64_t key = listed_key(ix, entry);
    std::uint32_t before = 0;
    std::uint32_t* link = &ix.heads[cell];
    while (*link != 0 && listed_key(ix, *link) > key) {
      before = *link;
      link = &ix.next[*link - 1];
    }
    ix.next[i] = *link;
    ix.prev[i] = before;
    if (*link != 0) ix.prev[*link - 1] = entry;
    *link = entry;
  }
  ix.cell_of[i] = at;
}

// The cell a person off his feet is listed on, packed: his car's while he
// rides, his own otherwise; kUnlisted for none or off the map.
[[gnu::noinline]] std::int32_t unfree_cell(const EntityStore& store, const Entity& e, std::uint8_t bits,
                                          std::uint32_t width, std::uint32_t height) {
  const Entity* car = (bits & EntityStore::kHotInVehicle) != 0 ? store.find(e.vehicle) : &e;
  if (car == nullptr) return -1;
  const std::uint32_t x = car->x, y = car->y;
  return x < width && y < height ? static_cast<std::int32_t>((y << 16) | x) : kUnlisted;
}

// Empties every leader's crew list before the build fills them again. The
// heads set are those of the last build's lists, one per list end in its
// links: the heads its led men's leaders name now are cleared, and where
// that missed one (a man whose leader changed since), the whole row is.
void clear_crew_heads(PersonCellIndex& ix, const std::vector<Entity>& list) {
  const std::size_t n = list.size();
  if (ix.crew_head.size() != n || ix.crew_next.size() != ix.crew_fill.size()) {
    ix.crew_head.assign(n, 0);
    return;
  }
  std::size_t set = 0;
  for (const std::uint32_t next : ix.crew_next) set += next == 0 ? 1 : 0;
  for (const std::uint32_t i : ix.crew_fill) {
    if (set == 0) break;
    if (i >= n) continue;
    const std::size_t leader = std::size_t{list[i].leader_id} - 1;
    if (leader < n && ix.crew_head[leader] != 0) {
      ix.crew_head[leader] = 0;
      --set;
    }
  }
  if (set != 0) ix.crew_head.assign(n, 0);
}

// Appends the indexes below n whose kind bytes mark a street officer's
// kind, in store order. Where they stand close together, as deployed
// officers do, those of the eight bytes from one found are taken from that
// word at once. They are gathered in a batch on the stack and appended a
// batch at a time: a push of each would read the list's ends again after
// every store. Kept out of the person index's pass, whose loop keeps its
// registers.
[[gnu::noinline]] void list_officers(const std::uint8_t* kinds, std::size_t n, std::vector<std::uint32_t>& officers) {
  static_assert(std::endian::native == std::endian::little, "the byte of index i + k is byte k of the word");
  constexpr std::uint64_t kMarks = 0x0101010101010101u * EntityStore::kKindOfficer;
  std::array<std::uint32_t, 64> batch;
  std::size_t held = 0;
  const auto flush = [&] {
    officers.insert(officers.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(held));
    held = 0;
  };
  std::size_t i = EntityStore::next_in_row(kinds, n, EntityStore::kKindOfficer, 0);
  while (i + 8 <= n) {
    if (held + 8 > batch.size()) flush();
    std::uint64_t word;
    std::memcpy(&word, kinds + i, sizeof word);
    word &= kMarks;
    if (word == kMarks) {
      // Eight officers in a row, as a deployment lays them out.
      for (std::size_t k = 0; k < 8; ++k) batch[held + k] = static_cast<std::uint32_t>(i + k);
      held += 8;
    } else {
      for (; word != 0; word &= word - 1) {
        batch[held++] = static_cast<std::uint32_t>(i + static_cast<std::size_t>(std::countr_zero(word)) / 8);
      }
    }
    i = EntityStore::next_in_row(kinds, n, EntityStore::kKindOfficer, i + 8);
  }
  for (; i < n; i = EntityStore::next_in_row(kinds, n, EntityStore::kKindOfficer, i + 1)) {
    if (held == batch.size()) flush();
    batch[held++] = static_cast<std::uint32_t>(i);
  }
  flush();
}

// One pass over the store that builds the person-by-cell index and each
// leader's crew. A person on his feet is read from the store's rows (his
// state, kind and place); the records read are those of the persons off
// their feet (their kind and car). kLookPass has it list the street
// officers' candidates too, whose kinds the store's kind bytes mark, and
// the crew men (a person of a gang 0..3 of a crew kind, in store order),
// the street ranks among them, whose records are read for their gang. Kept
// out of its callers, so that its loop over the store has the registers to
// itself.
template <bool kLookPass>
[[gnu::noinline]] void build_person_index(World& w, std::vector<std::uint32_t>& officers,
                                          std::vector<std::uint32_t>& crew) {
  EntityStore& store = w.entities;
  store.size_tracking();
  std::vector<Entity>& list = store.entities;
  const std::uint8_t* const flags = store.hot_row();
  // Who follows a leader lies on a line of the record the pass reads for
  // nothing else: the far bytes say which records to read it from.
  const std::uint8_t* const far_states = store.far_row();
  const std::size_t n = list.size();
  PersonCellIndex& ix = w.look_index;
  const CellMap* m = w.city_map();
  const std::uint32_t width = m != nullptr ? m->width_cells() : 0;
  const std::uint32_t height = m != nullptr ? m->height_cells() : 0;
  // The lists are kept from build to build (their heads lie scattered over
  // a grid larger than the nearest caches, and most persons keep their
  // cell and stamp): another grid or a smaller store starts them afresh.
  if (width != ix.width || height != ix.height || ix.heads.size() != static_cast<std::size_t>(width) * height ||
      ix.cell_of.size() > n) {
    ix.reset_cells(width, height);
    ix.cell_of.clear();
    ix.listed_stamp.clear();
    ix.next.clear();
    ix.prev.clear();
  }
  ix.cell_of.resize(n, kUnlisted);
  ix.listed_stamp.resize(n, 0);
  ix.next.resize(n, 0);
  ix.prev.resize(n, 0);
  clear_crew_heads(ix, list);
  ix.crew_fill.clear();
  // The officers' kinds are marked in the kind bytes: the records of the
  // many entities that are not persons are not read for them.
  if constexpr (kLookPass) list_officers(store.kind_row(), n, officers);
  // Newest mover first on each cell, the higher index first between equal
  // stamps: a person whose cell or stamp changed goes in front of the first
  // one on his cell whose (stamp, index) is below his. Lists are short, most
  // one person long. Every list stays ordered by the stamps its persons
  // were listed with, and a person is listed again whenever his stamp has
  // moved, so each list ends ordered by this build's stamps.
  std::int32_t* const cell_of = ix.cell_of.data();
  std::int32_t* const listed = ix.listed_stamp.data();
  const Entity* const records = list.data();
  EntityStore::Stamping tracking = store.begin_stamping();
  const std::int32_t* const stamps = tracking.stamps;
  // A person on his feet in the street: tracked by his packed cell, and
  // listed on it from kind 16 up. His cell comes from the place row and
  // whether he is listed from the kind row, so his record is not read: the
  // store's records are far apart and these two rows are swept in order.
  const std::uint64_t* const places = store.place_row();
  const std::uint8_t* const kinds = store.kind_row();
  const auto visit_free = [&](std::size_t i) {
    const std::uint64_t word = places[i];
    const auto x = static_cast<std::uint32_t>(EntityStore::place_x(word));
    const auto y = static_cast<std::uint32_t>(EntityStore::place_y(word));
    // The packed cell, as the tracking keys it.
    const auto place = static_cast<std::int32_t>((y << 16) | x);
    tracking.stamp(i, place);
    const std::int32_t stamp = stamps[i];
    std::int32_t at = kUnlisted;
    if ((kinds[i] & EntityStore::kKindListed) != 0) {
      // Listed at his place with his stamp: a listed place is on the grid.
      if (place == cell_of[i] && stamp == listed[i]) [[likely]] return;
      if (x < width && y < height) at = place;
    }
    if (at == cell_of[i] && (at == kUnlisted || stamp == listed[i])) [[likely]] return;
    relist(ix, i, at, stamp);
  };
  // Most runs of eight persons on their feet hold nobody who changed cell
  // since the last tracking or must be listed again: each is keyed at his
  // place, and listed there with his stamp when of a listed kind, unlisted
  // otherwise. For such a run visit_free would write nothing, and the run
  // is told from its rows four persons to a register. The packed cell is
  // the place word's low half while the row lays x and y out there (the
  // readers say so); else every run is visited person by person.
  const bool low_half_is_cell = EntityStore::place_x(0xFFFFFFFF0000FFFFull) == 0xFFFF &&
                                EntityStore::place_y(0xFFFFFFFF0000FFFFull) == 0 &&
                                EntityStore::place_x(0x00000000FFFF0000ull) == 0 &&
                                EntityStore::place_y(0x00000000FFFF0000ull) == 0xFFFF;
  const auto settled = [&](std::size_t i) {
#if defined(__SSE2__)
    const auto row = [](const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); };
    // The low halves of four place words from i + k, in order: the even
    // 32-bit lanes of two pairs of words, picked in one shuffle.
    const auto cells = [&](std::size_t k) {
      return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(row(places + i + k)),
                                             _mm_castsi128_ps(row(places + i + k + 2)), _MM_SHUFFLE(2, 0, 2, 0)));
    };
    // All ones in the byte of each person of an unlisted kind.
    const __m128i zero = _mm_setzero_si128();
    const __m128i listed_bit = _mm_set1_epi8(static_cast<char>(EntityStore::kKindListed));
    const __m128i unlisted =
        _mm_cmpeq_epi8(_mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kinds + i)), listed_bit), zero);
    const __m128i unlisted16 = _mm_unpacklo_epi8(unlisted, unlisted);
    // The bits in which four persons from i + k differ from settled: his
    // tracked key from his cell, his listed cell from his cell (from -1,
    // kUnlisted, for an unlisted kind), and for a listed kind his listed
    // stamp from his stamp.
    const auto differ = [&](std::size_t k, __m128i off_list) {
      const __m128i cell = cells(k);
      const __m128i want = _mm_or_si128(cell, off_list);
      const __m128i stamp = _mm_andnot_si128(off_list, _mm_xor_si128(row(stamps + i + k), row(listed + i + k)));
      return _mm_or_si128(_mm_or_si128(_mm_xor_si128(cell, row(tracking.keys + i + k)),
                                       _mm_xor_si128(want, row(cell_of + i + k))),
                          stamp);
    };
    const __m128i any = _mm_or_si128(differ(0, _mm_unpacklo_epi16(unlisted16, unlisted16)),
                                     differ(4, _mm_unpackhi_epi16(unlisted16, unlisted16)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xFFFF;
#else
    (void)i;
    return false;
#endif
  };
  // A person of a crew kind (the kind bytes say which) is a crew man while
  // he is of a gang.
  const auto note_crew = [&](std::size_t i) {
    if (gang_index(records[i].gang)) crew.push_back(static_cast<std::uint32_t>(i));
  };
  // Eight state bytes that all name a person on his feet, as in most runs
  // of the store's persons, are tested as one word.
  static_assert(std::endian::native == std::endian::little, "the byte of index i + k is byte k of the word");
  constexpr std::uint64_t kEach = 0x0101010101010101u;
  constexpr std::uint64_t kFootState =
      kEach * (EntityStore::kHotPerson | EntityStore::kHotAlive | EntityStore::kHotHeld | EntityStore::kHotInVehicle);
  constexpr std::uint64_t kOnFoot = kEach * (EntityStore::kHotPerson | EntityStore::kHotAlive);
  std::size_t i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, flags + i, sizeof word);
      if ((word & kFootState) == kOnFoot) {
        if (!low_half_is_cell || !settled(i)) {
          for (std::size_t k = i; k < i + 8; ++k) visit_free(k);
        }
        if constexpr (kLookPass) {
          std::uint64_t ranks;
          std::memcpy(&ranks, kinds + i, sizeof ranks);
          for (ranks &= kEach * EntityStore::kKindWatched; ranks != 0; ranks &= ranks - 1) {
            note_crew(i + static_cast<std::size_t>(std::countr_zero(ranks)) / 8);
          }
        }
        i += 8;
        continue;
      }
    }
    const std::uint8_t bits = flags[i];
    if ((bits & EntityStore::kHotPerson) == 0) {
      // Nothing else is tracked or listed: a record that stopped being a
      // person leaves his cell's list. The others (cars, the most of them,
      // lying in runs) are passed over eight at a time, their state bytes
      // and cells read as words.
      const std::size_t to = EntityStore::next_in_row(flags, n, EntityStore::kHotPerson, i);
      for (; i + 8 <= to; i += 8) {
        const std::int32_t* const c = cell_of + i;
        if ((c[0] & c[1] & c[2] & c[3] & c[4] & c[5] & c[6] & c[7]) == kUnlisted) continue;
        for (std::size_t k = i; k < i + 8; ++k) {
          if (cell_of[k] != kUnlisted) unlist(ix, k);
        }
      }
      for (; i < to; ++i) {
        if (cell_of[i] != kUnlisted) unlist(ix, i);
      }
      continue;
    }
    if constexpr (kLookPass) {
      if ((kinds[i] & EntityStore::kKindWatched) != 0) note_crew(i);
    }
    if (EntityStore::free_person(bits)) [[likely]] {
      visit_free(i);
      ++i;
      continue;
    }
    // Off his feet: tracked as such, and listed on his car's cell while he
    // rides, on his own otherwise, unless he is held.
    tracking.stamp(i, -2);
    const std::int32_t at = (bits & EntityStore::kHotHeld) == 0 && (kinds[i] & EntityStore::kKindListed) != 0
                                ? unfree_cell(store, records[i], bits, width, height)
                                : kUnlisted;
    const std::int32_t stamp = stamps[i];
    if (at != cell_of[i] || (at != kUnlisted && stamp != listed[i])) relist(ix, i, at, stamp);
    ++i;
  }
  store.end_stamping(tracking);

  // Each leader's crew in store order: the led persons, found eight bytes
  // at a time in the far row and listed in store order, are linked in front
  // of their leader's list from the last one back, so the work follows the
  // few led men, not the whole store.
  for (std::size_t i = EntityStore::next_in_row(far_states, n, EntityStore::kFarLed, 0); i < n;
       i = EntityStore::next_in_row(far_states, n, EntityStore::kFarLed, i + 1)) {
    if (list[i].leader_id <= n) ix.crew_fill.push_back(static_cast<std::uint32_t>(i));
  }
  const std::vector<std::uint32_t>& fill = ix.crew_fill;
  ix.crew_next.resize(fill.size());
  for (std::size_t k = fill.size(); k-- > 0;) {
    std::uint32_t& head = ix.crew_head[list[fill[k]].leader_id - 1];
    ix.crew_next[k] = head;
    head = static_cast<std::uint32_t>(k + 1);
  }
}

}  // namespace

namespace {

// The street row's bit for a cell.
bool is_street(const Cell& c) { return c.kind == 0; }

}  // namespace

const std::uint64_t* PersonCellIndex::street_row(const CellMap& m) {
  if (m.width_cells() != width || m.height_cells() != height) return nullptr;
  // Asked once a scan.
  return street.current(m, is_street);
}

std::string PersonCellIndex::street_drift(const CellMap* m) const {
  if (m == nullptr) return "";
  return street.drift(*m, is_street, "look street row", "street", "not street", "its kind");
}

std::string PersonCellIndex::occupancy_drift() const {
  if (occupied.size() != static_cast<std::size_t>(row_words) * height || heads.size() != std::size_t{width} * height) {
    return "look index: occupancy rows sized " + std::to_string(occupied.size()) + " for a grid of " +
           std::to_string(width) + " x " + std::to_string(height);
  }
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const bool listed = heads[static_cast<std::size_t>(y) * width + x] != 0;
      if (listed != occupied_at(static_cast<int>(x), static_cast<int>(y))) {
        return "look index: cell " + std::to_string(x) + "," + std::to_string(y) + " occupancy bit " +
               (listed ? "clear" : "set") + " but its list is " + (listed ? "not empty" : "empty");
      }
    }
  }
  return {};
}

std::string PersonCellIndex::link_drift() const {
  if (prev.size() != next.size()) {
    return "look index: " + std::to_string(prev.size()) + " back-links for " + std::to_string(next.size()) + " links";
  }
  // Each list once from its head, each entry's back-link the entry before
  // him; then every back-link set must have been met on a list.
  std::vector<std::uint8_t> met(next.size(), 0);
  for (std::size_t cell = 0; cell < heads.size(); ++cell) {
    std::uint32_t before = 0;
    std::size_t bound = next.size() + 1;
    for (std::uint32_t e = heads[cell]; e != 0 && bound-- != 0; e = next[e - 1]) {
      if (e - 1 >= next.size()) {
        return "look index: cell " + std::to_string(cell % width) + "," + std::to_string(cell / width) +
               " lists entry " + std::to_string(e) + " past the links";
      }
      if (prev[e - 1] != before) {
        return "look index: entry " + std::to_string(e) + " on cell " + std::to_string(cell % width) + "," +
               std::to_string(cell / width) + " has back-link " + std::to_string(prev[e - 1]) + ", the list gives " +
               std::to_string(before) + " (a writer of the links bypassed the index)";
      }
      met[e - 1] = 1;
      before = e;
    }
  }
  for (std::size_t i = 0; i < prev.size(); ++i) {
    if (prev[i] != 0 && met[i] == 0) {
      return "look index: entry " + std::to_string(i + 1) + " has back-link " + std::to_string(prev[i]) +
             " but no list holds him";
    }
  }
  return {};
}

void World::index_persons_by_cell() {
  std::vector<std::uint32_t> none, no_crew;
  build_person_index<false>(*this, none, no_crew);
}

void World::look_pass(std::vector<std::pair<std::uint64_t, std::uint64_t>>& fallen) {
  const std::size_t n = entities.size();
  if (alive_last_tick.size() < n) {
    const std::size_t from = alive_last_tick.size();
    alive_last_tick.resize(n);
    for (std::size_t i = from; i < n; ++i) alive_last_tick[i] = entities.entities[i].alive != 0 ? 1 : 0;
  }
  // Who fell since the last look tick: the persons alive then and dead now,
  // in store order, found eight at a time from the state bytes, and this
  // tick's alive bytes kept for the next. Nothing the pass below does reads
  // what a fall writes (the watch count) or moves a person's state.
  const std::uint8_t* const states = entities.hot_row();
  std::uint8_t* const was_alive = alive_last_tick.data();
  const auto fell = [&](std::size_t i) {
    Entity& e = entities.entities[i];
    e.watch_count = 0;
    if (e.subtype == 29 && valid_id(*this, e.leader_id)) fallen.emplace_back(e.leader_id - 1, i);
  };
  static_assert(std::endian::native == std::endian::little, "the byte of index i + k is byte k of the word");
  constexpr std::uint64_t kLow = 0x0101010101010101u, kHigh = 0x8080808080808080u, kSeven = 0x7F7F7F7F7F7F7F7Fu;
  // A state byte shifted down by this has its alive mark in the low bit,
  // where the person mark already is.
  constexpr int kAliveShift = std::countr_zero(EntityStore::kHotAlive);
  static_assert(EntityStore::kHotPerson == 1, "the person mark is the low bit of a state byte");
  std::size_t from = 0;
  for (; from + 8 <= n; from += 8) {
#if defined(__SSE2__)
    // Most of the store keeps its alive bytes from one look tick to the
    // next: 32 bytes kept as they are now are passed at once.
    while (from + 32 <= n) {
      const auto load = [](const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
      const __m128i one = _mm_set1_epi8(1);
      const auto kept = [&](std::size_t at) {
        return _mm_cmpeq_epi8(load(was_alive + at),
                              _mm_and_si128(_mm_srli_epi16(load(states + at), kAliveShift), one));
      };
      if (_mm_movemask_epi8(_mm_and_si128(kept(from), kept(from + 16))) != 0xFFFF) break;
      from += 32;
    }
    if (from + 8 > n) break;
#endif
    std::uint64_t was, now;
    std::memcpy(&was, was_alive + from, sizeof was);
    std::memcpy(&now, states + from, sizeof now);
    const std::uint64_t alive = (now >> kAliveShift) & kLow;
    // Eight bytes kept as they are now name nobody who fell, and keep.
    if (was == alive) continue;
    const std::uint64_t was_set = ((((was & kSeven) + kSeven) | was) & kHigh) >> 7;
    for (std::uint64_t down = was_set & now & ~alive & kLow; down != 0; down &= down - 1) {
      fell(from + static_cast<std::size_t>(std::countr_zero(down)) / 8);
    }
    std::memcpy(was_alive + from, &alive, sizeof alive);
  }
  for (; from < n; ++from) {
    const bool alive = (states[from] & EntityStore::kHotAlive) != 0;
    if (was_alive[from] != 0 && (states[from] & EntityStore::kHotPerson) != 0 && !alive) fell(from);
    was_alive[from] = alive ? 1 : 0;
  }

  // The sightings' timers lie on a line of the record nothing else here
  // reads: the store's far bytes say who has a timer running, eight at a
  // time. The crew men are listed by the index's pass below, which finds
  // the street ranks from the kind bytes and reads their gang; nothing
  // between here and there writes a gang, a kind or a state byte.
  const std::uint8_t* const far_states = entities.far_row();
  for (std::size_t i = EntityStore::next_in_row(far_states, n, EntityStore::kFarSeen, 0); i < n;
       i = EntityStore::next_in_row(far_states, n, EntityStore::kFarSeen, i + 1)) {
    if ((states[i] & (EntityStore::kHotPerson | EntityStore::kHotAlive)) !=
        (EntityStore::kHotPerson | EntityStore::kHotAlive)) {
      continue;
    }
    Entity& e = entities.entities[i];
    for (std::uint8_t& t : e.seen_timer) {
      if (t != 0) --t;
    }
    entities.refresh_hot(e);
  }
  std::vector<std::uint32_t>& crew = look_index.crew_men;
  crew.clear();
  std::vector<std::uint32_t>& officers = look_index.officers;
  officers.clear();
  build_person_index<true>(*this, officers, crew);
  look_index.officers_upto = n;
  look_index.officers_tick = clock.ticks;
  look_index.officers_listed = true;
}

bool World::can_see(std::uint64_t a, std::uint64_t b) const {
  const CellMap* m = city_map();
  if (m == nullptr) return true;
  const Entity& p = entities.entities[a];
  const Entity& q = entities.entities[b];
  return line_of_sight(*m, p.x, p.y, p.sub_x, p.sub_y, q.x, q.y, q.sub_x, q.sub_y);
}

int World::attack_target_gang(std::uint64_t p, std::uint32_t* target_out) {
  // Most of those asked neither shoot nor lead a crew: their answer takes
  // an order and a kind, and the walk over a crew stays out of line.
  if (const std::uint32_t t = shooting_target(*this, p); valid_id(*this, t)) return judged_gang(*this, t, target_out);
  if (!is_senior_kind(entities.entities[p].subtype) || keeper_or_recorded_boss(*this, p)) return -1;
  return crew_attack_gang(*this, p, target_out);
}

int World::person_state(std::uint64_t p, std::uint32_t* target_out) {
  const Entity& e = entities.entities[p];
  if (e.in_vehicle != 0) return 10;
  const Order* o = order_of(*this, p);
  if (o == nullptr) return 0;
  const bool walking = movement.walking(p);
  if (o->kind == order_kind::kShootTarget || (o->kind == order_kind::kKillPerson && !walking)) {
    if (target_out != nullptr) *target_out = o->target_entity;
    return 3;
  }
  if (o->kind == order_kind::kKillPerson || o->kind == order_kind::kTailPerson) {
    if (target_out != nullptr) *target_out = o->target_entity;
    return 6;
  }
  const MovementSystem::Walker* walker = movement.walker_of(p);
  if (walker != nullptr && walker->week_rest != 0) return 5;
  int dx = 0, dy = 0;
  return wander_direction(*this, p, dx, dy) ? 2 : 1;
}

bool World::still_watching(std::uint64_t looker, std::uint64_t subject) {
  const Entity& s = entities.entities[subject];
  if (s.alive == 0) return false;
  const Entity& l = entities.entities[looker];
  const bool homeward = is_senior_kind(l.subtype) && order_is(order_of(*this, looker), order_kind::kReturnToBase);
  if (keeper_or_recorded_boss(*this, looker) || homeward) return within(l, s, 3);
  return within(l, s, kScanRadius) && can_see(looker, subject);
}

void World::watch_add(std::uint64_t looker, std::uint64_t subject) {
  Entity& l = entities.entities[looker];
  l.watch_append(entity_id(subject));
  if (gang_index(l.gang)) entities.set_seen_timer(entities.entities[subject], static_cast<std::size_t>(l.gang), kSeenTicks);
}

namespace {

// What a spot of the subject turns on besides the looker's watch list and
// sight line: a looker of a gang, the subject alive, and a rival man the
// gang knows or on a side that attacks. Most people a scan finds are
// neither; for them nothing follows. Nothing a spot writes (watch lists,
// seen timers, telegrams, sightings, barks) changes this for any pair.
struct SpotTest {
  bool rival = false;
  int attack = -1;
  bool worth() const { return rival || gang_index(attack); }
};

// What a scan's tests read, held in locals: the store's state and kind
// rows, its records and size, and the walker and slot tables. Nothing
// writes them between its tests, which add no entity, slot or walker.
struct SpotRows {
  const std::uint8_t* states;
  const std::uint8_t* kinds;
  const Entity* records;
  std::size_t count;
  LookRows tables;
  explicit SpotRows(const World& w)
      : states(w.entities.hot_row()),
        kinds(w.entities.kind_row()),
        records(w.entities.entities.data()),
        count(w.entities.size()),
        tables(w) {}
  // valid_id and judged_gang, from the held size and records.
  bool valid(std::uint32_t id) const { return valid_id(count, id); }
  int judged(std::uint32_t target) const { return judged_gang_of(records[target - 1]); }
};

// The test of one subject for a looker of gang g. Whether he is alive and
// of a crew kind comes from the rows: the dead and those of no crew kind
// leave his record unread. A man of no crew kind is no senior either, so
// his order's shot is all his attack can be.
[[gnu::always_inline]] inline SpotTest spot_test(World& w, const SpotRows& rows, int g, std::uint64_t subject) {
  SpotTest t;
  if (!gang_index(g) || (rows.states[subject] & EntityStore::kHotAlive) == 0) return t;
  if ((rows.kinds[subject] & EntityStore::kKindWatched) == 0) {
    if (const std::uint32_t aim = shooting_target(rows.tables, subject); rows.valid(aim)) t.attack = rows.judged(aim);
    return t;
  }
  // His attack as attack_target_gang gives it, in line: his own shot, else
  // his crew's when he is a senior who is neither keeper nor boss.
  const Entity& s = rows.records[subject];
  const bool keeper_or_boss = keeper_or_recorded_boss(w, s, subject);
  t.rival = !keeper_or_boss && gang_index(s.gang) && s.gang != g && (s.known_by & (1u << g)) != 0;
  if (const std::uint32_t aim = shooting_target(rows.tables, subject); rows.valid(aim)) {
    t.attack = rows.judged(aim);
  } else if (is_senior_kind(s.subtype) && !keeper_or_boss) {
    t.attack = crew_attack_gang(w, subject, nullptr);
  }
  return t;
}

// The rest of a spot that passed its test.
void spot(World& w, std::uint64_t looker, std::uint64_t subject, const SpotTest& t) {
  const Entity& l = w.entities.entities[looker];
  const Entity& s = w.entities.entities[subject];
  const int g = l.gang;
  const auto gi = static_cast<std::size_t>(g);
  const std::uint32_t subject_id = entity_id(subject);
  if (s.seen_timer[gi] == 0 && watches(l, subject_id)) return;
  if (!w.can_see(looker, subject)) return;

  const int r = t.attack;
  if (gang_index(r)) {
    if (r == g) {
      w.watch_add(looker, subject);
      return;
    }
    if (shooting_target(w, subject) != 0) post_telegram(w, 2, entity_id(looker), 0, s);
  }
  if (!t.rival) return;
  const std::uint32_t h = look_roll(w, l, w.entities.index_without_synthetic(looker) + kSpotSalt, s);
  if (static_cast<int>(l.alertness) + static_cast<int>(h % 63) <= static_cast<int>(s.stats[kSkillStealth])) return;

  if (s.seen_timer[gi] == 0) {
    post_telegram(w, World::kIntruderEvent, entity_id(looker), subject_id, s);
    ++w.look_counters.spots;
    if (static_cast<std::size_t>(g) < w.gangs.size() && w.gangs[gi].human != 0) {
      if (w.orders.sightings.size() < OrderSystem::kMaxSightings) {
        Sighting sighting;
        sighting.spotter = entity_id(looker);
        sighting.subject = subject_id;
        sighting.x = s.x;
        sighting.y = s.y;
        w.orders.sightings.push_back(sighting);
      }
      const std::uint32_t v = (((h & 0xFFFFu) ^ 0x9E3779B9u) * kFnv32WordPrime) >> 8;
      if (w.look_voices.size() < World::kMaxVoiceRequests) {
        w.look_voices.push_back({static_cast<std::uint32_t>(looker), static_cast<std::uint8_t>(2 + (v & 1))});
      }
    }
    sim_log("look: g%d tag-%u id %u spotted g%d id %u at %u,%u", g, static_cast<unsigned>(l.subtype), l.tag, s.gang,
            s.tag, static_cast<unsigned>(s.x), static_cast<unsigned>(s.y));
  }
  w.watch_add(looker, subject);
}

// A vision scan's spots; with `finds`, the persons worth a spot are listed
// there too, in scan order, with the cells the scan counted. The tests come
// first, as the cells come (no spot changes a test), and the few who pass
// are spotted after, in scan order: by their cells' places, and on a cell
// in the order of its list.
// A subject worth a spot, found at his cell's place in the scan order.
struct Found {
  int place;
  std::uint32_t subject;
  SpotTest test;
};

// Puts a find after those of the places up to his: few are worth a spot,
// so this stays out of the loop over the scanned persons.
[[gnu::noinline]] void note_found(std::vector<Found>& found, int place, std::uint64_t subject, const SpotTest& t) {
  auto at = found.end();
  while (at != found.begin() && (at - 1)->place > place) --at;
  found.insert(at, {place, static_cast<std::uint32_t>(subject), t});
}

void scan_spots(World& w, int x, int y, bool full, int dx, int dy, std::uint64_t looker, ScanFinds* finds) {
  const int g = w.entities.entities[looker].gang;
  const std::uint64_t cells = w.look_counters.cells_scanned;
  if (finds != nullptr) finds->subjects.clear();
  std::vector<Found> found;
  if (gang_index(g)) {
    // The scan's cells are listed first and their persons tested after, in
    // the same order: a test reads neither the map nor the index, so the
    // walk over the cells stays one tight loop and the tests another.
    // A scanned cell is one the index's occupied bits mark, so it lies on
    // the index's grid, whose sides stay below 65536 cells: it is kept as
    // its place in the heads. A scan covers at most kScanSlots cells.
    struct ScanCell {
      std::uint32_t head;
      std::uint16_t place;
    };
    std::array<ScanCell, kScanSlots> scanned;
    std::size_t count = 0;
    const PersonCellIndex& ix = w.look_index;
    const std::size_t width = ix.width;
    for_each_scanned_cell<true>(w, x, y, full, dx, dy, [&](int cx, int cy, int place) {
      if (count < scanned.size()) {
        const std::size_t head = static_cast<std::size_t>(cy) * width + static_cast<std::size_t>(cx);
        scanned[count++] = {static_cast<std::uint32_t>(head), static_cast<std::uint16_t>(place)};
      }
    });
    // Each cell's list as for_each_on_cell walks it, the index's rows held
    // in locals: nothing a test does writes them.
    const SpotRows rows(w);
    const std::uint32_t* const heads = ix.heads.data();
    const std::uint32_t* const next = ix.next.data();
    const std::size_t linked = ix.next.size();
    for (std::size_t c = 0; c < count; ++c) {
      const ScanCell cell = scanned[c];
      for_each_listed(next, linked, heads[cell.head], [&](std::uint64_t s) __attribute__((always_inline)) {
        const SpotTest t = spot_test(w, rows, g, s);
        if (t.worth()) [[unlikely]] note_found(found, cell.place, s, t);
      });
    }
  } else {
    // Nobody is worth a spot to a looker of no gang: the scan only counts.
    for_each_scanned_cell<true>(w, x, y, full, dx, dy, [](int, int, int) {});
  }
  for (const Found& f : found) {
    if (finds != nullptr) finds->subjects.push_back(f.subject);
    spot(w, looker, f.subject, f.test);
  }
  if (finds != nullptr) finds->cells = w.look_counters.cells_scanned - cells;
}

}  // namespace

void World::look_around(std::uint64_t p, bool full, int dx, int dy) {
  Entity& e = entities.entities[p];
  prune_watch(*this, e, [&](std::uint64_t s) { return still_watching(p, s); });
  look_scan(e.x, e.y, full, dx, dy, p);
}

void World::look_scan(int x, int y, bool full, int dx, int dy, std::uint64_t looker) {
  scan_spots(*this, x, y, full, dx, dy, looker, nullptr);
}

void World::look_spot(std::uint64_t looker, std::uint64_t subject) {
  const SpotTest t = spot_test(*this, SpotRows(*this), entities.entities[looker].gang, subject);
  if (t.worth()) spot(*this, looker, subject, t);
}

namespace look {

void look_around_finding(World& w, std::uint64_t p, ScanFinds& finds) {
  Entity& e = w.entities.entities[p];
  prune_watch(w, e, [&](std::uint64_t s) { return w.still_watching(p, s); });
  scan_spots(w, e.x, e.y, true, 0, 0, p, &finds);
}

void look_around_again(World& w, std::uint64_t p, const ScanFinds& finds) {
  Entity& e = w.entities.entities[p];
  prune_watch(w, e, [&](std::uint64_t s) { return w.still_watching(p, s); });
  w.look_counters.cells_scanned += finds.cells;
  for (const std::uint32_t s : finds.subjects) w.look_spot(p, s);
}

}  // namespace look

void World::process_look_event(const LookEvent& notice) { process_look_events({&notice, 1}); }

void World::process_look_events(std::span<const LookEvent> events) {
  static constexpr std::uint32_t kNoticedActs = (1u << 1) | (1u << 2) | (0x1Fu << 6) | (1u << 12) | (1u << 14) |
                                                (1u << 15) | (0x1Fu << 17) | (0x3Fu << 23) | (1u << 31);
  if (events.empty()) return;
  const int human = last_human_gang(*this);
  if (human < 0) return;
  // The human gang's seniors who can look, in index order: nothing the
  // events do changes who they are, so the store is scanned once for all.
  // Seniors are street ranks, so the kind bytes say whose records to read.
  std::vector<std::size_t> seniors;
  bool listed = false;
  for (const LookEvent& notice : events) {
    if (notice.kind > 31 || (kNoticedActs & (1u << notice.kind)) == 0) continue;
    if (notice.entity >= entities.size()) continue;
    const Entity& actor = entities.entities[notice.entity];
    if (actor.category != kCategoryPerson || actor.alive == 0 || !is_senior_kind(actor.subtype) ||
        recorded_boss(*this, notice.entity) || actor.gang == human) {
      continue;
    }
    if (!listed) {
      // The kind bytes and the store's size are taken once for the walk:
      // it only reads.
      const std::uint8_t* const kinds = entities.kind_row();
      const std::vector<Entity>& list = entities.entities;
      const std::size_t n = list.size();
      for (std::size_t i = EntityStore::next_in_row(kinds, n, EntityStore::kKindWatched, 0); i < n;
           i = EntityStore::next_in_row(kinds, n, EntityStore::kKindWatched, i + 1)) {
        const Entity& s = list[i];
        if (s.gang != human || !is_senior_kind(s.subtype) || !usable(s) || recorded_boss(*this, i)) continue;
        seniors.push_back(i);
      }
      listed = true;
    }
    for (const std::size_t i : seniors) {
      const Entity& s = entities.entities[i];
      if (!within(s, actor, 5)) continue;
      const Order* o = order_of(*this, i);
      if (order_is(o, order_kind::kReturnToBase) || fleeing(o)) continue;
      const std::uint32_t h = look_roll(*this, s, i + kActSalt, actor);
      if (static_cast<int>(s.alertness) + static_cast<int>(h & 63) <= static_cast<int>(actor.stats[kSkillStealth])) {
        continue;
      }
      if (orders.sightings.size() >= OrderSystem::kMaxSightings) break;
      Sighting sighting;
      sighting.spotter = entity_id(i);
      sighting.subject = entity_id(notice.entity);
      sighting.x = actor.x;
      sighting.y = actor.y;
      sighting.source = 1;
      sighting.kind = notice.kind;
      sighting.a = notice.x;
      sighting.b = notice.y;
      sighting.c = notice.target_id;
      sighting.d = notice.amount;
      orders.sightings.push_back(sighting);
    }
  }
}

}  // namespace vyr::core
