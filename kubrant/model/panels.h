#pragma once
// The editing screen's frame: floor and floor marks, the mini-maps, the block panels and the
// coordinate read-out, and the full redraw built on them.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

void DrawFrame(ProgramState& state, platform::Platform& platform);
void DrawFloor(ProgramState& state, platform::Platform& platform);
void MarkColumn(ProgramState& state, platform::Platform& platform, int x, int z, bool occupied);
void MarkMiniMaps(ProgramState& state, platform::Platform& platform, int x, int y, int z);
void ClearFrontDot(ProgramState& state, platform::Platform& platform, int x, int y);
void ClearSideDot(ProgramState& state, platform::Platform& platform, int z, int y);
void ClearTopDot(ProgramState& state, platform::Platform& platform, int x, int z);
void ShowCurrentBlock(ProgramState& state, platform::Platform& platform);
void ShowCellUnderCursor(ProgramState& state, platform::Platform& platform);
void ShowCoordinates(ProgramState& state, platform::Platform& platform);
// Frame, panels and the whole model back to front; rebuilds FrontCounts and SideCounts.
void RedrawAll(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::model
