#pragma once
// Where the emulated picture goes in the window: the largest whole multiple of its 4:3 size
// (320 x 240 for the 320 x 200 graphics mode, 640 x 480 for the 80 x 25 text mode) that fits,
// centred. Columns are repeated a whole number of times; rows are repeated a whole number of
// times too and then smoothed down to the 4:3 height, so the picture stays crisp and correctly
// proportioned. A window smaller than one 4:3 size gets the largest 4:3 rectangle that fits.

namespace kubrant::platform::sdl {

struct PictureLayout {
  // The picture's rectangle in window pixels.
  int x = 0, y = 0, width = 0, height = 0;
  // The size the picture is enlarged to by repeating pixels, before the smoothing step; equal
  // to width x height when no smoothing is needed.
  int repeatedWidth = 0, repeatedHeight = 0;
  // Whole multiples of the 4:3 size; 0 when the window is smaller than one.
  int factor = 0;
};

PictureLayout LayoutPicture(int windowWidth, int windowHeight, int sourceWidth, int sourceHeight);

}  // namespace kubrant::platform::sdl
