#pragma once
// The model grid of 18 x 11 x 18 cells and the three occupancy counters kept beside it.
// x runs left to right, y upwards (0 = floor layer), z front to back (0 = nearest row).

#include <array>
#include <cstddef>
#include <cstdint>

namespace kubrant::model {

inline constexpr int kGridWidth = 18;                                     // x 0..17
inline constexpr int kGridHeight = 11;                                    // y 0..10
inline constexpr int kGridDepth = 18;                                     // z 0..17
inline constexpr int kCellCount = kGridWidth * kGridHeight * kGridDepth;  // 3564

inline constexpr bool InGrid(int x, int y, int z) {
  return x >= 0 && x < kGridWidth && y >= 0 && y < kGridHeight && z >= 0 && z < kGridDepth;
}

// A cell's place in the grid.
struct GridPosition {
  int x = 0;
  int y = 0;
  int z = 0;
  friend bool operator==(const GridPosition&, const GridPosition&) = default;
};

struct Cell {
  std::int16_t blockCode = 0;    // 0 empty, 1..332 a shape, shape x 1000 + 151..270 with a glyph
  std::int16_t blockColour = 0;  // 0, or 6 x (colour number - 1) + 1 + arrangement
  bool Occupied() const { return blockCode != 0; }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Two planes, block codes then block colours, each with x fastest, then y, then z.
struct ModelGrid {
  std::array<std::int16_t, kCellCount> blockCode{};
  std::array<std::int16_t, kCellCount> blockColour{};

  static constexpr std::size_t Index(int x, int y, int z) {
    return static_cast<std::size_t>(x + kGridWidth * (y + kGridHeight * z));
  }
  // The cell at index i: Index's inverse.
  static constexpr GridPosition Position(std::size_t i) {
    const int n = static_cast<int>(i);
    return {n % kGridWidth, n / kGridWidth % kGridHeight, n / (kGridWidth * kGridHeight)};
  }
};

// Occupied cells per vertical column [x][z], per front-to-back row [x][y] and per left-to-right
// row [z][y].
struct OccupancyCounts {
  std::array<std::array<std::uint8_t, kGridDepth>, kGridWidth> ColumnCounts{};
  std::array<std::array<std::uint8_t, kGridHeight>, kGridWidth> FrontCounts{};
  std::array<std::array<std::uint8_t, kGridHeight>, kGridDepth> SideCounts{};
};

// The model itself: grid and counters together, since every write keeps them in step.
struct Model {
  ModelGrid grid;
  OccupancyCounts counts;
};

// Plain access; callers keep the counters. A position outside the grid reads as an empty cell
// and is never written.
inline Cell CellAt(const Model& model, int x, int y, int z) {
  if (!InGrid(x, y, z)) return {};
  const std::size_t i = ModelGrid::Index(x, y, z);
  return {model.grid.blockCode[i], model.grid.blockColour[i]};
}
inline void SetCell(Model& model, int x, int y, int z, std::int16_t blockCode,
                    std::int16_t blockColour) {
  if (!InGrid(x, y, z)) return;
  const std::size_t i = ModelGrid::Index(x, y, z);
  model.grid.blockCode[i] = blockCode;
  model.grid.blockColour[i] = blockColour;
}

// One more / one fewer occupied cell at (x, y, z) in ColumnCounts, FrontCounts and SideCounts, in
// that order. A count never wraps: it stays within 0..255.
void AddCounts(Model& model, int x, int y, int z);
void RemoveCounts(Model& model, int x, int y, int z);

// Cell (x, y, z) becomes cell, the counters changed only when it turns from empty to occupied
// or back, so they stay equal to the grid.
void WriteCell(Model& model, int x, int y, int z, Cell cell);

// Every cell (0, 0) and every counter 0.
void ClearModel(Model& model);

// The true number of occupied cells of column (x, z), counted from the grid.
int CountColumn(const Model& model, int x, int z);

}  // namespace kubrant::model
