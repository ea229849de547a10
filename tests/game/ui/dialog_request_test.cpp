// The one pending question: answering closes it before the consequence
// runs, and nothing but an answer runs a consequence.
#include <gtest/gtest.h>

#include <memory>

#include "game/ui/dialog_request.h"

namespace vyr::game::ui {
namespace {

void raise(DialogRequest& d, const char* text, std::function<void()> on_yes, int buttons = -1) {
  d.open = 1;
  d.text = text;
  if (buttons >= 0) d.buttons = buttons;
  d.on_yes = std::move(on_yes);
}

TEST(DialogRequest, ConfirmClosesBeforeItsConsequenceRaisesTheNext) {
  DialogRequest d;
  int loads = 0;
  raise(d, "Are you sure? This will end your current game.", [&] {
    ++loads;
    // The consequence sees a closed request with every default back.
    EXPECT_EQ(d.open, 0);
    EXPECT_EQ(d.buttons, DialogRequest::kYesNo);
    EXPECT_FALSE(d.on_yes);
    raise(d, "Game loaded successfully.", [] {}, DialogRequest::kOk);
  }, DialogRequest::kErrorOk);
  d.confirm();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(d.open, 1);
  EXPECT_EQ(d.text, "Game loaded successfully.");
  EXPECT_EQ(d.buttons, DialogRequest::kOk);
  EXPECT_TRUE(d.on_yes);

  // Dismissing runs on_no only; no raiser sets one, so it just closes.
  int yes = 0;
  int no = 0;
  raise(d, "Quit?", [&] { ++yes; });
  d.on_no = [&] { ++no; };
  d.dismiss();
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(d.open, 0);
  EXPECT_TRUE(d.text.empty());
  EXPECT_FALSE(d.on_yes);
}

TEST(DialogRequest, PleaseWaitPlateIsConfirmedByTheKey) {
  DialogRequest d;
  int ran = 0;
  raise(d, "Generating new city. Please wait.....", [&] { ++ran; }, DialogRequest::kPleaseWait);
  d.confirm();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(d.open, 0);
  EXPECT_EQ(d.buttons, DialogRequest::kYesNo);
  // A closed or empty request only resets.
  d.confirm();
  d.dismiss();
  EXPECT_EQ(ran, 1);
  // A raiser that neither clears nor sets buttons keeps the value it finds.
  raise(d, "first", nullptr, DialogRequest::kErrorOk);
  raise(d, "second", nullptr);
  EXPECT_EQ(d.buttons, DialogRequest::kErrorOk);
}

TEST(DialogRequest, ClearAndDestructionRunNoConsequence) {
  int ran = 0;
  auto alive = std::make_shared<int>(0);
  {
    DialogRequest d;
    raise(d, "Overwrite?", [&ran, alive] { ++ran; });
    d.on_no = [&ran] { ++ran; };
    d.clear();
    EXPECT_EQ(d.open, 0);
    EXPECT_FALSE(d.on_yes);
    EXPECT_FALSE(d.on_no);
    EXPECT_EQ(alive.use_count(), 1);  // the callback was destroyed, not kept
    raise(d, "Still open at the end", [&ran, alive] { ++ran; });
  }
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(alive.use_count(), 1);

  // Assigning over a request drops its callbacks unrun; self-assignment keeps them.
  DialogRequest a;
  raise(a, "a", [&ran] { ++ran; });
  DialogRequest b;
  raise(b, "b", [&ran] { ran += 10; }, DialogRequest::kOk);
  a = std::move(b);
  EXPECT_EQ(a.text, "b");
  EXPECT_EQ(a.buttons, DialogRequest::kOk);
  a.assign(std::move(a));
  EXPECT_EQ(a.text, "b");
  a.confirm();
  EXPECT_EQ(ran, 10);
}

}  // namespace
}  // namespace vyr::game::ui
