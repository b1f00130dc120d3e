/*
 * Runs a modal menu over the saved screen. PrintMenu saves the screen in underMenuSave, draws the
 * panel, then loops on MenuSelect, acting on the returned command and the current row. Enter on a
 * setting row changes state.settings and redraws that value through ShowValue; Print reads the
 * same settings when printing begins. Both ways out rely on underMenuSave still holding the screen
 * from before the menu.
 */
#include "kubrant/print/print_menu.h"

#include "kubrant/help/help_viewer.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"

namespace kubrant::print {
namespace {

using platform::RasterOp;

// The bar covers columns 3 to 20: exactly the 18 characters of **BEGIN PRINTING**, and the end of
// LANDSCAPE, nine characters from column 12.
constexpr int kMenuColumn = 3;
constexpr int kMenuWidth = 18;
constexpr int kInk = 1;
constexpr int kPaper = 7;
constexpr int kTitleInk = 4;

void Label(platform::Platform& platform, std::string_view text, int row, int column) {
  toolkit::WriteLabel(platform, text, row, column, kInk, kPaper);
}

// A changed value goes on the screen at once, under the highlight as before.
void ShowValue(ProgramState& state, platform::Platform& platform, int row, std::string_view text) {
  // The bar is laid on with Xor, so this first toggle takes it off and the last puts it back. Text
  // written over a lit bar would leave a plain patch that the next toggle lights up wrongly.
  toolkit::ToggleHighlight(state, platform, row, kMenuColumn, kMenuWidth);
  Label(platform, text, row, kValueColumn);
  toolkit::ToggleHighlight(state, platform, row, kMenuColumn, kMenuWidth);
}

void DrawMenu(ProgramState& state, platform::Platform& platform) {
  const Settings& s = state.settings;
  toolkit::DrawPanel(platform, 1, 1, 21, 13);
  toolkit::WriteLabel(platform, "PRINT MENU", 2, 7, kTitleInk, kPaper);
  Label(platform, "PRINTER=", kPrinterRow, 3);
  Label(platform, PrinterTypeText(s.printerType), kPrinterRow, kValueColumn);
  Label(platform, "BOTTOM=", kBottomRow, 4);
  Label(platform, BottomText(s.printBottom), kBottomRow, kValueColumn);
  Label(platform, "  SIZE=", kSizeRow, 4);
  Label(platform, SizeText(s.printOrientation), kSizeRow, kValueColumn);
  Label(platform, "COLORS=", kColoursRow, 4);
  Label(platform, ColoursText(s.printInversion), kColoursRow, kValueColumn);
  Label(platform, "**BEGIN PRINTING**", kBeginRow, 3);
  Label(platform, "HELP          F1", kHelpRow, 3);
  Label(platform, "EXIT MENU     ESC", kExitRow, 3);
}

}  // namespace

std::string_view PrinterTypeText(PrinterType type) {
  switch (type) {
    case PrinterType::Epson:
      return "Epson   ";
    case PrinterType::None:
      return "NONE    ";
    case PrinterType::Ibm:
      // IBM shares the final return, which also gives the function a result for a value outside
      // the enum.
      break;
  }
  return "IBM     ";
}

// Only 1 counts as present, the same test DrawPrintPicture makes before drawing the floor.
std::string_view BottomText(int printBottom) { return printBottom == 1 ? "PRESENT" : "ABSENT "; }

std::string_view SizeText(int printOrientation) {
  return printOrientation == 0 ? "LANDSCAPE" : "PORTRAIT ";
}

std::string_view ColoursText(int printInversion) {
  return printInversion == 0 ? "NORMAL  " : "INVERTED";
}

void PrintMenu(ProgramState& state, platform::Platform& platform, const ErrorBox& errorBox) {
  // Printing clears the whole screen, so the whole screen is kept.
  platform.SaveRect(0, 0, 319, 199, state.underMenuSave);
  DrawMenu(state, platform);
  state.menuDisabled.fill(false);
  // Rows 8 and 10 are the blank lines around BEGIN PRINTING.
  state.menuDisabled[8] = true;
  state.menuDisabled[10] = true;
  int row = kPrinterRow;
  toolkit::ToggleHighlight(state, platform, row, kMenuColumn, kMenuWidth);

  Settings& s = state.settings;
  for (;;) {
    const int command =
        toolkit::MenuSelect(state, platform, row, kPrinterRow, kExitRow, kMenuColumn, kMenuWidth);
    const bool enter = command == toolkit::kCommandEnter;
    if (command == toolkit::kCommandHelp || (enter && row == kHelpRow)) {
      help::ShowHelpPage(state, platform, kPrintHelpPage);
    } else if (command == toolkit::kCommandEsc || (enter && row == kExitRow)) {
      platform.PutImage(0, 0, state.underMenuSave, RasterOp::Replace);
      // The Esc click that closed the menu must not open the main menu as well.
      if (command == toolkit::kCommandEsc) toolkit::WaitForEscButtonsUp(state, platform);
      return;
    } else if (enter && row == kPrinterRow) {
      // Steps IBM, Epson, NONE and back to IBM.
      s.printerType = s.printerType == PrinterType::Ibm     ? PrinterType::Epson
                      : s.printerType == PrinterType::Epson ? PrinterType::None
                                                            : PrinterType::Ibm;
      ShowValue(state, platform, row, PrinterTypeText(s.printerType));
    } else if (enter && row == kBottomRow) {
      s.printBottom = s.printBottom == 1 ? 0 : 1;
      ShowValue(state, platform, row, BottomText(s.printBottom));
    } else if (enter && row == kSizeRow) {
      s.printOrientation = s.printOrientation == 0 ? 1 : 0;
      ShowValue(state, platform, row, SizeText(s.printOrientation));
    } else if (enter && row == kColoursRow) {
      // 255 is the mask AppendColumns applies to each dot byte with exclusive or: 0xC0 becomes
      // 0x3F, so inked and blank dots change places.
      s.printInversion = s.printInversion == 0 ? 255 : 0;
      ShowValue(state, platform, row, ColoursText(s.printInversion));
    } else if (enter && row == kBeginRow) {
      // Print puts the saved screen back itself, after a printer error too, so nothing is restored
      // here.
      Print(state, platform, errorBox);
      return;
    }
  }
}

}  // namespace kubrant::print
