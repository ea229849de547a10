#pragma once
// The newspaper's material: stories, the week's digest and telegrams.

#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

class World;

struct NewsStory {
  std::string headline;
  std::string subline;
  std::uint32_t week = 0;
  std::string text;
  std::int32_t count = 0;
  std::vector<std::string> list;
};

struct NewsDigest {
  std::int32_t new_deaths = 0;
  std::vector<std::uint32_t> new_dead_tags;
  std::uint8_t week_result_a = 0;
  std::uint32_t week_result_b = 0;
  std::uint8_t week_result_c = 0;
  std::uint8_t week_result_d = 0;
  std::uint32_t week_result_e = 0;
  std::uint32_t week_result_f = 0;
  std::uint32_t mayor = 0;
  std::int32_t previous_dead = -1;
  std::vector<std::uint32_t> dead_tags;
  std::int32_t hall_gang = -1;
  std::uint8_t race_flag = 0;
  std::uint8_t race_bits = 0;
  std::uint8_t restored = 0;
  std::uint64_t restored_timeline = 0;
  struct Saved {
    std::int32_t hall_gang = -1;
    std::uint8_t race_flag = 0;
    std::uint8_t race_bits = 0;
    std::uint32_t mayor = 0;
  } saved_values;

  // Takes the week-start snapshot from the world; a snapshot restored from a
  // save survives while the world has not moved since.
  static void start(NewsDigest& digest, const World& world);
  static void restore(NewsDigest& digest, const World& world, std::int32_t hall_gang, std::uint8_t race_flag,
                      std::uint8_t race_bits, std::uint32_t mayor);
  // The week's figures for the paper.
  static void update_week(NewsDigest& digest, World& world);
};

struct Telegram {
  std::uint8_t kind = 0;
  std::string sender;
  std::string location;
  std::string message;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t serial = 0;
  std::uint32_t id = 0;
};

// A notice of the order system for the player: kind, person id, value and
// three fixed fields.
struct Notice {
  std::int32_t kind = 0;
  std::int32_t person_id = 0;
  std::uint8_t value = 0;
  std::uint8_t fixed = 255;
  std::int32_t zero = 0;
  std::int32_t none = -1;
};

struct TelegramInbox {
  static constexpr std::size_t kMaxNotices = 256;
  std::vector<Telegram> pending;
  std::vector<Notice> notices;
  std::vector<std::uint32_t> withdrawn;
  std::uint32_t serial = 0;
  std::uint32_t sequence = 0;
  std::uint8_t mute[6] = {};  // the six message-filter flags
};

}  // namespace vyr::core
