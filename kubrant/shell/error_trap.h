#pragma once
// The one error trap. A platform operation that fails raises PlatformError; the commands let it
// go, and it is caught where the program resumes: the file menu's loop for disk and file errors
// (and any other number), the main loop for printer errors that reach it. The trap plays the
// error sound, shows a one-line message in the error box over the screen, waits for Esc (or the
// middle mouse button), puts the screen back and resumes. Out of memory ends the program with a
// message in the text mode.

#include <functional>
#include <string>
#include <string_view>

#include "kubrant/files/file_menu.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::shell {

inline constexpr int kExitOutOfMemory = 1;
inline constexpr int kMessageWidth = 21;

// The 21-character message shown for an error: the table's text for the known numbers, else the
// number and the place, joined by one blank and centred.
std::string ErrorMessage(int number, std::string_view place);

// The five lines of the out-of-memory stop, in code page 437.
std::string OutOfMemoryLine(int line);  // line 0..4

// The text mode, the boxed out-of-memory message and the end of the program.
[[noreturn]] void OutOfMemoryStop(platform::Platform& platform);

// Sound, box and message, then waits for Esc and puts the screen back. Error 7 ends the program
// instead. An error while the box is shown ends the box, never the program; then the result is
// false.
bool ShowErrorBox(ProgramState& state, platform::Platform& platform,
                  const platform::PlatformError& error);

// The trap for an error that left a command of the main loop: the box, then (for every error but
// the printer's) the file menu, opened afresh since the command may have left the screen in any
// state. Returns when the file menu is left.
void ErrorTrap(ProgramState& state, platform::Platform& platform,
               const platform::PlatformError& error);

// Runs the file menu's loop for an open menu until the menu closes; each error of an action is
// trapped and the loop resumes.
void RunFileMenu(ProgramState& state, platform::Platform& platform,
                 files::FileMenuSession& session);

// F9 and the main menu's file row: opens the file menu and runs it.
void FileMenuCommand(ProgramState& state, platform::Platform& platform);

// Runs an operation of the main loop under the trap: a PlatformError goes to ErrorTrap, running
// out of memory to OutOfMemoryStop. The end of the program passes through.
void Trapped(ProgramState& state, platform::Platform& platform,
             const std::function<void()>& operation);

}  // namespace kubrant::shell
