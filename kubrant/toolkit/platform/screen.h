#pragma once
// The emulated display as the user sees it: 320 x 200 colour numbers with 16 palette registers
// in the graphics mode, 80 x 25 character cells in the text mode. Frontends and the harness read
// it; the platform's display operations write it.

#include <array>
#include <cstdint>

namespace kubrant::platform {

enum class VideoMode { Text, Graphics };

// The palette registers as a mode change sets them: colours 0..7, then 8..15 as the bright set.
inline constexpr std::array<std::uint8_t, 16> kStandardPalette{0,  1,  2,  3,  4,  5,  6,  7,
                                                               16, 17, 18, 19, 20, 21, 22, 23};

struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
};

struct Screen {
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kTextColumns = 80;
  static constexpr int kTextRows = 25;

  // The part of the graphics screen drawing writes to, edges included: the whole screen unless
  // a caller narrows it to redraw one part of the picture. Drawing inside it writes exactly the
  // pixels it would write there without it.
  struct Clip {
    int left = 0;
    int top = 0;
    int right = kWidth - 1;
    int bottom = kHeight - 1;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool Whole() const {
      return left == 0 && top == 0 && right == kWidth - 1 && bottom == kHeight - 1;
    }
  };

  VideoMode mode = VideoMode::Text;
  std::array<std::uint8_t, kWidth * kHeight> pixels{};
  // 6-bit palette register values, standard 200-line encoding.
  std::array<std::uint8_t, 16> palette = kStandardPalette;
  std::uint8_t border = 0;
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  int textRow = 1;     // from 1
  int textColumn = 1;  // from 1
  std::uint8_t textForeground = 7;
  std::uint8_t textBackground = 0;
  bool textCursorVisible = true;
  Clip clip;
  // Bumped on every change, so a frontend presents only when something changed.
  std::uint64_t version = 0;

  std::uint8_t& Pixel(int x, int y) { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  std::uint8_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  TextCell& Cell(int row, int column) {
    return cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
  }
  const TextCell& Cell(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
  }
};

// RGB of a 6-bit palette value (standard 200-line encoding: bits 2,1,0 red, green, blue, bit 4
// intensity; value 6 shown brown as the monitors did).
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
Rgb PaletteValueToRgb(std::uint8_t value);
// RGB of a text-mode colour 0..15.
Rgb TextColourToRgb(int colour);

}  // namespace kubrant::platform
