#pragma once
// The shape tables read from KUBRANT.DT2: drawing strings, the nine transforms, alternate shapes
// and the 40 shape groups. Read-only once loaded.

#include <array>
#include <cstdint>
#include <string>

#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

inline constexpr int kShapeCount = 332;    // shapes 1..332; entry 0 is the empty cell
inline constexpr int kTransformCount = 9;  // columns 1..9
inline constexpr int kGroupCount = 40;     // groups 1..40
inline constexpr int kGroupMaxSize = 12;   // positions 1..12

inline constexpr bool IsShapeNumber(int v) { return v >= 0 && v <= kShapeCount; }

struct ShapeTables {
  // Entry 0 is empty, so an empty cell draws nothing.
  std::array<std::string, kShapeCount + 1> ShapeDrawing{};
  // [shape][column]; column 0 is unused and row 0 is all 0, so an empty cell stays empty.
  std::array<std::array<std::int16_t, kTransformCount + 1>, kShapeCount + 1> ShapeTransform{};
  std::array<std::int16_t, kShapeCount + 1> AlternateShape{};
  // Index 0 unused.
  std::array<std::int16_t, kGroupCount + 1> GroupIcon{};
  std::array<std::int16_t, kGroupCount + 1> GroupSize{};
  std::array<std::int16_t, kGroupCount + 1> GroupSpare{};  // the third group number, kept unused
  std::array<std::array<std::int16_t, kGroupMaxSize + 1>, kGroupCount + 1> GroupShapes{};
};

// Columns 2, 4 and 6 are columns 1, 3 and 5 applied three times (the opposite quarter turn).
// A value outside 0..332 is taken as shape 0 while deriving, so no row is read out of range.
void DeriveTransforms(ShapeTables& tables);

// The tables from KUBRANT.DT2, open as file n: the group records, then the shape records, read
// with the platform's field reads; the derived columns are made after. A number beyond 16 bits
// or outside the table it indexes raises a PlatformError whose place names the file and record.
void ReadShapeTables(platform::Platform& platform, int n, ShapeTables& tables);

}  // namespace kubrant::model
