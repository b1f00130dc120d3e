#pragma once
// Panels, labels, the highlight bar, the menu loop and block-letter text on the graphics screen.

#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::toolkit {

// The graphics screen's grid of 8 x 8 text cells.
inline constexpr int kCellColumns = 40;
inline constexpr int kCellRows = 25;

// A raised grey panel over text columns c1..c2 and rows r1..r2.
void DrawPanel(platform::Platform& platform, int c1, int r1, int c2, int r2);
// Text at cell (row, col) in colour fg on a solid strip of colour bg.
void WriteLabel(platform::Platform& platform, std::string_view text, int row, int col, int fg,
                int bg);
// Xors a white bar 8*width pixels wide at cell (row, col); the first call only makes the bar.
void ToggleHighlight(ProgramState& state, platform::Platform& platform, int row, int col,
                     int width);
// The menu loop: moves the highlight between rows first..last (skipping disabled rows, with
// wrap-around) and returns the first other command; row is updated.
int MenuSelect(ProgramState& state, platform::Platform& platform, int& row, int first, int last,
               int col, int width);
// Text as letter blocks in a block colour.
void WriteBlockText(ProgramState& state, platform::Platform& platform, int row, int col,
                    int colour, std::string_view text);

}  // namespace kubrant::toolkit
