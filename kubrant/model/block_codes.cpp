#include "kubrant/model/block_codes.h"

namespace kubrant::model {

std::int16_t TransformCode(const ShapeTables& tables, std::int16_t code, int k) {
  if (k < 1 || k > kTransformCount || !IsKnownCode(code)) return code;
  if (code <= kShapeCount) return tables.ShapeTransform[code][k];
  const int shape = tables.ShapeTransform[ShapePart(code)][k];
  const int result = 1000 * shape + GlyphKeyPart(code);
  // A shape that cannot carry the glyph (0 would leave the bare key, a plain shape 151..270;
  // above 32 the code no longer fits 16 bits) leaves the block as it is rather than change it
  // into another block.
  if (shape < 1 || result > INT16_MAX) return code;
  return static_cast<std::int16_t>(result);
}

}  // namespace kubrant::model
