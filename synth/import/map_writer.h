#pragma once
// Writer of the 1998 map section (section 2): the inverse of
// parse_original_map over every field the section carries, with hooks for
// the damaged and unusual forms the reader must handle.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/world/cell_map.h"
#include "synth/import/dat_writer.h"

namespace vyr::test {

// A prop record as stored, for the forms a CellMap cannot hold (dropped
// types and links).
struct RawProp {
  std::uint8_t p0 = 0, p1 = 0, p2 = 0;
  std::int16_t sprite = 0;
  std::uint8_t p5 = 0;
  std::uint8_t type = 0;
  std::int16_t link = 0;
  std::uint8_t key_a = 0, key_b = 0;
};

// How one cell is stored where the cell alone does not say it.
struct CellEncoding {
  std::optional<std::int32_t> anchor_col;  // raw anchor fields; derived from the cell when unset
  std::optional<std::int32_t> anchor_row;
  std::uint32_t object_count = 0;          // kinds 5 and 6
  Bytes objects;                           // the object records after the count, as stored
  std::vector<RawProp> raw_props;          // written instead of the cell's props when not empty
};

struct MapWriteOptions {
  std::vector<std::uint32_t> corner_flags;          // one per corner entry; 0 for all when shorter
  std::vector<std::vector<std::uint8_t>> closing;   // closing-list records: 4 count bytes each
  std::uint32_t header_w = 0, header_h = 0;         // written instead of the map's size when non-zero
  std::vector<std::uint8_t> gang_active{1, 1, 1, 1};  // header bytes 34..37
  std::vector<std::uint8_t> header_tail;            // header bytes from 102 on (at most 222)
};

class OriginalMapWriter {
 public:
  // Writes the map; encodings are looked up by cell vector index.
  Bytes write(const core::CellMap& map, const MapWriteOptions& options = {},
              const std::vector<std::pair<std::size_t, CellEncoding>>& encodings = {}) const;
  // One cell of block (bx, by) as stored. Throws std::invalid_argument for a
  // cell the section cannot express.
  static void write_cell(ByteWriter& out, const core::Cell& cell, std::uint32_t bx, std::uint32_t by,
                         const CellEncoding& enc);
};

// An object record of a kind-5 or kind-6 cell: tag 12 or 13, n, the
// extension (flag 0 none, else its kind), and the forms (byte 6) of its
// sub-records.
Bytes write_map_object(std::uint8_t tag, std::uint8_t n, std::uint8_t extension_kind,
                       const std::vector<std::uint8_t>& sub_forms);

struct OverlayRecord {
  bool has_manager = false;
  std::uint32_t manager_tag = 0;
  bool has_holder = false;
  std::uint32_t holder_id = 0;
};
// Section 12: one record per cell of kinds 1 to 10, in the overlay's order.
Bytes write_section12(const std::vector<OverlayRecord>& records);

// The map as a section-2 payload, with every choice the cells leave open
// taken by the defaults above.
Bytes write_original_map(const core::CellMap& map, const MapWriteOptions& options = {});

}  // namespace vyr::test
