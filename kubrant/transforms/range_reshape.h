#pragma once
// The range commands that reshape or repaint the box: turn and mirror in place, extrude a
// one-cell-thick slice along its axis, and recolour every block of it.

#include <array>

#include "kubrant/model/program_state.h"
#include "kubrant/model/shape_tables.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::transforms {

void RotateRange(ProgramState& state, platform::Platform& platform);
void FlipRange(ProgramState& state, platform::Platform& platform);
void ExtrudeRange(ProgramState& state, platform::Platform& platform);
void RecolorRange(ProgramState& state, platform::Platform& platform);

// What the recolour dialog starts with: the range's most frequent plain shape (the current
// shape counting 11 a cell) and most frequent colour, the lowest number on equal counts.
struct RangeLook {
  int shape = 1;
  int colour = 0;
};
RangeLook DominantLook(const ProgramState& state);

}  // namespace kubrant::transforms
