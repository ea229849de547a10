// The "Tagged Characters" list beside the watch windows: the player's men
// who are busy with an order, each opening a watch window for him.
#include <algorithm>

#include "core/ai/person_roles.h"
#include "core/law/look.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/watch_windows.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui {

namespace {

constexpr int kListX = 400;
constexpr int kListY = 70;
// An index into the palette, whereas the text colour below is a finished colour value.
constexpr int kListFill = 240;
constexpr std::uint32_t kListText = 0xff080e14u;
// Serves only to measure the lines when no font is loaded; `draw_list` writes no text in that
// case.
constexpr int kFallbackCharWidth = 6;
constexpr int kFallbackLineHeight = 9;
// TagButtons.spr frames: the left button on and off, the right one off and on.
constexpr std::size_t kLeftOn = 0, kLeftOff = 1, kRightOff = 2, kRightOn = 3;
constexpr std::size_t kTagFrames = 4;
constexpr const char* kTitle = "Tagged Characters";
constexpr const char* kNobodyBusy = "No current orders.";

// Null when the buttons are not loaded or frame `k` is absent. The width and height below then
// count as 0, so the list can still be laid out.
const assets::Sprite* tag_frame(const AppAssets& assets, std::size_t k) {
  return assets.tag_buttons && assets.tag_buttons->size() > k ? &(*assets.tag_buttons)[k] : nullptr;
}
int tag_width(const AppAssets& assets, std::size_t k) {
  const assets::Sprite* f = tag_frame(assets, k);
  return f != nullptr ? f->w : 0;
}
int tag_height(const AppAssets& assets, std::size_t k) {
  const assets::Sprite* f = tag_frame(assets, k);
  return f != nullptr ? f->h : 0;
}
// A font whose line height is below 1 counts as the plain 9-pixel line, so
// the line under a press can always be found.
int line_height(const present::Font* font) {
  // `list_click` divides by this value, so it must never be 0.
  return font != nullptr && font->line_height >= 1 ? font->line_height : kFallbackLineHeight;
}

}  // namespace

// A list that is already open keeps its place and layout. It opens only if the player's gang has a
// lieutenant, and starts with one line a man. The position is in screen pixels: at scale 2 it is
// (800, 140).
bool WatchWindows::open_tagged_list(int s) {
  if (list_open) return true;
  if (world_.gang_lieutenants(WorldFacts::human_gang(world_), 1).empty()) return false;
  s = std::max(s, 1);
  list_open = true;
  one_line = true;
  list_x = static_cast<float>(kListX * s);
  list_y = static_cast<float>(kListY * s);
  build_tagged_rows();
  return true;
}

// Rebuilds the lines and their ids side by side; entry k of `list_ids` must always belong to line
// k, because a click is resolved by line number. The size it works out is unscaled.
void WatchWindows::build_tagged_rows() {
  list_lines.clear();
  list_ids.clear();
  const std::int32_t human = WorldFacts::human_gang(world_);
  const std::vector<core::Entity>& all = world_.entities.entities;
  const auto add = [&](std::size_t i) {
    const core::Entity& e = all[i];
    if (e.category != core::kCategoryPerson || e.alive == 0 || e.gang != human) return;
    if (world_.orders.current_order(i) == nullptr) return;
    std::string first, last;
    const std::string name = facts_.person_name(i, first, last) && !first.empty() && !last.empty()
                                 ? short_person_name(first, last)
                                 : facts_.person_label_text(i);
    const std::string status = facts_.orders_status(i);
    const std::uint32_t id = core::entity_id(i);
    if (one_line) {
      list_lines.push_back(name + " " + status);
      list_ids.push_back(id);
    } else {
      // In the two-line layout the id goes in twice, so a click on the name or on the status finds
      // the same man.
      list_lines.push_back(name);
      list_ids.push_back(id);
      list_lines.push_back(status);
      list_ids.push_back(id);
    }
  };
  // Two passes put the keepers at the top. The second pass leaves them out, or a keeper could be
  // listed twice.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].subtype == core::ai_roles::kKeeper) add(i);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (core::is_gang_person_kind(all[i].subtype) && all[i].subtype != core::ai_roles::kKeeper) add(i);
  if (list_lines.empty()) {
    list_lines.emplace_back(kNobodyBusy);
    // The 0 keeps both lists equally long and tells `list_click` that this line opens nothing.
    list_ids.push_back(0);
  }
  const present::Font* font = loaded_text_font(assets_);
  int widest = 0;
  for (const std::string& line : list_lines)
    widest = std::max(widest, font != nullptr ? font->width(line, 1)
                                              : kFallbackCharWidth * static_cast<int>(line.size()));
  // Never narrower than the two buttons together. For the height, 5 lines of 9 pixels with a
  // button 12 high give 45 + 12 + 4 = 61.
  list_w = std::max(widest + 3, tag_width(assets_, kRightOn) + tag_width(assets_, kLeftOn));
  list_h = static_cast<int>(list_lines.size()) * line_height(font) + tag_height(assets_, kLeftOn) + 4;
}

// True means that the press landed on the window and is used up, even where it hits nothing. It
// relies on the ids and the size of the last rebuild, that is, on the list as it was last laid
// out.
bool WatchWindows::list_click(const FrameContext& ctx, float px, float py) {
  if (!list_open) return false;
  const int s = std::max(ctx.ui_scale, 1);
  if (px < list_x || px >= list_x + static_cast<float>((list_w + 8) * s) || py < list_y ||
      py >= list_y + static_cast<float>((list_h + 25) * s))
    return false;
  const int title = title_bar_hit(s, static_cast<int>(list_x), static_cast<int>(list_y), px, py);
  if (title == kHitClose) {
    list_open = false;
    return true;
  }
  if (title != 0) return true;
  // Measured in unscaled pixels from below the title bar, to match `list_h` and the line height.
  const int r = static_cast<int>(py - list_y) / s - kTitleBarHeight;
  // The strip of buttons starts 2 above their height from the bottom: with a height of 61 and
  // buttons of 12 it begins at 47, just under five lines of 9.
  if (r >= list_h - tag_height(assets_, kLeftOn) - 2) {
    // The left half chooses one line a man, the right half two. With a width of 100 at scale 1, an
    // offset of 53 gives 49 and counts as left, 54 gives 50 and counts as right.
    one_line = list_w / 2 > static_cast<int>(px - list_x) / s - 4;
    build_tagged_rows();
    return true;
  }
  const int line = r / line_height(loaded_text_font(assets_));
  if (line >= 0 && static_cast<std::size_t>(line) < list_ids.size() && list_ids[static_cast<std::size_t>(line)] != 0 &&
      ctx.frame != nullptr)
    add_watch(list_ids[static_cast<std::size_t>(line)], ctx.frame->width / s, ctx.frame->height / s, s);
  return true;
}

void WatchWindows::draw_list(const FrameContext& ctx) {
  if (!list_open || ctx.frame == nullptr) return;
  present::Framebuffer& fb = *ctx.frame;
  const int s = std::max(ctx.ui_scale, 1);
  // Rebuilt for every drawing, so men whose orders have ended drop out and the window's size
  // follows before the frame is drawn.
  build_tagged_rows();
  const int x = static_cast<int>(list_x);
  const int y = static_cast<int>(list_y);
  draw_window_frame(fb, assets_, s, x, y, list_w, list_h, kTitle);
  if (assets_.palette.valid)
    fb.fill_rect(x + kBorderWidth * s, y + kTitleBarHeight * s, list_w * s, list_h * s,
                 palette_entry(assets_, kListFill));
  const present::Font* font = loaded_text_font(assets_);
  if (font != nullptr) {
    const int fh = line_height(font);
    for (std::size_t i = 0; i < list_lines.size(); ++i)
      font->draw_scaled(fb, x + 6 * s, y + (kTitleBarHeight + static_cast<int>(i) * fh) * s, list_lines[i],
                        kListText, static_cast<float>(s));
  }
  // All four frames must be there, since the two picked below are used without a null test.
  if (!assets_.tag_buttons || assets_.tag_buttons->size() < kTagFrames) return;
  const assets::Sprite& left = *tag_frame(assets_, one_line ? kLeftOn : kLeftOff);
  const assets::Sprite& right = *tag_frame(assets_, one_line ? kRightOn : kRightOff);
  const int row = y + (list_h - left.h + 19) * s;
  fb.blit_stretched(left, x + 4 * s, row, left.w * s, left.h * s);
  // Starts at half the list's width, the same split by which `list_click` tells the buttons apart.
  fb.blit_stretched(right, x + 4 * s + (list_w / 2) * s, row, right.w * s, right.h * s);
}

}  // namespace vyr::game::ui
