#include "tools/datagen/shapes/contact_sheet.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <vector>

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

}  // namespace

bool WriteContactSheet(const Library& lib, const std::string& path, std::string* error, int first,
                       int count, int kScale) {
  const int kColumns = (count + kRowsPerColumn - 1) / kRowsPerColumn;
  const int rows = count < kRowsPerColumn ? count : kRowsPerColumn;
  const int colW = kMaxGroupSize * kCellW;
  const int w = kMargin * 2 + kColumns * colW + (kColumns - 1) * kGap;
  const int h = kMargin * 2 + rows * kCellH;
  std::vector<std::uint8_t> pix(static_cast<std::size_t>(w * h), kBackground);
  for (std::size_t g = static_cast<std::size_t>(first); g < static_cast<std::size_t>(first + count); ++g) {
    int at = static_cast<int>(g) - first;
    int col = at / kRowsPerColumn, row = at % kRowsPerColumn;
    const auto& faces = kBlockColours[g % kBlockColours.size()];
    for (std::size_t i = 0; i < lib.groups[g].shapes.size(); ++i) {
      const Shape& s = lib.shapes[static_cast<std::size_t>(lib.groups[g].shapes[i])];
      Raster r;
      if (!DecodeDrawing(s.drawing, &r)) {
        *error = "shape " + std::to_string(s.number) + " does not draw";
        return false;
      }
      int px = kMargin + col * (colW + kGap) + static_cast<int>(i) * kCellW + 2;
      int py = kMargin + row * kCellH + kCellH - 2;
      for (int dy = -Raster::kHeight + 1; dy <= 0; ++dy) {
        for (int dx = 0; dx < Raster::kWidth; ++dx) {
          int v = r.At(dx, dy);
          if (v == kEmpty) continue;
          int c = v == kBlack ? 11 : faces[static_cast<std::size_t>(v - kFieldX)];
          pix[static_cast<std::size_t>((py + dy) * w + px + dx)] = static_cast<std::uint8_t>(c);
        }
      }
    }
  }

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    *error = "cannot encode " + path;
    return false;
  }
  png_init_io(png, f);
  const int W = w * kScale, H = h * kScale;
  png_set_IHDR(png, info, static_cast<png_uint_32>(W), static_cast<png_uint_32>(H), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> line(static_cast<std::size_t>(W) * 3);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      Rgb c = kColours[pix[static_cast<std::size_t>((y / kScale) * w + x / kScale)]];
      line[static_cast<std::size_t>(x) * 3] = c.r;
      line[static_cast<std::size_t>(x) * 3 + 1] = c.g;
      line[static_cast<std::size_t>(x) * 3 + 2] = c.b;
    }
    png_write_row(png, line.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

}  // namespace kubrant::datagen::shapes
