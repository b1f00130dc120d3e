// Single-cell edits in the middle of a full grid, where the repair of the picture has the most
// blocks in front to redraw. Uses the shipped KUBRANT.DT2 (and KUBRANT.DT1) when they are in
// data/, else one plain box drawing for every shape.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/drawings.h"
#include "kubrant/model/editing.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/shipped_data.h"

namespace {

using namespace kubrant;

struct FullGrid : support::ShippedScreen {
  FullGrid() {
    shipped = support::LoadShippedTables(*state, *platform);
    if (!shipped) {
      for (int s = 1; s <= model::kShapeCount; ++s)
        state->shapes.ShapeDrawing[s] = drawings::kPlainBox;
    }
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

  bool shipped = false;
};

// Enter on an occupied cell with a different colour each time: silhouette, new block, repair.
void BM_PlaceBlockMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  int i = 0;
  for (auto _ : bench) {
    g.state->currentBlock.colour = static_cast<std::int16_t>(1 + 6 * (i++ % 24));
    model::PlaceBlock(*g.state, *g.platform);
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
  }
  bench.SetLabel(g.shipped ? "shipped shapes" : "synthetic shapes");
}
BENCHMARK(BM_PlaceBlockMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

// Times `edit` on the middle cell; `back` undoes it between the timed edits.
template <class Edit, class Back>
void TimeEdit(benchmark::State& bench, FullGrid& g, Edit edit, Back back) {
  for (auto _ : bench) {
    edit(*g.state, *g.platform);
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
    bench.PauseTiming();
    back(*g.state, *g.platform);
    bench.ResumeTiming();
  }
  bench.SetLabel(g.shipped ? "shipped shapes" : "synthetic shapes");
}

// Del on the middle cell; Enter puts it back between the timed erases.
void BM_EraseBlockMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  TimeEdit(bench, g, model::EraseBlock, model::PlaceBlock);
}
BENCHMARK(BM_EraseBlockMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

// Enter on the emptied middle cell; Del empties it again between the timed places.
void BM_PlaceBlockOnEmptyMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  model::EraseBlock(*g.state, *g.platform);
  TimeEdit(bench, g, model::PlaceBlock, model::EraseBlock);
}
BENCHMARK(BM_PlaceBlockOnEmptyMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

// Del and Enter again: the cell leaves and rejoins its counts.
void BM_EraseAndPlaceMiddleOfFullGrid(benchmark::State& bench) {
  FullGrid g;
  for (auto _ : bench) {
    model::EraseBlock(*g.state, *g.platform);
    model::PlaceBlock(*g.state, *g.platform);
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
  }
  bench.SetLabel(g.shipped ? "shipped shapes" : "synthetic shapes");
}
BENCHMARK(BM_EraseAndPlaceMiddleOfFullGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
