// The drawing-command interpreter; its rules are written at the top of draw_interpreter.h.
//
// Shape strings are hundreds of characters long and run thousands of times per redraw, so the
// parser walks the string once with a pointer, keeps no copies, and the line loop does only an
// add and a compare per pixel.

#include "kubrant/toolkit/platform/draw_interpreter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::platform {

namespace {

__extension__ typedef __int128 Wide;  // only for setting up lines with far-away end points

constexpr std::int64_t kMinCoordinate = -32768;
constexpr std::int64_t kMaxCoordinate = 32767;

// Plots the pixels of a line whose major axis runs from a to a + length (length >= 0) while the
// minor axis moves by `minor` (|minor| <= length). Plot(major, minorCoordinate).
template <bool kMajorIsX>
void PlotAlongMajor(Screen& screen, std::int64_t a, std::int64_t b, std::int64_t length,
                    std::int64_t minor, std::uint8_t colour) {
  constexpr std::int64_t kMajorLimit = kMajorIsX ? Screen::kWidth : Screen::kHeight;
  constexpr std::int64_t kMinorLimit = kMajorIsX ? Screen::kHeight : Screen::kWidth;
  const std::int64_t i0 = std::max<std::int64_t>(0, -a);
  const std::int64_t i1 = std::min<std::int64_t>(length, kMajorLimit - 1 - a);
  if (i0 > i1) return;
  const std::int64_t step = minor >= 0 ? 1 : -1;
  const std::int64_t rise = minor >= 0 ? minor : -minor;
  // The minor offset at step i is floor((2 i rise + length - t) / (2 length)): the nearest
  // whole pixel, an exact half going to the smaller coordinate (t = 1 when the minor axis
  // grows along the line, so a half rounds down; t = 0 when it shrinks, so a half rounds away).
  if (length == 0) {
    if (b >= 0 && b < kMinorLimit) {
      if constexpr (kMajorIsX) {
        screen.Pixel(static_cast<int>(a), static_cast<int>(b)) = colour;
      } else {
        screen.Pixel(static_cast<int>(b), static_cast<int>(a)) = colour;
      }
    }
    return;
  }
  const std::int64_t t = step > 0 ? 1 : 0;
  const std::int64_t twoLength = 2 * length;
  std::int64_t offset = 0;
  std::int64_t error = length - t;
  if (i0 != 0) {  // the line starts off the screen: jump to its first visible step
    const Wide start = Wide{2} * i0 * rise + length - t;
    offset = static_cast<std::int64_t>(start / twoLength);
    error = static_cast<std::int64_t>(start % twoLength);
  }
  const std::int64_t twoRise = 2 * rise;
  std::int64_t m = b + step * offset;
  for (std::int64_t i = i0; i <= i1; ++i) {
    if (m >= 0 && m < kMinorLimit) {
      if constexpr (kMajorIsX) {
        screen.pixels[static_cast<std::size_t>(m * Screen::kWidth + a + i)] = colour;
      } else {
        screen.pixels[static_cast<std::size_t>((a + i) * Screen::kWidth + m)] = colour;
      }
    }
    error += twoRise;
    if (error >= twoLength) {
      error -= twoLength;
      m += step;
    }
  }
}

// Truncating multiply-divide for the aspect correction.
constexpr std::int64_t Times(std::int64_t v, std::int64_t mul, std::int64_t div) {
  return v * mul / div;  // C++ division cuts toward zero
}

struct Number {
  std::int64_t value = 1;
  bool present = false;
  bool signed_ = false;
};

class Parser {
 public:
  explicit Parser(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}

  bool AtEnd() const { return p_ == end_; }
  // Skips what stands between commands.
  void SkipSeparators() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == ';' || *p_ == ',')) ++p_;
  }
  void SkipBlanks() {
    while (p_ != end_ && *p_ == ' ') ++p_;
  }
  char NextUpper() { return AsciiUpper(*p_++); }
  bool Take(char c) {
    SkipBlanks();
    if (p_ != end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool TakeUpper(char c) {
    if (p_ != end_ && AsciiUpper(*p_) == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // An optional number: [sign] digits, in -32768..32767.
  Number ReadNumber() {
    SkipBlanks();
    Number n;
    bool negative = false;
    if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
      negative = *p_ == '-';
      n.signed_ = true;
      ++p_;
      SkipBlanks();
    }
    std::int64_t v = 0;
    bool digits = false;
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
      v = std::min<std::int64_t>(v * 10 + (*p_ - '0'), 1'000'000);
      digits = true;
      ++p_;
    }
    if (!digits) {
      if (n.signed_) Fail();
      return n;
    }
    if (negative) v = -v;
    if (v < kMinCoordinate || v > kMaxCoordinate) Fail();
    n.value = v;
    n.present = true;
    return n;
  }

  [[noreturn]] static void Fail() { Raise(kErrorInvalidArgument, "DrawCommands"); }

 private:
  const char* p_;
  const char* end_;
};

}  // namespace

void PlotLine(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  std::int64_t ax = x1, ay = y1, bx = x2, by = y2;
  const std::int64_t dx = bx - ax;
  const std::int64_t dy = by - ay;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  if (adx >= ady) {
    // Always walk towards growing x so both directions give the same pixels.
    if (dx < 0) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    PlotAlongMajor<true>(screen, ax, ay, adx, by - ay, colour);
  } else {
    if (dy < 0) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    PlotAlongMajor<false>(screen, ay, ax, ady, bx - ax, colour);
  }
}

void DrawInterpreter::Reset() {
  colour_ = 15;
  scale_ = 4;
  SetAngle(0);
}

void DrawInterpreter::SetAngle(int degrees) {
  int d = degrees % 360;
  if (d < 0) d += 360;
  angleDegrees_ = d;
  if (d % 90 == 0) {
    quarterTurns_ = d / 90;
  } else {
    quarterTurns_ = -1;
    const double radians = d * std::numbers::pi / 180.0;
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
  }
}

void DrawInterpreter::Turn(std::int64_t& dx, std::int64_t& dy) const {
  // Screen y grows downwards, so a counter-clockwise turn by 90 degrees takes (x, y) to (y, -x).
  switch (quarterTurns_) {
    case 0:
      return;
    case 1: {
      const std::int64_t x = dx;
      dx = Times(dy, 6, 5);
      dy = Times(-x, 5, 6);
      return;
    }
    case 2:
      dx = -dx;
      dy = -dy;
      return;
    case 3: {
      const std::int64_t x = dx;
      dx = Times(-dy, 6, 5);
      dy = Times(x, 5, 6);
      return;
    }
    default: {
      const double x = static_cast<double>(dx);
      const double y = static_cast<double>(dy) * 6.0 / 5.0;
      const double rx = x * cos_ + y * sin_;
      const double ry = (-x * sin_ + y * cos_) * 5.0 / 6.0;
      dx = std::llround(rx);
      dy = std::llround(ry);
      return;
    }
  }
}

void DrawInterpreter::Run(std::string_view commands, Screen& screen, int& penX, int& penY) {
  Parser in(commands);
  bool noDraw = false;   // B
  bool keepPen = false;  // N
  for (;;) {
    in.SkipSeparators();
    if (in.AtEnd()) return;
    const char letter = in.NextUpper();
    std::int64_t ux = 0;  // a relative move in units, before scaling and turning
    std::int64_t uy = 0;
    bool absolute = false;
    std::int64_t tx = 0;
    std::int64_t ty = 0;
    switch (letter) {
      case 'B':
        noDraw = true;
        continue;
      case 'N':
        keepPen = true;
        continue;
      case 'U':
        uy = -in.ReadNumber().value;
        break;
      case 'D':
        uy = in.ReadNumber().value;
        break;
      case 'L':
        ux = -in.ReadNumber().value;
        break;
      case 'R':
        ux = in.ReadNumber().value;
        break;
      case 'E': {
        const std::int64_t n = in.ReadNumber().value;
        ux = n;
        uy = -n;
        break;
      }
      case 'F': {
        const std::int64_t n = in.ReadNumber().value;
        ux = n;
        uy = n;
        break;
      }
      case 'G': {
        const std::int64_t n = in.ReadNumber().value;
        ux = -n;
        uy = n;
        break;
      }
      case 'H': {
        const std::int64_t n = in.ReadNumber().value;
        ux = -n;
        uy = -n;
        break;
      }
      case 'M': {
        const Number x = in.ReadNumber();
        if (!x.present || !in.Take(',')) Parser::Fail();
        const Number y = in.ReadNumber();
        if (!y.present) Parser::Fail();
        if (x.signed_) {
          ux = x.value;
          uy = y.value;
        } else {
          absolute = true;
          tx = x.value;
          ty = y.value;
        }
        break;
      }
      case 'C':
        colour_ = static_cast<std::uint8_t>(in.ReadNumber().value & 15);
        continue;
      case 'S': {
        const std::int64_t n = in.ReadNumber().value;
        if (n < 1 || n > 255) Parser::Fail();
        scale_ = static_cast<int>(n);
        continue;
      }
      case 'A': {
        const std::int64_t n = in.ReadNumber().value;
        if (n < 0 || n > 3) Parser::Fail();
        SetAngle(static_cast<int>(n) * 90);
        continue;
      }
      case 'T': {
        if (!in.TakeUpper('A')) Parser::Fail();
        const std::int64_t n = in.ReadNumber().value;
        if (n < -360 || n > 360) Parser::Fail();
        SetAngle(static_cast<int>(n));
        continue;
      }
      case 'P': {
        const std::int64_t f = in.ReadNumber().value;
        if (!in.Take(',')) Parser::Fail();
        const std::int64_t b = in.ReadNumber().value;
        Fill(screen, penX, penY, static_cast<std::uint8_t>(f & 15),
             static_cast<std::uint8_t>(b & 15));
        continue;
      }
      default:  // X (substrings) and every letter not in the table
        Parser::Fail();
    }

    // A movement.
    if (!absolute) {
      std::int64_t dx = ux * scale_ / 4;
      std::int64_t dy = uy * scale_ / 4;
      Turn(dx, dy);
      tx = penX + dx;
      ty = penY + dy;
      if (tx < kMinCoordinate || tx > kMaxCoordinate || ty < kMinCoordinate ||
          ty > kMaxCoordinate) {
        Parser::Fail();
      }
    }
    if (!noDraw) {
      PlotLine(screen, penX, penY, static_cast<int>(tx), static_cast<int>(ty), colour_);
    }
    if (!keepPen) {
      penX = static_cast<int>(tx);
      penY = static_cast<int>(ty);
    }
    noDraw = false;
    keepPen = false;
  }
}

void DrawInterpreter::Fill(Screen& screen, int x, int y, std::uint8_t fill, std::uint8_t border) {
  if (x < 0 || x >= Screen::kWidth || y < 0 || y >= Screen::kHeight) return;
  if (screen.Pixel(x, y) == border) return;
  std::uint8_t* const pixels = screen.pixels.data();
  seeds_.clear();
  seeds_.push_back(Seed{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
  bool first = true;  // the start pixel may already be in the fill colour
  while (!seeds_.empty()) {
    const Seed s = seeds_.back();
    seeds_.pop_back();
    std::uint8_t* row = pixels + s.y * Screen::kWidth;
    const std::uint8_t here = row[s.x];
    if (here == border || (here == fill && !first)) continue;
    first = false;
    int left = s.x;
    while (left > 0 && row[left - 1] != border) --left;
    int right = s.x;
    while (right < Screen::kWidth - 1 && row[right + 1] != border) ++right;
    std::fill(row + left, row + right + 1, fill);
    // One seed for each run of pixels above and below that is neither border nor filled yet.
    for (int ny = s.y - 1; ny <= s.y + 1; ny += 2) {
      if (ny < 0 || ny >= Screen::kHeight) continue;
      const std::uint8_t* near = pixels + ny * Screen::kWidth;
      bool inRun = false;
      for (int nx = left; nx <= right; ++nx) {
        const bool open = near[nx] != border && near[nx] != fill;
        if (open && !inRun) {
          seeds_.push_back(Seed{static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny)});
        }
        inRun = open;
      }
    }
  }
}

}  // namespace kubrant::platform
