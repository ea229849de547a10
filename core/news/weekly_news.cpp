// The newspaper's weekly entry points as the rollover calls them.

#include "core/world/world.h"

namespace vyr::core {

void World::write_weekly_newspaper() {}
void World::news_obituaries() {}
void World::news_week_stories() {}
bool World::election_headlines(const NewsDigest&, NewsStory&) { return false; }
bool World::paper_lacks_lead() { return false; }
NewsStory World::front_page_headline(const NewsDigest&) { return news_stories[1]; }
void World::set_lead_story(std::int32_t, const std::string&, const std::string&) {}
bool World::rival_site_nearby(std::int64_t, std::int64_t) const { return false; }
bool World::police_corruption_high() const { return false; }
std::int32_t World::mayor_target_gang() const { return -2; }
void NewsDigest::update_week(NewsDigest&, World&) {}

NewsStory filler_headline(std::int32_t week, std::uint32_t) {
  NewsStory story;
  story.week = week;
  return story;
}
NewsStory front_page_default(std::int32_t week) { return filler_headline(week, 0); }
std::string charge_phrase(const World&, const CrimeCase*) { return {}; }
std::string join_phrases(const std::string& first, const std::string& second) {
  return first.empty() ? second : first + " " + second;
}

}  // namespace vyr::core
