#pragma once
// Pictures made by hand for tests and benchmarks, so that each one is told apart by its colour,
// and the colours read back from a picture's bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "kubrant/toolkit/platform/image_buffer.h"

namespace kubrant::support {

// A w x h picture of one colour, written straight into the buffer; the bits past the width in a
// row's last byte stay clear. False, with the buffer untouched, when the picture does not fit.
inline bool SolidPicture(platform::ImageBuffer& buffer, int w, int h, int colour) {
  auto bytes = buffer.Bytes();
  const int slice = (w + 7) / 8;
  if (4u + static_cast<std::size_t>(h) * 4u * static_cast<std::size_t>(slice) > bytes.size()) {
    return false;
  }
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  buffer.SetWidth(w);
  buffer.SetHeight(h);
  std::size_t at = 4;
  for (int y = 0; y < h; ++y) {
    for (int plane = 3; plane >= 0; --plane) {
      for (int i = 0; i < slice; ++i, ++at) {
        int byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if (8 * i + bit < w && (colour >> plane & 1)) byte |= 0x80 >> bit;
        }
        bytes[at] = static_cast<std::uint8_t>(byte);
      }
    }
  }
  return true;
}

// Colour number of pixel (x, y) of the picture in `buffer`; -1 outside the picture.
inline int PixelOf(const platform::ImageBuffer& buffer, int x, int y) { return buffer.Pixel(x, y); }

}  // namespace kubrant::support
