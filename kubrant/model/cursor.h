#pragma once
// The 3D cursor: its Xor pictures in the view, on the floor and in the mini-maps, and its moves.

#include "kubrant/model/pictures.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

// The cursor's pictures have their top-left corners this many pixels above the cell's.
inline constexpr int kCursorLift = 12;

// Picture at (x, y) with Xor: a second call at the same place takes it off again.
void PutXor(ProgramState& state, platform::Platform& platform, Picture picture, int x, int y);

// Draws or removes (a second call) the cursor pictures at the cursor's cell.
void ToggleCursor(ProgramState& state, platform::Platform& platform);
// Moves the cursor for the arrow, PgUp, PgDn and Home commands; other codes do nothing.
void MoveCursor(ProgramState& state, platform::Platform& platform, int commandCode);

}  // namespace kubrant::model
