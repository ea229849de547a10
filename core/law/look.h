#pragma once
// The look: the state gang men and officers use to notice the people
// around them. The look draws no random numbers; its rolls hash 32-bit
// words with FNV-1a so that a spot depends only on who, whom and when.
#include <cstdint>
#include <string>
#include <vector>

#include "core/world/map_row_source.h"

namespace vyr::core {

struct Entity;

// How long (look ticks) a gang raises no second alarm over the same man.
inline constexpr std::uint8_t kSeenTicks = 166;
// The hash salts of a spot and of an act noticed.
inline constexpr std::uint32_t kSpotSalt = 390;
inline constexpr std::uint32_t kActSalt = 342;
// The cells around a looker a full scan covers on each side.
inline constexpr int kScanRadius = 9;


// A person's phase, 0..255, fixed by his tag: it spreads periodic checks
// over the ticks.
constexpr std::uint32_t look_phase(std::uint32_t tag) { return (tag * 0x9E3779B1u) >> 24; }

// Who takes part in the look, by subtype.
constexpr bool is_officer_kind(std::uint8_t subtype) { return subtype >= 17 && subtype <= 20; }
constexpr bool is_gang_person_kind(std::uint8_t subtype) { return subtype >= 26 && subtype <= 31; }
// Lieutenant or boss class (a lieutenant of class word 31 is both).
constexpr bool is_senior_kind(std::uint8_t subtype) { return subtype == 28 || subtype == 31; }
// Lieutenant, hood or boss class: the men who watch and are watched.
constexpr bool is_crew_kind(std::uint8_t subtype) { return subtype == 28 || subtype == 29 || subtype == 31; }

// The person-by-cell index of a look tick: per map cell (row-major) the
// index + 1 of the first person on it, per entity the index + 1 of the
// next one on the same cell; 0 ends a list. Rebuilt every look tick.
struct PersonCellIndex {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> heads;
  std::vector<std::uint32_t> next;
  // Per entity the index + 1 of the one before him on his cell's list, 0
  // while he is its first or is on none. A person taken off his list has
  // the link before him rewritten from here, and the cell's head only
  // written when he was first: the head is never read for it. The heads lie
  // on a grid larger than the nearest caches, and the line of a mover's old
  // cell is seldom still in them by the next build, where a read of it
  // held up the pass and a write does not. Kept with `next` by the index's
  // own writers; checked by `link_drift`.
  std::vector<std::uint32_t> prev;
  // The persons whose leader id names a leader, as lists through the led
  // persons the build found (crew_fill, in store order): per leader
  // (index) the place + 1 in crew_fill of his first man, per place the
  // place + 1 of the next man of the same leader; 0 ends a list. Linked
  // from the back, each list runs in store order.
  std::vector<std::uint32_t> crew_head;
  std::vector<std::uint32_t> crew_next;
  // Kept from build to build: per index the cell he is listed on (-1 none)
  // and the position stamp his place in its list was taken from.
  std::vector<std::int32_t> cell_of;
  std::vector<std::int32_t> listed_stamp;
  // The look tick's crew men (a person of a gang 0..3 of a crew kind), in
  // store order, as its pass found them; and the build's scratch rows.
  std::vector<std::uint32_t> crew_men;
  std::vector<std::uint32_t> crew_fill;
  // The street officers' candidates (kinds 17 and 19), in store order, as
  // the look tick's pass found them among its first `officers_upto`
  // records on tick `officers_tick`; `officers_listed` holds until the
  // police look of that tick takes them. Nothing between the two makes a
  // record of those first ones an officer.
  std::vector<std::uint32_t> officers;
  std::size_t officers_upto = 0;
  std::uint64_t officers_tick = 0;
  bool officers_listed = false;

  // One bit per cell, set while its list is not empty, rows of `row_words`
  // words: the scans pass over the empty cells a row at a time and test a
  // cell without reading its head. Kept with the heads by `mark_cell`,
  // which every writer of a head calls.
  std::vector<std::uint64_t> occupied;
  std::uint32_t row_words = 0;

  // Empties every list of a grid of the given size.
  void reset_cells(std::uint32_t w, std::uint32_t h) {
    width = w;
    height = h;
    heads.assign(static_cast<std::size_t>(w) * h, 0);
    row_words = (w + 63) / 64;
    occupied.assign(static_cast<std::size_t>(row_words) * h, 0);
  }
  // The cell's bit set to whether its list, whose head the caller has just
  // written, is now empty or not: told without a read of the head.
  void mark_cell(std::uint32_t x, std::uint32_t y, bool listed) {
    std::uint64_t& word = occupied[static_cast<std::size_t>(y) * row_words + x / 64];
    const std::uint64_t bit = std::uint64_t{1} << (x % 64);
    word = listed ? word | bit : word & ~bit;
  }
  // Whether anyone is listed on the cell (false off the map).
  bool occupied_at(int x, int y) const {
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= width || static_cast<std::uint32_t>(y) >= height) return false;
    const auto ux = static_cast<std::uint32_t>(x);
    return ((occupied[static_cast<std::size_t>(y) * row_words + ux / 64] >> (ux % 64)) & 1) != 0;
  }
  // The bits of row y for the n (at most 32) columns from x: bit k for
  // column x + k; columns off the map read as empty.
  std::uint32_t row_bits(int x, int y, int n) const { return row_bits_of(occupied.data(), x, y, n); }
  // The same of another row of bits laid out as the occupied bits are.
  std::uint32_t row_bits_of(const std::uint64_t* rows, int x, int y, int n) const {
    if (y < 0 || static_cast<std::uint32_t>(y) >= height) return 0;
    const int from = x < 0 ? 0 : x;
    const int to = x + n > static_cast<int>(width) ? static_cast<int>(width) : x + n;
    if (from >= to) return 0;
    const std::uint64_t* row = rows + static_cast<std::size_t>(y) * row_words;
    const auto ufrom = static_cast<std::uint32_t>(from);
    const std::uint32_t shift = ufrom % 64;
    std::uint64_t bits = row[ufrom / 64] >> shift;
    if (shift != 0 && shift + static_cast<std::uint32_t>(to - from) > 64) bits |= row[ufrom / 64 + 1] << (64 - shift);
    bits &= (std::uint64_t{1} << (to - from)) - 1;
    return static_cast<std::uint32_t>(bits << (from - x));
  }
  // The first cell whose bit disagrees with its head, described; empty
  // when they agree (checked after every tick in the test build).
  std::string occupancy_drift() const;

  // One bit per place of the map, laid out as the occupied bits are, set
  // where the map holds a street cell (kind 0): a scan takes the occupied
  // street cells of a row as the two rows' bits together, so that it reads
  // no cell's ground for the occupied cells inside buildings and never
  // visits them. Taken whole from the map once, then brought up to date
  // from the cells its walk log names (every writer of a cell's kind notes
  // it there) when a scan asks for it.
  MapBitRow street = MapBitRow::in_rows();
  // The street row of the map, current; null while the index's grid is not
  // the map's size or the map's index holds a cell away from its own place
  // (its logged changes could not find it): the scans then ask each cell.
  const std::uint64_t* street_row(const CellMap& m);
  // "" while the street row's bits are what the map's cells give (the cells
  // logged since it last took the log excepted); else where they differ
  // (checked after every tick in the test build).
  std::string street_drift(const CellMap* m) const;
  // The first list whose back-links disagree with its forward ones (an
  // entry whose `prev` is not the entry before him, or a `prev` set for one
  // whom no list holds there), described; empty when they agree (checked
  // after every tick in the test build).
  std::string link_drift() const;

  // The first person on a cell, 0 none (or off the map).
  std::uint32_t first_on(int x, int y) const {
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= width || static_cast<std::uint32_t>(y) >= height) return 0;
    return heads[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
  }
  std::uint32_t after(std::uint32_t entry) const { return entry - 1 < next.size() ? next[entry - 1] : 0; }
};

// Counters kept for the diagnostics only.
struct LookCounters {
  std::uint64_t cells_scanned = 0;
  std::uint64_t spots = 0;
  std::uint64_t alarms = 0;
  std::uint64_t reactions = 0;
  std::uint64_t police_picks = 0;
  std::uint64_t orders_given = 0;
  std::uint64_t police_notices = 0;
  std::uint64_t challenges = 0;
};

}  // namespace vyr::core
