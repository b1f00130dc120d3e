/*
 * Builds convex parts from points or planes, turns solids, and answers point and ray questions
 * about them. A ray is clipped by a part's planes to one interval; a component's cut-outs are then
 * taken out of the intervals of its added parts, and the ray queries work on the pieces that
 * remain. Pieces of different parts may overlap, which the queries allow for. The planes are the
 * source of truth: faces are derived from them and rebuilt after a turn.
 */
#include "tools/datagen/shapes/geometry.h"

#include <algorithm>
#include <limits>

namespace kubrant::datagen::shapes {
namespace {

constexpr double kEps = 1e-9;
const Vec3 kCentre{0.5, 0.5, 0.5};

double Get(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

struct Interval {
  double t0, t1;
  Vec3 n0;  // outward normal where the ray enters
  Vec3 n1;  // and where it leaves
};

// Planes facing the ray (nd < 0) raise the entry, the others lower the exit. For 0 <= x <= 1 and a
// ray from x = -1 along +x, the two planes give -1 / -1 = 1 and 2 / 1 = 2, so the interval is 1 to
// 2. The origin is no limit: t0 may be negative.
bool PartInterval(const ConvexPart& part, const Vec3& o, const Vec3& dir, Interval* out) {
  double t0 = -std::numeric_limits<double>::infinity();
  double t1 = std::numeric_limits<double>::infinity();
  Vec3 n0{}, n1{};
  for (const Plane& pl : part.planes) {
    double nd = pl.n.Dot(dir);
    double num = pl.d - pl.n.Dot(o);
    if (std::fabs(nd) < 1e-12) {
      // A ray that runs along a face counts as a miss.
      if (num <= kEps) return false;
      continue;
    }
    double t = num / nd;
    if (nd < 0) {
      if (t > t0) {
        t0 = t;
        n0 = pl.n;
      }
    } else if (t < t1) {
      t1 = t;
      n1 = pl.n;
    }
  }
  if (!(t1 - t0 > kEps)) return false;
  *out = {t0, t1, n0, n1};
  return true;
}

// The pieces of the component that the ray passes through, in no particular order.
void ComponentPieces(const Component& c, const Vec3& o, const Vec3& dir,
                     std::vector<Interval>* pieces) {
  std::vector<Interval> cuts;
  for (const ConvexPart& p : c.cut) {
    Interval iv;
    if (PartInterval(p, o, dir, &iv)) cuts.push_back(iv);
  }
  for (const ConvexPart& p : c.add) {
    Interval iv;
    if (!PartInterval(p, o, dir, &iv)) continue;
    std::vector<Interval> cur{iv};
    // Each cut works on what the cuts before it left. A piece from 1 to 4 with a cut from 2 to 3
    // leaves 1 to 2 and 3 to 4; a cut that spans the piece leaves nothing.
    for (std::size_t k = 0; k < cuts.size(); ++k) {
      const Interval& cut = cuts[k];
      std::vector<Interval> next;
      for (const Interval& piece : cur) {
        if (cut.t1 <= piece.t0 + kEps || cut.t0 >= piece.t1 - kEps) {
          next.push_back(piece);
          continue;
        }
        if (cut.t0 > piece.t0 + kEps) next.push_back({piece.t0, cut.t0, piece.n0, cut.n0 * -1.0});
        // A cut's exit face, seen from the solid, faces back into the cut.
        if (cut.t1 < piece.t1 - kEps) next.push_back({cut.t1, piece.t1, cut.n1 * -1.0, piece.n1});
      }
      cur.swap(next);
    }
    pieces->insert(pieces->end(), cur.begin(), cur.end());
  }
}

}  // namespace

// Clips a large square in each plane by all the other planes. The normals must have unit length,
// and the part must lie well within 10 units of n * d. A plane that touches the part in just an
// edge or a point gets no face, so there can be fewer faces than planes.
void BuildFaces(ConvexPart& part) {
  part.faces.clear();
  for (std::size_t i = 0; i < part.planes.size(); ++i) {
    const Plane& pl = part.planes[i];
    // The helper axis is never close to parallel with n, so the cross product cannot vanish. u x v
    // equals n, which makes the square counter-clockwise from outside, and clipping keeps that
    // order.
    Vec3 a = std::fabs(pl.n.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 u = pl.n.Cross(a).Normalized();
    Vec3 v = pl.n.Cross(u);
    Vec3 c = pl.n * pl.d;
    std::vector<Vec3> poly{c + u * 10 + v * 10, c - u * 10 + v * 10, c - u * 10 - v * 10,
                           c + u * 10 - v * 10};
    for (std::size_t j = 0; j < part.planes.size() && !poly.empty(); ++j) {
      if (j == i) continue;
      const Plane& cl = part.planes[j];
      std::vector<Vec3> out;
      for (std::size_t k = 0; k < poly.size(); ++k) {
        const Vec3& p = poly[k];
        const Vec3& q = poly[(k + 1) % poly.size()];
        double dp = cl.n.Dot(p) - cl.d, dq = cl.n.Dot(q) - cl.d;
        if (dp <= kEps) out.push_back(p);
        // A point within kEps of the plane is kept above and makes no crossing, which would only
        // repeat it. With dp = -1 and dq = 3 the crossing lies -1 / -4 = 0.25 of the way from p to
        // q.
        if ((dp < -kEps && dq > kEps) || (dp > kEps && dq < -kEps)) {
          out.push_back(p + (q - p) * (dp / (dp - dq)));
        }
      }
      poly.swap(out);
    }
    // Drop repeated points.
    std::vector<Vec3> clean;
    for (const Vec3& p : poly) {
      if (clean.empty() || (p - clean.back()).Length() > 1e-7) clean.push_back(p);
    }
    while (clean.size() > 1 && (clean.front() - clean.back()).Length() <= 1e-7) clean.pop_back();
    if (clean.size() < 3) continue;
    Vec3 area{};
    for (std::size_t k = 1; k + 1 < clean.size(); ++k) {
      area = area + (clean[k] - clean[0]).Cross(clean[k + 1] - clean[0]);
    }
    if (area.Length() < 1e-8) continue;
    part.faces.push_back({pl, clean});
  }
}

// Tries the plane through every three points and keeps it if all points lie on one side, so the
// time grows with the fourth power of the point count. Points in one plane yield at most two
// planes, which ParsePart refuses.
ConvexPart HullOf(const std::vector<Vec3>& input) {
  std::vector<Vec3> pts;
  for (const Vec3& p : input) {
    bool dup = false;
    for (const Vec3& q : pts) dup = dup || (p - q).Length() < 1e-9;
    if (!dup) pts.push_back(p);
  }
  ConvexPart part;
  part.points = pts;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      for (std::size_t k = j + 1; k < n; ++k) {
        Vec3 nrm = (pts[j] - pts[i]).Cross(pts[k] - pts[i]);
        if (nrm.Length() < 1e-10) continue;
        nrm = nrm.Normalized();
        double d = nrm.Dot(pts[i]);
        bool below = true, above = true;
        for (const Vec3& p : pts) {
          double s = nrm.Dot(p) - d;
          below = below && s <= 1e-9;
          above = above && s >= -1e-9;
        }
        if (!below && !above) continue;
        // Turned round where needed so that the inside is n . p <= d.
        Plane pl = below ? Plane{nrm, d} : Plane{nrm * -1.0, -d};
        bool known = false;
        // A face with more than three corners is found by several triples; its plane is stored
        // once.
        for (const Plane& q : part.planes) {
          known = known || ((q.n - pl.n).Length() < 1e-7 && std::fabs(q.d - pl.d) < 1e-7);
        }
        if (!known) part.planes.push_back(pl);
      }
    }
  }
  BuildFaces(part);
  return part;
}

// There is no shift, so this is the one to use for normals; Apply is for positions.
Vec3 Orientation::ApplyCentred(const Vec3& c) const {
  return {sign[0] * Get(c, axis[0]), sign[1] * Get(c, axis[1]), sign[2] * Get(c, axis[2])};
}

Vec3 Orientation::Apply(const Vec3& p) const { return ApplyCentred(p - kCentre) + kCentre; }

// Substitutes one signed permutation into the other. Turning (x, y, z) to (x, -z, y) twice gives
// (x, -y, -z).
Orientation Orientation::Then(const Orientation& next) const {
  Orientation r;
  for (int i = 0; i < 3; ++i) {
    r.axis[i] = axis[next.axis[i]];
    r.sign[i] = next.sign[i] * sign[next.axis[i]];
  }
  return r;
}

// Solves out[i] = sign[i] * in[axis[i]] for in; a sign is its own inverse.
Orientation Orientation::Inverse() const {
  Orientation r;
  for (int i = 0; i < 3; ++i) {
    r.axis[axis[i]] = i;
    r.sign[axis[i]] = sign[i];
  }
  return r;
}

std::vector<Orientation> Orientation::All() {
  std::vector<Orientation> all;
  std::array<int, 3> perm{0, 1, 2};
  do {
    for (int s = 0; s < 8; ++s) {
      Orientation o;
      o.axis = perm;
      o.sign = {(s & 1) ? -1 : 1, (s & 2) ? -1 : 1, (s & 4) ? -1 : 1};
      all.push_back(o);
    }
  } while (std::next_permutation(perm.begin(), perm.end()));
  return all;
}

Solid Transformed(const Solid& solid, const Orientation& o) {
  auto part = [&](const ConvexPart& p) {
    ConvexPart r;
    for (const Plane& pl : p.planes) {
      Vec3 n = o.ApplyCentred(pl.n);
      // Moves the offset to the centre, turns, and moves it back. Mirroring x turns x <= 1 into n
      // = (-1, 0, 0) with d = 1 - 0.5 - 0.5 = 0, that is x >= 0.
      r.planes.push_back({n, pl.d - pl.n.Dot(kCentre) + n.Dot(kCentre)});
    }
    for (const Vec3& q : p.points) r.points.push_back(o.Apply(q));
    // Rebuilt rather than turned, because a mirroring would reverse the polygons' winding.
    BuildFaces(r);
    return r;
  };
  Solid out;
  for (const Component& c : solid.components) {
    Component t;
    for (const ConvexPart& p : c.add) t.add.push_back(part(p));
    for (const ConvexPart& p : c.cut) t.cut.push_back(part(p));
    out.components.push_back(std::move(t));
  }
  return out;
}

namespace {
// A positive margin shrinks the part and a negative one grows it.
bool InsidePart(const ConvexPart& part, const Vec3& p, double margin) {
  for (const Plane& pl : part.planes) {
    if (pl.n.Dot(p) > pl.d - margin) return false;
  }
  return true;
}
}  // namespace

// Added parts are shrunk and cuts grown by kEps, so a point on the surface of either counts as
// outside.
bool Inside(const Solid& solid, const Vec3& p) {
  for (const Component& c : solid.components) {
    bool in = false;
    for (const ConvexPart& part : c.add) in = in || InsidePart(part, p, kEps);
    if (!in) continue;
    bool cut = false;
    // A point on a cut's surface belongs to the solid.
    for (const ConvexPart& part : c.cut) cut = cut || InsidePart(part, p, -kEps);
    if (!cut) return true;
  }
  return false;
}

bool FirstEntry(const Solid& solid, const Vec3& origin, const Vec3& dir, double tMin, double* t,
                Vec3* normal) {
  std::vector<Interval> pieces;
  for (const Component& c : solid.components) ComponentPieces(c, origin, dir, &pieces);
  bool found = false;
  for (const Interval& iv : pieces) {
    if (iv.t1 <= tMin + kEps) continue;
    // found is tested first because *t holds nothing useful until a piece has been taken.
    if (!found || iv.t0 < *t) {
      *t = iv.t0;
      *normal = iv.n0;
      found = true;
    }
  }
  return found;
}

bool Blocked(const Solid& solid, const Vec3& origin, const Vec3& dir, double tMin) {
  std::vector<Interval> pieces;
  for (const Component& c : solid.components) ComponentPieces(c, origin, dir, &pieces);
  for (const Interval& iv : pieces) {
    // The piece must reach more than 1e-7 past tMin, so a surface touched at the start of the ray
    // does not block it.
    if (iv.t1 > tMin + 1e-7 && iv.t1 - std::max(iv.t0, tMin) > 1e-7) return true;
  }
  return false;
}

double InsideLength(const Solid& solid, const Vec3& origin, const Vec3& dir) {
  std::vector<Interval> pieces;
  for (const Component& c : solid.components) ComponentPieces(c, origin, dir, &pieces);
  // The components may overlap: measure the union of the pieces.
  std::sort(pieces.begin(), pieces.end(),
            [](const Interval& a, const Interval& b) { return a.t0 < b.t0; });
  double length = 0;
  double end = -std::numeric_limits<double>::infinity();
  for (const Interval& iv : pieces) {
    // Counts only what lies beyond the pieces already measured: 0 to 2 and 1 to 3 add 2 and then
    // 1, giving 3.
    const double from = std::max(iv.t0, end);
    if (iv.t1 > from) length += iv.t1 - from;
    end = std::max(end, iv.t1);
  }
  return length;
}

}  // namespace kubrant::datagen::shapes
