#pragma once
// What blocks "v23" to "v33" stage in the load context until the install:
// site states, trams and trains, story 0, gang heat and the race slots.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/law/police.h"

namespace vyr::core {

struct Stage23To33 {
  bool read = false;

  // "v23".
  bool politics_read = false;
  std::array<CityHall::PoliticsRecord, 4> politics_records{};

  // "v25": owner and manager of the cells outside "biz" (the site states go
  // to the load context's site-state list).
  struct CellOwner {
    std::uint32_t cell = 0;
    std::int8_t owner = -1;
    std::uint32_t manager = 0;
  };
  bool owners_read = false;
  std::vector<CellOwner> owners;

  // "v26": the trams by entity index; the train goes to the rail stage.
  struct Tram {
    std::uint32_t entity = 0;
    std::uint8_t line = 0;
    std::int8_t direction = 0;
  };
  bool rail_read = false;
  std::vector<Tram> trams;
  std::array<std::uint8_t, 40> pool_flags{};
  std::int32_t hof_stamp = 0;

  // "v27": the captives' at-base flags, by position.
  bool captives_read = false;
  std::vector<std::uint8_t> at_base;

  // "v28".
  struct Protection {
    std::uint32_t cell = 0;
    std::uint8_t protector = 255;
    std::uint8_t level = 0;
  };
  bool news_read = false;
  std::vector<Protection> protections;
  std::array<std::array<std::int32_t, 5>, 4> peaks{};
  std::array<std::uint32_t, 4> milestone_masks{};
  std::int32_t ordinary_blocks = 0;
  std::string lead_headline;
  std::string lead_subline;
  std::int32_t lead_subject = 0;
  std::int32_t lead_week = 0;

  // "v29".
  std::array<std::int16_t, 4> heat{};
  std::size_t heat_gangs = 0;
  struct ValueRing {
    std::uint32_t entity = 0;
    std::uint8_t pos = 0;
    std::array<std::uint32_t, 16> values{};
  };
  bool rings_read = false;
  std::vector<ValueRing> rings;
  std::uint8_t fbi_zeal = 0;

  // "v30": the trams' serials, by position, and the rail's serial counter.
  bool serials_read = false;
  std::vector<std::int32_t> tram_serials;
  std::int32_t tram_serial = 0;

  // "v31": the premises links, in the order of the "premises" records.
  bool links_read = false;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> links;

  // "v32": the fires' fields the "fire" block leaves out, by position.
  struct FireTail {
    std::int32_t age = 0;
    std::uint8_t facing = 0;
    std::uint8_t frame = 0;
    std::uint8_t back_facing = 0;
    std::uint8_t landed = 0;
    std::int16_t step_x = 0;
    std::int16_t step_y = 0;
    std::uint8_t height = 0;
  };
  bool fires_read = false;
  std::vector<FireTail> fires;

  // "v33".
  bool race_read = false;
  std::uint8_t race_week = 0;
  std::uint8_t hold_count = 0;
  std::uint8_t incumbent_runs = 0;
  std::uint8_t mayor_sits = 1;
  std::array<std::int8_t, 4> race_slots{-1, -1, -1, -1};
  std::int32_t term_weeks = 4;
  std::vector<std::uint32_t> candidates;
};

}  // namespace vyr::core
