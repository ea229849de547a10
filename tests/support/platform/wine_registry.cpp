/*
 * Builds a hive's text in memory by appending to one string, and touches the disk only in
 * write_into(). The constructor lays down the header, key() opens a section, and values belong to
 * the key opened last, so key() has to come before them. The typed value writers begin with
 * value_name(), which leaves the line open after the equals sign for them to finish.
 */
#include "tests/support/platform/wine_registry.h"

#include <cstdio>
#include <fstream>

namespace vyr::test {

std::string wine_escape(std::string_view text, char delim) {
  std::string out;
  char buf[16];
  // Taken as unsigned because a negative char would be sign-extended when printed: byte 0xe9 has
  // to come out as \x00e9, not as \xffffffe9.
  for (unsigned char c : text) {
    if (c == '\\' || c == static_cast<unsigned char>(delim)) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c >= 127) {
      // Bytes above ASCII are taken as single code units (Latin-1 range).
      std::snprintf(buf, sizeof buf, "\\x%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

WineHiveWriter::WineHiveWriter(bool machine, bool win64) : machine_(machine) {
  text_ = "WINE REGISTRY Version 2\n";
  text_ += machine ? ";; All keys relative to \\\\Machine\n" : ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n";
  if (win64) text_ += "\n#arch=win64\n";
}

WineHiveWriter& WineHiveWriter::key(std::string_view path) {
  // The closing bracket is the delimiter here, so a path a]b is written as a\]b and does not end
  // the section name early.
  text_ += "\n[" + wine_escape(path, ']') + "] 1700000000\n#time=1d9f00000000000\n";
  return *this;
}

void WineHiveWriter::value_name(std::string_view name) {
  if (name.empty()) {
    text_ += "@=";
  } else {
    text_ += "\"" + wine_escape(name, '"') + "\"=";
  }
}

WineHiveWriter& WineHiveWriter::string(std::string_view name, std::string_view value) {
  value_name(name);
  text_ += "\"" + wine_escape(value, '"') + "\"\n";
  return *this;
}

WineHiveWriter& WineHiveWriter::expand_string(std::string_view name, std::string_view value) {
  value_name(name);
  text_ += "str(2):\"" + wine_escape(value, '"') + "\"\n";
  return *this;
}

WineHiveWriter& WineHiveWriter::dword(std::string_view name, std::uint32_t value) {
  value_name(name);
  char buf[16];
  std::snprintf(buf, sizeof buf, "dword:%08x\n", value);
  text_ += buf;
  return *this;
}

WineHiveWriter& WineHiveWriter::hex(std::string_view name, std::uint32_t type, const std::vector<std::uint8_t>& bytes) {
  value_name(name);
  char buf[16];
  if (type == 3) {
    text_ += "hex:";
  } else {
    std::snprintf(buf, sizeof buf, "hex(%x):", type);
    text_ += buf;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    text_ += buf;
    // Commas go between bytes only: 24 bytes stay on one line, and a 25th starts a continuation
    // line.
    if (i + 1 < bytes.size()) {
      text_ += ',';
      // Long data wraps as the files do: a trailing backslash, then blanks.
      if (i % 24 == 23) text_ += "\\\n  ";
    }
  }
  text_ += "\n";
  return *this;
}

WineHiveWriter& WineHiveWriter::raw_line(std::string_view line) {
  text_.append(line).append("\n");
  return *this;
}

void WineHiveWriter::write_into(const std::filesystem::path& prefix) const {
  std::filesystem::create_directories(prefix);
  // An existing hive of that name is overwritten; binary mode keeps the line feeds as they are.
  std::ofstream out(prefix / (machine_ ? "system.reg" : "user.reg"), std::ios::binary);
  out << text_;
}

}  // namespace vyr::test
