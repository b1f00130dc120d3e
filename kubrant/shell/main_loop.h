#pragma once
// The title sequence, the main loop with its command table, and the main menu that Esc opens.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::shell {

// From the title picture (already on the screen) to the editing screen with the cursor shown:
// two screens that each wait for a key (the keyboard only), then the background colour 7 and the
// full redraw.
void TitleSequence(ProgramState& state, platform::Platform& platform);

// Reads and carries out commands until the program ends; never returns.
[[noreturn]] void MainLoop(ProgramState& state, platform::Platform& platform);

// One turn of the main loop for a command already read: the cursor is hidden while the command
// runs, then shown again with the cell under it and the coordinates.
void MainLoopStep(ProgramState& state, platform::Platform& platform, int commandCode);

// Carries out one command of the main loop's table (the cursor already hidden). Commands that
// lead to another (the picker's menu button, a main-menu row) are followed here too.
void CarryOutCommand(ProgramState& state, platform::Platform& platform, int commandCode);

// The main menu over the top-left of the screen. Returns the command its choice stands for (the
// row's own key: 16 the shape picker, 8 redraw, 11 rotation menu, ...), to be carried out once
// the screen under the menu is back; 0 when the menu was just left.
int MainMenu(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::shell
