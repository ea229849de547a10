/*
 * Builds, ranks and stores Hall of Fame rows without keeping state: each function works only on
 * the table, row or bytes passed in. A table comes from the default text through
 * parse_default_table or from a file image through from_disk, and goes back to bytes through
 * to_disk. For a game's own row, outcome_bonus gives the bonus that compute_score adds, and
 * insert_score then places the row by that score. Placement stops at the first row that is not
 * higher, so the table must already be in descending score order.
 */
#include "game/frontend/hall_of_fame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace vyr::game {
namespace {

using Row = HallOfFame::Row;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Lines split at every CR and LF, remarks from '#' cut, blanks trimmed,
// empty lines dropped.
std::vector<std::string_view> significant_lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    line = trim(line.substr(0, line.find('#')));
    if (!line.empty()) out.push_back(line);
    start = end + 1;
  }
  return out;
}

// A whole decimal integer with an optional sign, clamped to 32 bits.
std::optional<std::int32_t> parse_integer(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  if (i == token.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return std::nullopt;
    // Capping at 2^32 on every step keeps the next multiplication inside 64 bits however long the
    // digit run is, yet still lies outside the 32-bit range: 99999999999 ends as 2147483647 and
    // its negative as -2147483648.
    magnitude = std::min<std::int64_t>(magnitude * 10 + (token[i] - '0'), std::int64_t{1} << 32);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Exactly `count` integers separated by blanks.
std::optional<std::vector<std::int32_t>> number_line(std::string_view line, std::size_t count) {
  std::vector<std::int32_t> values;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    std::size_t end = i;
    while (end < line.size() && !is_blank(line[end])) ++end;
    if (end == i) break;
    const auto value = parse_integer(line.substr(i, end - i));
    if (!value) return std::nullopt;
    values.push_back(*value);
    i = end;
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // Overflow needs two operands of the same sign, so the sign of b alone tells which limit was
  // passed.
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return sum;
}

// The count of the ascending thresholds that are at most the measure.
template <typename Threshold>
int bracket(std::int64_t measure, Threshold threshold) {
  // Gives 0..20, one point for each threshold reached, and stops at the first one above the
  // measure, so the thresholds must ascend. The bound of 20 also keeps the index inside
  // kTerritoryThresholds.
  int n = 0;
  while (n < 20 && threshold(n) <= measure) ++n;
  return n;
}

constexpr std::array<std::int64_t, 20> kTerritoryThresholds = {10,  17,  30,  50,  76,  109, 148,  194,  246,  305,
                                                               370, 442, 520, 605, 696, 794, 898, 1009, 1126, 1250};

std::int64_t triangle(int k) { return std::int64_t{k} * (k + 1) / 2; }

std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Rows with the same value count as the same game in insert_score, which treats 0 as no identity.
std::int32_t identity(const Row& row) { return row.game_id != 0 ? row.game_id : row.leader_tag; }

// Field offsets of one 104-byte record.
constexpr std::size_t kScoreAt = 0, kBlocksAt = 4, kMenAt = 8, kWealthAt = 12, kKillsAt = 16;
constexpr std::size_t kFirstNameAt = 20, kLastNameAt = 34, kNicknameAt = 48, kNameField = 14;
constexpr std::size_t kGenderAt = 64, kEthnicAt = 65, kClassAt = 72, kFaceAt = 76, kTagAt = 80, kGameIdAt = 96,
                      kDefaultAt = 100;

void put_i32(std::uint8_t* at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t get_i32(const std::uint8_t* at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= std::uint32_t{at[i]} << (8 * i);
  return static_cast<std::int32_t>(u);
}

// Copies at most 13 bytes and writes no terminator: the field must already be zeroed, as to_disk
// does, for the name to end in a zero byte.
void put_name(std::uint8_t* at, const std::string& name) {
  std::memcpy(at, name.data(), std::min(name.size(), kNameField - 1));
}

std::string get_name(const std::uint8_t* at) {
  const auto* end = std::find(at, at + kNameField, std::uint8_t{0});
  return std::string(at, end);
}

}  // namespace

// Bits 0..5 hold head, 6..7 hair, 8..10 eyes, 11 nose and 12..14 mouth. Head 5, hair 2, eyes 3,
// nose 1 and mouth 4 give 5 + 128 + 768 + 2048 + 16384 + 32768 = 52101.
std::int32_t HallOfFame::pack_face(int head, int hair, int eyes, int nose, int mouth) {
  return static_cast<std::int32_t>((head & 63) | (hair & 3) << 6 | (eyes & 7) << 8 | (nose & 1) << 11 |
                                   (mouth & 7) << 12 | 1 << 15);
}

bool HallOfFame::all_default(const Table& table) {
  return !table.empty() && std::all_of(table.begin(), table.end(), [](const Row& row) { return row.is_default; });
}

// Expects a count line, then five lines for each leader: first name, last name, nickname, five
// figures, seven looks. The rows keep the order of the text and are not sorted here.
std::optional<HallOfFame::Table> HallOfFame::parse_default_table(std::string_view text) {
  const std::vector<std::string_view> lines = significant_lines(text);
  if (lines.empty()) return std::nullopt;
  const auto count = number_line(lines[0], 1);
  if (!count || (*count)[0] <= 0) return std::nullopt;
  const auto wanted = static_cast<std::size_t>((*count)[0]);
  Table rows;
  std::size_t cursor = 1;
  // A count above eleven is accepted and the surplus ignored; a smaller one ends the loop early
  // and is refused below.
  while (rows.size() < wanted && rows.size() < kMaxRows) {
    // cursor starts at 1 with at least one line present and advances only after this test, so the
    // unsigned difference cannot wrap.
    if (lines.size() - cursor < 5) return std::nullopt;
    Row row;
    row.first_name = std::string(lines[cursor]);
    row.last_name = std::string(lines[cursor + 1]);
    row.nickname = std::string(lines[cursor + 2]);
    const auto figures = number_line(lines[cursor + 3], 5);
    const auto looks = number_line(lines[cursor + 4], 7);
    if (!figures || !looks) return std::nullopt;
    cursor += 5;
    row.score = (*figures)[0];
    row.blocks = (*figures)[1];
    row.men = (*figures)[2];
    row.wealth = (*figures)[3];
    row.kills = (*figures)[4];
    row.gender = static_cast<std::uint8_t>((*looks)[0]);
    row.ethnic_group = static_cast<std::uint8_t>((*looks)[1]);
    row.face = pack_face((*looks)[2], (*looks)[3], (*looks)[4], (*looks)[5], (*looks)[6]);
    row.person_class = 30;
    row.leader_tag = static_cast<std::int32_t>(rows.size());
    row.game_id = 0;
    row.is_default = true;
    rows.push_back(std::move(row));
  }
  if (rows.size() < kMaxRows) return std::nullopt;
  return rows;
}

// Turns four measures into 0..20 points each, at most 80 together, and adds the bonus, so a score
// of 100 takes full points and a bonus of 20. Names, looks and is_default stay as the caller set
// them.
void HallOfFame::compute_score(Row& row, const ui::WorldFacts::GangStats& stats, int bonus, std::int32_t leader_tag,
                               std::int32_t game_id) {
  // Current and peak values are added before the bracket: 5 blocks now and a peak of 12 make 17,
  // which reaches the thresholds 10 and 17 for 2 points.
  const int territory = bracket(saturating_add(stats.blocks, stats.peak_blocks),
                                [](int k) { return kTerritoryThresholds[static_cast<std::size_t>(k)]; });
  // Thresholds run 10, 11, 13, 16 up to 200, so a sum of 12 gives 2 points.
  const int men = bracket(saturating_add(stats.men, stats.peak_men), [](int k) { return 10 + triangle(k); });
  const int wealth =
      bracket(saturating_add(stats.wealth, stats.peak_wealth), [](int k) { return 10000 * (1 + triangle(k)); });
  const int crime = bracket(stats.crime, [](int k) { return 2000 + 200 * triangle(k); });
  const int sum = std::clamp(territory + men + wealth + crime, 0, 100);
  // Clamped again because the bonus can be negative: a sum of 3 with -5 gives 0, not -2.
  row.score = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{sum} + bonus, 0, 100));
  row.blocks = clamp32(stats.blocks);
  row.men = clamp32(stats.men);
  row.wealth = clamp32(stats.wealth);
  row.kills = stats.kills;
  row.leader_tag = leader_tag;
  row.game_id = game_id;
}

int HallOfFame::outcome_bonus(int outcome, int game_type) {
  switch (outcome) {
    case 2:
    case 5:
    case 6:
    case 7:
      return 20;
    case 3:
      return 10;
    default:
      break;
  }
  if (outcome >= 8 && outcome <= 15) return game_type == 0 ? -5 : 0;
  return 0;
}

// Placing a row first removes an older non-default row of the same game, even one with a higher
// score. A row that does not qualify leaves the table untouched, older row included.
int HallOfFame::insert_score(Table& table, const Row& row) {
  const std::int32_t id = identity(row);
  const auto own_older = [id](const Row& r) { return !r.is_default && id != 0 && identity(r) == id; };
  // The game's own older row does not count as beaten: if it holds 5 and all others 10 or more, a
  // new score of 7 is refused. An empty table refuses every row.
  const bool qualifies = std::any_of(table.begin(), table.end(),
                                     [&](const Row& r) { return r.score <= row.score && !own_older(r); });
  if (!qualifies) return -1;
  if (id != 0) {
    const auto older = std::find_if(table.begin(), table.end(), own_older);
    if (older != table.end()) table.erase(older);
  }
  // The comparison puts the newcomer above rows of equal score. The search must follow the erase,
  // which shifts the slots and invalidates iterators; the row that qualified is still there to be
  // found.
  const auto at = std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.score <= row.score; });
  const auto slot = static_cast<std::size_t>(at - table.begin());
  if (slot >= kMaxRows) return -1;
  table.insert(at, row);
  if (table.size() > kMaxRows) table.resize(kMaxRows);
  return static_cast<int>(slot);
}

std::vector<std::uint8_t> HallOfFame::to_disk(const Table& table) {
  std::vector<std::uint8_t> image(kImageSize, 0);
  for (std::size_t i = 0; i < table.size() && i < kMaxRows; ++i) {
    const Row& row = table[i];
    std::uint8_t* r = image.data() + i * kRecordSize;
    put_i32(r + kScoreAt, row.score);
    put_i32(r + kBlocksAt, row.blocks);
    put_i32(r + kMenAt, row.men);
    put_i32(r + kWealthAt, row.wealth);
    put_i32(r + kKillsAt, row.kills);
    put_name(r + kFirstNameAt, row.first_name);
    put_name(r + kLastNameAt, row.last_name);
    put_name(r + kNicknameAt, row.nickname);
    r[kGenderAt] = row.gender;
    r[kEthnicAt] = row.ethnic_group;
    r[kClassAt] = row.person_class;
    put_i32(r + kFaceAt, row.face);
    put_i32(r + kTagAt, row.leader_tag);
    put_i32(r + kGameIdAt, row.game_id);
    put_i32(r + kDefaultAt, row.is_default ? 1 : 0);
  }
  return image;
}

HallOfFame::Table HallOfFame::from_disk(const std::vector<std::uint8_t>& bytes) {
  Table rows;
  // at grows only after a full record was found, so the subtraction cannot wrap. A trailing
  // partial record is ignored, and a short file yields fewer than eleven rows.
  for (std::size_t at = 0; bytes.size() - at >= kRecordSize && rows.size() < kMaxRows; at += kRecordSize) {
    const std::uint8_t* r = bytes.data() + at;
    Row row;
    row.score = get_i32(r + kScoreAt);
    row.blocks = get_i32(r + kBlocksAt);
    row.men = get_i32(r + kMenAt);
    row.wealth = get_i32(r + kWealthAt);
    row.kills = get_i32(r + kKillsAt);
    row.first_name = get_name(r + kFirstNameAt);
    row.last_name = get_name(r + kLastNameAt);
    row.nickname = get_name(r + kNicknameAt);
    row.gender = r[kGenderAt];
    row.ethnic_group = r[kEthnicAt];
    row.person_class = r[kClassAt];
    row.face = get_i32(r + kFaceAt);
    row.leader_tag = get_i32(r + kTagAt);
    row.game_id = get_i32(r + kGameIdAt);
    row.is_default = get_i32(r + kDefaultAt) != 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vyr::game
