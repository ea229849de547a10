#pragma once
// The train and the trams: trams shuttle along the avenue tracks, the train
// (an engine and its wagons) runs the length of the rail column and stops
// once a run at the station. The records hold only the motion; the entities'
// cells and sub-positions are what every other system sees.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

class CellMap;
struct Entity;
struct EntityStore;

class RailSystem {
 public:
  struct Tram {
    std::uint32_t entity = 0;  // index
    std::uint8_t line = 0;     // index into the avenue rows or columns
    std::int8_t direction = 0; // +1 or -1 along the line, 0 off a line
    std::uint8_t code = 0;     // 0 north, 1 east, 2 south, 3 west
    std::int32_t serial = 0;   // a tram waits behind lower serials of its queue
    std::uint8_t on_line = 0;
    std::uint8_t vertical = 0;
    std::int32_t line_coord = 0;
    std::int32_t line_length = 0;
    std::int32_t lane = 0;  // 24 or 72
  };

  // A wagon descriptor of an imported train: the model, the animation
  // frame and the still byte.
  struct WagonSpec {
    std::uint16_t model = 6;
    std::uint8_t frame = 0;
    std::uint8_t still = 0;
  };

  static constexpr std::uint32_t kSeedMix = 0x52B680;
  static constexpr std::int32_t kWagonSpacing = 132;

  // One step of the rail's generators; two steps at once.
  static std::uint32_t step(std::uint32_t s) { return s * 214013u + 2531011u; }
  static std::uint32_t step2(std::uint32_t s) { return 505908858u - s * 1443076087u; }
  static std::uint32_t draw_of(std::uint32_t s) { return (s >> 16) & 0x7FFF; }

  void tick(EntityStore& entities, const CellMap& map, std::int32_t multiplier);
  // Rebuilds the records from the entities; lines holds an imported world's
  // line byte per tram (empty otherwise).
  void rebuild(EntityStore& entities, const CellMap& map, const std::vector<std::uint8_t>& lines);
  void renumber_trams();
  std::size_t spawn_train(EntityStore& entities, const CellMap& map, bool new_city,
                          const std::vector<WagonSpec>* wagon_specs);

  void locate_tram(Tram& tram, const Entity& e, const CellMap& map) const;
  void move_tram(Tram& tram, EntityStore& entities);
  void find_rail_column(const CellMap& map);
  void set_stop_targets(bool forward);
  void restart_train(EntityStore& entities, bool forward);
  void move_train(EntityStore& entities);
  // One moving step of a flicker byte; returns the bit shown.
  std::uint8_t flicker(std::uint8_t& f);

  std::vector<Tram> trams;
  std::int32_t engine = 0;  // id
  std::vector<std::uint32_t> wagons;  // indices
  std::uint8_t state = 2;  // 0 stopped, 1 accelerating, 2 running, 3 braking, 4 creeping
  std::int16_t speed = 8;
  std::int8_t direction = 1;  // +1 south, -1 north
  std::int16_t dwell = 0;
  std::uint16_t speed_timer = 60;
  std::uint8_t stopped = 0;
  std::uint8_t visible_wagons = 4;
  std::int32_t brake_point = 0;
  std::int32_t stop_point = 0;
  std::uint8_t engine_flicker = 0;  // bit 0 shown, bit 7 hold one step
  std::array<std::uint8_t, 4> wagon_flicker{};
  std::uint8_t rail_found = 0;
  std::int32_t rail_column = -1;
  std::int32_t station_row = -1;  // block row
  std::int32_t tram_serial = 0;
  std::uint32_t train_generator = 1;
  std::uint32_t flicker_generator = 1;
  // Handed over from an imported game before a rebuild.
  std::uint8_t imported_engine_flicker = 0;
  std::vector<std::uint8_t> imported_codes;  // per tram in entity order
  std::array<std::uint8_t, 4> imported_wagon_flicker{};
  std::uint8_t seeded = 0;
  std::uint32_t runs = 0;
  std::int32_t rail_length = 0;
  // A tram's direction code is shown on its record (rail_direction), on a
  // line of its own far from its place: a step writes it only where it
  // turns the tram. Set where codes may have changed outside a step (a
  // rebuild, a renumbering, a tram found on a line), so that the next tick
  // shows every stepping tram's code before its steps.
  std::uint8_t directions_stale = 1;
  // "" while every tram that steps shows its code on its record; else the
  // first that does not (a writer of the code or the byte past the steps).
  std::string direction_drift(const EntityStore& entities) const;

 private:
  void direction_from_lane(Tram& tram) const;
  Entity* engine_entity(EntityStore& entities) const;
  std::int32_t W = 0;
  std::int32_t H = 0;
};

}  // namespace vyr::core
