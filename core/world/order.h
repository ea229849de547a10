#pragma once
// One order of one person: its kind, its progress, its target and a small
// byte payload. The same record is a current order, a queued order, a row
// of the weekly plan, the body of a journalled command and the unit of the
// computer gangs' plans. It holds no pointer into the world: targets are
// ids and coordinates, so orders stay valid when the entity vector grows.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/world/bit_grid.h"

namespace vyr::core {

struct Order {
  static constexpr std::uint8_t kStandingOrder = 4;
  static constexpr std::uint8_t kSystemSource = 16;
  static constexpr std::uint16_t kPhaseMask = 0x1F;
  static constexpr int kPhaseShift = 10;
  // The pavement anchor of a go-to target building before it is looked up,
  // and once the look-up found none.
  static constexpr std::uint16_t kAnchorUnknown = 0xFFFF;
  static constexpr std::uint16_t kNoAnchor = 0xFFFE;

  std::uint8_t kind = kStandingOrder;  // 0..43
  std::uint16_t flags = 0;             // phase in bits 10..14
  std::uint16_t target_x = 0xFFFF;
  std::uint16_t target_y = 0xFFFF;
  std::uint8_t target_sub_x = 48;      // 0..95 inside the cell
  std::uint8_t target_sub_y = 48;
  std::uint32_t target_tag = 0;        // the target person's tag, to find him when his id is stale
  std::uint32_t target_entity = 0;     // 1-based id, 0 none
  // Money of the order (price, delivery, set-up cost) or the level of an
  // adjust-protection order; non-zero keeps a targetless patrol in place.
  std::int32_t amount = 0;
  std::uint8_t men = 1;                // men the order takes; a recruit order's role
  std::uint8_t radius = 4;             // patrol radius in cells (0 reads as 4)
  std::uint16_t block_x = 0;           // cell the planning check fills in
  std::uint16_t block_y = 0;
  BitGrid payload;                     // the target area: the blocks or cells an area order covers
  // What a set-up-business order builds: class, type, byte and word. A
  // bribe order keeps its state in setup_type.
  std::uint8_t setup_class = 3;
  std::uint8_t setup_type = 0;
  std::uint16_t setup_byte = 0xFFFF;
  std::uint16_t setup_word = 0xFFFF;
  // The pavement anchor of a go-to target building (kAnchorUnknown, then
  // kNoAnchor if none was found) and the position inside it.
  std::uint16_t anchor_x = kAnchorUnknown;
  std::uint16_t anchor_y = kAnchorUnknown;
  std::uint8_t anchor_sub_x = 48;
  std::uint8_t anchor_sub_y = 48;
  std::uint8_t source = kSystemSource;

  Order() = default;
  Order(const Order&) = default;
  // Takes over the payload's storage; the source keeps its scalars and an
  // empty payload.
  Order(Order&&) noexcept = default;
  Order& operator=(const Order&) = default;
  Order& operator=(Order&& other) noexcept {
    if (this == &other) return *this;  // a self-assignment keeps the payload
    copy_scalars(other);
    payload = std::move(other.payload);
    return *this;
  }
  ~Order() = default;

  std::uint8_t phase() const { return static_cast<std::uint8_t>((flags >> kPhaseShift) & kPhaseMask); }
  void set_phase(unsigned p) {
    flags = static_cast<std::uint16_t>((flags & ~(kPhaseMask << kPhaseShift)) | ((p & kPhaseMask) << kPhaseShift));
  }
  bool has_target_cell() const { return target_x != 0xFFFF && target_y != 0xFFFF; }

 private:
  void copy_scalars(const Order& o) {
    kind = o.kind;
    flags = o.flags;
    target_x = o.target_x;
    target_y = o.target_y;
    target_sub_x = o.target_sub_x;
    target_sub_y = o.target_sub_y;
    target_tag = o.target_tag;
    target_entity = o.target_entity;
    amount = o.amount;
    men = o.men;
    radius = o.radius;
    block_x = o.block_x;
    block_y = o.block_y;
    setup_class = o.setup_class;
    setup_type = o.setup_type;
    setup_byte = o.setup_byte;
    setup_word = o.setup_word;
    anchor_x = o.anchor_x;
    anchor_y = o.anchor_y;
    anchor_sub_x = o.anchor_sub_x;
    anchor_sub_y = o.anchor_sub_y;
    source = o.source;
  }
};

// One row of a gang's weekly plan: the row number (or, in computer plans,
// the 1-based id of the man it is keyed to) and the order.
struct PlannedRow {
  std::uint32_t row = 0;
  Order order;
};

}  // namespace vyr::core
