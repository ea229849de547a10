/*
 * Turns the order choices held in UiState into a core::Order, and holds the order menu and pay
 * button logic around them. The option count of a kind also decides whether its target area is
 * packed by cell or by block, and the packing and unpacking functions share that decision so that
 * they agree on the grid's size. compose_order gathers target, amount, men, area and site into one
 * order, and same_booked_order compares two of them. The pay functions work as a pair over the
 * held-button fields of UiState: a press starts the hold and a repeated call carries it on.
 */
#include "game/ui/book/order_composer.h"

#include <algorithm>

#include "core/world/entity.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/booking_draft.h"
#include "game/ui/target_masks.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui {

// The count also feeds per_cell_grid, which treats 3 as the mark of a cell-area kind, so changing
// a number here can change how that kind's target area is packed.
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

// N is deduced from the table, so a group's count follows when an item is added or removed.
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

// Finds a kind's group and its place within it: kind 20 gives group 2 and item 4. A kind on no
// menu, such as 38, gives -1 and leaves item unwritten, so callers must check the result before
// using it.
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

namespace {

// The cell-area kinds keep one bit a cell; every other area kind one a block.
constexpr int kBlock = static_cast<int>(core::kBlockCells);

}  // namespace

// True for kinds 15, 18 and 19; 38 has three options too but is kept by block.
bool per_cell_grid(int kind) { return order_option_count(kind) == 3 && kind != 38; }

core::BitGrid order_target_grid(int kind, const std::vector<std::uint8_t>& cells, int width, int height) {
  core::BitGrid grid;
  if (width <= 0 || height <= 0) return grid;
  const bool by_cell = per_cell_grid(kind);
  const int gw = by_cell ? width : width / kBlock;
  const int gh = by_cell ? height : height / kBlock;
  grid.reset(static_cast<std::uint32_t>(gw), static_cast<std::uint32_t>(gh));
  // Cells beyond the map are ignored, and a short list leaves the rest of the grid clear.
  const std::size_t n = std::min(cells.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < n; ++i) {
    if (cells[i] == 0) continue;
    // Cells run row by row: on a map 10 wide, index 23 is x 3, y 2.
    const auto x = static_cast<std::int64_t>(i % static_cast<std::size_t>(width));
    const auto y = static_cast<std::int64_t>(i / static_cast<std::size_t>(width));
    if (by_cell)
      grid.set(x, y);
    else
      grid.set(x / kBlock, y / kBlock);
  }
  return grid;
}

std::vector<std::uint8_t> expand_target_grid(int kind, const core::BitGrid& grid, int width, int height) {
  return expand_grid(per_cell_grid(kind), grid, width, height);
}

// Undoes the packing, though not exactly for block grids: one painted cell sets its block's bit,
// and here that bit fills the whole block.
std::vector<std::uint8_t> expand_grid(bool by_cell, const core::BitGrid& grid, int width, int height) {
  std::vector<std::uint8_t> cells;
  if (width <= 0 || height <= 0) return cells;
  const int gw = by_cell ? width : width / kBlock;
  const int gh = by_cell ? height : height / kBlock;
  // A grid made for another map size, or with the other packing, gives an empty list instead of a
  // misplaced area. Empty therefore differs from a list of zeros, which is a matching grid with
  // nothing set.
  if (grid.width != gw || grid.height != gh) return cells;
  cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool set = by_cell ? grid.test(x, y) : grid.test(x / kBlock, y / kBlock);
      if (set) cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 1;
    }
  }
  return cells;
}

core::Order compose_order(const UiState& ui, const core::World& world, const WorldFacts& facts, int gang) {
  core::Order o;
  const int kind = ui.order_kind;
  o.kind = static_cast<std::uint8_t>(kind);
  std::uint16_t flags = 0;
  if (ui.opt_a) flags |= kOptionBitA;
  // Options b and c count only for kinds that show them, so a tick left over from another kind
  // does not reach the order.
  if (ui.opt_b && shows_option_b(kind)) flags |= kOptionBitB;
  if (ui.opt_c && shows_option_c(kind)) flags |= kOptionBitC;
  if (ui.opt_d) flags |= kOptionBitD;
  o.flags = flags;
  // Kind 5 carries a level from 0 to 4 as its amount and names no cell.
  if (kind == 5) {
    o.target_x = kNoCell;
    o.target_y = kNoCell;
  } else {
    o.target_x = static_cast<std::uint16_t>(ui.target_x);
    o.target_y = static_cast<std::uint16_t>(ui.target_y);
  }
  o.target_sub_x = kSubPosition;
  o.target_sub_y = kSubPosition;
  const std::vector<core::Entity>& all = world.entities.entities;
  if (ui.target_person >= 0 && static_cast<std::size_t>(ui.target_person) < all.size()) {
    o.target_tag = all[static_cast<std::size_t>(ui.target_person)].tag;
    // Stored one up so that 0 can mean nobody: person 0 becomes 1 and person 41 becomes 42.
    o.target_entity = static_cast<std::uint32_t>(ui.target_person + 1);
  } else {
    o.target_tag = 0;
    o.target_entity = 0;
  }
  switch (kind) {
    case 5: o.amount = std::clamp(ui.level, 0, 4); break;
    case 6: o.amount = facts.cell_value(ui.target_x, ui.target_y); break;
    case 8: o.amount = facts.cell_price(ui.target_x, ui.target_y); break;
    case 9: o.amount = order_value_at(ui.booking, world, ui.target_x, ui.target_y); break;
    case 17: o.amount = ui.target_person >= 0 ? facts.professional_fee(static_cast<std::uint64_t>(ui.target_person)) : 0; break;
    default: o.amount = 0; break;
  }
  // The clamp comes before the narrowing to a byte, which would otherwise wrap: 0 men become 1,
  // and 300 become 255 rather than 44.
  o.men = static_cast<std::uint8_t>(std::clamp(ui.hoods, 1, 255));
  o.radius = kind == 14 || kind == 30 ? kPaceFast : kPaceNormal;
  // The painted area goes along only if it was painted for this same kind; cells left from another
  // kind are dropped and the payload stays empty.
  const core::CellMap* map = world.city_map();
  if (!ui.target_cells.empty() && map != nullptr && ui.target_cells_kind == kind)
    o.payload = order_target_grid(kind, ui.target_cells, static_cast<int>(map->width_cells()),
                                  static_cast<int>(map->height_cells()));
  o.setup_class = kDefaultSiteClass;
  o.setup_type = 0;
  o.setup_byte = kNoCell;
  o.setup_word = kNoCell;
  if (kind == 9) {
    // The chosen row's type is the order's site class (2 a racket at a
    // block centre) and its value the business row.
    o.setup_class = static_cast<std::uint8_t>(ui.booking.selected_type);
    o.setup_type = static_cast<std::uint8_t>(ui.booking.selected_value);
    int nx = 0;
    int ny = 0;
    // Only a type 2 row looks for a nearby valid cell. If none is found, or there is no map, both
    // setup fields keep kNoCell.
    if (ui.booking.selected_type == 2 && map != nullptr &&
        nearest_valid_target(*map, world.entities, gang, ui.target_x, ui.target_y, nx, ny)) {
      o.setup_byte = static_cast<std::uint16_t>(nx);
      o.setup_word = static_cast<std::uint16_t>(ny);
    }
  }
  o.anchor_x = kNoCell;
  o.anchor_y = kNoCell;
  o.anchor_sub_x = kSubPosition;
  o.anchor_sub_y = kSubPosition;
  o.source = kind == 15 ? static_cast<std::uint8_t>(ui.recruit_type) : core::Order::kSystemSource;
  return o;
}

// Flags, men, pace, setup and anchor fields are left out, so two orders that differ only in the
// number of men count as the same.
bool same_booked_order(const core::Order& a, const core::Order& b) {
  return a.kind == b.kind && a.target_x == b.target_x && a.target_y == b.target_y &&
         a.target_sub_x == b.target_sub_x && a.target_sub_y == b.target_sub_y && a.target_tag == b.target_tag &&
         a.target_entity == b.target_entity && a.amount == b.amount && a.source == b.source &&
         a.payload.width == b.payload.width && a.payload.height == b.payload.height &&
         a.payload.bytes == b.payload.bytes;
}

namespace {

bool plus_button(std::int32_t id) { return id == kPayClipPlus || id == kPayRowPlus || id == kPayMemberPlus; }

// Whether the held button still belongs to the running edit's mode.
bool fits_edit(const UiState& ui, std::int32_t id) {
  if (ui.pay_entity == -1) return false;
  // Clip mode outranks member mode: while it is on, only the clip buttons fit; otherwise member
  // mode chooses between the row and the member buttons.
  if (id == kPayClipPlus || id == kPayClipMinus) return ui.pay_clip_mode != 0;
  if (id == kPayRowPlus || id == kPayRowMinus) return !ui.pay_clip_mode && !ui.pay_member_mode;
  if (id == kPayMemberPlus || id == kPayMemberMinus) return !ui.pay_clip_mode && ui.pay_member_mode;
  return false;
}

void step_pay(std::int32_t& value, std::int32_t id) {
  // Whatever is not a plus button steps down, so callers must pass only pay button ids. The value
  // stops at 0 and kPayMax.
  value = plus_button(id) ? std::min(value + 1, kPayMax) : std::max(value - 1, 0);
}

}  // namespace

// The first step happens at once, and the hold's start time is noted for pay_auto_repeat. Clearing
// the hire mode makes later repeats go to pay_value as well.
void press_pay_button(UiState& ui, std::int32_t id) {
  step_pay(ui.pay_value, id);
  ui.pay_held_id = id;
  ui.pay_held_since = ui.book_clock_ms;
  ui.pay_hire_mode = false;
}

// Meant to be called steadily while a button may be down. Once the delay has passed each call
// makes one step, so the pace is that of the calls. Letting go ends the hold.
void pay_auto_repeat(UiState& ui, bool held, HirePay hire) {
  if (ui.pay_held_id == 0) return;
  if (!held) {
    ui.pay_repeating = false;
    ui.pay_held_id = 0;
    return;
  }
  if (!ui.pay_repeating) {
    if (ui.book_clock_ms - ui.pay_held_since < kPayRepeatDelayMs) return;
    ui.pay_repeating = true;
  }
  std::int32_t* value = nullptr;
  if (!ui.pay_hire_mode) {
    if (fits_edit(ui, ui.pay_held_id)) value = &ui.pay_value;
  } else if (hire.value != nullptr && ui.right_page == 5) {
    value = hire.value;
  }
  // The edit the button belonged to is gone, so the hold is dropped; otherwise it could resume on
  // a different edit while the button is still down.
  if (value == nullptr) {
    ui.pay_held_id = 0;
    return;
  }
  step_pay(*value, ui.pay_held_id);
}

// Tests the point against the drawn pixels of the open group's frame, not just its box, so the
// frame's transparent parts do not count as covered.
bool order_box_covers(const AppAssets& assets, const PageSpace& space, const UiState& ui, float x, float y) {
  if (ui.left_page != 3 || !ui.orders_open || ui.roster.empty()) return false;
  if (ui.order_group < 0 || static_cast<std::size_t>(ui.order_group) >= kOrderMenu.size()) return false;
  const assets::SpriteBank* bank = PageDraw::alt_bank(assets, space.hires != 0,
                                                      interface_bank(assets.ui_640, "LieutenantsRightScreen.spr"));
  const int frame = kOrderMenu[static_cast<std::size_t>(ui.order_group)].viewport_frame;
  if (bank == nullptr || frame >= static_cast<int>(bank->size())) return false;
  const assets::Sprite& art = (*bank)[static_cast<std::size_t>(frame)];
  if (art.w <= 0 || art.h <= 0 || space.scale <= 0.0f) return false;
  const LayoutPointPair& p = kBVerbStrip[0];
  const PagePoint pt{p.x6, p.y6, p.x8, p.y8};
  // The frame is drawn at the point shifted by its anchor, scaled.
  const float left = static_cast<float>(point_x(space, pt)) + static_cast<float>(art.x) * space.scale;
  const float top = static_cast<float>(point_y(space, pt)) + static_cast<float>(art.y) * space.scale;
  // Goes from screen to art pixels: with left 100 and scale 2, x 131 falls in column 15.
  const auto px = static_cast<int>((x - left) / space.scale);
  const auto py = static_cast<int>((y - top) / space.scale);
  // The left and top edges are tested on the floats because the casts round toward zero: a point
  // just outside, at -0.5, would otherwise pass as column 0. This must come before the pixel is
  // read.
  if (x < left || y < top || px >= art.w || py >= art.h) return false;
  return (art.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(art.w) + static_cast<std::size_t>(px)] >>
          24) != 0;
}

}  // namespace vyr::game::ui::book
