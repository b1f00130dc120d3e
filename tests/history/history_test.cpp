// The history on its own: steps recorded from a model changed between Begin and End, undone
// and redone on it, with the counters kept, and the memory each step and the whole history take.

#include "kubrant/history/history.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "tests/editing/editor_fixture.h"
#include "tests/support/model_blocks.h"
#include "tests/support/random_model.h"

namespace kubrant::history {
namespace {

using editing::testing::CountsMatchTheGrid;

const FileState kNoFile{7, 0, "NONAME", ""};

struct HistoryTest : ::testing::Test {
  // One command: whatever `change` does to the model becomes at most one step; `load` is the
  // file state of a model it loads.
  bool Command(const std::function<void(model::Model&)>& change,
               const std::optional<FileState>& load = std::nullopt) {
    history.Begin(model->grid, loads, file);
    change(*model);
    if (load) {
      ++loads;
      file = *load;
    }
    return history.End(model->grid, loads, file);
  }
  bool Put(int x, int y, int z, int code, int colour = 37) {
    return Command([&](model::Model& m) { support::PutBlock(m, x, y, z, code, colour); });
  }
  // Every cell of the grid filled, with a colour that depends on `seed`.
  bool FillGrid(int seed) {
    return Command([&](model::Model& m) {
      for (std::size_t i = 0; i < model::kCellCount; ++i) {
        // Every cell occupied already once filled, so the counters change only the first time.
        if (m.grid.blockCode[i] == 0) AddCountsAt(m, i);
        m.grid.blockCode[i] = 1;
        m.grid.blockColour[i] = static_cast<std::int16_t>(1 + (i + seed) % 144);
      }
    });
  }
  static void AddCountsAt(model::Model& m, std::size_t i) {
    const model::GridPosition at = model::ModelGrid::Position(i);
    model::AddCounts(m, at.x, at.y, at.z);
  }

  std::unique_ptr<model::Model> model = std::make_unique<model::Model>();
  History history;
  std::uint32_t loads = 0;
  FileState file = kNoFile;
};

TEST_F(HistoryTest, UndoAndRedoSwapTheChangedCellsBackAndForthWithTheCountersKept) {
  ASSERT_TRUE(Put(3, 4, 5, 1));
  ASSERT_TRUE(Put(3, 4, 5, 2, 40));  // replaces the block
  ASSERT_TRUE(Put(6, 0, 2, 3));
  EXPECT_EQ(history.UndoSteps(), 3u);

  auto undone = history.Undo(*model);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->changedCells, std::vector<std::uint16_t>{model::ModelGrid::Index(6, 0, 2)});
  EXPECT_FALSE(model::CellAt(*model, 6, 0, 2).Occupied());
  ASSERT_TRUE(history.Undo(*model));
  EXPECT_EQ(model::CellAt(*model, 3, 4, 5), (model::Cell{1, 37}));
  EXPECT_TRUE(CountsMatchTheGrid(*model));
  EXPECT_EQ(history.UndoSteps(), 1u);
  EXPECT_EQ(history.RedoSteps(), 2u);

  ASSERT_TRUE(history.Redo(*model));
  EXPECT_EQ(model::CellAt(*model, 3, 4, 5), (model::Cell{2, 40}));
  ASSERT_TRUE(history.Redo(*model));
  EXPECT_EQ(model::CellAt(*model, 6, 0, 2), (model::Cell{3, 37}));
  EXPECT_FALSE(history.Redo(*model));
  EXPECT_TRUE(CountsMatchTheGrid(*model));

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(history.Undo(*model));
  EXPECT_FALSE(history.Undo(*model));
  for (std::size_t i = 0; i < model::kCellCount; ++i) ASSERT_EQ(model->grid.blockCode[i], 0);
  EXPECT_TRUE(CountsMatchTheGrid(*model));
}

TEST_F(HistoryTest, ACommandThatChangedNothingRecordsNothing) {
  ASSERT_TRUE(Put(1, 1, 1, 5));
  // Written and written back, as a move that is cancelled does.
  EXPECT_FALSE(Command([](model::Model& m) {
    support::PutBlock(m, 1, 1, 1, 0, 0);
    support::PutBlock(m, 1, 1, 1, 5, 37);
  }));
  EXPECT_FALSE(Command([](model::Model&) {}));
  // The background alone, as F5 changes it: not a step without a load.
  history.Begin(model->grid, loads, file);
  file.background = 9;
  EXPECT_FALSE(history.End(model->grid, loads, file));
  EXPECT_EQ(history.UndoSteps(), 1u);
}

TEST_F(HistoryTest, ANewChangeDropsTheStepsThatCouldHaveBeenRedone) {
  ASSERT_TRUE(Put(0, 0, 0, 1));
  ASSERT_TRUE(Put(1, 0, 0, 1));
  ASSERT_TRUE(Put(2, 0, 0, 1));
  ASSERT_TRUE(history.Undo(*model));
  ASSERT_TRUE(history.Undo(*model));
  ASSERT_TRUE(Put(5, 0, 0, 1));
  EXPECT_EQ(history.RedoSteps(), 0u);
  EXPECT_FALSE(history.Redo(*model));
  ASSERT_TRUE(history.Undo(*model));
  ASSERT_TRUE(history.Undo(*model));
  EXPECT_FALSE(history.Undo(*model));
  EXPECT_FALSE(model::CellAt(*model, 0, 0, 0).Occupied());
}

TEST_F(HistoryTest, ALoadKeepsTheFileStateOfBothSides) {
  const FileState loaded{12, 0x5A, "CASTLE", "CASTLE.KBR"};
  // A load of a model whose cells are those already there still changes the background.
  ASSERT_TRUE(Command([](model::Model&) {}, loaded));
  ASSERT_TRUE(Command([](model::Model& m) { support::PutBlock(m, 2, 2, 2, 7, 7); },
                      FileState{3, 1, "HOUSE", "HOUSE.KBR"}));
  // Loading the same model again changes nothing.
  EXPECT_FALSE(Command([](model::Model&) {}, FileState{3, 1, "HOUSE", "HOUSE.KBR"}));

  auto undone = history.Undo(*model);
  ASSERT_TRUE(undone && undone->fileState);
  EXPECT_EQ(*undone->fileState, loaded);
  undone = history.Undo(*model);
  ASSERT_TRUE(undone && undone->fileState);
  EXPECT_EQ(*undone->fileState, kNoFile);
  EXPECT_TRUE(undone->changedCells.empty());

  auto redone = history.Redo(*model);
  ASSERT_TRUE(redone && redone->fileState);
  EXPECT_EQ(*redone->fileState, loaded);
  // A step without a load carries no file state.
  ASSERT_TRUE(Put(0, 0, 0, 1));
  undone = history.Undo(*model);
  ASSERT_TRUE(undone);
  EXPECT_FALSE(undone->fileState);
}

TEST_F(HistoryTest, AStepTakesWhatItChangedAndNeverMoreThanOneGrid) {
  ASSERT_TRUE(Put(9, 5, 9, 1));
  EXPECT_LE(history.Bytes(), 20u) << "one placed block";

  std::mt19937 random(5);
  *model = support::RandomModel(random, 100);
  const std::size_t before = history.Bytes();
  ASSERT_TRUE(Command([&](model::Model& m) {
    for (int x = 0; x < 10; ++x) support::PutBlock(m, x, 0, 0, 2, 50);
  }));
  EXPECT_LE(history.Bytes() - before, 10 * 6 + 20u) << "ten cells";

  ASSERT_TRUE(FillGrid(0));
  ASSERT_TRUE(FillGrid(1));
  const std::size_t full = history.Bytes();
  ASSERT_TRUE(FillGrid(2));
  EXPECT_LE(history.Bytes() - full, sizeof(model::ModelGrid) + 16) << "every cell changed";

  // The whole-grid form gives back only the cells that differ.
  const model::ModelGrid filled = model->grid;
  auto undone = history.Undo(*model);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->changedCells.size(), static_cast<std::size_t>(model::kCellCount));
  ASSERT_TRUE(history.Redo(*model));
  EXPECT_EQ(model->grid.blockColour, filled.blockColour);
  EXPECT_TRUE(CountsMatchTheGrid(*model));
}

TEST_F(HistoryTest, HoldsAThousandFullGridStepsAndDropsTheOldestBeyondItsBytes) {
  constexpr int kSteps = 1200;
  for (int i = 0; i < kSteps; ++i) ASSERT_TRUE(FillGrid(i));
  EXPECT_LE(history.Bytes(), kHistoryBytes);
  const std::size_t kept = history.UndoSteps();
  EXPECT_GE(kept, 1000u);
  EXPECT_LT(kept, static_cast<std::size_t>(kSteps));

  // The newest steps are the ones kept.
  ASSERT_TRUE(history.Undo(*model));
  EXPECT_EQ(model->grid.blockColour[100], 1 + (100 + kSteps - 2) % 144);
  EXPECT_TRUE(CountsMatchTheGrid(*model));
}

TEST_F(HistoryTest, ALowerLimitDropsTheOldestStepsFirst) {
  for (int x = 0; x < 10; ++x) ASSERT_TRUE(Put(x, 0, 0, 1));
  const std::size_t each = history.Bytes() / 10;
  history.SetLimit(4 * each);
  EXPECT_EQ(history.UndoSteps(), 4u);
  while (history.Undo(*model)) {
  }
  for (int x = 0; x < 6; ++x) EXPECT_TRUE(model::CellAt(*model, x, 0, 0).Occupied()) << x;
  for (int x = 6; x < 10; ++x) EXPECT_FALSE(model::CellAt(*model, x, 0, 0).Occupied()) << x;
  // Redo steps are kept while they fit; a new change drops them and trims to the limit.
  while (history.Redo(*model)) {
  }
  EXPECT_EQ(history.UndoSteps(), 4u);
  ASSERT_TRUE(Put(0, 5, 0, 1));
  EXPECT_EQ(history.UndoSteps(), 4u);
  EXPECT_LE(history.Bytes(), 4 * each);
}

}  // namespace
}  // namespace kubrant::history
