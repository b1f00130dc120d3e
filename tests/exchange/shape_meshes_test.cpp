// The meshes compiled into the program, checked against the solids of the shape source they
// were made from and against the pictures the shape strings draw.

#include "kubrant/exchange/shape_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "tests/datagen/shapes_fixture.h"
#include "tools/datagen/shapes/raster.h"

namespace kubrant::exchange {
namespace {

using datagen::shapes::Inside;
using datagen::shapes::Vec3;
using datagen::shapes::testing::Shapes;

Vec3 At(const ShapeMesh& m, std::uint16_t i) {
  const MeshVertex& v = m.vertices[i];
  return {v.x, v.y, v.z};
}

struct Tri {
  Vec3 a, b, c;
  Vec3 Normal() const { return (b - a).Cross(c - a); }
  Vec3 Centre() const { return (a + b + c) * (1.0 / 3); }
};

Tri TriOf(const ShapeMesh& m, const MeshTriangle& t) {
  return {At(m, t.a), At(m, t.b), At(m, t.c)};
}

double Volume(const ShapeMesh& m) {
  double v = 0;
  for (const MeshTriangle& t : m.triangles) {
    const Tri tr = TriOf(m, t);
    v += tr.a.Dot(tr.b.Cross(tr.c)) / 6;
  }
  return v;
}

// The solid's volume measured along parallel lines through it. They run askew to every face,
// so the length inside changes smoothly from line to line and a grid of them measures well.
double SolidVolume(const datagen::shapes::Solid& solid) {
  constexpr int kRays = 128;
  constexpr double kFrom = -0.3, kSpan = 1.6;
  const Vec3 dir{0.1234, 0.0567, 1};  // z advances 1 per unit of the line's parameter
  double v = 0;
  for (int i = 0; i < kRays; ++i) {
    for (int j = 0; j < kRays; ++j) {
      const Vec3 origin{kFrom + kSpan * (i + 0.5) / kRays, kFrom + kSpan * (j + 0.5) / kRays, 0};
      v += datagen::shapes::InsideLength(solid, origin - dir * 1.5, dir);
    }
  }
  return v * kSpan * kSpan / (kRays * kRays);
}

const char* const kFieldName = "XYZ";

TEST(ShapeMeshes, EveryShapeHasAClosedOutwardMeshInsideTheCell) {
  for (int s = 1; s <= kMeshShapes; ++s) {
    const ShapeMesh m = ShapeMeshOf(s);
    SCOPED_TRACE("shape " + std::to_string(s));
    ASSERT_GE(m.triangles.size(), 4u);
    // Closed and consistently oriented: each edge once in each direction.
    std::map<std::pair<int, int>, int> edges;
    std::set<std::array<int, 3>> seen;
    for (const MeshTriangle& t : m.triangles) {
      ++edges[{t.a, t.b}];
      ++edges[{t.b, t.c}];
      ++edges[{t.c, t.a}];
      std::array<int, 3> key{t.a, t.b, t.c};
      std::sort(key.begin(), key.end());
      EXPECT_TRUE(seen.insert(key).second) << "a triangle twice";
      EXPECT_GT(TriOf(m, t).Normal().Length(), 1e-12) << "a triangle without area";
    }
    for (const auto& [e, n] : edges) {
      auto twin = edges.find({e.second, e.first});
      ASSERT_TRUE(twin != edges.end() && twin->second == n)
          << "edge " << e.first << "-" << e.second << " is open";
    }
    for (const MeshVertex& v : m.vertices) {
      for (float c : {v.x, v.y, v.z}) {
        EXPECT_GE(c, 0.0f);
        EXPECT_LE(c, 1.0f);
      }
    }
    EXPECT_GT(Volume(m), 0) << "the mesh faces inwards";
  }
}

// Solid behind each triangle, nothing in front: so no face is inside the solid or doubled.
void ExpectOnTheSurfaceFacingOut(int s) {
  const ShapeMesh m = ShapeMeshOf(s);
  const auto& solid = Shapes().shapes[static_cast<std::size_t>(s)].solid;
  for (std::size_t i = 0; i < m.triangles.size(); ++i) {
    const Tri t = TriOf(m, m.triangles[i]);
    const Vec3 n = t.Normal().Normalized();
    const Vec3 c = t.Centre();
    EXPECT_TRUE(Inside(solid, c - n * 1e-3)) << "triangle " << i;
    EXPECT_FALSE(Inside(solid, c + n * 1e-3)) << "triangle " << i;
  }
}

TEST(ShapeMeshes, TrianglesCarryTheFieldAndCellFaceOfTheirNormal) {
  for (int s = 1; s <= kMeshShapes; ++s) {
    const ShapeMesh m = ShapeMeshOf(s);
    std::array<bool, kCellFaces> touched{};
    for (const MeshTriangle& t : m.triangles) {
      const Tri tr = TriOf(m, t);
      const Vec3 n = tr.Normal().Normalized();
      const auto ink = datagen::shapes::FieldForNormal(n);
      EXPECT_EQ(static_cast<int>(t.field), ink - datagen::shapes::kFieldX) << "shape " << s;
      if (t.face == CellFace::None) continue;
      touched[static_cast<std::size_t>(t.face)] = true;
      // On the face, facing out of the cell.
      const int axis = static_cast<int>(t.face) / 2;
      const float wall = static_cast<int>(t.face) % 2 == 1 ? 1.0f : 0.0f;
      for (const MeshVertex* v : {&m.vertices[t.a], &m.vertices[t.b], &m.vertices[t.c]}) {
        EXPECT_EQ(axis == 0 ? v->x : axis == 1 ? v->y : v->z, wall) << "shape " << s;
      }
      const double along = axis == 0 ? n.x : axis == 1 ? n.y : n.z;
      EXPECT_NEAR(along, wall == 1.0f ? 1 : -1, 1e-9) << "shape " << s;
    }
    for (int f = 0; f < kCellFaces; ++f) {
      EXPECT_EQ(m.regions[static_cast<std::size_t>(f)] != 0, touched[static_cast<std::size_t>(f)])
          << "shape " << s << " face " << f;
    }
  }
}

// The editor's view: a step in x moves 12 pixels right, in y 10 up, in z 5 right and 5 up.
struct Point2 {
  double x, y;  // y downwards
};
Point2 Project(const Vec3& p) { return {12 * p.x + 5 * p.z, -(10 * p.y + 5 * p.z)}; }

// Distance from q to the projected triangle (0 inside).
double DistanceTo(const std::array<Point2, 3>& t, const Point2& q) {
  auto cross = [](const Point2& o, const Point2& a, const Point2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  const double area = cross(t[0], t[1], t[2]);
  if (area == 0) return 1e9;
  bool inside = true;
  for (int k = 0; k < 3; ++k) inside = inside && cross(t[k], t[(k + 1) % 3], q) * area >= 0;
  if (inside) return 0;
  double best = 1e9;
  for (int k = 0; k < 3; ++k) {
    const Point2& a = t[k];
    const Point2& b = t[(k + 1) % 3];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double u =
        std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(a.x + u * dx - q.x, a.y + u * dy - q.y));
  }
  return best;
}

// Seen in the editor's view, the mesh covers the pixels the shape's string draws, each in the
// field of the nearest face there.
void ExpectTheShapesPixels(int s) {
  using datagen::shapes::Raster;
  {
    const ShapeMesh m = ShapeMeshOf(s);
    const Raster& raster = Shapes().shapes[static_cast<std::size_t>(s)].raster;
    std::vector<std::array<Point2, 3>> projected;
    std::vector<int> fields;
    for (const MeshTriangle& t : m.triangles) {
      projected.push_back({Project(At(m, t.a)), Project(At(m, t.b)), Project(At(m, t.c))});
      fields.push_back(static_cast<int>(t.field));
    }
    int mismatched = 0;
    std::ostringstream where;
    for (int dy = 0; dy > -Raster::kHeight; --dy) {
      for (int dx = 0; dx < Raster::kWidth; ++dx) {
        const int ink = raster.At(dx, dy);
        if (ink == datagen::shapes::kEmpty) continue;
        const Point2 q{dx + 0.0007, dy - 0.0003};
        double nearest = 1e9;
        // The nearest face seen at the pixel: the one whose surface point there is closest to
        // the viewer.
        double front = -1e9;
        int field = -1;
        for (std::size_t i = 0; i < projected.size(); ++i) {
          const std::array<Point2, 3>& t = projected[i];
          const double d = DistanceTo(t, q);
          nearest = std::min(nearest, d);
          if (d > 0) continue;
          const MeshTriangle& mt = m.triangles[i];
          const Vec3 a = At(m, mt.a), b = At(m, mt.b), c = At(m, mt.c);
          // The point of the triangle's plane that projects onto q, by its barycentric weights.
          auto cr = [](const Point2& o, const Point2& u, const Point2& v) {
            return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
          };
          const double area = cr(t[0], t[1], t[2]);
          const double w0 = cr(q, t[1], t[2]) / area, w1 = cr(q, t[2], t[0]) / area;
          const Vec3 p = a * w0 + b * w1 + c * (1 - w0 - w1);
          const double depth = 5 * p.x + 6 * p.y - 12 * p.z;
          if (depth > front) {
            front = depth;
            field = fields[i];
          }
        }
        if (ink == datagen::shapes::kBlack) {
          // A black line is drawn between the rounded ends of an edge.
          EXPECT_LE(nearest, 1.5) << "shape " << s << " pixel " << dx << "," << dy;
          continue;
        }
        EXPECT_LE(nearest, 0.01) << "shape " << s << " pixel " << dx << "," << dy;
        // Pixels just off the outline, which a shape without black lines still covers, belong
        // to no face.
        if (field >= 0 && field != ink - datagen::shapes::kFieldX) {
          ++mismatched;
          where << " " << dx << "," << dy << ":" << kFieldName[ink - 1] << "/"
                << (field >= 0 ? kFieldName[field] : '-');
        }
      }
    }
    // Pixels on the seam of two faces may take either field.
    EXPECT_LE(mismatched, 2) << "shape " << s << " pixels of another field:" << where.str();
  }
}

TEST(ShapeMeshes, EveryMeshIsItsSolidAndCoversThePixelsItsShapeDraws) {
  // A solid's volume does not change when it is turned, so each is measured once.
  const auto& lib = Shapes();
  std::vector<double> volumes;
  for (const auto& family : lib.families) volumes.push_back(SolidVolume(family.solid));
  for (int s = 1; s <= kMeshShapes; ++s) {
    SCOPED_TRACE("shape " + std::to_string(s));
    ExpectOnTheSurfaceFacingOut(s);
    EXPECT_NEAR(Volume(ShapeMeshOf(s)),
                volumes[static_cast<std::size_t>(lib.shapes[static_cast<std::size_t>(s)].family)],
                2e-3);
    ExpectTheShapesPixels(s);
  }
}

}  // namespace
}  // namespace kubrant::exchange
