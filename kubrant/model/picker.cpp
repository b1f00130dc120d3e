// The shape picker and the colour dialog.
//
// Both are grids of places with one highlight. A place is shown highlighted either by the
// picker's marker picture, laid with Xor above a group icon or a shape (so showing it twice takes
// it away, whatever colour is asked for), or by a box outline drawn in colour 1 and taken away
// in colour 7, the grey of the picture under it. Moving the highlight takes it away at the old
// place and shows it at the new one.
//
// The picker keeps its highlight, page and group for the whole run, and when a shape is chosen
// it copies the screen it shows back into its own picture, so it reopens looking as it was left.

#include "kubrant/model/picker.h"

#include <algorithm>

#include "kubrant/help/help_viewer.h"
#include "kubrant/model/background.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/editing.h"
#include "kubrant/model/panels.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"

namespace kubrant::model {
namespace {

using toolkit::WaitForEscButtonsUp;
using toolkit::kCommandBackground;
using toolkit::kCommandDown;
using toolkit::kCommandEnter;
using toolkit::kCommandEsc;
using toolkit::kCommandHelp;
using toolkit::kCommandLeft;
using toolkit::kCommandRight;
using toolkit::kCommandSpace;
using toolkit::kCommandUp;
using toolkit::TwoOrMoreButtons;

constexpr int kHighlightOn = 1;
constexpr int kHighlightOff = 7;

constexpr int kPickerBottom = 103;  // the picker covers rows 0..103
constexpr int kDialogBottom = 71;   // the dialog covers rows 0..71
constexpr int kPages = 4;
constexpr int kColoursPerRow = 12;
constexpr int kNextPageColumn = 11;
constexpr int kIconColour = 37;

constexpr int kPickerHelpPage = 10;
constexpr int kDialogHelpPage = 15;

struct Box {
  int x1, y1, x2, y2;
};

// Group numbers, sizes and shape positions come from the data file; they are held to the
// tables' bounds here so no entry outside them is ever read.
int ValidGroup(int group) { return std::clamp(group, 1, kGroupCount); }

int GroupSizeOf(const ProgramState& state, int group) {
  return std::clamp<int>(state.shapes.GroupSize[static_cast<std::size_t>(ValidGroup(group))], 1,
                         kGroupMaxSize);
}

int GroupShapeAt(const ProgramState& state, int group, int position) {
  return state.shapes.GroupShapes[static_cast<std::size_t>(ValidGroup(group))]
                                 [static_cast<std::size_t>(std::clamp(position, 1, kGroupMaxSize))];
}

std::int16_t& GroupColourOf(ProgramState& state, int group) {
  return state.GroupColour[static_cast<std::size_t>(ValidGroup(group))];
}

void DrawShapeRow(ProgramState& state, platform::Platform& platform) {
  const int group = state.currentGroup;
  for (int i = 1; i <= GroupSizeOf(state, group); ++i)
    DrawBlockAt(state, platform, 23 * (i - 1) + 39, 89, GroupShapeAt(state, group, i),
                state.currentBlock.colour);
}

void ShowPickerHighlight(ProgramState& state, platform::Platform& platform, int colour) {
  const int row = state.pickerPosition.row;
  const int c = state.pickerPosition.column;
  const auto& marker = state.pictures[Picture::PickerSelection];
  if (row == 1 && c >= 1 && c <= kGroupsPerPage) {
    platform.PutImage(PickerMarkerX(c), kGroupsMarkerY, marker, platform::RasterOp::Xor);
    return;
  }
  if (row == 4 && c >= 1) {
    platform.PutImage(PickerMarkerX(c), kShapesMarkerY, marker, platform::RasterOp::Xor);
    return;
  }
  Box box{};
  if (row == 1) {
    box = c == 0 ? Box{8, 16, 31, 30} : Box{274, 12, 310, 32};
  } else if (row == 4) {
    box = {8, 71, 31, 93};
  } else if (c == 0) {
    box = {5, 43, 35, 63};  // one menu button for both colour rows
  } else {
    const int left = 23 * (c - 1) + 39;
    const int top = 15 * (row - 2) + 39;
    box = {left, top, left + 13, top + 12};
  }
  platform.DrawBox(box.x1, box.y1, box.x2, box.y2, colour);
}

// The new highlight place for a move; rows 2 and 3 share their column 0.
void MovePickerHighlight(ProgramState& state, int command) {
  std::int16_t& row = state.pickerPosition.row;
  std::int16_t& column = state.pickerPosition.column;
  const int size = GroupSizeOf(state, state.currentGroup);
  switch (command) {
    case kCommandUp:
      if (row == 3 && column == 0) row = 2;
      if (row == 2) {
        row = 1;
        if (column > kGroupsPerPage) column = kNextPageColumn;
      } else if (row == 3 || row == 4) {
        --row;
      }
      break;
    case kCommandDown:
      if (row == 2 && column == 0) row = 3;
      if (row == 1 || row == 2) {
        ++row;
      } else if (row == 3) {
        row = 4;
        if (column > size) column = static_cast<std::int16_t>(size);
      }
      break;
    case kCommandRight:
      if ((row == 1 && column < kNextPageColumn) || (row == 4 && column < size) ||
          ((row == 2 || row == 3) && column < kColoursPerRow))
        ++column;
      break;
    case kCommandLeft:
      if (column > 0) --column;
      break;
    default:
      break;
  }
}

// The state a cancel puts back.
struct PickerMemory {
  std::int16_t column, group, page, colour;
};

void CancelPicker(ProgramState& state, platform::Platform& platform, const PickerMemory& memory) {
  state.pickerPosition.row = 4;
  state.pickerPosition.column = memory.column;
  state.currentGroup = memory.group;
  state.pickerPosition.page = memory.page;
  state.currentBlock.colour = memory.colour;
  platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace);
}

void NextPickerPage(ProgramState& state, platform::Platform& platform) {
  state.pickerPosition.page = static_cast<std::int16_t>((state.pickerPosition.page + 1) % kPages);
  platform.FillBox(39, 28, 265, 10, kHighlightOff);
  for (int i = 1; i <= kGroupsPerPage; ++i) {
    const int group = kGroupsPerPage * state.pickerPosition.page + i;
    DrawBlockAt(state, platform, 23 * (i - 1) + 39, 28,
                state.shapes.GroupIcon[static_cast<std::size_t>(ValidGroup(group))], kIconColour);
  }
}

// The dialog's highlight place: row 0 the cancel button, rows 1 and 2 the swatches of colour
// numbers 1..12 and 13..24 with the arrangement and accept buttons in column 0.
struct DialogPlace {
  int row = 1;
  int column = 1;
};

void ShowDialogHighlight(platform::Platform& platform, const DialogPlace& at, int colour) {
  Box box{};
  if (at.column == 0) {
    static constexpr Box kButtons[] = {{11, 5, 34, 19}, {8, 22, 34, 46}, {10, 48, 33, 62}};
    box = kButtons[at.row];
  } else {
    const int left = 23 * at.column + 16;
    box = at.row == 1 ? Box{left, 34, left + 13, 46} : Box{left, 49, left + 13, 61};
  }
  platform.DrawBox(box.x1, box.y1, box.x2, box.y2, colour);
}

void MoveDialogHighlight(DialogPlace& at, int command) {
  switch (command) {
    case kCommandUp:
      if (at.row == 2 || (at.row == 1 && at.column == 0)) --at.row;
      break;
    case kCommandDown:
      if (at.row < 2) ++at.row;
      break;
    case kCommandLeft:
      if (at.column > 0) --at.column;
      break;
    case kCommandRight:
      if (at.row > 0 && at.column < kColoursPerRow) ++at.column;
      break;
    default:
      break;
  }
}

}  // namespace

PickerEnd ShapePicker(ProgramState& state, platform::Platform& platform) {
  platform.SaveRect(0, 0, 319, kPickerBottom, state.ScreenBuffer());
  platform.PutImage(0, 0, state.pictures[Picture::ShapePicker], platform::RasterOp::Replace);
  state.currentGroup = static_cast<std::int16_t>(ValidGroup(state.currentGroup));
  const PickerMemory memory{state.pickerPosition.column, state.currentGroup,
                            state.pickerPosition.page, state.currentBlock.colour};
  state.currentBlock.colour = GroupColourOf(state, state.currentGroup);

  // Buttons still held from the command that opened the picker must not count in it.
  if (state.settings.mousePresent != 0) {
    while (TwoOrMoreButtons(platform.MouseButtons())) {
    }
  }
  toolkit::FlushKeyboard(platform);

  // The picture already shows the highlight where it was left.
  for (;;) {
    const int command = toolkit::ReadCommand(state, platform);
    const int row = state.pickerPosition.row;
    const int column = state.pickerPosition.column;
    switch (command) {
      case kCommandUp:
      case kCommandDown:
      case kCommandLeft:
      case kCommandRight:
        ShowPickerHighlight(state, platform, kHighlightOff);
        MovePickerHighlight(state, command);
        ShowPickerHighlight(state, platform, kHighlightOn);
        continue;
      case kCommandBackground:
        CycleBackground(state, platform);
        continue;
      case kCommandHelp:
        help::ShowHelpPage(state, platform, kPickerHelpPage);
        continue;
      case kCommandEsc:
      case kCommandSpace:
        CancelPicker(state, platform, memory);
        if (command == kCommandEsc) WaitForEscButtonsUp(state, platform);
        return PickerEnd::Cancelled;
      case kCommandEnter:
        break;
      default:
        continue;
    }

    // Enter, tested in this order.
    const int group = kGroupsPerPage * state.pickerPosition.page + column;
    if (row == 1 && column == 0) {
      CancelPicker(state, platform, memory);
      return PickerEnd::Cancelled;
    }
    if (row == 4 && column == 0) {
      state.currentBlock.colour = NextArrangement(state.currentBlock.colour);
      DrawShapeRow(state, platform);
    } else if (row == 1 && column >= 1 && column <= kGroupsPerPage && group != state.currentGroup) {
      platform.FillBox(34, 71, 309, 91, kHighlightOff);
      state.currentGroup = static_cast<std::int16_t>(ValidGroup(group));
      state.currentBlock.colour = GroupColourOf(state, state.currentGroup);
      DrawShapeRow(state, platform);
    } else if (row == 4) {
      const int position = std::min(column, GroupSizeOf(state, state.currentGroup));
      const int shape = GroupShapeAt(state, state.currentGroup, position);
      // A group entry of 0 in the data file is no shape to place.
      if (shape < 1 || shape > kShapeCount) {
        ErrorSound(platform);
        continue;
      }
      state.currentBlock.shape = static_cast<std::int16_t>(shape);
      ShowCurrentBlock(state, platform);
      GroupColourOf(state, state.currentGroup) = state.currentBlock.colour;
      platform.SaveRect(0, 0, 319, kPickerBottom, state.pictures[Picture::ShapePicker]);
      platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace);
      return PickerEnd::Chosen;
    } else if ((row == 2 || row == 3) && column == 0) {
      CancelPicker(state, platform, memory);
      return PickerEnd::MainMenu;
    } else if (row == 2 || row == 3) {
      state.currentBlock.colour =
          static_cast<std::int16_t>(FirstColour(kColoursPerRow * (row - 2) + column));
      DrawShapeRow(state, platform);
    } else if (row == 1 && column == kNextPageColumn) {
      NextPickerPage(state, platform);
    }
  }
}

ColourChoice ColourDialog(ProgramState& state, platform::Platform& platform, std::string_view title,
                          int sampleCode, int startColour) {
  platform.SaveRect(0, 0, 319, kDialogBottom, state.ScreenBuffer());
  platform.PutImage(0, 0, state.pictures[Picture::ColourDialog], platform::RasterOp::Replace);
  DrawBlockAt(state, platform, 50, 25, sampleCode, startColour);
  toolkit::WriteLabel(platform, title, 3, 12, 1, 7);

  ColourChoice choice{false, static_cast<std::int16_t>(startColour)};
  // The swatch of the start colour's colour number; a colour outside 1..144 (0, or one read from
  // a file) starts on colour number 1.
  const int k = startColour >= 1 && startColour <= kBlockColours ? (startColour - 1) / 6 : 0;
  DialogPlace at{k / kColoursPerRow + 1, k % kColoursPerRow + 1};
  ShowDialogHighlight(platform, at, kHighlightOn);

  for (;;) {
    const int command = toolkit::ReadCommand(state, platform);
    switch (command) {
      case kCommandUp:
      case kCommandDown:
      case kCommandLeft:
      case kCommandRight:
        ShowDialogHighlight(platform, at, kHighlightOff);
        MoveDialogHighlight(at, command);
        ShowDialogHighlight(platform, at, kHighlightOn);
        continue;
      case kCommandBackground:
        CycleBackground(state, platform);
        continue;
      case kCommandHelp:
        help::ShowHelpPage(state, platform, kDialogHelpPage);
        continue;
      case kCommandEsc:
        platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace);
        WaitForEscButtonsUp(state, platform);
        return {false, static_cast<std::int16_t>(startColour)};
      case kCommandEnter:
        break;
      default:
        continue;
    }
    if (at.row == 0) {
      platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace);
      return {false, static_cast<std::int16_t>(startColour)};
    }
    if (at.column == 0 && at.row == 2) {
      platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace);
      choice.accepted = true;
      return choice;
    }
    if (at.column == 0) {
      choice.colour = NextArrangement(choice.colour);
    } else {
      choice.colour =
          static_cast<std::int16_t>(FirstColour(kColoursPerRow * (at.row - 1) + at.column));
    }
    // Drawn over the old sample without clearing it.
    DrawBlockAt(state, platform, 50, 25, sampleCode, choice.colour);
  }
}

}  // namespace kubrant::model
