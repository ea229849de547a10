/*
 * Answers questions about a save from its leading bytes, without building a world. The path
 * overloads load at most kHeaderLimit bytes and hand them to the span overloads, which clamp to
 * the same limit, so both see the same header. Each parser starts with open_header and then reads
 * fields strictly in stream order, since a skipped or extra read would shift everything after it.
 * Verification is the exception: it needs the whole file, because the checksum covers the rest of
 * the stream.
 */
#include "save/save_peek.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "save/save_file.h"
#include "save/save_stream.h"

namespace vyr::core {
namespace {

// Every header field lies within this many bytes of the start (texts are at
// most 255 bytes each).
constexpr std::size_t kHeaderLimit = 4096;

// Reads magic and version; false unless both are valid.
bool open_header(SaveReader& r, std::uint32_t& version) {
  char magic[4] = {};
  r.bytes(magic, 4);
  if (!r.ok() || !std::equal(magic, magic + 4, kSaveMagic)) return false;
  version = r.u32();
  // Version 0 and versions newer than this build fail here, so the callers' version tests only see
  // 1 to kSaveFormatVersion.
  return r.ok() && version >= 1 && version <= kSaveFormatVersion;
}

// A version below 1 is never "older", so a summary without a valid version does not pass for an
// old save.
bool older_than(const SaveSummary& s, std::int32_t v) { return s.version >= 1 && s.version < v; }

}  // namespace

bool peek_save_header(const std::string& path, std::string* name, std::uint32_t* week, std::uint32_t* blocks_wide,
                      std::uint32_t* blocks_high) {
  std::vector<std::uint8_t> bytes;
  if (!read_save_prefix(path, kHeaderLimit, bytes)) return false;
  return peek_save_header(std::span<const std::uint8_t>(bytes), name, week, blocks_wide, blocks_high);
}

// Null outputs are skipped, and nothing is written until every read succeeded, so a failure leaves
// the caller's variables untouched. Before version 5 the dimensions come back as 0.
bool peek_save_header(std::span<const std::uint8_t> bytes, std::string* name, std::uint32_t* week,
                      std::uint32_t* blocks_wide, std::uint32_t* blocks_high) {
  SaveReader r(bytes.data(), std::min(bytes.size(), kHeaderLimit));
  std::uint32_t version = 0;
  if (!open_header(r, version)) return false;
  if (version >= kSaveChecksumVersion) r.u32();
  std::string saved_name = r.str8();
  const std::uint32_t saved_week = r.u32();
  std::uint32_t bw = 0;
  std::uint32_t bh = 0;
  // Read only on request: a header cut off after the week still yields name and week to a caller
  // that wants no dimensions.
  if ((blocks_wide != nullptr || blocks_high != nullptr) && version >= 5) {
    r.u64();
    r.u8();
    bw = r.u32();
    bh = r.u32();
  }
  if (!r.ok()) return false;
  if (name != nullptr) *name = std::move(saved_name);
  if (week != nullptr) *week = saved_week;
  if (blocks_wide != nullptr) *blocks_wide = bw;
  if (blocks_high != nullptr) *blocks_high = bh;
  return true;
}

bool read_save_summary(const std::string& path, SaveSummary& s) {
  s = SaveSummary{};
  std::vector<std::uint8_t> bytes;
  if (!read_save_prefix(path, kHeaderLimit, bytes)) return false;
  return read_save_summary(std::span<const std::uint8_t>(bytes), s);
}

// Later versions append groups of fields. Each group is read into locals and stored only after its
// check, so on false the summary may still hold the version and the earlier complete groups.
bool read_save_summary(std::span<const std::uint8_t> bytes, SaveSummary& s) {
  s = SaveSummary{};
  SaveReader r(bytes.data(), std::min(bytes.size(), kHeaderLimit));
  std::uint32_t version = 0;
  if (!open_header(r, version)) return false;
  s.version = static_cast<std::int32_t>(version);
  // Success with only the version set; has_identity stays at its default.
  if (version < 24) return true;

  r.u32();    // checksum
  r.str8();   // save name
  r.u32();    // week
  r.u64();    // tick count
  r.u8();     // outcome
  for (int i = 0; i < 5; ++i) r.u32();  // map size, cell count, week position and length
  std::string gang = r.str8();
  std::array<std::uint8_t, 4> cars{};
  r.bytes(cars.data(), cars.size());
  if (!r.ok()) return false;
  s.has_identity = true;
  s.player_gang_name = std::move(gang);
  s.garage_cars = cars;

  if (version >= 62) {
    const std::uint16_t percent = r.u16();
    const std::uint8_t opponents = r.u8();
    const std::uint8_t band = r.u8();
    const std::uint32_t cash = r.u32();
    const std::uint8_t crew = r.u8();
    if (!r.ok()) return false;
    s.has_setup = true;
    s.economy_percent = percent;
    s.opponents_level = opponents;
    s.economy_band = band;
    s.starting_cash = static_cast<std::int32_t>(cash);
    s.starting_crew = crew;
  }
  if (version >= 88) {
    std::string first = r.str8();
    std::string nick = r.str8();
    std::string last = r.str8();
    const std::uint8_t sex = r.u8();
    const std::uint8_t appearance = r.u8();
    if (!r.ok()) return false;
    s.leader_first_name = std::move(first);
    s.leader_nickname = std::move(nick);
    s.leader_last_name = std::move(last);
    s.leader_sex_flag = sex != 0;
    s.leader_appearance = appearance;
  }
  return true;
}

bool verify_save_file(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!read_save_file(path, bytes)) return false;
  return verify_save_bytes(bytes);
}

// Streams older than kSaveChecksumVersion pass on magic and version alone.
bool verify_save_bytes(std::span<const std::uint8_t> bytes) {
  SaveReader r(bytes.data(), bytes.size());
  std::uint32_t version = 0;
  if (!open_header(r, version)) return false;
  if (version < kSaveChecksumVersion) return true;
  const std::uint32_t stored = r.u32();
  if (!r.ok()) return false;
  // The hash starts after magic, version and checksum, 4 bytes each, so at byte 12, and runs to
  // the end.
  return stored == fnv1a32(bytes.data() + r.position(), bytes.size() - r.position());
}

bool save_older_than_v80(const SaveSummary& s) { return older_than(s, 80); }
bool save_older_than_v88(const SaveSummary& s) { return older_than(s, 88); }
bool save_older_than_v91(const SaveSummary& s) { return older_than(s, 91); }
bool save_older_than_v93(const SaveSummary& s) { return older_than(s, 93); }
bool save_older_than_v105(const SaveSummary& s) { return older_than(s, 105); }
bool save_older_than_v108(const SaveSummary& s) { return older_than(s, 108); }
bool save_older_than_v139(const SaveSummary& s) { return older_than(s, 139); }

std::string sanitize_save_name(const std::string& text) {
  constexpr std::string_view kUnsafe = "\"*/:<>?\\|";
  std::string out = text;
  for (char& ch : out) {
    // Where char is signed, bytes from 128 up would be negative and count as below 32; the cast
    // keeps UTF-8 letters. "a/b:c" becomes "a_b_c".
    const auto u = static_cast<unsigned char>(ch);
    if (u < 32 || kUnsafe.find(ch) != std::string_view::npos) ch = '_';
  }
  return out;
}

}  // namespace vyr::core
