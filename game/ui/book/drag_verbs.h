#pragma once
// What a drop in the book does to the gang: hiring a candidate, promoting,
// moving and demoting men. Each verb turns the drop into a player command
// with the game's limits, asks first where it costs money, and plays the
// interface's cues and logs its "[drag]" lines.
#include <cstdint>
#include <optional>
#include <string>

#include "game/ui/book/book_screen.h"

namespace vyr::game::ui::book {

// A gang holds at most this many lieutenants.
inline constexpr int kLieutenantLimit = 8;
// The promotion question's longest text.
inline constexpr std::size_t kPromoteQuestionLimit = 160;

// The question before a hire that replaces the gang's accountant or
// lawyer; none for anyone else.
std::optional<std::string> replace_specialist_prompt(const BookContext& ctx, std::int64_t candidate);

class DragVerbs {
 public:
  explicit DragVerbs(const BookContext& context) : ctx_(context) {}

  void drag_hire_as_lieutenant(std::int32_t candidate) const;
  void drag_hire_as_member(std::int32_t candidate) const;
  void drag_hire_to_pool(std::int32_t candidate) const;
  void drag_promote_member(std::uint64_t person) const;
  void drag_assign(std::uint64_t member) const;
  void drag_demote(std::uint64_t lieutenant) const;
  void drag_to_pool(std::uint64_t member) const;

  // The verb a drop means, with the book's argument.
  void run(DragVerb verb, std::int64_t arg) const;

 private:
  void cue(int n) const;
  void refusal_sound(std::int32_t code) const;
  // The question through the dialog: yes runs the action, no does nothing.
  void ask(std::string text, std::function<void()> on_yes) const;
  bool listed(std::int32_t candidate) const;
  std::uint32_t current_lieutenant() const;

  BookContext ctx_;
};

}  // namespace vyr::game::ui::book
