// Panels, labels, the highlight bar and the menu loop, checked pixel by pixel on the screen.

#include "kubrant/toolkit/menus.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kubrant/toolkit/input_reader.h"
#include "tests/support/keys.h"
#include "toolkit_fixture.h"

namespace kubrant::toolkit::testing {
namespace {

using platform::ExtendedKey;

// A screen where every pixel differs from its neighbours, so a misplaced drawing shows.
void Pattern(platform::Platform& platform) {
  // The colour moves by 1 for a step right and by 3 for a step down, modulo 16. A slip of one
  // whole 8-pixel cell moves it by 8 either way, so that shows too.
  auto& screen = platform.GetScreen();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) screen.Pixel(x, y) = static_cast<std::uint8_t>((x + 3 * y) % 16);
}

// Both corners belong to the box: 0 to 159 is 160 pixels, or 20 cells.
bool Inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

TEST_F(Toolkit, DrawPanelCoversItsCellsWithARaisedEdge) {
  // Colour 5 is none of the panel's own colours, so a pixel drawn outside the panel can't pass for
  // background.
  platform.FillBox(0, 0, 319, 199, 5);
  DrawPanel(platform, 1, 1, 20, 14);
  // Pixels (0,0)-(159,111), nothing outside.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (!Inside(x, y, 0, 0, 159, 111)) {
        ASSERT_EQ(Pixel(x, y), 5) << x << "," << y;
      }
  struct Probe {
    int x, y, colour;
  };
  // The probes sit where edges meet. White takes the shared corners (1,1) and (158,110); grey
  // starts one pixel below the first and ends one pixel left of the second.
  const std::vector<Probe> probes = {
      {0, 0, 11},     {159, 0, 11},  {0, 111, 11},  {159, 111, 11},  // black outline
      {1, 1, 15},     {158, 1, 15},  {158, 110, 15},                 // outer white edge
      {2, 2, 15},     {157, 2, 15},  {157, 109, 15},                 // inner white edge
      {1, 2, 8},      {1, 110, 8},   {157, 110, 8},                  // outer grey edge
      {2, 3, 8},      {2, 109, 8},   {156, 109, 8},                  // inner grey edge
      {3, 3, 7},      {156, 108, 7}, {80, 50, 7},                    // the face
  };
  for (const auto& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(Toolkit, WriteLabelPutsLettersOnAStrip) {
  platform.FillBox(0, 0, 319, 199, 12);
  // Rows and columns count from 1: row 5 starts at y = 8 * 4 = 32 and column 12 at x = 8 * 11 =
  // 88. Seven letters take 56 pixels, up to x = 143.
  WriteLabel(platform, "PRESENT", 5, 12, 1, 7);
  const std::string text = "PRESENT";
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (!Inside(x, y, 88, 32, 143, 39)) {
        ASSERT_EQ(Pixel(x, y), 12) << x << "," << y;
        // Outside the strip there is no letter to look up; (x - 88) / 8 would index beyond the
        // text.
        continue;
      }
      const auto glyph = platform::Glyph8x8(static_cast<std::uint8_t>(text[static_cast<std::size_t>((x - 88) / 8)]));
      // The top bit of a glyph row is its leftmost pixel: x = 88 shifts by 7, x = 95 by 0.
      const bool ink = (glyph[static_cast<std::size_t>(y - 32)] >> (7 - (x - 88) % 8)) & 1;
      ASSERT_EQ(Pixel(x, y), ink ? 1 : 7) << x << "," << y;
    }
  }
}

TEST_F(Toolkit, TheFirstToggleMakesTheBarAndDrawsNothingElse) {
  // The fixture's own state already has its bar, so the first-call path needs a state of its own.
  ProgramState fresh;
  platform.FillBox(0, 0, 319, 199, 2);
  // On a later call these arguments would cover x 72 to 111 and y 72 to 79, which is why (80, 72)
  // is probed below.
  ToggleHighlight(fresh, platform, 10, 10, 5);
  EXPECT_TRUE(fresh.highlightBarMade);
  EXPECT_EQ(fresh.highlightBar.Width(), 320);
  EXPECT_EQ(fresh.highlightBar.Height(), 8);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(Pixel(x, 7), 15);  // the bar's white, left for the clear
  EXPECT_EQ(Pixel(0, 8), 2);
  EXPECT_EQ(Pixel(80, 72), 2);  // the arguments' cell is untouched
}

TEST_F(Toolkit, ToggleHighlightInvertsItsCellsAndASecondCallUndoesIt) {
  Pattern(platform);
  const auto before = platform.GetScreen().pixels;
  ToggleHighlight(state, platform, 5, 3, 20);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int c = (x + 3 * y) % 16;
      // Row 5, column 3 and 20 cells give x 16 to 175 and y 32 to 39. Inverting turns c into 15 -
      // c, so doing it twice gives c again.
      ASSERT_EQ(Pixel(x, y), Inside(x, y, 16, 32, 175, 39) ? 15 - c : c) << x << "," << y;
    }
  ToggleHighlight(state, platform, 5, 3, 20);
  EXPECT_EQ(platform.GetScreen().pixels, before);
}

TEST_F(Toolkit, AHighlightPastTheRightEdgeStopsThereAndStillUndoes) {
  Pattern(platform);
  const auto before = platform.GetScreen().pixels;
  // Column 35 starts at x = 272, so only 6 of the 20 cells fit before x = 319. The corner pixel
  // goes from 916 % 16 = 4 to 11.
  ToggleHighlight(state, platform, 25, 35, 20);
  EXPECT_EQ(Pixel(319, 199), 15 - (319 + 3 * 199) % 16);
  ToggleHighlight(state, platform, 25, 35, 20);
  EXPECT_EQ(platform.GetScreen().pixels, before);
}

struct MenuCase {
  const char* name;
  // Screen rows counted from 1, with first and last both part of the menu; row is where the
  // selection starts.
  int first, last, row;
  std::vector<int> disabled;
  std::vector<std::string> keys;  // ending with a key that leaves the loop
  int endRow;
  int code;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuTable : public Toolkit, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTable, SelectionMovesOverEnabledRows) {
  const MenuCase& m = GetParam();
  // The flags are indexed by screen row, not by position within the menu.
  for (const int r : m.disabled) state.menuDisabled[static_cast<std::size_t>(r)] = true;
  for (const auto& k : m.keys) platform.GetKeyboard().Push(k);
  // The caller puts the bar on the starting row. As toggling only inverts, each move has to toggle
  // the old row off and the new one on.
  ToggleHighlight(state, platform, m.row, 2, 10);
  int row = m.row;
  EXPECT_EQ(MenuSelect(state, platform, row, m.first, m.last, 2, 10), m.code);
  EXPECT_EQ(row, m.endRow);
  EXPECT_EQ(state.commandCode, m.code);
  // The bar is on the final row and nowhere else.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Pixel(8, 8 * (r - 1)), r == m.endRow ? 15 : 0) << r;
}

using support::keys::kDown;
using support::keys::kUp;

// In SeveralMoves the row goes 4, 5, 7 (6 is disabled), 8 and back up to 7. In
// WrapSkipsADisabledFirstRow it wraps from 15 to 4 and, as 4 is disabled, goes on to 5.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuTable,
    ::testing::Values(
        MenuCase{"DownFromTheLastWraps", 4, 15, 15, {}, {kDown, "\x1b"}, 4, 20},
        MenuCase{"UpFromTheFirstWraps", 4, 15, 4, {}, {kUp, "\r"}, 15, 7},
        MenuCase{"DownSkipsADisabledRow", 4, 15, 6, {7, 11}, {kDown, "\r"}, 8, 7},
        MenuCase{"UpSkipsADisabledRow", 4, 15, 8, {7, 11}, {kUp, "\r"}, 6, 7},
        MenuCase{"DownThroughTwoDisabled", 4, 15, 10, {11, 12}, {kDown, "\r"}, 13, 7},
        MenuCase{"WrapSkipsADisabledFirstRow", 4, 15, 15, {4}, {kDown, "\r"}, 5, 7},
        MenuCase{"SeveralMoves", 4, 8, 4, {6}, {kDown, kDown, kDown, kUp, "\r"}, 7, 7},
        // Keys other than Up, Down and F5 leave the loop with their code.
        MenuCase{"OtherCommandsReturn", 4, 15, 9, {}, {ExtendedKey(59)}, 9, 99},
        // A menu with no enabled row keeps its row rather than search for ever.
        MenuCase{"AllDisabledKeepsTheRow", 4, 6, 5, {4, 5, 6}, {kDown, "\x1b"}, 5, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Toolkit, F5InAMenuCyclesTheBackgroundAndStaysInTheLoop) {
  state.BackgroundColour = 7;
  // Two presses take the colour from 7 through 8 to 9, and only Esc ends the loop, with code 20.
  // Colour 9 reaches palette entry 0 as 25, which is 16 more.
  Keys({ExtendedKey(63), ExtendedKey(63), "\x1b"});
  int row = 4;
  EXPECT_EQ(MenuSelect(state, platform, row, 4, 8, 2, 10), 20);
  EXPECT_EQ(state.BackgroundColour, 9);
  EXPECT_EQ(platform.GetScreen().palette[0], 25);
  EXPECT_EQ(row, 4);
}

}  // namespace
}  // namespace kubrant::toolkit::testing
