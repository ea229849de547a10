/*
 * Checks the life of a gang's task tree: making nodes, destroying them, walking them and
 * renumbering the people they name. A GangTaskState holds the root, the running serial and one
 * presence flag per kind; making a task sets its flag and destroying it clears the flag, so nodes
 * have to be dropped through the state to keep the two in step. The walk runs the children before
 * their parent, and their answers decide whether the parent is run, waits or ends.
 */
#include "core/ai/gang_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "core/world/entity_remap.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// The steps share one state, so their order matters: the serial expected is the number of openings
// so far, with 31, 1, 29, 59 and 49 being the kinds that open one.
TEST(GangTaskMake, SerialsOpenOnlyForTheListedKindsAndFlagsFollowMaking) {
  struct Step {
    std::uint8_t kind;
    std::int32_t serial;
    std::int32_t param;
  };
  // 31 opens a serial, 34 shares it; 26..29 start at 15; 60 lies outside
  // the mask and shares; 59 is its last kind.
  const std::vector<Step> steps{{31, 1, 0}, {34, 1, 0}, {1, 2, 0}, {26, 2, 15}, {29, 3, 15},
                                {28, 3, 15}, {60, 3, 0}, {59, 4, 0}, {0, 4, 0}, {49, 5, 0}};
  GangTaskState state;
  for (const Step& s : steps) {
    const auto node = make_gang_task(state, s.kind);
    EXPECT_EQ(node->serial, s.serial) << "kind " << int(s.kind);
    EXPECT_EQ(node->param, s.param) << "kind " << int(s.kind);
    EXPECT_EQ(state.kind_present[s.kind], 1) << "kind " << int(s.kind);
  }
  // A kind past the table neither flags nor opens.
  const auto stray = make_gang_task(state, 70);
  EXPECT_EQ(stray->serial, 5);
  EXPECT_EQ(state.next_serial, 5);
}

TEST(GangTaskMake, DestroyClearsTheKindsOfTheWholeSubtreeEvenWithAnotherOfTheKindLeft) {
  GangTaskState state;
  auto a = make_gang_task(state, 15);
  auto b = make_gang_task(state, 15);
  auto parent = make_gang_task(state, 14);
  auto child = make_gang_task(state, 8);
  // Kind 7 sits two levels below the parent, so its flag is cleared only if the destruction goes
  // all the way down.
  child->children.push_back(make_gang_task(state, 7));
  parent->children.push_back(std::move(child));
  destroy_gang_task(state, std::move(parent));
  EXPECT_EQ(state.kind_present[14], 0);
  EXPECT_EQ(state.kind_present[8], 0);
  EXPECT_EQ(state.kind_present[7], 0);
  destroy_gang_task(state, std::move(a));
  EXPECT_EQ(state.kind_present[15], 0);  // b still exists: a flag, not a count
  // A null task is accepted; the test asks no more than that the call returns.
  destroy_gang_task(state, nullptr);
}

TEST(GangTaskTree, TheTwentyFirstChildIsDestroyedAndTheTwentyStay) {
  GangTaskState state;
  GangTask node;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(node.add_child(state, make_gang_task(state, 7)));
  // Making the task has already set flag 12, so the 0 read below shows that the refused task was
  // destroyed and not merely left out of the list.
  EXPECT_FALSE(node.add_child(state, make_gang_task(state, 12)));
  EXPECT_EQ(node.children.size(), 20u);
  EXPECT_EQ(state.kind_present[12], 0);
  EXPECT_EQ(state.kind_present[7], 1);
}

TEST(GangTaskTree, ContainsKindSearchesBelowTheNodeOnly) {
  GangTaskState state;
  auto root = make_gang_task(state, 49);
  auto mid = make_gang_task(state, 41);
  mid->children.push_back(make_gang_task(state, 18));
  root->children.push_back(make_gang_task(state, 50));
  root->children.push_back(std::move(mid));
  EXPECT_TRUE(root->contains_kind(18));
  EXPECT_TRUE(root->contains_kind(41));
  EXPECT_FALSE(root->contains_kind(49));
  EXPECT_FALSE(root->contains_kind(7));
}

// A tree whose nodes answer by kind, the runner recording whom it ran.
struct WalkFixture {
  World world;
  GangTaskState state;
  std::map<std::uint8_t, int> answers;
  std::vector<std::uint8_t> ran;
  // The runner captures this, so a copy of the fixture would still record into the original; the
  // tests use each fixture in place.
  GangTaskRunner runner = [this](GangTask& n) {
    ran.push_back(n.kind);
    // An answer of 0 is a failure, 1 means the task stays and 2 that it is done; a kind without an
    // entry stays.
    return answers.count(n.kind) ? answers[n.kind] : 1;
  };

  std::unique_ptr<GangTask> parent_of(std::initializer_list<std::uint8_t> kinds) {
    // The parent is of kind 49, so a 49 in ran means that the walk ran the parent itself.
    auto parent = make_gang_task(state, 49);
    for (const std::uint8_t k : kinds) parent->children.push_back(make_gang_task(state, k));
    return parent;
  }
  std::vector<std::uint8_t> kinds_of(const GangTask& n) const {
    std::vector<std::uint8_t> out;
    for (const auto& c : n.children) out.push_back(c->kind);
    return out;
  }
};

TEST(GangTaskWalk, AFailureDropsEverySiblingAndTheParentPlansAgain) {
  WalkFixture f;
  f.answers = {{7, 1}, {8, 0}, {12, 1}};
  auto parent = f.parent_of({7, 8, 12});
  parent->expanded = true;
  EXPECT_EQ(f.world.walk_gang_tasks(f.state, *parent, f.runner), 1);
  EXPECT_TRUE(parent->children.empty());
  EXPECT_FALSE(parent->expanded);
  EXPECT_EQ(f.state.kind_present[7], 0);   // it answered 1, and went all the same
  EXPECT_EQ(f.state.kind_present[12], 0);  // never walked, and went too
  EXPECT_EQ(f.ran, (std::vector<std::uint8_t>{7, 8, 49}));
}

TEST(GangTaskWalk, FinishedChildrenLeaveAndTheParentWaitsOrEnds) {
  struct Case {
    const char* what;
    std::map<std::uint8_t, int> answers;
    bool expanded;
    bool run_always;
    int expected;
    std::vector<std::uint8_t> left;
    std::vector<std::uint8_t> ran;
  };
  // When 7 leaves the list, the walk must still reach 8 and not skip it. In the last case the
  // failure drops 12 unwalked, but because 7 had already finished, the parent ends with 2 instead
  // of being run to plan again.
  const std::vector<Case> cases{
      {"two done in a row both leave", {{7, 2}, {8, 2}, {12, 1}}, false, false, 1, {12}, {7, 8, 12}},
      {"the last child done ends an expanded parent unrun", {{7, 2}, {8, 2}, {12, 2}}, true, false, 2, {}, {7, 8, 12}},
      {"a run-always parent is run after them", {{7, 2}, {8, 2}, {12, 2}, {49, 0}}, true, true, 0, {}, {7, 8, 12, 49}},
      {"a failure after a child left ends the parent unrun", {{7, 2}, {8, 0}}, false, false, 2, {}, {7, 8}},
  };
  for (const Case& c : cases) {
    WalkFixture f;
    f.answers = c.answers;
    auto parent = f.parent_of({7, 8, 12});
    parent->expanded = c.expanded;
    parent->run_always = c.run_always;
    EXPECT_EQ(f.world.walk_gang_tasks(f.state, *parent, f.runner), c.expected) << c.what;
    EXPECT_EQ(f.kinds_of(*parent), c.left) << c.what;
    EXPECT_EQ(f.ran, c.ran) << c.what;
    EXPECT_EQ(f.state.kind_present[7], 0) << c.what;
  }
}

TEST(GangTaskWalk, AnExpandedNodeWaitsForItsChildrenUnrun) {
  WalkFixture f;
  auto parent = f.parent_of({7});
  parent->expanded = true;
  EXPECT_EQ(f.world.walk_gang_tasks(f.state, *parent, f.runner), 1);
  EXPECT_EQ(f.ran, (std::vector<std::uint8_t>{7}));
  EXPECT_TRUE(parent->expanded);  // a child that stays leaves the parent waiting
}

TEST(GangTaskWalk, AnEmptyRunnerIsABadCall) {
  WalkFixture f;
  auto leaf = make_gang_task(f.state, 7);
  // The walk calls the runner without testing it first, and an empty std::function throws when
  // called. A leaf is enough, as it has no children to run before it.
  EXPECT_THROW(f.world.walk_gang_tasks(f.state, *leaf, GangTaskRunner{}), std::bad_function_call);
}

TEST(GangTaskRemap, TheBribedOfficialShiftsAndOtherParamsStay) {
  World w;
  GangTaskState& state = w.task_roots[2];
  ensure_gang_task_root(state);
  auto campaign = make_gang_task(state, 26);
  campaign->param = 3;  // a gang index
  auto bribe = make_gang_task(state, 36);
  bribe->param = 5;  // a person id
  bribe->param2 = 21;  // of a judge
  // The bribe has to go in before the campaign itself is moved. Both moves leave the local
  // pointers null, which is why the checks go through state.root.
  campaign->children.push_back(std::move(bribe));
  state.root->children.push_back(std::move(campaign));
  w.remap_entity_ids(2, 3);
  EXPECT_EQ(state.root->children[0]->param, 3);
  EXPECT_EQ(state.root->children[0]->children[0]->param, 8);
  // A dropped official leaves the task naming nobody.
  std::vector<std::uint8_t> gone(10, 0);
  // Index 7 stands for id 8, the value the shift above gave the bribe, as an id is one more than
  // its index.
  gone[7] = 1;
  w.remap_entity_ids(EntityRemap::dropping(gone));
  EXPECT_EQ(state.root->children[0]->children[0]->param, 0);
}

TEST(GangTaskRemap, OnlyTheBribesThatNameAPersonShift) {
  GangTaskState state;
  auto root = make_gang_task(state, 49);
  // All four bribes carry param 1, but of these classes only 21 makes it a person's id, so that
  // one alone is cleared when person 1 leaves.
  for (const std::int32_t klass : {0, 32, 33, 21}) {
    auto bribe = make_gang_task(state, 36);
    bribe->param = 1;
    bribe->param2 = klass;
    root->add_child(state, std::move(bribe));
  }
  remap_gang_task_ids(*root, EntityRemap::dropping({1}));  // the person with id 1 leaves
  EXPECT_EQ(root->children[0]->param, 1);  // the chief's, the mayor's and the chief's stay runnable
  EXPECT_EQ(root->children[1]->param, 1);
  EXPECT_EQ(root->children[2]->param, 1);
  EXPECT_EQ(root->children[3]->param, 0);
}

TEST(GangTaskState, TheRootIsMadeOnceWithTheFlagsCleared) {
  GangTaskState state;
  state.kind_present[12] = 1;
  state.next_serial = 6;
  // The serials go on from 6, so the root opens 7. The flags do not carry over: 12 is cleared,
  // while the root's own 49 ends up set.
  ensure_gang_task_root(state);
  ASSERT_TRUE(state.has_tree());
  EXPECT_EQ(state.root->kind, 49);
  EXPECT_EQ(state.root->serial, 7);
  EXPECT_EQ(state.kind_present[12], 0);
  EXPECT_EQ(state.kind_present[49], 1);
  GangTask* first = state.root.get();
  ensure_gang_task_root(state);
  EXPECT_EQ(state.root.get(), first);
}

}  // namespace
}  // namespace vyr::core
