/*
 * Parses example models line by line into a grid of blocks and a background colour. Each line is
 * cut into words, its numbers are checked against their ranges, and its solid and orientation are
 * looked up in the shape library. One path serves single blocks and boxes, ending in the same
 * cell-writing loop. The first fault throws with its line number, so no partial model is returned.
 */
#include "tools/datagen/models/model_source.h"

#include <charconv>
#include <map>
#include <sstream>
#include <vector>

#include "kubrant/model/colour_tables.h"

namespace kubrant::datagen::models {
namespace {

[[noreturn]] void Fail(int line, const std::string& what) {
  throw shapes::SourceError("model source line " + std::to_string(line) + ": " + what);
}

// The whole word must be the number: "12x", "+5" and an empty word all fail, as does a value
// outside lo..hi.
int Number(const std::string& s, int lo, int hi, int line) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) {
    Fail(line,
         "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ": " + s);
  }
  return v;
}

// "NAME" or "NAME:I" -> the text before the colon and the number after it.
std::pair<std::string, int> Split(const std::string& s, int hi, int line) {
  // Without a colon the number defaults to 0. With one, digits must follow: "NAME:" passes an
  // empty word to Number and fails.
  const auto colon = s.find(':');
  if (colon == std::string::npos) return {s, 0};
  return {s.substr(0, colon), Number(s.substr(colon + 1), 0, hi, line)};
}

}  // namespace

ExampleModel ReadExample(const shapes::Library& lib, const std::string& text) {
  std::map<std::pair<int, int>, int> number;  // (family, orientation) -> shape
  for (int n = 1; n <= shapes::kShapeCount; ++n) {
    const shapes::Shape& s = lib.shapes[static_cast<std::size_t>(n)];
    number[{s.family, s.orientation}] = n;
  }
  ExampleModel out;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    std::istringstream words(raw.substr(0, raw.find('#')));
    std::vector<std::string> t;
    for (std::string w; words >> w;) t.push_back(w);
    if (t.empty()) continue;
    if (t[0] == "background" && t.size() == 2) {
      out.background = Number(t[1], 0, 15, line);
      continue;
    }
    const bool fill = t[0] == "fill";
    if ((t[0] != "block" && !fill) || t.size() < (fill ? 9u : 6u) || t.size() > (fill ? 9u : 7u)) {
      Fail(line,
           "expected background N, block X Y Z SOLID[:I] COLOUR[:A] [GLYPH] or fill X0 Y0 Z0 X1 Y1 "
           "Z1 SOLID[:I] COLOUR[:A]");
    }
    const std::size_t corners = fill ? 6 : 3;
    std::vector<int> at;
    const int limit[3] = {model::kGridWidth - 1, model::kGridHeight - 1, model::kGridDepth - 1};
    for (std::size_t i = 0; i < corners; ++i) at.push_back(Number(t[1 + i], 0, limit[i % 3], line));
    // A block becomes a box whose two corners coincide, so the loops below write exactly one cell.
    if (!fill) at.insert(at.end(), at.begin(), at.end());
    const auto [solid, orientation] = Split(t[1 + corners], 47, line);
    int family = -1;
    for (std::size_t f = 0; f < lib.families.size(); ++f) {
      if (lib.families[f].name == solid) family = static_cast<int>(f);
    }
    if (family < 0) Fail(line, "no solid named " + solid);
    auto shape = number.find({family, orientation});
    if (shape == number.end())
      Fail(line, solid + " has no orientation " + std::to_string(orientation));
    const auto [colourText, arrangement] = Split(t[2 + corners], 5, line);
    const int colour =
        model::FirstColour(Number(colourText, 1, model::kColourNumbers, line)) + arrangement;
    int code = shape->second;
    if (!fill && t.size() == 7) {
      const std::string& g = t[6];
      if (g.size() != 1 || g[0] < '!' || g[0] > '~')
        Fail(line, "a glyph is one printable character");
      // Shape and character share one number: shape 5 with 'A' (65) gives 5 * 1000 + 65 + 118 =
      // 5183. The last three digits run from 151 for '!' to 244 for '~', so they never carry into
      // the shape.
      code = code * 1000 + g[0] + 118;
      // Cells hold 16-bit codes: shape 32 with '~' gives 32244 and fits, while shape 33 with '!'
      // gives 33151 and fails.
      if (code > INT16_MAX)
        Fail(line, "shape " + std::to_string(shape->second) + " cannot carry a glyph");
    }
    for (int z = at[2]; z <= at[5]; ++z)
      for (int y = at[1]; y <= at[4]; ++y)
        for (int x = at[0]; x <= at[3]; ++x)
          model::WriteCell(out.model, x, y, z,
                           {static_cast<std::int16_t>(code), static_cast<std::int16_t>(colour)});
  }
  return out;
}

}  // namespace kubrant::datagen::models
