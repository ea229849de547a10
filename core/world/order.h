#pragma once
// One order of one person: its kind, its progress, its target and a small
// byte payload. The same record is a current order, a queued order, a row
// of the weekly plan, the body of a journalled command and the unit of the
// computer gangs' plans. It holds no pointer into the world: targets are
// ids and coordinates, so orders stay valid when the entity vector grows.
#include <cstdint>
#include <utility>
#include <vector>

namespace vyr::core {

struct Order {
  static constexpr std::uint8_t kStandingOrder = 4;
  static constexpr std::uint8_t kSystemSource = 16;
  static constexpr std::uint16_t kPhaseMask = 0x1F;
  static constexpr int kPhaseShift = 10;

  std::uint8_t kind = kStandingOrder;  // 0..43
  std::uint16_t flags = 0;             // phase in bits 10..14
  std::uint16_t target_x = 0xFFFF;
  std::uint16_t target_y = 0xFFFF;
  std::uint8_t target_sub_x = 48;      // 0..95 inside the cell
  std::uint8_t target_sub_y = 48;
  std::uint32_t target_a = 0;
  std::uint32_t target_entity = 0;     // 1-based id, 0 none
  std::uint32_t target_c = 0;
  std::uint8_t param_a = 1;
  std::uint8_t param_b = 4;
  std::uint16_t aux_a = 0;
  std::uint16_t aux_b = 0;
  std::vector<std::uint8_t> payload;
  std::uint8_t param_c = 3;
  std::uint8_t param_d = 0;
  std::uint16_t aux_c = 0xFFFF;
  std::uint16_t aux_d = 0xFFFF;
  std::uint16_t aux_e = 0xFFFF;
  std::uint16_t aux_f = 0xFFFF;
  std::uint8_t aux_sub_x = 48;
  std::uint8_t aux_sub_y = 48;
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
    target_a = o.target_a;
    target_entity = o.target_entity;
    target_c = o.target_c;
    param_a = o.param_a;
    param_b = o.param_b;
    aux_a = o.aux_a;
    aux_b = o.aux_b;
    param_c = o.param_c;
    param_d = o.param_d;
    aux_c = o.aux_c;
    aux_d = o.aux_d;
    aux_e = o.aux_e;
    aux_f = o.aux_f;
    aux_sub_x = o.aux_sub_x;
    aux_sub_y = o.aux_sub_y;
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
