#include "kubrant/files/file_menu.h"

#include <algorithm>
#include <exception>

#include "kubrant/files/model_file.h"
#include "kubrant/help/help_viewer.h"
#include "kubrant/model/picker.h"
#include "kubrant/model/pictures.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/text_entry.h"

namespace kubrant::files {
namespace {

using platform::RasterOp;

constexpr int kMenuColumn = 3;
constexpr int kMenuWidth = 14;
constexpr int kNameWidth = 8;
constexpr int kPathWidth = 34;
// A path longer than the field gets room for one more folder name (and its backslash) after it.
constexpr std::size_t kPathRoom = 13;
// The picker's frame leaves text columns 2..39 free: 38 characters to a row.
constexpr int kPickerFirstColumn = 2;
constexpr int kPickerRowWidth = 38;
constexpr int kLocationRow = 3;
constexpr int kPagesRow = 23;
constexpr std::string_view kHelpKey = platform::kExtendedKeyText<platform::scan::F(10)>;
constexpr char kEscape = '\x1b';

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string WithoutExtension(const std::string& fileName) {
  return fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

// The whole screen kept in the screen buffer while a dialog covers it. If the dialog's work
// fails, the screen goes back before the error leaves, so the error box and the resumed menu see
// the menu, not the dialog.
class ScreenKept {
 public:
  ScreenKept(ProgramState& state, platform::Platform& platform)
      : state_(state), platform_(platform) {
    platform_.SaveRect(0, 0, 319, 199, state_.ScreenBuffer());
  }
  ~ScreenKept() {
    if (std::uncaught_exceptions() <= uncaught_) return;
    try {
      PutBack();
    } catch (const platform::PlatformError&) {
      // The error on its way out is the one to report.
    }
  }
  ScreenKept(const ScreenKept&) = delete;
  ScreenKept& operator=(const ScreenKept&) = delete;
  void PutBack() { platform_.PutImage(0, 0, state_.ScreenBuffer(), RasterOp::Replace); }
  void SaveAgain() { platform_.SaveRect(0, 0, 319, 199, state_.ScreenBuffer()); }

 private:
  ProgramState& state_;
  platform::Platform& platform_;
  int uncaught_ = std::uncaught_exceptions();
};

// The overwrite question: true when the user answers yes. Keys only; F10 shows the help page.
bool MayOverwrite(ProgramState& state, platform::Platform& platform, ScreenKept& screen) {
  screen.SaveAgain();
  platform.PutImage(104, 118, state.pictures[model::Picture::OverwriteQuestion], RasterOp::Replace);
  std::string key;
  for (;;) {
    key = platform.ReadKey();
    if (key == kHelpKey) {
      help::ShowHelpPage(state, platform, kFileHelpPage);
      continue;
    }
    if (key == "Y" || key == "y" || key == "N" || key == "n" || key == std::string(1, kEscape))
      break;
  }
  screen.PutBack();
  return key == "Y" || key == "y";
}

// SAVE MODEL. Returns whether the loop goes on at the selection of the stored place.
bool SaveAction(ProgramState& state, platform::Platform& platform) {
  ScreenKept screen(state, platform);
  platform.PutImage(112, 88, state.pictures[model::Picture::SaveNameDialog], RasterOp::Replace);
  std::string name = Padded(state.settings.currentModelName, kNameWidth);
  int mode = toolkit::kEntryFileName;
  toolkit::EditText(state, platform, 13, 16, name, mode);
  screen.PutBack();
  if (mode == toolkit::kEntryCancelled || name.empty()) return false;

  state.settings.currentFileName = name + std::string(kModelExtension);
  if (!platform.FindFirst(state.settings.currentFileName).empty() &&
      !MayOverwrite(state, platform, screen)) {
    return true;
  }
  SaveModel(state, platform, state.settings.currentFileName, name);
  screen.PutBack();  // takes the "Saving File" box away
  return false;
}

void DrawPickerFrame(platform::Platform& platform) {
  platform.DrawBox(0, 0, 319, 199, 11);
  platform.FillBox(1, 1, 318, 198, 7);
  // A three-pixel raised edge: white along the top and the right, dark grey along the left and
  // the bottom. No pixel of one step is drawn by another, so the order of the lines is free.
  for (int i = 1; i <= 3; ++i) {
    platform.DrawLine(i, i, 319 - i, i, 15);
    platform.DrawLine(319 - i, i, 319 - i, 199 - i, 15);
    platform.DrawLine(i, i + 1, i, 199 - i, 8);
    platform.DrawLine(i, 199 - i, 318 - i, 199 - i, 8);
  }
}

// Text centred on a row of the picker as its labels are (column 20 - length / 2), never
// closer to the frame than its first free column.
void PickerLabel(platform::Platform& platform, std::string_view text, int row, int ink) {
  const int column = std::max(kPickerFirstColumn, 20 - static_cast<int>(text.size()) / 2);
  toolkit::WriteLabel(platform, text, row, column, ink, 7);
}

// The picker's location line. A path too long for one row goes on in the row below, broken
// after a backslash where one falls in the first row; one too long for both rows (longer than
// any the classic system allowed) shows its end.
void ShowLocation(platform::Platform& platform, const std::string& location) {
  const std::size_t width = kPickerRowWidth;
  if (location.size() <= width) {
    PickerLabel(platform, location, kLocationRow, 4);
    return;
  }
  std::size_t cut = location.rfind('\\', width - 1);
  if (cut == std::string::npos || cut == 0 || location.size() - (cut + 1) > width) cut = width - 1;
  std::string first = location.substr(0, cut + 1);
  std::string rest = location.substr(cut + 1);
  if (rest.size() > width) {
    first = location.substr(0, width);
    rest = "..." + location.substr(location.size() - (width - 3));
  }
  PickerLabel(platform, first, kLocationRow, 4);
  PickerLabel(platform, rest, kLocationRow + 1, 4);
}

// One page of the picker: its entries, the line under them and, when the directory holds more
// names than a page, which page this is of how many.
void ShowPickerPage(platform::Platform& platform, const std::vector<std::string>& entries, int page,
                    int pages) {
  const int last = static_cast<int>(entries.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const std::string& e = entries[static_cast<std::size_t>(i)];
    toolkit::WriteLabel(platform, i == last ? e : WithoutExtension(e), PickerRow(i),
                        PickerColumn(i), 1, 7);
  }
  if (last == 0) {
    toolkit::WriteLabel(platform, "NO KUBRANT FILES IN THIS DIRECTORY", 22, 4, 4, 7);
  } else {
    toolkit::WriteLabel(platform, "SELECT FILE TO LOAD OR", 22, 10, 4, 7);
  }
  if (pages > 1) {
    platform.FillBox(8, 8 * (kPagesRow - 1), 311, 8 * kPagesRow - 1, 7);
    PickerLabel(platform,
                "PGUP/PGDN: PAGE " + std::to_string(page + 1) + " OF " + std::to_string(pages),
                kPagesRow, 4);
  }
}

enum class PickerEnd { BackToMenu, Loaded };

// LOAD MODEL: the picker, and the load of the entry chosen.
PickerEnd LoadAction(ProgramState& state, platform::Platform& platform) {
  ScreenKept screen(state, platform);
  platform.ClearScreen();
  DrawPickerFrame(platform);
  const Settings& s = state.settings;
  toolkit::WriteLabel(platform, "KUBRANT FILES", 2, 14, 4, 7);
  ShowLocation(platform, s.storedDrive + s.storedDirectory);
  toolkit::WriteLabel(platform, "PRESS ESC TO CANCEL", 24, 12, 4, 7);

  // The first page is the classic picker; PgDn and PgUp turn to the next and previous 64 names.
  const std::vector<std::string> names = PickerNames(platform);
  const int pages = PickerPages(names.size());
  int page = 0;
  std::vector<std::string> entries = PickerEntries(names, page);
  int last = static_cast<int>(entries.size()) - 1;
  ShowPickerPage(platform, entries, page, pages);

  int index = 0;
  toolkit::ToggleHighlight(state, platform, PickerRow(index), PickerColumn(index), kNameWidth);
  for (;;) {
    const int command = toolkit::ReadCommand(state, platform);
    if (command == toolkit::kCommandEsc) {
      screen.PutBack();
      toolkit::WaitForEscButtonsUp(state, platform);
      return PickerEnd::BackToMenu;
    }
    if (command == toolkit::kCommandHelp) {
      help::ShowHelpPage(state, platform, kFileHelpPage);
      continue;
    }
    const int turn = command == toolkit::kCommandPgDn   ? 1
                     : command == toolkit::kCommandPgUp ? -1
                                                        : 0;
    if (turn != 0 && page + turn >= 0 && page + turn < pages) {
      page += turn;
      entries = PickerEntries(names, page);
      last = static_cast<int>(entries.size()) - 1;
      platform.FillBox(8, 8 * (PickerRow(0) - 1), 311, 8 * PickerRow(kPickerNames) - 1, 7);
      ShowPickerPage(platform, entries, page, pages);
      index = 0;
      toolkit::ToggleHighlight(state, platform, PickerRow(index), PickerColumn(index), kNameWidth);
      continue;
    }
    if (command == toolkit::kCommandEnter) {
      screen.PutBack();
      if (index == last) return PickerEnd::BackToMenu;
      state.settings.currentFileName = entries[static_cast<std::size_t>(index)];
      state.settings.currentModelName = WithoutExtension(state.settings.currentFileName);
      LoadModel(state, platform, state.settings.currentFileName);
      return PickerEnd::Loaded;
    }
    const int next = PickerMove(command, index, last);
    if (next != index) {
      toolkit::ToggleHighlight(state, platform, PickerRow(index), PickerColumn(index), kNameWidth);
      index = next;
      toolkit::ToggleHighlight(state, platform, PickerRow(index), PickerColumn(index), kNameWidth);
    }
  }
}

// CHANGE PATH. The place that results is stored in full, so a directory typed relative to the
// current one is not taken relative to itself again at the next selection.
void ChangePathAction(ProgramState& state, platform::Platform& platform) {
  ScreenKept screen(state, platform);
  platform.PutImage(16, 88, state.pictures[model::Picture::PathDialog], RasterOp::Replace);
  Settings& s = state.settings;
  // A path longer than the field scrolls through it, whole, so Enter keeps it exactly.
  const std::string stored = s.storedDrive + s.storedDirectory;
  std::string entry =
      Padded(stored, stored.size() <= kPathWidth ? kPathWidth : stored.size() + kPathRoom);
  int mode = toolkit::kEntryPath;
  toolkit::EditText(state, platform, 13, 4, entry, mode, kPathWidth);
  screen.PutBack();
  if (mode == toolkit::kEntryCancelled) return;

  std::string drive = s.storedDrive;
  std::string directory = entry;
  if (entry.size() >= 2 && entry[1] == ':') {
    drive = entry.substr(0, 2);
    directory = entry.substr(2);
  }
  platform.ChangeDrive(drive);
  if (entry.size() == 2 && entry[1] == ':') directory = platform.CurrentDirectory().substr(2);
  platform.ChangeDirectory(directory);
  const std::string now = platform.CurrentDirectory();
  s.storedDrive = now.substr(0, 2);
  s.storedDirectory = now.substr(2);
}

void SelectStored(ProgramState& state, platform::Platform& platform, FileMenuSession& session) {
  if (session.selectionFailed) {
    session.selectionFailed = false;
    return;
  }
  try {
    platform.ChangeDrive(state.settings.storedDrive);
    platform.ChangeDirectory(state.settings.storedDirectory);
  } catch (const platform::PlatformError&) {
    session.selectionFailed = true;
    throw;
  }
}

}  // namespace

bool AskOverwrite(ProgramState& state, platform::Platform& platform) {
  ScreenKept screen(state, platform);
  return MayOverwrite(state, platform, screen);
}

void DrawFileMenuPanel(platform::Platform& platform) {
  toolkit::DrawPanel(platform, 1, 1, 17, 10);
  toolkit::WriteLabel(platform, "FILE  MENU", 2, 5, 4, 7);
  toolkit::WriteLabel(platform, "LOAD MODEL", 4, 5, 1, 7);
  toolkit::WriteLabel(platform, "SAVE MODEL", 5, 5, 1, 7);
  toolkit::WriteLabel(platform, "CHANGE PATH", 6, 5, 1, 7);
  toolkit::WriteLabel(platform, "HELP       F1 ", 8, 3, 1, 7);
  toolkit::WriteLabel(platform, "EXIT MENU  ESC", 9, 3, 1, 7);
}

void OpenFileMenu(ProgramState& state, platform::Platform& platform, FileMenuSession& session) {
  platform.SaveRect(0, 0, 135, 79, state.underMenuSave);
  DrawFileMenuPanel(platform);
  state.menuDisabled.fill(false);
  state.menuDisabled[7] = true;
  session = FileMenuSession{};
  session.open = true;
  toolkit::ToggleHighlight(state, platform, session.selectedRow, kMenuColumn, kMenuWidth);
}

void FileMenuLoop(ProgramState& state, platform::Platform& platform, FileMenuSession& session) {
  // An error left the last pass: its action is over, the selection comes first again.
  session.selectStored = true;
  while (session.open) {
    if (session.selectStored) SelectStored(state, platform, session);
    session.selectStored = false;
    const int command = toolkit::MenuSelect(state, platform, session.selectedRow, kMenuFirstRow,
                                            kMenuLastRow, kMenuColumn, kMenuWidth);
    const bool enter = command == toolkit::kCommandEnter;
    const int row = session.selectedRow;
    if (enter && row == kSaveRow) {
      session.selectStored = SaveAction(state, platform);
    } else if (enter && row == kLoadRow) {
      if (LoadAction(state, platform) == PickerEnd::Loaded) {
        session.open = false;
      } else {
        session.selectStored = true;
      }
    } else if (enter && row == kChangePathRow) {
      ChangePathAction(state, platform);
    } else if (command == toolkit::kCommandHelp || (enter && row == kHelpRow)) {
      help::ShowHelpPage(state, platform, kFileHelpPage);
    } else if (command == toolkit::kCommandEsc || (enter && row == kExitRow)) {
      platform.PutImage(0, 0, state.underMenuSave, RasterOp::Replace);
      if (command == toolkit::kCommandEsc) toolkit::WaitForEscButtonsUp(state, platform);
      session.open = false;
    }
  }
}

std::vector<std::string> PickerNames(platform::Platform& platform) {
  std::vector<std::string> names;
  for (std::string name = platform.FindFirst("*.KBR"); !name.empty(); name = platform.FindNext())
    names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

int PickerPages(std::size_t names) {
  return std::max(1, static_cast<int>((names + kPickerNames - 1) / kPickerNames));
}

std::vector<std::string> PickerEntries(const std::vector<std::string>& names, int page) {
  const std::size_t first = std::min(names.size(), static_cast<std::size_t>(page) * kPickerNames);
  const std::size_t end = std::min(names.size(), first + kPickerNames);
  std::vector<std::string> entries(names.begin() + static_cast<std::ptrdiff_t>(first),
                                   names.begin() + static_cast<std::ptrdiff_t>(end));
  entries.emplace_back(kPickerEscape);
  return entries;
}

int PickerMove(int command, int index, int last) {
  switch (command) {
    case toolkit::kCommandUp:
      return index >= 4 ? index - 4 : index;
    case toolkit::kCommandDown:
      return index + 4 <= last ? index + 4 : index;
    case toolkit::kCommandRight:
      return index + 1 <= last ? index + 1 : index;
    case toolkit::kCommandLeft:
      return index >= 1 ? index - 1 : index;
    default:
      return index;
  }
}

}  // namespace kubrant::files
