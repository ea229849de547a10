#pragma once
// The resources spread (page kind 10 on both sides): the left page shows the
// person being equipped, his card and what he carries or holds; the right
// page the gang's stock with give buttons, or the shop. Every change is one
// equipment command; equipment also moves by dragging an icon across the
// spine. The page keeps nothing of its own but the MoneyClip bank it loads
// on first use; its modes and the pending trade live in the UiState.
#include <cstdint>

#include "data/art/sprite.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/gang_page_draw.h"

namespace vyr::game::ui::book {

// Widget ids of the page.
inline constexpr std::int32_t kIdTakeBack0 = 234;  // 234 + 2k, 234 + 2c
inline constexpr std::int32_t kIdGive0 = 246;      // 246 + 2k, 246 + 2c
inline constexpr std::int32_t kIdVehicleShop0 = 257;  // 257 + c
inline constexpr std::int32_t kIdTradeOk = 265;
inline constexpr std::int32_t kIdTradeCancel = 266;
inline constexpr std::int32_t kIdShop = 267;
inline constexpr std::int32_t kIdShopBack = 268;
inline constexpr std::int32_t kIdTradePlate = 9520;

// Modes of the spread (UiState::resources_mode).
inline constexpr std::int32_t kModeEquipment = 0;
inline constexpr std::int32_t kModeEquipmentShop = 1;
inline constexpr std::int32_t kModeVehicles = 2;
inline constexpr std::int32_t kModeVehicleShop = 3;

// The equipment commands by number (CmdId values).
inline constexpr int kCmdGiveItem = 27;
inline constexpr int kCmdTakeItem = 28;
inline constexpr int kCmdBuyItem = 29;
inline constexpr int kCmdSellItem = 30;
inline constexpr int kCmdAssignVehicle = 31;
inline constexpr int kCmdUnassignVehicle = 32;
inline constexpr int kCmdBuyVehicle = 33;
inline constexpr int kCmdSellVehicle = 34;

// A transfer is offered only while the receiving side holds at most this
// many of the kind or class.
inline constexpr std::int32_t kResourcesLimit = 199;

inline constexpr const char* kMoneyClipPath = "Graphics/Interface/640/MoneyClip.spr";

// A button record: its point and the frames normal, picked and unavailable
// for each layout.
struct ResourcesButton {
  PagePoint at;
  int frames640[3];
  int frames800[3];
};

class ResourcesPage : public BookPage {
 public:
  ResourcesPage(const BookContext* context, const DragPayload* payload) : ctx(context), payload_(payload) {}

  const BookContext* ctx = nullptr;

  void layout(const PageSpace& space, WidgetList& out) const override;
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  // The left page.
  void draw(const PageDraw& draw) const;
  void draw_right_page(const PageDraw& draw) const;
  // The dragged resource's icon near the pointer.
  void draw_item_icon(const PageDraw& draw, const DragPayload& payload, float px, float py) const;

  // The drag kind (7..33) of the resource under a press, 0 none; in a shop a
  // press on a held item or vehicle picks it for sale.
  int pick_drag(const PageSpace& space, float x, float y) const;
  // Runs the command the drop of kind a at release x stands for; false when
  // nothing takes it.
  bool drop(int kind, const PageSpace& space, float x) const;
  void run_equipment_command(int command, int index) const;
  // The 1-based id of the person being equipped, 0 none.
  std::uint32_t equipment_member() const;
  // The MoneyClip bank; null when it is not (or could not be) loaded.
  const assets::SpriteBank* money_clip_bank() const;

  void add_frame_button(const PageSpace& space, WidgetList& out, std::int32_t id, const assets::SpriteBank* bank,
                        int frame, PagePoint at, bool enabled, std::function<void()> action) const;
  void layout_trade_strip(const PageSpace& space, WidgetList& out) const;
  // A count centred in a box of w x h design pixels (the second pair at the
  // 800 x 600 layout), "$" first with the currency flag.
  static void draw_count(const PageDraw& draw, const assets::SpriteBank* bank, int base, PagePoint at, float w640,
                         float h640, float w800, float h800, std::int64_t value, bool currency);

 private:
  const DragPayload* payload_ = nullptr;
  mutable assets::SpriteBank money_clip_;
  mutable bool money_clip_loaded_ = false;
  mutable bool money_clip_tried_ = false;
};

// The dial value (0..12) of a lieutenant: his team's planned time during
// the planning halt, 0 otherwise.
int resources_dial(const core::World& world, std::uint64_t person);

// Installs the page in the book and its drag hooks; the page reads the
// book's drag payload for the icon.
ResourcesPage& install_resources_page(BookScreen& book);

}  // namespace vyr::game::ui::book
