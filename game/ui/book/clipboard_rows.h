#pragma once
// The clipboard's rows: the people and places the gang knows, by tab, group
// and sub-group, each (tab, group, sub-group) naming one row source built
// from the world on demand.

#include <cstdint>
#include <string>
#include <vector>

namespace vyr::game::ui::book {

struct BookContext;

struct ClipboardRow {
  std::int64_t entity = -1;  // the person's entity index; -1 a place or a standing official
  std::int32_t office = -1;  // a standing official's office (0 mayor, 4 F.B.I. director)
  std::string label;         // "surname, first", or the place's label
  std::string first;
  std::string surname;
  std::int32_t colour = 0;  // palette index of the label, 0 the drawer's default
  bool paid = false;        // on the player's payroll
  bool worked = false;      // payroll tab: a witness worked or a juror swayed by the player
};

// Tabs of the clipboard.
inline constexpr int kClipTabPeople = 0;
inline constexpr int kClipTabPlaces = 1;
inline constexpr int kClipTabOwn = 2;
inline constexpr int kClipTabPayroll = 3;
// The row sources a (tab, group, sub-group) may name, and the rows shown.
inline constexpr int kClipSourceCount = 60;
inline constexpr int kClipRowsShown = 11;
// Sub-groups per group of the people tab and of the places tab.
inline constexpr int kClipPeopleSubgroups[8] = {7, 3, 1, 7, 4, 1, 4, 3};
inline constexpr int kClipPlacesSubgroups[7] = {8, 8, 8, 6, 7, 7, 7};
inline constexpr int kClipPayrollSubgroups[7] = {6, 3, 7, 4, 1, 4, 3};
// The pick filter's bit for sub-group s of a places group.
inline constexpr int kClipPlaceFilterBit[8] = {0, 3, 4, 5, 6, 7, 1, 2};

// The number of groups of a tab and of sub-groups of one of its groups (0
// for a group out of range or a tab without sub-groups).
int clipboard_group_count(int tab);
int clipboard_subgroup_count(int tab, int group);

// The row source of (tab, group, sub-group), -1 for none; the places tab
// has no row sources (its rows come from `place_rows`).
int row_source_of(int tab, int group, int subgroup);

// The people source (0..29, never 2) whose paid rows payroll source 32..59
// keeps; -1 for any other source.
int payroll_people_source(int source);

// The rows of a source 0..59, sorted; any other source gives none.
std::vector<ClipboardRow> clipboard_rows(const BookContext& ctx, int source);
// Appends a person's row (nothing when he has no name); P is the player's gang.
void add_person_row(const BookContext& ctx, std::uint64_t person, std::int32_t player,
                    std::vector<ClipboardRow>& rows);
// Appends a standing official's row from the world's stored names.
void add_official_row(const BookContext& ctx, int identity, int office, std::vector<ClipboardRow>& rows);

// The places group of a place for the player, -1 none.
int place_group_of(const BookContext& ctx, std::int64_t x, std::int64_t y);
// Whether a place (its anchor cell) of the given group is kept by sub-group s.
bool place_in_group(const BookContext& ctx, std::int64_t x, std::int64_t y, int group, int subgroup);
// The place rows of a places group and sub-group: one row per label, in byte
// order of the label; an order being booked with a cell mask keeps only its
// cells.
std::vector<ClipboardRow> place_rows(const BookContext& ctx, int group, int subgroup,
                                     const std::vector<std::uint8_t>* cell_mask = nullptr);

// Policemen on the player's payroll (enables lawyer and accountant actions).
bool has_police_contacts(const BookContext& ctx);
// The payroll tab is not empty.
bool clipboard_has_business_rows(const BookContext& ctx);

}  // namespace vyr::game::ui::book
