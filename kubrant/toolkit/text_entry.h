#pragma once
// The fixed-width overtype entry field for file names and paths.

#include <string>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::toolkit {

inline constexpr int kEntryFileName = 1;
inline constexpr int kEntryPath = 2;
inline constexpr int kEntryCancelled = 3;

// Edits text (padded by the caller to the field's width) at (row, col). On Enter text gets the
// field's content without blanks; on Esc mode becomes kEntryCancelled and text is unchanged.
// The field shows at most shownWidth cells (0: the whole text) and never runs past the right
// edge of the screen; a longer text scrolls through the cells shown as the cursor moves.
void EditText(ProgramState& state, platform::Platform& platform, int row, int col,
              std::string& text, int& mode, int shownWidth = 0);

}  // namespace kubrant::toolkit
