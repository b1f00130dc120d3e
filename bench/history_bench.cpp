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
using benches::FullGrid;

// Makes `change` one step of the full grid's history, then times undoing and redoing it in turn.
template <class Change>
void TimeUndoRedo(benchmark::State& bench, Change change) {
  FullGrid g;
  history::BeginCommand(*g.state);
  change(g);
  history::EndCommand(*g.state);
  int i = 0;
  for (auto _ : bench) {
    if (i++ % 2 == 0) {
      history::UndoChange(*g.state, *g.platform);
    } else {
      history::RedoChange(*g.state, *g.platform);
    }
    benchmark::DoNotOptimize(g.platform->GetScreen().pixels.data());
  }
  g.Label(bench);
}

void BM_UndoRedoPlacedBlockInFullGrid(benchmark::State& bench) {
  TimeUndoRedo(bench, [](FullGrid& g) {
    g.state->currentBlock.colour = 7;
    model::PlaceBlock(*g.state, *g.platform);
  });
}
BENCHMARK(BM_UndoRedoPlacedBlockInFullGrid)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoFullGridTurn(benchmark::State& bench) {
  TimeUndoRedo(bench, [](FullGrid& g) {
    transforms::TransformBox(*g.state, 0, 17, 0, 10, 0, 17, transforms::kTurnLeft);
    model::RedrawAll(*g.state, *g.platform);
  });
}
BENCHMARK(BM_UndoRedoFullGridTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
