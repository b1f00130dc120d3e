#pragma once
// Marking a box of cells with two corners, the Xor display that shows it layer by layer on the
// view and the mini-maps, its size readout, and the range menu.
//
// The first corner is the anchor (state.range.anchor); the second is the 3D cursor itself. The
// display is never drawn as a whole: it starts as the display of one cell and every step adds or
// removes exactly one layer, so drawing the same items again takes them away.

#include "kubrant/model/pictures.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/transforms/box_order.h"

namespace kubrant::transforms {

// Where the display puts the marker of cell (x, y, z): RangeMarker at its top-left corner, or,
// for the top back row, where that corner lies above the screen, RangeMarkerTop (the same
// picture without its first row) one row lower.
struct CellMarkerPlace {
  model::Picture picture = model::Picture::RangeMarker;
  int x = 0;
  int y = 0;
};
CellMarkerPlace CellMarkerAt(int x, int y, int z);
// How far above its floor cell a marked column's floor marker stands.
inline constexpr int kFloorMarkerLift = 12;

// F7: the user fixes the first corner with Enter, drags the second and confirms it; then the range
// menu. Esc at the second corner goes back to the first; Esc at the first leaves.
void MarkRange(ProgramState& state, platform::Platform& platform);
// Shift-F7: the last range a range command completed, marked again without keys; then the menu.
void ReuseLastRange(ProgramState& state, platform::Platform& platform);
// The menu of the range commands; commands that do not fit the box are disabled.
void RangeMenu(ProgramState& state, platform::Platform& platform);
// The range menu's panel with its labels, as RangeMenu draws it before it disables rows.
void DrawRangeMenuPanel(platform::Platform& platform);

// One step of the second corner for a movement command (codes 1..6), the anchor staying fixed;
// F5 cycles the background. Shows the cell under the cursor and the coordinates afterwards.
void ExtendRange(ProgramState& state, platform::Platform& platform, int commandCode);
// Adds or removes one layer of the display: the layer of the box at `coordinate` across `axis`.
void ToggleRangeLayer(ProgramState& state, platform::Platform& platform, Axis axis, int coordinate);
// Draws or removes the display of the one-cell box at (x, y, z).
void ToggleSingleCell(ProgramState& state, platform::Platform& platform, int x, int y, int z);
// The sides of the box into state.range and the size readout beside the coordinates.
void ShowRangeSizes(ProgramState& state, platform::Platform& platform);
// The last range := the anchor and the cursor.
void RememberRange(ProgramState& state);
// The screen from before marking, and the panel of the cell under the cursor made current.
void EndRangeDisplay(ProgramState& state, platform::Platform& platform);
// The smeared look of a disabled menu item over text columns c1..c2 of a row.
void ShowItemDisabled(ProgramState& state, platform::Platform& platform, int c1, int c2, int row);

}  // namespace kubrant::transforms
