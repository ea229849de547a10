#include "game/assets/app_assets.h"

#include <gtest/gtest.h>

#include "data/tables/data_ids.h"
#include "tests/support/install/synth_install.h"
#include "tests/support/tables/text_writer.h"
#include "tests/support/temp_dir.h"

namespace vyr::game {
namespace {

struct Loaded {
  bool ok = false;
  std::string out;
  std::string err;
};

// Every registry entry the loader opens, put back to its registered path so
// that no test depends on the twin an earlier test's open found.
void reset_registry() {
  const std::pair<std::uint32_t, const char*> entries[] = {
      {data::kPaletteId, "graphics\\game.pal"},
      {data::kLocationTilesId, "graphics\\Map Graphics\\locations.tyl"},
      {data::kLocationsDatId, "graphics\\Map Graphics\\locations.dat"},
      {data::kFurnitureBankId, "graphics\\VehicleAndStreetFurnitureSprites.dat"},
      {data::kPeopleBankId, "graphics\\PeopleSprites.dat"},
      {data::kShadowBankId, "graphics\\shadow.spr"},
      {data::kDamageBankId, "graphics\\Damage.dat"},
      {data::kLastWeekReportId, "Data\\LastWeekReport.txt"},
      {data::kBusinessSuspicionId, "Data\\Business Suspicion.txt"},
      {data::kCartId, "Data\\CART.txt"},
      {data::kCharGenerationId, "data\\Character Generation.txt"},
      {data::kHoodsId, "data\\Hoods.txt"},
      {data::kNamesDatId, "Data\\Names\\Names.dat"},
      {data::kActionsId, "graphics\\actions.txt"},
      {data::kMediumRoofsId, "graphics\\Map Graphics\\mediumroofs.tyl"},
      {data::kEconomicsAssetsId, "Data\\economics.txt"},
      {data::kConstantsId, "Data\\Constants.txt"},
      {data::kHitTableId, "Data\\Hit Table.txt"},
      {data::kDamageTableId, "Data\\Damage Table.txt"},
      {data::kCrimeTableId, "Data\\crime.txt"},
  };
  for (const auto& [id, path] : entries) test::reset_data_path(id, path);
}

Loaded load_into(AppAssets& assets, const std::filesystem::path& root) {
  reset_registry();
  Loaded r;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.ok = assets.load(root);
  r.err = testing::internal::GetCapturedStderr();
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

TEST(AppAssetsLoad, FullSyntheticInstall) {
  test::TempDir dir;
  test::write_synth_install(dir.path());
  AppAssets a;
  const Loaded r = load_into(a, dir.path());
  ASSERT_TRUE(r.ok) << r.err;
  std::printf("%s---\n%s", r.out.c_str(), r.err.c_str());
}

}  // namespace
}  // namespace vyr::game
