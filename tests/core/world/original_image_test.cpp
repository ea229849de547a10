/*
 * Checks the import image a World carries: what it holds when nothing was imported, and that
 * handing over a filled one transfers its heap buffers. The second case compares data() addresses
 * recorded before two moves with those found in the World afterwards.
 */
#include "core/world/original_image.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "core/world/world.h"

namespace vyr::core {
namespace {

TEST(OriginalImage, AWorldWithoutImportHoldsTheDefaults) {
  const World world;
  const data::OriginalImage& image = world.image;
  for (bool ok : {image.block0_ok, image.planes.ok, image.mask_pairs.ok, image.block11_ok, image.names.ok,
                  image.section14.ok, image.section16_ok, image.section19_ok, image.section20_ok, image.section21_ok,
                  image.section22.ok, image.block23.ok, image.section10.ok, image.gangs.ok, image.section18.ok,
                  image.overlay.ok, image.kind32_ok})
    EXPECT_FALSE(ok);
  // The value is 4 even though kind32_ok is false, so the flag or the empty optional has to be
  // consulted, not the value.
  EXPECT_EQ(image.kind32_value, 4);
  EXPECT_FALSE(image.kind32.has_value());
  for (const data::GangImage& g : image.gangs.gangs) {
    EXPECT_EQ(g.hq, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(g.byte_872, 255);
    for (const data::PersonImage* p : {&g.unit26, &g.unit27, &g.leader_unit}) {
      EXPECT_EQ(p->gang, -1);
      EXPECT_EQ(p->like, (std::array<std::uint8_t, 4>{0x80, 0x80, 0x80, 0x80}));
      EXPECT_EQ(p->fear, (std::array<std::uint8_t, 4>{0x80, 0x80, 0x80, 0x80}));
    }
  }
}

TEST(OriginalImage, MovesHandOverTheLargeListsWithoutCopying) {
  static_assert(std::is_nothrow_move_constructible_v<data::OriginalImage>);
  static_assert(std::is_nothrow_move_assignable_v<data::OriginalImage>);
  static_assert(!std::is_copy_constructible_v<data::OriginalImage>);
  data::OriginalImage image;
  image.section10.kind19s.resize(1000);
  image.gangs.gangs[2].men_list.resize(500);
  image.gangs.gangs[1].leader_unit.area_bits.assign(64, 1);
  image.planes.planes[3].assign(300, 7);
  // A short string may be stored inside the string object, where a move changes its data()
  // address; this length forces a heap buffer that can be handed over.
  image.kind32.emplace().name = "a name long enough to live on the heap";
  // The addresses are taken after the last resize, which could reallocate, and before the move,
  // which takes the buffers away from the source.
  const void* kind19s = image.section10.kind19s.data();
  const void* men = image.gangs.gangs[2].men_list.data();
  const void* bits = image.gangs.gangs[1].leader_unit.area_bits.data();
  const void* plane = image.planes.planes[3].data();
  const void* name = image.kind32->name.data();
  // Construction followed by assignment covers both move operations.
  data::OriginalImage moved(std::move(image));
  World world;
  world.image = std::move(moved);
  EXPECT_EQ(world.image.section10.kind19s.data(), kind19s);
  EXPECT_EQ(world.image.gangs.gangs[2].men_list.data(), men);
  EXPECT_EQ(world.image.gangs.gangs[1].leader_unit.area_bits.data(), bits);
  EXPECT_EQ(world.image.planes.planes[3].data(), plane);
  EXPECT_EQ(world.image.kind32->name.data(), name);
}

}  // namespace
}  // namespace vyr::core
