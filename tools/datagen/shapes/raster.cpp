#include "tools/datagen/shapes/raster.h"

#include <cmath>
#include <cstdlib>

namespace kubrant::datagen::shapes {
namespace {

// Towards the viewer: points along this direction fall on one pixel.
const Vec3 kToViewer{5, 6, -12};
// Light from the upper left and a little from the front.
const Vec3 kLight{-0.4, 0.8, -0.45};

long FloorDiv(long a, long b) {
  long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Nearest integer to num / den (den > 0), an exact half going down.
long RoundHalfDown(long num, long den) { return -FloorDiv(-(2 * num - den), 2 * den); }

struct Projected {
  double x, y;  // screen offsets, y downwards
};
Projected Project(const Vec3& p) { return {12 * p.x + 5 * p.z, -(10 * p.y + 5 * p.z)}; }
int RoundPixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

bool IsFeature(const Solid& solid, const Vec3& q, const Vec3& dir) {
  Vec3 d = dir.Normalized();
  Vec3 a = std::fabs(d.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  Vec3 e1 = d.Cross(a).Normalized();
  Vec3 e2 = d.Cross(e1);
  constexpr double kR = 0.003;
  constexpr int kSteps = 24;
  constexpr double kPi = 3.14159265358979323846;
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
  if (transitions > 2) return true;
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
  if (std::fabs(span - kPi) > 25.0 * kPi / 180.0) return true;
  // A smooth surface still has an outline where it turns away from the viewer.
  Vec3 v = kToViewer - d * kToViewer.Dot(d);
  if (v.Length() < 1e-9) return false;
  v = v.Normalized();
  return !Inside(solid, q + v * kR) && !Inside(solid, q - v * kR);
}

bool IsVisible(const Solid& solid, const Vec3& q) {
  return !Blocked(solid, q, kToViewer.Normalized(), 1e-6);
}

}  // namespace

std::vector<std::pair<int, int>> LinePixels(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> out;
  long dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) {
    out.push_back({x0, y0});
    return out;
  }
  if (std::labs(dx) >= std::labs(dy)) {
    long step = dx > 0 ? 1 : -1;
    for (long i = 0; i <= std::labs(dx); ++i) {
      long x = x0 + i * step;
      long num = y0 * dx + (x - x0) * dy;  // y = num / dx
      long den = dx;
      if (den < 0) {
        num = -num;
        den = -den;
      }
      out.push_back({static_cast<int>(x), static_cast<int>(RoundHalfDown(num, den))});
    }
  } else {
    long step = dy > 0 ? 1 : -1;
    for (long i = 0; i <= std::labs(dy); ++i) {
      long y = y0 + i * step;
      long num = x0 * dy + (y - y0) * dx;
      long den = dy;
      if (den < 0) {
        num = -num;
        den = -den;
      }
      out.push_back({static_cast<int>(RoundHalfDown(num, den)), static_cast<int>(y)});
    }
  }
  return out;
}

Ink FieldForNormal(const Vec3& n) {
  double b = n.Normalized().Dot(kLight);
  if (b >= 0.625) return kFieldZ;
  if (b >= 0.025) return kFieldY;
  return kFieldX;
}

Raster RenderSolid(const Solid& solid, bool edges) {
  Raster r;
  // Faces: one ray per pixel; a pixel on the very boundary counts as covered, so that an
  // edgeless shape covers its outline too.
  Solid grown = solid;
  for (Component& c : grown.components) {
    for (ConvexPart& p : c.add) for (Plane& pl : p.planes) pl.d += 1e-7;
    for (ConvexPart& p : c.cut) for (Plane& pl : p.planes) pl.d -= 1e-7;
  }
  const Vec3 away = kToViewer * -1.0;
  for (int dy = 0; dy > -Raster::kHeight; --dy) {
    for (int dx = 0; dx < Raster::kWidth; ++dx) {
      Vec3 onFront{dx / 12.0, -dy / 10.0, 0};
      Vec3 origin = onFront - away * 0.5;
      double t;
      Vec3 n;
      if (FirstEntry(grown, origin, away, 0, &t, &n)) r.At(dx, dy) = FieldForNormal(n);
    }
  }
  if (!edges) return r;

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
      if (IsFeature(solid, q, b - a) && IsVisible(solid, q)) lines.At(x, y) = kBlack;
    }
  };
  for (const Component& c : solid.components) {
    for (const auto* list : {&c.add, &c.cut}) {
      for (const ConvexPart& p : *list) {
        for (const Face& f : p.faces) {
          for (std::size_t k = 0; k < f.polygon.size(); ++k) {
            drawEdge(f.polygon[k], f.polygon[(k + 1) % f.polygon.size()]);
          }
        }
      }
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
