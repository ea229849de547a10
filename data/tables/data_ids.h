#pragma once
// The keys of the data-path registry: one fixed id per file of the 1998 game
// that the program opens through the registry. "Data\\economics.txt" has two
// independent entries: one read under the game folder at start-up, one under
// the Data folder for each new game.
#include <cstdint>

namespace vyr::data {

// Read under the Data folder (load_text_file_at).
inline constexpr std::uint32_t kRunningCostsId = 0x79D064;         // "Data\\RunningCosts.txt"
inline constexpr std::uint32_t kIncomeGroupsId = 0x79D07C;         // "Data\\Income Groups.txt"
inline constexpr std::uint32_t kEmptyLandCostId = 0x79D094;        // "Data\\Empty Land Cost.txt"
inline constexpr std::uint32_t kMarketShareId = 0x79D0B0;          // "Data\\Market Share.txt"
inline constexpr std::uint32_t kLandValueReductionsId = 0x79D0C8;  // "Data\\Land Value Reductions.txt"
inline constexpr std::uint32_t kIllegalEconomicsId = 0x79D15C;     // "Data\\illegal economics.txt"
inline constexpr std::uint32_t kIllegalProfitId = 0x79D178;        // "Data\\illegal profit.txt"
inline constexpr std::uint32_t kEconomicsModelId = 0x7C0698;       // "Data\\economics.txt"
inline constexpr std::uint32_t kConstantsId = 0x7C05BC;            // "Data\\Constants.txt"
inline constexpr std::uint32_t kHitTableId = 0x7A3E28;             // "Data\\Hit Table.txt"
inline constexpr std::uint32_t kDamageTableId = 0x7A3E3C;          // "Data\\Damage Table.txt"
inline constexpr std::uint32_t kCrimeTableId = 0x7B9D20;           // "Data\\crime.txt"
inline constexpr std::uint32_t kStreetVerId = 0x7C06BC;            // "Data\\street.ver"
inline constexpr std::uint32_t kStreetHorId = 0x7C06AC;            // "Data\\street.hor"

// Read under the game folder (open_text_table).
inline constexpr std::uint32_t kPaletteId = 0x7B3C64;              // "graphics\\game.pal"
inline constexpr std::uint32_t kLocationTilesId = 0x7A48C4;        // "graphics\\Map Graphics\\locations.tyl"
inline constexpr std::uint32_t kLocationsDatId = 0x7BFF94;         // "graphics\\Map Graphics\\locations.dat"
inline constexpr std::uint32_t kMediumRoofsId = 0x7BFFCC;          // "graphics\\Map Graphics\\mediumroofs.tyl"
inline constexpr std::uint32_t kFurnitureBankId = 0x7A4AF4;        // "graphics\\VehicleAndStreetFurnitureSprites.dat"
inline constexpr std::uint32_t kPeopleBankId = 0x7A4BC8;           // "graphics\\PeopleSprites.dat"
inline constexpr std::uint32_t kShadowBankId = 0x7BFBA8;           // "graphics\\shadow.spr"
inline constexpr std::uint32_t kDamageBankId = 0x7BFFB8;           // "graphics\\Damage.dat"
inline constexpr std::uint32_t kNamesDatId = 0x79D8F0;             // "Data\\Names\\Names.dat"
inline constexpr std::uint32_t kActionsId = 0x7B9D30;              // "graphics\\actions.txt"
inline constexpr std::uint32_t kCartId = 0x7B9D90;                 // "Data\\CART.txt"
inline constexpr std::uint32_t kCharGenerationId = 0x7B9D58;       // "data\\Character Generation.txt"
inline constexpr std::uint32_t kHoodsId = 0x7B9D48;                // "data\\Hoods.txt"
inline constexpr std::uint32_t kLastWeekReportId = 0x7B9D78;       // "Data\\LastWeekReport.txt"
inline constexpr std::uint32_t kBusinessSuspicionId = 0x7B9CBC;    // "Data\\Business Suspicion.txt"
inline constexpr std::uint32_t kEconomicsAssetsId = 0x7BE1DC;      // "Data\\economics.txt"
inline constexpr std::uint32_t kScenarioListId = 0x7B83F4;         // "Data\\Scenario.txt"
inline constexpr std::uint32_t kTutorialListId = 0x7B8430;         // "Data\\Tutorial.txt"
inline constexpr std::uint32_t kHallOfFameId = 0x7B7B54;           // "Data\\Hall Of Fame.dat"
inline constexpr std::uint32_t kHallOfFameSecondId = 0x7B7B6C;     // "Data\\Hall Of Fame.dat", a second entry
inline constexpr std::uint32_t kDefaultHallOfFameId = 0x7B7B84;    // "Data\\DefaultHST.txt"

}  // namespace vyr::data
