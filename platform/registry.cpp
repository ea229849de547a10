/*
 * Answers registry queries from the text files of a Wine prefix. A lookup finds the prefix, loads
 * the whole hive file and scans it line by line for the key's section, turning each value line
 * into a typed value with narrow data. Nothing is cached, so every lookup reads its file again and
 * sees its current content. String expansion builds its variable table from such lookups, while
 * path mapping needs only the prefix folder.
 */
#include "platform/registry.h"

#include "core/text/utf8.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>

#include "platform/file_read.h"
#include "platform/known_folder.h"

namespace vyr::platform {

namespace {

constexpr std::uint64_t kMaxHiveBytes = 256ull << 20;

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool istarts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

using core::append_utf8;

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(const std::vector<std::uint16_t>& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra ++i then steps over the low half.
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    append_utf8(out, u);
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads an escaped string of the hive file from text[pos] up to the
// unescaped `delim`; pos ends after the delimiter. False when it never ends.
bool parse_escaped(std::string_view text, std::size_t& pos, char delim, std::vector<std::uint16_t>& out) {
  while (pos < text.size()) {
    const char c = text[pos++];
    if (c == delim) return true;
    if (c != '\\') {
      // The files are ASCII; any other byte is taken as UTF-8 passed through.
      out.push_back(static_cast<std::uint8_t>(c));
      continue;
    }
    // A backslash as the last character escapes nothing, and the delimiter can no longer come.
    if (pos >= text.size()) return false;
    const char e = text[pos++];
    switch (e) {
      case 'a': out.push_back('\a'); break;
      case 'b': out.push_back('\b'); break;
      case 'e': out.push_back(0x1B); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'v': out.push_back('\v'); break;
      case 'x': {
        std::uint32_t v = 0;
        int n = 0;
        // Takes at most four digits, so the value fits one UTF-16 unit: \x00e9 gives 0xE9 and a
        // fifth digit is ordinary text. With no digit at all, the letter x itself is kept.
        while (n < 4 && pos < text.size() && hex_digit(text[pos]) >= 0) {
          v = v * 16 + static_cast<std::uint32_t>(hex_digit(text[pos++]));
          ++n;
        }
        out.push_back(n ? static_cast<std::uint16_t>(v) : 'x');
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          std::uint32_t v = static_cast<std::uint32_t>(e - '0');
          // Up to three octal digits, the first already in v: \101 gives 1, 8, 65, which is 'A'.
          for (int n = 1; n < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++n) {
            v = v * 8 + static_cast<std::uint32_t>(text[pos++] - '0');
          }
          out.push_back(static_cast<std::uint16_t>(v));
        } else {
          out.push_back(static_cast<std::uint8_t>(e));
        }
    }
  }
  return false;
}

// Comma-separated hex bytes ("01,ab,ff"); false on anything else.
bool parse_hex_bytes(std::string_view text, std::vector<std::uint8_t>& out) {
  std::size_t pos = 0;
  // Blanks around a byte are skipped and a comma after the last byte is accepted. Empty text
  // succeeds with no bytes, so an empty binary value is still a value.
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= text.size()) break;
    const int hi = hex_digit(text[pos]);
    // Each byte needs two digits; a lone one at the end gets -1 here and fails the whole list.
    const int lo = pos + 1 < text.size() ? hex_digit(text[pos + 1]) : -1;
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    pos += 2;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos < text.size()) {
      if (text[pos] != ',') return false;
      ++pos;
    }
  }
  return true;
}

bool is_string_type(std::uint32_t type) {
  return type == kRegString || type == kRegExpandString || type == kRegMultiString;
}

// Adds the terminating NUL, and for a multi-string the second NUL that ends the list: the units a,
// 0, b become a, 0, b, 0, 0. An empty multi-string becomes two NULs.
std::vector<std::uint8_t> narrow_string_data(const std::vector<std::uint16_t>& units, std::uint32_t type) {
  std::string s = utf16_to_utf8(units);
  std::vector<std::uint8_t> data(s.begin(), s.end());
  data.push_back(0);
  if (type == kRegMultiString && (data.size() < 2 || data[data.size() - 2] != 0)) data.push_back(0);
  return data;
}

// One value line (after joining continuations): "name"=data or @=data.
std::optional<RegistryValue> parse_value_line(std::string_view line) {
  RegistryValue v;
  std::size_t pos = 0;
  if (line.empty()) return std::nullopt;
  if (line[0] == '@') {
    // The name stays empty for '@', which marks the key's default value.
    pos = 1;
  } else if (line[0] == '"') {
    pos = 1;
    std::vector<std::uint16_t> name;
    if (!parse_escaped(line, pos, '"', name)) return std::nullopt;
    v.name = utf16_to_utf8(name);
  } else {
    return std::nullopt;
  }
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  std::string_view data = line.substr(pos + 1);
  // A plain quoted value is a string of type 1. Anything after its closing quote is ignored.
  if (!data.empty() && data[0] == '"') {
    std::size_t p = 1;
    std::vector<std::uint16_t> units;
    if (!parse_escaped(data, p, '"', units)) return std::nullopt;
    v.type = kRegString;
    v.data = narrow_string_data(units, v.type);
    return v;
  }
  if (data.starts_with("str(")) {
    // For str(2):"%windir%" close is 5, so the type is the text between offsets 4 and 5, read as
    // hex, and the string starts at close + 3, just past the opening quote.
    const std::size_t close = data.find("):\"");
    if (close == std::string_view::npos) return std::nullopt;
    v.type = static_cast<std::uint32_t>(std::strtoul(std::string(data.substr(4, close - 4)).c_str(), nullptr, 16));
    std::size_t p = close + 3;
    std::vector<std::uint16_t> units;
    if (!parse_escaped(data, p, '"', units)) return std::nullopt;
    v.data = narrow_string_data(units, v.type);
    return v;
  }
  if (data.starts_with("dword:")) {
    const std::string_view digits = data.substr(6);
    // Eight hex digits are the most that fit 32 bits, so n cannot overflow below.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t n = 0;
    for (char c : digits) {
      const int d = hex_digit(c);
      if (d < 0) return std::nullopt;
      n = n * 16 + static_cast<std::uint32_t>(d);
    }
    v.type = kRegDword;
    // Lowest byte first: dword:00000102 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    return v;
  }
  if (data.starts_with("hex")) {
    std::size_t colon = data.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    v.type = kRegBinary;
    if (data.size() > 3 && data[3] == '(') {
      // The substring still holds the closing parenthesis, where strtoul stops: hex(b): gives type
      // 11. Without parentheses the type stays binary.
      v.type = static_cast<std::uint32_t>(std::strtoul(std::string(data.substr(4, colon - 4)).c_str(), nullptr, 16));
    }
    std::vector<std::uint8_t> raw;
    if (!parse_hex_bytes(data.substr(colon + 1), raw)) return std::nullopt;
    if (is_string_type(v.type)) {
      // Stored as UTF-16LE; give it back as a narrow string.
      std::vector<std::uint16_t> units;
      // Joins byte pairs, low byte first, so 41 00 becomes 0x0041; an odd last byte is dropped.
      for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        units.push_back(static_cast<std::uint16_t>(raw[i] | (raw[i + 1] << 8)));
      }
      while (!units.empty() && units.back() == 0) units.pop_back();
      // The trailing NULs were stripped above, so the terminators are added afresh and never
      // doubled. NULs between the parts of a multi-string remain.
      v.data = narrow_string_data(units, v.type);
    } else {
      v.data = std::move(raw);
    }
    return v;
  }
  return std::nullopt;
}

std::optional<std::string> read_hive_text(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form makes a missing file an absent hive instead of an exception.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxHiveBytes) return std::nullopt;
  const auto bytes = read_whole_file(file);
  // Checked again because the file may have grown since its size was asked.
  if (!bytes || bytes->size() > kMaxHiveBytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Only the machine hive asks the parser for the 32-bit view; the user's hive is searched under the
// path as given.
std::optional<std::vector<RegistryValue>> read_key(RegistryHive hive, std::string_view key_path) {
  const auto prefix = wine_prefix();
  if (!prefix) return std::nullopt;
  const bool machine = hive == RegistryHive::LocalMachine;
  const auto text = read_hive_text(*prefix / (machine ? "system.reg" : "user.reg"));
  if (!text) return std::nullopt;
  return parse_registry_key(*text, key_path, machine);
}

// Finds the first string-typed value of that name, in any letter case; a value of another type is
// passed over. The text is cut at its first NUL, so a multi-string yields only its first part.
std::optional<std::string> string_value(const std::optional<std::vector<RegistryValue>>& values,
                                        std::string_view name) {
  if (!values) return std::nullopt;
  for (const auto& v : *values) {
    if (!iequals(v.name, name) || !is_string_type(v.type)) continue;
    std::string s(v.data.begin(), v.data.end());
    const auto nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
  }
  return std::nullopt;
}

// Replaces references in one pass from left to right; inserted text is not scanned again. The keys
// of vars must be in lower case, because the name is folded before the search. A '%' without a
// partner ends the loop and the rest is copied as it is.
std::string expand_with(std::string_view text, const std::map<std::string, std::string>& vars) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('%', pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    std::string key;
    for (char c : text.substr(open + 1, close - open - 1)) key += fold(c);
    const auto it = vars.find(key);
    if (it != vars.end() && close > open + 1) {
      out += it->second;
      pos = close + 1;
    } else {
      // An unknown name stays, and its closing '%' may open the next one.
      out.append(text.substr(open, close - open));
      // Going on at the closing '%' lets it open a name: in "%a%windir%" with a unknown, "%a" is
      // copied and "%windir%" is then replaced. pos still moves forward, since close lies beyond
      // open.
      pos = close;
    }
  }
  out.append(text.substr(pos));
  return out;
}

void add_vars(std::map<std::string, std::string>& vars, const std::optional<std::vector<RegistryValue>>& values) {
  if (!values) return;
  for (const auto& v : *values) {
    if (!is_string_type(v.type)) continue;
    std::string s(v.data.begin(), v.data.end());
    const auto nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    // Expanded with the variables gathered so far, before its own entry is replaced. A user's Path
    // of "%Path%;X" thus extends the machine's Path, but a reference to a value later in the file
    // stays unexpanded.
    if (v.type == kRegExpandString) s = expand_with(s, vars);
    std::string key;
    for (char c : v.name) key += fold(c);
    // A later value overwrites an earlier one, so the order of the add_vars calls decides which
    // source wins.
    vars[key] = s;
  }
}

}  // namespace

std::optional<std::filesystem::path> wine_prefix() {
  std::filesystem::path prefix;
  const char* env = std::getenv("WINEPREFIX");
  // An empty WINEPREFIX counts as unset.
  if (env && *env) {
    prefix = env;
  } else {
    const auto home = home_folder();
    if (!home) return std::nullopt;
    prefix = *home / ".wine";
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(prefix, ec)) return std::nullopt;
  return prefix;
}

// Scans for one section and stops at the header after it. The 32-bit redirection waits for the
// first key header, because the "#arch=" line that decides it comes before the keys.
std::optional<std::vector<RegistryValue>> parse_registry_key(std::string_view text, std::string_view key_path,
                                                             bool machine_hive) {
  std::size_t pos = 0;
  auto next_line = [&](std::string_view& line) {
    // Setting pos to end + 1 puts it past the text after an unterminated last line, which is still
    // returned once before this test ends the scan.
    if (pos >= text.size()) return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    return true;
  };
  std::string_view line;
  // Text without this signature is not taken for a hive, so the key counts as absent.
  if (!next_line(line) || !line.starts_with("WINE REGISTRY Version")) return std::nullopt;

  std::string wanted(key_path);
  while (!wanted.empty() && wanted.back() == '\\') wanted.pop_back();
  while (!wanted.empty() && wanted.front() == '\\') wanted.erase(0, 1);
  bool win64 = false;
  bool resolved = false;
  bool in_key = false;
  bool found = false;
  std::vector<RegistryValue> values;
  while (next_line(line)) {
    if (!resolved && line.starts_with("#arch=")) {
      win64 = line.substr(6) == "win64";
      continue;
    }
    if (!line.empty() && line[0] == '[') {
      if (!resolved) {
        resolved = true;
        if (machine_hive && win64 && (iequals(wanted, "Software") || istarts_with(wanted, "Software\\")) &&
            !istarts_with(wanted, "Software\\Wow6432Node")) {
          // "Software" is 8 characters, so the rest keeps its leading backslash: "Software\Foo"
          // becomes "Software\Wow6432Node\Foo". A path already below that node is left alone, or
          // it would be redirected twice.
          wanted = "Software\\Wow6432Node" + wanted.substr(8);
        }
      }
      if (found) break;  // the key's section is over
      std::size_t p = 1;
      std::vector<std::uint16_t> units;
      // The name is unescaped before comparing, because the file doubles its backslashes while
      // key_path has single ones. Text after the ']' is ignored.
      in_key = parse_escaped(line, p, ']', units) && iequals(utf16_to_utf8(units), wanted);
      found = in_key;
      continue;
    }
    if (!in_key) continue;
    std::string joined(line);
    // The test order matters: next_line consumes a line only when the current one ends in a
    // backslash. "hex:01,\" followed by "  02" joins to "hex:01,02".
    while (!joined.empty() && joined.back() == '\\' && next_line(line)) {
      joined.pop_back();
      std::size_t s = 0;
      while (s < line.size() && (line[s] == ' ' || line[s] == '\t')) ++s;
      joined.append(line.substr(s));
    }
    // Blank lines, comment lines and values that do not parse are dropped without failing the key.
    if (auto v = parse_value_line(joined)) values.push_back(std::move(*v));
  }
  if (!found) return std::nullopt;
  // A key that exists without values gives an empty list, distinct from the nothing of an absent
  // key.
  return values;
}

std::optional<std::vector<RegistryValue>> read_registry_key(RegistryHive hive, std::string_view key_path) {
  return read_key(hive, key_path);
}

std::string expand_registry_string(std::string_view text) {
  // Text without a '%' needs no variables, which saves reading the hive files.
  if (text.find('%') == std::string_view::npos) return std::string(text);
  std::map<std::string, std::string> vars;
  // Fixed values go in first, then the machine's environment, then the user's, so each may
  // override and refer to those before it. Names are in lower case as expand_with expects.
  vars["systemdrive"] = "C:";
  vars["systemroot"] = "C:\\windows";
  vars["windir"] = "C:\\windows";
  const auto cv = read_key(RegistryHive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion");
  // Used when the value, its key or the whole prefix is missing.
  vars["programfiles"] = string_value(cv, "ProgramFilesDir").value_or("C:\\Program Files");
  vars["commonprogramfiles"] = string_value(cv, "CommonFilesDir").value_or("C:\\Program Files\\Common Files");
  add_vars(vars, read_key(RegistryHive::LocalMachine, "System\\CurrentControlSet\\Control\\Session Manager\\Environment"));
  add_vars(vars, read_key(RegistryHive::CurrentUser, "Environment"));
  return expand_with(text, vars);
}

std::filesystem::path map_windows_path(std::string_view text) {
  std::string rest(text);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  // Letter, colon and anything after count as a drive path, so "C:Games" maps to the same place as
  // "C:\Games".
  const bool drive = rest.size() >= 2 && rest[1] == ':' && fold(rest[0]) >= 'a' && fold(rest[0]) <= 'z';
  if (!drive) return rest;
  const auto prefix = wine_prefix();
  if (!prefix) return rest;
  const std::string letter(1, fold(rest[0]));
  // Leading slashes are removed next, because appending an absolute path with / would discard
  // base. "C:\Games\X" leaves "Games/X" and maps to dosdevices/c:/Games/X.
  std::string tail = rest.substr(2);
  while (!tail.empty() && tail.front() == '/') tail.erase(0, 1);
  std::error_code ec;
  std::filesystem::path base = *prefix / "dosdevices" / (letter + ":");
  if (!std::filesystem::exists(base, ec)) {
    // Only drive C has a known folder to fall back on; other drives need their link.
    if (letter != "c") return rest;
    base = *prefix / "drive_c";
  }
  return tail.empty() ? base : base / tail;
}

}  // namespace vyr::platform
