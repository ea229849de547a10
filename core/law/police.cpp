/*
 * Keeps the election race's gang slots and converts and weighs the officials' attitude bytes.
 * Slots hold gang numbers with -1 for a free one; entering takes the first free slot, and leaving
 * closes the gap, so slot order stays the order of entry. Attitudes are stored as three runs of
 * four bytes, one byte per gang.
 */
#include "core/law/police.h"

#include <algorithm>


namespace vyr::core {

int race_slot_of_gang(const CityHall& hall, int gang) {
  for (int i = 0; i < 4; ++i) {
    // Places 1 and 2 belong to the officials, so slot 0 is place 3. The test for >= 0 keeps gang
    // -1 from matching a free slot.
    if (hall.race_slots[i] >= 0 && hall.race_slots[i] == gang) return i + 3;
  }
  return 0;
}

bool add_race_gang(CityHall& hall, int gang) {
  if (gang < 0 || gang > 3 || race_slot_of_gang(hall, gang) != 0) return false;
  for (std::int8_t& slot : hall.race_slots) {
    if (slot < 0) {
      slot = static_cast<std::int8_t>(gang);
      return true;
    }
  }
  return false;
}

void remove_race_gang(CityHall& hall, int gang) {
  std::array<std::int8_t, 4> kept{-1, -1, -1, -1};
  std::size_t n = 0;
  for (const std::int8_t slot : hall.race_slots) {
    if (slot >= 0 && slot != gang) kept[n++] = slot;
  }
  hall.race_slots = kept;
}

void OfficialDisposition::set_bytes(const std::array<std::uint8_t, 12>& bytes) {
  std::copy(bytes.begin(), bytes.begin() + 4, like.begin());
  std::copy(bytes.begin() + 4, bytes.begin() + 8, fear.begin());
  std::copy(bytes.begin() + 8, bytes.end(), loyalty.begin());
}

std::array<std::uint8_t, 12> OfficialDisposition::bytes() const {
  std::array<std::uint8_t, 12> out{};
  std::copy(like.begin(), like.end(), out.begin());
  std::copy(fear.begin(), fear.end(), out.begin() + 4);
  std::copy(loyalty.begin(), loyalty.end(), out.begin() + 8);
  return out;
}

int OfficialDisposition::disposition(int g) const {
  if (g < 0 || g > 3) return 128;
  // Adding 256 keeps the result within 0..255: like 200 and fear 100 give 356 >> 1 = 178, and
  // equal values give 128.
  return (like[static_cast<std::size_t>(g)] - fear[static_cast<std::size_t>(g)] + 256) >> 1;
}

int count_election_candidates(const CityHall& hall) {
  // The first principal and the running incumbent share one place, so both together still count
  // once.
  int n = (hall.principal1 != 0 || hall.incumbent_runs != 0) ? 1 : 0;
  if (hall.principal2 != 0) ++n;
  for (const std::int8_t slot : hall.race_slots) {
    if (slot >= 0) ++n;
  }
  return n;
}

void IntruderWatch::reset_week() {}

IntruderRecord& IntruderWatch::ensure_record(std::size_t index) {
  if (records.size() <= index) records.resize(index + 1);
  return records[index];
}

}  // namespace vyr::core
