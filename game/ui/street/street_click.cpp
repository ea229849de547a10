// The name captions over persons, a click on one, and the plain click on
// the street: select or caption a person, name a building in the chip and
// open the business pop-up on a second click.
#include <algorithm>
#include <cstdio>

#include "app/frame_context.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/building_caption.h"
#include "game/ui/plaque_windows.h"
#include "game/ui/street/street_screen.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"
#include "present/font.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"

namespace vyr::game::ui {
namespace {

constexpr double kCaptionLife = 4.0;
constexpr double kChipLife = 4.0;
// Below this zoom captions are not drawn, and click_caption skips them because they stay
// invisible.
constexpr float kCaptionMinZoom = 0.75f;
constexpr std::uint8_t kFirstGangKind = 26;
constexpr std::uint8_t kLastGangKind = 31;
constexpr int kBuiltInScale = 2;

// The text font's glyph for a carried item; 0 none.
char item_glyph(std::uint8_t item) {
  switch (item) {
    case 1: return 25;
    case 2: return 26;
    case 3: return 24;
    case 4: return 28;
    case 9: return 27;
    case 10: return 23;
    case 11: return 29;
    default: return 0;
  }
}

// The master cell's kinds of place a gang must know to see named.
bool needs_knowing(const core::Cell& master) {
  // Either the site class or the kind is enough. click_street passes the master cell, so every
  // cell of a larger building gets the same answer.
  const std::uint8_t lc = master.site_class;
  return lc == 4 || lc == 5 || lc == 8 || lc == 12 || master.kind == 2 || master.kind == 4;
}

}  // namespace

void StreetScreen::show_person_caption(std::uint64_t index) {
  if (world == nullptr || index >= world->entities.size()) return;
  const core::Entity& e = world->entities.entities[index];
  if (e.category != core::kCategoryPerson) return;
  // The index finds the entity quickly and the tag proves it is still the same one; draw_captions
  // drops the caption once they disagree. The position is also filled in there.
  Caption c;
  c.entity = index;
  c.tag = e.tag;
  std::string first, nick, last;
  // One known part of the name is enough; "Unknown" appears only without facts, when the lookup
  // fails, or when first and last are both empty.
  if (facts != nullptr && facts->person_full_name(index, first, nick, last) && !(first.empty() && last.empty())) {
    c.name_line = first;
    c.info_line = last;
  } else {
    c.info_line = "Unknown";
  }
  const std::int32_t g = human_gang();
  // The carried item shows only on the player's own street ranks, not on a recorded boss. Testing
  // g >= 0 keeps a missing human gang from matching people whose gang is negative too.
  if (g >= 0 && e.gang == g && e.is_street_rank() &&
      !is_recorded_boss(index)) {
    if (const char glyph = item_glyph(e.carried_item); glyph != 0) {
      c.info_line += ' ';
      c.info_line += glyph;
    }
  }
  captions.push_back(std::move(c));
  // One timer serves the whole list, so adding a caption renews the time of those already shown.
  caption_timer = kCaptionLife;
}

// Returns true when the click was used up. It tests the rectangles and visible flags left by the
// last draw_captions, so a caption that has not been drawn yet cannot be hit.
bool StreetScreen::click_caption(const FrameContext& /*ctx*/, const platform::InputFrame& input, ArmedOrder& armed,
                                 Commands& commands, UiCues& cues) {
  if (fast_forward || plan_view_open() || armed.state == ArmedOrder::kRotatePivot || captions.empty() ||
      world == nullptr)
    return false;
  const float px = input.mouse_x;
  const float py = input.mouse_y;
  const Caption* hit = nullptr;
  for (const Caption& c : captions) {
    if (!c.visible) continue;
    const float x = static_cast<float>(std::max(c.x, 0));
    const float y = static_cast<float>(std::max(c.y, 0));
    // The loop runs on after a hit, so the last match wins. draw_captions sorts the list and
    // paints it in that order, which makes the last match the caption on top.
    if (px >= x && py >= y && py <= y + static_cast<float>(c.h) && px <= x + static_cast<float>(c.w)) hit = &c;
  }
  if (hit == nullptr || hit->entity >= world->entities.size()) return false;
  const std::uint64_t index = hit->entity;
  const std::uint32_t tag = hit->tag;
  const core::Entity& e = world->entities.entities[index];
  const bool gang_person = (e.subtype >= kFirstGangKind && e.subtype <= kLastGangKind) || is_recorded_boss(index);
  const std::int32_t g = human_gang();
  if (armed.person_order_armed()) {
    // The order goes to anyone outside the gang kinds, or to an unmarked gang person of another
    // gang. A click on the player's own or a marked gang person falls through and counts as a
    // plain click.
    if (!gang_person || (!tag_marked(tag) && e.gang != g)) {
      issue_armed_order(index, armed, commands, cues);
      return true;
    }
  }
  // Clicking the only marked person drops the selection, and the armed order and the box go with
  // it, since both depend on having someone selected.
  if (tag_marked(tag) && marked_selection().size() == 1) {
    clear_selection();
    armed.state = ArmedOrder::kNone;
    order_box.close();
  }
  if (on_entity_clicked) on_entity_clicked(index);
  return true;
}

void StreetScreen::activate_unit(std::uint64_t index, ArmedOrder& armed) {
  // The callback runs before the checks, so it fires for any index, also for people who are not
  // the player's own.
  if (on_entity_clicked) on_entity_clicked(index);
  if (world == nullptr || index >= world->entities.size() || !is_own_unit(index)) return;
  if (tag_marked(world->entities.entities[index].tag) && marked_selection().size() == 1) {
    clear_selection();
    armed.state = ArmedOrder::kNone;
    order_box.close();
  }
}

void StreetScreen::click_street(const FrameContext& ctx, const platform::InputFrame& input, ArmedOrder& armed,
                                ChipState& chip, bool qa_script, bool double_click) {
  if (fast_forward || world == nullptr) return;
  const float px = input.mouse_x;
  const float py = input.mouse_y;
  // A selection band starts with every click that gets this far, whatever is hit below.
  start_band(px, py);
  const bool in_chip = chip.shown && px >= static_cast<float>(chip.x) && px < static_cast<float>(chip.x + chip.w) &&
                       py >= static_cast<float>(chip.y) && py < static_cast<float>(chip.y + chip.h);
  // A click inside the chip skips the person test, so someone standing behind it cannot take the
  // second click meant for the building.
  if (!plan_view_open() && !in_chip) {
    const std::int64_t hit = pick_entity(ctx, px, py, -1);
    if (hit >= 0) {
      const std::uint64_t person = static_cast<std::uint64_t>(hit);
      clear_captions();
      // An own unit is selected before activate_unit runs on a double click, so activate_unit sees
      // the new marks when it tests for a sole selection.
      if (is_own_unit(person)) select_unit_at(ctx, person, px, py, input.ctrl);
      if (double_click) {
        activate_unit(person, armed);
      } else {
        show_person_caption(person);
      }
      return;
    }
  }
  PopupCell* site = ctx.popup_cell;
  const core::CellMap* map = world->city_map();
  int c = -1;
  int r = -1;
  if (in_chip) {
    // The chip stands for the cell it names, so clicking it is the same as clicking that cell
    // again.
    c = chip.cell_x;
    r = chip.cell_y;
  } else if (renderer != nullptr) {
    const PickResult p = renderer->pick_cell(px, py, {ctx.frame->width, ctx.frame->height}, *ctx.camera);
    if (p.found) {
      c = p.c;
      r = p.r;
    }
  }
  // Nothing picked leaves c at -1. A click off the map both invalidates the pop-up cell and hides
  // the chip.
  if (c < 0 || map == nullptr || map->cell_at(c, r) == nullptr) {
    if (site != nullptr) site->valid = false;
    chip.shown = false;
    return;
  }
  const std::vector<data::BusinessType>* types =
      assets != nullptr && assets->economics ? &*assets->economics : nullptr;
  if (types == nullptr) return;
  const std::optional<BuildingCaption> caption = building_caption(map, types, c, r, world->economic_model.get());
  const core::Cell& cell = *map->cell_at(c, r);
  const core::Cell* anchor = map->anchor_of(cell);
  // A building can cover several cells; its facts are read from the anchor, or from the clicked
  // cell when it has no anchor.
  const core::Cell& master = anchor != nullptr ? *anchor : cell;
  // First stage: a cell the chip does not already name gets a new chip and the function returns. A
  // second click on the same cell while the chip shows goes on to the pop-up.
  if (!chip.shown || chip.cell_x != c || chip.cell_y != r) {
    if (!caption) {
      chip.shown = false;
      return;
    }
    std::string text = !caption->title.empty() ? caption->title : caption->description;
    const bool known = facts != nullptr && facts->player_knows_place(&master);
    if (text.empty() || (needs_knowing(master) && !known)) text = "Unknown";
    // assets cannot be null here, because types came out of it and was tested above.
    const present::Font* font = assets->tooltip_font && assets->tooltip_font->valid ? &*assets->tooltip_font
                                                                                    : loaded_text_font(*assets);
    if (font != nullptr) {
      chip.w = font->width(text, 1) + 12;
      chip.h = font->line_height + 10;
    } else {
      // Width for the built-in font: 12 a character less 2, plus 12 of margin, so "Bar" gives 36 -
      // 2 + 12 = 46.
      chip.w = 12 * static_cast<int>(text.size()) - 2 + 12;
      chip.h = 26;
    }
    // Centred on the pointer and 5 pixels above it. In a frame 640 wide, a chip of 100 at pointer
    // x 620 moves from 570 to 540. The inner max keeps the upper limit from falling below 0, which
    // std::clamp does not allow.
    chip.x = std::clamp(static_cast<int>(px) - chip.w / 2, 0, std::max(0, ctx.frame->width - chip.w));
    chip.y = std::clamp(static_cast<int>(py) - chip.h - 5, 0, std::max(0, ctx.frame->height - chip.h));
    chip.cell_x = c;
    chip.cell_y = r;
    chip.timer = kChipLife;
    chip.text = std::move(text);
    chip.shown = true;
    return;
  }
  if (caption) {
    if (qa_script)
      std::printf("[qa] inspect %d,%d -> master %u,%u type %u mask %u\n", c, r, static_cast<unsigned>(master.x),
                  static_cast<unsigned>(master.y), static_cast<unsigned>(master.kind),
                  static_cast<unsigned>(master.known_mask));
    if (site != nullptr) {
      // The cell is filled in completely before on_site_open runs, so the callback can read it at
      // once.
      site->valid = true;
      site->col = c;
      site->row = r;
      site->caption = *caption;
      site->place = world->describe_place(c, r, false);
      if (on_site_open) on_site_open();
    }
  } else if (site != nullptr) {
    site->valid = false;
  }
  // The chip goes whether or not a pop-up opened, so the next click on this cell starts again with
  // the chip.
  chip.shown = false;
}

void StreetScreen::draw_captions(const FrameContext& ctx) {
  if (world == nullptr) return;
  present::Framebuffer& fb = *ctx.frame;
  const Camera& cam = *ctx.camera;
  const int s = std::max(1, ctx.ui_scale);
  // Must come before the loops below, which index the entities without checking. It removes
  // captions whose index is past the end, whose slot now carries another tag, or whose entity is
  // no longer a person.
  std::erase_if(captions, [&](const Caption& c) {
    return c.entity >= world->entities.size() || world->entities.entities[c.entity].tag != c.tag ||
           world->entities.entities[c.entity].category != core::kCategoryPerson;
  });
  const present::Font* font = assets != nullptr ? loaded_text_font(*assets) : nullptr;
  const int line = font != nullptr ? static_cast<int>(static_cast<float>(font->line_height) * s + 0.5f) : 8 * s;
  auto width_of = [&](const std::string& t) {
    return font != nullptr ? font->width(t, s) : 6 * s * static_cast<int>(t.size());
  };
  for (Caption& c : captions) {
    const core::Entity& e = world->entities.entities[c.entity];
    const ScreenPoint w = iso_subcell_origin(e.x, e.y, e.sub_x, e.sub_y);
    const ScreenPoint p = cam.to_screen(w.x, w.y, static_cast<float>(fb.width), static_cast<float>(fb.height));
    c.w = std::max(width_of(c.name_line), width_of(c.info_line)) + 6;
    c.h = 6 * s + 2 * line;
    c.x = static_cast<int>(p.x) - c.w / 2;
    // The gap above the person grows with the zoom: 40 pixels at 1.0 and 60 at 1.5. The caption's
    // own size follows the interface scale instead.
    c.y = static_cast<int>(p.y) - static_cast<int>(cam.zoom * 40.0f) - c.h;
    // Every caption starts hidden and is shown only when it is really painted, so the early return
    // below also makes all of them unclickable.
    c.visible = false;
  }
  if (font == nullptr || assets == nullptr || !assets->palette.valid || cam.zoom < kCaptionMinZoom) return;
  // Captions lower on the screen are painted later and cover those above. The stable sort keeps
  // equal heights in their old order, so overlapping captions do not swap from frame to frame.
  std::stable_sort(captions.begin(), captions.end(), [](const Caption& a, const Caption& b) { return a.y < b.y; });
  for (Caption& c : captions) {
    if (c.x > fb.width || c.y > fb.height || c.x + c.w < 0 || c.y + c.h < 0) continue;
    c.visible = true;
    fb.blend_rect(c.x, c.y, c.w, c.h, palette_entry(*assets, 253), 235);
    fb.frame_rect(c.x, c.y, c.w, c.h, 1, palette_entry(*assets, 213));
    const int wn = width_of(c.name_line);
    const int wi = width_of(c.info_line);
    // The wider line starts 3 pixels in and the other is centred. Widths 40 and 100 give a caption
    // of 106, and the shorter line starts at (106 - 40 - 6) / 2 + 3 = 33.
    const int nx = wn >= wi ? c.x + 3 : c.x + (c.w - wn - 6) / 2 + 3;
    const int ix = wi > wn ? c.x + 3 : c.x + (c.w - wi - 6) / 2 + 3;
    const std::uint32_t ink = palette_entry(*assets, 134);
    font->draw(fb, nx, c.y + 3, c.name_line, ink, s);
    font->draw(fb, ix, c.y + line + 3, c.info_line, ink, s);
  }
}

}  // namespace vyr::game::ui
