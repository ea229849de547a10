/*
 * Sends one lieutenant of the player's gang walking through the default city and checks the
 * telegrams that his order produces. The same run is used twice: once in this process, where the
 * filed telegrams are compared field by field, and once in a fresh child process with the
 * simulation log switched on. The child prints the lines it expects, and the parent looks for them
 * in the log file the child wrote. An empty sender in the run's result means that no man or no
 * target cell was found.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/news/news_text.h"
#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "synth/temp_dir.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::core {
namespace {

constexpr int kTickLimit = 3000;

struct GoToRun {
  std::string sender;             // as his telegrams must name him
  std::vector<Telegram> filed;  // his order telegrams, in filing order
};

// The streets of the city named, so that places read as phrases.
void name_streets(CellMap& map) {
  // One more name than there are blocks each way, since streets bound the blocks on both sides: 4
  // blocks need names 0 to 4.
  map.column_street_names.clear();
  map.row_street_names.clear();
  for (std::uint32_t i = 0; i <= map.blocks_w; ++i) map.column_street_names.push_back("AVENUE " + std::to_string(i));
  for (std::uint32_t i = 0; i <= map.blocks_h; ++i) map.row_street_names.push_back("STREET " + std::to_string(i));
}

// A lieutenant of the player's gang (gang 0) is sent a few cells along a
// walkable street; the ticks run until he reports the order done.
GoToRun send_lieutenant(World& w) {
  GoToRun run;
  name_streets(*w.map);
  // The entity count stands for "none found", and the loop stops as soon as it is replaced by a
  // real index.
  std::size_t who = w.entities.size();
  for (std::size_t i = 0; i < w.entities.size() && who == w.entities.size(); ++i) {
    const Entity& e = w.entities.entities[i];
    if (e.gang == 0 && e.subtype == 28 && e.alive != 0 && w.orders.current_order(i) == nullptr) who = i;
  }
  if (who == w.entities.size()) return run;
  const Entity& man = w.entities.entities[who];
  Order go;
  go.kind = order_kind::kGoTo;
  bool found = false;
  // Tries the nearest distance first, 4 to 11 cells, in four directions. Only the target cell is
  // tested, not the way to it, and the lower bounds are checked before the lookup so no negative
  // coordinate reaches it.
  for (int d = 4; d < 12 && !found; ++d) {
    for (const auto& [dx, dy] : {std::pair{d, 0}, std::pair{-d, 0}, std::pair{0, d}, std::pair{0, -d}}) {
      const int x = man.x + dx;
      const int y = man.y + dy;
      if (x > 0 && y >= 0 && w.movement.cell_walkable(x, y)) {
        go.target_x = static_cast<std::uint16_t>(x);
        go.target_y = static_cast<std::uint16_t>(y);
        found = true;
        break;
      }
    }
  }
  if (!found) return run;
  const PersonNames names = w.news_name_parts(entity_id(who));
  // The sender is set only once a man and a target exist, so the caller can tell a failed search
  // from a run that filed nothing.
  run.sender = labelled_person_name("Lieutenant", names.first, names.last);
  w.orders.push_order(who, go);
  for (int t = 0; t < kTickLimit; ++t) {
    w.run_sim_tick(1);
    // Emptying the pending list after every tick means each telegram is looked at once.
    for (const Telegram& tg : std::exchange(w.inbox.pending, {})) {
      // Kinds 8 to 11 concern orders; lower ones, such as an alarm from the same man, are left
      // out.
      if (tg.sender == run.sender && tg.kind >= 8) run.filed.push_back(tg);
    }
    // Kind 11 reports completion. A failed order, kind 8, does not end the loop, which then runs
    // to the tick limit.
    if (!run.filed.empty() && run.filed.back().kind == 11) break;
  }
  return run;
}

TEST(TelegramCity, ALieutenantReportsHisGoToOrderFromTheStreet) {
  test::DefaultCity city = test::make_default_city();
  World& w = *city.world;
  ASSERT_NE(w.gangs[0].human, 0);
  const GoToRun run = send_lieutenant(w);
  ASSERT_FALSE(run.sender.empty()) << "no free lieutenant with a street to walk";
  EXPECT_EQ(run.sender.rfind("Lieutenant \"", 0), 0u) << run.sender;
  // Must stop the test here, as the lines below index both entries.
  ASSERT_EQ(run.filed.size(), 2u);
  EXPECT_EQ(run.filed[0].kind, 10);
  EXPECT_EQ(run.filed[0].message, "I'm about to start the Go to order.");
  EXPECT_EQ(run.filed[1].kind, 11);
  EXPECT_EQ(run.filed[1].message, "I've completed the Go to order.");
  EXPECT_LT(run.filed[0].id, run.filed[1].id);
  for (const Telegram& t : run.filed) {
    const Cell* at = w.map->cell_at(static_cast<std::uint32_t>(t.x), static_cast<std::uint32_t>(t.y));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->kind, 0);
    EXPECT_EQ(t.location, w.describe_place(t.x, t.y, false));
    EXPECT_NE(t.location.find("AVENUE "), std::string::npos) << t.location;
    EXPECT_EQ(t.week, static_cast<std::int32_t>(w.week));
  }
  EXPECT_NE(run.filed[0].location, run.filed[1].location);  // he walked on
}

// With the simulation log on, each telegram filed writes its line; the
// child prints the two lines expected of the lieutenant.
int go_to_lines_body() {
  test::DefaultCity city = test::make_default_city();
  const GoToRun run = send_lieutenant(*city.world);
  // A distinct exit code makes the parent's exit check fail before any line is compared.
  if (run.filed.size() != 2) return 3;
  for (const Telegram& t : run.filed) {
    std::printf("[sim] telegram: type %u from '%s' at (%d,%d) - %s\n", static_cast<unsigned>(t.kind),
                t.sender.c_str(), t.x, t.y, t.message.c_str());
  }
  return 0;
}
// The name is the key by which the parent asks for this body, so it must match the string given to
// run_fresh.
const test::FreshChild kGoToLines("telegram_go_to_lines", &go_to_lines_body);

TEST(TelegramCity, TheSimulationLogCarriesEachTelegram) {
  test::TempDir dir;
  const std::filesystem::path file = dir.path() / "sim.log";
  const test::ProcessResult r =
      test::run_fresh("telegram_go_to_lines", dir.path(), {{"VYR_SIM_LOG_FILE", file.string()}});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::vector<std::string> expected;
  // Takes only lines closed by a newline; the prefix test then drops whatever else the child
  // printed.
  for (std::size_t at = 0, next; (next = r.out.find('\n', at)) != std::string::npos; at = next + 1) {
    const std::string line = r.out.substr(at, next - at);
    if (line.rfind("[sim] telegram: ", 0) == 0) expected.push_back(line);
  }
  ASSERT_EQ(expected.size(), 2u) << r.out;
  EXPECT_NE(expected[0].find("I'm about to start the Go to order."), std::string::npos);
  std::ifstream in(file);
  std::vector<std::string> telegram_lines;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("[sim] telegram: ", 0) == 0) telegram_lines.push_back(line);
  }
  std::size_t found = 0;
  for (const std::string& line : telegram_lines) {
    // Matches the expected lines in order but not necessarily side by side, so telegrams from
    // other senders may lie between them. Swapped lines would leave the count at 1.
    if (found < expected.size() && line == expected[found]) ++found;
  }
  EXPECT_EQ(found, 2u) << "in " << telegram_lines.size() << " telegram lines";
}

}  // namespace
}  // namespace vyr::core
