// Panels, labels and the menu loop. Everything here works on the 40 x 25 grid of 8 x 8 text
// cells of the graphics screen; cell (row, col) covers x 8(col - 1).., y 8(row - 1)...

#include "kubrant/toolkit/menus.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "kubrant/model/background.h"
#include "kubrant/toolkit/input_reader.h"

namespace kubrant::toolkit {
namespace {

constexpr char kFullBlock = '\xDB';  // character 219

bool Disabled(const ProgramState& state, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < state.menuDisabled.size() &&
         state.menuDisabled[static_cast<std::size_t>(row)];
}

// The next enabled row after row in direction step (+1 down, -1 up), wrapping within
// first..last. A menu whose rows are all disabled keeps its row rather than search forever.
int NextEnabledRow(const ProgramState& state, int row, int first, int last, int step) {
  const int count = std::max(last - first + 1, 1);
  int candidate = row;
  for (int tries = 0; tries < count; ++tries) {
    candidate += step;
    if (candidate > last) candidate = first;
    if (candidate < first) candidate = last;
    if (!Disabled(state, candidate)) return candidate;
  }
  return row;
}

}  // namespace

void DrawPanel(platform::Platform& platform, int c1, int r1, int c2, int r2) {
  const int x1 = 8 * (c1 - 1);
  const int y1 = 8 * (r1 - 1);
  const int x2 = 8 * (c2 - 1) + 7;
  const int y2 = 8 * (r2 - 1) + 7;
  platform.FillBox(x1, y1, x2, y2, 7);
  platform.DrawBox(x1, y1, x2, y2, 11);  // shows black
  // Double white edge along the top and the right side...
  platform.DrawLine(x1 + 1, y1 + 1, x2 - 1, y1 + 1, 15);
  platform.DrawLine(x2 - 1, y1 + 1, x2 - 1, y2 - 1, 15);
  platform.DrawLine(x1 + 2, y1 + 2, x2 - 2, y1 + 2, 15);
  platform.DrawLine(x2 - 2, y1 + 2, x2 - 2, y2 - 2, 15);
  // ...and a double dark-grey edge along the left side and the bottom.
  platform.DrawLine(x1 + 1, y1 + 2, x1 + 1, y2 - 1, 8);
  platform.DrawLine(x1 + 1, y2 - 1, x2 - 2, y2 - 1, 8);
  platform.DrawLine(x1 + 2, y1 + 3, x1 + 2, y2 - 2, 8);
  platform.DrawLine(x1 + 2, y2 - 2, x2 - 3, y2 - 2, 8);
}

void WriteLabel(platform::Platform& platform, std::string_view text, int row, int col, int fg,
                int bg) {
  if (text.empty()) return;
  bg &= 15;
  fg &= 15;
  platform.WriteCharsAt(row, col, std::string(text.size(), kFullBlock), bg);
  // Xor ink bg ^ fg turns the glyph's pixels from bg into fg and leaves the rest bg.
  platform.WriteCharsAt(row, col, text, 128 + (bg ^ fg));
}

void ToggleHighlight(ProgramState& state, platform::Platform& platform, int row, int col,
                     int width) {
  if (!state.highlightBarMade) {
    platform.FillBox(0, 0, 319, 7, 15);
    platform.SaveRect(0, 0, 319, 7, state.highlightBar);
    state.highlightBarMade = true;
    return;
  }
  // A bar reaching past the screen's edge is cut there, the same way on every call, so a
  // second call still removes exactly what the first one drew.
  if (row < 1 || row > kCellRows || col < 1 || col > kCellColumns) return;
  const int cells = std::min(width, kCellColumns + 1 - col);
  if (cells <= 0) return;
  // Every pixel of the bar is 15, so any width read from it is a solid white bar.
  state.highlightBar.SetWidth(8 * cells);
  platform.PutImage(8 * (col - 1), 8 * (row - 1), state.highlightBar, platform::RasterOp::Xor);
}

int MenuSelect(ProgramState& state, platform::Platform& platform, int& row, int first, int last,
               int col, int width) {
  for (;;) {
    const int code = ReadCommand(state, platform);
    if (code == kCommandDown || code == kCommandUp) {
      ToggleHighlight(state, platform, row, col, width);
      row = NextEnabledRow(state, row, first, last, code == kCommandDown ? 1 : -1);
      ToggleHighlight(state, platform, row, col, width);
    } else if (code == kCommandBackground) {
      model::CycleBackground(state, platform);
    } else {
      return code;
    }
  }
}

}  // namespace kubrant::toolkit
