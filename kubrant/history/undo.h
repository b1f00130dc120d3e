#pragma once
// Undo and redo in the main loop. The loop opens a step before every command and closes it
// after; whatever the command changed in the model becomes one step of the history. Undo takes
// the newest step back, redo does the last step taken back again; either puts the 3D cursor on
// the first cell the step changed and leaves the picture as a full redraw shows it.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::history {

void BeginCommand(ProgramState& state);
void EndCommand(ProgramState& state);

// Nothing to undo or redo: the error sound, and nothing changes.
void UndoChange(ProgramState& state, platform::Platform& platform);
void RedoChange(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::history
