/*
 * Builds the world that the save tests work on, and measures and edits the byte streams saved from
 * it. build_save_city makes a small fixed city, and fill_save_world then runs the block fills over
 * it in order, with a salt that moves the values. On the stream side, the span functions find
 * where a named block lies by collecting marks during a save, and the patch and splice functions
 * change bytes there. Each edit ends by recomputing the checksum, so a changed stream still
 * carries a matching sum.
 */
#include "tests/support/save/save_fixtures.h"

#include <memory>

#include "core/world/cell_ops.h"
#include "save/save_stream.h"
#include "save/save_world.h"
#include "save/section_hashes.h"
#include "tests/support/world/test_map.h"

namespace vyr::test {

// The sum covers everything from kSaveChecksumStart to the end, and is stored low byte first:
// 0x11223344 becomes 44 33 22 11. The version is not looked at, so the stream must be of a version
// that has the checksum field.
void recompute_save_checksum(std::vector<std::uint8_t>& stream) {
  // A stream too short to hold the summed part is left as it is; without this return the length
  // below would wrap to a huge value.
  if (stream.size() < core::kSaveChecksumStart) return;
  const std::uint32_t sum =
      core::fnv1a32(stream.data() + core::kSaveChecksumStart, stream.size() - core::kSaveChecksumStart);
  for (std::size_t i = 0; i < 4; ++i) stream[core::kSaveChecksumOffset + i] = static_cast<std::uint8_t>(sum >> (8 * i));
}

// An offset past the end throws std::out_of_range. A patch to the checksum field itself does not
// last, because the recomputation writes over it.
void patch_save_byte(std::vector<std::uint8_t>& stream, std::size_t offset, std::uint8_t value) {
  stream.at(offset) = value;
  recompute_save_checksum(stream);
}

// The value goes in low byte first. The checksum is refreshed once, after all four bytes are in
// place.
void patch_save_u32(std::vector<std::uint8_t>& stream, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) stream.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
  recompute_save_checksum(stream);
}

// A mark holds a block's name and the offset where it ends, so each block starts at the end of the
// mark before it. Marks ("a", 40) and ("b", 100) give a = [0, 40) and b = [40, 100). The first
// span starts at 0 and so takes in whatever precedes the first block. If a name occurs twice, the
// later span replaces the earlier.
std::map<std::string, SaveBlockSpan> save_block_spans(const core::World& world, std::string_view name,
                                                      std::uint32_t version) {
  std::vector<core::SaveMark> marks;
  core::save_marks().marks = &marks;
  core::build_save_stream(world, name, nullptr, version);
  // The collector is shared state that points at a local vector, so it must be cleared before this
  // function returns; otherwise a later save would write through a dangling pointer.
  core::save_marks().marks = nullptr;
  std::map<std::string, SaveBlockSpan> spans;
  std::size_t start = 0;
  for (const core::SaveMark& m : marks) {
    spans[m.first] = {start, m.second};
    start = m.second;
  }
  return spans;
}

std::map<std::string, std::uint64_t> save_block_hashes(const core::World& world) {
  std::map<std::string, std::uint64_t> out;
  for (const core::SectionHash& h : core::section_hashes(world, "")) out[h.name] = h.hash;
  return out;
}

// Uses the same marks as save_block_spans but stops at the first block of that name. An unknown
// name gives {0, 0}, which callers must tell apart from a real span before they splice, since
// splicing there would insert at the front of the stream.
std::pair<std::size_t, std::size_t> save_block_span(const core::World& world, std::string_view name,
                                                    std::uint32_t version, std::string_view block) {
  std::vector<core::SaveMark> marks;
  core::save_marks().marks = &marks;
  core::build_save_stream(world, name, nullptr, version);
  core::save_marks().marks = nullptr;
  std::size_t start = 0;
  for (const core::SaveMark& m : marks) {
    if (m.first == block) return {start, m.second};
    start = m.second;
  }
  return {0, 0};
}

// The new bytes may differ in length from the old: putting 10 bytes in place of span {40, 100}
// shortens the stream by 50. Offsets behind the block move with it, so spans measured earlier for
// later blocks no longer hold. The span must come from a save with the same world, name and
// version as the stream.
void splice_save_block(std::vector<std::uint8_t>& stream, std::pair<std::size_t, std::size_t> span,
                       const std::vector<std::uint8_t>& bytes) {
  stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(span.first),
               stream.begin() + static_cast<std::ptrdiff_t>(span.second));
  // The position is computed afresh because the erase invalidated iterators from that point on.
  stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(span.first), bytes.begin(), bytes.end());
  recompute_save_checksum(stream);
}

// Walks the header field by field, since its strings vary in length and later versions add fields.
// The values are dropped; each read just moves the reader on. The order and the version limits
// must match what the save writes, or the returned offset is wrong. A version 24 stream, for
// example, passes through the groups for 5, 6 and 24 and skips those for 62 and 88.
std::size_t save_header_end(const std::vector<std::uint8_t>& stream) {
  core::SaveReader r(stream);
  r.u32();  // magic
  const std::uint32_t version = r.u32();
  if (version >= core::kSaveChecksumVersion) r.u32();
  r.str8();
  r.u32();
  r.u64();
  r.u8();
  if (version >= 5) {
    for (int i = 0; i < 4; ++i) r.u32();
  }
  if (version >= 6) r.u32();
  if (version >= 24) {
    r.str8();
    r.u32();
  }
  if (version >= 62) {
    r.u16();
    r.u8();
    r.u8();
    r.u32();
    r.u8();
  }
  if (version >= 88) {
    r.str8();
    r.str8();
    r.str8();
    r.u16();
  }
  return r.position();
}

// Everything here is fixed and takes no salt, so all filled worlds start from the same city. The
// gangs, map and stations are replaced, but the entities are appended, so the world passed in
// should have none: the fills address them by index 0 to 5.
void build_save_city(core::World& world) {
  world.map = make_test_map(2, 2);
  world.has_map = 1;
  world.gangs.assign(4, core::GangRecord{});
  const char* names[] = {"Reds", "Blues", "Greens", "Greys"};
  for (int g = 0; g < 4; ++g) {
    world.gangs[g].name = names[g];
    world.gangs[g].cash = 1000 * (g + 1);
  }
  world.gangs[0].human = 1;
  world.week = 3;
  world.clock.ticks = 100000;
  // The clock stands 1234 ticks into the current week.
  world.week_start = 100000 - 1234;

  for (int i = 0; i < 6; ++i) {
    core::Entity e;
    e.category = i < 4 ? core::kCategoryPerson : core::kCategoryVehicle;
    e.subtype = static_cast<std::uint8_t>(i < 4 ? 29 : 13);
    // Persons 0 to 2 belong to gangs 0 to 2 and person 3 to none; vehicles 4 and 5 go to gangs 0
    // and 1. Gang 3 has nobody.
    e.gang = i % 4 == 3 ? -1 : i % 4;
    e.tag = 0x1000u + static_cast<std::uint32_t>(i);
    e.x = static_cast<std::uint16_t>(i);
    e.y = static_cast<std::uint16_t>(9 - i);
    e.sub_x = static_cast<std::uint8_t>(10 + i);
    e.sub_y = static_cast<std::uint8_t>(20 + i);
    // Steps of four keep the pose bytes distinct across entities: entity 1 gets 5 to 8, entity 2
    // gets 9 to 12.
    const auto pose = static_cast<std::uint8_t>(i * 4);
    e.facing = static_cast<std::uint8_t>(pose + 1);
    e.frame = static_cast<std::uint8_t>(pose + 2);
    e.frame_timer = static_cast<std::uint8_t>(pose + 3);
    e.sprite_action = static_cast<std::uint8_t>(pose + 4);
    e.body_state = static_cast<std::uint8_t>(3 + i);
    e.wage = static_cast<std::uint16_t>(500 + i);
    e.carried_cash = 0xABC000u + static_cast<std::uint32_t>(i);
    e.notoriety = static_cast<std::uint16_t>(40 + i);
    e.loyalty_level = static_cast<std::uint8_t>(90 + i);
    world.entities.append(e);
  }
  world.entities.entities[0].subtype = 31;  // the human gang's boss
  world.entities.entities[0].first_name = "Vince";
  world.entities.entities[0].last_name = "Marrel";
  // Runs after the boss's subtype is set above, so that the rebuilt ids can take him into account.
  world.rebuild_leader_ids();
  // Gang 1's man keeps it out of the tax when he is its accountant.
  world.entities.entities[1].evades_tax = 1;
  // A business building.
  core::CellMap& map = *world.city_map();
  core::Cell& shop = *map.cell_at(6, 2);
  map.set_kind(shop, 8);
  shop.site_class = 8;
  // Two incident stations with a reporter each: the city rebuilds them, so
  // a load finds them in place.
  world.incident_stations.stations.assign(2, core::IncidentStations::Station{});
  world.incident_stations.units.assign(2, core::IncidentStations::Unit{3});
}

// The order matters: the base blocks create lists that later fills extend, and some fields are
// written twice, with the last write winning. Use salt 0 or 1. Flags written as 1 - salt turn into
// 255 at salt 2, and from salt 3 on the index 2 - salt in fill_v81_v92_blocks wraps far beyond the
// entity list.
void fill_save_world(core::World& world, int salt) {
  build_save_city(world);
  fill_base_blocks(world, salt);
  fill_session_state(world);
  fill_motion_state(world);
  fill_v14_v22_blocks(world, salt);
  fill_v23_v33_blocks(world, salt);
  fill_person_attitude_blocks(world, salt);
  fill_follower_look_blocks(world, salt);
  fill_acts_patrol_blocks(world, salt);
  fill_marks_justice_blocks(world, salt);
  fill_task_sighting_blocks(world, salt);
  fill_v61_v67_blocks(world, salt);
  fill_v68_v79_blocks(world, salt);
  fill_v81_v92_blocks(world, salt);
  fill_v95_v107_blocks(world, salt);
  fill_v109_v125_blocks(world, salt);
  fill_v127_v161_blocks(world, salt);
}

// Needs the city from build_save_city: it reads the map unchecked and indexes four gangs. The
// lists it fills are cleared or assigned first, so a repeated call does not make them grow.
void fill_base_blocks(core::World& world, int salt) {
  using namespace core;
  const auto k = static_cast<std::uint32_t>(salt);
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };
  CellMap& map = *world.map;

  // Businesses: three representative cells of the three use codes, one of
  // them with a part.
  const std::uint8_t classes[] = {4, 8, 12};
  for (std::size_t n = 0; n < 3; ++n) {
    Cell& c = map.cells[kFilledBusinessCells[n]];
    map.set_kind(c, 3);
    c.part_kind = 3;
    c.site_class = classes[n];
    // The factor 7 keeps the salts apart: salt 0 gives -1000 to -1002, salt 1 gives -1007 to
    // -1009.
    c.reserve = -1000 - static_cast<std::int32_t>(7 * k + n);
    c.business_net = static_cast<std::int16_t>(-300 - salt);
    c.standing = b8(1);
    c.closed_weeks = b8(3);
    c.protector_gang = b8(static_cast<int>(n));
    c.protection_level = b8(5);
    c.site_base = 70000 + k;
    // Owners are gangs 1, 2, 3 with salt 0 and 2, 3, 0 with salt 1, so gang 0 is covered as an
    // owner too.
    c.owner_gang = static_cast<std::int8_t>((1 + n + k) % 4);
    c.manager_id = 1 + static_cast<std::uint32_t>(n) + k;
    c.weeks_held = static_cast<std::uint16_t>(40 + salt);
    c.goods = {static_cast<std::uint16_t>(1 + salt), static_cast<std::uint16_t>(2 + salt),
               static_cast<std::uint16_t>(3 + salt)};
    c.works_weeks = b8(2);
    c.works_kind = b8(3);
    c.works_instalments = salt == 0 ? 1 : 0;
    c.works_counted = salt == 0 ? 0 : 1;
    c.works_due = 5000 + k;
    c.sub_kind = b8(4);
    c.business_row = b8(2);
    c.layers = {static_cast<std::uint16_t>(10 + salt), 11, 12};
    c.layer_levels = {1, 2, static_cast<std::uint8_t>(3 + salt)};
    // fill_v109_v125_blocks later takes the front of the changed list, so at least one cell has to
    // be on it.
    map.mark_cell_changed(static_cast<std::int32_t>(kFilledBusinessCells[n]));
  }
  Cell& part = map.cells[7];
  map.set_kind(part, 3);
  make_building_part(part, 1, 1);
  part.reserve = 55 + salt;  // a part is not saved as a business
  map.mark_cell_changed(7);
  // The lot's values do not depend on the salt and are equal in every filled world.
  Cell& lot = map.cells[kFilledLotCell];
  map.set_kind(lot, 1);
  lot.site_class = 2;
  lot.reserve = 321;
  lot.owner_gang = 2;
  lot.site_base = 99;
  lot.protection_fee = 12;
  lot.influence = {1, 2, 3, 4};
  map.mark_cell_changed(static_cast<std::int32_t>(kFilledLotCell));

  // The market.
  auto model = std::make_unique<EconomyModel>();
  model->site_rows.resize(3);
  for (std::size_t n = 0; n < 3; ++n) {
    EconomyModel::SiteRow& row = model->site_rows[n];
    row.demand = 100 + static_cast<std::int32_t>(n) + salt;
    // Salt 0 gives 64 to 66 and salt 1 gives 128 to 130, so no row shares a value between the two.
    row.saturation = 64 * (1 + salt) + static_cast<std::int32_t>(n);
    row.trend = static_cast<std::uint8_t>(250 - salt);
    row.last_move = static_cast<std::int8_t>(-3 + salt);
  }
  model->business_rows.resize(2);
  model->business_rows[0].saturation = 128 + salt;
  model->business_rows[1].saturation = 192 - salt;
  world.economic_model = std::move(model);

  // The register, the history, the stances and the weekly figures.
  world.register_persons.resize(2);
  world.week_history.clear();
  for (std::uint32_t w = 0; w < 2; ++w) {
    WeekRecord rec;
    rec.week = w + k;
    rec.economy_a = -77 - salt;
    rec.economy_b = 88 + salt;
    rec.cash = {1000 + salt, -2000, 3000, static_cast<std::int64_t>(w)};
    world.week_history.push_back(rec);
  }
  world.stance_matrix.assign(16, 0);
  // Stances cover the whole range from -2 to 2: with salt 0, entry 0 is -2, entry 4 is 2 and entry
  // 5 is -2 again.
  for (std::size_t i = 0; i < 16; ++i) world.stance_matrix[i] = static_cast<std::int8_t>((i + k) % 5) - 2;
  for (std::size_t g = 0; g < 4; ++g) {
    for (std::size_t n = 0; n < 10; ++n) world.armoury[g][n] = static_cast<std::int32_t>(100 * g + n + 1) + salt;
    // The car slots are counted from the gangs' cars on every load.
    world.armoury[g][3] = world.armoury[g][8] = world.armoury[g][9] = 0;
  }

  // Premises on two of the business cells.
  for (std::size_t n = 0; n < 2; ++n) {
    // The third business cell is left out, so businesses with and without premises both occur.
    Cell& c = map.cells[kFilledBusinessCells[n]];
    Premises& p = c.premises;
    p.type = b8(3);
    p.pct = b8(90);
    p.grade = b8(5);
    p.setup_state = b8(1);
    p.instalments_left = b8(2);
    p.spare = b8(7);
    p.net = static_cast<std::int16_t>(-5 - salt);
    p.net_shown = static_cast<std::int16_t>(-6 - salt);
    p.revenue = static_cast<std::uint16_t>(300 + salt);
    p.cost = static_cast<std::uint16_t>(200 + salt);
    p.stock_main = static_cast<std::uint16_t>(10 + salt);
    p.stock_extra = static_cast<std::uint16_t>(11 + salt);
    p.stock_press = static_cast<std::uint16_t>(12 + salt);
    p.instalment_due = 900 + k;
    p.owner_gang = static_cast<std::int8_t>((n + k) % 4);
    p.link_x = static_cast<std::uint16_t>(3 + salt);
    p.link_y = 4;
    c.has_premises = 1;
  }

  // Relations and crime cases.
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    GangRecord& r = world.gangs[g];
    for (std::size_t n = 0; n < 4; ++n) {
      r.hostility[n] = static_cast<std::uint8_t>(10 + 4 * g + n + k);
      r.hostility_start[n] = static_cast<std::uint8_t>(50 + 4 * g + n + k);
      r.stance[n] = static_cast<std::uint8_t>((g + n + k) % 5);
      // The weight is one of 2, 7, 12, 17 and 22, picked one step further on than the stance: gang
      // 0 towards itself with salt 0 has stance 0 and weight 7.
      r.stance_weight[n] = static_cast<std::uint8_t>(2 + 5 * ((g + n + k + 1) % 5));
    }
    std::array<std::uint8_t, 7> profile{};
    for (std::size_t n = 0; n < 7; ++n) profile[n] = static_cast<std::uint8_t>(20 + n + g + k);
    r.ai_profile = AiProfile::from_bytes(profile);
  }
  world.justice.cases.clear();
  for (std::uint32_t n = 0; n < 2; ++n) {
    CrimeCase c;
    c.id = 11 + n;
    c.kind = b8(3);
    c.stage = static_cast<std::uint8_t>(2 + n);
    c.jurisdiction = static_cast<std::uint8_t>(1 - salt);
    c.evidence = -40 - salt;
    c.weeks_left = 3 + salt;
    c.suspect_gang = salt;
    c.x = static_cast<std::uint16_t>(4 + salt);
    c.y = 5;
    c.witnesses = {2, 3 + k};
    c.list_value = 99 + k;
    c.suspects = {1 + k};
    c.police_victim = static_cast<std::uint8_t>(1 - salt);
    c.strength = 77 + salt;
    c.investigation_length = 5 + salt;
    c.judge = 4 + k;
    // Judge and attorney swap between the salts, 4 and 5 against 5 and 4, and are never the same
    // person.
    c.attorney = 5 - k;
    c.jury = {1, 2, 3 + k};
    world.justice.cases.push_back(c);
  }
  world.weekly_justice_flag = static_cast<std::uint8_t>(1 - salt);

  // The ledgers.
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    GangRecord& r = world.gangs[g];
    // The step of 1000 keeps the gangs' ledgers apart, and wages alone are negative: gang 2 with
    // salt 1 has base 2001 and wages -2005.
    const auto base = static_cast<std::int64_t>(1000 * g) + salt;
    r.lanes.legal = base + 1;
    r.lanes.illegal = base + 2;
    r.lanes.sales = base + 3;
    r.lanes.wages = -(base + 4);
    r.lanes.buys = base + 5;
    r.lanes.prot = base + 6;
    r.lanes.setup = base + 7;
    r.lanes.hidden = base + 8;
    r.lanes.budget = base + 9;
    r.lanes.pay_level = static_cast<std::uint8_t>(salt);
    r.hq_cell_x = static_cast<std::int16_t>(7 + g + k);
    r.hq_cell_y = static_cast<std::int16_t>(8 + g);
    // The counter runs on through all five groups, so no two goods entries of a gang are equal and
    // a swapped group shows. It restarts for each gang.
    std::int32_t v = 30 + salt;
    for (auto* group : {&r.goods.returned, &r.goods.on_hand, &r.goods.received, &r.goods.unsold, &r.goods.surplus}) {
      for (std::int32_t& x : *group) x = v++;
    }
    r.goods.delivered = 4000 + base;
  }

  // Fire damage on a cell off the changed list, and the fire list.
  Cell& burnt = map.cells[kFilledFireCell];
  burnt.burnt_bits = b8(4);
  burnt.layer_mask = b8(3);
  burnt.location = static_cast<std::uint16_t>(5 + salt);
  burnt.cut_upper = static_cast<std::uint16_t>(6 + salt);
  burnt.cut_ground = static_cast<std::uint16_t>(7 + salt);
  burnt.layers = {static_cast<std::uint16_t>(20 + salt), 21};
  burnt.layer_levels = {4, static_cast<std::uint8_t>(5 + salt)};
  // These records get their remaining fields from fill_v23_v33_blocks, which loops over the list
  // as it stands.
  world.fire.records.clear();
  for (int n = 0; n < 2; ++n) {
    EffectRecord f;
    f.kind = b8(1);
    f.x = static_cast<std::uint16_t>(3 + n);
    f.y = 4;
    f.sub_x = b8(10);
    f.sub_y = b8(20);
    f.lifetime = 100 + salt;
    f.perpetrator = 2 + salt;
    f.sprite_set = b8(10);
    f.armed = static_cast<std::uint8_t>(salt);
    world.fire.records.push_back(f);
  }

  // Custody, charges, the persons' justice state and the gangs' staff.
  world.justice.custody = {{3 + k, 11}, {4, 12 + k}};
  for (std::size_t g = 0; g < 4; ++g) {
    world.justice.pending_charges[g] = {b8(18), static_cast<std::int32_t>(500 + g) + salt};
    world.justice.tax_suspicion[g] = 7 + static_cast<std::int32_t>(g) + salt;
  }
  // This is above the case ids 11 and 12 given out above. In a full fill it does not last:
  // fill_task_sighting_blocks sets 40 plus the salt.
  world.justice.next_case_serial = 13 + salt;
  for (std::size_t i = 0; i < world.entities.size(); ++i) {
    Entity& e = world.entities.entities[i];
    // With salt 0 the six entities get states 0, 1, 2, 3, 0, 1. The commander runs from 0 to 5, so
    // one entity has commander 0.
    world.entities.set_muster_state(e, static_cast<std::uint8_t>((i + k) % 4));
    e.commander = static_cast<std::uint32_t>((i + k) % 6);
  }
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    GangRecord& r = world.gangs[g];
    // Accountant and lawyer are neighbours in a cycle from 1 to 6, so they always differ and are
    // never 0: gang 3 with salt 1 gets 5 and 6.
    r.accountant_id = static_cast<std::uint32_t>(1 + (g + k) % 6);
    r.lawyer_id = static_cast<std::uint32_t>(1 + (g + k + 1) % 6);
    r.car_target = 3 + static_cast<std::int32_t>(g) + salt;
    r.specialist_search = static_cast<std::uint8_t>(1 - salt);
    r.vehicle_count = 2 + salt;
    r.pool_vehicles = 1 + salt;
  }

  // The plans: rows for gangs 0 and 2 (the world stays unhalted).
  world.plan_lists.assign(world.gangs.size(), {});
  // Two rows make the first and last differ: fill_v68_v79_blocks changes the front row's order,
  // and fill_v95_v107_blocks tags the back one.
  for (std::uint32_t n = 0; n < 2; ++n) {
    PlannedRow row;
    row.row = 1 + n + k;
    row.order.kind = b8(5);
    row.order.target_x = static_cast<std::uint16_t>(7 + n);
    row.order.amount = 250 + salt;
    world.plan_lists[0].push_back(row);
  }
  PlannedRow other;
  other.row = 4;
  other.order.kind = b8(14);
  world.plan_lists[2].push_back(other);
}

}  // namespace vyr::test
