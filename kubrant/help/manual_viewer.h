#pragma once
// The user's manual: a scrolling view of 22 lines over the manual line table, opened from help.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::help {

inline constexpr int kManualRows = 22;

// Runs until Esc, leaving the screen in the text mode. The top line (state.manualTopLine)
// stays where the user left it, so the next opening starts there.
void ShowManual(ProgramState& state, platform::Platform& platform);

// The greatest top line the keys allow: the document's last line then sits on row 21.
int LastTopLine(const ProgramState& state);

}  // namespace kubrant::help
