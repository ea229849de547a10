#pragma once
// A QA script: a plain text file of steps that drives one run the way a
// tester would (waits, pointer moves and clicks, typing, keys, aiming at
// people, businesses and cells, orders through the command layer and
// screenshots). The frame loop runs at most one step per pass and every
// step says what it did on a "[qa]" line of standard output.
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace vyr::core {
class World;
struct Entity;
}  // namespace vyr::core
namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {

class Commands;
struct Camera;

enum QaStepKind : std::int32_t {
  kQaWait = 0,
  kQaClick = 1,
  kQaShot = 2,
  kQaMove = 3,
  kQaQuit = 4,
  kQaWaitWeek = 5,
  kQaType = 6,
  kQaKey = 7,
  kQaHoldPlaque = 8,
  kQaRightClick = 9,
  kQaDown = 10,
  kQaUp = 11,
  kQaClickEnt = 12,
  kQaStall = 13,
  kQaSimOrder = 14,
  kQaClickCell = 15,
  kQaClickBiz = 16,
  kQaSimWorks = 17,
  kQaClickMap = 18,
  kQaWheel = 19,
  kQaDumpBlock = 20,
  kQaCamUnit = 21,
  kQaPan = 22,
};

struct QaStep {
  std::int32_t kind = 0;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::string text;

  bool operator==(const QaStep&) const = default;
};

// What the frame loop hands the runner for one step.
struct QaStepContext {
  platform::InputFrame& input;
  Camera& camera;  // x, y: the world point at the view centre
  std::int32_t width = 0;
  std::int32_t height = 0;
  const core::World& world;
  bool& running;
};

// How the runner reaches what the screens know.
struct QaHooks {
  // The map cell the street view shows at a framebuffer point.
  std::function<bool(float x, float y, int& col, int& row)> pick_cell;
  // The entity index of the unit the player would order now; all bits set
  // for none.
  std::function<std::uint64_t()> pick_unit;
  // A map cell's point on the book's map page; false when it is not up.
  std::function<bool(int col, int row, float& x, float& y)> map_cell_to_screen;
  Commands* commands = nullptr;
};

inline constexpr std::uint64_t kQaNoUnit = ~std::uint64_t{0};

class QaScript {
 public:
  std::vector<QaStep> steps;
  std::uint64_t next = 0;
  std::int32_t wait_left = 0;
  std::uint8_t pointer_override = 0;
  float pointer_x = 0.0f;
  float pointer_y = 0.0f;
  std::uint8_t button_held = 0;
  std::uint8_t hold_plaque = 0;
  std::int32_t last_col = -1;
  std::int32_t last_row = -1;
  std::string shot_path;
  // How "stall" blocks the thread; the real sleep unless a test replaces it.
  std::function<void(std::int32_t ms)> stall_sleep;

  // Reads the script at path (a missing or unreadable file, or one that is
  // not a regular file, reads as empty) and starts it from its first step.
  void load(const std::string& path);
  static std::vector<QaStep> parse(std::istream& in);

  bool step_ready() const { return next < steps.size() && shot_path.empty(); }
  void run_step(QaStepContext& ctx, const QaHooks& hooks);
  // Keeps the scripted pointer and held button in force on the frame.
  void inject_mouse(platform::InputFrame& input) const;
  // Centres the camera on the cell and finds a view point that picks the
  // cell's building; false (the point at the view centre) when none does.
  bool aim_at_cell(QaStepContext& ctx, const QaHooks& hooks, std::int32_t col, std::int32_t row, float& x,
                   float& y) const;
  // True once the script's last step has run (and it had any).
  bool finished() const { return !steps.empty() && next >= steps.size(); }

 private:
  void click(platform::InputFrame& input, float x, float y);
  void click_entity(QaStepContext& ctx, const std::string& filter);
  void click_business(QaStepContext& ctx, const QaHooks& hooks, const std::string& filter);
  void sim_order(QaStepContext& ctx, const QaHooks& hooks, const QaStep& step);
  void dump_block(const core::World& world, std::int32_t bx, std::int32_t by) const;
};

// A person of the entity store stands on the map: alive, neither held nor
// riding.
bool qa_stands_on_map(const core::Entity& e);

}  // namespace vyr::game
