// Two runs of the default city from one seed, with crimes filed and the
// courts at work for four weeks, end with the same world, register, docket
// and counters.
#include <gtest/gtest.h>

#include "core/world/fnv.h"
#include "core/world/state_hash.h"
#include "save/world_hash_hook.h"
#include "tests/core/law/justice_city.h"

namespace vyr::core {
namespace {

template <typename T>
std::uint64_t mix(std::uint64_t h, const T& v) {
  return fnv1a_bytes(&v, sizeof v, h);
}

std::uint64_t mix_ids(std::uint64_t h, const std::vector<std::uint32_t>& ids) {
  h = mix(h, ids.size());
  return ids.empty() ? h : fnv1a_bytes(ids.data(), ids.size() * sizeof ids[0], h);
}

std::uint64_t justice_digest(const JusticeSystem& j) {
  std::uint64_t h = kFnvBasis;
  for (const CrimeCase& c : j.cases) {
    for (const std::int64_t v : {std::int64_t{c.id}, std::int64_t{c.kind}, std::int64_t{c.stage},
                                 std::int64_t{c.jurisdiction}, std::int64_t{c.evidence}, std::int64_t{c.weeks_left},
                                 std::int64_t{c.suspect_gang}, std::int64_t{c.strength}, std::int64_t{c.judge},
                                 std::int64_t{c.attorney}, std::int64_t{c.freshness}}) {
      h = mix(h, v);
    }
    h = mix_ids(mix_ids(mix_ids(h, c.suspects), c.witnesses), c.jury);
  }
  for (const DocketEntry& d : j.docket) {
    h = mix(mix(mix(mix(h, d.state), d.countdown), d.verdict), d.case_serial);
  }
  for (const CustodyNote& n : j.custody) h = mix(mix(h, n.person), n.case_serial);
  h = mix_ids(h, j.fbi_prisoners);
  h = mix(mix(mix(h, j.next_case_serial), j.filed_this_week), j.witnessed_this_week);
  for (int g = 0; g < 4; ++g) {
    h = mix(mix(mix(mix(h, j.justice_counter[g]), j.tax_suspicion[g]), j.pending_charges[g].value),
            j.pending_charges[g].kind);
  }
  return h;
}

struct JusticeRun {
  std::uint64_t world = 0;
  std::uint64_t justice = 0;
  std::int64_t convictions = 0;
  std::size_t cases = 0;
};

JusticeRun four_weeks() {
  test::JusticeCity jc(300);
  World& w = *jc.city.world;
  install_section_hasher(w);
  // What the police deployment will do: every other case investigated.
  for (std::size_t k = 0; k < w.justice.cases.size(); k += 2) {
    w.justice.start_investigation(w.justice.cases[k].id, static_cast<std::int32_t>(k % 256));
  }
  for (int week = 0; week < 4; ++week) {
    w.run_ticks(300);
    // The rollover's two justice steps; the rest of it has tests of its own.
    w.run_weekly_justice();
    w.justice.weekly_tax_suspicion(w.gangs, w.economy_week.gang_lanes, w.entities, w.setup.opponents());
  }
  return {state_fingerprint(w), justice_digest(w.justice), static_cast<std::int64_t>(w.week_stats.total_convictions),
          w.justice.cases.size()};
}

TEST(JusticeDeterminism, FourWeeksOfOneSeedAgree) {
  const JusticeRun a = four_weeks();
  const JusticeRun b = four_weeks();
  EXPECT_EQ(a.world, b.world);
  EXPECT_EQ(a.justice, b.justice);
  EXPECT_EQ(a.convictions, b.convictions);
  EXPECT_GT(a.cases, 0u);
}

}  // namespace
}  // namespace vyr::core
