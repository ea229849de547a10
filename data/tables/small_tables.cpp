/*
 * Two integer readers serve the tables: parse_int_stream is strict and fails on stray text, while
 * scan_ints picks out numbers and ignores the rest. The cart, character and hood loaders take
 * values off an IntStream in file order and must use them all up. They fill local rows and hand
 * them over only when everything has checked out. The hit and damage grids go through scan_ints,
 * and crime rows are split by line and tab. The loaders that start from a folder return nullopt on
 * failure and note parse failures in the report if one is given.
 */
#include "data/tables/small_tables.h"

#include "data/tables/text_table.h"

namespace vyr::data {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t leading_int(std::string_view text, bool skip_space) {
  std::size_t i = 0;
  if (skip_space) {
    while (i < text.size() && is_space(text[i])) ++i;
  }
  bool negative = false;
  // The sign is consumed even when no digit follows, which then gives 0.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
  std::uint32_t value = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

// ok is not set back to true, so a loader can take many values and test once at the end. The 0
// returned past the end is only a filler, so ok must be tested before a value is trusted as a
// count.
std::int32_t IntStream::take() {
  if (pos >= values.size()) {
    ok = false;
    return 0;
  }
  return values[pos++];
}

void IntStream::skip() {
  if (pos >= values.size()) {
    ok = false;
    return;
  }
  ++pos;
}

IntStream parse_int_stream(std::string_view text) {
  IntStream out;
  std::string copy(text);
  for (std::size_t i = 0; i < copy.size(); ++i) {
    // Comments are overwritten with spaces, so a number touching one still ends at white space:
    // "12#x" reads 12. A carriage return ends a comment here, while scan_ints waits for the line
    // feed.
    if (copy[i] != '#') continue;
    for (; i < copy.size() && copy[i] != '\n' && copy[i] != '\r'; ++i) copy[i] = ' ';
  }
  std::size_t i = 0;
  while (i < copy.size()) {
    if (is_space(copy[i])) {
      ++i;
      continue;
    }
    bool negative = false;
    if (copy[i] == '-') {
      negative = true;
      ++i;
    }
    // A '-' needs a digit right after it, and a '+' is refused.
    if (i >= copy.size() || !is_digit(copy[i])) {
      out.ok = false;
      return out;
    }
    std::uint32_t value = 0;
    for (; i < copy.size() && is_digit(copy[i]); ++i) value = value * 10u + static_cast<std::uint32_t>(copy[i] - '0');
    if (negative) value = 0u - value;
    out.values.push_back(static_cast<std::int32_t>(value));
    // The next character must be white space or the sign of the next number.
    if (i < copy.size() && !is_space(copy[i]) && copy[i] != '-') {
      // "12x" fails here with 12 already stored, so callers must look at ok and not just at
      // values. "3-4" passes as 3 and -4.
      out.ok = false;
      return out;
    }
  }
  return out;
}

std::vector<std::int32_t> scan_ints(std::string_view text) {
  std::vector<std::int32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '-' || is_digit(c)) {
      // The first character is taken without a further check, so a '-' without digits still adds a
      // 0 to the result. "1.5" gives 1 and 5.
      const std::size_t start = i++;
      while (i < text.size() && is_digit(text[i])) ++i;
      out.push_back(leading_int(text.substr(start, i - start), false));
      continue;
    }
    ++i;
  }
  return out;
}

CartTable load_cart(std::string_view text) {
  CartTable out;
  IntStream in = parse_int_stream(text);
  // As unsigned, a negative count becomes huge and fails the upper limit: -1 turns into
  // 4294967295.
  const std::uint32_t n = static_cast<std::uint32_t>(in.take());
  if (!in.ok || n < 1 || n > 64) return out;
  std::vector<CartType> types(n);
  for (auto& type : types) {
    // One value stands ahead of each type's four lists and is not stored.
    in.skip();
    for (auto& list : type.lists) {
      const std::uint32_t count = static_cast<std::uint32_t>(in.take());
      // ok is tested with the count because a failed take yields 0, which would otherwise pass for
      // an empty list.
      if (!in.ok || count > 32) return out;
      for (std::uint32_t e = 0; e < count && in.ok; ++e) {
        CartEntry entry;
        // An entry spans five values, of which the third is passed over. The casts keep the low 8
        // bits, so 300 is stored as 44.
        entry.a = static_cast<std::uint8_t>(in.take());
        entry.b = static_cast<std::uint8_t>(in.take());
        in.skip();
        entry.c = static_cast<std::uint8_t>(in.take());
        entry.d = static_cast<std::uint8_t>(in.take());
        list.push_back(entry);
      }
    }
  }
  // Leftover values fail the table as missing ones do, so a count that disagrees with the rows is
  // noticed.
  if (!in.ok || !in.at_end()) return out;
  out.types = std::move(types);
  out.ok = true;
  return out;
}

WeightedTable load_char_generation(std::string_view text) {
  WeightedTable out;
  IntStream in = parse_int_stream(text);
  const std::uint32_t n = static_cast<std::uint32_t>(in.take());
  if (!in.ok || n < 1 || n > 64) return out;
  std::vector<Archetype> rows(n);
  std::uint32_t total = 0;  // wraps like the 32-bit sum it is
  for (auto& row : rows) {
    row.weight = in.take();
    row.base0 = in.take();
    row.range0 = in.take();
    // The ten bases and ranges alternate in the text; with the three values before them a row
    // takes 23.
    for (int a = 0; a < 10; ++a) {
      row.base[a] = in.take();
      row.range[a] = in.take();
    }
    total += static_cast<std::uint32_t>(row.weight);
  }
  const auto total_weight = static_cast<std::int32_t>(total);
  // The sum is tested after wrapping and as a signed number, so a table whose weights add up to
  // zero or less is refused.
  if (!in.ok || !in.at_end() || total_weight < 1) return out;
  out.rows = std::move(rows);
  out.total_weight = total_weight;
  out.ok = true;
  return out;
}

HoodTable load_hoods(std::string_view text) {
  HoodTable out;
  IntStream in = parse_int_stream(text);
  const std::uint32_t n = static_cast<std::uint32_t>(in.take());
  if (!in.ok || n < 1 || n > 128) return out;
  std::vector<HoodRow> rows(n);
  for (auto& row : rows) {
    // Rows carry no length of their own: two hoods need the count and 42 values. Each value is cut
    // to its low 8 bits.
    for (auto& b : row) b = static_cast<std::uint8_t>(in.take());
  }
  if (!in.ok || !in.at_end()) return out;
  out.rows = std::move(rows);
  out.ok = true;
  return out;
}

std::int32_t IntGrid::at(int row, int col) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return 0;
  const auto& r = rows[static_cast<std::size_t>(row)];
  if (col < 0 || static_cast<std::size_t>(col) >= r.size()) return 0;
  return r[static_cast<std::size_t>(col)];
}

std::size_t IntGrid::column_count() const { return rows.empty() ? 0 : rows.front().size(); }

IntGridParse parse_int_grid(std::string_view text, std::size_t max_rows) {
  IntGridParse out;
  const std::vector<std::int32_t> v = scan_ints(text);
  if (v.empty()) return out;
  const std::uint32_t count = static_cast<std::uint32_t>(v[0]);
  if (count < 1 || count > max_rows) return out;
  std::size_t pos = 1;
  IntGrid grid;
  grid.rows.reserve(count);
  for (std::uint32_t r = 0; r < count; ++r) {
    // A missing length fails the grid, unlike missing values inside a row.
    if (pos >= v.size()) return out;
    const std::uint32_t length = static_cast<std::uint32_t>(v[pos++]);
    if (length < 1 || length > 512) return out;
    // Starting from zeros fills a row the text cuts short: "1 3 7" gives the single row 7, 0, 0.
    // Numbers after the last row are ignored.
    std::vector<std::int32_t> row(length, 0);
    for (std::uint32_t c = 0; c < length && pos < v.size(); ++c) row[c] = v[pos++];
    grid.rows.push_back(std::move(row));
  }
  out.grid = std::move(grid);
  out.ok = true;
  return out;
}

std::int32_t HitDamageTables::damage_at(int row, int col, int variant) const {
  if (row < 0 || static_cast<std::size_t>(row) >= damage.rows.size() || col < 0) return 0;
  const auto& r = damage.rows[static_cast<std::size_t>(row)];
  // Each column stands for eight neighbouring values. Column 2 with variant 9 reads index 17, as 9
  // & 7 is 1. The product is taken in 64 bits so that a large col cannot overflow.
  const std::int64_t index = static_cast<std::int64_t>(col) * 8 + (variant & 7);
  if (index >= static_cast<std::int64_t>(r.size())) return 0;
  return r[static_cast<std::size_t>(index)];
}

std::optional<std::vector<core::CrimeType>> load_crime_table(const std::string& data_folder,
                                                             LoadReport* report) {
  const auto text = load_data_text(data_folder, kCrimeTableId, "crime.txt", report);
  if (!text) return std::nullopt;
  std::vector<core::CrimeType> out;
  std::size_t start = 0;
  const std::string_view all(*text);
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> fields;
    std::size_t f = 0;
    while (f <= line.size()) {
      std::size_t tab = line.find('\t', f);
      if (tab == std::string_view::npos) tab = line.size();
      // Empty fields are dropped, so several tabs in a row act as one separator.
      if (tab > f) fields.push_back(line.substr(f, tab - f));
      f = tab + 1;
    }
    // Nine numbers and two texts are needed; further fields are ignored.
    if (fields.size() < 11) continue;
    bool numeric = true;
    // Only the first field decides whether this is a data row, which drops headings. The other
    // eight go through leading_int, where text reads as 0.
    for (char c : fields[0]) numeric = numeric && (c == '-' || c == ' ' || is_digit(c));
    if (!numeric) continue;
    core::CrimeType row;
    for (int k = 0; k < 9; ++k) row.values[k] = leading_int(fields[k], true);
    row.text1 = std::string(fields[9]);
    row.text2 = std::string(fields[10]);
    out.push_back(std::move(row));
  }
  if (out.empty()) {
    if (report) report->add("Data\\crime.txt", "Data\\crime.txt did not parse: no crime rows");
    return std::nullopt;
  }
  return out;
}

std::optional<HitDamageTables> load_hit_damage_tables(const std::string& data_folder, LoadReport* report) {
  // Both files are requested before either result is tested, so a failure of the first does not
  // keep the second from being tried.
  const auto hit = load_data_text(data_folder, kHitTableId, "Hit Table.txt", report);
  const auto damage = load_data_text(data_folder, kDamageTableId, "Damage Table.txt", report);
  if (!hit || !damage) return std::nullopt;
  IntGridParse h = parse_int_grid(*hit, 32);
  IntGridParse d = parse_int_grid(*damage, 32);
  if (!h.ok || !d.ok) {
    if (report) {
      report->add("Data\\Hit Table.txt",
                  "Data\\Hit Table.txt / Damage Table.txt did not parse: expected a row count, then per "
                  "row a length (1-512) and that many numbers");
    }
    return std::nullopt;
  }
  HitDamageTables out;
  out.hit = std::move(h.grid);
  out.damage = std::move(d.grid);
  out.ok = true;
  return out;
}

}  // namespace vyr::data
