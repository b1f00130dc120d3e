// The editing screen's frame and status panels, and the full redraw.

#include "kubrant/model/panels.h"

#include "kubrant/model/block_drawing.h"
#include "kubrant/toolkit/menus.h"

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

}  // namespace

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
  platform.ClearScreen();
  DrawFloor(state, platform);
  TopLeftPanel(platform);
  BottomRightPanel(platform);
  state.shownBlock.blockCode = -1;
  ShowCellUnderCursor(state, platform);
  WritePanelLabel(platform, "X:  ", 23, 33, kLabelInk);
  WritePanelLabel(platform, "Y:  ", 24, 33, kLabelInk);
  WritePanelLabel(platform, "Z:  ", 25, 33, kLabelInk);
  ShowCoordinates(state, platform);
}

void DrawFloor(ProgramState& state, platform::Platform& platform) {
  platform.PutImage(0, 100, state.pictures[Picture::Floor], RasterOp::Replace);
  const auto& columns = state.model.counts.ColumnCounts;
  for (int x = 0; x < kGridWidth; ++x) {
    for (int z = 0; z < kGridDepth; ++z) {
      if (columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)] > 0) {
        MarkColumn(state, platform, x, z, true);
      }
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

void ClearFrontDot(ProgramState& state, platform::Platform& platform, int x, int y) {
  PutDot(state, platform, Picture::EmptyDot, FrontDot(x, y));
}

void ClearSideDot(ProgramState& state, platform::Platform& platform, int z, int y) {
  PutDot(state, platform, Picture::EmptyDot, SideDot(z, y));
}

void ClearTopDot(ProgramState& state, platform::Platform& platform, int x, int z) {
  PutDot(state, platform, Picture::EmptyDot, TopDot(x, z));
}

void ShowCurrentBlock(ProgramState& state, platform::Platform& platform) {
  platform.FillBox(318, 173, 293, 149, kPanelGrey);
  platform.SetPixel(298, 168, kPanelGrey);
  platform.DrawCommands(kOccupiedColumnMark);
  DrawBlockAt(state, platform, 298, 168, state.currentBlock.shape, state.currentBlock.colour);
}

void ShowCellUnderCursor(ProgramState& state, platform::Platform& platform) {
  const Cursor3D& c = state.cursor;
  const Cell cell = CellAt(state.model, c.x, c.y, c.z);
  Cell& shown = state.shownBlock;
  if (cell.blockCode != shown.blockCode) {
    platform.FillBox(38, 24, 56, 40, kPanelGrey);
    platform.SetPixel(40, 39, kPanelGrey);
    platform.DrawCommands(kOccupiedColumnMark);
    shown = cell;
    DrawBlockAt(state, platform, 40, 39, shown.blockCode, shown.blockColour);
  } else if (cell.blockColour != shown.blockColour) {
    // Same shape: the new colours cover the old ones exactly, so the box is not cleared.
    shown.blockColour = cell.blockColour;
    DrawBlockAt(state, platform, 40, 39, shown.blockCode, shown.blockColour);
  }
}

void ShowCoordinates(ProgramState& state, platform::Platform& platform) {
  const Cursor3D& c = state.cursor;
  WritePanelLabel(platform, FormatTwoPlaces(c.x), 23, 35, kLabelInk);
  WritePanelLabel(platform, FormatTwoPlaces(c.y), 24, 35, kLabelInk);
  WritePanelLabel(platform, FormatTwoPlaces(c.z), 25, 35, kLabelInk);
}

void RedrawAll(ProgramState& state, platform::Platform& platform) {
  DrawFrame(state, platform);
  ShowCurrentBlock(state, platform);
  OccupancyCounts& counts = state.model.counts;
  for (auto& row : counts.FrontCounts) row.fill(0);
  for (auto& row : counts.SideCounts) row.fill(0);
  const ModelGrid& grid = state.model.grid;
  // Back to front, bottom to top, left to right: nearer blocks are drawn over farther ones.
  for (int z = kGridDepth - 1; z >= 0; --z) {
    for (int y = 0; y < kGridHeight; ++y) {
      for (int x = 0; x < kGridWidth; ++x) {
        const std::size_t i = ModelGrid::Index(x, y, z);
        if (grid.blockCode[i] == 0) continue;
        DrawBlockAt(state, platform, ProjectX(x, y, z), ProjectY(x, y, z), grid.blockCode[i],
                    grid.blockColour[i]);
        MarkMiniMaps(state, platform, x, y, z);
        ++counts.FrontCounts[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        ++counts.SideCounts[static_cast<std::size_t>(z)][static_cast<std::size_t>(y)];
      }
    }
  }
}

}  // namespace kubrant::model
