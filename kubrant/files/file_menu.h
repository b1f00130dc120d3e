#pragma once
// The file menu in the top-left corner (load, save, change of drive and directory, help, exit)
// and the file picker behind LOAD MODEL.
//
// The menu's loop is also where the error trap resumes after a disk error: FileMenuLoop raises
// the PlatformError of a failed action to its caller, which shows the error and calls it again
// with the same session. Each action puts back the screen it covered before its error leaves it,
// so the loop resumes over the menu as the user left it.

#include <string>
#include <string_view>
#include <vector>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::files {

inline constexpr int kMenuFirstRow = 4;
inline constexpr int kMenuLastRow = 9;
inline constexpr int kLoadRow = 4;
inline constexpr int kSaveRow = 5;
inline constexpr int kChangePathRow = 6;
inline constexpr int kHelpRow = 8;
inline constexpr int kExitRow = 9;
inline constexpr int kFileHelpPage = 14;  // page N
inline constexpr int kPickerNames = 64;
inline constexpr std::string_view kPickerEscape = "<ESCAPE>";

// One opening of the file menu.
struct FileMenuSession {
  int selectedRow = kLoadRow;
  // The next pass of the loop selects the stored drive and directory first (false after an
  // action that goes straight back to the menu's selection).
  bool selectStored = true;
  // Selecting the stored place failed on the last try: the next pass goes on without it, so a
  // place that has gone cannot hold the menu in the error box for ever.
  bool selectionFailed = false;
  bool open = false;  // false once the menu has been closed (Esc, EXIT MENU, a load)
};

// The overwrite question over the screen, which comes back as it was: true when the user answers
// yes. Keys only; F10 shows the file menu's help page.
bool AskOverwrite(ProgramState& state, platform::Platform& platform);

// Opens the menu: saves the screen under it, draws the panel and the highlight on LOAD MODEL.
void OpenFileMenu(ProgramState& state, platform::Platform& platform, FileMenuSession& session);
// The file menu's panel with its labels, as OpenFileMenu draws it.
void DrawFileMenuPanel(platform::Platform& platform);

// The menu's loop until the menu closes. A failed action raises PlatformError with the screen
// put back as it was before the action; calling again resumes the loop.
void FileMenuLoop(ProgramState& state, platform::Platform& platform, FileMenuSession& session);

// Every model file name of the current directory, sorted.
std::vector<std::string> PickerNames(platform::Platform& platform);
// How many pages of 64 names the picker has for that many names (1 for none).
int PickerPages(std::size_t names);
// The picker's entries on a page: the page's names (64 from page x 64 on), then "<ESCAPE>".
// The first page is the classic picker's: the first 64 names, sorted.
std::vector<std::string> PickerEntries(const std::vector<std::string>& names, int page);

// Where picker entry i (0..64) is shown: text row and column.
constexpr int PickerRow(int i) { return 5 + i / 4; }
constexpr int PickerColumn(int i) { return 3 + 9 * (i % 4); }

// The picker's move for a command (Up, Down, Left, Right) from entry index among entries
// 0..last: the new index, or index itself when the move is refused.
int PickerMove(int command, int index, int last);

}  // namespace kubrant::files
