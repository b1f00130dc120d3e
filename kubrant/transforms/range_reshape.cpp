// Rotate, flip and extrude each open a sub-menu: a ready-made picture laid over the range menu
// that carries the labels of its choices; choices that do not fit the box get the disabled look
// and are skipped by the highlight. Recolour goes straight to the colour dialog.

#include "kubrant/transforms/range_reshape.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "kubrant/model/background.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/picker.h"
#include "kubrant/model/view_repair.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/transforms/box_order.h"
#include "kubrant/transforms/help_page.h"
#include "kubrant/transforms/range_commands.h"
#include "kubrant/transforms/range_marking.h"
#include "kubrant/transforms/transform_box.h"

namespace kubrant::transforms {
namespace {

using model::Picture;
using platform::RasterOp;
using namespace toolkit;  // command codes

constexpr int kSubMenuColumn = 4;

struct Choice {
  int row = 0;
  bool enabled = true;
  int lastColumn = 0;  // of the disabled look
};

struct SubMenu {
  Picture picture = Picture::RotateMenu;
  int x = 8;
  int y = 0;
  int emptyRow = 0;
  int exitRow = 0;
  int width = 0;
  int helpPage = 0;
};

// Shows the sub-menu and lets the user pick; returns the chosen choice row, or 0 when the user
// left (the range display is then gone and nothing has changed).
template <std::size_t N>
int ChooseFromSubMenu(ProgramState& state, platform::Platform& platform, const SubMenu& menu,
                      const std::array<Choice, N>& choices) {
  platform.PutImage(menu.x, menu.y, state.pictures[menu.picture], RasterOp::Replace);
  state.menuDisabled.fill(false);
  state.menuDisabled[static_cast<std::size_t>(menu.emptyRow)] = true;
  int row = 0;
  for (const Choice& c : choices) {
    if (!c.enabled) {
      state.menuDisabled[static_cast<std::size_t>(c.row)] = true;
      ShowItemDisabled(state, platform, kSubMenuColumn, c.lastColumn, c.row);
    } else if (row == 0) {
      row = c.row;
    }
  }
  if (row == 0) row = menu.exitRow;  // never with the boxes the range menu lets through
  const int firstRow = choices.front().row;
  ToggleHighlight(state, platform, row, kSubMenuColumn, menu.width);
  for (;;) {
    const int command =
        MenuSelect(state, platform, row, firstRow, menu.exitRow, kSubMenuColumn, menu.width);
    if (command == kCommandHelp) {
      help::ShowHelpPage(state, platform, menu.helpPage);
      continue;
    }
    if (command == kCommandEsc || (command == kCommandEnter && row == menu.exitRow)) {
      EndRangeDisplay(state, platform);
      return 0;
    }
    if (command != kCommandEnter) continue;
    for (const Choice& c : choices) {
      if (c.row == row && c.enabled) return row;
    }
  }
}

std::int16_t& CursorOn(ProgramState& state, Axis a) { return CoordinateOn(state.cursor, a); }
std::int16_t& AnchorOn(ProgramState& state, Axis a) { return CoordinateOn(state.range.anchor, a); }

// Every layer from the slice at the anchor's coordinate of `along` to the cursor's becomes a
// copy of the slice; the slice's own layer comes first, so it is copied onto itself unchanged.
void Extrude(ProgramState& state, Axis along) {
  const int axis = static_cast<int>(along);
  const int slice = CoordinateOn(state.range.anchor, along);
  // The lift order visits axis a at depth a; along `along` it runs from the slice to the cursor.
  VisitOrder order = kLiftOrder;
  order[static_cast<std::size_t>(axis)].descending = CoordinateOn(state.cursor, along) < slice;
  VisitBox(RangeBox(state), order, [&](int x, int y, int z) {
    int source[3] = {x, y, z};
    source[axis] = slice;
    model::WriteCell(state.model, x, y, z,
                     model::CellAt(state.model, source[0], source[1], source[2]));
  });
}

int ReadoutRow(Axis a) { return a == Axis::X ? 23 : a == Axis::Y ? 24 : 25; }

bool MovesAlong(int command, Axis a) {
  switch (a) {
    case Axis::X:
      return command == kCommandLeft || command == kCommandRight;
    case Axis::Y:
      return command == kCommandUp || command == kCommandDown;
    case Axis::Z:
      return command == kCommandPgUp || command == kCommandPgDn;
  }
  return false;
}

}  // namespace

void RotateRange(ProgramState& state, platform::Platform& platform) {
  const Box box = RangeBox(state);
  const int sx = box.Size(Axis::X), sy = box.Size(Axis::Y), sz = box.Size(Axis::Z);
  const std::array<Choice, 6> choices{{{11, sx == sz, 7},
                                       {12, sx == sz, 8},
                                       {13, sx == sy, 12},
                                       {14, sx == sy, 14},
                                       {15, sy == sz, 10},
                                       {16, sy == sz, 11}}};
  const SubMenu menu{Picture::RotateMenu, 8, 56, 17, 18, 12, kRotateRangeHelpPage};
  const int row = ChooseFromSubMenu(state, platform, menu, choices);
  if (row == 0) return;
  TransformBox(state, box.low[0], box.high[0], box.low[1], box.high[1], box.low[2], box.high[2],
               row - 10);
  model::RedrawAll(state, platform);
  RememberRange(state);
}

void FlipRange(ProgramState& state, platform::Platform& platform) {
  const std::array<Choice, 3> choices{{{12, true, 0}, {13, true, 0}, {14, true, 0}}};
  const SubMenu menu{Picture::FlipMenu, 8, 64, 15, 16, 11, kRangeMenuHelpPage};
  const int row = ChooseFromSubMenu(state, platform, menu, choices);
  if (row == 0) return;
  const Box box = RangeBox(state);
  TransformBox(state, box.low[0], box.high[0], box.low[1], box.high[1], box.low[2], box.high[2],
               21 - row);
  model::RedrawAll(state, platform);
  RememberRange(state);
}

void ExtrudeRange(ProgramState& state, platform::Platform& platform) {
  const Box box = RangeBox(state);
  const std::array<Choice, 3> choices{{{13, box.Size(Axis::X) == 1, 16},
                                       {14, box.Size(Axis::Z) == 1, 15},
                                       {15, box.Size(Axis::Y) == 1, 13}}};
  const SubMenu menu{Picture::ExtrudeMenu, 8, 72, 16, 17, 13, kExtrudeHelpPage};
  const int row = ChooseFromSubMenu(state, platform, menu, choices);
  if (row == 0) return;
  const Axis along = row == 13 ? Axis::X : row == 14 ? Axis::Z : Axis::Y;

  platform.PutImage(0, 0, state.underMenuSave, RasterOp::Replace);
  for (Axis other : {Axis::X, Axis::Y, Axis::Z}) {
    if (other != along) ShowItemDisabled(state, platform, 37, 39, ReadoutRow(other));
  }
  for (;;) {
    const int command = ReadCommand(state, platform);
    if (MovesAlong(command, along)) {
      ExtendRange(state, platform, command);
    } else if (command == kCommandEnter) {
      if (CursorOn(state, along) == AnchorOn(state, along)) {
        EndRangeDisplay(state, platform);
        return;
      }
      for (Axis other : {Axis::X, Axis::Y, Axis::Z}) {
        if (other != along && AnchorOn(state, other) > CursorOn(state, other))
          std::swap(AnchorOn(state, other), CursorOn(state, other));
      }
      Extrude(state, along);
      model::RedrawAll(state, platform);
      RememberRange(state);
      return;
    } else if (command == kCommandEsc) {
      EndRangeDisplay(state, platform);
      return;
    } else if (command == kCommandBackground) {
      model::CycleBackground(state, platform);
    } else if (command == kCommandHelp) {
      help::ShowHelpPage(state, platform, kExtrudeHelpPage);
    }
    const int size = std::abs(CursorOn(state, along) - AnchorOn(state, along)) + 1;
    model::WritePanelLabel(platform, model::FormatTwoPlaces(size), ReadoutRow(along), 38, 1);
  }
}

RangeLook DominantLook(const ProgramState& state) {
  // Counted in int: a full grid of the current shape gives 3564 x 11, beyond 16 bits.
  std::array<int, model::kShapeCount + 1> shapes{};
  std::array<int, model::kBlockColours + 1> colours{};
  VisitBox(RangeBox(state), kLiftOrder, [&](int x, int y, int z) {
    const model::Cell cell = model::CellAt(state.model, x, y, z);
    const int code = cell.blockCode;
    if (code < 1 || code > model::kShapeCount) return;
    shapes[static_cast<std::size_t>(code)] += code == state.currentBlock.shape ? 11 : 1;
    // A colour no command makes (read from a file) is left out rather than index past the end.
    if (model::IsKnownColour(cell.blockColour))
      ++colours[static_cast<std::size_t>(cell.blockColour)];
  });
  RangeLook look{1, state.currentBlock.colour};
  int best = 0;
  for (int s = 1; s <= model::kShapeCount; ++s) {
    if (shapes[static_cast<std::size_t>(s)] > best) {
      best = shapes[static_cast<std::size_t>(s)];
      look.shape = s;
    }
  }
  best = 0;
  for (int c = 1; c <= model::kBlockColours; ++c) {
    if (colours[static_cast<std::size_t>(c)] > best) {
      best = colours[static_cast<std::size_t>(c)];
      look.colour = c;
    }
  }
  return look;
}

void RecolorRange(ProgramState& state, platform::Platform& platform) {
  const RangeLook look = DominantLook(state);
  const model::ColourChoice choice =
      model::ColourDialog(state, platform, "RECOLOR MARKED RANGE", look.shape, look.colour);
  if (!choice.accepted) {
    EndRangeDisplay(state, platform);
    return;
  }
  platform.PutImage(0, 0, state.preMarkingSave, RasterOp::Replace);
  const Box box = RangeBox(state);
  VisitBox(box, kLiftOrder, [&](int x, int y, int z) {
    const model::Cell cell = model::CellAt(state.model, x, y, z);
    if (cell.Occupied()) model::SetCell(state.model, x, y, z, cell.blockCode, choice.colour);
  });
  model::RepairView(state, platform);
  state.shownBlock.blockCode = -1;
  model::ShowCellUnderCursor(state, platform);
  RememberRange(state);
}

}  // namespace kubrant::transforms
