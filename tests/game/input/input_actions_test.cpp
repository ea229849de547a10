/*
 * Builds input frames by hand, runs them through InputActions::build and compares the entries that
 * come out, as pairs of action and screen mask, with expected lists in which order and repeats
 * count. Counting and consuming are then checked on built lists, and the binding table itself is
 * walked for values in range.
 */
#include "game/input/input_actions.h"

#include <gtest/gtest.h>

#include <utility>

namespace vyr::game {
namespace {

using platform::InputFrame;
using Pairs = std::vector<std::pair<int, int>>;  // (action, screens)

// Leaves out the consumed field, so a comparison covers the id, the mask and the order of entries;
// repeated entries stay repeated.
Pairs pairs_of(const InputActions& a) {
  Pairs out;
  for (const ActionEntry& e : a.entries()) out.emplace_back(e.action, e.screens);
  return out;
}

TEST(InputActions, InputsYieldTheirBoundActions) {
  struct Case {
    const char* name;
    InputFrame frame;
    Pairs expected;
  };
  // Each row starts from a default frame of its own and differs just in what its lambda sets.
  auto with = [](auto set) {
    InputFrame f;
    set(f);
    return f;
  };
  // Mask 1 is the street, 4 the book and 7 all screens. One input can yield two actions: a space
  // gives 21 for the street and 45 for the book.
  const Case cases[] = {
      {"nothing", InputFrame{}, {}},
      {"escape", with([](InputFrame& f) { f.escape = true; }), {{0, 7}}},
      {"enter", with([](InputFrame& f) { f.enter = true; }), {{2, 7}}},
      {"tab", with([](InputFrame& f) { f.tab = true; }), {{3, 7}}},
      {"space", with([](InputFrame& f) { f.space = true; }), {{21, 1}, {45, 4}}},
      {"right click", with([](InputFrame& f) { f.right_click = true; }), {{9, 1}}},
      {"left held alone", with([](InputFrame& f) { f.left_held = true; }), {}},
      {"both held", with([](InputFrame& f) { f.left_held = f.right_held = true; }), {{8, 7}}},
      {"keypad 5", with([](InputFrame& f) { f.keys = {8}; }), {{1, 7}}},
      {"F1", with([](InputFrame& f) { f.keys = {4}; }), {{10, 1}, {25, 4}}},
      {"F5", with([](InputFrame& f) { f.keys = {12}; }), {{15, 1}, {29, 4}}},
      {"Ctrl+Q", with([](InputFrame& f) { f.keys = {15}; }), {{35, 4}, {36, 1}}},
      {"Ctrl+S", with([](InputFrame& f) { f.keys = {14}; }), {{34, 4}}},
      {"Page Up", with([](InputFrame& f) { f.keys = {17}; }), {{24, 1}, {38, 4}}},
      {"F9", with([](InputFrame& f) { f.keys = {22}; }), {{62, 7}}},
      {"Delete has no binding", with([](InputFrame& f) { f.keys = {21}; }), {}},
      {"digit 1", with([](InputFrame& f) { f.text = "1"; }), {{46, 4}, {54, 1}}},
      {"digit 8", with([](InputFrame& f) { f.text = "8"; }), {{53, 4}, {61, 1}}},
      {"digit 9 has no binding", with([](InputFrame& f) { f.text = "9"; }), {}},
      {"letters both cases", with([](InputFrame& f) { f.text = "pPw"; }), {{4, 1}, {4, 1}, {43, 4}}},
      {"non-ASCII text bytes", with([](InputFrame& f) { f.text = "\xc3\xa9"; }), {}},
      {"pad east and start", with([](InputFrame& f) { f.pad_buttons = {1, 5}; }), {{0, 7}, {2, 7}}},
      {"pad north", with([](InputFrame& f) { f.pad_buttons = {3}; }), {{21, 1}, {45, 4}}},
      {"pad shoulders swap", with([](InputFrame& f) { f.pad_buttons = {6, 7}; }), {{7, 1}, {6, 1}}},
      {"pad sticks", with([](InputFrame& f) { f.pad_buttons = {12, 13}; }), {{14, 1}, {1, 7}}},
      {"pad south is a click, not an action", with([](InputFrame& f) { f.pad_buttons = {0}; }), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pairs_of(InputActions::build(c.frame)), c.expected);
  }
}

// The fields are filled in another order than the result's, so the order must come from build.
// Action 0 appears twice, once from escape and once from pad button 1: entries from different
// sources are not merged.
TEST(InputActions, BuildOrderIsFlagsThenKeysThenTextThenPad) {
  InputFrame f;
  f.pad_buttons = {1};
  f.text = "b";
  f.keys = {3, 22};
  f.right_click = true;
  f.escape = true;
  f.enter = true;
  EXPECT_EQ(pairs_of(InputActions::build(f)), (Pairs{{0, 7}, {2, 7}, {9, 1}, {14, 1}, {62, 7}, {5, 1}, {0, 7}}));
}

TEST(InputActions, CountByMaskAndConsumeAcrossMasks) {
  InputFrame f;
  // Two digits in one frame's text give two entries each of 46 and 54; key 15 gives one each of 35
  // and 36.
  f.text = "11";
  f.keys = {15};
  InputActions a = InputActions::build(f);
  EXPECT_EQ(a.count(46, kScreenBook), 2);
  EXPECT_EQ(a.count(46, kScreenStreet), 0);  // the book's digit action is not the street's
  EXPECT_EQ(a.count(54, kScreenStreet), 2);
  // An entry for the street alone still matches the wider mask: sharing a screen is enough, the
  // masks need not be equal.
  EXPECT_EQ(a.count(54, kScreenAll), 2);
  EXPECT_EQ(a.count(35, kScreenAll), 1);
  EXPECT_EQ(a.count(36, kScreenStreet), 1);

  a.consume(46);
  EXPECT_EQ(a.count(46, kScreenAll), 0);
  EXPECT_EQ(a.count(54, kScreenStreet), 2);  // other ids untouched

  // An entry built for one mask is consumed by id whatever its mask.
  InputFrame g;
  // The key listed twice gives 35 and 36 twice each, so consume must mark both entries of 35, not
  // just the first, and leave both of 36.
  g.keys = {15, 15};
  InputActions b = InputActions::build(g);
  b.consume(35);
  EXPECT_EQ(b.count(35, kScreenBook), 0);
  EXPECT_EQ(b.count(36, kScreenStreet), 2);
  for (const ActionEntry& e : b.entries()) EXPECT_EQ(e.consumed, e.action == 35 ? 1 : 0);
}

TEST(InputActions, EveryRowHasAValidSourceActionAndMask) {
  for (const InputBinding& r : input_bindings()) {
    EXPECT_LE(r.action, 62);
    EXPECT_LE(r.source, kSourcePad);
    EXPECT_TRUE(r.screens == kScreenStreet || r.screens == kScreenBook || r.screens == kScreenAll);
  }
}

}  // namespace
}  // namespace vyr::game
