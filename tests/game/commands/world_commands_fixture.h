#pragma once
// One of the core tests' small worlds with a Commands over it: a journal,
// an observer that keeps what it saw, and sound cues to attach when a test
// listens for the samples.
#include <utility>
#include <vector>

#include "audio/sound_cues.h"
#include "game/commands/commands.h"

namespace vyr::game::test {

template <class Base>
struct WithCommands : Base {
  CommandJournal journal;
  SoundCues cues;
  Commands commands{this->w, nullptr};
  std::vector<std::pair<CmdId, CmdResult>> seen;

  WithCommands() {
    commands.journal = &journal;
    commands.on_result = [this](CmdId cmd, const CmdResult& r) { seen.emplace_back(cmd, r); };
  }
  void listen() { commands.sound_cues = &cues; }
  CmdId last_cmd() const { return seen.empty() ? CmdId::kNone : seen.back().first; }
};

}  // namespace vyr::game::test
