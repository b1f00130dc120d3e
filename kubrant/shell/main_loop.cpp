// The main loop: read a command, hide the 3D cursor, carry the command out, show the cursor and
// the status again. Every menu and dialog runs inside one command and returns here with the
// editing screen as it found it.
//
// A platform error that leaves a command goes to the error trap here, which resumes in the file
// menu; the loop then goes on with its last step.
//
// Closing the window: on the title screens nothing can be lost yet, so the program ends at once.
// Anywhere else the pending close makes every open screen close as Esc closes it, back to this
// loop, which takes the close and asks the quit question.

#include "kubrant/shell/main_loop.h"

#include "kubrant/exchange/export_command.h"
#include "kubrant/files/model_file.h"
#include "kubrant/help/help_viewer.h"
#include "kubrant/history/undo.h"
#include "kubrant/model/background.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/editing.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/picker.h"
#include "kubrant/print/print_menu.h"
#include "kubrant/shell/error_trap.h"
#include "kubrant/shell/questions.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/transforms/range_marking.h"
#include "kubrant/transforms/transform_box.h"

namespace kubrant::shell {
namespace {

using namespace toolkit;  // the command codes

// Block colours of the title texts.
constexpr int kTitleRed = 132;
constexpr int kTitleBlue = 37;
constexpr int kTitleGreen = 28;

// Keys typed ahead are dropped; the mouse is not read. A close ends the program.
void WaitForKey(ProgramState& state, platform::Platform& platform) {
  FlushKeyboard(platform);
  while (platform.ReadKey().empty()) {
  }
  if (platform.ClosePending()) EndKubrant(state, platform);
}

// Menu rows, and the command each row stands for.
constexpr int kMenuFirstRow = 4;
constexpr int kMenuLastRow = 15;
constexpr int kMenuColumn = 3;
constexpr int kMenuWidth = 20;
constexpr int kMenuStartRow = 5;
constexpr int kMenuLeft = 175;
constexpr int kMenuBottom = 183;

// Carries out one command; returns the command that follows from it, 0 for none.
int CarryOutOne(ProgramState& state, platform::Platform& platform, int command) {
  if (command >= kCommandFirstGlyph && command <= kCommandLastGlyph) {
    model::TypeGlyph(state, platform, command);
    return 0;
  }
  switch (command) {
    case kCommandUp:
    case kCommandDown:
    case kCommandLeft:
    case kCommandRight:
    case kCommandPgUp:
    case kCommandPgDn:
    case kCommandHome:
      model::MoveCursor(state, platform, command);
      return 0;
    case kCommandEnter:
      model::PlaceBlock(state, platform);
      return 0;
    case kCommandRedraw:
      model::RedrawAll(state, platform);
      return 0;
    case kCommandErase:
      model::EraseBlock(state, platform);
      return 0;
    case kCommandBackground:
      model::CycleBackground(state, platform);
      return 0;
    case kCommandPicker:
    case kCommandSpace:
      return model::ShapePicker(state, platform) == model::PickerEnd::MainMenu ? kCommandEsc : 0;
    case kCommandQuit:
      QuitQuestion(state, platform);
      return 0;
    case kCommandClear:
      ClearModelQuestion(state, platform);
      return 0;
    case kCommandFileMenu:
      FileMenuCommand(state, platform);
      return 0;
    case kCommandPickUp:
      model::PickUpBlock(state, platform);
      return 0;
    case kCommandEsc:
      return MainMenu(state, platform);
    case kCommandRecolourCell:
      model::RecolourBlockAtCursor(state, platform);
      return 0;
    case kCommandSwapCellShape:
      model::SwapBlockShape(state, platform);
      return 0;
    case kCommandRecolourCurrent:
      model::RecolourCurrentBlock(state, platform);
      return 0;
    case kCommandSwapCurrentShape:
      model::SwapCurrentShape(state, platform);
      return 0;
    case kCommandCycleArrangement:
      model::CycleBlockArrangement(state, platform);
      return 0;
    case kCommandHelp:
      help::ShowHelpPage(state, platform, 1);
      return 0;
    case kCommandUndo:
      history::UndoChange(state, platform);
      return 0;
    case kCommandRedo:
      history::RedoChange(state, platform);
      return 0;
    case kCommandRotation:
      transforms::RotationMenu(state, platform);
      return 0;
    case kCommandMarkRange:
      transforms::MarkRange(state, platform);
      return 0;
    case kCommandLastRange:
      transforms::ReuseLastRange(state, platform);
      return 0;
    case kCommandPrintMenu:
      // A printer error shows the trap's box and goes on at the print menu's exit.
      print::PrintMenu(state, platform, [&](const platform::PlatformError& error) {
        ShowErrorBox(state, platform, error);
      });
      return 0;
    case kCommandExport:
      exchange::ExportCommand(state, platform);
      return 0;
    default:  // End, and codes no key gives
      return 0;
  }
}

}  // namespace

void TitleSequence(ProgramState& state, platform::Platform& platform) {
  WriteBlockText(state, platform, 6, 7, kTitleRed, "Press any key");
  platform.Tone(1000, 1);
  platform.Tone(2000, 1);
  platform.Tone(3000, 1);
  WaitForKey(state, platform);

  platform.ClearScreen();
  state.BackgroundColour = 2;
  model::ApplyBackground(state, platform);
  WriteBlockText(state, platform, 1, 11, kTitleBlue, "KUBRANT");
  WriteBlockText(state, platform, 3, 2, kTitleGreen, "Models built from blocks");
  WriteBlockText(state, platform, 5, 5, kTitleRed, "Turn, mirror, print");
  WriteBlockText(state, platform, 7, 7, kTitleRed, "Save and share");
  WriteBlockText(state, platform, 10, 5, kTitleGreen, "F1=Help  ESC=Menu");
  WriteBlockText(state, platform, 12, 7, kTitleBlue, "press any key");
  WaitForKey(state, platform);

  state.BackgroundColour = 7;
  model::ApplyBackground(state, platform);
  state.cursor = Cursor3D{};
  if (state.settings.loadAtStart == 1) {
    Trapped(state, platform, [&] {
      try {
        files::LoadModel(state, platform, state.settings.currentFileName);
      } catch (const platform::PlatformError&) {
        // The trap's box and the file menu come over the editing screen, not the title.
        model::RedrawAll(state, platform);
        throw;
      }
    });
  } else {
    model::RedrawAll(state, platform);
  }
  model::ToggleCursor(state, platform);
  model::ShowCellUnderCursor(state, platform);
  model::ShowCoordinates(state, platform);
}

void MainLoop(ProgramState& state, platform::Platform& platform) {
  for (;;) {
    int command = ReadCommand(state, platform, CommandKeys::MainLoop);
    // What the reads gave while a close was pending was the close's Esc.
    if (platform.TakeCloseRequest()) command = kCommandQuit;
    MainLoopStep(state, platform, command);
  }
}

void MainLoopStep(ProgramState& state, platform::Platform& platform, int commandCode) {
  model::ToggleCursor(state, platform);
  // Whatever the command changes in the model, through menus and the error trap too, is one step.
  history::BeginCommand(state);
  Trapped(state, platform, [&] { CarryOutCommand(state, platform, commandCode); });
  history::EndCommand(state);
  model::ToggleCursor(state, platform);
  model::ShowCellUnderCursor(state, platform);
  model::ShowCoordinates(state, platform);
}

void CarryOutCommand(ProgramState& state, platform::Platform& platform, int commandCode) {
  // The picker and the menu can each lead to the other any number of times; following them in
  // a loop keeps the stack flat.
  int command = commandCode;
  while (command != 0) command = CarryOutOne(state, platform, command);
}

int MainMenu(ProgramState& state, platform::Platform& platform) {
  platform.SaveRect(0, 0, kMenuLeft, kMenuBottom, state.underMenuSave);
  platform.PutImage(0, 0, state.pictures[model::Picture::MainMenu], platform::RasterOp::Replace);
  state.menuDisabled.fill(false);
  int row = kMenuStartRow;
  ToggleHighlight(state, platform, row, kMenuColumn, kMenuWidth);
  // A middle click that opened the menu must not close it at once.
  toolkit::WaitForEscButtonsUp(state, platform);

  const auto close = [&] {
    platform.PutImage(0, 0, state.underMenuSave, platform::RasterOp::Replace);
  };
  for (;;) {
    const int command =
        MenuSelect(state, platform, row, kMenuFirstRow, kMenuLastRow, kMenuColumn, kMenuWidth);
    const auto enterOn = [&](int r) { return command == kCommandEnter && row == r; };
    // Tested in this order; the first that holds decides.
    int next = -1;
    if (command == kCommandPicker || command == kCommandSpace || enterOn(5)) {
      next = kCommandPicker;
    } else if (command == kCommandRedraw || enterOn(7)) {
      next = kCommandRedraw;
    } else if (command == kCommandEsc || enterOn(15)) {
      next = 0;
    } else if (enterOn(8)) {
      model::CycleBackground(state, platform);  // the menu stays open
    } else if (command == kCommandRotation || enterOn(9)) {
      next = kCommandRotation;
    } else if (command == kCommandMarkRange || enterOn(10)) {
      next = kCommandMarkRange;
    } else if (command == kCommandLastRange || enterOn(11)) {
      next = kCommandLastRange;
    } else if (command == kCommandPrintMenu || enterOn(12)) {
      next = kCommandPrintMenu;
    } else if (command == kCommandFileMenu || enterOn(13)) {
      next = kCommandFileMenu;
    } else if (command == kCommandClear || enterOn(6)) {
      next = kCommandClear;
    } else if (command == kCommandQuit || enterOn(14)) {
      next = kCommandQuit;
    } else if (command == kCommandHelp || enterOn(4)) {
      help::ShowHelpPage(state, platform, 1);  // the menu stays open
    }
    if (next >= 0) {
      close();
      // Nor may the one that closed it open it again.
      if (command == kCommandEsc) toolkit::WaitForEscButtonsUp(state, platform);
      return next;
    }
  }
}

}  // namespace kubrant::shell
