/*
 * Checks how the cell grid is packed and how the counters beside it are kept. Cells go in through
 * SetCell and come back through CellAt or straight from the code and colour arrays. SetCell leaves
 * the counters alone, so a caller pairs it with AddCounts or RemoveCounts, while ClearModel resets
 * cells and counters together.
 */
#include "kubrant/model/model_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace kubrant::model {
namespace {

// The index is x + 18y + 198z, 198 being one layer of 18 by 11 cells. The far corner gives 17 +
// 180 + 3366 = 3563, the last of 3564 cells.
TEST(ModelGrid, StoresCodesThenColoursWithXFastestThenYThenZ) {
  EXPECT_EQ(ModelGrid::Index(1, 0, 0), 1u);
  EXPECT_EQ(ModelGrid::Index(0, 1, 0), 18u);
  EXPECT_EQ(ModelGrid::Index(0, 0, 1), 198u);
  EXPECT_EQ(ModelGrid::Index(17, 10, 17), 3563u);
  // Position takes every index back to its cell.
  for (int z = 0; z < kGridDepth; ++z)
    for (int y = 0; y < kGridHeight; ++y)
      for (int x = 0; x < kGridWidth; ++x)
        ASSERT_EQ(ModelGrid::Position(ModelGrid::Index(x, y, z)), (GridPosition{x, y, z}));

  auto model = std::make_unique<Model>();
  SetCell(*model, 17, 10, 17, 6151, 144);
  EXPECT_EQ(model->grid.blockCode[3563], 6151);
  EXPECT_EQ(model->grid.blockColour[3563], 144);
  EXPECT_EQ(CellAt(*model, 17, 10, 17), (Cell{6151, 144}));
}

TEST(ModelGrid, PositionsOutsideTheGridReadEmptyAndAreNeverWritten) {
  auto model = std::make_unique<Model>();
  // Each position is one step outside on a single axis. Without a range check (18, 0, 0) would
  // give index 18, the real cell (0, 1, 0), so the scan below covers the whole grid.
  for (auto [x, y, z] :
       {std::array{-1, 0, 0}, {18, 0, 0}, {0, -1, 0}, {0, 11, 0}, {0, 0, -1}, {0, 0, 18}}) {
    SetCell(*model, x, y, z, 5, 5);
    AddCounts(*model, x, y, z);
    EXPECT_EQ(CellAt(*model, x, y, z), Cell{});
  }
  for (int i = 0; i < kCellCount; ++i) {
    ASSERT_EQ(model->grid.blockCode[i], 0);
    ASSERT_EQ(model->grid.blockColour[i], 0);
  }
}

TEST(ModelGrid, CountsTrackTheirColumnAndRowsAndNeverWrap) {
  auto model = std::make_unique<Model>();
  AddCounts(*model, 3, 4, 5);
  AddCounts(*model, 3, 6, 5);
  // ColumnCounts is indexed [x][z], FrontCounts [x][y] and SideCounts [z][y].
  EXPECT_EQ(model->counts.ColumnCounts[3][5], 2);
  EXPECT_EQ(model->counts.FrontCounts[3][4], 1);
  EXPECT_EQ(model->counts.FrontCounts[3][6], 1);
  EXPECT_EQ(model->counts.SideCounts[5][4], 1);
  EXPECT_EQ(model->counts.SideCounts[5][6], 1);
  RemoveCounts(*model, 3, 4, 5);
  RemoveCounts(*model, 3, 4, 5);  // one too many: stays at 0
  // The two removals bring the column from 2 to 0, while the front and side rows reach 0 at the
  // first one and must hold there.
  EXPECT_EQ(model->counts.ColumnCounts[3][5], 0);
  EXPECT_EQ(model->counts.FrontCounts[3][4], 0);
  EXPECT_EQ(model->counts.SideCounts[5][4], 0);
  EXPECT_EQ(model->counts.FrontCounts[3][6], 1);
}

TEST(ModelGrid, ClearModelEmptiesEveryCellAndCounter) {
  auto model = std::make_unique<Model>();
  std::mt19937 random(7);
  for (int n = 0; n < 500; ++n) {
    const int x = static_cast<int>(random() % 18), y = static_cast<int>(random() % 11),
              z = static_cast<int>(random() % 18);
    // Overwriting a block leaves the number of blocks as it was, so only an empty cell is counted.
    // The question must come before SetCell fills the cell.
    if (!CellAt(*model, x, y, z).Occupied()) AddCounts(*model, x, y, z);
    SetCell(*model, x, y, z, static_cast<std::int16_t>(1 + random() % 332),
            static_cast<std::int16_t>(1 + random() % 144));
  }
  // The counters kept by the writes above equal the grid's own count.
  for (int x = 0; x < kGridWidth; ++x)
    for (int z = 0; z < kGridDepth; ++z)
      ASSERT_EQ(model->counts.ColumnCounts[x][z], CountColumn(*model, x, z));

  ClearModel(*model);
  for (int z = 0; z < kGridDepth; ++z)
    for (int y = 0; y < kGridHeight; ++y)
      for (int x = 0; x < kGridWidth; ++x) ASSERT_EQ(CellAt(*model, x, y, z), Cell{});
  for (const auto& row : model->counts.ColumnCounts)
    for (auto c : row) ASSERT_EQ(c, 0);
  for (const auto& row : model->counts.FrontCounts)
    for (auto c : row) ASSERT_EQ(c, 0);
  for (const auto& row : model->counts.SideCounts)
    for (auto c : row) ASSERT_EQ(c, 0);
}

}  // namespace
}  // namespace kubrant::model
