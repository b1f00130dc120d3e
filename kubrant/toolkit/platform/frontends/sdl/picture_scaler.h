#pragma once
// Enlarges the emulated picture to its rectangle in the window (window_layout.h), on the CPU, so
// that every renderer shows the same pixels and a change to a few rows (a blinking cursor)
// costs only those rows.
//
// Columns are repeated a whole number of times. Rows are repeated a whole number of times and
// then sampled down to the 4:3 height; an output row that falls on the seam between two source
// rows is their blend, every other row a plain copy. Pixels are 0xAARRGGBB.

#include <cstdint>
#include <utility>
#include <vector>

#include "kubrant/toolkit/platform/frontends/sdl/window_layout.h"

namespace kubrant::platform::sdl {

class PictureScaler {
 public:
  // Prepares for pictures of sourceWidth x sourceHeight laid out as layout says.
  void Configure(int sourceWidth, int sourceHeight, const PictureLayout& layout);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Rescales source rows [firstRow, endRow) of source (sourceWidth x sourceHeight) into out
  // (Width() x Height(), kept between calls). Returns the output rows [first, end) that changed.
  std::pair<int, int> Scale(const std::vector<std::uint32_t>& source,
                            std::vector<std::uint32_t>& out, int firstRow, int endRow);

 private:
  struct Tap {
    int a = 0, b = 0;
    int weightB = 0;  // 0..256: share of b
  };
  static std::vector<Tap> Taps(int sourceSize, int repeatedSize, int outputSize);

  int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
  std::vector<Tap> columns_, rows_;
  std::vector<std::uint32_t> wide_;  // source rows, already widened to the output width
};

}  // namespace kubrant::platform::sdl
