/*
 * Tests how loading a save brings the stored entities of a live world into line with the saved
 * ones. The target often holds groups the stream does not know; depending on their class, the save
 * version and the kind of city they are withdrawn, or the load is refused because the counts
 * differ. A refused load must leave the target as it was, which is checked by saving it before and
 * after. fill_save_world makes six entities, and many offsets and expected counts rest on that
 * number. The helper load() also returns the log, since some outcomes are told apart only by their
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_stream.h"
#include "save/save_world.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

// The withdrawal and refusal lines go to the simulation log, which reads its
// switch once per process: switch it on before any test runs.
const bool kSimLogOn = [] {
  setenv("VYR_SIM_DEBUG", "1", 1);
  return true;
}();

// Makes an entity with nothing but its category and class set. The class decides which group it
// belongs to when a load sorts out surplus entities; cars have to pass the vehicle category
// themselves.
Entity of_class(std::uint8_t entity_class, std::uint8_t category = kCategoryPerson) {
  Entity e;
  e.category = category;
  e.entity_class = entity_class;
  return e;
}

std::size_t count_class(const World& w, std::uint8_t entity_class) {
  return static_cast<std::size_t>(std::count_if(w.entities.entities.begin(), w.entities.entities.end(),
                                                [&](const Entity& e) { return e.entity_class == entity_class; }));
}

struct LoadResult {
  bool ok;
  std::string log;
};

// Captures stderr around the load. The capture is ended before returning, whatever the outcome, so
// that the next call can start one of its own.
LoadResult load(World& target, const std::vector<std::uint8_t>& stream, std::string_view name) {
  EXPECT_TRUE(kSimLogOn);
  testing::internal::CaptureStderr();
  const bool ok = load_world_bytes(target, name, stream);
  return {ok, testing::internal::GetCapturedStderr()};
}

TEST(EntityBlock, GangCountMismatchIsRefusedBeforeAnyEntityIsTouched) {
  World source;
  test::fill_save_world(source);
  // The stream is written with one gang fewer than the target has.
  source.gangs.pop_back();
  World target;
  test::fill_save_world(target);
  // A class-254 person is one that a load may remove. Finding it still there shows that the
  // refusal came before any such clean-up.
  target.entities.append(of_class(254));
  const std::size_t before = target.entities.size();
  EXPECT_FALSE(load_world_bytes(target, "Scene1", build_save_stream(source, "Scene1", nullptr, 161)));
  EXPECT_EQ(target.entities.size(), before);
  EXPECT_EQ(count_class(target, 254), 1u);
}

// Where block "entities" ends in a stream of the world.
std::size_t entities_block_end(const World& world, std::uint32_t version) {
  std::vector<SaveMark> marks;
  // While this pointer is set, building a stream notes down where its blocks end. The stream
  // itself is thrown away; only the marks are wanted.
  save_marks().marks = &marks;
  build_save_stream(world, "Scene1", nullptr, version);
  // The vector is local, so the shared pointer must be cleared before returning, or the next save
  // would write into a dead object.
  save_marks().marks = nullptr;
  for (const SaveMark& m : marks) {
    if (m.first == "entities") return m.second;
  }
  // Marks the test as failed but lets it go on with offset 0, as a function that returns a value
  // cannot use the ASSERT macros.
  ADD_FAILURE() << "no entities block";
  return 0;
}

TEST(EntityBlock, RefusedLoadLeavesTheWorldAsItWas) {
  World source;
  test::fill_save_world(source);
  Entity hired = of_class(255);
  hired.gang = 2;
  // Two hired persons on top of the six filled entities give eight state records and a
  // created-person list whose second entry can be patched.
  source.entities.append(hired);
  source.entities.append(hired);
  const std::vector<std::uint8_t> good = build_save_stream(source, "Scene1", nullptr, 50);
  // A version-50 state record is 27 bytes, its gang 14 bytes in; the saved
  // count (4 bytes) lies between the last created person's 21-byte record,
  // its gang 6 bytes in, and the states.
  const std::size_t end = entities_block_end(source, 50);
  // The layout is worked out backwards from the end of the block: 8 * 27 = 216 bytes of states,
  // before them the 4-byte count, and before that the last created person. His gang lies 19 bytes
  // ahead of the states.
  const std::size_t states = end - 27 * source.entities.size();
  const std::size_t second_created_gang = states - 4 - 21 + 6;
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
  };
  // The bad gangs sit at different depths: in the created list, in the second state and in the
  // very last one. With the last, everything before it reads well, so a load that applied records
  // as it went would already have changed the world.
  const Case cases[] = {
      {"entity 2's gang", states + 27 + 14, 7},
      {"last entity's gang", end - 27 + 14, 0x80000000u},
      {"second created person's gang", second_created_gang, 9},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> s = good;
    test::patch_save_u32(s, c.offset, c.value);
    World target;
    test::fill_save_world(target);
    // Withdrawn groups, a created person and moved entities that a refused
    // load must not touch.
    for (int i = 0; i < 2; ++i) target.entities.append(of_class(250));
    target.entities.append(of_class(254));
    target.patrol.units.push_back({7});
    const std::size_t patrol_units = target.patrol.units.size();
    target.incident_stations.units.push_back({});
    const std::size_t units = target.incident_stations.units.size();
    // Shifts each entity away from the position the stream holds, so that even one applied state
    // would change the bytes compared below.
    for (Entity& e : target.entities.entities) e.x = static_cast<std::uint16_t>(e.x + 3);
    // Comparing whole saved streams covers far more fields than could be listed here. The checks
    // after it name the groups and the unit lists directly.
    const std::vector<std::uint8_t> before = build_save_stream(target, "Scene1", nullptr, 161);
    const LoadResult r = load(target, s, "Scene1");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(build_save_stream(target, "Scene1", nullptr, 161), before) << c.what;
    EXPECT_EQ(count_class(target, 250), 2u) << c.what;
    EXPECT_EQ(target.patrol.units.size(), patrol_units) << c.what;
    EXPECT_EQ(target.incident_stations.units.size(), units) << c.what;
    // The log must not report a withdrawal either, since nothing was withdrawn in the end.
    EXPECT_EQ(r.log.find("withdrawn"), std::string::npos) << c.what << "\n" << r.log;
  }
  // The unpatched stream loads into the same world.
  World target;
  test::fill_save_world(target);
  // The same kinds of surplus entities as above, so the good stream shows that the patched gangs,
  // not these groups, caused the refusals.
  for (int i = 0; i < 2; ++i) target.entities.append(of_class(250));
  target.entities.append(of_class(254));
  ASSERT_TRUE(load(target, good, "Scene1").ok);
  // The sizes agree only if the three surplus entities went and the two hired persons were
  // created; the loop after this relies on it.
  ASSERT_EQ(target.entities.size(), source.entities.size());
  for (std::size_t i = 0; i < source.entities.size(); ++i) {
    EXPECT_EQ(target.entities.entities[i].x, source.entities.entities[i].x) << i;
    EXPECT_EQ(target.entities.entities[i].gang, source.entities.entities[i].gang) << i;
  }
}

TEST(EntityBlock, OldStreamsCreatePersonsWithTheDefaultsOfTheirDay) {
  World source;
  test::fill_save_world(source);
  Entity made = of_class(254);
  made.subtype = 28;
  made.tag = 77;
  made.ability_bytes = 0x01020304;
  source.entities.append(made);
  struct Case {
    std::uint32_t version;
    std::uint8_t entity_class;
    std::uint8_t subtype;
    std::uint32_t ability;
  };
  // Before version 5 only hired persons (class 255) were written: the
  // class-254 person is then the one the live world must lose.
  for (const Case& c : {Case{9, 254, 28, 0}, Case{10, 254, 28, 0x01020304}}) {
    World target;
    test::fill_save_world(target);
    ASSERT_TRUE(load_world_bytes(target, "Scene1", build_save_stream(source, "Scene1", nullptr, c.version)));
    // Created persons are put at the end of the store, which is why the last entity is the one to
    // look at.
    const Entity& back = target.entities.entities.back();
    EXPECT_EQ(back.entity_class, c.entity_class);
    EXPECT_EQ(back.subtype, c.subtype);
    EXPECT_EQ(back.tag, 77u);
    EXPECT_EQ(back.ability_bytes, c.ability) << c.version;
  }
  // The same person is turned into a hired one, as version 4 would not write him otherwise.
  source.entities.entities.back().entity_class = 255;
  World target;
  test::fill_save_world(target);
  ASSERT_TRUE(load_world_bytes(target, "Scene1", build_save_stream(source, "Scene1", nullptr, 4)));
  const Entity& back = target.entities.entities.back();
  EXPECT_EQ(back.entity_class, 255);
  // The source has subtype 28, so 29 is a default set by the load and not a value read from the
  // stream.
  EXPECT_EQ(back.subtype, 29);
  EXPECT_EQ(back.ability_bytes, 0u);
  EXPECT_EQ(back.category, kCategoryPerson);
}

TEST(EntityBlock, CreatedPersonsOutsideTheWrittenRangeAreRefused) {
  World source;
  test::fill_save_world(source);
  source.entities.append(of_class(254));
  const std::vector<std::uint8_t> good = build_save_stream(source, "Scene1", nullptr, 161);
  // The created-person list starts right after "hdr" (count, 4 cash, 4 names).
  std::size_t at = test::save_header_end(good) + 4 + 4 * 8;
  for (const GangRecord& g : source.gangs) at += 1 + g.name.size();
  const std::size_t record = at + 4;
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
    bool is_u32;
  };
  // 100001 breaks the cap itself, while 50000 is under the cap but asks for more records than the
  // stream has bytes. The gang lies 6 bytes into the record, and with four gangs 4 is the first
  // number out of range.
  const Case cases[] = {
      {"count above the cap", at, 100001, true},
      {"count beyond the bytes", at, 50000, true},
      {"class 253", record, 253, false},
      {"gang 4", record + 2 + 4, 4, true},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> s = good;
    // The class is a single byte; writing four there would also overwrite the fields behind it and
    // blur the reason for the refusal.
    if (c.is_u32) {
      test::patch_save_u32(s, c.offset, c.value);
    } else {
      test::patch_save_byte(s, c.offset, static_cast<std::uint8_t>(c.value));
    }
    World target;
    test::fill_save_world(target);
    EXPECT_FALSE(load_world_bytes(target, "Scene1", s)) << c.what;
  }
  World target;
  test::fill_save_world(target);
  // The unpatched stream must load, or the refusals above could have another cause.
  EXPECT_TRUE(load_world_bytes(target, "Scene1", good));
}

TEST(EntityBlock, TruncatedEntityStateIsRefused) {
  World source;
  test::fill_save_world(source);
  std::vector<std::uint8_t> s = build_save_stream(source, "Scene1", nullptr, 13);
  // One byte missing at the very end is enough; the load must not make do with what it could read.
  s.resize(s.size() - 1);
  World target;
  test::fill_save_world(target);
  EXPECT_FALSE(load_world_bytes(target, "Scene1", s));
}

TEST(EntityBlock, SpiesAndOfficialsOfAnOlderWriterAreWithdrawn) {
  World source;
  test::fill_save_world(source);
  World target;
  test::fill_save_world(target);
  for (int i = 0; i < 3; ++i) target.entities.append(of_class(250));
  for (int i = 0; i < 2; ++i) target.entities.append(of_class(22));
  // A patrol unit that belongs to the surplus persons; the unit list has to be emptied along with
  // them.
  target.patrol.units.push_back({7});
  const LoadResult r = load(target, build_save_stream(source, "Scene1", nullptr, 50), "Scene1");
  ASSERT_TRUE(r.ok) << r.log;
  // The sizes match only when all five extra persons are gone. The two log lines give the number
  // for each group separately.
  EXPECT_EQ(target.entities.size(), source.entities.size());
  EXPECT_EQ(count_class(target, 250), 0u);
  EXPECT_EQ(count_class(target, 22), 0u);
  EXPECT_TRUE(target.patrol.units.empty());
  EXPECT_NE(r.log.find("spies: cohort-less save (pre-v51 writer): 3 authored spy(s) withdrawn for this session"),
            std::string::npos);
  EXPECT_NE(r.log.find("officials: cohort-less save (pre-W20 writer): 2 authored official(s) withdrawn for this "
                       "session"),
            std::string::npos);
}

TEST(EntityBlock, GroupsWithdrawnByVersionAndCount) {
  struct Case {
    const char* what;
    std::uint32_t version;
    Entity extra;
    int copies;
    bool accepted;
    const char* log;
  };
  Entity ambient = of_class(0, kCategoryVehicle);
  ambient.tag = 0xFB000001u;
  // Pairs such as 64 and 65 or 58 and 59 stand on both sides of a version step: before it the
  // surplus units are withdrawn, from it on they make the counts differ and the load fails. Rail
  // units and precinct cars go even at version 120, as the save holds none of them. Class 17
  // belongs to no such group and is refused.
  const Case cases[] = {
      {"old units before 65", 64, of_class(248), 2, true, nullptr},
      {"old units from 65", 65, of_class(248), 2, false, nullptr},
      {"station units before 59", 58, of_class(249), 1, true, nullptr},
      {"station units from 59", 59, of_class(249), 1, false, nullptr},
      {"ambient cars before 59", 58, ambient, 2, true, nullptr},
      {"ambient cars counted", 120, ambient, 2, true, nullptr},
      {"rail units", 120, of_class(251, kCategoryVehicle), 2, true,
       "rail: cohort-less save (pre-v26 writer): 2 rail unit(s) withdrawn for this session"},
      {"precinct cars", 120, of_class(252, kCategoryVehicle), 3, true,
       "police-raid: fleet-less save (pre-ride writer): 3 precinct car(s) withdrawn for this session"},
      {"unknown group", 120, of_class(17), 1, false, nullptr},
  };
  for (const Case& c : cases) {
    World source;
    test::fill_save_world(source);
    World target;
    test::fill_save_world(target);
    for (int i = 0; i < c.copies; ++i) target.entities.append(c.extra);
    // Every case gets a station unit, but only the accepted class-249 case checks that the list
    // was emptied.
    target.incident_stations.units.push_back({});
    const LoadResult r = load(target, build_save_stream(source, "Scene1", nullptr, c.version), "Scene1");
    EXPECT_EQ(r.ok, c.accepted) << c.what << "\n" << r.log;
    // The sizes are compared only after an accepted load; a refused one keeps its surplus.
    if (c.accepted) {
      EXPECT_EQ(target.entities.size(), source.entities.size()) << c.what;
    }
    if (c.log != nullptr) {
      EXPECT_NE(r.log.find(c.log), std::string::npos) << c.what << "\n" << r.log;
    }
    if (c.extra.entity_class == 249 && c.accepted) {
      EXPECT_TRUE(target.incident_stations.units.empty());
    }
  }
}

TEST(EntityBlock, PreElevenGangMenLeaveImportedCitiesOnly) {
  World source;
  test::fill_save_world(source);
  // The name decides. In the imported city the class-7 man is withdrawn and the load goes through;
  // in the generated one he stays, the counts differ and the load is refused.
  for (const char* name : {"Scene1", "New City #4"}) {
    World target;
    test::fill_save_world(target);
    Entity man = of_class(7);
    man.subtype = 31;
    man.gang = 1;
    target.entities.append(man);
    // A staff id that must not outlive the men it refers to: the accepted load has to set it back
    // to 0, and the boss id likewise.
    target.gangs[1].accountant_id = 3;
    // Version 8: the gangs' staff ids come back only with block "justice9".
    const LoadResult r = load(target, build_save_stream(source, name, nullptr, 8), name);
    const bool imported = std::string(name) == "Scene1";
    EXPECT_EQ(r.ok, imported) << name;
    if (imported) {
      EXPECT_EQ(count_class(target, 7), 0u);
      EXPECT_EQ(target.gangs[1].accountant_id, 0u);
      EXPECT_EQ(target.boss_ids[1], 0u);
    }
  }
}

TEST(EntityBlock, CountRefusalSaysWhichKindOfCity) {
  World source;
  test::fill_save_world(source);
  const std::pair<const char*, const char*> cases[] = {
      {"New City #7", "load: REFUSED - save from an older city generator (entity count saved 6 vs live 16)"},
      {"Scene1", "load: REFUSED - entity count saved 6 vs live 16"},
  };
  for (const auto& [name, line] : cases) {
    World target;
    test::fill_save_world(target);
    // Ten entities of a class that is not withdrawn, added to the six filled ones, give the 16 in
    // the expected messages.
    for (int i = 0; i < 10; ++i) target.entities.append(of_class(3));
    const LoadResult r = load(target, build_save_stream(source, name, nullptr, 161), name);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.log.find(line), std::string::npos) << r.log;
    const bool generated = std::string(name) != "Scene1";
    // Checked in both directions: the hint about an older generator must appear for the generated
    // city and must be absent for the imported one.
    EXPECT_EQ(r.log.find("older city generator") != std::string::npos, generated);
  }
}

TEST(EntityBlock, AmbientDriversOfAnOlderWriterComeAndGoAsPlaceholders) {
  // The older writer kept a driver for the ambient car in the store.
  World source;
  test::fill_save_world(source);
  // This names the car by its index in the store. The same car is vehicle 5 by id, since ids are
  // one higher than indexes.
  source.free_street_cars = {4};
  source.finalize_watermark = 6;
  // Exactly one driver must be added behind the six filled entities. The index 6 and the id 7 used
  // below depend on it.
  ASSERT_EQ(source.insert_entity_copies(6), 1);
  // Car and driver are linked in both directions, as in a world where he is really sitting in it.
  source.entities.entities[4].occupant = 7;
  source.entities.entities[6].x = 12;
  source.entities.entities[6].in_vehicle = 1;
  source.entities.entities[6].vehicle = 5;

  World target;
  test::fill_save_world(target);
  // The target has the same free car but no driver, so its store is one entity shorter than the
  // saved one.
  target.free_street_cars = {4};
  target.finalize_watermark = 6;
  const LoadResult r = load(target, build_save_stream(source, "Scene1", nullptr, 95), "Scene1");
  ASSERT_TRUE(r.ok) << r.log;
  // The driver's slot stays in the store although he is dropped, so the size is seven and not six.
  ASSERT_EQ(target.entities.size(), 7u);
  const Entity& placeholder = target.entities.entities[6];
  EXPECT_EQ(placeholder.x, 12);  // its saved state was read into it
  EXPECT_EQ(placeholder.category, kCategoryEmpty);
  EXPECT_EQ(placeholder.alive, 0);
  EXPECT_EQ(placeholder.gang, -1);
  EXPECT_EQ(placeholder.in_vehicle, 0);
  EXPECT_EQ(placeholder.vehicle, 0u);
  // The id of the emptied slot has to be listed as removed.
  EXPECT_NE(std::find(target.removed_ids.begin(), target.removed_ids.end(), 7u), target.removed_ids.end());
  EXPECT_NE(r.log.find("load: 1 synthetic ambient driver(s) of a pre-v96 writer dropped"), std::string::npos);
}

}  // namespace
}  // namespace vyr::core
