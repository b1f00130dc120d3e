#pragma once
// The shape picker and the colour dialog.

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

void ShapePicker(ProgramState& state, platform::Platform& platform);
void ColourDialog(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::model
