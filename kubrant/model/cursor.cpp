// The 3D cursor. All its pictures are drawn with Xor, so showing them twice at the same place
// leaves the screen as it was; the main loop hides the cursor before every command and shows it
// again after, so a command never draws under a visible cursor.

#include "kubrant/model/cursor.h"

#include <algorithm>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/panels.h"
#include "kubrant/toolkit/input_reader.h"

namespace kubrant::model {

namespace {

using platform::RasterOp;

}  // namespace

void PutXor(ProgramState& state, platform::Platform& platform, Picture picture, int x, int y) {
  platform.PutImage(x, y, state.pictures[picture], RasterOp::Xor);
}

void ToggleCursor(ProgramState& state, platform::Platform& platform) {
  const int x = state.cursor.x;
  const int y = state.cursor.y;
  const int z = state.cursor.z;
  if (!InGrid(x, y, z)) return;
  const bool emptyColumn =
      state.model.counts.ColumnCounts[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)] ==
      0;
  PutXor(state, platform, emptyColumn ? Picture::FloorCursorEmpty : Picture::FloorCursorOccupied,
         ProjectX(x, 0, z), ProjectY(x, 0, z) - kCursorLift);
  PutXor(state, platform, Picture::Cursor3D, ProjectX(x, y, z), ProjectY(x, y, z) - kCursorLift);
  const DotPosition front = FrontDot(x, y);
  const DotPosition side = SideDot(z, y);
  const DotPosition top = TopDot(x, z);
  PutXor(state, platform, Picture::MiniMapCursor, front.x, front.y);
  PutXor(state, platform, Picture::MiniMapCursor, side.x, side.y);
  PutXor(state, platform, Picture::MiniMapCursor, top.x, top.y);
}

void MoveCursor(ProgramState& state, platform::Platform&, int commandCode) {
  Cursor3D& c = state.cursor;
  auto step = [](std::int16_t& v, int by, int last) {
    v = static_cast<std::int16_t>(std::clamp(v + by, 0, last));
  };
  switch (commandCode) {
    case toolkit::kCommandUp:
      step(c.y, +1, kGridHeight - 1);
      break;
    case toolkit::kCommandDown:
      step(c.y, -1, kGridHeight - 1);
      break;
    case toolkit::kCommandLeft:
      step(c.x, -1, kGridWidth - 1);
      break;
    case toolkit::kCommandRight:
      step(c.x, +1, kGridWidth - 1);
      break;
    case toolkit::kCommandPgUp:
      step(c.z, +1, kGridDepth - 1);
      break;
    case toolkit::kCommandPgDn:
      step(c.z, -1, kGridDepth - 1);
      break;
    case toolkit::kCommandHome:
      c = Cursor3D{};
      break;
    default:
      break;
  }
}

}  // namespace kubrant::model
