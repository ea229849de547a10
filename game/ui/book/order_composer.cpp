#include "game/ui/book/order_composer.h"

namespace vyr::game::ui {

int order_option_count(int kind) {
  switch (kind) {
    case 5: return 7;
    case 7:
    case 12:
    case 14:
    case 23: return 4;
    case 15:
    case 18:
    case 19:
    case 38: return 3;
    default: return 0;
  }
}

}  // namespace vyr::game::ui

namespace vyr::game::ui::book {

namespace {

constexpr OrderMenuItem kBusinessItems[] = {
    {6, 1, 383, "Buy Premises", 1, 0},      {9, 2, 384, "Set up Business", 1, 0},
    {2, 3, 385, "Run Business", 1, 0},      {7, 4, 386, "Collect Protection", 1, 0},
    {5, 5, 387, "Adjust Protection", 0, 0}, {31, 6, 388, "Export", 1, 0},
    {8, 7, 389, "Donate", 1, 0},
};
constexpr OrderMenuItem kPersonnelItems[] = {
    {1, 8, 391, "Guard Business", 1, 0}, {14, 9, 392, "Patrol", 0, 0}, {12, 10, 393, "Explore", 1, 0},
    {15, 11, 394, "Recruit", 1, 0},      {0, 12, 395, "Go to", 1, 0},
};
constexpr OrderMenuItem kMinorItems[] = {
    {17, 13, 181, "Bribe", 1, 1}, {19, 14, 182, "Intimidate", 1, 1}, {18, 15, 183, "Extort", 1, 0},
    {21, 16, 184, "Raid", 1, 0},  {20, 17, 185, "Kidnap", 1, 1},
};
constexpr OrderMenuItem kViolentItems[] = {
    {27, 18, 187, "Smash Up", 1, 0}, {24, 19, 188, "Assault", 1, 1}, {28, 20, 189, "Torch", 1, 0},
    {25, 21, 190, "Bomb", 1, 0},     {26, 22, 191, "Kill", 1, 1},    {23, 23, 192, "Ambush", 1, 0},
};

template <std::size_t N>
constexpr OrderMenuGroup group(const char* name, std::uint64_t value, const OrderMenuItem (&items)[N], int viewport,
                               int highlight, int dimmed) {
  return {name, value, items, N, viewport, highlight, dimmed};
}

}  // namespace

const std::array<OrderMenuGroup, kOrderMenuGroups> kOrderMenu = {
    group("Business Orders", 152, kBusinessItems, 28, 93, 100),
    group("Personnel Orders", 153, kPersonnelItems, 29, 30, 36),
    group("Minor Crimes", 154, kMinorItems, 42, 43, 48),
    group("Violent Crimes", 155, kViolentItems, 53, 54, 60),
};

int order_menu_group_of(int kind, int* item) {
  for (std::size_t g = 0; g < kOrderMenu.size(); ++g) {
    for (std::size_t m = 0; m < kOrderMenu[g].count; ++m) {
      if (kOrderMenu[g].items[m].kind != kind) continue;
      if (item != nullptr) *item = static_cast<int>(m);
      return static_cast<int>(g);
    }
  }
  return -1;
}

bool shows_option_b(int kind) { return kind == 25 || kind == 27 || kind == 28; }
bool shows_option_c(int kind) { return kind == 1 || kind == 7 || kind == 14 || kind == 30; }

}  // namespace vyr::game::ui::book
