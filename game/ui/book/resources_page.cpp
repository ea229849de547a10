/*
 * Lets the player move items and vehicles between the gang's stock and one person, and buy or sell
 * them for him in two shops. The mode in UiState picks which of the four right pages is shown, and
 * the person is worked out afresh for each layout, press, command and drawing. A click on a
 * button, or a drag that pick_drag turns into a kind number and drop turns back into a command,
 * ends in run_equipment_command. Shop trades take two steps: a pick and its price are staged in
 * UiState, then the OK button or a drop carries them out. Layout, hit test and drawing share the
 * position tables and the same count tests, so a change to one of these reaches all three.
 */
#include "game/ui/book/resources_page.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/economy/armoury.h"
#include "core/world/world.h"
#include "data/art/spr_bank.h"
#include "game/commands/commands.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/layout_tables.h"
#include "game/ui/portraits.h"

namespace vyr::game::ui::book {

namespace {

// Item kinds run from 0 to 5 and index the item tables below directly, so the entries of the
// stock, give, count and take tables must stay in kind order.
constexpr int kKinds = 6;
constexpr int kClasses = 3;
constexpr std::uint32_t kBlack = 0xff000000u;

// The right page's stock (mode 0): icon, give button and count box.
constexpr std::array<PagePoint, kKinds> kStockIcon = {{{404, 58, 514, 77},
                                                       {405, 114, 519, 143},
                                                       {409, 158, 520, 199},
                                                       {406, 212, 511, 264},
                                                       {407, 245, 519, 308},
                                                       {408, 292, 517, 367}}};
// A point holds x and y for the 640 layout, then x and y for the 800 layout. The give button of
// kind 0 is thus at 512, 66 in the first and at 644, 77 in the second.
constexpr std::array<PagePoint, kKinds> kStockGive = {{{512, 66, 644, 77},
                                                       {512, 113, 644, 136},
                                                       {512, 160, 644, 196},
                                                       {512, 207, 644, 256},
                                                       {512, 255, 644, 316},
                                                       {512, 302, 644, 375}}};
constexpr std::array<PagePoint, kKinds> kStockCount = {{{483, 68, 612, 82},
                                                        {483, 115, 612, 142},
                                                        {483, 162, 612, 202},
                                                        {483, 209, 612, 260},
                                                        {483, 257, 612, 321},
                                                        {483, 304, 612, 381}}};
// The gang's vehicles (mode 2).
constexpr std::array<PagePoint, kClasses> kFleetIcon = {{{478, 84, 601, 104}, {475, 162, 598, 202}, {477, 239, 603, 304}}};
constexpr std::array<PagePoint, kClasses> kFleetGive = {{{399, 109, 500, 129}, {399, 186, 500, 228}, {399, 272, 500, 333}}};
constexpr std::array<PagePoint, kClasses> kFleetCount = {{{429, 107, 555, 133}, {429, 184, 555, 232}, {429, 271, 555, 337}}};
// The fleet icon frames: available, else not.
constexpr std::array<int, kClasses> kFleetLit = {71, 73, 75};
// The dim frames also serve as the hit boxes in pick_drag, whichever of the two frames is drawn,
// so a dim frame and its lit partner should cover the same area.
constexpr std::array<int, kClasses> kFleetDim = {70, 72, 74};

// The equipment shop's rows by widget id 257..262, and each row's kind.
struct ShopRow {
  // The widget id given to the button of an equipment row.
  std::int32_t id;
  // What the row sells: an item kind in the equipment shop, a vehicle class in the vehicle shop.
  // It goes into shop_pick and into the drag kind.
  int kind;
  PagePoint at;
  // Frames for a row that can be picked, the row staged for purchase, and a row whose goods the
  // person holds too many of. The normal frame also gives the size of the click and drag box.
  int normal, picked, unavailable;
};
// Rows stand in widget id order, not kind order, so code that walks them must use the kind field
// and not the position. kShopRowOfKind is the inverse and has to change with this table: kind 0
// maps to position 3, whose kind is 0.
constexpr std::array<ShopRow, kKinds> kShopRows = {{{257, 1, {366, 68, 456, 86}, 13, 14, 15},
                                                    {258, 3, {361, 121, 452, 151}, 16, 17, 18},
                                                    {259, 2, {356, 141, 443, 177}, 19, 20, 21},
                                                    {260, 0, {372, 180, 463, 228}, 22, 23, 24},
                                                    {261, 5, {480, 169, 597, 214}, 25, 26, 27},
                                                    {262, 4, {519, 182, 648, 230}, 28, 29, 30}}};
// The order the widgets are laid out in: kinds 0..5.
constexpr std::array<std::size_t, kKinds> kShopRowOfKind = {3, 0, 2, 1, 5, 4};
// The vehicle shop's buttons by class.
constexpr std::array<ShopRow, kClasses> kCarShop = {{{257, 0, {381, 67, 480, 83}, 58, 59, 60},
                                                     {258, 1, {377, 230, 470, 296}, 61, 62, 63},
                                                     {259, 2, {366, 321, 459, 404}, 64, 65, 66}}};

constexpr PagePoint kShopButton{550, 394, 684, 492};
constexpr PagePoint kTradeOk{353, 330, 450, 415};
constexpr PagePoint kTradeCancel{430, 330, 537, 415};
constexpr PagePoint kTradePlate{342, 344, 428, 430};

// The left page's lists: the person's items and vehicles.
constexpr std::array<PagePoint, kKinds> kItemIcon = {{{51, 175, 68, 225},
                                                      {53, 231, 72, 291},
                                                      {57, 275, 73, 347},
                                                      {54, 329, 64, 412},
                                                      {52, 362, 72, 457},
                                                      {56, 409, 70, 515}}};
constexpr std::array<PagePoint, kKinds> kItemCount = {{{131, 185, 165, 230},
                                                       {131, 232, 165, 290},
                                                       {131, 279, 165, 350},
                                                       {131, 326, 165, 408},
                                                       {131, 374, 165, 469},
                                                       {131, 421, 165, 529}}};
constexpr std::array<PagePoint, kKinds> kItemTake = {{{160, 183, 197, 224},
                                                      {160, 230, 197, 283},
                                                      {160, 277, 197, 343},
                                                      {160, 324, 197, 401},
                                                      {160, 372, 197, 461},
                                                      {160, 419, 197, 521}}};
constexpr std::array<PagePoint, kClasses> kCarIcon = {{{62, 183, 81, 230}, {60, 247, 79, 311}, {64, 310, 83, 390}}};
constexpr std::array<PagePoint, kClasses> kCarCount = {{{148, 183, 186, 241}, {148, 252, 186, 322}, {148, 315, 186, 406}}};
constexpr std::array<PagePoint, kClasses> kCarTake = {{{178, 189, 216, 237}, {178, 256, 216, 318}, {178, 321, 216, 402}}};
constexpr std::array<int, kClasses> kCarLit = {50, 52, 54};
constexpr std::array<int, kClasses> kCarDim = {49, 51, 53};

// The dragged icon's frames for the shop rows, by kind, and the vehicle
// shop's, by class.
constexpr std::array<int, kKinds> kShopPickedFrame = {23, 14, 20, 17, 29, 26};
// Both picked-frame tables repeat the picked column of the shop rows in a different order. Kind 0
// is 23, as in the row with id 260, and class 1 is 62. A new picked frame must be entered in both
// places or the dragged icon will differ from the row.
constexpr std::array<int, kClasses> kCarShopPickedFrame = {59, 62, 65};

// The order-time dial's y for each roster row at the 800 x 600 layout.
constexpr std::array<int, 8> kDialY8 = {82, 147, 211, 276, 341, 406, 471, 536};

bool inside(const WidgetRect& r, float x, float y) { return rect_contains(x, y, r.x, r.y, r.w, r.h); }

// A non-null result also proves that the context and its app exist, which is why callers go on to
// use ctx->app without a further test. The UI state and the assets are not covered and need their
// own checks.
const core::World* world_of(const BookContext* ctx) {
  return ctx != nullptr && ctx->app != nullptr ? ctx->app->world : nullptr;
}

// True for the vehicle list and its shop alike. It decides between the item and vehicle tables on
// the left page, and whether the specialist tabs count at all.
bool vehicle_mode(int mode) { return mode == kModeVehicles || mode == kModeVehicleShop; }

// What the page reads of the world for one person: the counts of both sides.
struct Sides {
  // Only the address of the world is kept and counts are looked up at each call, so a Sides must
  // not outlive the world. The click callbacks below therefore capture the kind or class and not
  // the Sides.
  const core::World* world = nullptr;
  std::int32_t gang = 0;
  std::uint32_t person = 0;

  std::int32_t stock(int k) const { return world->armoury_count(gang, k); }
  std::int32_t carried(int k) const { return world->member_item_count(person, k); }
  std::int32_t fleet(int c) const { return world->gang_vehicle_count(gang, c); }
  std::int32_t held(int c) const { return world->vehicles_held_by(person, c); }
  // All four tests want at least one piece on the giving side and at most kResourcesLimit on the
  // receiving side. The limit is inclusive: a receiver holding exactly that many still passes, and
  // one more is the first count refused.
  bool can_give(int k) const { return stock(k) >= 1 && carried(k) <= kResourcesLimit; }
  bool can_take(int k) const { return carried(k) >= 1 && stock(k) <= kResourcesLimit; }
  bool can_assign(int c) const { return fleet(c) >= 1 && held(c) <= kResourcesLimit; }
  bool can_unassign(int c) const { return held(c) >= 1 && fleet(c) <= kResourcesLimit; }
  // A gang number outside the list has no cash, so trade_ready then turns down a purchase at any
  // positive price.
  std::int64_t cash() const {
    return gang >= 0 && static_cast<std::size_t>(gang) < world->gangs.size()
               ? world->gangs[static_cast<std::size_t>(gang)].cash
               : 0;
  }
};

// The person is an entity id as equipment_member returns it, with 0 for nobody.
Sides sides_of(const core::World& world, std::uint32_t person) {
  return {&world, WorldFacts::human_gang_or_zero(world), person};
}

// A trade the OK button and the shop drags may act on: a price, a pick,
// and, when buying, the cash to cover it.
bool trade_ready(const UiState& ui, const Sides& s) {
  // A price of 0 means that nothing is staged. Cash equal to the price is enough: at a price of
  // 500, 500 in cash passes and 499 does not. A sale skips the cash test, so a gang without money
  // can still sell.
  return ui.shop_price != 0 && ui.shop_pick >= 0 && !(ui.trade_is_purchase() && s.cash() < ui.shop_price);
}

// A held item or vehicle picked for sale: a sale pays half the price.
void pick_for_sale(UiState& ui, int what, std::int64_t price) {
  // The previous trade is dropped first, because this function sets the selling flag but does not
  // touch the buying flag itself.
  ui.clear_trade();
  ui.shop_pick = what;
  // The shift rounds down, so a full price of 75 pays 37. The halved price is what the strip shows
  // and what the sell command receives.
  ui.shop_price = price >> 1;
  ui.shop_selling = 1;
}

const assets::SpriteBank* bank(const AppAssets& assets, const char* name) { return interface_bank(assets.ui_640, name); }

}  // namespace

// Gives the frame step of a person's order-time dial, which the drawing code adds to the dial's
// first frame. The person is an entity index as the roster stores it, not an id. Without a halt in
// the world or without a human gang the step is 0, so the dial stays on its first frame.
int resources_dial(const core::World& world, std::uint64_t person) {
  const std::int32_t g = WorldFacts::human_gang(world);
  if (world.halted == 0 || g < 0) return 0;
  // The world's planner answers through a non-const path; it only reads here.
  core::World& w = const_cast<core::World&>(world);
  return dial_steps(w.team_order_time(static_cast<std::size_t>(g), person, -1));
}

// ------------------------------------------------------------- the person

std::uint32_t ResourcesPage::equipment_member() const {
  // Returns the id of the person the page acts on, or 0 when there is nobody. A nonzero result
  // also means that the context, its app, the world and the UI state are all there, and
  // run_equipment_command relies on this.
  const core::World* world = world_of(ctx);
  if (world == nullptr || ctx->ui == nullptr) return 0;
  const UiState& ui = *ctx->ui;
  // The specialist tabs count just in the two vehicle modes. With the same tab value set, the
  // equipment modes still use the roster.
  if (vehicle_mode(ui.resources_mode) && (ui.resources_tab == 1 || ui.resources_tab == 2)) {
    const std::int32_t g = WorldFacts::human_gang_or_zero(*world);
    // The fallback gang 0 can still be out of range when the world has no gangs, so the number is
    // tested before it is used as an index.
    if (g < 0 || static_cast<std::size_t>(g) >= world->gangs.size()) return 0;
    const core::GangRecord& gang = world->gangs[static_cast<std::size_t>(g)];
    return ui.resources_tab == 1 ? gang.accountant_id : gang.lawyer_id;
  }
  if (ui.roster.empty()) return 0;
  // A pick that is negative or past the end falls back to the first roster row. With three people
  // and a pick of 5, the person in row 0 is used.
  const std::size_t at = ui.roster_pick >= 0 && static_cast<std::size_t>(ui.roster_pick) < ui.roster.size()
                             ? static_cast<std::size_t>(ui.roster_pick)
                             : 0;
  return core::entity_id(ui.roster[at]);
}

// Carries out one move or trade for the current person, where index is an item kind or a vehicle
// class. The outcome is told by sound: cue 0 for success, cue 1 for a refusal. Nothing is
// returned, so callers can't tell the two apart.
void ResourcesPage::run_equipment_command(int command, int index) const {
  const auto cue = [this](int c) {
    if (ctx != nullptr && ctx->cues != nullptr) ctx->cues->play_cue(c);
  };
  const std::uint32_t person = equipment_member();
  Commands* commands = ctx != nullptr && ctx->app != nullptr ? ctx->app->commands : nullptr;
  // The range test relies on the command numbers being consecutive from giving an item to selling
  // a vehicle. It is also what allows the default case below to stand for the vehicle sale: a new
  // number inside the range without its own case would sell a vehicle.
  if (person == 0 || commands == nullptr || command < kCmdGiveItem || command > kCmdSellVehicle) {
    cue(1);
    return;
  }
  UiState& ui = *ctx->ui;
  // The commands take the person as id minus one, which is why id 0 had to be turned away above;
  // it would wrap to the largest unsigned value. The staged price goes along with each command,
  // including plain moves, where no trade need be staged.
  const EquipArgs args{person - 1, static_cast<std::uint32_t>(index), ui.shop_price};
  CmdResult r;
  switch (command) {
    case kCmdGiveItem: r = commands->give_item(args); break;
    case kCmdTakeItem: r = commands->take_item(args); break;
    case kCmdBuyItem: r = commands->buy_item(args); break;
    case kCmdSellItem: r = commands->sell_item(args); break;
    case kCmdAssignVehicle: r = commands->assign_vehicle(args); break;
    case kCmdUnassignVehicle: r = commands->unassign_vehicle(args); break;
    case kCmdBuyVehicle: r = commands->buy_vehicle(args); break;
    default: r = commands->sell_vehicle(args); break;
  }
  if (!r.ok) {
    cue(1);
    // On failure a nonzero value is taken as a sound number and played after the refusal cue; zero
    // leaves the cue alone.
    if (r.value != 0 && ctx->play_sound) ctx->play_sound(r.value);
    return;
  }
  cue(0);
  const core::World& world = *ctx->app->world;
  // The count is read after the command, so it already reflects the sale. With two pieces held,
  // the first sale leaves one and the trade stays staged, so OK can sell again; the second leaves
  // none and clears it. A purchase is not cleared here and can be repeated in the same way.
  if (command == kCmdSellItem && world.member_item_count(person, index) == 0) ui.clear_trade();
  if (command == kCmdSellVehicle && world.vehicles_held_by(person, index) == 0) ui.clear_trade();
}

// ------------------------------------------------------------- widgets

void ResourcesPage::add_frame_button(const PageSpace& space, WidgetList& out, std::int32_t id,
                                     const assets::SpriteBank* sheet, int frame, PagePoint at, bool enabled,
                                     std::function<void()> action) const {
  // A disabled button gets no widget, so there is nothing to click. The frame passed in just sizes
  // the rectangle; the dim picture is chosen separately in the drawing code.
  if (!enabled) return;
  out.add(id, frame_rect_at(*ctx->app->assets, space, sheet, at, frame), std::move(action));
}

void ResourcesPage::layout_trade_strip(const PageSpace& space, WidgetList& out) const {
  UiState& ui = *ctx->ui;
  // Without a staged price there is no strip, and its area stays free of widgets.
  if (ui.shop_price == 0) return;
  const AppAssets& assets = *ctx->app->assets;
  const assets::SpriteBank* left = bank(assets, kLeftSheet);
  const Sides s = sides_of(*ctx->app->world, equipment_member());
  const bool shop_of_cars = ui.resources_mode == kModeVehicleShop;
  // Whether OK exists is settled at layout time, while the callback reads direction, pick and
  // price from the UI state at the click. One button can therefore serve purchases and sales. The
  // state is captured by reference and must outlive the widget list.
  add_frame_button(space, out, kIdTradeOk, left, 101, kTradeOk, trade_ready(ui, s), [this, &ui, shop_of_cars] {
    if (ui.trade_is_purchase()) run_equipment_command(shop_of_cars ? kCmdBuyVehicle : kCmdBuyItem, ui.shop_pick);
    else if (ui.trade_is_sale()) run_equipment_command(shop_of_cars ? kCmdSellVehicle : kCmdSellItem, ui.shop_pick);
  });
  // Cancel has no condition of its own, since a staged trade can be dropped whatever the cash.
  add_frame_button(space, out, kIdTradeCancel, left, 104, kTradeCancel, true, [this, &ui] {
    ui.clear_trade();
    if (ctx->cues != nullptr) ctx->cues->play_cue(0);
  });
  Widget& plate = out.add(kIdTradePlate, frame_rect_at(assets, space, left, kTradePlate, 97), nullptr);
  // The plate has no action and is marked inactive; it just marks out its rectangle in the list.
  plate.active = false;
}

void ResourcesPage::layout(const PageSpace& space, WidgetList& out) const {
  const core::World* world = world_of(ctx);
  // This check also covers layout_trade_strip, which uses the app, world, UI state and assets
  // without testing them again.
  if (world == nullptr || ctx->ui == nullptr || ctx->app->assets == nullptr) return;
  UiState& ui = *ctx->ui;
  const AppAssets& assets = *ctx->app->assets;
  const assets::SpriteBank* sheet = bank(assets, kResourcesSheet);
  // The counts decide here which buttons exist, so the widgets match the stock as it was at this
  // layout. After a command has moved something, the page must be laid out again for them to
  // follow.
  const Sides s = sides_of(*world, equipment_member());
  const int mode = ui.resources_mode;
  const auto cue0 = [this] {
    if (ctx->cues != nullptr) ctx->cues->play_cue(0);
  };
  // Picking a row just stages a purchase at the full price; no command runs and no cash moves
  // until OK or a drop.
  const auto pick = [&ui, cue0](int what, std::int64_t price) {
    ui.clear_trade();
    ui.shop_pick = what;
    ui.shop_price = price;
    ui.shop_buying = 1;
    cue0();
  };

  // 1. The vehicle shop's trade strip comes first.
  if (mode == kModeVehicleShop) layout_trade_strip(space, out);

  // 2. The right page's buttons.
  if (mode == kModeEquipment) {
    // Ids go up in steps of two, so kind 3 gets kIdGive0 + 6. The vehicle list uses the same ids
    // for its classes, which can't clash because one mode is laid out at a time.
    for (int k = 0; k < kKinds; ++k)
      add_frame_button(space, out, kIdGive0 + 2 * k, sheet, 31, kStockGive[static_cast<std::size_t>(k)], s.can_give(k),
                       [this, k] { run_equipment_command(kCmdGiveItem, k); });
  } else if (mode == kModeVehicles) {
    for (int c = 0; c < kClasses; ++c)
      add_frame_button(space, out, kIdGive0 + 2 * c, sheet, 67, kFleetGive[static_cast<std::size_t>(c)],
                       s.can_assign(c), [this, c] { run_equipment_command(kCmdAssignVehicle, c); });
  } else if (mode == kModeEquipmentShop) {
    // Walking by kind adds the widgets with ids 260, 257, 259, 258, 262, 261. A row is offered as
    // long as the person has room for the goods. Cash is not tested here, so something too dear
    // can be picked to see its price, and it is OK that stays disabled.
    for (int k = 0; k < kKinds; ++k) {
      const ShopRow& row = kShopRows[kShopRowOfKind[static_cast<std::size_t>(k)]];
      add_frame_button(space, out, row.id, sheet, row.normal, row.at, s.carried(k) <= kResourcesLimit,
                       [pick, k] { pick(k, core::item_price(k)); });
    }
  } else if (mode == kModeVehicleShop) {
    for (int c = 0; c < kClasses; ++c) {
      const ShopRow& row = kCarShop[static_cast<std::size_t>(c)];
      add_frame_button(space, out, kIdVehicleShop0 + c, sheet, row.normal, row.at, s.held(c) <= kResourcesLimit,
                       [pick, c] { pick(c, core::vehicle_price(c)); });
    }
  }

  // 3. Into the shop, or back out of it.
  if (mode == kModeEquipment || mode == kModeVehicles) {
    add_frame_button(space, out, kIdShop, sheet, 78, kShopButton, true, [&ui, mode, cue0] {
      // Relies on each shop's mode number being one above that of its list. The staged trade is
      // cleared because a pick means an item kind in one shop and a vehicle class in the other.
      ui.resources_mode = mode + 1;
      ui.clear_trade();
      cue0();
    });
  } else {
    // In this shop the strip is added after the rows, unlike in the vehicle shop.
    if (mode == kModeEquipmentShop) layout_trade_strip(space, out);
    add_frame_button(space, out, kIdShopBack, sheet, mode == kModeEquipmentShop ? 78 : 76, kShopButton, true,
                     [&ui, mode, cue0] {
                       // The reverse of the step into the shop, under the same rule about mode
                       // numbers. An unfinished trade is lost on leaving.
                       ui.resources_mode = mode - 1;
                       ui.clear_trade();
                       cue0();
                     });
  }

  // 4. Take-back buttons while the left page shows the person.
  if (ui.left_page != 10) return;
  // The shops get no such buttons. A sale there is staged by dragging the person's own item or
  // vehicle, in pick_drag.
  if (mode == kModeEquipment) {
    for (int k = 0; k < kKinds; ++k)
      add_frame_button(space, out, kIdTakeBack0 + 2 * k, sheet, 34, kItemTake[static_cast<std::size_t>(k)],
                       s.can_take(k), [this, k] { run_equipment_command(kCmdTakeItem, k); });
  } else if (mode == kModeVehicles) {
    for (int c = 0; c < kClasses; ++c)
      add_frame_button(space, out, kIdTakeBack0 + 2 * c, sheet, 55, kCarTake[static_cast<std::size_t>(c)],
                       s.can_unassign(c), [this, c] { run_equipment_command(kCmdUnassignVehicle, c); });
  }
}

// ------------------------------------------------------------- dragging

int ResourcesPage::pick_drag(const PageSpace& space, float x, float y) const {
  // Returns the number of what can be dragged from this point, or 0 for nothing. Carried items are
  // 7 to 12, stock items 13 to 18, shop items 19 to 24, held vehicles 25 to 27, fleet vehicles 28
  // to 30 and shop vehicles 31 to 33. The functions drop and draw_item_icon decode the same
  // ranges, so all three must change together.
  const core::World* world = world_of(ctx);
  if (world == nullptr || ctx->ui == nullptr || ctx->app->assets == nullptr) return 0;
  UiState& ui = *ctx->ui;
  const AppAssets& assets = *ctx->app->assets;
  const assets::SpriteBank* sheet = bank(assets, kResourcesSheet);
  const Sides s = sides_of(*world, equipment_member());
  const auto hit = [&](const assets::SpriteBank* b, int frame, PagePoint at) {
    return inside(frame_rect_at(assets, space, b, at, frame), x, y);
  };
  const int mode = ui.resources_mode;

  // 1. The right page.
  if (mode == kModeEquipment) {
    // The first icon hit settles the answer, even when it can't be given. For kind 2 the box comes
    // from frame 41 and the result is 15, or 0 when the stock is empty or the person has too many.
    for (int k = 0; k < kKinds; ++k)
      if (hit(sheet, 37 + 2 * k, kStockIcon[static_cast<std::size_t>(k)])) return s.can_give(k) ? 13 + k : 0;
  } else if (mode == kModeVehicles) {
    for (int c = 0; c < kClasses; ++c)
      if (hit(sheet, kFleetDim[static_cast<std::size_t>(c)], kFleetIcon[static_cast<std::size_t>(c)]))
        return s.can_assign(c) ? 28 + c : 0;
  } else if (mode == kModeEquipmentShop && trade_ready(ui, s)) {
    // The result is built from the row's kind and not its position: the first row sells kind 1 and
    // gives 20. Shop rows can't be dragged until a trade is ready.
    for (const ShopRow& row : kShopRows)
      if (hit(sheet, row.normal, row.at)) return 19 + row.kind;
  } else if (mode == kModeVehicleShop && trade_ready(ui, s)) {
    const assets::SpriteBank* left = bank(assets, kLeftSheet);
    // The strip is tested before the rows because it starts close to the third vehicle, at 353,
    // 330 against 366, 321. A press on OK or Cancel must not begin a drag.
    if (hit(left, 101, kTradeOk) || hit(left, 104, kTradeCancel) || hit(left, 97, kTradePlate)) return 0;
    for (const ShopRow& row : kCarShop)
      if (hit(sheet, row.normal, row.at)) return 31 + row.kind;
  }

  // 2. The left page.
  if (ui.left_page != 10) return 0;
  if (!vehicle_mode(mode)) {
    for (int k = 0; k < kKinds; ++k) {
      if (!hit(sheet, 37 + 2 * k, kItemIcon[static_cast<std::size_t>(k)])) continue;
      if (s.carried(k) < 1) return 0;
      if (mode == kModeEquipmentShop) {
        // In the shop this call has a side effect: it replaces whatever was staged with a sale of
        // this kind at half price. The drop on the right half later sells what was staged here.
        pick_for_sale(ui, k, core::item_price(k));
        return 7 + k;
      }
      // Outside the shop nothing is staged. The item can be dragged back as long as the gang's
      // stock has room for it.
      return s.stock(k) <= kResourcesLimit ? 7 + k : 0;
    }
  } else {
    for (int c = 0; c < kClasses; ++c) {
      if (!hit(sheet, kCarDim[static_cast<std::size_t>(c)], kCarIcon[static_cast<std::size_t>(c)])) continue;
      if (s.held(c) < 1) return 0;
      if (mode == kModeVehicleShop) {
        // As with items, the sale is staged as soon as the vehicle is found under the pointer,
        // before any drop.
        pick_for_sale(ui, c, core::vehicle_price(c));
        return 25 + c;
      }
      return s.fleet(c) <= kResourcesLimit ? 25 + c : 0;
    }
  }
  return 0;
}

// Turns a drag kind and the half of the book it was dropped on into a command. True means that a
// command was tried, not that it succeeded; a refusal is heard through its cue.
bool ResourcesPage::drop(int kind, const PageSpace& space, float x) const {
  if (ctx == nullptr || ctx->ui == nullptr) return false;
  const UiState& ui = *ctx->ui;
  // The boundary between the two pages. The scaled half width is cut to a whole number before the
  // offset is added: in the 800 layout at scale 1.5 with an offset of 100, it lies at 700.
  const float middle =
      static_cast<float>(space.ox) + static_cast<float>(static_cast<int>((space.hires != 0 ? 400.0f : 320.0f) * space.scale));
  const int mode = ui.resources_mode;
  if (x >= middle) {
    // The right half takes goods back from the person. The same kinds mean a return in a list mode
    // and a sale in a shop, so the mode has to be tested too. In equipment mode kind 9 returns
    // item kind 2. Goods dragged from the right page and dropped there again match nothing and
    // give false.
    if (kind >= 7 && kind <= 12 && mode == kModeEquipment) run_equipment_command(kCmdTakeItem, kind - 7);
    else if (kind >= 7 && kind <= 12 && mode == kModeEquipmentShop) run_equipment_command(kCmdSellItem, ui.shop_pick);
    else if (kind >= 25 && kind <= 27 && mode == kModeVehicles) run_equipment_command(kCmdUnassignVehicle, kind - 25);
    else if (kind >= 25 && kind <= 27 && mode == kModeVehicleShop) run_equipment_command(kCmdSellVehicle, ui.shop_pick);
    else return false;
    return true;
  }
  // Goods can be handed over just while the left page shows the person.
  if (ui.left_page != 10) return false;
  // No mode test is needed on this side, because pick_drag gives each of these ranges in a single
  // mode. The two purchases use the staged pick, while the plain moves decode the kind itself.
  if (kind >= 13 && kind <= 18) run_equipment_command(kCmdGiveItem, kind - 13);
  else if (kind >= 19 && kind <= 24) run_equipment_command(kCmdBuyItem, ui.shop_pick);
  else if (kind >= 28 && kind <= 30) run_equipment_command(kCmdAssignVehicle, kind - 28);
  else if (kind >= 31 && kind <= 33) run_equipment_command(kCmdBuyVehicle, ui.shop_pick);
  else return false;
  return true;
}

// ------------------------------------------------------------- drawing

const assets::SpriteBank* ResourcesPage::money_clip_bank() const {
  // Loads the money clip sheet at the first call that finds a valid palette, because the loader
  // needs its colours. Calls before that return null without using up the attempt, so the sheet
  // can still appear later.
  if (!money_clip_tried_ && ctx != nullptr && ctx->app != nullptr && ctx->app->assets != nullptr &&
      ctx->app->assets->palette.valid) {
    // Set before loading, so a missing game root or a file that fails to load is not tried again
    // on each later drawing.
    money_clip_tried_ = true;
    if (ctx->app->game_root != nullptr) {
      if (auto loaded = assets::load_spr_bank(*ctx->app->game_root, kMoneyClipPath, ctx->app->assets->palette.colours)) {
        money_clip_ = std::move(*loaded);
        money_clip_loaded_ = true;
      }
    }
  }
  // The pointer leads into this page's own member, so it must not be kept longer than the page.
  return money_clip_loaded_ && !money_clip_.empty() ? &money_clip_ : nullptr;
}

void ResourcesPage::draw_count(const PageDraw& pd, const assets::SpriteBank* digits, int base, PagePoint at,
                               float w640, float h640, float w800, float h800, std::int64_t value, bool currency) {
  // A sheet that could not be found or loaded leaves out the number and nothing else. Without the
  // money clip sheet, for example, the trade strip is still drawn but shows no price.
  if (digits == nullptr) return;
  const WidgetRect r = box_at(pd.space, at, w640, h640, w800, h800);
  PageDraw::number(pd.fb, digits, base, r.x, r.y, r.w, r.h, value, currency, pd.space.scale);
}

void ResourcesPage::draw(const PageDraw& pd, DrawPart part, float px, float py) const {
  // The left page and the right page are separate parts: kPage draws the left one and kHeader the
  // right one, so both are needed for the full picture. The dragged icon also needs a payload.
  if (part == DrawPart::kPage) draw(pd);
  else if (part == DrawPart::kHeader) draw_right_page(pd);
  else if (part == DrawPart::kItemIcon && payload_ != nullptr) draw_item_icon(pd, *payload_, px, py);
}

void ResourcesPage::draw_right_page(const PageDraw& pd) const {
  const core::World* world = world_of(ctx);
  if (world == nullptr || ctx->ui == nullptr) return;
  const UiState& ui = *ctx->ui;
  const AppAssets& assets = pd.assets;
  const bool big = pd.space.hires != 0;
  const assets::SpriteBank* sheet = bank(assets, kResourcesSheet);
  const assets::SpriteBank* sheet1 = bank(assets, kResourcesSheet1);
  const assets::SpriteBank* digits = PageDraw::alt_bank(assets, big, sheet1);
  const Sides s = sides_of(*world, equipment_member());
  const int mode = ui.resources_mode;
  // List counts are shown as their low byte.
  const auto list_count = [&](PagePoint at, float w6, float h6, std::int32_t v) {
    // The cast keeps the count within 0 to 255, so a stock of 300 is shown as 44. The tests for
    // giving and taking use the full count.
    draw_count(pd, digits, 1, at, w6, h6, 26.0f, 26.0f, static_cast<std::uint8_t>(v), false);
  };

  if (mode == kModeEquipment) {
    draw_frame_at_point(pd, sheet1, 12, {397, 51, 503, 64});
    for (int k = 0; k < kKinds; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // The same test that decides in layout whether the give button exists, so a lit button can
      // be clicked and a dim one has no widget.
      const bool on = s.can_give(k);
      // Frames come in dim and lit pairs from 37 on: kind 2 uses 41 when it can't be given and 42
      // when it can.
      draw_frame_at_point(pd, sheet, on ? 38 + 2 * k : 37 + 2 * k, kStockIcon[i]);
      draw_frame_at_point(pd, sheet, on ? 31 : big ? 84 : 33, kStockGive[i]);
      list_count(kStockCount[i], 26.0f, 21.0f, s.stock(k));
    }
    draw_frame_at_point(pd, sheet, 78, kShopButton);
  } else if (mode == kModeVehicles) {
    draw_frame_at_point(pd, sheet1, 15, {373, 58, 468, 68});
    for (int c = 0; c < kClasses; ++c) {
      const auto i = static_cast<std::size_t>(c);
      const bool on = s.can_assign(c);
      draw_frame_at_point(pd, sheet, on ? kFleetLit[i] : kFleetDim[i], kFleetIcon[i]);
      draw_frame_at_point(pd, sheet, on ? 67 : 69, kFleetGive[i]);
      list_count(kFleetCount[i], 46.0f, 28.0f, s.fleet(c));
    }
    draw_frame_at_point(pd, sheet, 78, kShopButton);
  } else if (mode == kModeEquipmentShop) {
    draw_frame_at_point(pd, sheet1, 0, {346, 45, 430, 59});
    for (const ShopRow& row : kShopRows) {
      // The staged purchase shows as picked even when the person already holds too many. A staged
      // sale marks no row, because the first test asks for a purchase.
      const int frame = ui.trade_is_purchase() && ui.shop_pick == row.kind ? row.picked
                        : s.carried(row.kind) <= kResourcesLimit          ? row.normal
                                                                          : row.unavailable;
      draw_frame_at_point(pd, sheet, frame, row.at);
    }
    draw_frame_at_point(pd, sheet, 78, kShopButton);
  } else if (mode == kModeVehicleShop) {
    draw_frame_at_point(pd, sheet1, 13, {355, 59, 445, 74});
    for (const ShopRow& row : kCarShop) {
      const int frame = ui.trade_is_purchase() && ui.shop_pick == row.kind ? row.picked
                        : s.held(row.kind) <= kResourcesLimit             ? row.normal
                                                                          : row.unavailable;
      draw_frame_at_point(pd, sheet, frame, row.at);
    }
    draw_frame_at_point(pd, sheet, 76, kShopButton);
  }

  // The trade strip.
  if ((mode != kModeEquipmentShop && mode != kModeVehicleShop) || ui.shop_price == 0) return;
  // The strip is drawn after the rows, so where they overlap the strip lies on top.
  const assets::SpriteBank* left = bank(assets, kLeftSheet);
  const assets::SpriteBank* left1 = bank(assets, kLeftSheet1);
  const assets::SpriteBank* money = bank(assets, kMoneySheet);
  draw_frame_at_point(pd, left, 97, kTradePlate);
  draw_frame_at_point(pd, left, big ? 119 : 113, {342, 403, 428, 504});
  draw_frame_at_point(pd, left, big ? 122 : 116, {450, 403, 565, 504});
  draw_count(pd, money_clip_bank(), 5, {365, 404, 456, 506}, 84.0f, 19.0f, 105.0f, 23.0f, ui.shop_price, true);
  draw_frame_at_point(pd, money, 0, {361, 377, 445, 473});
  draw_count(pd, PageDraw::alt_bank(assets, big, money), 1, {365, 432, 457, 540}, 85.0f, 21.0f, 105.0f, 28.0f, s.cash(),
             true);
  draw_frame_at_point(pd, left1, 27, {353, 325, 436, 407});
  // Uses the same test as the OK widget, so the dim frame 103 appears when there is nothing to
  // click, such as when the cash falls short of the price.
  draw_frame_at_point(pd, left, trade_ready(ui, s) ? 101 : 103, kTradeOk);
  draw_frame_at_point(pd, left, 104, kTradeCancel);
}

void ResourcesPage::draw(const PageDraw& pd) const {
  const core::World* world = world_of(ctx);
  if (world == nullptr || ctx->ui == nullptr) return;
  const UiState& ui = *ctx->ui;
  const core::World& w = *world;
  const AppAssets& assets = pd.assets;
  const bool big = pd.space.hires != 0;
  const assets::SpriteBank* left = bank(assets, kLeftSheet);
  const assets::SpriteBank* left1 = bank(assets, kLeftSheet1);
  const assets::SpriteBank* sheet = bank(assets, kResourcesSheet);
  const assets::SpriteBank* sheet1 = bank(assets, kResourcesSheet1);
  const std::uint32_t person = equipment_member();
  const Sides s = sides_of(w, person);
  const int mode = ui.resources_mode;
  // Must stay the same condition as the one in equipment_member. Otherwise a specialist would be
  // drawn with the card of a roster member, or the other way round.
  const bool specialist = vehicle_mode(mode) && (ui.resources_tab == 1 || ui.resources_tab == 2);

  // 1. The gang page's report column, greyed.
  draw_frame_at_point(pd, left, 82, pp(kBCatCol[0]));
  for (std::size_t i = 0; i < 6; ++i) draw_frame_at_point(pd, left, 47 + static_cast<int>(i), pp(260, kRepItemY6[i], 327, kRepItemY8[i]));

  // 2. The roster, or the specialist's plate.
  if (specialist) {
    draw_frame_at_point(pd, left1, big ? 85 : 84, pp(kBCardPlate[0]));
  } else {
    draw_frame_at_point(pd, left, 30, pp(kBRosterBase[0]));
    // There are eight slots. Those beyond the end of the roster get their own frames, 71 to 78,
    // and no dial, and people past the eighth are not drawn.
    for (std::size_t i = 0; i < 8; ++i) {
      const PagePoint slot = pp(kRosterItemX6[0], kRosterItemY6[i], kRosterItemX8[0], kRosterItemY8[i]);
      if (i >= ui.roster.size()) {
        draw_frame_at_point(pd, left, 71 + static_cast<int>(i), slot);
        continue;
      }
      // Comparing ids rather than the raw pick keeps the mark on the person really in use: when
      // the pick is out of range, that is the first row.
      if (core::entity_id(ui.roster[i]) == person) draw_frame_at_point(pd, left, 63 + static_cast<int>(i), slot);
      const int e = resources_dial(w, ui.roster[i]);
      draw_frame_at_point(pd, left1, (big ? 67 : 66) + e, pp(17, 64 + 52 * static_cast<int>(i), 22, kDialY8[i]));
    }
    draw_frame_at_point(pd, left1, 29, pp(kBCardPlate[0]));
  }

  // 4. The card.
  if (person != 0 && person <= w.entities.size()) {
    // Ids start at 1, so an id equal to the number of entities is still the last valid one. With
    // nobody chosen the whole card is skipped, but the lists in step 5 are still drawn.
    const std::uint64_t index = core::entity_index(person);
    const core::Entity& m = w.entities.entities[index];
    draw_portrait(pd, ctx->ui->portraits.portrait(assets, m, person, portrait_seed(w)), pp(kBCardPort[0]),
                  static_cast<float>(kCardPortS[0]));
    draw_frame_at_point(pd, left1, 1, pp(kBCardSlip[0]));
    // A specialist's dial stays on its first frame and his order time is not asked for.
    draw_frame_at_point(pd, left1, 30 + (specialist ? 0 : resources_dial(w, index)), pp(kBCardDial[0]));

    // A gap of up to 20 is tolerated. With an expected wage of 100, a current wage of 80 keeps the
    // normal ink and 79 changes it. The casts make the comparison a signed one.
    const bool underpaid = static_cast<std::int32_t>(m.current_wage()) + 20 < static_cast<std::int32_t>(m.expected_wage);
    // Black is the fallback for a palette that is not valid, whose colours are then not read.
    std::uint32_t ink = kBlack;
    if (assets.palette.valid) {
      const std::size_t entry = specialist ? (underpaid ? 3 : 101) : (underpaid ? 176 : 21);
      ink = assets.palette.colours[entry];
    }
    std::string first, nick, last;
    if (ctx->facts != nullptr && ctx->facts->person_full_name(index, first, nick, last)) {
      pd.text(pp(kBCardName[0]), first, ink);
      // The nickname goes between a backquote and an apostrophe, and without one its line stays
      // blank.
      if (!nick.empty()) pd.text(pp(kBCardName[1]), "`" + nick + "'", ink);
      pd.text(pp(kBCardName[2]), last, ink);
    }
    draw_frame_at_point(pd, left1, 65, pp(kBCardMoneyPlate[0]));
    pd.text(pp(kBCardPay[0]), dollars(m.expected_wage), ink);
    pd.text(pp(kBCardDemand[0]), dollars(m.current_wage()), ink);
    draw_frame_at_point(pd, left, 8, pp(kBCardBtn[0]));
    draw_frame_at_point(pd, left, 11, pp(kBCardBtn[1]));

    const assets::SpriteBank* card_digits = PageDraw::alt_bank(assets, big, left1);
    const auto card_count = [&](std::size_t slot, std::int64_t v) {
      draw_count(pd, card_digits, 43, pp(kBCardDigit[slot]), 18.0f, 13.0f, 18.0f, 13.0f, v, false);
    };
    std::int64_t cars = 0;
    for (int c = 0; c < kClasses; ++c) cars += s.held(c);
    if (specialist) {
      draw_frame_at_point(pd, left, 20, pp(kBCardBtn[2]));
      if (ui.resources_tab == 1) {
        draw_frame_at_point(pd, bank(assets, "AccountantLeftScreen.spr"), 16, pp(kBCardBtn[3]));
      } else {
        draw_frame_at_point(pd, left, 37, pp(kBTogReports[0]));
        draw_frame_at_point(pd, left, 40, pp(kBTogOrders[0]));
      }
      // For a specialist this is a yes or no and not a count: three vehicles show as 1, and a
      // muster car alone also gives 1.
      card_count(2, cars > 0 || m.muster_car != 0 ? 1 : 0);
    } else {
      std::string banner;
      // People of this subtype show the name of their own team, with a stock text when it is
      // empty. Others show the gang's name, or an empty banner when the gang number is out of
      // range.
      if (m.subtype == 28) {
        banner = m.team_name.empty() ? std::string("No name") : m.team_name;
      } else {
        const std::int32_t g = WorldFacts::human_gang_or_zero(w);
        if (g >= 0 && static_cast<std::size_t>(g) < w.gangs.size()) banner = w.gangs[static_cast<std::size_t>(g)].name;
      }
      pd.text(pp(kBCardBanner[0]), banner, ink);
      draw_frame_at_point(pd, left, 17, pp(kBCardBtn[2]));
      draw_frame_at_point(pd, left, 14, pp(kBCardBtn[3]));
      draw_frame_at_point(pd, left, 20, pp(kBCardBtn[4]));
      draw_frame_at_point(pd, left, 37, pp(kBTogReports[0]));
      draw_frame_at_point(pd, left, 40, pp(kBTogOrders[0]));
      // Starts at 1 for the person himself and adds each living person whose commander he is, the
      // test counting as 0 or 1. With two living followers and one dead, the card shows 3.
      std::int64_t team = 1;
      for (const core::Entity& e : w.entities.entities)
        team += e.category == core::kCategoryPerson && e.alive != 0 && e.commander == person;
      std::int64_t items = 0;
      // The total covers kinds 0 to 4. Kind 5 does not enter it and is shown in the item list
      // alone.
      for (int k = 0; k < 5; ++k) items += s.carried(k);
      card_count(0, team);
      card_count(1, items);
      card_count(2, cars);
    }
  }

  // 5. What the person carries or holds.
  const assets::SpriteBank* digits = PageDraw::alt_bank(assets, big, sheet1);
  // A shop shows the same left list as the mode it was entered from, so the person's holdings stay
  // in view while trading.
  if (!vehicle_mode(mode)) {
    draw_frame_at_point(pd, sheet1, 12, {44, 168, 56, 212});
    for (int k = 0; k < kKinds; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // Lit means that the person has at least one and the gang's stock has room. The shop uses
      // the same test for its pictures.
      const bool on = s.can_take(k);
      draw_frame_at_point(pd, sheet, on ? 38 + 2 * k : 37 + 2 * k, kItemIcon[i]);
      draw_count(pd, digits, 1, kItemCount[i], 26.0f, 21.0f, 26.0f, 26.0f, static_cast<std::uint8_t>(s.carried(k)),
                 false);
      draw_frame_at_point(pd, sheet, on ? 34 : big ? 84 : 36, kItemTake[i]);
    }
  } else {
    draw_frame_at_point(pd, sheet1, 14, {47, 168, 57, 211});
    for (int c = 0; c < kClasses; ++c) {
      const auto i = static_cast<std::size_t>(c);
      const bool on = s.can_unassign(c);
      draw_frame_at_point(pd, sheet, on ? kCarLit[i] : kCarDim[i], kCarIcon[i]);
      draw_count(pd, digits, 1, kCarCount[i], 26.0f, 21.0f, 26.0f, 26.0f, static_cast<std::uint8_t>(s.held(c)), false);
      draw_frame_at_point(pd, sheet, on ? 55 : 57, kCarTake[i]);
    }
  }
}

void ResourcesPage::draw_item_icon(const PageDraw& pd, const DragPayload& payload, float px, float py) const {
  // The payload carries the kind number that pick_drag returned. Carried and stock items share
  // their lit frames, so kinds 9 and 15 both give frame 42.
  const int b = payload.kind;
  // Besides skipping an empty drag, this range keeps the table lookups below within bounds: the
  // highest kind, 33, reads entry 2 of three. A negative position draws nothing.
  if (b < 7 || b > 33 || px < 0.0f || py < 0.0f) return;
  int frame = 0;
  if (b <= 12) frame = 38 + 2 * (b - 7);
  else if (b <= 18) frame = 38 + 2 * (b - 13);
  else if (b <= 24) frame = kShopPickedFrame[static_cast<std::size_t>(b - 19)];
  else if (b <= 27) frame = kCarLit[static_cast<std::size_t>(b - 25)];
  else if (b <= 30) frame = kFleetLit[static_cast<std::size_t>(b - 28)];
  else frame = kCarShopPickedFrame[static_cast<std::size_t>(b - 31)];
  const assets::SpriteBank* sheet = bank(pd.assets, kResourcesSheet);
  // A frame that can't be found in the sheet is skipped here, before anything is drawn.
  if (frame_of(pd.assets, pd.space, sheet, frame) == nullptr) return;
  // Shifts the icon right and down from the pointer, in step with the page scale: 15 pixels at
  // scale 2 in the 800 layout.
  const float off = (pd.space.hires != 0 ? 7.5f : 6.0f) * pd.space.scale;
  pd.sprite(sheet, frame, static_cast<int>(px + off),
            static_cast<int>(py + off), false);
}

// ------------------------------------------------------------- wiring

ResourcesPage& install_resources_page(BookScreen& book) {
  // The page keeps pointers to the book's own context and drag payload, so it depends on the book
  // staying alive and in place.
  auto owned = std::make_unique<ResourcesPage>(&book.context(), &book.drag_payload());
  // Taken before ownership moves to the book, because the owning pointer is empty afterwards. The
  // page itself does not move, so the reference stays good.
  ResourcesPage& page = *owned;
  book.install(PageSlot::kResources, std::move(owned));
  // Both hooks hold a reference to the page, which the book owns from here on. If another page
  // were put into this slot, the hooks would have to be set again, or they would call a page that
  // no longer exists.
  book.hooks.resources_hover = [&page](const PageSpace& space, float x, float y) { return page.pick_drag(space, x, y); };
  // The height of the drop is ignored, since the half of the book alone decides what happens.
  book.hooks.resources_drop = [&page](int kind, const PageSpace& space, float x, float /*y*/) {
    return page.drop(kind, space, x);
  };
  return page;
}

}  // namespace vyr::game::ui::book
