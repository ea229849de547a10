#pragma once
// The journal of the player's commands since the current game began, and
// the command-log file it becomes at exit: "VYRL", version 1, the world's
// fingerprint at the game's start, then each command with the tick it was
// issued at. The program never reads the file back.
#include <cstdint>
#include <string>
#include <vector>

#include "game/commands/cmd_id.h"
#include "game/commands/command_args.h"

namespace vyr::core {
class World;
}

namespace vyr::game {

struct JournalRecord {
  std::uint64_t time = 0;  // the world's tick count when the command was captured
  CmdId cmd = CmdId::kNone;
  CommandArgs args;
};

struct CommandJournal {
  std::uint64_t start_fingerprint = 0;  // 0 until the first game reset
  JournalRecord current;                // the command being handled
  std::vector<JournalRecord> records;   // in issue order

  // Drops the records for a new game whose world gives the fingerprint.
  void restart(std::uint64_t fingerprint);
  // The whole command-log file.
  std::vector<std::uint8_t> write() const;
};

// The world's fingerprint over its saved blocks, the header block left out.
std::uint64_t save_fingerprint(const core::World& world);

// The value of VYR_CMD_LOG; empty when unset, empty or longer than 511
// characters.
std::string cmd_log_path();

// Writes the journal to the path through the atomic writer. Prints the
// "[cmdlog]" line after a checked write, else a warning on standard error.
bool write_command_log(const CommandJournal& journal, const std::string& path);

}  // namespace vyr::game
