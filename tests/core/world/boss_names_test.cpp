// The names and portrait of a gang's boss as the start flows read them.
#include <gtest/gtest.h>

#include "core/world/world.h"

namespace vyr::core {
namespace {

struct BossWorld {
  World world;
  data::NamePool pool;

  BossWorld() {
    pool.groups.resize(2);
    pool.groups[1].male_first = {"Al", "Bo"};
    pool.groups[1].female_first = {"Cy", "Di"};
    pool.groups[1].surnames = {"Eck", "Fox"};
    pool.nicknames = {"Ace", "Duke"};
    world.names_data = &pool;
    world.gangs.resize(2);
  }
  // A boss for gang g; his id goes into the boss table.
  Entity& boss(std::size_t g) {
    Entity e;
    e.category = kCategoryPerson;
    e.subtype = 31;
    e.gang = static_cast<std::int32_t>(g);
    world.entities.append(e);
    world.boss_ids[g] = static_cast<std::uint32_t>(world.entities.size());
    return world.entities.entities.back();
  }
};

TEST(BossNames, OwnNamesThenTheNamesDataAndThePortraitBits) {
  BossWorld w;
  Entity& own = w.boss(0);
  own.first_name = "Vera";
  own.last_name = "Lang";
  own.nickname = "Ice";
  own.sex = 2;
  own.look_class = 0x35;
  own.look = 0xFFFF9ABCu;
  BossIdentity id;
  ASSERT_TRUE(w.world.boss_names(0, id));
  EXPECT_EQ(id.first_name, "Vera");
  EXPECT_EQ(id.nickname, "Ice");
  EXPECT_EQ(id.last_name, "Lang");
  EXPECT_TRUE(id.female);
  EXPECT_EQ(id.name_group, 5);
  EXPECT_EQ(id.face, 0x1ABCu);

  Entity& indexed = w.boss(1);
  indexed.look_class = 1;
  indexed.first_name_index = 1;
  indexed.last_name_index = 1;
  indexed.nickname_index = 1;
  ASSERT_TRUE(w.world.boss_names(1, id));
  EXPECT_EQ(id.first_name, "Bo");
  EXPECT_EQ(id.nickname, "Duke");
  EXPECT_EQ(id.last_name, "Fox");
  EXPECT_FALSE(id.female);

  // No boss, a slot past the four, a boss id outside the store, or no
  // names data for a boss without names: nothing.
  EXPECT_FALSE(w.world.boss_names(2, id));
  EXPECT_TRUE(id.first_name.empty());
  EXPECT_FALSE(w.world.boss_names(4, id));
  w.world.boss_ids[3] = 99;
  EXPECT_FALSE(w.world.boss_names(3, id));
  w.world.names_data = nullptr;
  EXPECT_FALSE(w.world.boss_names(1, id));
  EXPECT_TRUE(w.world.boss_names(0, id));
}

}  // namespace
}  // namespace vyr::core
