/*
 * Rolls people's looks, prices their wages and fees, runs payrolls and decides whom a gang may
 * target, all from the fields of one person record. The store part keeps compact copies of those
 * records: sync_hot rebuilds them, hot_drift looks for a copy that no longer matches its record,
 * and track_positions stamps the persons whose cell changed. Like and fear, one byte each per
 * gang, feed the wage, price, fee and loyalty rules, and payroll changes write them back. Rolls
 * draw from the caller's generator, so the number and order of draws must stay as they are for
 * replays to match.
 */
#include "core/world/entity.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/world/hold_state.h"
#include "core/world/rng.h"
#include <climits>
#include "core/law/justice_system.h"

namespace vyr::core {

// A null list contains nothing. The search is linear, so the cost grows with the list.
bool walk_list_contains(const std::vector<std::size_t>* list, std::size_t position) {
  return list != nullptr && std::find(list->begin(), list->end(), position) != list->end();
}

// Fields are written only after every table check has passed, so a false return leaves the person
// as he was. The first draw may already be spent by then, because the checks on the look record
// come after it.
bool Entity::roll_appearance(const AppearanceTables& tables, IRng& rng) {
  const std::size_t c = look_class & 0x0F;
  if (c >= tables.classes.size()) return false;
  const AppearanceClass& cls = tables.classes[c];
  const std::vector<std::uint32_t>& list = sex == 2 ? cls.female : cls.male;
  if (list.empty()) return false;
  const std::uint32_t r = rng.next();
  // The remainder is taken before the mask, so only the first 64 entries can be picked: with 100
  // entries, a draw of 70 gives index 6. Masking never raises the index, so it stays inside the
  // list.
  const std::uint32_t e = list[(r % list.size()) & 0x3F];
  const std::size_t k = e & 0x3F;
  if (k >= tables.looks.size()) return false;
  const LookRecord& rec = tables.looks[k];
  if (rec.count_a == 0 || rec.count_b == 0 || rec.count_c == 0 || rec.count_d == 0) return false;
  if (rec.sprite_set < 0 || static_cast<std::size_t>(rec.sprite_set) >= tables.sprite_sets.size()) return false;
  const SpriteSet& set = tables.sprite_sets[static_cast<std::size_t>(rec.sprite_set)];
  if (set.first.empty()) return false;
  // The draws run in the order c, b, a, d, which is not the order of the bit fields below.
  // Swapping two of them changes the look that a given generator state produces.
  const std::uint32_t a = rng.next() % rec.count_c;
  const std::uint32_t b = rng.next() % rec.count_b;
  const std::uint32_t d = rng.next() % rec.count_a;
  const std::uint32_t f = rng.next() % rec.count_d;
  // Bits 15 and up of the old look survive. Below them lie the look index (0 to 5), then a (6, 7),
  // b (8 to 10), d (11) and f (12 to 14), each cut to its field width.
  look = (look & ~0x7FFFu) | (e & 0x3Fu) | ((a & 0x3u) << 6) | ((b & 0x7u) << 8) | ((d & 0x1u) << 11) |
         ((f & 0x7u) << 12);
  // This draw is taken even when the next line replaces its result, so subtypes 17 and 18 use one
  // draw more than the others if a second set exists.
  std::uint16_t s = set.first[rng.next() % set.first.size()];
  if ((subtype == 17 || subtype == 18) && !set.second.empty()) s = set.second[rng.next() % set.second.size()];
  motion = static_cast<std::uint16_t>(s * 4u);
  return true;
}

// Picks from the same lists as roll_appearance but reads no sprite set and leaves motion alone. It
// takes five draws: the list entry, then c, b, a and d.
bool Entity::roll_look(const AppearanceTables& tables, IRng& rng) {
  const std::size_t c = look_class & 0x0F;
  if (c >= tables.classes.size()) return false;
  const AppearanceClass& cls = tables.classes[c];
  const std::vector<std::uint32_t>& list = sex == 2 ? cls.female : cls.male;
  if (list.empty()) return false;
  const std::size_t i = (rng.next() % list.size()) & 0x3F;
  if (i >= list.size()) return false;
  const std::uint32_t e = list[i];
  if ((e & 0x3Fu) >= tables.looks.size()) return false;
  const LookRecord& rec = tables.looks[e & 0x3Fu];
  if (rec.count_a == 0 || rec.count_b == 0 || rec.count_c == 0 || rec.count_d == 0) return false;
  std::uint32_t v = (look & ~0x3Fu) | (e & 0x3Fu);
  v = (v & ~(0x3u << 6)) | ((rng.next() % rec.count_c & 0x3u) << 6);
  v = (v & ~(0x7u << 8)) | ((rng.next() % rec.count_b & 0x7u) << 8);
  v = (v & ~(0x1u << 11)) | ((rng.next() % rec.count_a & 0x1u) << 11);
  // Eight bits are cleared but only three are filled, so bits 15 to 19 end up zero here, whereas
  // roll_appearance keeps them.
  v &= ~(0xFFu << 12);
  v |= ((rng.next() % rec.count_d) & 0x7u) << 12;
  look = v;
  return true;
}

// Adds a quarter of like, alertness, best stat and mean, less fear, to the base, plus 10 for each
// stat above 52. Base 100, like 80, fear 20, alertness 40 and subtype 26 give (80 + 40 - 20 + 10 +
// 10) / 4 = 30, so 130.
std::int32_t Entity::wage_for(std::int32_t base, std::int32_t g) const {
  const std::int32_t a = alertness;
  const std::int32_t q = a / 4;
  std::int32_t best = q;
  std::int32_t mean = q;
  std::int32_t strong = 0;
  // Subtypes 26 and 27 are priced without their stats: best and mean both stay at a quarter of
  // alertness, and the bonus for strong stats is 0.
  if (subtype != 26 && subtype != 27) {
    std::int32_t sum = q;
    for (std::uint8_t s : stats) {
      best = std::max<std::int32_t>(best, s);
      sum += s;
      if (s > 52) ++strong;
    }
    mean = sum / 11;
  }
  // A gang outside 0..3 has no slot in the like and fear arrays, so both count as 0.
  const bool known = g >= 0 && g < 4;
  const std::int32_t like_g = known ? like[static_cast<std::size_t>(g)] : 0;
  const std::int32_t fear_g = known ? fear[static_cast<std::size_t>(g)] : 0;
  // The bracket may be negative when fear outweighs the rest; the division then rounds toward zero
  // and the wage falls below the base.
  return base + (like_g + a - fear_g + best + mean) / 4 + 10 * strong;
}

// The base follows the present subtype and, for 28, the role as well; wage_as gives 28 a base of
// 50 whatever the role. Other subtypes earn 0.
std::int32_t Entity::role_wage() const {
  std::int32_t base = 0;
  switch (subtype) {
    case 26:
    case 27:
    case 31: base = 100; break;
    case 28: base = role == 31 ? 100 : 50; break;
    case 29: base = 50; break;
    default: return 0;
  }
  return wage_for(base, gang);
}

bool EntityStore::is_gang_member(std::int32_t g, std::uint32_t id) const {
  const Entity* e = find(id);
  return e != nullptr && e->alive != 0 && e->gang == g;
}

// Rebuilds each copy from the records, so it also hides any earlier drift. The cells read by the
// index are no longer used as fresh afterwards, which makes track_positions read the records
// again.
void EntityStore::sync_hot() const {
  seen_fresh = false;
  hot.resize(entities.size());
  far_bits.resize(entities.size());
  kind_bits.resize(entities.size());
  places.resize(entities.size());
  // One bit per record, all set, so each record counts as changed. With 70 records there are two
  // words and the last becomes 0x3F, leaving no bit set past the end. A tail of 0 also covers the
  // empty store, where back() would have no word to return.
  changed.assign((entities.size() + 63) / 64, ~std::uint64_t{0});
  if (const std::size_t tail = entities.size() & 63; tail != 0) changed.back() = (std::uint64_t{1} << tail) - 1;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    hot[i] = hot_byte(entities[i]);
    far_bits[i] = far_byte(entities[i]);
    kind_bits[i] = kind_byte(entities[i]);
    places[i] = place_word(entities[i]);
  }
}

// The counter is atomic, so concurrent callers get different tokens. It is raised before it is
// returned, so the first token is 1.
std::uint64_t EntityStore::next_changes_token() {
  // Tokens are only compared for equality: their values steer no result.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// Returns a text for the first drift found, or an empty string. Calling it also switches on the
// per-record check in track_positions, and a drift noted there is returned ahead of any scan.
std::string EntityStore::hot_drift() const {
  check_seen_ = true;
  if (!seen_drift_.empty()) return seen_drift_;
  // With differing sizes the copies do not belong to the present set of records, so there is
  // nothing to compare.
  if (hot.size() != entities.size()) return {};
  // Indexed by bit number in the hot byte. Bits 0 and 4 share a name, so a difference in either is
  // reported as category.
  static constexpr const char* kFields[8] = {"category", "alive",     "held",    "in_vehicle",
                                             "category", "escort_id", "falling", "burning"};
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const std::uint8_t want = hot_byte(entities[i]);
    const std::uint8_t far_want = far_byte(entities[i]);
    if (i < far_bits.size() && far_bits[i] != far_want) {
      const std::uint8_t diff = static_cast<std::uint8_t>(far_bits[i] ^ far_want);
      static constexpr const char* kFarFields[6] = {"threat_id", "seen_timer", "muster_state", "leader_id",
                                                    "occupant", "followers"};
      // Finds the lowest differing bit; a difference of binary 100 gives 2, muster_state. Stopping
      // at 5 keeps the index inside the six names.
      int at = 0;
      while (at < 5 && (diff & (1u << at)) == 0) ++at;
      const auto bit = static_cast<std::uint8_t>(1u << at);
      const char* field = kFarFields[at];
      char line[192];
      std::snprintf(line, sizeof line,
                    "hot copy drift at person %zu (id %u): %s kept as %s, the record says %s (a writer did not "
                    "use the store's setter)",
                    i, entity_id(i), field, (far_bits[i] & bit) != 0 ? "set" : "clear",
                    (far_want & bit) != 0 ? "set" : "clear");
      return line;
    }
    if (i < kind_bits.size() && kind_bits[i] != kind_byte(entities[i])) {
      const std::uint8_t diff = static_cast<std::uint8_t>(kind_bits[i] ^ kind_byte(entities[i]));
      // If several kind bits differ, only one is named, with the watched bit first and the officer
      // bit second.
      const std::uint8_t bit = (diff & kKindWatched) != 0 ? kKindWatched
                               : (diff & kKindOfficer) != 0 ? kKindOfficer
                                                            : kKindListed;
      const char* const kind = bit == kKindWatched   ? "a street rank"
                               : bit == kKindOfficer ? "a street officer"
                                                     : "a kind from 16 up";
      const bool kept = (kind_bits[i] & bit) != 0;
      char line[192];
      std::snprintf(line, sizeof line,
                    "hot copy drift at person %zu (id %u): subtype kept as %s, the record says %s (a writer did not "
                    "use the store's setter)",
                    i, entity_id(i), kept ? kind : "another kind", kept ? "another kind" : kind);
      return line;
    }
    if (i < places.size() && places[i] != place_word(entities[i])) {
      const std::uint64_t kept = places[i];
      const Entity& e = entities[i];
      char line[224];
      std::snprintf(line, sizeof line,
                    "place copy drift at person %zu (id %u): kept as cell (%d, %d) sub (%d, %d), the record says "
                    "cell (%u, %u) sub (%u, %u) (a writer did not use the store's setter)",
                    i, entity_id(i), place_x(kept), place_y(kept), place_sub_x(kept), place_sub_y(kept), e.x, e.y,
                    e.sub_x, e.sub_y);
      return line;
    }
    // The hot byte is compared last, so a record that drifts in several copies is reported under
    // its far, kind or place copy first.
    if (hot[i] == want) continue;
    const std::uint8_t diff = static_cast<std::uint8_t>(hot[i] ^ want);
    int bit = 0;
    while (bit < 7 && (diff & (1u << bit)) == 0) ++bit;
    char line[192];
    std::snprintf(line, sizeof line,
                  "hot copy drift at person %zu (id %u): %s kept as %s, the record says %s (a writer did not use "
                  "the store's setter)",
                  i, entity_id(i), kFields[bit], (hot[i] >> bit) & 1 ? "set" : "clear", (want >> bit) & 1 ? "set" : "clear");
    return line;
  }
  return {};
}

namespace {

// In the test build: a cell taken from the index's reading that the record
// no longer has means a writer moved the person in between unnoted.
void check_seen_place(EntityStore& store, std::size_t i, std::uint8_t flags, std::int32_t key) {
  // Only the first mismatch is kept, so later ones do not overwrite it. The message splits the key
  // into column in the low 16 bits and row in the high 16: 0x00050003 reads as (3, 5).
  if (!store.seen_drift_.empty() || key == store.position_key(i, flags)) return;
  const Entity& e = store.entities[i];
  char line[224];
  std::snprintf(line, sizeof line,
                "position drift at person %zu (id %u): the index read cell (%d, %d), the record says (%u, %u) "
                "(a writer moved him after the index without noting it)",
                i, entity_id(i), key & 0xFFFF, static_cast<std::uint32_t>(key) >> 16, e.x, e.y);
  store.seen_drift_ = line;
}

}  // namespace

// Compares each person's cell key with the one kept from before, and on a change stores the new
// key and a stamp from a rising counter. Among the records the index covered, stamps therefore
// rise in record order.
void EntityStore::track_positions() {
  size_tracking();
  const std::uint8_t* const flags = hot_row();
  const std::size_t n = entities.size();
  // The cells the person index read this tick stand for the records that
  // no setter wrote and no writer noted since: those records stay unread.
  // The rest, and any record past the index's pass, are read.
  const std::size_t seen = seen_fresh ? std::min(seen_keys.size(), n) : 0;
  // The index's reading serves one call only. A second call without a new reading has seen at 0
  // and goes through track_position for every record.
  seen_fresh = false;
  std::int32_t* const seen_key = seen_keys.data();
  // Noted records are read again before any comparison, otherwise a move made after the index's
  // pass would be missed. Entries at or past seen need no refresh, since the last loop reads those
  // records anyway.
  for (const std::uint32_t i : seen_stale) {
    if (i < seen) seen_key[i] = position_key(i, flags[i]);
  }
  seen_stale.clear();
  std::int32_t* const keys = position_keys.data();
  std::int32_t* const stamps = position_stamps.data();
  std::uint32_t counter = change_counter;
  // A record that is not a person keeps its old key and stamp, and an unchanged key takes no
  // number from the counter.
  const auto stamp = [&](std::size_t i) {
    if ((flags[i] & kHotPerson) == 0 || seen_key[i] == keys[i]) return;
    keys[i] = seen_key[i];
    stamps[i] = static_cast<std::int32_t>(++counter);
  };
  std::size_t at = 0;
  // With checking on, every record the index read is walked singly, so at reaches seen and the run
  // loops below find nothing left to do.
  if (check_seen_) {
    for (; at < seen; ++at) {
      if ((flags[at] & kHotPerson) != 0) check_seen_place(*this, at, flags[at], seen_key[at]);
      stamp(at);
    }
  }
  // Few persons change cells in a tick: a run of records is compared
  // without branches, and only a run where a key differs is walked record by
  // record (a record other than a person's is read by the index as -1, the
  // key it keeps unless it was a person once: then its key differs for good,
  // and its run is always walked). So few runs are walked that a long run
  // costs less than the more compares of short ones.
  constexpr std::size_t kRun = 32;
#if defined(__SSE2__)
  // Four keys to a register: sixteen keys are four compares, a run two of
  // those and one mask. The kept keys lie on sixteen-byte bounds as the
  // allocator hands them out, and the runs start at 0: then their side of a
  // compare is read by the compare itself, without a load of its own.
  const auto same16 = [&](std::size_t j, auto kept) {
    const auto* const a = reinterpret_cast<const __m128i*>(seen_key + j);
    const auto* const b = reinterpret_cast<const __m128i*>(keys + j);
    return _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(a), kept(b)),
                                       _mm_cmpeq_epi32(_mm_loadu_si128(a + 1), kept(b + 1))),
                         _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(a + 2), kept(b + 2)),
                                       _mm_cmpeq_epi32(_mm_loadu_si128(a + 3), kept(b + 3))));
  };
  const auto run_differs = [&](std::size_t j, auto kept) {
    // The mask has one bit per byte and is 0xFFFF only if all 32 keys match. A single differing
    // key clears four bits: one in the third lane gives 0xF0FF.
    return _mm_movemask_epi8(_mm_and_si128(same16(j, kept), same16(j + 16, kept))) != 0xFFFF;
  };
  const auto aligned = [](const __m128i* p) { return _mm_load_si128(p); };
  const auto unaligned = [](const __m128i* p) { return _mm_loadu_si128(p); };
  // _mm_load_si128 requires a sixteen-byte boundary. A run is 128 bytes long, so if the first run
  // starts on a boundary, all later ones do too.
  const bool on_bounds = at == 0 && (reinterpret_cast<std::uintptr_t>(keys) & 15) == 0;
#else
  // Compares two 32-bit keys as one 64-bit word. Copying with memcpy avoids misaligned reads, and
  // byte order does not matter because the result is only tested for zero.
  const auto pair_differs = [&](std::size_t j) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, seen_key + j, sizeof a);
    std::memcpy(&b, keys + j, sizeof b);
    return a ^ b;
  };
  const auto run_differs = [&](std::size_t j, int) {
    std::uint64_t d = 0;
    for (std::size_t p = j; p < j + kRun; p += 2) d |= pair_differs(p);
    return d != 0;
  };
  // Stand in for the two load functions so that the calls of walk_runs read the same in both
  // builds; this build's run_differs ignores the argument.
  constexpr int aligned = 0, unaligned = 0;
  constexpr bool on_bounds = false;
#endif
  // Handles whole runs only and leaves at on the first record not covered. With seen at 70 it
  // takes the runs at 0 and 32, and records 64 to 69 are stamped one by one afterwards.
  const auto walk_runs = [&](auto kept) {
    for (; at + kRun <= seen; at += kRun) {
      if (!run_differs(at, kept)) continue;
      for (std::size_t j = at; j < at + kRun; ++j) stamp(j);
    }
  };
  if (on_bounds) {
    walk_runs(aligned);
  } else {
    walk_runs(unaligned);
  }
  for (; at < seen; ++at) stamp(at);
  // Written back before the remaining records are handled, because track_position cannot see the
  // local counter.
  change_counter = counter;
  for (std::size_t i = seen; i < n; ++i) track_position(i, flags[i]);
}

namespace {
// Keeps byte arithmetic from wrapping: raising 200 by half gives 300, which is stored as 255.
std::uint8_t clamp_byte(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
std::uint8_t raise_half(std::uint8_t v) { return clamp_byte(v + v / 2); }
std::uint8_t doubled(std::uint8_t v) { return clamp_byte(v * 2); }
}  // namespace

// The delta is a 16-bit value in the callers' records.
void Entity::add_like(int g, int amount) {
  // The cast keeps the low 16 bits as a signed value, so an amount of 65535 lowers like by 1. A
  // gang outside 0..3 is ignored.
  if (g >= 0 && g < 4) like[g] = clamp_byte(like[g] + static_cast<std::int16_t>(amount));
}
void Entity::add_fear(int g, int amount) {
  if (g >= 0 && g < 4) fear[g] = clamp_byte(fear[g] + static_cast<std::int16_t>(amount));
}
void Entity::set_fear(int g, int value) {
  if (g >= 0 && g < 4) fear[g] = clamp_byte(value);
}
// Maps like minus fear onto 0..255, with 128 as the balance point and as the answer for an unknown
// gang. Like 200 and fear 100 give 356 / 2 = 178.
int Entity::disposition(int g) const {
  if (g < 0 || g > 3) return 128;
  return ((like[g] - fear[g] + 256) >> 1) & 0xFF;
}

// Tests loyalty to the member's gang, which a held member cannot call on. Being on its payroll is
// worth 64: with notoriety 20, like 100 and fear 80, 120 < 144 holds when paid, but 120 < 80 fails
// when not. A tie is not loyalty.
bool Entity::loyal_to_gang(const Entity& member) const {
  const int g = member.gang;
  if (g < 0 || g > 3 || is_held(member)) return false;
  const int paid = (payroll_bits & (1u << g)) != 0 ? 64 : 0;
  return member.notoriety + like[g] < fear[g] + paid;
}

// Here person is an index into the store, while the payroll keeps the id made from it. The test
// against paying oneself compares addresses, so it works only when this record lives in the same
// store.
bool Entity::add_to_payroll(std::uint64_t person, std::vector<Entity>& store) {
  if (person >= store.size() || gang < 0 || gang > 3) return false;
  Entity& payee = store[person];
  if (&payee == this || (payee.payroll_bits & (1u << gang)) != 0) return false;
  const std::uint32_t id = entity_id(person);
  for (const PayrollEntry& p : payroll) {
    if (p.payee == id) return false;
  }
  const int l = payee.like[gang];
  // The price is fixed before like is halved and lies between 50 and 177. Like 120 and fear 40
  // give 336 / 4 + 50 = 134, and like then drops to 60.
  const int price = ((l - payee.fear[gang] + 256) >> 2) + 50;
  payee.like[gang] = static_cast<std::uint8_t>(l - l / 2);
  payroll.push_back({id, price, 0});
  payee.payroll_bits = static_cast<std::uint8_t>(payee.payroll_bits | (1u << gang));
  return true;
}

// The entry goes even if the person is no longer in the store; only the changes to his record need
// a valid index. Like is multiplied by four, with 64 and above becoming 255.
bool Entity::remove_from_payroll(std::uint64_t person, std::vector<Entity>& store) {
  const std::uint32_t id = entity_id(person);
  const auto it = std::find_if(payroll.begin(), payroll.end(), [id](const PayrollEntry& p) { return p.payee == id; });
  if (it == payroll.end()) return false;
  payroll.erase(it);
  if (person < store.size() && gang >= 0 && gang <= 3) {
    Entity& payee = store[person];
    const std::uint8_t l = payee.like[gang];
    payee.like[gang] = l < 64 ? static_cast<std::uint8_t>(l * 4) : 255;
    payee.payroll_bits = static_cast<std::uint8_t>(payee.payroll_bits & ~(1u << gang));
  }
  return true;
}

std::int64_t Entity::pay_payroll(std::int64_t budget, std::vector<Entity>& store) {
  if (gang < 0 || gang > 3) return 0;
  const int g = gang;
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << g);
  // The mode only moves downward within a call, so list order decides who is paid. With a budget
  // of 100 and prices 60, 60 and 40, the first gets 60, the second 30 (total 90), and the third's
  // 20 would make 110, so he is dropped and 90 is returned.
  enum class Mode { kFull, kHalf, kNone };
  Mode mode = Mode::kFull;
  std::int64_t total = 0;
  int penalty = 0;
  std::size_t i = 0;
  while (i < payroll.size()) {
    PayrollEntry& entry = payroll[i];
    // Ids count from 1, so 0 or a number above the store size names nobody. After an erase the
    // index stays put, because the next entry has moved into this place.
    if (entry.payee == 0 || entry.payee > store.size()) {
      payroll.erase(payroll.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Entity& payee = store[entity_index(entry.payee)];
    // Each payee who walks out adds 32 to the penalty, so those later in the list lose that much
    // fear, while those already handled keep theirs.
    payee.fear[g] = clamp_byte(payee.fear[g] - penalty);
    const int expected = ((payee.like[g] - payee.fear[g] + 256) >> 2) + 50;
    if (entry.price < expected / 5) payee.like[g] = clamp_byte(payee.like[g] + (expected / 5 - entry.price));
    // Like more than 128 above fear takes the payee off the list before any payment, so he costs
    // nothing from the budget.
    if (payee.like[g] - payee.fear[g] > 128) {
      payee.like[g] = clamp_byte(payee.like[g] + 32);
      penalty += 32;
      payroll.erase(payroll.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const std::int64_t price = entry.price;
    bool drop = false;
    if (mode == Mode::kFull) {
      total += price;
      if (total <= budget) {
        // A set flag means the last payment was a half one. The first full payment afterwards
        // halves like, rounding up (91 becomes 46), and clears the flag.
        if (entry.flag != 0) {
          payee.like[g] = static_cast<std::uint8_t>(payee.like[g] - payee.like[g] / 2);
          entry.flag = 0;
        }
      } else {
        total -= price / 2;
        payee.like[g] = raise_half(payee.like[g]);
        entry.flag = 1;
        mode = Mode::kHalf;
      }
    } else if (mode == Mode::kHalf) {
      total += price / 2;
      payee.like[g] = raise_half(payee.like[g]);
      entry.flag = 1;
      if (total > budget) {
        total -= price / 2;
        // Comes on top of the raise by half just above, so a like of 40 goes to 60 and then 120.
        payee.like[g] = doubled(payee.like[g]);
        drop = true;
        mode = Mode::kNone;
      }
    } else {
      payee.like[g] = doubled(payee.like[g]);
      drop = true;
    }
    if (drop) {
      // Clearing the gang's bit lets add_to_payroll accept this person again.
      payee.payroll_bits = static_cast<std::uint8_t>(payee.payroll_bits & ~bit);
      payroll.erase(payroll.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  return total;
}

std::int32_t Entity::wage_as(std::uint8_t new_subtype) const {
  std::int32_t base = 0;
  switch (new_subtype) {
    case 26:
    case 27:
    case 31: base = 100; break;
    case 28:
    case 29: base = 50; break;
    default: return 0;
  }
  const std::int32_t w = wage_for(base, gang);
  // A new figure replaces the expected wage only when it is more than 20 higher: with 100
  // expected, 120 keeps 100 and 121 becomes the wage. A lower figure never reduces it.
  return expected_wage + 20 < w ? w : expected_wage;
}

// Subtype 31 and free gang members show their expected wage even when it is 0; for others, 0 falls
// back to the last wage.
std::uint16_t Entity::shown_demand() const {
  if (subtype == 31 || (gang >= 0 && captive == 0)) return expected_wage;
  return expected_wage != 0 ? expected_wage : last_wage;
}

std::uint16_t Entity::current_wage() const {
  if (subtype == 31 || (gang >= 0 && captive == 0)) return wage;
  return wage != 0 ? wage : last_wage;
}

}  // namespace vyr::core

namespace vyr::core {

std::int32_t Entity::professional_fee(std::uint32_t id, int g, const JusticeSystem* justice,
                                      const std::vector<std::int32_t>* tuning, const EntityStore& store) const {
  const std::int64_t d = disposition(g);
  // A null or too short tuning table yields the fallback, so each figure has a default of its own.
  const auto value = [&](std::size_t k, std::int64_t fallback) -> std::int64_t {
    return tuning != nullptr && tuning->size() > k ? (*tuning)[k] : fallback;
  };
  std::int64_t fee = 0;
  const CrimeCase* assigned = nullptr;
  // Only subtype 18 is looked up as an investigator, and the first police case in list order that
  // names him counts.
  if (subtype == 18 && justice != nullptr) {
    for (const CrimeCase& c : justice->cases) {
      if (c.police() && c.investigator == id) {
        assigned = &c;
        break;
      }
    }
  }
  const auto suspect_of_gang = [&](const CrimeCase& c) {
    for (const std::uint32_t s : c.suspects) {
      const Entity* p = store.find(s);
      if (p != nullptr && p->gang == g) return true;
    }
    return false;
  };
  // An investigator whose case has no suspect from gang g falls through to the ordinary officer's
  // fee. With the defaults, disposition 128 and evidence 127, the case fee is 2000 + 3000 * 255 /
  // 510 = 3500.
  if (assigned != nullptr && suspect_of_gang(*assigned)) {
    // The officer on a case against the gang asks for the case's weight.
    fee = value(110, 2000) + value(111, 3000) * (d + assigned->evidence) / 510;
  } else if (subtype == 17 || subtype == 18) {
    // With the defaults this runs from 500 to 1000; disposition 128 gives 500 + 250 = 750.
    fee = value(112, 500) + d * value(113, 500) / 255;
  } else if (subtype == 25) {
    fee = 2000 + d * 2000 / 255;
  } else {
    const CrimeCase* witnessed = nullptr;
    if (justice != nullptr) {
      // All cases of jurisdiction 0 are searched before those of 1, so a later case of 0 wins over
      // an earlier one of 1.
      for (std::uint8_t jurisdiction : {std::uint8_t{0}, std::uint8_t{1}}) {
        for (const CrimeCase& c : justice->cases) {
          if (c.jurisdiction != jurisdiction) continue;
          if (std::find(c.witnesses.begin(), c.witnesses.end(), id) != c.witnesses.end()) {
            witnessed = &c;
            break;
          }
        }
        if (witnessed != nullptr) break;
      }
    }
    // With the defaults and disposition 128, a witness to a case with evidence 100 asks 1000 + 447
    // = 1447, and a person without a case asks 300 + 150 = 450.
    fee = witnessed != nullptr ? value(106, 1000) + value(107, 1000) * (d + witnessed->evidence) / 510
                               : value(108, 300) + d * value(109, 300) / 255;
  }
  // The sum is kept in 64 bits and clamped, so large tuning values cannot wrap the result.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(fee, INT32_MIN, INT32_MAX));
}

}  // namespace vyr::core

namespace vyr::core {

// Being usable and outside gang g comes first; after that any one ground is enough. With g at -1,
// a person without a gang is refused by the same equality test.
bool Entity::targetable_by(int g) const {
  if (!usable(*this) || gang == g) return false;
  if (subtype >= 17 && subtype <= 20) return true;
  // The mark holds the gang number plus one, so 3 matches gang 2 and 0 matches no gang.
  if (g >= 0 && witness_mark == g + 1) return true;
  if (g >= 0 && g < 4 && (reported_by & (1u << g)) != 0) return true;
  // Being known to g counts only for someone who belongs to a gang himself.
  return gang >= 0 && g >= 0 && g <= 3 && (known_by & (1u << g)) != 0;
}

}  // namespace vyr::core
