// The newspaper's weekly entry points as the rollover calls them; the
// stories themselves come with the newspaper.

#include "core/world/world.h"

namespace vyr::core {

void World::write_weekly_newspaper() {}
void World::news_obituaries() {}
void World::news_week_stories() {}
bool World::paper_lacks_lead() { return false; }
NewsStory World::front_page_headline(const NewsDigest&) { return lead_story; }
void NewsDigest::update_week(NewsDigest&, World&) {}

NewsStory filler_headline(std::uint32_t week, std::uint32_t) {
  NewsStory story;
  story.week = week;
  return story;
}

}  // namespace vyr::core
