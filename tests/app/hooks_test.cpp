// The Escape key's modal stack and its unwinding, the escape hooks over the
// game screen's windows, and the hooks the run installs into the windows and
// the book.
#include "app/hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_refs.h"
#include "game/input/input_actions.h"
#include "game/ui/dialog_request.h"
#include "platform/input/input_frame.h"
#include "tests/app/hud_fixture.h"

namespace vyr::game {
namespace {

using test::Hud;

// Follows one Escape press from flags to effect. The ModalStack tests are pure logic: EscapeFlags
// go into modal_stack, which lists the open layers bottom first, and unwind_modal_layer runs the
// handlers of one layer. The EscapeStep tests drive escape_step through EscapeRig, which holds a
// screen set, a book and a world, and whose FlowHooks callbacks record what was asked for instead
// of doing it. The WindowHooks tests call the installed hooks directly. Layers are compared as
// integers, so the tables also pin the numeric values of ModalLayer.
std::vector<int> layers_of(const ModalStack& stack) {
  std::vector<int> out;
  for (std::size_t i = 0; i < stack.size; ++i) out.push_back(static_cast<int>(stack.layers[i]));
  return out;
}

TEST(ModalStack, LayersFromTheOpenThingsBottomFirst) {
  // Starts from default flags, so each row sets just what differs from an idle screen.
  const auto with = [](auto set) {
    EscapeFlags f;
    set(f);
    return f;
  };
  // Layer 0 is in each row. Layers 1 to 5 need book_open, and with the book open the street's
  // layers drop out: reader_capture plus book_open gives {0, 1}, not {0, 1, 6}. Layer 4 needs both
  // news_shown and paper_presented.
  const struct {
    const char* name;
    EscapeFlags flags;
    std::vector<int> stack;
  } cases[] = {
      {"nothing open", {}, {0}},
      {"the book", with([](EscapeFlags& f) { f.book_open = true; }), {0, 1}},
      {"a pick in the book", with([](EscapeFlags& f) { f.book_open = f.pick_pending = true; }), {0, 1, 2}},
      {"the save overlay", with([](EscapeFlags& f) { f.book_open = f.save_load_shown = true; }), {0, 1, 3}},
      {"the week end's paper",
       with([](EscapeFlags& f) { f.book_open = f.news_shown = f.paper_presented = true; }),
       {0, 1, 3, 4}},
      {"a paper opened by the player", with([](EscapeFlags& f) { f.book_open = f.news_shown = true; }), {0, 1, 3}},
      {"presented flag without the paper", with([](EscapeFlags& f) { f.book_open = f.paper_presented = true; }),
       {0, 1}},
      {"everything in the book",
       with([](EscapeFlags& f) {
         // save_load_shown can be left out here, because news_shown alone already brings layer 3.
         f.book_open = f.pick_pending = f.news_shown = f.paper_presented = f.dialog_open = true;
       }),
       {0, 1, 2, 3, 4, 5}},
      {"book flags without the book",
       with([](EscapeFlags& f) { f.pick_pending = f.news_shown = f.dialog_open = true; }),
       {0}},
      {"the reader's capture", with([](EscapeFlags& f) { f.reader_capture = true; }), {0, 6}},
      {"no capture layer under the book", with([](EscapeFlags& f) { f.reader_capture = f.book_open = true; }),
       {0, 1}},
      {"armed over the reader", with([](EscapeFlags& f) { f.armed = f.reader_capture = true; }), {0, 6, 8}},
      {"the week-end window", with([](EscapeFlags& f) { f.week_end_open = true; }), {0, 7}},
      {"all street layers",
       with([](EscapeFlags& f) { f.reader_capture = f.week_end_open = f.armed = f.quit_open = true; }),
       {0, 6, 7, 8, 9}},
      {"the quit dialog alone", with([](EscapeFlags& f) { f.quit_open = true; }), {0, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ModalStack stack = modal_stack(c.flags);
    EXPECT_EQ(layers_of(stack), c.stack);
    // The list is bottom first, so top() has to match its last entry. Layer 0 is in each expected
    // list, which keeps back() valid.
    EXPECT_EQ(static_cast<int>(stack.top()), c.stack.back());
  }
}

TEST(ModalStack, UnwindingRunsTheTopLayersHandlersOnly) {
  // The call string pins order as well as choice: layer 8 must disarm before it clears the street.
  // Layer 7 expects an empty string, so an Escape that reaches it is swallowed and does not fall
  // through to the layers below.
  const struct {
    int top;
    std::string calls;
  } cases[] = {
      {9, "quit;"}, {8, "disarm;street;"}, {7, ""},          {6, "street;"},        {0, "base;"},
      {1, "book 1;"}, {2, "book 2;"},      {3, "book 3;"}, {4, "book 4;"}, {5, "book 5;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    std::string calls;
    EscapeHandlers h;
    h.disarm = [&calls] { calls += "disarm;"; };
    // One handler serves all five book layers and is told which one is on top, so the recorded
    // number shows that the layer is passed on unchanged.
    h.prompt_result = [&calls](ModalLayer layer) {
      calls += "book " + std::to_string(static_cast<int>(layer)) + ";";
      return true;
    };
    h.street = [&calls] { calls += "street;"; };
    h.base = [&calls] { calls += "base;"; };
    h.close_quit_dialog = [&calls] { calls += "quit;"; };
    unwind_modal_layer(static_cast<ModalLayer>(c.top), h);
    EXPECT_EQ(calls, c.calls);
  }
  // A pass that has no quit-dialog handler skips layer 9 without harm.
  unwind_modal_layer(ModalLayer::kQuitDialog, EscapeHandlers{});
}

// The game screen with a book over it and the flows the escape hooks reach.
struct EscapeRig {
  // The callbacks capture this, so a rig must stay where it was built; each test block makes its
  // own local one.
  EscapeRig() {
    flows.leave_to_menu = [this](int step) { left_with.push_back(step); };
    flows.reset_ui_state = [this] { ++resets; };
    install_book_hooks(book, nullptr, hud.screens, flows);
  }
  // A unit selected, the order box open and a building's caption up.
  void street_busy() {
    // A default unit is enough, since street_cleared asks just whether the list is empty.
    hud.screens.street.live_units.push_back({});
    hud.screens.street.order_box.x = 40;
    hud.popup.valid = true;
  }
  // Plays one frame with Escape pressed and returns escape_step's answer, which is true when the
  // frame carried the action and false when it did not.
  bool escape() {
    platform::InputFrame in;
    in.escape = true;
    InputActions actions = InputActions::build(in);
    return escape_step(actions, hud.screens, hud.popup, book, hud.ui_state, dialog, flows);
  }
  // True when all three marks set by street_busy are gone; an order box at x = -1 is closed. A
  // false result means at least one is left, not that all are.
  bool street_cleared() const {
    return hud.screens.street.live_units.empty() && hud.screens.street.order_box.x == -1 && !hud.popup.valid;
  }

  // Members are built in declaration order. The book is constructed from context, press, payload
  // and roster_hover, and context points into hud, refs and dialog, so the book has to come after
  // them.
  Hud hud;
  AppRefs refs{nullptr, nullptr, nullptr, nullptr, &hud.world, &hud.world, &hud.commands};
  ui::DialogRequest dialog;
  // The book keeps its own copy of the context.
  ui::book::BookContext context{&refs, nullptr, &hud.cues, &hud.ui_state, &dialog, {}, {}, {}};
  ui::book::PressTracker press;
  ui::book::DragPayload payload;
  ui::book::RosterHover roster_hover;
  ui::book::BookScreen book{context, press, payload, roster_hover};
  FlowHooks flows;
  std::vector<int> left_with;
  // Counts the interface resets, which is how the book tests tell going forward from plain
  // closing.
  int resets = 0;
};

TEST(EscapeStep, TheStreetTheOutcomeAndTheArmedOrder) {
  {
    SCOPED_TRACE("nothing open clears the street and stays in the game");
    EscapeRig rig;
    rig.street_busy();
    EXPECT_TRUE(rig.escape());
    EXPECT_TRUE(rig.street_cleared());
    EXPECT_TRUE(rig.left_with.empty());
  }
  {
    SCOPED_TRACE("after a victory it leaves for the menu with step 5");
    EscapeRig rig;
    // With an outcome set, the base layer leaves for the menu and does not touch the street, so
    // the marks from street_busy must survive.
    rig.hud.world.outcome = 2;
    rig.street_busy();
    rig.escape();
    EXPECT_EQ(rig.left_with, std::vector<int>{5});
    EXPECT_FALSE(rig.street_cleared());
  }
  {
    SCOPED_TRACE("an order armed over the reader's capture disarms and clears");
    EscapeRig rig;
    rig.hud.world.outcome = 2;  // the base layer is not reached
    rig.street_busy();
    rig.hud.screens.reader.captured = true;
    // Capture and armed order together give the stack {0, 6, 8}. The top is 8, so the order is
    // disarmed and the street cleared, while layer 6 is not unwound and the reader keeps its
    // capture.
    rig.hud.screens.armed.state = ui::ArmedOrder::kArmed;
    rig.escape();
    EXPECT_EQ(rig.hud.screens.armed.state, ui::ArmedOrder::kNone);
    EXPECT_TRUE(rig.street_cleared());
    EXPECT_TRUE(rig.left_with.empty());
    EXPECT_TRUE(rig.hud.screens.reader.captured);
  }
  {
    SCOPED_TRACE("the week-end window is not closed and nothing else happens");
    EscapeRig rig;
    // A decisive outcome makes a fall-through visible: if Escape got past the window to the base
    // layer, left_with would hold a step.
    rig.hud.world.outcome = 2;
    rig.street_busy();
    rig.hud.screens.week_end.shown = true;
    rig.escape();
    EXPECT_TRUE(rig.hud.screens.week_end.shown);
    EXPECT_FALSE(rig.street_cleared());
    EXPECT_TRUE(rig.left_with.empty());
  }
  {
    SCOPED_TRACE("no escape action, no step");
    EscapeRig rig;
    rig.street_busy();
    platform::InputFrame in;
    InputActions actions = InputActions::build(in);
    // Calls the step directly because rig.escape() sets the key on each call. The false return
    // tells the caller that nothing was handled.
    EXPECT_FALSE(escape_step(actions, rig.hud.screens, rig.hud.popup, rig.book, rig.hud.ui_state, rig.dialog,
                             rig.flows));
    EXPECT_FALSE(rig.street_cleared());
  }
}

TEST(EscapeStep, TheBookUnwindsItsTopLayer) {
  {
    SCOPED_TRACE("the week end's paper goes forward, not closing the book");
    EscapeRig rig;
    rig.hud.ui_state.book_open = true;
    rig.hud.ui_state.news_open = true;
    // An open paper that is also marked presented puts layer 4 on top; without this flag the top
    // would be layer 3.
    rig.hud.ui_state.news_presented = true;
    rig.escape();
    EXPECT_EQ(rig.resets, 1);  // forward is the book's interface reset
    EXPECT_TRUE(rig.hud.ui_state.book_open);
  }
  {
    SCOPED_TRACE("the plain book closes");
    EscapeRig rig;
    rig.hud.ui_state.book_open = true;
    // Closing the book has to take the clipboard with it, or the flag would still be set when the
    // book is next opened.
    rig.hud.ui_state.clipboard_open = true;
    rig.escape();
    EXPECT_FALSE(rig.hud.ui_state.book_open);
    EXPECT_FALSE(rig.hud.ui_state.clipboard_open);
    EXPECT_EQ(rig.resets, 0);
  }
  {
    SCOPED_TRACE("a pending pick is cancelled, the book stays");
    EscapeRig rig;
    rig.hud.ui_state.book_open = true;
    // Any kind other than -1 stands for a pending pick here; cancelling puts -1 back and leaves
    // book_open alone.
    rig.hud.ui_state.order_kind = 3;
    rig.escape();
    EXPECT_TRUE(rig.hud.ui_state.book_open);
    EXPECT_EQ(rig.hud.ui_state.order_kind, -1);
  }
}

TEST(WindowHooks, ThePlaqueTheQuitDialogAndTheOutcomeKeysReachTheFlows) {
  Hud hud;
  FlowHooks flows;
  // The hooks must look into flows when they fire. Callbacks copied at this point would still be
  // empty, and the calls below would record nothing. For the same reason flows has to live as long
  // as the hooks may be called.
  install_window_hooks(hud.screens, flows);
  // Filled after the install, as the run does once the flows exist.
  std::string calls;
  flows.week_prompt = [&calls] { calls += "prompt;"; };
  flows.leave_to_menu = [&calls](int step) { calls += "menu " + std::to_string(step) + ";"; };
  flows.new_random_city = [&calls] { calls += "new;"; };
  flows.replay_city = [&calls] { calls += "again;"; };
  hud.screens.plaque.on_begin_week();
  // Confirming the quit dialog leaves with step 10, whereas Escape after a victory leaves with
  // step 5, so the two exits stay distinguishable.
  hud.screens.quit.on_confirm();
  hud.screens.street.on_next_city();
  hud.screens.street.on_play_again();
  EXPECT_EQ(calls, "prompt;menu 10;new;again;");
}

TEST(WindowHooks, TheBooksWatchHookOpensAWindowSizedByTheFrame) {
  Hud hud(1280, 720);
  ui::DialogRequest dialog;
  // The context is left at its defaults: the window list and the cue checked below are reached
  // through hud.screens, which was handed to the install.
  ui::book::BookContext context;
  ui::book::PressTracker press;
  ui::book::DragPayload payload;
  ui::book::RosterHover roster_hover;
  ui::book::BookScreen book{context, press, payload, roster_hover};
  FlowHooks flows;
  install_book_hooks(book, nullptr, hud.screens, flows);
  ASSERT_TRUE(book.watch_person);
  book.watch_person(hud.ctx(), 6);
  // Asserted rather than expected, because the next check indexes the first window.
  ASSERT_EQ(hud.screens.watches.windows.size(), 1u);
  EXPECT_EQ(hud.screens.watches.windows[0].entity, 7u);  // ids are 1-based
  EXPECT_EQ(hud.cues.played, std::vector<int>{0});
}

}  // namespace
}  // namespace vyr::game
