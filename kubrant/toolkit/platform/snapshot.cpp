#include "kubrant/toolkit/platform/snapshot.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "kubrant/toolkit/platform/font.h"

namespace kubrant::platform {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

void Put(RgbImage& image, int x, int y, Rgb c) {
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
  image.rgb[i] = c.r;
  image.rgb[i + 1] = c.g;
  image.rgb[i + 2] = c.b;
}

RgbImage RenderGraphics(const Screen& screen) {
  RgbImage image{Screen::kWidth, Screen::kHeight, {}};
  image.rgb.resize(static_cast<std::size_t>(image.width * image.height) * 3);
  std::array<Rgb, 16> shown{};
  for (int c = 0; c < 16; ++c) shown[static_cast<std::size_t>(c)] = PaletteValueToRgb(screen.palette[static_cast<std::size_t>(c)]);
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) Put(image, x, y, shown[screen.Pixel(x, y) & 15]);
  }
  return image;
}

RgbImage RenderText(const Screen& screen) {
  RgbImage image{Screen::kTextColumns * kCellWidth, Screen::kTextRows * kCellHeight, {}};
  image.rgb.resize(static_cast<std::size_t>(image.width * image.height) * 3);
  for (int row = 1; row <= Screen::kTextRows; ++row) {
    for (int column = 1; column <= Screen::kTextColumns; ++column) {
      const TextCell& cell = screen.Cell(row, column);
      // Bit 7 is blink, shown in its visible phase: the background takes bits 4 to 6 only.
      Rgb foreground = TextColourToRgb(cell.attribute & 15);
      Rgb background = TextColourToRgb((cell.attribute >> 4) & 7);
      std::span<const std::uint8_t, 16> glyph = Glyph8x16(cell.character);
      int left = (column - 1) * kCellWidth;
      int top = (row - 1) * kCellHeight;
      for (int gy = 0; gy < kCellHeight; ++gy) {
        std::uint8_t bits = glyph[static_cast<std::size_t>(gy)];
        for (int gx = 0; gx < kCellWidth; ++gx) {
          Put(image, left + gx, top + gy, (bits & (0x80 >> gx)) != 0 ? foreground : background);
        }
      }
    }
  }
  return image;
}

}  // namespace

RgbImage RenderScreen(const Screen& screen) {
  return screen.mode == VideoMode::Graphics ? RenderGraphics(screen) : RenderText(screen);
}

std::vector<std::uint8_t> DumpBytes(const Screen& screen) {
  std::vector<std::uint8_t> bytes;
  if (screen.mode == VideoMode::Graphics) {
    bytes.reserve(1 + screen.pixels.size() + screen.palette.size());
    bytes.push_back('G');
    bytes.insert(bytes.end(), screen.pixels.begin(), screen.pixels.end());
    bytes.insert(bytes.end(), screen.palette.begin(), screen.palette.end());
  } else {
    bytes.reserve(1 + screen.cells.size() * 2 + 2);
    bytes.push_back('T');
    for (const TextCell& cell : screen.cells) {
      bytes.push_back(cell.character);
      bytes.push_back(cell.attribute);
    }
    bytes.push_back(static_cast<std::uint8_t>(screen.textRow));
    bytes.push_back(static_cast<std::uint8_t>(screen.textColumn));
  }
  return bytes;
}

void WritePng(const RgbImage& image, const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
    throw SnapshotError("cannot write " + path + ": the picture's size does not match its pixels");
  }
  int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), image.width * 3, nullptr);
  if (ok == 0) {
    std::string reason = png.message[0] != '\0' ? png.message : "libpng failed";
    png_image_free(&png);
    throw SnapshotError("cannot write " + path + ": " + reason);
  }
  png_image_free(&png);
}

void WriteSnapshot(const Screen& screen, const std::string& path) { WritePng(RenderScreen(screen), path); }

void WriteDump(const Screen& screen, const std::string& path) {
  std::vector<std::uint8_t> bytes = DumpBytes(screen);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw SnapshotError("cannot write " + path + ": " + std::strerror(errno));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw SnapshotError("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace kubrant::platform
