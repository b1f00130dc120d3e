#pragma once
// The user's background colour, shown through palette register 0.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

// The palette register value that shows background colour c (0..15): colours 8..15 are the
// bright set, value 16 + c.
constexpr int BackgroundRegisterValue(int c) { return (c & 15) < 8 ? (c & 15) : 16 + (c & 15); }

// Palette register 0 shows BackgroundColour (colours 8..15 are the bright set, value 16 + c).
void ApplyBackground(ProgramState& state, platform::Platform& platform);
// The graphics screen in the program's palette: colour 11 shows black, and register 0 the
// background colour.
void EnterGraphicsScreen(ProgramState& state, platform::Platform& platform);
// The next of the 16 colours, shown at once.
void CycleBackground(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::model
