/*
 * Packs the recorded player commands into one block of bytes and writes it to a file.
 * CommandJournal::write puts down a header, then for each record its time, command and argument
 * index, and visits the variant so that the matching put_args adds the fields. Those overloads go
 * through put_fields to put_field, which picks the encoding from the field's type. Records carry
 * no length of their own, so a reader has to know the exact layout, and any change to it alters
 * the format.
 */
#include "game/commands/command_journal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/world/state_hash.h"
#include "core/world/world.h"
#include "platform/atomic_file.h"
#include "save/save_stream.h"
#include "save/world_hash_hook.h"

namespace vyr::game {
namespace {

// Stands in the header right after the four-letter mark, the one place where a reader can tell one
// layout from another.
constexpr std::uint32_t kLogVersion = 1;
constexpr std::size_t kMaxPathLength = 511;

using core::SaveWriter;

void put_flag(SaveWriter& w, bool flag) { w.put_u8(flag ? 1 : 0); }

// The count is in bytes and no terminator follows: a two-letter name takes 4 + 2 bytes, an empty
// one just the 4 of its count.
void put_text(SaveWriter& w, const std::string& text) {
  w.put_u32(static_cast<std::uint32_t>(text.size()));
  w.put_bytes(text.data(), text.size());
}

// The Order as the log keeps it: its fields up to the set-up type, the
// payload as its byte count and bytes.
void put_order(SaveWriter& w, const core::Order& o) {
  // An order without payload takes 33 bytes: 27 up to block_y, 4 for the payload count and 2 for
  // the set-up fields. The count must come before the payload, since it alone tells where the
  // set-up fields begin.
  w.put_u8(o.kind);
  w.put_u16(o.flags);
  w.put_u16(o.target_x);
  w.put_u16(o.target_y);
  w.put_u8(o.target_sub_x);
  w.put_u8(o.target_sub_y);
  w.put_u32(o.target_tag);
  w.put_u32(o.target_entity);
  w.put_i32(o.amount);
  w.put_u8(o.men);
  w.put_u8(o.radius);
  w.put_i16(static_cast<std::int16_t>(o.block_x));
  w.put_i16(static_cast<std::int16_t>(o.block_y));
  w.put_u32(static_cast<std::uint32_t>(o.payload.bytes.size()));
  w.put_bytes(o.payload.bytes.data(), o.payload.bytes.size());
  w.put_u8(o.setup_class);
  w.put_u8(o.setup_type);
}

// Every field of every record in declared order: u32 and i32 as 4 bytes,
// i64 as 8, flags as one byte, strings with a u32 length.
template <class T>
void put_field(SaveWriter& w, const T& v) {
  // The named types are tested before the sizes, because a string or an Order could happen to have
  // a size that matches a number.
  if constexpr (std::is_same_v<T, bool>) {
    put_flag(w, v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    put_text(w, v);
  } else if constexpr (std::is_same_v<T, core::Order>) {
    put_order(w, v);
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    w.put_u8(v);
  } else if constexpr (sizeof(T) == 4) {
    // The cast keeps the bit pattern of a signed value, so -1 is stored as 0xFFFFFFFF and reads
    // back as -1 when taken as signed.
    w.put_u32(static_cast<std::uint32_t>(v));
  } else {
    // A field of another width, such as a 16-bit one, stops the build here until it gets a branch
    // of its own.
    static_assert(sizeof(T) == 8);
    w.put_u64(static_cast<std::uint64_t>(v));
  }
}

// The fold over the comma runs from left to right, so the order of the arguments is the order of
// the bytes.
template <class... Fields>
void put_fields(SaveWriter& w, const Fields&... fields) {
  (put_field(w, fields), ...);
}

// Adds no bytes; a command without arguments is fully described by the 11 bytes that write puts
// before the fields.
void put_args(SaveWriter&, const NoArgs&) {}
// The lists from here on are kept by hand: a field added to a record but not named in its overload
// compiles and is missing from the log.
void put_args(SaveWriter& w, const OrderArgs& a) { put_fields(w, a.gang, a.entity, a.order); }
void put_args(SaveWriter& w, const ArmedOrderArgs& a) { put_fields(w, a.gang, a.entity, a.order); }
void put_args(SaveWriter& w, const UnitArgs& a) { put_fields(w, a.gang, a.entity); }
void put_args(SaveWriter& w, const BookedOrderArgs& a) { put_fields(w, a.gang, a.plan_index); }
void put_args(SaveWriter& w, const MemberWageArgs& a) { put_fields(w, a.member, a.wage); }
void put_args(SaveWriter& w, const WageArgs& a) { put_fields(w, a.person, a.wage); }
void put_args(SaveWriter& w, const PromoteArgs& a) { put_fields(w, a.member, a.wage); }
void put_args(SaveWriter& w, const AssignArgs& a) { put_fields(w, a.member, a.lieutenant); }
void put_args(SaveWriter& w, const MemberArgs& a) { put_fields(w, a.member); }
void put_args(SaveWriter& w, const HireArgs& a) { put_fields(w, a.person); }
void put_args(SaveWriter& w, const PatrolAreaArgs& a) { put_fields(w, a.lieutenant_id, a.x0, a.y0, a.x1, a.y1); }
void put_args(SaveWriter& w, const HireIntoTeamArgs& a) { put_fields(w, a.person, a.lieutenant); }
void put_args(SaveWriter& w, const FireArgs& a) { put_fields(w, a.member); }
void put_args(SaveWriter& w, const KillMemberArgs& a) { put_fields(w, a.member); }
void put_args(SaveWriter& w, const GangArgs& a) { put_fields(w, a.gang); }
// The office takes a single byte, so this record is 4 + 1 + 4 = 9 bytes with no padding between
// the fields.
void put_args(SaveWriter& w, const BribeArgs& a) { put_fields(w, a.gang, a.office, a.target_id); }
void put_args(SaveWriter& w, const AccountantFlagArgs& a) { put_fields(w, a.gang, a.flag); }
void put_args(SaveWriter& w, const SnitchArgs& a) { put_fields(w, a.paying_gang, a.target_gang); }
void put_args(SaveWriter& w, const CaptiveActionArgs& a) { put_fields(w, a.slot, a.action, a.gang); }
void put_args(SaveWriter& w, const CaptivePageArgs& a) { put_fields(w, a.slot, a.step); }
void put_args(SaveWriter& w, const StanceArgs& a) { put_fields(w, a.gang, a.other_gang, a.stance); }
void put_args(SaveWriter& w, const CellArgs& a) { put_fields(w, a.x, a.y); }
void put_args(SaveWriter& w, const PremisesArgs& a) { put_fields(w, a.x, a.y, a.gang); }
void put_args(SaveWriter& w, const ArmouryBuyArgs& a) { put_fields(w, a.gang, a.item); }
// The price takes 8 bytes, which makes 16 for the record.
void put_args(SaveWriter& w, const EquipArgs& a) { put_fields(w, a.member, a.kind, a.price); }
void put_args(SaveWriter& w, const SpeedArgs& a) { put_fields(w, a.speed); }
void put_args(SaveWriter& w, const PauseArgs& a) { put_fields(w, a.paused); }
void put_args(SaveWriter& w, const ColourArgs& a) { put_fields(w, a.colour_slot); }
void put_args(SaveWriter& w, const OptionFlagArgs& a) { put_fields(w, a.flag_number); }
void put_args(SaveWriter& w, const SetupValueArgs& a) { put_fields(w, a.value); }
void put_args(SaveWriter& w, const NameArgs& a) { put_fields(w, a.name); }
void put_args(SaveWriter& w, const TeamNameArgs& a) { put_fields(w, a.lieutenant, a.name); }
void put_args(SaveWriter& w, const HofStampArgs& a) { put_fields(w, a.stamp); }
void put_args(SaveWriter& w, const WeekEndHaltArgs& a) { put_fields(w, a.on); }
void put_args(SaveWriter& w, const TreasuryArgs& a) { put_fields(w, a.gang, a.cash); }
void put_args(SaveWriter& w, const BusinessFlagArgs& a) { put_fields(w, a.x, a.y, a.on); }

}  // namespace

void CommandJournal::restart(std::uint64_t fingerprint) {
  records.clear();
  // clear alone keeps the old capacity; this asks for the memory of a long game to be given back.
  records.shrink_to_fit();
  current = {};
  // Kept for the header, so that the log names the state its first command applies to.
  start_fingerprint = fingerprint;
}

// The header is 24 bytes: mark 4, version 4, fingerprint 8, record count 8. One shutdown booking
// then adds 11 bytes and the 12 of its PremisesArgs, 47 in all. The journal itself is left as it
// was and can go on recording.
std::vector<std::uint8_t> CommandJournal::write() const {
  SaveWriter w;
  w.put_bytes("VYRL", 4);
  w.put_u32(kLogVersion);
  w.put_u64(start_fingerprint);
  w.put_u64(records.size());
  for (const JournalRecord& r : records) {
    w.put_u64(r.time);
    // Needed beside the argument index, because commands can share a record: a sale and a shutdown
    // both carry PremisesArgs.
    w.put_u16(static_cast<std::uint16_t>(r.cmd));
    // One byte is enough for the indices 0 to 36, and a reader needs it to choose the field
    // layout.
    w.put_u8(static_cast<std::uint8_t>(r.args.index()));
    std::visit([&w](const auto& args) { put_args(w, args); }, r.args);
  }
  // A member of a local is not moved on return by itself; without the move the whole buffer would
  // be copied.
  return std::move(w.bytes);
}

// Works in two steps: the save writer gives the hashes of the world's sections, and fingerprint_of
// reduces them to one number.
std::uint64_t save_fingerprint(const core::World& world) {
  // Through the save writer whether or not the world has its hasher: a
  // world without blocks would look like every other.
  return core::fingerprint_of(core::save_section_hashes(world, std::string()));
}

// An empty result means that there is no usable path, so the caller has to test for it before
// writing.
std::string cmd_log_path() {
  const char* value = std::getenv("VYR_CMD_LOG");
  // Must come before strlen, which may not be given a null pointer.
  if (value == nullptr) return {};
  const std::size_t length = std::strlen(value);
  // A path of 512 bytes or more is dropped whole rather than cut, since a shortened path would
  // name a different file.
  if (length == 0 || length > kMaxPathLength) return {};
  return std::string(value, length);
}

// A failure is a warning and a false return, not an exception, and the journal stays intact, so
// the write can be tried again.
bool write_command_log(const CommandJournal& journal, const std::string& path) {
  const std::vector<std::uint8_t> bytes = journal.write();
  std::string error;
  if (!platform::write_file_atomic(path, bytes, &error)) {
    std::fprintf(stderr, "[app] WARNING: command log not written to %s (%s)\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("[cmdlog] %zu command(s) -> %s\n", journal.records.size(), path.c_str());
  return true;
}

}  // namespace vyr::game
