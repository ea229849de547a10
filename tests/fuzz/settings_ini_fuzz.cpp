// Arbitrary text as "settings.ini": every entry read is one the store would
// accept, and what a save writes reads back as the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "tests/support/fuzz_driver.h"

// Reads the input into one store and checks the entries it kept, then writes them out as text and
// reads that into a second store, which must hold the same entries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vyr::game::Settings;
  Settings store("");
  store.load_text(std::string_view(reinterpret_cast<const char*>(data), size));
  for (std::size_t i = 0; i < store.entries.size(); ++i) {
    const auto& [key, value] = store.entries[i];
    if (!Settings::valid_key(key) || !Settings::valid_value(value)) std::abort();
    // Comparing only with earlier entries tests each pair of keys once; a repeated key must not
    // leave two entries.
    for (std::size_t j = 0; j < i; ++j) {
      if (store.entries[j].first == key) std::abort();
    }
  }
  Settings again("");
  again.load_text(store.file_text());
  if (again.entries != store.entries) std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  const std::string texts[] = {
      "# Marrowdale settings (original registry value names,\n# HKLM\\SOFTWARE\\Fernwick\\Ostrevane)\n"
      "SP_SOUND=1\nDEFAULT_SCREENRES=800\nMIXER_SFX_VOLUME=200\nUpdateCheckUrl=https://example.invalid/x?a=b\n",
      "\xEF\xBB\xBF" "A=1\r\nB = two words \r\n  # note = x\n;c=2\n ;d=3\nK=\n=novalue\nnoequals\n",
      std::string("NUL=n\0l\nCR=a\rb\n", 15),
  };
  std::vector<std::vector<std::uint8_t>> seeds;
  // Copying by iterators keeps the zero byte inside the third text, whose explicit length of 15 is
  // 8 bytes through the first newline plus 7 after it.
  for (const std::string& t : texts) seeds.emplace_back(t.begin(), t.end());
  return seeds;
}
