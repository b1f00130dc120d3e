#pragma once
// A block put into a model cell for tests, with the counters kept as the editing commands keep
// them.

#include <cstdint>

#include "kubrant/model/model_grid.h"

namespace kubrant::support {

// Writes (code, colour) at (x, y, z); the cell's old block leaves the counters, a new one (code
// not 0) enters them.
inline void PutBlock(model::Model& m, int x, int y, int z, int code, int colour) {
  if (model::CellAt(m, x, y, z).Occupied()) model::RemoveCounts(m, x, y, z);
  model::SetCell(m, x, y, z, static_cast<std::int16_t>(code), static_cast<std::int16_t>(colour));
  if (code != 0) model::AddCounts(m, x, y, z);
}

}  // namespace kubrant::support
