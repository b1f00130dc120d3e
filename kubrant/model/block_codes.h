#pragma once
// What a cell's two values mean, decided in one place. Every part of the program that turns a
// block code or a block colour into a table index goes through BlockLookOf, so a value that no
// command creates (read from a model file, say) can never index a table out of range:
//
//   - a known code is 0, a shape 1..332, or shape 1..332 x 1000 + 151..270 (a glyph);
//   - any other code is a foreign block: the cell counts as occupied, it is drawn as nothing
//     (shape 0, no glyph) and the transforms leave it as it is;
//   - a colour outside 0..144 is drawn as colour 0 (every face in the background colour) and
//     NextArrangement leaves it as it is.

#include <cstdint>

#include "kubrant/model/colour_tables.h"
#include "kubrant/model/shape_tables.h"

namespace kubrant::model {

inline constexpr int kGlyphKeyFirst = 151;  // "!"
inline constexpr int kGlyphKeyLast = 270;   // Ctrl-Z
inline constexpr int kGlyphCount = 120;     // glyphs 1..120

// Shape part and glyph key part of a code above 332 (code div 1000, code mod 1000).
inline constexpr int ShapePart(int code) { return code / 1000; }
inline constexpr int GlyphKeyPart(int code) { return code % 1000; }

// True for the codes the editor can create (including 0, the empty cell).
inline constexpr bool IsKnownCode(int code) {
  if (code >= 0 && code <= kShapeCount) return true;
  if (code < 1000) return false;
  const int shape = ShapePart(code);
  const int key = GlyphKeyPart(code);
  return shape >= 1 && shape <= kShapeCount && key >= kGlyphKeyFirst && key <= kGlyphKeyLast;
}

inline constexpr bool IsKnownColour(int colour) { return colour >= 0 && colour <= kBlockColours; }

// The table indices a cell is drawn with; always in range.
struct BlockLook {
  int shape = 0;   // 0..332, index into the shape tables (0 draws nothing)
  int glyph = 0;   // 0..120, index into GlyphImages (0 = no glyph)
  int colour = 0;  // 0..144, index into ColourRecord
};

inline constexpr BlockLook BlockLookOf(int code, int colour) {
  BlockLook look;
  look.colour = IsKnownColour(colour) ? colour : 0;
  if (!IsKnownCode(code)) return look;
  if (code <= kShapeCount) {
    look.shape = code;
  } else {
    look.shape = ShapePart(code);
    look.glyph = GlyphKeyPart(code) - (kGlyphKeyFirst - 1);
  }
  return look;
}

// The code a block becomes under transform k (1..9): the shape part is transformed, a glyph
// stays. A foreign code, a k outside 1..9, or a glyph block whose shape would turn into one that
// cannot carry a glyph (0, or a code beyond 16 bits) gives the code back unchanged.
std::int16_t TransformCode(const ShapeTables& tables, std::int16_t code, int k);

}  // namespace kubrant::model
