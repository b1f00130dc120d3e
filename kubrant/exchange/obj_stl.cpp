// OBJ with its material library, and binary STL: the model's mesh as text and as triangles.

#include <charconv>
#include <cmath>
#include <cstring>

#include "kubrant/exchange/colours.h"
#include "kubrant/exchange/exporters.h"
#include "kubrant/exchange/float_text.h"
#include "kubrant/exchange/model_mesh.h"

namespace kubrant::exchange {
namespace {

// Both branches write the shortest text that reads back as the same float, such as 2.5, and 32
// characters are ample for it.
void AppendNumber(std::string& out, float v) {
#if defined(__cpp_lib_to_chars)
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
#else
  out += ShortestFloatText(v);
#endif
}

void AppendNumber(std::string& out, std::uint32_t v) {
  // The largest 32-bit value has ten digits, so the buffer can't run out.
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

// ObjText refers to materials by this name and MtlText defines them by it, so both must go through
// here.
std::string MaterialName(int colour) { return "colour_" + std::to_string(colour); }

// The type of v decides how many bytes are written, so callers cast to the exact width the format
// wants.
template <typename T>
void Put(std::string& out, T v) {
  char b[sizeof v];
  std::memcpy(b, &v, sizeof v);  // the formats are little-endian, as is the host
  out.append(b, sizeof v);
}

}  // namespace

// Uses the default mesh options, so shared faces are gone and no lines are collected. mtlName goes
// in as given and should be the name MtlText's output is stored under.
std::string ObjText(const ExportModel& m, std::string_view mtlName) {
  const ModelMesh mesh = BuildModelMesh(*m.model);
  std::string out;
  out.reserve(mesh.points.size() * 28 + mesh.triangles.size() * 24 + 256);
  out += "# KUBRANT model " + m.name + ": one unit per cell, y up, the front towards +z\n";
  out += "mtllib ";
  out += mtlName;
  out += "\no " + m.name + "\n";
  // YUpPoint mirrors z: each face is written b, a, c.
  for (const Point3& p : mesh.points) {
    const std::array<float, 3> q = YUpPoint(p);
    out += "v ";
    AppendNumber(out, q[0]);
    out += ' ';
    AppendNumber(out, q[1]);
    out += ' ';
    AppendNumber(out, q[2]);
    out += '\n';
  }
  // One pass over the triangles per colour groups the faces, so a material is named at most once
  // and an unused one not at all.
  for (int c = 0; c < kScreenColours; ++c) {
    bool named = false;
    for (const ModelTriangle& t : mesh.triangles) {
      if (t.colour != c) continue;
      if (!named) {
        out += "usemtl " + MaterialName(c) + "\n";
        named = true;
      }
      out += "f ";
      // OBJ counts vertices from 1, in the order written above: corners 0, 1, 2 become "f 2 1 3".
      AppendNumber(out, t.v[1] + 1);
      out += ' ';
      AppendNumber(out, t.v[0] + 1);
      out += ' ';
      AppendNumber(out, t.v[2] + 1);
      out += '\n';
    }
  }
  return out;
}

// Defines all the screen colours, used or not, so it needs no mesh.
std::string MtlText(const ExportModel& m) {
  const auto colours = EditorColours(m.backgroundColour);
  std::string out =
      "# KUBRANT model " + m.name + ": the 16 screen colours as the editor shows them\n";
  for (int c = 0; c < kScreenColours; ++c) {
    const platform::Rgb& rgb = colours[static_cast<std::size_t>(c)];
    char line[96];
    // Channels go from 0..255 to 0..1: 128 is written as 0.5020.
    std::snprintf(line, sizeof line, "Kd %.4f %.4f %.4f\n", rgb.r / 255.0, rgb.g / 255.0,
                  rgb.b / 255.0);
    out += "newmtl " + MaterialName(c) + "\n" + line + "Ka 0 0 0\nKs 0 0 0\nd 1\nillum 1\n";
  }
  return out;
}

std::string StlBytes(const ExportModel& m) {
  const ModelMesh mesh = BuildModelMesh(*m.model);
  std::string out;
  // An 80-byte header, a 4-byte count and 50 bytes per triangle: two triangles make 184 bytes.
  out.reserve(84 + mesh.triangles.size() * 50);
  std::string header = "KUBRANT model " + m.name + ", 10 mm per cell, z up";
  // Cuts a long name or pads a short one, as the count must start at byte 80. The "10 mm" in the
  // text has to be changed along with kStlCellMillimetres.
  header.resize(80, ' ');
  out += header;
  Put(out, static_cast<std::uint32_t>(mesh.triangles.size()));
  // x right, y away, z up: the grid's z and y change places, which turns the winding round.
  auto at = [&](std::uint32_t i) {
    const Point3& p = mesh.points[i];
    return std::array<double, 3>{p.x * kStlCellMillimetres, p.z * kStlCellMillimetres,
                                 p.y * kStlCellMillimetres};
  };
  for (const ModelTriangle& t : mesh.triangles) {
    // Swapping the axes flips the cross product below and swapping two corners flips it back, so
    // the normal still points outwards.
    const auto a = at(t.v[1]), b = at(t.v[0]), c = at(t.v[2]);
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A triangle without area keeps a zero normal instead of dividing by zero.
    if (l > 0) {
      nx /= l;
      ny /= l;
      nz /= l;
    }
    for (double v : {nx, ny, nz}) Put(out, static_cast<float>(v));
    for (const auto& p : {a, b, c}) {
      for (double v : p) Put(out, static_cast<float>(v));
    }
    // The attribute byte count, which closes the 50-byte record after twelve floats.
    Put(out, std::uint16_t{0});
  }
  return out;
}

}  // namespace kubrant::exchange
