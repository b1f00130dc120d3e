#pragma once
// A stored picture: width and height (16-bit little-endian), then per pixel row four plane
// slices (plane 3, 2, 1, 0) of ceil(w/8) bytes each, leftmost pixel in bit 7. The buffer is a
// fixed array of 16-bit words whose capacity is set when it is made.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kubrant::platform {

class ImageBuffer {
 public:
  ImageBuffer() = default;
  explicit ImageBuffer(std::size_t capacityWords) : bytes_(capacityWords * 2, 0) {}

  std::size_t CapacityWords() const { return bytes_.size() / 2; }
  // Words SaveRect needs for a w x h rectangle.
  static std::size_t WordsFor(int width, int height) {
    return 2 + 2 * static_cast<std::size_t>(height) * static_cast<std::size_t>((width + 7) / 8);
  }

  int Width() const { return bytes_.size() >= 4 ? bytes_[0] | (bytes_[1] << 8) : 0; }
  int Height() const { return bytes_.size() >= 4 ? bytes_[2] | (bytes_[3] << 8) : 0; }
  void SetWidth(int w) { PutWord(0, w); }
  void SetHeight(int h) { PutWord(2, h); }

  // The colour number of pixel (x, y) of the picture held, -1 outside it.
  int Pixel(int x, int y) const {
    const int w = Width();
    if (x < 0 || y < 0 || x >= w || y >= Height()) return -1;
    const std::size_t slice = static_cast<std::size_t>((w + 7) / 8);
    const std::size_t row = 4 + static_cast<std::size_t>(y) * 4 * slice;
    int colour = 0;
    for (std::size_t k = 0; k < 4; ++k) {  // slices: plane 3, 2, 1, 0
      const std::size_t at = row + k * slice + static_cast<std::size_t>(x / 8);
      if (at < bytes_.size() && ((bytes_[at] >> (7 - x % 8)) & 1)) colour |= 1 << (3 - k);
    }
    return colour;
  }

  std::span<std::uint8_t> Bytes() { return bytes_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

 private:
  void PutWord(std::size_t at, int v) {
    if (bytes_.size() < at + 2) return;
    bytes_[at] = static_cast<std::uint8_t>(v & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kubrant::platform
