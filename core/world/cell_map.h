#pragma once
// The city map: a grid of blocks of 5 x 5 cells. Cells are stored block by
// block (25 a block, blocks in row-major order, each block's cells row by
// row) and looked up by their own column and row through an index table, so
// the storage order never leaks into lookups.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/world/bit_grid.h"

namespace vyr::core {

inline constexpr std::uint32_t kBlockCells = 5;       // cells along a block side
inline constexpr std::uint32_t kCellsPerBlock = 25;
inline constexpr std::int32_t kUnassignedBlockKind = 58;
inline constexpr std::uint32_t kMinMapBlocks = 12;
inline constexpr std::uint32_t kMaxMapBlocks = 128;
inline constexpr std::uint16_t kClosedFlag = 0x040;  // Cell::flags: the building is not open
inline constexpr std::uint8_t kMarkBody = 0x02;      // Cell::fire_hit_bits: a body lies here this week

// A gang's business set up in a cell: its kind, its set-up and the week's
// figures. Seven bytes, seven 16-bit values, the sum still owed, the link
// cell and the owner, in the order of the stored record.
struct Premises {
  std::uint8_t type = 15;              // business type 0..14, 15 none
  std::uint8_t pct = 100;              // 80..120 at set-up
  // 8 at set-up, moved within 0..16 by the weekly step. A scout watching
  // the door is noticed while his Stealth plus the grade stays below 61.
  std::uint8_t grade = 8;
  std::uint8_t setup_state = 0;        // 4 while the set-up is paid off
  std::uint8_t instalments_left = 0;
  std::uint8_t spare = 0;
  std::uint8_t claim_code = 0;
  std::int16_t net = 0;                // the week's net
  std::int16_t net_shown = 0;
  std::uint16_t revenue = 0;
  std::uint16_t cost = 0;
  std::uint16_t stock_main = 0;        // the Speakeasy's and the Moonshine Still's stock
  std::uint16_t stock_extra = 0;
  std::uint16_t stock_press = 0;       // the Counterfeit Press's stock
  std::uint32_t instalment_due = 0;    // set-up cost still owed
  std::uint16_t link_x = 0xFFFF;       // the building cell it is linked to
  std::uint16_t link_y = 0xFFFF;
  std::int8_t owner_gang = -1;         // gang 0..3, -1 (255) none
};

// Street furniture on a cell: sprite id, the view, the turned view, the
// frame and the layer of its picture (the city builder writes them 0), its
// kind, and the position inside the cell in 1/96 of a cell.
struct CellProp {
  std::uint16_t sprite = 0;
  std::uint8_t view = 0;
  std::uint8_t view_mirrored = 0;
  std::uint8_t frame = 0;
  std::uint8_t layer = 0;
  std::uint8_t kind = 0;
  std::uint8_t sub_x = 0;
  std::uint8_t sub_y = 0;
};

struct Entity;
class IRng;
class LocationTable;

// The role code (`site_class`) of a cell that is a linked part of a
// multi-cell building; its `part_kind` is kLinkedPartKind.
inline constexpr std::uint8_t kPartOfBuilding = 5;
inline constexpr std::uint8_t kLinkedPartKind = 3;

// One cell. Field order and widths are shared with the save format and the
// 1998 import; do not reorder. Each field is named by what it holds. Where
// two systems read one slot differently, the field keeps the economy's name
// and an accessor pair gives the other reading of the same byte; a slot whose
// meaning nothing gives keeps a placeholder name and says so.
struct Cell {
  // What stands on the cell: 0 street, pavement or ground; 1 lot or block
  // centre; 2 a centre hosting a gang's premises; 3 building anchor or part;
  // 6 and 7 civic (7 soup kitchen or charity); 8 lot or city building;
  // 9 cluster building; 10 yard strip; 12 alley.
  std::uint8_t kind = 0;
  std::uint8_t part_kind = 0;            // the kind as a part of a building (3 a linked part)
  // Variety within the kind, 255 none: the business-block index; of kind 8
  // the building number (10 the station, 13 a lot); of kind 7 the charity
  // variant that building_anchor_state reports; civic 1 or 2.
  std::uint8_t sub_kind = 255;
  // Role code the city builder gives the cell: 0 or 1 streets (bit 1 of the
  // road flags), 2 block centre, 4 business anchor, 5 linked part, 6 a kind-7
  // cell, 7 a kind-8 cell, 8 cluster anchor, 9 a kind-10 cell, 10 alley,
  // 13 a kind-6 cell. The economy reads 4, 5, 8 and 12 as legal business.
  std::uint8_t site_class = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  // The block's land value, copied into each of its cells (the district
  // byte); on a block's first cell it is the block's value.
  std::uint8_t level = 58;
  std::vector<std::uint16_t> layers;     // tile ids, ground up
  std::vector<std::uint8_t> layer_levels;  // draw level per layer
  std::uint16_t location = 0xFFFF;       // location record, 0xFFFF none
  std::uint16_t cut_upper = 0xFFFF;      // cut-away graphic of a cell of several layers, 0xFFFF none
  std::uint16_t cut_ground = 0xFFFF;     // cut-away graphic of a single-layer cell
  std::uint8_t layer_mask = 0;           // bit i: layer i carries the overlay picture
  std::uint8_t no_cut = 0;               // non-zero: never cut away
  std::uint8_t rail_marker = 255;        // 255 none, 1 track, 0 cleared track
  std::uint8_t shape = 255;              // street shape code; below 94 it picks the pavement masks
  std::uint8_t road_flags = 0;           // bit 0 pavement, bit 1 open to cars, bit 4 water
  std::uint8_t corner_mark = 0;          // 1 on street-corner areas
  std::vector<CellProp> props;           // street furniture
  std::uint8_t business_row = 128;       // row of the economy model, 128 none
  // Business values, takings and counters. The city builder knows reserve,
  // standing, business_param and site_base as its free-trade share, grade,
  // rating (also the headquarters value) and property value.
  std::int16_t business_net = 0;         // last weekly result
  std::int32_t reserve = 0;              // cash of an independent business
  std::uint8_t standing = 8;             // level 0..15
  std::uint8_t business_param = 100;
  std::uint16_t weeks_held = 0;
  std::array<std::uint16_t, 3> goods{};
  std::uint32_t site_base = 0;
  std::uint16_t protection_fee = 0;
  std::int8_t owner_gang = -1;
  std::uint32_t manager_id = 0;          // id of the person managing the business, 0 none
  // The owner cache and the owner as displayed (refresh_cell_owners), then
  // the works of a new building or a repair: weeks left, the aux byte, the
  // works kind (4 a new building's works; to the fire system the damage
  // class: 0 none, 1 light, 2 burnt, 3 destroyed), instalments chosen and
  // goods counted. The fire system reads works_weeks as its damage level
  // (0..10) and works_due as the repair cost.
  std::uint8_t owner_cache = 0;
  std::uint8_t owner_shown = 0;
  std::uint8_t works_weeks = 0;
  std::uint8_t works_aux = 0;
  std::uint8_t works_kind = 0;
  std::uint8_t works_instalments = 0;
  std::uint8_t works_counted = 0;
  std::uint32_t works_due = 0;
  // The fire's lasting damage: 1 bombed, 4 burnt (saved with the fires).
  std::uint8_t burnt_bits = 0;
  // The business state: weeks it stays shut (4 after a reset, 8 after going
  // bust; on a lot the weeks before it may be built on again).
  std::uint8_t closed_weeks = 0;
  // The economy's closed flag: set when the business goes bust and by the
  // business reset; the pop-up then shows it empty.
  std::uint8_t closed = 0;
  // The building's state code: non-zero refuses walkers and hides the owner.
  // Cleared whenever the owner changes; only the economy's own passes set it
  // (neither a fire nor the 1998 map writes it).
  std::uint8_t state_code = 0;
  // Set by the fire's tile update of a building in state 1 to 3; while it
  // is set and the state is 1 or 2 the building shows an extra overlay tile.
  std::uint8_t overlay = 0;
  std::uint8_t vacant = 0;               // 1 on kind-1 cells: the vacant byte of a lot
  std::uint16_t gang_nibbles = 0;        // racket bits: four bits per gang
  std::uint8_t owner_aux = 0;            // racket kind; cleared when the owner changes
  std::uint8_t protector_gang = 255;     // gang that holds (protects) the building, 255 none
  std::uint8_t protection_level = 2;     // protection level
  std::uint8_t independent = 0;          // a business in civilian hands
  std::uint8_t known_mask = 0;           // bit g: gang g knows the site
  // kClosedFlag (0x40) not open, 0x80 raided or shutdown booked, 0x100 open,
  // 0x200 sale booked, 0x400 cleared by placing and building; 0x80 or 0x400
  // seals it.
  std::uint16_t flags = 0;
  std::uint8_t second_flags = 0;         // a second flag byte
  std::array<std::uint8_t, 4> influence{128, 128, 128, 128};
  std::array<std::uint8_t, 4> resentment{128, 128, 128, 128};
  std::array<std::uint8_t, 4> control{};
  std::uint8_t reported_mask = 0;        // bit g: reported to gang g
  std::uint8_t raised = 1;               // the building stands raised (1 in a new map)
  std::uint16_t takings = 0;             // the cell's takings
  std::uint16_t anchor_x = 0xFFFF;       // anchor of the building, 0xFFFF none
  std::uint16_t anchor_y = 0xFFFF;
  Premises premises;
  std::uint32_t has_premises = 0;

  // Pressure the gangs' men put on the premises, which the stored record has
  // no slot for (not saved): a 4-bit count per gang (gang g in bits 4g..4g+3,
  // 0..4), a 2-bit raid count per gang (bits 2g, 2g+1), and the loyalty of
  // the business toward each gang.
  std::uint16_t pressure = 0;
  std::uint8_t raid_marks = 0;
  std::uint16_t arrears = 0;             // protection owed from weeks the business could not pay
  std::array<std::uint8_t, 4> loyalty{};
  // The stage at which the building burns this week, 0 none (the damage
  // class of its latest fire): the street view draws the flames by it and
  // the traffic plans no trip to it. Not saved: the fires burn out at the
  // week's end, and neither a sale nor the owner's state code puts them out.
  std::uint8_t fire_damage_stage = 0;
  // This week's marks, cleared at the week's end (not saved): the fire-hit
  // bits (1 a blast, 4 a fire) and kMarkBody.
  std::uint8_t fire_hit_bits = 0;
  // Bytes of a 1998 map that no system here reads yet, kept as the map gave
  // them: the status byte of a lot or business building (kinds 1, 3, 5 and
  // 9; its low three bits a damage level, 3 a site valued by its land), the
  // lit flag and the 11-bit picture id.
  std::uint8_t status_byte = 0;
  std::uint8_t lit_flag = 0;
  std::uint16_t picture_id = 0;

  // The fire system's readings of the works bytes (see above).
  std::uint8_t& damage_level() { return works_weeks; }
  std::uint8_t damage_level() const { return works_weeks; }
  std::uint8_t& damage_class() { return works_kind; }
  std::uint8_t damage_class() const { return works_kind; }
  std::uint8_t& scorched() { return works_aux; }
  std::uint8_t scorched() const { return works_aux; }
  std::uint8_t& damage_mark() { return works_instalments; }  // damaged while a computer gang held it
  std::uint8_t damage_mark() const { return works_instalments; }
  std::uint8_t& damage_processed() { return works_counted; }
  std::uint8_t damage_processed() const { return works_counted; }
  std::uint32_t& repair_cost() { return works_due; }
  std::uint32_t repair_cost() const { return works_due; }
  // Two bits per gang (gang g in bits 2g, 2g + 1): 1 after a first fire on
  // the gang's building, 3 after a second. The racket-kind byte's slot.
  std::uint8_t& fire_marks() { return owner_aux; }
  std::uint8_t fire_marks() const { return owner_aux; }
  // Gang g's alert level on the cell (0..3), which fires at its buildings raise.
  int gang_alert(int g) const { return g < 0 || g > 3 ? 0 : (owner_aux >> (2 * g)) & 3; }
  // A fire at the gang's building: the level goes to 1, then to 3.
  void raise_gang_alert(int g) {
    if (g < 0 || g > 3) return;
    const int raised = gang_alert(g) == 0 ? 1 : 3;
    owner_aux = static_cast<std::uint8_t>((owner_aux & ~(3 << (2 * g))) | (raised << (2 * g)));
  }
  // Whether this cell of the master's block belongs to the master's building.
  bool same_building(const Cell& master) const;

  // The fire mark: the cell burns this week or lies in ruins.
  bool has_fire_mark() const { return fire_damage_stage != 0 || damage_class() == 3; }
  bool has_anchor() const { return anchor_x != 0xFFFF && anchor_y != 0xFFFF; }
  // Whether the cell names no anchor at all, so that anchor_of gives the
  // cell itself (one coordinate set is enough for it to follow the other).
  bool is_own_anchor() const { return anchor_x == 0xFFFF && anchor_y == 0xFFFF; }
  // Whether the builders made the cell a part of a multi-cell building (its
  // anchor names the building's main cell).
  bool is_building_part() const { return site_class == kPartOfBuilding; }
  // The class the walkers give a site, kept in the byte after the kind: the
  // kind itself, 3 on a linked part, 1 on a razed lot; 1..10 for a site a
  // gang can hold.
  std::uint8_t building_class() const { return part_kind; }
  // The building's closed flag: shut by a fire or not yet open. Pedestrians
  // keep away from it; the gang's men still go in.
  bool is_closed() const { return (flags & kClosedFlag) != 0; }
  // A raid or shutdown booked (0x80), or cleared for building (0x400).
  bool is_sealed() const { return (flags & 0x480) != 0; }
  // The open bit (0x100) as a computer gang reads it: the business is kept
  // running by its gang.
  bool is_kept_running() const { return (flags & 0x100) != 0; }
  void set_kept_running(bool on) {
    flags = static_cast<std::uint16_t>(on ? (flags | 0x100) : (flags & ~0x100));
  }
  // Whether the cell's business is in civilian hands: no gang holds it (the
  // owner, else the premises' owner) and it was set up as independent.
  bool is_independent_business() const;
  // Whether a business is set up on the cell, whoever runs it: the byte
  // the set-up writes (an independent business is one no gang holds).
  bool is_occupied() const { return independent != 0; }
  // Whether a gang 0..3 protects the business.
  bool has_protector() const { return protector_gang <= 3; }

  // Live-or-dead persons on the cell, free (not held, not in a vehicle), who
  // side with the cell's holder or owner (police when it has neither), at
  // most 15. Register lists, when given, place gangless men by their id.
  std::uint32_t count_defenders(const std::vector<Entity>* entities,
                                const std::array<std::vector<std::uint32_t>, 4>* registers = nullptr) const;

  // Gives a building burnt to ruins (damage state 3) new storeys and a roof
  // from its location's styles (location_table.cpp).
  bool repick_building_tiles(int state, const LocationTable& table, IRng& rng);
  // Marks which layers carry the overlay picture: every layer (at most 8) or
  // only the ground layer.
  void reset_layer_mask(bool all_layers);
};

struct ByteGrid {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> bytes;

  ByteGrid() = default;
  ByteGrid(std::int32_t w, std::int32_t h);
};

// Bodies the body register found in a block.
struct BlockBodies {
  std::int16_t count = 0;
  std::uint8_t scaled = 0;
  std::uint8_t extra = 0;
};

using GangBytes = std::array<std::uint8_t, 4>;

// The cells whose walk bytes (kind, shape, road flags, wall props) changed,
// in the order they were written, for the copies kept of them (the walk
// grid). Readers remember how far they have read; a log they cannot read on
// from (another map, or one copied, moved or rewritten wholesale) has a new
// epoch, and the reader then takes the whole map again.
class WalkChangeLog {
 public:
  WalkChangeLog() : epoch_(fresh_epoch()), stamp_(epoch_ << kStampShift) {}
  WalkChangeLog(const WalkChangeLog&) : epoch_(fresh_epoch()), stamp_(epoch_ << kStampShift) {}
  WalkChangeLog& operator=(const WalkChangeLog&) {
    note_all();
    return *this;
  }

  void note(std::uint32_t cell) {
    if (cells_.size() >= kMaxListed) {
      note_all();
      return;
    }
    cells_.push_back(cell);
    ++stamp_;
  }
  // Every cell may have changed.
  void note_all() {
    epoch_ = fresh_epoch();
    stamp_ = epoch_ << kStampShift;
    base_ += cells_.size();
    cells_.clear();
  }
  std::uint64_t epoch() const { return epoch_; }
  // One number for the epoch and the end together, raised by every note:
  // a reader that kept it knows by one compare that nothing was logged
  // since. No two states of any log share it (the epoch is in the high
  // bits, and an epoch lists at most kMaxListed changes).
  std::uint64_t stamp() const { return stamp_; }
  // Sequence numbers of the listed changes run from base() to end().
  std::uint64_t base() const { return base_; }
  std::uint64_t end() const { return base_ + cells_.size(); }
  std::uint32_t at(std::uint64_t seq) const { return cells_[static_cast<std::size_t>(seq - base_)]; }

 private:
  // Past this many listed changes a reader takes the whole map again, which
  // bounds the log when nothing reads it (a city being generated).
  static constexpr std::size_t kMaxListed = 4096;
  static constexpr unsigned kStampShift = 16;
  static_assert(kMaxListed < (std::size_t{1} << kStampShift));
  static std::uint64_t fresh_epoch();

  std::uint64_t epoch_;
  std::uint64_t stamp_;
  std::uint64_t base_ = 0;
  std::vector<std::uint32_t> cells_;
};

// A number the map's block kinds carry, taken anew by every write of them
// (the writers call CellMap::note_block_kind_change), by a copy, and on both
// sides of a move or an assignment. No two states of any map's block kinds
// share one, so what is derived from them (the city's divide) knows by one
// compare that it is still what they give.
class BlockKindStamp {
 public:
  BlockKindStamp() : value_(fresh()) {}
  BlockKindStamp(const BlockKindStamp&) : value_(fresh()) {}
  BlockKindStamp(BlockKindStamp&& other) noexcept : value_(fresh()) { other.bump(); }
  BlockKindStamp& operator=(const BlockKindStamp&) {
    bump();
    return *this;
  }
  BlockKindStamp& operator=(BlockKindStamp&& other) noexcept {
    bump();
    other.bump();
    return *this;
  }
  void bump() { value_ = fresh(); }
  std::uint64_t value() const { return value_; }

 private:
  static std::uint64_t fresh() noexcept;
  std::uint64_t value_;
};

class CellMap {
 public:
  std::uint8_t territory_threshold = 125;  // ("control_base")
  std::uint8_t valid = 0;                  // set by a successful read of a 1998 map
  std::uint32_t blocks_w = 0;
  std::uint32_t blocks_h = 0;
  std::vector<Cell> cells;
  std::vector<std::int64_t> cell_index;
  std::vector<GangBytes> block_presence;   // per block, per gang ("holds")
  std::vector<GangBytes> block_standing;   // per block, 1..3, 2 neutral ("claim_levels")
  // Per block. A write by hand must be followed by note_block_kind_change.
  std::vector<std::int32_t> block_kind;
  std::vector<std::uint8_t> block_site_count;   // sites counted by the last development pass
  std::vector<std::uint8_t> block_level_floor;  // lowest land level the block falls to
  // Shades the map views write, one byte per block: the mean number of
  // defenders on a gang's cells (255 none) and the mean standing toward the
  // gang (128 neutral, 0 none).
  std::vector<std::uint8_t> presence_shade;
  std::vector<std::uint8_t> attitude_shade;
  std::vector<BlockBodies> block_bodies;
  // Per block: fire hits counted while a cell of it keeps its fire-hit
  // bits, and a second counter; grown to the block count on first use.
  std::vector<std::array<std::uint16_t, 2>> block_fire_counts;
  std::vector<std::int32_t> changed_cells;
  std::uint32_t map_seed = 0;
  std::uint32_t map_value_b = 0;
  std::uint32_t map_value_c = 0;
  std::array<std::int32_t, 8> map_values{-1, -1, -1, -1, -1, -1, -1, -1};  // avenue columns, then rows
  std::uint16_t river_band_top = 0;        // top cell row of the river band
  std::uint16_t river_band_bottom = 0;     // bottom cell row of the river band
  std::array<std::vector<std::uint8_t>, 4> territory_outline;
  std::vector<GangBytes> block_status;     // per block, per gang: the status byte
  // Per block: bits 0..15 non-zero when a value is present, bits 16..23 the value.
  std::vector<std::int32_t> block_values;
  std::vector<std::string> column_street_names;
  std::vector<std::string> row_street_names;
  std::array<std::uint8_t, 2> section0_bytes{};  // the two bytes of an imported file's section 0
  // Every write of a cell's kind, shape, road flags or props is noted here
  // (set_kind, add_prop, note_walk_change), so the walk grid follows the map
  // without passes over it.
  WalkChangeLog walk_log;
  // Changes with every write of block_kind (see BlockKindStamp).
  BlockKindStamp block_kind_stamp;

  CellMap() = default;
  // Clears the blocks of a block grid that never vote: unassigned blocks,
  // the rows and columns the avenue tracks cross and the parks and yards.
  void drop_non_voting_blocks(ByteGrid& grid) const;
  // Builds a map from a cell vector and block kinds, both taken over.
  CellMap(std::uint32_t w, std::uint32_t h, std::vector<Cell> cell_vector, std::vector<std::int32_t> kinds);
  CellMap(const CellMap&) = default;
  CellMap& operator=(const CellMap&) = default;
  CellMap(CellMap&&) noexcept = default;
  CellMap& operator=(CellMap&& other) noexcept;

  std::uint32_t width_cells() const { return blocks_w * kBlockCells; }
  std::uint32_t height_cells() const { return blocks_h * kBlockCells; }
  std::size_t block_count() const { return static_cast<std::size_t>(blocks_w) * blocks_h; }

  // The cell at (column, row), or null off the map or where none is stored.
  // Negative coordinates passed as signed values wrap to large unsigned ones
  // and are out of range.
  Cell* cell_at(std::uint32_t column, std::uint32_t row) {
    return const_cast<Cell*>(static_cast<const CellMap*>(this)->cell_at(column, row));
  }
  const Cell* cell_at(std::uint32_t column, std::uint32_t row) const {
    const std::uint32_t w = blocks_w * kBlockCells;
    if (column >= w || row >= blocks_h * kBlockCells) return nullptr;
    const std::size_t slot = static_cast<std::size_t>(row) * w + column;
    if (slot >= cell_index.size()) return nullptr;
    const std::int64_t i = cell_index[slot];
    if (i < 0 || static_cast<std::uint64_t>(i) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(i)];
  }

  // Block layers; null (or 58 for the kind) outside the map.
  std::uint8_t* presence_at(std::uint32_t bx, std::uint32_t by);
  const std::uint8_t* presence_at(std::uint32_t bx, std::uint32_t by) const;
  std::uint8_t* standing_at(std::uint32_t bx, std::uint32_t by);
  const std::uint8_t* standing_at(std::uint32_t bx, std::uint32_t by) const;
  std::int32_t block_kind_at(std::size_t block) const {
    return block < block_kind.size() ? block_kind[block] : kUnassignedBlockKind;
  }
  // Every writer of block_kind calls this after the write (or, handing out
  // a reference to an entry, when it hands it out).
  void note_block_kind_change() { block_kind_stamp.bump(); }
  BlockBodies* bodies_at(std::size_t block);
  std::size_t cell_count() const { return cells.size(); }

  // The nearest cell of a one-way lane inside the 5-cell margin that a car
  // may stop in, by a square spiral of at most 10000 steps from (x, y) that
  // starts toward (dx, dy); blocked cells (packed y << 16 | x) are passed
  // over. last_x, last_y hold the spiral's last position either way. The
  // predicate form answers false for an empty predicate.
  bool nearest_lane_cell(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
                         const std::vector<std::uint32_t>& blocked, std::int32_t& out_x, std::int32_t& out_y,
                         std::int32_t& last_x, std::int32_t& last_y) const;
  bool nearest_lane_cell_if(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
                            const std::function<bool(int, int)>& blocked, std::int32_t& out_x, std::int32_t& out_y,
                            std::int32_t& last_x, std::int32_t& last_y) const;
  // The anchor of the cell's building (the cell itself when it has none);
  // null when the anchor lies off the map.
  Cell* anchor_of(Cell& cell);
  const Cell* anchor_of(const Cell& cell) const;
  // A gang's control score of a cell: influence - resentment, + 20 without
  // presence in the block, + the base control, wrapping in 8 bits.
  std::uint8_t gang_control(const Cell& cell, std::int32_t gang, std::uint32_t bx, std::uint32_t by,
                            bool active) const;
  // Whether gang holds the block as viewer sees it: an inner cell owned or
  // protected by the gang that the viewer knows.
  bool gang_holds_block(std::int64_t bx, std::int64_t by, std::int32_t gang, std::int32_t viewer) const;

  // The avenue track rows (street cells of shape 37) and columns (shape 38)
  // whose track covers at least a quarter of the map's width or height,
  // ascending.
  void avenue_lines(std::vector<std::int32_t>& rows, std::vector<std::int32_t>& columns) const;

  // The key every cell of one site shares, -1 off the map: a municipal
  // building's block (with bit 32 set) shifted by 8 plus its building
  // number, any other cell its building's main cell, x + y * 65536.
  std::int64_t site_key(std::uint32_t x, std::uint32_t y) const;
  // Writers of what the walk grid reads: the cell's kind and props, or any
  // of kind, shape, road flags and props written by hand before the note.
  void set_kind(Cell& cell, std::uint8_t kind) {
    if (cell.kind == kind) return;
    cell.kind = kind;
    note_walk_change(cell);
  }
  void add_prop(Cell& cell, const CellProp& prop) {
    cell.props.push_back(prop);
    note_walk_change(cell);
  }
  void note_walk_change(const Cell& cell) { walk_log.note(index_of(cell)); }

  // Lists a cell whose premises changed, once, in the order of first marking.
  void mark_cell_changed(std::int32_t index);
  // ORs the bits into the cell's fire-hit bits and counts the hit in its
  // block (the counter falls back to 0 when the cell keeps no bit).
  void mark_fire_hit(Cell& cell, std::uint8_t bits);
  // The cell's index in the cell vector (the cell must be one of them).
  std::uint32_t index_of(const Cell& cell) const {
    return static_cast<std::uint32_t>(&cell - cells.data());
  }

  // Weekly passes of the economy over the whole map.
  static void decay_resentment(CellMap& map);
  static void drift_protection_influence(CellMap& map);
  // The gang's territory outlines (gang -1: none).
  static void rebuild_territory_outlines(CellMap& map, std::int32_t gang);
};

// CellMap::cell_at with the map's sizes and rows read once, for the loops
// that look up many cells of a map nothing changes under them (the
// destination draw, the road search): a store in such a loop would
// otherwise have the compiler load the vectors' bounds again for every cell.
class CellLookup {
 public:
  explicit CellLookup(const CellMap& map)
      : w_(map.width_cells()),
        h_(map.height_cells()),
        index_(map.cell_index.data()),
        index_size_(map.cell_index.size()),
        cells_(map.cells.data()),
        cell_count_(map.cells.size()) {}

  const Cell* at(std::uint32_t column, std::uint32_t row) const {
    if (column >= w_ || row >= h_) return nullptr;
    return inside(column, row);
  }
  // The same for a cell known to lie inside the map (a draw of a column
  // below its width and a row below its height, or a scan of it).
  const Cell* inside(std::uint32_t column, std::uint32_t row) const {
    return at_slot(static_cast<std::size_t>(row) * w_ + column);
  }
  // The same by the cell's place in the map's index, row * width + column,
  // for a cell inside the map.
  const Cell* at_slot(std::size_t slot) const {
    if (slot >= index_size_) return nullptr;
    // No cell (-1) turns into an index past every cell.
    const auto i = static_cast<std::uint64_t>(index_[slot]);
    if (i >= cell_count_) return nullptr;
    return cells_ + i;
  }

 private:
  std::uint32_t w_;
  std::uint32_t h_;
  const std::int64_t* index_;
  std::size_t index_size_;
  const Cell* cells_;
  std::size_t cell_count_;
};

// Calls fn on every stored cell of the block that holds `in_block`, row by
// row.
template <class Fn>
void for_each_block_cell(CellMap& map, const Cell& in_block, Fn&& fn) {
  const std::uint32_t bx = in_block.x / kBlockCells * kBlockCells, by = in_block.y / kBlockCells * kBlockCells;
  for (std::uint32_t dy = 0; dy < kBlockCells; ++dy) {
    for (std::uint32_t dx = 0; dx < kBlockCells; ++dx) {
      if (Cell* c = map.cell_at(bx + dx, by + dy)) fn(*c);
    }
  }
}

}  // namespace vyr::core

namespace vyr::game {
// The anchor cell of the building that covers the cell, or the cell itself.
const core::Cell* building_anchor(const core::CellMap& map, const core::Cell* cell);
core::Cell* building_anchor(core::CellMap& map, core::Cell* cell);
}  // namespace vyr::game
