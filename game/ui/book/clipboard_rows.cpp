#include "game/ui/book/clipboard_rows.h"

#include "game/ui/book/book_screen.h"

namespace vyr::game::ui::book {

int clipboard_group_count(int tab) {
  switch (tab) {
    case kClipTabPeople: return 8;
    case kClipTabPlaces: return 7;
    case kClipTabOwn: return 2;
    case kClipTabPayroll: return 7;
    default: return 0;
  }
}

int clipboard_subgroup_count(int tab, int group) {
  if (group < 0 || group >= clipboard_group_count(tab)) return 0;
  switch (tab) {
    case kClipTabPeople: return kClipPeopleSubgroups[group];
    case kClipTabPlaces: return kClipPlacesSubgroups[group];
    case kClipTabPayroll: return kClipPayrollSubgroups[group];
    default: return 0;
  }
}

int row_source_of(int tab, int group, int subgroup) {
  if (tab == kClipTabOwn) return group == 0 || group == 1 ? 30 + group : -1;
  if (tab != kClipTabPeople && tab != kClipTabPayroll) return -1;
  if (subgroup < 0 || subgroup >= clipboard_subgroup_count(tab, group)) return -1;
  int base = tab == kClipTabPeople ? 0 : 32;
  for (int g = 0; g < group; ++g) base += clipboard_subgroup_count(tab, g);
  return base + subgroup;
}

std::vector<ClipboardRow> clipboard_rows(const BookContext&, int) { return {}; }
void add_person_row(const BookContext&, std::uint64_t, std::int32_t, std::vector<ClipboardRow>&) {}
void add_official_row(const BookContext&, int, int, std::vector<ClipboardRow>&) {}
int place_group_of(const BookContext&, std::int64_t, std::int64_t) { return -1; }
bool place_in_group(const BookContext&, std::int64_t, std::int64_t, int, int) { return false; }
std::vector<ClipboardRow> place_rows(const BookContext&, int, int) { return {}; }
bool has_police_contacts(const BookContext& ctx) { return !clipboard_rows(ctx, 8).empty(); }
bool clipboard_has_business_rows(const BookContext& ctx) {
  for (int s = 32; s < kClipSourceCount; ++s)
    if (!clipboard_rows(ctx, s).empty()) return true;
  return false;
}

}  // namespace vyr::game::ui::book
