#pragma once
// The synthetic install's music and cutscene files: Music/1.mp3 .. 7.mp3 and
// the two boot reels under Video/CUT/.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vyr::test {

// The two boot reels as the synthetic install writes them.
std::vector<std::uint8_t> synth_publisher_reel();
std::vector<std::uint8_t> synth_intro_reel();

// The seven music files (short tones encoded with lame when it is on the
// PATH, else silent frames of our own) and the two reels, by relative path.
std::map<std::string, std::vector<std::uint8_t>> synth_media_files();

}  // namespace vyr::test
