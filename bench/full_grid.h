#pragma once
// A grid filled with cubes of changing colours, drawn, with the cursor in the middle: the case
// where an edit has the most blocks in front of it to redraw.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "bench/drawings.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "tests/support/shipped_data.h"

namespace kubrant::benches {

// The shipped shape tables when data/ has them (true), else the plain box for every shape,
// turning into itself.
inline bool ShippedOrPlainShapes(ProgramState& state, platform::Platform& platform) {
  if (support::LoadShippedTables(state, platform)) return true;
  for (int s = 1; s <= model::kShapeCount; ++s) {
    state.shapes.ShapeDrawing[static_cast<std::size_t>(s)] = drawings::kPlainBox;
    for (int k = 1; k <= model::kTransformCount; ++k)
      state.shapes.ShapeTransform[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
          static_cast<std::int16_t>(s);
  }
  return false;
}

struct FullGrid : support::ShippedScreen {
  FullGrid() {
    shipped = ShippedOrPlainShapes(*state, *platform);
    for (int z = 0; z < model::kGridDepth; ++z)
      for (int y = 0; y < model::kGridHeight; ++y)
        for (int x = 0; x < model::kGridWidth; ++x) {
          model::SetCell(state->model, x, y, z, 1,
                         static_cast<std::int16_t>(1 + 6 * ((x + y + z) % 24)));
          model::AddCounts(state->model, x, y, z);
        }
    model::RedrawAll(*state, *platform);
    state->cursor = {9, 5, 9};
  }
  void Label(benchmark::State& bench) const {
    bench.SetLabel(shipped ? "shipped shapes" : "synthetic shapes");
  }

  bool shipped = false;
};

}  // namespace kubrant::benches
