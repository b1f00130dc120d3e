// TransformBox lifts the whole box into the lift buffer in lift order, then writes entry k into
// the k-th cell of the mode's write-back order. Each write-back order is chosen so that the k-th
// cell it visits is where the lifted cell k belongs after the turn or mirror; one sequential
// buffer serves all nine modes and no second copy of the grid is needed.

#include "kubrant/transforms/transform_box.h"

#include <array>
#include <cstddef>

#include "kubrant/model/block_codes.h"
#include "kubrant/model/panels.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/transforms/box_order.h"
#include "kubrant/transforms/help_page.h"

namespace kubrant::transforms {
namespace {

using model::Picture;
using platform::RasterOp;

// Index = mode; entry 0 unused.
constexpr std::array<VisitOrder, 10> kWriteBackOrder{{
    kLiftOrder,
    {{{Axis::Z, true}, {Axis::Y, false}, {Axis::X, false}}},  // 1
    {{{Axis::Z, false}, {Axis::Y, false}, {Axis::X, true}}},  // 2
    {{{Axis::Y, true}, {Axis::X, false}, {Axis::Z, false}}},  // 3
    {{{Axis::Y, false}, {Axis::X, true}, {Axis::Z, false}}},  // 4
    {{{Axis::X, false}, {Axis::Z, false}, {Axis::Y, true}}},  // 5
    {{{Axis::X, false}, {Axis::Z, true}, {Axis::Y, false}}},  // 6
    {{{Axis::X, false}, {Axis::Y, true}, {Axis::Z, false}}},  // 7
    {{{Axis::X, false}, {Axis::Y, false}, {Axis::Z, true}}},  // 8
    {{{Axis::X, true}, {Axis::Y, false}, {Axis::Z, false}}},  // 9
}};

// The two sides a quarter turn's plane is made of.
bool PlaneIsSquare(const Box& box, int mode) {
  switch (mode) {
    case kTurnLeft:
    case kTurnRight:
      return box.Size(Axis::X) == box.Size(Axis::Z);
    case kTurnClockwise:
    case kTurnAnticlockwise:
      return box.Size(Axis::X) == box.Size(Axis::Y);
    case kTurnFrontUp:
    case kTurnFrontDown:
      return box.Size(Axis::Y) == box.Size(Axis::Z);
    default:
      return true;
  }
}

// Menu rows and their texts.
constexpr int kFirstRow = 4;
constexpr int kHelpRow = 12;
constexpr int kExitRow = 13;
constexpr int kColumn = 3;
constexpr int kWidth = 17;
constexpr int kLabelBackground = 7;

}  // namespace

bool TransformBox(ProgramState& state, int x1, int x2, int y1, int y2, int z1, int z2, int mode) {
  if (mode < 1 || mode > 9) return false;
  if (x1 > x2 || y1 > y2 || z1 > z2) return false;
  if (!model::InGrid(x1, y1, z1) || !model::InGrid(x2, y2, z2)) return false;
  const Box box{{x1, y1, z1}, {x2, y2, z2}};
  if (!PlaneIsSquare(box, mode)) return false;

  model::Model& m = state.model;
  auto& lift = state.range.liftBuffer;
  std::size_t n = 0;
  VisitBox(box, kLiftOrder, [&](int x, int y, int z) {
    const model::Cell cell = model::CellAt(m, x, y, z);
    if (cell.Occupied()) model::RemoveCounts(m, x, y, z);
    lift[n++] = cell;
  });
  n = 0;
  VisitBox(box, kWriteBackOrder[static_cast<std::size_t>(mode)], [&](int x, int y, int z) {
    const model::Cell& cell = lift[n++];
    model::SetCell(m, x, y, z, model::TransformCode(state.shapes, cell.blockCode, mode),
                   cell.blockColour);
  });
  VisitBox(box, kLiftOrder, [&](int x, int y, int z) {
    if (model::CellAt(m, x, y, z).Occupied()) model::AddCounts(m, x, y, z);
  });
  return true;
}

void RotationMenu(ProgramState& state, platform::Platform& platform) {
  using namespace toolkit;
  platform.SaveRect(0, 0, 159, 111, state.underMenuSave);
  DrawPanel(platform, 1, 1, 20, 14);
  const auto label = [&](int row, int col, int colour, std::string_view text) {
    WriteLabel(platform, text, row, col, colour, kLabelBackground);
  };
  label(2, 4, 4, "ROTATION MENU");
  label(4, 3, 1, "ROTATE LEFT");
  label(5, 3, 1, "ROTATE RIGHT");
  label(6, 3, 1, "ROTATE 180\xF8");
  label(8, 3, 1, "FLIP LEFT-RIGHT");
  label(9, 3, 1, "FLIP FRONT-BACK");
  label(10, 3, 1, "FLIP TOP-BOTTOM");
  label(12, 3, 1, "HELP          F1");
  label(13, 3, 1, "EXIT MENU     ESC");

  int row = kFirstRow;
  state.menuDisabled.fill(false);
  state.menuDisabled[7] = true;
  state.menuDisabled[11] = true;
  ToggleHighlight(state, platform, row, kColumn, kWidth);

  for (;;) {
    const int command = MenuSelect(state, platform, row, kFirstRow, kExitRow, kColumn, kWidth);
    if (command == kCommandHelp || (command == kCommandEnter && row == kHelpRow)) {
      help::ShowHelpPage(state, platform, kRotationHelpPage);
      continue;
    }
    if (command == kCommandEsc || (command == kCommandEnter && row == kExitRow)) {
      platform.PutImage(0, 0, state.underMenuSave, RasterOp::Replace);
      // A middle click that closed the menu must not open the main menu once back in the loop.
      if (command == kCommandEsc) toolkit::WaitForEscButtonsUp(state, platform);
      return;
    }
    if (command != kCommandEnter) continue;
    const auto whole = [&](int mode) {
      TransformBox(state, 0, model::kGridWidth - 1, 0, model::kGridHeight - 1, 0,
                   model::kGridDepth - 1, mode);
    };
    switch (row) {
      case 4:
        whole(kTurnLeft);
        break;
      case 5:
        whole(kTurnRight);
        break;
      case 6:
        whole(kTurnLeft);
        whole(kTurnLeft);
        break;
      case 8:
        whole(kMirrorLeftRight);
        break;
      case 9:
        whole(kMirrorFrontBack);
        break;
      case 10:
        whole(kMirrorTopBottom);
        break;
      default:
        continue;
    }
    model::RedrawAll(state, platform);
    state.cursor = Cursor3D{};
    return;
  }
}

}  // namespace kubrant::transforms
