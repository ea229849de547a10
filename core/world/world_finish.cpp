// Finishing a world whose map, gangs, persons and 1998 image have just been
// filled (a new city or an import): the transient state is reset, what
// neither the generator nor the file supplies is created, and every system
// is bound to the map and the entity store, all in one fixed order so the
// same input world always finishes to the same state.

#include <algorithm>

#include "core/world/world.h"

namespace vyr::core {

namespace {

// Clears what the last game left behind, turns image records and station entries into entities,
// and binds the systems to the result. finalize_load drives the work: it resets first, then
// appends cars, train, court, station units, patrols and register persons, and only afterwards
// derives pools, bindings and tables from them. The order of the steps matters, since appending
// fixes the position of each entity and several steps share one random generator that the reset
// has reseeded. The copy helpers carry image fields over to entities for these steps and for the
// two add_image methods.
constexpr std::uint32_t kStationUnitTag = 0x7E000000u;
constexpr int kUnitsPerStation = 8;

}  // namespace

// The head of a person image: cell, second byte, sub-position, motion and
// the facing and animation bytes.
void copy_image_head(Entity& e, const data::PersonImage& image) {
  e.tag = static_cast<std::uint32_t>(image.tag);
  // Coordinates are cut to 16 bits unchecked, so -1 becomes 65535. Callers test the cell with
  // on_map first or overwrite x and y afterwards.
  e.x = static_cast<std::uint16_t>(image.cell_x);
  e.y = static_cast<std::uint16_t>(image.cell_y);
  e.role = image.subkind;
  e.sub_x = image.head_b11;
  e.sub_y = image.head_b12;
  e.motion = static_cast<std::uint16_t>(image.head_w3);
  e.facing = image.head_b0;
  e.frame = image.head_b2;
  e.frame_timer = image.head_b5;
  e.sprite_action = image.body_b;
}

void copy_gang_bytes(Entity& e, const data::PersonImage& image) {
  e.like = image.like;
  e.fear = image.fear;
  e.loyalty = image.loyalty;
}

// The first five of the image's ten stat bytes.
void copy_first_stats(Entity& e, const data::PersonImage& image) {
  // Image and entity order the stats differently: image stat 4 lands in slot 0, while image stat 0
  // goes to slot 5 in apply_person_image. Between them the two methods use each of the ten bytes
  // once.
  e.stats[0] = image.stat4;
  e.stats[1] = image.stat6;
  e.stats[2] = image.stat7;
  e.stats[3] = image.stat3;
  e.stats[4] = image.stat9;
}

bool on_map(const CellMap& map, std::int64_t x, std::int64_t y) {
  // The 64-bit parameters let negative and 16-bit values be compared without wrapping. The upper
  // bounds are exclusive: a width of 100 accepts x from 0 to 99.
  return x >= 0 && y >= 0 && x < static_cast<std::int64_t>(map.width_cells()) &&
         y < static_cast<std::int64_t>(map.height_cells());
}

void Entity::apply_person_image(const data::PersonImage& image) {
  carried_item = image.member_b1;
  // Without the flag, slots 5 to 9 and walker keep whatever the entity already had.
  if (image.stat_flag != 0) {
    stats[5] = image.stat0;
    stats[6] = image.stat1;
    stats[7] = image.stat2;
    stats[8] = image.stat5;
    stats[9] = image.stat8;
    walker = image.stat_extra;
  }
  carried_counts = image.figures;
  evades_tax = image.kind26_byte != 0 ? 1 : 0;
  team_name = image.name;
  look_class = image.core_nibble45;
  if (image.core_bits != 0) {
    look = image.core_bits;
    // A sex set earlier is kept; otherwise the flag chooses 2 or 1. When core_bits is zero,
    // neither look nor sex is touched.
    if (sex == 0) sex = image.core_flag44 != 0 ? 2 : 1;
  }
  first_name_index = image.core_b26;
  last_name_index = image.core_b27;
  // The fields below are read only from records carrying the member mark; for others the home,
  // wage and knowledge fields stay as they were.
  if (image.member_mark == 0) return;
  nickname_index = image.member_b10;
  home_x = image.core_b32;
  home_y = image.core_b33;
  has_home = 1;
  alertness = image.member_b14;
  expected_wage = static_cast<std::uint16_t>(image.member_w4);
  pool_age = image.member_b15;
  loyalty_level = image.compact_b15;
  image_flag_a = (image.member_word >> 21) & 1;
  image_flag_b = (image.member_word >> 20) & 1;
  scatter = (image.member_word >> 23) & 1;
  known_by = static_cast<std::uint8_t>((image.member_word >> 8) & 15);
  const std::uint32_t own = image.member_word & 31;
  // Bits 8 to 11 of the word form a mask with one bit per gang, and the person's own gang is taken
  // out of it. For 0x0F02 the mask is 15 and own is 2, so known_by becomes 11. Values of own from
  // 4 to 31 remove nothing.
  if (own <= 3) known_by = static_cast<std::uint8_t>(known_by & ~(1u << own));
  wage = static_cast<std::uint16_t>(image.member_w12);
  last_wage = wage;
}

// Takes ownership and destroys the previous model. The order environment holds a raw pointer to
// the model, so reanchor_systems must run after a replacement.
void World::install_economic_model(std::unique_ptr<EconomyModel> model) { economic_model = std::move(model); }

void World::add_image_person(const data::PersonImage& image, std::uint8_t category) {
  const CellMap* m = city_map();
  // A record off the map, or any record while there is no map, is dropped without a report to the
  // caller.
  if (m == nullptr || !on_map(*m, static_cast<std::uint16_t>(image.cell_x), static_cast<std::uint16_t>(image.cell_y))) {
    return;
  }
  Entity e;
  copy_image_head(e, image);
  e.category = category;
  e.subtype = image.kind;
  e.entity_class = 14;
  e.gang = -1;
  e.home_x = image.core_b32;
  e.home_y = image.core_b33;
  e.character_kind = image.body_a;
  e.parked = image.compact_bit0;  // the car starts out parked
  entities.append(e);
}

// Returns the id of the new entity, or 0 when nobody was placed: no map, an unknown gang, or no
// usable cell in either the image or the headquarters.
std::uint32_t World::add_image_member(const data::PersonImage& image, std::uint8_t subtype, std::uint64_t gang) {
  const CellMap* m = city_map();
  if (m == nullptr || gang >= gangs.size()) return 0;
  const auto ix = static_cast<std::uint16_t>(image.cell_x);
  const auto iy = static_cast<std::uint16_t>(image.cell_y);
  std::int64_t x = ix;
  std::int64_t y = iy;
  // One bad coordinate is enough to discard both, so the person stands exactly on the headquarters
  // cell and never on a mix of the two positions.
  if (ix == 0xFFFF || iy == 0xFFFF || !on_map(*m, ix, iy)) {
    // A headquarters off the map places nobody, like a missing one.
    x = gangs[gang].hq_x;
    y = gangs[gang].hq_y;
    if (!on_map(*m, x, y)) return 0;
  }
  Entity e;
  copy_image_head(e, image);
  // Must follow copy_image_head, which has just written the image's own coordinates.
  e.x = static_cast<std::uint16_t>(x);
  e.y = static_cast<std::uint16_t>(y);
  e.category = kCategoryPerson;
  e.subtype = subtype;
  // Gang 0 gets class 6 and gang 3 gets class 9.
  e.entity_class = static_cast<std::uint8_t>(gang + 6);
  e.gang = static_cast<std::int32_t>(gang);
  copy_first_stats(e, image);
  e.apply_person_image(image);
  copy_gang_bytes(e, image);
  return entities.append(e);
}

// Decides how many cars each gang should get without changing the World. Targets given explicitly
// come first, then the setup value of a new game, then the vehicle lists of the image; if none
// applies, all targets are 0.
GangCarPlan World::plan_gang_cars() const {
  GangCarPlan plan;
  // There is an entry for every gang, but only the first four can receive a target above 0.
  plan.targets.assign(gangs.size(), 0);
  const std::size_t n = std::min<std::size_t>(gangs.size(), 4);
  auto bounds = [&](std::int32_t minimum, std::int32_t maximum) {
    plan.minimum = minimum;
    plan.maximum = maximum;
  };
  plan.from_setting = new_game != 0 && setup.values[6] >= 0;
  if (plan.from_setting && car_targets_given == 0) {
    // With a setting of 3 and only gangs 0 and 2 active, the four targets are 3, 0, 3, 0.
    for (std::size_t g = 0; g < n; ++g) plan.targets[g] = gangs[g].active != 0 ? setup.values[6] : 0;
    bounds(0, 0x100000);
  } else if (car_targets_given != 0) {
    for (std::size_t g = 0; g < n; ++g) plan.targets[g] = car_targets[g];
    // The setup value no longer sets the targets here, but its presence still widens the bounds.
    if (plan.from_setting) bounds(0, 0x100000);
  } else if (image.gangs.ok && !gangs.empty()) {
    plan.vehicle_lists.assign(gangs.size(), {});
    for (std::size_t g = 0; g < n; ++g) {
      const auto& list = image.gangs.gangs[g].vehicles;
      plan.targets[g] = static_cast<std::int32_t>(list.size());
      for (const data::VehicleImage& v : list) {
        GangVehicleEntry entry;
        // Any first value other than 12 counts as subtype 13, and only that subtype takes over the
        // second value.
        entry.subtype = v.first == 12 ? 12 : 13;
        entry.fast = v.first == 12 ? 0 : v.second;
        entry.model = v.type;
        plan.vehicle_lists[g].push_back(entry);
      }
    }
    // A crafted vehicle list could otherwise ask for cars without practical limit.
    if (load_hint < 1 || load_hint > 118) bounds(0, kImportCarCap);
  }
  return plan;
}

void World::reset_transient_state() {
  muster.last_byte = 0;
  for (GangTaskState& state : task_roots) state.root.reset();
  for (IncomeTrend& trend : income_trends) trend = IncomeTrend{};
  plan_lists.clear();
  last_plan_time_total = 0;
  voice_requests.clear();
  look_voices.clear();
  alive_last_tick.clear();
  planner_records = {};
  look_timers.clear();
  sightings.clear();
  raid_list.clear();
  patrol_areas.clear();
  guard_posts.clear();
  for (auto* registers : {&hire_registers, &gang_registers, &demoted_ids, &street_taken_ids,
                          &pay_set_aside_ids}) {
    for (std::vector<std::uint32_t>& list : *registers) list.clear();
  }
  body_flags.clear();
  obituaries.clear();
  precincts.clear();
  post_of.clear();
  officers_away.clear();
  police_watch.clear();
  police_rides.clear();
  cars_parked = 0;
  deploying_in_setup = 0;
  movement.drop_path_cache();
  movement.map = nullptr;
  traffic.map = nullptr;
  // Set outright, because a new map may sit at the address of the old one, and the pointer
  // comparison in reanchor_systems would then see no change.
  traffic.lanes_dirty = 1;
  driving.map = nullptr;
  driving.dirty = 1;
  rail = RailSystem{};
  muster.reset();
  {
    // The switch and the game data's combat tables belong to the program,
    // not to the game being replaced: they are installed before the World
    // is rebuilt and must outlive the reset.
    const std::uint8_t config = orders.table_assault;
    // The tables have to be moved out before orders is overwritten below, which would destroy
    // them.
    CombatTables tables = std::move(orders.combat_tables);
    const std::uint8_t character_types = orders.character_types_loaded;
    std::vector<std::vector<BoutTransition>> transitions = std::move(orders.bout_transitions);
    // This drops the environment and the self-pointer as well; reanchor_systems puts both back
    // later in finalize_load.
    orders = OrderSystem();
    orders.table_assault = config;
    orders.combat_tables = std::move(tables);
    orders.character_types_loaded = character_types;
    orders.bout_transitions = std::move(transitions);
  }
  for (auto& row : diplomacy) row.fill(2);
  tick_parity = 0;
  // From here on the random draws repeat for the same input, so adding, removing or moving a draw
  // in the later steps changes the resulting world.
  if (rng) rng->seed(kMainSeed);
}

// Without a city map the traffic, gang car, train and court steps are skipped and patrol and
// register persons are left out, while the resets still take place.
void World::finalize_load() {
  reset_transient_state();
  // A new or imported game has no rollover behind it: every gang's stance
  // as last seen is neutral.
  for (auto& row : gang_attitudes) std::fill(std::begin(row), std::end(row), std::uint8_t{2});
  week = 0;
  week_start = clock.ticks;
  weekly_report = WeeklyReport{};
  outcome = 0;
  tutorial = 0;
  text.reset();
  halted = 0;
  gang_lists.assign(gangs.size(), {});
  economy_percent = economic_model ? economic_model->economy_percent : 100;

  CellMap* m = city_map();
  if (m != nullptr && rng && new_game != 0) traffic.populate(entities, *m, *rng);

  // Gang cars.
  {
    const GangCarPlan plan = plan_gang_cars();
    const std::size_t n = std::min<std::size_t>(gangs.size(), 4);
    // Cleared only after plan_gang_cars has read it: a 0 there would count as out of range and
    // apply the import cap.
    load_hint = 0;
    if (m != nullptr && rng) {
      spawn_gang_cars(entities, *m, gangs, plan.targets, plan.minimum, plan.from_setting,
                      plan.from_setting && setup.gang_car_placement != 0,
                      plan.vehicle_lists.empty() ? nullptr : &plan.vehicle_lists, rng.get(), plan.maximum);
    }
    if (plan.from_setting) {
      for (std::size_t g = 0; g < n; ++g) gangs[g].car_target = plan.targets[g];
    }
    // Marks the entity count once the gang cars are in, before precinct cars, train, court and the
    // other persons are appended.
    finalize_watermark = entities.size();
    free_street_cars = m != nullptr ? list_free_street_cars(entities, *m) : std::vector<std::uint32_t>{};
    if (new_game == 0 && image.gangs.ok && car_targets_given == 0) {
      for (std::size_t g = 0; g < n; ++g) {
        // Takes the length of the image's list, not the number of cars that were actually spawned.
        gangs[g].car_target = static_cast<std::int32_t>(image.gangs.gangs[g].vehicles.size());
      }
    }
  }

  spawn_precinct_cars();

  if (m != nullptr) {
    std::vector<RailSystem::WagonSpec> specs;
    const bool imported = new_game == 0 && image.extras.rail_present;
    if (imported) {
      for (const data::RailUnitImage& unit : image.extras.rail_units) {
        RailSystem::WagonSpec spec;
        spec.model = static_cast<std::uint16_t>(unit.motion);
        spec.frame = unit.bytes[0];
        spec.still = unit.bytes[1];
        specs.push_back(spec);
      }
    }
    // A null pointer means there is no imported train. An image with a rail section but no units
    // still passes a list, an empty one.
    rail.spawn_train(entities, *m, new_game != 0, imported ? &specs : nullptr);
  }

  // Judges and attorneys of the image.
  if (m != nullptr && image.extras.court_present) {
    // Falls back to 16 when no action table is loaded.
    const std::uint8_t standing = movement.actions.loaded() ? movement.actions.lookup(0, 2) : 16;
    auto add_court = [&](const data::CourtImage& c, bool attorney) {
      if (!on_map(*m, c.x, c.y)) return;
      Entity e;
      e.tag = c.tag;
      e.x = c.x;
      e.y = c.y;
      e.sub_x = c.sub_x;
      e.sub_y = c.sub_y;
      e.motion = c.motion;
      e.facing = c.facing;
      e.category = kCategoryPerson;
      e.subtype = attorney ? 22 : 21;
      e.entity_class = 22;
      e.gang = -1;
      e.home_x = c.home_x;
      e.home_y = c.home_y;
      e.body_state = 2;
      e.sprite_action = standing;
      // Judges keep the default for this stat.
      if (attorney) e.stats[0] = c.stat;
      e.like = c.like;
      e.fear = c.fear;
      e.loyalty = c.loyalty;
      entities.append(e);
    };
    for (const data::CourtImage& c : image.extras.judges) add_court(c, false);
    for (const data::CourtImage& c : image.extras.attorneys) add_court(c, true);
  }

  incident_stations.clear();
  spawn_station_units();

  // Patrols.
  patrol.units.clear();
  for (const data::RoutedImage& routed : patrol_images) {
    const data::PersonImage& image_person = routed.image;
    if (m == nullptr || !on_map(*m, static_cast<std::uint16_t>(image_person.cell_x),
                                static_cast<std::uint16_t>(image_person.cell_y))) {
      continue;
    }
    Entity e;
    copy_image_head(e, image_person);
    // Overrides the role that copy_image_head took from the image, as is done for station units
    // and register persons.
    e.role = 0;
    e.category = kCategoryPerson;
    e.subtype = 36;
    e.entity_class = 250;
    e.gang = -1;
    e.apply_person_image(image_person);
    copy_gang_bytes(e, image_person);
    entities.append(e);
    PatrolSystem::Unit unit;
    // A zero-based position, not an id: after the 41st entity is appended this is 40.
    unit.entity = static_cast<std::uint32_t>(entities.size() - 1);
    // Keeps the cursor between 0 and 3, so a route word of 6 gives 2.
    unit.cursor = static_cast<std::uint16_t>(routed.route_word & 3);
    unit.slot = static_cast<std::uint32_t>(routed.route_value);
    unit.spare_a = routed.route_level;
    unit.spare_b = routed.route_byte;
    unit.spare_c = routed.route_extra;
    for (std::size_t k = 0; k < unit.points.size(); ++k) {
      const data::RoutePoint& rp = routed.points[k];
      unit.points[k] = {rp.first, rp.second, rp.third, rp.fourth};
    }
    patrol.units.push_back(unit);
  }
  // The test is on the images, not on the units made from them, so images that were all dropped as
  // off the map still prevent this call.
  if (new_game != 0 && patrol_images.empty()) patrol.keep_units(entities, gangs, m, rng.get(), week);

  // Register persons and the pools.
  street_pool.clear();
  hood_ids.clear();
  save_ids.clear();
  for (const data::PersonImage& person : register_persons) {
    if (m == nullptr || !on_map(*m, static_cast<std::uint16_t>(person.cell_x), static_cast<std::uint16_t>(person.cell_y))) {
      continue;
    }
    Entity e;
    copy_image_head(e, person);
    e.role = 0;
    e.category = kCategoryPerson;
    e.subtype = person.kind;
    e.entity_class = 248;
    e.gang = -1;
    copy_first_stats(e, person);
    e.apply_person_image(person);
    copy_gang_bytes(e, person);
    const std::uint32_t id = entities.append(e);
    // The group mark separates the pools: marked persons enter the street pool here, and
    // rebuild_hood_pool skips them.
    if (person.group_mark != 0) street_pool.push_back(id);
  }
  // Must come after the loop above, because it finds persons by tag and class among the entities.
  // hood_ids has just been emptied, so only the register fills the pool at this point.
  rebuild_hood_pool();

  // Bind the systems.
  reanchor_systems();
  movement.bind_entities(entities);
  if (m != nullptr) pavement.bind(entities, *m, movement);
  if (m != nullptr) traffic.rebuild(entities, *m);
  driving.reset(entities, m);
  driving.repark_idle_cars(entities);
  rebuild_rail();
  orders.rebind(entities, false);
  justice.clear();

  intruder_watch = IntruderWatch{};
  justice.crime_tables = crime_tables;
  justice.tuning = &tuning_values;
  std::copy(std::begin(boss_ids), std::end(boss_ids), justice.boss_ids);

  muster.reset();
  raids = RaidSquads{};

  inbox.clear_lists();
  inbox.notices.clear();
  hall_counters = {};

  city_hall = CityHall{};
  mayor_contact = {};
  hall_lost_to_rival = 0;
  // Has to follow the assignment of a fresh CityHall, which would wipe the imported term.
  if (new_game == 0 && image.extras.politics_present) city_hall.term_weeks = image.extras.politics_weeks;
  officials_set_up = 0;
  city_values.value_a = -1;
  city_values.value_b = 0xFF000000u;
  city_values.value_c = 0xFFFF;

  roll_name_cursors();
  roll_police_chief();
  roll_fbi_head();
  roll_snitch_terms();
  snitch_paid_week = {};

  rebuild_leader_ids();

  // A second pass is needed because rebuild_leader_ids has just changed the boss ids, and justice
  // and muster work on their own copies. The map is the same as in the first pass, so nothing is
  // marked dirty again.
  reanchor_systems();
  week_stats = WeekStats{};
  news_entries.clear();

  fire.reset();
  if (m != nullptr) fire.location_index(*m);

  post_precinct_guards();
  claim_premises_near_hq();
  mark_known_sites();

  week_history.clear();
  history_week = 0;

  // Stances between the gangs, -2 (war) .. 2.
  const std::size_t n = gangs.size();
  // Row k holds the stances of gang k, and column l is the gang they are aimed at. The diagonal,
  // inactive gangs and columns from 4 up stay 0.
  stance_matrix.assign(n * n, 0);
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = 0; l < n && l < 4; ++l) {
      if (k == l || gangs[k].active == 0 || gangs[l].active == 0) continue;
      // Turns the scale around: stance 0 gives 2, stance 2 gives 0, and 4 or more gives -2.
      stance_matrix[k * n + l] = static_cast<std::int8_t>(2 - std::min<std::int32_t>(gangs[k].stance[l], 4));
    }
  }
  for (ArmouryRow& row : armoury) row.fill(0);
  // A negative first value means no setting, and the armoury stays empty.
  if (setup.armoury_values[0] >= 0) {
    for (ArmouryRow& row : armoury) {
      row[0] = setup.armoury_values[0];
      // A negative second value counts as 0.
      row[5] = std::max(setup.armoury_values[1], 0);
    }
  }
}

// Incident stations and their units: from the station entries of a new city,
// or from the imported stations with the units that stood at them.
void World::spawn_station_units() {
  const CellMap* m = city_map();
  auto add_unit_record = [&](std::uint32_t station) {
    IncidentStations::Unit unit;
    // Refers to the entity appended last, so this must be called directly after each append.
    unit.entity = static_cast<std::uint32_t>(entities.size() - 1);
    unit.station = station;
    incident_stations.units.push_back(unit);
  };
  auto station_unit = [](Entity& e) {
    e.category = kCategoryPerson;
    e.subtype = 25;
    e.entity_class = 249;
    e.gang = -1;
    e.unit_code = 6;
  };
  if (station_images.empty()) {
    // The tag counts on across stations. If the first station got its eight units, the second
    // starts at the base plus 8; a station off the map uses up no tags.
    std::uint32_t tag = kStationUnitTag;
    for (std::size_t s = 0; s < station_entries.size(); ++s) {
      const StationEntry& entry = station_entries[s];
      IncidentStations::Station station;
      station.x = entry.x;
      station.y = entry.y;
      station.home_x = entry.x;
      station.home_y = entry.y;
      // A new city's station covers no blocks of its own; its attitude row
      // starts neutral: 128 toward every gang.
      station.attitude_row = entry.word_b;
      incident_stations.stations.push_back(station);
      // A station whose cell lies off the map keeps its record but gets no units.
      if (entry.x < 0 || m == nullptr || !on_map(*m, entry.x, entry.y)) continue;
      for (int i = 0; i < kUnitsPerStation; ++i) {
        Entity e;
        e.tag = tag++;
        station_unit(e);
        e.x = static_cast<std::uint16_t>(entry.x);
        e.y = static_cast<std::uint16_t>(entry.y);
        e.sub_x = 48;
        e.sub_y = 48;
        entities.append(e);
        add_unit_record(static_cast<std::uint32_t>(s));
      }
    }
  } else {
    const std::vector<StationCell> found = m != nullptr ? find_station_cells(*m) : std::vector<StationCell>{};
    for (std::size_t s = 0; s < station_images.size(); ++s) {
      const StationImage& si = station_images[s];
      std::int32_t x = si.x;
      std::int32_t y = si.y;
      // Cells found on the map are paired with the images by index and take precedence over the
      // stored position. With no cell for an index, or a negative x, the stored one is used; the
      // home position comes from the image either way.
      if (s < found.size() && found[s].x >= 0) {
        x = found[s].x;
        y = found[s].y;
      }
      IncidentStations::Station station;
      station.x = x;
      station.y = y;
      station.home_x = si.home_x;
      station.home_y = si.home_y;
      station.coverage_width = static_cast<std::uint32_t>(si.value_a);
      station.coverage_height = static_cast<std::uint32_t>(si.value_b);
      station.coverage = si.list;
      incident_stations.stations.push_back(station);
      // A station off the map keeps its record and gets no units.
      if (m == nullptr || !on_map(*m, x, y)) continue;
      for (const data::PersonImage& u : si.units) {
        // A unit is dropped when its own stored cell is off the map, even though the units kept
        // are all moved to the station's cell below.
        if (!on_map(*m, static_cast<std::uint16_t>(u.cell_x), static_cast<std::uint16_t>(u.cell_y))) continue;
        Entity e;
        copy_image_head(e, u);
        e.role = 0;
        // Replaces the position that copy_image_head took over, so every unit starts on the
        // station cell at sub-position 48, 48.
        e.x = static_cast<std::uint16_t>(x);
        e.y = static_cast<std::uint16_t>(y);
        e.sub_x = 48;
        e.sub_y = 48;
        e.apply_person_image(u);
        copy_gang_bytes(e, u);
        station_unit(e);
        entities.append(e);
        add_unit_record(static_cast<std::uint32_t>(s));
      }
    }
  }
  if (!incident_stations.units.empty()) {
    // No other entity is appended between the units, so they form one unbroken run that its start
    // and length describe in full. The start is a zero-based position. Without units both fields
    // are left untouched.
    entities.synthetic_count = incident_stations.units.size();
    entities.first_synthetic_id = incident_stations.units.front().entity;
  }
}

}  // namespace vyr::core
