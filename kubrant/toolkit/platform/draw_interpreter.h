#pragma once
// The drawing-command language of DrawCommands, and the raster primitives the display
// operations share with it.
//
// Commands are a letter (either case) and an optional number, default 1. Blanks, ";" and ","
// between commands are skipped; blanks may also stand between a letter and its number and around
// the comma of M and P.
//
//   U n, D n, L n, R n   a line n units up, down, left, right; the pen moves to its end
//   E n, F n, G n, H n   diagonals up-right, down-right, down-left, up-left (n in x and in y)
//   M x,y                a line to the absolute pixel (x, y), neither scaled nor turned;
//                        when x carries a sign ("M+0,5", "M-3,-2") x and y are a relative move
//                        in units, scaled and turned like U..H ("M50,+5" is absolute)
//   B  N                 prefixes of the next movement: move without drawing / draw and leave
//                        the pen where it was; they last to the next movement or the string's end
//   C n                  drawing colour n AND 15
//   P f,b                4-connected flood fill from the pen in colour f AND 15 up to the border
//                        colour b AND 15 (both numbers default to 1, the comma is required)
//   S n                  scale 1..255, 4 = one pixel per unit
//   A n                  turn by n quarter turns (0..3), counter-clockwise
//   TA n                 turn by n degrees (-360..360), counter-clockwise
//   X                    substrings are refused (error 5)
//
// The finer rules, which the shape strings are written to:
// - Every number lies in -32768..32767; a number out of its range, a sign without digits, a
//   letter not in the table, M without both numbers or P without its comma raise error 5.
//   So does a move that would take the pen outside -32768..32767.
// - A move of n units goes trunc(n * scale / 4) pixels in each direction, cut toward zero; no
//   fraction is carried to the next move. A zero-length move still plots its start pixel.
// - A line plots both end points and the same pixels whichever way it is drawn. On a line at
//   most 45 degrees steep an exact half goes to the smaller y: M+4,+2 from (20,40) plots (20,40)
//   (21,40) (22,41) (23,41) (24,42). On a steeper line it goes to the column of the upper end
//   (the end with the smaller y): M-1,+2 from (10,10) plots (10,11), M+1,-2 plots (11,9).
//   Pixels off the screen, or outside the screen's clip, are not written, and those inside are
//   the same as without the clip; the pen may leave the screen.
// - A n turns counter-clockwise and corrects for the mode's pixels, which are 5/6 as wide as they
//   are high: after a quarter turn a result pointing horizontally is taken x 6/5, cut toward
//   zero, and one pointing vertically x 5/6, rounded down before the turn's sign is applied
//   (A1 R10 moves up 8, A1 U10 moves left 12, A1 R2 up 1 but A1 L1 down 1, A3 R2 down 1 and
//   A3 L1 up 1; A2 R10 moves left 10, a half turn needs no correction).
// - TA n for an angle that is not a multiple of 90 takes y x 6/5, turns by n degrees, takes y
//   back x 5/6 and rounds dx and dy to the nearest pixel (TA45 R10 moves (+7, -6), TA30 R10
//   (+9, -4)); TA 0, 90, 180, 270 (and their equivalents) act as A 0..3.
// - A and TA set one angle; the last one set wins.
// - P crosses pixels already in the fill colour sideways, but they do not carry the fill up or
//   down (the classic scan-line fill); a fill started on a border-colour pixel does nothing; the
//   pen does not move. The screen's clip bounds a fill as the screen's edges do.
// - Pen, colour (15 after SetGraphicsMode), scale (4) and angle (0) are kept between strings; the
//   B and N prefixes are not.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::platform {

// A line including both end points (the rules above), clipped to the screen's clip.
void PlotLine(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t colour);

// The pixels PlotLine gives the same line, unclipped, in the order of its longer axis.
std::vector<std::pair<int, int>> LinePixels(int x1, int y1, int x2, int y2);

class DrawInterpreter {
 public:
  DrawInterpreter() = default;

  // The state SetGraphicsMode gives: colour 15, scale 4, angle 0.
  void Reset();
  // Runs one command string on the graphics pixels, starting at and updating the pen. Raises
  // error 5 (after drawing what came before the fault) on a faulty command.
  void Run(std::string_view commands, Screen& screen, int& penX, int& penY);

  int Colour() const { return colour_; }
  int Scale() const { return scale_; }
  int AngleDegrees() const { return angleDegrees_; }

 private:
  struct Seed {
    std::int16_t x = 0;
    std::int16_t y = 0;
  };

  void SetAngle(int degrees);
  // Turns a scaled move (pixels) by the current angle.
  void Turn(std::int64_t& dx, std::int64_t& dy) const;
  void Fill(Screen& screen, int x, int y, std::uint8_t fill, std::uint8_t border);

  std::uint8_t colour_ = 15;
  int scale_ = 4;
  int angleDegrees_ = 0;  // 0..359
  int quarterTurns_ = 0;  // angleDegrees_ / 90 when it is a multiple of 90, else -1
  double cos_ = 1.0;
  double sin_ = 0.0;
  std::vector<Seed> seeds_;  // kept between fills so a fill does not allocate
};

}  // namespace kubrant::platform
