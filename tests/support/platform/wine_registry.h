#pragma once
// Writes hive files in the text form a Wine prefix keeps them in
// ("system.reg" for the machine, "user.reg" for the user), for the registry
// stand-in's tests and for installs registered under Wine.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::test {

class WineHiveWriter {
 public:
  // win64 adds the "#arch=win64" line, which moves the machine hive's
  // 32-bit software keys under Software\Wow6432Node.
  explicit WineHiveWriter(bool machine, bool win64 = true);

  WineHiveWriter& key(std::string_view path);
  WineHiveWriter& string(std::string_view name, std::string_view value);
  WineHiveWriter& expand_string(std::string_view name, std::string_view value);
  WineHiveWriter& dword(std::string_view name, std::uint32_t value);
  // hex(type): bytes as stored; type 3 is written as plain "hex:".
  WineHiveWriter& hex(std::string_view name, std::uint32_t type, const std::vector<std::uint8_t>& bytes);
  WineHiveWriter& raw_line(std::string_view line);

  std::string text() const { return text_; }
  // Writes text() as <prefix>/system.reg or <prefix>/user.reg.
  void write_into(const std::filesystem::path& prefix) const;

 private:
  void value_name(std::string_view name);
  bool machine_;
  std::string text_;
};

// Escapes text the way hive files do (backslash, the delimiter, control and
// non-ASCII characters).
std::string wine_escape(std::string_view text, char delim);

}  // namespace vyr::test
