#pragma once
// The range commands that change the box's cells as a whole: copy and move (the user slides the
// box to its new place), fill with the current block, erase. The anchor is the box's low corner
// and the cursor its high corner when they start; each keeps the counters equal to the grid.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::transforms {

// The whole range is lifted before anything is written, so a copy that overlaps its source
// repeats no block. The box never leaves the grid; Esc puts every cell back as it was.
void CopyOrMoveRange(ProgramState& state, platform::Platform& platform, bool move);
// The lift buffer into the box between the anchor and the cursor, empty cells included.
void PasteLiftBuffer(ProgramState& state);
// Every cell of the range empty.
void EraseBox(ProgramState& state);
// Every cell of the range holds the current block, occupied ones overwritten.
void FillRange(ProgramState& state, platform::Platform& platform);
void EraseRange(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::transforms
