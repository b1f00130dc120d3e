// The drawing-command language: the finer rules as a table, the program's own strings pixel by
// pixel, prefixes, fills and the refused commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"
#include "tests/support/host_files.h"

namespace kubrant::platform {
namespace {

using support::QuietFrontend;

using Points = std::vector<std::pair<int, int>>;

class DrawCommandsTest : public ::testing::Test {
 protected:
  DrawCommandsTest() : platform_(frontend_, HostSettings{}) { platform_.SetGraphicsMode(); }

  // Every pixel that is not colour 0, in row order.
  Points Lit() const {
    Points lit;
    for (int y = 0; y < Screen::kHeight; ++y) {
      for (int x = 0; x < Screen::kWidth; ++x) {
        if (platform_.ReadPixel(x, y) != 0) lit.emplace_back(x, y);
      }
    }
    return lit;
  }
  static Points Sorted(Points p) {
    std::sort(p.begin(), p.end(), [](auto a, auto b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    return p;
  }
  std::pair<int, int> Pen() const { return platform_.PenPosition(); }

  QuietFrontend frontend_;
  Platform platform_;
};

// Moves from (100, 100) on an empty screen: where the pen ends.
struct MoveCase {
  const char* commands;
  int dx;
  int dy;
};

TEST_F(DrawCommandsTest, FineRulesOfMovesScaleAndAngle) {
  const MoveCase cases[] = {
      {"R0", 0, 0},
      {"R", 1, 0},               // default number 1
      {"S6 R3", 4, 0},           // 3 * 6 / 4 = 4.5, cut
      {"S5 L3", -3, 0},          // -3.75 cut toward zero
      {"S3 R1 R1 R1 R1", 0, 0},  // no fraction carried
      {"S8 E2", 4, -4},
      {"M+0,5", 0, 5},  // relative: x carries a sign
      {"M+4,+2", 4, 2},
      {"M-3,-2", -3, -2},
      {"M50,+5", -50, -95},     // absolute: to (50, 5)
      {"S8 M+3,-2", 6, -4},     // relative M is scaled
      {"S8 M50,60", -50, -40},  // absolute M is not
      {"A1 R10", 0, -8},        // up, x 5/6
      {"A1 U10", -12, 0},       // left, x 6/5
      {"A2 R10", -10, 0},
      {"A3 R10", 0, 8},
      // After a quarter turn the vertical part is rounded down before the turn's sign, the
      // horizontal part cut toward zero.
      {"A1 BL1", 0, 1},
      {"A1 BR2", 0, -1},
      {"A1 BR7", 0, -5},
      {"A1 BR6", 0, -5},  // whole results stay whole
      {"A3 BR2", 0, 1},
      {"A3 BL1", 0, -1},
      {"A1 BU1", -1, 0},  // -1.2 cut to -1
      {"A3 BU1", 1, 0},
      {"A1 M+10,+0", 0, -8},    // relative M is turned
      {"A1 M150,100", 50, 0},   // absolute M is not
      {"S8 A1 M+3,+0", 0, -5},  // scaled to 6, then turned: 6 x 5/6
      {"TA45 R10", 7, -6},
      {"TA30 R10", 9, -4},
      {"TA90 R10", 0, -8},  // a multiple of 90 acts as A
      {"TA-90 R10", 0, 8},
      {"TA360 R10", 10, 0},
      {"A1 TA0 R10", 10, 0},  // one angle, the last set wins
      {"TA45 A0 R10", 10, 0},
      {"r2;u2,  l1 ;", 1, -2},  // either case, separators skipped
      {"R 7", 7, 0},
  };
  for (const MoveCase& c : cases) {
    platform_.SetGraphicsMode();
    platform_.MovePen(100, 100);
    platform_.DrawCommands(c.commands);
    EXPECT_EQ(Pen(), std::pair(100 + c.dx, 100 + c.dy)) << c.commands;
  }
}

// A relative line from a start pixel, and every pixel it plots.
struct LineCase {
  int x, y;
  const char* move;
  Points pixels;
};

TEST_F(DrawCommandsTest, LineHalvesGoToTheSmallerYOrToTheUpperEndsColumnInEitherDirection) {
  const LineCase cases[] = {
      // Flat: an exact half goes to the smaller y.
      {20, 40, "M+4,+2", {{20, 40}, {21, 40}, {22, 41}, {23, 41}, {24, 42}}},
      {20, 40, "M+4,-2", {{20, 40}, {21, 39}, {22, 39}, {23, 38}, {24, 38}}},
      // Steep: an exact half goes to the column of the end with the smaller y.
      {10, 10, "M-1,+2", {{10, 10}, {10, 11}, {9, 12}}},
      {10, 10, "M+1,-2", {{10, 10}, {11, 9}, {11, 8}}},
      {10, 10, "M+1,+2", {{10, 10}, {10, 11}, {11, 12}}},
      {10, 10, "M+2,-4", {{10, 10}, {11, 9}, {11, 8}, {12, 7}, {12, 6}}},
      {10, 10, "M-3,+6", {{10, 10}, {10, 11}, {9, 12}, {9, 13}, {8, 14}, {8, 15}, {7, 16}}},
  };
  for (const LineCase& c : cases) {
    platform_.SetGraphicsMode();
    platform_.MovePen(c.x, c.y);
    platform_.DrawCommands(c.move);
    EXPECT_EQ(Sorted(Lit()), Sorted(c.pixels)) << c.move;
    // The same line drawn back from its other end.
    const auto [ex, ey] = Pen();
    platform_.SetGraphicsMode();
    platform_.MovePen(c.x, c.y);
    platform_.DrawLine(ex, ey, c.x, c.y, 15);
    EXPECT_EQ(Sorted(Lit()), Sorted(c.pixels)) << c.move << " backwards";
  }
}

TEST_F(DrawCommandsTest, ZeroLengthMovePlotsItsStartPixel) {
  platform_.MovePen(7, 9);
  platform_.DrawCommands("C3 S1 R1");
  EXPECT_EQ(Lit(), (Points{{7, 9}}));
  EXPECT_EQ(platform_.ReadPixel(7, 9), 3);
}

TEST_F(DrawCommandsTest, FloorMarkPixelByPixel) {
  platform_.MovePen(100, 100);
  platform_.DrawCommands("C11 BR2 E3 BR2 G3 BR2 E3 BR2 G3 BR2  E3 ");
  // Three up-right and two down-left strokes, two pixels apart.
  const Points expected{{102, 100}, {103, 99},  {104, 98},  {105, 97},  {107, 97},
                        {106, 98},  {105, 99},  {104, 100}, {106, 100}, {107, 99},
                        {108, 98},  {109, 97},  {111, 97},  {110, 98},  {109, 99},
                        {108, 100}, {110, 100}, {111, 99},  {112, 98},  {113, 97}};
  EXPECT_EQ(Sorted(Lit()), Sorted(expected));
  for (auto [x, y] : expected) EXPECT_EQ(platform_.ReadPixel(x, y), 11);
  EXPECT_EQ(Pen(), std::pair(113, 97));
}

TEST_F(DrawCommandsTest, PrefixesBAndN) {
  platform_.MovePen(10, 10);
  platform_.DrawCommands("NR5 D3");  // the pen stays at (10, 10) after R5
  Points expected{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10},
                  {15, 10}, {10, 11}, {10, 12}, {10, 13}};
  EXPECT_EQ(Sorted(Lit()), Sorted(expected));
  EXPECT_EQ(Pen(), std::pair(10, 13));

  platform_.SetGraphicsMode();
  platform_.MovePen(10, 10);
  platform_.DrawCommands("B C4 R5 R1");  // B lasts to the next movement, across C
  EXPECT_EQ(Lit(), (Points{{15, 10}, {16, 10}}));
  platform_.DrawCommands("B");  // a prefix does not outlive its string
  platform_.DrawCommands("R1");
  EXPECT_EQ(platform_.ReadPixel(17, 10), 4);
}

TEST_F(DrawCommandsTest, StateIsKeptBetweenStringsAndResetByTheGraphicsMode) {
  platform_.MovePen(100, 100);
  platform_.DrawCommands("C4 S8 A1");
  platform_.DrawCommands("R10");  // 20 pixels, turned: up 16
  EXPECT_EQ(Pen(), std::pair(100, 84));
  EXPECT_EQ(platform_.ReadPixel(100, 90), 4);

  platform_.SetGraphicsMode();
  platform_.MovePen(100, 100);
  platform_.DrawCommands("R10");
  EXPECT_EQ(Pen(), std::pair(110, 100));
  EXPECT_EQ(platform_.ReadPixel(105, 100), 15);
}

TEST_F(DrawCommandsTest, ColourIsTakenAnd15) {
  platform_.MovePen(0, 0);
  platform_.DrawCommands("C18 R0");
  EXPECT_EQ(platform_.ReadPixel(0, 0), 2);
}

TEST_F(DrawCommandsTest, LinesClipAtTheScreenEdgeAndThePenMayLeave) {
  platform_.MovePen(310, 5);
  platform_.DrawCommands("R20 D1 L20");
  EXPECT_EQ(platform_.ReadPixel(319, 5), 15);
  EXPECT_EQ(platform_.ReadPixel(310, 6), 15);
  EXPECT_EQ(platform_.ReadPixel(0, 6), 0);  // no wrap to the next row
  EXPECT_EQ(platform_.ReadPixel(0, 7), 0);
}

// 4-connected reference fill for pictures without pixels already in the fill colour.
void ReferenceFill(std::vector<std::uint8_t>& p, int x, int y, std::uint8_t fill,
                   std::uint8_t border) {
  std::deque<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    auto [cx, cy] = todo.front();
    todo.pop_front();
    if (cx < 0 || cy < 0 || cx >= Screen::kWidth || cy >= Screen::kHeight) continue;
    std::uint8_t& v = p[static_cast<std::size_t>(cy * Screen::kWidth + cx)];
    if (v == border || v == fill) continue;
    v = fill;
    todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
  }
}

TEST_F(DrawCommandsTest, FillOfAClosedOutlineDoesNotLeak) {
  // A U-shaped outline, so the fill must turn down into both arms and up again.
  platform_.MovePen(100, 100);
  platform_.DrawCommands("C4 R30 U30 L8 D22 L14 U22 L8 D30");
  std::vector<std::uint8_t> expected(platform_.GetScreen().pixels.begin(),
                                     platform_.GetScreen().pixels.end());
  ReferenceFill(expected, 104, 95, 2, 4);
  platform_.DrawCommands("BM104,95 P2,4");
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), platform_.GetScreen().pixels.begin()));
  EXPECT_EQ(platform_.ReadPixel(104, 75), 2);  // up the left arm
  EXPECT_EQ(platform_.ReadPixel(125, 75), 2);  // and the right one
  EXPECT_EQ(platform_.ReadPixel(115, 85), 0);  // not between them
  EXPECT_EQ(platform_.ReadPixel(99, 95), 0);   // nor outside
  EXPECT_EQ(Pen(), std::pair(104, 95));        // P does not move the pen
}

TEST_F(DrawCommandsTest, FillCrossesFillColourSidewaysButNotUpOrDown) {
  for (const bool gap : {false, true}) {
    platform_.SetGraphicsMode();
    platform_.DrawBox(10, 10, 40, 30, 4);
    platform_.DrawLine(11, 20, gap ? 38 : 39, 20, 2);  // a bar already in the fill colour
    platform_.DrawLine(25, 11, 25, 19, 2);             // and a wall of it above the bar
    platform_.MovePen(30, 15);
    platform_.DrawCommands("P2,4");
    EXPECT_EQ(platform_.ReadPixel(15, 15), 2) << gap;  // across the wall, sideways
    EXPECT_EQ(platform_.ReadPixel(15, 11), 2) << gap;
    // The bar does not carry the fill down; a gap in it lets it through.
    EXPECT_EQ(platform_.ReadPixel(20, 25), gap ? 2 : 0) << gap;
    EXPECT_EQ(platform_.ReadPixel(11, 29), gap ? 2 : 0) << gap;
  }
}

TEST_F(DrawCommandsTest, FillStartedOnTheBorderColourDoesNothing) {
  platform_.DrawBox(10, 10, 40, 30, 4);
  const Screen before = platform_.GetScreen();
  platform_.MovePen(10, 20);
  platform_.DrawCommands("P2,4");
  EXPECT_EQ(before.pixels, platform_.GetScreen().pixels);
  platform_.MovePen(-5, 20);  // off the screen too
  platform_.DrawCommands("P2,4");
  EXPECT_EQ(before.pixels, platform_.GetScreen().pixels);
}

TEST_F(DrawCommandsTest, FillOfTheWholeScreenWithoutBorder) {
  platform_.MovePen(0, 0);
  platform_.DrawCommands("P9,15");
  EXPECT_TRUE(std::all_of(platform_.GetScreen().pixels.begin(), platform_.GetScreen().pixels.end(),
                          [](std::uint8_t v) { return v == 9; }));
}

TEST_F(DrawCommandsTest, RefusedCommandsRaiseError5) {
  const char* refused[] = {
      "X",     "Xsub;",  "Q",      "=",        "S0",          "S256", "A4", "A-1",
      "TA361", "TA-361", "T45",    "R40000",   "R-",          "M10",  "M+", "M10,",
      "P2",    "U+ ",    "C99999", "M40000,0", "S255 R32767", "R5 Z",
  };
  for (const char* s : refused) {
    platform_.SetGraphicsMode();
    platform_.MovePen(100, 100);
    EXPECT_EQ(support::ErrorOf([&] { platform_.DrawCommands(s); }), 5) << s;
  }
  // What came before the fault is drawn and the pen kept.
  EXPECT_EQ(platform_.ReadPixel(105, 100), 15);
  EXPECT_EQ(Pen(), std::pair(105, 100));
}

TEST_F(DrawCommandsTest, AcceptedEdgesOfTheRanges) {
  platform_.MovePen(100, 100);
  EXPECT_NO_THROW(
      platform_.DrawCommands("S1 S255 S4 A0 A3 TA-360 TA360 C0 C15 M32767,-32768 BM100,100"));
  EXPECT_NO_THROW(platform_.DrawCommands("L+5 R-5"));  // a signed length runs the other way
  EXPECT_EQ(Pen(), std::pair(90, 100));
}

}  // namespace
}  // namespace kubrant::platform
