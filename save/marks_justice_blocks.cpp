// Blocks "v53" to "v55": the cells' second flag bytes and the blocks'
// values with story 0's picture and the order system's event lists; the
// fire list's queued cells and effect marks, the guard posts, the persons',
// cars' and walkers' flags and the cars' routes; stories 2 and 3, the week's
// story lines, the cases' news marks, the custody list and the patrol areas.
#include <algorithm>

#include "core/orders/fire_list.h"
#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// Upper limits the readers put on counts taken from the stream. A count over its limit refuses the
// block before a vector is sized from it, so a damaged number cannot ask for a huge allocation.
// Lists of cells, blocks, cars, walkers and entities are bounded by the loaded world or stage
// instead.
constexpr std::uint32_t kMaxEvents = 1000000;
constexpr std::uint32_t kMaxQueued = 4096;
constexpr std::uint32_t kMaxMarks = 1048576;
constexpr std::uint32_t kMaxPosts = 1048576;
constexpr std::uint32_t kMaxRouteSteps = 1048576;
constexpr std::uint32_t kMaxLines = 1000000;
constexpr std::uint32_t kMaxCustody = 1000000;
// Used on both sides: the writer puts at most this many people of story 2, and the reader refuses
// a larger count.
constexpr std::size_t kMaxPictured = 8;

// Bytes per entry, summed in the order the writers put the fields; stream_holds gets them with the
// count. A field added to an entry must be added to its writer, its reader and its sum here, for
// instance an event is 1 + 2 + 2 + 1 + 4 + 1 = 11 bytes.
constexpr std::uint64_t kCellFlagBytes = 4 + 1;
constexpr std::uint64_t kBlockValueBytes = 4 + 2 + 1;
constexpr std::uint64_t kEventBytes = 1 + 2 + 2 + 1 + 4 + 1;
constexpr std::uint64_t kQueuedBytes = 2 + 2 + 3;
constexpr std::uint64_t kMarkBytes = 2 + 2 + 1;
constexpr std::uint64_t kPostBytes = 2 + 2 + 1 + 4 + 4;
// Only the fixed head of a route: car index, two destination coordinates and step count, 12 bytes.
// The steps vary in number and get their own check with kStepBytes once the head is read.
constexpr std::uint64_t kRouteMinBytes = 4 + 2 + 2 + 4;
constexpr std::uint64_t kStepBytes = 4 + 1 + 1;
constexpr std::uint64_t kLineMinBytes = 2;
constexpr std::uint64_t kCaseMarkBytes = 1 + 4 + 1;
constexpr std::uint64_t kAreaMinBytes = 4 + 4 + 4;

// Gives 0 without a city map, so any block count above 0 is then refused by the readers that
// compare against it.
std::size_t block_count_of(const World& world) {
  const CellMap* map = world.city_map();
  return map != nullptr ? map->block_count() : 0;
}

void write_events(SaveWriter& w, const std::vector<BusinessEvent>& events) {
  w.put_u32(static_cast<std::uint32_t>(events.size()));
  for (const BusinessEvent& e : events) {
    w.put_u8(e.kind);
    w.put_u16(e.x);
    w.put_u16(e.y);
    w.put_u8(e.gang);
    // The signed amount travels as its 32-bit pattern and is cast back in read_events, so -1 goes
    // out as 0xFFFFFFFF and returns as -1.
    w.put_u32(static_cast<std::uint32_t>(e.amount));
    w.put_u8(e.led_away);
  }
}

bool read_events(SaveReader& r, std::vector<BusinessEvent>& events) {
  const std::uint32_t count = r.u32();
  // The count is judged before assign uses it. The entries themselves need no check inside the
  // loop, since the vector is already sized and the final ok() covers a stream that ended early.
  if (!r.ok() || count > kMaxEvents || !stream_holds(r, count, kEventBytes)) return false;
  events.assign(count, {});
  for (BusinessEvent& e : events) {
    e.kind = r.u8();
    e.x = r.u16();
    e.y = r.u16();
    e.gang = r.u8();
    e.amount = static_cast<std::int32_t>(r.u32());
    e.led_away = r.u8();
  }
  return r.ok();
}

// The indices of the listed items whose flag is set.
template <class List, class Flag>
void write_flag_list(SaveWriter& w, const List& list, Flag flag) {
  // The count stands ahead of the indices in the stream, so the list is walked twice, and both
  // passes must apply the same test. Flags 0, 1, 0, 2 are written as count 2, then 1 and 3; the
  // value 2 itself is not kept.
  std::uint32_t count = 0;
  for (const auto& item : list) count += flag(item) != 0 ? 1u : 0u;
  w.put_u32(count);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (flag(list[i]) != 0) w.put_u32(static_cast<std::uint32_t>(i));
  }
}

// Each index must lie below items, because install_v54_block uses the car and walker indices
// without testing them again. With no items only an empty list passes. Repeated indices are
// accepted; they just set the same flag twice.
bool read_flag_list(SaveReader& r, std::size_t items, std::vector<std::uint32_t>& out) {
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > items || !stream_holds(r, count, 4)) return false;
  out.assign(count, 0);
  for (std::uint32_t& index : out) {
    index = r.u32();
    if (index >= items) return false;
  }
  return r.ok();
}

void write_lines(SaveWriter& w, const std::vector<std::string>& lines) {
  w.put_u32(static_cast<std::uint32_t>(lines.size()));
  for (const std::string& line : lines) w.put_str16(line);
}

bool read_lines(SaveReader& r, std::vector<std::string>& lines) {
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > kMaxLines || !stream_holds(r, count, kLineMinBytes)) return false;
  lines.clear();
  lines.reserve(count);
  for (std::uint32_t n = 0; n < count; ++n) {
    // The lengths differ from line to line, so the count check covers only the 2-byte minimum of
    // each, and ok() is tested after every string to stop at the first one that runs past the end.
    lines.push_back(r.str16());
    if (!r.ok()) return false;
  }
  return true;
}

// A mark's cell takes its effect layer again.
void relay_effect_mark(World& world, const RubbleRecord& mark) {
  CellMap* map = world.city_map();
  if (map == nullptr) return;
  Cell* cell = map->cell_at(mark.x, mark.y);
  if (cell == nullptr) return;
  CellProp prop;
  // Only the low two bits choose the prop, so a side of 6 is laid as 2, while the record keeps the
  // byte as it was read.
  init_rubble_prop(prop, mark.side & 3);
  map->add_prop(*cell, prop);
}

}  // namespace

// ---------------------------------------------------------------- "v53"

void write_v53_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const CellMap* map = world.city_map();
  if (map == nullptr) {
    // Both counts are written even without a map, because the reader expects them in every stream
    // and would otherwise take the picture name's bytes for a count.
    w.put_u32(0);
    w.put_u32(0);
  } else {
    std::uint32_t flagged = 0;
    for (const Cell& cell : map->cells) flagged += cell.second_flags != 0 ? 1u : 0u;
    w.put_u32(flagged);
    for (std::size_t i = 0; i < map->cells.size(); ++i) {
      if (map->cells[i].second_flags == 0) continue;
      w.put_u32(static_cast<std::uint32_t>(i));
      w.put_u8(map->cells[i].second_flags);
    }
    // Row by row, the blocks whose value or byte is set.
    const std::size_t blocks = std::min(map->block_count(), map->block_values.size());
    std::uint32_t valued = 0;
    for (std::size_t b = 0; b < blocks; ++b) valued += (map->block_values[b] & 0xFFFFFF) != 0 ? 1u : 0u;
    w.put_u32(valued);
    for (std::size_t b = 0; b < blocks; ++b) {
      // The low 16 bits go out as the value and the next 8 as the byte: 0x00051234 becomes 0x1234
      // and 0x05. The top 8 bits are not saved, which is why the tests mask with 0xFFFFFF and a
      // block with only those bits set is left out.
      const std::uint32_t v = static_cast<std::uint32_t>(map->block_values[b]);
      if ((v & 0xFFFFFF) == 0) continue;
      w.put_u32(static_cast<std::uint32_t>(b));
      w.put_u16(static_cast<std::uint16_t>(v & 0xFFFF));
      w.put_u8(static_cast<std::uint8_t>((v >> 16) & 0xFF));
    }
  }
  w.put_str16(world.news_stories[0].picture_name);
  write_events(w, world.orders.week_events);
  write_events(w, world.orders.previous_week_events);
}

// Reads into the stage only; the map is consulted just for its cell and block counts, so it must
// already have its final size when this runs. Without a map both lists have to be empty.
bool read_v53_block(SaveReader& r, SaveLoadContext& c) {
  MarksJusticeStage& s = c.stage_marks_justice;
  const CellMap* map = c.world.city_map();
  const std::size_t cells = map != nullptr ? map->cells.size() : 0;
  const std::uint32_t flagged = r.u32();
  if (!r.ok() || flagged > cells || !stream_holds(r, flagged, kCellFlagBytes)) return false;
  s.cell_flags.assign(flagged, {});
  for (auto& [cell, flag] : s.cell_flags) {
    cell = r.u32();
    flag = r.u8();
    if (!r.ok() || cell >= cells) return false;
  }
  const std::size_t blocks = block_count_of(c.world);
  const std::uint32_t valued = r.u32();
  if (!r.ok() || valued > blocks || !stream_holds(r, valued, kBlockValueBytes)) return false;
  s.block_values.assign(valued, {});
  for (MarksJusticeStage::BlockValue& v : s.block_values) {
    v.block = r.u32();
    v.value = r.u16();
    v.byte = r.u8();
    if (!r.ok() || v.block >= blocks) return false;
  }
  s.story0_picture = r.str16();
  if (!r.ok() || !read_events(r, s.week_events) || !read_events(r, s.previous_week_events)) return false;
  // Set last, after every check has passed. A refused block may leave half-filled lists in the
  // stage, and install_v53_block does nothing unless this flag is set.
  s.marks_read = true;
  return true;
}

void install_v53_block(SaveLoadContext& c) {
  MarksJusticeStage& s = c.stage_marks_justice;
  if (!s.marks_read) return;
  World& world = c.world;
  if (CellMap* map = world.city_map()) {
    for (const auto& [cell, flag] : s.cell_flags) map->cells[cell].second_flags = flag;
    // The loop below indexes by block number, which the reader only held below the block count, so
    // a shorter list is first widened with zeros. Values already there are kept, and blocks the
    // stream did not list are not touched.
    if (!s.block_values.empty() && map->block_values.size() < map->block_count()) {
      map->block_values.resize(map->block_count(), 0);
    }
    for (const MarksJusticeStage::BlockValue& v : s.block_values) {
      // Reverses the writer's split: 0x1234 with byte 0x05 gives 0x00051234. The shift is done
      // unsigned, and the top 8 bits come back as 0.
      map->block_values[v.block] = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.value) |
                                                             (static_cast<std::uint32_t>(v.byte) << 16));
    }
  }
  world.news_stories[0].picture_name = std::move(s.story0_picture);
  world.orders.week_events = std::move(s.week_events);
  world.orders.previous_week_events = std::move(s.previous_week_events);
  s.cell_flags = {};
  s.block_values = {};
}

// ---------------------------------------------------------------- "v54"

void write_v54_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  w.put_u32(static_cast<std::uint32_t>(world.fire.burn_queue.size()));
  for (const BurnQueueRecord& q : world.fire.burn_queue) {
    w.put_u16(q.x);
    w.put_u16(q.y);
    w.put_u8(q.waited);
    w.put_u8(q.delay);
    w.put_u8(q.passes);
  }
  w.put_u32(static_cast<std::uint32_t>(world.fire.rubble.size()));
  for (const RubbleRecord& m : world.fire.rubble) {
    w.put_u16(m.x);
    w.put_u16(m.y);
    w.put_u8(m.side);
  }
  write_flag_list(w, world.entities.entities, [](const Entity& e) { return e.person_flag; });
  write_flag_list(w, world.traffic.cars, [](const TrafficSystem::Car& car) { return car.parked; });
  write_flag_list(w, world.movement.walkers, [](const MovementSystem::Walker& walker) { return walker.week_rest; });
  w.put_u32(static_cast<std::uint32_t>(world.guard_posts.size()));
  for (const GuardPost& post : world.guard_posts) {
    w.put_u16(post.x);
    w.put_u16(post.y);
    w.put_u8(post.mark);
    w.put_u32(post.value_1);
    w.put_u32(post.value_2);
  }
  const std::vector<TrafficSystem::Car>& cars = world.traffic.cars;
  std::uint32_t routed = 0;
  // Cars without a route are left out, along with their destination, so install_v54_block sets a
  // destination only for cars that had steps or were listed in the stream.
  for (const TrafficSystem::Car& car : cars) routed += car.route.empty() ? 0u : 1u;
  w.put_u32(routed);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const TrafficSystem::Car& car = cars[i];
    if (car.route.empty()) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_i16(car.dest_x);
    w.put_i16(car.dest_y);
    w.put_u32(static_cast<std::uint32_t>(car.route.size()));
    for (const std::uint64_t step : car.route) {
      // A step packs x in bits 0 to 15, y in bits 16 to 31, and its two direction bytes in bits 32
      // to 39 and 40 to 47. It is written in those three pieces and put together again by
      // make_route_step.
      w.put_u32(static_cast<std::uint32_t>(step & 0xFFFFFFFFu));
      w.put_u8(static_cast<std::uint8_t>((step >> 32) & 0xFF));
      w.put_u8(static_cast<std::uint8_t>((step >> 40) & 0xFF));
    }
  }
}

bool read_v54_block(SaveReader& r, SaveLoadContext& c) {
  MarksJusticeStage& s = c.stage_marks_justice;
  const std::uint32_t queued = r.u32();
  if (!r.ok() || queued > kMaxQueued || !stream_holds(r, queued, kQueuedBytes)) return false;
  s.queued.assign(queued, {});
  for (BurnQueueRecord& q : s.queued) {
    q.x = r.u16();
    q.y = r.u16();
    q.waited = r.u8();
    q.delay = r.u8();
    q.passes = r.u8();
  }
  const std::uint32_t marks = r.u32();
  if (!r.ok() || marks > kMaxMarks || !stream_holds(r, marks, kMarkBytes)) return false;
  s.marks.assign(marks, {});
  for (RubbleRecord& m : s.marks) {
    m.x = r.u16();
    m.y = r.u16();
    m.side = r.u8();
  }
  // The car and walker indices are checked against the motion stage, so the blocks that fill
  // c.motion must be read before this one. The indices mean the same items only while those lists
  // keep the order they had in the world when written.
  if (!r.ok() || !read_flag_list(r, c.saved_entities, s.flagged_persons) ||
      !read_flag_list(r, c.motion.cars.size(), s.parked_cars) ||
      !read_flag_list(r, c.motion.walkers.size(), s.resting_walkers)) {
    return false;
  }
  const std::uint32_t posts = r.u32();
  if (!r.ok() || posts > kMaxPosts || !stream_holds(r, posts, kPostBytes)) return false;
  s.guard_posts.assign(posts, {});
  for (GuardPost& post : s.guard_posts) {
    post.x = r.u16();
    post.y = r.u16();
    post.mark = r.u8();
    post.value_1 = r.u32();
    post.value_2 = r.u32();
  }
  const std::size_t cars = c.motion.cars.size();
  const std::uint32_t routed = r.u32();
  if (!r.ok() || routed > cars || !stream_holds(r, routed, kRouteMinBytes)) return false;
  // A step off the map would send the car there: none is trusted.
  const CellMap* map = c.world.city_map();
  const std::uint32_t width = map != nullptr ? map->width_cells() : 0;
  const std::uint32_t height = map != nullptr ? map->height_cells() : 0;
  s.routes.assign(routed, {});
  for (MarksJusticeStage::CarRoute& route : s.routes) {
    route.car = r.u32();
    route.dest_x = r.i16();
    route.dest_y = r.i16();
    const std::uint32_t steps = r.u32();
    if (!r.ok() || route.car >= cars || steps > kMaxRouteSteps || !stream_holds(r, steps, kStepBytes)) return false;
    route.steps.resize(steps);
    for (std::uint64_t& step : route.steps) {
      // 0x00050003 is the cell x 3, y 5. A direction byte of 0xFF becomes -1 through the signed
      // cast. Without a map width and height are 0, so a route with any step is refused.
      const std::uint32_t packed = r.u32();
      const auto dx = static_cast<std::int8_t>(r.u8());
      const auto dy = static_cast<std::int8_t>(r.u8());
      const std::uint32_t x = packed & 0xFFFF, y = packed >> 16;
      if (!r.ok() || x >= width || y >= height) return false;
      step = make_route_step(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), dx, dy);
    }
  }
  s.fires_read = true;
  return true;
}

void install_v54_block(SaveLoadContext& c) {
  MarksJusticeStage& s = c.stage_marks_justice;
  World& world = c.world;
  // Emptied before the flag is tested, so a stream without this block ends with no queued cells
  // and no marks rather than those of the world loaded into.
  world.fire.burn_queue.clear();
  world.fire.rubble.clear();
  if (!s.fires_read) return;
  world.fire.burn_queue = std::move(s.queued);
  world.fire.rubble.reserve(s.marks.size());
  for (const RubbleRecord& mark : s.marks) {
    world.fire.rubble.push_back(mark);
    relay_effect_mark(world, mark);
  }
  std::vector<Entity>& list = world.entities.entities;
  for (const std::uint32_t i : s.flagged_persons) {
    // The indices were checked against the saved entity count, not against this list, so one
    // beyond its end is skipped.
    if (i < list.size()) list[i].person_flag = 1;
  }
  // Flags and routes go into the staged cars and walkers, not into the world's systems. This step
  // therefore has to run while c.motion still holds both lists, since the indices are used here
  // without a further bounds check.
  std::vector<TrafficSystem::Car>& cars = c.motion.cars;
  for (const std::uint32_t i : s.parked_cars) cars[i].parked = 1;
  for (const std::uint32_t i : s.resting_walkers) c.motion.walkers[i].week_rest = 1;
  world.guard_posts = std::move(s.guard_posts);
  for (MarksJusticeStage::CarRoute& route : s.routes) {
    TrafficSystem::Car& car = cars[route.car];
    car.dest_x = route.dest_x;
    car.dest_y = route.dest_y;
    car.route = std::move(route.steps);
  }
  s.marks = {};
  s.flagged_persons = {};
  s.parked_cars = {};
  s.resting_walkers = {};
  s.routes = {};
}

// ---------------------------------------------------------------- "v55"

void write_v55_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const NewsStory& story2 = world.news_stories[2];
  w.put_str16(story2.headline);
  w.put_str16(story2.subline);
  w.put_str16(story2.picture_name);
  w.put_u32(static_cast<std::uint32_t>(story2.subject));
  w.put_u32(static_cast<std::uint32_t>(story2.week));
  // People after the eighth are dropped, and the count byte is the capped number, so it matches
  // the ids that follow it.
  const std::size_t pictured = std::min(story2.people.size(), kMaxPictured);
  w.put_u8(static_cast<std::uint8_t>(pictured));
  for (std::size_t i = 0; i < pictured; ++i) w.put_u32(static_cast<std::uint32_t>(story2.people[i]));
  const NewsStory& story3 = world.news_stories[3];
  w.put_str16(story3.headline);
  w.put_str16(story3.subline);
  w.put_u32(static_cast<std::uint32_t>(story3.subject));
  write_lines(w, world.court_lines);
  write_lines(w, world.incident_lines);
  w.put_u32(static_cast<std::uint32_t>(world.justice.cases.size()));
  for (const CrimeCase& k : world.justice.cases) {
    w.put_u8(k.news_flag);
    w.put_u32(k.person_word);
    w.put_u8(k.report_mark);
  }
  write_custody_list(w, world.justice.custody);
  // In ascending id order; each mask as the indices of its non-zero bytes.
  w.put_u32(static_cast<std::uint32_t>(world.patrol_areas.size()));
  for (const auto& [id, area] : world.patrol_areas) {
    w.put_u32(id);
    w.put_u32(static_cast<std::uint32_t>(area.blocks.size()));
    // The number of set blocks comes before their indices. A mask 0, 1, 1, 0 is written as length
    // 4, set 2, then 1 and 2.
    const auto set = std::count_if(area.blocks.begin(), area.blocks.end(), [](std::uint8_t b) { return b != 0; });
    w.put_u32(static_cast<std::uint32_t>(set));
    for (std::size_t b = 0; b < area.blocks.size(); ++b) {
      if (area.blocks[b] != 0) w.put_u32(static_cast<std::uint32_t>(b));
    }
  }
}

bool read_v55_block(SaveReader& r, SaveLoadContext& c) {
  MarksJusticeStage& s = c.stage_marks_justice;
  NewsStory& story2 = s.story2;
  story2 = NewsStory{};
  story2.headline = r.str16();
  story2.subline = r.str16();
  story2.picture_name = r.str16();
  story2.subject = static_cast<std::int32_t>(r.u32());
  story2.week = static_cast<std::int32_t>(r.u32());
  const std::uint8_t pictured = r.u8();
  if (!r.ok() || pictured > kMaxPictured || !stream_holds(r, pictured, 4)) return false;
  story2.people.assign(pictured, 0);
  // The front page's pictured ids are kept as saved, even beyond the store.
  for (std::int32_t& id : story2.people) id = static_cast<std::int32_t>(r.u32());
  s.story3_headline = r.str16();
  s.story3_subline = r.str16();
  s.story3_subject = static_cast<std::int32_t>(r.u32());
  if (!r.ok() || !read_lines(r, s.court_lines) || !read_lines(r, s.incident_lines)) return false;

  const std::uint32_t cases = r.u32();
  // The marks carry no case number and are matched by position, so their count must equal that of
  // the cases exactly, not merely stay below it.
  if (!r.ok() || cases != live_cases(c) || !stream_holds(r, cases, kCaseMarkBytes)) return false;
  s.case_marks.assign(cases, {});
  for (MarksJusticeStage::CaseMarks& k : s.case_marks) {
    k.news_flag = r.u8();
    k.person_word = r.u32();
    k.report_mark = r.u8();
  }
  if (!read_custody_list(r, kMaxCustody, c.saved_entities, s.custody)) return false;

  const std::uint32_t areas = r.u32();
  if (!r.ok() || areas > c.saved_entities || !stream_holds(r, areas, kAreaMinBytes)) return false;
  const std::size_t blocks = block_count_of(c.world);
  s.patrol_areas.assign(areas, {});
  for (auto& [id, set_blocks] : s.patrol_areas) {
    id = r.u32();
    const std::uint32_t length = r.u32();
    const std::uint32_t set = r.u32();
    // The mask length must equal this map's block count, because install_v55_block sizes each area
    // by that count and then writes at the listed indices. Id 0 is refused here in its own test.
    if (!r.ok() || id == 0 || !valid_entity_id(c, id) || length != blocks || set > length ||
        !stream_holds(r, set, 4)) {
      return false;
    }
    set_blocks.assign(set, 0);
    for (std::uint32_t& b : set_blocks) {
      b = r.u32();
      if (!r.ok() || b >= length) return false;
    }
  }
  s.justice_read = true;
  return true;
}

void install_v55_block(SaveLoadContext& c) {
  MarksJusticeStage& s = c.stage_marks_justice;
  World& world = c.world;
  JusticeSystem& justice = world.justice;
  // Story 2 is reset before the flag is tested, so a stream without this block leaves it blank.
  world.news_stories[2] = NewsStory{};
  if (!s.justice_read) {
    // Older streams carry no patrol areas of this form, and no case is in
    // the news. Their custody list is the one "justice9" carried: it stays.
    world.patrol_areas.clear();
    for (CrimeCase& k : justice.cases) k.news_flag = 0;
    return;
  }
  world.news_stories[2] = std::move(s.story2);
  // Only three fields of story 3 are carried by this block; its others keep what they hold at this
  // point.
  NewsStory& story3 = world.news_stories[3];
  story3.headline = std::move(s.story3_headline);
  story3.subline = std::move(s.story3_subline);
  story3.subject = s.story3_subject;
  world.court_lines = std::move(s.court_lines);
  world.incident_lines = std::move(s.incident_lines);
  // Marks are laid over cases already in the world, so the cases must be installed before this
  // step, in their saved order.
  for (std::size_t i = 0; i < s.case_marks.size() && i < justice.cases.size(); ++i) {
    CrimeCase& k = justice.cases[i];
    k.news_flag = s.case_marks[i].news_flag;
    k.person_word = s.case_marks[i].person_word;
    k.report_mark = s.case_marks[i].report_mark;
  }
  justice.custody = std::move(s.custody);
  world.patrol_areas.clear();
  const std::size_t blocks = block_count_of(world);
  for (const auto& [id, set_blocks] : s.patrol_areas) {
    // The lookup creates the area on first use. Should an id occur twice, assign clears the
    // earlier mask and the later entry stands. Every listed block becomes 1, whatever non-zero
    // byte it had when saved.
    PatrolArea& area = world.patrol_areas[id];
    area.blocks.assign(blocks, 0);
    for (const std::uint32_t b : set_blocks) area.blocks[b] = 1;
  }
  s.case_marks = {};
  s.patrol_areas = {};
}

}  // namespace vyr::core
