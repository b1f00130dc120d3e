#include "kubrant/print/printer_output.h"

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/panels.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/platform/printer_emulation.h"

namespace kubrant::print {
namespace {

using platform::PlatformError;
using platform::RasterOp;

constexpr char kEsc = '\x1B';
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kNoLineBreaks = 255;

// The patterns by colour number; colours 0 and 15 print nothing. Portrait has seven levels,
// landscape nine, so the two group the colours differently.
constexpr std::array<PortraitPattern, 16> kPortrait = {{
    {0x00, 0x00, 0x00},  // 0
    {0xC0, 0xC0, 0xC0},  // 1
    {0xC0, 0xC0, 0x40},  // 2
    {0x40, 0x80, 0x40},  // 3
    {0xC0, 0xC0, 0x40},  // 4
    {0x40, 0xC0, 0x40},  // 5
    {0xC0, 0xC0, 0x40},  // 6
    {0x40, 0x80, 0x40},  // 7
    {0x40, 0xC0, 0x40},  // 8
    {0x40, 0xC0, 0x40},  // 9
    {0x00, 0x80, 0x00},  // 10
    {0xC0, 0xC0, 0xC0},  // 11
    {0x00, 0x80, 0x40},  // 12
    {0x00, 0x80, 0x40},  // 13
    {0x00, 0x80, 0x00},  // 14
    {0x00, 0x00, 0x00},  // 15
}};

constexpr std::array<LandscapePattern, 16> kLandscape = {{
    {0x00, 0x00, 0x00, 0x00},  // 0
    {0x40, 0xC0, 0xC0, 0xC0},  // 1
    {0x40, 0xC0, 0x40, 0xC0},  // 2
    {0x40, 0x80, 0x40, 0x40},  // 3
    {0x40, 0x80, 0x40, 0xC0},  // 4
    {0x40, 0x80, 0x40, 0x40},  // 5
    {0x40, 0xC0, 0x40, 0xC0},  // 6
    {0x40, 0x80, 0x00, 0x40},  // 7
    {0x40, 0x80, 0x40, 0xC0},  // 8
    {0x40, 0x80, 0x00, 0x40},  // 9
    {0x00, 0x80, 0x00, 0x40},  // 10
    {0xC0, 0xC0, 0xC0, 0xC0},  // 11
    {0x00, 0x80, 0x00, 0x40},  // 12
    {0x00, 0x80, 0x00, 0x00},  // 13
    {0x00, 0x80, 0x00, 0x00},  // 14
    {0x00, 0x00, 0x00, 0x00},  // 15
}};

std::string BandHeader(int columns) {
  return {kEsc, 'L', static_cast<char>(columns & 0xFF), static_cast<char>(columns >> 8)};
}

// The printer columns of one pixel position of a band: the patterns of its four pixels
// (dotsOf(0..3)), pixel k two dots lower than pixel k - 1, each byte then inverted.
template <typename DotsOf>
void AppendColumns(std::string& bytes, std::uint8_t inversion, DotsOf dotsOf) {
  auto columns = dotsOf(0);
  for (int k = 1; k < 4; ++k) {
    const auto dots = dotsOf(k);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i] = static_cast<std::uint8_t>(columns[i] | (dots[i] >> (2 * k)));
    }
  }
  for (const std::uint8_t byte : columns) bytes += static_cast<char>(byte ^ inversion);
}

// The screen as it was before the print menu opened.
void PutBackScreen(ProgramState& state, platform::Platform& platform) {
  platform.PutImage(0, 0, state.underMenuSave, RasterOp::Replace);
}

// Hands each piece of a print to send in order: the start bytes, every band, the form feed.
template <typename Send>
void ForEachPiece(const platform::Platform& platform, const Settings& settings, Send send) {
  const auto inversion = static_cast<std::uint8_t>(settings.printInversion);
  send(StartBytes(settings.printerType));
  if (settings.printOrientation != 0) {
    for (int band = 0; band < kPortraitBands; ++band) {
      send(PortraitBand(platform, band, inversion));
    }
  } else {
    for (int band = 0; band < kLandscapeBands; ++band) {
      send(LandscapeBand(platform, band, inversion));
    }
  }
  send(std::string("\x0C"));
}

// Each band goes to the printer as soon as it is read, so a printer that fails stops the print
// at that band.
void SendBands(ProgramState& state, platform::Platform& platform) {
  ForEachPiece(platform, state.settings,
               [&](const std::string& piece) { platform.WriteText(kPrinterFile, piece); });
}

}  // namespace

PortraitPattern PortraitDots(int colour) {
  return colour >= 0 && colour < 16 ? kPortrait[static_cast<std::size_t>(colour)]
                                    : PortraitPattern{};
}

LandscapePattern LandscapeDots(int colour) {
  return colour >= 0 && colour < 16 ? kLandscape[static_cast<std::size_t>(colour)]
                                    : LandscapePattern{};
}

std::string StartBytes(PrinterType type) {
  std::string bytes = {kEsc, '\x18', kEsc, 'A', '\x08'};
  // An IBM printer keeps the spacing until told to use it; an Epson reads ESC 2 as 1/6 inch.
  if (type == PrinterType::Ibm) bytes += {kEsc, '2'};
  return bytes;
}

std::string PortraitBand(const platform::Platform& platform, int band, std::uint8_t inversion) {
  std::string bytes = BandHeader(kPortraitBandBytes);
  bytes.reserve(4 + kPortraitBandBytes);
  for (int x = 0; x < kScreenWidth; ++x) {
    AppendColumns(bytes, inversion,
                  [&](int k) { return PortraitDots(platform.ReadPixel(x, 4 * band + k)); });
  }
  return bytes;
}

std::string LandscapeBand(const platform::Platform& platform, int band, std::uint8_t inversion) {
  std::string bytes = BandHeader(kLandscapeBandBytes);
  bytes.reserve(5 + kLandscapeBandBytes);
  // Band 0 is the screen's right edge: the picture lies turned a quarter on the paper.
  const int right = kScreenWidth - 1 - 4 * band;
  for (int y = 0; y < kScreenHeight; ++y) {
    AppendColumns(bytes, inversion,
                  [&](int k) { return LandscapeDots(platform.ReadPixel(right - k, y)); });
  }
  bytes += '\x0A';
  return bytes;
}

std::string PrintStream(const platform::Platform& platform, const Settings& settings) {
  std::string bytes;
  ForEachPiece(platform, settings, [&](const std::string& piece) { bytes += piece; });
  return bytes;
}

void DrawPrintPicture(ProgramState& state, platform::Platform& platform) {
  platform.ClearScreen();
  if (state.settings.printBottom == 1) model::DrawFloor(state, platform);
  // The view's own order: back to front, bottom to top, left to right.
  for (int z = model::kGridDepth - 1; z >= 0; --z) {
    for (int y = 0; y < model::kGridHeight; ++y) {
      for (int x = 0; x < model::kGridWidth; ++x) {
        if (model::CellAt(state.model, x, y, z).Occupied())
          model::DrawCell(state, platform, x, y, z);
      }
    }
  }
}

void Print(ProgramState& state, platform::Platform& platform, const ErrorBox& errorBox) {
  DrawPrintPicture(state, platform);
  if (state.settings.printerType == PrinterType::None) {
    const int command = toolkit::ReadCommand(state, platform);
    PutBackScreen(state, platform);
    if (command == toolkit::kCommandEsc) toolkit::WaitForEscButtonsUp(state, platform);
    return;
  }

  bool open = false;
  const auto closePrinter = [&] {
    if (!open) return;
    open = false;
    platform.Close(kPrinterFile);
  };
  try {
    platform.SetPrinterLineWidth(kNoLineBreaks);
    platform.SetPrinterModel(state.settings.printerType == PrinterType::Epson
                                 ? platform::PrinterModel::Epson
                                 : platform::PrinterModel::Ibm);
    platform.OpenOutput("LPT1:", kPrinterFile);
    open = true;
    SendBands(state, platform);
    // Closing is where a command that took the bytes reports its failure.
    closePrinter();
  } catch (const PlatformError& error) {
    if (error.Number() != platform::kErrorPrinter) {
      // Other errors leave through the print menu's exit too, so they never leave the printer
      // open or the print picture on the screen.
      platform::Quietly(closePrinter);
      platform::Quietly([&] { PutBackScreen(state, platform); });
      throw;
    }
    // The box over the print picture; then the exit, without a form feed.
    errorBox(error);
    platform::Quietly(closePrinter);
  }
  PutBackScreen(state, platform);
}

}  // namespace kubrant::print
