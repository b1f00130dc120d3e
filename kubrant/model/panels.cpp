// The editing screen's frame and status panels, and the full redraw.
//
// The full redraw also records what it drew (DrawnView), and can be run again inside a clip
// rectangle: RedrawAllWithin draws the same things in the same order but skips whatever cannot
// reach the clip, so the view repair gets, inside any rectangle, the pixels a full redraw gives.

#include "kubrant/model/panels.h"

#include <optional>

#include "kubrant/model/block_drawing.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/draw_interpreter.h"

namespace kubrant::model {

namespace {

using platform::RasterOp;

constexpr int kPanelGrey = 7;
constexpr int kLight = 15;
constexpr int kShadow = 8;
constexpr int kLabelInk = 1;

void PutDot(ProgramState& state, platform::Platform& platform, Picture picture, DotPosition at) {
  platform.PutImage(at.x, at.y, state.pictures[picture], RasterOp::Replace);
}

void TopLeftPanel(platform::Platform& platform) {
  platform.FillBox(0, 0, 74, 23, kPanelGrey);
  platform.FillBox(0, 0, 37, 60, kPanelGrey);
  platform.FillBox(0, 0, 57, 41, kPanelGrey);
  platform.DrawLine(0, 0, 74, 0, kLight);
  platform.DrawLine(74, 0, 74, 23, kLight);
  platform.DrawLine(0, 1, 0, 60, kShadow);
  platform.DrawLine(0, 60, 36, 60, kShadow);
  platform.DrawLine(37, 42, 37, 60, kLight);
  platform.DrawLine(37, 1, 37, 41, kShadow);
  platform.DrawLine(0, 23, 73, 23, kShadow);
  platform.DrawLine(37, 41, 56, 41, kShadow);
  platform.DrawLine(57, 24, 57, 41, kLight);
}

// The two block windows: the box each clears, the area its block may draw in (the cell window's
// blocks have always reached one column past its box, onto the light edge), and the reference
// point of its block.
constexpr PixelRect kCellWindowBox = PixelRect::Of(38, 24, 56, 40);
constexpr PixelRect kCellWindowArea = PixelRect::Of(38, 24, 57, 40);
constexpr int kCellWindowX = 40;
constexpr int kCellWindowY = 39;
constexpr PixelRect kCurrentBlockBox = PixelRect::Of(293, 149, 318, 173);
constexpr PixelRect kCurrentBlockArea = kCurrentBlockBox;
constexpr int kCurrentBlockX = 298;
constexpr int kCurrentBlockY = 168;

// A block drawn in a window, kept to the window's area so that a new block can always take the
// old one away.
BlockImage DrawWindowBlock(ProgramState& state, platform::Platform& platform, const PixelRect& area,
                           int px, int py, const Cell& cell) {
  const platform::ScopedClip clip(platform, area.left, area.top, area.right, area.bottom);
  return DrawBlockAt(state, platform, px, py, cell.blockCode, cell.blockColour);
}

// The cell-under-cursor window showing `cell`.
void DrawCellWindow(ProgramState& state, platform::Platform& platform, const Cell& cell) {
  platform.FillBox(kCellWindowBox.left, kCellWindowBox.top, kCellWindowBox.right,
                   kCellWindowBox.bottom, kPanelGrey);
  platform.SetPixel(kCellWindowX, kCellWindowY, kPanelGrey);
  platform.DrawCommands(kOccupiedColumnMark);
  DrawWindowBlock(state, platform, kCellWindowArea, kCellWindowX, kCellWindowY, cell);
}

// The current-block window.
void DrawCurrentBlockWindow(ProgramState& state, platform::Platform& platform) {
  platform.FillBox(kCurrentBlockBox.right, kCurrentBlockBox.bottom, kCurrentBlockBox.left,
                   kCurrentBlockBox.top, kPanelGrey);
  platform.SetPixel(kCurrentBlockX, kCurrentBlockY, kPanelGrey);
  platform.DrawCommands(kOccupiedColumnMark);
  DrawWindowBlock(state, platform, kCurrentBlockArea, kCurrentBlockX, kCurrentBlockY,
                  Cell{state.currentBlock.shape, state.currentBlock.colour});
}

void BottomRightPanel(platform::Platform& platform) {
  platform.FillBox(292, 148, 319, 199, kPanelGrey);
  platform.FillBox(254, 174, 319, 199, kPanelGrey);
  platform.DrawLine(292, 148, 319, 148, kLight);
  platform.DrawLine(319, 148, 319, 199, kLight);
  platform.DrawLine(292, 149, 292, 174, kShadow);
  platform.DrawLine(292, 174, 318, 174, kShadow);
  platform.DrawLine(254, 174, 291, 174, kLight);
  platform.DrawLine(254, 175, 254, 199, kShadow);
  platform.DrawLine(254, 199, 319, 199, kShadow);
}

// Everything DrawFrame draws, with the cell window showing `window`.
void DrawFramePictures(ProgramState& state, platform::Platform& platform, const Cell& window) {
  platform.ClearScreen();
  DrawFloor(state, platform);
  TopLeftPanel(platform);
  BottomRightPanel(platform);
  DrawCellWindow(state, platform, window);
  WritePanelLabel(platform, "X:  ", 23, 33, kLabelInk);
  WritePanelLabel(platform, "Y:  ", 24, 33, kLabelInk);
  WritePanelLabel(platform, "Z:  ", 25, 33, kLabelInk);
  ShowCoordinates(state, platform);
}

PixelRect ClipRect(const platform::Platform& platform) {
  const platform::Screen::Clip& clip = platform.GetScreen().clip;
  return PixelRect::Of(clip.left, clip.top, clip.right, clip.bottom);
}

bool AnyDotWithin(const ProgramState& state, int x, int y, int z, const PixelRect& clip) {
  return DotRect(state, FrontDot(x, y)).Intersects(clip) ||
         DotRect(state, SideDot(z, y)).Intersects(clip) ||
         DotRect(state, TopDot(x, z)).Intersects(clip);
}

// Whether a dot of any of the three maps can reach `clip`.
bool MapsWithin(const ProgramState& state, const PixelRect& clip) {
  const PixelRect front = Hull(DotRect(state, FrontDot(0, 0)),
                               DotRect(state, FrontDot(kGridWidth - 1, kGridHeight - 1)));
  const PixelRect side =
      Hull(DotRect(state, SideDot(0, 0)), DotRect(state, SideDot(kGridDepth - 1, kGridHeight - 1)));
  const PixelRect top =
      Hull(DotRect(state, TopDot(0, 0)), DotRect(state, TopDot(kGridWidth - 1, kGridDepth - 1)));
  return clip.Intersects(front) || clip.Intersects(side) || clip.Intersects(top);
}

// The dots of cell (x, y, z) that reach the clip, in MarkMiniMaps' order.
void MarkMiniMapsWithin(ProgramState& state, platform::Platform& platform, int x, int y, int z,
                        const PixelRect& clip) {
  for (const DotPosition at : {FrontDot(x, y), SideDot(z, y), TopDot(x, z)}) {
    if (DotRect(state, at).Intersects(clip)) PutDot(state, platform, Picture::OccupiedDot, at);
  }
}

// Floor and ceiling of n / d for d > 0.
int FloorDiv(int n, int d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int CeilDiv(int n, int d) { return -FloorDiv(-n, d); }

// Calls visit(x, y, z, index) for occupied cells in RedrawAll's order: every one when `all`,
// else only those whose projected point lies within the recorded reach of `clip`, which are
// all the cells whose recorded image can reach it.
template <typename Visit>
void ForEachCellNear(const ProgramState& state, const PixelRect& clip, bool all, Visit visit) {
  const DrawnView& view = state.drawnView;
  const ModelGrid& grid = state.model.grid;
  const PixelRect reach = view.reach;
  if (clip.Empty() || (!all && reach.Empty())) return;
  for (int z = kGridDepth - 1; z >= 0; --z) {
    int xLow = 0, xHigh = kGridWidth - 1, yLow = 0, yHigh = kGridHeight - 1;
    if (!all) {
      // ProjectX = 10 + 12x + 5z must lie in clip.left - reach.right .. clip.right - reach.left,
      // ProjectY = 198 - 10y - 5z in clip.top - reach.bottom .. clip.bottom - reach.top.
      xLow = std::max(xLow, CeilDiv(clip.left - reach.right - 10 - 5 * z, 12));
      xHigh = std::min(xHigh, FloorDiv(clip.right - reach.left - 10 - 5 * z, 12));
      yLow = std::max(yLow, CeilDiv(198 - 5 * z + reach.top - clip.bottom, 10));
      yHigh = std::min(yHigh, FloorDiv(198 - 5 * z + reach.bottom - clip.top, 10));
    }
    for (int y = yLow; y <= yHigh; ++y) {
      for (int x = xLow; x <= xHigh; ++x) {
        const std::size_t i = ModelGrid::Index(x, y, z);
        if (grid.blockCode[i] != 0) visit(x, y, z, i);
      }
    }
  }
}

// The occupied cells whose recorded images reach the clip, and the dots that do, in RedrawAll's
// order.
void DrawCellsWithin(ProgramState& state, platform::Platform& platform) {
  const PixelRect clip = ClipRect(platform);
  const DrawnView& view = state.drawnView;
  const ModelGrid& grid = state.model.grid;
  const bool maps = MapsWithin(state, clip);
  ForEachCellNear(state, clip, maps || view.unboundedCells > 0,
                  [&](int x, int y, int z, std::size_t i) {
                    if (view.image[i].Intersects(clip)) {
                      DrawBlockAt(state, platform, ProjectX(x, y, z), ProjectY(x, y, z),
                                  grid.blockCode[i], grid.blockColour[i]);
                    }
                    if (maps && AnyDotWithin(state, x, y, z, clip)) {
                      MarkMiniMapsWithin(state, platform, x, y, z, clip);
                    }
                  });
}

// Whether a block of the view, as recorded, reaches `area`.
bool ViewReaches(const ProgramState& state, const PixelRect& area) {
  const DrawnView& view = state.drawnView;
  if (!view.known) return false;
  bool reaches = false;
  ForEachCellNear(state, area, view.unboundedCells > 0, [&](int, int, int, std::size_t i) {
    reaches = reaches || view.image[i].Intersects(area);
  });
  return reaches;
}

// Where the mark of column (x, z) lies: the corner pixel SetPixel leaves and the strokes.
PixelRect MeasureColumnMark() {
  const std::optional<PixelRect> strokes = DrawingBounds(kOccupiedColumnMark);
  // A mark whose pixels could not be measured is taken to reach anywhere.
  if (!strokes) return PixelRect::Of(-1000, -1000, 1000, 1000);
  return Hull(*strokes, PixelRect::Of(0, 0, 0, 0));
}

}  // namespace

PixelRect ColumnMarkRect(int x, int z) {
  static const PixelRect mark = MeasureColumnMark();
  return mark.Shifted(ProjectX(x, 0, z), ProjectY(x, 0, z));
}

PixelRect DotRect(const ProgramState& state, DotPosition at) {
  const platform::ImageBuffer& dot = state.pictures[Picture::OccupiedDot];
  return PixelRect::Of(at.x, at.y, at.x + dot.Width() - 1, at.y + dot.Height() - 1);
}

std::string FormatTwoPlaces(int value) {
  std::string digits = std::to_string(value);
  // A number wider than the pattern is shown whole behind a "%", as the number patterns do.
  if (digits.size() > 2) return "%" + digits;
  return std::string(2 - digits.size(), ' ') + digits;
}

void WritePanelLabel(platform::Platform& platform, std::string_view text, int row, int col,
                     int ink) {
  toolkit::WriteLabel(platform, text, row, col, ink, kPanelGrey);
  if (row == 25) platform.DrawLine(254, 199, 319, 199, kShadow);
}

void DrawFrame(ProgramState& state, platform::Platform& platform) {
  // The window is always drawn afresh, whatever it showed before.
  const Cursor3D& c = state.cursor;
  state.shownBlock = CellAt(state.model, c.x, c.y, c.z);
  DrawFramePictures(state, platform, state.shownBlock);
  // The frame alone is the whole view of an empty model; of any other, RedrawAll goes on to
  // draw the blocks and records them.
  DrawnView& view = state.drawnView;
  bool empty = true;
  for (const auto& row : state.model.counts.ColumnCounts)
    for (const std::uint8_t n : row) empty = empty && n == 0;
  view.known = empty;
  view.grid = ModelGrid{};
  view.image.fill(PixelRect{});
  view.unboundedCells = 0;
  view.counts = OccupancyCounts{};
}

void DrawFloor(ProgramState& state, platform::Platform& platform) {
  platform.PutImage(0, 100, state.pictures[Picture::Floor], RasterOp::Replace);
  const bool whole = platform.GetScreen().clip.Whole();
  const PixelRect clip = ClipRect(platform);
  const auto& columns = state.model.counts.ColumnCounts;
  for (int x = 0; x < kGridWidth; ++x) {
    for (int z = 0; z < kGridDepth; ++z) {
      if (columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)] == 0) continue;
      // A mark that cannot reach the clip would draw nothing.
      if (whole || ColumnMarkRect(x, z).Intersects(clip)) MarkColumn(state, platform, x, z, true);
    }
  }
}

void MarkColumn(ProgramState&, platform::Platform& platform, int x, int z, bool occupied) {
  // SetPixel also moves the pen to the square's corner, where the strokes start.
  platform.SetPixel(ProjectX(x, 0, z), ProjectY(x, 0, z), 0);
  platform.DrawCommands(occupied ? kOccupiedColumnMark : kEmptyColumnMark);
}

void MarkMiniMaps(ProgramState& state, platform::Platform& platform, int x, int y, int z) {
  PutDot(state, platform, Picture::OccupiedDot, FrontDot(x, y));
  PutDot(state, platform, Picture::OccupiedDot, SideDot(z, y));
  PutDot(state, platform, Picture::OccupiedDot, TopDot(x, z));
}

void ShowCurrentBlock(ProgramState& state, platform::Platform& platform) {
  // The window drawn again as a full redraw shows it: the frame, the window, and the view's
  // blocks over it.
  RedrawAllWithin(state, platform, kCurrentBlockArea);
}

void ShowCellUnderCursor(ProgramState& state, platform::Platform& platform) {
  const Cursor3D& c = state.cursor;
  const Cell cell = CellAt(state.model, c.x, c.y, c.z);
  Cell& shown = state.shownBlock;
  if (cell == shown) return;
  if (cell.blockCode == shown.blockCode && !ViewReaches(state, kCellWindowArea)) {
    // Same shape: where the new colours cover the old ones exactly, the box is not cleared.
    const BlockImage previous = BlockImageAt(state, platform, kCellWindowX, kCellWindowY,
                                             shown.blockCode, shown.blockColour);
    const BlockImage next =
        BlockImageAt(state, platform, kCellWindowX, kCellWindowY, cell.blockCode, cell.blockColour);
    if (DrawsOverExactly(previous, next)) {
      shown = cell;
      DrawWindowBlock(state, platform, kCellWindowArea, kCellWindowX, kCellWindowY, shown);
      return;
    }
  }
  shown = cell;
  RedrawAllWithin(state, platform, kCellWindowArea);
}

void ShowCoordinates(ProgramState& state, platform::Platform& platform) {
  const Cursor3D& c = state.cursor;
  WritePanelLabel(platform, FormatTwoPlaces(c.x), 23, 35, kLabelInk);
  WritePanelLabel(platform, FormatTwoPlaces(c.y), 24, 35, kLabelInk);
  WritePanelLabel(platform, FormatTwoPlaces(c.z), 25, 35, kLabelInk);
}

void RedrawAll(ProgramState& state, platform::Platform& platform) {
  DrawFrame(state, platform);
  DrawCurrentBlockWindow(state, platform);
  OccupancyCounts& counts = state.model.counts;
  for (auto& row : counts.FrontCounts) row.fill(0);
  for (auto& row : counts.SideCounts) row.fill(0);
  const ModelGrid& grid = state.model.grid;
  DrawnView& view = state.drawnView;
  // Back to front, bottom to top, left to right: nearer blocks are drawn over farther ones.
  for (int z = kGridDepth - 1; z >= 0; --z) {
    for (int y = 0; y < kGridHeight; ++y) {
      for (int x = 0; x < kGridWidth; ++x) {
        const std::size_t i = ModelGrid::Index(x, y, z);
        if (grid.blockCode[i] == 0) continue;
        const int px = ProjectX(x, y, z);
        const int py = ProjectY(x, y, z);
        const BlockImage image =
            DrawBlockAt(state, platform, px, py, grid.blockCode[i], grid.blockColour[i]);
        MarkMiniMaps(state, platform, x, y, z);
        ++counts.FrontCounts[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        ++counts.SideCounts[static_cast<std::size_t>(z)][static_cast<std::size_t>(y)];
        RecordDrawnCell(view, x, y, z, image, {grid.blockCode[i], grid.blockColour[i]});
      }
    }
  }
  view.known = true;
}

void RedrawAllWithin(ProgramState& state, platform::Platform& platform, const PixelRect& area) {
  const platform::ScopedClip clip(platform, area.left, area.top, area.right, area.bottom);
  DrawFramePictures(state, platform, state.shownBlock);
  DrawCurrentBlockWindow(state, platform);
  if (state.drawnView.known) DrawCellsWithin(state, platform);
}

bool PanelsBounded(ProgramState& state, const platform::Platform& platform) {
  // The windows' column marks are drawing strings, whose pixels are fixed only at scale 4 and
  // angle 0.
  const platform::DrawInterpreter& draw = platform.DrawState();
  if (draw.Scale() != 4 || draw.AngleDegrees() != 0) return false;
  const Cell& shown = state.shownBlock;
  return BlockImageAt(state, platform, kCellWindowX, kCellWindowY, shown.blockCode,
                      shown.blockColour)
             .bounded &&
         BlockImageAt(state, platform, kCurrentBlockX, kCurrentBlockY, state.currentBlock.shape,
                      state.currentBlock.colour)
             .bounded;
}

void RecordDrawnCell(DrawnView& view, int x, int y, int z, const BlockImage& image,
                     const Cell& cell) {
  const std::size_t i = ModelGrid::Index(x, y, z);
  const bool wasOccupied = view.grid.blockCode[i] != 0;
  const bool wasUnbounded = wasOccupied && view.image[i] == kUnboundedImage;
  view.unboundedCells -= wasUnbounded ? 1 : 0;
  view.grid.blockCode[i] = cell.blockCode;
  view.grid.blockColour[i] = cell.blockColour;
  if (!cell.Occupied()) {
    view.image[i] = PixelRect{};
  } else if (!image.bounded) {
    view.image[i] = kUnboundedImage;
    ++view.unboundedCells;
  } else {
    view.image[i] = image.rect;
    view.reach = Hull(view.reach, image.rect.Shifted(-ProjectX(x, y, z), -ProjectY(x, y, z)));
  }
  if (wasOccupied == cell.Occupied()) return;
  const int step = cell.Occupied() ? 1 : -1;
  const auto ux = static_cast<std::size_t>(x);
  const auto uy = static_cast<std::size_t>(y);
  const auto uz = static_cast<std::size_t>(z);
  for (std::uint8_t* n : {&view.counts.ColumnCounts[ux][uz], &view.counts.FrontCounts[ux][uy],
                          &view.counts.SideCounts[uz][uy]}) {
    *n = static_cast<std::uint8_t>(*n + step);
  }
}

}  // namespace kubrant::model
