#pragma once
// Fills the world's queues that the sound cues read, as a busy street
// would: order events with failures and refusals, collection answers,
// shots, combat blows, fire events, sightings, voice requests and dealings,
// each by a person of the store chosen from the salt.
#include <cstdint>

namespace vyr::core {
class World;
}

namespace vyr::test {

// Appends one event of every queue; nothing without entities.
void fill_sound_queues(core::World& world, std::uint32_t salt);

}  // namespace vyr::test
