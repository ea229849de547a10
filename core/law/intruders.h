#pragma once
// The intruder watch: owners of premises notice rival gang men who walk up
// to them. Each cell keeps a short list of the intruders its gang noticed,
// the gangs keep counts of them, and a noticed man now and then becomes
// known to the owners.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/world/map_row_source.h"

namespace vyr::core {

struct Cell;
class CellMap;
struct EntityStore;
struct GangRecord;

// What the watch keeps of one cell. The list holds up to four ids, but its
// count is two bits wide: a fourth entry wraps it to 0 and the list then
// counts as empty.
struct CellWatch {
  static constexpr std::uint8_t kVisitStep = 9;        // a man moved next to the cell
  static constexpr std::uint8_t kVisitExtortion = 11;  // an extortion visit (the watch lets it pass)

  std::uint32_t intruders[4] = {};  // ids
  std::uint8_t count = 0;           // low two bits
  std::uint8_t noticer_bits = 0;    // two bits per slot: the gang that noticed that intruder
  std::uint8_t stamp = 0;           // written every tick, read by nothing
  std::uint32_t visitor = 0;        // id of a man who has just come next to the cell, 0 none
  std::uint8_t visit_kind = 0;

  int listed() const { return count & 3; }
  int noticer(int slot) const { return (noticer_bits >> (2 * slot)) & 3; }
  void set_noticer(int slot, int gang) {
    const int shift = 2 * slot;
    noticer_bits = static_cast<std::uint8_t>((noticer_bits & ~(3 << shift)) | ((gang & 3) << shift));
  }
};

// One intrusion on the human gang's premises, for a telegram.
struct IntrusionReport {
  std::uint32_t intruder = 0;  // id
  std::uint8_t gang = 0;       // the gang that noticed him
  std::size_t cell = 0;        // the watch's cell index
};

class IntruderWatch {
 public:
  // Packed cells of entities the watch has not seen yet (never a real cell).
  static constexpr std::uint32_t kUnknownCell = 0xFFFFFFFFu;
  // Ticks a fresh listing keeps the man from raising another alarm with
  // the noticing gang.
  static constexpr std::uint8_t kSeenTicks = 166;

  // The gang 0..3 that owns a premises cell, -1 none.
  using OwnerOf = std::function<int(const Cell&)>;

  // One step: territory and visitors from the persons, then the cells due
  // this tick are pruned and their visitors noticed. human: the human gang
  // (-1 none); its intrusions go to out, the others are only counted.
  void tick(EntityStore& entities, const CellMap& map, std::vector<GangRecord>& gangs, int human,
            std::vector<IntrusionReport>& out, const OwnerOf& owner_of);
  // The record of a cell index (row x map width + column), the list grown
  // with zeroed records as needed. The record is marked as one the walk
  // over the cells must look at: every writer of a record takes it here.
  CellWatch& ensure_record(std::size_t index);
  // The weekly clearing: lists, visitors and counts go; the stored ids stay
  // (counting for nothing), and so do the gangs' intruder counts.
  void reset_week();
  // A loaded game starts watching afresh: the watch empties, every person's
  // territory becomes unknown (255) and the gangs' intruder counts 0.
  void reset_for_load(EntityStore& entities, std::vector<GangRecord>& gangs);

  static std::uint32_t pack_cell(std::uint32_t x, std::uint32_t y) { return y * 65536u + x; }

  // The first record holding a listing or a visitor without its mark,
  // described; empty when every such record is marked (checked after every
  // tick in the test build).
  std::string marks_drift() const;

  // "" while the row of cells that may lie next to premises is what the
  // map's cells give (the cells logged since it last took the log
  // excepted); else where they differ (checked after every tick in the
  // test build).
  std::string premises_row_drift(const CellMap* map) const;

  std::vector<CellWatch> records;
  std::vector<std::uint32_t> last_cell;  // per entity: the packed cell he stood on at the last tick
  std::uint64_t unreported = 0;          // intrusions noticed by a gang other than the human gang
  std::uint64_t ticks = 0;

 private:
  // One bit per record that may hold a listing or a visitor; a clear bit
  // means the record holds neither. A tick looks at every 64th record, so
  // the bits are laid out for that walk: word 64 x B + r holds the records
  // 4096 x B + 64 x q + r, q = 0..63, as bit q, and one tick reads one word
  // of each 4096 records.
  static constexpr std::size_t kMarkSpan = 4096;
  std::vector<std::uint64_t> marks;

  // One bit per place of the map, clear where a step next to the cell can
  // visit no premises: the cell is of no kind 1..11 and names no anchor, so
  // it is its own anchor and is passed over. A rank who steps onto a new
  // cell tests his nine cells here, and reads the index entry, record and
  // anchor of only those whose bit is set. What the bit reads (kind and
  // anchor) every writer notes in the map's walk log, which the row takes
  // at each tick. Empty while the map's index holds a cell away from its
  // own place: every cell is then read.
  MapBitRow premises_row_;
  const std::uint64_t* premises_row(const CellMap& map);
  void mark(std::size_t index);
  bool marked(std::size_t index) const;

  void prune(CellWatch& r, std::uint32_t x, std::uint32_t y, EntityStore& entities, std::vector<GangRecord>& gangs);
  void notice(CellWatch& r, std::size_t index, const CellMap& map, EntityStore& entities,
              std::vector<GangRecord>& gangs, int human, std::vector<IntrusionReport>& out, const OwnerOf& owner_of);
};

}  // namespace vyr::core
