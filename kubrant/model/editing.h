#pragma once
// The block editing commands at the cursor and on the current block. Each one keeps the three
// occupancy counters equal to the grid and repairs only the part of the picture it changed. A
// refused command plays the error sound and changes nothing: not the model, not the current
// block, not the cursor.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

// The current block at the cursor (Enter, the left button).
void PlaceBlock(ProgramState& state, platform::Platform& platform);
// The current shape carrying the glyph of a typed character (command code 151..270) at the
// cursor; the cursor then moves one cell right unless it is at the right edge. Only shapes 1..6
// carry glyphs.
void TypeGlyph(ProgramState& state, platform::Platform& platform, int commandCode);
void EraseBlock(ProgramState& state, platform::Platform& platform);
// The block at the cursor becomes the current block (a glyph is dropped).
void PickUpBlock(ProgramState& state, platform::Platform& platform);
void RecolourBlockAtCursor(ProgramState& state, platform::Platform& platform);
void CycleBlockArrangement(ProgramState& state, platform::Platform& platform);
// The block at the cursor becomes its alternate shape; refused for a glyph block.
void SwapBlockShape(ProgramState& state, platform::Platform& platform);
void RecolourCurrentBlock(ProgramState& state, platform::Platform& platform);
void SwapCurrentShape(ProgramState& state, platform::Platform& platform);
// The refused-action sound.
void ErrorSound(platform::Platform& platform);

}  // namespace kubrant::model
