// What a watch window shows below its button strip: the caption line with
// the person's task status, the street or map view round the unit it
// follows, and the skill box.
#include <algorithm>

#include "core/ai/person_roles.h"
#include "core/law/look.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/watch_windows.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "present/map/map_view.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"

namespace vyr::game::ui {

namespace {

constexpr std::uint32_t kStreetViewBackground = 0xff080a0cu;
constexpr std::uint32_t kMapViewBackground = 0xff000000u;
// The caption and skill box colours are palette indices that palette_entry turns into pixels, so
// neither is drawn without a valid palette.
constexpr int kCaptionFill = 251;
constexpr int kCaptionText = 136;
constexpr int kSkillFill = 3;
constexpr int kSkillOutline = 168;
constexpr int kSkillText = 0;
constexpr int kMapCell = 20;
// The followed person's marker switches between these two as the window's blink flag flips.
constexpr std::uint8_t kMarkerBlinkOn = 182;
constexpr std::uint8_t kMarkerBlinkOff = 177;
constexpr char kFullBar = static_cast<char>(142);
constexpr char kHalfBar = static_cast<char>(141);
// Bar lengths in half glyphs for the values 0 to 15. The shortest is one half and the longest five
// full glyphs, the width draw_skills reserves for the value column.
constexpr std::array<int, 16> kBarTable = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};

// A label and the index of its value in the entity's stats.
struct Skill {
  const char* label;
  std::size_t stat;
};
// Intelligence first (the alertness byte), then the ten skill bytes.
constexpr std::array<Skill, 10> kSkills = {{{"Organization", core::kSkillOrganization},
                                            {"Business", core::kSkillBusiness},
                                            {"Firearms", core::kSkillFirearms},
                                            {"Fists", core::kSkillFists},
                                            {"Knives", core::kSkillKnives},
                                            {"Arson", core::kSkillArson},
                                            {"Explosives", core::kSkillExplosives},
                                            {"Intimidation", core::kSkillIntimidation},
                                            {"Driving", core::kSkillDriving},
                                            {"Stealth", core::kSkillStealth}}};

// Values outside 0 to 15 are clamped to keep the table index valid. Value 7 looks up 5, which
// gives two full glyphs and one half.
std::string bar_of(int value) {
  const int d = kBarTable[static_cast<std::size_t>(std::clamp(value, 0, 15))];
  std::string bar(static_cast<std::size_t>(d / 2), kFullBar);
  if (d % 2 != 0) bar += kHalfBar;
  return bar;
}

// Null when the font is missing or not valid; the caption and the skill box are then left out.
const present::Font* tooltip_font(const AppAssets& assets) {
  return assets.tooltip_font && assets.tooltip_font->valid ? &*assets.tooltip_font : nullptr;
}

// Copies the picture to (x, y), cut at the right and bottom limits and at
// the frame.
void blit_cut(present::Framebuffer& fb, const present::Framebuffer& src, int x, int y, int right, int bottom) {
  // A negative x skips the picture's first columns: with x = -3 the copy starts at source column 3
  // and frame column 0.
  const int x0 = std::max(x, 0);
  const int x1 = std::min({x + src.width, right, fb.width});
  const int y1 = std::min({y + src.height, bottom, fb.height});
  // Nothing is left between the limits; going on would hand std::copy a range whose end lies
  // before its start.
  if (x1 <= x0) return;
  for (int row = std::max(y, 0); row < y1; ++row) {
    const std::uint32_t* from = src.pixels.data() + static_cast<std::size_t>(row - y) * src.width + (x0 - x);
    std::copy(from, from + (x1 - x0), fb.pixels.data() + static_cast<std::size_t>(row) * fb.width + x0);
  }
}

// Enlarges the picture by s (nearest) to (x, y), cut like blit_cut.
void blit_enlarged_cut(present::Framebuffer& fb, const present::Framebuffer& src, int s, int x, int y, int right,
                       int bottom) {
  // Each frame pixel is divided back to its source pixel, so s must be at least 1. With s = 2 and
  // x = 10, columns 10 and 11 read source column 0 and column 12 reads column 1.
  const int x0 = std::max(x, 0);
  const int x1 = std::min({x + src.width * s, right, fb.width});
  const int y1 = std::min({y + src.height * s, bottom, fb.height});
  for (int row = std::max(y, 0); row < y1; ++row) {
    const std::uint32_t* from = src.pixels.data() + static_cast<std::size_t>((row - y) / s) * src.width;
    std::uint32_t* to = fb.pixels.data() + static_cast<std::size_t>(row) * fb.width;
    for (int col = x0; col < x1; ++col) to[col] = from[(col - x) / s];
  }
}

// Negative coordinates are ruled out before the map is asked, and a missing cell counts as free,
// so units at the map's edge need no special case.
bool occupied(const core::CellMap& map, int c, int r) {
  const core::Cell* cell = c >= 0 && r >= 0 ? map.cell_at(c, r) : nullptr;
  return cell != nullptr && cell->kind != 0;
}

}  // namespace

// Takes an entity index, not the window's own entity number. The list stays empty for a bad index,
// for anything but a person of the player's gang and for kinds outside the gang, and draw_skills
// then draws no box.
std::vector<SkillLine> skill_lines(const core::World& world, std::uint64_t person) {
  std::vector<SkillLine> out;
  if (person >= world.entities.size()) return out;
  const core::Entity& e = world.entities.entities[person];
  if (e.category != core::kCategoryPerson || e.gang != WorldFacts::human_gang(world)) return out;
  if (!core::is_gang_person_kind(e.subtype)) return out;
  // The upper four bits give 0 to 15, the table's range: 156 becomes 9, a bar of three full glyphs
  // and one half.
  out.push_back({"Intelligence", bar_of(e.alertness >> 4)});
  // Kinds numbered up to the lawyer's get the intelligence line alone.
  if (e.subtype <= core::ai_roles::kLawyer) return out;
  // Dividing by 4 spreads 0 to 63 over the table, and higher values show the longest bar. A skill
  // of 30 becomes 7.
  for (const Skill& k : kSkills) out.push_back({k.label, bar_of(e.stats[k.stat] / 4)});
  return out;
}

// An early return leaves the window's earlier caption in place.
void WatchWindows::refresh_caption(WatchWindow& w) const {
  const core::Entity* e = world_.entities.find(w.entity);
  if (e == nullptr || !core::is_gang_person_kind(e->subtype)) return;
  // task_status is given one less than the number find takes: for w.entity 7 it is asked about 6.
  w.caption = facts_.task_status(w.entity - 1);
  // A leading tab is dropped only from the line that is drawn; w.caption keeps the full text.
  w.caption_line = !w.caption->empty() && w.caption->front() == '\t' ? w.caption->substr(1) : *w.caption;
  const present::Font* font = tooltip_font(assets_);
  w.caption_height = font != nullptr ? font->line_height : 0;
  w.has_caption = true;
}

void WatchWindows::draw_caption(present::Framebuffer& fb, int s, const WatchWindow& w, int x, int y) const {
  const present::Font* font = tooltip_font(assets_);
  if (!w.has_caption || font == nullptr || !assets_.palette.valid || w.w <= 0 || w.caption_height <= 0) return;
  present::Framebuffer line(w.w * s, w.caption_height * s);
  line.clear(palette_entry(assets_, kCaptionFill));
  const int text_w = font->width(w.caption_line, s);
  // Text wider than the strip starts at its left edge, so the beginning stays readable; centring
  // 140 pixels in 100 would start at -20.
  const int left = text_w > line.width ? 0 : (line.width - text_w) / 2;
  font->draw_scaled(line, left, 0, w.caption_line, palette_entry(assets_, kCaptionText), static_cast<float>(s));
  // The strip starts 45 units down and is cut at w.h + 21, so it can never take more than the w.h
  // - 24 units that a view is high.
  blit_cut(fb, line, x + 4 * s, y + 45 * s, fb.width, y + (w.h + 21) * s);
}

void WatchWindows::draw_street_view(present::Framebuffer& fb, int s, WatchWindow& w, std::uint64_t unit, int x,
                                    int top, int bottom) {
  const int vw = w.w * s;
  const int vh = (w.h - 24) * s;
  if (vw <= 0 || vh <= 0 || unit >= world_.entities.size()) return;
  // The picture is kept in the window between draws and resized only when its size changes.
  if (w.view.width != vw || w.view.height != vh) w.view.resize(vw, vh);
  const core::Entity& u = world_.entities.entities[unit];
  if (const core::CellMap* map = world_.city_map(); map != nullptr) {
    // The side with buildings close by faces away from the viewer.
    const int c = u.x;
    const int r = u.y;
    // The nearest ring with a building decides. Within a ring the later tests win, so buildings at
    // both c - i and r - i leave the view unmirrored. With none in either ring the window keeps
    // the side it had.
    for (int i = 1; i <= 2; ++i) {
      bool any = false;
      bool ended = false;
      if (occupied(*map, c - i, r)) any = true, w.mirrored = true;
      if (occupied(*map, c + i, r)) any = true, w.mirrored = false;
      if (occupied(*map, c, r + i)) any = true, w.mirrored = true;
      if (occupied(*map, c, r - i)) any = true, w.mirrored = false, ended = true;
      if (any || ended) break;
    }
  }
  if (renderer == nullptr) {
    // Clearing keeps an earlier picture in w.view from being copied to the frame again.
    w.view.clear(kStreetViewBackground);
  } else {
    // Positions count 96 steps to a cell, so the view follows the unit smoothly within its cell.
    const float g = static_cast<float>(u.x * 96 + u.sub_x);
    const float f = static_cast<float>(u.y * 96 + u.sub_y);
    Camera camera;
    camera.set_zoom(static_cast<float>(s));
    camera.mirrored = w.mirrored;
    // Projects the ground position onto the slanted street view. Cell (10, 4) with no offset gives
    // g = 960 and f = 384, so x = 1344 and y = -288, less 1 when mirrored or 97 when not.
    camera.x = g + f;
    camera.y = (f - g) / 2 - (w.mirrored ? 1.0f : 97.0f);
    // The windows' views leave the street's kept layers to the street.
    const bool kept = renderer->block_cache;
    renderer->block_cache = false;
    renderer->draw(w.view, camera, kStreetViewBackground);
    renderer->block_cache = kept;
  }
  blit_cut(fb, w.view, x + 4 * s, top, fb.width, bottom);
}

void WatchWindows::draw_map_view(present::Framebuffer& fb, int s, WatchWindow& w, std::uint64_t unit,
                                 std::uint64_t person, int x, int top, int bottom) {
  const core::CellMap* map = world_.city_map();
  // Unlike the street view, the map is drawn at scale 1 and enlarged by s on its way to the frame.
  const int vw = w.w;
  const int vh = w.h - 24;
  if (map == nullptr || vw <= 0 || vh <= 0 || unit >= world_.entities.size()) return;
  if (w.view.width != vw || w.view.height != vh) w.view.resize(vw, vh);
  w.view.clear(kMapViewBackground);
  const core::Entity& u = world_.entities.entities[unit];
  RooftopParams params;
  // Centres the view on the unit. Dividing by 5 fits 96 steps into a 20-pixel cell, as 95 gives
  // 19. Cell 10 with offset 48 in a view 100 wide scrolls to 9 + 200 - 50 = 159.
  params.scroll_x = u.sub_x / 5 + u.x * kMapCell - vw / 2;
  params.scroll_y = u.sub_y / 5 + u.y * kMapCell - vh / 2;
  params.gang = WorldFacts::human_gang_or_zero(world_);
  params.gangs = &world_.gangs;
  const std::uint32_t colours = WorldFacts::gang_colours(world_);
  // The colours come packed in one number, a byte for each gang with gang 0 in the lowest.
  for (std::size_t k = 0; k < params.gang_colours.size(); ++k)
    params.gang_colours[k] = static_cast<std::uint8_t>(colours >> (8 * k));
  // The unit sets the centre while the person gets the marker, so the two may differ; an index
  // past the end means no marker.
  params.selected = person < world_.entities.size() ? &world_.entities.entities[person] : nullptr;
  params.selected_colour = w.blink ? kMarkerBlinkOn : kMarkerBlinkOff;
  if (assets_.economics) params.business_types = &*assets_.economics;
  RooftopArt art;
  art.map = map;
  art.roof_tiles = assets_.medium_roofs ? &*assets_.medium_roofs : nullptr;
  art.border_tiles = assets_.medium_borders ? &*assets_.medium_borders : nullptr;
  art.locations = assets_.locations ? &*assets_.locations : nullptr;
  art.dots = assets_.dots ? &*assets_.dots : nullptr;
  art.icons = assets_.headquarters ? &*assets_.headquarters : nullptr;
  art.vehicles = assets_.medmap_vehicles ? &*assets_.medmap_vehicles : nullptr;
  art.palette = &assets_.palette;
  MapView::draw_rooftop(art, w.view, 0, 0, vw, vh, params, &world_.entities.entities);
  blit_enlarged_cut(fb, w.view, s, x + 4 * s, top, fb.width, bottom);
}

void WatchWindows::draw_skills(present::Framebuffer& fb, int s, const WatchWindow& w, int x, int top,
                               int bottom) const {
  const present::Font* font = tooltip_font(assets_);
  if (font == nullptr || !assets_.palette.valid || w.details.empty()) return;
  // Measured at scale 1 and multiplied by s afterwards, so the box and both columns grow together.
  int widest = 0;
  for (const SkillLine& line : w.details) widest = std::max(widest, font->width(line.label, 1));
  const int gap = font->width(" ", 1);
  const int lh = font->line_height;
  // Label column, one space, five full glyphs and a margin of 3 on either side. With widths 60, 4
  // and 40 that is 110 units, or 220 pixels at s = 2.
  const int bw = s * (widest + gap + font->width(std::string(5, kFullBar), 1) + 6);
  const int bh = s * (static_cast<int>(w.details.size()) * lh + 6);
  present::Framebuffer box(bw, bh);
  box.clear(palette_entry(assets_, kSkillFill));
  box.frame_rect(0, 0, bw, bh, 2 * s, palette_entry(assets_, kSkillOutline));
  const std::uint32_t ink = palette_entry(assets_, kSkillText);
  for (std::size_t i = 0; i < w.details.size(); ++i) {
    const int row = (3 + static_cast<int>(i) * lh) * s;
    font->draw_scaled(box, 3 * s, row, w.details[i].label, ink, static_cast<float>(s));
    font->draw_scaled(box, (widest + gap + 3) * s, row, w.details[i].value, ink, static_cast<float>(s));
  }
  // Cut at the right edge of the view, which starts 4 units in and is w.w wide, so a narrow window
  // shortens the bars instead of letting the box spill over its frame.
  blit_cut(fb, box, x + 6 * s, top + 2 * s, x + (4 + w.w) * s, bottom);
}

}  // namespace vyr::game::ui
