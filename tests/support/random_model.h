#pragma once
// A model of random blocks for tests: `blocks` tries at random cells, each empty one getting a
// random shape and colour, with the counters kept exact.

#include <cstdint>
#include <random>

#include "kubrant/model/model_grid.h"

namespace kubrant::support {

inline model::Model RandomModel(std::mt19937& random, int blocks) {
  model::Model m;
  for (int i = 0; i < blocks; ++i) {
    const int x = static_cast<int>(random() % 18), y = static_cast<int>(random() % 11);
    const int z = static_cast<int>(random() % 18);
    if (model::CellAt(m, x, y, z).Occupied()) continue;
    model::SetCell(m, x, y, z, static_cast<std::int16_t>(1 + random() % 332),
                   static_cast<std::int16_t>(1 + random() % 144));
    model::AddCounts(m, x, y, z);
  }
  return m;
}

}  // namespace kubrant::support
