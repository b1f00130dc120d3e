/*
 * Writes and clears cells together with their occupancy counters, and can recount a column from
 * the grid itself.
 */
#include "kubrant/model/model_grid.h"

namespace kubrant::model {

namespace {
void Up(std::uint8_t& count) {
  if (count < 255) ++count;
}
void Down(std::uint8_t& count) {
  // Without the test, 0 would wrap to 255 and an empty row would look full.
  if (count > 0) --count;
}
}  // namespace

void AddCounts(Model& model, int x, int y, int z) {
  if (!InGrid(x, y, z)) return;
  Up(model.counts.ColumnCounts[x][z]);
  Up(model.counts.FrontCounts[x][y]);
  Up(model.counts.SideCounts[z][y]);
}

void RemoveCounts(Model& model, int x, int y, int z) {
  if (!InGrid(x, y, z)) return;
  Down(model.counts.ColumnCounts[x][z]);
  Down(model.counts.FrontCounts[x][y]);
  Down(model.counts.SideCounts[z][y]);
}

void WriteCell(Model& model, int x, int y, int z, Cell cell) {
  // Read before SetCell overwrites the cell; replacing code 5 with 7 leaves the counters alone.
  const bool was = CellAt(model, x, y, z).Occupied();
  if (!was && cell.Occupied()) AddCounts(model, x, y, z);
  if (was && !cell.Occupied()) RemoveCounts(model, x, y, z);
  SetCell(model, x, y, z, cell.blockCode, cell.blockColour);
}

void ClearModel(Model& model) {
  model.grid.blockCode.fill(0);
  model.grid.blockColour.fill(0);
  model.counts = OccupancyCounts{};
}

int CountColumn(const Model& model, int x, int z) {
  int n = 0;
  // A column outside the grid gives 0, since CellAt reads empty there.
  for (int y = 0; y < kGridHeight; ++y) n += CellAt(model, x, y, z).Occupied() ? 1 : 0;
  return n;
}

}  // namespace kubrant::model
