#pragma once
// Street fights between pairs of persons: one record per fighter, kept
// sorted by person index, and the move transitions of the actions data.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Entity;
class MovementSystem;

// One fighter's bout.
struct BoutRecord {
  std::int32_t person = 0;     // index
  std::uint32_t opponent = 0;  // id, 0 none
  std::uint8_t state = 7;      // 0 opener .. 9 down
  std::uint8_t move = 0;
  std::uint8_t timer = 0;
  std::uint8_t entry = 0;      // the chosen transition; 1 while knocked down
  // Bit 0 side-or-back hit, 1 knocked back by the reaction, 2 carried with
  // the opener, 3..7 stored facing, 8 the move connects, 9 the blow roll
  // succeeded, 10..13 hit count, 14..15 stance.
  std::uint32_t flags = 0;
  std::int16_t push_x = 0;  // knock-back still to travel, in sub-units
  std::int16_t push_y = 0;
  std::uint16_t ticks = 0;
  std::uint8_t saved_set = 0;     // character kind before the bout
  std::uint8_t saved_facing = 0;  // facing set aside while a reaction turns him
  std::int16_t last_frame_key = -1;  // animation * 256 + frame of the last sound

  static constexpr std::uint32_t kSideHit = 1u << 0, kKnockedBack = 1u << 1, kCarried = 1u << 2,
                                 kConnects = 1u << 8, kRollHit = 1u << 9;
  static constexpr int kNeutral = 0, kGuarded = 1, kStaggered = 2;

  int stored_facing() const { return static_cast<int>((flags >> 3) & 0x1F); }
  void set_stored_facing(int f) { flags = (flags & ~(0x1Fu << 3)) | ((static_cast<std::uint32_t>(f) & 0x1F) << 3); }
  int hits() const { return static_cast<int>((flags >> 10) & 0xF); }
  void set_hits(int h) { flags = (flags & ~(0xFu << 10)) | ((static_cast<std::uint32_t>(h) & 0xF) << 10); }
  int stance() const { return static_cast<int>((flags >> 14) & 0x3); }
  void set_stance(int s) { flags = (flags & ~(0x3u << 14)) | ((static_cast<std::uint32_t>(s) & 0x3) << 14); }
  bool pushing() const { return push_x != 0 || push_y != 0; }
};

// One entry of a move's transition row.
struct BoutTransition {
  std::uint8_t next_move = 0;
  std::uint8_t timer = 0;
  std::uint8_t connect = 0;   // bit 0
  std::uint8_t max_hits = 0;
};

class BoutTable {
 public:
  BoutRecord* find(std::uint64_t person) {
    auto it = lower(person);
    return it != records.end() && static_cast<std::uint64_t>(it->person) == person ? &*it : nullptr;
  }
  const BoutRecord* find(std::uint64_t person) const { return const_cast<BoutTable*>(this)->find(person); }
  // The same, asking first the record at `at`: where the person's record
  // was when nothing has been added or dropped since.
  BoutRecord* find(std::uint64_t person, std::size_t at) {
    if (at < records.size() && static_cast<std::uint64_t>(records[at].person) == person) return &records[at];
    return find(person);
  }
  // Inserts in order; an existing record of the person is replaced.
  BoutRecord& put(const BoutRecord& record) {
    auto it = lower(static_cast<std::uint64_t>(record.person));
    if (it != records.end() && it->person == record.person) {
      *it = record;
      return *it;
    }
    return *records.insert(it, record);
  }
  // Drops the record without touching the person.
  bool erase(std::uint64_t person) {
    auto it = lower(person);
    if (it == records.end() || static_cast<std::uint64_t>(it->person) != person) return false;
    records.erase(it);
    return true;
  }
  // Drops the record, gives the person back his character kind and frees
  // his walker.
  bool remove(std::uint64_t person, Entity* entity, MovementSystem& movement);
  bool in_bout(std::uint64_t person) const {
    const BoutRecord* r = find(person);
    return r != nullptr && r->state != 9;
  }
  bool has_bout(std::uint64_t person) const {
    const BoutRecord* r = find(person);
    return r != nullptr && !(r->state == 9 && r->entry == 0);
  }
  bool is_active(std::uint64_t person) const {
    const BoutRecord* r = find(person);
    return r != nullptr && r->state != 9 && !r->pushing();
  }
  bool empty() const { return records.empty(); }

  std::vector<BoutRecord> records;   // sorted by person
  std::vector<std::uint64_t> scratch;  // the persons of one pass

 private:
  std::vector<BoutRecord>::iterator lower(std::uint64_t person) {
    return std::lower_bound(records.begin(), records.end(), person, [](const BoutRecord& r, std::uint64_t p) {
      return static_cast<std::uint64_t>(r.person) < p;
    });
  }
};

}  // namespace vyr::core
