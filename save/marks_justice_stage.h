#pragma once
// What blocks "v53" to "v55" stage in the load context until the install:
// map marks, fire lists, news stories and justice lines.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/law/justice_system.h"
#include "core/law/police.h"
#include "core/news/news.h"
#include "core/orders/fire_list.h"
#include "core/orders/order_system.h"

namespace vyr::core {

struct MarksJusticeStage {
  // "v53": the cells' second flag bytes and the blocks' values, story 0's
  // picture and the order system's two event lists.
  bool marks_read = false;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> cell_flags;  // cell index, flag byte
  struct BlockValue {
    std::uint32_t block = 0;
    std::uint16_t value = 0;
    std::uint8_t byte = 0;
  };
  std::vector<BlockValue> block_values;
  std::string story0_picture;
  std::vector<BusinessEvent> week_events;
  std::vector<BusinessEvent> previous_week_events;

  // "v54": the fire list's queued cells and effect marks, the guard posts,
  // the listed persons', cars' and walkers' flags and the cars' routes.
  bool fires_read = false;
  std::vector<BurnQueueRecord> queued;
  std::vector<RubbleRecord> marks;
  std::vector<std::uint32_t> flagged_persons;
  std::vector<std::uint32_t> parked_cars;
  std::vector<std::uint32_t> resting_walkers;
  std::vector<GuardPost> guard_posts;
  struct CarRoute {
    std::uint32_t car = 0;
    std::int16_t dest_x = 0;
    std::int16_t dest_y = 0;
    std::vector<std::uint64_t> steps;
  };
  std::vector<CarRoute> routes;

  // "v55": stories 2 and 3, the story lines, the cases' marks, the custody
  // list and the patrol areas.
  bool justice_read = false;
  NewsStory story2;
  std::string story3_headline;
  std::string story3_subline;
  std::int32_t story3_subject = 0;
  std::vector<std::string> court_lines;
  std::vector<std::string> incident_lines;
  struct CaseMarks {
    std::uint8_t news_flag = 0;
    std::uint32_t person_word = 0;
    std::uint8_t report_mark = 0;
  };
  std::vector<CaseMarks> case_marks;
  std::vector<CustodyNote> custody;
  std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> patrol_areas;  // id, set blocks
};

}  // namespace vyr::core
