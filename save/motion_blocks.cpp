// The blocks "orders", "meetings", "move_states", "civs", "cars" and
// "journeys": the order slots and captives, the musters, the walkers, the
// ambient pedestrians, the traffic cars and the gang members' car journeys.
// The readers check every record and stage the lists; the installation
// after the last block puts them into the systems (post_load.cpp).
#include <algorithm>

#include "core/movement/walk_step.h"
#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// Bounds the queue of a single slot, not the sum over all slots. Like the caps below, it is tested
// before the list behind the count is read.
constexpr std::uint32_t kMaxQueuedOrders = 100000;
constexpr std::uint32_t kMaxPlanRows = 100000;
constexpr std::uint32_t kMaxCaptives = 4096;
constexpr std::uint32_t kMaxMeetings = 4096;
// The last kind accepted, not a count: 43 passes, and an order of kind 44 makes the reader refuse
// the whole block.
constexpr std::uint8_t kLastOrderKind = 43;
// The value is stored in two bits, which could also hold 3. The reader refuses 3, so the range
// that comes back is 0 to 2.
constexpr std::uint8_t kLastHoldMemory = 2;
// The stored form of a walk step keeps the row in eight bits.
constexpr std::int32_t kLastStoredStepRow = 255;

// Least bytes of one record, checked before a count reserves memory.
constexpr std::uint64_t kSlotMinBytes = 4 + 2 + 2 + 1 + 1 + 2 + 2 + 1 + 2 + 2 + 4 + 1 + 1 + 4;
constexpr std::uint64_t kCaptiveBytes = 8;
// The three middle fours before the single bytes are the counts of the walking, arrived and row
// lists, so a muster with all three empty takes exactly these 34 bytes.
constexpr std::uint64_t kMeetingMinBytes = 4 + 4 + 2 + 2 + 4 + 4 + 4 + 4 + 1 + 1 + 4;
constexpr std::uint64_t kWalkerMinBytes = 4 + 1 + 4 + 1 + 1 + 2 + 2 + 4 + 1 + 2 + 2 + 1 + 4;
// These records have no variable part, so the size is exact: 14 bytes here, and 19 for a car,
// whose four heading bytes make up one of the fours.
constexpr std::uint64_t kPedestrianBytes = 4 + 1 + 1 + 4 + 2 + 2;
constexpr std::uint64_t kCarBytes = 4 + 2 + 2 + 4 + 4 + 2 + 1;
// Counts a journey with an empty route. The route's steps are checked on their own, at four bytes
// each, once their count is known.
constexpr std::uint64_t kJourneyMinBytes = 4 + 4 + 2 + 2 + 2 + 2 + 1 + 4 + 4 + 4;

// How the reader checks the records against the live world: the saved
// store's size, the map's size, and which entities a list already named.
class Checks {
 public:
  // The sizes are taken once, from the map already in the world. With no map they stay 0, so
  // cell() refuses every position and only records without one can pass.
  explicit Checks(const SaveLoadContext& c) : context_(c), entities_(c.saved_entities) {
    if (const CellMap* map = c.world.city_map()) {
      width_ = map->width_cells();
      height_ = map->height_cells();
      cells_ = map->cells.size();
    }
  }
  std::uint64_t entities() const { return entities_; }
  std::uint64_t cells() const { return cells_; }
  bool index(std::uint32_t i) const { return i < entities_; }
  bool id(std::uint32_t id) const { return valid_entity_id(context_, id); }
  // Numbers here run from 1. With 500 saved entities 1 to 500 pass and 0 and 501 do not, while
  // index() takes 0 to 499.
  bool person(std::uint32_t id) const { return id != 0 && id <= entities_; }
  // Without a map no cell can be checked, and no list is written.
  bool cell(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Starts a list in which each entity may stand once.
  void start_list() { seen_.assign(entities_, 0); }
  // Serves as range check and duplicate check together: an index past the saved store or one
  // already named gives false. It needs start_list() first, for with seen_ still empty each index
  // is refused, and marks of an earlier list would count against the new one.
  bool once(std::uint32_t index) {
    if (index >= seen_.size() || seen_[index] != 0) return false;
    seen_[index] = 1;
    return true;
  }
  // The count is widened to 64 bits, so a large 32-bit count from the stream reaches the check
  // whole, before any list is sized by it.
  bool fits(std::uint64_t count, std::uint64_t record, const SaveReader& r) const {
    return stream_holds(r, count, record);
  }

 private:
  const SaveLoadContext& context_;
  std::uint64_t entities_ = 0;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  std::uint64_t cells_ = 0;
  std::vector<std::uint8_t> seen_;
};

// Checks the stream and the upper bound of the kind, no other field. The order is written to out
// even when the result is false, so callers must drop it then.
bool read_checked_order(SaveReader& r, Order& out) {
  out = r.order();
  return r.ok() && out.kind <= kLastOrderKind;
}

// Packs the column into bits 0 to 15, the row from bit 16, the stop plus one into bits 24 to 30
// and the axis into bit 31. Column 5, row 3, stop 2 on the y axis gives 0x83030005. The row is not
// masked: row 256 would spill into the stop's bits, so path_fits_storage must have passed the path
// first. Stops from -1 to 126 come back unchanged.
std::uint32_t stored_walk_step(WalkStep s) {
  const std::int32_t stop = walk_step_stop(s);
  return static_cast<std::uint32_t>(walk_step_x(s)) | (static_cast<std::uint32_t>(walk_step_y(s)) << 16) |
         (static_cast<std::uint32_t>((stop + 1) & 0x7F) << 24) | (walk_step_axis_y(s) ? 0x80000000u : 0u);
}

// The inverse of stored_walk_step: 0x83030005 gives column 5, row 3, stop 3 - 1 = 2 and the y
// axis. A stored stop of 0 becomes -1.
WalkStep loaded_walk_step(std::uint32_t v) {
  return make_walk_step(static_cast<std::int32_t>(v & 0xFFFF), static_cast<std::int32_t>((v >> 16) & 0xFF),
                        static_cast<std::int32_t>((v >> 24) & 0x7F) - 1, (v >> 31) != 0);
}

// A path with a row the stored form cannot hold is saved empty: the walk
// plans it again after the load rather than follow a cut-down row.
bool path_fits_storage(const std::vector<WalkStep>& path) {
  // One step on row 256 drops the whole path, not just its tail. An empty path passes and is
  // written as count 0, the same bytes as a dropped one.
  return std::all_of(path.begin(), path.end(), [](WalkStep s) { return walk_step_y(s) <= kLastStoredStepRow; });
}

// Journey steps give the row all sixteen upper bits, unlike stored walk steps: 0x00070012 is
// column 18, row 7.
std::uint32_t packed_cell_x(std::uint32_t v) { return v & 0xFFFF; }
std::uint32_t packed_cell_y(std::uint32_t v) { return v >> 16; }

void put_ids(SaveWriter& w, const std::vector<std::uint32_t>& ids) {
  w.put_u32(static_cast<std::uint32_t>(ids.size()));
  for (const std::uint32_t id : ids) w.put_u32(id);
}

// Reads what put_ids wrote. The count may not exceed the number of saved entities and each id must
// lie in 1 to that number; repeats are not looked for.
bool read_person_ids(SaveReader& r, const Checks& k, std::vector<std::uint32_t>& out) {
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > k.entities() || !k.fits(count, 4, r)) return false;
  out.assign(count, 0);
  for (std::uint32_t& id : out) {
    id = r.u32();
    if (!k.person(id)) return false;
  }
  return r.ok();
}

}  // namespace

// No field carries a tag or length, so the order of the calls is the format. A field added, moved
// or resized here must change in read_orders_block and in kSlotMinBytes too.
void write_orders_block(SaveWriter& w, const SaveWriteContext& c) {
  const OrderSystem& orders = c.world.orders;
  w.put_u32(static_cast<std::uint32_t>(orders.slots.size()));
  for (const OrderSlot& s : orders.slots) {
    w.put_u32(s.entity);
    w.put_u16(s.home_x);
    w.put_u16(s.home_y);
    w.put_bool(s.walking != 0);
    w.put_u8(s.cooldown);
    w.put_u16(s.walk_goal_x);
    w.put_u16(s.walk_goal_y);
    w.put_u8(s.arrived_short);
    w.put_u16(s.wait_counter);
    w.put_u16(s.step_counter);
    w.put_i32(s.serial);
    w.put_u8(s.route_failed);
    // This byte tells the reader whether an order record follows. Without a current order the
    // queue's count comes straight after it.
    w.put_u8(s.current ? 1 : 0);
    if (s.current) w.put_order(*s.current);
    w.put_u32(static_cast<std::uint32_t>(s.queue.size()));
    for (const Order& o : s.queue) w.put_order(o);
  }
  w.put_u32(static_cast<std::uint32_t>(orders.captives.size()));
  for (const Captive& k : orders.captives) {
    w.put_u32(k.holder);
    w.put_u32(k.captive);
  }
}

bool read_orders_block(SaveReader& r, SaveLoadContext& c) {
  Checks k(c);
  MotionStage& m = c.motion;
  // Set before the first check, so it tells that reading has begun, not that the block was
  // accepted. The return value tells the latter.
  m.read = true;
  const std::uint32_t count = r.u32();
  // Each slot must name a different entity, so more slots than saved entities can never be valid.
  // The stream state is tested first because a count from a failed read means nothing.
  if (!r.ok() || count > k.entities() || !k.fits(count, kSlotMinBytes, r)) return false;
  m.slots.assign(count, OrderSlot{});
  k.start_list();
  for (OrderSlot& s : m.slots) {
    s.entity = r.u32();
    s.home_x = r.u16();
    s.home_y = r.u16();
    s.walking = r.bool8() ? 1 : 0;
    s.cooldown = r.u8();
    s.walk_goal_x = r.u16();
    s.walk_goal_y = r.u16();
    s.arrived_short = r.u8();
    s.wait_counter = r.u16();
    s.step_counter = r.u16();
    s.serial = r.i32();
    s.route_failed = r.u8();
    // Any value but 0 announces an order, though the writer puts only 1.
    if (r.u8() != 0) {
      Order o;
      if (!read_checked_order(r, o)) return false;
      s.current = o;
    }
    const std::uint32_t queued = r.u32();
    // once() also bounds s.entity here, so a slot for an entity outside the saved store is refused
    // along with a second slot for the same one.
    if (!r.ok() || queued > kMaxQueuedOrders || !k.once(s.entity) || !k.fits(queued, kOrderRecordBytes, r)) {
      return false;
    }
    for (std::uint32_t q = 0; q < queued; ++q) {
      Order o;
      if (!read_checked_order(r, o)) return false;
      // Appending keeps the saved sequence, so the n-th queued order stays the n-th. slot_order
      // addresses queue entries by that number.
      s.queue.push_back(o);
    }
  }
  const std::uint32_t captives = r.u32();
  if (!r.ok() || captives > kMaxCaptives || !k.fits(captives, kCaptiveBytes, r)) return false;
  m.captives.assign(captives, Captive{});
  for (Captive& kidnap : m.captives) {
    kidnap.holder = r.u32();
    kidnap.captive = r.u32();
    if (!k.id(kidnap.holder) || !k.id(kidnap.captive)) return false;
  }
  return r.ok();
}

void write_meetings_block(SaveWriter& w, const SaveWriteContext& c) {
  const MusterSystem& muster = c.world.muster;
  w.put_i32(muster.next_serial);
  w.put_u32(static_cast<std::uint32_t>(muster.musters.size()));
  for (const MusterRecord& m : muster.musters) {
    w.put_i32(m.serial);
    w.put_i32(m.gang);
    w.put_u16(m.point_x);
    w.put_u16(m.point_y);
    w.put_u32(m.crew_head);
    put_ids(w, m.walking);
    put_ids(w, m.arrived);
    w.put_u32(static_cast<std::uint32_t>(m.rows.size()));
    for (const PlannedRow& row : m.rows) {
      w.put_u32(row.row);
      w.put_order(row.order);
    }
    w.put_u8(m.most_men);
    w.put_bool(m.finished != 0);
    w.put_i32(m.age);
  }
}

bool read_meetings_block(SaveReader& r, SaveLoadContext& c) {
  Checks k(c);
  MotionStage& stage = c.motion;
  stage.next_serial = r.u32();
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > kMaxMeetings || !k.fits(count, kMeetingMinBytes, r)) return false;
  stage.musters.assign(count, MusterRecord{});
  // The limit is the smaller of the world's gang count and kMaxGangs, so the gangs must be in the
  // world before this block is read. With none, any muster is refused.
  const auto gangs = static_cast<std::int32_t>(std::min<std::size_t>(c.world.gangs.size(), kMaxGangs));
  for (MusterRecord& m : stage.musters) {
    m.serial = r.i32();
    m.gang = r.i32();
    m.point_x = r.u16();
    m.point_y = r.u16();
    m.crew_head = r.u32();
    // These checks come before the lists, so a bad head ends the read early. Serial 0 is refused,
    // negative serials pass, and the meeting point must lie on the map.
    if (!r.ok() || m.serial == 0 || m.gang < 0 || m.gang >= gangs || !k.cell(m.point_x, m.point_y) ||
        !k.id(m.crew_head)) {
      return false;
    }
    if (!read_person_ids(r, k, m.walking) || !read_person_ids(r, k, m.arrived)) return false;
    const std::uint32_t rows = r.u32();
    if (!r.ok() || rows > kMaxPlanRows || !k.fits(rows, 4 + kOrderRecordBytes, r)) return false;
    m.rows.assign(rows, PlannedRow{});
    for (PlannedRow& row : m.rows) {
      row.row = r.u32();
      if (!k.id(row.row) || !read_checked_order(r, row.order)) return false;
    }
    m.most_men = r.u8();
    m.finished = r.bool8() ? 1 : 0;
    m.age = r.i32();
  }
  // The last muster's final fields are read after its last check, so a stream that ends inside
  // them is caught only here.
  return r.ok();
}

void write_move_states_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<MovementSystem::Walker>& walkers = c.world.movement.walkers;
  w.put_u32(static_cast<std::uint32_t>(walkers.size()));
  for (const MovementSystem::Walker& wk : walkers) {
    w.put_u32(wk.entity);
    w.put_u8(wk.mode);
    w.put_i32(wk.timer);
    w.put_u8(static_cast<std::uint8_t>(wk.step_dx));
    w.put_u8(static_cast<std::uint8_t>(wk.step_dy));
    w.put_u16(wk.step_x);
    w.put_u16(wk.step_y);
    w.put_i32(wk.anim_clock);
    // Bits 0 to 3 hold active, finished, arrived and held, bits 4 and 5 the hold memory. A walker
    // that is active and held with hold memory 2 gives 1 + 8 + 32 = 41.
    w.put_u8(static_cast<std::uint8_t>((wk.active != 0 ? 1 : 0) | (wk.finished != 0 ? 2 : 0) |
                                       (wk.arrived != 0 ? 4 : 0) | (wk.held != 0 ? 8 : 0) |
                                       ((wk.hold_memory & 3) << 4)));
    w.put_u16(wk.goal_x);
    w.put_u16(wk.goal_y);
    w.put_u8(wk.plan_stage);
    // One test decides both the count and the steps. If the two disagreed, the reader would take
    // steps for the next walker's fields.
    const bool fits = path_fits_storage(wk.cell_path);
    w.put_u32(fits ? static_cast<std::uint32_t>(wk.cell_path.size()) : 0);
    if (fits) {
      for (const WalkStep s : wk.cell_path) w.put_u32(stored_walk_step(s));
    }
  }
}

bool read_move_states_block(SaveReader& r, SaveLoadContext& c) {
  Checks k(c);
  std::vector<MovementSystem::Walker>& walkers = c.motion.walkers;
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > k.entities() || !k.fits(count, kWalkerMinBytes, r)) return false;
  walkers.assign(count, MovementSystem::Walker{});
  k.start_list();
  for (MovementSystem::Walker& wk : walkers) {
    wk.entity = r.u32();
    wk.mode = r.u8();
    wk.timer = r.i32();
    // The step's direction is -1, 0 or +1: stored as its low byte.
    wk.step_dx = static_cast<std::int8_t>(r.u8());
    wk.step_dy = static_cast<std::int8_t>(r.u8());
    wk.step_x = r.u16();
    wk.step_y = r.u16();
    wk.anim_clock = r.i32();
    const std::uint8_t flags = r.u8();
    wk.active = flags & 1;
    wk.finished = (flags >> 1) & 1;
    wk.arrived = (flags >> 2) & 1;
    wk.held = (flags >> 3) & 1;
    wk.hold_memory = (flags >> 4) & 3;
    wk.goal_x = r.u16();
    wk.goal_y = r.u16();
    wk.plan_stage = r.u8();
    const std::uint32_t steps = r.u32();
    // A path may have no more steps than the map has cells. This, and the check that the stream
    // holds four bytes per step, must come before the resize below.
    if (!r.ok() || wk.hold_memory > kLastHoldMemory || steps > k.cells() || !k.once(wk.entity) ||
        !k.cell(wk.step_x, wk.step_y) || !k.cell(wk.goal_x, wk.goal_y) || !k.fits(steps, 4, r)) {
      return false;
    }
    wk.cell_path.resize(steps);
    for (WalkStep& s : wk.cell_path) {
      s = loaded_walk_step(r.u32());
      // Only the step's cell is checked; its stop and axis are taken as stored.
      if (!k.cell(walk_step_x(s), walk_step_y(s))) return false;
    }
  }
  return r.ok();
}

void write_civs_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<PavementSystem::AmbientWalker>& list = c.world.pavement.walkers;
  w.put_u32(static_cast<std::uint32_t>(list.size()));
  for (const PavementSystem::AmbientWalker& p : list) {
    w.put_u32(p.entity);
    w.put_u8(p.state);
    w.put_bool(p.released != 0);
    w.put_i32(p.timer);
    w.put_u16(p.x);
    w.put_u16(p.y);
  }
}

bool read_civs_block(SaveReader& r, SaveLoadContext& c) {
  Checks k(c);
  std::vector<PavementSystem::AmbientWalker>& list = c.motion.pedestrians;
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > k.entities() || !k.fits(count, kPedestrianBytes, r)) return false;
  list.assign(count, PavementSystem::AmbientWalker{});
  k.start_list();
  for (PavementSystem::AmbientWalker& p : list) {
    p.entity = r.u32();
    p.state = r.u8();
    p.released = r.bool8() ? 1 : 0;
    p.timer = r.i32();
    p.x = r.u16();
    p.y = r.u16();
    if (!r.ok() || !k.once(p.entity) || !k.cell(p.x, p.y)) return false;
  }
  // Needs no further stream check: the count and each record were tested right after being read,
  // and nothing is read after them.
  return true;
}

void write_cars_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<TrafficSystem::Car>& cars = c.world.traffic.cars;
  w.put_u32(static_cast<std::uint32_t>(cars.size()));
  for (const TrafficSystem::Car& car : cars) {
    w.put_u32(car.entity);
    w.put_u16(car.x);
    w.put_u16(car.y);
    // One byte per component, the dir pair before the pend pair. The cast turns -1 into 255, and
    // the reader's int8_t cast turns it back.
    for (const std::int32_t v : {car.dir_dx, car.dir_dy, car.pend_dx, car.pend_dy}) {
      w.put_u8(static_cast<std::uint8_t>(v));
    }
    w.put_i32(car.speed);
    w.put_u16(car.blocked);
    w.put_bool(car.parked != 0);
  }
}

bool read_cars_block(SaveReader& r, SaveLoadContext& c) {
  Checks k(c);
  std::vector<TrafficSystem::Car>& cars = c.motion.cars;
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > k.entities() || !k.fits(count, kCarBytes, r)) return false;
  cars.assign(count, TrafficSystem::Car{});
  k.start_list();
  for (TrafficSystem::Car& car : cars) {
    car.entity = r.u32();
    car.x = r.u16();
    car.y = r.u16();
    // Headings are -1, 0 or +1 on each axis: stored as their low bytes.
    car.dir_dx = static_cast<std::int8_t>(r.u8());
    car.dir_dy = static_cast<std::int8_t>(r.u8());
    car.pend_dx = static_cast<std::int8_t>(r.u8());
    car.pend_dy = static_cast<std::int8_t>(r.u8());
    car.speed = r.i32();
    car.blocked = r.u16();
    car.parked = r.bool8() ? 1 : 0;
    if (!r.ok() || !k.once(car.entity) || !k.cell(car.x, car.y)) return false;
  }
  return true;
}

void write_journeys_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<DrivingSystem::Journey>& list = c.world.driving.journeys;
  w.put_u32(static_cast<std::uint32_t>(list.size()));
  for (const DrivingSystem::Journey& j : list) {
    w.put_u32(j.person);
    w.put_u32(j.car);
    w.put_u16(j.dest_x);
    w.put_u16(j.dest_y);
    w.put_u16(j.park_x);
    w.put_u16(j.park_y);
    w.put_u8(j.stage);
    w.put_u32(static_cast<std::uint32_t>(j.route.size()));
    // Steps are stored as they are, with no row limit like the walkers' 255, since the row has
    // sixteen bits of its own.
    for (const std::uint32_t step : j.route) w.put_u32(step);
    w.put_i32(j.door_timer);
    w.put_i32(j.age);
  }
}

bool read_journeys_block(SaveReader& r, SaveLoadContext& c) {
  Checks k(c);
  std::vector<DrivingSystem::Journey>& list = c.motion.journeys;
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > k.entities() || !k.fits(count, kJourneyMinBytes, r)) return false;
  list.assign(count, DrivingSystem::Journey{});
  // No start_list() here: unlike walkers, pedestrians and cars, journeys are not checked for an
  // entity named twice.
  for (DrivingSystem::Journey& j : list) {
    j.person = r.u32();
    j.car = r.u32();
    j.dest_x = r.u16();
    j.dest_y = r.u16();
    j.park_x = r.u16();
    j.park_y = r.u16();
    j.stage = r.u8();
    const std::uint32_t steps = r.u32();
    // The car is checked as a number from 1, so car 0 is refused. Destination and parking cell
    // must both lie on the map, whatever the stage.
    if (!r.ok() || !k.id(j.person) || !k.person(j.car) || !k.cell(j.dest_x, j.dest_y) ||
        !k.cell(j.park_x, j.park_y) || steps > k.cells() || !k.fits(steps, 4, r)) {
      return false;
    }
    j.route.resize(steps);
    for (std::uint32_t& step : j.route) {
      step = r.u32();
      if (!k.cell(packed_cell_x(step), packed_cell_y(step))) return false;
    }
    j.door_timer = r.i32();
    j.age = r.i32();
  }
  return r.ok();
}

}  // namespace vyr::core
