#pragma once
// What the justice code shares between its files. The "jus:" lines are
// written to the simulation log only with the justice debug switch on.
#include "core/law/justice_system.h"
#include "core/world/entity.h"
#include "core/world/sim_log.h"

namespace vyr::core {
// A person record that is alive (null for ids that name nobody).
inline bool live_person(const Entity* e) { return e != nullptr && e->category == kCategoryPerson && e->alive != 0; }

// Every vehicle the person drives loses its driver.
void drop_drivers(EntityStore& entities, std::uint32_t driver);
}  // namespace vyr::core

#define VYR_JUS_LOG(...)                               \
  do {                                                 \
    if (::vyr::core::justice_debug_enabled()) ::vyr::core::sim_log(__VA_ARGS__); \
  } while (0)
