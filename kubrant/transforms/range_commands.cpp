// Copy and move hold the range in the lift buffer while the user slides the box: the grid
// already shows the state after the lift (for a move, the range emptied), and only the display
// moves, one layer on at the leading face and one off at the trailing face per step. Enter pastes
// the buffer where the box stands; Esc pastes it back where it came from.

#include "kubrant/transforms/range_commands.h"

#include <cstddef>

#include "kubrant/model/background.h"
#include "kubrant/model/panels.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/transforms/box_order.h"
#include "kubrant/transforms/help_page.h"
#include "kubrant/transforms/range_marking.h"

namespace kubrant::transforms {
namespace {

using platform::RasterOp;
using namespace toolkit;  // command codes

void Lift(ProgramState& state) {
  std::size_t n = 0;
  VisitBox(RangeBox(state), kLiftOrder, [&](int x, int y, int z) {
    state.range.liftBuffer[n++] = model::CellAt(state.model, x, y, z);
  });
}

// The whole box one cell along an axis, if it stays inside the grid.
void SlideBox(ProgramState& state, platform::Platform& platform, Axis axis, int dir) {
  std::int16_t& cursor = CoordinateOn(state.cursor, axis);
  std::int16_t& anchor = CoordinateOn(state.range.anchor, axis);
  if (dir > 0) {
    if (cursor + 1 > LastOn(axis)) return;
    ++cursor;
    ToggleRangeLayer(state, platform, axis, cursor);
    ToggleRangeLayer(state, platform, axis, anchor);
    ++anchor;
  } else {
    if (anchor - 1 < 0) return;
    ToggleRangeLayer(state, platform, axis, cursor);
    --cursor;
    --anchor;
    ToggleRangeLayer(state, platform, axis, anchor);
  }
}

}  // namespace

void PasteLiftBuffer(ProgramState& state) {
  std::size_t n = 0;
  VisitBox(RangeBox(state), kLiftOrder, [&](int x, int y, int z) {
    model::WriteCell(state.model, x, y, z, state.range.liftBuffer[n++]);
  });
}

void EraseBox(ProgramState& state) {
  model::Model& m = state.model;
  VisitBox(RangeBox(state), kLiftOrder, [&](int x, int y, int z) {
    if (model::CellAt(m, x, y, z).Occupied()) model::WriteCell(m, x, y, z, {});
  });
}

void CopyOrMoveRange(ProgramState& state, platform::Platform& platform, bool move) {
  platform.PutImage(0, 0, state.underMenuSave, RasterOp::Replace);
  const Cursor3D startAnchor = state.range.anchor;
  const Cursor3D startCursor = state.cursor;
  Lift(state);
  if (move) EraseBox(state);
  for (;;) {
    const int command = ReadCommand(state, platform);
    switch (command) {
      case kCommandUp:
        SlideBox(state, platform, Axis::Y, +1);
        break;
      case kCommandDown:
        SlideBox(state, platform, Axis::Y, -1);
        break;
      case kCommandRight:
        SlideBox(state, platform, Axis::X, +1);
        break;
      case kCommandLeft:
        SlideBox(state, platform, Axis::X, -1);
        break;
      case kCommandPgUp:
        SlideBox(state, platform, Axis::Z, +1);
        break;
      case kCommandPgDn:
        SlideBox(state, platform, Axis::Z, -1);
        break;
      case kCommandEsc:
        state.range.anchor = startAnchor;
        state.cursor = startCursor;
        // The cells go back before the panel of the cell under the cursor is drawn again.
        PasteLiftBuffer(state);
        EndRangeDisplay(state, platform);
        return;
      case kCommandEnter:
        PasteLiftBuffer(state);
        model::RedrawAll(state, platform);
        RememberRange(state);
        return;
      case kCommandBackground:
        model::CycleBackground(state, platform);
        continue;
      case kCommandHelp:
        help::ShowHelpPage(state, platform, kRangeMenuHelpPage);
        continue;
      default:
        continue;
    }
    model::ShowCellUnderCursor(state, platform);
    model::ShowCoordinates(state, platform);
  }
}

void FillRange(ProgramState& state, platform::Platform& platform) {
  const model::Cell block{state.currentBlock.shape, state.currentBlock.colour};
  VisitBox(RangeBox(state), kLiftOrder,
           [&](int x, int y, int z) { model::WriteCell(state.model, x, y, z, block); });
  model::RedrawAll(state, platform);
  RememberRange(state);
}

void EraseRange(ProgramState& state, platform::Platform& platform) {
  EraseBox(state);
  model::RedrawAll(state, platform);
  RememberRange(state);
}

}  // namespace kubrant::transforms
