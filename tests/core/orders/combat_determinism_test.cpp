/*
 * Plays one staged fight between two crews of four and folds the final world into a single hash,
 * so that whole runs can be compared by one number. Each call builds its own city and world, seeds
 * the generator and steps orders and movement together. The test repeats the fight inside one
 * process, then in two fresh child processes whose simulation logs and printed hashes must match.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/movement/movement_system.h"
#include "tests/core/orders/order_fixture.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;

struct FightOutcome {
  std::uint64_t hash = 0;
  std::size_t most_bouts = 0;
  std::size_t shots = 0;
  std::size_t downs = 0;
};

// An FNV-1a style step over whole 64-bit words: xor, then multiply with unsigned wrap-around. The
// result depends on call order, so moving or inserting a mixed field changes the hash.
void mix(std::uint64_t& h, std::uint64_t v) {
  h ^= v;
  h *= 1099511628211ull;
}

// Two crews meet on one block: a lieutenant and three men each, one of them
// with bare hands, one with a knife, one with a pistol.
FightOutcome fight_two_crews(std::uint32_t seed) {
  TestCity city(2, 2);
  city.streets(0, 0, 9, 9);
  OrderWorld w(city);
  w.world.rng->seed(seed);
  std::vector<std::size_t> heads;
  for (int g = 0; g < 2; ++g) {
    const std::uint16_t base = static_cast<std::uint16_t>(2 + 2 * g);
    // The leader is added first and his men directly after him, because the later kill orders
    // reach the third man as head + 3.
    const std::size_t head = w.add(g, 28, base, base);
    heads.push_back(head);
    for (int m = 0; m < 3; ++m) {
      const std::size_t i = w.add(g, 29, static_cast<std::uint16_t>(base + (m == 1)), static_cast<std::uint16_t>(base + (m == 2)));
      Entity& e = w.at(i);
      e.crew_leader_id = entity_id(head);
      e.stats[6] = static_cast<std::uint8_t>(100 + 20 * m);  // Fists
      e.stats[9] = 110;                                       // Knives
      if (m == 0) e.bare_hands = 1;
      if (m == 2) e.carried_item = 1;
    }
  }
  w.bind();
  OrderSystem& o = w.orders();
  o.combat_tables.hit.assign(7, std::vector<std::int32_t>(20, 60));
  o.combat_tables.damage.assign(7, std::vector<std::int32_t>(160, 3));
  o.character_types_loaded = 1;
  // Pushes 64 entries, sel running fastest, each with two transitions; the modulo keeps their
  // first field within 0 to 12. Move 5 with sel 2 gives 7 and 17 % 13 = 4.
  for (int move = 0; move < 16; ++move) {
    for (int sel = 0; sel < 4; ++sel) {
      o.bout_transitions.push_back({BoutTransition{static_cast<std::uint8_t>((move + sel) % 13), 4, 1, 3},
                                    BoutTransition{static_cast<std::uint8_t>((move * 3 + sel) % 13), 6, 0, 0}});
    }
  }
  for (int g = 0; g < 2; ++g) {
    Order assault = OrderWorld::order(order_kind::kAssault);
    assault.target_entity = entity_id(heads[1 - g]);
    o.push_order(heads[g], assault);
  }
  FightOutcome out;
  for (int t = 0; t < 1500; ++t) {
    if (t == 300) {  // the pistols come out later
      for (int g = 0; g < 2; ++g) {
        Order kill = OrderWorld::order(order_kind::kKillPerson);
        kill.target_entity = entity_id(heads[1 - g] + 3);
        o.push_order(heads[g] + 3, kill);
      }
    }
    w.update();
    w.world.movement.tick(w.world.entities, w.world.rng.get(), 1);
    out.most_bouts = std::max(out.most_bouts, o.bouts.records.size());
    // Sampled after every tick; asking for ticks == 0 keeps a long stay in this state from being
    // counted again as its ticks grow.
    for (const BoutRecord& r : o.bouts.records) out.downs += r.state == 9 && r.entry == 1 && r.ticks == 0;
  }
  out.shots = o.shot_records.size();
  std::uint64_t h = 1469598103934665603ull;
  for (const Entity& e : w.world.entities.entities) {
    for (std::uint64_t v : {std::uint64_t{e.x}, std::uint64_t{e.y}, std::uint64_t{e.sub_x}, std::uint64_t{e.sub_y},
                            std::uint64_t{e.alive}, std::uint64_t{e.body_state}, std::uint64_t{e.facing},
                            std::uint64_t{e.character_kind}, std::uint64_t{e.frame}, std::uint64_t{e.fall_kind}}) {
      mix(h, v);
    }
  }
  for (const BoutRecord& r : o.bouts.records) {
    mix(h, static_cast<std::uint64_t>(r.person) << 32 | r.opponent);
    mix(h, static_cast<std::uint64_t>(r.flags) << 16 | r.state << 8 | r.move);
  }
  // Kind and phase share one word: kind 20 in phase 4 gives 1284. A slot without an order still
  // mixes in 255.
  for (const OrderSlot& s : o.slots) mix(h, s.current ? s.current->kind * 64u + s.current->phase() : 255u);
  // One more draw exposes the generator's position, so runs that used a different number of draws
  // part here even if the bodies ended alike.
  mix(h, w.world.rng->next());
  out.hash = h;
  return out;
}

int crews_fight_body() {
  const FightOutcome f = fight_two_crews(20260);
  std::printf("%016llx\n", static_cast<unsigned long long>(f.hash));
  return 0;
}
const test::FreshChild kCrewsFight("crews_fight", &crews_fight_body);

TEST(CombatDeterminism, TwoCrewsFightingGiveOneLogAndHashFromOneSeed) {
  const FightOutcome a = fight_two_crews(20260);
  EXPECT_GE(a.most_bouts, 4u);  // the crews were paired off
  EXPECT_GT(a.shots, 0u);       // and the pistols fired
  EXPECT_GT(a.downs, 0u);       // and somebody was knocked down
  EXPECT_EQ(fight_two_crews(20260).hash, a.hash);
  EXPECT_NE(fight_two_crews(777).hash, a.hash);

  test::TempDir dir;
  std::string logs[2], hashes[2];
  for (int run = 0; run < 2; ++run) {
    const std::filesystem::path file = dir.path() / ("sim" + std::to_string(run) + ".log");
    const test::ProcessResult r = test::run_fresh("crews_fight", dir.path(), {{"VYR_SIM_LOG_FILE", file.string()}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    logs[run] = text.str();
    hashes[run] = r.out;
  }
  // Two logs that were never written would read as empty strings and compare equal, so the first
  // must hold text.
  EXPECT_FALSE(logs[0].empty());
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace vyr::core
