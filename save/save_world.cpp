/*
 * Writes a world as a header followed by the blocks of save_blocks(), and reads such a stream back
 * into a live world. Both directions walk the same header fields and block table under the same
 * version tests, so a field added on one side needs its twin at the same place on the other.
 * Loading checks the header first, then runs the block readers; the after hooks and finish_load
 * follow once no reader has refused. Saving either writes a file or, when the thread's capture
 * flag is set, hands the stream to a buffer.
 */
#include "save/save_world.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/world/world.h"
#include "platform/atomic_file.h"
#include "save/save_blocks.h"
#include "save/save_file.h"

namespace vyr::core {
namespace {

constexpr std::uint32_t kOldWeekLength = 12000;
// The header's ranges: weeks stay within what the game's signed 32-bit
// week figures hold, and the economy band is one of the three of a new game.
constexpr std::uint32_t kMaxSavedWeek = 0x7FFFFFFFu;
constexpr std::uint8_t kMaxEconomyBand = 2;
constexpr std::uint8_t kGarageCarSubtype = 13;
constexpr std::uint8_t kGarageCarClass = 253;
constexpr std::uint32_t kTaggedCarBase = 0xFDA00000u;
constexpr std::uint32_t kTaggedCarLast = 0xFDA000FFu;
constexpr std::uint8_t kLeaderFemale = 2;

std::uint8_t clamp_u8(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

// Counts the garage cars of gangs 0 to 3 for the header. Retired vehicles count too, and a car
// whose gang falls outside that range is left out.
std::array<std::uint8_t, 4> garage_cars(const World& world) {
  std::array<std::uint8_t, 4> counts{};
  std::uint32_t tagged_seen = 0;
  for (const Entity& e : world.entities.entities) {
    const bool vehicle = e.category == kCategoryVehicle || e.retired_vehicle();
    if (!vehicle || e.subtype != kGarageCarSubtype || e.entity_class != kGarageCarClass) continue;
    std::int64_t gang = e.gang;
    if (e.tag >= kTaggedCarBase && e.tag <= kTaggedCarLast) {
      // Cars the garage numbered in sixteens per gang.
      const std::uint32_t k = e.tag - kTaggedCarBase;
      const std::uint32_t j = tagged_seen++;
      // k is the car's number and j how many tagged cars came before it in the list. With tag
      // 0xFDA00012 on the third tagged car, k is 18 and j is 2, so 16 / 16 gives gang 1. If the
      // difference is negative or no multiple of 16, the entity's own gang stands.
      if (k >= j && (k - j) % 16 == 0) gang = (k - j) / 16;
    }
    if (gang < 0 || gang > 3) continue;
    if (counts[static_cast<std::size_t>(gang)] < 255) ++counts[static_cast<std::size_t>(gang)];
  }
  return counts;
}

const GangRecord* first_human_gang(const World& world, std::size_t* index) {
  for (std::size_t g = 0; g < world.gangs.size() && g < kMaxGangs; ++g) {
    if (world.gangs[g].human != 0) {
      if (index != nullptr) *index = g;
      return &world.gangs[g];
    }
  }
  return nullptr;
}

// Uses the human gang's index to pick its boss id. The result is null without a human gang,
// without an entity for that id, or when both first and last name are empty; the header then holds
// empty strings and zeros.
const Entity* human_leader(const World& world) {
  std::size_t h = 0;
  if (first_human_gang(world, &h) == nullptr) return nullptr;
  const Entity* e = world.entities.find(world.boss_ids[h]);
  if (e == nullptr || (e->first_name.empty() && e->last_name.empty())) return nullptr;
  return e;
}

void write_header(SaveWriter& w, const World& world, std::string_view name, std::uint32_t version) {
  w.put_bytes(kSaveMagic, 4);
  w.put_u32(version);
  // Holds the place of the checksum at offset 8, after 4 bytes of magic and 4 of version; the sum
  // is not known until the blocks are written.
  if (version >= kSaveChecksumVersion) w.put_u32(0);
  w.put_str8(name);
  w.put_u32(world.week);
  w.put_u64(world.clock.ticks);
  w.put_u8(world.outcome);
  if (version >= 5) {
    const CellMap* map = world.city_map();
    w.put_u32(map != nullptr ? map->blocks_w : 0);
    w.put_u32(map != nullptr ? map->blocks_h : 0);
    w.put_u32(map != nullptr ? static_cast<std::uint32_t>(map->cell_count()) : 0);
    // Stored relative to the week's start, because a load does not take over the absolute tick
    // count: ticks 30500 with a week that began at 24000 give 6500.
    w.put_u32(static_cast<std::uint32_t>(world.clock.ticks - world.week_start));
  }
  if (version >= 6) w.put_u32(world.week_length);
  if (version >= 24) {
    const GangRecord* human = first_human_gang(world, nullptr);
    w.put_str8(human != nullptr ? std::string_view(human->name) : std::string_view());
    const std::array<std::uint8_t, 4> cars = garage_cars(world);
    w.put_bytes(cars.data(), cars.size());
  }
  if (version >= 62) {
    w.put_u16(static_cast<std::uint16_t>(std::clamp<std::int64_t>(world.economy_percent, 0, 65535)));
    w.put_u8(clamp_u8(world.setup.values[2]));
    w.put_u8(clamp_u8(world.economy_band));
    w.put_u32(static_cast<std::uint32_t>(world.starting_cash));
    w.put_u8(clamp_u8(world.starting_crew));
  }
  if (version >= 88) {
    const Entity* leader = human_leader(world);
    w.put_str8(leader != nullptr ? std::string_view(leader->first_name) : std::string_view());
    w.put_str8(leader != nullptr ? std::string_view(leader->nickname) : std::string_view());
    w.put_str8(leader != nullptr ? std::string_view(leader->last_name) : std::string_view());
    w.put_u8(leader != nullptr && leader->sex == kLeaderFemale ? 1 : 0);
    w.put_u8(leader != nullptr ? leader->look_class : 0);
  }
}


}  // namespace

std::vector<std::uint8_t> build_save_stream(const World& world, std::string_view name, const SaveView* view,
                                            std::uint32_t version, bool patch_checksum) {
  SaveWriter w;
  write_header(w, world, name, version);
  mark_block(w, "hdr_meta");
  const SaveWriteContext context{world, version, view};
  for (const SaveBlock& block : save_blocks()) {
    if (version < block.since) continue;
    // A block without a writer still gets its mark, as a section of zero length.
    if (block.write != nullptr) block.write(w, context);
    mark_block(w, block.name);
  }
  if (patch_checksum && version >= kSaveChecksumVersion && w.bytes.size() > kSaveChecksumStart) {
    // Covers everything after the checksum field, from offset 12 on, so magic, version and the sum
    // itself stay out of it. The bytes go in low first, as u32() reads them.
    const std::uint32_t sum =
        fnv1a32(w.bytes.data() + kSaveChecksumStart, w.bytes.size() - kSaveChecksumStart);
    for (std::size_t i = 0; i < 4; ++i) w.bytes[kSaveChecksumOffset + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  }
  return std::move(w.bytes);
}

bool save_world_state(const World& world, const std::string& name, const std::string& path, const SaveView* view) {
  SaveMarks& marks = save_marks();
  // Capture ignores the path and leaves the checksum field at 0. Without a buffer the stream is
  // dropped, but a mark list that was set has been filled.
  if (marks.capture) {
    std::vector<std::uint8_t> stream = build_save_stream(world, name, view, kSaveFormatVersion, false);
    if (marks.buffer != nullptr) *marks.buffer = std::move(stream);
    return true;
  }
  const std::vector<std::uint8_t> stream = build_save_stream(world, name, view, kSaveFormatVersion, true);
  if (path.empty()) return false;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
  }
  return platform::write_file_atomic(target, stream);
}

bool load_world_bytes(World& world, std::string_view name, const std::vector<std::uint8_t>& bytes, SaveView* view,
                      const LoadOptions& options) {
  if (view != nullptr) *view = SaveView{};
  SaveReader r(bytes);
  SaveLoadContext c(world, name);
  c.view = view;

  char magic[4] = {};
  r.bytes(magic, 4);
  if (!r.ok() || !std::equal(magic, magic + 4, kSaveMagic)) return false;
  const std::uint32_t version = r.u32();
  if (!r.ok() || version < 1 || version > kSaveFormatVersion) return false;
  save_marks().load_version = version;
  c.version = version;

  if (version >= kSaveChecksumVersion) {
    const std::uint32_t stored = r.u32();
    if (!r.ok()) return false;
    const std::uint32_t actual = fnv1a32(bytes.data() + r.position(), bytes.size() - r.position());
    if (options.verify_checksum && stored != actual) return false;
  }

  const std::string saved_name = r.str8();
  // The stream must carry the very name asked for, so a save opened under another name is refused.
  if (!r.ok() || saved_name != name) return false;
  c.week = r.u32();
  r.u64();  // the tick count: the rebuilt world keeps its own clock
  c.outcome = r.u8();
  // A damaged stream can carry a valid checksum: values no game writes are
  // refused rather than installed (an unknown outcome freezes the game, a
  // week at the top of the range wraps at its next rollover).
  if (!r.ok() || c.outcome > World::kLastOutcome || c.week > kMaxSavedWeek) return false;
  if (version >= 5) {
    const std::uint32_t blocks_w = r.u32();
    const std::uint32_t blocks_h = r.u32();
    const std::uint32_t cells = r.u32();
    c.ticks_into_week = r.u32();
    // Version 5 has the map figures but no week length, so it falls back to 12000.
    c.week_length = version >= 6 ? r.u32() : kOldWeekLength;
    const CellMap* map = world.city_map();
    if (!r.ok() || map == nullptr) return false;
    if (blocks_w != map->blocks_w || blocks_h != map->blocks_h || cells != map->cell_count()) return false;
  }
  if (version >= 24) {
    // Read to move the cursor past the gang name and car counts, which the load does not use.
    r.str8();
    std::uint8_t cars[4];
    r.bytes(cars, 4);
    if (!r.ok()) return false;
  }
  if (version >= 62) {
    c.economy_percent = r.u16();
    c.opponents = r.u8();
    c.economy_band = r.u8();
    c.starting_cash = r.u32();
    c.starting_crew = r.u8();
    if (!r.ok() || c.opponents > 3 || c.economy_band > kMaxEconomyBand) return false;
  }
  if (version >= 88) {
    r.str8();
    r.str8();
    r.str8();
    r.u8();
    r.u8();
    if (!r.ok()) return false;
  }

  // All readers run before the first after hook, so a stream refused at a late block has triggered
  // no hook. A block newer than the stream is not read, but its after hook still runs and has to
  // cope with nothing staged.
  for (const SaveBlock& block : save_blocks()) {
    if (version >= block.since && block.read != nullptr && !block.read(r, c)) return false;
  }
  for (const SaveBlock& block : save_blocks()) {
    if (block.after != nullptr) block.after(c);
  }
  finish_load(c);
  return true;
}

bool load_world_state(World& world, const std::string& name, const std::string& path, SaveView* view) {
  if (view != nullptr) *view = SaveView{};
  std::vector<std::uint8_t> bytes;
  if (!read_save_file(path, bytes)) return false;
  return load_world_bytes(world, name, bytes, view);
}

}  // namespace vyr::core
