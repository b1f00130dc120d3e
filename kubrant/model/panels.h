#pragma once
// The editing screen's frame: floor and floor marks, the mini-maps, the block panels and the
// coordinate read-out, and the full redraw built on them, whole or inside a clip.

#include <string>
#include <string_view>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/drawn_view.h"
#include "kubrant/model/pixel_rect.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

// The five short strokes across a column's floor square, from its projected front-left corner:
// black (colour 11) for an occupied column, dark grey for an empty one.
inline constexpr std::string_view kOccupiedColumnMark = "C11 BR2 E3 BR2 G3 BR2 E3 BR2 G3 BR2  E3 ";
inline constexpr std::string_view kEmptyColumnMark = "C8 BR2 E3 BR2 G3 BR2 E3 BR2 G3 BR2  E3 ";

// Top-left corners of a cell's dots in the front map (x, y), side map (z, y) and top map (x, z).
struct DotPosition {
  int x = 0;
  int y = 0;
};
constexpr DotPosition FrontDot(int x, int y) { return {2 * x + 1, 21 - 2 * y}; }
constexpr DotPosition SideDot(int z, int y) { return {2 * z + 38, 21 - 2 * y}; }
constexpr DotPosition TopDot(int x, int z) { return {2 * x + 1, 58 - 2 * z}; }
// The pixels an occupied dot at `at` covers.
PixelRect DotRect(const ProgramState& state, DotPosition at);
// The pixels the occupied mark of column (x, z) covers, its corner pixel included.
PixelRect ColumnMarkRect(int x, int z);

// The coordinate read-out's number pattern "##": right-aligned in two places.
std::string FormatTwoPlaces(int value);
// A label in ink on the panels' grey. Text on row 25 covers the bottom-right panel's lower
// edge, so the edge is drawn again after it.
void WritePanelLabel(platform::Platform& platform, std::string_view text, int row, int col,
                     int ink);

void DrawFrame(ProgramState& state, platform::Platform& platform);
void DrawFloor(ProgramState& state, platform::Platform& platform);
void MarkColumn(ProgramState& state, platform::Platform& platform, int x, int z, bool occupied);
void MarkMiniMaps(ProgramState& state, platform::Platform& platform, int x, int y, int z);
void ShowCurrentBlock(ProgramState& state, platform::Platform& platform);
void ShowCellUnderCursor(ProgramState& state, platform::Platform& platform);
void ShowCoordinates(ProgramState& state, platform::Platform& platform);
// Frame, panels and the whole model back to front; rebuilds FrontCounts and SideCounts and
// records what it drew in state.drawnView.
void RedrawAll(ProgramState& state, platform::Platform& platform);
// What RedrawAll draws inside `area` (and the platform's clip), in its order, with the cell
// window showing what it shows now; it draws only what can reach the area, by the images
// state.drawnView records for the grid's cells (which must be up to date), and changes no state.
void RedrawAllWithin(ProgramState& state, platform::Platform& platform, const PixelRect& area);
// Whether the two block windows, and the column mark in each, can be drawn again inside a clip
// exactly, as RedrawAllWithin draws them.
bool PanelsBounded(ProgramState& state, const platform::Platform& platform);
// Records that cell (x, y, z) is now drawn as `cell` with `image`, keeping the view's counts.
void RecordDrawnCell(DrawnView& view, int x, int y, int z, const BlockImage& image,
                     const Cell& cell);

}  // namespace kubrant::model
