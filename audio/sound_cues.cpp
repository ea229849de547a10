#include "audio/sound_cues.h"

#include <utility>

#include "core/world/entity.h"

namespace vyr::game {

std::string death_sample(bool female) { return female ? "Samples/WomenDie.wav" : "Samples/ManDie.wav"; }

std::string scream_sample(bool female, bool killed) {
  if (killed) return female ? "Samples/WomenKillAssault.wav" : "Samples/ManKillAssault.wav";
  return female ? "Samples/WomenAssault.wav" : "Samples/ManAssault.wav";
}

void SoundCues::queue_sample_file(std::string file) { sample_files.push_back(std::move(file)); }

bool SoundCues::voice_is_female(const core::Entity& entity, std::uint64_t index) const {
  if (boss_female && boss_id > 0 && index + 1 == static_cast<std::uint64_t>(boss_id)) return true;
  if (entity.category != core::kCategoryPerson) return false;
  if (entity.sex == 1) return false;
  if (entity.sex == 2) return true;
  // Police and F.B.I. men and gang men without a sex byte speak as men.
  if ((entity.subtype >= 17 && entity.subtype <= 20) || entity.gang >= 0) return false;
  const std::uint32_t mixed = (entity.tag ^ (static_cast<std::uint32_t>(entity.motion) >> 2)) * 0x9E3779B1u;
  return ((mixed >> 16) & 1u) != 0;
}

}  // namespace vyr::game
