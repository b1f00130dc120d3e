#include "kubrant/model/shape_tables.h"

namespace kubrant::model {

void DeriveTransforms(ShapeTables& tables) {
  auto& t = tables.ShapeTransform;
  t[0].fill(0);
  auto apply = [&t](int v, int k) -> int { return IsShapeNumber(v) ? t[v][k] : 0; };
  for (int s = 1; s <= kShapeCount; ++s) {
    for (int k : {1, 3, 5}) {
      t[s][k + 1] = static_cast<std::int16_t>(apply(apply(apply(s, k), k), k));
    }
  }
}

}  // namespace kubrant::model
