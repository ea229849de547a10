#pragma once
// The hire page: the book's right page of kind 5 (the player's hoods who
// serve no lieutenant: their wages, sacking, killing, promoting and putting
// them into a team) and kind 6 (the persons listed for hire, in three tabs:
// accountants, lawyers and hoods). The page remembers nothing itself: its
// lists, scrolls, selections and the wage panel live in the UiState.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/ui/book/book_screen.h"

namespace vyr::core {
struct Entity;
class World;
}  // namespace vyr::core

namespace vyr::game::ui::book {

// Widget ids of the page.
inline constexpr std::int32_t kIdHireSack = 155;  // on the hire list: hire into the pool
inline constexpr std::int32_t kIdHireKill = 156;
inline constexpr std::int32_t kIdHirePromote = 157;  // on the hire list: hire as lieutenant
inline constexpr std::int32_t kIdHireWage = 158;
inline constexpr std::int32_t kIdHireAssign = 159;  // on the hire list: hire into the team
inline constexpr std::int32_t kIdWageUp = 162;
inline constexpr std::int32_t kIdWageDown = 163;
inline constexpr std::int32_t kIdHireClose = 165;
inline constexpr std::int32_t kIdHireRow0 = 166;  // 166..169
inline constexpr std::int32_t kIdHireScrollUp = 231;
inline constexpr std::int32_t kIdHireScrollDown = 232;
inline constexpr std::int32_t kIdHireAll = 233;
inline constexpr std::int32_t kIdHireColumn0 = 743;  // 743..753 columns, 743..745 tabs
inline constexpr std::int32_t kIdWagePlate = 9504;
inline constexpr std::int32_t kIdSkillRow0 = 9568;  // 9568..9578

// The pool list shows at most this many men.
inline constexpr std::size_t kPoolListLimit = 96;
// The sack and kill questions are cut to this many characters.
inline constexpr std::size_t kHireQuestionLimit = 159;
// The highest weekly wage the wage panel sets.
inline constexpr std::int32_t kHireWageMax = 999;

// The pool: in index order, every hood of the human gang with no
// commander who manages no business.
std::vector<std::uint64_t> living_people(const core::World& world);
// Under arrest or in prison: the two custody flags.
bool is_jailed(const core::Entity& person);
// An unreleased captive record names the person (entity index).
bool is_captive(const core::World& world, int person);
// The index names a person who is neither jailed nor held captive.
bool is_free_person(const core::World& world, std::uint64_t person);

// One action button of the selected person: widget id, slot and frame of
// "LieutenantsLeftScreen.spr".
struct HireButton {
  std::int32_t id = 0;
  std::int32_t slot = 0;
  std::int32_t frame = 0;
};

class HirePage : public BookPage {
 public:
  // Button states.
  static constexpr int kButtonUsable = 0;
  static constexpr int kButtonDisabled = 2;

  explicit HirePage(const BookContext* context) : ctx(context) {}

  const BookContext* ctx = nullptr;
  // Installed by the application: the drag verbs that promote or assign a
  // pool member and hire a listed person as lieutenant or into the team.
  std::function<void(std::uint64_t person)> promote;
  std::function<void(std::uint64_t person)> assign;
  std::function<void(int person)> hire_as_lieutenant;
  std::function<void(int person)> hire_as_member;

  void layout(const PageSpace& space, WidgetList& out) const override;
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  void draw(const PageDraw& draw, float px, float py) const;
  // Once a frame: fires or drops an armed press-and-release button.
  void hover(const PageSpace& space, float x, float y, bool held) const;

  // The person indices of the current list (right page 5 or 6) in display
  // order.
  static std::vector<std::uint64_t> candidates(const UiState& ui, const core::World& world);
  // The same for the list of a right page kind, whatever page is open.
  static std::vector<std::uint64_t> list_of(int right_kind, const UiState& ui, const core::World& world);
  // The pool list, sorted by the column and cut to its limit.
  static std::vector<std::uint64_t> pool_list(const core::World& world, int sort_column);
  // The hire list of a tab (clamped to 0..2), sorted by the column where
  // the tab accepts it.
  static std::vector<std::uint64_t> hire_list(const core::World& world, int tab, int sort_column);
  // The wage a listed person asks of the human gang.
  static std::int32_t hiring_wage(const core::World& world, const core::Entity& person);

  // The selected person of the current list, -1 none.
  std::int64_t selected_person() const;
  std::vector<HireButton> action_buttons(bool hire_list, const core::Entity& person) const;
  int button_state(int id, bool hire_list, std::int64_t person) const;
  void on_button(int id, std::uint64_t person, bool hire_list) const;
  void hire_into_pool(int person) const;
  // Closes the wage panel; on the pool list sends the changed wage.
  void commit_pending() const;
  // Commits, then drops the current list's selection.
  void clear_selection() const;

 private:
  UiState& ui() const { return *ctx->ui; }
  void cue(int c) const;
  // The selected person of the current list as given.
  std::int64_t selected_in(const std::vector<std::uint64_t>& list) const;
};

// Puts a hire page into the book's slot for right pages 5 and 6 and hooks
// its lists into the portrait drag and its armed buttons into the book's
// per-frame pointer step.
HirePage& install_hire_page(BookScreen& book);

}  // namespace vyr::game::ui::book
