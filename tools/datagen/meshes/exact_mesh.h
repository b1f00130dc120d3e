#pragma once
// Exact boundary meshes of the shape solids.
//
// A solid is a union of components, each a union of convex parts less a union of convex cut-outs
// (tools/datagen/shapes/geometry.h). Its points are snapped to a grid of kGrid steps per cell
// (thirds, fifths and the binary fractions the source uses land on it exactly), each part becomes
// the exact convex hull of its snapped points, and from then on every test is exact: integers
// for the hulls, rationals for the points where faces are cut.
//
// The boundary is found face by face. Each face polygon of each part is cut by every other part
// it meets into pieces that lie wholly inside or wholly outside that part; a piece belongs to the
// boundary when the solid is on one side of it and not on the other (asked at the piece's centre,
// an infinitely small step to either side), and faces the side that is empty. Where several parts
// have faces in one plane, a piece that an earlier face of that plane covers is left to that
// face, so no piece comes twice. Pieces are then merged where two of them make a convex polygon,
// every corner that lies on another polygon's edge is put into that edge (so neighbouring
// polygons share their edges exactly), and the polygons are cut into triangles.

#include <gmpxx.h>

#include <array>
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tools/datagen/shapes/geometry.h"

namespace kubrant::datagen::meshes {

// Grid steps per cell: 2^10 x 3 x 5.
inline constexpr std::int64_t kGrid = 15360;

struct MeshError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct GridPoint {
  std::int64_t x = 0, y = 0, z = 0;
  auto operator<=>(const GridPoint&) const = default;
};

// a x + b y + c z <= d inside; (a, b, c) points out. Reduced: the four have no common factor.
struct GridPlane {
  std::int64_t a = 0, b = 0, c = 0, d = 0;
  auto operator<=>(const GridPlane&) const = default;
};

struct ExactPart {
  std::vector<GridPlane> planes;
  // faces[i] lies in planes[i]: its corners counter-clockwise seen from outside.
  std::vector<std::vector<GridPoint>> faces;
  GridPoint lo, hi;  // bounding box
};

struct ExactComponent {
  std::vector<ExactPart> add;
  std::vector<ExactPart> cut;
};

struct ExactSolid {
  std::vector<ExactComponent> components;
};

struct RationalPoint {
  mpq_class x, y, z;
};

struct ExactTriangle {
  std::array<int, 3> v{};  // counter-clockwise seen from outside
  // The outward normal of the face it lies in (integers).
  std::array<std::int64_t, 3> normal{};
};

struct ExactMesh {
  std::vector<RationalPoint> vertices;  // in grid steps
  std::vector<ExactTriangle> triangles;
};

GridPoint Snap(const shapes::Vec3& p);

// The exact convex hull of the points. Throws MeshError when they lie in one plane.
ExactPart HullOf(const std::vector<GridPoint>& points);

// The solid with every part rebuilt from its snapped points.
ExactSolid Exact(const shapes::Solid& solid);

// The closed, outward-facing boundary of the solid. Throws MeshError when the result is not
// closed (which would be a fault of this code, not of the source).
ExactMesh BoundaryMesh(const ExactSolid& solid);

}  // namespace kubrant::datagen::meshes
