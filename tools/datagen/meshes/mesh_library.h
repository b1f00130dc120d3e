#pragma once
// The meshes of all 332 shapes: each solid of the source meshed once, exactly, then turned and
// mirrored into each of its orientations; the colour field and cell face of every triangle, the
// regions of the cell faces and the black lines; and the C++ source the program is built with.

#include <array>
#include <string>
#include <vector>

#include "tools/datagen/meshes/exact_mesh.h"
#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::meshes {

inline constexpr int kCellFaces = 6;  // x = 0, x = 1, y = 0, y = 1, z = 0, z = 1
inline constexpr int kNoCellFace = 6;

struct ShapeTriangle {
  std::array<int, 3> v{};
  std::array<std::int64_t, 3> normal{};  // outward, integers
  int field = 0;                         // 0 X, 1 Y, 2 Z
  int face = kNoCellFace;
};

struct ShapeEdge {
  int a = 0, b = 0;
  int left = 0, right = 0;  // the triangles on either side
};

struct ShapeMeshData {
  std::vector<RationalPoint> vertices;  // grid steps
  std::vector<ShapeTriangle> triangles;
  std::vector<ShapeEdge> edges;
  std::array<int, kCellFaces> regions{};
  int fullFaces = 0;  // bit f set where the shape covers all of cell face f
};

// Index 0 is empty; 1..332 the shapes.
std::vector<ShapeMeshData> BuildShapeMeshes(const shapes::Library& library);

// The generated source file: the tables behind kubrant/exchange/shape_meshes.h.
std::string MeshSource(const std::vector<ShapeMeshData>& meshes);

}  // namespace kubrant::datagen::meshes
