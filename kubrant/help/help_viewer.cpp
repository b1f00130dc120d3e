// Help pages are stored with a run-length mark-up: the byte 0xA8, a decimal count, ";" and one
// character stand for that many copies of the character. The viewer expands a page each time it
// shows it, writes it as one stream of characters wrapping at column 80, and cuts it at row 23
// so the status line and the key line below stay intact whatever the page holds.

#include "kubrant/help/help_viewer.h"

#include <algorithm>
#include <string>

#include "kubrant/help/manual_viewer.h"
#include "kubrant/model/background.h"
#include "kubrant/toolkit/input_reader.h"

namespace kubrant::help {
namespace {

constexpr std::string_view kKeysLeft = "Esc-Exit Help   F1-View User's Manual";
constexpr std::string_view kKeysRight = "   PgUp/PgDn-Prev/Next Page   A-X goto Page";
constexpr std::string_view kPageLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr int kFirstUpperLetter = toolkit::CharacterCommand('A');
constexpr int kFirstLowerLetter = toolkit::CharacterCommand('a');

// The count of a run: its leading decimal digits, 0 when there are none. A count above `cap`
// gives `cap`, which shows the same and keeps a page of huge counts small.
std::size_t RunCount(std::string_view count, std::size_t cap) {
  std::size_t n = 0;
  for (const char ch : count) {
    if (ch < '0' || ch > '9') break;
    n = std::min(cap, n * 10 + static_cast<std::size_t>(ch - '0'));
  }
  return n;
}

// The page a letter command jumps to, or 0 for any other command (Y and Z included).
int LetterPage(int code) {
  for (const int first : {kFirstUpperLetter, kFirstLowerLetter}) {
    if (code >= first && code < first + kHelpPages) return code - first + 1;
  }
  return 0;
}

}  // namespace

std::string ExpandPage(std::string_view text, std::size_t limit) {
  // Each step replaces the first run of the text, as many steps as the text has marks. All
  // before the first mark is final, so the work goes front to back: `out` holds the final part,
  // `marks` the marks that a run of the mark character itself put back in front of `rest`.
  const char mark = static_cast<char>(kRunMark);
  const auto steps = std::count(text.begin(), text.end(), mark);
  const std::size_t cap = std::max<std::size_t>(limit, 2);
  std::string out;
  std::size_t marks = 0;
  std::string_view rest = text;
  for (auto step = steps; step > 0 && out.size() < limit; --step) {
    if (marks == 0) {
      const auto p = rest.find(mark);
      if (p == std::string_view::npos) break;
      out.append(rest.substr(0, p));
      rest.remove_prefix(p + 1);
      marks = 1;
    }
    const auto q = rest.find(';');
    if (q == std::string_view::npos || q + 1 >= rest.size()) {
      marks = 0;  // an incomplete run: its mark is dropped, the rest shown as it stands
      continue;
    }
    // Other marks standing between this one and the ";" make the count no number.
    const std::size_t n = marks > 1 ? 0 : RunCount(rest.substr(0, q), cap);
    const char c = rest[q + 1];
    rest.remove_prefix(q + 2);
    if (c == mark) {
      marks = n;
    } else {
      marks = 0;
      out.append(n, c);
    }
  }
  out.append(marks, mark);
  out.append(rest.substr(0, std::min(rest.size(), limit)));
  if (out.size() > limit) out.resize(limit);
  return out;
}

void DrawHelpPage(const ProgramState& state, platform::Platform& platform) {
  const int page = std::clamp<int>(state.settings.helpPageNumber, 1, kHelpPages);
  platform.SetTextColour(0, 7);
  platform.WriteTextAt(25, 1, kKeysLeft);
  // Right after it, never with a line end: that would scroll the screen from row 25.
  platform.WriteTextAt(25, 1 + static_cast<int>(kKeysLeft.size()), kKeysRight);
  platform.WriteTextAt(1, 1, {});
  platform.HideTextCursor();
  platform.SetTextColour(14, 1);
  platform.WriteTextAt(1, 1, std::string(kPageCells, ' '));
  platform.WriteTextAt(1, 1, ExpandPage(state.helpPages[static_cast<std::size_t>(page)]));
  platform.SetTextColour(0, 7);
  std::string status(29, ' ');
  status += "KUBRANT Help Page ";
  status += kPageLetters[static_cast<std::size_t>(page - 1)];
  status.append(32, ' ');
  platform.WriteTextAt(24, 1, status);
}

void ShowHelp(ProgramState& state, platform::Platform& platform) {
  std::int16_t& page = state.settings.helpPageNumber;
  if (page < 1 || page > kHelpPages) page = 1;
  // A buffer of its own: the caller may be holding the screen in the screen buffer.
  platform.SaveRect(0, 0, 319, 199, state.helpScreenBuffer);
  platform.SetTextMode();
  DrawHelpPage(state, platform);
  for (;;) {
    const int code = toolkit::ReadCommand(state, platform);
    if (code == toolkit::kCommandEsc) break;
    if (const int letterPage = LetterPage(code); letterPage != 0) {
      page = static_cast<std::int16_t>(letterPage);
    } else if (code == toolkit::kCommandPgDn) {
      page = static_cast<std::int16_t>(page == kHelpPages ? 1 : page + 1);
    } else if (code == toolkit::kCommandPgUp) {
      page = static_cast<std::int16_t>(page == 1 ? kHelpPages : page - 1);
    } else if (code == toolkit::kCommandHelp) {
      ShowManual(state, platform);
    } else {
      continue;
    }
    DrawHelpPage(state, platform);
  }
  model::EnterGraphicsScreen(state, platform);
  platform.PutImage(0, 0, state.helpScreenBuffer, platform::RasterOp::Replace);
  toolkit::FlushKeyboard(platform);
  // The caller must not act on the Esc that closed help, nor read the middle click that gave it
  // as another Esc.
  toolkit::WaitForEscButtonsUp(state, platform);
  state.commandCode = 0;
}

}  // namespace kubrant::help
