// The window stack: the raise of slots 1 to 5 on a click, top-down hover
// and click, bottom-up drawing, and layout in slot order.
#include "game/ui/layer_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vyr::game::ui {
namespace {

using Order = std::array<std::uint8_t, LayerStack::kSlots>;

// Writes each call into a shared log as "<op><slot>".
class Probe final : public Screen {
 public:
  Probe(std::vector<std::string>& log, int slot) : log_(log), slot_(slot) {}
  void layout(const FrameContext&) override { log_.push_back("L" + std::to_string(slot_)); }
  void draw(const FrameContext&) override { log_.push_back("D" + std::to_string(slot_)); }
  int hover(const FrameContext&, float, float) override {
    log_.push_back("H" + std::to_string(slot_));
    return cursor;
  }
  bool click(const FrameContext&, float, float) override {
    log_.push_back("C" + std::to_string(slot_));
    return takes;
  }
  int cursor = -1;
  bool takes = false;

 private:
  std::vector<std::string>& log_;
  int slot_;
};

// A stack with a probe in every slot but the unused fourth.
struct Stack {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Probe>> probes;
  LayerStack stack;
  FrameContext ctx;
  Stack() {
    for (int s = 0; s < 11; ++s) {
      probes.push_back(std::make_unique<Probe>(log, s));
      if (s != LayerStack::kUnused) stack.layers[std::size_t(s)] = probes.back().get();
    }
  }
  Probe& at(int s) { return *probes[std::size_t(s)]; }
  // A click that the given slot takes.
  LayerStack::ClickResult click_taken_by(int s) {
    for (auto& p : probes) p->takes = false;
    at(s).takes = true;
    return stack.click(ctx, 1.f, 1.f);
  }
};

TEST(LayerStack, ClicksRaiseOnlyTheRaisableWindows) {
  struct Case {
    std::string name;
    std::vector<int> takers;
    Order expect;
  };
  const std::vector<Case> cases = {
      {"slot 5 rises above the other raisable ones", {5}, {6, 7, 10, 0, 5, 3, 1, 4, 2, 8, 9}},
      {"then slot 1", {5, 1}, {6, 7, 10, 0, 1, 5, 3, 4, 2, 8, 9}},
      {"slot 3 already stands first", {3}, LayerStack::kInitialOrder},
      {"pinned slots stay", {0, 6, 7, 10}, LayerStack::kInitialOrder},
      {"the clock and the strip stay", {8, 9}, LayerStack::kInitialOrder},
      {"slot 2 from below the empty slot", {2}, {6, 7, 10, 0, 2, 3, 1, 4, 5, 8, 9}},
  };
  for (const Case& c : cases) {
    Stack s;
    for (int taker : c.takers) {
      const LayerStack::ClickResult r = s.click_taken_by(taker);
      EXPECT_TRUE(r.handled) << c.name;
      EXPECT_EQ(r.layer, taker) << c.name;
    }
    EXPECT_EQ(s.stack.order, c.expect) << c.name;
  }
}

TEST(LayerStack, AClickGoesTopDownAndStopsAtTheTaker) {
  Stack s;
  const LayerStack::ClickResult missed = s.stack.click(s.ctx, 1.f, 1.f);
  EXPECT_FALSE(missed.handled);
  EXPECT_EQ(s.stack.order, LayerStack::kInitialOrder);
  EXPECT_EQ(s.log, (std::vector<std::string>{"C6", "C7", "C10", "C0", "C3", "C1", "C2", "C5", "C8", "C9"}))
      << "every window asked in z-order, the empty slot skipped";

  s.log.clear();
  s.click_taken_by(LayerStack::kQuitDialog);
  EXPECT_EQ(s.log, (std::vector<std::string>{"C6", "C7", "C10"})) << "the windows below the quit dialog are not asked";
}

TEST(LayerStack, HoverFallsThroughTheDefaultCursor) {
  Stack s;
  EXPECT_EQ(s.stack.hover(s.ctx, 0.f, 0.f), 10) << "nobody has an opinion";
  s.at(3).cursor = 10;  // a window that keeps the default inside its body
  s.at(2).cursor = 8;
  s.at(8).cursor = 11;
  s.log.clear();
  EXPECT_EQ(s.stack.hover(s.ctx, 0.f, 0.f), 8);
  EXPECT_EQ(s.log, (std::vector<std::string>{"H6", "H7", "H10", "H0", "H3", "H1", "H2"}));
  s.at(0).cursor = 9;
  EXPECT_EQ(s.stack.hover(s.ctx, 0.f, 0.f), 9);
}

TEST(LayerStack, LayoutInSlotOrderAndDrawBottomUp) {
  Stack s;
  s.stack.layout(s.ctx);
  EXPECT_EQ(s.log, (std::vector<std::string>{"L0", "L1", "L2", "L3", "L5", "L6", "L7", "L8", "L9", "L10"}));
  s.log.clear();
  s.stack.draw(s.ctx);
  // World strip, clock, pop-up, watches, (slot 4), plaque, messages, week
  // end, quit dialog, chip, caption.
  EXPECT_EQ(s.log, (std::vector<std::string>{"D9", "D8", "D5", "D2", "D1", "D3", "D0", "D10", "D7", "D6"}));

  // A raise changes the drawing order; the session reset puts it back.
  s.click_taken_by(LayerStack::kBizPopup);
  s.log.clear();
  s.stack.draw(s.ctx);
  EXPECT_EQ(s.log.back(), "D6");
  EXPECT_EQ(s.log[5], "D5");
  s.stack.reset_order();
  EXPECT_EQ(s.stack.order, LayerStack::kInitialOrder);
}

}  // namespace
}  // namespace vyr::game::ui
