// Arbitrary text through every parser of the text tables, and as a scrambled
// table whose key must be recovered: no crash, no hang, and a recovered key
// always turns the bytes back into text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/tables/action_table.h"
#include "data/tables/business_types.h"
#include "data/tables/constants.h"
#include "data/tables/economic_model.h"
#include "data/tables/line_grammar.h"
#include "data/tables/scenario_list.h"
#include "data/tables/small_tables.h"
#include "data/tables/xtx.h"
#include "tests/support/fuzz_driver.h"
#include "synth/tables/text_writer.h"

// Runs one input through the table code twice over, first as text for the parsers and then as raw
// bytes for key recovery. Most results are dropped, since a parser passes by returning; only the
// number of constants and the recovered text are checked. The seeds are valid tables, a scrambled
// copy of one and a few short texts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  using namespace vyr::data;
  load_cart(text);
  load_char_generation(text).pick(size * 2654435761u);
  load_hoods(text);
  parse_int_grid(text, 32);
  // The size picks the indices, from -3 to 16 and from -3 to 56, so negative ones are tried too:
  // 25 bytes give lookup(2, 22).
  load_action_table(text).lookup(static_cast<int>(size % 20) - 3, static_cast<int>(size % 60) - 3);
  load_scenario_list(text);
  load_tutorial_script(text);
  load_business_table(text);
  explain_business_table(text);
  parse_number_rows(text, 8);
  explain_number_rows(text, 8);
  parse_market_share(text);
  parse_land_value_reductions(text);
  parse_illegal_economics(text);
  explain_illegal_economics(text);
  if (parse_constants(text).values.size() > kMaxConstants) std::abort();

  const std::vector<std::uint8_t> bytes(data, data + size);
  if (const auto key = recover_xtx_key(bytes)) {
    std::size_t text_bytes = 0;
    for (auto b : descramble_xtx(bytes, *key)) text_bytes += is_table_text_byte(b);
    // At least 98 bytes in 100 must be table text, reckoned in whole numbers: of 50 bytes, 49 pass
    // (4900 against 4900) and 48 abort.
    if (text_bytes * 100 < size * 98) std::abort();
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  std::vector<std::vector<std::uint8_t>> seeds;
  const auto tables = vyr::test::valid_data_tables();
  for (const auto& [name, text] : tables.files) seeds.emplace_back(text.begin(), text.end());
  // Gives the recovery branch a table that really was scrambled with a key.
  seeds.push_back(vyr::test::scramble_xtx(tables.files.at("economics.txt"), vyr::test::key_from_seed(5)));
  const std::string list = "2 Harbour [The docks~are yours] harbour.dat Town [x] t.dat";
  seeds.emplace_back(list.begin(), list.end());
  const std::string script = "2\ta.bmp\ta.wav\r\n# c\r\nb.bmp\t\tb.wav";
  seeds.emplace_back(script.begin(), script.end());
  const std::string actions = vyr::test::action_table_text(663);
  seeds.emplace_back(actions.begin(), actions.end());
  return seeds;
}
