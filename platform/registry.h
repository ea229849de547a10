#pragma once
// Read-only stand-in for the Windows registry: the values a Linux player's
// Wine prefix keeps in its "system.reg" (the machine hive) and "user.reg"
// (the user's hive). The prefix is $WINEPREFIX, else ~/.wine; without a
// prefix every key is absent. Lookups see the registry as a 32-bit program
// does: in a 64-bit prefix the machine hive's "Software" subtree is the
// "Software\Wow6432Node" one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::platform {

enum class RegistryHive { LocalMachine, CurrentUser };

// Value types, numbered as the registry numbers them.
inline constexpr std::uint32_t kRegString = 1;
inline constexpr std::uint32_t kRegExpandString = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiString = 7;
inline constexpr std::uint32_t kRegQword = 11;

struct RegistryValue {
  std::string name;  // UTF-8; empty for the key's default value
  std::uint32_t type = 0;
  // As a narrow query returns it: string kinds in UTF-8 with their
  // terminating NUL, numbers little-endian, other kinds as stored.
  std::vector<std::uint8_t> data;
};

// The Wine prefix folder, or nothing when it is not an existing folder.
std::optional<std::filesystem::path> wine_prefix();

// Every value of one key (path below the hive, '\'-separated, any letter
// case), in file order; nothing when the hive file or the key is absent.
std::optional<std::vector<RegistryValue>> read_registry_key(RegistryHive hive, std::string_view key_path);

// %NAME% references replaced from the prefix's environment (the machine's and
// the user's Environment keys, and the system folders); unknown names stay.
std::string expand_registry_string(std::string_view text);

// A Windows path ("C:\Games\X") as a path of this system inside the prefix:
// the drive's "dosdevices" link when it exists, "drive_c" for drive C.
// Text that is not a drive path, or no prefix, comes back with '\' turned '/'.
std::filesystem::path map_windows_path(std::string_view text);

// Parses the text of one hive file; exposed for the stand-in's own tests.
std::optional<std::vector<RegistryValue>> parse_registry_key(std::string_view file_text, std::string_view key_path,
                                                             bool machine_hive);

}  // namespace vyr::platform
