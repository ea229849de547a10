// The gang page's picture: the roster, the leader's card, the squad or a
// member's detail, the report card, the booking draft, the orders box, the
// buttons and hints on the left; the report sheets, the order menu and the
// level, recruit, pay and cost plates on the right.
#include "game/ui/book/gang_page_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/orders/order_system.h"
#include "core/world/entity.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/booking_draft.h"
#include "game/ui/book/clipboard_overlay.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/order_composer.h"
#include "game/ui/book/pay_and_names.h"
#include "game/ui/book/report_cards.h"
#include "game/ui/book/star_column.h"
#include "game/ui/layout_tables.h"
#include "game/ui/target_masks.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui::book {

namespace {

// Tops of the eight roster dials, the first list for the 640 art and the second for the 800 art.
// Draw_left indexes both with the roster slot, so their length has to keep up with its loop over
// eight slots.
constexpr std::array<int, 8> kDialY6 = {64, 116, 168, 220, 272, 324, 376, 428};
constexpr std::array<int, 8> kDialY8 = {82, 147, 211, 276, 341, 406, 471, 536};
// The first of each card button's pictures. Draw_left adds a state to it: 0 at rest, 1 under the
// pointer or switched on, 2 while an order is being composed. The second button, for instance,
// uses 9, 10 and 11. The last two buttons reach state 1 at most.
constexpr std::array<int, 5> kCardButtonFrames = {6, 9, 15, 12, 18};
// Numbers into the tooltip table, in button order. The fourth and fifth entries do not continue
// the sequence, so they cannot be computed from the index.
constexpr std::array<int, 5> kCardButtonCaptions = {117, 118, 120, 119, 122};
// Resting pictures of the member buttons; the next frame is the lit one. The fourth button has a
// further picture, 27, which draw_left puts in its place when the gang has its eight lieutenants.
constexpr std::array<int, 5> kMemberButtonFrames = {22, 6, 9, 25, 18};
// The order is that of the button index, not of the screen: button 0 stands at x 147, between
// buttons 3 (116) and 4 (178). Reordering these by position would pair them with the wrong entries
// of kMemberButtonFrames.
constexpr std::array<PagePoint, 5> kMemberButtons = {
    PagePoint{147, 244, 62, 311}, PagePoint{54, 244, 101, 311}, PagePoint{85, 244, 140, 311},
    PagePoint{116, 244, 179, 311}, PagePoint{178, 244, 218, 311}};
// Each point holds x and y for the 640 art, then x and y for the 800 art. These five lines serve a
// report card without a subject; a card with one uses the four narrower lines of kSubjectSlots,
// which start to the right of the portrait.
constexpr std::array<PagePoint, 5> kCardSlots = {PagePoint{64, 272, 84, 339}, PagePoint{64, 286, 84, 357},
                                                 PagePoint{64, 300, 84, 374}, PagePoint{64, 314, 84, 391},
                                                 PagePoint{64, 328, 84, 409}};
constexpr std::array<PagePoint, 4> kSubjectSlots = {PagePoint{121, 272, 148, 337}, PagePoint{121, 286, 148, 355},
                                                    PagePoint{121, 300, 148, 372}, PagePoint{121, 314, 148, 389}};
constexpr std::array<PagePoint, 3> kListNameSlots = {PagePoint{114, 187, 148, 234}, PagePoint{114, 200, 148, 250},
                                                     PagePoint{114, 213, 148, 266}};
constexpr std::array<PagePoint, 3> kDetailNameSlots = {PagePoint{120, 175, 146, 225}, PagePoint{120, 190, 146, 242},
                                                       PagePoint{120, 205, 146, 261}};
// The length of this table is also the limit on lines in order_box_lines, and draw_orders_box
// indexes it without a check of its own. A shorter table therefore shortens the text as well.
constexpr std::array<PagePoint, 4> kOrderLines = {PagePoint{58, 179, 77, 225}, PagePoint{58, 193, 77, 242},
                                                  PagePoint{58, 207, 77, 259}, PagePoint{58, 221, 77, 276}};
constexpr std::array<const char*, 5> kLevelTexts = {"Level: Zero", "Level: Low", "Level: Normal", "Level: High",
                                                    "Level: Very high"};
// The position in this list picks the highlight picture in draw_right, 115 plus the index, and the
// place of the choice there. Lieutenants (28) are not among the trades.
constexpr std::array<std::int32_t, 3> kRecruitTypes = {26, 27, 29};
// Line widths in pixels of the 640 layout. Fit_text converts them to the art and scale in use, so
// they must not be scaled beforehand.
constexpr int kCardLineWidth = 168;
constexpr int kCardLastLineWidth = 175;
constexpr int kOrderLineWidth = 178;
constexpr int kGangPage = 3;
constexpr int kMapPage = 2;

// The right and bottom edges do not belong to the rectangle: with x 10 and w 5 the hits run from
// 10 up to, but not including, 15. Two rectangles that touch can thus never both be hit.
bool inside(const WidgetRect& r, float px, float py) {
  return px >= static_cast<float>(r.x) && py >= static_cast<float>(r.y) && px < static_cast<float>(r.x + r.w) &&
         py < static_cast<float>(r.y + r.h);
}

// A subtype outside the three trades gives the plain word, and order_box_lines then adds a line
// asking for the type.
std::string recruit_name(std::int32_t subtype) {
  switch (subtype) {
    case 26: return "Recruit an accountant";
    case 27: return "Recruit a lawyer";
    case 29: return "Recruit a hood";
    default: return "Recruit";
  }
}

bool known_recruit(std::int32_t subtype) {
  return std::find(kRecruitTypes.begin(), kRecruitTypes.end(), subtype) != kRecruitTypes.end();
}

// The prompt of a kind composed without a target.
const char* target_prompt(int kind, bool needs_target) {
  // Kinds not named here fall through to a location. Kind 15 is the only one whose prompt also
  // depends on the second argument, which the caller takes from the composed order.
  switch (kind) {
    case 5:
    case 7:
    case 12:
    case 14:
    case 18:
    case 23: return "Select territory";
    case 8:
    case 17:
    case 20:
    case 24:
    case 26: return "Select person";
    case 15: return needs_target ? "Select territory" : "Select territory / hood";
    case 19: return "Select territory / person";
    default: return "Select location";
  }
}

// The prompt of a booked row's area kind without its area.
const char* booked_area_prompt(int kind) {
  // The caller gets here only for kinds that have order options, so the last answer is the general
  // one for an area.
  if (kind == 15) return "Select territory / hood";
  if (kind == 19) return "Select territory / person";
  return "Select territory";
}

// A frame's size in the bank for the art in use, 0 x 0 when missing.
std::pair<int, int> frame_size(const PageDraw& pd, const assets::SpriteBank* bank, int frame) {
  // The bank is exchanged before the bounds check, because the frame count and the size must both
  // come from the bank that is really drawn from.
  bank = PageDraw::alt_bank(pd.assets, pd.space.hires != 0, bank);
  if (bank == nullptr || frame < 0 || static_cast<std::size_t>(frame) >= bank->size()) return {0, 0};
  const assets::Sprite& s = (*bank)[static_cast<std::size_t>(frame)];
  return {s.w, s.h};
}

void draw_tagged_text(const PageDraw& pd, PagePoint pt, const std::string& text, std::uint32_t colour) {
  if (!text.empty()) pd.text(pt, text, colour);
}

}  // namespace

// ---------------------------------------------------------------- shared

std::string dollars(std::int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign, so with the dollar sign and the
  // terminator 32 bytes are enough. A negative amount has its sign after the dollar sign, as in
  // $-50.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "$%lld", static_cast<long long>(v));
  return buffer;
}

// The side is given in pixels of the 640 layout: 64 becomes 80 with the 800 art at scale 1. The
// face is stretched to a square whatever its own proportions, and a missing or empty one draws
// nothing.
void draw_portrait(const PageDraw& pd, const assets::Sprite* face, PagePoint pt, float side640) {
  if (face == nullptr || face->w < 1) return;
  const float side = side640 * (pd.space.hires != 0 ? 1.25f : 1.0f) * pd.space.scale;
  pd.fb.blit_stretched(*face, point_x(pd.space, pt), point_y(pd.space, pt), static_cast<int>(side),
                       static_cast<int>(side));
}

// Turns planned time into one of 13 dial pictures, 0 to 12. Callers add the result to a base
// frame, so the range must stay within the pictures that follow that base.
int dial_steps(std::int64_t ticks) {
  if (ticks < 1) return 0;
  // Both divisions round down, and their order matters for the thresholds. 6000 ticks give 32,
  // then 416 / 64 = 6. The twelfth step is reached at 11250 ticks: 60, then 780 / 64 = 12.
  const std::int64_t s = (ticks * 64 / 12000) * 13 / 64;
  // The lower bound makes even a single tick visible as one step, and the upper one holds back the
  // 13 that 12000 ticks would give.
  return static_cast<int>(std::clamp<std::int64_t>(s, 1, 12));
}

// Shortens a text from its end until it fits together with two dots. Without a usable font nothing
// can be measured and the text comes back whole. The loop stops at one remaining character, so a
// very small width still yields a letter and the dots, even if these are too wide.
std::string fit_text(const PageDraw& pd, std::string_view text, int width) {
  const present::Font* font = pd.assets.text_font && pd.assets.text_font->valid ? &*pd.assets.text_font : nullptr;
  if (font == nullptr) return std::string(text);
  // The measure has to be in screen pixels like the font's: a width of 168 becomes 210 with the
  // 800 art, then times the scale of the page.
  const float w = static_cast<float>(width) * (pd.space.hires != 0 ? 1.25f : 1.0f);
  const int limit = static_cast<int>(w * pd.space.scale);
  const float scale = pd.space.text_scale;
  if (font->width_scaled(text, scale) <= limit) return std::string(text);
  std::string cut(text);
  while (cut.size() >= 2) {
    cut.pop_back();
    // The dots are measured along with the text; testing the cut text alone would let them run
    // over the edge.
    if (font->width_scaled(cut + "..", scale) <= limit) break;
  }
  return cut + "..";
}

// Gives 'Nick' Last, or just the last name without a nickname. A person without a last name is
// called by his first, and when no full name is to be had the world facts supply a label instead.
std::string person_label(const WorldFacts& facts, std::uint64_t person) {
  std::string first, nick, last;
  if (!facts.person_full_name(person, first, nick, last)) return facts.person_label_text(person);
  if (last.empty()) last = first;
  return nick.empty() ? last : "'" + nick + "' " + last;
}

// The column numbers follow the rows of kSkillLabels, since draw_skill_panel uses one index for
// the caption and the value. A new or moved label needs the same change here, or the pips would
// stand beside the wrong word. Numbers from 10 up all give stealth.
std::uint8_t person_stat_column(const core::Entity& person, int column) {
  switch (column) {
    case 0: return person.alertness;
    case 1: return person.stats[core::kSkillOrganization];
    case 2: return person.stats[core::kSkillBusiness];
    case 3: return person.stats[core::kSkillFirearms];
    case 4: return person.stats[core::kSkillFists];
    case 5: return person.stats[core::kSkillKnives];
    case 6: return person.stats[core::kSkillArson];
    case 7: return person.stats[core::kSkillExplosives];
    case 8: return person.stats[core::kSkillIntimidation];
    case 9: return person.stats[core::kSkillDriving];
    default: return person.stats[core::kSkillStealth];
  }
}

int skill_half_pips(int value) { return half_stars_of_level(value); }

// Draws one row per label with its pips to the right. The row height is 13 pixels in the 640
// layout and 16 in the 800 one. The leader's collapsed card and a squad member's detail share this
// panel.
void draw_skill_panel(const PageDraw& pd, std::uint32_t colour, const assets::SpriteBank* sheet1,
                      const core::Entity& person) {
  for (int i = 0; i < static_cast<int>(kSkillLabels.size()); ++i) {
    pd.text(pp(70, 282 + 13 * i, 88, 359 + 16 * i), kSkillLabels[static_cast<std::size_t>(i)], colour);
    const std::uint8_t byte = person_stat_column(person, i);
    // The two kinds of byte are scaled differently: alertness uses its upper four bits, a skill
    // drops its lowest two. A byte of 200 is level 12 as alertness but 50 as a skill.
    const int e = i == 0 ? byte >> 4 : (byte >> 2) & 63;
    const int h = skill_half_pips(e);
    // Rounds up so that an odd half gets a pip of its own. Five halves make three pips, the last
    // of them drawn with the half picture, frame 4; four halves make two full ones.
    const int pips = (h + 1) / 2;
    for (int j = 0; j < pips; ++j) {
      const bool half = j == pips - 1 && (h % 2) == 1;
      const PagePoint at = pp(166 + 14 * j, 278 + 13 * i, 202 + 19 * j, 358 + 16 * i);
      draw_frame_at_point(pd, sheet1, half ? 4 : 3, at);
    }
  }
}

// Takes the rectangle in layout coordinates and the pointer in screen coordinates; the page space
// maps the former before the comparison.
bool cursor_in_rect(const PageSpace& space, float px, float py, int x, int y, int w, int h) {
  return inside(space.map_rect(x, y, w, h), px, py);
}

// A number outside the table and an entry that is empty are treated alike, so a caller has to
// supply a fallback that reads well or accept an empty caption.
std::string hint_caption(const AppAssets& assets, int number, std::string_view fallback) {
  if (number < 0 || static_cast<std::size_t>(number) >= assets.tooltips.size() ||
      assets.tooltips[static_cast<std::size_t>(number)].empty())
    return std::string(fallback);
  return assets.tooltips[static_cast<std::size_t>(number)];
}

// Reads the typed text as UTF-8 but stores one byte per character, inserted at the caret.
// Characters that are not allowed are skipped one at a time, and the rest of the input is still
// used. The limit counts the stored bytes, which here equals the characters.
void filter_team_name_text(UiState& ui, std::string_view typed, std::size_t max) {
  static constexpr std::string_view kMarks = ",.?!\"$%&*()[]+-#></";
  std::size_t i = 0;
  while (i < typed.size()) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    unsigned code = lead;
    std::size_t len = 1;
    bool usable = true;
    // Only the two-byte form can hold the accented letters and the pound sign. The bytes C3 A9
    // give (3 << 6) | 41 = 233, and C2 A3 give 163. The length check keeps the read of the second
    // byte inside the text.
    if (lead >= 0xC0 && lead <= 0xDF && i + 1 < typed.size()) {
      code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(typed[i + 1]) & 0x3Fu);
      len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      // Longer sequences lie beyond the single-byte range, yet their length is still needed:
      // stepping one byte would send each of their remaining bytes through the loop as a
      // character.
      len = 3;
      usable = false;
    } else if (lead >= 0xF0) {
      len = 4;
      usable = false;
    } else if (lead >= 0x80) {
      usable = false;  // a stray continuation byte, or a lead without its follower
    }
    // The step may pass the end when a sequence is cut short; the loop condition then simply ends
    // the work.
    i += len;
    // Done before the character is judged, so even a refused key keeps the caret lit for the next
    // half second. Draw_left continues the blinking from this time.
    ui.caret_visible = true;
    ui.caret_blink_at = ui.book_clock_ms + 500;
    if (!usable) continue;
    // Of the codes from 128 up, only 163 and 192 to 255 pass. Everything accepted is therefore
    // below 256, and the later cast to one byte loses nothing.
    const bool plain = code == ' ' || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                       (code >= 'a' && code <= 'z') || code == 163 || (code >= 192 && code <= 255);
    // The test for codes below 128 must come first, because the cast would turn 289 into 33 and
    // let it pass as an exclamation mark.
    const bool mark = code < 128 && kMarks.find(static_cast<char>(code)) != std::string_view::npos;
    if (!plain && !mark) continue;
    // A full name goes on to the next character instead of leaving the loop, so the caret is still
    // refreshed for the remaining input.
    if (ui.rename_text.size() >= max) continue;
    // The caret may be left beyond a text that has become shorter, and inserting past the end of a
    // string throws.
    ui.rename_caret = std::min(ui.rename_caret, ui.rename_text.size());
    // Team names are single-byte text, as the fonts draw them.
    ui.rename_text.insert(ui.rename_caret, 1, static_cast<char>(code));
    ++ui.rename_caret;
  }
}

// Builds a point from both layouts at once: the 640 position first, the 800 position second. The
// values are narrowed to 16 bits, so computed coordinates have to stay in that range.
PagePoint pp(int x6, int y6, int x8, int y8) {
  return {static_cast<std::int16_t>(x6), static_cast<std::int16_t>(y6), static_cast<std::int16_t>(x8),
          static_cast<std::int16_t>(y8)};
}

PagePoint pp(const LayoutPointPair& p) { return {p.x6, p.y6, p.x8, p.y8}; }

// Builds a screen rectangle whose position and size both follow the art in use. The 800 size is
// passed in rather than derived, as a few boxes are not exactly 1.25 times the 640 one. Fractions
// are cut off after scaling: 32.5 at scale 1 is 32 pixels.
WidgetRect box_at(const PageSpace& ps, PagePoint pt, float w640, float h640, float w800, float h800) {
  const float w = (ps.hires != 0 ? w800 : w640) * ps.scale;
  const float h = (ps.hires != 0 ? h800 : h640) * ps.scale;
  return {point_x(ps, pt), point_y(ps, pt), static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

// Needs both the viewport's and the item's picture, and gives nothing when either is missing or
// has no width. The bank is used as given, so the caller chooses the one for the art in use. The
// view keeps pointers into that bank and must not outlive its sprites.
std::optional<ClipView> make_clip_view(const PageSpace& space, const assets::SpriteBank* bank, PagePoint pt,
                                       int viewport, int item) {
  const auto frame = [&](int n) -> const assets::Sprite* {
    if (bank == nullptr || n < 0 || static_cast<std::size_t>(n) >= bank->size()) return nullptr;
    const assets::Sprite& s = (*bank)[static_cast<std::size_t>(n)];
    return s.w >= 1 ? &s : nullptr;
  };
  const assets::Sprite* v = frame(viewport);
  const assets::Sprite* it = frame(item);
  if (v == nullptr || it == nullptr) return std::nullopt;
  ClipView view;
  view.space = space;
  view.viewport = v;
  view.item = it;
  // The origin stays in layout pixels, without the page's scale; the view carries the space along
  // for that.
  view.origin_x = space.hires != 0 ? pt.x800 : pt.x640;
  view.origin_y = space.hires != 0 ? pt.y800 : pt.y640;
  return view;
}

// Looks for the text in a fixed order: the edit in progress, then the name that goes with the
// man's rank, then the gang's name. A leader index outside the entity list gives an empty banner.
std::string card_banner(const core::World& world, const UiState& ui, std::uint64_t leader) {
  const std::vector<core::Entity>& people = world.entities.entities;
  if (leader >= people.size()) return {};
  const core::Entity& m = people[leader];
  const bool editing = ui.rename_active && ui.rename_entity == static_cast<std::int64_t>(leader);
  // Returned even when empty. Going on would put the gang's name into the banner as soon as the
  // player had deleted the last letter.
  if (editing) return ui.rename_text;
  const std::int32_t g = WorldFacts::human_gang(world);
  std::string banner;
  if (m.subtype == kSubtypeBoss && g >= 0) banner = world.gangs[static_cast<std::size_t>(g)].name;
  else if (m.subtype == kSubtypeLieutenant) banner = m.team_name.empty() ? "No name" : m.team_name;
  else if (m.commander != 0 && m.commander <= people.size()) banner = people[m.commander - 1].team_name;
  // Reached empty by a man without a commander or one whose commander has no team name. A
  // lieutenant does not get here empty, because he has been given the words No name.
  if (banner.empty() && g >= 0) banner = world.gangs[static_cast<std::size_t>(g)].name;
  return banner;
}

// The lines keep their places: without a nickname the middle one stays empty and the last name
// remains third. When there are no names, only the first line is filled, from the rank and the
// place in the roster.
std::array<std::string, 3> card_name_lines(const WorldFacts& facts, bool names_loaded, std::uint64_t person,
                                           std::size_t slot) {
  std::array<std::string, 3> out;
  std::string first, nick, last;
  if (names_loaded && facts.person_full_name(person, first, nick, last)) {
    out[0] = std::move(first);
    if (!nick.empty()) out[1] = "'" + nick + "'";
    out[2] = std::move(last);
    return out;
  }
  const std::vector<core::Entity>& people = facts.world().entities.entities;
  // An index outside the list becomes subtype 0, which reads as a hood below.
  const std::uint8_t subtype = person < people.size() ? people[person].subtype : 0;
  const char* rank = subtype == kSubtypeBoss ? "Boss " : subtype == kSubtypeLieutenant ? "Lieutenant " : "Hood ";
  // The slot counts from zero, so the man in slot 2 is shown as, for example, Lieutenant 3.
  out[0] = rank + std::to_string(slot + 1);
  return out;
}

// Builds the text in the order man, order, target, price or type. It has three sources: the
// business being set up (kind 9), a booked row, and any other order being composed. A given row
// takes precedence over the composed order.
std::vector<std::string> order_box_lines(const WorldFacts& facts, const UiState& u, std::uint64_t leader,
                                         const core::PlannedRow* row) {
  const core::World& w = facts.world();
  const std::uint64_t mi = leader;
  // Without a human gang the index falls back to 0, so that the calls below do not receive a
  // negative one.
  const int g = std::max(WorldFacts::human_gang(w), 0);
  std::vector<std::string> lines;
  const auto line = [&](std::string text) {
    // Empty texts leave no gap, which lets the code below pass optional parts without checking
    // them. The limit keeps every line within the positions draw_orders_box has for them.
    if (!text.empty() && lines.size() < kOrderLines.size()) lines.push_back(std::move(text));
  };
  std::uint64_t man = mi;
  // The row stores the man counted from one, with zero for nobody; the entity list counts from
  // zero. Row value 8 thus means entity 7.
  if (row != nullptr && row->row != 0) man = row->row - 1;
  else if (roster_contains(w, mi, u.order_hood) >= 0) man = static_cast<std::uint64_t>(u.order_hood);
  line(person_label(facts, man));
  // A person as target wins over a cell. Person ids count from one here too, hence the
  // subtraction. With neither a person nor a real cell the result is empty and the line is left
  // out.
  const auto target_text = [&](std::uint32_t target_id, std::int64_t x, std::int64_t y) -> std::string {
    if (target_id != 0) return facts.role_label(target_id - 1);
    if (x >= 0 && y >= 0 && x != kNoCell && y != kNoCell) return facts.place_title(x, y);
    return {};
  };
  if (row == nullptr && u.order_kind == 9) {
    line(u.booking.selected_row < 0 && !u.target_set ? "Set up business" : u.booking.selected_name);
    if (u.target_set) {
      // For a size of 2 the place shown is the nearest valid one, which need not be the cell the
      // player chose. If none is found the line is missing and the cost moves up.
      if (u.booking.selected_size == 2 && w.city_map() != nullptr) {
        int sx = 0, sy = 0;
        if (nearest_valid_target(*w.city_map(), w.entities, g, u.target_x, u.target_y, sx, sy))
          line("Behind " + facts.place_name(sx, sy));
      }
      // A value of zero or less is not shown as a price, so the line disappears rather than
      // reading $0.
      const std::int32_t v = order_value_at(u.booking, w, u.target_x, u.target_y);
      if (v > 0) line("Cost $" + std::to_string(v));
    } else {
      line("Select location");
    }
  } else if (row != nullptr) {
    const core::Order& o = row->order;
    // For kind 15 the source field of the order holds the subtype of the man to recruit.
    line(o.kind == 15 ? recruit_name(o.source) : std::string(core::order_kind_name(o.kind)));
    if (order_option_count(o.kind) != 0)
      line(o.payload.any() || (o.target_x != kNoCell && o.target_y != kNoCell) ? "Territory selected"
                                                                              : booked_area_prompt(o.kind));
    else
      line(target_text(o.target_entity, o.target_x, o.target_y));
    // The amount means something different by kind: a level for 5, the money taken along for 17,
    // otherwise a cost. A stored level outside 0 to 4 is clamped, since it indexes the table of
    // texts.
    if (o.kind == 5) line(kLevelTexts[static_cast<std::size_t>(std::clamp(o.amount, 0, 4))]);
    else if (o.kind == 17) line(o.amount > 0 ? "With $" + std::to_string(o.amount) : std::string());
    else if (o.kind == 15 && !known_recruit(o.source)) line("Select type");
    else if (o.amount >= 1) line("Cost $" + std::to_string(o.amount));
  } else if (u.order_kind >= 0) {
    const int k = u.order_kind;
    line(k == 15 ? recruit_name(u.recruit_type) : std::string(core::order_kind_name(k)));
    if (!u.target_set) {
      line(target_prompt(k, u.recruit_needs_target));
    } else if (order_option_count(k) != 0 && !u.target_cells.empty()) {
      line("Territory selected");
    } else {
      // Turns the entity index into an id counted from one, so that -1 for nobody becomes the zero
      // target_text expects.
      const std::uint32_t person = u.target_person >= 0 ? static_cast<std::uint32_t>(u.target_person + 1) : 0;
      line(target_text(person, u.target_x, u.target_y));
    }
    std::int64_t money = 0;
    if (u.target_set) {
      // Cell and person are read only once a target is set; before that the money stays zero and
      // no price line appears.
      if (k == 6) money = facts.cell_value(u.target_x, u.target_y);
      if (k == 8) money = facts.cell_price(u.target_x, u.target_y);
      if (k == 17 && u.target_person >= 0) money = facts.professional_fee(static_cast<std::uint64_t>(u.target_person));
    }
    // Only one of these lines can follow the man, the order and the target, which together fill
    // the four lines exactly.
    if (k == 6 && money > 0) line("Cost $" + std::to_string(money));
    else if (k == 8 && money > 0) line("$" + std::to_string(money));
    else if (k == 17 && money > 0) line("With $" + std::to_string(money));
    else if (k == 5) line(kLevelTexts[static_cast<std::size_t>(std::clamp(u.level, 0, 4))]);
    else if (k == 15 && !known_recruit(u.recruit_type)) line("Select type");
  }
  return lines;
}

// ---------------------------------------------------------------- the page

void GangPage::draw(const PageDraw& pd, DrawPart part, float px, float py) const {
  // Everything the drawing functions reach through the context without a further check is tested
  // here, so they must be entered by way of this function or under the same conditions.
  if (ctx == nullptr || ctx->ui == nullptr || ctx->app == nullptr || ctx->app->world == nullptr ||
      ctx->facts == nullptr)
    return;
  // The right part depends on the gang page being open on the left, while the pay clip is drawn
  // without that condition.
  if (part == DrawPart::kPage) draw_left(pd, px, py);
  else if (part == DrawPart::kRight && ctx->ui->left_page == kGangPage) draw_right(pd, px, py);
  else if (part == DrawPart::kPayClip) draw_pay_clip(*ctx, pd);
}

// Paints from back to front, so the order of the steps is part of the picture. It also changes the
// page state, although the method is const: it drives the caret's blinking and reports the hint
// under the pointer.
void GangPage::draw_left(const PageDraw& pd, float px, float py) const {
  UiState& u = ui();
  core::World& w = world();
  const WorldFacts& facts = *ctx->facts;
  const AppAssets& as = pd.assets;
  const PageSpace& ps = pd.space;
  const bool big = ps.hires != 0;
  const auto bank = [&](const char* name) { return interface_bank(as.ui_640, name); };
  const assets::SpriteBank* left = bank(kLeftSheet);
  const assets::SpriteBank* left1 = bank(kLeftSheet1);
  const std::uint32_t c21 = ctx->colours[0];
  const std::uint32_t c176 = ctx->colours[2];
  const bool palette = as.palette.valid;
  // Reads the palette without a check; each use has to stand behind the palette flag.
  const auto pal = [&](std::size_t i) { return as.palette.colours[i]; };
  const std::int32_t g = WorldFacts::human_gang(w);
  const bool halted = w.halted != 0;
  const bool names_loaded = as.names.has_value() && as.names->ok;
  const std::vector<core::Entity>& people = w.entities.entities;
  // Planned time is counted only while the world is halted and there is a human gang. Otherwise
  // each dial shows step 0.
  const auto planned = [&](std::uint64_t man) -> std::int64_t {
    if (!halted || g < 0) return 0;
    return w.team_order_time(static_cast<std::size_t>(g), man, u.pending_row);
  };
  const auto over_box = [&](PagePoint pt, float w6, float h6, float w8, float h8) {
    return inside(box_at(ps, pt, w6, h6, w8, h8), px, py);
  };

  // 1. The roster column with each leader's dial.
  draw_frame_at_xy(pd, left, 30, pp(kBRosterBase[0]));
  const std::int64_t leader = selected_leader(u);
  // Clamped so that a pick left over from a longer roster still marks a slot. The inner maximum
  // keeps the upper bound from falling to -1 when the roster is empty, as clamp needs its bounds
  // in order.
  const auto pick = static_cast<std::size_t>(
      std::clamp(u.roster_pick, 0, std::max(static_cast<std::int32_t>(u.roster.size()) - 1, 0)));
  for (std::size_t i = 0; i < 8; ++i) {
    const PagePoint slot = pp(kRosterItemX6[0], kRosterItemY6[i], kRosterItemX8[0], kRosterItemY8[i]);
    // Slots beyond the roster have pictures of their own, one for each position, and get no dial.
    if (i >= u.roster.size()) {
      draw_frame_at_point(pd, left, 71 + static_cast<int>(i), slot);
      continue;
    }
    if (i == pick) draw_frame_at_point(pd, left, 63 + static_cast<int>(i), slot);
    const int s = dial_steps(planned(u.roster[i]));
    // The dial pictures start one frame later in the 800 art: step 5 is frame 71 in the 640 art
    // and 72 in the 800 art.
    draw_frame_at_point(pd, left1, (big ? 67 : 66) + s, pp(17, kDialY6[i], 22, kDialY8[i]));
  }

  // 2. The card's plate.
  draw_frame_at_xy(pd, left1, 29, pp(kBCardPlate[0]));

  // Stays null for an empty roster or a leader outside the entity list. The card is then replaced
  // by a notice, but the buttons, toggles and hints after it are still drawn.
  const core::Entity* m = leader >= 0 && static_cast<std::size_t>(leader) < people.size()
                              ? &people[static_cast<std::size_t>(leader)]
                              : nullptr;
  if (m == nullptr) {
    // 3. Nobody in the field.
    draw_frame_at_point(pd, left, 21, pp(kBWatermark[0]));
    pd.text_at(62, 46, "No field units", c21);
  } else {
    const auto mi = static_cast<std::uint64_t>(leader);
    // Entities refer to each other by ids counted from one. Commander, captive and the holders of
    // items and vehicles are matched with this value, while the entity list is indexed with the
    // other one.
    const auto m_id = static_cast<std::uint32_t>(mi + 1);

    // 4. Portrait, slip and the leader's dial.
    draw_portrait(pd, portrait_hook ? portrait_hook(mi) : nullptr, pp(kBCardPort[0]),
                  static_cast<float>(kCardPortS[0]));
    draw_frame_at_point(pd, left1, 1, pp(kBCardSlip[0]));
    draw_frame_at_xy(pd, left1, 30 + dial_steps(planned(mi)), pp(kBCardDial[0]));

    // 5. The banner: the team name, or the text being edited.
    const bool editing = u.rename_active && u.rename_entity == leader;
    const std::string banner = card_banner(w, u, mi);
    pd.text(pp(kBCardBanner[0]), banner, c21);
    if (editing) {
      // The blinking is driven by drawing: each time the moment has passed, the caret flips and
      // the next flip is set half a second ahead. Typing moves that moment on, which keeps the
      // caret lit meanwhile.
      if (u.book_clock_ms > u.caret_blink_at) {
        u.caret_blink_at = u.book_clock_ms + 500;
        u.caret_visible = !u.caret_visible;
      }
      const present::Font* font = as.text_font && as.text_font->valid ? &*as.text_font : nullptr;
      if (u.caret_visible && font != nullptr) {
        const float fs = ps.text_scale;
        const std::size_t caret = std::min(u.rename_caret, banner.size());
        const int x0 = point_x(ps, pp(kBCardBanner[0]));
        const int y0 = point_y(ps, pp(kBCardBanner[0])) + pd.text_nudge();
        // The width of the text before the caret gives its place, less two scaled pixels so it
        // stands in the gap between letters. At the very start this would fall left of the banner,
        // so the fill below does not go further left than the text.
        const int cx = x0 + font->width_scaled(std::string_view(banner).substr(0, caret), fs) -
                       static_cast<int>(2.0f * fs);
        pd.fb.fill_rect(std::max(cx, x0), y0, std::max(1, static_cast<int>(2.0f * fs)), font->height_scaled(fs), c21);
      }
    }

    // 6. The name, in the colour of an overpaid man.
    const std::uint32_t name_colour = m->wage > m->shown_demand() + 20 ? c176 : c21;
    // The roster position is passed along for the numbered label that is used when no names are
    // loaded.
    const std::array<std::string, 3> name = card_name_lines(facts, names_loaded, mi, pick);
    for (std::size_t k = 0; k < name.size(); ++k) draw_tagged_text(pd, pp(kBCardName[k]), name[k], name_colour);

    // 7. Pay and demand.
    draw_frame_at_xy(pd, left1, 65, pp(kBCardMoneyPlate[0]));
    pd.text(pp(kBCardPay[0]), dollars(m->wage), c21);
    pd.text(pp(kBCardDemand[0]), dollars(m->shown_demand()), c21);

    // 8. Team size, items and cars.
    if (left1 != nullptr) {
      // Starts at one for the leader himself. The men are counted in the whole entity list rather
      // than by gang_roster, which stops at nine.
      std::int64_t team = 1;
      for (const core::Entity& e : people)
        if (e.category == core::kCategoryPerson && e.alive != 0 && e.commander == m_id) ++team;
      std::int64_t items = 0;
      for (int s = 0; s < 5; ++s) items += w.member_item_count(m_id, s);
      std::int64_t cars = 0;
      for (int c = 0; c < 3; ++c) cars += w.vehicles_held_by(m_id, c);
      const std::int64_t counts[3] = {team, items, cars};
      // The number routine is handed the bank it is to use, so the one for the current art is
      // looked up here. With two men, five items and no car the plate reads 3, 5 and 0.
      const assets::SpriteBank* digits = PageDraw::alt_bank(as, big, left1);
      for (int k = 0; k < 3; ++k) {
        const WidgetRect r = box_at(ps, pp(kBCardDigit[k]), 18.0f, 13.0f, 22.5f, 16.25f);
        PageDraw::number(pd.fb, digits, 43, r.x, r.y, r.w, r.h, counts[k], false, ps.scale);
      }
    }

    // 9. Custody or captivity.
    bool captive = false;
    // The list of captives is the second source for the overlay. The man's own flags are asked
    // first below, so frame 28 wins when both apply.
    for (const core::Captive& k : w.orders.captives) captive = captive || k.captive == m_id;
    if (m->captive_flag != 0 || m->held != 0) draw_frame_at_xy(pd, left, 28, pp(kBCaptivity[0]));
    else if (captive) draw_frame_at_xy(pd, left, 29, pp(kBCaptivity[0]));

    // 10. The report card, or the squad plate.
    const bool report = u.report_section >= 0 && u.report_section <= 4 && !u.orders_open;
    if (report) draw_report_card(pd, px, py);
    else {
      draw_frame_at_xy(pd, left1, 2, pp(kBSquadPlate[0]));
      draw_frame_at_point(pd, left, 21, pp(kBWatermark[0]));
    }

    // 11. The squad, a member's detail or the leader's skills.
    if (!report) {
      // The collapsed view shows the leader's own skills in place of his squad.
      if (u.squad_collapsed) {
        draw_skill_panel(pd, c21, left1, *m);
      } else {
        const std::vector<std::uint64_t> squad = gang_roster(w, mi);
        // While an order is being composed the highlight marks the man who would carry it out; at
        // other times it marks the member picked for the detail.
        const std::int64_t lit = u.order_kind < 0 ? u.squad_pick : u.order_hood;
        for (std::size_t i = 0; i < squad.size(); ++i) {
          const core::Entity& e = people[squad[i]];
          std::uint32_t colour = c21;
          if (palette) {
            // The highlight comes before the pay colour. A man counts as overpaid only above 20
            // over his demand: with a demand of 100, a wage of 120 is still ordinary and 121 is
            // not.
            if (static_cast<std::int64_t>(squad[i]) == lit) colour = pal(181);
            else colour = e.wage > e.shown_demand() + 20 ? pal(176) : pal(136);
          }
          const auto row = static_cast<int>(i);
          pd.text(pp(71, 282 + kSquadRowPitch6[0] * row, 88, 359 + kSquadRowPitch8[0] * row),
                  person_label(facts, squad[i]), colour);
        }
        // The pick is looked up in the current squad, so a man who has died or changed commander
        // since then no longer opens a detail.
        const bool picked = std::find(squad.begin(), squad.end(), static_cast<std::uint64_t>(u.squad_pick)) !=
                            squad.end();
        // The detail gives way to the orders box, which uses the same part of the card: the
        // portrait starts at 47, 167 and the box at 44, 163.
        if (picked && u.squad_pick >= 0 && !u.orders_open) {
          const auto sp = static_cast<std::uint64_t>(u.squad_pick);
          const core::Entity& e = people[sp];
          draw_frame_at_point(pd, left1, 54, pp(kBDetailPlate[0]));
          draw_portrait(pd, portrait_hook ? portrait_hook(sp) : nullptr, pp(47, 167, 59, 214),
                        static_cast<float>(kCardPortS[0]));
          draw_frame_at_point(pd, left1, 1, pp(37, 163, 43, 210));
          std::string f, n, l;
          if (names_loaded && facts.person_full_name(sp, f, n, l)) {
            draw_tagged_text(pd, kDetailNameSlots[0], f, c21);
            if (!n.empty()) pd.text(kDetailNameSlots[1], "'" + n + "'", c21);
            draw_tagged_text(pd, kDetailNameSlots[2], l, c21);
          }
          draw_frame_at_point(pd, left1, 65, pp(205, 241, 252, 309));
          pd.text(pp(209, 244, 258, 309), dollars(e.wage), c21);
          pd.text(pp(209, 258, 258, 325), dollars(e.shown_demand()), c21);
          // With eight lieutenants the fourth button shows frame 27 and no longer reacts to the
          // pointer. The roster column has eight slots as well.
          const bool full = g >= 0 && count_lieutenants(w.entities, g) > 7;
          for (std::size_t b = 0; b < kMemberButtons.size(); ++b) {
            int frame = kMemberButtonFrames[b];
            if (b == 3 && full) frame = 27;
            else {
              // The pay button remains lit while this very member's pay is being edited, also when
              // the pointer is elsewhere.
              const bool lit_pay = b == 4 && u.pay_entity == u.squad_pick && u.pay_member_mode && !u.pay_clip_mode;
              if (lit_pay || over_box(kMemberButtons[b], 26.0f, 25.0f, 32.5f, 31.25f)) ++frame;
            }
            draw_frame_at_xy(pd, left, frame, kMemberButtons[b]);
          }
          draw_skill_panel(pd, c21, left1, e);
        }
      }
    }

    // 12. The clipboard.
    draw_clipboard(*ctx, pd, px, py);

    // 13. The booking draft of a business to set up.
    if (u.booking.active && palette) draw_booking_draft(pd, px, py);

    // 14. The orders box.
    if (u.orders_open && bank(kOrderSheet1) != nullptr) draw_orders_box(pd, px, py);
  }

  // 15. The card's buttons.
  const bool composing = u.orders_open && u.order_kind >= 0;
  // An edit of the leader's own pay; edits of a member or in the pay clip are told apart by their
  // flags and do not light the card's button.
  const bool row_pay = u.pay_entity != -1 && !u.pay_member_mode && !u.pay_clip_mode;
  for (int i = 0; i < 5; ++i) {
    const PagePoint at = pp(kBCardBtn[i]);
    int state = 0;
    // Composing an order dims the first three buttons, and this is asked first so that the pointer
    // cannot light them.
    if (i < 3 && composing) state = 2;
    else if (over_box(at, 26.0f, 25.0f, 32.5f, 31.25f) || (i == 3 && u.squad_collapsed && !u.orders_open) ||
             (i == 4 && row_pay))
      state = 1;
    draw_frame_at_xy(pd, left, kCardButtonFrames[static_cast<std::size_t>(i)] + state, at);
  }

  // 16. The two toggles.
  draw_frame_at_point(pd, left, u.orders_open ? 39 : 38, pp(kBTogOrders[0]));
  draw_frame_at_point(pd, left, u.orders_open ? 35 : 36, pp(kBTogReports[0]));

  // 17. The hint of what lies under the pointer.
  const auto offer = [&](int id, PagePoint at, std::string text) {
    // Places the hint a little to the right of and above its widget, in scaled pixels. Each caller
    // returns right after it, so one pass reports at most one hint, and the order of the tests
    // below decides where areas overlap.
    u.notice_hint(id, point_x(ps, at) + static_cast<int>(5.0f * ps.scale),
                  point_y(ps, at) - static_cast<int>(10.0f * ps.scale), std::move(text), 0);
  };
  const LayoutRect& to = kTogOrdersHit[0];
  const LayoutRect& tr = kTogReportsHit[0];
  if (cursor_in_rect(ps, px, py, to.x, to.y, to.w, to.h)) {
    offer(119, pp(kBTogOrders[0]), hint_caption(as, 145, "Orders"));
    return;
  }
  if (cursor_in_rect(ps, px, py, tr.x, tr.y, tr.w, tr.h)) {
    offer(118, pp(kBTogReports[0]), hint_caption(as, 144, "Reports"));
    return;
  }
  for (int t = 0; t < 5; ++t) {
    if (!over_box(pp(kBCardBtn[t]), 26.0f, 25.0f, 32.5f, 31.25f)) continue;
    // The hint ids of the buttons and of the tabs start at different bases, 0x7A00 and 0x7B00, and
    // so cannot be mistaken for each other.
    offer(0x7A00 + t, pp(kBCardBtn[t]), hint_caption(as, kCardButtonCaptions[static_cast<std::size_t>(t)], ""));
    return;
  }
  // The category tabs offer hints only in the reports view and with somebody in the roster.
  if (u.orders_open || u.roster.empty()) return;
  for (int t = 0; t < 6; ++t) {
    const PagePoint tab = pp(260, kRepItemY6[t], kBCatCol[0].x8 + kCatItemX8[0], kRepItemY8[t]);
    if (!over_box(tab, 34.0f, 34.0f, 42.5f, 42.5f)) continue;
    // The hint is moved 55 layout pixels to the left of the column.
    const PagePoint at = pp(kBCatCol[0].x6 - 55, kRepItemY6[t], kBCatCol[0].x8 - 55, kRepItemY8[t]);
    u.notice_hint(0x7B00 + t, point_x(ps, at), point_y(ps, at), hint_caption(as, 146 + t, kRepTabNames[t]), 0);
    return;
  }
}

void GangPage::draw_report_card(const PageDraw& pd, float px, float py) const {
  const UiState& u = ui();
  const AppAssets& as = pd.assets;
  const auto bank = [&](const char* name) { return interface_bank(as.ui_640, name); };
  const assets::SpriteBank* sheet = bank(kReportSheet);
  const assets::SpriteBank* sheet1 = bank(kReportSheet1);
  const std::uint32_t c87 = ctx->colours[1];
  // The card is worked out anew for each pass, and its indices are used at once. Kept longer, they
  // could point at rows that have changed.
  const ReportCard card = report_card(*ctx);
  (void)px;
  (void)py;

  draw_frame_at_point(pd, sheet1, 0, pp(36, 255, 43, 322));
  // The two arrows change their picture at the ends of the list. With no cards at all both
  // conditions hold, so both show the end.
  draw_frame_at_xy(pd, sheet, card.index <= 0 ? 44 : 26, pp(258, 320, 312, 392));
  draw_frame_at_xy(pd, sheet, card.index + 1 >= card.count ? 43 : 24, pp(258, 358, 312, 451));
  if (u.report_section == kReportPlan) draw_frame_at_xy(pd, sheet, card.plan_row >= 0 ? 28 : 30, pp(52, 325, 63, 405));
  if (u.report_section == kReportLastWeek) {
    bool maps = false;
    // Row 0 is a valid row, hence the test against negative numbers before the list is indexed.
    // The button's picture depends on whether the reported order still has a matching entry in the
    // order menu.
    if (card.order_row >= 0) {
      const core::OrderReportRow& row = world().orders.report_rows[static_cast<std::size_t>(card.order_row)];
      maps = order_verb_for(u, world(), row, nullptr) != nullptr;
    }
    draw_frame_at_xy(pd, sheet, maps ? 37 : 39, pp(51, 255, 64, 323));
  }
  if (card.has_person) {
    draw_frame_at_point(pd, sheet1, 17, pp(45, 169, 56, 217));
    // The inner arrows appear only where there is a neighbour to go to; unlike the outer ones they
    // have no picture for the end.
    if (card.sub_index > 0) draw_frame_at_xy(pd, sheet, 31, pp(234, 169, 294, 217));
    if (card.sub_index + 1 < card.sub_count) draw_frame_at_xy(pd, sheet, 34, pp(234, 214, 294, 274));
    // An entry without an entity has just a name to show, set higher up because there is no
    // portrait beside it.
    if (card.person_index < 0) {
      draw_tagged_text(pd, pp(59, 187, 76, 236), card.first_name, c87);
    } else {
      draw_portrait(pd, portrait_hook ? portrait_hook(static_cast<std::uint64_t>(card.person_index)) : nullptr,
                    pp(48, 179, 58, 217), 64.0f);
      draw_tagged_text(pd, kListNameSlots[0], card.first_name, c87);
      draw_tagged_text(pd, kListNameSlots[1], card.nickname, c87);
      draw_tagged_text(pd, kListNameSlots[2], card.last_name, c87);
    }
  }
  // Without a subject the card is text alone, and the function ends here. An empty line keeps its
  // place, so the others do not move up.
  if (card.subject < 0) {
    for (std::size_t i = 0; i < kCardSlots.size(); ++i) {
      if (card.text[i].empty()) continue;
      const int width = i + 1 == kCardSlots.size() ? kCardLastLineWidth : kCardLineWidth;
      pd.text(kCardSlots[i], fit_text(pd, card.text[i], width), c87);
    }
    return;
  }
  draw_portrait(pd, portrait_hook ? portrait_hook(static_cast<std::uint64_t>(card.subject)) : nullptr,
                pp(54, 258, 65, 325), 64.0f);
  draw_frame_at_point(pd, bank(kLeftSheet1), 23, pp(52, 256, 61, 321));
  // The subject card has room for four lines, so the fifth text is not drawn on it.
  for (std::size_t i = 0; i < kSubjectSlots.size(); ++i) draw_tagged_text(pd, kSubjectSlots[i], card.text[i], c87);
  draw_frame_at_xy(pd, sheet, 40, pp(229, 323, 282, 405));
}

// Shows the list of businesses to choose from. It reads the palette directly and relies on the
// caller having checked that it is valid.
void GangPage::draw_booking_draft(const PageDraw& pd, float px, float py) const {
  const UiState& u = ui();
  const OrderBooking& draft = u.booking;
  const AppAssets& as = pd.assets;
  const assets::SpriteBank* clip = interface_bank(as.ui_640, kClipboardSheet);
  draw_frame_at_point(pd, clip, 244, pp(kBOrdBackdrop[0]));
  draw_frame_at_point(pd, clip, 254, pp(kBOrdListPlate[0]));
  draw_frame_at_point(pd, clip, 229, pp(48, 258, 51, 323));
  for (int i = 0; i < static_cast<int>(OrderBooking::kTabs); ++i) {
    const std::uint8_t state = draft.tab_state[static_cast<std::size_t>(i)];
    const PagePoint at = pp(51, 262 + 26 * i, 52, 326 + 32 * i);
    // A tab in neither state gets no picture of its own and shows what the backdrop has there.
    if (state == OrderBooking::kTabCurrent) draw_frame_at_point(pd, clip, 230 + i, at);
    else if (state == OrderBooking::kTabEmpty) draw_frame_at_point(pd, clip, 235 + i, at);
  }
  const PagePoint up = pp(308, 416, 367, 381);
  const PagePoint down = pp(308, 446, 367, 430);
  const auto hover = [&](PagePoint at, int frame) {
    // The hit area is the size of the picture itself, so the arrow reacts exactly where its frame
    // lies.
    return inside(frame_rect_at(as, pd.space, clip, at, frame), px, py);
  };
  if (draft.scroll > 0) draw_frame_at_point(pd, clip, hover(up, 240) ? 242 : 240, up);
  if (target_list_more(draft)) draw_frame_at_point(pd, clip, hover(down, 241) ? 243 : 241, down);
  // The tab indexes the lists of rows, so a value outside them ends the drawing after the frame
  // and the arrows.
  if (draft.tab < 0 || static_cast<std::size_t>(draft.tab) >= OrderBooking::kTabs) return;
  const std::vector<TargetRow>& rows = draft.rows[static_cast<std::size_t>(draft.tab)];
  for (int i = 0; i < kTargetRowsShown; ++i) {
    // From here on the index is that of the whole list. With a scroll of 10 the third line shown
    // is row 12, and the selection is compared with that number.
    const std::size_t r = static_cast<std::size_t>(draft.scroll) + static_cast<std::size_t>(i);
    if (r >= rows.size()) break;
    std::uint32_t colour = as.palette.colours[87];
    // The selected row keeps its colour under the pointer, because it is asked first.
    if (static_cast<std::int32_t>(r) == draft.selected_row) colour = as.palette.colours[3];
    else if (inside(target_row_rect(pd.space, i), px, py)) colour = as.palette.colours[181];
    pd.text(pp(102, 291 + 17 * i, 124, 364 + 21 * i), rows[r].name, colour);
  }
}

// Shows either a booked order or the one being composed in the same frame. The caller must have
// made sure that there is a leader, since his index is converted to unsigned without a check.
void GangPage::draw_orders_box(const PageDraw& pd, float px, float py) const {
  UiState& u = ui();
  core::World& w = world();
  const WorldFacts& facts = *ctx->facts;
  const AppAssets& as = pd.assets;
  const PageSpace& ps = pd.space;
  const assets::SpriteBank* sheet = interface_bank(as.ui_640, kOrderSheet);
  const assets::SpriteBank* sheet1 = interface_bank(as.ui_640, kOrderSheet1);
  const std::uint32_t c87 = ctx->colours[1];
  const std::int64_t leader = selected_leader(u);
  const auto mi = static_cast<std::uint64_t>(leader);
  const int g = std::max(WorldFacts::human_gang(w), 0);
  const auto hover = [&](PagePoint at, int frame) { return inside(frame_rect_at(as, ps, sheet, at, frame), px, py); };

  draw_frame_at_point(pd, sheet1, 3, pp(44, 163, 55, 206));
  const std::vector<std::size_t> booked = booked_rows(g, mi);
  // The plan may have become shorter since the last pass, so the pick is corrected here, in the
  // page state itself. The test for an empty list is needed because the upper bound would
  // otherwise be -1.
  if (!booked.empty()) u.booked_pick = std::clamp(u.booked_pick, 0, static_cast<std::int32_t>(booked.size()) - 1);
  const core::PlannedRow* row = nullptr;
  // Points into the gang's plan and holds only as long as the plan is unchanged. It stays null
  // while an order is being composed, and this is what switches all the values below to the page
  // state.
  if (u.order_kind < 0 && !booked.empty()) row = &gang_plan_rows(w, g)[booked[static_cast<std::size_t>(u.booked_pick)]];

  const int kind = row != nullptr ? row->order.kind : u.order_kind;
  const bool a = row != nullptr ? (row->order.flags & kOptionBitA) != 0 : u.opt_a;
  const bool b = row != nullptr ? (row->order.flags & kOptionBitB) != 0 : u.opt_b;
  const bool c = row != nullptr ? (row->order.flags & kOptionBitC) != 0 : u.opt_c;
  const bool d = row != nullptr ? (row->order.flags & kOptionBitD) != 0 : u.opt_d;
  const int crew = row != nullptr ? row->order.men : u.hoods;
  draw_frame_at_point(pd, sheet, a ? 6 : 1, pp(81, 233, 104, 294));
  // The second option place is shared by B and C. The kind decides which one is shown, with B
  // asked first, and frame 95 stands there when it has neither.
  int second = 95;
  if (shows_option_b(kind)) second = b ? 7 : 2;
  else if (shows_option_c(kind)) second = c ? 94 : 93;
  draw_frame_at_point(pd, sheet, second, pp(44, 232, 58, 291));
  draw_frame_at_point(pd, sheet, d ? 8 : 3, pp(153, 233, 193, 294));
  if (u.order_kind < 0) {
    const PagePoint edit = pp(186, 233, 237, 294);
    draw_frame_at_point(pd, sheet, hover(edit, 56) ? 57 : 56, edit);
    // With nothing booked both ends apply at once, so both arrows are off.
    const bool first = booked.empty() || u.booked_pick <= 0;
    const bool last = booked.empty() || u.booked_pick + 1 >= static_cast<std::int32_t>(booked.size());
    draw_frame_at_point(pd, sheet, first ? 51 : 47, pp(225, 188, 280, 224));
    draw_frame_at_point(pd, sheet, last ? 52 : 48, pp(225, 210, 280, 268));
  } else {
    const PagePoint cancel = pp(223, 163, 277, 208);
    draw_frame_at_point(pd, sheet, hover(cancel, 0) ? 5 : 0, cancel);
    const PagePoint confirm = pp(222, 231, 277, 291);
    // A target is enough for most kinds, but setting up a business (9) must also pass the check
    // that the pending order can be issued.
    const bool off = !u.target_set || (u.order_kind == 9 && !pending_order_issuable(u, w));
    draw_frame_at_point(pd, sheet, off ? 14 : (hover(confirm, 4) ? 9 : 4), confirm);
  }
  // One picture for each crew size, starting at one man: a crew of 3 is frame 105. The maximum
  // keeps a crew of 0 on the first picture instead of the frame before it.
  draw_frame_at_point(pd, sheet, 103 + std::max(crew - 1, 0), pp(116, 231, 146, 291));

  const std::vector<std::string> lines = order_box_lines(facts, u, mi, row);
  for (std::size_t i = 0; i < lines.size(); ++i) pd.text(kOrderLines[i], fit_text(pd, lines[i], kOrderLineWidth), c87);
  draw_frame_at_xy(pd, sheet1, 2, pp(38, 151, 47, 193));
}

void GangPage::draw_right(const PageDraw& pd, float px, float py) const {
  UiState& u = ui();
  core::World& w = world();
  const WorldFacts& facts = *ctx->facts;
  const AppAssets& as = pd.assets;
  const PageSpace& ps = pd.space;
  const bool big = ps.hires != 0;
  const auto bank = [&](const char* name) { return interface_bank(as.ui_640, name); };
  const assets::SpriteBank* right = bank(kRightSheet);
  const assets::SpriteBank* left = bank(kLeftSheet);
  const assets::SpriteBank* left1 = bank(kLeftSheet1);
  const assets::SpriteBank* money = bank(kMoneySheet);
  const std::int32_t g = WorldFacts::human_gang(w);
  const bool map_right = u.right_page == kMapPage;
  // Negative coordinates stand for no pointer on this page. The two hover tests below both ask
  // this first.
  const bool has_pointer = px >= 0.0f && py >= 0.0f;
  const auto over_box = [&](PagePoint pt, float w6, float w8) {
    return has_pointer && inside(box_at(ps, pt, w6, w6, w8, w8), px, py);
  };
  const auto over_frame = [&](const assets::SpriteBank* b, int frame, PagePoint pt) {
    return has_pointer && inside(frame_rect_at(as, ps, b, pt, frame), px, py);
  };

  // 1. The report sheets of sections 2 to 4.
  const int section = u.report_section;
  if (!u.orders_open && section >= kReportFallen && section <= kReportPrisoners) {
    draw_frame_at_point(pd, right, section == kReportPrisoners ? 10 : 19, pp(324, 43, 410, 51));
    // Remains null when no captive is shown, and all four actions are then drawn as unavailable.
    const core::Captive* held = nullptr;
    if (section == kReportPrisoners) {
      const ReportCard card = report_card(*ctx);
      if (card.captive_row >= 0) held = &w.orders.captives[static_cast<std::size_t>(card.captive_row)];
    }
    for (int i = 0; i < 4; ++i) {
      const PagePoint at = pp(350, 49 + 34 * i, 437, 60 + 43 * i);
      if (section == kReportPrisoners) {
        // Interrogate, Assault, Kill, Release: none for a dead or freed man.
        const bool enabled = held != nullptr && held->state == core::Captive::kHeld &&
                             (i != 0 || held->questioned == 0) && (i != 1 || held->talked == 0);
        // An available action has no picture while the pointer is elsewhere. The first action is
        // also unavailable once the captive has been questioned, and the second once he has
        // talked.
        if (!enabled) draw_frame_at_point(pd, right, 15 + i, at);
        else if (over_box(at, 36.0f, 45.0f)) draw_frame_at_point(pd, right, 11 + i, at);
        continue;
      }
      const bool rows = section == kReportFallen ? !gang_asset_rows(w, i).empty() : !entity_link_rows(w, i).empty();
      // Being empty goes before being selected: a tab without rows is drawn as empty even when it
      // is the current one.
      if (!rows) draw_frame_at_point(pd, right, 24 + i, at);
      else if (u.report_subtab == i) draw_frame_at_point(pd, right, 20 + i, at);
    }
  }

  // 2. The order menu of the chosen group.
  if (u.orders_open && !u.roster.empty() && map_right) {
    const int group = std::clamp(u.order_group, 0, static_cast<int>(kOrderMenu.size()) - 1);
    const OrderMenuGroup& og = kOrderMenu[static_cast<std::size_t>(group)];
    const LayoutPointPair& strip = kBVerbStrip[0];
    draw_frame_at_point(pd, right, og.viewport_frame, pp(strip));
    const TargetSummary summary = u.target_masks.summary();
    // With a clip view an item's rectangle is cut to the strip, so the parts hidden there do not
    // react to the pointer. If the pictures are missing, a fixed box of 34 pixels, 42.5 in the 800
    // art, takes its place.
    const std::optional<ClipView> view =
        make_clip_view(ps, PageDraw::alt_bank(as, big, right), pp(strip), og.viewport_frame, og.highlight_base);
    for (std::size_t k = 0; k < og.count; ++k) {
      const int mi = static_cast<int>(k);
      const PagePoint at = pp(strip.x6 + kVerbItemX6[0], strip.y6 + kVerbItemY06[0] + mi * kVerbPitch6[0],
                              strip.x8 + kVerbItemX8[0], strip.y8 + kVerbItemY08[0] + mi * kVerbPitch8[0]);
      const WidgetRect r = view ? clip_point_rect(*view, at) : box_at(ps, at, 34.0f, 34.0f, 42.5f, 42.5f);
      const bool hovered = has_pointer && inside(r, px, py);
      // The flag from the target masks comes first, so a dimmed order is not highlighted even when
      // it is the chosen kind or under the pointer.
      if (member_flag(summary, group, mi)) pd.sprite(right, og.dimmed_base + mi, r.x, r.y, false);
      else if (og.items[k].kind == u.order_kind || hovered) pd.sprite(right, og.highlight_base + mi, r.x, r.y, false);
      // Only the item under the pointer goes on to the caption. A dimmed one does so too and can
      // still be read.
      if (!hovered) continue;
      const int id = kIdOrderItem0 + mi;
      const auto [fw, fh] = frame_size(pd, right, og.highlight_base + mi);
      (void)fh;
      // The caption starts five scaled pixels right of the picture. A width of 34 at scale 1 puts
      // it 39 pixels from the item's left edge; without a picture a width of 36 or 44 is assumed.
      const int hx = r.x + (fw > 0 ? static_cast<int>(static_cast<float>(fw) * ps.scale)
                                   : static_cast<int>((big ? 44.0f : 36.0f) * ps.scale)) +
                     static_cast<int>(5.0f * ps.scale);
      const std::string caption = table_text_or({og.items[k].caption, og.items[k].name}, as.tooltips);
      u.notice_hint(id, hx, r.y, caption, 0);
      const present::Font* font = as.tooltip_font && as.tooltip_font->valid ? &*as.tooltip_font
                                  : as.text_font && as.text_font->valid   ? &*as.text_font
                                                                          : nullptr;
      // The caption is drawn only once the hint state returns this same id for this same place, so
      // reporting it just above does not by itself make it visible.
      if (u.current_hint(id, hx, r.y) == id && as.palette.valid && font != nullptr)
        draw_text_box(pd.fb, *font, as.palette.colours, hx, r.y, caption, ps.text_scale);
    }
  }

  // 3. The protection level's panel.
  if (u.order_kind == 5 && map_right) {
    draw_frame_at_point(pd, left, 97, pp(475, 344, 595, 430));
    const PagePoint minus = pp(475, 403, 595, 504);
    const PagePoint plus = pp(583, 403, 732, 504);
    const int minus_base = big ? 117 : 111;
    const int plus_base = big ? 120 : 114;
    // At the end of the range the button shows its third picture and the pointer is not asked. At
    // level 0 that is frame 113, or 119 in the 800 art.
    const int minus_state = u.level <= 0 ? 2 : over_frame(left, minus_base, minus) ? 1 : 0;
    const int plus_state = u.level >= 4 ? 2 : over_frame(left, plus_base, plus) ? 1 : 0;
    draw_frame_at_point(pd, left, minus_base + minus_state, minus);
    draw_frame_at_point(pd, left, plus_base + plus_state, plus);
    // One picture per level, starting one frame later in the 800 art: level 2 is frame 81 or 82.
    draw_frame_at_point(pd, left1, std::clamp(u.level, 0, 4) + (big ? 80 : 79), pp(496, 403, 620, 504));
  }

  // 4. The recruit's choice of trade.
  if (u.order_kind == 15 && map_right) {
    draw_frame_at_point(pd, right, 114, pp(329, 233, 410, 290));
    static constexpr std::array<PagePoint, 3> kChoices = {PagePoint{349, 334, 433, 401}, PagePoint{349, 368, 433, 444},
                                                          PagePoint{349, 402, 433, 487}};
    // A type that is not in the list matches no entry, and the plate then shows no choice as
    // taken.
    for (std::size_t i = 0; i < kRecruitTypes.size(); ++i)
      if (u.recruit_type == kRecruitTypes[i]) draw_frame_at_point(pd, right, 115 + static_cast<int>(i), kChoices[i]);
  }

  // 5. The pay plate of a pay edit outside the pay clip.
  if (u.pay_entity != -1 && !u.pay_clip_mode && g >= 0) {
    // The leader's and the member's edit have separate button ids but share this plate, so either
    // one presses the picture in.
    const bool plus_held = u.pay_held_id == kPayRowPlus || u.pay_held_id == kPayMemberPlus;
    const bool minus_held = u.pay_held_id == kPayRowMinus || u.pay_held_id == kPayMemberMinus;
    draw_frame_at_point(pd, left, 97, pp(342, 344, 428, 430));
    draw_frame_at_point(pd, left, plus_held ? 32 : 31, pp(342, 403, 428, 504));
    draw_frame_at_point(pd, left, minus_held ? 34 : 33, pp(450, 403, 565, 504));
    const assets::SpriteBank* digits = PageDraw::alt_bank(as, big, left1);
    const WidgetRect pay = box_at(ps, pp(365, 404, 456, 506), 84.0f, 19.0f, 105.0f, 23.0f);
    PageDraw::number(pd.fb, digits, 5, pay.x, pay.y, pay.w, pay.h, u.pay_value, false, ps.scale);
    draw_frame_at_point(pd, money, 0, pp(361, 377, 445, 473));
    // The cash may be below zero. The number routine gets the amount without its sign and the sign
    // as a flag: -350 is passed as 350 and true.
    const std::int64_t cash = w.gangs[static_cast<std::size_t>(g)].cash;
    const WidgetRect box = box_at(ps, pp(365, 432, 457, 540), 85.0f, 21.0f, 105.0f, 28.0f);
    PageDraw::number(pd.fb, PageDraw::alt_bank(as, big, money), 1, box.x, box.y, box.w, box.h, std::abs(cash),
                     cash < 0, ps.scale);
  }

  // 6. What the order will cost.
  if (u.orders_open && map_right && u.target_set && g >= 0) {
    std::int64_t value = 0;
    // The three kinds that show a price here take it from different sources: the cell, the
    // person's fee, or the business draft. For other kinds the value stays zero and no plate is
    // drawn.
    if (u.order_kind == 8) value = facts.cell_price(u.target_x, u.target_y);
    else if (u.order_kind == 17 && u.target_person >= 0)
      value = facts.professional_fee(static_cast<std::uint64_t>(u.target_person));
    else if (u.order_kind == 9 && pending_order_issuable(u, w))
      value = order_value_at(u.booking, w, u.target_x, u.target_y);
    if (value > 0) {
      // This is the same place as the protection level's panel. The two cannot meet, because that
      // one belongs to kind 5, which has no value here.
      draw_frame_at_point(pd, left, 97, pp(475, 344, 595, 430));
      const WidgetRect v = box_at(ps, pp(498, 404, 623, 506), 84.0f, 19.0f, 105.0f, 23.75f);
      PageDraw::number(pd.fb, PageDraw::alt_bank(as, big, left1), 5, v.x, v.y, v.w, v.h, value, false, ps.scale);
      const std::int64_t cash = w.gangs[static_cast<std::size_t>(g)].cash;
      const WidgetRect c = box_at(ps, pp(498, 432, 624, 540), 85.0f, 21.0f, 106.25f, 26.25f);
      PageDraw::number(pd.fb, PageDraw::alt_bank(as, big, money), 1, c.x, c.y, c.w, c.h, std::abs(cash), cash < 0,
                       ps.scale);
    }
  }
}

}  // namespace vyr::game::ui::book
