#pragma once
// The oblique projection of grid cells onto the screen, one block drawn from its shape's
// drawing string with its colours filled in, and the repair of the picture after one cell
// changed.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

// Front-left-bottom corner of cell (x, y, z) on the screen.
constexpr int ProjectX(int x, int /*y*/, int z) { return 10 + 12 * x + 5 * z; }
constexpr int ProjectY(int /*x*/, int y, int z) { return 198 - 10 * y - 5 * z; }

// Draws block code and colour with its reference point at (px, py); code 0 draws nothing.
void DrawBlockAt(ProgramState& state, platform::Platform& platform, int px, int py, int blockCode,
                 int blockColour);
// Draws whatever cell (x, y, z) holds at its projected point.
void DrawCell(ProgramState& state, platform::Platform& platform, int x, int y, int z);
// Draws the cell, then every cell that can overlap it from the front, in queue order.
void RedrawFrom(ProgramState& state, platform::Platform& platform, int x, int y, int z);

}  // namespace kubrant::model
