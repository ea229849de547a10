/*
 * Turns a text script into steps and plays them into the frame loop, at most one step for a call
 * of run_step. load parses the file and rewinds; run_step then changes the frame's input, moves
 * the camera or issues commands, and goes on unless a wait holds it. The pointer and a held button
 * outlive their step, and inject_mouse puts them into later frames. The last target cell is kept
 * too, so a later step can name it with a negative operand. A shot step just leaves a path for
 * qa_after_present.
 */
#include "app/qa_script.h"

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string_view>
#include <thread>

#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/world_facts.h"
#include "platform/file_read.h"
#include "platform/input/input_frame.h"
#include "present/street/camera.h"

namespace vyr::game {
namespace {

struct Keyword {
  std::string_view word;
  std::int32_t kind;
};

// The match is exact and case-sensitive; parse drops a line whose first word is not listed here. A
// new word also needs its operands in operands_of, whose default is none, and a case in run_step.
constexpr Keyword kKeywords[] = {
    {"wait", kQaWait},          {"click", kQaClick},         {"shot", kQaShot},          {"move", kQaMove},
    {"quit", kQaQuit},          {"waitweek", kQaWaitWeek},   {"type", kQaType},          {"key", kQaKey},
    {"holdplaque", kQaHoldPlaque}, {"rclick", kQaRightClick}, {"down", kQaDown},         {"up", kQaUp},
    {"clickent", kQaClickEnt},  {"stall", kQaStall},         {"simorder", kQaSimOrder},  {"clickcell", kQaClickCell},
    {"clickbiz", kQaClickBiz},  {"simworks", kQaSimWorks},   {"clickmap", kQaClickMap},  {"wheel", kQaWheel},
    {"dumpblock", kQaDumpBlock}, {"camunit", kQaCamUnit},    {"pan", kQaPan},
};

// The operands of each kind: how many integers, and whether a word comes
// first.
struct Operands {
  int integers = 0;
  bool word = false;
};

Operands operands_of(std::int32_t kind) {
  switch (kind) {
    case kQaWait:
    case kQaWaitWeek:
    case kQaStall:
    case kQaWheel:
      return {1, false};
    case kQaClick:
    case kQaMove:
    case kQaRightClick:
    case kQaDown:
    case kQaClickCell:
    case kQaSimWorks:
    case kQaClickMap:
    case kQaDumpBlock:
    case kQaPan:
      return {2, false};
    case kQaShot:
    case kQaType:
    case kQaKey:
    case kQaClickEnt:
    case kQaClickBiz:
      return {0, true};
    case kQaSimOrder:
      return {2, true};
    default:
      return {0, false};
  }
}

struct KeyName {
  std::string_view name;
  std::int32_t code;  // a Key code, or one of the flags below
};
constexpr std::int32_t kFlagBackspace = -1, kFlagEnter = -2, kFlagTab = -3, kFlagAltEnter = -4, kFlagEscape = -5,
                       kFlagSpace = -6;
constexpr KeyName kKeyNames[] = {
    {"backspace", kFlagBackspace}, {"enter", kFlagEnter}, {"tab", kFlagTab},       {"altenter", kFlagAltEnter},
    {"escape", kFlagEscape},       {"space", kFlagSpace}, {"left", 0},             {"right", 1},
    {"home", 2},                   {"end", 3},            {"f1", 4},               {"f2", 5},
    {"f3", 6},                     {"f4", 7},             {"kp5", 8},              {"f6", 9},
    {"f7", 10},                    {"f8", 11},            {"f5", 12},              {"insert", 16},
    {"pageup", 17},                {"f9", 22},
};

// A flag name sets its own field, while the others append their code: enter sets input.enter, f3
// pushes 6. An unlisted name changes nothing.
void press_key(platform::InputFrame& input, std::string_view name) {
  for (const KeyName& k : kKeyNames) {
    if (k.name != name) continue;
    switch (k.code) {
      case kFlagBackspace: input.backspace = true; break;
      case kFlagEnter: input.enter = true; break;
      case kFlagTab: input.tab = true; break;
      case kFlagAltEnter: input.alt_enter = true; break;
      case kFlagEscape: input.escape = true; break;
      case kFlagSpace: input.space = true; break;
      default: input.keys.push_back(static_cast<std::uint8_t>(k.code)); break;
    }
    return;
  }
}

constexpr std::uint32_t kBombSlot = 5;  // the armoury's bombs
constexpr std::int32_t kLawFirst = 17, kLawLast = 20;
bool is_law(const core::Entity& e) { return e.subtype >= kLawFirst && e.subtype <= kLawLast; }

// A cell's street-view origin for any 32-bit column and row: the sums run
// in 64 bits so an operand far off the map cannot overflow.
ScreenPoint cell_origin(std::int64_t c, std::int64_t r) {
  // Column 3, row 5 gives x = 8 * 96 + 96 = 864 and y = 2 * 48 - 49 = 47.
  return {static_cast<float>((c + r) * 96 + 96), static_cast<float>((r - c) * 48 - 49)};
}

ScreenPoint person_origin(const core::Entity& e) { return iso_subcell_origin(e.x, e.y, e.sub_x, e.sub_y); }

const core::Cell* cell_of(const core::World& world, std::int64_t col, std::int64_t row) {
  const core::CellMap* map = world.city_map();
  // The range is checked before the casts, which would turn -1 into 4294967295. Null also stands
  // for a world without a map.
  if (map == nullptr || col < 0 || row < 0 || col > std::numeric_limits<std::uint32_t>::max() ||
      row > std::numeric_limits<std::uint32_t>::max()) {
    return nullptr;
  }
  return map->cell_at(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
}

// The map is dereferenced without a check: a cell got from cell_of implies that there is one.
const core::Cell* master_of(const core::World& world, const core::Cell* cell) {
  return cell == nullptr ? nullptr : building_anchor(*world.city_map(), cell);
}

// A business site: a legal business use that is its own building anchor.
bool is_business_site(const core::Cell& c) { return core::business_use_code(c) && c.anchor_x == 0xFFFF && c.anchor_y == 0xFFFF; }

// The gang that protects (holds) the site, read as a signed byte: 255 is -1.
std::int32_t protector_of(const core::Cell& c) { return static_cast<std::int8_t>(c.protector_gang); }

bool site_known_to(const core::Cell& c, std::int32_t g) {
  // The range check keeps the shift inside the four gangs' bits; a mask of 6 is known to gangs 1
  // and 2. The protector or the owner knows the site even with his bit clear.
  if (g >= 0 && g <= 3 && (c.known_mask >> g & 1u) != 0) return true;
  return protector_of(c) == g || c.owner_gang == g;
}

float dist2(ScreenPoint p, const Camera& camera) {
  const float dx = p.x - camera.x, dy = p.y - camera.y;
  return dx * dx + dy * dy;
}

// Reads one signed 32-bit integer; a failed read (no number, or one too
// large) leaves 0 and fails every read after it.
std::int32_t read_int(std::istringstream& in) {
  if (!in) return 0;
  std::int32_t v = 0;
  in >> v;
  return in ? v : 0;
}

}  // namespace

bool qa_stands_on_map(const core::Entity& e) {
  return e.category == core::kCategoryPerson && e.alive != 0 && e.held == 0 && e.in_vehicle == 0;
}

// One line makes one step: "simorder bomb 12 7" gives text bomb, a 12, b 7. A missing number
// becomes 0, so "click 100" has b at 0. Blank lines, lines starting with # and unknown words are
// skipped without a message.
std::vector<QaStep> QaScript::parse(std::istream& in) {
  std::vector<QaStep> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    QaStep step;
    bool known = false;
    for (const Keyword& k : kKeywords) {
      if (k.word == first) {
        step.kind = k.kind;
        known = true;
        break;
      }
    }
    if (!known) continue;
    const Operands ops = operands_of(step.kind);
    if (ops.word) words >> step.text;
    if (ops.integers >= 1) step.a = read_int(words);
    if (ops.integers >= 2) step.b = read_int(words);
    out.push_back(std::move(step));
  }
  return out;
}

void QaScript::load(const std::string& path) {
  std::string bytes;
  // A file that cannot be opened leaves bytes empty, which makes a script of 0 steps rather than
  // an error.
  if (platform::FilePtr f = platform::open_regular_file(path)) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.append(buf, n);
  }
  std::istringstream in(bytes);
  steps = parse(in);
  next = 0;
  std::printf("[qa] script %s: %zu steps\n", path.c_str(), steps.size());
  std::fflush(stdout);
}

// Repeats the pointer and the held button for frames in which no step sets them. The click itself
// is not repeated: click() writes it into a single frame.
void QaScript::inject_mouse(platform::InputFrame& input) const {
  if (pointer_override != 0) {
    input.mouse_x = pointer_x;
    input.mouse_y = pointer_y;
  }
  if (button_held != 0) input.left_held = true;
}

void QaScript::click(platform::InputFrame& input, float x, float y) {
  input.left_click = true;
  input.click_x = x;
  input.click_y = y;
  pointer_override = 1;
  pointer_x = x;
  pointer_y = y;
}

// Centres the camera on the cell, then searches for a screen point that picks its building.
// Returns false with x, y at the screen centre when there is no cell, no pick hook or no hit; the
// camera stays moved in those cases as well.
bool QaScript::aim_at_cell(QaStepContext& ctx, const QaHooks& hooks, std::int32_t col, std::int32_t row, float& x,
                           float& y) const {
  const ScreenPoint origin = cell_origin(col, row);
  ctx.camera.x = origin.x;
  ctx.camera.y = origin.y;
  const float cx = static_cast<float>(ctx.width) * 0.5f, cy = static_cast<float>(ctx.height) * 0.5f;
  x = cx;
  y = cy;
  const core::Cell* target = cell_of(ctx.world, col, row);
  if (target == nullptr || !hooks.pick_cell) return false;
  const core::Cell* target_master = master_of(ctx.world, target);
  const float zoom = ctx.camera.zoom;
  // Probes climb from the centre in steps of 8 up to 96 and spread 10 at a time to 40 either side,
  // scaled by the zoom. On an 800 x 600 frame at zoom 2, v = -8, h = 10, s = -1 tries x = 400 - 20
  // = 380, y = 300 - 16 = 284.
  for (int v = 0; v >= -96; v -= 8) {
    for (int h = 0; h <= 40; h += 10) {
      for (int s = -1; s <= 1; s += 2) {
        const float px = static_cast<float>(s * h) * zoom + cx, py = static_cast<float>(v) * zoom + cy;
        int pc = 0, pr = 0;
        if (!hooks.pick_cell(px, py, pc, pr)) continue;
        const core::Cell* hit = master_of(ctx.world, cell_of(ctx.world, pc, pr));
        // Anchors are compared, so a hit on another cell of the same building counts.
        if (hit != nullptr && hit->x == target_master->x && hit->y == target_master->y) {
          x = px;
          y = py;
          return true;
        }
      }
    }
  }
  return false;
}

// Clicks the matching person nearest to the camera's present position. The camera is moved onto
// him first, so the click goes to the frame's centre. A filter other than the four below matches
// nobody.
void QaScript::click_entity(QaStepContext& ctx, const std::string& filter) {
  const std::vector<core::Entity>& all = ctx.world.entities.entities;
  const std::int32_t human = ui::WorldFacts::human_gang(ctx.world);
  const core::CellMap* map = ctx.world.city_map();
  std::int64_t best = -1;
  float best_d = 0.0f;
  ScreenPoint best_p{};
  if (!all.empty() && ctx.width >= 1 && ctx.height >= 1) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      const core::Entity& e = all[i];
      if (!qa_stands_on_map(e)) continue;
      bool take = false;
      if (filter == "rival") {
        take = !is_law(e) && e.gang >= 0 && e.gang != human;
      } else if (filter == "civ") {
        take = !is_law(e) && e.gang < 0;
      } else if (filter == "law") {
        take = is_law(e);
      } else if (filter == "own") {
        const bool rank = e.is_street_rank();
        const core::Cell* c = map != nullptr ? map->cell_at(e.x, e.y) : nullptr;
        // The boss cannot be selected, so a click on him would name a unit
        // the street never takes.
        const bool boss =
            human >= 0 && human < 4 && ctx.world.boss_ids[static_cast<std::size_t>(human)] == core::entity_id(i);
        take = human >= 0 && e.gang == human && rank && !boss && c != nullptr && c->layers.size() <= 1;
      }
      if (!take) continue;
      const ScreenPoint p = person_origin(e);
      const float d = dist2(p, ctx.camera);
      // Of men standing on one spot the street's pick takes the later one;
      // so does this.
      if (best < 0 || d <= best_d) {
        best = static_cast<std::int64_t>(i);
        best_d = d;
        best_p = p;
      }
    }
  }
  if (best < 0) {
    std::printf("[qa] clickent %s: no match\n", filter.c_str());
    return;
  }
  ctx.camera.x = best_p.x;
  ctx.camera.y = best_p.y;
  click(ctx.input, static_cast<float>(ctx.width) * 0.5f, static_cast<float>(ctx.height) * 0.5f);
  std::printf("[qa] clickent %s -> entity %zu at world %.0f,%.0f\n", filter.c_str(), static_cast<std::size_t>(best),
              static_cast<double>(best_p.x), static_cast<double>(best_p.y));
}

// Clicks the nearest business site that passes the filter and remembers its cell for later steps.
// A word other than centre and known, or an empty one, asks for a site the human gang does not
// know.
void QaScript::click_business(QaStepContext& ctx, const QaHooks& hooks, const std::string& filter) {
  const core::CellMap* map = ctx.world.city_map();
  const std::int32_t human = ui::WorldFacts::human_gang(ctx.world);
  const core::Cell* best = nullptr;
  float best_d = 0.0f;
  if (map != nullptr) {
    for (const core::Cell& c : map->cells) {
      if (!is_business_site(c)) continue;
      bool take = false;
      if (filter == "centre") {
        // Blocks are 5 x 5 cells with the centre at offset 2: column 13 gives 13 / 5 * 5 + 2 = 12.
        // The site passes when it anchors the building on that centre cell and the human gang does
        // not know it.
        const core::Cell* centre = map->cell_at(c.x / 5u * 5u + 2u, c.y / 5u * 5u + 2u);
        const core::Cell* m = centre != nullptr ? building_anchor(*map, centre) : nullptr;
        take = !site_known_to(c, human) && m != nullptr && m->x == c.x && m->y == c.y;
      } else if (filter == "known") {
        take = site_known_to(c, human);
      } else {
        take = !site_known_to(c, human);
      }
      if (!take) continue;
      const float d = dist2(cell_origin(c.x, c.y), ctx.camera);
      if (best == nullptr || d < best_d) {
        best = &c;
        best_d = d;
      }
    }
  }
  if (best == nullptr) {
    std::printf("[qa] clickbiz %s: no match\n", filter.c_str());
    return;
  }
  float x = 0.0f, y = 0.0f;
  // The camera moves to the site here. The click is sent even when no probe hit, then to the
  // screen centre, and the log line says unaimed.
  const bool aimed = aim_at_cell(ctx, hooks, best->x, best->y, x, y);
  click(ctx.input, x, y);
  last_col = best->x;
  last_row = best->y;
  std::printf("[qa] clickbiz %s -> cell %u,%u (mask %u)%s\n", filter.c_str(), static_cast<unsigned>(best->x),
              static_cast<unsigned>(best->y), static_cast<unsigned>(best->known_mask), aimed ? "" : " (unaimed)");
}

// Gives an order through the commands, with no click. A negative column or row is replaced by the
// remembered one, separately; the order is dropped when either is still negative or there is no
// unit.
void QaScript::sim_order(QaStepContext& ctx, const QaHooks& hooks, const QaStep& step) {
  const std::int32_t col = step.a < 0 ? last_col : step.a;
  const std::int32_t row = step.b < 0 ? last_row : step.b;
  const char* word = step.text.c_str();
  const std::uint64_t unit = hooks.pick_unit ? hooks.pick_unit() : kQaNoUnit;
  if (unit == kQaNoUnit || col < 0 || row < 0) {
    std::printf("[qa] simorder %s: no free unit/target\n", word);
    return;
  }
  core::Order order;
  order.target_x = static_cast<decltype(order.target_x)>(col);
  order.target_y = static_cast<decltype(order.target_y)>(row);
  const std::string& w = step.text;
  order.kind = w == "explore" ? 12 : w == "extort" ? 18 : w == "collect" ? 7 : w == "bribe" ? 17 : w == "bomb" ? 25
               : w == "assault" ? 24 : 0;
  // These two orders name a person as well as a cell: the nearest gangless man outside the law who
  // stands on the map, by squared cell distance. Two columns and one row off is 4 + 1 = 5; of
  // equals the first in the store wins.
  if (w == "bribe" || w == "assault") {
    const std::vector<core::Entity>& all = ctx.world.entities.entities;
    std::int64_t best = -1, best_d = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const core::Entity& e = all[i];
      if (!qa_stands_on_map(e) || e.gang >= 0 || is_law(e)) continue;
      const std::int64_t dx = static_cast<std::int64_t>(e.x) - col, dy = static_cast<std::int64_t>(e.y) - row;
      const std::int64_t d = dx * dx + dy * dy;
      if (best < 0 || d < best_d) {
        best = static_cast<std::int64_t>(i);
        best_d = d;
      }
    }
    if (best < 0) {
      std::printf("[qa] simorder %s: no target person\n", word);
      return;
    }
    // One-based: the person at index 0 is target 1.
    order.target_entity = static_cast<decltype(order.target_entity)>(best + 1);
    if (w == "bribe") order.amount = 10000000;
  }
  const std::int32_t gang = ui::WorldFacts::human_gang_or_zero(ctx.world);
  // An empty bomb slot is filled by a purchase before the order goes out. A failed purchase is
  // logged and does not hold the order back.
  if (w == "bomb" && ctx.world.armoury_of(gang)[kBombSlot] < 1) {
    bool stocked = false;
    if (hooks.commands != nullptr) {
      stocked = hooks.commands->qa_buy_item({static_cast<std::uint32_t>(gang), kBombSlot}).ok;
    }
    std::printf("[qa] simorder bomb: armoury %s\n", stocked ? "stocked (+1 bomb)" : "buy FAILED (funds?)");
  }
  if (hooks.commands != nullptr) {
    hooks.commands->qa_order({static_cast<std::uint32_t>(gang), static_cast<std::uint32_t>(unit), order});
  }
  std::printf("[qa] simorder %s %d %d -> unit %zu\n", word, col, row, static_cast<std::size_t>(unit));
}

// Prints a block of 5 x 5 cells row by row: block 2,1 covers columns 10 to 14 and rows 5 to 9.
// Cells off the map are skipped. The business, known, racket and runner values come from the
// building's anchor, so cells of one building show the same ones.
void QaScript::dump_block(const core::World& world, std::int32_t bx, std::int32_t by) const {
  if (world.city_map() == nullptr) return;
  const std::int32_t human = ui::WorldFacts::human_gang(world);
  for (std::int64_t i = 0; i < 5; ++i) {
    for (std::int64_t j = 0; j < 5; ++j) {
      const core::Cell* c = cell_of(world, std::int64_t{bx} * 5 + j, std::int64_t{by} * 5 + i);
      if (c == nullptr) continue;
      const core::Cell* m = master_of(world, c);
      const int biz = core::business_use_code(*m) ? 1 : 0;
      const int known = human >= 0 && human <= 3 && (m->known_mask >> human & 1u) != 0;
      std::printf("[qa] block %d,%d cell %u,%u type %u master %u,%u(%u) biz %d known %d racket %d runner %d\n", bx, by,
                  static_cast<unsigned>(c->x), static_cast<unsigned>(c->y), static_cast<unsigned>(c->kind),
                  static_cast<unsigned>(m->x), static_cast<unsigned>(m->y), static_cast<unsigned>(m->kind), biz, known,
                  protector_of(*m), static_cast<int>(m->owner_gang));
    }
  }
}

// Runs the step at next. Steps that find no target log it and still advance, so a script does not
// hang on them; wait and waitweek alone hold next back.
void QaScript::run_step(QaStepContext& ctx, const QaHooks& hooks) {
  if (!step_ready()) return;
  const QaStep step = steps[static_cast<std::size_t>(next)];
  platform::InputFrame& in = ctx.input;
  bool advance = true;
  switch (step.kind) {
    case kQaWait:
      // A zero counter marks the first visit and loads it, with at least 1. wait 3 counts 2, 1, 0
      // over three calls and advances on the third; wait 0 takes one call.
      if (wait_left == 0) wait_left = step.a < 2 ? 1 : step.a;
      --wait_left;
      advance = wait_left == 0;
      break;
    case kQaClick:
      click(in, static_cast<float>(step.a), static_cast<float>(step.b));
      std::printf("[qa] click %d,%d\n", step.a, step.b);
      break;
    case kQaMove:
      pointer_override = 1;
      pointer_x = static_cast<float>(step.a);
      pointer_y = static_cast<float>(step.b);
      std::printf("[qa] move %d,%d\n", step.a, step.b);
      break;
    // A press is a click whose button stays held. inject_mouse reports it until an up step, so
    // down, move, up makes a drag.
    case kQaDown:
      click(in, static_cast<float>(step.a), static_cast<float>(step.b));
      button_held = 1;
      std::printf("[qa] down %d,%d\n", step.a, step.b);
      break;
    case kQaUp:
      button_held = 0;
      std::printf("[qa] up\n");
      break;
    case kQaRightClick:
      in.right_click = true;
      // Without a positive operand the click point and the pointer stay as they are; rclick 0 0 is
      // the same as a bare rclick.
      if (step.a > 0 || step.b > 0) {
        in.click_x = static_cast<float>(step.a);
        in.click_y = static_cast<float>(step.b);
        pointer_override = 1;
        pointer_x = in.click_x;
        pointer_y = in.click_y;
        std::printf("[qa] rclick %d,%d\n", step.a, step.b);
      } else {
        std::printf("[qa] rclick\n");
      }
      break;
    case kQaWheel:
      // Notches multiply: 2 gives a factor of 1.21, -1 about 0.91, on top of the zoom already in
      // the frame.
      in.zoom *= std::pow(1.1f, static_cast<float>(step.a));
      std::printf("[qa] wheel %d\n", step.a);
      break;
    case kQaPan:
      in.pan_x += static_cast<float>(step.a);
      in.pan_y += static_cast<float>(step.b);
      std::printf("[qa] pan %d,%d\n", step.a, step.b);
      break;
    case kQaType: {
      std::string typed = step.text;
      // An underscore stands for a space, since a script word ends at a blank: north_side is typed
      // as north side.
      for (char& ch : typed) {
        if (ch == '_') ch = ' ';
      }
      in.text += typed;
      std::printf("[qa] type %s\n", step.text.c_str());
      break;
    }
    case kQaKey:
      press_key(in, step.text);
      std::printf("[qa] key %s\n", step.text.c_str());
      break;
    case kQaHoldPlaque:
      hold_plaque = 1;
      std::printf("[qa] holdplaque\n");
      break;
    case kQaStall:
      std::printf("[qa] stall %d ms\n", step.a);
      // Flushed ahead of the sleep, so the line is out while the thread is blocked.
      std::fflush(stdout);
      if (step.a > 0) {
        if (stall_sleep) {
          stall_sleep(step.a);
        } else {
          // The end is fixed once on the steady clock, so an early or split sleep does not shift
          // it. The time left is rounded up, so 0.4 ms sleeps 1 ms more instead of counting as
          // done. One sleep asks for at most a day: 200000000 ms goes as two full days and about
          // 27200000 ms.
          const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.a);
          constexpr std::int64_t kDayMs = 86400000;
          for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::int64_t>(left.count(), kDayMs)));
          }
        }
      }
      break;
    case kQaQuit:
      std::printf("[qa] quit\n");
      ctx.running = false;
      break;
    case kQaWaitWeek:
      // Tested again on the next calls until the week comes; a week already past advances at once.
      if (ctx.world.week < static_cast<std::uint32_t>(step.a)) {
        advance = false;
      } else {
        std::printf("[qa] waitweek %d reached\n", step.a);
      }
      break;
    case kQaShot:
      // Nothing is written yet: qa_after_present saves the frame after it is shown and clears the
      // path.
      shot_path = step.text;
      break;
    case kQaClickEnt:
      click_entity(ctx, step.text);
      break;
    case kQaCamUnit: {
      const std::uint64_t unit = hooks.pick_unit ? hooks.pick_unit() : kQaNoUnit;
      const std::vector<core::Entity>& all = ctx.world.entities.entities;
      if (unit == kQaNoUnit || unit >= all.size()) {
        std::printf("[qa] camunit: no unit\n");
        break;
      }
      const core::Entity& e = all[static_cast<std::size_t>(unit)];
      const ScreenPoint p = person_origin(e);
      ctx.camera.x = p.x;
      ctx.camera.y = p.y;
      std::printf("[qa] camunit -> unit %zu at cell %u,%u%s\n", static_cast<std::size_t>(unit),
                  static_cast<unsigned>(e.x), static_cast<unsigned>(e.y), qa_stands_on_map(e) ? "" : " (off-map)");
      break;
    }
    case kQaClickCell: {
      // Column and row fall back separately: after a click on 14,9, clickcell -1 8 means 14,8.
      const std::int32_t col = step.a < 0 ? last_col : step.a;
      const std::int32_t row = step.b < 0 ? last_row : step.b;
      float x = 0.0f, y = 0.0f;
      const bool aimed = aim_at_cell(ctx, hooks, col, row, x, y);
      click(in, x, y);
      last_col = col;
      last_row = row;
      std::printf("[qa] clickcell %d,%d%s\n", col, row, aimed ? "" : " (unaimed)");
      break;
    }
    case kQaClickBiz:
      click_business(ctx, hooks, step.text);
      break;
    case kQaClickMap: {
      const std::int32_t col = step.a < 0 ? last_col : step.a;
      const std::int32_t row = step.b < 0 ? last_row : step.b;
      float x = 0.0f, y = 0.0f;
      // The remembered cell changes only after the map gave a point, so a closed map leaves the
      // last target alone.
      if (col < 0 || row < 0 || !hooks.map_cell_to_screen || !hooks.map_cell_to_screen(col, row, x, y)) {
        std::printf("[qa] clickmap: book map not up\n");
        break;
      }
      click(in, x, y);
      last_col = col;
      last_row = row;
      std::printf("[qa] clickmap %d,%d -> %.0f,%.0f\n", col, row, static_cast<double>(x), static_cast<double>(y));
      break;
    }
    case kQaSimWorks: {
      const std::int32_t col = step.a < 0 ? last_col : step.a;
      const std::int32_t row = step.b < 0 ? last_row : step.b;
      bool done = false;
      if (col >= 0 && row >= 0 && hooks.commands != nullptr) {
        done = hooks.commands->qa_command({static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row)}).ok;
      }
      if (done) {
        std::printf("[qa] simworks %d,%d (construction site)\n", col, row);
      } else {
        std::printf("[qa] simworks: no cell\n");
      }
      break;
    }
    case kQaSimOrder:
      sim_order(ctx, hooks, step);
      break;
    case kQaDumpBlock:
      dump_block(ctx.world, step.a, step.b);
      break;
    default:
      break;
  }
  std::fflush(stdout);
  if (advance) ++next;
}

}  // namespace vyr::game
