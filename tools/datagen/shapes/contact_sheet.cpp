#include "tools/datagen/shapes/contact_sheet.h"

#include <algorithm>
#include <array>
#include <vector>

#include "kubrant/toolkit/platform/snapshot.h"
#include "tools/datagen/shapes/encode.h"

namespace kubrant::datagen::shapes {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The 16 colours as the editor shows them (colour 11 is black there).
constexpr std::array<Rgb, 16> kColours{{{0, 0, 0},       {0, 0, 170},     {0, 170, 0},
                                        {0, 170, 170},   {170, 0, 0},     {170, 0, 170},
                                        {170, 85, 0},    {170, 170, 170}, {85, 85, 85},
                                        {85, 85, 255},   {85, 255, 85},   {0, 0, 0},
                                        {255, 85, 85},   {255, 85, 255},  {255, 255, 85},
                                        {255, 255, 255}}};

// Face colours (X, Y, Z) of a few block colours in their first arrangement.
constexpr std::array<std::array<int, 3>, 5> kBlockColours{{{4, 12, 14},   // colour 17
                                                           {2, 10, 15},   // colour 11
                                                           {8, 7, 15},    // colour 2
                                                           {6, 14, 15},   // colour 14
                                                           {5, 13, 15}}}; // colour 21

constexpr int kBackground = 3;  // the editor's start-up background, cyan
constexpr int kCellW = 22, kCellH = 19;
constexpr int kRowsPerColumn = 20;
constexpr int kMargin = 6, kGap = 14;

// A little scene below the groups, to see blocks side by side as the editor draws them.
struct SceneBlock {
  int x, y, z;
  const char* solid;
  int orientation;
  int colour;  // index into kBlockColours
};
constexpr SceneBlock kScene[] = {
    {0, 0, 2, "cube", 0, 2},      {1, 0, 2, "cube", 0, 2},      {2, 0, 2, "cube", 0, 2},
    {3, 0, 2, "cube", 0, 2},      {0, 0, 1, "cube", 0, 2},      {1, 0, 1, "arch", 0, 2},
    {2, 0, 1, "cube", 0, 2},      {3, 0, 1, "window", 0, 2},    {0, 1, 1, "wedge", 0, 0},
    {1, 1, 1, "wedge", 0, 0},     {2, 1, 1, "wedge", 0, 0},     {3, 1, 1, "wedge", 0, 0},
    {0, 1, 2, "wedge", 2, 0},     {1, 1, 2, "wedge", 2, 0},     {2, 1, 2, "wedge", 2, 0},
    {3, 1, 2, "wedge", 2, 0},     {1, 0, 0, "halfslab", 0, 3},  {2, 0, 0, "plate", 0, 3},
    {5, 0, 2, "cube", 0, 2},      {5, 1, 2, "stairs", 0, 2},    {5, 0, 1, "stairs", 0, 2},
    {5, 0, 0, "ramp", 0, 3},      {7, 0, 1, "cylinder", 0, 1},  {7, 1, 1, "cylinder", 0, 1},
    {7, 2, 1, "dome", 0, 1},      {9, 0, 1, "cone", 0, 4},      {9, 0, 2, "pyramid", 0, 4},
    {8, 0, 0, "sphere", 0, 4},    {10, 0, 2, "quarterround", 0, 1}, {10, 0, 1, "halfcyl", 0, 1},
};
constexpr int kSceneW = 160, kSceneH = 50, kSceneZoom = 2;

int ShapeOf(const Library& lib, const char* solid, int orientation) {
  for (int n = 1; n <= kShapeCount; ++n) {
    const Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    if (lib.families[static_cast<std::size_t>(s.family)].name == solid && s.orientation == orientation) return n;
  }
  return 0;
}

}  // namespace

bool WriteContactSheet(const Library& lib, const std::string& path, std::string* error, int first,
                       int count, int kScale) {
  const int kColumns = (count + kRowsPerColumn - 1) / kRowsPerColumn;
  const int rows = count < kRowsPerColumn ? count : kRowsPerColumn;
  const int colW = kMaxGroupSize * kCellW;
  const int w = kMargin * 2 + kColumns * colW + (kColumns - 1) * kGap;
  const bool scene = count == kGroupCount;
  const int h = kMargin * 2 + rows * kCellH + (scene ? kSceneH * kSceneZoom + kMargin : 0);
  std::vector<std::uint8_t> pix(static_cast<std::size_t>(w * h), kBackground);
  auto stampInto = [](std::vector<std::uint8_t>& into, int width, const Shape& s, int px, int py,
                      const std::array<int, 3>& faces) {
    Raster r;
    if (!DecodeDrawing(s.drawing, &r)) return false;
    for (int dy = -Raster::kHeight + 1; dy <= 0; ++dy) {
      for (int dx = 0; dx < Raster::kWidth; ++dx) {
        int v = r.At(dx, dy);
        if (v == kEmpty) continue;
        int c = v == kBlack ? 11 : faces[static_cast<std::size_t>(v - kFieldX)];
        into[static_cast<std::size_t>((py + dy) * width + px + dx)] = static_cast<std::uint8_t>(c);
      }
    }
    return true;
  };
  auto stamp = [&](const Shape& s, int px, int py, const std::array<int, 3>& faces) {
    return stampInto(pix, w, s, px, py, faces);
  };
  if (scene) {
    // Back to front, bottom to top, left to right, as the full redraw does.
    std::vector<SceneBlock> order(std::begin(kScene), std::end(kScene));
    std::stable_sort(order.begin(), order.end(), [](const SceneBlock& a, const SceneBlock& b) {
      if (a.z != b.z) return a.z > b.z;
      if (a.y != b.y) return a.y < b.y;
      return a.x < b.x;
    });
    std::vector<std::uint8_t> sc(static_cast<std::size_t>(kSceneW * kSceneH), kBackground);
    for (const SceneBlock& b : order) {
      int n = ShapeOf(lib, b.solid, b.orientation);
      if (n == 0) continue;
      stampInto(sc, kSceneW, lib.shapes[static_cast<std::size_t>(n)], 2 + 12 * b.x + 5 * b.z,
                kSceneH - 2 - 10 * b.y - 5 * b.z, kBlockColours[static_cast<std::size_t>(b.colour)]);
    }
    const int top = h - kMargin - kSceneH * kSceneZoom;
    for (int y = 0; y < kSceneH * kSceneZoom; ++y)
      for (int x = 0; x < kSceneW * kSceneZoom && kMargin + x < w; ++x)
        pix[static_cast<std::size_t>((top + y) * w + kMargin + x)] =
            sc[static_cast<std::size_t>((y / kSceneZoom) * kSceneW + x / kSceneZoom)];
  }
  for (std::size_t g = static_cast<std::size_t>(first); g < static_cast<std::size_t>(first + count); ++g) {
    int at = static_cast<int>(g) - first;
    int col = at / kRowsPerColumn, row = at % kRowsPerColumn;
    const auto& faces = kBlockColours[g % kBlockColours.size()];
    for (std::size_t i = 0; i < lib.groups[g].shapes.size(); ++i) {
      const Shape& s = lib.shapes[static_cast<std::size_t>(lib.groups[g].shapes[i])];
      int px = kMargin + col * (colW + kGap) + static_cast<int>(i) * kCellW + 2;
      int py = kMargin + row * kCellH + kCellH - 2;
      if (!stamp(s, px, py, faces)) {
        *error = "shape " + std::to_string(s.number) + " does not draw";
        return false;
      }
    }
  }

  platform::RgbImage sheet{w * kScale, h * kScale, {}};
  sheet.rgb.reserve(static_cast<std::size_t>(sheet.width) * sheet.height * 3);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      const Rgb c = kColours[pix[static_cast<std::size_t>((y / kScale) * w + x / kScale)]];
      sheet.rgb.insert(sheet.rgb.end(), {c.r, c.g, c.b});
    }
  }
  try {
    platform::WritePng(sheet, path);
  } catch (const platform::SnapshotError& e) {
    *error = e.what();
    return false;
  }
  return true;
}

}  // namespace kubrant::datagen::shapes
