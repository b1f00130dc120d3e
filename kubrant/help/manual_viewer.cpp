#include "kubrant/help/manual_viewer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "kubrant/toolkit/input_reader.h"

namespace kubrant::help {
namespace {

constexpr std::string_view kTitleLine = "                             KUBRANT User's Manual";
constexpr std::string_view kKeysLine =
    "         Esc-Exit Manual    Up    Down    PgUp    PgDown    Home    End";
constexpr std::size_t kColumns = platform::Screen::kTextColumns;

// Line n of the table as shown: empty beyond the table (the last screen of a document longer
// than the table reaches one entry past it), and cut at column 80 so that it never runs into
// the next row or the two bottom lines.
std::string_view ShownLine(const ProgramState& state, int n) {
  if (n < 0 || n >= kManualEntries) return {};
  const std::string_view line = state.manualLines[static_cast<std::size_t>(n)];
  return line.substr(0, std::min(line.size(), kColumns));
}

void DrawLines(const ProgramState& state, platform::Platform& platform) {
  // The whole row is blanked, so nothing of a longer line stays beside a shorter one.
  const std::string blank(kColumns, ' ');
  for (int r = 1; r <= kManualRows; ++r) {
    platform.WriteTextAt(r, 1, {});
    platform.WriteLine(blank);
    platform.WriteTextAt(r, 1, {});
    platform.WriteLine(ShownLine(state, state.manualTopLine + r));
  }
}

}  // namespace

int LastTopLine(const ProgramState& state) { return state.manualEnd - kManualRows; }

void ShowManual(ProgramState& state, platform::Platform& platform) {
  platform.SetTextColour(7, 0);
  platform.ClearScreen();
  platform.SetTextColour(0, 7);
  platform.WriteTextAt(24, 1, std::string(kColumns, ' '));
  platform.WriteTextAt(24, 1, kTitleLine);
  platform.WriteTextAt(25, 1, std::string(kColumns, ' '));
  platform.WriteTextAt(25, 1, kKeysLine);
  platform.SetTextColour(14, 0);
  for (;;) {
    DrawLines(state, platform);
    const int top = state.manualTopLine;
    const int last = LastTopLine(state);
    int next = top;
    switch (toolkit::ReadCommand(state, platform)) {
      case toolkit::kCommandDown: next = std::min(top + 1, last); break;
      case toolkit::kCommandUp: next = top - 1; break;
      case toolkit::kCommandPgDn: next = std::min(top + kManualRows, last); break;
      case toolkit::kCommandPgUp: next = top - kManualRows; break;
      case toolkit::kCommandHome: next = 0; break;
      case toolkit::kCommandEnd: next = last; break;
      case toolkit::kCommandEsc:
        // Help, back on the screen, must not take the same middle click for its own Esc.
        toolkit::WaitForEscButtonsUp(state, platform);
        return;
      default: break;
    }
    state.manualTopLine = static_cast<std::int16_t>(std::max(next, 0));
  }
}

}  // namespace kubrant::help
