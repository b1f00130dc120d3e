#include "kubrant/model/background.h"

namespace kubrant::model {

void ApplyBackground(ProgramState& state, platform::Platform& platform) {
  const int c = state.BackgroundColour & 15;
  platform.SetPaletteRegister(0, c < 8 ? c : 16 + c);
}

void EnterGraphicsScreen(ProgramState& state, platform::Platform& platform) {
  platform.SetGraphicsMode();
  platform.SetPaletteRegister(11, 0);
  ApplyBackground(state, platform);
}

void CycleBackground(ProgramState& state, platform::Platform& platform) {
  state.BackgroundColour = static_cast<std::int16_t>((state.BackgroundColour + 1) % 16);
  ApplyBackground(state, platform);
}

}  // namespace kubrant::model
