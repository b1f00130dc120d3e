#pragma once
// Bringing the editing view up to date after cells of the grid changed, without a full redraw.
//
// The view keeps a record of what it shows (state.drawnView: every cell as it was drawn and where
// its image lies). RepairView compares the grid with that record, and for every cell that differs
// redraws the screen rectangles the change can affect: the old and the new image of the cell,
// the floor mark of a column that became occupied or empty, the mini-map dots of a row that did.
// Each rectangle is redrawn as a full redraw would draw it there (the frame, floor and marks, the
// panels, then every block and dot that reaches it, back to front), clipped to the rectangle, so
// afterwards the screen is, pixel for pixel, what RedrawAll would draw for the grid.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

// Call after changing any set of cells of the grid, one or all of them, by any means (SetCell,
// WriteCell, a transform, undo or redo), with the editing view on the screen and the 3D cursor
// and any other Xor marks taken off it. Afterwards:
//   - the screen equals what RedrawAll would draw now, the floor, floor marks, mini-map dots and
//     panels included, except that the cell-under-cursor window still shows state.shownBlock and
//     the coordinates are as they were (the main loop's ShowCellUnderCursor and ShowCoordinates,
//     which run after every command, bring them up to date);
//   - ColumnCounts, FrontCounts and SideCounts equal the counts of the grid, whatever the caller
//     did to them;
//   - state.drawnView describes the screen again.
// Calling it when nothing changed draws nothing. It falls back to RedrawAll when the change
// covers much of the screen, when a drawing's pixels cannot be bounded (a shape string with a
// fill, say), or when nothing is known of the screen yet (no RedrawAll since the start, or a
// DrawFrame over a model that is not empty); RedrawAll also redraws the cell window.
void RepairView(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::model
