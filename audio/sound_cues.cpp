#include "audio/sound_cues.h"

#include <utility>

namespace vyr::game {

void SoundCues::queue_sample_file(std::string file) { sample_files.push_back(std::move(file)); }

}  // namespace vyr::game
