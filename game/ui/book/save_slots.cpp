/*
 * Maps the save slots to files in the save folder and edits the name typed for a save. A slot's
 * file is recognised by its numeric suffix, with a fixed older file name as the fallback. Nothing
 * is cached: each lookup lists the folder again, so files added or removed show up on the next
 * call. The editing functions work on save_name, caret, typing and accept_blocked in UiState and
 * do nothing unless save_name_editing() holds, apart from placing the caret and the blink.
 */
#include "game/ui/book/save_slots.h"

#include <algorithm>
#include <system_error>

#include "platform/date_time.h"
#include "platform/folder_list.h"
#include "present/font.h"
#include "save/save_peek.h"

namespace vyr::game::ui::book {
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kBlinkMs = 500;

// Slot 0 gives ".01", slot 9 ".010" and slot 11 ".012". The zero is a fixed prefix, not padding.
std::string slot_suffix(int slot) { return ".0" + std::to_string(static_cast<long long>(slot) + 1); }

std::string folder_prefix() { return std::string(kSaveFolder) + "/"; }

// Looks at the entry itself without following a link, so a link whose target is gone still counts
// as present. An error counts as absent.
bool anything_at(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool is_digit(unsigned c) { return c >= '0' && c <= '9'; }

// The characters a save name may hold: letters, digits, space, the pound
// sign, the accented letters 192..255 and nineteen punctuation marks.
bool admitted(unsigned code) {
  if (is_digit(code) || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) return true;
  if (code == 32 || code == 163 || (code >= 192 && code <= 255)) return true;
  constexpr std::string_view kPunctuation = ",.?!\"$%&*()[]+-#></";
  // The range test has to come before the cast: code 300 cut to one byte would be 44, a comma, and
  // would pass.
  return code < 128 && kPunctuation.find(static_cast<char>(code)) != std::string_view::npos;
}

// Keeps the caret solid for half a second after each edit or move.
void restart_blink(UiState& ui) {
  ui.caret_visible = true;
  ui.caret_blink_at = ui.book_clock_ms + kBlinkMs;
}

void clamp_caret(UiState& ui) { ui.caret = std::min(ui.caret, ui.save_name.size()); }

void insert_char(UiState& ui, unsigned code) {
  // The caret may lie past the end after the name has changed, and insert() throws for a position
  // beyond the size.
  clamp_caret(ui);
  if (ui.save_name.size() < kSaveNameMax) {
    // Stored as one byte per character, so the size of save_name is its length in characters.
    ui.save_name.insert(ui.caret, 1, static_cast<char>(code));
    ++ui.caret;
  }
  // A character beyond the limit is dropped but still counts as an edit.
  ui.accept_blocked = 0;
}

}  // namespace

fs::path scan_save_dir(int slot) {
  const std::string suffix = slot_suffix(slot);
  fs::path best;
  for (const platform::FolderFile& file : platform::list_regular_files(kSaveFolder)) {
    const fs::path name = file.path.filename();
    // Compares the whole extension, so ".01" doesn't match ".010".
    if (name.extension().string() != suffix) continue;
    // When several files carry the suffix the smallest name wins, whatever order the folder is
    // listed in: "Alpha.03" is taken before "Beta.03".
    if (best.empty() || name < best.filename()) best = file.path;
  }
  return best;
}

std::string slot_file(const SaveLoadPage& page, int slot) {
  const fs::path found = scan_save_dir(slot);
  if (!found.empty()) return folder_prefix() + found.filename().string();
  // Tried only when no file carries the slot's suffix. An empty result means that the slot is
  // free.
  const std::string older = slot_path(page, slot);
  return anything_at(older) ? older : std::string();
}

bool slot_has_file(const SaveLoadPage& page, int slot) { return !slot_file(page, slot).empty(); }

bool any_save_slot_used(const SaveLoadPage& page) {
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (slot_has_file(page, slot)) return true;
  return false;
}

// Doesn't consider the older file names, so it can be empty for a slot that slot_has_file()
// reports as used.
std::string slot_name(const SaveLoadPage&, int slot) {
  const fs::path found = scan_save_dir(slot);
  return found.empty() ? std::string() : found.stem().string();
}

// Takes the first that is available: the file's own name, the name and week from the save's
// header, or the file's size.
std::string slot_caption(const SaveLoadPage& page, int slot) {
  const std::string file = slot_file(page, slot);
  if (file.empty()) return "--- Empty ---";
  std::string name = slot_name(page, slot);
  if (!name.empty()) return name;
  std::uint32_t week = 0;
  // Weeks are stored from 0 and shown from 1. Widening before the addition keeps the largest
  // 32-bit week from wrapping to 0.
  if (core::peek_save_header(file, &name, &week))
    return name + " - Week " + std::to_string(static_cast<std::uint64_t>(week) + 1);
  const std::uint64_t size = platform::file_byte_size(file).value_or(0);
  // Whole kilobytes, rounded down: 2047 bytes show as 1 KB, and an unreadable size as 0 KB.
  return "Saved game (" + std::to_string(size / 1024) + " KB)";
}

std::string slot_date(const SaveLoadPage& page, int slot) {
  const std::string file = slot_file(page, slot);
  if (file.empty()) return {};
  const auto time = platform::file_write_time(file);
  if (!time) return {};
  return platform::format_date(platform::unix_seconds(*time));
}

std::string named_slot_path(const std::string& name, int slot) { return folder_prefix() + name + slot_suffix(slot); }

// Builds the older file name, which holds the game's key; the last two slots have names of their
// own for the even and odd automatic saves.
std::string slot_path(const SaveLoadPage& page, int slot) {
  const std::string key = core::sanitize_save_name(page.game_key ? *page.game_key : std::string());
  if (slot == 10) return folder_prefix() + "auto_even_" + key + ".vyrsave";
  if (slot == 11) return folder_prefix() + "auto_odd_" + key + ".vyrsave";
  return folder_prefix() + "slot" + std::to_string(static_cast<long long>(slot) + 1) + "_" + key + ".vyrsave";
}

std::string slot_save_path(int slot) {
  const fs::path found = scan_save_dir(slot);
  return found.empty() ? std::string() : folder_prefix() + found.filename().string();
}

// Even weeks go to slot 10 and odd ones to 11, so two automatic saves alternate. The bitwise or
// works as an addition because 10 has its lowest bit clear.
int autosave_slot(std::uint32_t week) { return 10 | static_cast<int>(week & 1u); }

std::string autosave_path(std::uint32_t week) {
  // The parity comes from the stored week and the name from the shown one: week 4 gives "Week
  // 5.011", whose suffix is that of slot 10.
  return folder_prefix() + "Week " + std::to_string(static_cast<std::uint64_t>(week) + 1) +
         ((week & 1u) ? ".012" : ".011");
}

bool is_original_save_name(const std::string& file_name) {
  constexpr std::string_view kHead = "Week ";
  // Prefix, at least one digit and the four-character suffix: "Week 5.011" is the shortest match.
  // The check also keeps the substr() below within the string.
  if (file_name.size() < kHead.size() + 1 + 4 || file_name.compare(0, kHead.size(), kHead) != 0) return false;
  const std::string_view tail = std::string_view(file_name).substr(file_name.size() - 4);
  if (tail != ".011" && tail != ".012") return false;
  for (std::size_t i = kHead.size(); i < file_name.size() - 4; ++i)
    if (!is_digit(static_cast<unsigned char>(file_name[i]))) return false;
  return true;
}

// Creates the missing folders as well as testing for them. A path with no folder part, or directly
// under the root, counts as present.
bool save_folder_exists(const std::string& path) {
  std::size_t end = path.find_last_of("/\\");
  if (end == std::string::npos) return true;
  while (end > 0 && (path[end - 1] == '/' || path[end - 1] == '\\')) --end;
  if (end == 0) return true;
  const fs::path folder(path.substr(0, end));
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Asks again because create_directories() also returns false when the folder was already there.
  return fs::is_directory(folder, ec);
}

bool save_name_editing(const UiState& ui) {
  return ui.typing && ui.book_open && ui.save_load_open && ui.save_load.panel == 1 && ui.save_load.list_mode == 4 &&
         ui.selected_slot >= 0;
}

// Decodes UTF-8 into single-byte characters and drops those that admitted() refuses. The blink
// restarts even for a dropped character.
void SaveLoadPage::filter_name_char(UiState& ui, std::string_view typed) {
  std::size_t i = 0;
  while (i < typed.size()) {
    restart_blink(ui);
    const auto lead = static_cast<unsigned char>(typed[i]);
    if (lead < 0x80) {
      ++i;
      if (admitted(lead)) insert_char(ui, lead);
    } else if ((lead & 0xE0) == 0xC0) {
      if (i + 1 >= typed.size()) break;  // a cut two-byte sequence
      const auto next = static_cast<unsigned char>(typed[i + 1]);
      i += 2;
      // Five bits of the lead byte and six of the next: C3 A9 gives 3 * 64 + 41 = 233, an accented
      // letter that is admitted.
      const unsigned code = ((lead & 31u) << 6) | (next & 63u);
      if (admitted(code)) insert_char(ui, code);
    } else if ((lead & 0xF0) == 0xE0) {
      // Longer sequences lie beyond the admitted codes and are skipped whole. The index may pass
      // the end of the text, which ends the loop.
      i += 3;
    } else if ((lead & 0xF8) == 0xF0) {
      i += 4;
    } else {
      ++i;
    }
  }
}

void save_name_type(UiState& ui, std::string_view typed) {
  if (save_name_editing(ui)) SaveLoadPage::filter_name_char(ui, typed);
}

void save_name_backspace(UiState& ui) {
  if (!save_name_editing(ui)) return;
  restart_blink(ui);
  clamp_caret(ui);
  if (ui.caret > 0) {
    ui.save_name.erase(ui.caret - 1, 1);
    --ui.caret;
  }
  // Counts as an edit even at the start of the name, as the delete key does at its end, so
  // accepting is unblocked either way.
  ui.accept_blocked = 0;
}

void save_name_move_caret(UiState& ui, int step) {
  if (!save_name_editing(ui)) return;
  restart_blink(ui);
  clamp_caret(ui);
  const std::size_t length = ui.save_name.size();
  switch (step) {
    case kCaretLeft:
      if (ui.caret > 0) --ui.caret;
      break;
    case kCaretRight:
      if (ui.caret < length && ui.caret < kSaveNameMax) ++ui.caret;
      break;
    case kCaretHome:
      ui.caret = 0;
      break;
    case kCaretEnd:
      ui.caret = length;
      break;
    case kCaretDelete:
      if (ui.caret < length) ui.save_name.erase(ui.caret, 1);
      ui.accept_blocked = 0;
      break;
    default:
      break;
  }
}

void save_name_place_caret(UiState& ui, const present::Font* font, float x, float text_scale) {
  ui.typing = true;
  const std::size_t length = ui.save_name.size();
  if (x < 0.0f || font == nullptr) {
    ui.caret = length;
    return;
  }
  // Padding with spaces lets the search measure positions beyond the text; the result is brought
  // back to the name's length at the end.
  std::string padded = ui.save_name;
  if (padded.size() < kSaveNameMax) padded.resize(kSaveNameMax, ' ');
  std::size_t n = kSaveNameMax;
  for (std::size_t count = 0; count < kSaveNameMax; ++count) {
    // Takes the first prefix at least x wide: with characters 10 pixels wide, x = 25 passes 0, 10
    // and 20 and stops at 30, so the caret goes after the third character.
    if (static_cast<float>(font->width_scaled(std::string_view(padded).substr(0, count), text_scale)) >= x) {
      n = count;
      break;
    }
  }
  ui.caret = std::min(length, n);
}

bool save_name_blink(UiState& ui) {
  if (ui.caret_blink_at < ui.book_clock_ms) {
    // The next change is timed from now, not from the missed moment, so a long pause causes one
    // flip and not a run of them.
    ui.caret_blink_at = ui.book_clock_ms + kBlinkMs;
    ui.caret_visible = !ui.caret_visible;
  }
  return ui.caret_visible;
}

}  // namespace vyr::game::ui::book
