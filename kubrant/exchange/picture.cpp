// The picture is drawn in bands of rows, so the sample buffers stay small whatever the size.
// Each band (with a few rows of apron above and below, where the lines of the rows beside it may
// need to look) gets the faces that reach it, nearest one winning at each sample; then the black
// lines, each shown where the face it lies on is the nearest (so hidden edges stay hidden) and
// drawn as a thick stroke there; then the samples of each pixel are averaged in linear light.

#include "kubrant/exchange/picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kubrant/exchange/colours.h"
#include "kubrant/exchange/model_mesh.h"

namespace kubrant::exchange {
namespace {

constexpr int kSamples = 3;         // per pixel along each side
constexpr int kBandRows = 64;       // output rows per band
constexpr double kLineWidth = 0.8;  // in the editor's pixels
// Towards the viewer, as a unit vector: depth grows towards the viewer.
const double kViewLength = std::sqrt(5.0 * 5.0 + 6.0 * 6.0 + 12.0 * 12.0);

struct Projected {
  double x, y, depth;  // samples, samples, cells towards the viewer
};

// a x + b y + c over the samples of a triangle.
struct PlaneFn {
  double a = 0, b = 0, c = 0;
  double At(double x, double y) const { return a * x + b * y + c; }
};

PlaneFn Through(const Projected& p0, const Projected& p1, const Projected& p2, double v0, double v1,
                double v2) {
  const double det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  PlaneFn f;
  if (det == 0) return f;
  f.a = ((v1 - v0) * (p2.y - p0.y) - (v2 - v0) * (p1.y - p0.y)) / det;
  f.b = ((v2 - v0) * (p1.x - p0.x) - (v1 - v0) * (p2.x - p0.x)) / det;
  f.c = v0 - f.a * p0.x - f.b * p0.y;
  return f;
}

// The samples of row y (centres at + 0.5) inside a convex polygon given counter-clockwise on
// the screen (y downwards): first and one past the last column.
bool Span(const Projected* const* corners, int n, double y, double* from, double* to) {
  double lo = -std::numeric_limits<double>::infinity(),
         hi = std::numeric_limits<double>::infinity();
  for (int i = 0; i < n; ++i) {
    const Projected& p = *corners[i];
    const Projected& q = *corners[(i + 1) % n];
    // Inside: (q - p) x (s - p) >= 0.
    const double ex = q.x - p.x, ey = q.y - p.y;
    const double a = -ey, c = ex * (y - p.y) + ey * p.x;  // a * sx + c >= 0
    if (a == 0) {
      if (c < 0) return false;
      continue;
    }
    const double bound = -c / a;
    if (a > 0)
      lo = std::max(lo, bound);
    else
      hi = std::min(hi, bound);
  }
  if (!(hi >= lo)) return false;
  *from = std::ceil(lo - 0.5);
  *to = std::floor(hi - 0.5) + 1;
  return *to > *from;
}

// The same for a triangle, with its edges' equations made once: each row then costs a few
// multiplications.
struct TriangleSpans {
  // Edge k: inside where a x + b y + c >= 0; for a != 0, x >= or <= -(b y + c) / a.
  double b[3] = {}, c[3] = {}, inverse[3] = {};
  int sign[3] = {};  // of a

  TriangleSpans() = default;
  explicit TriangleSpans(const Projected* const* corners) {
    for (int k = 0; k < 3; ++k) {
      const Projected& p = *corners[k];
      const Projected& q = *corners[(k + 1) % 3];
      const double ex = q.x - p.x, ey = q.y - p.y;
      const double a = -ey;
      b[k] = ex;
      c[k] = ey * p.x - ex * p.y;
      sign[k] = a > 0 ? 1 : (a < 0 ? -1 : 0);
      inverse[k] = a != 0 ? 1 / a : 0;
    }
  }
  bool Row(double y, int width, int* from, int* to) const {
    double lo = 0, hi = width;
    for (int k = 0; k < 3; ++k) {
      const double r = b[k] * y + c[k];
      if (sign[k] == 0) {
        if (r < 0) return false;
        continue;
      }
      const double bound = -r * inverse[k];
      if (sign[k] > 0)
        lo = std::max(lo, bound);
      else
        hi = std::min(hi, bound);
    }
    // Samples whose centres (x + 0.5) lie within.
    *from = static_cast<int>(std::ceil(lo - 0.5));
    *to = static_cast<int>(std::floor(hi - 0.5)) + 1;
    if (*to > width) *to = width;
    return *to > *from;
  }
};

// Samples are also kept in runs of kRun along a row with the depth of the farthest of them, so
// that a face wholly behind a run is passed over with one comparison (faces come nearest first,
// so most of those behind are).
constexpr int kRun = 8;

struct Band {
  int width = 0, first = 0, rows = 0;  // in samples; first is the top row, apron included
  int runs = 0;                        // per row
  std::vector<float> depth;
  std::vector<float> farthest;  // per run
  std::vector<std::uint8_t> colour;
  std::vector<std::uint8_t> line;

  void Reset(int w, int f, int r) {
    width = w;
    first = f;
    rows = r;
    runs = (w + kRun - 1) / kRun;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(r);
    depth.assign(n, -std::numeric_limits<float>::infinity());
    farthest.assign(static_cast<std::size_t>(runs) * static_cast<std::size_t>(r),
                    -std::numeric_limits<float>::infinity());
    colour.assign(n, 0);
    line.assign(n, 0);
  }
  std::size_t At(int x, int y) const {
    return static_cast<std::size_t>(y - first) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

void FillPolygon(Band& band, const Projected* const* given, int n) {
  // Span wants the corners counter-clockwise (a positive cross product of the edges).
  const Projected* corners[16];
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const Projected& p = *given[i];
    const Projected& q = *given[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  for (int i = 0; i < n; ++i) corners[i] = area >= 0 ? given[i] : given[n - 1 - i];
  double ymin = corners[0]->y, ymax = ymin;
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, corners[i]->y);
    ymax = std::max(ymax, corners[i]->y);
  }
  const int y0 = std::max(band.first, static_cast<int>(std::ceil(ymin - 0.5)));
  const int y1 = std::min(band.first + band.rows - 1, static_cast<int>(std::floor(ymax - 0.5)));
  for (int y = y0; y <= y1; ++y) {
    double from, to;
    if (!Span(corners, n, y + 0.5, &from, &to)) continue;
    const int x0 = std::max(0, static_cast<int>(from)),
              x1 = std::min(band.width, static_cast<int>(to));
    for (int x = x0; x < x1; ++x) band.line[band.At(x, y)] = 1;
  }
}

void FillDisc(Band& band, double cx, double cy, double r) {
  constexpr int kCorners = 12;
  static const auto kCircle = [] {
    std::array<std::array<double, 2>, kCorners> c{};
    for (int i = 0; i < kCorners; ++i) {
      const double angle = 2 * 3.14159265358979323846 * i / kCorners;
      c[static_cast<std::size_t>(i)] = {std::cos(angle), std::sin(angle)};
    }
    return c;
  }();
  Projected q[kCorners];
  const Projected* corners[kCorners];
  for (int i = 0; i < kCorners; ++i) {
    q[i] = {cx + r * kCircle[static_cast<std::size_t>(i)][0],
            cy + r * kCircle[static_cast<std::size_t>(i)][1], 0};
    corners[i] = &q[i];
  }
  FillPolygon(band, corners, kCorners);
}

}  // namespace

platform::RgbImage RenderPicture(const ExportModel& m, int width) {
  width = std::clamp(width, kMinPictureWidth, kMaxPictureWidth);
  MeshOptions options;
  options.lines = true;
  options.removeHiddenFaces = true;
  const ModelMesh mesh = BuildModelMesh(*m.model, options);

  // The frame: the blocks' cells as the editor projects them.
  double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
  auto frame = [&](int x, int y, int z) {
    for (int c = 0; c < 8; ++c) {
      const double px = x + (c & 1), py = y + ((c >> 1) & 1), pz = z + ((c >> 2) & 1);
      const double sx = kStepX * px + kStepZ * pz, sy = -(kStepY * py + kStepZ * pz);
      minX = std::min(minX, sx);
      maxX = std::max(maxX, sx);
      minY = std::min(minY, sy);
      maxY = std::max(maxY, sy);
    }
  };
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int x = 0; x < model::kGridWidth; ++x)
        if (model::CellAt(*m.model, x, y, z).Occupied()) frame(x, y, z);
  if (minX > maxX) {
    frame(0, 0, 0);
    frame(model::kGridWidth - 1, model::kGridHeight - 1, model::kGridDepth - 1);
  }
  const double margin = std::max(2.0, width * 0.03);
  const double scale = (width - 2 * margin) / (maxX - minX);  // output pixels per editor pixel
  const int height =
      std::clamp(static_cast<int>(std::ceil((maxY - minY) * scale * kPixelAspect + 2 * margin)), 1,
                 kMaxPictureWidth);

  std::vector<Projected> points;
  points.reserve(mesh.points.size());
  for (const Point3& p : mesh.points) {
    const double sx = kStepX * p.x + kStepZ * p.z, sy = -(kStepY * p.y + kStepZ * p.z);
    points.push_back({((sx - minX) * scale + margin) * kSamples,
                      ((sy - minY) * scale * kPixelAspect + margin) * kSamples,
                      (5.0 * p.x + 6.0 * p.y - 12.0 * p.z) / kViewLength});
  }

  // Faces towards the viewer, each with its planes over the samples.
  struct Face {
    const Projected* corner[3];
    TriangleSpans spans;
    PlaneFn depth, u, v;
    std::uint8_t colour;
    const TilePixels* tile;
    double top, bottom;
    double nearest;  // the depth of its nearest corner
  };
  std::vector<TilePixels> tiles;
  if (m.glyphs != nullptr) {
    for (const GlyphTile& t : mesh.tiles) tiles.push_back(TileOf(t, *m.glyphs));
  }
  std::vector<Face> faces;
  std::vector<bool> facing(mesh.triangles.size(), false);
  for (std::size_t ti = 0; ti < mesh.triangles.size(); ++ti) {
    const ModelTriangle& t = mesh.triangles[ti];
    const Point3& a = mesh.points[t.v[0]];
    const Point3& b = mesh.points[t.v[1]];
    const Point3& c = mesh.points[t.v[2]];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (5 * nx + 6 * ny - 12 * nz <= 0) continue;
    facing[ti] = true;
    Face f;
    // Facing the viewer, the corners come in the order Span wants.
    f.corner[0] = &points[t.v[0]];
    f.corner[1] = &points[t.v[1]];
    f.corner[2] = &points[t.v[2]];
    const Projected& p0 = *f.corner[0];
    const Projected& p1 = *f.corner[1];
    const Projected& p2 = *f.corner[2];
    f.spans = TriangleSpans(f.corner);
    f.depth = Through(p0, p1, p2, p0.depth, p1.depth, p2.depth);
    f.colour = t.colour;
    f.tile = t.tile >= 0 && t.tile < static_cast<int>(tiles.size())
                 ? &tiles[static_cast<std::size_t>(t.tile)]
                 : nullptr;
    if (f.tile != nullptr) {
      const int cx = t.cell % model::kGridWidth;
      const int cy = (t.cell / model::kGridWidth) % model::kGridHeight;
      f.u = Through(p0, p1, p2, a.x - cx, b.x - cx, c.x - cx);
      f.v = Through(p0, p1, p2, a.y - cy, b.y - cy, c.y - cy);
    }
    f.nearest = std::max({p0.depth, p1.depth, p2.depth});
    f.top = std::min({p0.y, p1.y, p2.y});
    f.bottom = std::max({p0.y, p1.y, p2.y});
    faces.push_back(f);
  }

  const double lineWidth = std::max(1.0, kLineWidth * scale) * kSamples;  // in samples
  const int apron = static_cast<int>(std::ceil(lineWidth)) + 2;
  const double depthSlack = 0.02 + 0.3 / (scale * kSamples);

  const auto palette = EditorColours(m.backgroundColour);
  std::array<std::array<float, 3>, kScreenColours> linear{};
  for (int c = 0; c < kScreenColours; ++c) {
    const platform::Rgb& p = palette[static_cast<std::size_t>(c)];
    linear[static_cast<std::size_t>(c)] = {static_cast<float>(ToLinear(p.r)),
                                           static_cast<float>(ToLinear(p.g)),
                                           static_cast<float>(ToLinear(p.b))};
  }
  // A pixel's samples summed in linear light, back to the screen's values by table.
  constexpr int kLevels = 4096;
  constexpr float kLevelsPerSample = static_cast<float>(kLevels - 1) / (kSamples * kSamples);
  std::array<std::uint8_t, kLevels> toScreen{};
  for (int i = 0; i < kLevels; ++i)
    toScreen[static_cast<std::size_t>(i)] = FromLinear(static_cast<double>(i) / (kLevels - 1));

  // Each band looks only at the faces and lines that may reach it.
  const int bands = (height + kBandRows - 1) / kBandRows;
  auto bandsOf = [&](double topRow, double bottomRow, double reach, auto&& add) {
    const int b0 = std::max(
        0, static_cast<int>(std::floor((topRow - reach - apron) / (kBandRows * kSamples))));
    const int b1 = std::min(bands - 1, static_cast<int>(std::floor((bottomRow + reach + apron) /
                                                                   (kBandRows * kSamples))));
    for (int b = b0; b <= b1; ++b) add(b);
  };
  std::vector<std::vector<std::uint32_t>> bandFaces(static_cast<std::size_t>(bands));
  std::vector<std::vector<std::uint32_t>> bandLines(static_cast<std::size_t>(bands));
  for (std::size_t i = 0; i < faces.size(); ++i) {
    bandsOf(faces[i].top, faces[i].bottom, 1, [&](int b) {
      bandFaces[static_cast<std::size_t>(b)].push_back(static_cast<std::uint32_t>(i));
    });
  }
  // Nearest first: faces behind then mostly fail the depth test without a store.
  for (auto& list : bandFaces) {
    std::sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
      return faces[a].nearest > faces[b].nearest;
    });
  }
  for (std::size_t i = 0; i < mesh.lines.size(); ++i) {
    // A line can only show beside a face that is kept and turned towards the viewer.
    const ModelLine& l = mesh.lines[i];
    const bool seen = (l.left >= 0 && facing[static_cast<std::size_t>(l.left)]) ||
                      (l.right >= 0 && facing[static_cast<std::size_t>(l.right)]);
    if (!seen) continue;
    const Projected& a = points[mesh.lines[i].a];
    const Projected& b = points[mesh.lines[i].b];
    bandsOf(std::min(a.y, b.y), std::max(a.y, b.y), lineWidth + 1, [&](int k) {
      bandLines[static_cast<std::size_t>(k)].push_back(static_cast<std::uint32_t>(i));
    });
  }

  platform::RgbImage image;
  image.width = width;
  image.height = height;
  image.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
  const int sampleWidth = width * kSamples;
  Band band;
  for (int row = 0; row < height; row += kBandRows) {
    const int rows = std::min(kBandRows, height - row);
    const int top = row * kSamples - apron;
    const int bottom = (row + rows) * kSamples + apron;  // one past
    band.Reset(sampleWidth, top, bottom - top);
    const std::size_t bandIndex = static_cast<std::size_t>(row / kBandRows);

    for (std::uint32_t k : bandFaces[bandIndex]) {
      const Face& f = faces[k];
      const int y0 = std::max(top, static_cast<int>(std::ceil(f.top - 0.5)));
      const int y1 = std::min(bottom - 1, static_cast<int>(std::floor(f.bottom - 0.5)));
      for (int y = y0; y <= y1; ++y) {
        int x0, x1;
        if (!f.spans.Row(y + 0.5, sampleWidth, &x0, &x1)) continue;
        const double sy = y + 0.5;
        const std::size_t row0 = band.At(0, y);
        float* farthest = &band.farthest[static_cast<std::size_t>(y - band.first) *
                                         static_cast<std::size_t>(band.runs)];
        const float step = static_cast<float>(f.depth.a);
        const float d0 = static_cast<float>(f.depth.At(0.5, sy));
        for (int r0 = x0; r0 < x1;) {
          const int run = r0 / kRun;
          const int r1 = std::min(x1, (run + 1) * kRun);
          const float da = d0 + step * static_cast<float>(r0),
                      db = d0 + step * static_cast<float>(r1 - 1);
          if (std::max(da, db) <= farthest[run]) {
            r0 = r1;
            continue;
          }
          float* depth = &band.depth[row0 + static_cast<std::size_t>(r0)];
          std::uint8_t* colour = &band.colour[row0 + static_cast<std::size_t>(r0)];
          float d = da;
          if (f.tile == nullptr) {
            const std::uint8_t c = f.colour;
            for (int n = r1 - r0; n > 0; --n, d += step, ++depth, ++colour) {
              const bool nearer = d > *depth;
              *depth = nearer ? d : *depth;
              *colour = nearer ? c : *colour;
            }
          } else {
            for (int x = r0; x < r1; ++x, d += step, ++depth, ++colour) {
              if (d <= *depth) continue;
              *depth = d;
              const double sx = x + 0.5;
              const int col =
                  std::clamp(static_cast<int>(f.u.At(sx, sy) * kTileWidth), 0, kTileWidth - 1);
              const int r = std::clamp(static_cast<int>((1 - f.v.At(sx, sy)) * kTileHeight), 0,
                                       kTileHeight - 1);
              *colour = (*f.tile)[static_cast<std::size_t>(r * kTileWidth + col)];
            }
          }
          // The run's farthest sample now.
          const float* all = &band.depth[row0 + static_cast<std::size_t>(run * kRun)];
          const int count = std::min(kRun, band.width - run * kRun);
          float far = all[0];
          for (int i = 1; i < count; ++i) far = std::min(far, all[i]);
          farthest[run] = far;
          r0 = r1;
        }
      }
    }

    // Lines: walk each along its middle, a sample at a time, and stroke the stretches where it
    // is not behind a face.
    for (std::uint32_t k : bandLines[bandIndex]) {
      const ModelLine& l = mesh.lines[k];
      const Projected& a = points[l.a];
      const Projected& b = points[l.b];
      if (std::max(a.y, b.y) < top - lineWidth || std::min(a.y, b.y) > bottom + lineWidth) continue;
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double length = std::sqrt(dx * dx + dy * dy);
      const int steps = std::max(1, static_cast<int>(std::ceil(length)));
      auto visible = [&](int i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::floor(a.x + dx * t));
        const int y = static_cast<int>(std::floor(a.y + dy * t));
        if (x < 0 || x >= sampleWidth || y < top || y >= bottom) return false;
        const double d = a.depth + (b.depth - a.depth) * t;
        return d >= band.depth[band.At(x, y)] - depthSlack;
      };
      const double half = lineWidth / 2;
      const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
      int i = 0;
      while (i <= steps) {
        if (!visible(i)) {
          ++i;
          continue;
        }
        const int start = i;
        while (i + 1 <= steps && visible(i + 1)) ++i;
        const double t0 = static_cast<double>(start) / steps, t1 = static_cast<double>(i) / steps;
        const double sx = a.x + dx * t0, sy = a.y + dy * t0;
        const double ex = a.x + dx * t1, ey = a.y + dy * t1;
        // The stroke as a rectangle, its corners counter-clockwise on the screen, with round
        // ends, so that lines meeting at a corner join without notches or spurs.
        const Projected q[4] = {{sx + uy * half, sy - ux * half, 0},
                                {sx - uy * half, sy + ux * half, 0},
                                {ex - uy * half, ey + ux * half, 0},
                                {ex + uy * half, ey - ux * half, 0}};
        const Projected* corners[4] = {&q[0], &q[1], &q[2], &q[3]};
        FillPolygon(band, corners, 4);
        FillDisc(band, sx, sy, half);
        FillDisc(band, ex, ey, half);
        ++i;
      }
    }

    for (int oy = row; oy < row + rows; ++oy) {
      std::uint8_t* out =
          &image.rgb[static_cast<std::size_t>(oy) * static_cast<std::size_t>(width) * 3];
      for (int ox = 0; ox < width; ++ox, out += 3) {
        float sum[3] = {0, 0, 0};
        for (int j = 0; j < kSamples; ++j) {
          const std::size_t at = band.At(ox * kSamples, oy * kSamples + j);
          for (int i = 0; i < kSamples; ++i) {
            if (band.line[at + static_cast<std::size_t>(i)] != 0) continue;  // black
            const auto& c = linear[band.colour[at + static_cast<std::size_t>(i)]];
            sum[0] += c[0];
            sum[1] += c[1];
            sum[2] += c[2];
          }
        }
        for (int k = 0; k < 3; ++k)
          out[k] = toScreen[static_cast<std::size_t>(sum[k] * kLevelsPerSample)];
      }
    }
  }
  return image;
}

std::string PngBytes(const ExportModel& m, int width) {
  const std::vector<std::uint8_t> png =
      platform::EncodePng(RenderPicture(m, width), m.name + ".PNG");
  return std::string(png.begin(), png.end());
}

}  // namespace kubrant::exchange
