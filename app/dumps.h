#pragma once
// The picture dumps of the command line: a run that renders one picture
// and exits without opening a window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vyr::core {
class World;
}
namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {

struct AppAssets;
struct AppConfig;
class StreetRenderer;

inline constexpr std::int32_t kMaxDumpSide = 8192;

// A side a dump picture may have.
bool dump_side_ok(std::int32_t side);

// The street as the frame dump draws it, into frame (already sized): the
// camera on the map's centre or the focus cell, the zoom unless 1 or not a
// number, the cut-away switch and the animation time.
void draw_dump_frame(present::Framebuffer& frame, const AppConfig& config, const core::World& world,
                     StreetRenderer* renderer, const std::array<std::int32_t, 4>& extent);

// The frame dump: runs the --sim-ticks, draws and writes the PNG; the exit
// code (1 when the picture is not written).
int dump_frame(const AppConfig& config, core::World& world, StreetRenderer* renderer,
               const std::array<std::int32_t, 4>& extent);

// The first picture dump the command line gives, in the order portraits,
// menu, clipboard, frame; its exit code, or nothing when the run goes on to
// the window (no dump asked for, or portraits without the head banks and no
// other dump).
std::optional<int> serve_picture_dump(const AppConfig& config, const AppAssets& assets, core::World& world,
                                      StreetRenderer* renderer, const std::array<std::int32_t, 4>& extent);

}  // namespace vyr::game
