#pragma once
// The sound-cue engine: decides, once a frame, which sounds the game's
// events ask for. For now it holds the list of sample files the commands
// queue; each becomes a file cue at the next decision pass.
#include <string>
#include <vector>

namespace vyr::game {

class SoundCues {
 public:
  // Appends the sample file, taken over, to the files to play.
  void queue_sample_file(std::string file);

  // The book-voice list, in queueing order.
  std::vector<std::string> sample_files;
};

}  // namespace vyr::game
