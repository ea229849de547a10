/*
 * Small guarded operations on the world's shared members: settings, gang cash, queues, a person's
 * flag and the weekly plan lists. A gang number past its list changes nothing. Setters that return
 * a bool report false both for a refusal and for a value already in place. Two free functions
 * format text and build a car's driver, which the caller receives by value and which is not stored
 * here.
 */
#include "core/world/world.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace vyr::core {

World::World() : rng(std::make_unique<DefaultRng>(kMainSeed)) {}

// Members go in reverse declaration order; the autosave hook is destroyed
// without being called and the generator through its interface.
World::~World() = default;

void World::set_economy_percent(std::int32_t percent) {
  economy_percent = percent;
  // The percentage lives in two places; the world's copy is set even when no model is installed.
  if (economic_model) economic_model->economy_percent = percent;
}

void World::set_opponents(std::int32_t level) { setup.opponents() = std::clamp(level, 0, 3); }

void World::set_gang_cash(std::uint64_t gang, std::int64_t cash) {
  if (gang < gangs.size()) gangs[static_cast<std::size_t>(gang)].cash = cash;
}

bool World::push_event(const TelegramEvent& event) { return inbox.push(event); }

bool World::push_voice_request(const VoiceRequest& request) {
  if (voice_requests.size() >= kMaxVoiceRequests) return false;
  voice_requests.push_back(request);
  return true;
}

bool World::set_entity_flag(std::uint64_t index, bool on) {
  if (index >= entities.size()) return false;
  // The reference is taken only after the range check and stays valid because nothing here resizes
  // the store.
  Entity& e = entities.entities[index];
  if (e.category != kCategoryPerson) return false;
  if (on) {
    // Only a computer gang's man, lawyer to boss, may be flagged.
    const bool computer_gang = e.gang >= 0 && static_cast<std::size_t>(e.gang) < gangs.size() &&
                               gangs[static_cast<std::size_t>(e.gang)].human == 0;
    if (e.subtype < 27 || e.subtype > 31 || !computer_gang) return false;
  } else if (e.subtype < 26 || e.subtype > 31) {
    // Clearing ignores the gang and also accepts subtype 26, so a flag can still be cleared where
    // setting it would be refused.
    return false;
  }
  const std::uint8_t wanted = on ? 1 : 0;
  if (e.scatter == wanted) return false;
  e.scatter = wanted;
  return true;
}

std::string format_text(char (&buffer)[256], const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A negative result means formatting failed, so the buffer is emptied before it is read as a
  // string; text that is too long gives a positive count and stays cut and terminated.
  if (n < 0) buffer[0] = '\0';
  return std::string(buffer);
}

// --- Entry points whose behaviour belongs to the systems' own subsystems.

void World::queue_row_order(std::size_t gang, std::uint64_t person, const Order& order) {
  if (gang >= plan_lists.size()) return;
  // Index 4 is stored as id 5.
  plan_lists[gang].push_back({static_cast<std::uint32_t>(person + 1), order});
}


Entity make_ambient_driver(std::uint64_t car_index, const Entity& car) {
  Entity driver;
  driver.category = kCategoryPerson;
  driver.subtype = 12;
  driver.entity_class = 253;
  driver.gang = -1;
  // Unsigned subtraction wraps by design of the type: car index 5 gives 0xFDC00005.
  driver.tag = static_cast<std::uint32_t>(car_index) - 0x2400000u;
  driver.x = car.x;
  driver.y = car.y;
  driver.sub_x = car.sub_x;
  driver.sub_y = car.sub_y;
  driver.vehicle = entity_id(car_index);
  driver.in_vehicle = 1;
  driver.motion = 8;
  return driver;
}

}  // namespace vyr::core
