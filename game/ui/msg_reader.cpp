/*
 * Keeps the messages posted to the player and runs the window that shows them one at a time by
 * category. post appends to entries, so index order is age order; current is an index into that
 * list and must be mended whenever an entry goes. A press arrives through click and its release
 * through pointer, which runs the bottom buttons' actions. draw first settles the message, body
 * height and position and rebuilds the widgets last, so later hit tests match what was drawn.
 * blink advances the millisecond clock behind the alert icons.
 */
#include "game/ui/msg_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <utility>

#include "app/app_config.h"
#include "core/news/news.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/input/input_actions.h"
#include "game/ui/msg_text.h"
#include "game/ui/ui_cues.h"
#include "game/ui/window_frame.h"
#include "platform/input/input_frame.h"
#include "present/font.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"

namespace vyr::game::ui {
namespace {

constexpr int kClickCue = 0;
constexpr int kMessageCue = 2;
constexpr int kSlowestSpeed = 0;

constexpr int kTabsX = 4;
constexpr int kTogglesX = 100;
constexpr int kStripY = 21;
constexpr int kBodyY = 45;
// The counter fills the space between the two button groups: 96 + 96 = 192, where the right part
// begins.
constexpr int kCounterX = 96;  // the counter's box, from the client's left
constexpr int kCounterW = 96;
constexpr int kRightPartX = 192;

constexpr std::uint32_t kTitleStandIn = 0xffc8e1ebu;
// Without a palette the body is the frame's client fill, its text the frame's title colour.
constexpr std::uint32_t kBodyStandIn = kFrameClientFill;
constexpr std::uint32_t kTextStandIn = kFrameTitleColour;
constexpr int kTitlePaletteEntry = 3;
constexpr int kBodyPaletteEntry = 251;
constexpr int kCounterPaletteEntry = 102;

// The six bottom buttons in order: id, offset in the row, pressed and
// disabled frames of the button art.
struct BottomButton {
  int id;
  int offset;
  int pressed_frame;
  int disabled_frame;
};
constexpr std::array<BottomButton, 6> kBottomButtons = {{
    {MsgReader::kOldest, 0, 4, 10},
    {MsgReader::kPrevious, 24, 5, 11},
    {MsgReader::kNext, 48, 6, 12},
    {MsgReader::kNewest, 72, 7, 13},
    {MsgReader::kJump, 192, 2, 8},
    {MsgReader::kDelete, 216, 3, 9},
}};

constexpr std::array<const char*, MsgReader::kCategories> kTitles = {"Combat Messages", "Ostrevane and Police",
                                                                      "Failed Orders", "Waiting/Priority"};


// A pointer or window coordinate as a whole pixel, safe to convert.
int whole(float v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(static_cast<double>(v), -1e9, 1e9));
}

// Null when the art has fewer frames than asked for, so callers may index any frame below that
// count without a further check.
const assets::SpriteBank* bank_with(const std::optional<assets::SpriteBank>& bank, std::size_t frames) {
  return bank && bank->size() >= frames ? &*bank : nullptr;
}

// A frame placed at (x, y) by its own anchor offsets, stretched by s.
void put(present::Framebuffer& fb, const assets::SpriteBank& bank, int frame, int x, int y, int s) {
  const assets::Sprite& sprite = bank[static_cast<std::size_t>(frame)];
  if (sprite.w <= 0 || sprite.h <= 0) return;
  fb.blit_stretched(sprite, x + s * sprite.x, y + s * sprite.y, sprite.w * s, sprite.h * s);
}

}  // namespace

MsgReader::MsgReader(const AppRefs& refs, UiCues& cues) : refs_(refs), cues_(cues) {}

// Returns to an empty, closed reader. Ids start again at 1, and the negative x makes the next draw
// give the window its first place. The widgets, the scale and the remembered camera are left
// alone, as layout renews them.
void MsgReader::reset() {
  entries.clear();
  next_id = 1;
  unread = {};
  alerts_off = {};
  quiet = false;
  now = 0.0;
  blink_until = {};
  next_flip = 0.0;
  blink_phase = false;
  open = false;
  x = -1.0f;
  y = -1.0f;
  dragging = false;
  drag_dx = 0.0f;
  drag_dy = 0.0f;
  current = -1;
  category = 0;
  body_height = kInitialBodyHeight;
  pressed = 0;
  held = false;
  pointer_x = 0.0f;
  pointer_y = 0.0f;
  strip_latch = 0;
  captured = false;
}

int MsgReader::category_of(std::uint8_t kind) {
  // The reader files kinds the inbox keeps no list for with the last group.
  const int group = core::TelegramInbox::group_of(kind);
  return group < 0 ? 3 : group;
}

const char* MsgReader::category_title(int cat) {
  return cat >= 0 && cat < kCategories ? kTitles[static_cast<std::size_t>(cat)] : "";
}

// Entries are in posting order, so the first match is the category's oldest and last_of finds its
// newest; -1 means the category is empty.
int MsgReader::first_of(int cat) const {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (category_of(entries[i].kind) == cat) return static_cast<int>(i);
  return -1;
}

int MsgReader::last_of(int cat) const {
  for (std::size_t i = entries.size(); i-- > 0;)
    if (category_of(entries[i].kind) == cat) return static_cast<int>(i);
  return -1;
}

int MsgReader::newest_placed(int cat) const {
  for (std::size_t i = entries.size(); i-- > 0;)
    if (category_of(entries[i].kind) == cat && entries[i].has_place()) return static_cast<int>(i);
  return -1;
}

const MsgReader::Entry* MsgReader::current_entry() const {
  if (current < 0 || static_cast<std::size_t>(current) >= entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(current)];
}

// Adds a message and raises its alert. The category's oldest entry is dropped before the new one
// goes in, so each category has its own limit and a flood in one cannot push out another's
// messages.
void MsgReader::post(std::uint8_t kind, std::string text, std::string body, int column, int row, bool no_cue,
                     int world_id) {
  const int c = category_of(kind);
  const auto held = std::count_if(entries.begin(), entries.end(),
                                  [c](const Entry& e) { return category_of(e.kind) == c; });
  if (held >= kPerCategory) {
    const int oldest = first_of(c);
    // The command needs the entry's world id, so it is sent before the entry is removed. Entries
    // with world id 0 have no counterpart to delete.
    if (entries[static_cast<std::size_t>(oldest)].world_id != 0 && refs_.commands != nullptr)
      refs_.commands->delete_message(entries[static_cast<std::size_t>(oldest)].world_id);
    remove_at(oldest);
  }
  Entry e;
  e.id = next_id++;
  e.kind = kind;
  e.text = std::move(text);
  e.body = std::move(body);
  e.column = column;
  e.row = row;
  e.week = refs_.world != nullptr ? static_cast<int>(refs_.world->week) : 0;
  e.world_id = world_id;
  entries.push_back(std::move(e));

  // The unread mark and the blinking are set even for a silenced category; quiet and alerts_off
  // hold back only the sound and the slowdown below.
  unread[static_cast<std::size_t>(c)] = true;
  blink_until[static_cast<std::size_t>(c)] = now + kBlinkMs;
  if (quiet || alerts_off[static_cast<std::size_t>(c)]) return;
  if (!no_cue) cues_.play_cue(kMessageCue);
  const bool autoplay = refs_.config != nullptr && refs_.config->autoplay != 0;
  // A new message drops the game to its slowest speed, but not under autoplay, which would
  // otherwise be slowed by each alert.
  if (!autoplay && refs_.commands != nullptr) refs_.commands->set_speed({kSlowestSpeed});
}

// Removes an entry while keeping the shown message. With current = 5, removing index 2 makes it 4,
// the same entry as before; removing index 5 itself falls back to the category's oldest, or -1
// when none is left.
void MsgReader::remove_at(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
  entries.erase(entries.begin() + index);
  if (index < current) {
    --current;
  } else if (index == current) {
    current = first_of(category);
  }
}

// Opens on the newest message. An empty category still opens, with current at -1, and its unread
// mark is left as it was.
void MsgReader::open_at(int cat) {
  if (cat < 0 || cat >= kCategories) return;
  category = cat;
  open = true;
  current = last_of(cat);
  if (current >= 0) unread[static_cast<std::size_t>(cat)] = false;
}

// The shown message's place within its category, counted from 1, or 0 when nothing is shown or
// current belongs to another category. With entries of categories 0, 1, 0, 0 and current at index
// 2, category 0 gives 2.
int MsgReader::position() const {
  const Entry* e = current_entry();
  if (e == nullptr || category_of(e->kind) != category) return 0;
  int a = 0;
  for (int i = 0; i <= current; ++i) a += category_of(entries[static_cast<std::size_t>(i)].kind) == category ? 1 : 0;
  return a;
}

int MsgReader::category_count() const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [this](const Entry& e) { return category_of(e.kind) == category; }));
}

int MsgReader::button_state(int id) const {
  // Pressed wins over disabled, so callers that want to know whether a button still applies must
  // clear pressed first, as pointer does.
  if (pressed == id) return kPressed;
  const int a = position();
  const int n = category_count();
  bool disabled = false;
  switch (id) {
    case kOldest:
    case kPrevious:
      // Covers both no message (0) and the oldest one (1); there is nothing further back in either
      // case.
      disabled = a < 2;
      break;
    case kNext:
    case kNewest:
      disabled = !(a > 0 && a < n);
      break;
    case kJump:
      // The order matters: a nonzero position guarantees that current_entry() is not null, so it
      // may be followed only after that test.
      disabled = a == 0 || !current_entry()->has_place();
      break;
    case kDelete:
      disabled = a == 0;
      break;
    default:
      break;
  }
  return disabled ? kDisabled : kNormal;
}

// Directions -2 and 2 go to the category's ends, -1 and 1 to its nearest neighbour, skipping
// entries of other categories. When there is no such entry, current stays as it is.
void MsgReader::step(int direction) {
  if (entries.empty()) return;
  const int n = static_cast<int>(entries.size());
  int found = -1;
  if (direction == -2) {
    found = first_of(category);
  } else if (direction == 2) {
    found = last_of(category);
  } else {
    for (int i = current + direction; i >= 0 && i < n; i += direction) {
      if (category_of(entries[static_cast<std::size_t>(i)].kind) == category) {
        found = i;
        break;
      }
    }
  }
  if (found >= 0) current = found;
}

// Deletes the shown message and moves on to the next newer one of the category, then to the next
// older one, then to none. It differs from remove_at, which would go back to the oldest.
void MsgReader::delete_current() {
  const Entry* e = current_entry();
  if (e == nullptr) return;
  if (e->world_id != 0 && refs_.commands != nullptr) refs_.commands->delete_message(e->world_id);
  const int at = current;
  int next = -1;
  for (int i = at + 1; i < static_cast<int>(entries.size()); ++i) {
    if (category_of(entries[static_cast<std::size_t>(i)].kind) == category) {
      // Erasing shifts later entries down by one: deleting index 2 with the next match at 5 leaves
      // that message at 4. Matches before the deleted entry keep their index.
      next = i - 1;  // its index once the entry is gone
      break;
    }
  }
  if (next < 0) {
    for (int i = at - 1; i >= 0; --i) {
      if (category_of(entries[static_cast<std::size_t>(i)].kind) == category) {
        next = i;
        break;
      }
    }
  }
  // This invalidates e, so everything needed from the entry has been read above.
  entries.erase(entries.begin() + at);
  current = next;
}

void MsgReader::centre_on(const Entry& e, Camera& camera) const {
  const ScreenPoint p = iso_cell_origin(e.column, e.row);
  camera.x = p.x;
  camera.y = p.y;
}

void MsgReader::run_action(int id) {
  switch (id) {
    case kOldest:
      step(-2);
      break;
    case kPrevious:
      step(-1);
      break;
    case kNext:
      step(1);
      break;
    case kNewest:
      step(2);
      break;
    case kJump:
      if (const Entry* e = current_entry(); e != nullptr && e->has_place() && camera_ != nullptr)
        centre_on(*e, *camera_);
      break;
    case kDelete:
      delete_current();
      break;
    default:
      break;
  }
}

void MsgReader::layout(const FrameContext& ctx) {
  scale_ = std::max(1, ctx.ui_scale);
  // Kept because button actions run later without a frame context; a context without a camera
  // leaves the earlier one in place.
  if (ctx.camera != nullptr) camera_ = ctx.camera;
  const int s = scale_;
  const int side = kButtonSize * s;
  widgets_.clear();
  for (int k = 0; k < kCategories; ++k) {
    // Rectangles are relative to the window's corner; the hit tests add x and y, so dragging needs
    // no new layout. A tab's click switches its category's alerts on or off and does not open the
    // category.
    widgets_.add(kTab + k, {(kTabsX + kButtonSize * k) * s, kStripY * s, side, side}, [this, k] {
      alerts_off[static_cast<std::size_t>(k)] = !alerts_off[static_cast<std::size_t>(k)];
      cues_.play_cue(kClickCue);
    });
  }
  for (int j = 0; j < kOptionToggles; ++j) {
    widgets_.add(kToggle + j, {(kTogglesX + kButtonSize * j) * s, kStripY * s, side, side}, [this, j] {
      // The flag is changed by a command, not here; the strip's lit state is read back from the
      // world.
      if (refs_.commands != nullptr) refs_.commands->toggle_option_flag({static_cast<std::uint32_t>(j)});
      cues_.play_cue(kClickCue);
    });
  }
  // The bottom row hangs below the body, so these rectangles are right only for the current
  // body_height.
  const int row = (body_height + kBodyY) * s;
  for (const BottomButton& b : kBottomButtons) {
    const int id = b.id;
    widgets_.add(id, {(kTabsX + b.offset) * s, row, side, side}, [this, id] { run_action(id); });
  }
}

bool MsgReader::inside(float px, float py) const {
  const int s = scale_;
  return rect_contains(px, py, whole(x), whole(y), kOuterWidth * s, outer_height() * s);
}

// Returns true when the window takes the click, which includes clicks on bare areas and disabled
// buttons; otherwise they would fall through to whatever lies beneath.
bool MsgReader::click(const FrameContext& ctx, float px, float py) {
  scale_ = std::max(1, ctx.ui_scale);
  if (ctx.camera != nullptr) camera_ = ctx.camera;
  if (!open || !inside(px, py)) return false;
  const int s = scale_;
  const int region = title_bar_hit(s, whole(x), whole(y), px, py);
  if (region == kHitClose) {
    open = false;
    cues_.play_cue(kClickCue);
    return true;
  }
  if (region == kHitTitle) {
    dragging = true;
    captured = true;
    // The grab point within the window is kept, so the window does not jump to the pointer when
    // the drag starts.
    drag_dx = px - x;
    drag_dy = py - y;
    return true;
  }
  Widget* w = widgets_.hit(px, py, whole(x), whole(y));
  if (w == nullptr) return true;
  // Widgets with ids below kOldest act at once on the press; the bottom buttons only arm here and
  // act on release.
  if (w->id < kOldest) {
    if (w->on_click) w->on_click();
    return true;
  }
  if (button_state(w->id) != kDisabled) {
    pressed = w->id;
    captured = true;
    cues_.play_cue(kClickCue);
  }
  return true;
}

// Takes the mouse button's state and position, finishing an armed button press and moving a
// dragged window. A drag may leave the frame here; draw brings the window back inside.
void MsgReader::pointer(bool is_held, float px, float py) {
  held = is_held;
  pointer_x = px;
  pointer_y = py;
  if (!is_held) {
    captured = false;
    if (pressed != 0) {
      const int id = pressed;
      // Cleared before the state is asked, because button_state would report the armed button as
      // pressed and hide that it is disabled. That can happen while the button is held, for
      // example when a post removes entries.
      pressed = 0;
      if (open) {
        const Widget* w = widgets_.hit(px, py, whole(x), whole(y));
        // The release must land on the same button; sliding off it cancels the press.
        if (w != nullptr && w->id == id && button_state(id) != kDisabled) run_action(id);
      }
    }
  }
  if (dragging) {
    if (is_held) {
      y = py - drag_dy;
      // Only x is snapped, through floor4; y follows the pointer freely.
      x = static_cast<float>(floor4(whole(px - drag_dx)));
    } else {
      dragging = false;
    }
  }
}

// Gives -1 outside the window, 11 on the title bar, 8 on the close box or a widget and 10
// elsewhere inside.
int MsgReader::hover(const FrameContext& ctx, float px, float py) {
  scale_ = std::max(1, ctx.ui_scale);
  if (!open || !inside(px, py)) return -1;
  const int region = title_bar_hit(scale_, whole(x), whole(y), px, py);
  if (region == kHitTitle) return 11;
  if (region == kHitClose) return 8;
  bool any = false;
  const int ox = whole(x);
  const int oy = whole(y);
  // The loop runs to the end even after a match, because it also renews the hot flag of each
  // widget.
  for (Widget& w : widgets_.widgets()) {
    w.hot = rect_contains(px, py, w.rect.x + ox, w.rect.y + oy, w.rect.w, w.rect.h) &&
            (!w.hit_mask || w.hit_mask(whole(px) - ox, whole(py) - oy));
    any = any || w.hot;
  }
  return any ? 8 : 10;
}

void MsgReader::jump_key(const InputActions& actions, const platform::InputFrame& input, Camera& camera) {
  for (const ActionEntry& a : actions.entries()) {
    // Entries already consumed or not meant for the street screen are skipped.
    if (a.consumed != 0 || (a.screens & kScreenStreet) == 0) continue;
    if (a.action < kFirstCategoryAction || a.action >= kFirstCategoryAction + kCategories) continue;
    const int k = a.action - kFirstCategoryAction;
    // With ctrl the camera goes to the category's newest message that has a place, and the window
    // stays as it is; without it the window opens on that category.
    if (input.ctrl) {
      const int i = newest_placed(k);
      if (i >= 0) centre_on(entries[static_cast<std::size_t>(i)], camera);
    } else {
      open_at(k);
    }
  }
}

// Centres the camera while the secondary button is held over a strip button, and returns true only
// if it did. The ids from kOldest on stand for the categories from 0 here.
bool MsgReader::jump_button(int id, bool secondary_held, bool blocked, Camera& camera) {
  if (!secondary_held || blocked) {
    strip_latch = 0;
    return false;
  }
  if (strip_latch != 0) return false;
  // One hold gives at most one jump: the first nonzero id takes the latch, even one that cannot
  // jump, and it is freed when the button is let go or the call is blocked.
  strip_latch = id;
  if (id < kOldest || id > kNewest) return false;
  const int i = newest_placed(id - kOldest);
  if (i < 0) return false;
  centre_on(entries[static_cast<std::size_t>(i)], camera);
  return true;
}

void MsgReader::blink(double dt) {
  // dt is in seconds and now in milliseconds: a dt of 0.5 adds 500.
  now += dt * 1000.0;
  if (next_flip < now) {
    blink_phase = !blink_phase;
    // Counted from now and not from the missed flip time, so a long frame gives one flip and no
    // burst of them afterwards.
    next_flip = now + kFlipMs;
  }
}

int MsgReader::strip_icon(int k) const {
  if (k >= 0 && k < kCategories) {
    const auto i = static_cast<std::size_t>(k);
    // Blinking comes before the off icon, so a silenced category with a new message alternates
    // between the two; one with alerts on alternates with -1, no icon.
    if (now < blink_until[i] && blink_phase) return kStripBlinkIcon + k;
    if (alerts_off[i]) return kStripOffIcon + k;
    return -1;
  }
  if (k == kCategories) return quiet ? kStripQuietIcon : kStripAlertsIcon;
  return -1;
}

void MsgReader::draw_tab_strip(present::Framebuffer& fb, int s) const {
  const assets::SpriteBank* icons = refs_.assets != nullptr ? bank_with(refs_.assets->window_icons, kIconFrames) : nullptr;
  if (icons == nullptr) return;
  const int ox = whole(x);
  const int oy = whole(y);
  tile_sprite_strip(fb, (*icons)[kStripBackFrame], ox + kTabsX * s, oy + kStripY * s, s,
                    ox + kTabsX * s + kClientWidth * s);
  for (int k = 0; k < kCategories; ++k) {
    const int tx = ox + (kTabsX + kButtonSize * k) * s;
    const int ty = oy + kStripY * s;
    const bool pointed = held && rect_contains(pointer_x, pointer_y, tx, ty, kButtonSize * s, kButtonSize * s);
    // A tab is lit while its alerts are on, and also while the mouse button is held over it.
    if (!alerts_off[static_cast<std::size_t>(k)] || pointed) put(fb, *icons, kLitTabFrame + k, tx, ty, s);
  }
  if (refs_.world == nullptr) return;
  for (int j = 0; j < kOptionToggles; ++j) {
    // The option toggles work the other way round from the tabs: they light up when their mute
    // flag is set.
    if (refs_.world->inbox.mute[j] == 0) continue;
    put(fb, *icons, kLitToggleFrame + j, ox + (kTogglesX + kButtonSize * j) * s, oy + kStripY * s, s);
  }
}

// Expects refs_.assets to be set, which draw has checked, and one entry in colours for each line.
void MsgReader::draw_body(present::Framebuffer& fb, int s, const std::vector<std::string>& lines,
                          const std::vector<int>& colours) const {
  const AppAssets& assets = *refs_.assets;
  const int ox = whole(x);
  const int oy = whole(y);
  fb.fill_rect(ox + kTabsX * s, oy + kBodyY * s, kClientWidth * s, body_height * s,
               palette_or(assets, kBodyPaletteEntry, kBodyStandIn));
  const present::Font* font = loaded_text_font(assets);
  if (font == nullptr) return;
  const bool palette = assets.palette.valid;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int c = colours[i];
    std::uint32_t colour = kTextStandIn;
    // Negative colour numbers use entry 0 and larger ones wrap into the palette's 256 entries, so
    // 300 picks 44.
    if (palette) colour = assets.palette.colours[static_cast<std::size_t>(c >= 0 ? (c & 255) : 0)];
    draw_markup_line(fb, *font, ox + kTabsX * s, oy + kBodyY * s + static_cast<int>(i) * font->line_height * s,
                     lines[i], colour, static_cast<float>(s));
  }
}

void MsgReader::draw_bottom_row(present::Framebuffer& fb, int s) const {
  const AppAssets& assets = *refs_.assets;
  const int left = whole(x) + kTabsX * s;
  const int row = whole(y) + (body_height + kBodyY) * s;
  if (assets.palette.valid)
    fb.fill_rect(left + kCounterX * s, row, kCounterW * s, kButtonSize * s, palette_entry(assets, kCounterPaletteEntry));
  if (const present::Font* font = loaded_text_font(assets)) {
    char counter[32];
    std::snprintf(counter, sizeof counter, "%d / %d", position(), category_count());
    const int w = font->width_scaled(counter, static_cast<float>(s));
    // Centred in its box: at scale 1 a text 30 pixels wide starts (96 - 30) / 2 = 33 pixels in.
    font->draw_scaled(fb, left + kCounterX * s + (kCounterW * s - w) / 2,
                      row + (kButtonSize * s - font->line_height * s) / 2, counter,
                      palette_or(assets, kTitlePaletteEntry, kTitleStandIn), static_cast<float>(s));
  }
  const assets::SpriteBank* art = bank_with(assets.message_buttons, kButtonFrames);
  if (art == nullptr) return;
  // Frames 1 and 0 are the two halves of the row and go first; a button in its normal state adds
  // nothing on top of them.
  put(fb, *art, 1, left, row, s);
  put(fb, *art, 0, left + kRightPartX * s, row, s);
  for (const BottomButton& b : kBottomButtons) {
    const int state = button_state(b.id);
    if (state == kPressed) put(fb, *art, b.pressed_frame, left + b.offset * s, row, s);
    if (state == kDisabled) put(fb, *art, b.disabled_frame, left + b.offset * s, row, s);
  }
}

void MsgReader::draw(const FrameContext& ctx) {
  if (!open || ctx.frame == nullptr || refs_.assets == nullptr) return;
  present::Framebuffer& fb = *ctx.frame;
  const AppAssets& assets = *refs_.assets;
  const int s = std::max(1, ctx.ui_scale);
  scale_ = s;

  // current can be unset or left over from another category, so it is mended before anything below
  // relies on it.
  if (const Entry* e = current_entry(); e == nullptr || category_of(e->kind) != category) current = first_of(category);
  std::vector<std::string> lines;
  std::vector<int> colours;
  if (current >= 0) {
    Entry& e = entries[static_cast<std::size_t>(current)];
    e.read = true;
    // Being drawn is what counts as being read, so the category's mark goes out as soon as its
    // message is on show.
    unread[static_cast<std::size_t>(category_of(e.kind))] = false;
    if (const present::Font* font = loaded_text_font(assets)) {
      lines = body_lines(font, e.body, kClientWidth * s, static_cast<float>(s), &colours);
      // Leaves one spare line under the text: 9 lines of height 15 need 150. The height is
      // unscaled, while the wrap above works in scaled pixels.
      const int fit = (static_cast<int>(lines.size()) + 1) * font->line_height;
      // It grows to fit at once and shrinks to fit only while above its start.
      if (body_height < fit || (fit < body_height && body_height > kInitialBodyHeight)) body_height = fit;
    }
  }

  if (x < 0.0f) {
    x = static_cast<float>(fb.width - kFirstLeftInset * s);
    y = static_cast<float>(kFirstTop);
  }
  // The inner max keeps the upper bound from going below 0 in a frame smaller than the window;
  // std::clamp is undefined when its bounds cross.
  x = std::clamp(x, 0.0f, static_cast<float>(std::max(0, fb.width - kOuterWidth * s)));
  y = std::clamp(y, 0.0f, static_cast<float>(std::max(0, fb.height - outer_height() * s)));

  const int ox = whole(x);
  const int oy = whole(y);
  draw_window_frame(fb, assets, s, ox, oy, kClientWidth, body_height + 48, {});
  if (const Entry* e = current_entry())
    draw_window_title(fb, assets, s, ox, oy, kClientWidth, category_title(category_of(e->kind)),
                      palette_or(assets, kTitlePaletteEntry, kTitleStandIn));
  draw_tab_strip(fb, s);
  draw_body(fb, s, lines, colours);
  draw_bottom_row(fb, s);
  // Last, so that the widgets follow the scale and body height just drawn; an earlier layout would
  // leave the bottom buttons at the previous message's height.
  layout(ctx);
}

}  // namespace vyr::game::ui
