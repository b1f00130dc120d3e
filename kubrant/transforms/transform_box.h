#pragma once
// Quarter turns and mirrors of a box of cells in place, and the rotation menu that applies them
// to the whole model.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::transforms {

// The nine transform modes; each is also the ShapeTransform column a shape goes through.
inline constexpr int kTurnLeft = 1;       // about the vertical axis: the front becomes the left
inline constexpr int kTurnRight = 2;      // about the vertical axis: the front becomes the right
inline constexpr int kTurnClockwise = 3;  // about the front-to-back axis, seen from the front
inline constexpr int kTurnAnticlockwise = 4;
inline constexpr int kTurnFrontUp = 5;  // about the left-to-right axis: the front becomes the top
inline constexpr int kTurnFrontDown = 6;
inline constexpr int kMirrorTopBottom = 7;
inline constexpr int kMirrorFrontBack = 8;
inline constexpr int kMirrorLeftRight = 9;

// Turns or mirrors the box x1..x2 x y1..y2 x z1..z2 (bounds included) in place by mode 1..9,
// every block code passing through TransformCode; keeps the counters exact and draws nothing.
// The cells go into the lift buffer in lift order and come back in the mode's own visiting order.
// Refuses (returns false, changes nothing) a box that is not inside the grid, a mode outside 1..9,
// and a quarter turn whose plane is not square, which could not turn the box within itself.
bool TransformBox(ProgramState& state, int x1, int x2, int y1, int y2, int z1, int z2, int mode);

// F6: turns or mirrors the whole model; afterwards the cursor stands at (0, 0, 0).
void RotationMenu(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::transforms
