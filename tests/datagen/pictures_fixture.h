#pragma once
// The pictures of a fresh generation from the shipped shape tables (made once per test program),
// and readers of their pixels and of the text written on them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kubrant/model/pictures.h"
#include "kubrant/toolkit/platform/font.h"
#include "kubrant/toolkit/platform/image_buffer.h"
#include "tests/support/pictures.h"
#include "tools/datagen/pictures/canvas.h"
#include "tools/datagen/pictures/picture_file.h"

namespace kubrant::datagen::pictures::testing {

inline std::filesystem::path ShapeFolder() {
  const std::filesystem::path committed = std::filesystem::path(KUBRANT_SOURCE_DIR) / "data";
  if (std::filesystem::exists(committed / "KUBRANT.DT2")) return committed;
  return std::filesystem::path(KUBRANT_BINARY_DIR) / "data";
}

struct Generated {
  Generated() : canvas(ShapeFolder().string()), set(DrawPictures(canvas)) {}
  Canvas canvas;
  PictureSet set;
};

inline Generated& Fresh() {
  static Generated generated;
  return generated;
}

inline const platform::ImageBuffer& Pic(model::Picture p) {
  return Fresh().set.picture[static_cast<std::size_t>(p)];
}

using support::PixelOf;

// Colour at screen pixel (x, y) of a picture drawn with its top-left corner at place.
inline int ScreenPixel(model::Picture p, int x, int y) {
  const Place at = DrawingPlace(p);
  return PixelOf(Pic(p), x - at.x, y - at.y);
}

inline constexpr char kUnreadable = '\x7f';

// The character in the 8 x 8 square of picture b at picture pixel (x0, y0): the character whose
// pattern splits the square into two colours, or kUnreadable for none. A square of one colour reads
// as a blank.
inline char TextInPicture(const platform::ImageBuffer& b, int x0, int y0) {
  auto matches = [&](int ch) {
    const auto rows = platform::Glyph8x8(static_cast<std::uint8_t>(ch));
    int ink = -1;
    int paper = -1;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int c = PixelOf(b, x0 + x, y0 + y);
        if (c < 0) return false;
        int& want = ((rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1) ? ink : paper;
        if (want < 0) want = c;
        if (want != c) return false;
      }
    }
    return ink != paper;
  };
  if (matches(' ')) return ' ';
  for (int ch = 33; ch < 127; ++ch) {
    if (matches(ch)) return static_cast<char>(ch);
  }
  for (const int ch : {0x18, 0x19, 0x11, 0xD9}) {
    if (matches(ch)) return static_cast<char>(ch);
  }
  return kUnreadable;
}

// The character in text cell (row, col) of the screen with picture p drawn at its place.
inline char CellText(model::Picture p, int row, int col) {
  const Place at = DrawingPlace(p);
  return TextInPicture(Pic(p), 8 * (col - 1) - at.x, 8 * (row - 1) - at.y);
}

inline std::string RowText(model::Picture p, int row, int firstCol, int lastCol) {
  std::string s;
  for (int c = firstCol; c <= lastCol; ++c) s += CellText(p, row, c);
  return s;
}

// The text of a picture read on its own 8 x 8 grid from its top-left corner, line by line.
inline std::string PictureText(model::Picture p) {
  const auto& b = Pic(p);
  std::string s;
  for (int y = 0; y + 8 <= b.Height(); y += 8) {
    for (int x = 0; x + 8 <= b.Width(); x += 8) s += TextInPicture(b, x, y);
    s += '|';
  }
  return s;
}

}  // namespace kubrant::datagen::pictures::testing
