#pragma once
// The sound-cue engine: decides, once a frame, which sounds the game's
// events ask for. For now it holds the list of sample files the commands
// queue; each becomes a file cue at the next decision pass.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {
struct Entity;
}

namespace vyr::game {

// The sample of a death cry, by voice.
std::string death_sample(bool female);
// The cry of an assault victim, by voice and by whether it killed him.
std::string scream_sample(bool female, bool killed);

class SoundCues {
 public:
  // Appends the sample file, taken over, to the files to play.
  void queue_sample_file(std::string file);

  // Whether the person (at store index) speaks with a woman's voice: the
  // followed boss by the player's choice, others by their sex byte, and
  // the unsexed ones outside gangs and the law by a hash of who they are.
  bool voice_is_female(const core::Entity& entity, std::uint64_t index) const;

  // The book-voice list, in queueing order.
  std::vector<std::string> sample_files;
  // The player chose a woman for his boss.
  bool boss_female = false;
  // 1-based id of the human gang's boss, 0 none.
  std::int32_t boss_id = 0;
};

}  // namespace vyr::game
