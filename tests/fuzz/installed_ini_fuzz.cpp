// Arbitrary text as "installed.ini": the GameRoot reading never crashes, a
// value it gives is never empty, and the folder maps without fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_root.h"
#include "platform/registry.h"
#include "tests/support/fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto root = vyr::game::parse_game_root_line(std::string_view(reinterpret_cast<const char*>(data), size));
  if (root) {
    const std::string text = root->string();
    if (text.empty()) std::abort();
    (void)vyr::platform::map_windows_path(text);
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  const std::string texts[] = {
      "GameRoot=D:\\Games\\Old\\\r\n",
      "\xEF\xBB\xBF# installed copy\n[Paths]\n; GameRoot=/no\n  gameroot = \"C:\\Program Files\\Old\" \n",
      "Other=1\nGameRoot=\nGameRoot=/later\n",
  };
  std::vector<std::vector<std::uint8_t>> seeds;
  for (const std::string& t : texts) seeds.emplace_back(t.begin(), t.end());
  return seeds;
}
