#pragma once
// The two top-down views of the city map: the City Plan (one 32 x 32 picture
// a block) and the Rooftop view (one 20 x 20 roof a cell), with their
// overlays, the per-block shades they keep in the map, and the coordinate
// helpers of both. The renderers keep no state; callers fill a parameter
// record and pass the pictures (null where absent).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "data/art/image.h"
#include "data/art/location_graphics.h"
#include "data/art/palette.h"
#include "data/art/sprite.h"
#include "data/tables/business_types.h"
#include "present/framebuffer.h"
#include "present/map/plan_overlay_hook.h"

namespace vyr::game::ui {

// Palette indices of the overlay colours.
inline constexpr std::array<std::uint8_t, 8> kBandColours{124, 124, 8, 4, 7, 247, 3, 3};
inline constexpr std::array<std::uint8_t, 4> kGangColours{188, 8, 123, 209};

// Overlay flags, shared by both views.
namespace plan_flags {
inline constexpr std::uint32_t kCandidates = 0x1;
inline constexpr std::uint32_t kSecond = 0x2;
inline constexpr std::uint32_t kThird = 0x4;
inline constexpr std::uint32_t kBlocks = 0x8;
inline constexpr std::uint32_t kDistricts = 0x10;
inline constexpr std::uint32_t kFinderOwned = 0x20;
inline constexpr std::uint32_t kCellMarkers = 0x40;
inline constexpr std::uint32_t kPresence = 0x80;
inline constexpr std::uint32_t kFinderType = 0x100;
inline constexpr std::uint32_t kAttitude = 0x200;
inline constexpr std::uint32_t kValues = 0x400;
inline constexpr std::uint32_t kOutlines = 0x800;
}  // namespace plan_flags

inline constexpr int kCityPlanTile = 32;  // pixels per block
inline constexpr int kRooftopTile = 20;   // pixels per cell

// A byte per cell (row-major over the map's cell columns) or per block. A
// mask marks nothing past its end, and an empty mask is an absent one.
using PlanMask = std::span<const std::uint8_t>;

struct PlanRect {
  int x0 = -1;  // -1: none
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

struct PlanFootprint {
  bool shown = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // plan pixels of the map
  std::uint8_t colour = 0;            // palette index
};

using EntityList = std::vector<core::Entity>;
using GangList = std::vector<core::GangRecord>;
using BusinessTypeList = std::vector<data::BusinessType>;

struct CityPlanArt {
  const core::CellMap* map = nullptr;          // required
  const assets::TileSet* map_tiles = nullptr;  // one per block kind; required
  const assets::TileSet* overlay_tiles = nullptr;
  const assets::TileSet* border_tiles = nullptr;  // by edge code
  const assets::SpriteBank* icons = nullptr;
  const assets::Palette* palette = nullptr;  // required
};

struct CityPlanParams {
  int refresh_row = 0;  // tile row (from the view's top) whose shades the hook refreshes
  present::PlanOverlayHook* hook = nullptr;
  int scroll_x = 0;
  int scroll_y = 0;
  std::uint32_t flags = 0;
  int gang = 0;
  std::array<std::uint8_t, 4> gang_colours{0, 1, 2, 3};
  int phase = 0;
  int wanted_type = -1;
  int owner_filter = 0;  // 0 owned or protected, 1 owned, 2 protected
  PlanMask block_mask;
  const BusinessTypeList* business_types = nullptr;
  const EntityList* entities = nullptr;
  PlanRect view;  // view pixels
  PlanFootprint footprint;
  PlanMask candidates;
  PlanMask second;
  PlanMask third;
  int mode = 0;
};

struct RooftopArt {
  const core::CellMap* map = nullptr;            // required
  const assets::TileSet* roof_tiles = nullptr;   // 2r plain, 2r + 1 overlay; required
  const assets::TileSet* border_tiles = nullptr;
  const assets::LocationGraphics* locations = nullptr;  // required
  const assets::SpriteBank* dots = nullptr;
  const assets::SpriteBank* icons = nullptr;
  const assets::SpriteBank* vehicles = nullptr;
  const assets::Palette* palette = nullptr;  // required
};

struct RooftopFootprint {
  bool shown = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::uint8_t colour = 0;
  std::uint8_t inner = 0;  // also a frame inset by one cell
};

struct RooftopParams {
  int scroll_x = 0;
  int scroll_y = 0;
  std::uint32_t flags = 0;
  int gang = 0;
  const GangList* gangs = nullptr;
  std::array<std::uint8_t, 4> gang_colours{0, 1, 2, 3};
  int phase = 0;
  int wanted_type = -1;
  int owner_filter = 0;
  PlanMask block_mask;
  const BusinessTypeList* business_types = nullptr;
  PlanRect view;
  RooftopFootprint footprint;
  std::uint8_t borders = 1;
  std::uint8_t people = 0;
  const core::Entity* selected = nullptr;
  std::uint8_t selected_colour = 177;
  PlanMask candidates;
  PlanMask second;
  PlanMask third;
  int mode = 0;
};

struct MapView {
  static void draw_city_plan(const CityPlanArt& art, present::Framebuffer& fb, int x, int y, int width, int height,
                             const CityPlanParams& params);
  static void draw_rooftop(const RooftopArt& art, present::Framebuffer& fb, int x, int y, int width, int height,
                           const RooftopParams& params, const EntityList* entities);

  // Both shade layers of every block for one gang, presence first.
  static void block_shades(core::CellMap& map, int gang, const EntityList* entities, const GangList* gangs);
  // One block's attitude shade; returns the layer's length.
  static std::size_t shade_for_hook(core::CellMap& map, std::size_t block, int gang, const EntityList* entities,
                                    const GangList* gangs);
  // One block's presence shade; returns the layer's length.
  static std::size_t shade_for_hook2(core::CellMap& map, std::size_t block, int gang, const EntityList* entities);

  static void world_to_city_plan(int wx, int wy, int vw, int vh, int& scroll_x, int& scroll_y);
  static void world_to_rooftop(int wx, int wy, int vw, int vh, int& scroll_x, int& scroll_y);
  static void clamp_city_plan_scroll(int blocks_w, int blocks_h, int vw, int vh, int extra, int& scroll_x,
                                     int& scroll_y);
  static void clamp_rooftop_scroll(int cells_w, int cells_h, int vw, int vh, int extra, int& scroll_x,
                                   int& scroll_y);
  static int city_plan_span_x(int w, bool street);
  static int city_plan_span_y(int h, bool street);
  static int rooftop_span_x(int w);
  static int rooftop_span_y(int h);

  // The piece of the one-tile ring just outside a map of w x h tiles: 0 left,
  // 1 right, 2 top, 3 bottom, 4..7 the corners top-left, top-right,
  // bottom-left, bottom-right; -1 anywhere else.
  static int edge_code(int column, int row, int w, int h);
};

// The name of a block kind in hover labels; empty for unassigned kinds.
std::string_view location_kind_name(std::int32_t block_kind);

// The plan's hook over a world: refreshes one block's shades for a gang.
class WorldPlanHook final : public present::PlanOverlayHook {
 public:
  WorldPlanHook(core::CellMap* map, int gang, const EntityList* entities, const GangList* gangs)
      : map_(map), gang_(gang), entities_(entities), gangs_(gangs) {}
  void refresh_presence(std::size_t block) override;
  void refresh_attitude(std::size_t block) override;

 private:
  core::CellMap* map_;
  int gang_;
  const EntityList* entities_;
  const GangList* gangs_;
};

}  // namespace vyr::game::ui
