/*
 * Command handlers call capture, act on the world and end in report, which files the captured
 * record under a command id before the observer hears of it. The index tests here keep those
 * handlers from reading past the entity and gang stores. The message calls stay off that path:
 * they change the world's inbox directly and leave no journal record.
 */
#include "game/commands/commands.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <utility>

#include "core/world/world.h"
#include "game/ui/armed_mode.h"

namespace vyr::game {

bool reselects_after(CmdId cmd, const CmdResult& result) {
  if (!result.ok) return false;
  switch (cmd) {
    case CmdId::kSetSpeed:
    case CmdId::kPause:
    case CmdId::kUnpause:
    case CmdId::kQaOrder:
    case CmdId::kQaBuyItem:
    case CmdId::kQaCommand:
      return false;
    default:
      return true;
  }
}

CmdId armed_order_cmd(std::uint8_t order_kind) {
  for (std::size_t row = 0; row < ui::kArmableModes; ++row) {
    const ui::ArmedModeRow& mode = ui::kArmedModes[row];
    // A row whose byte is 0x12 gives command id 0x112.
    if (mode.order_kind == order_kind) return static_cast<CmdId>(0x100 + mode.cmd_byte);
  }
  return CmdId::kArmedMoveTo;
}

void fill_block_report(CmdResult& result, const core::Order& blocker) {
  result.cell_x = static_cast<std::int16_t>(blocker.block_x);
  result.cell_y = static_cast<std::int16_t>(blocker.block_y);
  result.blockers = blocker.payload.bytes;
}

Commands::Commands(core::World& world_in, SoundCues* cues) : world(world_in), sound_cues(cues) {}

std::uint64_t Commands::world_ticks() const { return world.clock.ticks; }

bool Commands::in_store(std::uint64_t entity) const { return entity < world.entities.size(); }

// False for an index without a gang record, so callers need no range check first.
bool Commands::human_gang(std::int64_t gang) const {
  return gang >= 0 && static_cast<std::uint64_t>(gang) < world.gangs.size() &&
         world.gangs[static_cast<std::size_t>(gang)].human != 0;
}

CmdResult Commands::report(CmdId cmd, CmdResult result) {
  if (journal != nullptr) {
    journal->current.cmd = cmd;
    journal->records.push_back(std::move(journal->current));
    // Refused commands are journalled too. The reset comes before the observer runs, so this
    // command's time and arguments can't leak into the next record.
    journal->current = JournalRecord{};
  }
  if (on_result) on_result(cmd, result);
  return result;
}

void Commands::delete_message(std::int32_t id) {
  // A telegram is known by its id; its serial is the thread an alarm that
  // replaces it inherits, shared by several, and never a key.
  for (core::TelegramList& list : world.inbox.telegram_lists) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const core::Telegram& t) { return t.id == id; });
    if (it != list.end()) {
      list.erase(it);
      return;
    }
  }
}

// Swapping in an empty list hands each withdrawn entry over once; a second call straight after
// gets nothing.
std::vector<std::uint32_t> Commands::take_messages() { return std::exchange(world.inbox.withdrawn, {}); }

std::vector<core::Telegram> Commands::take_message_texts() {
  std::deque<core::Telegram> taken = std::exchange(world.inbox.pending, {});
  return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}

}  // namespace vyr::game
