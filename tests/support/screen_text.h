#pragma once
// Reading the text a graphics screen shows, cell by cell, from its pixels.

#include <cstddef>
#include <cstdint>

#include "kubrant/toolkit/platform/font.h"
#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::support {

// What a text cell shows: the character whose glyph it holds, and whether the glyph is inverted
// (by the highlight bar or the block cursor); '?' when it matches none.
struct ShownCell {
  char character = '?';
  bool inverted = false;
};

// Cell (row, col), from 1, matched against the printable characters in ink fg on paper bg, then
// against the same inverted.
inline ShownCell ReadCell(const platform::Screen& screen, int row, int col, int fg, int bg) {
  for (int inverted = 0; inverted < 2; ++inverted) {
    for (int ch = 32; ch <= 126; ++ch) {
      const auto glyph = platform::Glyph8x8(static_cast<std::uint8_t>(ch));
      bool match = true;
      for (int y = 0; y < 8 && match; ++y) {
        for (int x = 0; x < 8 && match; ++x) {
          const bool ink = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
          const int expected = (ink ? fg : bg) ^ (inverted ? 15 : 0);
          match = screen.Pixel(8 * (col - 1) + x, 8 * (row - 1) + y) == expected;
        }
      }
      if (match) return {static_cast<char>(ch), inverted == 1};
    }
  }
  return {};
}

}  // namespace kubrant::support
