/*
 * Turns a solid made of convex parts into a closed triangle mesh, deciding everything exactly once
 * the points are snapped to an integer grid. Exact builds each part's hull as outward planes with
 * one polygon per plane. BoundaryMesh cuts those polygons by the other parts, keeps the pieces
 * with solid on just one side, merges them and makes triangles. Hulls use 64-bit integers, while
 * cutting uses rationals because a cut corner need not lie on the grid. A point lies outside a
 * plane when a*x + b*y + c*z exceeds d.
 */
#include "tools/datagen/meshes/exact_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <utility>

namespace kubrant::datagen::meshes {
namespace {

using Int = std::int64_t;

// Points may lie this many cells from the cell's corner at most, which keeps every product of
// the hull's tests within 64 bits.
constexpr double kFarthest = 8;

GridPoint Sub(const GridPoint& a, const GridPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
GridPoint Cross(const GridPoint& u, const GridPoint& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
Int Dot(const GridPoint& u, const GridPoint& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
bool IsZero(const GridPoint& u) { return u.x == 0 && u.y == 0 && u.z == 0; }

// Positive when p lies on the side the normal of the triangle (a, b, c) points to.
Int Orient(const GridPoint& a, const GridPoint& b, const GridPoint& c, const GridPoint& p) {
  // This is six times the signed volume of the tetrahedron, so 0 means the four points are
  // coplanar. With a at the origin, b = (1,0,0) and c = (0,1,0), the point (0,0,1) gives 1.
  return Dot(Cross(Sub(b, a), Sub(c, a)), Sub(p, a));
}

// Divides out the common factor so that coplanar triangles of different sizes give identical
// planes, which the maps keyed by plane rely on. The gcd is never negative, so the orientation
// survives: (4,-2,0,6) becomes (2,-1,0,3).
GridPlane Reduced(Int a, Int b, Int c, Int d) {
  Int g = std::gcd(std::gcd(a, b), std::gcd(c, d));
  if (g == 0) g = 1;
  return {a / g, b / g, c / g, d / g};
}

// The normal follows the order of the corners by the right-hand rule, so corners that run
// counter-clockwise seen from outside give an outward plane.
GridPlane PlaneThrough(const GridPoint& a, const GridPoint& b, const GridPoint& c) {
  const GridPoint n = Cross(Sub(b, a), Sub(c, a));
  return Reduced(n.x, n.y, n.z, Dot(n, a));
}

// The axis a plane is seen along when its polygons are taken as flat: the largest component of
// its normal. The other two, in cyclic order, keep counter-clockwise as seen from the normal's
// side when that component is positive.
int DominantAxis(Int a, Int b, Int c) {
  const Int x = a < 0 ? -a : a, y = b < 0 ? -b : b, z = c < 0 ? -c : c;
  if (x >= y && x >= z) return 0;
  return y >= z ? 1 : 2;
}

Int Get(const GridPoint& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// The corners of the convex polygon the points of one hull face make, counter-clockwise seen
// from the side the plane's normal points to; points on its edges are left out.
std::vector<GridPoint> FacePolygon(std::vector<GridPoint> pts, const GridPlane& plane) {
  // Neighbouring triangles of a face hand in their shared corners more than once, so duplicates go
  // first.
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  const int k = DominantAxis(plane.a, plane.b, plane.c);
  const int ua = (k + 1) % 3, va = (k + 2) % 3;
  auto u = [&](const GridPoint& p) { return Get(p, ua); };
  auto v = [&](const GridPoint& p) { return Get(p, va); };
  // The chain needs the points ordered by the projected coordinates. Dropping the dominant axis
  // keeps distinct points of the plane distinct, because the normal's component along it is not
  // zero.
  std::sort(pts.begin(), pts.end(), [&](const GridPoint& p, const GridPoint& q) {
    return u(p) != u(q) ? u(p) < u(q) : v(p) < v(q);
  });
  auto turn = [&](const GridPoint& o, const GridPoint& a, const GridPoint& b) {
    return (u(a) - u(o)) * (v(b) - v(o)) - (v(a) - v(o)) * (u(b) - u(o));
  };
  // Monotone chain, strictly convex.
  std::vector<GridPoint> hull(2 * pts.size());
  std::size_t n = 0;
  // The lower chain, left to right. A turn of 0 also pops, which is what drops points in the
  // middle of an edge.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (n >= 2 && turn(hull[n - 2], hull[n - 1], pts[i]) <= 0) --n;
    hull[n++] = pts[i];
  }
  // The upper chain runs back from the last point but one. The bound `lower` stops it from popping
  // corners of the finished lower chain.
  for (std::size_t i = pts.size() - 1, lower = n + 1; i-- > 0;) {
    while (n >= lower && turn(hull[n - 2], hull[n - 1], pts[i]) <= 0) --n;
    hull[n++] = pts[i];
  }
  // The upper chain ends on the starting point again, so that repeated corner is dropped.
  hull.resize(n > 1 ? n - 1 : n);
  const Int along = k == 0 ? plane.a : (k == 1 ? plane.b : plane.c);
  // Looking along a negative component mirrors the projection, so the order has to be turned round
  // to stay counter-clockwise about the normal.
  if (along < 0) std::reverse(hull.begin(), hull.end());
  return hull;
}

// --- rational geometry ---------------------------------------------------------------------

using QPoint = RationalPoint;
using Polygon = std::vector<QPoint>;

QPoint ToQ(const GridPoint& p) { return {mpq_class(p.x), mpq_class(p.y), mpq_class(p.z)}; }

bool Same(const QPoint& a, const QPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Orders points by x, then y, then z with exact comparisons, so two corners count as one map key
// only when they are truly equal and no tolerance is needed.
struct QLess {
  bool operator()(const QPoint& a, const QPoint& b) const {
    if (int c = cmp(a.x, b.x)) return c < 0;
    if (int c = cmp(a.y, b.y)) return c < 0;
    return cmp(a.z, b.z) < 0;
  }
};

// Negative inside, zero on the plane and positive outside for a part's outward planes. The value
// scales with the length of the normal, so it is no distance; callers use its sign or a ratio of
// two values.
mpq_class Eval(const GridPlane& p, const QPoint& q) {
  return mpq_class(p.a) * q.x + mpq_class(p.b) * q.y + mpq_class(p.c) * q.z - mpq_class(p.d);
}

// The component along (a, b, c) of the cross product of (q - p) and (r - q): positive for a left
// turn seen from the normal's side.
mpq_class Turn(const QPoint& p, const QPoint& q, const QPoint& r, const std::array<Int, 3>& n) {
  const mpq_class ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
  const mpq_class vx = r.x - q.x, vy = r.y - q.y, vz = r.z - q.z;
  return mpq_class(n[0]) * (uy * vz - uz * vy) + mpq_class(n[1]) * (uz * vx - ux * vz) +
         mpq_class(n[2]) * (ux * vy - uy * vx);
}

bool Collinear(const QPoint& p, const QPoint& q, const QPoint& r) {
  const mpq_class ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
  const mpq_class vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
  return uy * vz == uz * vy && uz * vx == ux * vz && ux * vy == uy * vx;
}

// Repeated corners and corners on a straight edge taken out.
Polygon Clean(Polygon poly, const std::array<Int, 3>& n) {
  // Taking out one corner can put its neighbours on a straight line, so passes repeat until one
  // changes nothing.
  bool changed = true;
  while (changed && poly.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < poly.size() && poly.size() >= 3; ++i) {
      const QPoint& p = poly[(i + poly.size() - 1) % poly.size()];
      const QPoint& q = poly[i];
      const QPoint& r = poly[(i + 1) % poly.size()];
      if (Same(p, q) || Turn(p, q, r, n) == 0) {
        poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // At i = 0 this wraps round, and the loop's increment brings it back to 0, so the corner
        // that moved into the gap is looked at next.
        --i;
      }
    }
  }
  // Fewer than three corners enclose no area. Callers take an empty polygon to mean that nothing
  // is left.
  if (poly.size() < 3) poly.clear();
  return poly;
}

// The parts of a convex polygon on the inner (<= 0) and outer (>= 0) side of a plane.
void Split(const Polygon& poly, const GridPlane& plane, Polygon* neg, Polygon* pos) {
  std::vector<mpq_class> s(poly.size());
  for (std::size_t i = 0; i < poly.size(); ++i) s[i] = Eval(plane, poly[i]);
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const std::size_t j = (i + 1) % poly.size();
    const int si = sgn(s[i]), sj = sgn(s[j]);
    // A corner on the plane goes to both sides, so either result may be a mere point or edge;
    // callers pass the results through Clean to get rid of those.
    if (si <= 0) neg->push_back(poly[i]);
    if (si >= 0) pos->push_back(poly[i]);
    if ((si < 0 && sj > 0) || (si > 0 && sj < 0)) {
      // The fraction of the way from corner i to corner j at which the plane is met. Values of -1
      // and 3 give -1 / (-1 - 3) = 1/4. Both sides receive the identical rational point, so they
      // still match along the cut.
      const mpq_class t = s[i] / (s[i] - s[j]);
      QPoint at{poly[i].x + (poly[j].x - poly[i].x) * t, poly[i].y + (poly[j].y - poly[i].y) * t,
                poly[i].z + (poly[j].z - poly[i].z) * t};
      neg->push_back(at);
      pos->push_back(std::move(at));
    }
  }
}

enum class Side { Inner, Outer, Across };

// Corners on the plane do not count for either side, so a polygon that only touches the plane is
// not Across. One lying wholly in the plane is Inner, which lets SplitByPart cut a face along the
// outline of a part that has a face in the same plane.
Side SideOf(const Polygon& poly, const GridPlane& plane) {
  bool inner = false, outer = false;
  for (const QPoint& q : poly) {
    const int s = sgn(Eval(plane, q));
    inner = inner || s < 0;
    outer = outer || s > 0;
  }
  if (inner && outer) return Side::Across;
  return outer ? Side::Outer : Side::Inner;
}

// --- parts of the solid -----------------------------------------------------------------

struct PartRef {
  const ExactPart* part = nullptr;
  int component = 0;
  bool cut = false;
};

// Indices into BoundaryMesh's list of parts and into that part's planes; the same plane index also
// selects the face polygon.
struct FaceRef {
  int part = 0;
  int plane = 0;
};

// Makes the first non-zero component of the normal positive, so that faces looking opposite ways
// from one plane share a key: (0,-1,0,-3) becomes (0,1,0,3). Flipping all four numbers leaves the
// set of points unchanged.
GridPlane Unoriented(const GridPlane& p) {
  const bool flip = p.a < 0 || (p.a == 0 && (p.b < 0 || (p.b == 0 && p.c < 0)));
  return flip ? GridPlane{-p.a, -p.b, -p.c, -p.d} : p;
}

std::array<Int, 3> NormalOf(const GridPlane& p) { return {p.a, p.b, p.c}; }

// Boxes that merely touch count as meeting, since a face lying against a neighbouring part must
// still be cut along that part's outline.
bool BoxesMeet(const ExactPart& a, const ExactPart& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
         a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
}

// Whether the point one infinitely small step from c along sign * n lies inside the part.
bool InsideAfterStep(const ExactPart& part, const QPoint& c, const std::array<Int, 3>& n,
                     int sign) {
  for (const GridPlane& p : part.planes) {
    const int s = sgn(Eval(p, c));
    if (s > 0) return false;
    // On the plane itself the direction decides. The step enters only if it goes against the
    // outward normal; a product of 0 means sliding along the plane, which stays on the surface and
    // is not inside.
    if (s == 0 && sign * (p.a * n[0] + p.b * n[1] + p.c * n[2]) >= 0) return false;
  }
  return true;
}

// Each component is the union of its added parts less the union of its cuts, and the solid is the
// union of the components. A cut therefore takes nothing away from another component.
bool SolidAfterStep(const std::vector<ExactComponent>& components, const QPoint& c,
                    const std::array<Int, 3>& n, int sign) {
  for (const ExactComponent& comp : components) {
    bool in = false;
    for (const ExactPart& p : comp.add) in = in || InsideAfterStep(p, c, n, sign);
    if (!in) continue;
    bool cut = false;
    for (const ExactPart& p : comp.cut) cut = cut || InsideAfterStep(p, c, n, sign);
    if (!cut) return true;
  }
  return false;
}

// Cuts a piece into the part of it inside the part and the parts outside, each convex; a piece
// that does not reach into the part stays whole.
void SplitByPart(const Polygon& piece, const ExactPart& part, const std::array<Int, 3>& n,
                 std::vector<Polygon>* out) {
  // A trial clip first finds out whether the piece shares any area with the part. Without it,
  // planes that extend beyond the part would chop up pieces the part never reaches.
  Polygon inside = piece;
  for (const GridPlane& p : part.planes) {
    const Side side = SideOf(inside, p);
    if (side == Side::Inner) continue;
    if (side == Side::Outer) {
      inside.clear();
      break;
    }
    Polygon neg, pos;
    Split(inside, p, &neg, &pos);
    inside = Clean(std::move(neg), n);
    if (inside.empty()) break;
  }
  if (inside.empty()) {
    out->push_back(piece);
    return;
  }
  // Each crossing plane splits off what lies outside it, and the rest goes on to the next plane. A
  // square face with a smaller box passing through its middle ends as four outer pieces and the
  // one inside the box, which together cover the square without overlap.
  Polygon current = piece;
  for (const GridPlane& p : part.planes) {
    if (SideOf(current, p) != Side::Across) continue;
    Polygon neg, pos;
    Split(current, p, &neg, &pos);
    pos = Clean(std::move(pos), n);
    if (!pos.empty()) out->push_back(std::move(pos));
    current = Clean(std::move(neg), n);
    if (current.empty()) return;
  }
  out->push_back(std::move(current));
}

// The mean of the corners lies strictly inside a convex polygon that has area, so it can stand for
// the whole piece in the inside tests and serve as the hub of a fan.
QPoint Centre(const Polygon& poly) {
  QPoint c{0, 0, 0};
  for (const QPoint& q : poly) {
    c.x += q.x;
    c.y += q.y;
    c.z += q.z;
  }
  const mpq_class n(static_cast<long>(poly.size()));
  c.x /= n;
  c.y /= n;
  c.z /= n;
  return c;
}

// A part of the final surface, with solid behind it and empty space on the side of its normal.
struct Piece {
  Polygon poly;                 // counter-clockwise about normal
  std::array<Int, 3> normal{};  // outward
};

// Two convex pieces of one plane that share an edge, as one convex polygon when their union is
// convex.
bool Merge(const Piece& a, const Piece& b, Piece* merged) {
  const std::size_t na = a.poly.size(), nb = b.poly.size();
  for (std::size_t i = 0; i < na; ++i) {
    const QPoint& p = a.poly[i];
    const QPoint& q = a.poly[(i + 1) % na];
    for (std::size_t j = 0; j < nb; ++j) {
      // Both polygons run counter-clockwise about the same normal, so a shared edge appears in
      // opposite directions. Both ends must be equal; edges that overlap only partly do not match.
      if (!Same(b.poly[j], q) || !Same(b.poly[(j + 1) % nb], p)) continue;
      // a from q round to p, then b from p round to q without its ends.
      Polygon u;
      for (std::size_t k = 0; k < na; ++k) u.push_back(a.poly[(i + 1 + k) % na]);
      for (std::size_t k = 2; k < nb; ++k) u.push_back(b.poly[(j + k) % nb]);
      for (std::size_t k = 0; k < u.size(); ++k) {
        // One right turn makes the union concave, and the fans later need convex polygons.
        // Straight corners pass here and Clean removes them: two unit squares side by side give 4
        // + 2 = 6 corners, then 4.
        if (Turn(u[k], u[(k + 1) % u.size()], u[(k + 2) % u.size()], a.normal) < 0) return false;
      }
      merged->normal = a.normal;
      merged->poly = Clean(std::move(u), a.normal);
      return !merged->poly.empty();
    }
  }
  return false;
}

void MergePieces(std::vector<Piece>& pieces) {
  std::map<GridPlane, std::vector<std::size_t>> byPlane;
  std::vector<bool> gone(pieces.size(), false);
  // Only pieces facing the same way can merge; pieces of parallel planes never share an edge.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& n = pieces[i].normal;
    // The offset is set to 0 so that the key holds only the direction; parallel planes share a
    // group at no cost but extra comparisons.
    byPlane[GridPlane{n[0], n[1], n[2], 0}].push_back(i);
  }
  for (auto& [key, list] : byPlane) {
    bool merged = true;
    while (merged) {
      merged = false;
      for (std::size_t x = 0; x < list.size() && !merged; ++x) {
        for (std::size_t y = x + 1; y < list.size() && !merged; ++y) {
          Piece m;
          if (Merge(pieces[list[x]], pieces[list[y]], &m)) {
            // The merged piece takes the first one's slot and the second is only marked, so the
            // indices held in the groups stay valid. The search then starts over, because the
            // larger piece may now fit one that was turned down before.
            pieces[list[x]] = std::move(m);
            gone[list[y]] = true;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(y));
            merged = true;
          }
        }
      }
    }
  }
  std::vector<Piece> kept;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!gone[i]) kept.push_back(std::move(pieces[i]));
  }
  pieces.swap(kept);
}

}  // namespace

// Scales by kGrid and rounds to the nearest grid point, halves away from zero. The test is written
// as a negated <= so that NaN is refused as well.
GridPoint Snap(const shapes::Vec3& p) {
  auto one = [](double v) {
    if (!(std::fabs(v) <= kFarthest)) throw MeshError("a point lies too far from the cell");
    return static_cast<Int>(std::llround(v * static_cast<double>(kGrid)));
  };
  return {one(p.x), one(p.y), one(p.z)};
}

// Builds the hull step by step: it starts from a tetrahedron and, for each point outside, replaces
// the faces that point sees with a cone of new ones. The triangles are then gathered into whole
// faces. Fewer than four distinct points, or points that all lie in one plane, throw MeshError.
ExactPart HullOf(const std::vector<GridPoint>& input) {
  std::vector<GridPoint> pts = input;
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  const std::size_t n = pts.size();
  // A first tetrahedron.
  std::size_t i1 = 1, i2 = 0, i3 = 0;
  if (n < 4) throw MeshError("a part has fewer than four points");
  for (i2 = 2; i2 < n && IsZero(Cross(Sub(pts[i1], pts[0]), Sub(pts[i2], pts[0]))); ++i2) {
  }
  for (i3 = i2 + 1; i3 < n && i2 < n && Orient(pts[0], pts[i1], pts[i2], pts[i3]) == 0; ++i3) {
  }
  if (i2 >= n || i3 >= n) throw MeshError("a part is flat");

  struct Tri {
    int a, b, c;
    bool alive;
  };
  std::vector<Tri> faces;
  // Finds the live face that has a directed edge in its corner order. The neighbour across edge
  // (u, v) is the face stored under (v, u), which works only while all faces are oriented alike.
  std::map<std::pair<int, int>, std::size_t> edgeFace;
  auto addFace = [&](int a, int b, int c) {
    faces.push_back({a, b, c, true});
    const std::size_t f = faces.size() - 1;
    edgeFace[{a, b}] = f;
    edgeFace[{b, c}] = f;
    edgeFace[{c, a}] = f;
  };
  const int t[4] = {0, static_cast<int>(i1), static_cast<int>(i2), static_cast<int>(i3)};
  // Three corners of each face and then the opposite corner, which must not be on the positive
  // side; the swap below turns the normal outward where it is.
  const int triples[4][4] = {{0, 1, 2, 3}, {0, 3, 1, 2}, {1, 3, 2, 0}, {2, 3, 0, 1}};
  for (const auto& tr : triples) {
    int a = t[tr[0]], b = t[tr[1]], c = t[tr[2]];
    if (Orient(pts[static_cast<std::size_t>(a)], pts[static_cast<std::size_t>(b)],
               pts[static_cast<std::size_t>(c)], pts[static_cast<std::size_t>(t[tr[3]])]) > 0) {
      std::swap(b, c);
    }
    addFace(a, b, c);
  }
  for (std::size_t p = 1; p < n; ++p) {
    if (p == i1 || p == i2 || p == i3) continue;
    std::vector<bool> visible(faces.size(), false);
    bool any = false;
    for (std::size_t f = 0; f < faces.size(); ++f) {
      const Tri& tr = faces[f];
      if (!tr.alive) continue;
      if (Orient(pts[static_cast<std::size_t>(tr.a)], pts[static_cast<std::size_t>(tr.b)],
                 pts[static_cast<std::size_t>(tr.c)], pts[p]) > 0) {
        visible[f] = true;
        any = true;
      }
    }
    // A point inside the hull or on its surface sees no face and changes nothing.
    if (!any) continue;
    std::vector<std::pair<int, int>> horizon;
    for (std::size_t f = 0; f < faces.size(); ++f) {
      if (!visible[f]) continue;
      const Tri& tr = faces[f];
      const int vs[3] = {tr.a, tr.b, tr.c};
      for (int k = 0; k < 3; ++k) {
        const int u = vs[k], v = vs[(k + 1) % 3];
        const std::size_t twin = edgeFace.at({v, u});
        // An edge between a seen and an unseen face belongs to the rim. It keeps the direction it
        // had in the seen face, so the new triangle on it faces outward too.
        if (!visible[twin]) horizon.push_back({u, v});
      }
    }
    // The old edges must go before the new faces are added, because a rim edge is registered again
    // under the same key. Dead faces stay in the list so that the stored indices remain right.
    for (std::size_t f = 0; f < faces.size(); ++f) {
      if (!visible[f]) continue;
      Tri& tr = faces[f];
      tr.alive = false;
      edgeFace.erase({tr.a, tr.b});
      edgeFace.erase({tr.b, tr.c});
      edgeFace.erase({tr.c, tr.a});
    }
    for (const auto& [u, v] : horizon) addFace(u, v, static_cast<int>(p));
  }

  // Coplanar triangles fall under one reduced plane and become one polygon; a cube's twelve
  // triangles end as six squares.
  std::map<GridPlane, std::vector<GridPoint>> byPlane;
  for (const Tri& tr : faces) {
    if (!tr.alive) continue;
    const GridPoint& a = pts[static_cast<std::size_t>(tr.a)];
    const GridPoint& b = pts[static_cast<std::size_t>(tr.b)];
    const GridPoint& c = pts[static_cast<std::size_t>(tr.c)];
    auto& list = byPlane[PlaneThrough(a, b, c)];
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
  }
  ExactPart part;
  part.lo = part.hi = pts[0];
  for (const GridPoint& p : pts) {
    part.lo = {std::min(part.lo.x, p.x), std::min(part.lo.y, p.y), std::min(part.lo.z, p.z)};
    part.hi = {std::max(part.hi.x, p.x), std::max(part.hi.y, p.y), std::max(part.hi.z, p.z)};
  }
  // planes and faces grow together, so index k means the same face in both.
  for (auto& [plane, list] : byPlane) {
    part.planes.push_back(plane);
    part.faces.push_back(FacePolygon(std::move(list), plane));
  }
  return part;
}

// Snaps the points of each part and builds its hull, passing on any MeshError. A component without
// added parts is left out, though its cuts are still built and can still throw.
ExactSolid Exact(const shapes::Solid& solid) {
  auto part = [](const shapes::ConvexPart& p) {
    if (p.points.empty()) throw MeshError("a part was not made from points");
    std::vector<GridPoint> pts;
    pts.reserve(p.points.size());
    for (const shapes::Vec3& q : p.points) pts.push_back(Snap(q));
    return HullOf(pts);
  };
  ExactSolid out;
  for (const shapes::Component& c : solid.components) {
    ExactComponent e;
    for (const shapes::ConvexPart& p : c.add) e.add.push_back(part(p));
    for (const shapes::ConvexPart& p : c.cut) e.cut.push_back(part(p));
    if (!e.add.empty()) out.components.push_back(std::move(e));
  }
  return out;
}

ExactMesh BoundaryMesh(const ExactSolid& solid) {
  // These entries point into the solid passed in, which has to stay alive and unchanged during the
  // call.
  std::vector<PartRef> parts;
  for (std::size_t c = 0; c < solid.components.size(); ++c) {
    for (const ExactPart& p : solid.components[c].add)
      parts.push_back({&p, static_cast<int>(c), false});
    for (const ExactPart& p : solid.components[c].cut)
      parts.push_back({&p, static_cast<int>(c), true});
  }
  std::vector<FaceRef> faces;
  std::map<GridPlane, std::vector<std::size_t>> facesOfPlane;  // unoriented plane -> faces
  for (std::size_t p = 0; p < parts.size(); ++p) {
    for (std::size_t k = 0; k < parts[p].part->planes.size(); ++k) {
      // Face numbers are added in rising order, which the early break in the search for covering
      // faces depends on.
      facesOfPlane[Unoriented(parts[p].part->planes[k])].push_back(faces.size());
      faces.push_back({static_cast<int>(p), static_cast<int>(k)});
    }
  }

  std::vector<Piece> pieces;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const ExactPart& own = *parts[static_cast<std::size_t>(faces[f].part)].part;
    const GridPlane& plane = own.planes[static_cast<std::size_t>(faces[f].plane)];
    const std::array<Int, 3> n = NormalOf(plane);
    Polygon poly;
    for (const GridPoint& g : own.faces[static_cast<std::size_t>(faces[f].plane)])
      poly.push_back(ToQ(g));
    // After cutting by every part whose box meets this one, added or cut, no part's boundary runs
    // through the inside of a piece. One test at its centre then holds for all of it.
    std::vector<Polygon> current{poly};
    for (std::size_t q = 0; q < parts.size(); ++q) {
      if (static_cast<int>(q) == faces[f].part || !BoxesMeet(own, *parts[q].part)) continue;
      std::vector<Polygon> next;
      for (const Polygon& piece : current) SplitByPart(piece, *parts[q].part, n, &next);
      current.swap(next);
    }
    const GridPlane key = Unoriented(plane);
    for (Polygon& piece : current) {
      const QPoint c = Centre(piece);
      // A piece that an earlier face of the same plane covers was taken (or left) there.
      bool taken = false;
      for (std::size_t g : facesOfPlane[key]) {
        if (g >= f) break;
        const ExactPart& other = *parts[static_cast<std::size_t>(faces[g].part)].part;
        bool inside = true;
        for (const GridPlane& p : other.planes) {
          // The shared plane is skipped because the centre lies on it, where the strict test would
          // always fail.
          if (Unoriented(p) == key) continue;
          if (sgn(Eval(p, c)) >= 0) {
            inside = false;
            break;
          }
        }
        if (inside) {
          taken = true;
          break;
        }
      }
      if (taken) continue;
      const bool ahead = SolidAfterStep(solid.components, c, n, +1);
      const bool behind = SolidAfterStep(solid.components, c, n, -1);
      // Solid on both sides means a buried contact between parts, and empty on both sides means a
      // face that bounds nothing, such as a cut reaching beyond the body.
      if (ahead == behind) continue;
      Piece out;
      out.poly = std::move(piece);
      out.normal = n;
      // The solid lies on the outer side of this plane, as on the wall of a hole, where the cut's
      // normal points into the material. Order and normal are both turned so that the piece faces
      // the empty side.
      if (ahead) {
        std::reverse(out.poly.begin(), out.poly.end());
        out.normal = {-n[0], -n[1], -n[2]};
      }
      out.poly = Clean(std::move(out.poly), out.normal);
      if (!out.poly.empty()) pieces.push_back(std::move(out));
    }
  }
  MergePieces(pieces);

  // Corners become shared vertices.
  ExactMesh mesh;
  std::map<QPoint, int, QLess> index;
  auto vertex = [&](const QPoint& q) {
    auto [it, fresh] = index.try_emplace(q, static_cast<int>(mesh.vertices.size()));
    if (fresh) mesh.vertices.push_back(q);
    return it->second;
  };
  std::vector<std::vector<int>> polys;
  for (const Piece& p : pieces) {
    std::vector<int> ids;
    for (const QPoint& q : p.poly) ids.push_back(vertex(q));
    polys.push_back(std::move(ids));
  }

  // Every corner that lies inside another polygon's edge goes into that edge.
  std::vector<std::array<double, 3>> approx;
  // Rounded copies only for a quick rejection with a small margin; the exact tests below make the
  // decision.
  for (const QPoint& q : mesh.vertices) approx.push_back({q.x.get_d(), q.y.get_d(), q.z.get_d()});
  for (std::vector<int>& ids : polys) {
    std::vector<int> out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const int a = ids[i], b = ids[(i + 1) % ids.size()];
      out.push_back(a);
      const auto& pa = approx[static_cast<std::size_t>(a)];
      const auto& pb = approx[static_cast<std::size_t>(b)];
      const QPoint& qa = mesh.vertices[static_cast<std::size_t>(a)];
      const QPoint& qb = mesh.vertices[static_cast<std::size_t>(b)];
      const mpq_class dx = qb.x - qa.x, dy = qb.y - qa.y, dz = qb.z - qa.z;
      const mpq_class len = dx * dx + dy * dy + dz * dz;
      std::vector<std::pair<mpq_class, int>> between;
      for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const int id = static_cast<int>(v);
        if (id == a || id == b) continue;
        bool near = true;
        for (int k = 0; k < 3 && near; ++k) {
          const double lo =
              std::min(pa[static_cast<std::size_t>(k)], pb[static_cast<std::size_t>(k)]) - 1e-6;
          const double hi =
              std::max(pa[static_cast<std::size_t>(k)], pb[static_cast<std::size_t>(k)]) + 1e-6;
          near = approx[v][static_cast<std::size_t>(k)] >= lo &&
                 approx[v][static_cast<std::size_t>(k)] <= hi;
        }
        if (!near) continue;
        const QPoint& qv = mesh.vertices[v];
        if (!Collinear(qa, qb, qv)) continue;
        // The projection onto the edge, on the scale of its squared length. On an edge from 0 to 4
        // along x, a vertex at 1 gives t = 4 against len = 16. Strict bounds leave out the ends,
        // and sorting by t puts the vertices in order along the edge.
        const mpq_class t = (qv.x - qa.x) * dx + (qv.y - qa.y) * dy + (qv.z - qa.z) * dz;
        if (t > 0 && t < len) between.push_back({t, id});
      }
      std::sort(between.begin(), between.end(),
                [](const auto& p, const auto& q) { return p.first < q.first; });
      for (const auto& [tt, id] : between) out.push_back(id);
    }
    ids.swap(out);
  }

  // Triangles: a fan from a corner whose two sides hold no further vertices, or from the centre.
  for (std::size_t pi = 0; pi < polys.size(); ++pi) {
    const std::vector<int>& ids = polys[pi];
    const std::array<Int, 3>& n = pieces[pi].normal;
    const std::size_t m = ids.size();
    auto at = [&](std::size_t i) -> const QPoint& {
      return mesh.vertices[static_cast<std::size_t>(ids[i % m])];
    };
    std::vector<bool> corner(m);
    // Vertices inserted into an edge make no turn and are not corners. Adding m - 1 rather than
    // subtracting 1 keeps the unsigned index from wrapping at 0.
    for (std::size_t i = 0; i < m; ++i) corner[i] = Turn(at(i + m - 1), at(i), at(i + 1), n) != 0;
    std::size_t from = m;
    for (std::size_t i = 0; i < m && from == m; ++i) {
      // Both neighbours must be corners too, or the first or last triangle of the fan would have
      // three points on one line and no area.
      if (corner[i] && corner[(i + 1) % m] && corner[(i + m - 1) % m]) from = i;
    }
    if (from < m) {
      for (std::size_t k = 1; k + 1 < m; ++k) {
        mesh.triangles.push_back({{ids[from], ids[(from + k) % m], ids[(from + k + 1) % m]}, n});
      }
    } else {
      Polygon poly;
      for (int id : ids) poly.push_back(mesh.vertices[static_cast<std::size_t>(id)]);
      // Every side may hold inserted vertices, so a new vertex inside the polygon joins to all of
      // them. It lies on no edge and disturbs no neighbour, but costs m triangles instead of m -
      // 2.
      const int c = vertex(Centre(poly));
      for (std::size_t k = 0; k < m; ++k)
        mesh.triangles.push_back({{c, ids[k], ids[(k + 1) % m]}, n});
    }
  }

  // Closed and consistently oriented: every edge is met once in each direction.
  std::map<std::pair<int, int>, int> edges;
  for (const ExactTriangle& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k)
      ++edges[{t.v[static_cast<std::size_t>(k)], t.v[static_cast<std::size_t>((k + 1) % 3)]}];
  }
  // The counts in the two directions only have to agree, so an edge along which two bodies touch,
  // used twice each way, passes as well.
  for (const auto& [e, count] : edges) {
    auto twin = edges.find({e.second, e.first});
    if (twin == edges.end() || twin->second != count) throw MeshError("the boundary is not closed");
  }
  return mesh;
}

}  // namespace kubrant::datagen::meshes
