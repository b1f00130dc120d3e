#pragma once
// The block editing commands at the cursor and on the current block.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

void PlaceBlock(ProgramState& state, platform::Platform& platform);
void TypeGlyph(ProgramState& state, platform::Platform& platform, int commandCode);
void EraseBlock(ProgramState& state, platform::Platform& platform);
void PickUpBlock(ProgramState& state, platform::Platform& platform);
void RecolourBlockAtCursor(ProgramState& state, platform::Platform& platform);
void CycleBlockArrangement(ProgramState& state, platform::Platform& platform);
void SwapBlockShape(ProgramState& state, platform::Platform& platform);
void RecolourCurrentBlock(ProgramState& state, platform::Platform& platform);
void SwapCurrentShape(ProgramState& state, platform::Platform& platform);
// The refused-action sound.
void ErrorSound(platform::Platform& platform);

}  // namespace kubrant::model
