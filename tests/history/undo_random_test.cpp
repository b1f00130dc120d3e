// Random runs of editing commands, undos and redos against the models the test has seen: each
// command that changed the grid adds a model to the timeline (dropping those after the present),
// undo and redo walk it, and the counters and the picture stay exact throughout.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/history/undo_fixture.h"

namespace kubrant::history::testing {
namespace {

namespace keys = support::keys;

// Colours count as well as codes, since recolouring a block is a change of its own.
bool SameGrid(const model::ModelGrid& a, const model::ModelGrid& b) {
  return a.blockCode == b.blockCode && a.blockColour == b.blockColour;
}

enum class Kind { Edit, Undo, Redo };

struct Action {
  Kind kind;
  // Typed together as one command with the answers its menu or question reads, so an action makes
  // at most one step.
  std::vector<std::string> keys;
};

// The first draw picks a weighted range: r = 60 types a character, r = 72 clears the model, 73 to
// 87 undo and 88 to 99 redo. A second draw picks among a range's keys where it has several.
Action RandomAction(std::mt19937& random) {
  const int r = static_cast<int>(random() % 100);
  const auto pick = [&](std::initializer_list<std::string> choices) {
    return std::vector<std::string>{*(choices.begin() + random() % choices.size())};
  };
  if (r < 22)
    return {Kind::Edit, pick({keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kPgUp,
                              keys::kPgDn, keys::kHome})};
  if (r < 45) return {Kind::Edit, {keys::kEnter}};
  if (r < 53) return {Kind::Edit, pick({keys::kDel, kShiftF3})};
  if (r < 61) return {Kind::Edit, pick({"A", "k", "7", "~"})};
  if (r < 66) return {Kind::Edit, pick({kCtrlF5, kShiftF6, kAltF6})};
  if (r < 69) return {Kind::Edit, pick({keys::kF5, keys::kF4})};
  if (r < 72) return {Kind::Edit, {keys::kF6, keys::kDown, keys::kEnter}};  // rotate right
  if (r < 73) return {Kind::Edit, {keys::kF3, "y"}};
  if (r < 88) return {Kind::Undo, pick({kAltZ, kF11})};
  return {Kind::Redo, pick({kAltY, kShiftF11})};
}

TEST_F(UndoEditor, RandomCommandsUndosAndRedosWalkTheTimelineOfModels) {
  SKIP_WITHOUT_DATA_FILES();
  std::mt19937 random(2024);
  std::vector<std::unique_ptr<model::ModelGrid>> timeline;
  // Entry 0 is the model before any command, so `now` is both the index of the present model and
  // the number of undo steps expected.
  timeline.push_back(std::make_unique<model::ModelGrid>(state->model.grid));
  std::size_t now = 0;
  int walked = 0;  // undos and redos that did something

  for (int step = 0; step < 300; ++step) {
    const Action action = RandomAction(random);
    const std::size_t sounds = ErrorSounds();
    const std::vector<std::uint8_t> screen = Screen();
    Type(action.keys);
    ASSERT_TRUE(CountsMatchTheGrid(state->model)) << "step " << step;

    if (action.kind == Kind::Edit) {
      // Moves, redraws and refused erases leave the grid as it was and must add no step.
      if (!SameGrid(state->model.grid, *timeline[now])) {
        // With five models and now = 2, entries 3 and 4 go and the new model becomes entry 3.
        timeline.resize(now + 1);
        timeline.push_back(std::make_unique<model::ModelGrid>(state->model.grid));
        ++now;
      }
    } else {
      const bool undo = action.kind == Kind::Undo;
      const bool possible = undo ? now > 0 : now + 1 < timeline.size();
      if (!possible) {
        EXPECT_EQ(ErrorSounds(), sounds + 1) << "step " << step;
        EXPECT_EQ(Screen(), screen) << "step " << step;
      } else {
        ++walked;
        // Index of the later model of the pair, taken before `now` moves: undo from 3 and redo
        // from 2 both compare models 2 and 3, so the cursor lands on the same cell either way.
        const std::size_t changed = undo ? now : now + 1;
        now = undo ? now - 1 : now + 1;
        EXPECT_EQ(Cursor(), FirstDifference(*timeline[changed - 1], *timeline[changed]))
            << "step " << step;
      }
      ASSERT_TRUE(SameGrid(state->model.grid, *timeline[now])) << "step " << step;
    }
    // This types F4 through the main loop, so the step counts below also show that a redraw
    // records nothing.
    ASSERT_TRUE(ShowsAFullRedraw()) << "step " << step;
    ASSERT_EQ(state->history.UndoSteps(), now) << "step " << step;
    ASSERT_EQ(state->history.RedoSteps(), timeline.size() - 1 - now) << "step " << step;
  }
  EXPECT_GT(walked, 30) << "the run hardly undid anything";
}

}  // namespace
}  // namespace kubrant::history::testing
