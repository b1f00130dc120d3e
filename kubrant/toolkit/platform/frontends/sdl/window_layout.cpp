/*
 * Fits a 4:3 rectangle into the window with integer arithmetic only, leaving the layout at its
 * zero defaults when a size is not positive.
 */
#include "kubrant/toolkit/platform/frontends/sdl/window_layout.h"

#include <algorithm>

namespace kubrant::platform::sdl {

PictureLayout LayoutPicture(int windowWidth, int windowHeight, int sourceWidth, int sourceHeight) {
  PictureLayout layout;
  if (windowWidth <= 0 || windowHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return layout;
  const int unitWidth = sourceWidth;
  const int unitHeight = sourceWidth * 3 / 4;
  // The tighter direction decides: a 1000 x 700 window and a 320 x 200 source give min(3, 2) = 2,
  // so 640 x 480 at (180, 110), with rows repeated 3 times to 600 before smoothing.
  layout.factor = std::min(windowWidth / unitWidth, windowHeight / unitHeight);
  if (layout.factor >= 1) {
    layout.width = layout.factor * unitWidth;
    layout.height = layout.factor * unitHeight;
    layout.repeatedWidth = layout.width;
    // Repeat rows at least as often as the 4:3 height needs, then smooth down to it.
    layout.repeatedHeight = sourceHeight * ((layout.height + sourceHeight - 1) / sourceHeight);
  } else {
    layout.width = std::min(windowWidth, windowHeight * 4 / 3);
    layout.height = layout.width * 3 / 4;
    layout.repeatedWidth = sourceWidth;
    layout.repeatedHeight = sourceHeight;
  }
  layout.x = (windowWidth - layout.width) / 2;
  layout.y = (windowHeight - layout.height) / 2;
  return layout;
}

}  // namespace kubrant::platform::sdl
