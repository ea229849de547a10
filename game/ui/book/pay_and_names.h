#pragma once
// The book's small editors: one person's weekly pay (a gang member's from
// the gang page, or the accountant's or lawyer's on their pay clip) and a
// lieutenant's team name. Edits live in the UI state and reach the world
// as player commands only when committed, so a half-typed name or an
// unconfirmed pay never does.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/ui/book/book_screen.h"
#include "game/ui/book/order_composer.h"

namespace vyr::core {
struct Entity;
class World;
}  // namespace vyr::core

namespace vyr::game::ui::book {

// Pay edit sources: the gang page's member, the accountant, the lawyer.
inline constexpr std::int32_t kPaySourceMember = 0;
inline constexpr std::int32_t kPaySourceAccountant = 1;
inline constexpr std::int32_t kPaySourceLawyer = 2;
// How long a caret action keeps the caret solid, book milliseconds.
inline constexpr std::uint32_t kCaretSolidMs = 500;

// The pay a person draws now, as the editor opens on it, capped at 999.
std::int32_t current_pay(const core::Entity& person);

// Opens a pay edit of the gang page (source 0) on the person.
void begin_pay_edit(const BookContext& ctx, std::uint64_t entity, bool member_mode);
// Closes the open edit, then sends the edited pay (0..999) for a subject
// that still lives; the status line tells the stored wage.
void commit_pay_edit(const BookContext& ctx);
// Opens or closes the pay clip of the accountant (1) or the lawyer (2).
void toggle_pay_edit(const BookContext& ctx, std::int32_t source);
// The specialist whose pay clip the page shows, when the book is on his
// page and nothing is dragged.
std::optional<std::uint64_t> specialist_for_clip(const BookContext& ctx, std::int32_t source);
// Once a frame: commits the edit when its subject left the screen.
void pay_edit_watch(const BookContext& ctx);
// The pay clip's plus (158) and minus (159) buttons.
void spec_clip_layout(const BookContext& ctx, const PageSpace& space, WidgetList& out);
void draw_pay_clip(const BookContext& ctx, const PageDraw& draw);
// Starts a press-and-hold on a value button; returns the book clock.
std::uint32_t begin_value_drag(UiState& ui, std::int32_t widget, bool hire_mode);

// The longest team name the art in use shows.
std::size_t team_name_limit(bool hires);
// Once a frame: follows the gang page's lieutenant and sends the name
// typed for the one it leaves.
void team_name_watch(const BookContext& ctx, bool hires);
// Starts typing; the caret goes under x (design pixels from the banner's
// left, scaled by font_scale), or to the end for x below 0 or no font.
void team_name_click(const BookContext& ctx, float x, float font_scale, bool hires);
void team_name_type(UiState& ui, std::string_view text, bool hires);
// Caret keys: 0 left, 1 right, 2 home, 3 end, 4 delete at the caret.
void team_name_key(UiState& ui, int key, bool hires);
void team_name_backspace(UiState& ui);
// A frame's typing while a team name is edited: its text, backspace and
// caret keys; enter ends the editing.
void team_name_input(UiState& ui, const platform::InputFrame& input, bool hires);

// The person a record names by his 1-based id is the leader (entity
// index) or one of his men.
bool in_gang_of(const core::World& world, std::uint32_t person_id, std::uint64_t leader);

}  // namespace vyr::game::ui::book
