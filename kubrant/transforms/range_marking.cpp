// Range marking. The display of a box is the union of its layers; ExtendRange moves one face of
// the box by one cell, which adds or removes exactly one layer, so it Xors just that layer.
// Floor markers remember the picture they were drawn with: a move empties its source columns
// while the display is up, and the marker must still come off with the picture it went on with.

#include "kubrant/transforms/range_marking.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "kubrant/model/background.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/panels.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/transforms/help_page.h"
#include "kubrant/transforms/range_commands.h"
#include "kubrant/transforms/range_reshape.h"

namespace kubrant::transforms {
namespace {

using model::Picture;
using model::PutXor;
using platform::RasterOp;
using namespace toolkit;  // command codes

constexpr int kMarkerLift = 14;
constexpr int kSizeColumn = 37;
constexpr int kSizeRowX = 23;
constexpr int kPanelGrey = 7;

void ToggleCellMarker(ProgramState& state, platform::Platform& platform, int x, int y, int z) {
  const CellMarkerPlace at = CellMarkerAt(x, y, z);
  PutXor(state, platform, at.picture, at.x, at.y);
}

void ToggleFloorMarker(ProgramState& state, platform::Platform& platform, int x, int z) {
  auto& shown = state.range.floorMarker[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)];
  Picture picture;
  if (shown != 0) {
    picture = static_cast<Picture>(shown);
    shown = 0;
  } else {
    const bool empty =
        state.model.counts.ColumnCounts[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)] ==
        0;
    picture = empty ? Picture::FloorCursorEmpty : Picture::FloorCursorOccupied;
    shown = static_cast<std::uint8_t>(picture);
  }
  PutXor(state, platform, picture, model::ProjectX(x, 0, z),
         model::ProjectY(x, 0, z) - kFloorMarkerLift);
}

void ToggleDot(ProgramState& state, platform::Platform& platform, model::DotPosition at) {
  PutXor(state, platform, Picture::MiniMapCursor, at.x, at.y);
}

// Before a new display goes up nothing of an old one is on the screen.
void ForgetFloorMarkers(ProgramState& state) {
  for (auto& column : state.range.floorMarker) column.fill(0);
}

void TakePreMarkingSave(ProgramState& state, platform::Platform& platform) {
  platform.SaveRect(0, 0, 319, 199, state.preMarkingSave);
  ForgetFloorMarkers(state);
}

// One face of the box one cell further along an axis (dir +1) or back (dir -1), the anchor fixed.
void StepCorner(ProgramState& state, platform::Platform& platform, Axis axis, int dir) {
  std::int16_t& cursor = CoordinateOn(state.cursor, axis);
  const int anchor = CoordinateOn(state.range.anchor, axis);
  if (dir > 0 ? anchor > cursor : anchor < cursor) {
    // The cursor's layer leaves the box.
    ToggleRangeLayer(state, platform, axis, cursor);
    cursor = static_cast<std::int16_t>(cursor + dir);
    return;
  }
  const int next = cursor + dir;
  if (next < 0 || next > LastOn(axis)) return;
  cursor = static_cast<std::int16_t>(next);
  ToggleRangeLayer(state, platform, axis, next);
}

int SizeColour(int size, int other1, int other2) {
  if (size == 1) return 4;
  if (size == other1 || size == other2) return 5;
  return 1;
}

}  // namespace

CellMarkerPlace CellMarkerAt(int x, int y, int z) {
  const int px = model::ProjectX(x, y, z) - 1;
  const int py = model::ProjectY(x, y, z) - kMarkerLift;
  // Only the top back row would start above the screen; its own picture lacks the first row.
  if (py >= 0) return {Picture::RangeMarker, px, py};
  return {Picture::RangeMarkerTop, px, py + 1};
}

void ToggleRangeLayer(ProgramState& state, platform::Platform& platform, Axis axis,
                      int coordinate) {
  const Box box = RangeBox(state);
  const int x1 = box.low[0], x2 = box.high[0];
  const int y1 = box.low[1], y2 = box.high[1];
  const int z1 = box.low[2], z2 = box.high[2];
  switch (axis) {
    case Axis::X: {
      const int x = coordinate;
      for (int z = z1; z <= z2; ++z) {
        ToggleFloorMarker(state, platform, x, z);
        for (int y = y1; y <= y2; ++y) ToggleCellMarker(state, platform, x, y, z);
        ToggleDot(state, platform, model::TopDot(x, z));
      }
      for (int y = y1; y <= y2; ++y) ToggleDot(state, platform, model::FrontDot(x, y));
      break;
    }
    case Axis::Y: {
      const int y = coordinate;
      for (int z = z1; z <= z2; ++z) {
        for (int x = x1; x <= x2; ++x) ToggleCellMarker(state, platform, x, y, z);
        ToggleDot(state, platform, model::SideDot(z, y));
      }
      for (int x = x1; x <= x2; ++x) ToggleDot(state, platform, model::FrontDot(x, y));
      break;
    }
    case Axis::Z: {
      const int z = coordinate;
      for (int x = x1; x <= x2; ++x) {
        ToggleFloorMarker(state, platform, x, z);
        for (int y = y1; y <= y2; ++y) ToggleCellMarker(state, platform, x, y, z);
        ToggleDot(state, platform, model::TopDot(x, z));
      }
      for (int y = y1; y <= y2; ++y) ToggleDot(state, platform, model::SideDot(z, y));
      break;
    }
  }
}

void ToggleSingleCell(ProgramState& state, platform::Platform& platform, int x, int y, int z) {
  ToggleFloorMarker(state, platform, x, z);
  ToggleCellMarker(state, platform, x, y, z);
  ToggleDot(state, platform, model::TopDot(x, z));
  ToggleDot(state, platform, model::FrontDot(x, y));
  ToggleDot(state, platform, model::SideDot(z, y));
}

void ExtendRange(ProgramState& state, platform::Platform& platform, int commandCode) {
  switch (commandCode) {
    case kCommandUp:
      StepCorner(state, platform, Axis::Y, +1);
      break;
    case kCommandDown:
      StepCorner(state, platform, Axis::Y, -1);
      break;
    case kCommandRight:
      StepCorner(state, platform, Axis::X, +1);
      break;
    case kCommandLeft:
      StepCorner(state, platform, Axis::X, -1);
      break;
    case kCommandPgUp:
      StepCorner(state, platform, Axis::Z, +1);
      break;
    case kCommandPgDn:
      StepCorner(state, platform, Axis::Z, -1);
      break;
    case kCommandBackground:
      model::CycleBackground(state, platform);
      break;
    default:
      break;
  }
  model::ShowCellUnderCursor(state, platform);
  model::ShowCoordinates(state, platform);
}

void ShowRangeSizes(ProgramState& state, platform::Platform& platform) {
  RangeState& r = state.range;
  r.sizeX = static_cast<std::int16_t>(std::abs(state.cursor.x - r.anchor.x) + 1);
  r.sizeY = static_cast<std::int16_t>(std::abs(state.cursor.y - r.anchor.y) + 1);
  r.sizeZ = static_cast<std::int16_t>(std::abs(state.cursor.z - r.anchor.z) + 1);
  const int sizes[3] = {r.sizeX, r.sizeY, r.sizeZ};
  for (int a = 0; a < 3; ++a) {
    const int colour = SizeColour(sizes[a], sizes[(a + 1) % 3], sizes[(a + 2) % 3]);
    model::WritePanelLabel(platform, ":" + model::FormatTwoPlaces(sizes[a]), kSizeRowX + a,
                           kSizeColumn, colour);
  }
}

void RememberRange(ProgramState& state) {
  state.range.lastCorner1 = state.range.anchor;
  state.range.lastCorner2 = state.cursor;
}

void EndRangeDisplay(ProgramState& state, platform::Platform& platform) {
  platform.PutImage(0, 0, state.preMarkingSave, RasterOp::Replace);
  ForgetFloorMarkers(state);
  state.shownBlock.blockCode = -1;
  model::ShowCellUnderCursor(state, platform);
  // Every way out of a range state passes here. The command reader gives Esc for as long as the
  // middle button is held, so the click that ended this one must be over before the next state
  // (the first corner again, or the main loop, whose Esc opens the main menu) reads the mouse.
  toolkit::WaitForEscButtonsUp(state, platform);
}

void ShowItemDisabled(ProgramState& state, platform::Platform& platform, int c1, int c2, int row) {
  const int x = 8 * (c1 - 1);
  const int y = 8 * (row - 1);
  platform.SaveRect(x, y, 8 * c2 - 2, y + 7, state.range.disabledLook);
  platform.PutImage(x + 1, y, state.range.disabledLook, RasterOp::Xor);
  platform.PutImage(x + 2, y, state.range.disabledLook, RasterOp::Xor);
}

void MarkRange(ProgramState& state, platform::Platform& platform) {
  Cursor3D& c = state.cursor;
  for (;;) {
    TakePreMarkingSave(state, platform);
    ToggleSingleCell(state, platform, c.x, c.y, c.z);
    // The first corner.
    for (bool fixed = false; !fixed;) {
      const int command = ReadCommand(state, platform);
      ToggleSingleCell(state, platform, c.x, c.y, c.z);
      switch (command) {
        case kCommandUp:
        case kCommandDown:
        case kCommandLeft:
        case kCommandRight:
        case kCommandPgUp:
        case kCommandPgDn:
          model::MoveCursor(state, platform, command);
          break;
        case kCommandEnter:
          fixed = true;
          break;
        case kCommandEsc:
          EndRangeDisplay(state, platform);
          return;
        case kCommandBackground:
          model::CycleBackground(state, platform);
          break;
        case kCommandHelp:
          help::ShowHelpPage(state, platform, kRangeMarkingHelpPage);
          break;
        default:
          break;
      }
      if (fixed) break;
      ToggleSingleCell(state, platform, c.x, c.y, c.z);
      model::ShowCellUnderCursor(state, platform);
      model::ShowCoordinates(state, platform);
    }
    state.range.anchor = c;
    ToggleSingleCell(state, platform, c.x, c.y, c.z);
    // The second corner.
    for (;;) {
      ShowRangeSizes(state, platform);
      const int command = ReadCommand(state, platform);
      ExtendRange(state, platform, command);
      if (command == kCommandEsc) {
        EndRangeDisplay(state, platform);
        break;  // the first corner again, where the cursor now is
      }
      if (command == kCommandHelp) help::ShowHelpPage(state, platform, kRangeMarkingHelpPage);
      if (command == kCommandEnter) {
        // The box stays the same; the anchor becomes its low corner, the cursor its high one.
        Cursor3D& a = state.range.anchor;
        if (a.z > c.z) std::swap(a.z, c.z);
        if (a.x > c.x) std::swap(a.x, c.x);
        if (a.y > c.y) std::swap(a.y, c.y);
        RangeMenu(state, platform);
        return;
      }
    }
  }
}

void ReuseLastRange(ProgramState& state, platform::Platform& platform) {
  TakePreMarkingSave(state, platform);
  const RangeState& r = state.range;
  const Cursor3D& c1 = r.lastCorner1;
  const Cursor3D& c2 = r.lastCorner2;
  Cursor3D low{std::min(c1.x, c2.x), std::min(c1.y, c2.y), std::min(c1.z, c2.z)};
  const Cursor3D high{std::max(c1.x, c2.x), std::max(c1.y, c2.y), std::max(c1.z, c2.z)};
  // Corners come only from completed commands, but stay inside the grid whatever they hold.
  const auto clampInto = [](Cursor3D p) {
    p.x = static_cast<std::int16_t>(std::clamp<int>(p.x, 0, model::kGridWidth - 1));
    p.y = static_cast<std::int16_t>(std::clamp<int>(p.y, 0, model::kGridHeight - 1));
    p.z = static_cast<std::int16_t>(std::clamp<int>(p.z, 0, model::kGridDepth - 1));
    return p;
  };
  low = clampInto(low);
  const Cursor3D top = clampInto(high);
  state.range.anchor = low;
  state.cursor = low;
  ToggleSingleCell(state, platform, low.x, low.y, low.z);
  // No step reads the sizes and no key is read between them, so they are shown once at the end.
  for (int i = low.x; i < top.x; ++i) ExtendRange(state, platform, kCommandRight);
  for (int i = low.y; i < top.y; ++i) ExtendRange(state, platform, kCommandUp);
  for (int i = low.z; i < top.z; ++i) ExtendRange(state, platform, kCommandPgUp);
  ShowRangeSizes(state, platform);
  RangeMenu(state, platform);
}

void DrawRangeMenuPanel(platform::Platform& platform) {
  DrawPanel(platform, 1, 1, 17, 15);
  const auto label = [&](int row, int col, int colour, std::string_view text) {
    WriteLabel(platform, text, row, col, colour, kPanelGrey);
  };
  label(2, 4, 4, "RANGE  MENU");
  label(4, 4, 1, "COPY RANGE");
  label(5, 4, 1, "MOVE RANGE");
  label(6, 4, 1, "BLOCK FILL");
  label(7, 4, 1, "ERASE RANGE");
  label(8, 3, 1, "ROTATE RANGE");
  label(9, 3, 1, "FLIP RANGE");
  label(10, 3, 1, "EXTRUDE RANGE");
  label(11, 3, 1, "RECOLOR RANGE");
  label(13, 3, 1, "HELP       F1 ");
  label(14, 3, 1, "EXIT MENU  ESC");
}

void RangeMenu(ProgramState& state, platform::Platform& platform) {
  platform.SaveRect(0, 0, 319, 199, state.underMenuSave);
  DrawRangeMenuPanel(platform);

  const Box box = RangeBox(state);
  const int sx = box.Size(Axis::X), sy = box.Size(Axis::Y), sz = box.Size(Axis::Z);
  int row = 4;
  state.menuDisabled.fill(false);
  state.menuDisabled[12] = true;
  if (sx != sy && sx != sz && sy != sz) {
    ShowItemDisabled(state, platform, 3, 14, 8);
    state.menuDisabled[8] = true;
  }
  if (sx != 1 && sy != 1 && sz != 1) {
    ShowItemDisabled(state, platform, 3, 15, 10);
    state.menuDisabled[10] = true;
  }
  ToggleHighlight(state, platform, row, 3, 14);

  for (;;) {
    const int command = MenuSelect(state, platform, row, 4, 14, 3, 14);
    if (command == kCommandEsc || (command == kCommandEnter && row == 14)) {
      EndRangeDisplay(state, platform);
      return;
    }
    if (command == kCommandHelp || (command == kCommandEnter && row == 13)) {
      help::ShowHelpPage(state, platform, kRangeMenuHelpPage);
      continue;
    }
    if (command != kCommandEnter) continue;
    switch (row) {
      case 4:
        CopyOrMoveRange(state, platform, false);
        return;
      case 5:
        CopyOrMoveRange(state, platform, true);
        return;
      case 6:
        FillRange(state, platform);
        return;
      case 7:
        EraseRange(state, platform);
        return;
      case 8:
        RotateRange(state, platform);
        return;
      case 9:
        FlipRange(state, platform);
        return;
      case 10:
        ExtrudeRange(state, platform);
        return;
      case 11:
        RecolorRange(state, platform);
        return;
      default:
        break;
    }
  }
}

}  // namespace kubrant::transforms
