#pragma once
// The picture dumps of the command line: a run that renders one picture
// and exits without opening a window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vyr::core {
class World;
struct NewsDigest;
}  // namespace vyr::core
namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {

struct AppAssets;
struct AppConfig;
class Commands;
struct GameScreens;
class StreetRenderer;
struct FrameContext;

namespace ui {
class MenuScreen;
class WorldFacts;
struct DialogRequest;
struct UiState;
struct PopupCell;
namespace book {
class BookScreen;
}
}  // namespace ui

inline constexpr std::int32_t kMaxDumpSide = 8192;
// What the menu and the book dumps clear their picture with.
inline constexpr std::uint32_t kMenuDumpColour = 0xff1a1210u;
inline constexpr std::uint32_t kBookDumpColour = 0xff120c0au;
// How far the frame dump looks from the map's centre for a building to show.
inline constexpr int kPopupSearchRadius = 40;
// The weekly base of a racket when the business table has no row for it.
inline constexpr std::int32_t kDefaultRacketBase = 20;

// The run's screens and state the menu, book and HUD dumps draw with; any
// may be null, and a dump whose screen is missing is not written.
struct DumpViews {
  ui::MenuScreen* menu = nullptr;
  GameScreens* screens = nullptr;
  ui::book::BookScreen* book = nullptr;
  ui::UiState* ui = nullptr;
  ui::DialogRequest* dialog = nullptr;
  Commands* commands = nullptr;
  const ui::WorldFacts* facts = nullptr;
  // The digest the newspaper shows in place of the world's.
  std::optional<core::NewsDigest>* news_substitute = nullptr;
};

// A side a dump picture may have.
bool dump_side_ok(std::int32_t side);

// The street as the frame dump draws it, into frame (already sized): the
// camera on the map's centre or the focus cell, the zoom unless 1 or not a
// number, the cut-away switch and the animation time.
void draw_dump_frame(present::Framebuffer& frame, const AppConfig& config, const core::World& world,
                     StreetRenderer* renderer, const std::array<std::int32_t, 4>& extent);

// The frame dump's pop-up cell: searched in rings from the map's centre,
// or the cell the --popup-* options name after they set its business up.
// False when no cell was found.
bool prepare_dump_popup(const AppConfig& config, const AppAssets& assets, core::World& world, GameScreens& screens,
                        ui::PopupCell& cell);

// The clock and the business pop-up over the street (unless --no-hud).
void draw_dump_hud(const FrameContext& ctx, const AppConfig& config, const AppAssets& assets, core::World& world,
                   GameScreens* screens);

// The frame dump: runs the --sim-ticks, draws and writes the PNG; the exit
// code (1 when the picture is not written).
int dump_frame(const AppConfig& config, const AppAssets& assets, core::World& world, StreetRenderer* renderer,
               const std::array<std::int32_t, 4>& extent, GameScreens* screens = nullptr);

// The menu dump; 0, or 1 without a message when nothing was written.
int dump_menu(const AppConfig& config, ui::MenuScreen* menu);

// Puts the world and the book into the state the page key names.
void prepare_page_key(std::string_view key, core::World& world, const DumpViews& views);

// Draws the book as the clipboard dump does, into frame (already sized).
void draw_dump_book(present::Framebuffer& frame, ui::book::BookScreen& book);

// The clipboard dump; 0, or 1 without a message when nothing was written.
int dump_clipboard(const AppConfig& config, core::World& world, const DumpViews& views);

// The first picture dump the command line gives, in the order portraits,
// menu, clipboard, frame; its exit code, or nothing when the run goes on to
// the window (no dump asked for, or portraits without the head banks and no
// other dump).
std::optional<int> serve_picture_dump(const AppConfig& config, const AppAssets& assets, core::World& world,
                                      StreetRenderer* renderer, const std::array<std::int32_t, 4>& extent,
                                      const DumpViews& views = {});

}  // namespace vyr::game
