// Block drawing and the incremental repair of the view.
//
// There is no depth buffer: a nearer block hides a farther one only because it is drawn later.
// RedrawFrom therefore redraws a changed cell and then, breadth first, every cell that can
// overlap it from the front (to the right, above, above-right, one row nearer), each cell at
// most once. A cell two rows nearer is reached through the empty cell between them, which is
// queued and drawn as nothing so that its own neighbours are looked at.

#include "kubrant/model/block_drawing.h"

#include <algorithm>

#include "kubrant/model/block_codes.h"

namespace kubrant::model {

namespace {

// Overwrites each colour field (an upper-case X, Y or Z and the character after it) with the
// record's two digits. The scan goes on at the second digit, so a written digit is never taken
// for a field. A field letter in the last position has no room for its digits; it becomes a blank
// rather than be written past the end of the string.
void FillColourFields(std::string& drawing, const ColourRecordEntry& record) {
  const std::size_t n = drawing.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = drawing[i];
    if (c < 'X' || c > 'Z') continue;
    if (i + 1 == n) {
      drawing[i] = ' ';
      break;
    }
    const std::string& text = record.faceText[static_cast<std::size_t>(c - 'X')];
    drawing[i] = text[0];
    drawing[i + 1] = text[1];
    ++i;
  }
}

}  // namespace

void DrawBlockAt(ProgramState& state, platform::Platform& platform, int px, int py, int blockCode,
                 int blockColour) {
  const BlockLook look = BlockLookOf(blockCode, blockColour);
  platform.MovePen(px, py);
  const std::string& drawing = state.shapes.ShapeDrawing[static_cast<std::size_t>(look.shape)];
  if (!drawing.empty()) {
    std::string& work = state.blockDrawing.workingDrawing;
    work.assign(drawing);
    FillColourFields(work, state.colours.ColourRecord[static_cast<std::size_t>(look.colour)]);
    platform.DrawCommands(work);
  }
  if (look.glyph != 0) {
    platform.PutImage(px + 2, py - 7, state.glyphs.picture[static_cast<std::size_t>(look.glyph)],
                      platform::RasterOp::Xor);
  }
}

void DrawCell(ProgramState& state, platform::Platform& platform, int x, int y, int z) {
  const Cell cell = CellAt(state.model, x, y, z);
  DrawBlockAt(state, platform, ProjectX(x, y, z), ProjectY(x, y, z), cell.blockCode,
              cell.blockColour);
}

void RedrawFrom(ProgramState& state, platform::Platform& platform, int x0, int y0, int z0) {
  BlockDrawingState& scratch = state.blockDrawing;
  RedrawQueue& queue = scratch.redrawQueue;
  auto& visited = scratch.visited;
  const ModelGrid& grid = state.model.grid;
  queue.QueueReset();
  std::fill(visited.begin(), visited.end(), false);
  scratch.cellsRedrawn = 0;
  if (!InGrid(x0, y0, z0)) return;

  auto occupied = [&](int x, int y, int z) { return grid.blockCode[ModelGrid::Index(x, y, z)] != 0; };
  auto seen = [&](int x, int y, int z) { return visited[ModelGrid::Index(x, y, z)]; };
  auto take = [&](int x, int y, int z) {
    visited[ModelGrid::Index(x, y, z)] = true;
    queue.QueuePut(x, y, z);
  };

  take(x0, y0, z0);
  for (;;) {
    const QueuedCell cell = queue.QueueTake();
    if (cell.x < 0) break;
    const int x = cell.x;
    const int y = cell.y;
    const int z = cell.z;
    DrawCell(state, platform, x, y, z);
    ++scratch.cellsRedrawn;

    if (x + 1 < kGridWidth && occupied(x + 1, y, z) && !seen(x + 1, y, z)) take(x + 1, y, z);
    if (y + 1 < kGridHeight && occupied(x, y + 1, z) && !seen(x, y + 1, z)) take(x, y + 1, z);
    if (x + 1 < kGridWidth && y + 1 < kGridHeight && occupied(x + 1, y + 1, z) &&
        !seen(x + 1, y + 1, z)) {
      take(x + 1, y + 1, z);
    }
    if (z - 1 >= 0 && occupied(x, y, z - 1) && !seen(x, y, z - 1)) {
      take(x, y, z - 1);
    } else if (z - 2 >= 0 && occupied(x, y, z - 2) && !seen(x, y, z - 1)) {
      // The row in between is empty: pass through it to the block two rows nearer.
      take(x, y, z - 1);
    }
  }
}

}  // namespace kubrant::model
