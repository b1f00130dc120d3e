#pragma once
// The two questions that guard the actions that throw work away: clearing the model (F3) and
// ending the program (F10). Keyboard only: "Y", "y" mean yes; "N", "n" and Esc mean no, and put
// the screen under the question back. A close of the window is no answer to the quit question: it
// is what asked it.

#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/key_codes.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::shell {

inline constexpr int kQuestionHelpPage = 12;  // page L
inline constexpr std::string_view kKeyF1 = platform::kExtendedKeyText<platform::scan::F(1)>;
inline constexpr std::string_view kKeyF10 = platform::kExtendedKeyText<platform::scan::F(10)>;

// Yes empties the model and redraws the empty editing screen; the cursor, the current block,
// the model name and the background colour stay. Help key F10.
void ClearModelQuestion(ProgramState& state, platform::Platform& platform);

// Yes ends the program in the 80-column text mode, back in the drive and directory it was
// started from. Help key F1. Returns on no.
void QuitQuestion(ProgramState& state, platform::Platform& platform);

// The program's normal end, as the quit question's yes ends it.
[[noreturn]] void EndKubrant(ProgramState& state, platform::Platform& platform);

}  // namespace kubrant::shell
