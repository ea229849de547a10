/*
 * Prepares one crowded week in the constructor and replays the newspaper's part of the rollover on
 * it as often as asked. The constructor keeps the week's deaths, arrests and verdicts in lists of
 * its own, and rollover puts them back before each run. Other world state, such as spent
 * milestones, carries over from run to run.
 */
#pragma once
// The default city with 200 dead this week, 500 crime cases (bombings,
// killings and fires among them, in the news, with arrests and verdicts) and
// a race for mayor running, for the newspaper's benchmarks.
#include <cstdint>
#include <vector>

#include "core/world/world.h"
#include "tests/core/law/justice_city.h"

namespace vyr::test {

struct NewsCity {
  JusticeCity jc{0};
  // Refers into jc, which must therefore be declared, and so built, first.
  core::World& w = *jc.city.world;
  std::vector<core::DeathEntry> deaths;
  std::vector<core::WeekArrest> arrests;
  std::vector<core::JusticeEvent> events;

  NewsCity() {
    std::vector<std::uint32_t> civilians;
    for (std::size_t i = 0; i < w.entities.size(); ++i) {
      const core::Entity& e = w.entities.entities[i];
      if (e.category == core::kCategoryPerson && e.gang < 0 && e.alive != 0) civilians.push_back(core::entity_id(i));
    }
    // The causes run 0, 1, 2 in turn.
    for (std::size_t k = 0; k < 200 && k < civilians.size(); ++k) {
      w.entities.set_alive(*w.entities.find(civilians[k]), 0);
      w.week_stats.add_dead_once(civilians[k], static_cast<std::uint8_t>(k % 3));
    }
    static constexpr int kKinds[] = {25, 26, 28, 37, 41, 5};
    for (int k = 0; k < 500; ++k) {
      const auto& gang = jc.city.members[static_cast<std::size_t>(k) % jc.city.members.size()];
      // An index into the entities, while the victim below is an id. The culprit moves on one
      // member every four cases.
      const std::size_t culprit = gang[(static_cast<std::size_t>(k) / 4) % gang.size()];
      const core::Entity& p = w.entities.entities[culprit];
      const std::uint32_t victim = civilians[static_cast<std::size_t>(k) % civilians.size()];
      const std::uint32_t serial =
          w.justice.file_crime(kKinds[k % 6], w.entities, culprit, victim, p.x, p.y, w.city_map(), w.rng.get());
      // Serial 0 means no case was filed, so nothing may refer to it.
      if (serial == 0) continue;
      if (k % 2 == 0) arrests.push_back({core::entity_id(culprit), serial});
      // Verdicts range from 1 to 3: k = 0, 5, 10 give 1, 3, 2.
      if (k % 5 == 0) events.push_back({core::JusticeEvent::kVerdict, 0, 0, static_cast<std::uint8_t>(1 + k % 3), serial, 0});
    }
    w.begin_election_race(false);
    for (int g = 0; g < 4; ++g) w.enter_election(g);
    deaths = w.week_stats.deaths;
  }

  // The steps as the rollover runs them, each week's lists given anew.
  void rollover() {
    w.week_stats.deaths = deaths;
    w.justice.week_arrests = arrests;
    w.justice.week_events = events;
    w.write_weekly_newspaper();
    // Must run before the deaths are cleared.
    w.news_obituaries();
    w.week_stats.deaths.clear();
    core::NewsDigest::update_week(w.news_digest, w);
    w.news_week_stories();
    if (!w.news_stories[1].present() && w.paper_lacks_lead()) {
      w.news_stories[1] = core::filler_headline(static_cast<std::int32_t>(w.week), w.rng->next() & 7u);
    }
    // Last, since it chooses among the stories and the digest made above.
    w.news_stories[2] = w.front_page_headline(w.news_digest);
  }
};

}  // namespace vyr::test
