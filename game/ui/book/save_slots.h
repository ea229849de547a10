#pragma once
// The twelve save slots of the book's save/load overlay: which file in the
// working folder's "saves" fills a slot, the names the weekly autosave
// writes, what a slot's row shows, and the typing of a save name.
//
// Slots 0 to 9 are the player's; 10 and 11 hold the autosaves of even and
// odd weeks. A slot's files carry the suffix ".0" + (slot + 1), so slot 9
// is ".010" and the autosaves are ".011" and ".012". Nothing is cached: a
// row always shows what the folder holds now.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/ui/book/save_load_page.h"
#include "game/ui/ui_state.h"

namespace vyr::present {
struct Font;
}

namespace vyr::game::ui::book {

inline constexpr int kSlotCount = 12;
inline constexpr std::size_t kSaveNameMax = 12;
inline constexpr const char* kSaveFolder = "saves";

// The named file in "saves" that fills the slot (the smallest name among
// the regular files whose extension is the slot's suffix), or empty.
std::filesystem::path scan_save_dir(int slot);
// The slot's file as "saves/<name>"; without one, the older-form path when
// anything exists there; else empty.
std::string slot_file(const SaveLoadPage& page, int slot);
bool slot_has_file(const SaveLoadPage& page, int slot);
bool any_save_slot_used(const SaveLoadPage& page);
// The named file's name without its extension; empty for an older-form file.
std::string slot_name(const SaveLoadPage& page, int slot);
// "--- Empty ---", the slot's name, "<game> - Week <n>" from the header, or
// "Saved game (<KB> KB)" when the header cannot be read.
std::string slot_caption(const SaveLoadPage& page, int slot);
// The locale's short date of the file's last write; empty when none.
std::string slot_date(const SaveLoadPage& page, int slot);

std::string named_slot_path(const std::string& name, int slot);
// The older form: saves/slot<n>_<key>.vyrsave, auto_even_/auto_odd_ for the
// autosave slots, with the game's key made safe for a file name.
std::string slot_path(const SaveLoadPage& page, int slot);
// "saves/" + the named file of the slot, or empty (no older-form fallback).
std::string slot_save_path(int slot);
int autosave_slot(std::uint32_t week);
std::string autosave_path(std::uint32_t week);
// "Week " + decimal digits + ".011" or ".012", case-sensitive.
bool is_original_save_name(const std::string& file_name);
// Makes the folder part of the path (and its parents) when missing; true
// when there is no folder part or it now is a folder.
bool save_folder_exists(const std::string& path);

// Whether typed text goes into the save name: typing, in the open book's
// save list with a slot chosen.
bool save_name_editing(const UiState& ui);
void save_name_type(UiState& ui, std::string_view typed);
void save_name_backspace(UiState& ui);
enum CaretStep : int { kCaretLeft = 0, kCaretRight = 1, kCaretHome = 2, kCaretEnd = 3, kCaretDelete = 4 };
void save_name_move_caret(UiState& ui, int step);
// Starts typing with the caret after the character under a pointer x pixels
// right of the field's left edge (x < 0: no pointer; the caret goes to the end).
void save_name_place_caret(UiState& ui, const present::Font* font, float x, float text_scale);
// The caret's blink while the name is drawn: flips every 500 ms of the book
// clock; answers whether the caret shows now.
bool save_name_blink(UiState& ui);

}  // namespace vyr::game::ui::book
