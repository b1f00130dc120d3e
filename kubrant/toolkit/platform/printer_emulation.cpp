#include "kubrant/toolkit/platform/printer_emulation.h"

#include <algorithm>
#include <cmath>

#include "kubrant/toolkit/platform/font.h"

namespace kubrant::platform {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr int kLineLength = 8 * 720;  // the printable line, in 1/720 inch
constexpr int kCharacterWidth = 72;   // 10 characters per inch
constexpr int kGlyphColumnWidth = 6;  // the 8 columns of a character at 120 per inch
constexpr int kTabWidth = 8 * kCharacterWidth;

// Parameter bytes an escape code takes before anything it may be followed by. Codes not listed
// take none.
std::size_t ParameterCount(std::uint8_t command) {
  switch (command) {
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':  // graphics: n1 n2, then the columns
    case '?':
    case 'e':
    case 'f':
    case '$':
    case '\\':
    case '%':
    case 'X':
      return 2;
    case '*':
    case '^':  // graphics with a mode: m n1 n2, then the columns
    case ':':  // ESC : 0 n 0
    case '&':  // ESC & 0 n m, then the characters' bytes
      return 3;
    case 'A':
    case '3':
    case 'J':
    case 'j':
    case '!':
    case '-':
    case 'C':
    case 'N':
    case 'Q':
    case 'R':
    case 'S':
    case 'U':
    case 'W':
    case 'l':
    case 'p':
    case 's':
    case 'x':
    case 'k':
    case 'a':
    case 't':
    case 'i':
    case '/':
    case 'w':
    case 'q':
    case 'r':
    case 'm':
    case 'I':
    case 'b':
      return 1;
    default:
      return 0;
  }
}

// A graphics column's width in 1/720 inch for the density the command selects.
int ColumnWidth(std::uint8_t command, std::uint8_t mode) {
  switch (command) {
    case 'K':
      return 12;  // 60 per inch
    case 'L':     // 120 per inch
    case 'Y':     // the same, drawn in one pass
      return 6;
    case 'Z':
      return 3;  // 240 per inch
    case '^':
      return mode == 0 ? 12 : 6;
    default:
      break;
  }
  switch (mode) {  // ESC *
    case 0:
      return 12;
    case 1:
    case 2:
      return 6;
    case 3:
      return 3;
    case 4:
      return 9;  // 80 per inch
    case 5:
      return 10;  // 72 per inch
    case 6:
      return 8;  // 90 per inch
    case 7:
      return 5;  // 144 per inch
    default:
      return 6;
  }
}

}  // namespace

bool PrintedPage::Dot(int column, int row) const {
  if (dots.empty() || column < 0 || row < 0 || column >= kPageDotColumns || row >= kPageDotRows) {
    return false;
  }
  return dots[static_cast<std::size_t>(row) * kPageDotColumns + static_cast<std::size_t>(column)] !=
         0;
}

int PrintedPage::DotCount() const {
  return static_cast<int>(std::count(dots.begin(), dots.end(), std::uint8_t{1}));
}

PrinterEmulation::PrinterEmulation(PrinterModel model, PageSink sink)
    : model_(model), sink_(std::move(sink)) {}

void PrinterEmulation::Feed(std::string_view bytes) {
  for (const char c : bytes) Byte(static_cast<std::uint8_t>(c));
}

void PrinterEmulation::Finish() {
  // A command cut off by the end of the stream prints nothing more.
  state_ = State::Text;
  if (!page_.Blank()) EjectPage();
}

void PrinterEmulation::Byte(std::uint8_t b) {
  switch (state_) {
    case State::Text:
      if (b == kEsc) {
        state_ = State::Escape;
        return;
      }
      Character(b);
      return;
    case State::Escape:
      command_ = b;
      parameters_.clear();
      wanted_ = ParameterCount(b);
      state_ = State::Text;
      if (wanted_ == 0) {
        Command(b);
      } else {
        state_ = State::Parameters;
      }
      return;
    case State::Parameters:
      parameters_.push_back(static_cast<char>(b));
      // ESC C 0 n gives the page length in inches: one byte more.
      if (command_ == 'C' && parameters_.size() == 1 && b == 0) wanted_ = 2;
      if (parameters_.size() == wanted_) {
        state_ = State::Text;
        Parameters(command_);
      }
      return;
    case State::Graphics:
      if (columnWidth_ == 0) {
        // Bytes the command takes but nothing here draws (downloaded characters).
      } else if (bytesPerColumn_ == 1) {
        GraphicsColumn(b);
      } else if (columnByte_ == 0) {
        firstByte_ = b;
        columnByte_ = 1;
      } else {
        // The 9-pin command: eight pins in the first byte, the ninth in bit 7 of the second.
        columnByte_ = 0;
        GraphicsColumn(firstByte_, (b & 0x80) != 0);
      }
      if (--graphicsLeft_ <= 0) state_ = State::Text;
      return;
    case State::UntilNul:
      if (b == 0 || --nulLeft_ <= 0) state_ = State::Text;
      return;
  }
}

void PrinterEmulation::Command(std::uint8_t command) {
  switch (command) {
    case '0':
      spacing_ = 27;
      return;  // 1/8 inch
    case '1':
      spacing_ = 21;
      return;  // 7/72 inch
    case '2':
      spacing_ = model_ == PrinterModel::Ibm ? storedSpacing_ : 36;
      return;
    case '@':
      Reset();
      return;
    case 'B':  // vertical tab stops, up to 16, ended by NUL
      state_ = State::UntilNul;
      nulLeft_ = 17;
      return;
    case 'D':  // horizontal tab stops, up to 32, ended by NUL
      state_ = State::UntilNul;
      nulLeft_ = 33;
      return;
    default:
      return;  // codes without parameters that change nothing on the page
  }
}

void PrinterEmulation::Parameters(std::uint8_t command) {
  const auto p = [&](std::size_t i) { return static_cast<std::uint8_t>(parameters_[i]); };
  switch (command) {
    case 'A':
      if (model_ == PrinterModel::Ibm) {
        storedSpacing_ = 3 * p(0);
      } else {
        spacing_ = 3 * p(0);
      }
      return;
    case '3':
      spacing_ = p(0);
      return;
    case 'J':
      LineFeed(p(0));
      return;
    case 'j':
      LineFeed(-p(0));
      return;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      columnWidth_ = ColumnWidth(command, 0);
      bytesPerColumn_ = 1;
      graphicsLeft_ = p(0) + 256L * p(1);
      break;
    case '*':
      columnWidth_ = ColumnWidth(command, p(0));
      bytesPerColumn_ = 1;
      graphicsLeft_ = p(1) + 256L * p(2);
      break;
    case '^':
      columnWidth_ = ColumnWidth(command, p(0));
      bytesPerColumn_ = 2;
      columnByte_ = 0;
      graphicsLeft_ = 2 * (p(1) + 256L * p(2));
      break;
    case '&': {
      // Characters n to m, each an attribute byte and 11 columns.
      columnWidth_ = 0;
      const int count = p(2) >= p(1) ? p(2) - p(1) + 1 : 0;
      graphicsLeft_ = 12L * count;
      break;
    }
    case 'b':  // a vertical tab channel: its stops follow, ended by NUL
      state_ = State::UntilNul;
      nulLeft_ = 17;
      return;
    default:
      return;
  }
  if (graphicsLeft_ > 0) state_ = State::Graphics;
}

void PrinterEmulation::GraphicsColumn(std::uint8_t bits, bool ninthPin) {
  MakeRoomFor(columnWidth_);
  if (bits != 0) {  // most columns of a picture are blank
    for (int pin = 0; pin < 8; ++pin) {
      if ((bits >> (7 - pin)) & 1) MarkDot(across_, down_ + kPinPitchRows * pin);
    }
  }
  if (ninthPin) MarkDot(across_, down_ + kPinPitchRows * 8);
  across_ += columnWidth_;
}

void PrinterEmulation::Character(std::uint8_t c) {
  switch (c) {
    case 0x0A:  // line feed
    case 0x0B:  // vertical tab, without tab stops a line feed
      CarriageReturn();
      LineFeed(spacing_);
      return;
    case 0x0C:
      FormFeed();
      return;
    case 0x0D:
      CarriageReturn();
      return;
    case 0x08:
      across_ = std::max(0, across_ - kCharacterWidth);
      return;
    case 0x09:
      across_ = std::min(kLineLength, (across_ / kTabWidth + 1) * kTabWidth);
      return;
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F) return;  // other control codes print nothing
  MakeRoomFor(kCharacterWidth);
  const auto glyph = Glyph8x8(c);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      if ((glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1) {
        MarkDot(across_ + kGlyphColumnWidth * column, down_ + kPinPitchRows * row);
      }
    }
  }
  across_ += kCharacterWidth;
}

void PrinterEmulation::MakeRoomFor(int width720) {
  if (across_ + width720 > kLineLength) {
    CarriageReturn();
    LineFeed(spacing_);
  }
}

void PrinterEmulation::LineFeed(int rows) {
  down_ = std::max(0, down_ + rows);
  // Continuous paper: a line past the bottom of a sheet is on the next one.
  while (down_ >= kPageDotRows) {
    EjectPage();
    down_ -= kPageDotRows;
  }
}

void PrinterEmulation::FormFeed() {
  CarriageReturn();
  EjectPage();
  down_ = 0;
}

void PrinterEmulation::EjectPage() {
  page_.number = pagesOut_ + 1;
  ++pagesOut_;
  sink_(page_);
  page_.dots.clear();
}

void PrinterEmulation::Reset() {
  spacing_ = 36;
  storedSpacing_ = 36;
  CarriageReturn();
}

void PrinterEmulation::MarkDot(int across720, int row) {
  const int column = kLeftMarginDots + across720 / 3;
  if (column < 0 || column >= kPageDotColumns || row < 0 || row >= kPageDotRows) return;
  if (page_.dots.empty()) {
    page_.dots.assign(static_cast<std::size_t>(kPageDotColumns) * kPageDotRows, 0);
  }
  page_.dots[static_cast<std::size_t>(row) * kPageDotColumns + static_cast<std::size_t>(column)] =
      1;
}

RgbImage RenderPage(const PrintedPage& page) {
  RgbImage image;
  image.width = kPageDotColumns * kPagePixelsPerInch / kDotColumnsPerInch;  // 1020
  image.height = kPageDotRows * kPagePixelsPerInch / kDotRowsPerInch;       // 1320
  image.rgb.assign(
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 255);
  if (page.Blank()) return image;
  // A dot is 1/72 inch across; its box covers every pixel it overlaps by more than a sliver.
  constexpr double kDot = static_cast<double>(kPagePixelsPerInch) / 72.0;
  constexpr double kSliver = 0.05;
  for (int row = 0; row < kPageDotRows; ++row) {
    const double y0 = row * static_cast<double>(kPagePixelsPerInch) / kDotRowsPerInch;
    const int py0 = static_cast<int>(std::floor(y0 + kSliver));
    const int py1 = std::min(image.height, static_cast<int>(std::ceil(y0 + kDot - kSliver)));
    for (int column = 0; column < kPageDotColumns; ++column) {
      if (page.dots[static_cast<std::size_t>(row) * kPageDotColumns +
                    static_cast<std::size_t>(column)] == 0) {
        continue;
      }
      const double x0 = column * static_cast<double>(kPagePixelsPerInch) / kDotColumnsPerInch;
      const int px0 = static_cast<int>(std::floor(x0 + kSliver));
      const int px1 = std::min(image.width, static_cast<int>(std::ceil(x0 + kDot - kSliver)));
      for (int py = py0; py < py1; ++py) {
        std::uint8_t* line = image.rgb.data() + static_cast<std::size_t>(py) *
                                                    static_cast<std::size_t>(image.width) * 3;
        std::fill(line + 3 * static_cast<std::ptrdiff_t>(px0),
                  line + 3 * static_cast<std::ptrdiff_t>(px1), std::uint8_t{0});
      }
    }
  }
  return image;
}

}  // namespace kubrant::platform
