// A .vox file as kubrant-convert reads it. A file that reads must come in as a model with exact
// counters and blocks the editor can show, and write back to the same voxels; any other must be
// refused with a VoxError. Never a crash, a read outside the input or a runaway allocation.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kubrant/exchange/vox.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/model/model_grid.h"

namespace {

using namespace kubrant;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  exchange::VoxModel vox;
  try {
    vox = exchange::DecodeVox(bytes);
  } catch (const exchange::VoxError&) {
    return 0;
  }
  Check(vox.voxels.size() <= size / 4);
  const exchange::VoxModel again = exchange::DecodeVox(exchange::EncodeVox(vox));
  Check(again.voxels == vox.voxels && again.sizeX == vox.sizeX && again.sizeY == vox.sizeY &&
        again.sizeZ == vox.sizeZ);
  for (bool fit : {false, true}) {
    model::Model m;
    try {
      m = exchange::ImportVox(vox, fit);
    } catch (const exchange::VoxError&) {
      Check(!fit);  // with --fit every model comes in
      continue;
    }
    for (int x = 0; x < model::kGridWidth; ++x) {
      for (int z = 0; z < model::kGridDepth; ++z) {
        Check(m.counts.ColumnCounts[x][z] == model::CountColumn(m, x, z));
        for (int y = 0; y < model::kGridHeight; ++y) {
          const model::Cell c = model::CellAt(m, x, y, z);
          Check(model::IsKnownCode(c.blockCode) && model::IsKnownColour(c.blockColour));
        }
      }
    }
  }
  return 0;
}
