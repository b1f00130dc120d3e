#pragma once
// The four data files, read completely at start-up in a fixed order: KUBRANT.DT1 (pictures and
// glyphs), KUBRANT.DT2 (shape tables), KUBRANT.HLP (help pages), KUBRANT.DOC (the manual). The
// colour tables are built between the first and the second.
//
// A missing file stops the program with a fixed three-line message. A file that is present but
// too short or malformed raises PlatformError (the file is closed first), so nothing is ever read
// beyond what the file holds and no table is indexed with a value read from a file unchecked.

#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::shell {

inline constexpr int kExitMissingFile = 1;

// Graphics mode, palette, the highlight bar, the title picture and every table, in order.
void LoadDataFiles(ProgramState& state, platform::Platform& platform);

// The steps of the loading, for callers that need one of them alone.
void EnterGraphicsMode(ProgramState& state, platform::Platform& platform);
void LoadPictures(ProgramState& state, platform::Platform& platform);     // KUBRANT.DT1
void LoadShapeTables(ProgramState& state, platform::Platform& platform);  // KUBRANT.DT2
void LoadHelpPages(ProgramState& state, platform::Platform& platform);    // KUBRANT.HLP
void LoadManual(ProgramState& state, platform::Platform& platform);       // KUBRANT.DOC

// The text-mode message for a missing data file; ends the program.
[[noreturn]] void MissingFileStop(platform::Platform& platform);

// Uses the mouse unless the threshold is 0 or no driver answers the reset.
void SetUpMouse(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::shell
