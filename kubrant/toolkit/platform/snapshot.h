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

// The screen as the user sees it.
RgbImage RenderScreen(const Screen& screen);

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
