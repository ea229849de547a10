/*
 * Turns orders, gang task trees, bit grids, custody notes and other small records into save bytes
 * and back. The stream holds no field names, so a reader must take its fields in the order and
 * width its writer put them; a change on one side needs the same change on the other. Readers that
 * meet a count test it before they size a store or loop over it, and refuse with false or null.
 * SaveReader::order returns no such verdict, so its caller has to ask ok().
 */
#include "save/shared_records.h"

#include <utility>

#include "core/law/justice_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/order.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kKindBribeOfficial = 41;
constexpr std::uint16_t kFlagInterruption = 0x80;
constexpr std::uint32_t kBribeStateFixVersion = 120;
constexpr std::uint8_t kBribeStateFixValue = 33;

}  // namespace

// The widths add up to 25 bytes, the value of kOrderRecordBytes; a new field changes both.
void SaveWriter::put_order(const Order& o) {
  put_u8(o.kind);
  put_u16(o.flags);
  put_u16(o.target_x);
  put_u16(o.target_y);
  put_u8(o.target_sub_x);
  put_u8(o.target_sub_y);
  put_u32(o.target_tag);
  put_u32(o.target_entity);
  put_u32(static_cast<std::uint32_t>(o.amount));
  put_u8(o.men);
  put_u8(o.radius);
  put_u8(o.setup_class);
  put_u8(o.setup_type);
}

Order SaveReader::order() {
  Order o;
  o.kind = u8();
  o.flags = u16();
  o.target_x = u16();
  o.target_y = u16();
  o.target_sub_x = u8();
  o.target_sub_y = u8();
  o.target_tag = u32();
  o.target_entity = u32();
  o.amount = static_cast<std::int32_t>(u32());
  o.men = u8();
  o.radius = u8();
  o.setup_class = u8();
  o.setup_type = u8();
  // Older writers left the bribe's last state byte unset on interruption
  // orders; those orders expect 33 there.
  if (save_marks().load_version < kBribeStateFixVersion && o.kind == kKindBribeOfficial && o.setup_type == 0 &&
      (o.flags & kFlagInterruption) != 0) {
    // At load version 119 a stored 0 becomes 33, at 120 it stays 0. The load version must
    // therefore be set before orders are read.
    o.setup_type = kBribeStateFixValue;
  }
  return o;
}

std::uint32_t bit_grid_bytes(std::uint16_t width, std::uint16_t height) {
  // Widened first: 65535 * 65535 fits 32 unsigned bits but not a signed int.
  const std::uint32_t cells = static_cast<std::uint32_t>(width) * height;
  // Rounds up: 8 cells take 1 byte, 9 take 2. Zero is split off because cells - 1 would wrap.
  return cells == 0 ? 0 : (cells - 1) / 8 + 1;
}

// Depth first: a node's own fields and child count precede its children, so the reader can rebuild
// the tree without offsets.
void write_gang_task(SaveWriter& w, const GangTask& node) {
  w.put_u8(node.kind);
  w.put_i32(node.param);
  w.put_i32(node.param2);
  w.put_i32(node.serial);
  w.put_i32(node.weight);
  w.put_bool(node.expanded);
  w.put_bool(node.run_always);
  w.put_u8(static_cast<std::uint8_t>(node.children.size()));
  for (const auto& child : node.children) {
    if (child) write_gang_task(w, *child);
  }
}

std::unique_ptr<GangTask> read_gang_task(SaveReader& r, int depth) {
  auto node = std::make_unique<GangTask>();
  node->kind = r.u8();
  node->param = r.i32();
  node->param2 = r.i32();
  node->serial = r.i32();
  node->weight = r.i32();
  node->expanded = r.bool8();
  node->run_always = r.bool8();
  const std::uint8_t children = r.u8();
  // Tested before reserving or recursing, which bounds both. The root has depth 0, so depth 64
  // still passes and 65 is refused; one refused node drops the whole tree.
  if (!r.ok() || depth > kMaxTaskDepth || children > kMaxTaskChildren || node->kind > kMaxTaskKind) return nullptr;
  node->children.reserve(children);
  for (std::uint8_t i = 0; i < children; ++i) {
    std::unique_ptr<GangTask> child = read_gang_task(r, depth + 1);
    if (!child) return nullptr;
    node->children.push_back(std::move(child));
  }
  return node;
}

void write_bit_grid(SaveWriter& w, const BitGrid& grid) {
  w.put_u16(grid.width);
  w.put_u16(grid.height);
  w.put_u32(static_cast<std::uint32_t>(grid.bytes.size()));
  w.put_bytes(grid.bytes.data(), grid.bytes.size());
}

bool read_bit_grid(SaveReader& r, BitGrid& grid) {
  const std::uint16_t width = r.u16();
  const std::uint16_t height = r.u16();
  const std::uint32_t count = r.u32();
  // The header sits in locals until it passes, which keeps the grid untouched on refusal. A 10 by
  // 3 grid must announce 4 bytes.
  if (!r.ok() || count > kMaxBitGridBytes || count != bit_grid_bytes(width, height)) return false;
  // The count is capped at 64 KiB above, so sizing the store is bounded.
  grid.width = width;
  grid.height = height;
  grid.bytes.assign(count, 0);
  for (std::uint32_t i = 0; i < count; ++i) grid.bytes[i] = r.u8();
  return r.ok();
}

bool is_business_like(const Cell& cell) { return business_use_code(cell); }

BusinessCell business_cell(const Cell& cell) {
  // An anchor of (0xFFFF, 5) counts as anchored, since one coordinate is set.
  if (!is_business_like(cell)) return BusinessCell::kNone;
  // Only a cell with both anchor coordinates unset stands for its business.
  const bool unset = cell.anchor_x == 0xFFFF && cell.anchor_y == 0xFFFF;
  return unset ? BusinessCell::kRepresentative : BusinessCell::kAnchored;
}

bool read_person_flags(SaveReader& r, std::size_t live, std::vector<std::uint8_t>& flags) {
  // Filled aside and moved over on success, so a refused list leaves the caller's flags as they
  // were.
  std::vector<std::uint8_t> staged(live, 0);
  if (!read_sparse_persons(r, live, 4, [&](std::size_t index) {
        staged[index] = 1;
        return true;
      })) {
    return false;
  }
  flags = std::move(staged);
  return true;
}

void write_register_filler(SaveWriter& w, std::uint32_t register_count, std::size_t bytes_each,
                           std::uint8_t value) {
  w.put_u32(register_count);
  for (std::uint64_t k = 0; k < static_cast<std::uint64_t>(register_count) * bytes_each; ++k) w.put_u8(value);
}

bool read_register_filler(SaveReader& r, std::uint32_t register_count, std::size_t bytes_each) {
  const std::uint32_t count = r.u32();
  // The 64-bit product cannot wrap for small entry sizes, so the comparison with the bytes left
  // bounds the skip loop.
  const std::uint64_t filler = static_cast<std::uint64_t>(count) * bytes_each;
  if (!r.ok() || count != register_count || filler > r.remaining()) return false;
  for (std::uint64_t k = 0; k < filler; ++k) r.u8();
  return r.ok();
}

void write_custody_list(SaveWriter& w, const std::vector<CustodyNote>& notes) {
  w.put_u32(static_cast<std::uint32_t>(notes.size()));
  for (const CustodyNote& note : notes) {
    w.put_u32(note.person);
    w.put_u32(note.case_serial);
  }
}

bool read_custody_list(SaveReader& r, std::uint32_t cap, std::uint32_t saved_entities,
                       std::vector<CustodyNote>& notes) {
  constexpr std::uint64_t kNoteBytes = 8;
  const std::uint32_t count = r.u32();
  // Dividing the bytes left avoids a product.
  if (!r.ok() || count > cap || count > r.remaining() / kNoteBytes) return false;
  notes.assign(count, {});
  for (CustodyNote& note : notes) {
    note.person = r.u32();
    note.case_serial = r.u32();
    // Unlike the sparse lists' indexes, an id equal to saved_entities passes, and so does 0. A
    // refusal here leaves notes partly filled.
    if (!r.ok() || note.person > saved_entities) return false;
  }
  return true;
}

}  // namespace vyr::core
