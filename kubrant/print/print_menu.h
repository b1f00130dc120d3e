#pragma once
// The print menu in the top-left corner: the four print settings, each stepped on by Enter on
// its row, BEGIN PRINTING, help and exit. The settings live for the whole run.

#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/print/printer_output.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::print {

inline constexpr int kPrinterRow = 4;
inline constexpr int kBottomRow = 5;
inline constexpr int kSizeRow = 6;
inline constexpr int kColoursRow = 7;
inline constexpr int kBeginRow = 9;
inline constexpr int kHelpRow = 11;
inline constexpr int kExitRow = 12;
inline constexpr int kValueColumn = 12;
inline constexpr int kPrintHelpPage = 16;  // page P

// What a setting shows at column 12, padded to cover a longer value written before it.
std::string_view PrinterTypeText(PrinterType type);
std::string_view BottomText(int printBottom);
std::string_view SizeText(int printOrientation);
std::string_view ColoursText(int printInversion);

// F8 and the main menu's print row. Returns with the screen as it was when the menu opened,
// after printing too; errorBox shows a printer error (the error trap's box).
void PrintMenu(ProgramState& state, platform::Platform& platform, const ErrorBox& errorBox);

}  // namespace kubrant::print
