// Undo and redo in a full grid, each with the repair of the picture: one placed block in the
// middle, and a whole-model turn that changed nearly every cell. Each iteration is one undo or
// one redo, in turn. Uses the shipped KUBRANT.DT2 and KUBRANT.DT1 from data/ when they are there.

#include <benchmark/benchmark.h>

#include "bench/full_grid.h"
#include "kubrant/history/undo.h"
#include "kubrant/model/editing.h"
#include "kubrant/transforms/transform_box.h"

namespace {

using namespace kubrant;

// The full grid, undoing, then redoing, then undoing again, ...
struct UndoGrid : benches::FullGrid {
  void UndoOrRedo(int i) {
    if (i % 2 == 0) {
      history::UndoChange(*state, *platform);
    } else {
      history::RedoChange(*state, *platform);
    }
    benchmark::DoNotOptimize(platform->GetScreen().pixels.data());
  }
};

void BM_UndoRedoPlacedBlockInFullGrid(benchmark::State& bench) {
  UndoGrid g;
  history::BeginCommand(*g.state);
  g.state->currentBlock.colour = 7;
  model::PlaceBlock(*g.state, *g.platform);
  history::EndCommand(*g.state);
  int i = 0;
  for (auto _ : bench) g.UndoOrRedo(i++);
  bench.SetLabel(g.shipped ? "shipped shapes" : "synthetic shapes");
}
BENCHMARK(BM_UndoRedoPlacedBlockInFullGrid)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoFullGridTurn(benchmark::State& bench) {
  UndoGrid g;
  history::BeginCommand(*g.state);
  transforms::TransformBox(*g.state, 0, 17, 0, 10, 0, 17, transforms::kTurnLeft);
  model::RedrawAll(*g.state, *g.platform);
  history::EndCommand(*g.state);
  int i = 0;
  for (auto _ : bench) g.UndoOrRedo(i++);
  bench.SetLabel(g.shipped ? "shipped shapes" : "synthetic shapes");
}
BENCHMARK(BM_UndoRedoFullGridTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
