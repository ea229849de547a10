// The hive-file parser of the registry stand-in on damaged input.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "tests/support/fuzz_driver.h"
#include "tests/support/platform/wine_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool machine : {true, false}) {
    if (const auto values = vyr::platform::parse_registry_key(text, "Software\\Fernwick\\Ostrevane", machine)) {
      for (const auto& v : *values) {
        // Raw high bytes become two UTF-8 bytes each; anything beyond a few times
        // the input would mean runaway growth.
        if (v.data.size() > 4 * size + 64) __builtin_trap();
      }
    }
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  const std::string text = vyr::test::WineHiveWriter(true)
                               .key("Software\\Wow6432Node\\Fernwick\\Ostrevane")
                               .string("PATH", "C:\\Games\\Ost \"x\"")
                               .dword("N", 7)
                               .expand_string("E", "%ProgramFiles%\\x")
                               .hex("B", 3, std::vector<std::uint8_t>(40, 1))
                               .hex("W", 1, {'a', 0, 'b', 0})
                               .text();
  return {std::vector<std::uint8_t>(text.begin(), text.end())};
}
