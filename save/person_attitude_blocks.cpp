// Blocks "v34" to "v39": the person fields the base blocks leave out (two
// stat bytes of synthetic persons, likes, fears, payrolls, loyalty, hiring
// and wage fields, kit, looks, vehicle counts), the business-type figures,
// the crackdown flag, the week's dead with the front page's story 1, the
// power shares and the station entries' per-gang bytes.
#include <algorithm>
#include <string>

#include "core/economy/economy_model.h"
#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/business_stage.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {

namespace {

// The resting value of like, fear, alertness and the last five stat bytes. Sparse lists leave out
// persons who rest at it, so the writers' filters and the installers' resets both have to use it.
constexpr std::uint8_t kNeutral = 128;
// Limits the story's pictured people on both sides: the writer stops at this number and the reader
// refuses a larger count.
constexpr std::size_t kMaxPictured = 8;

bool is_synthetic(const Entity& e) { return e.entity_class > 253; }

// The vehicle counts share their slots with a car's member and holder ids
// (a sold car keeps its mark there), so only persons carry counts.
bool is_person(const Entity& e) { return e.category == kCategoryPerson; }

bool holds_vehicle_counts(const Entity& e) {
  return is_person(e) && (e.vehicles_to_restore(0) != 0 || e.vehicles_to_restore(1) != 0 || e.vehicles_to_restore(2) != 0);
}

std::span<const Entity> store(const World& world) { return world.entities.entities; }

// Yields 0 without an economic model, so writer and reader can use the row count without testing
// the pointer. Every access to the rows themselves is reached only with a model present.
std::size_t business_row_count(const World& world) {
  return world.economic_model ? world.economic_model->business_rows.size() : 0;
}

// Decides who gets no attitude record in "v34". The payroll bits count too: a person with every
// like and fear at 128 but a payroll bit set is still written, because the three fields share one
// record.
bool neutral_attitude(const Entity& e) {
  for (std::size_t g = 0; g < 4; ++g) {
    if (e.like[g] != kNeutral || e.fear[g] != kNeutral) return false;
  }
  return e.payroll_bits == 0;
}

// Decides who gets no hiring record in "v37", so it has to agree field by field with reset_hiring,
// which supplies the values of everyone left out. The home coordinates are judged by their low
// byte, since that is the part the writer stores.
bool default_hiring(const Entity& e) {
  return e.carried_item == 0 && e.expected_wage == 0 && e.last_wage == 0 && e.alertness == kNeutral &&
         e.look_class == 0 && e.first_name_index == 0 && e.last_name_index == 0 && (e.home_x & 0xFF) == 0 &&
         (e.home_y & 0xFF) == 0 && e.has_home == 0 && e.hired_week == 0;
}

// Gives a person the state that default_hiring recognises. A field added to the hiring record
// needs its default in both functions, or a skipped person would load with a value he was not
// saved with.
void reset_hiring(Entity& e) {
  e.carried_item = 0;
  e.expected_wage = 0;
  e.last_wage = 0;
  e.alertness = kNeutral;
  e.look_class = 0;
  e.first_name_index = 0;
  e.last_name_index = 0;
  e.home_x = 0;
  e.home_y = 0;
  e.has_home = 0;
  e.hired_week = 0;
}

// Takes gang g's byte out of a packed word, gang 0 lowest. From 0x80000201 the gangs 0 to 3 get
// 0x01, 0x02, 0x00 and 0x80; gang_row puts the same four bytes back together.
std::uint8_t gang_byte(std::uint32_t row, std::size_t g) { return static_cast<std::uint8_t>(row >> (8 * g)); }

std::uint32_t gang_row(const std::uint8_t* bytes) {
  std::uint32_t row = 0;
  // The byte is widened to 32 unsigned bits before the shift. As a plain int, a byte of 0x80 or
  // more shifted by 24 would run into the sign bit.
  for (std::size_t g = 0; g < 4; ++g) row |= std::uint32_t{bytes[g]} << (8 * g);
  return row;
}

// The number of entities in the saved store. The readers use it as the limit for person indices
// and as an upper bound for payroll lengths and the count of dead.
std::size_t saved_count(const SaveLoadContext& c) { return c.saved_entities; }

}  // namespace

// Writes in the exact order read_v34_block reads: synthetic stats, register filler, row counts,
// attitudes, payrolls, crackdown flag. The parts carry no tags, so a changed order or width shifts
// everything after it.
void write_v34_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const std::span<const Entity> list = store(world);
  std::uint32_t synthetic = 0;
  // Counted in a pass of its own because the number goes ahead of the data. The stat pairs that
  // follow have no index: they are matched to persons by their order in the store alone.
  for (const Entity& e : list) synthetic += is_synthetic(e) ? 1 : 0;
  w.put_u32(synthetic);
  for (const Entity& e : list) {
    if (!is_synthetic(e)) continue;
    w.put_u8(e.stats[3]);
    w.put_u8(e.stats[4]);
  }
  // The width of 2 has to equal the one read_v34_block passes to read_register_filler, and
  // likewise for the filler in the later blocks.
  write_register_filler(w, saved_register_count(world), 2, 0);
  const std::size_t rows = business_row_count(world);
  w.put_u32(static_cast<std::uint32_t>(rows));
  for (std::size_t i = 0; i < rows; ++i) {
    for (const std::uint16_t v : world.economic_model->business_rows[i].counts) w.put_u16(v);
  }
  write_sparse_persons(
      w, list, [](const Entity& e) { return !neutral_attitude(e); },
      [&](const Entity& e) {
        w.put_bytes(e.like.data(), 4);
        w.put_bytes(e.fear.data(), 4);
        w.put_u8(e.payroll_bits);
      });
  write_sparse_persons(
      w, list, [](const Entity& e) { return !e.payroll.empty(); },
      [&](const Entity& e) {
        w.put_u32(static_cast<std::uint32_t>(e.payroll.size()));
        for (const PayrollEntry& p : e.payroll) {
          w.put_u32(p.payee);
          // Signed prices travel as their 32-bit pattern and are cast back on reading: -5 goes out
          // as 0xFFFFFFFB and returns as -5.
          w.put_u32(static_cast<std::uint32_t>(p.price));
          // Any nonzero flag is stored as true and comes back as 1, so a flag of 7 does not keep
          // its number.
          w.put_bool(p.flag != 0);
        }
      });
  w.put_bool(world.justice.crackdown_armed != 0);
}

// Fills the stage and leaves the world's data alone, so a refusal halfway changes nothing in the
// game. The flag v34_read is set at the very end, and without it install_v34_block does nothing.
bool read_v34_block(SaveReader& r, SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  const std::size_t live = saved_count(c);
  const std::uint32_t synthetic = r.u32();
  // The pairs are matched by order, so their number must equal that of the synthetic persons this
  // load created. The size test, two bytes a person, comes before the resize so that the count is
  // checked before memory is taken for it.
  if (!r.ok() || synthetic != c.created_persons.size() || !stream_holds(r, synthetic, 2)) return false;
  s.synthetic_stats.resize(synthetic);
  for (auto& pair : s.synthetic_stats) {
    pair[0] = r.u8();
    pair[1] = r.u8();
  }
  // The register count comes from the business stage, which must therefore be filled before this
  // block is read.
  if (!r.ok() || !read_register_filler(r, c.business.register_count, 2)) return false;
  const std::uint32_t rows = r.u32();
  // The world must already have its business rows, as their number has to match exactly. Each row
  // takes 8 bytes, four counts of two.
  if (!r.ok() || rows != business_row_count(c.world) || !stream_holds(r, rows, 8)) return false;
  s.row_counts.resize(rows);
  for (auto& row : s.row_counts) {
    for (std::uint16_t& v : row) v = r.u16();
  }
  // A record's payload is 9 bytes: four likes, four fears and the payroll bits.
  const bool attitudes_ok = read_sparse_persons(r, live, 4 + 9, [&](std::size_t index) {
    PersonAttitudeStage::Attitude a;
    a.index = static_cast<std::uint32_t>(index);
    r.bytes(a.like.data(), 4);
    r.bytes(a.fear.data(), 4);
    a.payroll_bits = r.u8();
    // Only the low four bits may be set, so 15 is the highest value accepted.
    if (!r.ok() || a.payroll_bits >= 16) return false;
    s.attitudes.push_back(a);
    return true;
  });
  if (!attitudes_ok) return false;
  // The second 4 is the length field, the least a payroll record can hold. The entries vary in
  // number and get their own size test inside.
  const bool payrolls_ok = read_sparse_persons(r, live, 4 + 4, [&](std::size_t index) {
    const std::uint32_t length = r.u32();
    // Each entry takes 9 bytes: payee 4, price 4, flag 1. A length above the number of saved
    // entities is refused before the resize.
    if (!r.ok() || length > live || !stream_holds(r, length, 9)) return false;
    PersonAttitudeStage::Payroll p;
    p.index = static_cast<std::uint32_t>(index);
    p.entries.resize(length);
    for (PayrollEntry& entry : p.entries) {
      entry.payee = r.u32();
      entry.price = static_cast<std::int32_t>(r.u32());
      entry.flag = r.bool8() ? 1 : 0;
      if (!r.ok() || entry.payee == 0 || !valid_entity_id(c, entry.payee)) return false;
    }
    s.payrolls.push_back(std::move(p));
    return true;
  });
  if (!payrolls_ok) return false;
  // Read as a raw byte instead of a bool, so that a value other than 0 or 1 can be refused.
  s.crackdown_armed = r.u8();
  if (!r.ok() || s.crackdown_armed >= 2) return false;
  s.v34_read = true;
  // Shared by all six blocks: it tells that at least one was accepted. The installers go by their
  // own block's flag, never by this one.
  s.read = true;
  return true;
}

// Needs the entity store and the business rows in place, since staged records refer to both by
// position. For streams before version 34 it returns before the resets, so those persons keep what
// they have.
void install_v34_block(SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  if (c.version < 34 || !s.v34_read) return;
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  std::size_t k = 0;
  for (Entity& e : list) {
    // k moves on only at a synthetic person, which pairs the n-th saved pair with the n-th such
    // person, just as the writer's pass did.
    if (!is_synthetic(e) || k >= s.synthetic_stats.size()) continue;
    e.stats[3] = s.synthetic_stats[k][0];
    e.stats[4] = s.synthetic_stats[k][1];
    ++k;
  }
  if (world.economic_model) {
    auto& rows = world.economic_model->business_rows;
    for (std::size_t i = 0; i < std::min(rows.size(), s.row_counts.size()); ++i) rows[i].counts = s.row_counts[i];
  }
  // Everyone goes back to neutral before the records are applied. A person without a record was
  // neutral when saved, and would otherwise keep whatever the store holds for him now.
  for (Entity& e : list) {
    e.like.fill(kNeutral);
    e.fear.fill(kNeutral);
    e.payroll_bits = 0;
    e.payroll.clear();
  }
  for (const auto& a : s.attitudes) {
    if (a.index >= list.size()) continue;
    Entity& e = list[a.index];
    e.like = a.like;
    e.fear = a.fear;
    e.payroll_bits = a.payroll_bits;
  }
  for (auto& p : s.payrolls) {
    // The entries are moved out of the stage, so the payrolls can be installed only once per read.
    if (p.index < list.size()) list[p.index].payroll = std::move(p.entries);
  }
  world.justice.crackdown_armed = s.crackdown_armed;
}

void write_v35_block(SaveWriter& w, const SaveWriteContext& c) {
  write_register_filler(w, saved_register_count(c.world), 8, kNeutral);
  // Loyalty rests at 0, not at 128: a person is written as soon as one of his four bytes is
  // nonzero, and install_v35_block fills with 0 to match.
  write_sparse_persons(
      w, store(c.world),
      [](const Entity& e) { return std::any_of(e.loyalty.begin(), e.loyalty.end(), [](std::uint8_t v) { return v != 0; }); },
      [&](const Entity& e) { w.put_bytes(e.loyalty.data(), 4); });
}

bool read_v35_block(SaveReader& r, SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  if (!read_register_filler(r, c.business.register_count, 8)) return false;
  const bool ok = read_sparse_persons(r, saved_count(c), 4 + 4, [&](std::size_t index) {
    std::array<std::uint8_t, 4> loyalty{};
    r.bytes(loyalty.data(), 4);
    // Staged before the stream is checked. A broken read may leave a partial entry here, but the
    // false return keeps v35_read unset and the entry is never installed.
    s.loyalties.emplace_back(static_cast<std::uint32_t>(index), loyalty);
    return r.ok();
  });
  if (!ok) return false;
  s.v35_read = true;
  s.read = true;
  return true;
}

void install_v35_block(SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  if (c.version < 35 || !s.v35_read) return;
  std::vector<Entity>& list = c.world.entities.entities;
  for (Entity& e : list) e.loyalty.fill(0);
  for (const auto& [index, loyalty] : s.loyalties) {
    if (index < list.size()) list[index].loyalty = loyalty;
  }
}

void write_v36_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const auto& deaths = world.week_stats.deaths;
  w.put_u32(static_cast<std::uint32_t>(deaths.size()));
  for (const DeathEntry& d : deaths) {
    w.put_u32(d.person_id);
    w.put_u8(d.cause);
  }
  const NewsStory& story = world.news_stories[1];
  w.put_str16(story.headline);
  w.put_str16(story.subline);
  w.put_u32(static_cast<std::uint32_t>(story.subject));
  w.put_u32(static_cast<std::uint32_t>(story.week));
  // People past the eighth are dropped: a story with 11 of them saves the first 8 and a count of
  // 8, which keeps the reader's limit satisfied.
  const std::size_t pictured = std::min(story.people.size(), kMaxPictured);
  w.put_u8(static_cast<std::uint8_t>(pictured));
  for (std::size_t i = 0; i < pictured; ++i) w.put_u32(static_cast<std::uint32_t>(story.people[i]));
}

bool read_v36_block(SaveReader& r, SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  const std::uint32_t deaths = r.u32();
  // Each of the dead takes 5 bytes, a four-byte id and a one-byte cause. There cannot be more of
  // them than saved entities.
  if (!r.ok() || deaths > saved_count(c) || !stream_holds(r, deaths, 5)) return false;
  s.deaths.resize(deaths);
  for (auto& [id, cause] : s.deaths) {
    id = r.u32();
    cause = r.u8();
    // The dead need a real id, so 0 is refused explicitly, and causes run from 0 to 2. The story's
    // subject and people below get no such test for 0.
    if (!r.ok() || id == 0 || !valid_entity_id(c, id) || cause > 2) return false;
  }
  NewsStory& story = s.story;
  story.headline = r.str16();
  story.subline = r.str16();
  const std::uint32_t subject = r.u32();
  story.week = static_cast<std::int32_t>(r.u32());
  const std::uint8_t pictured = r.u8();
  if (!r.ok() || pictured > kMaxPictured || !valid_entity_id(c, subject) || !stream_holds(r, pictured, 4)) {
    return false;
  }
  story.subject = static_cast<std::int32_t>(subject);
  for (std::uint8_t i = 0; i < pictured; ++i) {
    const std::uint32_t id = r.u32();
    if (!r.ok() || !valid_entity_id(c, id)) return false;
    // Appends, so it relies on the staged story starting out with no people.
    story.people.push_back(static_cast<std::int32_t>(id));
  }
  s.v36_read = true;
  s.read = true;
  return true;
}

void install_v36_block(SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  World& world = c.world;
  // Every load starts the week's dead and story 1 afresh, whatever the
  // stream's age.
  world.week_stats.deaths.clear();
  world.news_stories[1] = NewsStory{};
  if (c.version < 36 || !s.v36_read) return;
  for (const auto& [id, cause] : s.deaths) world.week_stats.deaths.push_back({id, cause});
  world.news_stories[1] = std::move(s.story);
}

// Four parts in fixed order: hiring records, register filler, the four power shares, then 8 bytes
// per station entry. Only the hiring records are sparse.
void write_v37_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  write_sparse_persons(
      w, store(world), [](const Entity& e) { return !default_hiring(e); },
      [&](const Entity& e) {
        w.put_u8(e.carried_item);
        w.put_u16(e.expected_wage);
        w.put_u16(e.last_wage);
        w.put_u8(e.alertness);
        w.put_u8(e.look_class);
        w.put_u8(e.first_name_index);
        w.put_u8(e.last_name_index);
        w.put_u8(static_cast<std::uint8_t>(e.home_x));
        w.put_u8(static_cast<std::uint8_t>(e.home_y));
        w.put_bool(e.has_home != 0);
        w.put_u32(e.hired_week);
      });
  write_register_filler(w, saved_register_count(world), 4, 0);
  for (const std::int32_t share : world.power_shares) w.put_u32(static_cast<std::uint32_t>(share));
  w.put_u32(static_cast<std::uint32_t>(world.station_entries.size()));
  for (const StationEntry& entry : world.station_entries) {
    // All four gangs of word_a come first, then all four of word_b. The installer depends on this
    // when it takes word_b from offset 4.
    for (std::size_t g = 0; g < 4; ++g) w.put_u8(gang_byte(entry.word_a, g));
    for (std::size_t g = 0; g < 4; ++g) w.put_u8(gang_byte(entry.word_b, g));
  }
}

bool read_v37_block(SaveReader& r, SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  // The payload of 16 bytes is eight single bytes, two 16-bit wages and the 32-bit week: 8 + 4 +
  // 4. A field added to the record has to be added to this sum.
  const bool ok = read_sparse_persons(r, saved_count(c), 4 + 16, [&](std::size_t index) {
    PersonAttitudeStage::Hiring h;
    h.index = static_cast<std::uint32_t>(index);
    h.carried_item = r.u8();
    h.expected_wage = r.u16();
    h.last_wage = r.u16();
    h.alertness = r.u8();
    h.look_class = r.u8();
    h.first_name_index = r.u8();
    h.last_name_index = r.u8();
    h.home_x = r.u8();
    h.home_y = r.u8();
    h.has_home = r.u8();
    h.hired_week = r.u32();
    if (!r.ok() || h.has_home >= 2) return false;
    s.hirings.push_back(h);
    return true;
  });
  if (!ok || !read_register_filler(r, c.business.register_count, 4)) return false;
  for (std::int32_t& share : s.power_shares) share = static_cast<std::int32_t>(r.u32());
  const std::uint32_t stations = r.u32();
  // Station bytes are matched by position, so the world's station entries must exist before this
  // read and be equal in number.
  if (!r.ok() || stations != c.world.station_entries.size() || !stream_holds(r, stations, 8)) return false;
  s.station_bytes.resize(stations);
  for (auto& bytes : s.station_bytes) r.bytes(bytes.data(), bytes.size());
  if (!r.ok()) return false;
  s.v37_read = true;
  s.read = true;
  return true;
}

void install_v37_block(SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  World& world = c.world;
  if (c.version < 37 || !s.v37_read) {
    // Without the block there are no saved shares to install, so the gang totals are refreshed
    // instead. With it, the saved shares are taken as they are and no refresh runs here.
    world.refresh_gang_totals();
    return;
  }
  std::vector<Entity>& list = world.entities.entities;
  for (Entity& e : list) reset_hiring(e);
  for (const auto& h : s.hirings) {
    if (h.index >= list.size()) continue;
    Entity& e = list[h.index];
    e.carried_item = h.carried_item;
    e.expected_wage = h.expected_wage;
    e.last_wage = h.last_wage;
    e.alertness = h.alertness;
    e.look_class = h.look_class;
    e.first_name_index = h.first_name_index;
    e.last_name_index = h.last_name_index;
    e.home_x = h.home_x;
    e.home_y = h.home_y;
    e.has_home = h.has_home;
    e.hired_week = h.hired_week;
  }
  world.power_shares = s.power_shares;
  for (std::size_t i = 0; i < std::min(world.station_entries.size(), s.station_bytes.size()); ++i) {
    world.station_entries[i].word_a = gang_row(s.station_bytes[i].data());
    world.station_entries[i].word_b = gang_row(s.station_bytes[i].data() + 4);
  }
}

// Three separate sparse lists, so a person may appear in any combination of them. The register
// filler stands between the second and the third.
void write_v38_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::span<const Entity> list = store(c.world);
  write_sparse_persons(
      w, list,
      [](const Entity& e) {
        return std::any_of(e.carried_counts.begin(), e.carried_counts.end(), [](std::int32_t v) { return v != 0; });
      },
      [&](const Entity& e) {
        for (const std::int32_t v : e.carried_counts) w.put_u32(static_cast<std::uint32_t>(v));
      });
  write_sparse_persons(
      w, list,
      [](const Entity& e) { return std::any_of(e.stats.begin() + 5, e.stats.end(), [](std::uint8_t v) { return v != kNeutral; }); },
      [&](const Entity& e) { w.put_bytes(e.stats.data() + 5, 5); });
  write_register_filler(w, saved_register_count(c.world), 5, 0);
  // Sex travels only along with a nonzero look. Persons without a record get look 0 on install and
  // keep the sex they already have.
  write_sparse_persons(
      w, list, [](const Entity& e) { return e.look != 0; },
      [&](const Entity& e) {
        w.put_u32(e.look);
        w.put_u8(e.sex);
      });
}

bool read_v38_block(SaveReader& r, SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  const std::size_t live = saved_count(c);
  // Six 32-bit counts make the 24 bytes of a kit.
  const bool kits_ok = read_sparse_persons(r, live, 4 + 24, [&](std::size_t index) {
    std::array<std::int32_t, 6> kit{};
    for (std::int32_t& v : kit) v = static_cast<std::int32_t>(r.u32());
    s.kits.emplace_back(static_cast<std::uint32_t>(index), kit);
    return r.ok();
  });
  if (!kits_ok) return false;
  const bool stats_ok = read_sparse_persons(r, live, 4 + 5, [&](std::size_t index) {
    std::array<std::uint8_t, 5> stats{};
    r.bytes(stats.data(), stats.size());
    s.late_stats.emplace_back(static_cast<std::uint32_t>(index), stats);
    return r.ok();
  });
  if (!stats_ok || !read_register_filler(r, c.business.register_count, 5)) return false;
  const bool looks_ok = read_sparse_persons(r, live, 4 + 5, [&](std::size_t index) {
    PersonAttitudeStage::Look l;
    l.index = static_cast<std::uint32_t>(index);
    l.look = r.u32();
    l.sex = r.u8();
    s.looks.push_back(l);
    return r.ok();
  });
  if (!looks_ok) return false;
  s.v38_read = true;
  s.read = true;
  return true;
}

void install_v38_block(SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  std::vector<Entity>& list = c.world.entities.entities;
  // Kits never outlive a load the stream does not carry them in.
  for (Entity& e : list) e.carried_counts.fill(0);
  if (c.version < 38 || !s.v38_read) return;
  for (const auto& [index, kit] : s.kits) {
    if (index < list.size()) list[index].carried_counts = kit;
  }
  // Unlike the kits, the late stats and looks are reset only after the version test, so a stream
  // without this block leaves them as they stand.
  for (Entity& e : list) std::fill(e.stats.begin() + 5, e.stats.end(), kNeutral);
  for (const auto& [index, stats] : s.late_stats) {
    if (index < list.size()) std::copy(stats.begin(), stats.end(), list[index].stats.begin() + 5);
  }
  for (Entity& e : list) e.look = 0;
  for (const auto& l : s.looks) {
    if (l.index >= list.size()) continue;
    list[l.index].look = l.look;
    list[l.index].sex = l.sex;
  }
}

// The filter admits persons with at least one nonzero count; all three counts are then written,
// zeros included, so every record has the same 12 bytes.
void write_v39_block(SaveWriter& w, const SaveWriteContext& c) {
  write_sparse_persons(
      w, store(c.world),
      [](const Entity& e) { return holds_vehicle_counts(e); },
      [&](const Entity& e) {
        for (int k = 0; k < 3; ++k) w.put_u32(e.vehicles_to_restore(k));
      });
}

bool read_v39_block(SaveReader& r, SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  const bool ok = read_sparse_persons(r, saved_count(c), 4 + 12, [&](std::size_t index) {
    std::array<std::uint32_t, 3> counts{};
    for (std::uint32_t& v : counts) v = r.u32();
    s.vehicle_counts.emplace_back(static_cast<std::uint32_t>(index), counts);
    return r.ok();
  });
  if (!ok) return false;
  s.v39_read = true;
  s.read = true;
  return true;
}

void install_v39_block(SaveLoadContext& c) {
  PersonAttitudeStage& s = c.stage_person_attitude;
  std::vector<Entity>& list = c.world.entities.entities;
  // Runs before the version test, so persons from older streams end up with zero counts. Other
  // entities are skipped because a car keeps its member and holder ids in these slots.
  for (Entity& e : list) {
    if (!is_person(e)) continue;
    for (int k = 0; k < 3; ++k) e.vehicles_to_restore(k) = 0;
  }
  if (c.version < 39 || !s.v39_read) return;
  for (const auto& [index, counts] : s.vehicle_counts) {
    // The reader does not look at what kind of entity an index names, so it is tested here. Counts
    // written to a car would overwrite its ids.
    if (index >= list.size() || !is_person(list[index])) continue;
    for (int k = 0; k < 3; ++k) list[index].vehicles_to_restore(k) = counts[static_cast<std::size_t>(k)];
  }
}

}  // namespace vyr::core
