#pragma once
// What blocks "v109" to "v125" stage in the load context until the install:
// vehicle holders, unpaid men, case investigators and custody flags, police
// rides, the F.B.I. head, changed cells' variants, tax evaders, owners and
// bribes.
#include <array>
#include <cstdint>
#include <vector>

#include "core/law/police.h"

namespace vyr::core {

struct Stage109To125 {
  struct VehicleFields {
    std::uint32_t entity = 0;  // index
    std::uint8_t category = 0;
    std::uint16_t role = 0;
    std::uint32_t holder = 0;
    std::uint32_t hold_stamp = 0;
  };
  struct Investigator {
    std::uint32_t case_index = 0;
    std::uint32_t investigator = 0;  // id
  };
  struct CellVariant {
    std::uint32_t cell = 0;
    std::uint8_t sub_kind = 255;
  };
  struct CellOwner {
    std::uint32_t cell = 0;
    std::uint8_t owner = 255;
    std::uint8_t shown = 255;
  };
  struct Bribed {
    std::uint32_t entity = 0;  // index
    std::uint8_t mask = 0;
  };

  bool vehicles_read = false;
  std::vector<VehicleFields> vehicles;
  bool unpaid_read = false;
  std::vector<std::uint8_t> unpaid;  // a 0/1 byte per live entity
  bool justice_read = false;
  std::vector<Investigator> investigators;
  std::vector<std::uint32_t> custody_flags;  // custody indices
  bool rides_read = false;
  bool rides_rebuild = false;
  std::vector<PoliceCarTrip> rides;
  bool fbi_read = false;
  std::array<std::uint8_t, 12> fbi_bytes{};
  std::uint8_t fbi_bribed_by = 0;
  bool variants_read = false;
  std::vector<CellVariant> variants;
  bool owners_read = false;
  std::vector<std::uint8_t> evaders;  // a 0/1 byte per live entity
  std::vector<CellOwner> owners;
  bool bribes_read = false;
  std::vector<Bribed> bribed;
  std::array<std::uint8_t, 4> mayor_loyalty{};
  std::uint8_t mayor_reported_by = 0;
  std::uint8_t chief_reported_by = 0;
};

}  // namespace vyr::core
