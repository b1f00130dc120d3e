#include "tools/datagen/meshes/mesh_library.h"

#include <charconv>
#include <cmath>
#include <map>
#include <utility>

#include "tools/datagen/shapes/raster.h"

namespace kubrant::datagen::meshes {
namespace {

using Int = std::int64_t;

// Faces meeting at more than this angle make a crease, as the shape pictures draw them.
constexpr double kCreaseDegrees = 25;

shapes::Vec3 Unit(const std::array<Int, 3>& n) {
  return shapes::Vec3{static_cast<double>(n[0]), static_cast<double>(n[1]),
                      static_cast<double>(n[2])}
      .Normalized();
}

int Parity(const std::array<int, 3>& axis) {
  int inversions = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      inversions += axis[static_cast<std::size_t>(i)] > axis[static_cast<std::size_t>(j)];
  return inversions % 2;
}

const mpq_class& Coord(const RationalPoint& p, int axis) {
  return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// The shape in one orientation of its solid, from the solid's mesh.
ShapeMeshData Oriented(const ExactMesh& mesh, const shapes::Orientation& o) {
  ShapeMeshData out;
  const mpq_class half(kGrid / 2);
  for (const RationalPoint& p : mesh.vertices) {
    std::array<mpq_class, 3> q;
    for (std::size_t i = 0; i < 3; ++i) {
      q[i] = o.sign[i] * (Coord(p, o.axis[i]) - half) + half;
    }
    out.vertices.push_back({q[0], q[1], q[2]});
  }
  int det = Parity(o.axis) ? -1 : 1;
  for (int s : o.sign) det *= s;
  for (const ExactTriangle& t : mesh.triangles) {
    ShapeTriangle st;
    st.v = t.v;
    if (det < 0) std::swap(st.v[1], st.v[2]);
    for (std::size_t i = 0; i < 3; ++i) {
      st.normal[i] = o.sign[i] * t.normal[static_cast<std::size_t>(o.axis[i])];
    }
    const shapes::Ink ink = shapes::FieldForNormal(Unit(st.normal));
    st.field = ink == shapes::kFieldX ? 0 : (ink == shapes::kFieldY ? 1 : 2);
    // On a face of the cell: all three corners there, facing out of the cell.
    for (int axis = 0; axis < 3; ++axis) {
      const Int along = st.normal[static_cast<std::size_t>(axis)];
      const bool alone = st.normal[static_cast<std::size_t>((axis + 1) % 3)] == 0 &&
                         st.normal[static_cast<std::size_t>((axis + 2) % 3)] == 0;
      if (!alone || along == 0) continue;
      const mpq_class wall(along > 0 ? kGrid : 0);
      bool on = true;
      for (int v : st.v) on = on && Coord(out.vertices[static_cast<std::size_t>(v)], axis) == wall;
      if (on) st.face = 2 * axis + (along > 0 ? 1 : 0);
    }
    out.triangles.push_back(st);
  }
  return out;
}

// The black lines: outlines in the editor's view, and creases unless the shape has none.
void FindEdges(ShapeMeshData& mesh, shapes::Edges mode) {
  if (mode == shapes::Edges::kNone) return;
  std::map<std::pair<int, int>, std::vector<int>> directed;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const auto& v = mesh.triangles[t].v;
    for (std::size_t k = 0; k < 3; ++k)
      directed[{v[k], v[(k + 1) % 3]}].push_back(static_cast<int>(t));
  }
  const double crease = std::cos(kCreaseDegrees * 3.14159265358979323846 / 180.0);
  const double viewerLength = shapes::kToViewer.Length();
  for (auto& [edge, lefts] : directed) {
    if (edge.first > edge.second) continue;
    auto twin = directed.find({edge.second, edge.first});
    if (twin == directed.end()) continue;
    for (std::size_t i = 0; i < lefts.size() && i < twin->second.size(); ++i) {
      const int l = lefts[i], r = twin->second[i];
      const auto nl = Unit(mesh.triangles[static_cast<std::size_t>(l)].normal);
      const auto nr = Unit(mesh.triangles[static_cast<std::size_t>(r)].normal);
      const bool frontL = nl.Dot(shapes::kToViewer) / viewerLength > 1e-12;
      const bool frontR = nr.Dot(shapes::kToViewer) / viewerLength > 1e-12;
      const bool outline = frontL != frontR;
      const bool isCrease = mode == shapes::Edges::kAll && nl.Dot(nr) < crease;
      if (outline || isCrease) mesh.edges.push_back({edge.first, edge.second, l, r});
    }
  }
}

// --- regions of the cell faces ------------------------------------------------------------

// A point of a cell face: the other two coordinates, in x, y, z order.
struct Point2 {
  mpq_class u, v;
};

bool Less2(const Point2& a, const Point2& b) {
  if (int c = cmp(a.u, b.u)) return c < 0;
  return a.v < b.v;
}

struct Segment {
  Point2 from, to;
};

bool SegmentLess(const Segment& a, const Segment& b) {
  if (Less2(a.from, b.from)) return true;
  if (Less2(b.from, a.from)) return false;
  return Less2(a.to, b.to);
}

bool SameSegment(const Segment& a, const Segment& b) {
  return !SegmentLess(a, b) && !SegmentLess(b, a);
}

// A region's outline: the edges of its triangles that no other of its triangles has, joined
// where they lie on one line and touch. Two regions are the same set exactly when their outlines
// are the same, however each is cut into triangles (and whichever way each faces).
std::vector<Segment> OutlineOf(const ShapeMeshData& mesh, int face) {
  const int axis = face / 2;
  const int ua = axis == 0 ? 1 : 0, va = axis == 2 ? 1 : 2;
  std::map<std::pair<int, int>, int> directed;
  for (const ShapeTriangle& t : mesh.triangles) {
    if (t.face != face) continue;
    for (std::size_t k = 0; k < 3; ++k) ++directed[{t.v[k], t.v[(k + 1) % 3]}];
  }
  auto point = [&](int v) {
    const RationalPoint& q = mesh.vertices[static_cast<std::size_t>(v)];
    return Point2{Coord(q, ua), Coord(q, va)};
  };
  std::vector<Segment> lines;
  for (const auto& [e, count] : directed) {
    auto twin = directed.find({e.second, e.first});
    if (twin != directed.end() && twin->second >= count) continue;
    Point2 a = point(e.first), b = point(e.second);
    if (Less2(b, a)) std::swap(a, b);
    lines.push_back({a, b});
  }
  auto onLine = [](const Segment& s, const Point2& p) {
    return (s.to.u - s.from.u) * (p.v - s.from.v) == (s.to.v - s.from.v) * (p.u - s.from.u);
  };
  // Along a line, the order of (u, v) is the order along it, so touching is a comparison.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < lines.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < lines.size() && !merged; ++j) {
        Segment& s = lines[i];
        const Segment& o = lines[j];
        if (!onLine(s, o.from) || !onLine(s, o.to)) continue;
        if (Less2(s.to, o.from) || Less2(o.to, s.from)) continue;
        if (Less2(o.from, s.from)) s.from = o.from;
        if (Less2(s.to, o.to)) s.to = o.to;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  std::sort(lines.begin(), lines.end(), SegmentLess);
  return lines;
}

// Whether the triangles on a cell face cover all of it: their area is the whole face's.
bool CoversFace(const ShapeMeshData& mesh, int face) {
  const int axis = face / 2;
  const int ua = axis == 0 ? 1 : 0, va = axis == 2 ? 1 : 2;
  mpq_class twice = 0;
  for (const ShapeTriangle& t : mesh.triangles) {
    if (t.face != face) continue;
    const RationalPoint& a = mesh.vertices[static_cast<std::size_t>(t.v[0])];
    const RationalPoint& b = mesh.vertices[static_cast<std::size_t>(t.v[1])];
    const RationalPoint& c = mesh.vertices[static_cast<std::size_t>(t.v[2])];
    const mpq_class cross = (Coord(b, ua) - Coord(a, ua)) * (Coord(c, va) - Coord(a, va)) -
                            (Coord(b, va) - Coord(a, va)) * (Coord(c, ua) - Coord(a, ua));
    twice += abs(cross);
  }
  return twice == mpq_class(2 * kGrid * kGrid);
}

void NumberRegions(std::vector<ShapeMeshData>& meshes) {
  // Each axis has its own numbers: a region is only ever compared with the region across from
  // it, in the same plane.
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<std::vector<Segment>> known;
    for (ShapeMeshData& m : meshes) {
      for (int side = 0; side < 2; ++side) {
        const int face = 2 * axis + side;
        std::vector<Segment> outline = OutlineOf(m, face);
        if (outline.empty()) continue;
        int id = 0;
        for (std::size_t k = 0; k < known.size() && id == 0; ++k) {
          const auto& o = known[k];
          if (o.size() != outline.size()) continue;
          bool same = true;
          for (std::size_t i = 0; i < o.size() && same; ++i) same = SameSegment(o[i], outline[i]);
          if (same) id = static_cast<int>(k) + 1;
        }
        if (id == 0) {
          known.push_back(std::move(outline));
          id = static_cast<int>(known.size());
        }
        m.regions[static_cast<std::size_t>(face)] = id;
      }
    }
  }
}

std::string FloatText(const mpq_class& steps) {
  const mpq_class cell = steps / mpq_class(kGrid);
  const float f = static_cast<float>(cell.get_d());
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  std::string s(buf, end);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s + "f";
}

}  // namespace

std::vector<ShapeMeshData> BuildShapeMeshes(const shapes::Library& lib) {
  std::vector<ExactMesh> families;
  for (const shapes::Family& f : lib.families) {
    try {
      families.push_back(BoundaryMesh(Exact(f.solid)));
    } catch (const MeshError& e) {
      throw MeshError("solid " + f.name + ": " + e.what());
    }
  }
  std::vector<ShapeMeshData> meshes(static_cast<std::size_t>(shapes::kShapeCount) + 1);
  for (int n = 1; n <= shapes::kShapeCount; ++n) {
    const shapes::Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    const shapes::Family& f = lib.families[static_cast<std::size_t>(s.family)];
    ShapeMeshData& m = meshes[static_cast<std::size_t>(n)];
    m = Oriented(families[static_cast<std::size_t>(s.family)],
                 f.orientations[static_cast<std::size_t>(s.orientation)]);
    FindEdges(m, f.edges);
    for (int face = 0; face < kCellFaces; ++face) {
      if (CoversFace(m, face)) m.fullFaces |= 1 << face;
    }
    if (m.vertices.size() > 65535 || m.triangles.size() > 65535) {
      throw MeshError("shape " + std::to_string(n) + " has too many triangles");
    }
  }
  NumberRegions(meshes);
  return meshes;
}

std::string MeshSource(const std::vector<ShapeMeshData>& meshes) {
  static const char* const kFields[] = {"Field::X", "Field::Y", "Field::Z"};
  static const char* const kFaces[] = {"CellFace::Left", "CellFace::Right", "CellFace::Bottom",
                                       "CellFace::Top",  "CellFace::Front", "CellFace::Back",
                                       "CellFace::None"};
  std::string vertices, triangles, edges, shapes;
  std::size_t nv = 0, nt = 0, ne = 0;
  for (std::size_t s = 0; s < meshes.size(); ++s) {
    const ShapeMeshData& m = meshes[s];
    for (const RationalPoint& p : m.vertices) {
      vertices += "    {" + FloatText(p.x) + ", " + FloatText(p.y) + ", " + FloatText(p.z) + "},\n";
    }
    for (const ShapeTriangle& t : m.triangles) {
      triangles += "    {" + std::to_string(t.v[0]) + ", " + std::to_string(t.v[1]) + ", " +
                   std::to_string(t.v[2]) + ", " + kFields[t.field] + ", " + kFaces[t.face] +
                   "},\n";
    }
    for (const ShapeEdge& e : m.edges) {
      edges += "    {" + std::to_string(e.a) + ", " + std::to_string(e.b) + ", " +
               std::to_string(e.left) + ", " + std::to_string(e.right) + "},\n";
    }
    shapes += "    {" + std::to_string(nv) + ", " + std::to_string(m.vertices.size()) + ", " +
              std::to_string(nt) + ", " + std::to_string(m.triangles.size()) + ", " +
              std::to_string(ne) + ", " + std::to_string(m.edges.size()) + ", {";
    for (int k = 0; k < kCellFaces; ++k) {
      shapes += (k ? ", " : "") + std::to_string(m.regions[static_cast<std::size_t>(k)]);
    }
    shapes += "}, " + std::to_string(m.fullFaces) + "},\n";
    nv += m.vertices.size();
    nt += m.triangles.size();
    ne += m.edges.size();
  }
  // An array may not be empty.
  if (ne == 0) edges = "    {0, 0, 0, 0},\n";
  std::string out;
  out += "// Made by kubrant-datagen meshes from the shape source. Do not edit.\n";
  out += "#include \"kubrant/exchange/shape_meshes.h\"\n\n";
  out += "namespace kubrant::exchange {\nnamespace {\n\n";
  out +=
      "struct Record {\n  std::uint32_t vertexFirst, vertexCount, triangleFirst, triangleCount,"
      " edgeFirst, edgeCount;\n  std::array<std::uint16_t, kCellFaces> regions;\n"
      "  std::uint8_t fullFaces;\n};\n\n";
  out += "constexpr MeshVertex kVertices[] = {\n" + vertices + "};\n\n";
  out += "constexpr MeshTriangle kTriangles[] = {\n" + triangles + "};\n\n";
  out += "constexpr MeshEdge kEdges[] = {\n" + edges + "};\n\n";
  out += "constexpr Record kShapes[] = {\n" + shapes + "};\n\n";
  out += "}  // namespace\n\n";
  out += "ShapeMesh ShapeMeshOf(int shape) {\n";
  out += "  if (shape < 1 || shape >= static_cast<int>(std::size(kShapes))) return {};\n";
  out += "  const Record& r = kShapes[shape];\n";
  out += "  return {std::span(kVertices).subspan(r.vertexFirst, r.vertexCount),\n";
  out += "          std::span(kTriangles).subspan(r.triangleFirst, r.triangleCount),\n";
  out +=
      "          std::span(kEdges).subspan(r.edgeFirst, r.edgeCount), r.regions, r.fullFaces};\n";
  out += "}\n\n}  // namespace kubrant::exchange\n";
  return out;
}

}  // namespace kubrant::datagen::meshes
