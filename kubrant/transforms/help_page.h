#pragma once
// Help from the transform menus: the caller's page, then back to the screen as it was.

#include <cstdint>

#include "kubrant/help/help_viewer.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::transforms {

inline constexpr int kRotationHelpPage = 13;
inline constexpr int kRangeMarkingHelpPage = 18;
inline constexpr int kRangeMenuHelpPage = 19;
inline constexpr int kRotateRangeHelpPage = 20;
inline constexpr int kExtrudeHelpPage = 21;

inline void OpenHelp(ProgramState& state, platform::Platform& platform, int page) {
  state.settings.helpPageNumber = static_cast<std::int16_t>(page);
  help::ShowHelp(state, platform);
}

}  // namespace kubrant::transforms
