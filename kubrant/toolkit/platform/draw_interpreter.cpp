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

// Walks the steps i0..i1 of a line whose major axis runs from a to a + length (length >= 0)
// while the minor axis moves from b by `minor` (|minor| <= length), calling put(major, minor) for
// each. The minor offset at step i is floor((2 i rise + length - t) / (2 length)): the nearest
// whole pixel, an exact half going back towards b when t = 1 and on away from it when t = 0.
template <class Put>
void WalkMajor(std::int64_t a, std::int64_t b, std::int64_t length, std::int64_t minor,
               std::int64_t i0, std::int64_t i1, std::int64_t t, Put put) {
  if (i0 > i1) return;
  if (length == 0) {
    put(a, b);
    return;
  }
  const std::int64_t step = minor >= 0 ? 1 : -1;
  const std::int64_t rise = minor >= 0 ? minor : -minor;
  const std::int64_t twoLength = 2 * length;
  std::int64_t offset = 0;
  std::int64_t error = length - t;
  if (i0 != 0) {  // the line starts outside the clip: jump to its first step inside
    const Wide start = Wide{2} * i0 * rise + length - t;
    offset = static_cast<std::int64_t>(start / twoLength);
    error = static_cast<std::int64_t>(start % twoLength);
  }
  const std::int64_t twoRise = 2 * rise;
  std::int64_t m = b + step * offset;
  for (std::int64_t i = i0; i <= i1; ++i) {
    put(a + i, m);
    error += twoRise;
    if (error >= twoLength) {
      error -= twoLength;
      m += step;
    }
  }
}

// A line as the walk along its major axis: (a, b) its first end, the major axis running forward
// by length, the minor axis moving by minor, t as for WalkMajor.
struct LineWalk {
  bool majorIsX = true;
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::int64_t length = 0;
  std::int64_t minor = 0;
  std::int64_t t = 1;
};

// Both directions of a line give the same walk. A flat line (or a 45-degree one) walks towards
// growing x and puts an exact half on the smaller y. A steep line walks down from its upper end
// and puts an exact half on the column nearer that end.
LineWalk WalkOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  const std::int64_t adx = x2 >= x1 ? x2 - x1 : x1 - x2;
  const std::int64_t ady = y2 >= y1 ? y2 - y1 : y1 - y2;
  LineWalk w;
  if (adx >= ady) {
    if (x2 < x1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    w = {true, x1, y1, adx, y2 - y1, y2 >= y1 ? 1 : 0};
  } else {
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    w = {false, y1, x1, ady, x2 - x1, 1};
  }
  return w;
}

// The aspect correction's multiply-divides (div > 0): cut toward zero, and rounded down.
constexpr std::int64_t Times(std::int64_t v, std::int64_t mul, std::int64_t div) {
  return v * mul / div;  // C++ division cuts toward zero
}
constexpr std::int64_t TimesFloor(std::int64_t v, std::int64_t mul, std::int64_t div) {
  const std::int64_t p = v * mul;
  return p / div - (p % div < 0 ? 1 : 0);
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
  const LineWalk w = WalkOf(x1, y1, x2, y2);
  std::uint8_t* const pixels = screen.pixels.data();
  // Only the steps whose major coordinate is inside the clip, jumped to exactly, so the pixels
  // inside are the same however far the line reaches beyond it; the minor one is checked per
  // pixel.
  const Screen::Clip& clip = screen.clip;
  const std::int64_t majorLow = w.majorIsX ? clip.left : clip.top;
  const std::int64_t majorHigh = w.majorIsX ? clip.right : clip.bottom;
  const std::int64_t i0 = std::max<std::int64_t>(0, majorLow - w.a);
  const std::int64_t i1 = std::min<std::int64_t>(w.length, majorHigh - w.a);
  if (w.majorIsX) {
    WalkMajor(w.a, w.b, w.length, w.minor, i0, i1, w.t, [&](std::int64_t x, std::int64_t y) {
      if (y >= clip.top && y <= clip.bottom)
        pixels[static_cast<std::size_t>(y * Screen::kWidth + x)] = colour;
    });
  } else {
    WalkMajor(w.a, w.b, w.length, w.minor, i0, i1, w.t, [&](std::int64_t y, std::int64_t x) {
      if (x >= clip.left && x <= clip.right)
        pixels[static_cast<std::size_t>(y * Screen::kWidth + x)] = colour;
    });
  }
}

std::vector<std::pair<int, int>> LinePixels(int x1, int y1, int x2, int y2) {
  const LineWalk w = WalkOf(x1, y1, x2, y2);
  std::vector<std::pair<int, int>> out;
  out.reserve(static_cast<std::size_t>(w.length + 1));
  WalkMajor(w.a, w.b, w.length, w.minor, 0, w.length, w.t, [&](std::int64_t major, std::int64_t m) {
    if (w.majorIsX) {
      out.emplace_back(static_cast<int>(major), static_cast<int>(m));
    } else {
      out.emplace_back(static_cast<int>(m), static_cast<int>(major));
    }
  });
  return out;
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
    // The vertical part is rounded down before the turn's sign is applied (A1 L1 moves down 1,
    // A1 R2 up 1); the horizontal part is cut toward zero.
    case 1: {
      const std::int64_t x = dx;
      dx = Times(dy, 6, 5);
      dy = -TimesFloor(x, 5, 6);
      return;
    }
    case 2:
      dx = -dx;
      dy = -dy;
      return;
    case 3: {
      const std::int64_t x = dx;
      dx = Times(-dy, 6, 5);
      dy = TimesFloor(x, 5, 6);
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
  // The clip's edges bound the fill as the screen's do: it reads pixels, so unlike a line it
  // cannot give inside the clip what it would give on the whole screen.
  const Screen::Clip& clip = screen.clip;
  if (!clip.Holds(x, y)) return;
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
    while (left > clip.left && row[left - 1] != border) --left;
    int right = s.x;
    while (right < clip.right && row[right + 1] != border) ++right;
    std::fill(row + left, row + right + 1, fill);
    // One seed for each run of pixels above and below that is neither border nor filled yet.
    for (int ny = s.y - 1; ny <= s.y + 1; ny += 2) {
      if (ny < clip.top || ny > clip.bottom) continue;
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
