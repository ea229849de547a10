// The blocks "diplo" (the gangs' relations and settings), "crimes" (the
// crime cases), "camera" (the view of the saving screen), "ledgers" (the
// gangs' weekly accounts and goods), "fire" (the fire state of the map and
// the fire list), "justice9" (the rest of the cases, custody, charges and
// the persons' justice state) and "plans" (the gangs' booked plan rows).
#include <algorithm>

#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// Upper limits for counts taken from the stream. The readers below refuse a larger count before
// they size a container by it, and kMaxCustody is handed to read_custody_list. kMaxCaseIds and
// kMaxJury also bind the writer, which cuts its lists to them in put_ids, so lowering one makes
// longer lists in existing streams unreadable.
constexpr std::uint32_t kMaxCases = 100000;
constexpr std::uint32_t kMaxCaseIds = 64;
constexpr std::uint32_t kMaxJury = 16;
constexpr std::uint32_t kMaxCustody = 100000;
constexpr std::uint32_t kMaxFires = 4096;
constexpr std::uint32_t kMaxPlanGangs = 1000;
constexpr std::uint32_t kMaxPlanRows = 100000;
// The layer count of a cell is stored in one byte, so 255 is the most that the format can express.
constexpr std::uint8_t kMaxSavedLayers = 255;
constexpr std::uint8_t kLastOrderKind = 43;
// Halted streams of versions before this one resume their planning phase.
constexpr std::uint32_t kResumeVersion = 114;

// Record sizes for the stream_holds checks, which must change together with the matching write and
// read functions. A "Min" size covers a record whose lists are empty. For a case that is 26 bytes
// of fixed fields plus two 4-byte list counts, 34 in all; each witness or suspect adds 4 more.
constexpr std::uint64_t kRelationBytes = 19;
constexpr std::uint64_t kCaseMinBytes = 34;
// Seven week totals, hidden and budget take 9 * 8 = 72 bytes, pay_level 1, the two cell
// coordinates 4, the goods 5 * 3 * 4 = 60 and delivered 8: 145 together.
constexpr std::uint64_t kLedgerBytes = 145;
// Twelve bytes of fixed fields and the layer count. Each layer adds 3 bytes, so a cell with two
// layers takes 19.
constexpr std::uint64_t kFireCellMinBytes = 13;
constexpr std::uint64_t kFireBytes = 17;
// The 34 bytes are 22 of fixed fields, the 4-byte jury count and the 8 filler bytes that close the
// record.
constexpr std::uint64_t kCaseUpdateMinBytes = 34;
constexpr std::uint64_t kPersonJusticeBytes = 11;
constexpr std::uint64_t kStaffBytes = 25;
constexpr std::uint64_t kPlanRowBytes = 4 + kOrderRecordBytes;

// Writes the count and then the ids, keeping the first cap entries and dropping the rest. The cut
// matters because read_ids refuses a longer list: with a cap of 64, a list of 70 ids goes out as
// 64 and can still be loaded.
void put_ids(SaveWriter& w, const std::vector<std::uint32_t>& ids, std::uint32_t cap) {
  const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(ids.size(), cap));
  w.put_u32(n);
  for (std::uint32_t k = 0; k < n; ++k) w.put_u32(ids[k]);
}

// A list of entity ids of at most cap entries, each 0 or an id of the
// saved store.
bool read_ids(SaveReader& r, const SaveLoadContext& c, std::uint32_t cap, std::vector<std::uint32_t>& out) {
  // The cap is tested before the vector is sized, so a damaged count cannot cause a large
  // allocation. On failure out may hold part of the list; the callers then fail their whole block.
  const std::uint32_t n = r.u32();
  if (!r.ok() || n > cap) return false;
  out.assign(n, 0);
  for (std::uint32_t& id : out) {
    id = r.u32();
    if (!valid_entity_id(c, id)) return false;
  }
  return r.ok();
}

// The cells whose fire state the stream carries: the changed cells, then
// every other cell with damage bits or a second damage byte, in cell order.
std::vector<std::uint32_t> fire_state_cells(const CellMap& map) {
  std::vector<std::uint32_t> list = listed_changed_cells(map);
  // Marks the cells already taken from the changed list, so that the scan below does not add them
  // a second time. Besides the wasted bytes, repeats could push the count above the number of
  // cells, which read_fire_block refuses.
  std::vector<std::uint8_t> listed(map.cell_count(), 0);
  for (const std::uint32_t i : list) listed[i] = 1;
  for (std::size_t i = 0; i < map.cell_count(); ++i) {
    const Cell& cell = map.cells[i];
    if (listed[i] == 0 && (cell.burnt_bits != 0 || cell.layer_mask != 0)) list.push_back(static_cast<std::uint32_t>(i));
  }
  return list;
}

}  // namespace

// ---------------------------------------------------------------- "diplo"

void write_diplo_block(SaveWriter& w, const SaveWriteContext& c) {
  // No gang count is written. The reader expects one record per live gang, which works because
  // read_hdr_block has already refused a stream whose gang count differs.
  for (const GangRecord& g : c.world.gangs) {
    w.put_bytes(g.hostility.data(), g.hostility.size());
    w.put_bytes(g.hostility_start.data(), g.hostility_start.size());
    w.put_bytes(g.stance.data(), g.stance.size());
    const std::array<std::uint8_t, 7> profile = g.ai_profile.bytes();
    w.put_bytes(profile.data(), profile.size());
  }
}

// Like the other readers here, this one fills only c.ledgers and leaves the world alone until the
// install. It does not set relations_read; read_crimes_block does that, so the relations are
// installed only when both blocks were read.
bool read_diplo_block(SaveReader& r, SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  if (!stream_holds(r, c.world.gangs.size(), kRelationBytes)) return false;
  s.relations.assign(c.world.gangs.size(), {});
  for (LedgerStage::Relations& g : s.relations) {
    r.bytes(g.hostility.data(), g.hostility.size());
    r.bytes(g.hostility_start.data(), g.hostility_start.size());
    r.bytes(g.stance.data(), g.stance.size());
    std::array<std::uint8_t, 7> profile{};
    r.bytes(profile.data(), profile.size());
    g.ai_profile = AiProfile::from_bytes(profile);
  }
  return r.ok();
}

// ---------------------------------------------------------------- "crimes"

void write_crimes_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<CrimeCase>& cases = c.world.justice.cases;
  w.put_u32(static_cast<std::uint32_t>(cases.size()));
  for (const CrimeCase& k : cases) {
    w.put_u32(k.id);
    w.put_u8(k.kind);
    w.put_u8(k.stage);
    w.put_i32(k.evidence);
    w.put_i32(k.weeks_left);
    w.put_i32(k.suspect_gang);
    w.put_u16(k.x);
    w.put_u16(k.y);
    w.put_u32(k.list_value);
    // The last two fields have variable length. Both lists are written even when empty, as a count
    // of 0, because the reader expects the two counts.
    put_ids(w, k.witnesses, kMaxCaseIds);
    put_ids(w, k.suspects, kMaxCaseIds);
  }
  w.put_bool(c.world.weekly_justice_flag != 0);
}

// Stages the basic part of each case. read_justice9_block later completes these staged cases by
// their id, so it has to run after this function and before install_crimes_block moves them into
// the world.
bool read_crimes_block(SaveReader& r, SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > kMaxCases || !stream_holds(r, count, kCaseMinBytes)) return false;
  s.cases.clear();
  s.cases.reserve(count);
  for (std::uint32_t n = 0; n < count; ++n) {
    CrimeCase k;
    k.id = r.u32();
    k.kind = r.u8();
    k.stage = r.u8();
    k.evidence = r.i32();
    k.weeks_left = r.i32();
    k.suspect_gang = r.i32();
    k.x = r.u16();
    k.y = r.u16();
    k.list_value = r.u32();
    // The ids are checked against the saved store, so the "entities" block must have been read
    // first.
    if (!read_ids(r, c, kMaxCaseIds, k.witnesses) || !read_ids(r, c, kMaxCaseIds, k.suspects)) return false;
    s.cases.push_back(std::move(k));
  }
  s.weekly_justice_flag = r.bool8() ? 1 : 0;
  if (!r.ok()) return false;
  // Set only after both the cases and the weekly flag were read without error;
  // install_crimes_block does nothing without it.
  s.relations_read = true;
  return true;
}

// "diplo" and "crimes" came with one version and are installed together.
void install_crimes_block(SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  if (!s.relations_read) return;
  World& world = c.world;
  // Both sizes bound the loop, so gangs without a staged record keep their present relations.
  for (std::size_t g = 0; g < s.relations.size() && g < world.gangs.size(); ++g) {
    GangRecord& gang = world.gangs[g];
    gang.hostility = s.relations[g].hostility;
    gang.hostility_start = s.relations[g].hostility_start;
    gang.stance = s.relations[g].stance;
    gang.ai_profile = s.relations[g].ai_profile;
  }
  // The live case list is replaced, not merged. By now the staged cases also carry what "justice9"
  // added, such as judge, attorney and jury.
  world.justice.cases = std::move(s.cases);
  world.weekly_justice_flag = s.weekly_justice_flag;
  s.cases = {};
  s.relations = {};
}

// ---------------------------------------------------------------- "camera"

void write_camera_block(SaveWriter& w, const SaveWriteContext& c) {
  // A missing view and one that was not set are written alike, as a single 0 byte with no
  // coordinates after it.
  const bool has = c.view != nullptr && c.view->set;
  w.put_bool(has);
  if (!has) return;
  w.put_f32(c.view->x);
  w.put_f32(c.view->y);
  w.put_f32(c.view->zoom);
}

bool read_camera_block(SaveReader& r, SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  // Any value other than 0 announces the three floats. Without them the stage keeps has_view false
  // and the install leaves the caller's view as it is.
  s.has_view = r.u8() != 0;
  if (s.has_view) {
    s.view_x = r.f32();
    s.view_y = r.f32();
    s.view_zoom = r.f32();
  }
  return r.ok();
}

void install_camera_block(SaveLoadContext& c) {
  const LedgerStage& s = c.ledgers;
  // The caller may load without a view to fill. The final true marks the view as set, the same
  // flag that write_camera_block tests.
  if (s.has_view && c.view != nullptr) *c.view = SaveView{s.view_x, s.view_y, s.view_zoom, true};
}

// ---------------------------------------------------------------- "ledgers"

void write_ledgers_block(SaveWriter& w, const SaveWriteContext& c) {
  for (const GangRecord& g : c.world.gangs) {
    const GangLanes& l = g.lanes;
    // The stage holds these seven as a plain array, so their order is part of the format and must
    // match the totals table in install_ledgers_block. Swapping two names in one place would
    // exchange the accounts without any read error.
    for (const std::int64_t v : {l.legal, l.illegal, l.sales, l.wages, l.buys, l.prot, l.setup}) {
      w.put_u64(static_cast<std::uint64_t>(v));
    }
    w.put_u64(static_cast<std::uint64_t>(l.hidden));
    w.put_u64(static_cast<std::uint64_t>(l.budget));
    w.put_u8(l.pay_level);
    w.put_i16(g.hq_cell_x);
    w.put_i16(g.hq_cell_y);
    // The five groups are matched by position too, with the groups table of the install. Each
    // holds three values.
    for (const auto* group : {&g.goods.returned, &g.goods.on_hand, &g.goods.received, &g.goods.unsold, &g.goods.surplus}) {
      for (const std::int32_t v : *group) w.put_i32(v);
    }
    w.put_u64(static_cast<std::uint64_t>(g.goods.delivered));
  }
}

bool read_ledgers_block(SaveReader& r, SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  // The record size is fixed and the count comes from the live world, so a single check covers the
  // whole block.
  if (!stream_holds(r, c.world.gangs.size(), kLedgerBytes)) return false;
  s.ledgers.assign(c.world.gangs.size(), {});
  for (LedgerStage::Ledger& l : s.ledgers) {
    for (std::int64_t& v : l.week_totals) v = static_cast<std::int64_t>(r.u64());
    l.hidden = static_cast<std::int64_t>(r.u64());
    l.budget = static_cast<std::int64_t>(r.u64());
    l.pay_level = r.u8();
    l.hq_cell_x = r.i16();
    l.hq_cell_y = r.i16();
    for (std::array<std::int32_t, 3>& group : l.goods) {
      for (std::int32_t& v : group) v = r.i32();
    }
    l.delivered = static_cast<std::int64_t>(r.u64());
  }
  if (!r.ok()) return false;
  s.ledgers_read = true;
  return true;
}

void install_ledgers_block(SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  if (!s.ledgers_read) return;
  for (std::size_t g = 0; g < s.ledgers.size() && g < c.world.gangs.size(); ++g) {
    const LedgerStage::Ledger& l = s.ledgers[g];
    GangRecord& gang = c.world.gangs[g];
    GangLanes& lanes = gang.lanes;
    // Maps positions in week_totals back to named fields, in the order in which
    // write_ledgers_block wrote them. A new total needs an entry here as well, since the loop runs
    // to the size of the staged array.
    std::int64_t* totals[] = {&lanes.legal, &lanes.illegal, &lanes.sales, &lanes.wages,
                              &lanes.buys,  &lanes.prot,    &lanes.setup};
    for (std::size_t k = 0; k < l.week_totals.size(); ++k) *totals[k] = l.week_totals[k];
    lanes.hidden = l.hidden;
    lanes.budget = l.budget;
    lanes.pay_level = l.pay_level;
    gang.hq_cell_x = l.hq_cell_x;
    gang.hq_cell_y = l.hq_cell_y;
    std::array<std::int32_t, 3>* groups[] = {&gang.goods.returned, &gang.goods.on_hand, &gang.goods.received,
                                             &gang.goods.unsold, &gang.goods.surplus};
    for (std::size_t k = 0; k < l.goods.size(); ++k) *groups[k] = l.goods[k];
    gang.goods.delivered = l.delivered;
  }
  s.ledgers = {};
}

// ---------------------------------------------------------------- "fire"

void write_fire_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  // Without a map the list is empty and the block starts with a count of 0; the loop that
  // dereferences map is then not entered.
  const std::vector<std::uint32_t> list = map != nullptr ? fire_state_cells(*map) : std::vector<std::uint32_t>{};
  w.put_u32(static_cast<std::uint32_t>(list.size()));
  for (const std::uint32_t i : list) {
    const Cell& cell = map->cells[i];
    w.put_u32(i);
    w.put_u8(cell.burnt_bits);
    w.put_u8(cell.layer_mask);
    w.put_u16(cell.location);
    w.put_u16(cell.cut_upper);
    w.put_u16(cell.cut_ground);
    const std::size_t layers = std::min<std::size_t>(cell.layers.size(), kMaxSavedLayers);
    w.put_u8(static_cast<std::uint8_t>(layers));
    for (std::size_t k = 0; k < layers; ++k) {
      w.put_u16(cell.layers[k]);
      // A layer without a level of its own gets 0. With three layers and two levels the third pair
      // carries level 0, and after loading both vectors have three entries.
      w.put_u8(k < cell.layer_levels.size() ? cell.layer_levels[k] : 0);
    }
  }
  const std::vector<EffectRecord>& fires = c.world.fire.records;
  w.put_u32(static_cast<std::uint32_t>(fires.size()));
  for (const EffectRecord& f : fires) {
    w.put_u8(f.kind);
    w.put_u16(f.x);
    w.put_u16(f.y);
    w.put_u8(f.sub_x);
    w.put_u8(f.sub_y);
    w.put_i32(f.lifetime);
    w.put_i32(f.perpetrator);
    w.put_u8(f.sprite_set);
    w.put_bool(f.armed != 0);
  }
}

bool read_fire_block(SaveReader& r, SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  const CellMap* map = c.world.city_map();
  // With no live map the limit is 0, so only a stream that lists no cells is accepted.
  const std::size_t cells = map != nullptr ? map->cell_count() : 0;
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > cells || !stream_holds(r, count, kFireCellMinBytes)) return false;
  s.fire_cells.clear();
  s.fire_cells.reserve(count);
  for (std::uint32_t n = 0; n < count; ++n) {
    LedgerStage::FireCell f;
    f.cell = r.u32();
    f.burnt_bits = r.u8();
    f.layer_mask = r.u8();
    f.location = r.u16();
    f.cut_upper = r.u16();
    f.cut_ground = r.u16();
    const std::uint8_t layers = r.u8();
    // The index is checked here because install_fire_block uses it on map->cells without a further
    // test.
    if (!r.ok() || f.cell >= cells) return false;
    // The count is a byte, so at most 255 entries are allocated before the reads below show
    // whether the stream really holds them.
    f.layers.assign(layers, 0);
    f.layer_levels.assign(layers, 0);
    for (std::size_t k = 0; k < layers; ++k) {
      f.layers[k] = r.u16();
      f.layer_levels[k] = r.u8();
    }
    if (!r.ok()) return false;
    s.fire_cells.push_back(std::move(f));
  }

  const std::uint32_t fires = r.u32();
  if (!r.ok() || fires > kMaxFires || !stream_holds(r, fires, kFireBytes)) return false;
  s.fires.clear();
  s.fires.reserve(fires);
  for (std::uint32_t n = 0; n < fires; ++n) {
    EffectRecord f;
    f.kind = r.u8();
    f.x = r.u16();
    f.y = r.u16();
    f.sub_x = r.u8();
    f.sub_y = r.u8();
    f.lifetime = r.i32();
    f.perpetrator = r.i32();
    f.sprite_set = r.u8();
    f.armed = r.bool8() ? 1 : 0;
    // The field is signed but holds an entity id. Negative values are refused before the cast,
    // which would turn -1 into 4294967295.
    if (!r.ok() || f.perpetrator < 0 || !valid_entity_id(c, static_cast<std::uint32_t>(f.perpetrator))) return false;
    s.fires.push_back(f);
  }
  s.fire_read = true;
  return true;
}

void install_fire_block(SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  CellMap* map = c.world.city_map();
  if (!s.fire_read) return;
  // Only the cell states depend on a map. The fire list below replaces the live one either way.
  if (map != nullptr) {
    for (LedgerStage::FireCell& f : s.fire_cells) {
      Cell& cell = map->cells[f.cell];
      cell.burnt_bits = f.burnt_bits;
      cell.layer_mask = f.layer_mask;
      cell.location = f.location;
      cell.cut_upper = f.cut_upper;
      cell.cut_ground = f.cut_ground;
      cell.layers = std::move(f.layers);
      cell.layer_levels = std::move(f.layer_levels);
    }
  }
  c.world.fire.records = std::move(s.fires);
  s.fire_cells = {};
  s.fires = {};
}

// ---------------------------------------------------------------- "justice9"

void write_justice9_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const JusticeSystem& justice = world.justice;
  w.put_u32(static_cast<std::uint32_t>(justice.cases.size()));
  for (const CrimeCase& k : justice.cases) {
    w.put_u32(k.id);
    w.put_u8(k.jurisdiction);
    w.put_bool(k.police_victim != 0);
    w.put_i32(k.strength);
    w.put_i32(k.investigation_length);
    w.put_u32(k.judge);
    w.put_u32(k.attorney);
    put_ids(w, k.jury, kMaxJury);
    // Four 16-bit zeros fill out the record. The reader skips the same 8 bytes, and
    // kCaseUpdateMinBytes counts them.
    for (int n = 0; n < 4; ++n) w.put_u16(0);
  }
  // Each record's four bytes hold the person's id, low byte first.
  write_custody_list(w, justice.custody);
  for (int n = 0; n < 4; ++n) w.put_u16(0);
  // Exactly four entries are stored, whatever the number of gangs, and the reader and the install
  // use the same fixed four.
  for (std::size_t g = 0; g < 4; ++g) {
    w.put_u8(justice.pending_charges[g].kind);
    w.put_i32(justice.pending_charges[g].value);
    w.put_i32(justice.tax_suspicion[g]);
  }
  w.put_i32(justice.next_case_serial);
  // One record per entity in store order, with neither id nor count: the position is the key. The
  // reader takes the number of records from c.saved_entities.
  for (const Entity& e : world.entities.entities) {
    // These bits differ from the person flags of the "entities" block, where held is bit 2.
    // Someone both wanted and held is written as 3 here and as 5 there. captive_flag follows as a
    // whole byte instead of one bit.
    w.put_u8(static_cast<std::uint8_t>((e.wanted != 0 ? 1 : 0) | (e.held != 0 ? 2 : 0)));
    w.put_u8(e.captive_flag);
    for (int n = 0; n < 4; ++n) w.put_u8(0);
    w.put_u8(e.muster_state);
    w.put_u32(e.commander);
  }
  for (const GangRecord& g : world.gangs) {
    w.put_u32(g.accountant_id);
    w.put_u32(g.lawyer_id);
    w.put_i32(g.car_target);
    w.put_bool(g.specialist_search != 0);
    w.put_i32(g.vehicle_count);
    w.put_i32(g.pool_vehicles);
    w.put_bytes(g.stance_weight.data(), g.stance_weight.size());
  }
}

bool read_justice9_block(SaveReader& r, SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  const std::uint32_t updates = r.u32();
  if (!r.ok() || updates > kMaxCases || !stream_holds(r, updates, kCaseUpdateMinBytes)) return false;
  // The first case of each serial, found by a sorted index.
  std::vector<std::pair<std::uint32_t, std::size_t>> by_serial;
  // Pairs of case id and position, sorted by id. The sort is stable, so among equal ids the
  // earliest case stays in front and lower_bound finds it: ids 7, 3, 7 become (3,1), (7,0), (7,2),
  // and an update for 7 goes to case 0.
  by_serial.reserve(s.cases.size());
  for (std::size_t i = 0; i < s.cases.size(); ++i) by_serial.emplace_back(s.cases[i].id, i);
  std::stable_sort(by_serial.begin(), by_serial.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::uint32_t n = 0; n < updates; ++n) {
    const std::uint32_t serial = r.u32();
    const auto it = std::lower_bound(by_serial.begin(), by_serial.end(), serial,
                                     [](const auto& entry, std::uint32_t v) { return entry.first < v; });
    // An update of no staged case is read and dropped.
    CrimeCase scratch;
    // An unknown serial still has to consume its whole record, or the next update would start in
    // the middle of this one. The scratch case takes the values and is discarded at the end of the
    // pass.
    CrimeCase& k = it != by_serial.end() && it->first == serial ? s.cases[it->second] : scratch;
    k.jurisdiction = r.u8();
    k.police_victim = r.bool8() ? 1 : 0;
    k.strength = r.i32();
    k.investigation_length = r.i32();
    k.judge = r.u32();
    k.attorney = r.u32();
    if (!valid_entity_id(c, k.judge) || !valid_entity_id(c, k.attorney) || !read_ids(r, c, kMaxJury, k.jury)) {
      return false;
    }
    for (int b = 0; b < 4; ++b) r.u16();
  }

  // Custody records are checked against the saved entity count, not the live one, because the live
  // store is reconciled only at install time.
  if (!read_custody_list(r, kMaxCustody, c.saved_entities, s.custody)) return false;
  for (int b = 0; b < 4; ++b) r.u16();
  for (std::size_t g = 0; g < 4; ++g) {
    s.pending_charges[g].kind = r.u8();
    s.pending_charges[g].value = r.i32();
    s.tax_suspicion[g] = r.i32();
  }
  s.next_case_serial = r.i32();

  // One record is expected for each saved entity, so the "entities" block must have set
  // saved_entities before this point.
  const std::uint64_t persons = c.saved_entities;
  if (!r.ok() || !stream_holds(r, persons, kPersonJusticeBytes)) return false;
  s.persons.assign(persons, {});
  for (LedgerStage::PersonJustice& p : s.persons) {
    const std::uint8_t flags = r.u8();
    p.wanted = flags & 1;
    p.held = (flags >> 1) & 1;
    p.captive_flag = r.u8();
    for (int b = 0; b < 4; ++b) r.u8();
    p.muster_state = r.u8();
    p.commander = r.u32();
    if (!valid_entity_id(c, p.commander)) return false;
  }

  if (!r.ok() || !stream_holds(r, c.world.gangs.size(), kStaffBytes)) return false;
  s.staff.assign(c.world.gangs.size(), {});
  for (LedgerStage::GangStaff& g : s.staff) {
    g.accountant_id = r.u32();
    g.lawyer_id = r.u32();
    g.car_target = r.i32();
    g.specialist_search = r.bool8() ? 1 : 0;
    g.vehicle_count = r.i32();
    g.pool_vehicles = r.i32();
    r.bytes(g.stance_weight.data(), g.stance_weight.size());
    if (!valid_entity_id(c, g.accountant_id) || !valid_entity_id(c, g.lawyer_id)) return false;
  }
  if (!r.ok()) return false;
  // Reached only when all parts of the block were read. After an earlier failure some staged cases
  // may already carry their updates, but the flag is not set here.
  s.justice_read = true;
  return true;
}

void install_justice9_block(SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  if (!s.justice_read) return;
  World& world = c.world;
  JusticeSystem& justice = world.justice;
  justice.custody = std::move(s.custody);
  for (std::size_t g = 0; g < 4; ++g) {
    justice.pending_charges[g] = s.pending_charges[g];
    justice.tax_suspicion[g] = s.tax_suspicion[g];
  }
  justice.next_case_serial = s.next_case_serial;
  EntityStore& store = world.entities;
  // Record i belongs to entity i, so the live store must already have the writer's order, as
  // install_entities_block leaves it. Adding or removing entities between the two would give
  // people each other's state.
  for (std::size_t i = 0; i < s.persons.size() && i < store.size(); ++i) {
    const LedgerStage::PersonJustice& p = s.persons[i];
    Entity& e = store.entities[i];
    e.wanted = p.wanted;
    e.captive_flag = p.captive_flag;
    // held and muster_state go through the store's setters, not plain assignment.
    // install_entities_block writes its records in place and calls sync_hot afterwards; this
    // function makes no such call.
    store.set_held(e, p.held);
    store.set_muster_state(e, p.muster_state);
    e.commander = p.commander;
  }
  for (std::size_t g = 0; g < s.staff.size() && g < world.gangs.size(); ++g) {
    const LedgerStage::GangStaff& staff = s.staff[g];
    GangRecord& gang = world.gangs[g];
    gang.accountant_id = staff.accountant_id;
    gang.lawyer_id = staff.lawyer_id;
    gang.car_target = staff.car_target;
    gang.specialist_search = staff.specialist_search;
    gang.vehicle_count = staff.vehicle_count;
    gang.pool_vehicles = staff.pool_vehicles;
    gang.stance_weight = staff.stance_weight;
  }
  s.custody = {};
  s.persons = {};
  s.staff = {};
}

// ---------------------------------------------------------------- "plans"

void write_plans_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  w.put_u8(world.halted != 0 ? 1 : 0);
  w.put_u32(static_cast<std::uint32_t>(world.gangs.size()));
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    static const std::vector<PlannedRow> kNone;
    // A gang beyond the end of plan_lists is written with 0 rows, so the block still has one list
    // for each gang counted above.
    const std::vector<PlannedRow>& rows = g < world.plan_lists.size() ? world.plan_lists[g] : kNone;
    w.put_u32(static_cast<std::uint32_t>(rows.size()));
    for (const PlannedRow& row : rows) {
      w.put_u32(row.row);
      w.put_order(row.order);
    }
  }
}

bool read_plans_block(SaveReader& r, SaveLoadContext& c) {
  LedgerStage& s = c.ledgers;
  const std::size_t gangs = c.world.gangs.size();
  // Sized by the live gangs, not by the stream's count. Gangs the stream does not mention keep an
  // empty list.
  s.plan_lists.assign(gangs, {});
  const std::uint8_t halted = r.u8();
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > kMaxPlanGangs) return false;
  for (std::uint32_t g = 0; g < count; ++g) {
    const std::uint32_t rows = r.u32();
    if (!r.ok() || rows > kMaxPlanRows || !stream_holds(r, rows, kPlanRowBytes)) return false;
    // Rows of a gang beyond the live ones are read and checked but not stored, which keeps the
    // stream position right for the blocks that follow.
    std::vector<PlannedRow>* list = g < gangs ? &s.plan_lists[g] : nullptr;
    if (list != nullptr) list->reserve(rows);
    for (std::uint32_t n = 0; n < rows; ++n) {
      PlannedRow row;
      row.row = r.u32();
      row.order = r.order();
      // The row number is validated as an entity id. Order kinds from 0 to 43 pass, and a single
      // row with kind 44 or above refuses the block.
      if (!r.ok() || !valid_entity_id(c, row.row) || row.order.kind > kLastOrderKind) return false;
      if (list != nullptr) list->push_back(row);
    }
  }
  if (!r.ok()) return false;
  // Only the value 1 counts as halted; any other byte loads as running.
  s.halted = halted == 1 ? 1 : 0;
  // A halted stream of version 113 sets resume_planning, while one of version 114 loads halted
  // without it. A stream that was not halted leaves it 0 in any version.
  s.resume_planning = halted == 1 && c.version < kResumeVersion ? 1 : 0;
  return true;
}

void install_plans_block(SaveLoadContext& c) {
  // Streams before the block load not halted and with empty plans.
  LedgerStage& s = c.ledgers;
  World& world = c.world;
  // There is no read flag to test here, unlike in most installs above, so the staged defaults are
  // installed when the block was absent.
  world.halted = s.halted;
  world.resume_planning = s.resume_planning;
  // Gives each live gang a list even when the reader did not run and the stage is still empty.
  s.plan_lists.resize(world.gangs.size());
  world.plan_lists = std::move(s.plan_lists);
  s.plan_lists = {};
}

}  // namespace vyr::core
