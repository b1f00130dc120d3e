#pragma once
// Alt+E in the editor: the model out to today's tools. NAME.GLB, NAME.OBJ with NAME.MTL,
// NAME.STL, NAME.VOX and NAME.PNG go into the file menu's folder, NAME being the model's name.
// If any of them is there already the overwrite question is asked, once; a box says where the
// files went. A disk error leaves through PlatformError to the error trap, as a save's does,
// with the screen as it was.

#include <array>
#include <string>
#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::exchange {

inline constexpr std::array<std::string_view, 6> kExportExtensions{".GLB", ".OBJ", ".MTL",
                                                                   ".STL", ".VOX", ".PNG"};

void ExportCommand(ProgramState& state, platform::Platform& platform);

// The lines of the box that says where the files went (the first is its title).
std::vector<std::string> ExportedLines(const Settings& settings);

}  // namespace kubrant::exchange
