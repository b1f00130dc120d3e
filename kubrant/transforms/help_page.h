#pragma once
// The help pages of the transform menus; help::ShowHelpPage shows one and comes back to the
// screen as it was.

#include "kubrant/help/help_viewer.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::transforms {

inline constexpr int kRotationHelpPage = 13;
inline constexpr int kRangeMarkingHelpPage = 18;
inline constexpr int kRangeMenuHelpPage = 19;
inline constexpr int kRotateRangeHelpPage = 20;
inline constexpr int kExtrudeHelpPage = 21;

}  // namespace kubrant::transforms
