/*
 * Turns a compact list of door offsets by building graphic into a flat table with one entry per
 * graphic id. The table is expanded once, on first use, and then serves both the PavementSystem
 * constructor and the free lookup by id. The kerb and open-side queries read such offsets to
 * decide which sides a walker may leave by and where along the side the door lies.
 */
#include "core/movement/pavement_system.h"

#include <initializer_list>
#include <utility>

namespace vyr::core {
namespace {

// One set of offsets shared by many graphics. Sides run west, south, north, east, the order of
// kSideSteps: for sides 0 and 3 the offset becomes the kerb point's sub_y, for 1 and 2 its sub_x.
// So {10, 88, 8, 86} puts the west door at sub_y 10 and the south door at sub_x 88.
struct DoorRow {
  std::array<std::uint8_t, 4> sides;
  std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> ranges;  // inclusive graphic ids
};

constexpr std::uint8_t N = PavementSystem::kNoDoor;

// Door offsets along sides 0..3 of every building graphic, by graphic id.
const DoorRow kDoorSides[] = {
    {{48, 48, 48, 48}, {{0, 55},    {68, 94},   {98, 99},   {102, 106}, {109, 113}, {116, 116}, {118, 119},
                        {124, 124}, {126, 126}, {128, 128}, {131, 134}, {137, 137}, {139, 139}, {142, 142},
                        {144, 145}, {148, 148}, {150, 151}, {153, 153}, {155, 156}, {158, 160}, {162, 163},
                        {165, 165}, {169, 170}, {172, 173}, {175, 179}, {181, 181}, {185, 185}, {190, 190},
                        {193, 194}, {196, 202}, {206, 207}, {209, 211}, {246, 246}, {248, 249}, {260, 260},
                        {307, 307}}},
    {{N, N, N, N}, {{56, 67}, {259, 259}, {270, 272}, {274, 295}, {297, 297}, {299, 305}}},
    {{45, 45, 51, 51},
     {{95, 96}, {101, 101}, {120, 120}, {125, 125}, {127, 127}, {129, 130}, {138, 138}, {171, 171}, {183, 183},
      {187, 187}, {195, 195}, {203, 203}}},
    {{25, 25, 71, 71}, {{97, 97},   {115, 115}, {117, 117}, {122, 123}, {135, 136}, {140, 141}, {146, 146},
                        {149, 149}, {152, 152}, {154, 154}, {161, 161}, {164, 164}, {167, 167}, {180, 180},
                        {182, 182}, {186, 186}, {188, 188}, {192, 192}, {204, 204}, {208, 208}}},
    {{14, 14, 82, 82},
     {{100, 100}, {108, 108}, {114, 114}, {121, 121}, {143, 143}, {157, 157}, {166, 166}, {168, 168}, {184, 184},
      {189, 189}, {205, 205}}},
    {{10, 88, 8, 86}, {{107, 107}, {147, 147}, {174, 174}, {191, 191}}},
    {{16, 16, 80, 80}, {{212, 244}, {257, 257}, {262, 262}, {296, 296}, {298, 298}}},
    {{49, N, N, 47}, {{245, 245}}},
    {{48, N, N, 48}, {{247, 247}}},
    {{44, 48, 48, 52}, {{250, 252}, {254, 256}, {258, 258}, {261, 261}}},
    {{74, N, N, 22}, {{253, 253}, {273, 273}}},
    {{65, N, N, 31}, {{263, 263}, {265, 265}, {267, 267}, {269, 269}}},
    {{43, N, N, 53}, {{264, 264}, {268, 268}}},
    {{38, N, N, 58}, {{266, 266}}},
    {{55, 44, 41, 52}, {{306, 306}}},
};

std::vector<std::array<std::uint8_t, 4>> expand_door_sides() {
  // Ids that no range covers keep kNoDoor on all four sides, so open_side refuses them.
  std::vector<std::array<std::uint8_t, 4>> table(PavementSystem::kDoorSideEntries, {N, N, N, N});
  for (const DoorRow& row : kDoorSides) {
    for (const auto& [first, last] : row.ranges) {
      // Both ends count: {68, 94} fills 27 entries. The size test drops ids beyond the table
      // instead of writing past it.
      for (std::uint32_t id = first; id <= last && id < table.size(); ++id) table[id] = row.sides;
    }
  }
  return table;
}

const std::vector<std::array<std::uint8_t, 4>>& door_table() {
  static const std::vector<std::array<std::uint8_t, 4>> table = expand_door_sides();
  return table;
}

}  // namespace

std::array<std::uint8_t, 4> graphic_door_sides(std::uint32_t graphic_id) {
  const auto& table = door_table();
  // An id past the table reads as a building without doors.
  if (graphic_id >= table.size()) return {N, N, N, N};
  return table[graphic_id];
}

PavementSystem::PavementSystem() : door_sides(door_table()) {}

}  // namespace vyr::core
