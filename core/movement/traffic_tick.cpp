// The traffic tick: cars step sub-unit by sub-unit along their lanes, wait
// for persons and for cars ahead, ask their route where a cell offers a
// choice, and come back in at an edge entry when they leave the map or stay
// stuck. Also the per-tick services walkers use.

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "core/movement/driving_system.h"
#include "core/movement/road_rules.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

constexpr std::uint16_t kRepickTicks = 65;
constexpr std::uint16_t kRespawnTicks = 2401;
constexpr std::uint16_t kClaimWhileBlocked = 16;
// Re-decisions on one step before the car gives up for the tick.
constexpr int kMaxRedecisions = 4;

enum BlockReason { kNotBlocked = 0, kPerson = 1, kOccupied = 2, kRoute = 3 };

// A car's word of the store's place row after its record's place was
// written, by the index the car holds instead of one worked out from the
// record's address. A row not sized to the store is rebuilt whole at its
// next read, so the word may go in whatever the row's size.
inline void store_place(EntityStore& store, std::size_t i, const Entity& e) {
  if (i < store.places.size()) store.put_place(i, EntityStore::place_word(e));
}

struct DebugArea {
  bool on = false;
  int x = 0;
  int y = 0;
  int r = 0;
};

const DebugArea& debug_area() {
  static const DebugArea area = [] {
    DebugArea a;
    const char* v = std::getenv("VYR_TRAFFIC_DEBUG");
    if (v == nullptr) return a;
    char text[64] = {};
    std::snprintf(text, sizeof text, "%s", v);
    a.on = std::sscanf(text, "%d,%d,%d", &a.x, &a.y, &a.r) == 3;
    return a;
  }();
  return area;
}

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using road_rules::facing_of;
using road_rules::heading_of_lane;
using road_rules::lane_bit_of;
using road_rules::single_lane;

// Whether a person stands within the footprint of a car at (x, y).
bool in_footprint(const TrafficSystem::PersonPosition& q, std::int32_t x, std::int32_t y, std::int32_t dx) {
  const std::int32_t along = dx != 0 ? q.x - x : q.y - y;
  const std::int32_t across = dx != 0 ? q.y - y : q.x - x;
  return std::abs(along) <= 23 && std::abs(across) <= 13;
}

std::uint8_t half_of(std::int32_t a, std::int32_t dx) {
  if (dx != 0) return a < 48 ? 5 : 10;
  return a < 48 ? 3 : 12;
}

// Whether any of `count` (1..3) bits from `first` is set.
bool any_bit(const std::vector<std::uint64_t>& bits, std::size_t first, std::size_t count) {
  const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
  const std::size_t word = first >> 6, shift = first & 63;
  std::uint64_t v = bits[word] >> shift;
  if (shift + count > 64 && word + 1 < bits.size()) v |= bits[word + 1] << (64 - shift);
  return (v & mask) != 0;
}

// The person index reads a person's cell and sub-position as his word of
// the store's place row (EntityStore::place_word): the cells lie in the low
// half as the store's packed cell has them, and with bits 32..47 clear no
// reading equals kUnread.
bool overhangs(std::uint64_t r) { return EntityStore::place_sub_x(r) >= 96 || EntityStore::place_sub_y(r) >= 96; }
// The place in sub-units a reading puts a person at, written in one store.
// With SSE2 both halves come at once: the reading's bytes widened to 16 bits
// are x's two, y's two, two zeros, sub_x and sub_y; with sub_x and sub_y
// moved to lie each beside a zero, one multiply-add of pairs gives x * 96,
// y * 96, sub_x and sub_y, and the upper two added to the lower two give the
// place (a cell's 96 times its high byte, 24576, still fits a 16-bit factor).
void put_position(TrafficSystem::PersonPosition& q, std::uint64_t read) {
#if defined(__SSE2__) && defined(__x86_64__)
  const __m128i wide = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(read)), _mm_setzero_si128());
  const __m128i parts = _mm_madd_epi16(_mm_shufflehi_epi16(wide, _MM_SHUFFLE(0, 3, 0, 2)),
                                       _mm_setr_epi16(96, 96 * 256, 96, 96 * 256, 1, 0, 1, 0));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&q),
                   _mm_add_epi32(parts, _mm_shuffle_epi32(parts, _MM_SHUFFLE(3, 2, 3, 2))));
#else
  q = {EntityStore::place_x(read) * 96 + EntityStore::place_sub_x(read),
       EntityStore::place_y(read) * 96 + EntityStore::place_sub_y(read)};
#endif
}
// The sub-position bytes of two readings side by side, a's in the low half:
// bit 7 of each byte is set where it is 96 or more, past the cell's edge
// (below 128 a byte reaches bit 7 by adding 32, from 128 on it has it).
// b's clear bits 32..47 put its bytes in place with one shift.
std::uint64_t past_edge(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t s = a >> 48 | b >> 32;
  return (((s & 0x7F7F7F7F) + 0x20202020) | s) & 0x80808080;
}
// Whether either reading's sub-position may lie past the cell's edge: false
// exactly when all four bytes are below 96. Without past_edge's mask a byte
// of 224 or more carries into the next, but it has bit 7 of its own.
bool maybe_past_edge(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t s = a >> 48 | b >> 32;
  return ((s + 0x20202020) | s) & 0x80808080;
}

// The persons one car's person asks of a tick can reach, gathered at its
// first ask: with every indexed place inside its cell, a person stops a car
// exactly when he stands in its footprint, wherever his cell lies, so the
// asks of the tick test this short list instead of walking the cell chains
// again for every sub-unit. The list keeps the chains' order (cells row by
// row, each chain from its head), so the first person found is the one the
// chains would give.
struct NearPersons {
  static constexpr std::size_t kMax = 48;
  std::int32_t px = 0;  // where the car stood when the list was asked for
  std::int32_t py = 0;
  std::int32_t r = 0;  // the asks it answers lie within r sub-units of it, per axis
  bool ready = false;
  bool usable = false;  // false: too many persons near, or not gathered
  std::size_t count = 0;
  TrafficSystem::PersonPosition list[kMax];

  bool covers(std::int32_t x, std::int32_t y) const {
    return usable && std::abs(x - px) <= r && std::abs(y - py) <= r;
  }
};

// Whether (dx, dy) is one of the four headings along an axis: the squares
// of the parts sum to one just then (in 64 bits neither square nor their sum
// overflows), which takes no branch.
bool axis_heading(std::int32_t dx, std::int32_t dy) {
  const std::int64_t a = dx, b = dy;
  return static_cast<std::uint64_t>(a * a) + static_cast<std::uint64_t>(b * b) == 1;
}

// The person index's chains held in locals for the car loop, whose byte
// stores to the records could otherwise have them loaded again per car.
struct PersonCells {
  const std::uint64_t* bits;
  const std::int32_t* heads;
  const std::int32_t* next;
  const TrafficSystem::PersonPosition* places;
  std::int32_t w;
  std::int32_t h;

  // Whether no indexed person stands in the box of places lo_x..hi_x,
  // lo_y..hi_y sub-units from the start of cell (cx, cy) on the grid, each
  // bound past -96 and under 192: the box reaches no further than the cells
  // beside the cell, which the bounds pick without a division. While every
  // indexed place lies inside its cell, only the chains of the cells the
  // box overlaps can hold one; their cells' bits answer for most boxes.
  __attribute__((always_inline)) bool nobody_in(std::int32_t cx, std::int32_t cy, std::int32_t lo_x,
                                                std::int32_t hi_x, std::int32_t lo_y, std::int32_t hi_y) const {
    const std::size_t west = lo_x < 0 && cx > 0 ? 1 : 0, east = hi_x > 95 && cx + 1 < w ? 1 : 0;
    const bool north = lo_y < 0 && cy > 0, south = hi_y > 95 && cy + 1 < h;
    const auto width = static_cast<std::size_t>(w);
    const std::size_t n = 1 + west + east;
    const std::uint64_t mask = (std::uint64_t{1} << n) - 1;
    std::size_t first = static_cast<std::size_t>(cy) * width + static_cast<std::size_t>(cx) - west;
    if (north) first -= width;
    const std::size_t end = first + (1 + (north ? 1 : 0) + (south ? 1 : 0)) * width;
    for (; first != end; first += width) {
      // The row's run lies on the grid: a second word it reaches exists.
      const std::size_t word = first >> 6, shift = first & 63;
      std::uint64_t v = bits[word] >> shift;
      if (shift + n > 64) v |= bits[word + 1] << (64 - shift);
      for (v &= mask; v != 0; v &= v - 1) {
        const std::int32_t x0 = cx * 96 + lo_x, x1 = cx * 96 + hi_x, y0 = cy * 96 + lo_y, y1 = cy * 96 + hi_y;
        for (std::int32_t p = heads[first + static_cast<std::size_t>(__builtin_ctzll(v))]; p >= 0;
             p = next[static_cast<std::size_t>(p)]) {
          const TrafficSystem::PersonPosition& q = places[static_cast<std::size_t>(p)];
          if (q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1) return false;
        }
      }
    }
    return true;
  }
};

// Drops the borrowed entity store on every way out of the tick.
struct Borrow {
  EntityStore*& slot;
  Borrow(EntityStore*& s, EntityStore& store) : slot(s) { slot = &store; }
  ~Borrow() { slot = nullptr; }
};

}  // namespace

void TrafficSystem::reset_person_index(std::size_t cells) {
  person_heads.assign(cells, -1);
  person_bits_.assign((cells + 63) / 64, 0);
  person_area_.assign(cells, 0);
  person_next.clear();
  person_cell.clear();
  person_positions.clear();
  person_read_.clear();
  persons_in_index_ = 0;
  persons_overhanging_ = 0;
  person_token_ = 0;
}

// Each chain runs from the highest store index down, whatever the order the
// persons joined it in.
void TrafficSystem::link_person(std::int32_t i, std::int32_t cell) {
  std::int32_t* link = &person_heads[static_cast<std::size_t>(cell)];
  if (*link < 0) {
    person_bits_[static_cast<std::size_t>(cell) >> 6] |= std::uint64_t{1} << (cell & 63);
    count_area(cell, 1);
  }
  while (*link > i) link = &person_next[static_cast<std::size_t>(*link)];
  person_next[static_cast<std::size_t>(i)] = *link;
  *link = i;
  ++persons_in_index_;
}

void TrafficSystem::unlink_person(std::int32_t i, std::int32_t cell) {
  std::int32_t* link = &person_heads[static_cast<std::size_t>(cell)];
  while (*link >= 0 && *link != i) link = &person_next[static_cast<std::size_t>(*link)];
  if (*link != i) return;
  *link = person_next[static_cast<std::size_t>(i)];
  person_next[static_cast<std::size_t>(i)] = -1;
  --persons_in_index_;
  if (person_heads[static_cast<std::size_t>(cell)] < 0) {
    person_bits_[static_cast<std::size_t>(cell) >> 6] &= ~(std::uint64_t{1} << (cell & 63));
    count_area(cell, -1);
  }
}

void TrafficSystem::count_area(std::int32_t cell, std::int32_t step) {
  const std::int32_t x = cell % W, y = cell / W;
  // Away from the grid's edges each row of three is one add to a word of
  // four bytes, the fourth byte's part zero: a count is at most 9, and one
  // that loses a chain counts that chain, so no byte carries into or borrows
  // from the next. The first two rows' words run one byte past the row, the
  // last row's starts one byte before it, so that none leaves the grid. (The
  // word holds the lowest address in its low byte.)
  if (std::endian::native == std::endian::little && x > 0 && y > 0 && x < W - 1 && y < H - 1) {
    const std::uint32_t add = static_cast<std::uint32_t>(step) * 0x010101u;
    std::uint8_t* const row = &person_area_[static_cast<std::size_t>(cell - W - 1)];
    const auto bump = [](std::uint8_t* at, std::uint32_t by) {
      std::uint32_t v;
      std::memcpy(&v, at, sizeof v);
      v += by;
      std::memcpy(at, &v, sizeof v);
    };
    bump(row, add);
    bump(row + W, add);
    bump(row + 2 * W - 1, add << 8);
    return;
  }
  for (std::int32_t j = std::max(y - 1, 0); j <= std::min(y + 1, H - 1); ++j) {
    for (std::int32_t i = std::max(x - 1, 0); i <= std::min(x + 1, W - 1); ++i) {
      std::uint8_t& n = person_area_[at(i, j)];
      n = static_cast<std::uint8_t>(n + step);
    }
  }
}

// A reading of a cell off the grid is kept as kUnread, like none: every
// other kept reading lies on the grid, and the index's pass needs no look at
// the grid's size for one that keeps its cell.
void TrafficSystem::reindex_person(std::size_t k, std::uint64_t read) {
  const std::int32_t was = person_cell[k];
  if (was >= 0 && overhangs(person_read_[k])) --persons_overhanging_;
  std::int32_t cell = -1;
  if (read != kUnread) {
    const std::int32_t x = EntityStore::place_x(read), y = EntityStore::place_y(read);
    if (x < W && y < H) {
      cell = static_cast<std::int32_t>(at(x, y));
      put_position(person_positions[k], read);
      if (overhangs(read)) ++persons_overhanging_;
    }
  }
  person_read_[k] = cell >= 0 ? read : kUnread;
  if (cell == was) return;
  const auto i = static_cast<std::int32_t>(k);
  if (was >= 0) unlink_person(i, was);
  if (cell >= 0) link_person(i, cell);
  person_cell[k] = cell;
}

void TrafficSystem::index_pedestrians(EntityStore& store) {
  const bool timed = counting;
  const double t0 = timed ? seconds_now() : 0.0;
  const std::size_t cells = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  const std::size_t count = store.entities.size();
  // Another grid, a smaller store or no grid at all: from scratch.
  if (person_heads.size() != cells || person_cell.size() > count || shape_grid.empty()) reset_person_index(cells);
  if (shape_grid.empty()) return;
  if (person_cell.size() < count) {
    person_cell.resize(count, -1);
    person_next.resize(count, -1);
    person_positions.resize(count);
    person_read_.resize(count, kUnread);
  }
  // A free person's cell and sub-position are read again, in one word, but
  // his entries are written only when that word or his free state changed
  // since the last tick: most persons stand still or stay on their cell
  // from one tick to the next, and the cell heads lie scattered over a grid
  // larger than the nearest caches. The places come from the store's row of
  // them, not from the records. The packed cells read here are left to the
  // store's position tracking later in the tick.
  const std::uint8_t* const flags = store.hot_row();
  const std::uint64_t* const place_row = store.place_row();
  store.begin_seen_places();
  std::int32_t* const seen_keys = store.seen_keys.data();
  std::uint64_t* const last = person_read_.data();
  PersonPosition* const places = person_positions.data();
  // Those who moved inside their cell change the count of places past a
  // cell's edge by this much; it is added once the pass is done (the
  // reindexing in between only adds to and takes from the count too).
  std::size_t overhang_step = 0;
  // A person whose cell changed is relinked only after the pass, in the
  // order the pass met him: the chains' heads and links of his old and new
  // cells lie scattered, and the lines his relink will wait on are asked
  // for when he is met, so that they arrive while the pass goes on instead
  // of one after another. Deferred, a relink leaves the same index: a
  // visit reads and writes only its own person's entries, the chains order
  // themselves by store index, and the count of places past a cell's edge
  // is only added to and taken from.
  struct Relink {
    std::size_t k;
    std::uint64_t read;
  };
  constexpr std::size_t kRelinks = 32;
  Relink relinks[kRelinks];
  std::size_t relink_count = 0;
  std::int32_t* const heads = person_heads.data();
  std::int32_t* const links = person_next.data();
  const std::int32_t* const cells_of = person_cell.data();
  const auto flush_relinks = [&] {
    for (std::size_t r = 0; r < relink_count; ++r) reindex_person(relinks[r].k, relinks[r].read);
    relink_count = 0;
  };
  const auto relink = [&](std::size_t k, std::uint64_t read) __attribute__((noinline)) {
    if (const std::int32_t was = cells_of[k]; was >= 0) __builtin_prefetch(heads + was, 1);
    if (read != kUnread) {
      const std::int32_t x = EntityStore::place_x(read), y = EntityStore::place_y(read);
      if (x < W && y < H) __builtin_prefetch(heads + at(x, y), 1);
    }
    __builtin_prefetch(links + k, 1);
    relinks[relink_count++] = {k, read};
    if (relink_count == kRelinks) flush_relinks();
  };
  // Both passes below take the visits inline: a call for each would cost
  // more than most visits do.
  const auto visit_free = [&](std::size_t k) __attribute__((always_inline)) {
    const std::uint64_t read = place_row[k];
    seen_keys[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(read));
    const std::uint64_t before = last[k];
    // Nearly everyone read stays on his cell, and about half of them moved
    // inside it, a test that went either way from person to person: one
    // who stays has his place and reading written whether or not they
    // changed (the same words again where he stood still), and his chain
    // is left as it is. A last reading other than kUnread lies on the
    // grid, and so does this one on the same cell. Bits 32..47, clear in a
    // reading and set in kUnread, make the one test of the low 48 bits
    // both tests.
    if ((read ^ before) << 16 != 0) [[unlikely]] {
      relink(k, read);
      return;
    }
    put_position(places[k], read);
    // Nearly always neither place lies past the cell's edge.
    if (maybe_past_edge(read, before)) [[unlikely]] {
      const std::uint64_t past = past_edge(read, before);
      overhang_step += static_cast<std::size_t>((past & 0x8080) != 0) - static_cast<std::size_t>((past >> 16) != 0);
    }
    last[k] = read;
  };
  const auto visit = [&](std::size_t k) __attribute__((always_inline)) {
    if (EntityStore::free_person(flags[k])) {
      visit_free(k);
      return;
    }
    // A person off his feet is tracked at -2; a record other than a person
    // keeps the tracking's -1 of a record never stamped, so that the
    // tracking's compare of a run of keys passes it.
    seen_keys[k] = (flags[k] & EntityStore::kHotPerson) != 0 ? -2 : -1;
    if (last[k] != kUnread) relink(k, kUnread);
  };
  // While the store still holds the token of this index's last pass, a
  // record it did not mark since has the state byte and place word that
  // pass read, and its reading would leave every entry as it is: only the
  // marked are read, in index order as the whole pass reads them, since the
  // order of the relinks orders the chains. Otherwise (the first pass,
  // another index's pass, a store copied back, the index emptied) every
  // record is read.
  const std::size_t words = (count + 63) / 64;
  std::uint64_t* const marks = store.changed.data();
  const bool marked_only =
      person_token_ != 0 && store.changes_token == person_token_ && store.changed.size() == words;
  person_token_ = store.changes_token = EntityStore::next_changes_token();
  // The row of state bytes picks the free persons of a run, eight at a
  // time: where all eight are free, as in most runs of the store, their
  // places are read without a test each.
  constexpr std::uint64_t kEach = 0x0101010101010101;
  constexpr std::uint64_t kFreeMask =
      kEach * (EntityStore::kHotPerson | EntityStore::kHotAlive | EntityStore::kHotHeld | EntityStore::kHotInVehicle);
  constexpr std::uint64_t kFreeBits = kEach * (EntityStore::kHotPerson | EntityStore::kHotAlive);
  const auto sweep = [&](std::size_t k, std::size_t end) __attribute__((always_inline)) {
    // Most of the store lies in long runs of free persons: sixteen of them
    // are found with one test, up to the first run of eight that is not all
    // free persons.
    for (; k + 16 <= end; k += 16) {
      std::uint64_t low, high;
      std::memcpy(&low, flags + k, sizeof low);
      std::memcpy(&high, flags + k + 8, sizeof high);
      if ((((low & kFreeMask) ^ kFreeBits) | ((high & kFreeMask) ^ kFreeBits)) != 0) break;
#pragma GCC unroll 16
      for (std::size_t j = k; j < k + 16; ++j) visit_free(j);
    }
    for (; k + 8 <= end; k += 8) {
      std::uint64_t group;
      std::memcpy(&group, flags + k, sizeof group);
      if ((group & kFreeMask) == kFreeBits) {
#pragma GCC unroll 8
        for (std::size_t j = k; j < k + 8; ++j) visit_free(j);
        continue;
      }
      // Eight records none of them a person (the cars lie together in the
      // store): each is handed to the tracking as -1, and only one read as
      // a person last time leaves the index.
      if ((group & kEach * EntityStore::kHotPerson) == 0) {
        std::uint64_t all = kUnread;
#pragma GCC unroll 8
        for (std::size_t j = k; j < k + 8; ++j) {
          seen_keys[j] = -1;
          all &= last[j];
        }
        if (all == kUnread) continue;
        for (std::size_t j = k; j < k + 8; ++j) {
          if (last[j] != kUnread) relink(j, kUnread);
        }
        continue;
      }
      for (std::size_t j = k; j < k + 8; ++j) visit(j);
    }
    for (; k < end; ++k) visit(k);
  };
  if (marked_only) {
    // Bits past the store's end name nobody: dropped once here, the visits
    // below need no test of the index.
    if (const std::size_t tail = count & 63; tail != 0) marks[words - 1] &= (std::uint64_t{1} << tail) - 1;
    for (std::size_t w = 0; w < words; ++w) {
      std::uint64_t bits = marks[w];
      if (bits == 0) continue;
      marks[w] = 0;
      const std::size_t first = w * 64;
      // A whole word marked (the walkers mark every word when they move)
      // is read as a run.
      if (bits == ~std::uint64_t{0}) {
        sweep(first, first + 64);
        continue;
      }
      for (; bits != 0; bits &= bits - 1) visit(first + static_cast<std::size_t>(std::countr_zero(bits)));
    }
  } else {
    std::fill(store.changed.begin(), store.changed.end(), 0);
    // By the change set's words, as the walkers' marks have them read.
    for (std::size_t k = 0; k < count; k += 64) sweep(k, std::min(k + 64, count));
  }
  flush_relinks();
  persons_overhanging_ += overhang_step;
  if (timed) {
    perf.persons_indexed += persons_in_index_;
    perf.persons_last_tick = persons_in_index_;
    perf.index_seconds += seconds_now() - t0;
  }
}

std::string TrafficSystem::person_read_drift(const EntityStore& store) const {
  // The next pass reads every record anyway: nothing kept stands for one.
  const std::size_t count = store.entities.size();
  if (person_heads.empty() || person_token_ == 0 || store.changes_token != person_token_) return {};
  if (store.hot.size() != count || store.places.size() != count || store.changed.size() != (count + 63) / 64 ||
      person_cell.size() > count) {
    return {};
  }
  char line[256];
  for (std::size_t k = 0; k < count; ++k) {
    if ((store.changed[k >> 6] >> (k & 63) & 1) != 0) continue;
    const std::uint8_t f = store.hot[k];
    const std::uint64_t word = store.places[k];
    const bool free = EntityStore::free_person(f);
    const bool on = free && EntityStore::place_x(word) < W && EntityStore::place_y(word) < H;
    const std::uint64_t read = on ? word : kUnread;
    const std::int32_t seen =
        free ? static_cast<std::int32_t>(static_cast<std::uint32_t>(word)) : (f & EntityStore::kHotPerson) != 0 ? -2 : -1;
    const std::uint64_t kept = k < person_read_.size() ? person_read_[k] : kUnread;
    const std::int32_t handed = k < store.seen_keys.size() ? store.seen_keys[k] : seen;
    if (kept == read && handed == seen) continue;
    std::snprintf(line, sizeof line,
                  "person index reading drift at entity %zu (id %u): kept word %016llx and cell key %d, the store's "
                  "rows give %016llx and %d (a writer changed the rows without marking the entity)",
                  k, entity_id(k), static_cast<unsigned long long>(kept), handed,
                  static_cast<unsigned long long>(read), seen);
    return line;
  }
  return {};
}

bool TrafficSystem::persons_around(std::int32_t x, std::int32_t y, std::int32_t reach) const {
  if (persons_in_index_ == 0) return false;
  // Inside the grid the cells the ask is widened by are those around the
  // cells it covers: their counts answer.
  if (x >= reach && y >= reach) {
    // Unsigned: the divisions by the cell size need no rounding towards zero.
    const auto a0 = static_cast<std::uint32_t>(x - reach) / 96, a1 = static_cast<std::uint32_t>(x + reach) / 96;
    const auto b0 = static_cast<std::uint32_t>(y - reach) / 96, b1 = static_cast<std::uint32_t>(y + reach) / 96;
    if (a1 < static_cast<std::uint32_t>(W) && b1 < static_cast<std::uint32_t>(H)) {
      const std::size_t w = static_cast<std::size_t>(W);
      for (const std::uint8_t* row = &person_area_[b0 * w], *end = row + (b1 - b0 + 1) * w; row != end; row += w) {
        for (std::uint32_t i = a0; i <= a1; ++i) {
          if (row[i] != 0) return true;
        }
      }
      return false;
    }
  }
  // Floor division, widened by the neighbour cells every query scans.
  auto cell_of = [](std::int32_t v) { return (v >= 0 ? v / 96 : -((-v + 95) / 96)); };
  const std::int32_t i0 = std::max(cell_of(x - reach) - 1, 0), i1 = std::min(cell_of(x + reach) + 1, W - 1);
  const std::int32_t j0 = std::max(cell_of(y - reach) - 1, 0), j1 = std::min(cell_of(y + reach) + 1, H - 1);
  if (i0 > i1 || j0 > j1) return false;
  // At the grid's edges the clipped cells' bits answer.
  for (std::int32_t j = j0; j <= j1; ++j) {
    const std::size_t row = static_cast<std::size_t>(j) * static_cast<std::size_t>(W);
    for (std::int32_t i = i0; i <= i1; i += 3) {
      const std::size_t run = static_cast<std::size_t>(std::min(3, i1 - i + 1));
      if (any_bit(person_bits_, row + static_cast<std::size_t>(i), run)) return true;
    }
  }
  return false;
}

bool TrafficSystem::person_blocks(std::int32_t x, std::int32_t y, std::int32_t dx) const {
  if (counting) ++perf.person_calls;
  if (persons_in_index_ == 0) return false;
  const std::int32_t reach_x = dx != 0 ? 23 : 13, reach_y = dx != 0 ? 13 : 23;
  // The first person on a cell's chain inside the footprint, kept for the
  // driving's look at who stopped the car.
  const auto cell_hit = [&](std::size_t c) {
    if (counting) ++perf.cells_scanned;
    for (std::int32_t p = person_heads[c]; p >= 0; p = person_next[static_cast<std::size_t>(p)]) {
      if (counting) ++perf.persons_tested;
      const PersonPosition& q = person_positions[static_cast<std::size_t>(p)];
      if (in_footprint(q, x, y, dx)) {
        last_person_hit = q;
        return true;
      }
    }
    return false;
  };
  // While every indexed place lies inside its cell, only the cells the
  // footprint overlaps (one to four, all on the grid here) can hold a person
  // in it: they are scanned in the order of the full scan below, which
  // finds the same first person.
  if (persons_overhanging_ == 0 && x >= reach_x && y >= reach_y) {
    const auto i0 = static_cast<std::uint32_t>(x - reach_x) / 96, i1 = static_cast<std::uint32_t>(x + reach_x) / 96;
    const auto j0 = static_cast<std::uint32_t>(y - reach_y) / 96, j1 = static_cast<std::uint32_t>(y + reach_y) / 96;
    if (i1 < static_cast<std::uint32_t>(W) && j1 < static_cast<std::uint32_t>(H)) {
      const std::uint64_t mask = i1 == i0 ? 1 : 3;
      const std::uint64_t* const bits = person_bits_.data();
      for (std::uint32_t j = j0; j <= j1; ++j) {
        const std::size_t first = at(static_cast<std::int32_t>(i0), static_cast<std::int32_t>(j));
        const std::size_t word = first >> 6, shift = first & 63;
        // The second cell of a row lies on the grid: its word exists.
        std::uint64_t v = bits[word] >> shift;
        if (shift == 63 && mask == 3) v |= bits[word + 1] << 1;
        for (v &= mask; v != 0; v &= v - 1) {
          if (cell_hit(first + static_cast<std::size_t>(__builtin_ctzll(v)))) return true;
        }
      }
      return false;
    }
  }
  const std::int32_t cx = x / 96, cy = y / 96;
  // On the grid, the count of the cell answers for it and its neighbours
  // when none of them has a chain.
  if (x >= 0 && y >= 0 && cx < W && cy < H && person_area_[at(cx, cy)] == 0) return false;
  // A person's place lies at or past the start of the cell he is indexed
  // on, so the cells starting past the footprint's far edge (east or south)
  // hold nobody it reaches; those before it may, through a sub-position
  // past their edge. The cells left are scanned in the same order.
  const std::int32_t i0 = std::max(cx - 1, 0), i1 = std::min({cx + 1, W - 1, (x + reach_x) / 96});
  const std::int32_t j0 = std::max(cy - 1, 0), j1 = std::min({cy + 1, H - 1, (y + reach_y) / 96});
  if (i0 > i1) return false;
  const std::size_t count = static_cast<std::size_t>(i1 - i0 + 1);
  const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
  const std::uint64_t* const bits = person_bits_.data();
  const std::size_t words = person_bits_.size();
  for (std::int32_t j = j0; j <= j1; ++j) {
    // The row's cells with a chain, lowest first: most rows have none.
    const std::size_t first = static_cast<std::size_t>(j) * static_cast<std::size_t>(W) + static_cast<std::size_t>(i0);
    const std::size_t word = first >> 6, shift = first & 63;
    std::uint64_t v = bits[word] >> shift;
    if (shift + count > 64 && word + 1 < words) v |= bits[word + 1] << (64 - shift);
    for (v &= mask; v != 0; v &= v - 1) {
      if (cell_hit(first + static_cast<std::size_t>(__builtin_ctzll(v)))) return true;
    }
  }
  return false;
}

bool TrafficSystem::pick_direction(std::int32_t x, std::int32_t y, std::int32_t& dx, std::int32_t& dy, IRng& rng,
                                   std::uint32_t id) {
  std::int32_t c[4][2] = {{dx, dy}, {-dy, dx}, {dy, -dx}, {-dx, -dy}};
  if ((rng.next() & 7) == 0) std::swap(c[0], c[1]);
  if (counting) ++perf.picks;
  for (const auto& k : c) {
    const std::int32_t nx = x + k[0], ny = y + k[1];
    if (!inside(nx, ny) || (lane_grid[at(nx, ny)] & lane_bit_of(k[0], k[1])) == 0) continue;
    const std::int32_t o = occupancy[at(nx, ny)];
    if (o != 0 && o != static_cast<std::int32_t>(id)) continue;
    dx = k[0];
    dy = k[1];
    return true;
  }
  return false;
}

std::uint8_t TrafficSystem::junction_lane(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
                                          IRng& rng) const {
  const std::int32_t c = lane_offset(dx, dy);
  if (!junction_at(x, y)) return static_cast<std::uint8_t>(c);
  const bool vertical = dx == 0;
  if (vertical && avenue_columns[static_cast<std::size_t>(x / 5)] == 0) return static_cast<std::uint8_t>(c);
  if (!vertical && avenue_rows[static_cast<std::size_t>(y / 5)] == 0) return static_cast<std::uint8_t>(c);
  const std::int32_t k = vertical ? x % 5 : y % 5;
  if (k == 0) return c == 72 ? 72 : 48;
  if (k == 4) return c == 24 ? 24 : 48;
  return (rng.next() & 1) != 0 ? 24 : 72;
}

bool TrafficSystem::respawn_at_edge(Car& car, Entity& entity, IRng& rng) {
  if (edge_entries.empty()) return false;
  const std::uint32_t id = car.entity + 1;
  for (int draw = 0; draw < 8; ++draw) {
    const std::uint32_t p = edge_entries[rng.uniform(static_cast<std::uint32_t>(edge_entries.size()))];
    const std::int32_t x = static_cast<std::int32_t>(p & 0xFFFF), y = static_cast<std::int32_t>(p >> 16);
    if (occupancy[at(x, y)] != 0) continue;
    if (!person_heads.empty() && person_heads[at(x, y)] >= 0) continue;
    free_cell(car, id);
    car.blocked = 0;
    car.turn_lane = 0;
    std::int32_t dx = 0, dy = 0;
    heading_of_lane(lane_grid[at(x, y)], dx, dy);
    car.dir_dx = car.pend_dx = dx;
    car.dir_dy = car.pend_dy = dy;
    car.x = static_cast<std::uint16_t>(x);
    car.y = static_cast<std::uint16_t>(y);
    occupancy[at(x, y)] = static_cast<std::int32_t>(id);
    entity.x = static_cast<std::uint16_t>(x);
    entity.y = static_cast<std::uint16_t>(y);
    const std::uint8_t across = static_cast<std::uint8_t>(junction_at(x, y) ? 48 : lane_offset(dx, dy));
    entity.sub_x = dx != 0 ? 48 : across;
    entity.sub_y = dx != 0 ? across : 48;
    if (entities != nullptr) entities->refresh_place(entity);
    entity.facing = facing_of(dx, dy);
    if (counting) ++perf.respawns;
    return true;
  }
  return false;
}

void TrafficSystem::tick(EntityStore& store, IRng* rng, std::int32_t mult) {
  // Cells left from an earlier index are no reading of this tick.
  store.seen_fresh = false;
  if (map == nullptr) return;
  if (lanes_dirty != 0) rebuild_lanes();
  if (shape_grid.empty() || rng == nullptr) return;
  Borrow borrow(entities, store);
  if (stop_for_pedestrians != 0) {
    index_pedestrians(store);
  } else {
    reset_person_index(0);
  }
  const bool timed = counting;
  const double t0 = timed ? seconds_now() : 0.0;
  const bool stop_all = stop_for_pedestrians != 0;
  const DebugArea& debug = debug_area();
  IRng& g = *rng;
  plan_budget = 2;
  // The short lists answer only while every indexed place lies inside its
  // cell; the counted runs keep the chain walk the counters describe.
  const bool near_lists = !timed && persons_overhanging_ == 0;
  NearPersons near;
  // The chain bits of the run of `count` cells (under 33) from cell
  // `first`, the first cell in the lowest bit.
  const auto chain_bits = [this](std::size_t first, std::int32_t count) {
    const std::uint64_t* const bits = person_bits_.data();
    const std::size_t word = first >> 6, shift = first & 63;
    std::uint64_t v = bits[word] >> shift;
    if (shift + static_cast<std::size_t>(count) > 64 && word + 1 < person_bits_.size()) {
      v |= bits[word + 1] << (64 - shift);
    }
    return v & ((std::uint64_t{1} << count) - 1);
  };
  const auto gather = [&] {
    near.ready = true;
    near.count = 0;
    near.usable = false;
    // Only a person within the asks' reach of some ask can stop the car;
    // he stands on one of the cells that box overlaps.
    const std::int32_t reach = near.r + 23;
    // A place in sub-units is never negative, nor are the clipped ends.
    const auto u = [](std::int32_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) / 96); };
    const std::int32_t i0 = u(std::max(near.px - reach, 0)), i1 = std::min(u(near.px + reach), W - 1);
    const std::int32_t j0 = u(std::max(near.py - reach, 0)), j1 = std::min(u(near.py + reach), H - 1);
    if (i0 > i1 || j0 > j1) {
      near.usable = true;  // off the grid: nobody there
      return;
    }
    if (i1 - i0 >= 32) return;
    for (std::int32_t j = j0; j <= j1; ++j) {
      // The row's cells with a chain, lowest first: most rows have none.
      const std::size_t first = at(i0, j);
      for (std::uint64_t v = chain_bits(first, i1 - i0 + 1); v != 0; v &= v - 1) {
        const std::size_t c = first + static_cast<std::size_t>(__builtin_ctzll(v));
        for (std::int32_t p = person_heads[c]; p >= 0; p = person_next[static_cast<std::size_t>(p)]) {
          const PersonPosition& q = person_positions[static_cast<std::size_t>(p)];
          if (std::abs(q.x - near.px) > reach || std::abs(q.y - near.py) > reach) continue;
          if (near.count == NearPersons::kMax) return;
          near.list[near.count++] = q;
        }
      }
    }
    near.usable = true;
  };
  // Whether a cell the box x0..x1, y0..y1 (sub-units) overlaps has a chain;
  // true too for a box too wide to look at.
  const auto chains_in = [&](std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    if (x1 < 0 || y1 < 0) return false;
    // Clipped to the grid's start, the ends are not negative: the divisions
    // need no rounding towards zero.
    const auto u = [](std::int32_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) / 96); };
    const std::int32_t i0 = u(std::max(x0, 0)), i1 = std::min(u(x1), W - 1);
    const std::int32_t j0 = u(std::max(y0, 0)), j1 = std::min(u(y1), H - 1);
    if (i0 > i1 || j0 > j1) return false;
    if (i1 - i0 >= 32) return true;
    for (std::int32_t j = j0; j <= j1; ++j) {
      if (chain_bits(at(i0, j), i1 - i0 + 1) != 0) return true;
    }
    return false;
  };
  // person_blocks of the car's place (x, y) heading along dx.
  const auto blocks = [&](std::int32_t x, std::int32_t y, std::int32_t dx) {
    if (!near_lists) return person_blocks(x, y, dx);
    if (!near.ready) gather();
    if (!near.covers(x, y)) return person_blocks(x, y, dx);
    const std::int32_t reach_x = dx != 0 ? 23 : 13, reach_y = dx != 0 ? 13 : 23;
    for (std::size_t k = 0; k < near.count; ++k) {
      const PersonPosition& q = near.list[k];
      if (std::abs(q.x - x) <= reach_x && std::abs(q.y - y) <= reach_y) {
        last_person_hit = q;
        return true;
      }
    }
    return false;
  };
  // Whether no ask of a car heading along (or across, !horizontal) from
  // any place of the box (x0..x1, y0..y1) can find a person: the steps
  // through it are then those of a car with nobody near.
  const auto way_clear = [&](std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1, bool horizontal) {
    if (!near_lists) return false;
    const std::int32_t reach_x = horizontal ? 23 : 13, reach_y = horizontal ? 13 : 23;
    const std::int32_t lo_x = std::min(x0, x1) - reach_x, hi_x = std::max(x0, x1) + reach_x;
    const std::int32_t lo_y = std::min(y0, y1) - reach_y, hi_y = std::max(y0, y1) + reach_y;
    // Most often no cell the places reach has a chain at all.
    if (!chains_in(lo_x, hi_x, lo_y, hi_y)) return true;
    if (!near.ready) gather();
    if (!near.covers(x0, y0) || !near.covers(x1, y1)) return false;
    for (std::size_t k = 0; k < near.count; ++k) {
      const PersonPosition& q = near.list[k];
      if (q.x >= lo_x && q.x <= hi_x && q.y >= lo_y && q.y <= hi_y) return false;
    }
    return true;
  };

  // The loop's byte stores to the records may alias any vector's fields:
  // what it reads of the store and of the person index once for every car
  // is held here, not loaded again after each store.
  Entity* const records = store.entities.data();
  const std::size_t record_count = store.entities.size();
  // A car that keeps its heading and stays inside its cell for the whole
  // tick, with nobody to stop for near, takes the one step the loop below
  // would take, without the loop's tests of the tick's other cases. The
  // counted runs and the debug lines keep the loop.
  const bool quick = !timed && !debug.on;
  const bool anyone = persons_in_index_ != 0;
  const PersonCells persons{person_bits_.data(), person_heads.data(), person_next.data(), person_positions.data(), W, H};

  for (Car& car : cars) {
    if (car.entity >= record_count) continue;
    const std::uint32_t id = car.entity + 1;
    Entity& e = records[car.entity];

    if (e.x != car.x || e.y != car.y) {
      if (car.off_road == 0) free_cell(car, id);
      place_on_road(car, e);
      store_place(store, car.entity, e);
      if (car.off_road != 0) continue;
      if (car.parked == 0 && occupancy[at(car.x, car.y)] == 0) occupancy[at(car.x, car.y)] = static_cast<std::int32_t>(id);
    }
    if (!car.moving()) continue;

    // Every place this car can ask about this tick lies within two
    // sub-units a unit of its budget of where it stands (one along, one
    // across): with no person indexed near there every ask is a no.
    std::int32_t budget = mult * car.speed;
    // Heading along an axis, a step moves the car by at most one sub-unit
    // on either axis, so its asks lie within its budget of where it stands
    // (an ask past that would walk the chains). While the short lists
    // answer, such a car with no chain within a footprint's reach of those
    // places would hear a no to every ask: it drives as a car with nobody
    // near.
    const std::int32_t reach = budget + 23;
    // The one step of a car that stays on its lane inside its cell. With
    // no turn pending and a heading along an axis, the loop's first step
    // takes the whole budget when it fits before the cell's edge, and the
    // tick ends with the facing written. A way not clear leaves the car to
    // the loop, with what was found of the persons near kept.
    bool stop_found = false;  // a person found near: the loop is to stop for him
    if (quick && car.blocked < kRepickTicks && car.pend_dx == car.dir_dx && car.pend_dy == car.dir_dy &&
        axis_heading(car.dir_dx, car.dir_dy) && budget >= 1) {
      const std::int32_t dx = car.dir_dx, dy = car.dir_dy;
      const std::int32_t cx = e.x, cy = e.y, rx = e.sub_x, ry = e.sub_y;
      const bool horizontal = dy == 0;
      const std::int32_t sign = horizontal ? dx : dy;
      const std::int32_t along = horizontal ? rx : ry, across = horizontal ? ry : rx;
      if (inside(cx, cy) && along <= 95 && across <= 95 && budget <= (sign > 0 ? 95 - along : along)) {
        const std::int32_t to_along = along + sign * budget;
        const std::int32_t gap = lane_line(car, cx, cy, dx, dy) - across;
        const std::int32_t shift = std::min(budget, std::abs(gap));
        const std::int32_t to_across = across + (gap > 0 ? shift : -shift);
        // Clear where no ask of the steps can find a person: nobody stands
        // within a footprint's reach of the places they pass (way_clear's
        // box). A person there stands within the reach of the car's asks,
        // so the car is one to stop for in the loop too.
        bool clear = true;
        if (stop_all) {
          if (near_lists) {
            const std::int32_t reach_along = 23, reach_across = 13;
            const std::int32_t lo_a = std::min(along, to_along) - reach_along;
            const std::int32_t hi_a = std::max(along, to_along) + reach_along;
            const std::int32_t lo_c = std::min(across, to_across) - reach_across;
            const std::int32_t hi_c = std::max(across, to_across) + reach_across;
            clear = !anyone || (horizontal ? persons.nobody_in(cx, cy, lo_a, hi_a, lo_c, hi_c)
                                           : persons.nobody_in(cx, cy, lo_c, hi_c, lo_a, hi_a));
          } else {
            clear = !persons_around(cx * 96 + rx, cy * 96 + ry, 2 * budget + 2);
          }
          if (!clear) {
            stop_found = true;
            near.ready = false;
            near.px = cx * 96 + rx;
            near.py = cy * 96 + ry;
            near.r = budget;
          }
        }
        if (clear) {
          const auto nx = static_cast<std::uint8_t>(horizontal ? to_along : to_across);
          const auto ny = static_cast<std::uint8_t>(horizontal ? to_across : to_along);
          e.sub_x = nx;
          e.sub_y = ny;
          if (car.entity < store.places.size()) {
            store.put_place(car.entity, EntityStore::place_word(static_cast<std::uint16_t>(cx),
                                                                static_cast<std::uint16_t>(cy), nx, ny));
          }
          e.facing = facing_of(dx, dy);
          continue;
        }
      }
    }
    // Only a car to stop for asks the persons near: the place and reach
    // of its asks are set for the short list then.
    bool stop = stop_found;
    if (!stop_found) {
      const std::int32_t px = e.x * 96 + e.sub_x, py = e.y * 96 + e.sub_y;
      const bool on_axes = axis_heading(car.dir_dx, car.dir_dy) && axis_heading(car.pend_dx, car.pend_dy);
      stop = stop_all && (near_lists && on_axes ? chains_in(px - reach, px + reach, py - reach, py + reach)
                                                : timed || persons_around(px, py, 2 * budget + 2));
      if (stop) {
        near.ready = false;
        near.px = px;
        near.py = py;
        near.r = budget;
      }
    }

    if (car.blocked >= kRepickTicks) {
      std::int32_t hx = car.dir_dx, hy = car.dir_dy;
      car.route.clear();
      bool picked = pick_direction(car.x, car.y, hx, hy, g, id);
      if (picked && stop && blocks(e.x * 96 + e.sub_x, e.y * 96 + e.sub_y, hx)) picked = false;
      if (picked) {
        if (hx != car.dir_dx || hy != car.dir_dy) car.turn_lane = junction_lane(car.x, car.y, hx, hy, g);
        const std::int32_t line = lane_line(car, car.x, car.y, hx, hy);
        const bool same_axis = (hx != 0) == (car.dir_dx != 0);
        const std::int32_t along = car.dir_dx != 0 ? e.sub_x : e.sub_y;
        const std::int32_t sign = car.dir_dx != 0 ? car.dir_dx : car.dir_dy;
        if (same_axis || (sign > 0 ? along >= line : along <= line)) {
          car.dir_dx = hx;
          car.dir_dy = hy;
        }
        car.pend_dx = hx;
        car.pend_dy = hy;
        car.blocked = 0;
      } else if (respawn_stuck != 0 && car.blocked >= kRespawnTicks && respawn_at_edge(car, e, g)) {
        continue;
      }
    }

    const std::int32_t full_budget = budget;
    int reason = kNotBlocked;
    int redecisions = 0;
    while (budget >= 1) {
      // With nobody near to stop for and no turn pending, the steps that
      // stay inside the cell only move the car along its lane and onto its
      // lane line, one sub-unit each: they are taken together. So are they
      // when nobody stands where any of them would look.
      if (car.pend_dx == car.dir_dx && car.pend_dy == car.dir_dy) {
        const bool horizontal = car.dir_dy == 0;
        const std::int32_t sign = horizontal ? car.dir_dx : car.dir_dy;
        std::uint8_t& along = horizontal ? e.sub_x : e.sub_y;
        std::uint8_t& across = horizontal ? e.sub_y : e.sub_x;
        if (axis_heading(car.dir_dx, car.dir_dy) && along <= 95 && across <= 95) {
          const std::int32_t k = std::min(budget, sign > 0 ? 95 - along : static_cast<std::int32_t>(along));
          if (k > 0) {
            const std::int32_t to_along = along + sign * k;
            const std::int32_t gap = lane_line(car, e.x, e.y, car.dir_dx, car.dir_dy) - across;
            const std::int32_t shift = std::min(k, std::abs(gap));
            const std::int32_t to_across = across + (gap > 0 ? shift : -shift);
            const std::int32_t cx = e.x * 96, cy = e.y * 96;
            if (!stop || (horizontal ? way_clear(cx + along, cx + to_along, cy + across, cy + to_across, true)
                                     : way_clear(cx + across, cx + to_across, cy + along, cy + to_along, false))) {
              along = static_cast<std::uint8_t>(to_along);
              across = static_cast<std::uint8_t>(to_across);
              store_place(store, car.entity, e);
              budget -= k;
              redecisions = 0;
              continue;
            }
          }
        }
      }
      if (car.pend_dx != car.dir_dx || car.pend_dy != car.dir_dy) {
        const std::int32_t line = lane_line(car, e.x, e.y, car.pend_dx, car.pend_dy);
        const std::int32_t along = car.dir_dx != 0 ? e.sub_x : e.sub_y;
        if (along == line) {
          if (stop && blocks(e.x * 96 + e.sub_x, e.y * 96 + e.sub_y, car.pend_dx)) {
            reason = kPerson;
            break;
          }
          car.dir_dx = car.pend_dx;
          car.dir_dy = car.pend_dy;
        }
      }
      std::int32_t sx = e.sub_x + car.dir_dx, sy = e.sub_y + car.dir_dy;
      std::int32_t nx = e.x, ny = e.y;
      bool changed = false;
      if (sx < 0) { sx += 96; --nx; changed = true; }
      if (sx > 95) { sx -= 96; ++nx; changed = true; }
      if (sy < 0) { sy += 96; --ny; changed = true; }
      if (sy > 95) { sy -= 96; ++ny; changed = true; }
      if (stop && inside(nx, ny) && blocks(nx * 96 + sx, ny * 96 + sy, car.dir_dx)) {
        reason = kPerson;
        break;
      }
      if (changed) {
        std::uint8_t bits = 0;
        if (!inside(nx, ny)) {
          if (respawn_at_edge(car, e, g)) break;
        } else {
          bits = lane_grid[at(nx, ny)];
        }
        if ((bits & lane_bit_of(car.dir_dx, car.dir_dy)) == 0) {
          if (++redecisions > kMaxRedecisions) {
            reason = kRoute;
            break;
          }
          std::int32_t ax = car.dir_dx, ay = car.dir_dy;
          if (!route_step(car, e.x, e.y, ax, ay, g, id)) {
            reason = kRoute;
            break;
          }
          if (ax != car.dir_dx || ay != car.dir_dy) car.turn_lane = junction_lane(e.x, e.y, ax, ay, g);
          car.dir_dx = car.pend_dx = ax;
          car.dir_dy = car.pend_dy = ay;
          continue;
        }
        const std::int32_t o = occupancy[at(nx, ny)];
        if (o != 0 && o != static_cast<std::int32_t>(id)) {
          reason = kOccupied;
          break;
        }
        if (single_lane(bits)) {
          heading_of_lane(bits, car.dir_dx, car.dir_dy);
          car.pend_dx = car.dir_dx;
          car.pend_dy = car.dir_dy;
        } else {
          std::int32_t ax = car.dir_dx, ay = car.dir_dy;
          if (!route_step(car, nx, ny, ax, ay, g, id)) {
            reason = kRoute;
            break;
          }
          if (ax != car.dir_dx || ay != car.dir_dy) car.turn_lane = junction_lane(nx, ny, ax, ay, g);
          car.pend_dx = ax;
          car.pend_dy = ay;
        }
        free_cell(car, id);
        occupancy[at(nx, ny)] = static_cast<std::int32_t>(id);
        car.x = static_cast<std::uint16_t>(nx);
        car.y = static_cast<std::uint16_t>(ny);
        car.blocked = 0;
        if (timed) ++perf.cell_changes;
      }
      e.x = static_cast<std::uint16_t>(nx);
      e.y = static_cast<std::uint16_t>(ny);
      e.sub_x = static_cast<std::uint8_t>(sx);
      e.sub_y = static_cast<std::uint8_t>(sy);
      store_place(store, car.entity, e);
      if (car.pend_dx == car.dir_dx && car.pend_dy == car.dir_dy) {
        const std::int32_t line = lane_line(car, e.x, e.y, car.dir_dx, car.dir_dy);
        std::uint8_t& across = car.dir_dx != 0 ? e.sub_y : e.sub_x;
        if (across != line) {
          const std::int32_t moved = across + (across < line ? 1 : -1);
          const std::int32_t px = e.x * 96 + (car.dir_dx != 0 ? e.sub_x : moved);
          const std::int32_t py = e.y * 96 + (car.dir_dx != 0 ? moved : e.sub_y);
          if (!(stop && blocks(px, py, car.dir_dx))) {
            across = static_cast<std::uint8_t>(moved);
            store_place(store, car.entity, e);
          }
        }
      }
      --budget;
      redecisions = 0;
    }

    if (reason != kNotBlocked) car.blocked = static_cast<std::uint16_t>(std::min<std::int32_t>(car.blocked + mult, 65535));
    e.facing = facing_of(car.dir_dx, car.dir_dy);
    if (timed) {
      perf.movement_units += static_cast<std::uint64_t>(full_budget - std::max(budget, 0));
      if (reason == kPerson) ++perf.blocks_person;
      if (reason == kOccupied) ++perf.blocks_occupied;
      if (reason == kRoute) ++perf.blocks_route;
    }
    if (debug.on && std::abs(static_cast<int>(e.x) - debug.x) <= debug.r && std::abs(static_cast<int>(e.y) - debug.y) <= debug.r) {
      std::fprintf(stderr, "[traffic] id=%08X cell=(%u,%u) shape=%u sub=(%d,%d) dir=(%d,%d) pend=(%d,%d) face=%u%s\n",
                   e.tag, static_cast<unsigned>(e.x), static_cast<unsigned>(e.y),
                   static_cast<unsigned>(shape_at(e.x, e.y) & 0x7F), static_cast<int>(e.sub_x),
                   static_cast<int>(e.sub_y), car.dir_dx, car.dir_dy, car.pend_dx, car.pend_dy,
                   static_cast<unsigned>(e.facing), reason != kNotBlocked ? " BLOCKED" : "");
    }
  }
  if (timed) {
    perf.tick_seconds += seconds_now() - t0;
    ++perf.ticks;
  }
}

namespace {

// A claimant's claims told as a key: its cell, the quadrant bits it claims
// there and the heading its claims ahead follow, with kClaimHeld set (0
// stands for no claims). The cells and bits claimed follow from the key and
// the road grids alone, so a key that reads the same again claims what it
// claimed before.
constexpr std::uint64_t kClaimHeld = std::uint64_t{1} << 56;

std::uint64_t claim_key(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y, std::int32_t dx,
                        std::int32_t pdx, std::int32_t pdy) {
  const std::int32_t a = dx != 0 ? sub_y : sub_x;
  const std::uint8_t own = (a >= 34 && a <= 62) ? 15 : half_of(a, dx);
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(x)) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(y)) << 16 | static_cast<std::uint64_t>(own) << 32 |
         static_cast<std::uint64_t>(static_cast<std::uint8_t>(pdx)) << 40 |
         static_cast<std::uint64_t>(static_cast<std::uint8_t>(pdy)) << 48 | kClaimHeld;
}

// Quadrant bits as a count of one in each of their bytes of a cell's counts.
constexpr std::uint32_t spread_bits(std::uint8_t bits) {
  return (bits & 1u) | (bits & 2u) << 7 | (bits & 4u) << 14 | (bits & 8u) << 21;
}
// The quadrant bits whose byte of the counts is not zero.
constexpr std::uint8_t counted_bits(std::uint32_t m) {
  const std::uint32_t nz = (((m & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | m) & 0x80808080u;
  return static_cast<std::uint8_t>((nz >> 7 & 1u) | (nz >> 14 & 2u) | (nz >> 21 & 4u) | (nz >> 28 & 8u));
}

// The claim and position writers' grid of W x H cells, held in locals:
// one unsigned compare an axis (a negative coordinate reads as past the
// end), and a cell's index.
constexpr bool writer_inside(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return static_cast<std::uint32_t>(x) < static_cast<std::uint32_t>(w) &&
         static_cast<std::uint32_t>(y) < static_cast<std::uint32_t>(h);
}
constexpr std::size_t writer_at(std::int32_t x, std::int32_t y, std::int32_t w) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
}

// The lane claims of cars, with the grids held in locals: a byte stored to
// the claim grid could otherwise alias the vectors' fields, read again after
// every store.
struct ClaimWriter {
  std::uint8_t* grid;
  std::uint32_t* counts;
  const std::uint8_t* shapes;
  const std::uint8_t* lanes;
  std::int32_t W;
  std::int32_t H;
  bool counting = false;  // `made` counts the claims a held key keeps too
  std::uint64_t made = 0;

  bool inside(std::int32_t x, std::int32_t y) const { return writer_inside(x, y, W, H); }
  std::size_t at(std::int32_t x, std::int32_t y) const { return writer_at(x, y, W); }
  // The claims of a key, cell by cell: its own cell, then up to five cells
  // ahead along the heading: a one-lane cell turns it, a bend ends the run.
  template <class Visit>
  __attribute__((always_inline)) void path(std::uint64_t key, Visit&& visit) const {
    std::int32_t x = static_cast<std::int32_t>(key & 0xFFFF), y = static_cast<std::int32_t>(key >> 16 & 0xFFFF);
    visit(at(x, y), static_cast<std::uint8_t>(key >> 32 & 0xF));
    std::int32_t lx = static_cast<std::int8_t>(key >> 40 & 0xFF), ly = static_cast<std::int8_t>(key >> 48 & 0xFF);
    for (int i = 0; i < 5; ++i) {
      x += lx;
      y += ly;
      if (!inside(x, y)) break;
      const std::size_t c = at(x, y);
      const std::uint8_t road = shapes[c];
      if (road == 0) break;
      const std::uint8_t shape = road & 0x7F;
      if (shape >= 4 && shape <= 19) {
        visit(c, half_of(lane_offset(lx, ly), lx));
        break;
      }
      const std::uint8_t bits = lanes[c];
      if (single_lane(bits)) heading_of_lane(bits, lx, ly);
      visit(c, road == (54 | 0x80) ? 15 : half_of(lane_offset(lx, ly), lx));
    }
  }
  void add(std::uint64_t key) {
    path(key, [this](std::size_t c, std::uint8_t bits) {
      counts[c] += spread_bits(bits);
      grid[c] |= bits;
      ++made;
    });
  }
  void remove(std::uint64_t key) {
    path(key, [this](std::size_t c, std::uint8_t bits) {
      counts[c] -= spread_bits(bits);
      grid[c] = counted_bits(counts[c]);
    });
  }
  // A claimant's key of this rebuild in place of the one it held: a key
  // that reads the same leaves the grid as it is.
  __attribute__((always_inline)) void hold(std::uint64_t& held, std::uint64_t key) {
    if (key == held) {
      if (counting && key != 0) path(key, [this](std::size_t, std::uint8_t) { ++made; });
      return;
    }
    if (held != 0) remove(held);
    if (key != 0) add(key);
    held = key;
  }
};

// The bits of cells first .. first + n - 1 (n from 1 to 8) of a bit row,
// the first in the lowest bit; the run lies on the grid, so a second word
// it reaches exists.
inline std::uint64_t read_run(const std::uint64_t* bits, std::size_t first, std::size_t n) {
  const std::size_t word = first >> 6, shift = first & 63;
  std::uint64_t v = bits[word] >> shift;
  if (shift + n > 64) v |= bits[word + 1] << (64 - shift);
  return v & ((std::uint64_t{1} << n) - 1);
}

// Sets the bits of that run to the low n bits of v.
inline void write_run(std::uint64_t* bits, std::size_t first, std::size_t n, std::uint64_t v) {
  const std::size_t word = first >> 6, shift = first & 63;
  const std::uint64_t mask = (std::uint64_t{1} << n) - 1;
  v &= mask;
  bits[word] = (bits[word] & ~(mask << shift)) | (v << shift);
  if (shift + n > 64) bits[word + 1] = (bits[word + 1] & ~(mask >> (64 - shift))) | (v >> (64 - shift));
}

// A cell chain's place for a position written for the first time.
constexpr std::uint32_t kUnlinked = ~std::uint32_t{0} - 1;
constexpr std::uint64_t kBoxHeld = std::uint64_t{1} << 34;

// The car positions with the near counts, near bits, near-area bits and
// cell chains kept for them, grids and lists held in locals as the claims'
// are. Written from the start of the list, each entry is compared with the
// one the list held at its place: only a position whose box or cell changed
// writes the grids or the chains.
struct PositionWriter {
  using CarPosition = TrafficSystem::CarPosition;
  std::int32_t W;
  std::int32_t H;
  std::uint8_t* counts;
  std::uint64_t* bits;
  std::uint64_t* area;
  std::int32_t* heads;
  std::vector<CarPosition>& positions_list;
  std::vector<std::int32_t>& next_list;
  std::vector<std::uint32_t>& cells_list;
  std::vector<std::uint64_t>& boxes_list;
  std::vector<std::int32_t>& off_grid;
  CarPosition* pos = positions_list.data();
  std::int32_t* next = next_list.data();
  std::uint32_t* cells = cells_list.data();
  std::uint64_t* boxes = boxes_list.data();
  // The entries the lists held; past them an entry reads as never written
  // (no box, no chain), as the lists' growth fills them.
  std::size_t kept = next_list.size();
  std::size_t room = kept;
  std::size_t size = 0;
  bool saturated = false;  // a count reached 255

  bool inside(std::int32_t x, std::int32_t y) const { return writer_inside(x, y, W, H); }
  std::size_t at(std::int32_t x, std::int32_t y) const { return writer_at(x, y, W); }

  // A position at (x, y) in sub-units: its box of near cells runs from 24
  // sub-units before it to 24 after it on each axis (divided towards zero,
  // as the walkers' asks are), clipped to the grid.
  __attribute__((noinline)) void add(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    std::int32_t i0 = (x - 24) / 96, i1 = (x + 24) / 96, j0 = (y - 24) / 96, j1 = (y + 24) / 96;
    i0 = std::max(i0, 0);
    i1 = std::min(i1, W - 1);
    j0 = std::max(j0, 0);
    j1 = std::min(j1, H - 1);
    const std::uint64_t box = i0 > i1 || j0 > j1 ? 0 : box_key(i0, j0, i1 - i0, j1 - j0);
    const std::int32_t ci = x >= 0 ? x / 96 : -1, cj = y >= 0 ? y / 96 : -1;
    const std::uint32_t cell = inside(ci, cj) ? static_cast<std::uint32_t>(at(ci, cj)) : TrafficSystem::kOffGrid;
    put({x, y, dx, dy}, box, cell);
  }
  // add of a place held as cell and sub-position: inside its cell on the
  // grid, the box is the cell and those beside it that the place lies
  // within 24 sub-units of, which takes no division (at the grid's start
  // the division towards zero gives the clipped cell too).
  __attribute__((always_inline)) void add_place(std::int32_t cx, std::int32_t rx, std::int32_t cy, std::int32_t ry,
                                                std::int32_t dx, std::int32_t dy) {
    if (static_cast<std::uint32_t>(rx) > 95 || static_cast<std::uint32_t>(ry) > 95 || !inside(cx, cy)) {
      add(cx * 96 + rx, cy * 96 + ry, dx, dy);
      return;
    }
    const std::int32_t i0 = std::max(cx - (rx < 24 ? 1 : 0), 0), i1 = std::min(cx + (rx >= 72 ? 1 : 0), W - 1);
    const std::int32_t j0 = std::max(cy - (ry < 24 ? 1 : 0), 0), j1 = std::min(cy + (ry >= 72 ? 1 : 0), H - 1);
    put({cx * 96 + rx, cy * 96 + ry, dx, dy}, box_key(i0, j0, i1 - i0, j1 - j0), static_cast<std::uint32_t>(at(cx, cy)));
  }
  static std::uint64_t box_key(std::int32_t i0, std::int32_t j0, std::int32_t wide, std::int32_t tall) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(i0)) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(j0)) << 16 |
           static_cast<std::uint64_t>(wide) << 32 | static_cast<std::uint64_t>(tall) << 33 | kBoxHeld;
  }

  __attribute__((always_inline)) void put(const CarPosition& p, std::uint64_t box, std::uint32_t cell) {
    if (size == room) grow();
    const std::size_t n = size++;
    pos[n] = p;
    if (box != boxes[n]) [[unlikely]] {
      rebox(n, box);
    }
    if (cell != cells[n]) [[unlikely]] {
      relink(n, cell);
    }
  }
  // Only the cells one box covers and the other does not change their
  // counts, the new box's first: the area bits a cell that loses its flag
  // works out then read the flags as they end.
  __attribute__((noinline)) void rebox(std::size_t n, std::uint64_t box) {
    const std::uint64_t old = boxes[n];
    boxes[n] = box;
    box_cells(box, [&](std::int32_t i, std::int32_t j, std::size_t c) {
      if (!covers(old, i, j)) count_up(i, j, c);
    });
    box_cells(old, [&](std::int32_t i, std::int32_t j, std::size_t c) {
      if (!covers(box, i, j)) count_down(i, j, c);
    });
  }
  static bool covers(std::uint64_t box, std::int32_t i, std::int32_t j) {
    const auto di = static_cast<std::uint32_t>(i - static_cast<std::int32_t>(box & 0xFFFF));
    const auto dj = static_cast<std::uint32_t>(j - static_cast<std::int32_t>(box >> 16 & 0xFFFF));
    return box != 0 && di <= (box >> 32 & 1) && dj <= (box >> 33 & 1);
  }
  // The one to four cells of a box, row by row.
  template <class Visit>
  __attribute__((always_inline)) void box_cells(std::uint64_t box, Visit&& visit) const {
    if (box == 0) return;
    const auto i = static_cast<std::int32_t>(box & 0xFFFF), j = static_cast<std::int32_t>(box >> 16 & 0xFFFF);
    const bool wide = (box >> 32 & 1) != 0, tall = (box >> 33 & 1) != 0;
    const std::size_t c = at(i, j), w = static_cast<std::size_t>(W);
    visit(i, j, c);
    if (wide) visit(i + 1, j, c + 1);
    if (!tall) return;
    visit(i, j + 1, c + w);
    if (wide) visit(i + 1, j + 1, c + w + 1);
  }
  __attribute__((noinline)) void relink(std::size_t n, std::uint32_t cell) {
    if (cells[n] != kUnlinked) unlink(n, cells[n]);
    if (cell == TrafficSystem::kOffGrid) {
      next[n] = -1;
      off_grid.push_back(static_cast<std::int32_t>(n));
    } else {
      next[n] = heads[cell];
      heads[cell] = static_cast<std::int32_t>(n);
    }
    cells[n] = cell;
  }
  void unlink(std::size_t n, std::uint32_t cell) {
    const auto me = static_cast<std::int32_t>(n);
    if (cell == TrafficSystem::kOffGrid) {
      const auto it = std::find(off_grid.begin(), off_grid.end(), me);
      *it = off_grid.back();
      off_grid.pop_back();
      return;
    }
    std::int32_t* link = &heads[cell];
    while (*link != me) link = &next[static_cast<std::size_t>(*link)];
    *link = next[n];
  }
  __attribute__((noinline)) void grow() {
    room = size + 16;
    positions_list.resize(room);
    next_list.resize(room, -1);
    cells_list.resize(room, kUnlinked);
    boxes_list.resize(room, 0);
    pos = positions_list.data();
    next = next_list.data();
    cells = cells_list.data();
    boxes = boxes_list.data();
  }

  void count_up(std::int32_t i, std::int32_t j, std::size_t c) {
    std::uint8_t& k = counts[c];
    if (k == 255) {
      saturated = true;
      return;
    }
    if (k++ != 0) return;
    bits[c >> 6] |= std::uint64_t{1} << (c & 63);
    // The cell and its neighbours are near a near-car cell now. A cell
    // away from the grid's edges has three of them in each of three rows.
    const std::size_t w = static_cast<std::size_t>(W);
    if (i >= 1 && j >= 1 && i + 1 < W && j + 1 < H) {
      for (std::size_t first = c - w - 1, end = c + 2 * w - 1; first != end; first += w) {
        const std::size_t word = first >> 6, shift = first & 63;
        area[word] |= std::uint64_t{7} << shift;
        if (shift > 61) area[word + 1] |= std::uint64_t{7} >> (64 - shift);
      }
      return;
    }
    const std::int32_t lo = std::max(i - 1, 0), hi = std::min(i + 1, W - 1);
    const auto n = static_cast<std::size_t>(hi - lo + 1);
    for (std::int32_t r = std::max(j - 1, 0); r <= std::min(j + 1, H - 1); ++r) {
      write_run(area, at(lo, r), n, (std::uint64_t{1} << n) - 1);
    }
  }
  void count_down(std::int32_t i, std::int32_t j, std::size_t c) {
    if (--counts[c] != 0) return;
    bits[c >> 6] &= ~(std::uint64_t{1} << (c & 63));
    // The area bits of the cell and its neighbours, from the near bits of
    // the cells within two of it: per row the run of columns i - 2 .. i + 2
    // (clipped), then per row of the three the runs of its own row and the
    // rows beside it, each bit spread to the columns beside it. Two cells
    // away from the grid's edges nothing is clipped.
    const std::size_t w = static_cast<std::size_t>(W);
    if (i >= 2 && j >= 2 && i + 2 < W && j + 2 < H) {
      std::uint64_t rows[5];
      for (std::size_t k = 0; k < 5; ++k) rows[k] = read_run(bits, c - 2 * w - 2 + k * w, 5);
      for (std::size_t t = 0; t < 3; ++t) {
        const std::uint64_t v = rows[t] | rows[t + 1] | rows[t + 2];
        write_run(area, c + t * w - w - 1, 3, (v | v >> 1 | v << 1) >> 1);
      }
      return;
    }
    const std::int32_t lo = std::max(i - 2, 0), hi = std::min(i + 2, W - 1);
    const auto wide = static_cast<std::size_t>(hi - lo + 1);
    std::uint64_t run[5] = {0, 0, 0, 0, 0};  // rows j - 2 .. j + 2
    for (std::int32_t r = std::max(j - 2, 0); r <= std::min(j + 2, H - 1); ++r) {
      run[r - (j - 2)] = read_run(bits, at(lo, r), wide);
    }
    const std::int32_t lo3 = std::max(i - 1, 0), hi3 = std::min(i + 1, W - 1);
    const auto n = static_cast<std::size_t>(hi3 - lo3 + 1);
    for (std::int32_t r = std::max(j - 1, 0); r <= std::min(j + 1, H - 1); ++r) {
      const std::uint64_t v = run[r - (j - 2) - 1] | run[r - (j - 2)] | run[r - (j - 2) + 1];
      const std::uint64_t spread = v | v >> 1 | v << 1;
      write_run(area, at(lo3, r), n, spread >> (lo3 - lo));
    }
  }
  void count_box(std::uint64_t box, bool add) {
    box_cells(box, [&](std::int32_t i, std::int32_t j, std::size_t c) {
      if (add) {
        count_up(i, j, c);
      } else {
        count_down(i, j, c);
      }
    });
  }

  // The entries past the last one written leave the grids and chains.
  void done() {
    for (std::size_t n = size; n < kept; ++n) {
      count_box(boxes[n], false);
      if (cells[n] != kUnlinked) unlink(n, cells[n]);
    }
    positions_list.resize(size);
    next_list.resize(size);
    cells_list.resize(size);
    boxes_list.resize(size);
  }
};

}  // namespace

void TrafficSystem::reset_claims(std::size_t cells) {
  claims.assign(cells, 0);
  claim_counts_.assign(cells, 0);
  claim_keys_.assign(cars.size(), 0);
  loose_claims_.clear();
}

void TrafficSystem::claim_lanes(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y,
                                std::int32_t dx, std::int32_t, std::int32_t pdx, std::int32_t pdy) {
  if (!inside(x, y)) return;
  const std::size_t cells = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  if (claims.size() != cells || claim_counts_.size() != cells) reset_claims(cells);
  ClaimWriter writer{claims.data(), claim_counts_.data(), shape_grid.data(), lane_grid.data(), W, H};
  const std::uint64_t key = claim_key(x, y, sub_x, sub_y, dx, pdx, pdy);
  writer.add(key);
  loose_claims_.push_back(key);
  if (counting) perf.claimed_cells += writer.made;
}

void TrafficSystem::reset_car_positions(std::size_t cells, bool chains) {
  car_near_flags.assign(cells, 0);
  near_bits_.assign((cells + 63) / 64, 0);
  near_area_bits_.assign((cells + 63) / 64, 0);
  if (chains || car_heads_.size() == cells) car_heads_.assign(cells, -1);
  car_next_.clear();
  car_cells_.clear();
  near_boxes_.clear();
  cars_off_grid_.clear();
  near_w_ = W;
  near_h_ = H;
  near_saturated_ = false;
}

bool TrafficSystem::car_positions_kept() const {
  const std::size_t cells = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  const std::size_t words = (cells + 63) / 64, n = car_positions.size();
  return !near_saturated_ && near_w_ == W && near_h_ == H && car_near_flags.size() == cells &&
         near_bits_.size() == words && near_area_bits_.size() == words && car_next_.size() == n &&
         car_cells_.size() == n && near_boxes_.size() == n && (n == 0 || car_heads_.size() == cells);
}

void TrafficSystem::recount_car_positions() {
  const std::vector<CarPosition> all = car_positions;
  reset_car_positions(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), true);
  PositionWriter writer{W,           H,          car_near_flags.data(), near_bits_.data(), near_area_bits_.data(),
                        car_heads_.data(), car_positions, car_next_, car_cells_, near_boxes_, cars_off_grid_};
  for (const CarPosition& p : all) writer.add(p.x, p.y, p.dx, p.dy);
  writer.done();
  near_saturated_ = writer.saturated;
}

void TrafficSystem::add_car_position(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
  const std::size_t cells = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  if (!car_positions_kept() || car_heads_.size() != cells) recount_car_positions();
  PositionWriter writer{W,           H,          car_near_flags.data(), near_bits_.data(), near_area_bits_.data(),
                        car_heads_.data(), car_positions, car_next_, car_cells_, near_boxes_, cars_off_grid_};
  writer.size = writer.kept;  // appended after the entries kept
  writer.add(x, y, dx, dy);
  writer.done();
  if (writer.saturated) near_saturated_ = true;
}

void TrafficSystem::rebuild_claims(EntityStore& store) {
  if (shape_grid.empty()) return;
  const bool timed = counting;
  const double t0 = timed ? seconds_now() : 0.0;
  const std::size_t n = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  if (claims.size() != n || claim_counts_.size() != n) reset_claims(n);
  // The other street cars with a driver, from the store's far row in index
  // order, are listed and marked first: there are few of them, and few of
  // the traffic's cars among them. A traffic car passed below whose record
  // is marked is marked as the traffic's own, and the list clears every mark
  // it set, so that the marks stay all clear between rebuilds without a
  // second walk over the cars.
  const std::size_t count = store.entities.size();
  std::vector<std::uint8_t>& marks = traffic_car_marks_;
  if (marks.size() < count) marks.resize(count, 0);
  constexpr std::uint8_t kDriven = 1, kOwn = 2;
  std::vector<std::uint32_t> driven;
  for (std::size_t i = store.next_driven_car(0); i < count; i = store.next_driven_car(i + 1)) {
    if (driven.empty()) driven.reserve(16);
    driven.push_back(static_cast<std::uint32_t>(i));
    marks[i] = kDriven;
  }
  // The positions' counts, bits and chains stay from the last rebuild while
  // they were made on this grid for the list as it is.
  const bool chains = !cars.empty() || !driven.empty();
  if (!car_positions_kept()) {
    reset_car_positions(n, chains);
  } else if (chains && car_heads_.size() != n) {
    car_heads_.assign(n, -1);
  }
  // The claims the cars hold stay from the last rebuild: a car gives back
  // and makes only those of a key that changed, the other claimants' go and
  // come at every rebuild. A slot gone with its car gives its claims back.
  ClaimWriter claimer{claims.data(), claim_counts_.data(), shape_grid.data(), lane_grid.data(), W, H, timed};
  if (claim_keys_.size() > cars.size()) {
    for (std::size_t k = cars.size(); k < claim_keys_.size(); ++k) {
      if (claim_keys_[k] != 0) claimer.remove(claim_keys_[k]);
    }
  }
  claim_keys_.resize(cars.size(), 0);
  for (const std::uint64_t key : loose_claims_) claimer.remove(key);
  loose_claims_.clear();
  // The list is written over from its start, each entry against the one it
  // held there: it ends at this rebuild's entries when the writer is done.
  PositionWriter positions{W,           H,          car_near_flags.data(), near_bits_.data(), near_area_bits_.data(),
                           car_heads_.data(), car_positions, car_next_, car_cells_, near_boxes_, cars_off_grid_};
  // A car's place comes from the store's row of places, which its setters
  // keep and which lies in index order, not from its scattered record.
  const std::uint64_t* const places = store.place_row();
  std::uint64_t* const held = claim_keys_.data();
  for (std::size_t k = 0; k < cars.size(); ++k) {
    const Car& car = cars[k];
    std::uint64_t key = 0;
    if (car.entity < count) {
      if (marks[car.entity] != 0) marks[car.entity] = kOwn;
      if (car.moving()) {
        const std::uint64_t place = places[car.entity];
        const std::int32_t x = EntityStore::place_x(place), y = EntityStore::place_y(place);
        const std::int32_t sub_x = EntityStore::place_sub_x(place), sub_y = EntityStore::place_sub_y(place);
        if (car.blocked <= kClaimWhileBlocked && claimer.inside(x, y)) {
          key = claim_key(x, y, sub_x, sub_y, car.dir_dx, car.pend_dx, car.pend_dy);
        }
        positions.add_place(x, sub_x, y, sub_y, car.dir_dx, car.dir_dy);
      }
    }
    claimer.hold(held[k], key);
  }
  for (const std::uint32_t i : driven) {
    const bool own = marks[i] == kOwn;
    marks[i] = 0;
    if (own) continue;
    const Entity& e = store.entities[i];
    const Entity* driver = store.find(e.occupant);
    if (driver == nullptr || driver->in_vehicle == 0 || shape_at(e.x, e.y) == 0) continue;
    std::int32_t dx = 0, dy = 0;
    switch (e.facing) {
      case 0: dy = -1; break;
      case 4: dx = 1; break;
      case 8: dy = 1; break;
      case 12: dx = -1; break;
      default: continue;
    }
    if (hold_probe == nullptr || hold_probe->holder_of(static_cast<int>(i)) <= kClaimWhileBlocked) {
      if (claimer.inside(e.x, e.y)) {
        const std::uint64_t key = claim_key(e.x, e.y, e.sub_x, e.sub_y, dx, dx, dy);
        claimer.add(key);
        loose_claims_.push_back(key);
      }
    }
    positions.add_place(e.x, e.sub_x, e.y, e.sub_y, dx, dy);
  }
  positions.done();
  // Past 255 a count no longer follows its boxes: they are counted afresh.
  if (positions.saturated) recount_car_positions();
  if (timed) {
    perf.claimed_cells += claimer.made;
    ++perf.claim_rebuilds;
    perf.car_positions += car_positions.size();
    perf.claim_seconds += seconds_now() - t0;
  }
}

std::string TrafficSystem::claims_drift() const {
  const std::size_t cells = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  if (claim_counts_.empty()) return {};  // none kept since the grids were made
  if (claim_counts_.size() != cells || claims.size() != cells) return "claim counts sized for another grid";
  // The counts again from the keys held, over the grids as they are now.
  std::vector<std::uint32_t> counts(cells, 0);
  const ClaimWriter walk{nullptr, nullptr, shape_grid.data(), lane_grid.data(), W, H};
  const auto count = [&](std::uint64_t key) {
    if (key != 0) walk.path(key, [&](std::size_t c, std::uint8_t bits) { counts[c] += spread_bits(bits); });
  };
  for (const std::uint64_t key : claim_keys_) count(key);
  for (const std::uint64_t key : loose_claims_) count(key);
  char line[160];
  for (std::size_t c = 0; c < cells; ++c) {
    const auto x = static_cast<int>(c % static_cast<std::size_t>(W));
    const auto y = static_cast<int>(c / static_cast<std::size_t>(W));
    if (counts[c] != claim_counts_[c]) {
      std::snprintf(line, sizeof line, "claim counts of cell (%d, %d) are %08X, the claims held make %08X", x, y,
                    claim_counts_[c], counts[c]);
      return line;
    }
    if (claims[c] != counted_bits(counts[c])) {
      std::snprintf(line, sizeof line, "claim bits of cell (%d, %d) are %u, its counts make %u", x, y,
                    static_cast<unsigned>(claims[c]), static_cast<unsigned>(counted_bits(counts[c])));
      return line;
    }
  }
  return {};
}

}  // namespace vyr::core
