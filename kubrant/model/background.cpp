#include "kubrant/model/background.h"

namespace kubrant::model {

void ApplyBackground(ProgramState& state, platform::Platform& platform) {
  const int c = state.backgroundColour & 15;
  platform.SetPaletteRegister(0, c < 8 ? c : 16 + c);
}

void CycleBackground(ProgramState& state, platform::Platform& platform) {
  state.backgroundColour = static_cast<std::int16_t>((state.backgroundColour + 1) % 16);
  ApplyBackground(state, platform);
}

}  // namespace kubrant::model
