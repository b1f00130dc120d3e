#pragma once
// Solids in the unit cell: x left to right, y upwards, z front to back, the cell being
// [0,1]^3. A solid is a union of components; each component is a union of convex parts minus a
// union of convex parts (its cut-outs). Convex parts are kept as half-spaces, which makes
// point tests and ray intervals exact and cheap, and their faces as polygons for the edges.

#include <array>
#include <cmath>
#include <vector>

namespace kubrant::datagen::shapes {

struct Vec3 {
  double x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 Cross(const Vec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double Length() const { return std::sqrt(Dot(*this)); }
  Vec3 Normalized() const {
    double l = Length();
    return l > 0 ? *this * (1.0 / l) : *this;
  }
};

// n . p <= d inside.
struct Plane {
  Vec3 n;
  double d = 0;
};

struct Face {
  Plane plane;
  std::vector<Vec3> polygon;  // convex, counter-clockwise seen from outside
};

struct ConvexPart {
  std::vector<Plane> planes;
  std::vector<Face> faces;    // derived from the planes
  std::vector<Vec3> points;  // the points it is the hull of, where it was made from points
};

// The convex hull of a point set (at least four points not in one plane).
ConvexPart HullOf(const std::vector<Vec3>& points);
// Rebuilds the face polygons from the planes (after a transform).
void BuildFaces(ConvexPart& part);

struct Component {
  std::vector<ConvexPart> add;
  std::vector<ConvexPart> cut;
};

struct Solid {
  std::vector<Component> components;
};

// One of the 48 symmetries of the cube as a signed permutation acting on coordinates taken
// from the cell's centre: out[i] = sign[i] * in[axis[i]].
struct Orientation {
  std::array<int, 3> axis{0, 1, 2};
  std::array<int, 3> sign{1, 1, 1};

  Vec3 ApplyCentred(const Vec3& c) const;
  Vec3 Apply(const Vec3& p) const;  // about the cell's centre
  Orientation Then(const Orientation& next) const;  // this first, then next
  Orientation Inverse() const;
  bool operator==(const Orientation& o) const { return axis == o.axis && sign == o.sign; }
  static std::vector<Orientation> All();  // all 48, identity first
};

Solid Transformed(const Solid& solid, const Orientation& o);

// Strictly inside (points on the surface count as outside).
bool Inside(const Solid& solid, const Vec3& p);

// The first point where the ray origin + t * dir (t > tMin) enters the solid: the parameter
// and the outward normal of the surface there. False when it never does.
bool FirstEntry(const Solid& solid, const Vec3& origin, const Vec3& dir, double tMin,
                double* t, Vec3* normal);

// Whether the ray origin + t * dir passes through the solid's inside for some t > tMin.
bool Blocked(const Solid& solid, const Vec3& origin, const Vec3& dir, double tMin);

// How much of the parameter t the line origin + t * dir spends inside the solid (with
// |dir| = 1, the length of the line inside it).
double InsideLength(const Solid& solid, const Vec3& origin, const Vec3& dir);

}  // namespace kubrant::datagen::shapes
