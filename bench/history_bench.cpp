// Undo and redo in a full grid, each with the repair of the picture: one placed block in the
// middle, and a whole-model turn that changed nearly every cell. Each iteration is one undo or
// one redo, in turn. Uses the shipped KUBRANT.DT2 and KUBRANT.DT1 from data/ when they are there.

#include <benchmark/benchmark.h>

#include "bench/drawings.h"
#include "kubrant/history/undo.h"
#include "kubrant/model/editing.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "kubrant/transforms/transform_box.h"
#include "tests/support/shipped_data.h"

namespace {

using namespace kubrant;

struct FullGrid : support::ShippedScreen {
  FullGrid() {
    shipped = support::LoadShippedTables(*state, *platform);
    if (!shipped) {
      for (int s = 1; s <= model::kShapeCount; ++s) {
        state->shapes.ShapeDrawing[static_cast<std::size_t>(s)] = drawings::kPlainBox;
        for (int k = 1; k <= model::kTransformCount; ++k)
          state->shapes.ShapeTransform[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
              static_cast<std::int16_t>(s);
      }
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

  // Undo, then redo, then undo again, ...
  void UndoOrRedo(int i) {
    if (i % 2 == 0) {
      history::UndoChange(*state, *platform);
    } else {
      history::RedoChange(*state, *platform);
    }
    benchmark::DoNotOptimize(platform->GetScreen().pixels.data());
  }

  bool shipped = false;
};

void BM_UndoRedoPlacedBlockInFullGrid(benchmark::State& bench) {
  FullGrid g;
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
  FullGrid g;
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
