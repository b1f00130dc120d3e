/*
 * Fills the tables in one forward pass over the open file, group records before shape records.
 * Each read takes the next field, so the order of the reads is the file layout and must not
 * change. Numbers are rounded and range-checked before they are stored; an error midway leaves the
 * tables partly filled.
 */
#include "kubrant/model/shape_tables.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::model {
namespace {

// The next number of file n taken to the nearest integer, which must fit 16 bits.
std::int16_t ReadInteger(platform::Platform& platform, int n, std::string_view place) {
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
  const double rounded = std::nearbyint(platform.ReadNumberField(n));
  // Tested as a double, before the cast could overflow; the negated form also catches NaN.
  if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) {
    platform::Raise(platform::kErrorOverflow, std::string(place));
  }
  return static_cast<std::int16_t>(rounded);
}

// A number that indexes a table of first..last.
std::int16_t ReadIndex(platform::Platform& platform, int n, int first, int last,
                       std::string_view place) {
  const std::int16_t v = ReadInteger(platform, n, place);
  if (v < first || v > last)
    platform::Raise(platform::kErrorSubscriptOutOfRange, std::string(place));
  return v;
}

std::int16_t ReadShapeNumber(platform::Platform& platform, int n, std::string_view place) {
  return ReadIndex(platform, n, 0, kShapeCount, place);
}

}  // namespace

void DeriveTransforms(ShapeTables& tables) {
  auto& t = tables.ShapeTransform;
  t[0].fill(0);
  auto apply = [&t](int v, int k) -> int { return IsShapeNumber(v) ? t[v][k] : 0; };
  for (int s = 1; s <= kShapeCount; ++s) {
    for (int k : {1, 3, 5}) {
      // If column 1 leads 5 to 6, 6 to 7, 7 to 8 and 8 to 5, column 2 of shape 5 becomes 8.
      t[s][k + 1] = static_cast<std::int16_t>(apply(apply(apply(s, k), k), k));
    }
  }
}

void ReadShapeTables(platform::Platform& platform, int n, ShapeTables& t) {
  for (int g = 1; g <= kGroupCount; ++g) {
    const std::string place = "KUBRANT.DT2 group " + std::to_string(g);
    t.GroupIcon[g] = ReadShapeNumber(platform, n, place);
    t.GroupSize[g] = ReadIndex(platform, n, 1, kGroupMaxSize, place);
    t.GroupSpare[g] = ReadInteger(platform, n, place);
    // Positions past the group's size stay 0.
    t.GroupShapes[g].fill(0);
    for (int i = 1; i <= t.GroupSize[g]; ++i)
      t.GroupShapes[g][i] = ReadShapeNumber(platform, n, place);
  }
  t.ShapeDrawing[0].clear();
  t.ShapeTransform[0].fill(0);
  t.AlternateShape[0] = 0;
  for (int s = 1; s <= kShapeCount; ++s) {
    const std::string place = "KUBRANT.DT2 shape " + std::to_string(s);
    t.ShapeDrawing[s] = platform.ReadStringField(n);
    t.ShapeTransform[s].fill(0);
    for (int k : {1, 3, 5, 7, 8, 9}) t.ShapeTransform[s][k] = ReadShapeNumber(platform, n, place);
    t.AlternateShape[s] = ReadShapeNumber(platform, n, place);
  }
  // Needs every row loaded, since a chain may pass through a higher-numbered shape.
  DeriveTransforms(t);
}

}  // namespace kubrant::model
