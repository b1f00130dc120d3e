/*
 * Turns a block picture into a short command string in two passes that share one pen: first the
 * coloured rows, then the black lines over them. The pen's position and ink carry over between the
 * passes, so a move or colour change is written only where it is needed. The field pass may paint
 * black pixels in a field colour, so the edge pass has to come second. Decoding replays a string
 * through LinePixels, which the edge search also uses to tell which pixels a line covers.
 */
#include "tools/datagen/shapes/encode.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kubrant::datagen::shapes {
namespace {

// Where the commands written so far have left the pen. Whatever appends a command must also update
// this, because every later step is relative and would land in the wrong place.
struct Pen {
  int x = 0, y = 0;
  int ink = -1;  // unknown
};

// The plus sign is written too, because a sign after M is what makes the move relative:
// DecodeDrawing refuses an M without one.
std::string Signed(int v) { return (v < 0 ? "-" : "+") + std::to_string(std::abs(v)); }

// A move or line from the pen by (dx, dy) in the shortest form.
std::string Step(int dx, int dy) {
  auto n = [](int v) { return std::to_string(std::abs(v)); };
  // A step of (0, 0) also ends here, as R0, which is how a single pixel is drawn.
  if (dy == 0) return (dx >= 0 ? "R" : "L") + n(dx);
  if (dx == 0) return (dy < 0 ? "U" : "D") + n(dy);
  // y grows downwards here, so (3, -3) is up and right and gives E3, and (-3, 3) gives G3. Other
  // slopes fall through: (4, -1) gives M+4,-1.
  if (dx == -dy) return (dx > 0 ? "E" : "G") + n(dx);
  if (dx == dy) return (dx > 0 ? "F" : "H") + n(dx);
  return "M" + Signed(dx) + "," + Signed(dy);
}

std::string InkCommand(int ink) {
  switch (ink) {
    case kFieldX: return "CX0";
    case kFieldY: return "CY0";
    case kFieldZ: return "CZ0";
    default: return "C11";
  }
}

void MoveTo(std::string& out, Pen& pen, int x, int y) {
  if (pen.x == x && pen.y == y) return;
  out += "B" + Step(x - pen.x, y - pen.y);
  pen.x = x;
  pen.y = y;
}

void SetInk(std::string& out, Pen& pen, int ink) {
  if (pen.ink == ink) return;
  out += InkCommand(ink);
  pen.ink = ink;
}

struct Run {
  int ink, length;
};
struct Segment {
  int start;  // first pixel in drawing order
  std::vector<Run> runs;
};

// The runs of one row drawn in direction dir (+1 right, -1 left). Black pixels are left to the
// edge lines; inside a run of field pixels they take the colour of the run they interrupt.
std::vector<Segment> RowSegments(const Raster& r, int dy, int dir) {
  std::vector<Segment> segs;
  int x = dir > 0 ? 0 : Raster::kWidth - 1;
  auto inside = [](int v) { return v >= 0 && v < Raster::kWidth; };
  while (inside(x)) {
    while (inside(x) && (r.At(x, dy) == kEmpty || r.At(x, dy) == kBlack)) x += dir;
    if (!inside(x)) break;
    // A segment: field pixels and the black pixels between them, up to empty space.
    Segment s;
    s.start = x;
    int lastField = x;
    std::vector<int> inks;
    while (inside(x) && r.At(x, dy) != kEmpty) {
      if (r.At(x, dy) != kBlack) lastField = x;
      inks.push_back(r.At(x, dy));
      x += dir;
    }
    // Black after the last field pixel is dropped. Going right, the pixels X, black, Y, black keep
    // three entries and become a run of X of length 2 and a run of Y of length 1.
    inks.resize(static_cast<std::size_t>(std::abs(lastField - s.start) + 1));
    // The segment starts on a field pixel, so there is always a colour for the first black one to
    // take.
    int cur = inks[0];
    for (int v : inks) {
      if (v == kBlack) v = cur;
      if (s.runs.empty() || s.runs.back().ink != v) s.runs.push_back({v, 0});
      s.runs.back().length++;
      cur = v;
    }
    segs.push_back(s);
  }
  return segs;
}

// The number of characters MoveTo would write: the step plus one for the B. It has to stay in line
// with MoveTo.
int MoveCost(const Pen& pen, int x, int y) {
  if (pen.x == x && pen.y == y) return 0;
  return static_cast<int>(Step(x - pen.x, y - pen.y).size()) + 1;
}

void EncodeFields(const Raster& r, std::string& out, Pen& pen) {
  for (int dy = 0; dy > -Raster::kHeight; --dy) {
    auto right = RowSegments(r, dy, 1);
    // Without segments the row has no field pixels. Past this point both directions have at least
    // one segment, so right[0] and left[0] exist.
    if (right.empty()) continue;
    auto left = RowSegments(r, dy, -1);
    // Starts at the end of the row that is cheaper to reach; a tie goes to the left end.
    bool useRight = MoveCost(pen, right[0].start, dy) <= MoveCost(pen, left[0].start, dy);
    int dir = useRight ? 1 : -1;
    const auto& segs = useRight ? right : left;
    for (const Segment& s : segs) {
      MoveTo(out, pen, s.start, dy);
      for (std::size_t i = 0; i < s.runs.size(); ++i) {
        SetInk(out, pen, s.runs[i].ink);
        bool last = i + 1 == s.runs.size();
        // A run of n pixels needs a step of n - 1, but a step of n leaves the pen on the next
        // run's first pixel, which that run repaints. X of 3 and Y of 2 from x = 0 give R3 and R1:
        // pixels 0 to 3, then 3 to 4.
        int n = last ? s.runs[i].length - 1 : s.runs[i].length;
        out += Step(dir * n, 0);
        pen.x += dir * n;
      }
    }
  }
}

struct Line {
  int x0, y0, x1, y1;
};

void EncodeEdges(const Raster& r, std::string& out, Pen& pen) {
  std::vector<std::pair<int, int>> black;
  for (int dy = 0; dy > -Raster::kHeight; --dy)
    for (int dx = 0; dx < Raster::kWidth; ++dx)
      if (r.At(dx, dy) == kBlack) black.push_back({dx, dy});
  if (black.empty()) return;
  auto isBlack = [&](int x, int y) { return Raster::Holds(x, y) && r.At(x, y) == kBlack; };
  // y runs from 0 to -(kHeight - 1), so -y is the row.
  auto index = [](int x, int y) { return static_cast<std::size_t>((-y) * Raster::kWidth + x); };
  // Every straight line that lies wholly on black pixels, as pixel indices.
  struct Candidate {
    Line line;
    std::vector<std::size_t> pixels;
  };
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < black.size(); ++i) {
    // j starts at i, so every black pixel also has a one-pixel line and the cover below finds a
    // line for each seed.
    for (std::size_t j = i; j < black.size(); ++j) {
      auto p = black[i], q = black[j];
      auto px = LinePixels(p.first, p.second, q.first, q.second);
      bool ok = true;
      for (auto v : px) ok = ok && isBlack(v.first, v.second);
      if (!ok) continue;
      Candidate c{{p.first, p.second, q.first, q.second}, {}};
      for (auto v : px) c.pixels.push_back(index(v.first, v.second));
      candidates.push_back(std::move(c));
    }
  }
  std::vector<bool> uncovered(Raster::kWidth * Raster::kHeight, false);
  std::size_t left = black.size();
  for (auto p : black) uncovered[index(p.first, p.second)] = true;
  // Greedy cover; every step covers the first uncovered pixel, so the cover always ends.
  std::vector<Line> lines;
  // Moves forward only, since a covered pixel never becomes uncovered again.
  std::size_t scan = 0;
  while (left > 0) {
    while (!uncovered[index(black[scan].first, black[scan].second)]) ++scan;
    const std::size_t seed = index(black[scan].first, black[scan].second);
    const Candidate* best = nullptr;
    int bestGain = -1;
    for (const Candidate& c : candidates) {
      bool hasSeed = false;
      int gain = 0;
      for (std::size_t v : c.pixels) {
        gain += uncovered[v] ? 1 : 0;
        hasSeed = hasSeed || v == seed;
      }
      if (!hasSeed) continue;
      // The most new pixels win, and of equal gains the shorter line, which repaints less.
      // bestGain starts at -1, so best is set before the second test reads it.
      if (gain > bestGain || (gain == bestGain && c.pixels.size() < best->pixels.size())) {
        best = &c;
        bestGain = gain;
      }
    }
    for (std::size_t v : best->pixels) {
      if (uncovered[v]) --left;
      uncovered[v] = false;
    }
    lines.push_back(best->line);
  }
  SetInk(out, pen, kBlack);
  // Draw them chained: always the line with an end nearest to the pen.
  std::vector<bool> done(lines.size(), false);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    int bestCost = 1 << 30;
    std::size_t bi = 0;
    bool flip = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (done[i]) continue;
      // A line may be drawn from either end. On a tie the earlier line, and its first end, are
      // kept.
      int c0 = MoveCost(pen, lines[i].x0, lines[i].y0);
      int c1 = MoveCost(pen, lines[i].x1, lines[i].y1);
      if (c0 < bestCost) {
        bestCost = c0;
        bi = i;
        flip = false;
      }
      if (c1 < bestCost) {
        bestCost = c1;
        bi = i;
        flip = true;
      }
    }
    done[bi] = true;
    Line l = lines[bi];
    if (flip) l = {l.x1, l.y1, l.x0, l.y0};
    MoveTo(out, pen, l.x0, l.y0);
    out += Step(l.x1 - l.x0, l.y1 - l.y0);
    pen.x = l.x1;
    pen.y = l.y1;
  }
}

}  // namespace

std::string EncodeRaster(const Raster& raster) {
  std::string out;
  Pen pen;
  EncodeFields(raster, out, pen);
  EncodeEdges(raster, out, pen);
  return out;
}

// The result is stored only after the whole string has been read, so a failure leaves *raster as
// it was. Pen moves may leave the box; the limit applies to drawn pixels.
bool DecodeDrawing(std::string_view s, Raster* raster) {
  Raster r;
  int x = 0, y = 0, ink = -1;
  std::size_t i = 0;
  // Reads an optional sign and the digits at i and steps past them; false when there is no digit.
  auto number = [&](int* v) {
    int sign = 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      sign = s[i] == '-' ? -1 : 1;
      ++i;
    }
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
    *v = sign * n;
    return true;
  };
  bool blank = false;
  while (i < s.size()) {
    char c = s[i++];
    int dx = 0, dy = 0, n = 0;
    switch (c) {
      // The continue keeps blank set until the next move has been handled, so the prefix covers
      // exactly one move.
      case 'B': blank = true; continue;
      case 'C':
        if (i + 1 < s.size() && (s[i] == 'X' || s[i] == 'Y' || s[i] == 'Z')) {
          // Relies on kFieldX, kFieldY and kFieldZ being consecutive. The field letter and its
          // filler make two characters.
          ink = s[i] - 'X' + kFieldX;
          i += 2;
        } else if (number(&n) && n == 11) {
          ink = kBlack;
        } else {
          return false;
        }
        continue;
      case 'M': {
        // Looked at before number runs, because number takes unsigned digits as well.
        bool relative = i < s.size() && (s[i] == '+' || s[i] == '-');
        if (!relative || !number(&dx) || i >= s.size() || s[i++] != ',' || !number(&dy)) return false;
        break;
      }
      case 'U': case 'D': case 'L': case 'R': case 'E': case 'F': case 'G': case 'H':
        if (!number(&n)) return false;
        dx = (c == 'R' || c == 'E' || c == 'F') ? n : (c == 'L' || c == 'G' || c == 'H') ? -n : 0;
        dy = (c == 'D' || c == 'F' || c == 'G') ? n : (c == 'U' || c == 'E' || c == 'H') ? -n : 0;
        break;
      default:
        return false;
    }
    if (!blank) {
      // A line before the first C command has no colour.
      if (ink < 0) return false;
      for (auto [px, py] : LinePixels(x, y, x + dx, y + dy)) {
        if (!Raster::Holds(px, py)) return false;
        r.At(px, py) = static_cast<std::uint8_t>(ink);
      }
    }
    blank = false;
    x += dx;
    y += dy;
  }
  *raster = r;
  return true;
}

}  // namespace kubrant::datagen::shapes
