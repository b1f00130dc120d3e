/*
 * Reads the text source of the shape library and turns it into numbered shapes, picker groups and
 * the text of the output file. Lines are first parsed into solids, groups and fixed numbers; then
 * each solid gets its distinct orientations, told apart by sample-point fingerprints, and each
 * orientation a number. Transforms and alternates are found by fingerprint, so all shapes must be
 * filled in before them. Pictures and drawings come last. A failed check throws SourceError, so no
 * partly built library is returned.
 */
#include "tools/datagen/shapes/library.h"

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

#include "tools/datagen/shapes/encode.h"

namespace kubrant::datagen::shapes {
namespace {

constexpr double kPi = std::numbers::pi;

// Being noreturn lets functions such as AxisOf end on it without a return value.
[[noreturn]] void Fail(int line, const std::string& what) {
  throw SourceError("shapes source line " + std::to_string(line) + ": " + what);
}

double Num(const std::vector<std::string>& t, std::size_t i, int line) {
  if (i >= t.size()) Fail(line, "a number is missing");
  try {
    std::size_t used = 0;
    double v = std::stod(t[i], &used);
    // stod stops at the first character it cannot use, so without this test 12x would pass as 12.
    // Its own exceptions, for no number and for one out of range, are both logic errors and are
    // caught below.
    if (used != t[i].size()) Fail(line, "not a number: " + t[i]);
    return v;
  } catch (const std::logic_error&) {
    Fail(line, "not a number: " + t[i]);
  }
}

int AxisOf(const std::string& s, int line) {
  if (s == "x") return 0;
  if (s == "y") return 1;
  if (s == "z") return 2;
  Fail(line, "axis must be x, y or z: " + s);
}

// A point from an axis coordinate and the two others in x, y, z order.
Vec3 AxisPoint(int axis, double a, double u, double v) {
  switch (axis) {
    case 0: return {a, u, v};
    case 1: return {u, a, v};
    default: return {u, v, a};
  }
}

// The points lie on the circle, so the polygon is inscribed and its sides come closer to the
// centre than r: with n = 4 and r = 0.5, about 0.354.
std::vector<std::pair<double, double>> Circle(double cu, double cv, double r, int n) {
  std::vector<std::pair<double, double>> pts;
  for (int k = 0; k < n; ++k) {
    double a = 2 * kPi * k / n;
    pts.push_back({cu + r * std::cos(a), cv + r * std::sin(a)});
  }
  return pts;
}

// Points of a sphere made by puffing up a cube's face grid, so the set has every symmetry
// of the cube.
std::vector<Vec3> SpherePoints(const Vec3& c, double r, int n) {
  // Points on the cube's edges and corners come from two or three faces; HullOf drops the repeats.
  // With n = 2, the 54 points made here leave 26.
  std::vector<Vec3> pts;
  for (int axis = 0; axis < 3; ++axis) {
    for (int s = -1; s <= 1; s += 2) {
      for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
          double u = -1 + 2.0 * i / n, v = -1 + 2.0 * j / n;
          Vec3 p = AxisPoint(axis, s, u, v).Normalized();
          pts.push_back(c + p * r);
        }
      }
    }
  }
  return pts;
}

// at is the index of the part's name: 0 for an added part, 1 after cut. num(i) reads the i-th
// value after the name, counting from 1. Each kind just collects points for HullOf, so every part
// is convex and the order of its points does not matter.
ConvexPart ParsePart(const std::vector<std::string>& t, std::size_t at, int line) {
  const std::string& kind = t[at];
  auto num = [&](std::size_t i) { return Num(t, at + i, line); };
  std::size_t count = t.size() - at - 1;
  std::vector<Vec3> pts;
  if (kind == "box") {
    if (count != 6) Fail(line, "box takes x0 y0 z0 x1 y1 z1");
    // Each bit of c picks the low or high value on one axis: c = 5 gives x1, y0, z1.
    for (int c = 0; c < 8; ++c) {
      pts.push_back({num((c & 1) ? 4 : 1), num((c & 2) ? 5 : 2), num((c & 4) ? 6 : 3)});
    }
  } else if (kind == "hull") {
    if (count < 12 || count % 3 != 0) Fail(line, "hull takes at least four x y z points");
    for (std::size_t i = 1; i + 2 <= count; i += 3) pts.push_back({num(i), num(i + 1), num(i + 2)});
  } else if (kind == "prism") {
    // The axis and two ends, then at least three u v pairs: 3 + 6 = 9 values.
    if (count < 9 || (count - 3) % 2 != 0) Fail(line, "prism takes AXIS lo hi and u v points");
    int axis = AxisOf(t[at + 1], line);
    for (std::size_t i = 4; i + 1 <= count; i += 2) {
      pts.push_back(AxisPoint(axis, num(2), num(i), num(i + 1)));
      pts.push_back(AxisPoint(axis, num(3), num(i), num(i + 1)));
    }
  } else if (kind == "cylinder" || kind == "cone") {
    if (count != 6 && count != 7) Fail(line, kind + " takes AXIS a0 a1 cu cv r [segments]");
    int axis = AxisOf(t[at + 1], line);
    int n = count == 7 ? static_cast<int>(num(7)) : 16;
    for (auto [u, v] : Circle(num(4), num(5), num(6), n)) {
      pts.push_back(AxisPoint(axis, num(2), u, v));
      // A cylinder has a ring at both ends; a cone has one at a0 and its tip at a1.
      if (kind == "cylinder") pts.push_back(AxisPoint(axis, num(3), u, v));
    }
    if (kind == "cone") pts.push_back(AxisPoint(axis, num(3), num(4), num(5)));
  } else if (kind == "sector") {
    // sector AXIS a0 a1 cu cv r from to [segments]: a pie slice of a disc, angles in degrees
    // from the u axis towards the v axis.
    if (count != 8 && count != 9) Fail(line, "sector takes AXIS a0 a1 cu cv r from to [segments]");
    int axis = AxisOf(t[at + 1], line);
    int n = count == 9 ? static_cast<int>(num(9)) : 8;
    // Both ends get the centre and n + 1 arc points: 0 to 90 degrees in 8 segments goes in steps
    // of 11.25. A slice must not span more than 180 degrees, because the hull would fill its open
    // side.
    for (int end = 0; end < 2; ++end) {
      double a = num(2 + static_cast<std::size_t>(end));
      pts.push_back(AxisPoint(axis, a, num(4), num(5)));
      for (int k = 0; k <= n; ++k) {
        double ang = (num(7) + (num(8) - num(7)) * k / n) * kPi / 180;
        pts.push_back(AxisPoint(axis, a, num(4) + num(6) * std::cos(ang), num(5) + num(6) * std::sin(ang)));
      }
    }
  } else if (kind == "sphere") {
    // sphere cx cy cz r n [keep sx sy sz]: with keep, only the part on the given side of
    // each axis through the centre whose sign is not 0 (a hemisphere, a quarter, an eighth).
    if (count != 5 && count != 9) Fail(line, "sphere takes cx cy cz r n [keep sx sy sz]");
    Vec3 c{num(1), num(2), num(3)};
    double sx = 0, sy = 0, sz = 0;
    if (count == 9) {
      if (t[at + 6] != "keep") Fail(line, "expected keep");
      sx = num(7);
      sy = num(8);
      sz = num(9);
      // The centre is the inner corner of an eighth; without it the hull would cut that corner
      // off.
      pts.push_back(c);
    }
    for (const Vec3& p : SpherePoints(c, num(4), static_cast<int>(num(5)))) {
      Vec3 d = p - c;
      // A sign of 0 makes the product 0, so that axis drops nothing. The tolerance keeps points
      // that lie on the dividing plane.
      if (d.x * sx < -1e-9 || d.y * sy < -1e-9 || d.z * sz < -1e-9) continue;
      pts.push_back(p);
    }
    // The flat sides of a part sphere need their rims.
    if (count == 9) {
      const std::array<double, 3> keep{sx, sy, sz};
      // The sphere's grid need not have points on the dividing planes; with an odd n it has none.
      // So 64 points trace the circle in each kept plane, and the other signs trim it: keep 1 1 0
      // leaves half of each of two circles.
      for (int k = 0; k < 64; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
          if (keep[static_cast<std::size_t>(axis)] == 0) continue;
          double a = 2 * kPi * k / 64;
          Vec3 p = AxisPoint(axis, 0, std::cos(a), std::sin(a));
          if (p.x * sx < -1e-9 || p.y * sy < -1e-9 || p.z * sz < -1e-9) continue;
          pts.push_back(c + p * num(4));
        }
      }
    }
  } else {
    Fail(line, "unknown part: " + kind);
  }
  ConvexPart part = HullOf(pts);
  // The smallest closed solid, a tetrahedron, has four planes; fewer means the points lay in one
  // plane or on one line.
  if (part.planes.size() < 4) Fail(line, "the part is flat");
  return part;
}

// k runs fastest. PrintOf and Oriented must use the same numbering, or turned prints would no
// longer match.
std::size_t SampleIndex(int i, int j, int k) {
  return static_cast<std::size_t>((i * kSampleGrid + j) * kSampleGrid + k);
}

// The orientations of a solid are not known until the whole text has been read, so the range is
// stored as written and checked when numbers are given out.
struct Member {
  std::string name;
  int from = 0, to = -1;  // orientation indices, -1: to the last
  int line = 0;
};
struct GroupSource {
  std::string icon;
  int iconIndex = 0;
  std::vector<Member> members;
  int line = 0;
};
struct Fixed {
  int number;
  std::string name;
  int index;
  int line;
};

std::vector<std::string> Tokens(const std::string& line) {
  // Without a # find gives npos and the whole line stays. The carriage return of a CRLF line
  // counts as white space, so reading words drops it.
  std::string s = line.substr(0, line.find('#'));
  std::istringstream in(s);
  std::vector<std::string> t;
  std::string w;
  while (in >> w) t.push_back(w);
  return t;
}

}  // namespace

// Acts on coordinates taken from the cell's centre. Modes 1 and 2, 3 and 4, 5 and 6 undo each
// other; 7, 8 and 9 mirror y, z and x. Any other mode gives the identity. The order of
// orientations in BuildLibrary is built from these too, so a change here also changes what the
// indices in the source mean.
Orientation ModeOrientation(int mode) {
  Orientation o;
  switch (mode) {
    case 1: o = {{2, 1, 0}, {1, 1, -1}}; break;   // (x, y, z) -> (z, y, -x)
    case 2: o = {{2, 1, 0}, {-1, 1, 1}}; break;   // (x, y, z) -> (-z, y, x)
    case 3: o = {{1, 0, 2}, {1, -1, 1}}; break;   // (x, y, z) -> (y, -x, z)
    case 4: o = {{1, 0, 2}, {-1, 1, 1}}; break;   // (x, y, z) -> (-y, x, z)
    case 5: o = {{0, 2, 1}, {1, -1, 1}}; break;   // (x, y, z) -> (x, -z, y)
    case 6: o = {{0, 2, 1}, {1, 1, -1}}; break;   // (x, y, z) -> (x, z, -y)
    case 7: o = {{0, 1, 2}, {1, -1, 1}}; break;
    case 8: o = {{0, 1, 2}, {1, 1, -1}}; break;
    case 9: o = {{0, 1, 2}, {-1, 1, 1}}; break;
    default: break;
  }
  return o;
}

// The plain print leaves out samples that lie on a surface. The loose one takes them in: added
// parts grow and cuts shrink by 1e-7, which outweighs the kEps margin in Inside. The input is
// copied, so the caller's solid stays as it is.
Fingerprint PrintOf(const Solid& input, bool loose) {
  Solid solid = input;
  if (loose) {
    for (Component& c : solid.components) {
      for (ConvexPart& p : c.add) for (Plane& pl : p.planes) pl.d += 1e-7;
      for (ConvexPart& p : c.cut) for (Plane& pl : p.planes) pl.d -= 1e-7;
    }
  }
  Fingerprint f;
  for (int i = 0; i < kSampleGrid; ++i)
    for (int j = 0; j < kSampleGrid; ++j)
      for (int k = 0; k < kSampleGrid; ++k) {
        // Samples sit at the centres of the grid's cells: on a grid of 4, at 0.125, 0.375, 0.625
        // and 0.875. The set is symmetric about the cell's centre, so every orientation maps it
        // onto itself.
        Vec3 p{(2 * i + 1) / (2.0 * kSampleGrid), (2 * j + 1) / (2.0 * kSampleGrid),
               (2 * k + 1) / (2.0 * kSampleGrid)};
        if (Inside(solid, p)) f.set(SampleIndex(i, j, k));
      }
  return f;
}

Fingerprint Oriented(const Fingerprint& base, const Orientation& o) {
  // Sample point q of the result is sample point o^-1(q) of the base: a permutation of the
  // sample indices, so the result is exact.
  const Orientation inv = o.Inverse();
  const int g = kSampleGrid - 1;
  Fingerprint f;
  for (int i = 0; i < kSampleGrid; ++i)
    for (int j = 0; j < kSampleGrid; ++j)
      for (int k = 0; k < kSampleGrid; ++k) {
        // Doubled coordinates from the centre are whole numbers. On a grid of 4, g is 3 and i = 0
        // gives -3; a change of sign makes it 3, and (3 + 3) / 2 is index 3. The sum is always
        // even, so the division is exact.
        const std::array<int, 3> c{2 * i - g, 2 * j - g, 2 * k - g};
        std::array<int, 3> src{};
        for (std::size_t a = 0; a < 3; ++a) {
          src[a] = inv.sign[a] * c[static_cast<std::size_t>(inv.axis[a])];
        }
        if (base.test(SampleIndex((src[0] + g) / 2, (src[1] + g) / 2, (src[2] + g) / 2))) {
          f.set(SampleIndex(i, j, k));
        }
      }
  return f;
}

Library BuildLibrary(const std::string& text) {
  Library lib;
  std::vector<GroupSource> groups;
  std::vector<Fixed> fixed;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  Family* fam = nullptr;
  while (std::getline(in, raw)) {
    ++lineNo;
    auto t = Tokens(raw);
    if (t.empty()) continue;
    const std::string& w = t[0];
    if (w == "solid") {
      if (t.size() != 2) Fail(lineNo, "solid takes a name");
      for (const Family& f : lib.families) {
        if (f.name == t[1]) Fail(lineNo, "solid named twice: " + t[1]);
      }
      lib.families.push_back({});
      // Taken afresh after each push, since a push can move the families in memory.
      fam = &lib.families.back();
      fam->name = t[1];
      fam->line = lineNo;
      // The first component exists from the start, so parts may follow without a component line.
      fam->solid.components.push_back({});
    } else if (w == "fixed") {
      if (t.size() != 4) Fail(lineNo, "fixed takes NUMBER SOLID INDEX");
      fixed.push_back({static_cast<int>(Num(t, 1, lineNo)), t[2],
                       static_cast<int>(Num(t, 3, lineNo)), lineNo});
      // Ends the solid: a part line is refused until the next solid line.
      fam = nullptr;
    } else if (w == "group") {
      if (t.size() < 5 || t[3] != ":") Fail(lineNo, "group takes ICON INDEX : MEMBERS");
      GroupSource g;
      g.icon = t[1];
      g.iconIndex = static_cast<int>(Num(t, 2, lineNo));
      g.line = lineNo;
      for (std::size_t i = 4; i < t.size(); ++i) {
        Member m;
        m.line = lineNo;
        // NAME takes every orientation, NAME:2 just that one, and NAME:0-3 those from 0 to 3.
        auto colon = t[i].find(':');
        m.name = t[i].substr(0, colon);
        if (colon != std::string::npos) {
          std::string range = t[i].substr(colon + 1);
          auto dash = range.find('-');
          m.from = static_cast<int>(Num({range.substr(0, dash)}, 0, lineNo));
          m.to = dash == std::string::npos ? m.from
                                           : static_cast<int>(Num({range.substr(dash + 1)}, 0, lineNo));
        }
        g.members.push_back(m);
      }
      groups.push_back(g);
      fam = nullptr;
    } else {
      if (fam == nullptr) Fail(lineNo, "expected solid, fixed or group");
      if (w == "component") {
        fam->solid.components.push_back({});
      } else if (w == "edges") {
        if (t.size() != 2 || (t[1] != "none" && t[1] != "all" && t[1] != "outline"))
          Fail(lineNo, "edges none|outline|all");
        fam->edges = t[1] == "all" ? Edges::kAll : t[1] == "none" ? Edges::kNone : Edges::kOutline;
      } else if (w == "alt") {
        if (t.size() < 2) Fail(lineNo, "alt takes a rule");
        fam->alt = t[1];
        if (t[1] == "twin") {
          if (t.size() != 3) Fail(lineNo, "alt twin takes a solid");
          fam->altName = t[2];
        } else if (t[1] == "shape") {
          if (t.size() != 3) Fail(lineNo, "alt shape takes a number");
          fam->altShape = static_cast<int>(Num(t, 2, lineNo));
        } else if (t.size() != 2 || (t[1] != "complement" && t[1] != "inverse" && t[1] != "self")) {
          Fail(lineNo, "alt complement|inverse|self|twin SOLID|shape N");
        }
      } else if (w == "cut") {
        if (t.size() < 2) Fail(lineNo, "cut takes a part");
        // A cut belongs to the current component and applies to all its added parts, also those on
        // later lines.
        fam->solid.components.back().cut.push_back(ParsePart(t, 1, lineNo));
      } else {
        // Any other word is read as a part's name, so a misspelt keyword is reported as an unknown
        // part.
        fam->solid.components.back().add.push_back(ParsePart(t, 0, lineNo));
      }
    }
  }

  // Every distinct orientation, in the order the picker shows them: standing on the floor and
  // turned about the vertical, then mirrored, then laid on each other side.
  std::vector<Orientation> order;
  {
    // The orientation indices in fixed and group lines count along this sequence once repeats are
    // dropped, so changing its order changes what the source lines mean. Six sides, two mirrorings
    // and four quarter turns make 6 * 2 * 4 = 48.
    std::vector<Orientation> ups{Orientation{}, ModeOrientation(5),
                                 ModeOrientation(5).Then(ModeOrientation(5)),
                                 ModeOrientation(6), ModeOrientation(3), ModeOrientation(4)};
    for (const Orientation& up : ups) {
      for (int m = 0; m < 2; ++m) {
        Orientation o;
        for (int r = 0; r < 4; ++r) {
          Orientation mo = m ? o.Then(ModeOrientation(9)) : o;
          // The turn and the mirroring come first and the tilt last, so the turns are about the
          // solid's own vertical, before it is laid on a side.
          order.push_back(mo.Then(up));
          o = o.Then(ModeOrientation(1));
        }
      }
    }
  }
  std::map<std::string, int> famIndex;
  for (std::size_t f = 0; f < lib.families.size(); ++f) {
    Family& F = lib.families[f];
    famIndex[F.name] = static_cast<int>(f);
    Fingerprint base = PrintOf(F.solid);
    // This also refuses a solid so thin that it passes between all the samples.
    if (base.none()) Fail(F.line, "solid " + F.name + " is empty");
    F.print = base;
    F.loosePrint = PrintOf(F.solid, true);
    for (const Orientation& o : order) {
      Fingerprint p = Oriented(base, o);
      bool known = false;
      // Orientations that fill the same samples count as one, and the first in the order is kept.
      // A full cube looks the same in all 48 and ends up with a single one.
      for (const Fingerprint& q : F.prints) known = known || q == p;
      if (known) continue;
      F.orientations.push_back(o);
      F.prints.push_back(p);
    }
  }
  auto findFamily = [&](const std::string& name, int line) {
    auto it = famIndex.find(name);
    if (it == famIndex.end()) Fail(line, "no solid named " + name);
    return it->second;
  };

  // Numbers: the fixed ones first, then in order of first appearance in the groups.
  std::map<std::pair<int, int>, int> number;
  std::set<int> taken;
  for (const Fixed& fx : fixed) {
    int f = findFamily(fx.name, fx.line);
    if (fx.index < 0 || fx.index >= static_cast<int>(lib.families[f].orientations.size()))
      Fail(fx.line, "no such orientation");
    // Refuses a number given to two orientations as well as an orientation given two numbers.
    if (fx.number < 1 || fx.number > kShapeCount || taken.count(fx.number) || number.count({f, fx.index}))
      Fail(fx.line, "shape number used twice or out of range");
    number[{f, fx.index}] = fx.number;
    taken.insert(fx.number);
  }
  int next = 1;
  std::vector<std::vector<std::pair<int, int>>> groupMembers;
  for (const GroupSource& g : groups) {
    findFamily(g.icon, g.line);
    std::vector<std::pair<int, int>> members;
    for (const Member& m : g.members) {
      int f = findFamily(m.name, m.line);
      int n = static_cast<int>(lib.families[f].orientations.size());
      // With no range given, to is -1 and becomes the last index, now that the orientations have
      // been counted.
      int to = m.to < 0 ? n - 1 : m.to;
      if (m.from < 0 || to >= n || m.from > to) Fail(m.line, "no such orientations of " + m.name);
      for (int i = m.from; i <= to; ++i) members.push_back({f, i});
    }
    for (auto key : members) {
      // An orientation that is fixed or was listed before keeps its number. With 1 and 3 fixed,
      // the first two new ones get 2 and 4.
      if (number.count(key)) continue;
      while (taken.count(next)) ++next;
      number[key] = next;
      taken.insert(next);
    }
    groupMembers.push_back(members);
  }
  for (std::size_t f = 0; f < lib.families.size(); ++f) {
    for (std::size_t i = 0; i < lib.families[f].orientations.size(); ++i) {
      // The lookups below call number.at for any orientation of a family, so each must have a
      // number by then.
      if (!number.count({static_cast<int>(f), static_cast<int>(i)})) {
        Fail(lib.families[f].line, "solid " + lib.families[f].name + " orientation " +
                                       std::to_string(i) + " is in no group");
      }
    }
  }
  for (int s = 1; s <= kLastGlyphShape; ++s) {
    for (const auto& [key, n] : number) {
      if (n != s) continue;
      const Family& F = lib.families[static_cast<std::size_t>(key.first)];
      // A transform keeps a shape within its family, so checking all the family's orientations
      // covers whatever the shape can turn into.
      for (std::size_t i = 0; i < F.orientations.size(); ++i) {
        const int image = number.at({key.first, static_cast<int>(i)});
        if (image > kLastGlyphCodeShape) {
          Fail(F.line, "shape " + std::to_string(s) + " carries glyphs but turns into shape " +
                           std::to_string(image) + ", above " +
                           std::to_string(kLastGlyphCodeShape));
        }
      }
    }
  }
  // The numbers are distinct and at least 1, so the right count with the right maximum means 1 to
  // kShapeCount without a gap. The count is tested first, so an empty set is never read.
  if (number.size() != static_cast<std::size_t>(kShapeCount) || *taken.rbegin() != kShapeCount) {
    throw SourceError("the library has " + std::to_string(number.size()) + " shapes, not " +
                      std::to_string(kShapeCount));
  }
  if (groups.size() != static_cast<std::size_t>(kGroupCount)) {
    throw SourceError("the library has " + std::to_string(groups.size()) + " groups, not " +
                      std::to_string(kGroupCount));
  }

  // Shapes are stored under their own number; entry 0 belongs to no shape.
  lib.shapes.resize(kShapeCount + 1);
  for (auto [key, n] : number) {
    Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    const Family& F = lib.families[static_cast<std::size_t>(key.first)];
    s.number = n;
    s.family = key.first;
    s.orientation = key.second;
    s.solid = Transformed(F.solid, F.orientations[static_cast<std::size_t>(key.second)]);
    s.print = F.prints[static_cast<std::size_t>(key.second)];
    // Both prints are permuted from the family's, not sampled again from the turned solid, so
    // rounding cannot make equal shapes differ and lookup may compare bit for bit.
    s.loosePrint = Oriented(F.loosePrint, F.orientations[static_cast<std::size_t>(key.second)]);
  }
  auto lookup = [&](int f, const Fingerprint& p) {
    const Family& F = lib.families[static_cast<std::size_t>(f)];
    for (std::size_t i = 0; i < F.prints.size(); ++i) {
      if (F.prints[i] == p) return number.at({f, static_cast<int>(i)});
    }
    // No shape has number 0, so it can stand for no match.
    return 0;
  };
  for (int n = 1; n <= kShapeCount; ++n) {
    Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    const Family& F = lib.families[static_cast<std::size_t>(s.family)];
    const Orientation& o = F.orientations[static_cast<std::size_t>(s.orientation)];
    const Fingerprint& base = F.print;
    for (int k = 1; k <= 9; ++k) {
      // Applies the shape's own orientation first and mode k after it, which turns the shape as it
      // stands. The family holds every distinct result of the 48 orientations, so the answer is a
      // shape of the same family.
      s.transform[static_cast<std::size_t>(k)] = lookup(s.family, Oriented(base, o.Then(ModeOrientation(k))));
    }
    if (F.alt == "self") {
      s.alternate = n;
    } else if (F.alt == "shape") {
      s.alternate = F.altShape;
    } else if (F.alt == "inverse") {
      // Mirrors all three axes, which is a reflection through the cell's centre.
      s.alternate = lookup(s.family, Oriented(base, o.Then(Orientation{{0, 1, 2}, {-1, -1, -1}})));
    } else if (F.alt == "twin") {
      int g = findFamily(F.altName, F.line);
      // Gives the other solid the same orientation, so the two must be described in matching poses
      // in the source.
      s.alternate = lookup(g, Oriented(lib.families[static_cast<std::size_t>(g)].print, o));
      if (s.alternate == 0) Fail(F.line, "the twin " + F.altName + " lacks an orientation");
    } else {  // complement: nothing in common, and together the whole cell
      s.alternate = 0;
      std::size_t best = s.print.size();
      for (int m = 1; m <= kShapeCount; ++m) {
        const Shape& o = lib.shapes[static_cast<std::size_t>(m)];
        // Adds the samples inside both shapes to those in neither. A sample on the surface where
        // two complements meet is outside both strict prints, so the second count uses the loose
        // ones. Inside this loop o is the other shape, not the orientation.
        std::size_t d = (s.print & o.print).count() + (~(s.loosePrint | o.loosePrint)).count();
        // The strict comparison gives a tie to the lowest number.
        if (d < best) {
          best = d;
          s.alternate = m;
        }
      }
      // Up to one sample in 200 may be off, for instance 40 of 8000.
      if (best > s.print.size() / 200) Fail(F.line, "no complement of " + F.name + " in the library");
    }
    // Catches both an alt shape number that is out of range and a lookup that found nothing.
    if (s.alternate < 1 || s.alternate > kShapeCount) Fail(F.line, "alternate out of range");
  }

  for (std::size_t g = 0; g < groups.size(); ++g) {
    Group out;
    int f = findFamily(groups[g].icon, groups[g].line);
    auto it = number.find({f, groups[g].iconIndex});
    // The icon's index has not been checked until here; an unknown one has no entry in the map.
    if (it == number.end()) Fail(groups[g].line, "no such icon");
    out.icon = it->second;
    for (auto key : groupMembers[g]) out.shapes.push_back(number.at(key));
    if (out.shapes.empty() || out.shapes.size() > static_cast<std::size_t>(kMaxGroupSize))
      Fail(groups[g].line, "a group holds 1 to 12 shapes");
    lib.groups.push_back(out);
  }

  for (int n = 1; n <= kShapeCount; ++n) {
    Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    s.raster = RenderSolid(s.solid, lib.families[static_cast<std::size_t>(s.family)].edges);
    s.drawing = EncodeRaster(s.raster);
    Raster back;
    // Replays the string and compares pixels, which also covers edge lines that were drawn from
    // their far end.
    if (!DecodeDrawing(s.drawing, &back) || !(back == s.raster)) {
      throw SourceError("shape " + std::to_string(n) + ": its drawing does not give its picture");
    }
  }
  // Shape 17 blanks a block by drawing over it in the background colour.
  const Raster& erase = lib.shapes[kEraseShape].raster;
  for (int n = 1; n <= kShapeCount; ++n) {
    const Raster& r = lib.shapes[static_cast<std::size_t>(n)].raster;
    for (std::size_t i = 0; i < r.ink.size(); ++i) {
      // The erasing shape is compared with itself as well, so it may not contain a black pixel.
      if (r.ink[i] != kEmpty && (erase.ink[i] == kEmpty || erase.ink[i] == kBlack)) {
        throw SourceError("shape " + std::to_string(n) + " draws outside the field pixels of shape 17");
      }
    }
  }
  return lib;
}

Library BuildLibraryFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return BuildLibrary(text.str());
}

// The groups come first, then the shapes from 1 up. A group with icon 5 and shapes 5 and 6 gives
// 5,2,0,5,6. Drawings are quoted because their M commands contain commas. Line ends are written
// out as CRLF, so the text should be saved in binary mode.
std::string Dt2Text(const Library& lib) {
  std::string out;
  for (const Group& g : lib.groups) {
    out += std::to_string(g.icon) + "," + std::to_string(g.shapes.size()) + ",0";
    for (int s : g.shapes) out += "," + std::to_string(s);
    out += "\r\n";
  }
  for (int n = 1; n <= kShapeCount; ++n) {
    const Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    out += "\"" + s.drawing + "\"";
    for (int k : kFileModes) out += "," + std::to_string(s.transform[static_cast<std::size_t>(k)]);
    out += "," + std::to_string(s.alternate) + "\r\n";
  }
  return out;
}

}  // namespace kubrant::datagen::shapes
