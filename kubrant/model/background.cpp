/*
 * Shows state.BackgroundColour by writing palette register 0, without touching a pixel; colour 9,
 * for example, becomes register value 25.
 */
#include "kubrant/model/background.h"

namespace kubrant::model {

void ApplyBackground(ProgramState& state, platform::Platform& platform) {
  platform.SetPaletteRegister(0, BackgroundRegisterValue(state.BackgroundColour));
}

void EnterGraphicsScreen(ProgramState& state, platform::Platform& platform) {
  platform.SetGraphicsMode();
  platform.SetPaletteRegister(11, 0);
  ApplyBackground(state, platform);
}

void CycleBackground(ProgramState& state, platform::Platform& platform) {
  // Colour 15 wraps round to 0, since (15 + 1) % 16 is 0.
  state.BackgroundColour = static_cast<std::int16_t>((state.BackgroundColour + 1) % 16);
  ApplyBackground(state, platform);
}

}  // namespace kubrant::model
