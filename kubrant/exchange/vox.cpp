/*
 * Turns a model of the editor into .vox bytes and .vox bytes back into a model, with VoxModel as
 * the form both directions share. Going out, each shape in use is sampled once from its mesh, its
 * voxels are coloured from the block's face colours and glyph, and the list is written as chunks.
 * Coming in, DecodeVox checks and reads the chunks, then ImportVox groups the voxels into grid
 * cells and gives each kept cell the colour number whose cube is nearest in L*a*b*. The range
 * checks on file data are made in DecodeVox; ImportVox does not repeat them.
 */
#include "kubrant/exchange/vox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "kubrant/exchange/colours.h"
#include "kubrant/exchange/model_mesh.h"
#include "kubrant/exchange/shape_meshes.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/model/colour_tables.h"

namespace kubrant::exchange {
namespace {

// A voxel coordinate is one byte, 0..255, so a side longer than 256 could not be addressed.
constexpr int kMaxSize = 256;

// Shifting puts the lowest byte first whatever the byte order of the machine: 150 goes out as 96
// 00 00 00 in hex.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Writes just the 12-byte header. The id must be four characters, and the caller has to append
// exactly as many content bytes as it announces here, or a reader will look for the next chunk in
// the wrong place.
void Chunk(std::string& out, std::string_view id, std::uint32_t content, std::uint32_t children) {
  out += id;
  Put32(out, content);
  Put32(out, children);
}

// Reads from the highest byte down. The cast to an unsigned byte matters: a plain char of 0x80 or
// more may be negative and would smear ones over the higher bytes. No bounds are checked, so the
// caller must know that four bytes follow.
std::uint32_t Get32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// --- a shape as voxels --------------------------------------------------------------------

// The filled voxels of one shape at n per side, each with the field of the face nearest to it
// (0 empty, 1 + field). Lines through the voxel centres along each axis cross the mesh; the
// crossings say what is inside and how far the surface is.
std::vector<std::uint8_t> ShapeVoxels(const ShapeMesh& mesh, int n) {
  // The cube of voxels is stored with x running fastest, then y, then z. VoxelsOf indexes the
  // result by the same formula, so the two must change together.
  const std::size_t count =
      static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  std::vector<std::uint8_t> fields(count, 0);
  std::vector<float> nearest(count, std::numeric_limits<float>::infinity());
  std::vector<std::uint8_t> insideVotes(count, 0);
  auto index = [n](int x, int y, int z) { return static_cast<std::size_t>((z * n + y) * n + x); };
  // One point where a sampling line meets a triangle: t is the position along the line in cell
  // units, field the already shifted 1 + field value.
  struct Crossing {
    double t;
    int step;  // +1 going in, -1 going out
    std::uint8_t field;
  };
  std::vector<Crossing> crossings;
  // The order ties are broken in: the top, then the front, then the side.
  for (int axis : {1, 2, 0}) {
    // The two other axes are taken in cyclic order, so the sign of a projected area means the same
    // for all three directions. Swapping ua and va would turn entering into leaving.
    const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        // A hair off the centre, so the line never runs exactly through an edge or a corner.
        const double u = (i + 0.5) / n + 1.234567e-7, v = (j + 0.5) / n + 2.345678e-7;
        crossings.clear();
        for (const MeshTriangle& t : mesh.triangles) {
          const MeshVertex* p[3] = {&mesh.vertices[t.a], &mesh.vertices[t.b], &mesh.vertices[t.c]};
          auto get = [](const MeshVertex* q, int a) {
            return a == 0 ? q->x : (a == 1 ? q->y : q->z);
          };
          const double u0 = get(p[0], ua), v0 = get(p[0], va);
          const double u1 = get(p[1], ua), v1 = get(p[1], va);
          const double u2 = get(p[2], ua), v2 = get(p[2], va);
          const double area = (u1 - u0) * (v2 - v0) - (v1 - v0) * (u2 - u0);
          // A triangle seen edge-on projects to a segment; the line cannot cross its inside, and
          // the weights below would divide by zero.
          if (area == 0) continue;
          // Barycentric weights of the line's point in the projected triangle. They add up to 1,
          // and a negative one means that the point lies outside. The same weights then
          // interpolate the position along the axis.
          const double w0 = ((u1 - u) * (v2 - v) - (v1 - v) * (u2 - u)) / area;
          const double w1 = ((u2 - u) * (v0 - v) - (v2 - v) * (u0 - u)) / area;
          const double w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          const double t0 = w0 * get(p[0], axis) + w1 * get(p[1], axis) + w2 * get(p[2], axis);
          // Counter-clockwise from outside: a positive area along the axis faces along it.
          crossings.push_back(
              {t0, area > 0 ? -1 : 1, static_cast<std::uint8_t>(1 + static_cast<int>(t.field))});
        }
        // The running depth below needs the crossings in order along the line. With n = 4 and
        // crossings at 0.25 (in) and 0.75 (out), the centres 0.125, 0.375, 0.625 and 0.875 get
        // depths 0, 1, 1 and 0, so the middle two are inside.
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
        int depth = 0;
        std::size_t c = 0;
        for (int k = 0; k < n; ++k) {
          const double t = (k + 0.5) / n;
          while (c < crossings.size() && crossings[c].t < t) depth += crossings[c++].step;
          if (depth <= 0) continue;
          // The surface before and after this voxel along the line.
          double best = std::numeric_limits<double>::infinity();
          std::uint8_t field = 0;
          // After the loop above, c - 1 is the last crossing passed and c the next one ahead. The
          // strict comparison in the second test leaves a voxel midway between them with the field
          // of the one passed.
          if (c > 0 && t - crossings[c - 1].t < best) {
            best = t - crossings[c - 1].t;
            field = crossings[c - 1].field;
          }
          if (c < crossings.size() && crossings[c].t - t < best) {
            best = crossings[c].t - t;
            field = crossings[c].field;
          }
          // Puts the line's own coordinates back in x, y, z order, so that all three passes
          // address the same voxel.
          int at[3];
          at[axis] = k;
          at[ua] = i;
          at[va] = j;
          const std::size_t idx = index(at[0], at[1], at[2]);
          // The vote counts even when this axis does not supply the field, since being inside and
          // being nearest are decided separately.
          ++insideVotes[idx];
          // A later axis takes the voxel over only if its surface is nearer than the stored
          // distance by more than the margin. In a full cube at n = 8 the top front corner voxel
          // is 0.0625 from several faces and keeps what the y pass gave it.
          if (best < nearest[idx] - 1e-9) {
            nearest[idx] = static_cast<float>(best);
            fields[idx] = field;
          }
        }
      }
    }
  }
  // Inside by the majority of the three lines through it.
  for (std::size_t i = 0; i < count; ++i) {
    // A voxel that just one direction found inside may already hold a field, so it has to be
    // cleared here.
    if (insideVotes[i] < 2) fields[i] = 0;
  }
  return fields;
}

}  // namespace

std::array<std::array<std::uint8_t, 4>, 256> DefaultVoxPalette() {
  std::array<std::array<std::uint8_t, 4>, 256> p{};
  // A 6 x 6 x 6 colour cube from white down (red slowest, blue fastest) without black, then
  // ramps of red, green, blue and grey in the ten levels the cube lacks.
  static constexpr std::uint8_t kCube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
  static constexpr std::uint8_t kRamp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88,
                                             0x77, 0x55, 0x44, 0x22, 0x11};
  // Index 0 stays all zero. The cube fills 1..215 and the four ramps of ten fill 216..255, which
  // uses up the table exactly.
  int i = 1;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        // Black is the last of the 216 combinations; skipping it without advancing i lets the
        // ramps start at 216.
        if (r == 5 && g == 5 && b == 5) continue;
        p[static_cast<std::size_t>(i++)] = {kCube[r], kCube[g], kCube[b], 0xFF};
      }
  for (int ramp = 0; ramp < 4; ++ramp) {
    for (std::uint8_t level : kRamp) {
      // Ramps 0, 1 and 2 light one channel each; ramp 3 lights all three and gives the greys.
      p[static_cast<std::size_t>(i++)] = {ramp == 0 || ramp == 3 ? level : std::uint8_t{0},
                                          ramp == 1 || ramp == 3 ? level : std::uint8_t{0},
                                          ramp == 2 || ramp == 3 ? level : std::uint8_t{0}, 0xFF};
    }
  }
  return p;
}

std::string EncodeVox(const VoxModel& vox) {
  const auto count = static_cast<std::uint32_t>(vox.voxels.size());
  // MAIN's header comes before its children, so their total length is worked out beforehand: SIZE,
  // XYZI and RGBA, each with its 12-byte header. One voxel gives 24 + 20 + 1036 = 1080. A chunk
  // added below must be added here too.
  const std::uint32_t children = (12 + 12) + (12 + 4 + 4 * count) + (12 + 1024);
  std::string out;
  // The 20 bytes are the magic word and version (8) and the header of MAIN (12).
  out.reserve(20 + children);
  out += "VOX ";
  Put32(out, 150);
  Chunk(out, "MAIN", 0, children);
  Chunk(out, "SIZE", 12, 0);
  Put32(out, static_cast<std::uint32_t>(vox.sizeX));
  Put32(out, static_cast<std::uint32_t>(vox.sizeY));
  Put32(out, static_cast<std::uint32_t>(vox.sizeZ));
  Chunk(out, "XYZI", 4 + 4 * count, 0);
  Put32(out, count);
  // The voxel block is sized once and filled in place. Coordinates are cut to a byte without a
  // check, so the model must already keep to the size limits.
  const std::size_t at = out.size();
  out.resize(at + 4 * static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < vox.voxels.size(); ++i) {
    const Voxel& v = vox.voxels[i];
    char* p = out.data() + at + 4 * i;
    p[0] = static_cast<char>(v.x);
    p[1] = static_cast<char>(v.y);
    p[2] = static_cast<char>(v.z);
    p[3] = static_cast<char>(v.colour);
  }
  // Entry i of the chunk is palette index i + 1.
  Chunk(out, "RGBA", 1024, 0);
  // The last round wraps to palette[0], so 256 entries are written although voxels use 1..255.
  for (int i = 1; i <= 256; ++i) {
    for (std::uint8_t c : vox.palette[static_cast<std::size_t>(i % 256)])
      out += static_cast<char>(c);
  }
  return out;
}

// Walks the direct children of MAIN. The first SIZE and the first XYZI make the model, a later
// RGBA overrides an earlier one, and chunks with other ids are stepped over. The version number is
// not examined.
VoxModel DecodeVox(std::string_view b) {
  if (b.size() < 8 || b.substr(0, 4) != "VOX ")
    throw VoxError("not a .vox file (it does not start with \"VOX \")");
  const std::size_t end = b.size();
  // Checks a chunk header and its announced extent before anything reads the content. The lengths
  // are summed in 64 bits, so two large 32-bit values cannot wrap round and pass the test.
  auto header = [&](std::size_t at, std::uint64_t* content, std::uint64_t* children) {
    if (at + 12 > end) throw VoxError("damaged .vox file: a chunk is cut off");
    *content = Get32(b, at + 4);
    *children = Get32(b, at + 8);
    if (at + 12 + *content + *children > end)
      throw VoxError("damaged .vox file: a chunk runs past the end");
    return b.substr(at, 4);
  };
  std::uint64_t content = 0, children = 0;
  if (header(8, &content, &children) != "MAIN") throw VoxError("damaged .vox file: no MAIN chunk");
  VoxModel vox;
  vox.palette = DefaultVoxPalette();
  vox.models = 0;
  int sizes = 0, voxelChunks = 0;
  // Children begin after MAIN's header and whatever content it has of its own.
  std::size_t at = 8 + 12 + static_cast<std::size_t>(content);
  const std::size_t stop = at + static_cast<std::size_t>(children);
  while (at < stop) {
    std::uint64_t n = 0, m = 0;
    const std::string_view id = header(at, &n, &m);
    if (at + 12 + n + m > stop) throw VoxError("damaged .vox file: a chunk runs past its parent");
    const std::size_t data = at + 12;
    if (id == "SIZE") {
      if (n < 12) throw VoxError("damaged .vox file: a SIZE chunk is too short");
      if (sizes++ == 0) {
        // The value is capped before it becomes an int, so a huge unsigned size cannot turn
        // negative; the range test below then refuses it.
        vox.sizeX = static_cast<int>(std::min<std::uint32_t>(Get32(b, data), 1u << 30));
        vox.sizeY = static_cast<int>(std::min<std::uint32_t>(Get32(b, data + 4), 1u << 30));
        vox.sizeZ = static_cast<int>(std::min<std::uint32_t>(Get32(b, data + 8), 1u << 30));
        for (int s : {vox.sizeX, vox.sizeY, vox.sizeZ}) {
          if (s < 1 || s > kMaxSize)
            throw VoxError("damaged .vox file: a model size outside 1..256");
        }
      }
    } else if (id == "XYZI") {
      if (n < 4) throw VoxError("damaged .vox file: an XYZI chunk is too short");
      // Kept in 64 bits: a count of 0x40000000 times four would wrap to zero in 32 bits and pass
      // the length test. Once it has passed, the reserve below is bounded by the size of the file.
      const std::uint64_t count = Get32(b, data);
      if (4 + 4 * count > n)
        throw VoxError("damaged .vox file: more voxels than the XYZI chunk holds");
      if (voxelChunks++ == 0) {
        // The coordinates are tested against the size as they are read, so SIZE has to come first.
        if (sizes == 0) throw VoxError("damaged .vox file: voxels before the model's size");
        vox.voxels.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
          const std::size_t p = data + 4 + 4 * static_cast<std::size_t>(i);
          Voxel v{static_cast<std::uint8_t>(b[p]), static_cast<std::uint8_t>(b[p + 1]),
                  static_cast<std::uint8_t>(b[p + 2]), static_cast<std::uint8_t>(b[p + 3])};
          if (v.x >= vox.sizeX || v.y >= vox.sizeY || v.z >= vox.sizeZ) {
            throw VoxError("damaged .vox file: a voxel lies outside the model's size");
          }
          // Index 0 means no voxel, so such an entry is dropped after its position has been
          // checked.
          if (v.colour != 0) vox.voxels.push_back(v);
        }
      }
    } else if (id == "RGBA") {
      if (n < 1024) throw VoxError("damaged .vox file: an RGBA chunk is too short");
      // The 256th entry is ignored and palette[0] keeps its value, the reverse of the shift by one
      // in EncodeVox.
      for (std::size_t i = 0; i < 255; ++i) {
        for (std::size_t k = 0; k < 4; ++k)
          vox.palette[i + 1][k] = static_cast<std::uint8_t>(b[data + 4 * i + k]);
      }
    }
    // Nested children are skipped along with the content. Each step moves on by at least the 12
    // header bytes, so the loop ends even on empty chunks.
    at += 12 + static_cast<std::size_t>(n + m);
  }
  if (sizes == 0 || voxelChunks == 0) throw VoxError("the .vox file holds no model");
  // A model needs both a size and voxels, so the scarcer chunk sets the number.
  vox.models = std::min(sizes, voxelChunks);
  return vox;
}

VoxModel VoxelsOf(const ExportModel& m, int n) {
  // The upper limit keeps every coordinate within a byte: 18 cells of 14 voxels reach 251 at most.
  n = std::clamp(n, 1, kMaxVoxelsPerCell);
  VoxModel vox;
  vox.sizeX = model::kGridWidth * n;
  vox.sizeY = model::kGridDepth * n;
  vox.sizeZ = model::kGridHeight * n;
  // Palette index 1 + c holds screen colour c.
  const auto rgb = EditorColours(m.backgroundColour);
  for (int c = 0; c < kScreenColours; ++c) {
    const platform::Rgb& col = rgb[static_cast<std::size_t>(c)];
    vox.palette[static_cast<std::size_t>(c + 1)] = {col.r, col.g, col.b, 0xFF};
  }
  // Sampling a mesh is the costly part and depends just on shape and n, so blocks of the same
  // shape share the result whatever their colour. The cache must not outlive this call, because n
  // is not part of its key.
  std::map<int, std::vector<std::uint8_t>> cache;
  for (int z = 0; z < model::kGridDepth; ++z) {
    for (int y = 0; y < model::kGridHeight; ++y) {
      for (int x = 0; x < model::kGridWidth; ++x) {
        const model::Cell cell = model::CellAt(*m.model, x, y, z);
        if (!cell.Occupied()) continue;
        const model::BlockLook look = model::BlockLookOf(cell.blockCode, cell.blockColour);
        if (look.shape == 0) continue;
        auto it = cache.find(look.shape);
        if (it == cache.end())
          it = cache.emplace(look.shape, ShapeVoxels(ShapeMeshOf(look.shape), n)).first;
        const auto& fields = it->second;
        const auto colours = FieldColours(look.colour);
        const platform::ImageBuffer* glyph =
            look.glyph != 0 && m.glyphs != nullptr
                ? &m.glyphs->picture[static_cast<std::size_t>(look.glyph)]
                : nullptr;
        for (int k = 0; k < n; ++k) {
          for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
              const std::uint8_t f = fields[static_cast<std::size_t>((k * n + j) * n + i)];
              if (f == 0) continue;
              int colour = colours[static_cast<std::size_t>(f - 1)];
              // Just the filled voxels of the front layer can carry ink, as empty ones were passed
              // over above.
              if (glyph != nullptr && k == 0) {
                // The glyph's pixel at this point of the front face, where it has ink.
                const int column = static_cast<int>((i + 0.5) * kTileWidth / n);
                // Voxels count upwards from the floor and picture rows downwards from the top,
                // hence n - j. At n = 8, j = 7 samples 0.5/8 of the tile's height and j = 0
                // samples 7.5/8.
                const int row = static_cast<int>((n - j - 0.5) * kTileHeight / n);
                const int ink = glyph->Pixel(column - kGlyphColumn, row - kGlyphRow);
                // Ink is combined with the front colour by exclusive or, even where the voxel had
                // taken another face's field: front colour 7 with ink 15 shows as 8.
                if (ink > 0) colour = (colours[static_cast<std::size_t>(Field::Y)] ^ ink) & 15;
              }
              // Depth goes to the file's y and height to its z. The colour is raised by one to
              // match the palette filled above, which also keeps colour 0 from being read as an
              // empty voxel.
              vox.voxels.push_back(
                  {static_cast<std::uint8_t>(x * n + i), static_cast<std::uint8_t>(z * n + k),
                   static_cast<std::uint8_t>(y * n + j), static_cast<std::uint8_t>(colour + 1)});
            }
          }
        }
      }
    }
  }
  return vox;
}

std::string VoxBytes(const ExportModel& m, int voxelsPerCell) {
  return EncodeVox(VoxelsOf(m, voxelsPerCell));
}

namespace {

// A colour in the CIE L*a*b* space, where distances follow how different colours look (in plain
// RGB, yellow comes out nearer to white than light grey does).
struct Lab {
  double l, a, b;
};

// White comes out at about l = 100, a = 0, b = 0, and black at zero in all three.
Lab ToLab(const platform::Rgb& c) {
  const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  // sRGB to XYZ, each relative to the D65 white.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) {
    // The cube root is too steep near zero, so a straight line replaces it there; both give 6/29
    // at the joint, 216/24389.
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The distance is left squared, which keeps the order of nearness without a root. Limits compared
// with it must be squared as well.
double ColourDistance(const Lab& p, const Lab& q) {
  return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

// The X, Y and Z faces (side, front, top) of a colour number's cube: their screen colours, and
// the same in L*a*b*, worked out once rather than for every voxel colour they are held against.
struct CubeFaces {
  std::array<platform::Rgb, 3> rgb{};
  std::array<Lab, 3> lab{};
};

// Built on the first call and kept for the rest of the run. The array is indexed by colour number
// directly, so entry 0 stays a blank that no search may use. Background 0 is used for the colours,
// whatever background a model has.
const std::array<CubeFaces, model::kColourNumbers + 1>& Cubes() {
  static const auto cubes = [] {
    std::array<CubeFaces, model::kColourNumbers + 1> c{};
    const auto rgb = EditorColours(0);
    for (int n = 1; n <= model::kColourNumbers; ++n) {
      const auto fields = FieldColours(model::FirstColour(n));
      CubeFaces& cube = c[static_cast<std::size_t>(n)];
      for (std::size_t k = 0; k < 3; ++k) {
        cube.rgb[k] = rgb[fields[k]];
        cube.lab[k] = ToLab(cube.rgb[k]);
      }
    }
    return c;
  }();
  return cubes;
}

constexpr std::size_t kFront = static_cast<std::size_t>(Field::Y);
// A squared distance of 30 in L*a*b*: colours that no one would take for each other.
constexpr double kPlainlyOther = 30.0 * 30.0;

}  // namespace

platform::Rgb FrontColourShown(int n) {
  // A number below 1 is treated as 1 and one above the last as the last, so entry 0 cannot be
  // returned.
  return Cubes()[static_cast<std::size_t>(std::clamp(n, 1, model::kColourNumbers))].rgb[kFront];
}

// Adds up, for each colour number, the voxels' distances to its cube, weighted by their counts,
// and keeps the lowest sum. An empty cell costs nothing for any number, so the result is then 1.
int NearestColourNumber(const std::vector<ColourCount>& cell) {
  std::vector<Lab> labs;
  labs.reserve(cell.size());
  for (const ColourCount& c : cell) labs.push_back(ToLab(c.rgb));
  int best = 1;
  double bestFaces = std::numeric_limits<double>::infinity();
  double bestFront = bestFaces;
  for (int n = 1; n <= model::kColourNumbers; ++n) {
    const auto& faces = Cubes()[static_cast<std::size_t>(n)].lab;
    double onFaces = 0, onFront = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      const Lab& c = labs[i];
      // Held at a distance where colours plainly differ anyway, so a few voxels of another
      // colour (a glyph's ink) cannot outvote the many that show the block's faces.
      const double nearest = std::min({ColourDistance(c, faces[0]), ColourDistance(c, faces[1]),
                                       ColourDistance(c, faces[2]), kPlainlyOther});
      // With the limit at 900, four ink voxels add at most 3600 to any candidate, while the other
      // voxels still tell the candidates apart.
      onFaces += cell[i].count * nearest;
      onFront += cell[i].count * ColourDistance(c, faces[kFront]);
    }
    // Both comparisons are strict, so a full tie stays with the number found first, the lower one.
    // The front sum, which has no limit on distance, counts just when the face sums are equal.
    if (onFaces < bestFaces || (onFaces == bestFaces && onFront < bestFront)) {
      best = n;
      bestFaces = onFaces;
      bestFront = onFront;
    }
  }
  return best;
}

int NearestColourNumber(const platform::Rgb& rgb) { return NearestColourNumber({{rgb, 1}}); }

// Finds the extent of the voxels, picks a scale and a position that fit the grid, then turns votes
// per cell into blocks. A refusal is thrown before the caller's report is touched; an empty model
// gives a cleared grid and a default report.
model::Model ImportVox(const VoxModel& vox, bool fit, ImportReport* report) {
  ImportReport r;
  model::Model out;
  model::ClearModel(out);
  if (vox.voxels.empty()) {
    if (report) *report = r;
    return out;
  }
  // The file's x, y (depth) and z (height) are the grid's x, z and y.
  const int limit[3] = {model::kGridWidth, model::kGridDepth, model::kGridHeight};
  // Starting from the opposite ends of the byte range lets the first voxel set both bounds.
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (const Voxel& v : vox.voxels) {
    const int p[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  // The smallest factor that fits the voxels where they are, and moved to the corner.
  auto fits = [&](int k, bool moved) {
    for (int a = 0; a < 3; ++a) {
      // The last cell reached along this axis at scale k. It must stay below the limit, since
      // cells count from 0.
      const int last = moved ? (hi[a] - lo[a]) / k : hi[a] / k;
      if (last >= limit[a]) return false;
    }
    return true;
  };
  int k = 1;
  bool moved = false;
  // Staying in place at full size is tried first, then moving at full size, and scaling comes
  // last, so a model is changed as little as will do.
  if (!fits(1, false)) {
    moved = fits(1, true);
    if (!moved) {
      if (!fit) {
        throw VoxError(
            "the model is " + std::to_string(hi[0] - lo[0] + 1) + " x " +
            std::to_string(hi[1] - lo[1] + 1) + " x " + std::to_string(hi[2] - lo[2] + 1) +
            " voxels (wide x deep x high), more than the grid's 18 x 18 x 11; --fit scales "
            "it down");
      }
      // Both searches start at 2 because 1 has just failed, and they end because a large enough
      // factor brings every coordinate to cell 0.
      int kInPlace = 2, kMoved = 2;
      while (!fits(kInPlace, false)) ++kInPlace;
      while (!fits(kMoved, true)) ++kMoved;
      // Moving is chosen only when it saves scale. Voxels at x = 20..50 need factor 3 in place (50
      // / 3 = 16) but 2 when moved (30 / 2 = 15), so they are moved.
      moved = kMoved < kInPlace;
      k = moved ? kMoved : kInPlace;
    }
  }
  r.cellsPerVoxel = k;
  r.moved = moved;

  // How many voxels of each palette index fall in each cell.
  std::map<std::size_t, std::map<int, int>> votes;
  for (const Voxel& v : vox.voxels) {
    const int p[3] = {v.x, v.y, v.z};
    int c[3];
    // The offset is taken off before the division, so the cells start at the model's own corner
    // and match what fits() tested.
    for (int a = 0; a < 3; ++a) c[a] = (moved ? p[a] - lo[a] : p[a]) / k;
    ++votes[model::ModelGrid::Index(c[0], c[2], c[1])][v.colour];
  }
  // A cell must be more than half full: at k = 2 that is 5 of 8 voxels, at k = 3 it is 14 of 27. A
  // wall one voxel thick fills 4 of 8 at k = 2 and disappears.
  const int majority = k * k * k / 2;
  for (const auto& [cell, counts] : votes) {
    int filled = 0;
    std::vector<ColourCount> colours;
    for (const auto& [index, count] : counts) {
      filled += count;
      const auto& c = vox.palette[static_cast<std::size_t>(index)];
      colours.push_back({{c[0], c[1], c[2]}, count});
    }
    // At full size a single voxel makes a block, so the majority rule applies just to scaled
    // models.
    if (k > 1 && filled <= majority) continue;
    const model::GridPosition at = model::ModelGrid::Position(cell);
    const int colour = NearestColourNumber(colours);
    model::WriteCell(out, at.x, at.y, at.z,
                     {1, static_cast<std::int16_t>(model::FirstColour(colour))});
  }
  if (report) *report = r;
  return out;
}

}  // namespace kubrant::exchange
