#pragma once
// The model printed as a dot graphic. A clean picture of the model (no frame, panels or cursor)
// is drawn on the screen, read back pixel by pixel and sent to "LPT1:" in bands of four screen
// lines (portrait) or four screen columns (landscape), each pixel a small pattern of dots whose
// count stands for its colour's darkness.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::print {

inline constexpr int kPortraitBands = 50;
inline constexpr int kLandscapeBands = 80;
inline constexpr int kPortraitBandBytes = 960;   // 320 columns x 3
inline constexpr int kLandscapeBandBytes = 800;  // 200 rows x 4
inline constexpr int kPrinterFile = 1;

// The printer columns of one pixel: 0x80 the upper dot, 0x40 the lower, as at step 0 of a band.
using PortraitPattern = std::array<std::uint8_t, 3>;
using LandscapePattern = std::array<std::uint8_t, 4>;
PortraitPattern PortraitDots(int colour);
LandscapePattern LandscapeDots(int colour);

// The bytes before the first band.
std::string StartBytes(PrinterType type);
// Band b with its header (and, in landscape, its line feed), read from the screen.
std::string PortraitBand(const platform::Platform& platform, int band, std::uint8_t inversion);
std::string LandscapeBand(const platform::Platform& platform, int band, std::uint8_t inversion);
// Everything a print of the screen sends, start bytes to form feed.
std::string PrintStream(const platform::Platform& platform, const Settings& settings);

// The clean picture: cleared screen, the floor when the bottom is printed, every occupied cell
// back to front.
void DrawPrintPicture(ProgramState& state, platform::Platform& platform);

// Shows the error box for a printer error and waits until the user has read it (the error
// trap's box, handed in by the shell).
using ErrorBox = std::function<void(const platform::PlatformError&)>;

// BEGIN PRINTING. Draws the picture; NONE waits for a command; otherwise the bands go to the
// printer. Ends at the print menu's exit: the printer closed and the screen from before the
// menu put back. A printer error shows errorBox over the picture and goes on at that exit, so
// no form feed follows it; any other error leaves through the same exit and goes on its way.
void Print(ProgramState& state, platform::Platform& platform, const ErrorBox& errorBox);

}  // namespace kubrant::print
