#pragma once
// The small drawing functions the gang page's two halves share with its
// layout, the report card and the book's key handling. The page's own
// drawing is GangPage::draw_left and GangPage::draw_right
// (gang_page_draw.cpp).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/page_draw.h"

namespace vyr::core {
struct Entity;
struct PlannedRow;
class World;
}  // namespace vyr::core

namespace vyr::game::ui {
struct LayoutPointPair;
struct UiState;
class WorldFacts;
}  // namespace vyr::game::ui

namespace vyr::game::ui::book {

// The sheets the gang page's halves, its report card and its order menu
// come from.
inline constexpr const char* kLeftSheet = "LieutenantsLeftScreen.spr";
inline constexpr const char* kLeftSheet1 = "LieutenantsLeftScreen1.spr";
inline constexpr const char* kRightSheet = "LieutenantsRightScreen.spr";
inline constexpr const char* kOrderSheet = "OrderScreen.spr";
inline constexpr const char* kOrderSheet1 = "OrderScreen1.spr";
inline constexpr const char* kClipboardSheet = "ClipboardB.spr";
inline constexpr const char* kReportSheet = "LawyerLeftScreen.spr";
inline constexpr const char* kReportSheet1 = "LawyerLeftScreen1.spr";
inline constexpr const char* kMoneySheet = "LawyerRightScreen1.spr";
// The resources spread's banks; the first also holds the arrows other pages
// draw.
inline constexpr const char* kResourcesSheet = "sp_resources.spr";
inline constexpr const char* kResourcesSheet1 = "SP_RESOURCES1.spr";

// A page point from the design values of both arts, or from a layout pair.
PagePoint pp(int x6, int y6, int x8, int y8);
PagePoint pp(const LayoutPointPair& p);

// A box of w640 x h640 design pixels (w800 x h800 with the large art) at
// the point, times the scale.
WidgetRect box_at(const PageSpace& ps, PagePoint pt, float w640, float h640, float w800, float h800);

// "$" and the signed decimal value.
std::string dollars(std::int64_t v);
// A portrait stretched to a square of side640 design pixels (times 1.25 with
// the 800 x 600 art) at the point; nothing for no picture.
void draw_portrait(const PageDraw& pd, const assets::Sprite* face, PagePoint pt, float side640);
// Steps of the week dial (0..12) for a planned time in ticks; the twelfth
// is reached at 11250 ticks.
int dial_steps(std::int64_t ticks);

// The text shortened until it fits width design pixels at the page's
// scale, ".." appended when shortened; unchanged without a font.
std::string fit_text(const PageDraw& draw, std::string_view text, int width);

// "'Nick' Surname", the surname alone, or the first name alone; the facts'
// plain label when the name cannot be split.
std::string person_label(const WorldFacts& facts, std::uint64_t person);

// The skill byte of column 0..9 (Intelligence, Organization, Business,
// Firearms, Fists, Knives, Arson, Explosives, Intimidation, Driving); any
// other column Stealth.
std::uint8_t person_stat_column(const core::Entity& person, int column);
inline constexpr std::array<const char*, 11> kSkillLabels = {
    "Intelligence", "Organization", "Business",     "Firearms", "Fists",  "Knives",
    "Arson",        "Explosives",   "Intimidation", "Driving",  "Stealth"};
// Half pips of a skill value 0..63 (above 15 counts as 15).
int skill_half_pips(int value);
// The eleven skill rows: label, value and pips from left sheet 1.
void draw_skill_panel(const PageDraw& draw, std::uint32_t colour, const assets::SpriteBank* sheet1,
                      const core::Entity& person);

// The pointer lies in the design rectangle (left and top edges inside).
bool cursor_in_rect(const PageSpace& space, float px, float py, int x, int y, int w, int h);

// A tooltip caption by number, or the fallback when out of range or empty.
std::string hint_caption(const AppAssets& assets, int number, std::string_view fallback);

// The card's banner for the leader (entity index): the text being edited,
// the gang's name for the boss, a lieutenant's team name ("No name" when
// empty), a hood's commander's; the gang's name while still empty.
std::string card_banner(const core::World& world, const UiState& ui, std::uint64_t leader);
// The card's three name lines with the name lists loaded (first name,
// 'nickname', surname); else the rank and the 1-based roster slot.
std::array<std::string, 3> card_name_lines(const WorldFacts& facts, bool names_loaded, std::uint64_t person,
                                           std::size_t slot);

// The orders box's text lines (at most four): the man; then the booked
// row's order when one is shown, else the composed order; its target or
// the prompt for one; its money or level.
std::vector<std::string> order_box_lines(const WorldFacts& facts, const UiState& ui, std::uint64_t leader,
                                         const core::PlannedRow* row);

// Typed UTF-8 text into the team name being edited, at the caret: letters,
// digits, space, the pound sign, the Latin-1 letters and a few marks, while
// the name is shorter than max.
void filter_team_name_text(UiState& ui, std::string_view typed, std::size_t max);
// The longest team name the art in use takes.
inline constexpr std::size_t kTeamNameMax640 = 17;
inline constexpr std::size_t kTeamNameMax800 = 19;

// A ClipView over the bank's viewport and item frames at the point; none
// when the bank or either frame is missing or empty.
std::optional<ClipView> make_clip_view(const PageSpace& space, const assets::SpriteBank* bank, PagePoint pt,
                                       int viewport, int item);

}  // namespace vyr::game::ui::book
