#pragma once
// A block's picture as the editor draws it, in pixels relative to the block's reference point
// (the projected front-left-bottom corner): columns 0..17 to the right, rows 0..15 upwards
// (screen y = reference y - row). Every shape fits in this box.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/datagen/shapes/geometry.h"

namespace kubrant::datagen::shapes {

enum Ink : std::uint8_t { kEmpty = 0, kFieldX = 1, kFieldY = 2, kFieldZ = 3, kBlack = 4 };

struct Raster {
  static constexpr int kWidth = 18;
  static constexpr int kHeight = 16;
  std::array<std::uint8_t, kWidth * kHeight> ink{};

  // dx 0..17 right, dy -15..0 (screen offsets from the reference point).
  std::uint8_t At(int dx, int dy) const { return ink[static_cast<std::size_t>((-dy) * kWidth + dx)]; }
  std::uint8_t& At(int dx, int dy) { return ink[static_cast<std::size_t>((-dy) * kWidth + dx)]; }
  static bool Holds(int dx, int dy) { return dx >= 0 && dx < kWidth && dy <= 0 && dy > -kHeight; }
  bool operator==(const Raster& o) const { return ink == o.ink; }
};

// Towards the viewer of the editor's view: points along this direction fall on one pixel.
inline constexpr Vec3 kToViewer{5, 6, -12};

// The pixels of a straight line between two pixels, both ends included, exactly as the drawing
// language plots it.
std::vector<std::pair<int, int>> LinePixels(int x0, int y0, int x1, int y1);

// The colour field a surface with this outward normal gets: top-like surfaces Z, front-like Y,
// side-like X, as if lit from the upper left.
Ink FieldForNormal(const Vec3& n);

enum class Edges { kNone, kOutline, kAll };

// Hidden surfaces removed inside the shape, faces in their fields, black (colour 11) edges on
// outlines and, with Edges::kAll, on creases.
Raster RenderSolid(const Solid& solid, Edges edges);

}  // namespace kubrant::datagen::shapes
