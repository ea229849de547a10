/*
 * Reduces the world to hashes and takes the baseline the news digest starts from. The world's
 * section_hasher yields one hash per saved block; hash_line prints them at a checkpoint and
 * fingerprint_of folds them into one number. timeline_hash is a smaller mark made from the clock,
 * the week and the entity count alone. NewsDigest::restore stores that mark, and start compares it
 * to tell whether restored values still apply.
 */
#include "core/world/state_hash.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/world/fnv.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

struct HashSwitches {
  bool enabled = false;
  bool dump = false;
};

const HashSwitches& switches() {
  static const HashSwitches s = [] {
    HashSwitches out;
    const char* value = std::getenv("VYR_STATE_HASH");
    // The value is read into an 8-byte buffer: a longer one fails the read.
    if (value != nullptr && std::strlen(value) <= 7) {
      out.enabled = true;
      out.dump = value[0] == '2';
    }
    return out;
  }();
  return s;
}

// With no hasher installed the list is empty, so the checkpoint line has no entries and the
// fingerprint is the bare kFnvBasis.
SectionHashList hashes_of(const World& world, const std::string& dump_path) {
  if (!world.section_hasher) return {};
  return world.section_hasher(world, dump_path);
}

}  // namespace

bool state_hash_enabled() { return switches().enabled; }
bool state_hash_dump_enabled() { return switches().dump; }

std::string hash_dump_name(std::uint32_t week, const char* tag, std::uint64_t ticks) {
  char name[96];
  std::snprintf(name, sizeof name, "vyr_hash_w%u_%s_%llu.bin", week, tag, static_cast<unsigned long long>(ticks));
  std::string out(name);
  std::replace(out.begin(), out.end(), ':', '-');
  return out;
}

std::string hash_line(const SectionHashList& hashes) {
  std::string line;
  for (std::size_t k = 0; k < hashes.size(); ++k) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s%s=%08llx", k == 0 ? "" : " ", hashes[k].first.c_str(),
                  static_cast<unsigned long long>(hashes[k].second & 0xFFFFFFFFull));
    line += entry;
  }
  return line;
}

std::uint64_t state_fingerprint(const World& world) { return fingerprint_of(hashes_of(world, std::string())); }

std::uint64_t fingerprint_of(const SectionHashList& hashes) {
  std::uint64_t h = kFnvBasis;
  for (const auto& [name, hash] : hashes) {
    // The header carries the save's name and time, not the world's state.
    if (name == "hdr_meta") continue;
    // Only the hashes are mixed, not the names, and multiplying after each xor makes the block
    // order count.
    h = (h ^ hash) * kFnvPrime;
  }
  return h;
}

void World::hash_checkpoint(const char* tag) {
  if (checkpoint_trace != nullptr) checkpoint_trace->emplace_back(tag);
  const std::string dump_path = state_hash_dump_enabled() ? hash_dump_name(week, tag, clock.ticks) : std::string();
  const SectionHashList hashes = hashes_of(*this, dump_path);
  sim_log("  hash[%s]: %s", tag, hash_line(hashes).c_str());
}

std::uint64_t World::timeline_hash() const {
  const std::uint64_t words[4] = {clock.ticks, week, clock.ticks - week_start,
                                  static_cast<std::uint64_t>(entities.entities.size())};
  std::uint64_t h = kFnvBasis;
  for (const std::uint64_t w : words) h = (h ^ w) * kFnvPrime;
  return h;
}

void World::start_news_digest() { NewsDigest::start(news_digest, *this); }

void NewsDigest::start(NewsDigest& d, const World& world) {
  d.new_deaths = 0;
  d.new_dead_tags.clear();
  d.mayor_gang_changed = false;
  d.election_called = 0;
  d.entered = 0;
  d.left = 0;
  d.result = 0;
  d.new_mayor = 0;
  d.mayor = 0;

  std::int64_t dead = 0;
  d.dead_tags.clear();
  for (const Entity& e : world.entities.entities) {
    if (e.category != kCategoryPerson || e.alive != 0) continue;
    ++dead;
    d.dead_tags.push_back(e.tag);
  }
  // Deaths from before this week: 12 dead with 3 kills gives 9, while 2 dead with 3 kills gives 0
  // rather than -1.
  d.previous_dead = static_cast<std::int32_t>(std::max<std::int64_t>(dead - world.week_stats.kills, 0));

  const CityHall& hall = world.city_hall;
  d.hall_gang = hall.hall_gang;
  d.race_flag = hall.race_on;
  d.mayor = hall.mayor;
  d.race_bits = 0;
  for (int g = 0; g < 4; ++g) {
    // Bit g stands for gang g: gangs 0 and 2 in the race give 1 | 4 = 5.
    if (hall.in_race[g] != 0) d.race_bits = static_cast<std::uint8_t>(d.race_bits | (1u << g));
  }

  // A snapshot restored from a save stands while the world has not moved.
  if (d.restored != 0 && world.timeline_hash() == d.restored_timeline) {
    d.hall_gang = d.saved_values.hall_gang;
    d.race_flag = d.saved_values.race_flag;
    d.race_bits = d.saved_values.race_bits;
    d.mayor = d.saved_values.mayor;
    return;
  }
  // Once the world has moved the snapshot is dropped for good, so a later matching hash cannot
  // bring it back.
  d.restored = 0;
}

// Needs the world's clock, week and entities already in place, because their hash is taken here.
// The values are kept twice: start overwrites the live fields from the city hall and then needs
// saved_values to put them back.
void NewsDigest::restore(NewsDigest& d, const World& world, std::int32_t hall_gang, std::uint8_t race_flag,
                         std::uint8_t race_bits, std::uint32_t mayor) {
  d.hall_gang = hall_gang;
  d.race_flag = race_flag;
  d.race_bits = race_bits;
  d.mayor = mayor;
  d.restored = 1;
  d.restored_timeline = world.timeline_hash();
  d.saved_values = {hall_gang, race_flag, race_bits, mayor};
}

}  // namespace vyr::core
