#include "tools/datagen/shapes/raster.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kubrant/toolkit/platform/draw_interpreter.h"

namespace kubrant::datagen::shapes {
namespace {

// Light from the upper left and a little from the front.
const Vec3 kLight{-0.4, 0.8, -0.45};

struct Projected {
  double x, y;  // screen offsets, y downwards
};
Projected Project(const Vec3& p) { return {12 * p.x + 5 * p.z, -(10 * p.y + 5 * p.z)}; }
// Halves go up; vertices come out of plane clipping a hair off their true place.
int RoundPixel(double v) { return static_cast<int>(std::floor(v + 0.5 + 1e-6)); }

bool IsFeature(const Solid& solid, const Vec3& q, const Vec3& dir, bool creases) {
  Vec3 d = dir.Normalized();
  Vec3 a = std::fabs(d.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  Vec3 e1 = d.Cross(a).Normalized();
  Vec3 e2 = d.Cross(e1);
  constexpr double kR = 0.003;
  constexpr int kSteps = 24;
  constexpr double kPi = std::numbers::pi;
  auto at = [&](double th) { return Inside(solid, q + (e1 * std::cos(th) + e2 * std::sin(th)) * kR); };
  bool occ[kSteps];
  int count = 0;
  for (int k = 0; k < kSteps; ++k) {
    occ[k] = at((k + 0.5) * 2 * kPi / kSteps);
    count += occ[k];
  }
  if (count == 0 || count == kSteps) return false;
  int transitions = 0;
  for (int k = 0; k < kSteps; ++k) transitions += occ[k] != occ[(k + 1) % kSteps];
  if (transitions > 2) return creases;
  // One occupied arc: measure it exactly.
  auto refine = [&](int k) {  // boundary between sample k and k + 1
    double lo = (k + 0.5) * 2 * kPi / kSteps, hi = lo + 2 * kPi / kSteps;
    bool loIn = occ[k];
    for (int i = 0; i < 14; ++i) {
      double mid = (lo + hi) / 2;
      if (at(mid) == loIn) lo = mid; else hi = mid;
    }
    return (lo + hi) / 2;
  };
  double start = 0, end = 0;
  for (int k = 0; k < kSteps; ++k) {
    if (!occ[k] && occ[(k + 1) % kSteps]) start = refine(k);
    if (occ[k] && !occ[(k + 1) % kSteps]) end = refine(k);
  }
  double span = end - start;
  while (span < 0) span += 2 * kPi;
  if (creases && std::fabs(span - kPi) > 25.0 * kPi / 180.0) return true;
  // A smooth surface still has an outline where it turns away from the viewer.
  Vec3 v = kToViewer - d * kToViewer.Dot(d);
  if (v.Length() < 1e-9) return false;
  v = v.Normalized();
  return !Inside(solid, q + v * kR) && !Inside(solid, q - v * kR);
}

// Limits the line p + t dir to the inside of a convex face polygon (in its plane).
bool ClipToFace(const Face& f, const Vec3& p, const Vec3& dir, double* t0, double* t1) {
  Vec3 centre{};
  for (const Vec3& v : f.polygon) centre = centre + v;
  centre = centre * (1.0 / static_cast<double>(f.polygon.size()));
  for (std::size_t k = 0; k < f.polygon.size(); ++k) {
    const Vec3& a = f.polygon[k];
    const Vec3& b = f.polygon[(k + 1) % f.polygon.size()];
    Vec3 m = f.plane.n.Cross(b - a);
    if (m.Dot(centre - a) < 0) m = m * -1.0;
    double md = m.Dot(dir), mp = m.Dot(p - a);
    if (std::fabs(md) < 1e-12) {
      if (mp < -1e-12) return false;
      continue;
    }
    double t = -mp / md;
    if (md > 0) *t0 = std::fmax(*t0, t); else *t1 = std::fmin(*t1, t);
  }
  return *t1 - *t0 > 1e-9;
}

bool FaceCrossing(const Face& f, const Face& g, Vec3* a, Vec3* b) {
  Vec3 dir = f.plane.n.Cross(g.plane.n);
  if (dir.Length() < 1e-9) return false;
  // A point on both planes.
  Vec3 n1 = f.plane.n, n2 = g.plane.n;
  double d1 = f.plane.d, d2 = g.plane.d;
  Vec3 p = (n2.Cross(dir) * d1 + dir.Cross(n1) * d2) * (1.0 / dir.Dot(dir));
  double t0 = -1e9, t1 = 1e9;
  if (!ClipToFace(f, p, dir, &t0, &t1) || !ClipToFace(g, p, dir, &t0, &t1)) return false;
  *a = p + dir * t0;
  *b = p + dir * t1;
  return true;
}

bool IsVisible(const Solid& solid, const Vec3& q) {
  return !Blocked(solid, q, kToViewer.Normalized(), 1e-6);
}

}  // namespace

std::vector<std::pair<int, int>> LinePixels(int x0, int y0, int x1, int y1) {
  return platform::LinePixels(x0, y0, x1, y1);
}

Ink FieldForNormal(const Vec3& n) {
  Vec3 u = n.Normalized();
  // Whatever faces upwards at 30 degrees or more (tops, roofs, ramps) takes the top's field;
  // the upright rest is split between front and side by the light.
  if (u.y >= 0.5) return kFieldZ;
  return u.Dot(kLight) >= 0.025 ? kFieldY : kFieldX;
}

Raster RenderSolid(const Solid& solid, Edges edges) {
  Raster r;
  // Faces: one ray per pixel. A pixel the ray only grazes counts as covered when a ray a
  // hair beside it hits, so that an edgeless shape covers its outline too.
  const Vec3 away = kToViewer * -1.0;
  // The first ray sits a hair off the pixel's centre, so that a pixel on the seam of two
  // parts in one plane takes that plane's field, not that of a hidden face meeting the seam.
  const double nudge[5][2] = {{0.7e-3, 0.3e-3}, {1e-3, 1e-3}, {-1e-3, 1e-3}, {1e-3, -1e-3}, {-1e-3, -1e-3}};
  for (int dy = 0; dy > -Raster::kHeight; --dy) {
    for (int dx = 0; dx < Raster::kWidth; ++dx) {
      for (const auto& nd : nudge) {
        Vec3 onFront{(dx + nd[0]) / 12.0, (-dy + nd[1]) / 10.0, 0};
        Vec3 origin = onFront - away * 0.5;
        double t;
        Vec3 n;
        if (FirstEntry(solid, origin, away, 0, &t, &n)) {
          r.At(dx, dy) = FieldForNormal(n);
          break;
        }
      }
    }
  }
  if (edges == Edges::kNone) return r;

  // Edges: every polygon edge of every part, drawn as the language draws a line between the
  // rounded projections of its ends, where it is a crease or an outline and can be seen.
  Raster lines;
  auto drawEdge = [&](const Vec3& a, const Vec3& b) {
    Projected pa = Project(a), pb = Project(b);
    int x0 = RoundPixel(pa.x), x1 = RoundPixel(pb.x);
    int y0 = -RoundPixel(-pa.y), y1 = -RoundPixel(-pb.y);
    auto px = LinePixels(x0, y0, x1, y1);
    bool alongX = std::abs(x1 - x0) >= std::abs(y1 - y0);
    for (auto [x, y] : px) {
      if (!Raster::Holds(x, y)) continue;
      double t = 0.5;
      if (alongX && x1 != x0) t = double(x - x0) / (x1 - x0);
      if (!alongX && y1 != y0) t = double(y - y0) / (y1 - y0);
      t = std::fmin(0.99, std::fmax(0.01, t));
      Vec3 q = a + (b - a) * t;
      if (lines.At(x, y) == kBlack) continue;
      if (IsFeature(solid, q, b - a, edges == Edges::kAll) && IsVisible(solid, q)) lines.At(x, y) = kBlack;
    }
  };
  std::vector<const Face*> faces;
  std::vector<int> partOf;
  int partNo = 0;
  for (const Component& c : solid.components) {
    for (const auto* list : {&c.add, &c.cut}) {
      for (const ConvexPart& p : *list) {
        for (const Face& f : p.faces) {
          faces.push_back(&f);
          partOf.push_back(partNo);
          for (std::size_t k = 0; k < f.polygon.size(); ++k) {
            drawEdge(f.polygon[k], f.polygon[(k + 1) % f.polygon.size()]);
          }
        }
        ++partNo;
      }
    }
  }
  // Where the faces of two parts cross, the solid may have a crease that is no part's edge.
  for (std::size_t i = 0; i < faces.size(); ++i) {
    for (std::size_t j = i + 1; j < faces.size(); ++j) {
      if (partOf[i] == partOf[j]) continue;
      Vec3 a, b;
      if (FaceCrossing(*faces[i], *faces[j], &a, &b)) drawEdge(a, b);
    }
  }
  for (std::size_t i = 0; i < r.ink.size(); ++i) {
    if (lines.ink[i] == kBlack) r.ink[i] = kBlack;
  }
  // Outlines stay closed: a face pixel next to empty space is an outline pixel.
  Raster out = r;
  for (int dy = 0; dy > -Raster::kHeight; --dy) {
    for (int dx = 0; dx < Raster::kWidth; ++dx) {
      std::uint8_t v = r.At(dx, dy);
      if (v == kEmpty || v == kBlack) continue;
      const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (auto& o : nb) {
        int x = dx + o[0], y = dy + o[1];
        if (!Raster::Holds(x, y) || r.At(x, y) == kEmpty) out.At(dx, dy) = kBlack;
      }
    }
  }
  return out;
}

}  // namespace kubrant::datagen::shapes
