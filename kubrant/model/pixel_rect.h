#pragma once
// A rectangle of screen pixels, edges included, as small as a cell's record of where its image
// lies needs it to be. Empty when right < left or bottom < top.

#include <algorithm>
#include <cstdint>

namespace kubrant::model {

struct PixelRect {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = -1;
  std::int16_t bottom = -1;

  static constexpr PixelRect Of(int left, int top, int right, int bottom) {
    return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
            static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
  }
  constexpr bool Empty() const { return right < left || bottom < top; }
  constexpr int Width() const { return Empty() ? 0 : right - left + 1; }
  constexpr int Height() const { return Empty() ? 0 : bottom - top + 1; }
  constexpr int Area() const { return Width() * Height(); }
  constexpr PixelRect Shifted(int dx, int dy) const {
    if (Empty()) return {};
    return Of(left + dx, top + dy, right + dx, bottom + dy);
  }
  constexpr bool Intersects(const PixelRect& o) const {
    return !Empty() && !o.Empty() && left <= o.right && o.left <= right && top <= o.bottom &&
           o.top <= bottom;
  }
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding both.
constexpr PixelRect Hull(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return PixelRect::Of(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                       std::max(a.bottom, b.bottom));
}

}  // namespace kubrant::model
