#pragma once
// Pictures and raw dumps of the emulated screen, for the harness, screenshots and tests.
//
// The picture is what the user sees: the graphics mode as 320 x 200 with the palette applied
// (the border is not part of it), the text mode as 640 x 400 drawn with the 8 x 16 character
// set. In the text mode bit 7 of an attribute means blink, as the adapter starts up; a snapshot
// is one moment, so blinking characters are shown in their visible phase, over the background of
// bits 4 to 6. The text cursor blinks too and is left out, so snapshots of the same screen are
// always the same.
//
// The raw dump is exact where a picture is not: "G", 64000 colour numbers (row by row), the 16
// palette register values; or "T", 80 x 25 character and attribute pairs (row by row), then the
// text position as two bytes, row and column from 1.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/font.h"
#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::platform {

// A snapshot file could not be written; what() names the file and the reason.
class SnapshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top first
};

// A moment of the live screen, where the text cursor and characters with attribute bit 7
// blink. A snapshot's moment has the cursor off and blinking characters in their visible phase.
struct ScreenMoment {
  bool cursorOn = false;
  bool blinkVisible = true;
};

// The screen as the user sees it.
RgbImage RenderScreen(const Screen& screen, ScreenMoment moment = {});

// The text screen (640 x 400) at a moment, pixel by pixel: put(x, y, rgb) for each. Blinking
// characters in their hidden phase show as their background; the cursor is the adapter's
// start-up one, the cell's two bottom scan lines in the cell's colour.
template <typename Put>
void DrawTextScreen(const Screen& screen, ScreenMoment moment, Put&& put) {
  for (int row = 1; row <= Screen::kTextRows; ++row) {
    for (int column = 1; column <= Screen::kTextColumns; ++column) {
      const TextCell& cell = screen.Cell(row, column);
      // Bit 7 is blink, not a bright background: the background takes bits 4 to 6 only.
      const Rgb background = TextColourToRgb((cell.attribute >> 4) & 7);
      const Rgb ink = TextColourToRgb(cell.attribute & 15);
      const Rgb foreground = (cell.attribute & 0x80) != 0 && !moment.blinkVisible ? background : ink;
      const auto glyph = Glyph8x16(cell.character);
      const bool cursorHere =
          moment.cursorOn && row == screen.textRow && column == screen.textColumn;
      for (int y = 0; y < 16; ++y) {
        const bool cursorLine = cursorHere && y >= 14;
        const std::uint8_t bits = cursorLine ? 0xFF : glyph[static_cast<std::size_t>(y)];
        const Rgb on = cursorLine ? ink : foreground;
        for (int x = 0; x < 8; ++x)
          put((column - 1) * 8 + x, (row - 1) * 16 + y, (bits & (0x80 >> x)) != 0 ? on : background);
      }
    }
  }
}

// Each emulated pixel as a block of this many pixels: the smallest whole blocks that give the
// 4:3 picture a monitor (and the window) shows.
inline constexpr int kShownBlockWidth = 5;
inline constexpr int kShownBlockHeight = 6;
// RenderScreen at 4:3 with every pixel an exact block, as a screenshot: 1600 x 1200 in the
// graphics mode, 3200 x 2400 in the text mode.
RgbImage RenderScreenAsShown(const Screen& screen);

// The raw dump's bytes.
std::vector<std::uint8_t> DumpBytes(const Screen& screen);

// Writes bytes under path on the host, replacing what was there in one step (never a
// half-written file); throws SnapshotError naming path and the reason.
void WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The PNG file's bytes; throws SnapshotError (naming path) when libpng refuses.
std::vector<std::uint8_t> EncodePng(const RgbImage& image, const std::string& path);
// Writes an RGB PNG, replacing path whole (never a half-written file); throws SnapshotError.
void WritePng(const RgbImage& image, const std::string& path);
// Writes an RGB PNG only if path is free: false when it is taken. Throws SnapshotError.
bool WriteNewPng(const RgbImage& image, const std::string& path);
// Writes RenderScreen(screen) as PNG; throws SnapshotError.
void WriteSnapshot(const Screen& screen, const std::string& path);
// As WriteNewPng, of RenderScreenAsShown(screen).
bool WriteNewScreenshot(const Screen& screen, const std::string& path);
// Writes DumpBytes(screen), replacing path whole; throws SnapshotError.
void WriteDump(const Screen& screen, const std::string& path);
// The files of the run's last screen: the picture and the dump that are asked for, both of the
// same moment, each written even when the other cannot be. Then throws SnapshotError naming
// every file that failed.
void WriteEndFiles(const Screen& screen, const std::optional<std::string>& snapshotPath,
                   const std::optional<std::string>& dumpPath);

}  // namespace kubrant::platform
